#include "datafiles/CodeSearch.h"

#include "datafiles/tests/DataFilesFixture.h"
#include "platform/Progress.h"
#include "platform/TextCodec.h"

#include <cerrno>
#include <cstring>

using namespace trv;

namespace {

class CodeSearchTest : public test::DataFilesFixture {
protected:
    void SetUp() override {
        DataFilesFixture::SetUp();
        writeData("150121_001_01_1.txt", "11111111\r\n  22222222  \r\n11111111\r\n\r\n   \r\n");
        writeData("150122_001_01_1.txt", "33333333\n11111111");
        writeData("150123_001_01_1.txt", "111111112\r\n011111111\r\n");
        writeData("150124_001_01_1.TXT", "11111111\r\n");                   // a lone day file in capitals is searched
        writeData("150121_001_01_1.TXT", "150121_001_01_1;11111111;1\r\n"); // a nominal summary is not
        writeData("150125_001_01_1.txt", "\xEF\xBB\xBF"
                                         "22222222\r\n"); // the byte-order mark is no part of a line
        writeData("150121_001_01_1.vyc", "11111111\r\n"); // nor a statement file
        writeData("150121_001_01_1.bal", "11111111\r\n");
    }
};

} // namespace

TEST_F(CodeSearchTest, EveryMatchingLineCountsAndNamesItsFile) {
    struct Case {
        const char* code;
        QStringList files;
    };
    const std::vector<Case> cases{
        {"11111111",
         strings({"150121_001_01_1.txt", "150121_001_01_1.txt", "150122_001_01_1.txt", "150124_001_01_1.TXT"})},
        {"22222222", strings({"150121_001_01_1.txt", "150125_001_01_1.txt"})},
        {"2222222", strings({})},
        {"11111111 ", strings({})}, // only the file's lines lose their blanks
        {"", strings({"150121_001_01_1.txt", "150121_001_01_1.txt"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const auto hits = CodeSearch::najdi(data, QString::fromLatin1(c.code));
        ASSERT_TRUE(hits.ok()) << hits.message().toStdString();
        EXPECT_EQ(hits.value().files, c.files);
        EXPECT_EQ(hits.value().count, c.files.size());
    }
}

// A lone CR ends a line of a day file as CR LF and LF do, as the day-file readers split it.
TEST_F(CodeSearchTest, ALoneCrEndsALineAsTheReadersSeeIt) {
    writeData("150126_001_01_1.txt", "44444444\r11111111\r\r22222222\r\n");
    struct Case {
        const char* code;
        qint64 inFile;
    };
    for (const Case& c : {Case{"11111111", 1}, Case{"44444444", 1}, Case{"22222222", 1}, Case{"", 1}}) {
        SCOPED_TRACE(c.code);
        const auto hits = CodeSearch::najdi(data, QString::fromLatin1(c.code));
        ASSERT_TRUE(hits.ok()) << hits.message().toStdString();
        EXPECT_EQ(hits.value().files.count(QStringLiteral("150126_001_01_1.txt")), c.inFile);
    }
}

// A day file is found in whatever encoding its other readers take it: Windows-1250, UTF-8, or UTF-16 in either
// byte order by its byte-order mark.
TEST_F(CodeSearchTest, ADayFileIsSearchedInTheEncodingItsReadersTakeItIn) {
    const QString text = QStringLiteral("55555555\r\n  Č5555555 \r\n\r\n55555555\r\n");
    struct Case {
        const char* name;
        TextEncoding encoding;
    };
    for (const Case& c :
         {Case{"150127_001_01_1.txt", TextEncoding::Windows1250}, Case{"150128_001_01_1.txt", TextEncoding::Utf8},
          Case{"150129_001_01_1.txt", TextEncoding::Utf16LE}, Case{"150130_001_01_1.txt", TextEncoding::Utf16BE}})
        writeData(c.name, encodeText(text, c.encoding));
    const QStringList all =
        strings({"150127_001_01_1.txt", "150128_001_01_1.txt", "150129_001_01_1.txt", "150130_001_01_1.txt"});
    const auto twice = [](const QStringList& files) {
        QStringList out;
        for (const QString& f : files)
            out << f << f;
        return out;
    };
    struct Search {
        QString code;
        QStringList files;
    };
    for (const Search& s : {Search{QStringLiteral("55555555"), twice(all)}, Search{QStringLiteral("Č5555555"), all}}) {
        SCOPED_TRACE(s.code.toStdString());
        const auto hits = CodeSearch::najdi(data, s.code);
        ASSERT_TRUE(hits.ok()) << hits.message().toStdString();
        EXPECT_EQ(hits.value().files, s.files);
        EXPECT_TRUE(hits.value().unreadable.isEmpty());
    }
}

TEST_F(CodeSearchTest, AMissingFolderIsAnError) {
    EXPECT_FALSE(CodeSearch::najdi(home / "chybi", QStringLiteral("1")).ok());
}

// A day file whose name another machine wrote in Windows-1250 (0xE9, no valid UTF-8) is searched like any other:
// it is opened by its own bytes and named lossily.
TEST_F(CodeSearchTest, ADayFileNamedInAnotherEncodingIsSearchedLikeAnyOther) {
    writeData("241208_\xE9_1.txt", "11111111\r\n");
    const auto hits = CodeSearch::najdi(data, QStringLiteral("11111111"));
    ASSERT_TRUE(hits.ok()) << hits.message().toStdString();
    EXPECT_EQ(hits.value().count, 5);
    EXPECT_EQ(hits.value().files.last(), QString::fromUtf8("241208_\xEF\xBF\xBD_1.txt"));
    trv::test::removeOddNames(data);
}

// A file that cannot be opened (gone since the folder was listed) or read is passed by and named with its cause in
// Czech, the system's words beside it.
TEST_F(CodeSearchTest, AnUnreadableFileIsPassedByAndNamedWithItsCause) {
    // A file that opens but whose bytes cannot be read.
    std::filesystem::create_symlink("/proc/self/mem", data / "150121_002_01_1.txt");
    // The file after it is removed once the search has listed the folder.
    struct RemoveWhenListed final : Progress {
        std::filesystem::path gone;
        bool step(qint64 done, qint64) override {
            if (done == 0)
                std::filesystem::remove(gone);
            return true;
        }
    } remove;
    remove.gone = data / "150122_001_01_1.txt";
    const auto hits = CodeSearch::najdi(data, QStringLiteral("11111111"), &remove);
    ASSERT_TRUE(hits.ok()) << hits.message().toStdString();
    EXPECT_EQ(hits.value().files, strings({"150121_001_01_1.txt", "150121_001_01_1.txt", "150124_001_01_1.TXT"}));
    const auto named = [this](const char* file) { return QString::fromStdString((data / file).string()); };
    const auto systemWords = [](int error) { return QString::fromLocal8Bit(std::strerror(error)); };
    EXPECT_EQ(hits.value().unreadable,
              (QStringList{QStringLiteral("Nelze číst soubor %1: chyba vstupu/výstupu (%2)")
                               .arg(named("150121_002_01_1.txt"), systemWords(EIO)),
                           QStringLiteral("Nelze číst soubor %1: soubor nebo složka neexistuje (%2)")
                               .arg(named("150122_001_01_1.txt"), systemWords(ENOENT))}));
}

TEST_F(CodeSearchTest, TheOperatorCanCancelTheSearch) {
    struct Cancel final : Progress {
        bool step(qint64 done, qint64) override { return done < 1; }
    } cancel;
    const auto hits = CodeSearch::najdi(data, QStringLiteral("11111111"), &cancel);
    ASSERT_FALSE(hits.ok());
    EXPECT_EQ(hits.message(), Progress::cancelledText());
}
