/*
 * Tests two things: how the voucher-type buttons are built, and how the main window logic behaves
 * over a fake window. A table of cases feeds NastavTlacitkaTypu one set of types at a time and
 * checks each button's caption, tooltip and colour, plus the shortest and longest code length it
 * writes into a ReaderState. The fixture creates a temporary data folder holding a port-settings
 * profile and a language file, loads the port settings, adds two types and wires MainWindowLogic
 * to fakes: a serial port, no pauses, a discarding error log, and a view that answers package
 * dialogs from a queue. Each fixture test drives the logic through load, receipt control or
 * unload, then inspects the port, the prompts and the codes still held in memory.
 */
#include "mainwindow/MainWindowLogic.h"

#include "core/AppState.h"
#include "core/CColStrav.h"
#include "core/CStrav.h"
#include "core/SettingsLoader.h"
#include "core/WorkingIndicator.h"
#include "mainwindow/ErrorLogSink.h"
#include "mainwindow/MainWindowLoad.h"
#include "mainwindow/MainWindowUnload.h"
#include "mainwindow/MainWindowView.h"
#include "mainwindow/PackageFile.h"
#include "mainwindow/Pause.h"
#include "mainwindow/ReceiptControl.h"
#include "mainwindow/ReceiptWindows.h"
#include "mainwindow/TypeButtons.h"
#include "mainwindow/tests/NoPause.h"
#include "platform/Clock.h"
#include "platform/FakeSerialPort.h"
#include "platform/ProfileFile.h"
#include "platform/TextFiles.h"
#include "testsupport/QtPrinters.h"
#include "testsupport/ScriptedPromptsGtest.h"
#include "testsupport/TestVoucherTypes.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

using namespace trv;
using trv::test::NoPause;

namespace {

// Only the name and the two lengths vary; every other field keeps makeTestType's defaults.
std::shared_ptr<CStrav> makeType(const QString& name, qint32 delka, qint32 delka2) {
    return test::makeTestType({.name = name, .delka = delka, .delka2 = delka2});
}

// --- The voucher-type buttons

TEST(TypeButtonsTest, CaptionsLengthsAndColours) {
    // Each type is given as (name, delka, delka2). min and max are the expected gMinDelka and
    // gMaxDelka, and colour is expected on every button of the case.
    struct Case {
        const char* name;
        std::vector<std::tuple<QString, qint32, qint32>> types;
        bool safeBag, dennySafeBag;
        QStringList captions;
        qint32 min, max;
        TypeButton::Colour colour;
    };
    // Case one gives min 10 and max 24: Alfa's second length of 0 does not lower the minimum, yet
    // case two keeps a first length of 0 as the minimum. Case three shows a second length (16)
    // raising the maximum above the first (13).
    const Case cases[] = {
        {"lengths over all types",
         {{QStringLiteral("Alfa Beta Gama"), 24, 0}, {QStringLiteral("Delta"), 10, 12}},
         false,
         false,
         {QStringLiteral("Alfa"), QStringLiteral("Delta")},
         10,
         24,
         TypeButton::Colour::ButtonFace},
        {"a first length 0 stays the shortest",
         {{QStringLiteral("  Nula  Dva "), 0, 0}, {QStringLiteral("Osm"), 8, 0}},
         true,
         false,
         {QStringLiteral("Nula"), QStringLiteral("Osm")},
         0,
         8,
         TypeButton::Colour::SafeBag},
        {"a blank name has no first word",
         {{QStringLiteral("   "), 13, 16}},
         false,
         true,
         {QString()},
         13,
         16,
         TypeButton::Colour::DailySafeBag},
    };
    // AppState needs a folder and CColStrav needs a clock; neither is inspected here.
    QTemporaryDir dir;
    AppState state(TextFiles::toPath(dir.path()));
    ScriptedPrompts prompts;
    FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(9, 0)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh collection for each case, so types from earlier cases do not add to its lengths.
        CColStrav types(state, prompts, clock);
        for (const auto& [name, delka, delka2] : c.types)
            ASSERT_TRUE(types.Add(makeType(name, delka, delka2)).ok());
        ReaderState reader;
        const std::vector<TypeButton> buttons = NastavTlacitkaTypu(types, reader, c.safeBag, c.dennySafeBag);
        QStringList captions;
        for (const TypeButton& b : buttons) {
            captions << b.caption;
            EXPECT_EQ(b.colour, c.colour);
        }
        EXPECT_EQ(captions, c.captions);
        // The tooltip carries the full name unchanged, even where the caption is only its first
        // word or empty.
        EXPECT_EQ(buttons.front().toolTip, std::get<0>(c.types.front()));
        EXPECT_EQ(reader.gMinDelka, c.min);
        EXPECT_EQ(reader.gMaxDelka, c.max);
    }

    // Without types the lengths keep their values.
    CColStrav none(state, prompts, clock);
    // Preset values, so the test can show that an empty collection leaves them untouched instead
    // of resetting them.
    ReaderState reader;
    reader.gMinDelka = 7;
    reader.gMaxDelka = 9;
    EXPECT_TRUE(NastavTlacitkaTypu(none, reader, false, false).empty());
    EXPECT_EQ(reader.gMinDelka, 7);
    EXPECT_EQ(reader.gMaxDelka, 9);
}

// --- The logic over a fake window

class FakeView final : public MainWindowView {
public:
    // Every setter ignores its arguments; the view only records package dialogs and window closes.
    void setMenuEnabled(MenuItem, bool) override {}
    void setMenuVisible(MenuItem, bool) override {}
    void setVerticalItemCaption(Menu, int, const QString&) override {}
    void setFastMenuVisible(bool) override {}
    void setScanButtonVisible(bool) override {}
    void setPortDescription(const QString&) override {}
    void showTypeButtons(const std::vector<TypeButton>&) override {}
    void checkTypeButton(int) override {}
    void showCounterWindow() override {}
    void hideCounterWindow() override {}
    bool counterWindowShown() const override { return false; }
    void setBusy(bool) override {}
    void setFileLabel(const QString&) override {}
    void showWindow() override {}
    void closeWindow() override { ++closes; }
    void hideDisplayBox() override {}
    // Each call takes the next queued answer and counts the call. With the queue empty it returns
    // 0, so a test that queues nothing still gets an answer.
    int dlgNextPackage(const QString&, const QString&) override {
        ++dialogs;
        if (answers.empty())
            return 0;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }

    std::deque<int> answers;
    int dialogs = 0;
    int closes = 0;
};

// Error-log entries are dropped, so failures surface only through prompts.
class IgnoredErrorLog final : public ErrorLogSink {
public:
    void PridejChybu(const QString&) override {}
};

class MainWindowLogicTest : public ::testing::Test {
protected:
    // Order matters here. The profile must be written before NactiNastaveniPortu reads it, and the
    // types must be in gColStrav before the logic is built and its type buttons are set.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        folder = TextFiles::toPath(m_dir.path());
        state = AppState(folder);
        state.gDatovyAdresar = folder;
        ASSERT_TRUE(TextFiles::writeAll(folder / "TRV7300.ini",
                                        QStringLiteral("[Comm]\r\nPort=COM2\r\nHShaking=None\r\nBaudRate=9600\r\n"
                                                       "Data bits=8\r\nStop bits=1\r\nParity=None\r\n"))
                        .ok());
        // Supplies the ChybaUlozSoub text, which the package-failure test expects at the start of
        // its prompt.
        ASSERT_TRUE(TextFiles::writeAll(folder / "langCS.ini",
                                        QStringLiteral("[frmHlavni]\r\nChybaUlozSoub=Chyba ukladani.\r\n"))
                        .ok());
        ASSERT_TRUE(NactiNastaveniPortu(state));
        state.gColStrav = std::make_shared<CColStrav>(state, prompts, clock);
        ASSERT_TRUE(state.gColStrav->Add(makeType(QStringLiteral("Alfa"), 10, 0)).ok());
        // Beta is type 2, and its lengths 10 and 12 are what the unload test expects in the reader
        // command.
        ASSERT_TRUE(state.gColStrav->Add(makeType(QStringLiteral("Beta"), 10, 12)).ok());
        logic = std::make_unique<MainWindowLogic>(
            MainWindowLogic::Services{state, prompts, clock, port, pause, errorLog, working, view, windows});
        logic->control().NastavTlacitkaTypu();
    }

    // An ASSERT failing inside this helper returns only from the helper, not from the calling
    // test.
    void set(const QString& section, const QString& key, const QString& value) {
        ASSERT_TRUE(ProfileFile::write(folder / "TRV7300.ini", section, key, value).ok());
    }

    // Lists the codes held in memory across all types, in the collection's order.
    QStringList booked() const { return state.gColStrav->kodyVsechTypu(); }

    QTemporaryDir m_dir;
    std::filesystem::path folder;
    AppState state;
    ScriptedPrompts prompts;
    FixedClock clock{QDateTime(QDate(2026, 12, 10), QTime(9, 5, 3))};
    FakeSerialPort port;
    NoPause pause;
    IgnoredErrorLog errorLog;
    NoWorkingIndicator working;
    FakeView view;
    NoReceiptWindows windows;
    std::unique_ptr<MainWindowLogic> logic;
};

// With TypScaneru 1 and DefaultType 2, unload sends one command built from Beta's lengths 10 and
// 12.
TEST_F(MainWindowLogicTest, UnloadSendsTheDefaultTypeThroughAPortOpenedForIt) {
    state.gMode = QStringLiteral("STD");
    set(QStringLiteral("Comm"), QStringLiteral("TypScaneru"), QStringLiteral("1"));
    set(QStringLiteral("User"), QStringLiteral("DefaultType"), QStringLiteral("2"));

    EXPECT_EQ(logic->unload().Form_Unload(), MainWindowUnload::Result::Closed);

    EXPECT_EQ(port.writes(), (QList<QByteArray>{QByteArrayLiteral("<Kr1,1,1,10,12><Z>")}));
    // The port is opened only for this command and is closed again once it has been sent.
    EXPECT_FALSE(port.isOpen());
    EXPECT_EQ(port.events().first(), QStringLiteral("open"));
    EXPECT_EQ(port.events().last(), QStringLiteral("close"));
}

TEST_F(MainWindowLogicTest, APackageThatCannotBeWrittenKeepsTheWindowAndTheCodes) {
    state.gMode = QStringLiteral("STD");
    state.sw.gFBalicky = true;
    // The limit is high, so the single code never fills the package on its own; only ending the
    // receipt brings up the dialog.
    state.gMezBalicku = 10000;
    Receipt receipt;
    receipt.soubor = folder / "26121001.txt";
    // The package file's folder is gone.
    receipt.balik.soubor = folder / "zmizela" / "26121001.bal";
    ASSERT_TRUE(logic->control().startReceiving(std::move(receipt)).ok());
    port.deliver(QByteArrayLiteral("1234510000\r\n"));
    ASSERT_EQ(booked().size(), 1);

    // At the end of the receipt the receipt goes on.
    view.answers = {1};
    // Answer 1 tries to save the package into the missing folder. The save fails with a critical
    // prompt, and the receipt and its code stay.
    EXPECT_EQ(logic->control().konecpr_Click(), ReceiptControl::Outcome::StillRunning);
    EXPECT_TRUE(logic->receipt().receiving());
    EXPECT_EQ(booked().size(), 1);
    ASSERT_FALSE(prompts.records().empty());
    EXPECT_EQ(prompts.records().back().icon, Prompts::Icon::Critical);

    // At exit the window stays.
    view.answers = {1};
    // Unload meets the same failed save and cancels closing instead of losing the code.
    EXPECT_EQ(logic->unload().Form_Unload(), MainWindowUnload::Result::Cancelled);
    // The write failed without a number of the system's own: no "Num: 0".
    EXPECT_TRUE(prompts.records().back().text.startsWith(QStringLiteral("Chyba ukladani.\r\nDescr.: Nelze ")))
        << prompts.records().back().text.toStdString();
    EXPECT_EQ(booked().size(), 1);
    // A failed save does not advance the package number.
    EXPECT_EQ(logic->prijem().balik.gCisloBaliku, 1);
}

} // namespace

// The reader's dialect and the software stop come from the configuration when the window loads, so that the
// very first NOREAD of the run stops the reader as configured, before any reader command has been sent.
TEST_F(MainWindowLogicTest, LoadReadsTheReaderTypeAndTheSoftwareStop) {
    // A null entry writes the key empty. stops counts DTR pulses: the reader type 4 and the
    // software stop each add one pulse, and both together add two.
    struct Case {
        const char* typScaneru;
        const char* softwZastavovani;
        int stops; // DTR pulses for one NOREAD line
    };
    const Case cases[] = {{nullptr, nullptr, 0}, {"4", nullptr, 1}, {nullptr, "True", 1}, {"4", "True", 2},
                          {"3", "False", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("TypScaneru=%1 SoftwZastavovani=%2")
                         .arg(QLatin1String(c.typScaneru ? c.typScaneru : "-"),
                              QLatin1String(c.softwZastavovani ? c.softwZastavovani : "-"))
                         .toStdString());
        ASSERT_TRUE(ProfileFile::write(folder / "TRV7300.ini", QStringLiteral("Comm"), QStringLiteral("TypScaneru"),
                                       QString::fromLatin1(c.typScaneru ? c.typScaneru : ""))
                        .ok());
        ASSERT_TRUE(ProfileFile::write(folder / "TRV7300.ini", QStringLiteral("User"),
                                       QStringLiteral("SoftwZastavovani"),
                                       QString::fromLatin1(c.softwZastavovani ? c.softwZastavovani : ""))
                        .ok());
        // The logic is rebuilt for each case, so that load reads this case's profile values.
        logic = std::make_unique<MainWindowLogic>(
            MainWindowLogic::Services{state, prompts, clock, port, pause, errorLog, working, view, windows});
        state.gMode = QStringLiteral("XYZ"); // loads and shows, starts nothing
        ASSERT_TRUE(logic->load().Form_Load());
        // The reader's text is processed for a running receipt only (one without a file will do).
        ASSERT_TRUE(logic->journal().begin(Receipt()).ok());

        // The port's events accumulate across cases, so only the pulses added by this NOREAD are
        // counted.
        const qsizetype before = port.events().count(QStringLiteral("DTR 1"));
        logic->KodBuffer().append(QStringLiteral("NOREAD\r\n"));
        logic->processor().ZpracujKod();
        EXPECT_EQ(port.events().count(QStringLiteral("DTR 1")) - before, c.stops);
        // Empties every type by removing its last item until none remain, so the next case starts
        // with no codes in memory.
        for (const auto& type : *state.gColStrav)
            while (type->Polozky->count() > 0)
                type->Polozky->Remove(type->Polozky->count());
    }
}
