/*
 * Drives the whole program through its menu actions and quick-menu buttons, with scripted
 * message-box answers and a fake reader port, and checks which maintenance windows open, whether a
 * password gates them, and what they leave in the configuration file, the port log and the program
 * state. MaintenanceMenusRig supplies the password helper, which chains a second modal handler.
 * MaintenanceMenusTest also starts the program in its constructor. The two receipt tests use the
 * rig directly, so they can start a receipt during load. Every modal handler is queued before the
 * trigger or click that opens its window.
 */
#include "core/AppState.h"
#include "core/CColStrav.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/NoPause.h"
#include "mainwindow/ui/VerticalMenu.h"
#include "mainwindow/ui/WidgetReceiptWindows.h"
#include "mainwindow/ui/frmHlavni.h"
#include "mainwindow/ui/tests/WholeProgramFixture.h"
#include "platform/Clock.h"
#include "platform/FakeSerialPort.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include "platform/TextFiles.h"
#include "testsupport/GuiTestHelpers.h"
#include "testsupport/ScriptedPromptsGtest.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <filesystem>
#include <memory>

using namespace trv;
using trv::test::child;
using trv::test::NoPause;
using trv::test::onNextModal;

namespace {

// The whole program over a copy of the sample installation, with a fake reader port.
class MaintenanceMenusRig : public trv::test::WholeProgramTest {
protected:
    // The password prompt that opens next gets `password`; then `next` runs on the window it lets through.
    static void answerPassword(const QString& password, std::function<void(QWidget*)> next = {}) {
        // The lambda captures `password` and `next` by value because it runs later, after
        // answerPassword has already returned.
        onNextModal([password, next](QWidget* prompt) {
            child<QLineEdit>(prompt, "Text1")->setText(password);
            if (next)
                onNextModal(next);
            child<QPushButton>(prompt, "Command1")->click();
        });
    }

    // Looks the action up by object name under the main window, so a misspelled name fails inside
    // child rather than triggering nothing.
    void trigger(const char* item) const { child<QAction>(window.get(), item)->trigger(); }
    QByteArray configBytes() const { return TextFiles::readBytes(folder / "TRV7300.ini").value(); }
};

class MaintenanceMenusTest : public MaintenanceMenusRig {
protected:
    // startProgram is checked with EXPECT rather than ASSERT because this runs in a constructor.
    MaintenanceMenusTest() {
        // Mode "STD" opens the receipt-start dialog at load; these tests start no receipt.
        onNextModal([](QWidget* start) { start->close(); });
        EXPECT_TRUE(startProgram());
    }
};

} // namespace

TEST_F(MaintenanceMenusTest, TheSettingsWindowOpensOnlyAfterThePassword) {
    // A wrong password leaves no window to operate, so no `next` is given; the refusal text is the
    // last prompt shown.
    answerPassword(QStringLiteral("heslo"));
    trigger("nastpr");
    EXPECT_EQ(prompts.texts().back(),
              state.config.DejText(QStringLiteral("frmLoginHeslo"), QStringLiteral("ChybneHeslo")));

    // Through the quick menu's settings item: the reader command goes out on the port opened for it.
    QString opened;
    answerPassword(QStringLiteral("vraskel"), [&](QWidget* settings) {
        opened = settings->objectName();
        // Clearing the log here keeps port.events() to what the save alone does.
        port.clearLog();
        child<QPushButton>(settings, "btnUlozNast")->click();
        child<QPushButton>(settings, "btnVen")->click();
    });
    // Quick-menu button 4 is the route to the settings window here, instead of the "nastpr" action
    // used above.
    child<VerticalMenu>(window.get(), "vmnFast")->itemButton(4)->click();
    EXPECT_EQ(opened, QStringLiteral("frmServis"));
    // The port is opened just for the reader command and closed again, which is why isOpen() is
    // false afterwards.
    EXPECT_EQ(port.events(),
              (QStringList{QStringLiteral("open"), QStringLiteral("send <Zp>"), QStringLiteral("close")}));
    EXPECT_EQ(port.sent(), QByteArray("<Zp>"));
    EXPECT_FALSE(port.isOpen());
    EXPECT_TRUE(prompts.texts().contains(
        state.config.DejText(QStringLiteral("frmServis"), QStringLiteral("ZapisKonfigSkeneru"))));
    // The status bar's fifth panel shows the port settings after the save.
    EXPECT_EQ(child<QLabel>(window.get(), "StatusBar1Panel5")->text(), QStringLiteral("COM1, None, 38400, 8, 1, N"));
}

TEST_F(MaintenanceMenusTest, TheDefaultConfigurationIsRewrittenAfterPasswordAndQuestion) {
    ASSERT_TRUE(configBytes().contains("BaudRate=38400"));
    answerPassword(QStringLiteral("vraskel"));
    // The first "No" must leave BaudRate=38400; only the second run, answered "Yes", rewrites the
    // defaults (19200, ";" separator).
    prompts.queueAnswer(Prompts::Answer::No);
    trigger("defkonf");
    EXPECT_TRUE(configBytes().contains("BaudRate=38400"));
    answerPassword(QStringLiteral("vraskel"));
    prompts.queueAnswer(Prompts::Answer::Yes);
    trigger("defkonf");
    EXPECT_TRUE(configBytes().contains("BaudRate=19200"));
    EXPECT_TRUE(configBytes().contains("ExpTxtSeparator=;"));
    // The last prompt recorded is the confirmation question itself.
    EXPECT_EQ(prompts.records().back().icon, Prompts::Icon::Question);
}

TEST_F(MaintenanceMenusTest, TheVoucherTypeEditorWarnsToBackUpFirst) {
    QString opened;
    answerPassword(QStringLiteral("vraskel"), [&](QWidget* editor) {
        opened = editor->objectName();
        // Cancelling the editor still leaves the back-up warning among the prompts, so the warning
        // comes whether or not anything is edited.
        child<QPushButton>(editor, "cmdCancel")->click();
    });
    trigger("mnuStrav");
    EXPECT_EQ(opened, QStringLiteral("frmStrav"));
    EXPECT_TRUE(
        prompts.texts().contains(state.config.DejText(QStringLiteral("frmHlavni"), QStringLiteral("ProvedZalohu"))));
}

TEST_F(MaintenanceMenusTest, MasksAboutAndSmListOpenWithoutPassword) {
    for (const char* item : {"mnuMaska", "About"}) {
        SCOPED_TRACE(item);
        QString opened;
        onNextModal([&](QWidget* w) {
            opened = w->objectName();
            w->close();
        });
        trigger(item);
        EXPECT_EQ(opened, item == QByteArray("mnuMaska") ? QStringLiteral("frmMaska") : QStringLiteral("frmAbout"));
    }
    // Unlike the two items above, "defSM" opens frmSM without a modal handler catching it, so it
    // is found among the visible top-level widgets.
    trigger("defSM");
    QWidget* sm = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("frmSM") && w->isVisible())
            sm = w;
    }
    ASSERT_NE(sm, nullptr);
    // The cancel button asks a question; the queued "No" is its answer, after which the window
    // must be hidden.
    prompts.queueAnswer(Prompts::Answer::No);
    child<QPushButton>(sm, "cmdCancel")->click();
    EXPECT_FALSE(sm->isVisible());
}

TEST_F(MaintenanceMenusTest, TheWorkingModeWindowSwitchesTheDataFolder) {
    // frmSafeBag() returns true once the mode window closes; the daily safe-bag choice sets
    // gDennySafeBag and moves the data folder to data/densfb.
    onNextModal([](QWidget* w) { child<QPushButton>(w, "cmdDennySafeBag")->click(); });
    EXPECT_TRUE(windows.frmSafeBag());
    EXPECT_TRUE(state.gDennySafeBag);
    EXPECT_EQ(state.gDatovyAdresar, folder / "data/densfb");
    // The cash-desk choice clears both safe-bag flags and returns the data folder to data.
    onNextModal([](QWidget* w) { child<QPushButton>(w, "cmdPokladni")->click(); });
    EXPECT_TRUE(windows.frmSafeBag());
    EXPECT_FALSE(state.gDennySafeBag || state.gSafeBag);
    EXPECT_EQ(state.gDatovyAdresar, folder / "data");
}

// A type whose codes the running receipt holds stays, with its codes, in memory and in the receipt's file; a type
// without codes goes as ever.
TEST_F(MaintenanceMenusRig, ATypeWhoseCodesAReceiptHoldsIsNotDeleted) {
    onNextModal([](QWidget* start) {
        child<QLineEdit>(start, "txtPokladni")->setText(QStringLiteral("001"));
        child<QLineEdit>(start, "txtPoradi")->setText(QStringLiteral("1"));
        child<QPushButton>(start, "btnPrijem")->click();
    });
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(window->logic().receipt().receiving());
    // The start dialog's cash desk 001 and order 1 give this day file under data.
    const std::filesystem::path file = folder / "data" / "261210001_1.txt";
    const QByteArray alfa = "1012342601005";
    // Three codes are read; the refusal below counts two of them for "Beta Poukázka".
    port.deliver("0321054321\r\n0120012345\r\n" + alfa + "\r\n");
    ASSERT_TRUE(trv::test::waitUntil([&] { return TextFiles::readBytes(file).value().contains(alfa); }));
    const QByteArray before = TextFiles::readBytes(file).value();
    ASSERT_TRUE(before.contains("0321054321") && before.contains("0120012345")) << before.toStdString();
    const QByteArray typesBefore = TextFiles::readBytes(folder / "TypStrav.ini").value();
    // The editor's rows 1 and 3 (zero-based) are these two items, so Item counts from one here.
    const std::shared_ptr<CStrav> beta = state.gColStrav->Item(2);
    ASSERT_EQ(beta->Nazev, QStringLiteral("Beta Poukázka"));
    const std::shared_ptr<CStrav> delta = state.gColStrav->Item(4);
    ASSERT_EQ(delta->Nazev, QStringLiteral("Delta Menu"));

    answerPassword(QStringLiteral("vraskel"), [](QWidget* editor) {
        auto* list = child<QTreeWidget>(editor, "lvwStrav");
        list->setCurrentItem(list->topLevelItem(1));
        child<QPushButton>(editor, "cmdDel")->click();
        list->setCurrentItem(list->topLevelItem(3));
        child<QPushButton>(editor, "cmdDel")->click();
        child<QPushButton>(editor, "cmdCancel")->click();
    });
    // Answers go out in the order the prompts appear: the Beta refusal needs none, then the Delta
    // question, then the save question.
    prompts.queueAnswer(Prompts::Answer::Yes); // delete Delta Menu
    prompts.queueAnswer(Prompts::Answer::No);  // but keep the definition file
    const size_t shown = prompts.records().size();
    trigger("mnuStrav");

    // Skipping the `shown` earlier records leaves only what this trigger produced.
    const QStringList texts = prompts.texts().mid(static_cast<qsizetype>(shown));
    ASSERT_EQ(texts.size(), 4) << texts.join(u'|').toStdString(); // back-up warning, refusal, question, save?
    EXPECT_TRUE(texts[1].contains(QStringLiteral("„Beta Poukázka“"))) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("počet kódů: 2"))) << texts[1].toStdString();
    EXPECT_EQ(texts[2], QStringLiteral("Smazat typ stravenek Delta Menu ?"));
    EXPECT_EQ(state.gColStrav->NajdiNazev(QStringLiteral("Beta Poukázka")), beta);
    EXPECT_EQ(beta->Polozky->count(), 2);
    EXPECT_EQ(state.gColStrav->NajdiNazev(QStringLiteral("Delta Menu")), nullptr);
    // The day file is unchanged byte for byte, and the types file is unchanged because the save
    // was declined; Delta is gone from memory only.
    EXPECT_EQ(TextFiles::readBytes(file).value(), before);
    EXPECT_EQ(TextFiles::readBytes(folder / "TypStrav.ini").value(), typesBefore);
    EXPECT_TRUE(window->logic().receipt().receiving());
}

// The settings window asks the receipt itself whether one runs: a receipt whose reader was lost still runs, and
// the reader's menu, which would take its port, stays closed until it is ended.
TEST_F(MaintenanceMenusRig, TheReadersMenuWaitsForAReceiptWhoseReaderWasLost) {
    onNextModal([](QWidget* start) {
        child<QLineEdit>(start, "txtPokladni")->setText(QStringLiteral("001"));
        child<QPushButton>(start, "btnPrijem")->click();
    });
    ASSERT_TRUE(startProgram());
    // After the simulated loss, receiving() reports false; the check is that the settings window
    // still keeps the reader's menu disabled.
    port.simulateLoss(QStringLiteral("zmizel"));
    ASSERT_FALSE(window->logic().receipt().receiving());

    // Starting at true makes the check fail if the settings handler never runs.
    bool menuEnabled = true;
    answerPassword(QStringLiteral("vraskel"), [&](QWidget* settings) {
        menuEnabled = child<QPushButton>(settings, "btnOMenu")->isEnabled();
        child<QPushButton>(settings, "btnVen")->click();
    });
    trigger("nastpr");
    EXPECT_FALSE(menuEnabled);
}
