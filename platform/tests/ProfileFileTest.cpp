#include "platform/ProfileFile.h"

#include "platform/tests/TempFolderTest.h"

#include <QStringList>

#include <optional>

#include <system_error>

using namespace trv;
namespace fs = std::filesystem;

namespace {

class ProfileFileTest : public test::TempFolderTest {};

const QByteArray kBefore("; settings\r\n[Data]\r\nDir=data\r\n[User]\r\nMode=STD\r\n");

} // namespace

// Several keys written as one change: each in its place, a new section at the end, every other line as it was.
TEST_F(ProfileFileTest, SeveralKeysAreWrittenInOneChange) {
    const fs::path file = writeBytes("TRV7300.ini", kBefore);
    const Status st =
        ProfileFile::write(file, {{QStringLiteral("data"), QStringLiteral("dir"), QStringLiteral("d2")},
                                  {QStringLiteral("Firma"), QStringLiteral("Nazev"), QStringLiteral("X")},
                                  {QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("AUT")},
                                  {QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("JIN")}});
    ASSERT_TRUE(st.ok()) << st.message().toStdString();
    EXPECT_EQ(bytesOf(file),
              QByteArray("; settings\r\n[Data]\r\nDir=d2\r\n[User]\r\nMode=JIN\r\n[Firma]\r\nNazev=X\r\n"));
}

// When the file cannot take every key, it takes none: the keys before the one at fault are not written either, and
// the error names the file and the cause.
TEST_F(ProfileFileTest, AWriteTheFileCannotTakeWholeWritesNoKey) {
    struct Case {
        const char* name;
        QString value; // of the second key
        rlim_t limit;  // the room left for the file; 0: no limit
        QString cause;
    };
    const Case cases[] = {
        // The first key alone would fit, the second makes the file too large for the room left.
        {"disk full", QString(200, u'x'), static_cast<rlim_t>(kBefore.size() + 4),
         QString::fromLocal8Bit(std::generic_category().message(EFBIG))},
        {"value the file cannot hold", QStringLiteral("a\r\nb"), 0, QStringLiteral("nesmí obsahovat konec řádku")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = writeBytes("TRV7300.ini", kBefore);
        Status st;
        {
            std::optional<test::SmallFileSizeLimit> limit;
            if (c.limit != 0) {
                limit.emplace(c.limit);
                ASSERT_TRUE(limit->set());
            }
            st = ProfileFile::write(file, {{QStringLiteral("Data"), QStringLiteral("Dir"), QStringLiteral("d2")},
                                           {QStringLiteral("Firma"), QStringLiteral("Nazev"), c.value}});
        }
        ASSERT_FALSE(st.ok());
        EXPECT_TRUE(st.message().contains(TextFiles::toQString(file))) << st.message().toStdString();
        EXPECT_TRUE(st.message().contains(c.cause)) << st.message().toStdString();
        EXPECT_EQ(bytesOf(file), kBefore);
    }
}
