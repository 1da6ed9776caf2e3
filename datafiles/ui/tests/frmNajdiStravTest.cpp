// Tests the search for one code across the day data files. Each matching line adds its file name
// to the list once, and a count label sums the hits. A search with no hits empties the list and
// shows a not-found text without any prompt. A data folder that cannot be read gives one critical
// message naming the path and the system error. A file that cannot be read is named in a critical
// message, while hits in the other files are still listed and counted.
#define DATAFILES_SOURCE_ROOT TRV_TEST_DATA "/../../../.."
#include "datafiles/tests/DataFilesFixture.h"

#include "datafiles/ui/frmNajdiStrav.h"
#include "testsupport/GuiTestHelpers.h"

#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>

#include <cerrno>
#include <cstring>

using namespace trv;
using test::child;

namespace {

class frmNajdiStravTest : public test::DataFilesFixture {};

} // namespace

TEST_F(frmNajdiStravTest, ListsAFileOncePerMatchingLineAndCountsThem) {
    // The first file matches on two lines: the bare code, and the same code with spaces around it.
    // Together with the second file that gives 2 + 1 = 3 hits. The .vyc file holds the code as
    // well, but the expected list has no .vyc entry.
    writeData("150121_001_01_1.txt", "11100001\r\n22050002\r\n 11100001 \r\n");
    writeData("150122_001_01_1.txt", "11100001\r\n");
    writeData("150122_001_01_1.vyc", "10.12.2026;150122;001;1;11100001;100;01\r\n");
    frmNajdiStrav w(*state, prompts);
    w.show();
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Vyhledání stravenky"));
    auto* code = child<QLineEdit>(&w, "txtCode");
    auto* files = child<QListView>(&w, "lstFiles");
    auto* count = child<QLabel>(&w, "lblCount");

    QTest::keyClicks(code, QStringLiteral("11100001"));
    QTest::keyClick(code, Qt::Key_Return); // Enter runs the search
    EXPECT_EQ(qobject_cast<QStringListModel*>(files->model())->stringList(),
              strings({"150121_001_01_1.txt", "150121_001_01_1.txt", "150122_001_01_1.txt"}));
    EXPECT_EQ(count->text(), QStringLiteral("Počet výskytů: 3"));

    // A second search starts from an empty list.
    code->setText(QStringLiteral("99999999"));
    child<QPushButton>(&w, "cmdNajdi")->click();
    EXPECT_EQ(files->model()->rowCount(), 0);
    EXPECT_EQ(count->text(), QStringLiteral("Stravenka nebyla nalezena."));
    // No hits is told only by the label, never by a prompt.
    EXPECT_TRUE(prompts.texts().isEmpty());
}

TEST_F(frmNajdiStravTest, AMissingFolderIsReported) {
    // A data folder that does not exist.
    state->gDatovyAdresar = home / "chybi";
    frmNajdiStrav w(*state, prompts);
    QTest::keyClicks(child<QLineEdit>(&w, "txtCode"), QStringLiteral("1"));
    child<QPushButton>(&w, "cmdNajdi")->click();
    ASSERT_EQ(prompts.records().size(), size_t(1));
    EXPECT_EQ(prompts.records()[0].icon, Prompts::Icon::Critical);
    // The message holds the folder path and the text of strerror(ENOENT) in the local encoding.
    EXPECT_EQ(prompts.records()[0].text,
              QStringLiteral("Nelze číst složku %1: soubor nebo složka neexistuje (%2)")
                  .arg(QString::fromStdString((home / "chybi").string()), QString::fromLocal8Bit(std::strerror(ENOENT))));
}

TEST_F(frmNajdiStravTest, AnUnreadableFileIsNamedAfterTheHitsOfTheOthers) {
    writeData("150122_001_01_1.txt", "11100001\r\n");
    // A .txt entry that is a link to /proc/self/mem, which opens but cannot be read as a plain
    // file.
    std::filesystem::create_symlink("/proc/self/mem", data / "150121_001_01_1.txt");
    frmNajdiStrav w(*state, prompts);
    QTest::keyClicks(child<QLineEdit>(&w, "txtCode"), QStringLiteral("11100001"));
    child<QPushButton>(&w, "cmdNajdi")->click();
    // The readable file still gives its one hit, and exactly one critical message follows, naming
    // the unreadable file.
    EXPECT_EQ(child<QLabel>(&w, "lblCount")->text(), QStringLiteral("Počet výskytů: 1"));
    ASSERT_EQ(prompts.records().size(), size_t(1));
    EXPECT_EQ(prompts.records()[0].icon, Prompts::Icon::Critical);
    EXPECT_TRUE(prompts.records()[0].text.contains(QStringLiteral("150121_001_01_1.txt")));
}
