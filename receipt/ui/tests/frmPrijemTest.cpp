/*
 * Drives the receipt-start dialog frmPrijem, and for the file lists also frmPrijemSec, through its
 * widgets with simulated clicks and keystrokes. Each test then checks three things: the files left
 * in the fixture's data folder, the calls and state the recording host saw, and the messages the
 * scripted prompts collected. Every test writes its data files before opening the dialog, and the
 * lists are checked right after it opens. Loops that need a clean host or prompts per case reset
 * the host or build their own ScriptedPrompts, so one case's records cannot leak into the next.
 */
#include "receipt/ui/frmPrijem.h"

#include "receipt/tests/ReceiptFixture.h"
#include "receipt/ui/frmPrijemSec.h"
#include "receipt/ui/tests/TypeKeys.h"
#include "testsupport/GuiTestHelpers.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include <functional>

using namespace trv;
using test::child;
using test::typeKeys;

namespace {

// Helpers reach the dialog's widgets by object name through child<>, so each one depends on the
// dialog naming its widgets exactly as written here.
class frmPrijemTest : public test::ReceiptFixture {
protected:
    // Builds the dialog over the fixture's shared state, prompts, clock and host and shows it, so
    // visibility, focus and enabled checks see a live window; the caller owns it through the
    // returned pointer.
    std::unique_ptr<frmPrijem> open() {
        auto window = std::make_unique<frmPrijem>(state, prompts, clock, host);
        window->show();
        return window;
    }

    // Types into an entry field after emptying it.
    static void enter(QWidget* window, const char* field, const QString& text) {
        auto* edit = child<QLineEdit>(window, field);
        edit->clear();
        typeKeys(edit, text);
    }

    // Sets the kind by typing into the editable combo's line edit rather than choosing an index,
    // so a text that matches no entry (such as the lower-case dárkové case below) reaches the
    // dialog exactly as typed.
    static void chooseKind(QWidget* window, const QString& kind) {
        QLineEdit* edit = child<QComboBox>(window, "cmbTypSeku")->lineEdit();
        edit->clear();
        typeKeys(edit, kind);
    }

    // Collects item texts in display order, so the expectations check the order of the names as
    // well as which names are present.
    static QStringList listed(QWidget* window, const char* list) {
        QStringList names;
        auto* w = child<QListWidget>(window, list);
        for (int i = 0; i < w->count(); ++i)
            names.append(w->item(i)->text());
        return names;
    }

    // Clicks the single entry whose text equals name exactly, at the centre of its rectangle in
    // the viewport, so selection happens as it would with a mouse.
    static void clickFile(QWidget* window, const QString& name) {
        auto* list = child<QListWidget>(window, "listDataS");
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        // The assertion returns from this helper only, not from the test, when the name is missing
        // or listed twice.
        ASSERT_EQ(found.size(), 1);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(found.front()).center());
    }

    // QAbstractButton::click does nothing on a disabled button, so pressing a disabled start has
    // no effect.
    static void press(QWidget* window, const char* button) { child<QPushButton>(window, button)->click(); }

    // These are the three host calls, in this order, that each successful start is expected to
    // record. Tests compare the whole list, so an extra, missing or reordered call fails them.
    QStringList startCalls() const {
        return {QStringLiteral("PrepniSkener(True)"), QStringLiteral("NastavPrijem(True)"),
                QStringLiteral("receiptStarted")};
    }
};

} // namespace

// Both start dialogs offer for appending only what the append road takes: not Barcode.txt, which names no day, desk
// or SM (its receipt is taken up from the record), nor the files its codes were kept in, nor any other text file.
TEST_F(frmPrijemTest, BothDialogsOfferForAppendingOnlyWhatTheAppendRoadTakes) {
    // The six names are the plain Barcode.txt, a kept Barcode_ copy, an unrelated note, and three
    // day-style names. Of the day-style names, the one without a trailing underscore and number is
    // not offered.
    for (const char* name : {"Barcode.txt", "Barcode_20241208_101500.txt", "poznamka.txt", "241208001_1.txt",
                             "241207_123_AB_1.txt", "241206_123_AB.txt"})
        writeData(QString::fromLatin1(name), QStringLiteral("500123\r\n"));
    // This is the listDataS order; flbDataS must hold the same two names in reverse, so the two
    // lists run in opposite directions.
    const QStringList offered{QStringLiteral("241208001_1.txt"), QStringLiteral("241207_123_AB_1.txt")};
    // Each entry pairs a trace label with a factory, so one loop body checks both dialog classes.
    // frmPrijemSec is built but never shown, and its lists are still expected to be filled.
    const struct {
        const char* dialog;
        std::function<std::unique_ptr<QDialog>()> open;
    } dialogs[] = {
        {"frmPrijem", [this] { return std::unique_ptr<QDialog>(open()); }},
        {"frmPrijemSec", [this] { return std::unique_ptr<QDialog>(new frmPrijemSec(state, prompts, clock, host)); }},
    };
    for (const auto& d : dialogs) {
        // Labels any failure inside this iteration with the dialog's class name, since both
        // iterations run the same expectations.
        SCOPED_TRACE(d.dialog);
        const std::unique_ptr<QDialog> w = d.open();
        EXPECT_EQ(listed(w.get(), "listDataS"), offered);
        EXPECT_EQ(listed(w.get(), "flbDataS"), (QStringList{offered[1], offered[0]}));
    }
}

// The .doc file must not be listed, while the upper-case .TXT is, at the bottom because it is the
// oldest.
TEST_F(frmPrijemTest, OpensOnTodayWithTheNewestFileOnTopAndEnablesByMode) {
    writeData(QStringLiteral("241207001_1.txt"), QString());
    writeData(QStringLiteral("241208002_1.txt"), QString());
    writeData(QStringLiteral("241206001_1.TXT"), QString());
    writeData(QStringLiteral("poznamka.doc"), QString());
    const auto w = open();

    EXPECT_EQ(w->windowTitle(), QStringLiteral("Příjem dat"));
    // The file field opens already filled from the fixture clock, and the desk field opens empty,
    // so only the desk needs typing.
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtSoubor")->text(), QStringLiteral("241209"));
    EXPECT_TRUE(child<QLineEdit>(w.get(), "txtPokladni")->text().isEmpty());
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtPoradi")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QComboBox>(w.get(), "cmbTypSeku")->currentText(), QStringLiteral("Faktura"));
    EXPECT_TRUE(child<QRadioButton>(w.get(), "optNovy")->isChecked());
    EXPECT_EQ(listed(w.get(), "listDataS"),
              (QStringList{QStringLiteral("241208002_1.txt"), QStringLiteral("241207001_1.txt"),
                           QStringLiteral("241206001_1.TXT")}));
    // flbDataS runs the other way, oldest first; only its head is checked here.
    EXPECT_EQ(listed(w.get(), "flbDataS").first(), QStringLiteral("241206001_1.TXT"));

    auto* txtSoubor = child<QLineEdit>(w.get(), "txtSoubor");
    auto* listDataS = child<QListWidget>(w.get(), "listDataS");
    auto* btnPrijem = child<QPushButton>(w.get(), "btnPrijem");
    // In new-file mode the append list is disabled, and the start is enabled because the file
    // field is already filled.
    EXPECT_FALSE(listDataS->isEnabled());
    EXPECT_TRUE(btnPrijem->isEnabled());

    child<QRadioButton>(w.get(), "optPrid")->click();
    // Append mode swaps which input is live: the list is enabled and the file field disabled.
    EXPECT_TRUE(listDataS->isEnabled());
    EXPECT_FALSE(txtSoubor->isEnabled());
    EXPECT_FALSE(btnPrijem->isEnabled()); // no file chosen yet
    clickFile(w.get(), QStringLiteral("241207001_1.txt"));
    EXPECT_TRUE(btnPrijem->isEnabled());

    // Barcode mode needs neither a file name nor a chosen file, so the start is enabled at once.
    child<QRadioButton>(w.get(), "optBarC")->click();
    EXPECT_FALSE(txtSoubor->isEnabled());
    EXPECT_TRUE(btnPrijem->isEnabled());

    child<QRadioButton>(w.get(), "optNovy")->click();
    EXPECT_TRUE(txtSoubor->isEnabled());
    EXPECT_FALSE(listDataS->isEnabled());
    // An empty file field disables the start in new mode. Any non-empty text, even two digits,
    // enables it again, because validity is only checked on starting (see the short-date refusal
    // below).
    txtSoubor->clear();
    EXPECT_FALSE(btnPrijem->isEnabled());
    typeKeys(txtSoubor, QStringLiteral("24"));
    EXPECT_TRUE(btnPrijem->isEnabled());

    // "Faktura" chosen in the list gives the file field back as it was when the dialog opened.
    Q_EMIT child<QComboBox>(w.get(), "cmbTypSeku")->activated(0);
    EXPECT_EQ(txtSoubor->text(), QStringLiteral("241209"));
    // No message box may appear from any of these mode and kind changes.
    EXPECT_TRUE(prompts.records().empty());
}

TEST_F(frmPrijemTest, TheFileFieldEnablesTheStartOnlyForANewFile) {
    writeData(QStringLiteral("241207001_1.txt"), QString());
    const auto w = open();
    auto* txtSoubor = child<QLineEdit>(w.get(), "txtSoubor");
    auto* btnPrijem = child<QPushButton>(w.get(), "btnPrijem");
    txtSoubor->clear();
    // A partial name is typed before switching to append mode, where the start depends only on a
    // chosen file.
    typeKeys(txtSoubor, QStringLiteral("2412"));
    child<QRadioButton>(w.get(), "optPrid")->click();
    ASSERT_FALSE(btnPrijem->isEnabled());

    // "Faktura" refills the file field; with no file chosen to append to, the start stays disabled.
    Q_EMIT child<QComboBox>(w.get(), "cmbTypSeku")->activated(0);
    EXPECT_EQ(txtSoubor->text(), QStringLiteral("241209"));
    EXPECT_FALSE(btnPrijem->isEnabled());
    clickFile(w.get(), QStringLiteral("241207001_1.txt"));
    EXPECT_TRUE(btnPrijem->isEnabled());

    // Back in new mode with the field emptied the start is off; activating entry 0 refills the
    // field, and that alone turns the start back on.
    child<QRadioButton>(w.get(), "optNovy")->click();
    txtSoubor->clear();
    EXPECT_FALSE(btnPrijem->isEnabled());
    Q_EMIT child<QComboBox>(w.get(), "cmbTypSeku")->activated(0);
    EXPECT_TRUE(btnPrijem->isEnabled());
    // Toggling modes and kinds must neither call the host nor prompt.
    EXPECT_TRUE(host.calls().isEmpty());
    EXPECT_TRUE(prompts.records().empty());
}

// The file name is the file field, the three-digit desk, an underscore, the order and .txt. Desk
// 007 with order 2 therefore ends in 007_2.txt, and an empty order still leaves the underscore,
// ending in _.txt.
TEST_F(frmPrijemTest, ANewReceiptCreatesTheEmptyDayFileAndSwitchesTheReaderOn) {
    const struct {
        const char* pokladni;
        const char* poradi;
        const char* file;
    } cases[] = {{"007", "2", "241209007_2.txt"}, {"123", "", "241209123_.txt"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // The host is reset for each case, so calls() holds only this start's calls.
        host = RecordingReceiptHost();
        const auto w = open();
        enter(w.get(), "txtPokladni", QString::fromLatin1(c.pokladni));
        enter(w.get(), "txtPoradi", QString::fromLatin1(c.poradi));
        press(w.get(), "btnPrijem");

        const QString name = QString::fromLatin1(c.file);
        // readData gives the file's text, which must exist and be empty.
        EXPECT_EQ(readData(name), QString());
        EXPECT_EQ(host.calls(), startCalls());
        EXPECT_TRUE(host.readerOn());
        EXPECT_TRUE(host.receiving());
        EXPECT_EQ(host.folder(), dataFolder);
        EXPECT_EQ(host.fileName(), name);
        // The start also records the data folder in the shared state, not only in the host.
        EXPECT_EQ(state.gDatovyAdresar, dataFolder);
        // vytvorenNovy is true for a start that made a new file; the append test below expects it
        // false.
        EXPECT_TRUE(host.startedReceipt().vytvorenNovy);
        // A successful start accepts and hides the dialog.
        EXPECT_EQ(w->result(), QDialog::Accepted);
        EXPECT_FALSE(w->isVisible());
    }
    EXPECT_TRUE(prompts.records().empty());
}

// Each case fills the three fields and may prepare the folder first. It then expects exactly its
// messages, each with the critical icon, no host call, and at most the one file it wrote
// beforehand, unchanged.
TEST_F(frmPrijemTest, EachRefusalShowsItsMessageAndStartsNothing) {
    // clang-format off
    const struct {
        const char* name;
        const char* datum;
        const char* pokladni;
        const char* poradi;
        // It runs before construction, so the dialog sees the prepared folder, whether that is an
        // existing file or a removed directory, from the start.
        std::function<void()> before; // runs before the dialog opens
        QStringList messages;
        // False only for the missing folder, which closes the dialog; every other refusal leaves
        // it open for the operator to correct a field.
        bool staysOpen;
    } cases[] = {
        {"date", "241332", "007", "1", {}, {QStringLiteral("Název souboru musí být ve formátu datumu(RRMMDD)!")}, true},
        {"short date", "24120", "007", "1", {},
         {QStringLiteral("Název souboru musí být ve formátu datumu(RRMMDD)!")}, true},
        {"two-digit desk", "241209", "07", "1", {}, {QStringLiteral("Číslo pokladní musí obsahovat 3 číslice!")}, true},
        {"desk with a letter", "241209", "0a7", "1", {},
         {QStringLiteral("Číslo pokladní musí obsahovat 3 číslice!")}, true},
        {"existing name", "241209", "007", "1",
         [this] { writeData(QStringLiteral("241209007_1.txt"), QStringLiteral("12345\r\n")); },
         {QStringLiteral("Zadaný soubor 241209007_1.txt již existuje. Musíte zvýšit pořadí čtení!")}, true},
        {"existing name in other letter case", "241209", "007", "a",
         [this] { writeData(QStringLiteral("241209007_A.txt"), QStringLiteral("12345\r\n")); },
         {QStringLiteral("Zadaný soubor 241209007_A.txt již existuje. Musíte zvýšit pořadí čtení!")}, true},
        {"missing folder", "241209", "007", "1", [this] { std::filesystem::remove_all(dataFolder); },
         {QStringLiteral("Zvolený datový adresář neexistuje, zkontrolujte cestu k datům!\n") +
              TextFiles::toQString(dataFolder),
          QStringLiteral("Neexistující cesta k datům: %1\nČíslo: 60001, popis: Neexistující cesta.")
              .arg(TextFiles::toQString(dataFolder))},
         false},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own prompts so texts() holds only its messages. In the letter-case
        // case, order a meets an existing _A file and the message names the existing file, so the
        // clash is found regardless of letter case.
        ScriptedPrompts casePrompts;
        host = RecordingReceiptHost();
        if (c.before)
            c.before();
        frmPrijem w(state, casePrompts, clock, host);
        w.show();
        enter(&w, "txtSoubor", QString::fromLatin1(c.datum));
        enter(&w, "txtPokladni", QString::fromLatin1(c.pokladni));
        enter(&w, "txtPoradi", QString::fromLatin1(c.poradi));
        press(&w, "btnPrijem");

        // The whole list is compared, so a second message or a missing one fails the case; the
        // missing folder expects exactly two.
        EXPECT_EQ(casePrompts.texts(), c.messages);
        for (const auto& record : casePrompts.records())
            EXPECT_EQ(record.icon, Prompts::Icon::Critical);
        EXPECT_TRUE(host.calls().isEmpty());
        EXPECT_EQ(w.isVisible(), c.staysOpen);
        // After the missing-folder case the listing fails and counts as no files. Otherwise the
        // only file allowed is the one the case wrote, still holding its original line.
        const auto existing = TextFiles::listFolder(dataFolder, QStringLiteral("*.txt"));
        const qsizetype files = existing.ok() ? qsizetype(existing.value().size()) : 0;
        EXPECT_LE(files, 1); // at most the file that was there before
        if (files == 1) {
            EXPECT_EQ(TextFiles::readAll(existing.value().front()).value().text, QStringLiteral("12345\r\n"));
        }
        // Rebuilds an empty data folder so the next case starts clean, including after the case
        // that removed it.
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
    }
}

TEST_F(frmPrijemTest, AppendingBooksEveryLineOfTheFileAgain) {
    const auto alfa = addType(QStringLiteral("Alfa"), 5, 0);
    auto earlier = std::make_shared<CPolozka>();
    earlier->Kod = QStringLiteral("99999");
    earlier->setTypS(alfa);
    alfa->Polozky->Add(earlier);
    writeData(QStringLiteral("241208001_1.txt"), QStringLiteral("12345\r\nNOREAD\r\n54321\r\n"));
    // A file for the same desk on the clock's day also exists; append mode is not refused because
    // of it.
    writeData(QStringLiteral("241209001_1.txt"), QString());
    host.setReceiptText(QStringLiteral("99999\r\n"));

    const auto w = open();
    child<QRadioButton>(w.get(), "optPrid")->click();
    clickFile(w.get(), QStringLiteral("241208001_1.txt"));
    press(w.get(), "btnPrijem");

    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(booked(),
              (QStringList{QStringLiteral("12345/1"), QStringLiteral("NOREAD/1"), QStringLiteral("54321/1")}));
    EXPECT_EQ(host.text(), QStringLiteral("12345\r\nNOREAD\r\n54321\r\n"));
    EXPECT_EQ(host.fileName(), QStringLiteral("241208001_1.txt"));
    EXPECT_EQ(host.calls(), startCalls());
    EXPECT_EQ(readData(QStringLiteral("241208001_1.txt")), QStringLiteral("12345\r\nNOREAD\r\n54321\r\n"));
    // The started receipt's vytvorenNovy is false, since no file was made for it.
    EXPECT_FALSE(host.startedReceipt().vytvorenNovy);
    EXPECT_TRUE(prompts.records().empty());
}

// The date is filled in: what the operator types first goes into the cash desk.
TEST_F(frmPrijemTest, TypingStartsInTheCashDeskField) {
    const auto w = open();
    EXPECT_EQ(w->focusWidget(), child<QLineEdit>(w.get(), "txtPokladni"));
}

// In barcode mode the invalid file field and the one-digit desk are not checked. A non-empty
// Barcode.txt is first copied to a Barcode_ file that one prompt names; then Barcode.txt is
// emptied and the host's shown text is cleared.
TEST_F(frmPrijemTest, BarcodeModeEmptiesBarcodeTxtWithoutCheckingTheEntries) {
    writeData(QStringLiteral("Barcode.txt"), QStringLiteral("12345\r\n"));
    host.setReceiptText(QStringLiteral("12345\r\n"));
    const auto w = open();
    enter(w.get(), "txtSoubor", QStringLiteral("xx"));
    enter(w.get(), "txtPokladni", QStringLiteral("1"));
    child<QRadioButton>(w.get(), "optBarC")->click();
    press(w.get(), "btnPrijem");

    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(readData(QStringLiteral("Barcode.txt")), QString());
    EXPECT_EQ(host.fileName(), QStringLiteral("Barcode.txt"));
    EXPECT_EQ(host.calls(), startCalls());
    EXPECT_TRUE(host.text().isEmpty());
    // The codes of a receipt killed while it read into Barcode.txt are kept, byte for byte, before it is emptied.
    QFile kept(TextFiles::toQString(dataFolder / "Barcode_20241209_103000.txt"));
    // The copy is read as raw bytes, so the CR LF line end is compared exactly as it was written.
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("12345\r\n"));
    // Exactly one prompt: the notice naming where the codes were kept.
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_TRUE(prompts.records().front().text.contains(QStringLiteral("byl uschován jako")));
    EXPECT_TRUE(prompts.records().front().text.contains(QStringLiteral("Barcode_20241209_103000.txt")));
}

// A Barcode.txt holding only a line break counts as empty: no copy is made and no prompt is shown,
// yet the file is still emptied.
TEST_F(frmPrijemTest, BarcodeModeOverAnEmptyBarcodeTxtKeepsNothingAndSaysNothing) {
    writeData(QStringLiteral("Barcode.txt"), QStringLiteral("\r\n"));
    const auto w = open();
    child<QRadioButton>(w.get(), "optBarC")->click();
    press(w.get(), "btnPrijem");

    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(readData(QStringLiteral("Barcode.txt")), QString());
    EXPECT_TRUE(prompts.records().empty());
    // No file matching Barcode_* may have appeared in the data folder.
    EXPECT_EQ(QDir(TextFiles::toQString(dataFolder)).entryList({QStringLiteral("Barcode_*")}, QDir::Files).size(), 0);
}

// The message names the port as what failed, the device it maps to (and how) and the system's reason.
TEST_F(frmPrijemTest, APortThatCannotBeOpenedEndsTheStartWithTheSystemsMessage) {
    // This stands for the system's reason as the host reports it; it is filled per case with the
    // COM number and device.
    const QString reason = QStringLiteral("Sériový port COM%1 (%2) nelze otevřít: No such file or directory.");
    // The origin is the parenthesised text telling how the COM number maps to the device; the two
    // cases cover its two wordings.
    const struct {
        int port;
        const char* device;
        const char* origin;
    } cases[] = {
        {1, "/dev/ttyS0", "jiné zařízení lze určit proměnnou prostředí TRV7300_COM1"},
        {3, "/dev/pts/7", "podle proměnné prostředí TRV7300_COM3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.device);
        ScriptedPrompts casePrompts;
        host = RecordingReceiptHost();
        // The host refuses to open the port and supplies the port, device and error that the
        // dialog must report.
        host.setPortOpens(false);
        const QString device = QString::fromLatin1(c.device);
        host.setPortFailure(RecordingReceiptHost::PortFailure{c.port, device, Error{0, reason.arg(c.port).arg(device)}});
        frmPrijem w(state, casePrompts, clock, host);
        w.show();
        enter(&w, "txtPokladni", QStringLiteral("007"));
        press(&w, "btnPrijem");

        ASSERT_EQ(casePrompts.records().size(), 1u);
        EXPECT_EQ(casePrompts.records().front().icon, Prompts::Icon::Critical);
        // The dialog's own line with port, device and origin comes first, then error 60003 with
        // the host's reason appended word for word.
        EXPECT_EQ(casePrompts.records().front().text,
                  QStringLiteral("Port čtečky COM%1 nelze otevřít: odpovídá mu zařízení %2 (%3).\n"
                                 "Číslo: 60003, popis: ")
                          .arg(c.port)
                          .arg(device, QString::fromUtf8(c.origin)) +
                      reason.arg(c.port).arg(device));
        // A failed port rejects and closes the dialog. No file name reaches the host and no day
        // file is created, so the failed start leaves nothing behind.
        EXPECT_EQ(w.result(), QDialog::Rejected);
        EXPECT_FALSE(w.isVisible());
        EXPECT_TRUE(host.fileName().isEmpty());
        EXPECT_FALSE(readData(QStringLiteral("241209007_1.txt")));
    }
}

// Enter starts from any field; Escape leaves without starting anything. Appending with the chosen file taken
// away again (Ctrl+click) cannot start.
TEST_F(frmPrijemTest, EnterStartsEscapeLeavesAndAppendingNeedsAChosenFile) {
    writeData(QStringLiteral("241208001_1.txt"), QStringLiteral("12345\r\n"));
    {
        const auto w = open();
        child<QRadioButton>(w.get(), "optPrid")->click();
        clickFile(w.get(), QStringLiteral("241208001_1.txt"));
        auto* list = child<QListWidget>(w.get(), "listDataS");
        // A Ctrl+click on the only listed item deselects it, leaving append mode without a chosen
        // file.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                          list->visualItemRect(list->item(0)).center());
        EXPECT_TRUE(list->selectedItems().isEmpty());
        EXPECT_FALSE(child<QPushButton>(w.get(), "btnPrijem")->isEnabled());
        // Return with the start disabled does nothing and the dialog stays open; Escape then
        // rejects it without any host call.
        QTest::keyClick(list, Qt::Key_Return);
        EXPECT_TRUE(w->isVisible());
        QTest::keyClick(list, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(w->result(), QDialog::Rejected);
        EXPECT_TRUE(host.calls().isEmpty());
    }
    // In a fresh dialog, Enter in the desk field starts a new file as the start button would.
    const auto w = open();
    enter(w.get(), "txtPokladni", QStringLiteral("007"));
    QTest::keyClick(child<QLineEdit>(w.get(), "txtPokladni"), Qt::Key_Return);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(host.calls(), startCalls());
    EXPECT_EQ(readData(QStringLiteral("241209007_1.txt")), QString());
    EXPECT_TRUE(prompts.records().empty());
}

// A kind typed into the combo decides the document kind the receipt gets. Lower-case dárkové
// matches no entry and ends as Faktura, so the match depends on letter case. Each start uses its
// own order, so files from earlier iterations do not trip the existing-name refusal.
TEST_F(frmPrijemTest, EveryStartGivesItsReceiptOnlyTheDocumentKindItWasGiven) {
    const struct {
        const char* kind;
        const char* poradi;
        DocumentKind druh;
    } starts[] = {{"Dobropis", "1", DocumentKind::Dobropis},
                  {"Faktura", "2", DocumentKind::Faktura},
                  {"Dárkové", "3", DocumentKind::Darkove},
                  {"dárkové", "4", DocumentKind::Faktura}};
    for (const auto& s : starts) {
        SCOPED_TRACE(s.kind);
        const auto w = open();
        chooseKind(w.get(), QString::fromUtf8(s.kind));
        enter(w.get(), "txtPokladni", QStringLiteral("001"));
        enter(w.get(), "txtPoradi", QString::fromLatin1(s.poradi));
        press(w.get(), "btnPrijem");
        ASSERT_EQ(w->result(), QDialog::Accepted);
        EXPECT_EQ(host.startedReceipt().druh, s.druh);
    }
}

TEST_F(frmPrijemTest, WithoutTheDataFolderKeyTheDialogDoesNotOpen) {
    // With Data/Dir set to this value, construction reports error 60000 and leaves the dialog
    // unloaded. exec() then returns Rejected without calling the host.
    setConfig(QStringLiteral("Data"), QStringLiteral("Dir"), QStringLiteral("hodnota nenalezena"));
    frmPrijem w(state, prompts, clock, host);
    EXPECT_FALSE(w.loaded());
    EXPECT_EQ(w.exec(), QDialog::Rejected);
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Neexistující cesta k datům nebo chyba v konfiguračním souboru programu.\n"
                                         "Číslo: 60000, popis: Neexistující sekce nebo klíč.")});
    EXPECT_TRUE(host.calls().isEmpty());
}
