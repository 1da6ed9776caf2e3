// The running receipt as one value of its own: started whole, kept whole across a kill, ended as it began, and
// out of the reach of the settings and of the working mode chosen since. The whole program over a copy of the
// sample installation, its windows answered as an operator answers them, a kill played by dropping the program
// without closing anything.
#include "core/AppState.h"
#include "core/CColStrav.h"
#include "core/ReceiptRecord.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/ReceiptControl.h"
#include "mainwindow/ui/VerticalMenu.h"
#include "mainwindow/ui/tests/ReceiptDriving.h"
#include "mainwindow/ui/tests/SampleProgram.h"
#include "mainwindow/ui/tests/WholeProgramFixture.h"
#include "platform/ProfileFile.h"
#include "platform/TextCodec.h"
#include "platform/TextFiles.h"
#include "testsupport/GuiTestHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLCDNumber>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>
#include <optional>
#include <ostream>

using namespace trv;
using namespace trv::test::driving;
using trv::test::child;
using trv::test::fileBytes;
using trv::test::linesOf;

namespace {

using namespace trv::test::sample;

class RunningReceiptTest : public ::testing::Test, protected trv::test::SampleProgram {
protected:
    const Receipt& receipt() const { return logic().prijem(); }
    void menuCommand(const char* name) const { child<QAction>(&window(), name)->trigger(); }

    // The codes typed in the manual entry, one after the other, each of its own type.
    void type(const QStringList& codes) {
        modals.on(QStringLiteral("frmRucne"), typeCodes(codes));
        menuCommand("mnuRucne");
    }

    QStringList listed(const std::filesystem::path& subfolder, const QString& pattern) const {
        return QDir(TextFiles::toQString(subfolder)).entryList({pattern}, QDir::Files);
    }

    // The check statement of an operator who deletes a code: its code typed into "Smazat stravenku", the statement it
    // then shows noted, "Zpět".
    std::function<void(QWidget*)> deleteInTheStatement(const QString& code, QString& shown) {
        return [this, code, &shown](QWidget* check) {
            prompts().queueInput(code);
            child<QPushButton>(check, "cmdSmazStrav")->click();
            shown = child<QPlainTextEdit>(check, "rtbVyc")->toPlainText();
            child<QPushButton>(check, "cmdZpet")->click();
        };
    }

    ModalDriver modals;
};

// The settings login with the maintenance password, and the settings window's working mode set to automatic.
std::function<void(QWidget*)> login() {
    return [](QWidget* dialog) {
        child<QLineEdit>(dialog, "Text1")->setText(QStringLiteral("vraskel"));
        child<QPushButton>(dialog, "Command1")->click();
    };
}

} // namespace

// "Automatický" chosen in the settings while a cash-desk receipt runs takes effect at the next start of the program,
// as the settings window says: the receipt ends as it started, through its closing window, which saves it with its
// day totals. Closing the settings without saving and saving them both leave it so.
TEST_F(RunningReceiptTest, AModeChosenInTheSettingsLeavesTheRunningReceiptToEndAsItStarted) {
    for (const bool saveSettings : {false, true}) {
        SCOPED_TRACE(saveSettings ? "Ulož" : "Zavři, Ne");
        modals.on(QStringLiteral("frmPrijem"), startCashDesk(saveSettings ? QStringLiteral("2") : QStringLiteral("1")));
        ASSERT_TRUE(start());
        ASSERT_TRUE(logic().receipt().receiving());
        read({kAlfa, kDelta, kEpsilon});

        modals.on(QStringLiteral("frmLoginService"), login());
        modals.on(QStringLiteral("frmServis"), [saveSettings](QWidget* settings) {
            child<QRadioButton>(settings, "optAUT")->click();
            child<QPushButton>(settings, saveSettings ? "btnUloz" : "btnVen")->click();
        });
        if (!saveSettings)
            prompts().queueAnswer(Prompts::Answer::No); // the changes are not saved
        menuCommand("nastpr");
        EXPECT_EQ(setting(QStringLiteral("User"), QStringLiteral("Mode")),
                  saveSettings ? QStringLiteral("AUT") : QStringLiteral("STD"));

        ClosingSeen closing;
        modals.on(QStringLiteral("frmUkonceniPr"), keepTheReceipt(closing));
        clickMenu(4);
        const std::filesystem::path dayFile = dataFolder / (saveSettings ? "261210101_2.txt" : "261210101_1.txt");
        EXPECT_EQ(closing.file, TextFiles::toQString(dayFile));
        EXPECT_TRUE(window().isVisible());
        EXPECT_FALSE(logic().receipt().receiving());
        EXPECT_EQ(fileBytes(dayFile), linesOf({kAlfa, kDelta, kEpsilon}));
        EXPECT_TRUE(TextFiles::exists(dataFolder / "export" / "exp_data.dbf"));
        EXPECT_FALSE(recorded());
        window().close();
        kill();
        set(QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("STD"));
    }
}

namespace {

// How a receipt of package mode (switch 25, packages of at most 200 Kč) is started.
enum class Start {
    CashDesk,    // the cash-desk dialog: the day file 261210101_1.txt, its packages beside it in 261210101_1.bal
    SafeBag,     // a collected safe bag (switch 44): no file of its own to read packages into
    Sorting,     // the SM dialog's sorting mode (switches 10, 33): no file at all
    Automatic,   // mode AUT: Barcode.txt from the program's start
    PackageFile, // the SM dialog's new package file (switch 10): 261210.bal
};

enum class End {
    None,         // the test ends where the files are told
    Kill,         // the program dies
    VerticalMenu, // "Ukončení příjmu" of the vertical menu
    Close,        // the main window closed, its package dialog left without an answer (as a stop signal leaves it)
};

struct RoadCase {
    const char* name;
    Start start;
    QStringList read;         // read by the reader
    QStringList typed;        // then typed in the manual entry
    bool killAndTakeUp;       // killed after them, and taken up at the next start ("Ano")
    QStringList readAfter;    // read after the take-up
    End end;                  // how the receipt ends then (the package dialog, when it shows, saves the package)
    int packageDialogs;       // package dialogs shown, from the reading and from the end
    // The files the receipt leaves, relative to the data folder, with their bytes; nullopt: not there.
    std::vector<std::pair<const char*, std::optional<QByteArray>>> files;
    bool recordLeft; // the record of an unsaved receipt still tells it
};

void PrintTo(const RoadCase& c, std::ostream* out) {
    *out << c.name;
}

class PackageModeRoads : public RunningReceiptTest, public ::testing::WithParamInterface<RoadCase> {
protected:
    void startIt(Start kind) {
        switch (kind) {
        case Start::CashDesk:
            switches({25});
            modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("1")));
            break;
        case Start::SafeBag:
            switches({25, 44});
            modals.on(QStringLiteral("frmSafeBag"), chooseMode("cmdSafeBag"));
            break;
        case Start::Sorting:
            switches({10, 25, 33});
            modals.on(QStringLiteral("frmPrijemSec"),
                      [](QWidget* dialog) { child<QPushButton>(dialog, "btnPrijem")->click(); });
            break;
        case Start::Automatic:
            switches({25});
            set(QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("AUT"));
            break;
        case Start::PackageFile:
            switches({10, 25});
            modals.on(QStringLiteral("frmPrijemSec"),
                      [](QWidget* dialog) { child<QPushButton>(dialog, "btnPrijem")->click(); });
            break;
        }
        ASSERT_TRUE(start());
        ASSERT_TRUE(logic().receipt().receiving());
    }
};

} // namespace

// Package mode with every start: a saved package goes to the receipt's own package file, which no journal rewrites;
// a receipt without such a file (a safe bag, sorting) reads without packages and ends as its kind ends; typed codes
// count in the package as read ones do; and an open package taken up after a kill goes on with its value.
TEST_P(PackageModeRoads, APackageGoesToTheReceiptsOwnPackageFileOrTheReceiptReadsWithoutPackages) {
    const RoadCase& c = GetParam();
    int dialogs = 0;
    modals.on(QStringLiteral("dlgNextPackage"), [&dialogs](QWidget* dialog) {
        ++dialogs;
        child<QPushButton>(dialog, "OKButton")->click();
    });
    ClosingSeen closing;
    modals.on(QStringLiteral("frmUkonceniPr"), keepTheReceipt(closing));
    ASSERT_NO_FATAL_FAILURE(startIt(c.start));
    if (!c.read.isEmpty())
        read(c.read);
    if (!c.typed.isEmpty())
        type(c.typed);
    if (c.killAndTakeUp) {
        kill();
        ASSERT_NO_FATAL_FAILURE(startAndTakeUp());
        // Its open package goes on with the value the kill left in it.
        Currency value;
        for (const QString& code : c.read + c.typed)
            value += Currency::fromInt(code == kAlfa ? 100 : code == kDelta ? 75 : code == kEpsilon ? 90 : 120);
        EXPECT_EQ(logic().package().gSumaBalik(), value);
        EXPECT_EQ(logic().package().gSumaVse(), value);
    }
    if (!c.readAfter.isEmpty())
        read(c.readAfter);
    switch (c.end) {
    case End::None:
        break;
    case End::Kill:
        kill();
        break;
    case End::VerticalMenu:
        clickMenu(4);
        EXPECT_FALSE(logic().receipt().receiving());
        EXPECT_FALSE(logic().control().receiptRuns());
        break;
    case End::Close:
        modals.on(QStringLiteral("dlgNextPackage"), [&dialogs](QWidget* dialog) {
            ++dialogs;
            dialog->close();
        });
        window().close();
        EXPECT_TRUE(logic().control().receiptRuns());
        kill();
        break;
    }
    EXPECT_EQ(dialogs, c.packageDialogs);
    for (const auto& [name, bytes] : c.files) {
        SCOPED_TRACE(name);
        const std::filesystem::path file = dataFolder / name;
        EXPECT_EQ(TextFiles::exists(file), bytes.has_value());
        EXPECT_EQ(fileBytes(file), bytes.value_or(QByteArray()));
    }
    // No package file beside any other file: nothing was appended where it does not belong.
    QStringList packageFiles = listed(dataFolder, QStringLiteral("*.bal"));
    for (const auto& [name, bytes] : c.files)
        packageFiles.removeAll(QString::fromLatin1(name));
    EXPECT_TRUE(packageFiles.isEmpty()) << packageFiles.join(u' ').toStdString();
    EXPECT_EQ(recorded(), c.recordLeft);
    if (program) {
        for (const QString& text : prompts().texts()) {
            EXPECT_FALSE(text.contains(QStringLiteral("Nelze uložit"))) << text.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    , PackageModeRoads,
    ::testing::Values(
        // Mode AUT: the package goes to Barcode.bal; Barcode.txt, the receipt's file, keeps the open package (none).
        RoadCase{"AutomaticKilledAfterAPackage", Start::Automatic, {kAlfa, kGama}, {}, false, {}, End::Kill, 1,
                 {{"Barcode.bal", "#1\r\n" + linesOf({kAlfa, kGama})}, {"Barcode.txt", QByteArray()}}, true},
        // Killed with 175 Kč in its open package and taken up: the package goes on at 175, so the next code opens
        // the package dialog, and its save puts all three codes into the package file.
        RoadCase{"CashDeskTakenUpAfterAKill", Start::CashDesk, {kAlfa, kDelta}, {}, true, {kEpsilon},
                 End::VerticalMenu, 1, {{"261210101_1.bal", "#1\r\n" + linesOf({kAlfa, kDelta, kEpsilon})}}, false},
        // Taken up and ended: the end offers the open package and saves it.
        RoadCase{"CashDeskTakenUpAndEnded", Start::CashDesk, {kAlfa, kDelta}, {}, true, {}, End::VerticalMenu, 1,
                 {{"261210101_1.bal", "#1\r\n" + linesOf({kAlfa, kDelta})}}, false},
        // Taken up and then closed with its package dialog unanswered: the receipt stays to be taken up again.
        RoadCase{"CashDeskTakenUpAndClosedUnanswered", Start::CashDesk, {kAlfa, kDelta}, {}, true, {}, End::Close, 1,
                 {{"261210101_1.bal", std::nullopt}, {"261210101_1.txt", linesOf({kAlfa, kDelta})}}, true},
        // A safe bag has no package file: it reads without packages and its end writes its list.
        RoadCase{"SafeBag", Start::SafeBag, {kAlfa, kGama}, {}, false, {}, End::VerticalMenu, 0,
                 {{"sfb/261210090503.sfb", linesOf({kAlfa, kGama})}}, false},
        // Sorting has no file at all: no package is read, none is written anywhere.
        RoadCase{"Sorting", Start::Sorting, {kAlfa, kGama}, {}, false, {}, End::VerticalMenu, 0, {}, false},
        // Typed codes count in the package: the end offers it and saves it.
        RoadCase{"TypedIntoAPackageFile", Start::PackageFile, {}, {kAlfa}, false, {}, End::VerticalMenu, 1,
                 {{"261210.bal", "#1\r\n" + linesOf({kAlfa})}}, false},
        // Typed past the limit, the package dialog shows as for a read code.
        RoadCase{"TypedPastTheLimit", Start::PackageFile, {}, {kAlfa, kGama}, false, {}, End::None, 1,
                 {{"261210.bal", "#1\r\n" + linesOf({kAlfa, kGama})}}, true}),
    [](const ::testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

// A holiday receipt killed and taken up stays a holiday receipt: its codes are valued by its kind (Kappa with its 2
// thousand), and its save takes the number series of holiday documents.
TEST_F(RunningReceiptTest, AHolidayReceiptTakenUpAfterAKillStaysAHolidayReceipt) {
    modals.on(QStringLiteral("frmPrijem"), [](QWidget* dialog) {
        child<QComboBox>(dialog, "cmbTypSeku")->setEditText(QStringLiteral("Dovolena"));
        startCashDesk(QStringLiteral("1"))(dialog);
    });
    ASSERT_TRUE(start());
    read({kKappa, kLambda, kAlfa});
    const auto statement = [this] {
        QString shown;
        modals.on(QStringLiteral("frmUkonceniPr"), [&shown](QWidget* closing) {
            shown = child<QPlainTextEdit>(closing, "rtbTextSouc")->toPlainText();
            child<QPushButton>(closing, "btnUloz")->click();
        });
        clickMenu(4);
        return shown;
    };
    kill();

    ASSERT_NO_FATAL_FAILURE(startAndTakeUp());
    EXPECT_EQ(receipt().druh, DocumentKind::Dovolena);
    const QString shown = statement();
    EXPECT_TRUE(shown.contains(QStringLiteral("2 100,00 Kč"))) << shown.toStdString();
    EXPECT_FALSE(shown.contains(QStringLiteral("395,00"))) << shown.toStdString();
    EXPECT_EQ(setting(QStringLiteral("Data"), QStringLiteral("LastDovolena")), QStringLiteral("261210101_1"));
    EXPECT_EQ(setting(QStringLiteral("Data"), QStringLiteral("LastFile")), QStringLiteral("<none>"));
    EXPECT_FALSE(recorded());
}

// Lines of an appended file that its start could not book (of no known type) stay in the file as they were: when the
// check statement rewrites the file, and at the save.
TEST_F(RunningReceiptTest, LinesAnAppendCouldNotBookStayInItsFile) {
    const std::filesystem::path dayFile = dataFolder / "261210101_1.txt";
    ASSERT_TRUE(TextFiles::writeBytes(dayFile, linesOf({kAlfa, QStringLiteral("ABC123"), kDelta, QStringLiteral("03210")}))
                    .ok());
    modals.on(QStringLiteral("frmPrijem"), appendToFile(QStringLiteral("261210101_1.txt")));
    ASSERT_TRUE(start());
    ASSERT_TRUE(logic().receipt().receiving());
    read({kEpsilon});

    // The check statement's way back to reading rewrites the file from memory.
    modals.on(QStringLiteral("frmKontrVyc"), [](QWidget* check) { child<QPushButton>(check, "cmdZpet")->click(); });
    clickMenu(3);
    QStringList kept = QString::fromLatin1(fileBytes(dayFile)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_TRUE(kept.contains(QStringLiteral("ABC123"))) << kept.join(u' ').toStdString();
    EXPECT_TRUE(kept.contains(QStringLiteral("03210"))) << kept.join(u' ').toStdString();
    EXPECT_EQ(kept.size(), 5);

    ClosingSeen closing;
    modals.on(QStringLiteral("frmUkonceniPr"), keepTheReceipt(closing));
    clickMenu(4);
    kept = QString::fromLatin1(fileBytes(dayFile)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    EXPECT_TRUE(kept.contains(QStringLiteral("ABC123"))) << kept.join(u' ').toStdString();
    EXPECT_TRUE(kept.contains(QStringLiteral("03210"))) << kept.join(u' ').toStdString();
    EXPECT_EQ(kept.size(), 5);
    EXPECT_FALSE(recorded());
}

// An appended file keeps the encoding it was read in, and the lines its start could not book keep their bytes: at the
// check statement's way back to reading, at the save and in what a kill leaves, whatever characters those lines hold
// (letters Windows-1250 lacks, bytes it leaves undefined). The codes read meanwhile are written in the file's own
// encoding. A UTF-16 file that ends in half a unit keeps that byte last, after every unit written, and its receipt is
// told after a kill.
TEST_F(RunningReceiptTest, AnAppendedFileKeepsItsEncodingAndTheBytesOfTheLinesItCouldNotBook) {
    struct Case {
        const char* name;
        QByteArray mark;
        QByteArray unbooked1, unbooked2; // bytes of two lines of no known type
        TextEncoding encoding;
        QByteArray tail; // bytes after the last line, which make no line
    };
    const QByteArray utf16Cil("\x0D\x01\xED\x00l\x00o\x00", 8);
    // 中, half a character without its partner, x.
    const QByteArray utf16Han("\x2D\x4E\x00\xD8x\x00", 6);
    const std::vector<Case> cases = {
        {"UTF-8", {}, "\xC4\x8D\xC3\xADlo", "\xE4\xB8\xAD\xE6\x96\x87", TextEncoding::Utf8, {}},
        {"UTF-8 with its mark", "\xEF\xBB\xBF", "\xC4\x8D\xC3\xADlo", "\xE4\xB8\xAD\xE6\x96\x87", TextEncoding::Utf8,
         {}},
        {"Windows-1250", {}, "\xE8\xEDlo", "\x81\x83\x88\x90\x98", TextEncoding::Windows1250, {}},
        {"Windows-1250 behind a UTF-8 mark", "\xEF\xBB\xBF", "\xE8\xEDlo", "\xC3\x28 x", TextEncoding::Windows1250, {}},
        {"UTF-16 LE with an odd last byte", "\xFF\xFE", utf16Cil, utf16Han, TextEncoding::Utf16LE, "\x41"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool wide = c.encoding == TextEncoding::Utf16LE;
        // ASCII text in the file's encoding.
        const auto bytes = [wide](const QString& text) {
            return wide ? encodeText(text, TextEncoding::Utf16LE).sliced(2) : text.toLatin1();
        };
        const QByteArray lineEnd = bytes(QStringLiteral("\r\n"));
        const std::filesystem::path dayFile = dataFolder / "261210101_1.txt";
        const QByteArray before = c.mark + bytes(kAlfa + QStringLiteral("\r\n")) + c.unbooked1 + lineEnd +
                                  bytes(kDelta + QStringLiteral("\r\n")) + c.unbooked2 + lineEnd + c.tail;

        // The lines as the file held them, then the codes held, each in the file's encoding, and what ended the file
        // last.
        const auto expectKept = [&](const char* when, const QStringList& codes) {
            SCOPED_TRACE(when);
            const QByteArray after = fileBytes(dayFile);
            EXPECT_TRUE(after.startsWith(c.mark + c.unbooked1 + lineEnd + c.unbooked2 + lineEnd))
                << after.toHex().toStdString();
            EXPECT_TRUE(after.endsWith(lineEnd + c.tail)) << after.toHex().toStdString();
            EXPECT_EQ(decodeText(after).encoding, c.encoding);
            // Every unit after the mark where a reader of the encoding finds it.
            EXPECT_EQ((after.size() - c.mark.size() - c.tail.size()) % (wide ? 2 : 1), 0);
            for (const QString& code : codes)
                EXPECT_TRUE(after.contains(lineEnd + bytes(code) + lineEnd)) << code.toStdString();
            EXPECT_EQ(after.count(lineEnd), 2 + codes.size());
        };

        ASSERT_TRUE(TextFiles::writeBytes(dayFile, before).ok());
        modals.on(QStringLiteral("frmPrijem"), appendToFile(QStringLiteral("261210101_1.txt")));
        ASSERT_TRUE(start());
        ASSERT_TRUE(logic().receipt().receiving());
        EXPECT_TRUE(recorded());
        read({kEpsilon});

        modals.on(QStringLiteral("frmKontrVyc"), [](QWidget* check) { child<QPushButton>(check, "cmdZpet")->click(); });
        clickMenu(3);
        expectKept("Kontrolní výčetka, Zpět", {kAlfa, kDelta, kEpsilon});

        ClosingSeen closing;
        modals.on(QStringLiteral("frmUkonceniPr"), keepTheReceipt(closing));
        clickMenu(4);
        expectKept("Ulož", {kAlfa, kDelta, kEpsilon});
        EXPECT_FALSE(recorded());
        program.reset();

        // A kill after a code read: the code is in the file, and the next start tells the receipt.
        ASSERT_TRUE(TextFiles::writeBytes(dayFile, before).ok());
        ASSERT_TRUE(start());
        ASSERT_TRUE(logic().receipt().receiving());
        read({kGama});
        kill();
        const QByteArray killed = before.chopped(c.tail.size()) + bytes(kGama + QStringLiteral("\r\n")) + c.tail;
        EXPECT_EQ(fileBytes(dayFile).toHex().toStdString(), killed.toHex().toStdString());
        EXPECT_TRUE(recorded());
        ASSERT_NO_FATAL_FAILURE(startAndTakeUp());
        clickMenu(4);
        expectKept("převzetí, Ulož", {kAlfa, kDelta, kGama});
        EXPECT_FALSE(recorded());
        program.reset();
    }
}

// A receipt of mode AUT whose reader was lost: "Příjem dat" asks to end it, and the question says that mode AUT
// ends it by closing the program, which writes its file. "Ne" leaves it running; "Ano" closes the program, and no
// new receipt starts on the way out.
TEST_F(RunningReceiptTest, EndingAnAutomaticReceiptItsReaderLeftSaysThatTheProgramCloses) {
    set(QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("AUT"));
    for (const bool end : {false, true}) {
        SCOPED_TRACE(end ? "Ano" : "Ne");
        ASSERT_TRUE(start());
        read({kAlfa});
        program->port.simulateLoss(QStringLiteral("zmizel"));
        ASSERT_FALSE(logic().receipt().receiving());
        const size_t told = prompts().records().size();
        prompts().queueAnswer(end ? Prompts::Answer::Yes : Prompts::Answer::No);
        modals.seen.clear();
        clickMenu(1);
        ASSERT_GT(prompts().records().size(), told);
        const QString question = prompts().records()[told].text;
        EXPECT_TRUE(question.contains(QStringLiteral("ukončí ukončením programu"))) << question.toStdString();
        EXPECT_TRUE(question.contains(TextFiles::toQString(dataFolder / "Barcode.txt"))) << question.toStdString();
        EXPECT_TRUE(modals.seen.isEmpty()) << modals.seen.join(u' ').toStdString();
        EXPECT_EQ(logic().control().receiptRuns(), !end);
        EXPECT_EQ(window().isVisible(), !end);
        if (end) {
            EXPECT_EQ(fileBytes(dataFolder / "Barcode.txt"), linesOf({kAlfa}));
            EXPECT_FALSE(recorded());
        }
        kill();
    }
}

// A mode other than STD and AUT: "Ukončení příjmu" stops reading, so nothing books into a receipt that the manual
// entry, rightly, says no longer runs.
TEST_F(RunningReceiptTest, EndingAReceiptOfAnotherModeStopsReading) {
    set(QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("JIN"));
    modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("1")));
    ASSERT_TRUE(start());
    menuCommand("prijem");
    ASSERT_TRUE(logic().receipt().receiving());
    read({kAlfa});
    clickMenu(4);
    EXPECT_FALSE(logic().receipt().receiving());
    EXPECT_FALSE(logic().control().receiptRuns());
    EXPECT_FALSE(child<QAction>(&window(), "mnuRucne")->isEnabled());
    program->port.deliver(linesOf({kDelta}));
    QTest::qWait(50);
    EXPECT_EQ(fileBytes(dataFolder / "261210101_1.txt"), linesOf({kAlfa}));
}

// In package/week mode (switch 19) an SM receipt taken up after a kill counts its codes in the month's packages, as
// one its start dialog began: the take-up loads them as the dialog does, and the status bar shows their sums.
TEST_F(RunningReceiptTest, AnSmReceiptTakenUpInPackageWeekModeCountsInTheMonthsPackages) {
    switches({10, 19});
    modals.on(QStringLiteral("frmPrijemSec"), startSm());
    ASSERT_TRUE(start());
    ASSERT_TRUE(logic().receipt().receiving());
    read({kAlfa, kDelta});
    kill();

    ASSERT_NO_FATAL_FAILURE(startAndTakeUp());
    EXPECT_EQ(receipt().start, Receipt::Start::Sm);
    EXPECT_EQ(receipt().gSM, QStringLiteral("123"));
    ASSERT_TRUE(program->state.gColStravBalik);
    const QString sums = child<QLabel>(&window(), "StatusBar2Panel1")->text();
    EXPECT_TRUE(sums.contains(QStringLiteral("Alfa = 100,00"))) << sums.toStdString();
    EXPECT_TRUE(sums.contains(QStringLiteral("Delta = 75,00"))) << sums.toStdString();
}

// The first receipt of the run numbers its packages from the stored next number ([Balickovani] DalsiCisloBaliku),
// whether the program's start began it (mode AUT) or its start dialog (mode STD): a package file never gets a number
// it holds already.
TEST_F(RunningReceiptTest, TheFirstReceiptOfTheRunNumbersItsPackagesFromTheStoredNumber) {
    for (const bool automatic : {true, false}) {
        SCOPED_TRACE(automatic ? "AUT" : "STD");
        switches({25});
        set(QStringLiteral("User"), QStringLiteral("Mode"), automatic ? QStringLiteral("AUT") : QStringLiteral("STD"));
        set(QStringLiteral("Balickovani"), QStringLiteral("DalsiCisloBaliku"), QStringLiteral("5"));
        modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("1")));
        modals.on(QStringLiteral("dlgNextPackage"),
                  [](QWidget* dialog) { child<QPushButton>(dialog, "OKButton")->click(); });
        ASSERT_TRUE(start());
        read({kAlfa, kGama});
        const std::filesystem::path packages = dataFolder / (automatic ? "Barcode.bal" : "261210101_1.bal");
        EXPECT_EQ(fileBytes(packages), "#5\r\n" + linesOf({kAlfa, kGama}));
        EXPECT_EQ(setting(QStringLiteral("Balickovani"), QStringLiteral("DalsiCisloBaliku")), QStringLiteral("6"));
        kill();
    }
}

// Package numbers go on past the 16-bit range: a number is never used twice in a package file.
TEST_F(RunningReceiptTest, PackageNumbersGoOnPast32767) {
    switches({25});
    set(QStringLiteral("Balickovani"), QStringLiteral("DalsiCisloBaliku"), QStringLiteral("32767"));
    modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("1")));
    modals.on(QStringLiteral("dlgNextPackage"), [](QWidget* dialog) { child<QPushButton>(dialog, "OKButton")->click(); });
    ASSERT_TRUE(start());
    const QString zeta = QStringLiteral("6300000001105");
    read({kAlfa, kGama});
    read({kDelta, kEpsilon, zeta});
    EXPECT_EQ(fileBytes(dataFolder / "261210101_1.bal"),
              "#32767\r\n" + linesOf({kAlfa, kGama}) + "#32768\r\n" + linesOf({kDelta, kEpsilon, zeta}));
    EXPECT_EQ(setting(QStringLiteral("Balickovani"), QStringLiteral("DalsiCisloBaliku")), QStringLiteral("32769"));
}

// Mode AUT read in packages: the close writes Barcode.txt as the open package left it. The codes of a package saved
// to Barcode.bal or dropped by "Storno balíku" are not written to it again, though the receipt box still shows them.
TEST_F(RunningReceiptTest, ClosingModeAutInPackagesLeavesBarcodeTxtWithTheOpenPackage) {
    switches({25});
    set(QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("AUT"));
    const std::vector<const char*> answers = {"OKButton", "CancelButton"};
    auto answer = answers.begin();
    modals.on(QStringLiteral("dlgNextPackage"),
              [&answer](QWidget* dialog) { child<QPushButton>(dialog, *answer++)->click(); });
    ASSERT_TRUE(start());
    prompts().queueAnswer(Prompts::Answer::Yes); // "Zahodit balíček?"
    const QString zeta = QStringLiteral("6300000001105");
    const QString beta = QStringLiteral("0321054321");
    read({kAlfa, kGama});          // 220: saved to Barcode.bal
    read({kDelta, kEpsilon, zeta}); // 275: dropped
    read({beta});                   // 100: the open package
    EXPECT_EQ(answer, answers.end());
    window().close();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(fileBytes(dataFolder / "Barcode.bal"), "#1\r\n" + linesOf({kAlfa, kGama}));
    EXPECT_EQ(fileBytes(dataFolder / "Barcode.txt"), linesOf({beta}));
    EXPECT_FALSE(recorded());
}

// "Storno balíku" throws an open package's codes away only after a question that says so; "Ne" brings the package
// dialog back with the package whole.
TEST_F(RunningReceiptTest, StornoBalikuAsksBeforeItThrowsThePackageAway) {
    switches({25});
    modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("1")));
    const std::vector<const char*> answers = {"CancelButton", "OKButton"};
    auto answer = answers.begin();
    modals.on(QStringLiteral("dlgNextPackage"),
              [&answer](QWidget* dialog) { child<QPushButton>(dialog, *answer++)->click(); });
    ASSERT_TRUE(start());
    prompts().queueAnswer(Prompts::Answer::No); // "Zahodit balíček?"
    const size_t told = prompts().records().size();
    read({kAlfa, kDelta, kEpsilon}); // 265: the package dialog
    EXPECT_EQ(answer, answers.end());
    ASSERT_GT(prompts().records().size(), told);
    const auto& question = prompts().records()[told];
    EXPECT_EQ(question.buttons, Prompts::Buttons::YesNo);
    EXPECT_EQ(question.defaultButton, Prompts::Answer::No);
    EXPECT_TRUE(question.text.contains(QStringLiteral("počet: 3, hodnota 265,00 Kč"))) << question.text.toStdString();
    EXPECT_EQ(fileBytes(dataFolder / "261210101_1.bal"), "#1\r\n" + linesOf({kAlfa, kDelta, kEpsilon}));
}

namespace {

// The statement-mode start of a new package file (switches 10, 25): 261210.bal, its open package in 261210.bal.kody.
std::function<void(QWidget*)> startPackageFile() {
    return [](QWidget* dialog) { child<QPushButton>(dialog, "btnPrijem")->click(); };
}

} // namespace

// A package is its codes: a code the check statement deletes leaves the open package's value, count and file, so the
// next code is weighed against what the package holds (175 Kč, Alfa deleted, Epsilon read: 165 Kč, no package dialog).
TEST_F(RunningReceiptTest, ACodeDeletedInTheCheckStatementLeavesTheOpenPackage) {
    switches({10, 25});
    set(QStringLiteral("User"), QStringLiteral("AutoPoc"), QStringLiteral("True"));
    modals.on(QStringLiteral("frmPrijemSec"), startPackageFile());
    ASSERT_TRUE(start());
    ASSERT_TRUE(logic().receipt().receiving());
    read({kAlfa, kDelta});
    auto* current = child<QLCDNumber>(window().counterWindow(), "FWLedSumActualPackage");
    ASSERT_EQ(current->intValue(), 175);

    QString shown;
    modals.on(QStringLiteral("frmKontrVyc"), deleteInTheStatement(kAlfa, shown));
    clickMenu(3);
    EXPECT_TRUE(shown.contains(QStringLiteral("Celkový počet:                      1 ks"))) << shown.toStdString();
    EXPECT_EQ(current->intValue(), 75);
    const std::filesystem::path open = dataFolder / "261210.bal.kody";
    EXPECT_EQ(fileBytes(open), linesOf({kDelta}));

    modals.seen.clear();
    read({kEpsilon});
    EXPECT_FALSE(modals.seen.contains(QStringLiteral("dlgNextPackage"))) << modals.seen.join(u' ').toStdString();
    EXPECT_EQ(current->intValue(), 165);
    EXPECT_EQ(child<QLCDNumber>(window().counterWindow(), "FWLedSumPackage")->intValue(), 165);
    EXPECT_EQ(fileBytes(open), linesOf({kDelta, kEpsilon}));

    // "Storno balíku" names the package the statement shows.
    modals.on(QStringLiteral("dlgNextPackage"),
              [](QWidget* dialog) { child<QPushButton>(dialog, "CancelButton")->click(); });
    const size_t told = prompts().records().size();
    prompts().queueAnswer(Prompts::Answer::Yes);
    clickMenu(4);
    ASSERT_GT(prompts().records().size(), told);
    EXPECT_TRUE(prompts().records()[told].text.contains(QStringLiteral("počet: 2, hodnota 165,00 Kč")))
        << prompts().records()[told].text.toStdString();
}

// The package dialog at a package boundary prints the package's statement, in which the operator deletes a code, and
// is then left with Escape: the open package's file holds what the statement showed, and so does the package a
// take-up after a kill restores, and the package file its save writes.
TEST_F(RunningReceiptTest, AStatementFromThePackageDialogIsWhatAKillLeavesToTakeUp) {
    switches({10, 25});
    modals.on(QStringLiteral("frmPrijemSec"), startPackageFile());
    QString shown;
    modals.on(QStringLiteral("frmKontrVyc"), deleteInTheStatement(kAlfa, shown));
    int dialogs = 0;
    modals.on(QStringLiteral("dlgNextPackage"), [&dialogs](QWidget* dialog) {
        ++dialogs;
        // Once the driver has returned, so that it answers the statement the print opens.
        QTimer::singleShot(0, dialog, [dialog] {
            child<QPushButton>(dialog, "cmbPrint")->click();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    });
    ASSERT_TRUE(start());
    read({kAlfa, kDelta, kEpsilon}); // 265: the package dialog
    ASSERT_EQ(dialogs, 1);
    ASSERT_TRUE(trv::test::waitUntil([&] { return logic().receipt().receiving(); }));
    EXPECT_TRUE(shown.contains(QStringLiteral("Celková částka:                165,00 Kč"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("Celkový počet:                      2 ks"))) << shown.toStdString();
    const std::filesystem::path open = dataFolder / "261210.bal.kody";
    EXPECT_EQ(fileBytes(open), linesOf({kDelta, kEpsilon}));
    EXPECT_EQ(logic().package().gSumaBalik(), Currency::fromInt(165));
    kill();

    ASSERT_NO_FATAL_FAILURE(startAndTakeUp());
    EXPECT_EQ(logic().package().obsah().value().kody, (QStringList{kDelta, kEpsilon}));
    EXPECT_EQ(logic().package().gSumaBalik(), Currency::fromInt(165));
    EXPECT_EQ(fileBytes(open), linesOf({kDelta, kEpsilon}));
    modals.on(QStringLiteral("dlgNextPackage"),
              [](QWidget* dialog) { child<QPushButton>(dialog, "OKButton")->click(); });
    clickMenu(4);
    EXPECT_FALSE(logic().control().receiptRuns());
    EXPECT_EQ(fileBytes(dataFolder / "261210.bal"), "#1\r\n" + linesOf({kDelta, kEpsilon}));
}

namespace {

class WeekSums : public RunningReceiptTest, public ::testing::WithParamInterface<bool> {};

} // namespace

// Package/week mode (switch 19) with and without packages (switch 25): a read code and a typed one both join the week
// sums in the status bar, by the one road every input source takes.
TEST_P(WeekSums, ReadAndTypedCodesJoinTheWeekSumsAlike) {
    const bool packages = GetParam();
    if (packages)
        switches({10, 19, 25});
    else
        switches({10, 19});
    modals.on(QStringLiteral("frmPrijemSec"), startSm());
    ASSERT_TRUE(start());
    ASSERT_TRUE(logic().receipt().receiving());
    ASSERT_EQ(receipt().vBalicich(), packages);
    read({kAlfa});
    type({kDelta});
    const QString sums = child<QLabel>(&window(), "StatusBar2Panel1")->text();
    EXPECT_TRUE(sums.contains(QStringLiteral("Alfa = 100,00"))) << sums.toStdString();
    EXPECT_TRUE(sums.contains(QStringLiteral("Delta = 75,00"))) << sums.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, WeekSums, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& info) {
    return std::string(info.param ? "InPackages" : "WithoutPackages");
});

// Package/week mode in packages (switches 10, 19, 25): a kill leaves the open package to the take-up, whose codes join
// the week sums again, once: the status bar shows what it showed before the kill.
TEST_F(RunningReceiptTest, AnOpenPackageTakenUpAfterAKillKeepsItsWeekSums) {
    switches({10, 19, 25});
    modals.on(QStringLiteral("frmPrijemSec"), startSm());
    ASSERT_TRUE(start());
    ASSERT_TRUE(logic().receipt().receiving());
    ASSERT_TRUE(receipt().vBalicich());
    read({kAlfa});
    type({kDelta});
    const QString before = child<QLabel>(&window(), "StatusBar2Panel1")->text();
    ASSERT_TRUE(before.contains(QStringLiteral("Alfa = 100,00"))) << before.toStdString();
    ASSERT_TRUE(before.contains(QStringLiteral("Delta = 75,00"))) << before.toStdString();
    kill();

    ASSERT_NO_FATAL_FAILURE(startAndTakeUp());
    EXPECT_EQ(logic().package().gSumaBalik(), Currency::fromInt(175));
    EXPECT_EQ(child<QLabel>(&window(), "StatusBar2Panel1")->text(), before);
}

// A receipt saved and ended leaves the voucher-type editor free to delete its types: "Smazat" asks the plain question,
// as no receipt runs.
TEST_F(RunningReceiptTest, TheTypesOfASavedReceiptAreDeletedWithThePlainQuestion) {
    modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("1")));
    ASSERT_TRUE(start());
    read({kAlfa, kDelta});
    ClosingSeen closing;
    modals.on(QStringLiteral("frmUkonceniPr"), keepTheReceipt(closing));
    clickMenu(4);
    ASSERT_FALSE(logic().control().receiptRuns());
    ASSERT_EQ(fileBytes(dataFolder / "261210101_1.txt"), linesOf({kAlfa, kDelta}));

    modals.on(QStringLiteral("frmLoginService"), login());
    modals.on(QStringLiteral("frmStrav"), [](QWidget* editor) {
        auto* list = child<QTreeWidget>(editor, "lvwStrav");
        list->setCurrentItem(list->topLevelItem(0));
        child<QPushButton>(editor, "cmdDel")->click();
        child<QPushButton>(editor, "cmdCancel")->click();
    });
    const size_t told = prompts().records().size();
    prompts().queueAnswer(Prompts::Answer::No); // "Smazat typ stravenek Alfa Stravenka ?"
    menuCommand("mnuStrav");
    ASSERT_GE(prompts().records().size(), told + 2); // the back-up warning, then the question
    const auto& question = prompts().records().back();
    EXPECT_EQ(question.text, QStringLiteral("Smazat typ stravenek Alfa Stravenka ?"));
    EXPECT_EQ(question.buttons, Prompts::Buttons::YesNo);
}

namespace {

struct UnloadCase {
    const char* name;
    bool packages;      // switch 25
    QStringList read;   // what the reader sends while the receipt runs
    bool endedFirst;    // "Ukončení příjmu" before the program is closed
    bool closingWindow; // the close hands the receipt to the closing window
};

void PrintTo(const UnloadCase& c, std::ostream* out) {
    *out << c.name;
}

class UnloadHandsOver : public RunningReceiptTest, public ::testing::WithParamInterface<UnloadCase> {};

} // namespace

// Closing the program hands over the receipt that runs and holds codes, whatever the receipt box shows: a line the
// booking refused stays in the box of a receipt that holds nothing, and the codes of a package-mode receipt stay in
// it after its end; neither is handed over. A receipt that has read nothing ends as the close always ended it.
TEST_P(UnloadHandsOver, TheCloseHandsOverTheReceiptThatRunsWithCodes) {
    const UnloadCase& c = GetParam();
    if (c.packages)
        switches({25});
    modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("1")));
    modals.on(QStringLiteral("dlgNextPackage"),
              [](QWidget* dialog) { child<QPushButton>(dialog, "OKButton")->click(); });
    ClosingSeen closing;
    modals.on(QStringLiteral("frmUkonceniPr"), keepTheReceipt(closing));
    ASSERT_TRUE(start());
    ASSERT_TRUE(logic().control().receiptRuns());
    if (!c.read.isEmpty())
        read(c.read);
    if (c.endedFirst) {
        clickMenu(4);
        ASSERT_FALSE(logic().control().receiptRuns());
    }
    ASSERT_EQ(logic().rtbStrav().text().isEmpty(), c.read.isEmpty());

    modals.seen.clear();
    window().close();
    EXPECT_FALSE(window().isVisible());
    EXPECT_EQ(modals.seen.contains(QStringLiteral("frmUkonceniPr")), c.closingWindow)
        << modals.seen.join(u' ').toStdString();
    EXPECT_FALSE(modals.seen.contains(QStringLiteral("dlgNextPackage"))) << modals.seen.join(u' ').toStdString();
    EXPECT_FALSE(logic().control().receiptRuns());
    EXPECT_FALSE(recorded());
}

INSTANTIATE_TEST_SUITE_P(
    , UnloadHandsOver,
    ::testing::Values(UnloadCase{"CodesRead", false, {kAlfa}, false, true},
                      UnloadCase{"NothingReadYet", false, {}, false, false},
                      // Five digits: no voucher type has codes of that length, and the booking refuses it.
                      UnloadCase{"OnlyARefusedLine", false, {QStringLiteral("12345")}, false, false},
                      // Its package saved at the limit (220), the receipt ended: the box still shows both codes.
                      UnloadCase{"PackageReceiptEnded", true, {kAlfa, kGama}, true, false},
                      UnloadCase{"PackageReceiptNothingOpen", true, {}, false, false}),
    [](const ::testing::TestParamInfo<UnloadCase>& info) { return std::string(info.param.name); });

namespace {

// The text as compared: without blanks, whichever kind the program puts between the thousands.
QString bare(QString text) {
    return text.remove(u' ').remove(QChar(0x00A0));
}

} // namespace

// Package mode (switch 25): a holiday receipt by cash desk saves a package of Kappa (2 000) into its package file.
// The next cash-desk start chosen to append to its day file shows the holiday kind; the plain kind chosen instead is
// refused, naming the package file and both kinds, with the dialog left open; the holiday kind goes on. Then in
// statement mode (switch 10 too), whose start dialog leaves the kind to the file in package mode, the package file
// chosen for appending goes on as a holiday receipt and counts its saved package at 2 000.
TEST_F(RunningReceiptTest, APackageFileOfAHolidayReceiptGoesOnOnlyAsAHolidayReceipt) {
    switches({25});
    modals.on(QStringLiteral("frmPrijem"), [](QWidget* dialog) {
        child<QComboBox>(dialog, "cmbTypSeku")->setEditText(QStringLiteral("Dovolena"));
        startCashDesk(QStringLiteral("1"))(dialog);
    });
    modals.on(QStringLiteral("dlgNextPackage"),
              [](QWidget* dialog) { child<QPushButton>(dialog, "OKButton")->click(); });
    ASSERT_TRUE(start());
    ASSERT_TRUE(logic().receipt().receiving());
    read({kKappa});
    clickMenu(4);
    ASSERT_FALSE(logic().control().receiptRuns());
    ASSERT_EQ(fileBytes(dataFolder / "261210101_1.bal"), "#1\r\n" + linesOf({kKappa}));

    // Chosen in a list, the file sets the kind the dialog shows.
    const auto choose = [](QWidget* dialog, const QString& file) {
        child<QRadioButton>(dialog, "optPrid")->click();
        auto* list = child<QListWidget>(dialog, "listDataS");
        const auto items = list->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        list->setCurrentItem(items.front());
    };
    QString preset;
    bool openAfterRefusal = false;
    modals.on(QStringLiteral("frmPrijem"), [&](QWidget* dialog) {
        choose(dialog, QStringLiteral("261210101_1.txt"));
        auto* kind = child<QComboBox>(dialog, "cmbTypSeku");
        preset = kind->currentText();
        kind->setEditText(QStringLiteral("Faktura"));
        child<QPushButton>(dialog, "btnPrijem")->click();
        openAfterRefusal = dialog->isVisible();
        kind->setEditText(QStringLiteral("Dovolena"));
        child<QPushButton>(dialog, "btnPrijem")->click();
    });
    const size_t told = prompts().records().size();
    clickMenu(1);
    ASSERT_TRUE(logic().receipt().receiving()) << prompts().texts().join(u'\n').toStdString();
    EXPECT_EQ(preset.toStdString(), "Dovolena");
    EXPECT_TRUE(openAfterRefusal);
    ASSERT_EQ(prompts().records().size(), told + 1) << prompts().texts().join(u'\n').toStdString();
    const QString refusal = prompts().records().back().text;
    EXPECT_TRUE(refusal.contains(TextFiles::toQString(dataFolder / "261210101_1.bal")) &&
                refusal.contains(QStringLiteral("příjmu druhu Faktura")) &&
                refusal.contains(QStringLiteral("balíčky dokladu druhu Dovolena")))
        << refusal.toStdString();
    EXPECT_EQ(receipt().druh, DocumentKind::Dovolena);
    clickMenu(4);
    ASSERT_FALSE(logic().control().receiptRuns());
    kill();

    switches({10, 25});
    bool kindOffered = true;
    modals.on(QStringLiteral("frmPrijemSec"), [&](QWidget* dialog) {
        kindOffered = child<QComboBox>(dialog, "cmbTypSeku")->isEnabled();
        choose(dialog, QStringLiteral("261210101_1.bal"));
        preset = child<QComboBox>(dialog, "cmbTypSeku")->currentText();
        child<QPushButton>(dialog, "btnPrijem")->click();
    });
    ASSERT_TRUE(start());
    ASSERT_TRUE(logic().receipt().receiving()) << prompts().texts().join(u'\n').toStdString();
    EXPECT_FALSE(kindOffered);
    EXPECT_EQ(preset.toStdString(), "Dovolena");
    EXPECT_EQ(bare(prompts().texts().join(u'\n')).toStdString(), "Bylonačteno1balíčkůvcelkovéhodnotě2000,00Kč");
    EXPECT_EQ(receipt().druh, DocumentKind::Dovolena);
    EXPECT_EQ(logic().package().gSumaVse(), Currency::fromInt(2000));
}

// Package/week mode in statement mode (switches 10, 19): a holiday receipt's Kappa joins the week sums at 2 000, the
// value its statement gives it, and so it stands in the month's packages the next start dialog loads from the saved
// day file.
TEST_F(RunningReceiptTest, AHolidayReceiptCountsInTheWeekSumsAtItsOwnValues) {
    switches({10, 19});
    modals.on(QStringLiteral("frmPrijemSec"), startSm(QStringLiteral("Dovolena")));
    ASSERT_TRUE(start());
    ASSERT_TRUE(logic().receipt().receiving());
    read({kKappa, kAlfa});
    auto* sums = child<QLabel>(&window(), "StatusBar2Panel1");
    EXPECT_TRUE(sums->text().contains(QStringLiteral("Kappa = 2000,00"))) << sums->text().toStdString();
    EXPECT_TRUE(sums->text().contains(QStringLiteral("Alfa = 100,00"))) << sums->text().toStdString();

    ClosingSeen closing;
    modals.on(QStringLiteral("frmUkonceniPr"), keepTheReceipt(closing));
    clickMenu(4);
    ASSERT_FALSE(logic().control().receiptRuns());

    // The next start dialog loads the month's packages; the operator leaves it.
    modals.on(QStringLiteral("frmPrijemSec"), [](QWidget* dialog) { child<QPushButton>(dialog, "btnVen")->click(); });
    sums->clear();
    clickMenu(1);
    EXPECT_TRUE(sums->text().contains(QStringLiteral("Kappa = 2000,00"))) << sums->text().toStdString();
    EXPECT_TRUE(sums->text().contains(QStringLiteral("Alfa = 100,00"))) << sums->text().toStdString();
}
