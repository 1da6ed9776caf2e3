#include "core/ReceiptRecord.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/ReceiptControl.h"
#include "mainwindow/ui/VerticalMenu.h"
#include "mainwindow/ui/tests/WholeProgramFixture.h"
#include "platform/ProfileFile.h"
#include "testsupport/GuiTestHelpers.h"
#include "testsupport/RecordedReceipts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <ostream>

using namespace trv;
using trv::test::child;
using trv::test::fileBytes;
using trv::test::linesOf;
using trv::test::kSampleCodes;
using trv::test::onNextModal;

namespace {

// Statement mode (switch 10) with the sample's recognition switches (14 and 21).
const QString kStatementMode = QStringLiteral("000000000100010000001");

class DataFileBrowserRoad : public trv::test::WholeProgramTest {
protected:
    DataFileBrowserRoad() { dataFolder = folder / "data"; }

    void SetUp() override {
        ASSERT_TRUE(ProfileFile::write(folder / "TRV7300.ini", QStringLiteral("Firma"), QStringLiteral("FirmaID"),
                                       kStatementMode)
                        .ok());
    }

    // Opens "Soubory" from the menu and hands the browser, with `name` chosen, to `operate`; closes it after.
    void inTheBrowser(const QString& name, const std::function<void(QWidget*)>& operate) {
        onNextModal([&](QWidget* browser) {
            auto* list = child<QListView>(browser, "flbSoubor");
            const auto rows =
                list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
            EXPECT_EQ(rows.size(), 1) << name.toStdString();
            if (!rows.isEmpty()) {
                list->setCurrentIndex(rows.front());
                operate(browser);
            }
            browser->close();
        });
        window->findChild<QAction*>(QStringLiteral("soubory"))->trigger();
    }

    void changeSm(QWidget* browser, const QString& sm) {
        child<QLineEdit>(browser, "txtZmenaSM")->setText(sm);
        prompts.queueAnswer(Prompts::Answer::Yes);
        child<QPushButton>(browser, "btnZamenSM")->click();
    }

    std::filesystem::path dataFolder;
};

enum class Op { ChangeSm, EditorSave, Delete };

struct RunningCase {
    const char* name;
    Op op;
    const char* verb;
};

void PrintTo(const RunningCase& c, std::ostream* out) {
    *out << c.name;
}

class TheRunningReceiptsFile : public DataFileBrowserRoad, public ::testing::WithParamInterface<RunningCase> {};

} // namespace

// An SM receipt with three codes runs; the browser's change of SM, editor save or delete on its day file is refused,
// naming the receipt, and the file is as the journal wrote it. The codes read afterwards go on into it, and the save
// leaves one day file with all the codes and a statement with the receipt's own SM.
TEST_P(TheRunningReceiptsFile, IsRefusedByTheBrowserAndKeepsEveryCode) {
    const RunningCase& c = GetParam();
    onNextModal([](QWidget* modal) {
        EXPECT_EQ(modal->objectName(), QStringLiteral("frmPrijemSec"));
        child<QLineEdit>(modal, "txtSM")->setText(QStringLiteral("123"));
        child<QLineEdit>(modal, "txtOperator")->setText(QStringLiteral("Eva"));
        child<QPushButton>(modal, "btnPrijem")->click();
    });
    ASSERT_TRUE(startProgram());
    const std::filesystem::path dayFile = dataFolder / "261210_123_Eva_1.txt";
    ASSERT_EQ(window->logic().prijem().soubor, dayFile);
    port.deliver(linesOf(kSampleCodes));
    ASSERT_TRUE(trv::test::waitUntil([&] { return fileBytes(dayFile) == linesOf(kSampleCodes); }));

    inTheBrowser(QStringLiteral("261210_123_Eva_1.txt"), [&](QWidget* browser) {
        switch (c.op) {
        case Op::ChangeSm:
            changeSm(browser, QStringLiteral("005"));
            break;
        case Op::Delete:
            prompts.queueAnswer(Prompts::Answer::Yes);
            child<QPushButton>(browser, "btnSmaz")->click();
            break;
        case Op::EditorSave:
            onNextModal([&](QWidget* editor) {
                auto* view = child<QListView>(editor, "rtbEdit");
                view->setCurrentIndex(view->model()->index(0, 0));
                QTest::keyClick(view, Qt::Key_Delete);
                prompts.queueAnswer(Prompts::Answer::Yes);
                child<QPushButton>(editor, "btnUloz")->click();
                if (editor->isVisible()) {
                    prompts.queueAnswer(Prompts::Answer::Yes);
                    child<QPushButton>(editor, "btnVen")->click();
                }
            });
            child<QPushButton>(browser, "btnOtevri")->click();
            break;
        }
    });
    const QString refusal = QStringLiteral("Soubor %1 patří běžícímu příjmu (středisko 123): %2 jej nelze. Nejdříve "
                                           "příjem ukončete.")
                                .arg(TextFiles::toQString(dayFile), QString::fromUtf8(c.verb));
    EXPECT_TRUE(prompts.texts().join(u'\n').contains(refusal)) << prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(fileBytes(dayFile), linesOf(kSampleCodes));

    // Two more codes go on into the receipt's file; a kill now would leave all five there, told by the record.
    const QStringList five = kSampleCodes + QStringList{kSampleCodes[0], kSampleCodes[2]};
    port.deliver(linesOf({kSampleCodes[0], kSampleCodes[2]}));
    ASSERT_TRUE(trv::test::waitUntil([&] { return fileBytes(dayFile) == linesOf(five); }))
        << fileBytes(dayFile).toStdString();
    EXPECT_TRUE(fileBytes(ReceiptRecord::recordFile(folder))
                    .contains("Soubor=" + TextFiles::toQString(dayFile).toUtf8() + "\r\n"));

    onNextModal([&](QWidget* statement) {
        onNextModal([&](QWidget* closing) { child<QPushButton>(closing, "btnUloz")->click(); });
        child<QPushButton>(statement, "cmdUkonci")->click();
    });
    child<VerticalMenu>(window.get(), "vmnNab")->itemButton(3)->click();
    ASSERT_FALSE(window->logic().receipt().receiving());

    QStringList dayFiles;
    for (const auto& entry : std::filesystem::directory_iterator(dataFolder))
        if (entry.path().filename().string().starts_with("261210_"))
            dayFiles << TextFiles::toQString(entry.path().filename());
    dayFiles.sort();
    EXPECT_EQ(dayFiles, (QStringList{QStringLiteral("261210_123_Eva_1.txt"), QStringLiteral("261210_123_Eva_1.vyc")}));
    const QByteArray day = fileBytes(dayFile);
    for (const QString& code : kSampleCodes)
        EXPECT_TRUE(day.contains(code.toLatin1())) << day.toStdString();
    EXPECT_EQ(day.count("\r\n"), 5) << day.toStdString();
    const QList<QByteArray> records = fileBytes(dataFolder / "261210_123_Eva_1.vyc").split('\n');
    EXPECT_EQ(records.size(), 6); // five records, each ended by CR LF
    for (const QByteArray& record : records.mid(0, 5))
        EXPECT_EQ(record.split(';').value(2), QByteArray("123")) << record.toStdString();
    EXPECT_FALSE(TextFiles::exists(ReceiptRecord::recordFile(folder)));
}

INSTANTIATE_TEST_SUITE_P(, TheRunningReceiptsFile,
                         ::testing::Values(RunningCase{"ChangeSm", Op::ChangeSm, "přejmenovat"},
                                           RunningCase{"EditorSave", Op::EditorSave, "přepsat"},
                                           RunningCase{"Delete", Op::Delete, "smazat"}),
                         [](const ::testing::TestParamInfo<RunningCase>& info) {
                             return std::string(info.param.name);
                         });

// A receipt a kill left unsaved is told at the start; its file renamed in the browser (another SM), the next start
// tells it under the new name, and its take-up goes on in that file with the new SM.
TEST_F(DataFileBrowserRoad, AnUnsavedReceiptsFileRenamedInTheBrowserIsToldUnderItsNewName) {
    const std::filesystem::path killed = dataFolder / "261209_005_Ana_1.txt";
    const std::filesystem::path renamed = dataFolder / "261209_006_Ana_1.txt";
    ASSERT_TRUE(TextFiles::writeBytes(killed, linesOf(kSampleCodes)).ok());
    // Its start made the file.
    ReceiptRecord::Entry entry = test::unsavedSmReceipt(killed, QStringLiteral("005"));
    entry.created = true;
    entry.receipt.vytvorenNovy = true;
    entry.receipt.gDatumPrijmu = QStringLiteral("261209");
    entry.receipt.gOperator = QStringLiteral("Ana");
    entry.receipt.gPoradi = QStringLiteral("1");
    ASSERT_TRUE(ReceiptRecord::receiptStarted(folder, entry, {}).ok());
    const QString told = QStringLiteral("Příjem do souboru %1 (počet kódů: 3) nebyl uložen");

    prompts.queueAnswer(Prompts::Answer::No); // not taken up at this start
    onNextModal([](QWidget* modal) { child<QPushButton>(modal, "btnVen")->click(); });
    ASSERT_TRUE(startProgram());
    ASSERT_FALSE(prompts.records().empty());
    EXPECT_TRUE(prompts.records().front().text.startsWith(told.arg(TextFiles::toQString(killed))));

    inTheBrowser(QStringLiteral("261209_005_Ana_1.txt"),
                 [&](QWidget* browser) { changeSm(browser, QStringLiteral("006")); });
    EXPECT_EQ(prompts.texts().last(), QStringLiteral("Středisko bylo změněno."));
    EXPECT_EQ(fileBytes(renamed), linesOf(kSampleCodes));
    const QByteArray record = fileBytes(ReceiptRecord::recordFile(folder));
    EXPECT_TRUE(record.startsWith("[Prijem1]\r\nSoubor=" + TextFiles::toQString(renamed).toUtf8() + "\r\n"))
        << record.toStdString();
    EXPECT_FALSE(record.contains(TextFiles::toQString(killed).toUtf8())) << record.toStdString();
    EXPECT_TRUE(record.contains("\r\nSM=006\r\n")) << record.toStdString();
    window.reset();

    // The next start: told under the new name, and taken up there.
    trv::test::WholeProgram<ScriptedPrompts> next(folder);
    next.prompts.queueAnswer(Prompts::Answer::Yes);
    // A take-up opens no receipt start; one that opens all the same (nothing was taken up) is closed and counted.
    int startsOpened = 0;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ++startsOpened;
            modal->close();
        }
    });
    closer.start(10);
    ASSERT_TRUE(next.load());
    closer.stop();
    EXPECT_EQ(startsOpened, 0);
    ASSERT_FALSE(next.prompts.records().empty());
    const QString notice = next.prompts.records().front().text;
    EXPECT_TRUE(notice.startsWith(told.arg(TextFiles::toQString(renamed)))) << notice.toStdString();
    EXPECT_TRUE(
        notice.endsWith(QStringLiteral("Zahájit připisování k souboru %1 nyní?").arg(TextFiles::toQString(renamed))))
        << notice.toStdString();
    ASSERT_TRUE(next.window->logic().receipt().receiving());
    EXPECT_EQ(next.window->logic().prijem().soubor, renamed);
    EXPECT_EQ(next.window->logic().prijem().gSM, QStringLiteral("006"));
    next.port.deliver(linesOf({kSampleCodes[2]}));
    ASSERT_TRUE(trv::test::waitUntil([&] { return fileBytes(renamed) == linesOf(kSampleCodes + kSampleCodes.mid(2)); }))
        << fileBytes(renamed).toStdString();
    EXPECT_FALSE(TextFiles::exists(killed));
}
