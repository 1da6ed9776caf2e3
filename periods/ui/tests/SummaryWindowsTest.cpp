/*
 * Drives the period, day and hand-over windows through their named child widgets, as an operator
 * would, against a SummariesEnv fixture that supplies the data folder, switches, language texts
 * and a prompt recorder. Each test builds a window from env.services() and optional hooks (a
 * status-bar callback, a RecordingShell, a Printer). It then clicks buttons found by child<> and
 * checks the result pane through shown(), the recorded prompts, printed documents, shell requests
 * and the files on disk. cancelWhen, typeInto and chooseFromList imitate an operator cancelling
 * the progress window, typing into a combo box and picking from its list. writeUnreadable plants a
 * statement file whose read fails, so the load-failure paths run; switches are set on env.state
 * before the window is constructed.
 */
#include "summaries/tests/SummariesFixture.h"

#include "periods/ui/SummaryWidgets.h"
#include "periods/ui/frmOdvody.h"
#include "periods/ui/frmSoucVycDen.h"
#include "periods/ui/frmSoucVycObd.h"
#include "platform/Printer.h"
#include "platform/Progress.h"
#include "platform/Shell.h"
#include "testsupport/GuiTestHelpers.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>

using namespace trv;
using namespace trv::test;

namespace {

// The summaries' own language texts.
const QString kTexts = QStringLiteral(TRV_TEST_DATA "/../../../../summaries/tests/data/langCS.ini");

// Returns the pane's whole plain text; tests compare it exactly or by prefix, so an empty result
// means the pane was cleared and nothing wrote to it since.
QString shown(QWidget* window) {
    QString text = child<QPlainTextEdit>(window, "rtbVyc")->toPlainText();
    return text;
}

// Sets only the from and to dates; dtDek keeps the window's default unless a test sets it itself.
void setPeriod(QWidget* w, QDate od, QDate doDne) {
    child<QDateEdit>(w, "dt1")->setDate(od);
    child<QDateEdit>(w, "dt2")->setDate(doDne);
}

// The operator presses Přerušit in the progress window of the window's next load once it says `text` (at its
// first step when empty): the progress window keeps the program answering while it runs.
void cancelWhen(QWidget* w, const QString& text) {
    // Parented to the window so it is destroyed with it; an interval of 0 fires on every pass of
    // the event loop, which the progress window keeps turning while the load runs, so each step's
    // label is seen.
    auto* timer = new QTimer(w);
    QObject::connect(timer, &QTimer::timeout, timer, [w, text, timer] {
        // Looked up by object name on every tick because the progress dialog exists only while a
        // load runs; before that findChild returns null and the tick does nothing.
        auto* progress = w->findChild<QDialog*>(QStringLiteral("frmPrubeh"));
        // startsWith with an empty text is true for any label, so cancelWhen(w, {}) cancels at the
        // first step it sees, while a text such as Načteno waits for the step whose label begins
        // with it.
        if (!progress || !child<QLabel>(progress, "lblPrubeh")->text().startsWith(text))
            return;
        // Stopped before the click so one call cancels one load only; a later load in the same
        // test runs to its end unless cancelWhen is called again.
        timer->stop();
        child<QPushButton>(progress, "cmdPrerusit")->click();
    });
    timer->start(0);
}

// The files of a folder, by name.
QStringList filesIn(const std::filesystem::path& folder) {
    QStringList names;
    // directory_iterator gives no fixed order, hence the sort below before the list is compared.
    for (const auto& e : std::filesystem::directory_iterator(folder))
        names.append(TextFiles::toQString(e.path().filename()));
    names.sort();
    return names;
}

TEST(frmSoucVycObdTest, ControlsShownAndEnabledBySwitch) {
    // One row of the table: a setter for the switches and four lists of widget names; an empty
    // list checks nothing, so each case asserts only the widgets it names.
    struct Case {
        const char* what;
        std::function<void(AppState&)> set;
        std::vector<const char*> visible;
        std::vector<const char*> hidden;
        std::vector<const char*> enabled;
        std::vector<const char*> disabled;
    };
    const std::vector<Case> cases = {
        {"no switch",
         [](AppState&) {},
         {"chkGroupByDay", "cmdPrint", "cmdExport", "Label5", "dtDek"},
         {"cmdExportDel", "chkNespojovatSM", "chkBalik", "txtBalik", "balikUpDown", "frameVerex", "optDatumVyc",
          "optDatumNacitani"},
         {"cmdVyp", "cmbDuplicity", "cmdSaveTicketsAs", "cmdEnd", "dt1", "cmdPrint", "cmbZobrPrehleduSm"},
         {"txtSM", "cmdPrintSM", "cmdExport", "cmdExportDel"}},
        {"statement mode",
         [](AppState& s) { s.sw.gFVycetky = true; },
         {"cmdExportDel", "chkNespojovatSM"},
         {},
         {"txtSM"},
         {"cmdExportDel"}},
        {"layout 2",
         [](AppState& s) { s.sw.gFVycetky = s.sw.gF17 = s.sw.gF17b = true; },
         {},
         {"cmdExportDel", "chkNespojovatSM"},
         {"txtSM", "Label3"},
         {"cmdPrintSM", "cmbZobrPrehleduSm"}},
        {"package/week, hand-over date, no date field",
         [](AppState& s) { s.sw.gFBalikyTyden = s.sw.gFDatumOdvodu = s.sw.gFVycBezData = true; },
         {"chkBalik", "txtBalik", "tydenUpDown", "optDatumVyc", "optDatumNacitani"},
         {"Label5", "dtDek"},
         {},
         {}},
        {"daily safe bag",
         [](AppState& s) {
             // Statement mode alone shows cmdExportDel; with the daily safe bag as well both
             // exports are hidden.
             s.gDennySafeBag = true;
             s.sw.gFVycetky = true;
         },
         {},
         {"cmdExport", "cmdExportDel"},
         {},
         {}},
        {"collected safe bag", [](AppState& s) { s.gSafeBag = true; }, {}, {}, {}, {"dt1", "dt2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh environment per case, so no switch set by one case carries into the next.
        SummariesEnv env(kTexts);
        c.set(env.state);
        // The window is never shown here, so isHidden is tested rather than isVisible: isVisible
        // is false for every child of an unshown window, while isHidden reflects only the widget's
        // own hidden flag.
        frmSoucVycObd w(env.services());
        for (const char* n : c.visible)
            EXPECT_FALSE(child<QWidget>(&w, n)->isHidden()) << n;
        for (const char* n : c.hidden)
            EXPECT_TRUE(child<QWidget>(&w, n)->isHidden()) << n;
        for (const char* n : c.enabled)
            EXPECT_TRUE(child<QWidget>(&w, n)->isEnabled()) << n;
        for (const char* n : c.disabled)
            EXPECT_FALSE(child<QWidget>(&w, n)->isEnabled()) << n;
    }
}

TEST(frmSoucVycObdTest, LoadTextsDatesAndBatchLabel) {
    SummariesEnv env(kTexts);
    // With the CBA export switch and a batch order of 7 in the configuration, the export file
    // label carries that order as 07.
    env.state.sw.gFExportCBA = true;
    env.writeConfig(QStringLiteral("[CBA_EXPORT_VEREX]\r\nPoradiDavky=7\r\n"));
    frmSoucVycObd w(env.services());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Součet výčetek za období"));
    EXPECT_EQ(child<QPushButton>(&w, "cmbDuplicity")->text(), QStringLiteral("Kontrola duplicit"));
    EXPECT_EQ(child<QLabel>(&w, "Label4")->text(), QStringLiteral("Pokladní:"));
    // The default dates are fixed by the fixture's clock; dt1 starts on the same day that the
    // ticket-list file name in later tests carries.
    EXPECT_EQ(child<QDateEdit>(&w, "dt1")->date(), QDate(2015, 1, 21));
    EXPECT_EQ(child<QDateEdit>(&w, "dtDek")->date(), QDate(2015, 1, 15));
    EXPECT_EQ(child<QLineEdit>(&w, "tiskTypDo")->text(), QStringLiteral("3"));
    auto* combo = child<QComboBox>(&w, "cmbStrav");
    // Four entries: the all entry at row 0, then the three types of the fixture, each row's data
    // holding the type's number (row 2 holds 2).
    ASSERT_EQ(combo->count(), 4);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Všechny stravenky"));
    EXPECT_EQ(combo->itemData(2).toInt(), 2);
    EXPECT_EQ(child<QLineEdit>(&w, "txtMesic")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<QLabel>(&w, "lblExpFile")->text(), QStringLiteral("ZLO27D07.001"));
    // The spinner starts from its own value, not from the text box.
    child<QSpinBox>(&w, "UpDPoradi")->stepUp();
    EXPECT_EQ(child<QLineEdit>(&w, "txtPoradiDavky")->text(), QStringLiteral("2"));
    EXPECT_EQ(child<QLabel>(&w, "lblExpFile")->text(), QStringLiteral("ZLO27D02.001"));
    // The two report check boxes exclude each other.
    auto* byDay = child<QCheckBox>(&w, "chkGroupByDay");
    auto* perFile = child<QCheckBox>(&w, "chkNespojovatSM");
    // Checking perFile after byDay unchecks byDay, so at most one of the two is checked.
    byDay->click();
    perFile->click();
    EXPECT_FALSE(byDay->isChecked());
    EXPECT_TRUE(perFile->isChecked());
}

TEST(frmSoucVycObdTest, ComputeCheckDuplicatesAndSaveTheTicketList) {
    SummariesEnv env(kTexts);
    env.state.sw.gFVycetky = true;
    env.state.sw.gFBalikyTyden = true;
    // The same Alfa code twice and one Beta code in one statement file.
    env.write(
        QStringLiteral("150115_001_AB_1.vyc"),
        SummariesEnv::records(QStringLiteral("150115"), QStringLiteral("001"), QStringLiteral("AB"),
                              {SummariesEnv::alfa(50, 1), SummariesEnv::alfa(50, 1), SummariesEnv::beta(100, 1)}));
    QString statusBar;
    Printer printer;
    frmSoucVycObd w(env.services(), {[&statusBar](const QString& t) { statusBar = t; }, nullptr, &printer});
    setPeriod(&w, QDate(2015, 1, 1), QDate(2015, 1, 31));
    // Row 1 restricts the pane to Alfa.
    child<QComboBox>(&w, "cmbStrav")->setCurrentIndex(1);
    child<QPushButton>(&w, "cmdVyp")->click();
    EXPECT_TRUE(w.stav().m_obdobiNacteno);
    // The Alfa code read twice counts once: one piece at 50,00, total 50,00 Kč.
    EXPECT_EQ(shown(&w), QStringLiteral("Alfa Stravenka\n"
                                        "Hodnota     Počet              Celkem\n"
                                        "  50,00         1            50,00 Kč\n"
                                        "_____________________________________\n"
                                        "Celková částka:              50,00 Kč\n"
                                        "Celkový počet:                 1 ks\n"
                                        "\n"
                                        "\n"
                                        "Celkem za všechny zobrazené typy stravenek:\n"
                                        "Celková částka:              50,00 Kč\n"
                                        "Celkový počet:                 1 ks\n"));
    // The status bar sums every type, not only the one chosen in the combo box, so Beta's 100,00
    // appears although the pane shows only Alfa.
    EXPECT_EQ(statusBar, QStringLiteral("    Alfa = 50,00    Beta = 100,00    Gama = 0,00"));
    // Without a shell the exports cannot run.
    EXPECT_FALSE(child<QPushButton>(&w, "cmdExport")->isEnabled());

    child<QPushButton>(&w, "cmbDuplicity")->click();
    // The status bar sums each code once.
    EXPECT_EQ(statusBar, QStringLiteral("    Alfa = 50,00    Beta = 100,00    Gama = 0,00"));
    // The check's pane starts with its heading and then lists the duplicate code, 30 spaces, and
    // the file it came from.
    EXPECT_TRUE(
        shown(&w).startsWith(QStringLiteral("Kontrola duplicit za období\n*****************\nAlfa Stravenka\n")));
    EXPECT_TRUE(
        shown(&w).contains(SummariesEnv::alfa(50, 1) + QString(30, u' ') + QStringLiteral("150115_001_AB_1.vyc\n")));
    // A print of the summary after the check counts the code read twice once.
    child<QPlainTextEdit>(&w, "rtbVyc")->clear();
    child<QPushButton>(&w, "cmdPrint")->click();
    ASSERT_EQ(printer.printed().size(), 1u);
    const QStringList printed = printer.printed()[0].textLines();
    EXPECT_TRUE(printed.contains(QStringLiteral("      50,00         1            50,00 Kč")))
        << printed.join(u'|').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("    Celkový počet:                1 ks")))
        << printed.join(u'|').toStdString();

    // With the all entry chosen the list holds both types, yet only 2 tickets: the duplicate Alfa
    // code is written once, each line ending in CRLF and encoded as Latin-1.
    child<QComboBox>(&w, "cmbStrav")->setCurrentIndex(0);
    child<QPushButton>(&w, "cmdSaveTicketsAs")->click();
    const auto file = env.folder / "export" / "20150121_143005.txt";
    EXPECT_EQ(env.prompts.texts().last(), QStringLiteral("Bylo uloženo 2 stravenek do souboru ") +
                                              TextFiles::toQString(file) + QStringLiteral("."));
    // A success message, recorded with no icon.
    EXPECT_EQ(env.prompts.records().back().icon, Prompts::Icon::None);
    EXPECT_EQ(env.bytes(file),
              (SummariesEnv::alfa(50, 1) + QStringLiteral("\r\n") + SummariesEnv::beta(100, 1) + QStringLiteral("\r\n"))
                  .toLatin1());
}

// Types into the combo box's text as the operator does, one key a character (diacritics included).
void typeInto(QComboBox* combo, const QString& text) {
    // Selecting all and pressing Backspace empties the box first, so the typed text replaces
    // whatever it held.
    QLineEdit* edit = combo->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    for (const QChar c : text) {
        // ASCII characters map to the Qt key of their upper-case letter, since Qt key codes for
        // letters equal the upper-case ASCII codes; other characters such as č get Key_unknown but
        // carry their text, which the line edit inserts.
        const Qt::Key key = c.unicode() < 128 ? Qt::Key(c.toUpper().unicode()) : Qt::Key_unknown;
        QTest::sendKeyEvent(QTest::Click, edit, key, QString(c), Qt::NoModifier);
    }
}

// Opens the box's list and clicks its entry `row`, as the operator chooses a type.
void chooseFromList(QComboBox* combo, int row) {
    // The popup opens asynchronously, hence the wait for the list to become visible before its
    // geometry is used.
    combo->showPopup();
    QAbstractItemView* list = combo->view();
    ASSERT_TRUE(waitUntil([list] { return list->isVisible(); }));
    // Clicks the centre of the row's rectangle in the viewport's coordinates, where the list's
    // mouse handling receives it.
    const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
    QTest::mouseMove(list->viewport(), at);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    // Waits for the popup to close and then asserts the chosen row, so a click that missed fails
    // here, not in a later expectation.
    ASSERT_TRUE(waitUntil([list] { return !list->isVisible(); }));
    ASSERT_EQ(combo->currentIndex(), row);
}

TEST(frmSoucVycObdTest, ATypedTypeNameEnablesTheExportWhateverIsLoaded) {
    SummariesEnv env(kTexts);
    RecordingShell shell;
    // A shell is passed, so only the combo box's text and the loaded period decide whether
    // cmdExport is enabled.
    frmSoucVycObd w(env.services(), {{}, &shell, nullptr});
    auto* combo = child<QComboBox>(&w, "cmbStrav");
    auto* exportButton = child<QPushButton>(&w, "cmdExport");
    ASSERT_TRUE(combo->isEditable());
    ASSERT_FALSE(w.stav().m_obdobiNacteno);
    EXPECT_FALSE(exportButton->isEnabled());

    // A changed text: the export is enabled for any text but the all entry's, with no period loaded.
    typeInto(combo, QStringLiteral("Beta Poukazka"));
    EXPECT_TRUE(exportButton->isEnabled());
    typeInto(combo, QStringLiteral("Všechny stravenky"));
    EXPECT_FALSE(exportButton->isEnabled());
    typeInto(combo, QStringLiteral("Gama"));
    EXPECT_TRUE(exportButton->isEnabled());
    // An entry's name typed and the box left (to press Export) is still a typed text, not a choice from the list.
    typeInto(combo, QStringLiteral("Beta Poukazka"));
    // Emitted directly to imitate the operator leaving the box; the combo box then selects the
    // matching entry (row 2), yet the change still counts as typed text.
    Q_EMIT combo->lineEdit()->editingFinished();
    EXPECT_TRUE(exportButton->isEnabled());
    EXPECT_EQ(combo->currentIndex(), 2);
    // The list keeps its entries: a typed text is no new one.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo->count(), 4);

    // Pressed before any computation, the export says that the period is to be computed first.
    const size_t before = env.prompts.records().size();
    exportButton->click();
    ASSERT_EQ(env.prompts.records().size(), before + 1);
    EXPECT_EQ(env.prompts.records().back().icon, Prompts::Icon::Exclamation);
    EXPECT_TRUE(shell.requests().empty());

    // An entry chosen from the list follows the click rule: nothing loaded, no export.
    chooseFromList(combo, 1);
    EXPECT_FALSE(exportButton->isEnabled());
}

TEST(frmSoucVycObdTest, ThePackageAndWeekAreWrittenBackTrimmedByEveryLoadThatSelectsByThem) {
    SummariesEnv env(kTexts);
    env.state.sw.gFBalikyTyden = true;
    // A day file that the load finds only when it matches the package and week by their trimmed
    // values.
    env.write(QStringLiteral("150115_101_X_1_2_3.txt"), {SummariesEnv::alfa(50, 1)});
    QString statusBar;
    frmSoucVycObd w(env.services(), {[&statusBar](const QString& t) { statusBar = t; }, nullptr, nullptr});
    setPeriod(&w, QDate(2015, 1, 1), QDate(2015, 1, 31));
    child<QCheckBox>(&w, "chkBalik")->setChecked(true);
    auto* balik = child<QLineEdit>(&w, "txtBalik");
    auto* tyden = child<QLineEdit>(&w, "txtTyden");
    // Both buttons that load the period select files by package and week, so each must write the
    // trimmed values back.
    for (const char* button : {"cmdVyp", "cmbDuplicity"}) {
        SCOPED_TRACE(button);
        // Padded values: the load is expected to trim them to 2 and 3 and show them trimmed in the
        // boxes.
        balik->setText(QStringLiteral(" 2 "));
        tyden->setText(QStringLiteral("3 "));
        // Cleared so the check below sees only this load's sums.
        statusBar.clear();
        child<QPushButton>(&w, button)->click();
        ASSERT_TRUE(w.stav().m_obdobiNacteno);
        EXPECT_EQ(balik->text(), QStringLiteral("2"));
        EXPECT_EQ(tyden->text(), QStringLiteral("3"));
        // The package's file was read by the trimmed values.
        EXPECT_TRUE(statusBar.contains(QStringLiteral("Alfa = 50,00"))) << statusBar.toStdString();
    }
}

TEST(frmSoucVycObdTest, TypedDatesReplaceTheSectionAndAnInvalidOneIsRefused) {
    SummariesEnv env(kTexts);
    frmSoucVycObd w(env.services());
    // Shown so that focus and key events reach the date edit.
    w.show();
    auto* dt1 = child<QDateEdit>(&w, "dt1");
    auto* line = dt1->findChild<QLineEdit*>();
    ASSERT_EQ(dt1->date(), QDate(2015, 1, 21));
    dt1->setFocus();
    // Click into the day, after its first digit, and type a day.
    line->setCursorPosition(1);
    QTest::keyClicks(dt1, QStringLiteral("01"));
    QTest::keyClick(dt1, Qt::Key_Return);
    EXPECT_EQ(dt1->date(), QDate(2015, 1, 1));
    EXPECT_TRUE(env.prompts.records().empty());

    // A day that is no date: refused with the field named, the date in force kept and shown.
    child<QPlainTextEdit>(&w, "rtbVyc")->clear();
    auto* dt2 = child<QDateEdit>(&w, "dt2");
    dt2->setFocus();
    // At the start of the field, typing 0 leaves the day as 0, which is no date: one prompt names
    // the field and the date kept, and the edit shows that date again.
    dt2->findChild<QLineEdit*>()->setCursorPosition(0);
    QTest::keyClicks(dt2, QStringLiteral("0"));
    QTest::keyClick(dt2, Qt::Key_Return);
    ASSERT_EQ(env.prompts.records().size(), 1u);
    EXPECT_EQ(env.prompts.records()[0].text, QStringLiteral("Datum do: „0.01.2015“ není platné datum, platí dál 21.01.2015."));
    EXPECT_EQ(dt2->date(), QDate(2015, 1, 21));
    EXPECT_EQ(dt2->findChild<QLineEdit*>()->text(), QStringLiteral("21.01.2015"));
    // Enter on a refused date does not run the computation.
    EXPECT_TRUE(shown(&w).isEmpty());
}

TEST(frmSoucVycObdTest, FitsA1024By768ScreenWithItsFrameAndATaskBar) {
    SummariesEnv env(kTexts);
    frmSoucVycObd w(env.services());
    w.show();
    // A window frame of 8 pixels a side, a title bar of 30 and a task bar of 40.
    EXPECT_LE(w.width() + 2 * 8, 1024);
    EXPECT_LE(w.height() + 30 + 8 + 40, 768);
    // The minimum size hint is checked too, so the layout cannot refuse to shrink to that height.
    EXPECT_LE(w.minimumSizeHint().height() + 30 + 8 + 40, 768);
}

TEST(frmSoucVycObdTest, HandOverStopAndSafeBagEnd) {
    SummariesEnv env(kTexts);
    env.state.sw.gFVycetky = true;
    env.state.sw.gFDatumOdvodu = true;
    // An empty statement file whose name holds no hand-over date; with the hand-over date chosen
    // the load stops on it.
    env.write(QStringLiteral("150115_001_AB_1.vyc"), {});
    frmSoucVycObd w(env.services());
    // The widget is fetched as a plain QWidget, so its checked state is set through the property
    // system.
    child<QWidget>(&w, "optDatumVyc")->setProperty("checked", true);
    child<QPushButton>(&w, "cmdVyp")->click();
    ASSERT_EQ(env.prompts.records().size(), 1u);
    EXPECT_EQ(env.prompts.records()[0].text,
              QStringLiteral("Soubor 150115_001_AB_1.vyc neobsahuje v názvu datum odvodu."));
    EXPECT_EQ(env.prompts.records()[0].icon, Prompts::Icon::Critical);
    // The pane repeats the failure under a fixed heading, and the period stays not loaded.
    EXPECT_EQ(shown(&w), QStringLiteral("Načtení období se nezdařilo, období není spočteno.\n"
                                        "Soubor 150115_001_AB_1.vyc neobsahuje v názvu datum odvodu."));
    EXPECT_FALSE(w.stav().m_obdobiNacteno);

    // Collected safe-bag mode: Konec marks the safe-bag files of the current folder as taken over.
    SummariesEnv bag(kTexts);
    bag.state.gSafeBag = true;
    // The data folder is the sfb subfolder, where the safe-bag file is written below.
    bag.state.gDatovyAdresar = bag.folder / "sfb";
    bag.write(QStringLiteral("150121101500.sfb"), {SummariesEnv::alfa(50, 1)}, "sfb");
    frmSoucVycObd end(bag.services());
    // Konec accepts the dialog and renames each .sfb file of that folder to .exp, so the .sfb no
    // longer exists.
    child<QPushButton>(&end, "cmdEnd")->click();
    EXPECT_EQ(end.result(), QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::exists(bag.folder / "sfb" / "150121101500.exp"));
    EXPECT_FALSE(std::filesystem::exists(bag.folder / "sfb" / "150121101500.sfb"));
}

// A statement file that opens but whose bytes cannot be read: the load stops part way.
void writeUnreadable(SummariesEnv& env, const char* name) {
    // A symbolic link to the process's own memory file: it opens like a file, but reading it from
    // its start fails, so the load stops part way through.
    std::filesystem::create_symlink("/proc/self/mem", env.folder / "data" / name);
}

TEST(frmSoucVycObdTest, ExportsAfterAGoodLoadAndNothingPrintedOrExportedAfterAFailedOne) {
    SummariesEnv env(kTexts);
    env.state.sw.gFVycetky = true;
    // The export folder is taken from the configuration's ExpSpolDir.
    env.writeConfig(QStringLiteral("ExpSpolDir=") + TextFiles::toQString(env.folder / "export") + QStringLiteral("\r\n"));
    env.write(QStringLiteral("150115_001_AB_1.vyc"),
              SummariesEnv::records(QStringLiteral("150115"), QStringLiteral("001"), QStringLiteral("AB"),
                                    {SummariesEnv::alfa(50, 1), SummariesEnv::alfa(50, 2)}));
    RecordingShell shell;
    Printer printer;
    frmSoucVycObd w(env.services(), {{}, &shell, &printer});
    setPeriod(&w, QDate(2015, 1, 1), QDate(2015, 1, 31));
    child<QComboBox>(&w, "cmbStrav")->setCurrentIndex(1);
    auto* exportButton = child<QPushButton>(&w, "cmdExport");
    auto* exportDel = child<QPushButton>(&w, "cmdExportDel");
    // Before a computation cmdExport is off, while cmdExportDel is already enabled.
    EXPECT_FALSE(exportButton->isEnabled());
    ASSERT_TRUE(exportDel->isEnabled());

    child<QPushButton>(&w, "cmdVyp")->click();
    ASSERT_TRUE(w.stav().m_obdobiNacteno);
    ASSERT_TRUE(exportButton->isEnabled());
    exportButton->click();
    // The export file for Alfa holds both Alfa codes of the period.
    const auto exported = env.folder / "export" / "15010131Alf.txt";
    const QByteArray written = env.bytes(exported);
    EXPECT_TRUE(written.contains(SummariesEnv::alfa(50, 1).toLatin1())) << written.toStdString();
    EXPECT_TRUE(written.contains(SummariesEnv::alfa(50, 2).toLatin1())) << written.toStdString();
    // Without an export switch "Export del" merges the period's statement files into one named after dtDek.
    child<QDateEdit>(&w, "dtDek")->setDate(QDate(2015, 1, 15));
    exportDel->click();
    const auto merged = env.folder / "data" / "150115.vyc";
    const QByteArray mergedBytes = env.bytes(merged);
    EXPECT_EQ(mergedBytes.count("\r\n"), 2) << mergedBytes.toStdString();
    EXPECT_TRUE(mergedBytes.contains(SummariesEnv::alfa(50, 2).toLatin1())) << mergedBytes.toStdString();
    // Removed so the checks further down can prove that nothing writes it again.
    std::filesystem::remove(merged);

    // A file that cannot be read stops the next computation part way.
    writeUnreadable(env, "150116_002_AB_1.vyc");
    size_t before = env.prompts.records().size();
    child<QPushButton>(&w, "cmdVyp")->click();
    EXPECT_FALSE(w.stav().m_obdobiNacteno);
    EXPECT_TRUE(shown(&w).startsWith(QStringLiteral("Načtení období se nezdařilo, období není spočteno.\n")));
    EXPECT_TRUE(shown(&w).contains(QStringLiteral("150116_002_AB_1.vyc")));
    EXPECT_FALSE(exportButton->isEnabled());
    EXPECT_EQ(env.prompts.records().size(), before + 1);

    // Every operation on the computed period refuses and writes nothing.
    std::filesystem::remove(exported);
    child<QPlainTextEdit>(&w, "rtbVyc")->clear();
    // These buttons stay enabled after the failure but refuse when clicked: one prompt that starts
    // with Období není spočteno and names the failed file, and nothing is printed or written.
    for (const char* button : {"cmdPrint", "cmbZobrPrehleduSm", "cmdExportDel"}) {
        SCOPED_TRACE(button);
        before = env.prompts.records().size();
        auto* b = child<QPushButton>(&w, button);
        ASSERT_TRUE(b->isEnabled());
        b->click();
        ASSERT_EQ(env.prompts.records().size(), before + 1);
        EXPECT_TRUE(env.prompts.records().back().text.startsWith(QStringLiteral("Období není spočteno")));
        EXPECT_TRUE(env.prompts.records().back().text.contains(QStringLiteral("150116_002_AB_1.vyc")));
    }
    EXPECT_TRUE(printer.printed().empty());
    EXPECT_FALSE(std::filesystem::exists(exported));
    EXPECT_FALSE(std::filesystem::exists(merged));
    EXPECT_TRUE(shown(&w).isEmpty());

    // A load that succeeds makes the period usable again.
    std::filesystem::remove(env.folder / "data" / "150116_002_AB_1.vyc");
    child<QPushButton>(&w, "cmdVyp")->click();
    EXPECT_TRUE(w.stav().m_obdobiNacteno);
    EXPECT_TRUE(exportButton->isEnabled());
}

TEST(frmSoucVycObdTest, EveryLoadThatFailsSaysSoAndLeavesNothingComputedOrWritten) {
    SummariesEnv env(kTexts);
    env.state.sw.gFVycetky = true;
    env.write(QStringLiteral("150115_001_AB_1.vyc"),
              SummariesEnv::records(QStringLiteral("150115"), QStringLiteral("001"), QStringLiteral("AB"),
                                    {SummariesEnv::alfa(50, 1)}));
    writeUnreadable(env, "150116_002_AB_1.vyc");
    frmSoucVycObd w(env.services());
    setPeriod(&w, QDate(2015, 1, 1), QDate(2015, 1, 31));
    const auto tickets = env.folder / "export" / "20150121_143005.txt";
    for (const char* button : {"cmdVyp", "cmbDuplicity", "cmdSaveTicketsAs"}) {
        SCOPED_TRACE(button);
        // The pane is filled first, to show that the failure text replaces an earlier result and
        // is not added to it.
        periodsui::showText(child<QPlainTextEdit>(&w, "rtbVyc"), QStringLiteral("earlier result"));
        const size_t before = env.prompts.records().size();
        child<QPushButton>(&w, button)->click();
        EXPECT_FALSE(w.stav().m_obdobiNacteno);
        // The failure text kept in the window's state names the file that could not be read.
        EXPECT_TRUE(w.stav().m_chybaNacteni.contains(QStringLiteral("150116_002_AB_1.vyc")));
        EXPECT_TRUE(shown(&w).startsWith(QStringLiteral("Načtení období se nezdařilo, období není spočteno.\n")));
        EXPECT_TRUE(shown(&w).contains(QStringLiteral("150116_002_AB_1.vyc")));
        ASSERT_EQ(env.prompts.records().size(), before + 1);
        EXPECT_EQ(env.prompts.records().back().icon, Prompts::Icon::Critical);
        // The ticket list is not written when its load fails.
        EXPECT_FALSE(std::filesystem::exists(tickets));
    }
}

TEST(frmSoucVycObdTest, TheTicketListIsWrittenInTheProgressAndACancelLeavesTheFileAndNoPeriod) {
    SummariesEnv env(kTexts);
    env.state.sw.gFVycetky = true;
    env.write(QStringLiteral("150115_001_AB_1.vyc"),
              SummariesEnv::records(QStringLiteral("150115"), QStringLiteral("001"), QStringLiteral("AB"),
                                    {SummariesEnv::alfa(50, 1), SummariesEnv::beta(100, 1)}));
    // A list of the same second stands in the export folder.
    const auto tickets = env.folder / "export" / "20150121_143005.txt";
    const QByteArray earlier("earlier list\r\n");
    ASSERT_TRUE(TextFiles::writeBytes(tickets, earlier).ok());
    frmSoucVycObd w(env.services());
    setPeriod(&w, QDate(2015, 1, 1), QDate(2015, 1, 31));
    auto* save = child<QPushButton>(&w, "cmdSaveTicketsAs");
    // Cancels once at the read step and once at the write step; both leave the earlier bytes and
    // no other file in the export folder, not even a partial one.
    for (const char* when : {"Načteno", "Zapsáno"}) {
        SCOPED_TRACE(when);
        cancelWhen(&w, QString::fromUtf8(when));
        const size_t before = env.prompts.records().size();
        save->click();
        EXPECT_FALSE(w.stav().m_obdobiNacteno);
        // A cancel counts as a failed load: the state keeps the cancel text and the pane shows it
        // under the failure heading.
        EXPECT_EQ(w.stav().m_chybaNacteni, Progress::cancelledText());
        EXPECT_EQ(shown(&w),
                  QStringLiteral("Načtení období se nezdařilo, období není spočteno.\n") + Progress::cancelledText());
        ASSERT_EQ(env.prompts.records().size(), before + 1);
        EXPECT_EQ(env.prompts.records().back().text, Progress::cancelledText());
        EXPECT_EQ(env.bytes(tickets), earlier);
        EXPECT_EQ(filesIn(env.folder / "export"), QStringList{QStringLiteral("20150121_143005.txt")});
    }
    // Not cancelled, the list replaces the earlier one.
    save->click();
    EXPECT_TRUE(w.stav().m_obdobiNacteno);
    EXPECT_EQ(env.bytes(tickets),
              (SummariesEnv::alfa(50, 1) + QStringLiteral("\r\n") + SummariesEnv::beta(100, 1) + QStringLiteral("\r\n"))
                  .toLatin1());
}

TEST(frmSoucVycObdTest, AFailedLoadTakesTheSumsOffTheStatusBarAndAGoodOneTheFailureOffThePane) {
    SummariesEnv env(kTexts);
    env.state.sw.gFVycetky = true;
    env.state.sw.gFBalikyTyden = true;
    env.write(QStringLiteral("150115_001_AB_1.vyc"),
              SummariesEnv::records(QStringLiteral("150115"), QStringLiteral("001"), QStringLiteral("AB"),
                                    {SummariesEnv::alfa(50, 1)}));
    QString statusBar;
    frmSoucVycObd w(env.services(), {[&statusBar](const QString& t) { statusBar = t; }, nullptr, nullptr});
    setPeriod(&w, QDate(2015, 1, 1), QDate(2015, 1, 31));
    const QString sums = QStringLiteral("    Alfa = 50,00    Beta = 0,00    Gama = 0,00");
    const QString failed = QStringLiteral("Načtení období se nezdařilo, období není spočteno.\n");

    // With switch 19 a failed computation or duplicate check leaves no sums of an earlier period in the panel.
    for (const char* button : {"cmdVyp", "cmbDuplicity"}) {
        SCOPED_TRACE(button);
        // A good computation first, so the bar holds sums before the failing run.
        child<QPushButton>(&w, "cmdVyp")->click();
        ASSERT_EQ(statusBar, sums);
        // An empty text cancels at the first step of the next load.
        cancelWhen(&w, {});
        child<QPushButton>(&w, button)->click();
        EXPECT_TRUE(shown(&w).startsWith(failed));
        // After the failed load the bar is emptied, so it cannot show the sums of the earlier
        // period.
        EXPECT_TRUE(statusBar.isEmpty()) << statusBar.toStdString();
    }

    // After the cancelled check a ticket list that succeeds takes the failure text off the pane: the period is
    // loaded and printable again.
    child<QPushButton>(&w, "cmdSaveTicketsAs")->click();
    EXPECT_TRUE(w.stav().m_obdobiNacteno);
    EXPECT_TRUE(shown(&w).isEmpty()) << shown(&w).toStdString();
    // A pane that holds a result keeps it through a ticket list.
    child<QPushButton>(&w, "cmdVyp")->click();
    const QString result = shown(&w);
    ASSERT_TRUE(result.startsWith(QStringLiteral("Alfa Stravenka\n")));
    // When the pane holds a result rather than a failure, a ticket list leaves it unchanged.
    child<QPushButton>(&w, "cmdSaveTicketsAs")->click();
    EXPECT_EQ(shown(&w), result);
}

TEST(frmSoucVycObdTest, OtevriPdfAsksTheShellToOpenTheFile) {
    SummariesEnv env(kTexts);
    RecordingShell shell;
    frmSoucVycObd w(env.services(), {{}, &shell, nullptr});
    // A path with a non-ASCII name; the shell request must carry it unchanged.
    const auto pdf = env.folder / "tisk" / "přehled.pdf";
    w.OtevriPDF(pdf);
    ASSERT_EQ(shell.requests().size(), 1u);
    EXPECT_EQ(shell.requests()[0].kind, RecordingShell::Request::Document);
    EXPECT_EQ(shell.requests()[0].path, pdf);
    // Opening the file asks the shell once, as a document request, and shows no prompt.
    EXPECT_TRUE(env.prompts.records().empty());
}

TEST(frmSoucVycDenTest, AFailedDayIsNotPrintableAndThePreviewSaysWhatFailed) {
    SummariesEnv env(kTexts);
    env.state.sw.gFVycetky = true;
    env.write(QStringLiteral("150121_001_AB_1.vyc"),
              SummariesEnv::records(QStringLiteral("150121"), QStringLiteral("001"), QStringLiteral("AB"),
                                    {SummariesEnv::alfa(50, 1)}));
    Printer printer;
    // The day window takes the printer by reference instead of through the hooks.
    frmSoucVycDen w(env.services(), printer);
    child<QPushButton>(&w, "cmdVyp")->click();
    ASSERT_TRUE(child<QPushButton>(&w, "cmdPrint")->isEnabled());
    writeUnreadable(env, "150121_002_AB_1.vyc");
    // After the unreadable file is added the second computation fails, so the print button turns
    // off and the pane starts with the day window's own failure heading.
    child<QPushButton>(&w, "cmdVyp")->click();
    EXPECT_FALSE(child<QPushButton>(&w, "cmdPrint")->isEnabled());
    EXPECT_TRUE(shown(&w).startsWith(QStringLiteral("Výpočet součtů se nezdařil.\n")));
    EXPECT_TRUE(shown(&w).contains(QStringLiteral("150121_002_AB_1.vyc")));
    EXPECT_TRUE(printer.printed().empty());
}

TEST(frmSoucVycDenTest, ComputeAndPrint) {
    SummariesEnv env(kTexts);
    env.state.sw.gFVycetky = true;
    env.write(QStringLiteral("150121_001_AB_1.vyc"),
              SummariesEnv::records(QStringLiteral("150121"), QStringLiteral("001"), QStringLiteral("AB"),
                                    {SummariesEnv::alfa(50, 1), SummariesEnv::alfa(50, 1)}));
    Printer printer;
    frmSoucVycDen w(env.services(), printer);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Součet výčetek za jeden den"));
    // Printing stays disabled until a computation has succeeded.
    EXPECT_FALSE(child<QPushButton>(&w, "cmdPrint")->isEnabled());
    child<QComboBox>(&w, "cmbStrav")->setCurrentIndex(1);
    child<QPushButton>(&w, "cmdVyp")->click();
    EXPECT_EQ(shown(&w), QStringLiteral("Alfa Stravenka\n"
                                        "Hodnota     Počet              Celkem\n"
                                        "  50,00         1           50,00 Kč\n"
                                        "____________________________________\n"
                                        "Celková částka:             50,00 Kč\n"
                                        "Celkový počet:                 1 ks\n"
                                        "\n"
                                        "\n"
                                        "Celkem za všechny typy stravenek:\n"
                                        "Celková částka:       50,00 Kč\n"
                                        "Celkový počet:            1 ks\n"));
    ASSERT_TRUE(child<QPushButton>(&w, "cmdPrint")->isEnabled());
    child<QPushButton>(&w, "cmdPrint")->click();
    ASSERT_EQ(printer.printed().size(), 1u);
    EXPECT_EQ(env.prompts.texts().last(), QStringLiteral("Tisk součtů proběhl."));
    // Konec accepts the dialog.
    child<QPushButton>(&w, "cmdEnd")->click();
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST(frmOdvodyTest, VerifyDeductAndTheVerifyButton) {
    SummariesEnv env(kTexts);
    env.state.sw.gFVycetky = true;
    env.write(QStringLiteral("150121_001_AB_1.vyc"),
              SummariesEnv::records(QStringLiteral("150121"), QStringLiteral("001"), QStringLiteral("AB"),
                                    {SummariesEnv::alfa(50, 1), SummariesEnv::beta(100, 2)}));
    RecordingShell shell;
    // The hand-over window takes its shell by reference.
    frmOdvody w(env.services(), shell);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Odvody stravenek"));
    auto* spust = child<QPushButton>(&w, "cmdSpust");
    auto* combo = child<QComboBox>(&w, "cmbStrav");
    EXPECT_TRUE(spust->isEnabled());
    // A type chosen from the list, by mouse or by an arrow key, is a click: verification stays on offer.
    chooseFromList(combo, 2);
    EXPECT_TRUE(spust->isEnabled());
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Up);
    ASSERT_EQ(combo->currentIndex(), 1);
    EXPECT_TRUE(spust->isEnabled());
    // A text typed before the first run disables verification.
    typeInto(combo, QStringLiteral("Beta Poukazka"));
    EXPECT_FALSE(spust->isEnabled());
    // The run writes only the typed type's code (one Beta) to tickets.txt and asks the shell to
    // start with tickets.txt and 1.
    child<QPushButton>(&w, "cmdOdvod")->click();
    EXPECT_TRUE(spust->isEnabled());
    EXPECT_EQ(env.bytes(env.folder / "tickets.txt"), (SummariesEnv::beta(100, 2) + QStringLiteral("\r\n")).toLatin1());
    ASSERT_EQ(shell.requests().size(), 1u);
    EXPECT_EQ(shell.requests()[0].arguments, (QStringList{QStringLiteral("tickets.txt"), QStringLiteral("1")}));
    // The all entry's text typed after a run disables it; a type chosen from the list then leaves it so, until
    // the next run.
    typeInto(combo, QStringLiteral("Všechny stravenky"));
    EXPECT_FALSE(spust->isEnabled());
    chooseFromList(combo, 1);
    EXPECT_FALSE(spust->isEnabled());
    child<QPushButton>(&w, "cmdOdvod")->click();
    ASSERT_TRUE(spust->isEnabled());
    // Verification is the third shell request, with tickets.txt alone, after the list was
    // rewritten by the Alfa run.
    spust->click();
    ASSERT_EQ(shell.requests().size(), 3u);
    EXPECT_EQ(shell.requests()[2].arguments, QStringList{QStringLiteral("tickets.txt")});
    EXPECT_EQ(env.bytes(env.folder / "tickets.txt"), (SummariesEnv::alfa(50, 1) + QStringLiteral("\r\n")).toLatin1());
}

TEST(frmOdvodyTest, TheLoadAndTheWriteRunInTheProgressAndACancelWritesAndStartsNothing) {
    SummariesEnv env(kTexts);
    env.state.sw.gFVycetky = true;
    env.write(QStringLiteral("150121_001_AB_1.vyc"),
              SummariesEnv::records(QStringLiteral("150121"), QStringLiteral("001"), QStringLiteral("AB"),
                                    {SummariesEnv::alfa(50, 1), SummariesEnv::beta(100, 2)}));
    const auto tickets = env.folder / "tickets.txt";
    const QByteArray earlier("earlier tickets\r\n");
    ASSERT_TRUE(TextFiles::writeBytes(tickets, earlier).ok());
    // A snapshot of the folder's files, to show that a cancel adds none.
    const QStringList files = filesIn(env.folder);
    RecordingShell shell;
    frmOdvody w(env.services(), shell);
    // Cancelled at the read and at the write step: one cancel prompt, the earlier list kept, no
    // new files and no shell request.
    for (const char* when : {"Načteno", "Zapsáno"}) {
        SCOPED_TRACE(when);
        cancelWhen(&w, QString::fromUtf8(when));
        const size_t before = env.prompts.records().size();
        child<QPushButton>(&w, "cmdOdvod")->click();
        ASSERT_EQ(env.prompts.records().size(), before + 1);
        EXPECT_EQ(env.prompts.records().back().text, Progress::cancelledText());
        EXPECT_EQ(env.bytes(tickets), earlier);
        EXPECT_EQ(filesIn(env.folder), files);
        EXPECT_TRUE(shell.requests().empty());
    }
    // Uncancelled, both codes are written and the shell is asked once.
    child<QPushButton>(&w, "cmdOdvod")->click();
    EXPECT_EQ(env.bytes(tickets),
              (SummariesEnv::alfa(50, 1) + QStringLiteral("\r\n") + SummariesEnv::beta(100, 2) + QStringLiteral("\r\n"))
                  .toLatin1());
    EXPECT_EQ(shell.requests().size(), 1u);
}

} // namespace
