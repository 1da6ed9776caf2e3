/*
 * Drives the service settings window through its widgets as an operator would. Each test writes a
 * configuration file through the fixture, opens the window against a fake host and a recording
 * shell, then clicks, types, moves focus and answers scripted prompts. It then checks the widgets,
 * the shared program state, the host's recorded calls and the configuration file's exact bytes.
 * The window and the test share the fixture's state, prompts and file, so answers must be queued
 * before the action that asks, and the prompts object is reset before each case in a loop. Most
 * tests first create the ExpDir folder of the full configuration so that opening adds no
 * missing-folder message.
 */
#include "settings/ui/frmServis.h"

#include "core/SettingsLoader.h"
#include "platform/Shell.h"
#include "platform/tests/TempFolderTest.h"
#include "settings/ServisHost.h"
#include "settings/ui/tests/SettingsFixture.h"
#include "testsupport/GuiTestHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <functional>
#include <map>
#include <memory>
#include <system_error>

using namespace trv;
using test::child;

namespace {

// The main window as the settings window sees it: what it was asked to do, and scripted answers.
class FakeServisHost final : public ServisHost {
public:
    // Read from the receiving field; the reader-menu test sets it before each window is opened.
    bool prijemBezi() const override { return receiving; }
    // Records the requested direction in calls and answers with sendWorks, so a test can check
    // both the order of commands and how the window treats a refused one.
    bool PrepniSkener(bool on) override {
        calls.append(on ? QStringLiteral("PrepniSkener(True)") : QStringLiteral("PrepniSkener(False)"));
        return sendWorks;
    }
    // A fixed message; the reader-buttons test expects it after the window's own refusal text,
    // separated by a newline.
    QString chybaCtecky() const override { return QStringLiteral("Port COM3 nelze otevřít."); }
    // Logged as "<Zp>" in the same list as the switch commands, so the order of every reader
    // command can be compared at once. When sendWorks is false it fails with the same message
    // chybaCtecky gives.
    Status ulozKonfiguraciCtecky() override {
        calls.append(QStringLiteral("<Zp>"));
        return sendWorks ? Status::success() : Status::fail(QStringLiteral("Port COM3 nelze otevřít."));
    }
    // Backed by the softw field, which the tests read to see that the check box reached the host
    // without a save.
    bool softwZastavovani() const override { return softw; }
    void setSoftwZastavovani(bool on) override { softw = on; }
    // Keeps the last caption per item. The tests read items 3, 4 and 6, and the map's operator[]
    // yields an empty string for an item never set.
    void setPopisekRychleNabidky(int item, const QString& caption) override { captions[item] = caption; }
    // Only logged, so a test can see that closing the window refreshed the port description.
    void PopisPortu() override { calls.append(QStringLiteral("PopisPortu")); }

    bool receiving = false;
    bool sendWorks = true;
    bool softw = false;
    // Every command the window sent to the host, in order, as readable strings.
    QStringList calls;
    std::map<int, QString> captions;
};

// Adds to the settings fixture the folders the full configuration points at, plus a fake host and
// a recording shell that every opened window is bound to.
class frmServisTest : public test::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // A data folder whose path is longer than the 49 characters older readers kept of it.
        longFolder = makeFolder("data-slozka-s-velmi-dlouhym-nazvem-ktery-presahuje-padesat-znaku");
        // Created so the ExpSpolDir value names an existing folder.
        makeFolder("exportspol");
        // Only the path is kept; the folder is not made, so opening reports it and saving offers
        // to create it. Tests that want no such message create it themselves.
        missingFolder = (folder / "export-neexistuje").u16string();
    }

    // Every key the window shows, in the forms the window writes them.
    QString fullConfig() const {
        // Lines end in CRLF because saved bytes are compared with this text exactly.
        QString t;
        t += QStringLiteral(
                 "[Data]\r\nDir=%1\r\nExpDir=%2\r\nExpSpolDir=%3\r\nExpSpolZkraceny=True\r\nLastFile=12345678\r\n")
                 .arg(TextFiles::toQString(longFolder), QString::fromStdU16String(missingFolder),
                      TextFiles::toQString(folder / "exportspol"));
        t += QStringLiteral("SM=1234,5678,\r\n");
        t += QStringLiteral(
            "[Comm]\r\nPort=COM3\r\nHShaking=RTS/CTS\r\nBaudRate=38400\r\nData bits=7\r\nStop bits=1.5\r\n"
            "Parity=Odd\r\nNOREAD=NOREAD\r\n");
        t += QStringLiteral("[User]\r\nMode=AUT\r\nAutoDorovn=True\r\nAutoDupl=False\r\nAS400=True\r\nAutoPoc=True\r\n"
                            "SoftwZastavovani=True\r\n");
        t += QStringLiteral("[Firma]\r\nFirmaID=0000001\r\nNazev=Jídelna U Lípy\r\nHlavicka=Přehled za provozovnu\r\n");
        t += QStringLiteral("[Platnost]\r\nKontrolovat=True\r\n");
        // Row i gets 2023 + i, so rows 1 to 5 hold 2024 to 2028; txtRok3 shows 2026 and
        // gPovolitRok[0] is 2024.
        for (int i = 1; i <= 5; ++i)
            t += QStringLiteral("PovolitRok%1=%2\r\n").arg(i).arg(2023 + i);
        // Row i ends in the year 2024 + i, so row 5 shows the year 2029.
        for (int i = 1; i <= 5; ++i)
            t += QStringLiteral("PovolitDo%1=31.1.%2\r\n").arg(i).arg(2024 + i);
        t += QStringLiteral(
            "KontrolovatCisla=False\r\nBlokovatCisloOd=100\r\nBlokovatCisloDo=200\r\nBlokovatCisloOd1=300\r\n"
            "BlokovatCisloDo1=400\r\nBlokovatCisloOd2=500\r\nBlokovatCisloDo2=600\r\nPovDarkove=True\r\n");
        // Buttons 1 and 2 carry a name and a mask; buttons 3 and 4 are empty with sixteen stars,
        // yet the load test expects all four Check boxes ticked.
        t += QStringLiteral("[Button1]\r\nName=Oběd\r\nMask=12**************\r\n");
        t += QStringLiteral("[Button2]\r\nName=Večeře\r\nMask=3456789012345678\r\n");
        t += QStringLiteral("[Button3]\r\nName=\r\nMask=****************\r\n");
        t += QStringLiteral("[Button4]\r\nName=\r\nMask=****************\r\n");
        return t;
    }

    // Builds the window on the fixture's state, prompts, shell and the fake host. It waits until
    // the window is active so that focus and key events reach it; a timeout fails the test but
    // still returns the window.
    std::unique_ptr<frmServis> open() {
        auto w = std::make_unique<frmServis>(state, prompts, shell, host);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }

    // Shorthands for a named line box's text and a named check or option button's state.
    static QString box(QWidget* w, const char* name) { return child<QLineEdit>(w, name)->text(); }
    static bool ticked(QWidget* w, const char* name) { return child<QAbstractButton>(w, name)->isChecked(); }

    std::filesystem::path longFolder;
    std::u16string missingFolder;
    FakeServisHost host;
    RecordingShell shell;
};

} // namespace

TEST_F(frmServisTest, LoadsEveryKeyIntoItsControlAndSavesTheFileBackUnchanged) {
    writeConfig(fullConfig());
    // The save is compared to these bytes: a window saved without edits must write back the very
    // same file.
    const QByteArray before = configBytes();
    state.sw.gFDarkove = true;
    const auto w = open();

    // The folder that does not exist is reported by its key and value and keeps its configured text.
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].icon, Prompts::Icon::Critical);
    EXPECT_TRUE(prompts.records()[0].text.contains(QStringLiteral("[Data] ExpDir = ") +
                                                   QString::fromStdU16String(missingFolder)));
    EXPECT_EQ(box(w.get(), "txtCesta"), TextFiles::toQString(longFolder));
    // Proves the box shows the whole path beyond 49 characters, not a cut copy.
    EXPECT_GT(box(w.get(), "txtCesta").size(), 49);
    EXPECT_EQ(box(w.get(), "txtCestaExp"), QString::fromStdU16String(missingFolder));
    EXPECT_EQ(box(w.get(), "txtCestaExpSpol"), TextFiles::toQString(folder / "exportspol"));
    EXPECT_TRUE(ticked(w.get(), "chkZkraceny"));
    EXPECT_EQ(child<QComboBox>(w.get(), "cmbPort")->currentText(), QStringLiteral("COM3"));
    // The options the file's values select: BaudRate 38400, 7 data bits, Stop bits 1.5, Parity Odd
    // and RTS/CTS give these names, and Mode AUT gives optAUT.
    for (const char* on :
         {"optBaud_384", "optDBity_7", "optSBity_1", "optParita_1", "optHShak_2", "optAUT", "chkDorovn", "chkAS400",
          "chkCounter", "chkSoftwZast", "chkPlatnost", "chkPovDarkove", "Check1", "Check2", "Check3", "Check4"}) {
        SCOPED_TRACE(on);
        EXPECT_TRUE(ticked(w.get(), on));
    }
    // optSTD is off because Mode is AUT, chkDup because AutoDupl is False, and chkPlatnostCisel
    // because KontrolovatCisla is False.
    for (const char* off : {"optSTD", "chkDup", "chkPlatnostCisel"}) {
        SCOPED_TRACE(off);
        EXPECT_FALSE(ticked(w.get(), off));
    }
    EXPECT_EQ(box(w.get(), "txtNazevF"), QStringLiteral("Jídelna U Lípy"));
    EXPECT_EQ(box(w.get(), "txtHlavickaF"), QStringLiteral("Přehled za provozovnu"));
    EXPECT_EQ(box(w.get(), "txtRok3"), QStringLiteral("2026"));
    EXPECT_EQ(box(w.get(), "txtPovolitDo5"), QStringLiteral("31.1.2029"));
    EXPECT_EQ(box(w.get(), "txtBlokovatCisloDo2"), QStringLiteral("600"));
    // Expected disabled while chkPlatnostCisel is off, even though its value was loaded.
    EXPECT_FALSE(child<QLineEdit>(w.get(), "txtBlokovatCisloOd")->isEnabled());
    EXPECT_EQ(box(w.get(), "txtNaz2"), QStringLiteral("Večeře"));
    EXPECT_EQ(box(w.get(), "txtMask1"), QStringLiteral("12**************"));
    // The running program took the settings at once.
    EXPECT_EQ(state.gMode, QStringLiteral("AUT"));
    EXPECT_TRUE(state.gAS400 && state.gAutoPoc && state.gKontrolovat && state.gPovDarkove && state.gExpSpolZkraceny);
    // gAutoDorovn and gAutoDupl hold the file's text rather than a bool.
    EXPECT_EQ(state.gAutoDorovn, QStringLiteral("True"));
    EXPECT_EQ(state.gAutoDupl, QStringLiteral("False"));
    // Indexes start at 0 for row 1, so index 0 holds 2023 + 1 and index 4 holds row 5's value.
    EXPECT_EQ(state.gPovolitRok[0], 2024);
    EXPECT_EQ(state.gPovolitDo[4], QDate(2029, 1, 31));
    EXPECT_EQ(state.gBlokovatCisloOd1, QStringLiteral("300"));
    // SoftwZastavovani goes to the host, not to the state.
    EXPECT_TRUE(host.softw);
    // The next document number shows once its kind is chosen.
    EXPECT_TRUE(box(w.get(), "txtSoubHodnota").isEmpty());
    auto* kinds = child<QListWidget>(w.get(), "ListTypSeku");
    // Clicks the centre of the first kind's rectangle inside the viewport, as a mouse would, so
    // the list's selection signals fire.
    QTest::mouseClick(kinds->viewport(), Qt::LeftButton, {}, kinds->visualItemRect(kinds->item(0)).center());
    EXPECT_EQ(box(w.get(), "txtSoubHodnota"), QStringLiteral("12345678"));

    // The export folder that does not exist is offered for creation first.
    prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(w.get(), "btnUloz")->click();
    EXPECT_TRUE(std::filesystem::is_directory(std::filesystem::path(missingFolder)));
    // Creating the folder changes no key, so the file keeps every byte it had.
    EXPECT_EQ(configBytes(), before);
    EXPECT_FALSE(w->isVisible());
    // Closing brought the mask names to the quick menu, refreshed the port and advised a restart.
    EXPECT_EQ(host.captions[3], QStringLiteral("Oběd"));
    EXPECT_EQ(host.captions[4], QStringLiteral("Večeře"));
    EXPECT_EQ(host.captions[6], QString());
    EXPECT_TRUE(host.calls.contains(QStringLiteral("PopisPortu")));
    // Nothing changed in the file: nothing for a restart to take up.
    EXPECT_FALSE(prompts.texts().contains(text("frmServis", "ProvedNoveSpust")));
}

TEST_F(frmServisTest, EachControlReachesTheRunningProgramAtOnce) {
    writeConfig(fullConfig());
    // Creates the ExpDir folder so no missing-folder message appears at opening or saving.
    makeFolder("export-neexistuje");
    const auto w = open();
    // Goes through QAbstractButton so the same helper clicks check boxes and option buttons.
    const auto click = [&](const char* name) { child<QAbstractButton>(w.get(), name)->click(); };

    // Each box starts as the full configuration set it, so one click flips it and the state is
    // read straight after, with no save.
    click("chkAS400");
    EXPECT_FALSE(state.gAS400);
    click("chkCounter");
    EXPECT_FALSE(state.gAutoPoc);
    click("chkDorovn");
    // Text flags flip between "True" and "False".
    EXPECT_EQ(state.gAutoDorovn, QStringLiteral("False"));
    click("chkDup");
    EXPECT_EQ(state.gAutoDupl, QStringLiteral("True"));
    click("chkPlatnost");
    EXPECT_FALSE(state.gKontrolovat);
    click("chkSoftwZast");
    EXPECT_FALSE(host.softw);
    click("chkZkraceny");
    EXPECT_FALSE(state.gExpSpolZkraceny);
    // The working mode is stored for the next start of the program: this run keeps the mode it started in.
    click("optSTD");
    EXPECT_EQ(state.gMode, QStringLiteral("AUT"));
    // setText alone is enough: the number reaches the state on each text change, without leaving
    // the box.
    child<QLineEdit>(w.get(), "txtBlokovatCisloDo")->setText(QStringLiteral("777"));
    EXPECT_EQ(state.gBlokovatCisloDo, QStringLiteral("777"));

    // A mask cleared empties and disables its boxes and is saved empty, with sixteen stars.
    click("Check1");
    EXPECT_TRUE(box(w.get(), "txtNaz1").isEmpty());
    EXPECT_FALSE(child<QLineEdit>(w.get(), "txtMask1")->isEnabled());

    // A year with a letter keeps its text for correction and the focus, and the old year stays; a good one is
    // taken on leaving the box.
    auto* rok = child<QLineEdit>(w.get(), "txtRok1");
    // Focus must sit in the box first, so that moving it to txtRok2 counts as leaving the box and
    // triggers the check.
    rok->setFocus();
    rok->setText(QStringLiteral("20a4"));
    child<QLineEdit>(w.get(), "txtRok2")->setFocus();
    // Focus comes back through the event loop, so the test waits for it instead of checking at
    // once.
    EXPECT_TRUE(test::waitUntil([&] { return rok->hasFocus(); }));
    // The whole bad text is selected, ready to be retyped.
    EXPECT_EQ(rok->selectedText(), QStringLiteral("20a4"));
    EXPECT_EQ(state.gPovolitRok[0], 2024);
    // Corrected while the focus is already back in txtRok1; moving to txtRok2 again stores it.
    rok->setText(QStringLiteral("2031"));
    child<QLineEdit>(w.get(), "txtRok2")->setFocus();
    EXPECT_EQ(state.gPovolitRok[0], 2031);
    auto* datum = child<QLineEdit>(w.get(), "txtPovolitDo1");
    datum->setFocus();
    datum->setText(QStringLiteral("30.6.2031"));
    // Leaving the date box stores it; day first, so 30.6.2031 is day 30 of month 6.
    rok->setFocus();
    EXPECT_EQ(state.gPovolitDo[0], QDate(2031, 6, 30));

    // A folder is chosen in the folder picker; Storno keeps the text.
    prompts.queuePath(folder / "exportspol");
    click("dirExport");
    EXPECT_EQ(box(w.get(), "txtCestaExp"), TextFiles::toQString(folder / "exportspol"));
    prompts.queuePath(std::nullopt);
    click("dirData");
    EXPECT_EQ(box(w.get(), "txtCesta"), TextFiles::toQString(longFolder));

    // The port page and the next number wait for the save.
    click("optBaud_9600");
    click("optParita_2");
    auto* kinds = child<QListWidget>(w.get(), "ListTypSeku");
    QTest::mouseClick(kinds->viewport(), Qt::LeftButton, {}, kinds->visualItemRect(kinds->item(0)).center());
    // Typed as five digits; the save writes it padded with zeros to eight, LastFile=12345000.
    child<QLineEdit>(w.get(), "txtSoubHodnota")->setText(QStringLiteral("12345"));
    // Read before the save to prove the port choice was not written on the click.
    const QByteArray unsaved = configBytes();
    EXPECT_FALSE(unsaved.contains("BaudRate=9600"));
    click("btnUloz");
    const QByteArray saved = configBytes();
    // Each line is matched with its CRLF, so a hit is the whole value, not a prefix of a longer
    // one. Button1 is expected with an empty name and sixteen stars after Check1 was cleared.
    for (const char* line :
         {"BaudRate=9600\r\n", "Parity=None\r\n", "LastFile=12345000\r\n", "Mode=STD\r\n", "AutoDorovn=False\r\n",
          "AutoDupl=True\r\n", "AS400=False\r\n", "SoftwZastavovani=False\r\n", "PovolitRok1=2031\r\n",
          "PovolitDo1=30.6.2031\r\n", "BlokovatCisloDo=777\r\n", "[Button1]\r\nName=\r\nMask=****************\r\n"}) {
        SCOPED_TRACE(line);
        EXPECT_TRUE(saved.contains(line));
    }
    // ExpDir took the picker's folder, while the cancelled data picker left Dir as it was.
    EXPECT_TRUE(saved.contains(
        (QStringLiteral("ExpDir=") + TextFiles::toQString(folder / "exportspol") + QStringLiteral("\r\n")).toUtf8()));
}

TEST_F(frmServisTest, KeysThatCannotBeReadAreNamedAndTheWindowStaysUsable) {
    // No [Data] Dir, no [Comm], a Boolean that is none, a year that is no number, a short next number.
    writeConfig(QStringLiteral(
        "[Data]\r\nLastFile=123\r\n[User]\r\nSoftwZastavovani=možná\r\n[Platnost]\r\nPovolitRok2=dva\r\n"));
    const auto w = open();

    // Every unreadable key is listed in one message, not one message each.
    ASSERT_EQ(prompts.records().size(), 1u);
    const QString message = prompts.records()[0].text;
    EXPECT_EQ(prompts.records()[0].icon, Prompts::Icon::Critical);
    EXPECT_TRUE(message.startsWith(text("frmServis", "ChybaNacteni")));
    // Missing keys are named with a number after "Num:", bad values with the value in Czech
    // quotes.
    EXPECT_TRUE(message.contains(QStringLiteral("[Data] Dir: Num: 60000")));
    EXPECT_TRUE(message.contains(QStringLiteral("[User] SoftwZastavovani = „možná“")));
    EXPECT_TRUE(message.contains(QStringLiteral("[Platnost] PovolitRok2 = „dva“")));
    EXPECT_TRUE(message.contains(QStringLiteral("[Comm]: Num: 60002")));
    EXPECT_TRUE(w->isVisible());
    // The unreadable Boolean shows unticked.
    EXPECT_FALSE(ticked(w.get(), "chkSoftwZast"));
    // The year "dva" is not shown; the box holds 2004.
    EXPECT_EQ(box(w.get(), "txtRok2"), QStringLiteral("2004"));
    // The short next number was filled up and written at once.
    EXPECT_TRUE(configBytes().contains("LastFile=12300000"));

    // Saving keeps what could not be shown: no empty folder or port key replaces a stored one.
    child<QPushButton>(w.get(), "btnUloz")->click();
    const QByteArray saved = configBytes();
    EXPECT_FALSE(saved.contains("Dir="));
    EXPECT_FALSE(saved.contains("BaudRate="));
}

// A save the configuration file cannot take whole writes nothing: the file stays as it was, the message names the
// file and the cause, and the window stays open with what was typed, with no word of a restart. Once the cause is
// gone, the same "Ulož" writes every change and only then advises the restart.
TEST_F(frmServisTest, ASaveTheFileCannotTakeWholeWritesNothingAndKeepsTheWindowOpen) {
    struct Case {
        const char* name;
        // Makes the file refuse the save while the returned object lives; the cause the message gives.
        std::function<std::shared_ptr<void>()> refuse;
        QString cause;
    };
    // A file in a folder that is never created, so writing to it must fail; it is also checked not
    // to appear after the failure.
    const std::filesystem::path gone = folder / "odpojeny-disk" / "TRV7300.ini";
    const Case cases[] = {
        // The disk fills up while the file is written: the first changed key would still fit, the second not.
        {"disk full",
         [this]() -> std::shared_ptr<void> {
             // Allows the current size plus 8 bytes. Nazev keeps its length in characters, while
             // Hlavicka grows from 21 characters to 300, far past the 8 spare bytes.
             auto limit = std::make_shared<test::SmallFileSizeLimit>(configBytes().size() + 8);
             // The disk case relies on the limit taking effect.
             EXPECT_TRUE(limit->set());
             return limit;
         },
         QString::fromLocal8Bit(std::generic_category().message(EFBIG))},
        // The configuration's folder has gone.
        {"folder gone",
         [this, gone]() -> std::shared_ptr<void> {
             // Remembers the real path so the deleter can put it back when the returned pointer
             // goes.
             const std::filesystem::path file = state.config.gIniSoubor();
             state.config.setIniFile(gone);
             // A null pointer with a deleter: nothing is owned, and the deleter only restores the
             // original path when the last copy is destroyed.
             return std::shared_ptr<void>(nullptr, [this, file](void*) { state.config.setIniFile(file); });
         },
         QStringLiteral("soubor nebo složka neexistuje")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the full file again, because the previous case's second save
        // rewrote it.
        writeConfig(fullConfig());
        makeFolder("export-neexistuje");
        const QByteArray before = configBytes();
        // A fresh ScriptedPrompts, so records from the previous case do not count.
        prompts = ScriptedPrompts();
        const auto w = open();
        // Two edits, giving something to save and, in the disk case, a write that outgrows the
        // limit.
        child<QLineEdit>(w.get(), "txtNazevF")->setText(QStringLiteral("Jidelna U Lipy"));
        child<QLineEdit>(w.get(), "txtHlavickaF")->setText(QString(300, u'H'));
        {
            // Held to the end of the block; leaving the block lifts the refusal before the retry.
            const std::shared_ptr<void> refusing = c.refuse();
            child<QPushButton>(w.get(), "btnUloz")->click();
            ASSERT_EQ(prompts.records().size(), 1u) << prompts.texts().join(u'|').toStdString();
            const QString told = prompts.records()[0].text;
            EXPECT_EQ(prompts.records()[0].icon, Prompts::Icon::Critical);
            EXPECT_TRUE(
                told.startsWith(text("frmServis", "NastalaChyba") + TextFiles::toQString(state.config.gIniSoubor())))
                << told.toStdString();
            EXPECT_TRUE(told.contains(c.cause)) << told.toStdString();
            EXPECT_TRUE(w->isVisible());
            EXPECT_EQ(box(w.get(), "txtHlavickaF"), QString(300, u'H'));
        }
        // Compared after the refusal ends: the failed save left the original bytes, not a partial
        // file.
        EXPECT_EQ(configBytes(), before);
        EXPECT_FALSE(std::filesystem::exists(gone));

        // Same button and window, nothing retyped: the values still in the boxes are written.
        child<QPushButton>(w.get(), "btnUloz")->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_TRUE(configBytes().contains("Nazev=Jidelna U Lipy\r\n"));
        EXPECT_TRUE(configBytes().contains("Hlavicka=" + QByteArray(300, 'H') + "\r\n"));
        // The restart advice is the only message after the failure's.
        EXPECT_EQ(prompts.texts().mid(1), QStringList{text("frmServis", "ProvedNoveSpust")});
    }
}

TEST_F(frmServisTest, ReaderButtonsConfirmOnlyWhatWasSent) {
    writeConfig(fullConfig());
    makeFolder("export-neexistuje");
    const auto w = open();
    const auto click = [&](const char* name) { child<QPushButton>(w.get(), name)->click(); };

    // Three commands while the host accepts, then two with sendWorks false.
    click("btnScanOn");
    click("btnScanOFF");
    click("btnUlozNast");
    host.sendWorks = false;
    click("btnScanOn");
    click("btnUlozNast");
    EXPECT_EQ(host.calls,
              (QStringList{QStringLiteral("PrepniSkener(True)"), QStringLiteral("PrepniSkener(False)"),
                           QStringLiteral("<Zp>"), QStringLiteral("PrepniSkener(True)"), QStringLiteral("<Zp>")}));
    const QStringList texts = prompts.texts();
    // One message per command: three confirmations, then a refusal for the switch carrying the
    // host's reason, and a critical message for the refused save whose text is not pinned.
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts[0], text("frmServis", "SkenZapnut"));
    EXPECT_EQ(texts[1], text("frmServis", "SkenVypnut"));
    EXPECT_EQ(texts[2], text("frmServis", "ZapisKonfigSkeneru"));
    // The host's reason follows the window's own text after a newline.
    EXPECT_EQ(texts[3], text("frmServis", "PrikazNelze") + QStringLiteral("\nPort COM3 nelze otevřít."));
    EXPECT_EQ(prompts.records()[4].icon, Prompts::Icon::Critical);
}

TEST_F(frmServisTest, TheReaderMenuNeedsItsFilesAndIsOffWhileReceiving) {
    writeConfig(fullConfig());
    makeFolder("export-neexistuje");
    // A window opened while receiving shows the reader menu button disabled.
    host.receiving = true;
    {
        const auto w = open();
        EXPECT_FALSE(child<QPushButton>(w.get(), "btnOMenu")->isEnabled());
    }
    host.receiving = false;
    const auto w = open();
    ASSERT_TRUE(child<QPushButton>(w.get(), "btnOMenu")->isEnabled());
    // The messages name the working folder as the one searched, so the clicks run inside the
    // fixture folder and the old one is restored afterwards.
    const std::filesystem::path cwd = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    // Neither file exists yet, so Term.TRM is reported missing.
    child<QPushButton>(w.get(), "btnOMenu")->click();
    ASSERT_TRUE(TextFiles::writeAll(folder / "Term.TRM", QStringLiteral("x")).ok());
    // Term.TRM now exists but Term_e.exe does not.
    child<QPushButton>(w.get(), "btnOMenu")->click();
    ASSERT_TRUE(TextFiles::writeAll(folder / "Term_e.exe", QStringLiteral("x")).ok());
    // Both exist: the shell is asked to start the program with Term.TRM as its argument, and no
    // message is shown.
    child<QPushButton>(w.get(), "btnOMenu")->click();
    // A terminal program the system cannot start is told in words, not by an error number.
    shell.setFailure(Error{0, QStringLiteral("Program Term_e.exe nelze spustit: soubor nemá právo ke spuštění.")});
    child<QPushButton>(w.get(), "btnOMenu")->click();
    std::filesystem::current_path(cwd);
    const QString ve = QStringLiteral("\nHledáno ve složce: ") + TextFiles::toQString(folder);
    const QStringList texts = prompts.texts();
    ASSERT_EQ(texts.size(), 3);
    EXPECT_EQ(texts[0], QStringLiteral("Soubor Term.TRM nebyl nalezen.") + ve);
    EXPECT_EQ(texts[1], QStringLiteral("Soubor Term_e.exe nebyl nalezen.") + ve);
    EXPECT_EQ(texts[2], QStringLiteral("Menu čtečky nelze otevřít.\nPopis: Program Term_e.exe nelze spustit: soubor "
                                       "nemá právo ke spuštění."));
    EXPECT_EQ(prompts.records()[2].icon, Prompts::Icon::Critical);
    // Two start requests, from the last two clicks; the first two stopped at the missing files.
    ASSERT_EQ(shell.requests().size(), 2u);
    EXPECT_EQ(shell.requests()[0].arguments, QStringList{QStringLiteral("Term.TRM")});
}

TEST_F(frmServisTest, SavingTwiceWithoutChangesKeepsTheSampleConfigurationByteForByte) {
    // The shipped configuration has no mask sections and leaves several keys of the window unset.
    const QString sample = QFileInfo(QStringLiteral(TRV_SAMPLE_LANG)).dir().filePath(QStringLiteral("TRV7300.ini"));
    ASSERT_TRUE(QFile::copy(sample, TextFiles::toQString(state.config.gIniSoubor())));
    // Made so that no missing-folder question interrupts the two saves.
    for (const char* data : {"data", "data/export", "data/expspol"})
        makeFolder(data);
    const QByteArray before = configBytes();
    QByteArray afterFirst;
    // Two rounds: the second proves that a file saved once saves again to the same bytes.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto w = open();
        child<QPushButton>(w.get(), "btnUloz")->click();
        EXPECT_FALSE(w->isVisible());
        if (round == 0)
            afterFirst = configBytes();
    }
    // The only addition is the next document number that every opening of the window fills in.
    QByteArray expected = before;
    // The missing LastFile key appears as 10000000, written right after the ExpSpolZkraceny line.
    expected.replace("ExpSpolZkraceny=False\r\n", "ExpSpolZkraceny=False\r\nLastFile=10000000\r\n");
    EXPECT_EQ(afterFirst.toStdString(), expected.toStdString());
    EXPECT_EQ(configBytes().toStdString(), expected.toStdString());
    // No empty [ButtonN] sections are added for the masks the sample lacks.
    EXPECT_FALSE(configBytes().contains("[Button"));
}

// A receipt stores its day file's whole name as the last document number; opening and saving the window without
// changes keeps it whole.
TEST_F(frmServisTest, TheDayFileNameAReceiptStoredSurvivesTheWindow) {
    // A name with an underscore and nine digits rather than eight: the window must neither pad nor
    // cut it.
    writeConfig(fullConfig().replace(QStringLiteral("LastFile=12345678"), QStringLiteral("LastFile=261211101_1")));
    makeFolder("export-neexistuje");
    const QByteArray before = configBytes();
    ASSERT_TRUE(before.contains("LastFile=261211101_1\r\n"));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const auto w = open();
        // Checked after opening too: unlike a short number, this one is not rewritten on opening.
        EXPECT_EQ(configBytes(), before);
        child<QPushButton>(w.get(), "btnUloz")->click();
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(configBytes(), before);
    }
}

TEST_F(frmServisTest, EveryPageTabIsInSightWithTheLanguageCaptions) {
    writeConfig(fullConfig());
    makeFolder("export-neexistuje");
    const auto w = open();
    auto* tabs = child<QTabWidget>(w.get(), "tabFakt");
    // Six pages; each tab's rectangle must lie inside the bar's own, so no tab is scrolled out of
    // sight.
    ASSERT_EQ(tabs->count(), 6);
    const QRect bar = tabs->tabBar()->rect();
    for (int i = 0; i < tabs->count(); ++i) {
        SCOPED_TRACE(tabs->tabText(i).toStdString());
        EXPECT_TRUE(bar.contains(tabs->tabBar()->tabRect(i)));
    }
}

TEST_F(frmServisTest, MaskNamesLongerThanTheOldBufferSurviveASaveAndReachTheQuickMenuWhole) {
    const QString longName = QStringLiteral("Oběd pro zaměstnance provozovny na Václavském náměstí číslo 12");
    // Over 49 characters, so a cut copy would show.
    ASSERT_GT(longName.size(), 49);
    writeConfig(fullConfig().replace(QStringLiteral("Name=Oběd\r\n"),
                                     QStringLiteral("Name=") + longName + QStringLiteral("\r\n")));
    makeFolder("export-neexistuje");
    const QByteArray before = configBytes();
    const auto w = open();
    EXPECT_EQ(box(w.get(), "txtNaz1"), longName);
    child<QPushButton>(w.get(), "btnUloz")->click();
    // Saving the same long name back leaves the file unchanged.
    EXPECT_EQ(configBytes(), before);
    // Button1's whole name reaches quick menu item 3.
    EXPECT_EQ(host.captions[3], longName);
}

// Values longer than a line box holds by default are shown and saved back whole.
TEST_F(frmServisTest, ValuesLongerThanALineBoxHoldsByDefaultSurviveASave) {
    // 15 characters repeated 2700 times plus 7 gives 40507 characters, beyond QLineEdit's default
    // maximum length of 32767.
    const QString longName = QStringLiteral("Jídelna U Lípy ").repeated(2700) + QStringLiteral("a spol.");
    ASSERT_GT(longName.size(), 40000);
    writeConfig(
        fullConfig()
            .replace(QStringLiteral("Nazev=Jídelna U Lípy\r\n"),
                     QStringLiteral("Nazev=") + longName + QStringLiteral("\r\n"))
            .replace(QStringLiteral("Name=Oběd\r\n"), QStringLiteral("Name=") + longName + QStringLiteral("\r\n")));
    makeFolder("export-neexistuje");
    const QByteArray before = configBytes();
    const auto w = open();
    // Compared by size so a cut at the default maximum shows as a smaller number.
    EXPECT_EQ(box(w.get(), "txtNazevF").size(), longName.size());
    EXPECT_EQ(box(w.get(), "txtNaz1").size(), longName.size());
    child<QPushButton>(w.get(), "btnUloz")->click();
    EXPECT_EQ(configBytes().size(), before.size());
    // A plain == keeps a failure from printing two 40000-character values.
    EXPECT_TRUE(configBytes() == before);
}

// A click as the operator's hand makes it: the program answers its events between the press and the release.
void clickByHand(QWidget* button) {
    // qWait runs the event loop for 50 ms between press and release, so the focus-out handling of
    // the box the press left runs before the release.
    QTest::mousePress(button, Qt::LeftButton);
    QTest::qWait(50);
    QTest::mouseRelease(button, Qt::LeftButton);
}

TEST_F(frmServisTest, ABadYearOrDateRefusesTheSaveNamingTheBoxAndKeepsTheWindowOpen) {
    struct Case {
        const char* box;
        const char* text;
        const char* named;
    };
    // Rows 2 and 5 of the year column and rows 3 and 1 of the date column. An empty year is
    // refused like a letter, and 31.2 is refused as a day February lacks.
    const Case cases[] = {
        {"txtRok2", "20a4", "„Povolit pro rok“ na 2. řádku obsahuje „20a4“"},
        {"txtRok5", "", "„Povolit pro rok“ na 5. řádku obsahuje „“"},
        {"txtPovolitDo3", "31.2.2025", "„Umožnit načtení do“ na 3. řádku obsahuje „31.2.2025“"},
        {"txtPovolitDo1", "zítra", "„Umožnit načtení do“ na 1. řádku obsahuje „zítra“"},
    };
    writeConfig(fullConfig());
    makeFolder("export-neexistuje");
    const QByteArray before = configBytes();
    // Ulož refuses at once; Zavři first asks about the changes, and Ano is that same refusal.
    for (const char* button : {"btnUloz", "btnVen"}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(button) + " " + c.box);
            // Fresh prompts per case so the record counts start at zero.
            prompts = ScriptedPrompts();
            const auto w = open();
            auto* bad = child<QLineEdit>(w.get(), c.box);
            bad->setText(QString::fromUtf8(c.text));
            // A second edit, so that Zavři has changes to ask about.
            child<QLineEdit>(w.get(), "txtNazevF")->setText(QStringLiteral("Jiná firma"));
            // btnVen asks first, so its case records two messages and needs a queued Yes.
            const bool asks = QByteArray(button) == "btnVen";
            if (asks)
                prompts.queueAnswer(Prompts::Answer::Yes);
            // The button is clicked straight from the bad box, as the operator does.
            bad->setFocus();
            // Pressing the button takes focus from the bad box; the record count shows that
            // leaving it this way adds no message of its own.
            clickByHand(child<QPushButton>(w.get(), button));
            ASSERT_EQ(prompts.records().size(), asks ? 2u : 1u) << prompts.texts().join(u'|').toStdString();
            if (asks) {
                EXPECT_EQ(prompts.records()[0].text, text("frmServis", "UlozitZmeny"));
                EXPECT_EQ(prompts.records()[0].buttons, Prompts::Buttons::YesNoCancel);
            }
            // The refusal is the last record in both flows.
            const auto& refusal = prompts.records().back();
            EXPECT_EQ(refusal.icon, Prompts::Icon::Critical);
            EXPECT_TRUE(refusal.text.contains(QString::fromUtf8(c.named))) << refusal.text.toStdString();
            EXPECT_TRUE(w->isVisible());
            EXPECT_TRUE(test::waitUntil([&] { return bad->hasFocus(); }));
            EXPECT_EQ(bad->text(), QString::fromUtf8(c.text));
            // Nothing is written, not even the edited Nazev.
            EXPECT_EQ(configBytes(), before);
        }
    }

    // Ne leaves the window without saving; a click elsewhere still keeps the focus on the bad box.
    prompts = ScriptedPrompts();
    const auto w = open();
    auto* bad = child<QLineEdit>(w.get(), "txtRok1");
    bad->setText(QStringLiteral("20a4"));
    bad->setFocus();
    // Leaving by a click elsewhere shows no message; focus just returns to the bad box.
    clickByHand(child<QLineEdit>(w.get(), "txtRok2"));
    EXPECT_TRUE(test::waitUntil([&] { return bad->hasFocus(); }));
    EXPECT_TRUE(prompts.records().empty());
    prompts.queueAnswer(Prompts::Answer::No);
    // No is allowed although the year box still holds a bad year, since nothing is saved.
    clickByHand(child<QPushButton>(w.get(), "btnVen"));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(prompts.texts(), QStringList{text("frmServis", "UlozitZmeny")});
    EXPECT_EQ(configBytes(), before);
}

// A text the configuration file cannot hold would be saved as "?" and printed so: the save is refused naming the box,
// before anything is written or any folder made. A UTF-8 configuration file holds it.
TEST_F(frmServisTest, ATextTheConfigurationCannotHoldIsRefusedNamingTheBox) {
    struct Case {
        const char* box;
        const char* text;
        const char* named;
    };
    const Case cases[] = {
        {"txtHlavickaF", " 中", "Pole „Hlavička“ obsahuje znak „中“"},
        {"txtNazevF", "Jídelna 中", "Pole „Název“ firmy obsahuje znak „中“"},
        {"txtCesta", "data中", "Pole „Adresář dat“ obsahuje znak „中“"},
        {"txtSoubHodnota", "中", "Pole „Poslední názvy souborů“ obsahuje znak „中“"},
        {"txtNaz1", "Oběd 中", "Pole „Název“ tlačítka 1 obsahuje znak „中“"},
        {"txtMask2", "中", "Pole „Příkaz masky“ tlačítka 2 obsahuje znak „中“"},
    };
    writeConfig(fullConfig());
    makeFolder("export-neexistuje");
    const QByteArray before = configBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.box);
        prompts = ScriptedPrompts();
        const auto w = open();
        // txtSoubHodnota only takes text once a kind is picked on page 0, so that page is shown
        // and the first kind picked.
        if (QByteArray(c.box) == "txtSoubHodnota") {
            auto* kinds = child<QListWidget>(w.get(), "ListTypSeku");
            child<QTabWidget>(w.get(), "tabFakt")->setCurrentIndex(0);
            QTest::mouseClick(kinds->viewport(), Qt::LeftButton, {}, kinds->visualItemRect(kinds->item(0)).center());
        }
        auto* bad = child<QLineEdit>(w.get(), c.box);
        bad->setText(QString::fromUtf8(c.text));
        // Page 4 is shown before saving, so focusing the bad box also means bringing its page
        // back.
        child<QTabWidget>(w.get(), "tabFakt")->setCurrentIndex(4);
        child<QPushButton>(w.get(), "btnUloz")->click();
        ASSERT_EQ(prompts.records().size(), 1u) << prompts.texts().join(u'|').toStdString();
        EXPECT_EQ(prompts.records()[0].icon, Prompts::Icon::Critical);
        EXPECT_TRUE(prompts.records()[0].text.startsWith(QString::fromUtf8(c.named)))
            << prompts.records()[0].text.toStdString();
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(test::waitUntil([&] { return bad->hasFocus(); }));
        EXPECT_EQ(configBytes(), before);
        EXPECT_FALSE(std::filesystem::exists(folder / u"data中"));
    }

    // Rewrites the same keys as UTF-8; from then on the window can save 中.
    ASSERT_TRUE(TextFiles::writeAll(state.config.gIniSoubor(), fullConfig(), TextEncoding::Utf8).ok());
    prompts = ScriptedPrompts();
    const auto w = open();
    child<QLineEdit>(w.get(), "txtHlavickaF")->setText(QStringLiteral(" 中"));
    child<QPushButton>(w.get(), "btnUloz")->click();
    EXPECT_FALSE(w->isVisible());
    // Two forms are accepted: the value with or without double quotes around it, keeping its
    // leading space.
    EXPECT_TRUE(configBytes().contains(QByteArray("Hlavicka=\" \xE4\xB8\xAD\"\r\n")) ||
                configBytes().contains(QByteArray("Hlavicka= \xE4\xB8\xAD\r\n")))
        << configBytes().toStdString();
}

TEST_F(frmServisTest, AFolderThatDoesNotExistIsCreatedOnlyWhenTheOperatorSaysSo) {
    writeConfig(fullConfig());
    makeFolder("export-neexistuje");
    const QByteArray before = configBytes();
    const auto w = open();
    // Two levels below the fixture folder, neither of which exists.
    const std::filesystem::path typed = folder / "nova" / "data";
    auto* dir = child<QLineEdit>(w.get(), "txtCesta");
    dir->setText(TextFiles::toQString(typed));
    // Page 4 is shown so the refusal can be seen to bring back page 0, where the data folder box
    // is.
    child<QTabWidget>(w.get(), "tabFakt")->setCurrentIndex(4);

    // No: the window stays open on the folder box and nothing is created or written.
    prompts.queueAnswer(Prompts::Answer::No);
    child<QPushButton>(w.get(), "btnUloz")->click();
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].buttons, Prompts::Buttons::YesNo);
    EXPECT_TRUE(prompts.records()[0].text.contains(TextFiles::toQString(typed)));
    // The folder path, then its key in parentheses, between the two texts, each on its own line.
    EXPECT_EQ(prompts.records()[0].text, text("frmServis", "SlozkaNeexistuje") + u'\n' + TextFiles::toQString(typed) +
                                             QStringLiteral(" ([Data] Dir)\n") + text("frmServis", "VytvoritSlozku"));
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(child<QTabWidget>(w.get(), "tabFakt")->currentIndex(), 0);
    EXPECT_TRUE(test::waitUntil([&] { return dir->hasFocus(); }));
    EXPECT_FALSE(std::filesystem::exists(typed));
    EXPECT_EQ(configBytes(), before);

    // Yes: the folder is made and the new path saved.
    prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(w.get(), "btnUloz")->click();
    // Yes creates both missing levels.
    EXPECT_TRUE(std::filesystem::is_directory(typed));
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(configBytes().contains(
        (QStringLiteral("Dir=") + TextFiles::toQString(typed) + QStringLiteral("\r\n")).toUtf8()));
}

// Every way out of the window (Escape, the close box, "Zavři") asks alike once something was changed: Storno stays
// with what was typed, Ne leaves it unsaved, Ano saves it; with nothing changed it leaves without a word.
TEST_F(frmServisTest, EveryWayOutAsksAboutTheChangesAndEnterSaves) {
    writeConfig(fullConfig());
    makeFolder("export-neexistuje");
    const QByteArray before = configBytes();
    const struct {
        const char* name;
        std::function<void(QWidget*)> leave;
    } ways[] = {
        {"Escape", [](QWidget* w) { QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, Qt::Key_Escape); }},
        {"close box", [](QWidget* w) { w->close(); }},
        {"Zavři", [](QWidget* w) { child<QPushButton>(w, "btnVen")->click(); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // The previous way's Ano save changed Nazev, so the file is rewritten before each way.
        writeConfig(fullConfig());
        prompts = ScriptedPrompts();
        {
            const auto w = open();
            // An untouched window leaves at once with no message.
            way.leave(w.get());
            EXPECT_FALSE(w->isVisible());
            EXPECT_EQ(prompts.texts(), QStringList());
        }
        const auto w = open();
        auto* name = child<QLineEdit>(w.get(), "txtNazevF");
        name->setFocus();
        name->setText(QStringLiteral("Jiná firma"));
        // Cancel keeps the window open with the edit still in its box.
        prompts.queueAnswer(Prompts::Answer::Cancel);
        way.leave(w.get());
        ASSERT_EQ(prompts.records().size(), 1u);
        EXPECT_EQ(prompts.records()[0].buttons, Prompts::Buttons::YesNoCancel);
        EXPECT_EQ(prompts.records()[0].text, text("frmServis", "UlozitZmeny"));
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(name->text(), QStringLiteral("Jiná firma"));

        // The same window asked again: No closes it without writing.
        prompts.queueAnswer(Prompts::Answer::No);
        way.leave(w.get());
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(configBytes(), before);
        // The second answer brings the count to two records.
        EXPECT_EQ(prompts.records().size(), 2u);

        // A new window for the Ano case, with its own edit.
        const auto again = open();
        child<QLineEdit>(again.get(), "txtNazevF")->setText(QStringLiteral("Jidelna Na Rohu"));
        prompts.queueAnswer(Prompts::Answer::Yes);
        way.leave(again.get());
        EXPECT_FALSE(again->isVisible());
        EXPECT_TRUE(configBytes().contains("Nazev=Jidelna Na Rohu\r\n"));
        // Asked once, then the restart advice of the save.
        EXPECT_EQ(prompts.texts().mid(2),
                  (QStringList{text("frmServis", "UlozitZmeny"), text("frmServis", "ProvedNoveSpust")}));
        // Every queued answer was consumed, one per question.
        EXPECT_TRUE(prompts.allAnswersUsed());
    }

    // Fresh prompts, so only this window's messages count.
    prompts = ScriptedPrompts();
    const auto again = open();
    auto* header = child<QLineEdit>(again.get(), "txtHlavickaF");
    header->setFocus();
    header->setText(QStringLiteral("Nova hlavicka"));
    // Return in a line box acts as Ulož: the window closes with the new header saved.
    QTest::keyClick(header, Qt::Key_Return);
    EXPECT_FALSE(again->isVisible());
    EXPECT_TRUE(configBytes().contains("Hlavicka=Nova hlavicka\r\n"));
}

TEST_F(frmServisTest, TheWindowShowsWhatTheStartUpReadsFromTheSameKeys) {
    const QString longName = QStringLiteral("Jídelna a výdejna stravenek pro zaměstnance, provozovna Brno-střed");
    ASSERT_GT(longName.size(), 49);
    // Four changes for the start-up readers: a long name, a handshake in lower case,
    // BlokovatCisloDo removed, and a Boolean written as "ano".
    writeConfig(fullConfig()
                    .replace(QStringLiteral("Nazev=Jídelna U Lípy"), QStringLiteral("Nazev=") + longName)
                    .replace(QStringLiteral("HShaking=RTS/CTS"), QStringLiteral("HShaking=rts/cts"))
                    .replace(QStringLiteral("BlokovatCisloDo=200\r\n"), QString())
                    .replace(QStringLiteral("AS400=True"), QStringLiteral("AS400=ano")));
    makeFolder("export-neexistuje");
    // A separate state filled by the start-up readers, compared with what the window shows from
    // the fixture's state.
    AppState started(folder);
    loadMainWindowSettings(started);
    loadReceivingSettings(started);
    ASSERT_TRUE(NactiNastaveniPortu(started));

    const auto w = open();
    EXPECT_EQ(box(w.get(), "txtNazevF"), started.gFirmaNazev);
    EXPECT_EQ(started.gFirmaNazev, longName);
    // The port reader takes any text but the four names as no handshake.
    EXPECT_EQ(started.port.gHShaking, QStringLiteral("0"));
    EXPECT_TRUE(ticked(w.get(), "optHShak_0"));
    // A missing BlokovatCisloDo reads as nine zeros in both the window and the start-up state.
    EXPECT_EQ(box(w.get(), "txtBlokovatCisloDo"), QStringLiteral("000000000"));
    EXPECT_EQ(started.gBlokovatCisloDo, QStringLiteral("000000000"));
    // "ano" is read as true at start-up and ticks the box.
    EXPECT_TRUE(started.gAS400);
    EXPECT_TRUE(ticked(w.get(), "chkAS400"));
}
