#include "core/ReaderControl.h"
#include "datafiles/CodeSearch.h"
#include "datafiles/DataFilePrint.h"
#include "datafiles/DataFileText.h"
#include "datafiles/tests/DataFilesFixture.h"

using namespace trv;

namespace {

class MarkedFileTest : public test::DataFilesFixture {};

// A day file an editor saved with a UTF-8 mark, though a byte after it is no UTF-8: the mark is no part of the first
// code, for the search, the summary and the editor alike, and the rest reads as Windows-1250, as a file without the
// mark would.
TEST_F(MarkedFileTest, AUtf8MarkBeforeBytesOfAnotherEncodingIsNoPartOfTheFirstCode) {
    const QByteArray file = "\xEF\xBB\xBF"
                            "11100001\r\n\xC3( x\r\n11100002\r\n";
    writeData("150121_001_01_1.txt", file);

    const auto hits = CodeSearch::najdi(data, QStringLiteral("11100001"));
    ASSERT_TRUE(hits.ok()) << hits.message().toStdString();
    EXPECT_EQ(hits.value().count, 1);

    NullReaderControl reader;
    const auto summary = DataFilePrint::spocti(*state, prompts, clock, reader, data / "150121_001_01_1.txt");
    ASSERT_TRUE(summary.ok()) << summary.message().toStdString();
    ASSERT_EQ(summary.value().front().radky.size(), 1u);
    EXPECT_EQ(summary.value().front().radky.front().pocet, 2);
    // Only the line that is no code is refused, as it reads in Windows-1250.
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_TRUE(prompts.texts().front().contains(QStringLiteral("Ă( x"))) << prompts.texts().front().toStdString();
    EXPECT_FALSE(prompts.texts().front().contains(QStringLiteral("11100001")));

    const auto text = DataFileText::load(data / "150121_001_01_1.txt");
    ASSERT_TRUE(text.ok()) << text.message().toStdString();
    EXPECT_EQ(text.value().line(0), QStringLiteral("11100001"));
    EXPECT_EQ(text.value().line(1), QStringLiteral("Ă( x"));
    // Saved unchanged, the file keeps its mark and its bytes.
    ASSERT_TRUE(text.value().save(data / "150121_001_01_1.txt").ok());
    EXPECT_EQ(readData("150121_001_01_1.txt"), file);
}

} // namespace
