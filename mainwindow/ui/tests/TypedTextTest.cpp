// Every box whose text the program writes to a file, typed with a character that file cannot hold, as an operator
// types it in the window the menus open: the window refuses it naming the box, the character and the file, stays
// open with the typing, and the file is as it was (no '?' stands for the character). The whole program over a copy
// of the sample installation, whose files are Windows-1250.
#include "mainwindow/ui/tests/WholeProgramFixture.h"

#include "platform/ProfileFile.h"
#include "platform/TextFiles.h"
#include "testsupport/GuiTestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

using namespace trv;
using trv::test::child;
using trv::test::onNextModal;

namespace {

using Program = trv::test::WholeProgram<ScriptedPrompts>;

// Typed as the keyboard types it, a character a key: QTest::keyClicks takes no character outside Latin-1.
void typeInto(QWidget* box, const QString& text) {
    // Each character is sent as one key click with Qt::Key_unknown and the character as the event
    // text, so the line edit inserts it as typed text whatever its code point.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The named box is cleared first, so the typed text replaces whatever the window loaded into it
// instead of being added to it.
void typeInto(QWidget* window, const char* box, const QString& text) {
    auto* edit = child<QLineEdit>(window, box);
    edit->clear();
    typeInto(edit, text);
}

void click(QWidget* window, const char* button) {
    // A window the button opens through exec runs inside this call, which is why the handlers for
    // such windows are registered before the click.
    child<QPushButton>(window, button)->click();
}

// The settings login that opens next gets the maintenance password; then `next` runs on the window it lets through.
void afterPassword(std::function<void(QWidget*)> next) {
    // onNextModal handles only the next modal window, so the handler for the window behind the
    // login is registered inside the login's handler, before the click that lets that window open.
    onNextModal([next](QWidget* prompt) {
        // The password is set with setText rather than typed; only the boxes of the window behind
        // it are under test.
        child<QLineEdit>(prompt, "Text1")->setText(QStringLiteral("vraskel"));
        onNextModal(next);
        click(prompt, "Command1");
    });
}

// The customer switches at these positions on, besides the sample's own (14 and 21: its recognition).
void switchesOn(const std::filesystem::path& folder, std::initializer_list<int> on) {
    // FirmaID is 44 characters of '0' or '1', position n held at index n-1; with on = {10}, for
    // example, indices 9, 13 and 20 are '1' and the other 41 are '0'.
    QString firma(44, u'0');
    for (const int position : {14, 21})
        firma[position - 1] = u'1';
    for (const int position : on)
        firma[position - 1] = u'1';
    // An ASSERT in this void helper returns only from the helper, so a failed write records a
    // failure but the calling case goes on.
    ASSERT_TRUE(
        ProfileFile::write(folder / "TRV7300.ini", QStringLiteral("Firma"), QStringLiteral("FirmaID"), firma).ok());
}

QByteArray bytesOf(const std::filesystem::path& file) {
    return TextFiles::exists(file) ? trv::test::fileBytes(file) : QByteArray("<none>");
}

// One case: the box under test, how to reach it and what must stay as it was; prepare, drive and
// start may each be empty, and the test calls only those that are set.
struct Box {
    const char* name;
    // What the refusal calls the box, as its message begins.
    QString named;
    // The file the box is written to, in the program folder; the files a refusal must leave as they are.
    std::filesystem::path file;
    std::vector<std::filesystem::path> untouched;
    // Before the program starts: the files and settings the window needs.
    std::function<void(const std::filesystem::path& folder)> prepare;
    // Opens the window as the operator does, types the text into the box and presses the window's save; true when
    // the window was still open with the text after the refusal. `start` answers the receipt start the load opens.
    std::function<void(Program& program, const QString& typed, bool& stayed)> drive;
    std::function<void(QWidget* startDialog, const QString& typed, bool& stayed)> start;
};

// Each file path below is the one the refused save would have written, and so the one the refusal
// must name; in several cases it already holds the typed text, as the save would have put it into
// the name.
std::vector<Box> boxes() {
    std::vector<Box> all;
    all.push_back({"settings, company header",
                   QStringLiteral("Pole „Hlavička“"),
                   "TRV7300.ini",
                   {"TRV7300.ini"},
                   [](const std::filesystem::path& folder) {
                       // The settings window stores the number it proposes when the key is missing.
                       ASSERT_TRUE(ProfileFile::write(folder / "TRV7300.ini", QStringLiteral("Data"),
                                                      QStringLiteral("LastFile"), QStringLiteral("10000000"))
                                       .ok());
                   },
                   [](Program& p, const QString& text, bool& stayed) {
                       afterPassword([&](QWidget* settings) {
                           typeInto(settings, "txtHlavickaF", text);
                           click(settings, "btnUloz");
                           // The window must still be visible and the box must still hold exactly
                           // the typed text, not a shortened or altered copy.
                           stayed = settings->isVisible() && child<QLineEdit>(settings, "txtHlavickaF")->text() == text;
                           // Rejecting closes the modal settings window so that its exec, and with
                           // it the trigger call below, can return.
                           static_cast<QDialog*>(settings)->done(QDialog::Rejected);
                       });
                       // Triggering the menu action opens the login that afterPassword is waiting
                       // for; all the typing happens inside this call.
                       child<QAction>(p.window.get(), "nastpr")->trigger();
                   },
                   {}});
    all.push_back({"SM list",
                   QString::fromUtf8("SM „12中4“"),
                   "TRV7300.ini",
                   {"TRV7300.ini"},
                   {},
                   [](Program& p, const QString&, bool& stayed) {
                       // The SM list is looked for among the visible top-level widgets after the
                       // trigger returns, so it is open without blocking this call, unlike the
                       // windows handled by onNextModal.
                       child<QAction>(p.window.get(), "defSM")->trigger();
                       QWidget* list = nullptr;
                       for (QWidget* w : QApplication::topLevelWidgets())
                           if (w->objectName() == QLatin1String("frmSM") && w->isVisible())
                               list = w;
                       ASSERT_NE(list, nullptr);
                       // The typed text is ignored here; 12中4 is the value the refusal quotes, so
                       // the expected message and the typing must change together.
                       typeInto(list, "txtSM", QString::fromUtf8("12中4"));
                       click(list, "cmdAdd");
                       stayed =
                           list->isVisible() && child<QLineEdit>(list, "txtSM")->text() == QString::fromUtf8("12中4");
                       // The answer is queued before cmdCancel so that the question cancelling
                       // asks is answered No.
                       p.prompts.queueAnswer(Prompts::Answer::No);
                       click(list, "cmdCancel");
                   },
                   {}});
    all.push_back({"voucher type, name",
                   QStringLiteral("Pole „Název“"),
                   "TypStrav.ini",
                   {"TypStrav.ini"},
                   {},
                   [](Program& p, const QString& text, bool& stayed) {
                       afterPassword([&](QWidget* editor) {
                           // The voucher type dialog opens from the editor's cmdAdd, so its
                           // handler is registered first and then runs inside that click.
                           onNextModal([&](QWidget* type) {
                               typeInto(type, "txtNazev", text);
                               // The length gets a plain value so that the name is the only box
                               // holding the character.
                               typeInto(type, "txtDelka", QStringLiteral("10"));
                               click(type, "cmdOK");
                               // Only that the dialog stays open is checked here; the text is not
                               // compared.
                               stayed = type->isVisible();
                               click(type, "cmdCancel");
                           });
                           click(editor, "cmdAdd");
                           click(editor, "cmdCancel");
                       });
                       child<QAction>(p.window.get(), "mnuStrav")->trigger();
                   },
                   {}});
    all.push_back({"new mask",
                   QStringLiteral("Pole „Zadání nové masky“"),
                   "maska/nova.msk",
                   {"maska/nova.msk"},
                   {},
                   [](Program& p, const QString&, bool& stayed) {
                       onNextModal([&](QWidget* masks) {
                           onNextModal([&](QWidget* mask) {
                               // The typed text is ignored and 1中3 is typed instead; the file name
                               // nova is what makes the expected file maska/nova.msk.
                               typeInto(mask, "txtMaska", QString::fromUtf8("1中3"));
                               typeInto(mask, "txtSouborM", QStringLiteral("nova"));
                               click(mask, "btnUloz");
                               stayed = mask->isVisible();
                               click(mask, "btnVen");
                           });
                           click(masks, "btnNova");
                           click(masks, "btnVen");
                       });
                       child<QAction>(p.window.get(), "mnuMaska")->trigger();
                   },
                   {}});
    all.push_back({"mask edited",
                   QStringLiteral("Pole „Hodnota masky“"),
                   "maska/stara.msk",
                   {"maska/stara.msk"},
                   [](const std::filesystem::path& folder) {
                       std::filesystem::create_directories(folder / "maska");
                       // Sixteen characters: the existing mask the editor loads, whose file must
                       // keep these bytes after the refusal.
                       ASSERT_TRUE(TextFiles::writeBytes(folder / "maska" / "stara.msk", "1234************").ok());
                   },
                   [](Program& p, const QString&, bool& stayed) {
                       onNextModal([&](QWidget* masks) {
                           auto* list = child<QListWidget>(masks, "flbMaska");
                           const auto found = list->findItems(QStringLiteral("stara.msk"), Qt::MatchExactly);
                           // Exactly one list entry may be named stara.msk, or the click below
                           // could pick another.
                           ASSERT_EQ(found.size(), 1);
                           // The item is clicked at the centre of its rectangle, so the selection
                           // comes the way a mouse gives it.
                           QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                                             list->visualItemRect(found.front()).center());
                           onNextModal([&](QWidget* mask) {
                               typeInto(mask, "txtMaska", QString::fromUtf8("1中3"));
                               click(mask, "btnUloz");
                               stayed = mask->isVisible();
                               click(mask, "btnVen");
                           });
                           click(masks, "btnUpravit");
                           click(masks, "btnVen");
                       });
                       child<QAction>(p.window.get(), "mnuMaska")->trigger();
                   },
                   {}});
    all.push_back({"data-file editor",
                   QStringLiteral("Řádek 2 v editoru"),
                   "data/261210_001_01_1.txt",
                   {"data/261210_001_01_1.txt"},
                   [](const std::filesystem::path& folder) {
                       ASSERT_TRUE(
                           TextFiles::writeBytes(folder / "data" / "261210_001_01_1.txt", "0321054321\r\n").ok());
                   },
                   [](Program& p, const QString& text, bool& stayed) {
                       onNextModal([&](QWidget* browser) {
                           auto* files = child<QListView>(browser, "flbSoubor");
                           // The first file in the browser's list is selected before btnOtevri
                           // opens it.
                           files->setCurrentIndex(files->model()->index(0, 0));
                           onNextModal([&](QWidget* editor) {
                               auto* view = child<QListView>(editor, "rtbEdit");
                               view->setCurrentIndex(view->model()->index(1, 0));
                               // Pressing 1 on the selected row opens an inline line edit in the
                               // viewport holding that 1, which is why the expected row text is 1
                               // followed by the typed text.
                               QTest::keyClick(view, Qt::Key_1);
                               QLineEdit* line = nullptr;
                               for (auto* l : view->viewport()->findChildren<QLineEdit*>())
                                   if (l->isVisible())
                                       line = l;
                               ASSERT_NE(line, nullptr);
                               typeInto(line, text);
                               QTest::keyClick(line, Qt::Key_Up); // the line is kept on leaving it
                               click(editor, "btnUloz");
                               stayed = editor->isVisible() &&
                                        view->model()->index(1, 0).data().toString() == QStringLiteral("1") + text;
                               p.prompts.queueAnswer(Prompts::Answer::Yes); // the typing goes
                               click(editor, "btnVen");
                           });
                           click(browser, "btnOtevri");
                           // The browser is closed directly once the editor has returned from
                           // btnOtevri.
                           browser->close();
                       });
                       child<QAction>(p.window.get(), "soubory")->trigger();
                   },
                   {}});
    // The new SM goes into the file's name and into the records of the statement file its save writes, whether one
    // exists yet or not.
    all.push_back({"data-file browser, change of SM",
                   QStringLiteral("Pole „Změnit na středisko“"),
                   "data/261210_Omega 中_01_1.vyc",
                   {"data"},
                   [](const std::filesystem::path& folder) {
                       // The prepared file's SM part, 001, is what the change replaces, giving
                       // 261210_Omega 中_01_1.vyc as the statement file the refusal names.
                       ASSERT_TRUE(
                           TextFiles::writeBytes(folder / "data" / "261210_001_01_1.txt", "0321054321\r\n").ok());
                   },
                   [](Program& p, const QString& text, bool& stayed) {
                       onNextModal([&](QWidget* browser) {
                           auto* files = child<QListView>(browser, "flbSoubor");
                           files->setCurrentIndex(files->model()->index(0, 0));
                           typeInto(browser, "txtZmenaSM", text);
                           // The queued Yes answers the question btnZamenSM asks.
                           p.prompts.queueAnswer(Prompts::Answer::Yes);
                           click(browser, "btnZamenSM");
                           stayed = browser->isVisible() && child<QLineEdit>(browser, "txtZmenaSM")->text() == text;
                           browser->close();
                       });
                       child<QAction>(p.window.get(), "soubory")->trigger();
                   },
                   {}});
    // `own`: the text typed instead, for a box that takes one character.
    const auto smStart = [](const char* box, QString own = {}) {
        // The start callback types valid values into the other boxes first, so only the box under
        // test holds a character the file cannot take.
        return [box, own](QWidget* start, const QString& typed, bool& stayed) {
            const QString& text = own.isEmpty() ? typed : own;
            typeInto(start, "txtSM", QStringLiteral("123"));
            typeInto(start, "txtOperator", QStringLiteral("Eva"));
            // Depot and envelope are filled only when the dialog shows the depot box.
            if (auto* depo = start->findChild<QLineEdit*>(QStringLiteral("txtDepo")); depo && depo->isVisible()) {
                typeInto(start, "txtDepo", QStringLiteral("100"));
                typeInto(start, "txtIdentObalky", QStringLiteral("A1"));
            }
            // The box under test is typed last, replacing any value filled above; for example, Eva
            // in txtOperator becomes Omega 中.
            typeInto(start, box, text);
            click(start, "btnPrijem");
            stayed = start->isVisible() && child<QLineEdit>(start, box)->text() == text;
            click(start, "btnVen");
        };
    };
    // Written into each record of the statement file by the save.
    all.push_back({"SM receipt, operator",
                   QStringLiteral("Pole „Operátor“"),
                   "data/261210_123_Omega 中_1.vyc",
                   {"data"},
                   [](const std::filesystem::path& folder) { switchesOn(folder, {10}); },
                   {},
                   smStart("txtOperator")});
    // Part of the new day file's name, which the configuration keeps as the last document number.
    all.push_back({"SM receipt, order",
                   QStringLiteral("Pole „Pořadí“"),
                   "TRV7300.ini",
                   {"data", "TRV7300.ini"},
                   [](const std::filesystem::path& folder) { switchesOn(folder, {10}); },
                   {},
                   smStart("txtPoradi", QString::fromUtf8("中"))});
    // This case turns no extra switch on and fills the cash-desk boxes txtPokladni and txtPoradi.
    all.push_back({"cash-desk receipt, order",
                   QStringLiteral("Pole „Pořadí“"),
                   "TRV7300.ini",
                   {"data", "TRV7300.ini"},
                   {},
                   {},
                   [](QWidget* start, const QString&, bool& stayed) {
                       typeInto(start, "txtPokladni", QStringLiteral("321"));
                       typeInto(start, "txtPoradi", QString::fromUtf8("中"));
                       click(start, "btnPrijem");
                       stayed = start->isVisible() &&
                                child<QLineEdit>(start, "txtPoradi")->text() == QString::fromUtf8("中");
                       click(start, "btnVen");
                   }});
    // The expected file name is built from the SM 123 and the operator Eva that smStart types.
    all.push_back({"SM receipt, depot",
                   QStringLiteral("Pole „Depo“"),
                   "data/261210_123_Eva_1.vyc",
                   {"data"},
                   [](const std::filesystem::path& folder) {
                       switchesOn(folder, {10, 28});
                   },
                   {},
                   smStart("txtDepo")});
    all.push_back({"SM receipt, envelope",
                   QStringLiteral("Pole „Obálka“"),
                   "data/261210_123_Eva_1.vyc",
                   {"data"},
                   [](const std::filesystem::path& folder) {
                       switchesOn(folder, {10, 28});
                   },
                   {},
                   smStart("txtIdentObalky")});
    return all;
}

// What a folder or file holds: a folder's names, a file's bytes.
QByteArray stateOf(const std::filesystem::path& p) {
    // A folder's state is its file names joined by spaces, so a file added, removed or renamed
    // changes it, while a change inside a file does not.
    if (std::filesystem::is_directory(p))
        return QDir(TextFiles::toQString(p)).entryList(QDir::Files | QDir::NoDotAndDotDot).join(u' ').toUtf8();
    return bytesOf(p);
}

} // namespace

TEST(TypedTextTest, EveryBoxWrittenToAFileRefusesACharacterTheFileCannotHoldNamingTheBox) {
    // 中 has no byte in Windows-1250, the encoding the refusal names, so each box must refuse it.
    const QString typed = QString::fromUtf8("Omega 中");
    for (const Box& box : boxes()) {
        SCOPED_TRACE(box.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::filesystem::path folder = TextFiles::toPath(dir.path());
        // Each case gets a fresh copy of the sample, so no case sees what another wrote.
        std::filesystem::copy(TextFiles::toPath(QStringLiteral(TRV_TEST_DATA "/../../../../sample")), folder,
                              std::filesystem::copy_options::recursive);
        if (box.prepare)
            box.prepare(folder);
        // The baseline is taken after prepare, so the prepared files count as the state a refusal
        // must leave.
        std::vector<QByteArray> before;
        for (const auto& f : box.untouched)
            before.push_back(stateOf(folder / f));
        Program program(folder);
        bool stayed = false;
        // Mode "STD" opens the receipt start at the load: closed, or the start the box belongs to.
        onNextModal([&](QWidget* start) {
            if (box.start)
                box.start(start, typed, stayed);
            else
                start->close();
        });
        ASSERT_TRUE(program.load());
        if (box.drive)
            box.drive(program, typed, stayed);

        EXPECT_TRUE(stayed);
        const QString file = TextFiles::toQString(folder / box.file);
        // The file is named by its full path under the case's folder, so the expected text is
        // built from folder and box.file.
        const QString refusal = box.named + QStringLiteral(" obsahuje znak „中“, který soubor ") + file +
                                QStringLiteral(" (kódování Windows-1250) neumí uložit.");
        const QStringList shown = program.prompts.texts();
        EXPECT_TRUE(std::any_of(shown.cbegin(), shown.cend(), [&](const QString& t) { return t.contains(refusal); }))
            << "expected: " << refusal.toStdString() << "\nshown: " << shown.join(u'\n').toStdString();
        for (size_t i = 0; i < box.untouched.size(); ++i)
            EXPECT_EQ(stateOf(folder / box.untouched[i]), before[i]) << box.untouched[i];
    }
}
