/*
 * Drives the frmPrijemSec dialog through its widgets, found by object name, and checks what it
 * shows, the configuration keys it writes in the Data section, the files it creates and what it
 * passes to the host when a receipt starts. The fixture writes the language texts the expectations
 * compare against and defines five voucher types with an amount field, saved so that the package
 * mode can load them from the definitions. open() builds a fresh window against the shared state,
 * prompts, clock and host, and config() reads a key back with a marker for absence. Questions are
 * answered in advance through prompts.queueAnswer, and a modal child dialog is handled by
 * test::onNextModal. Each test shows how the customer switches in state.sw change the window.
 */
#include "receipt/ui/frmPrijemSec.h"

#include "core/AppState.h"
#include "core/DocumentNumbering.h"
#include "receipt/tests/ReceiptFixture.h"
#include "receipt/ui/tests/TypeKeys.h"
#include "testsupport/GuiTestHelpers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <string_view>

using namespace trv;
using test::child;

namespace {

// Configuration section the dialog reads its folder from and writes last file names, package
// digits and week into.
const QString kSec = QStringLiteral("Data");

class frmPrijemSecTest : public test::ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        // These texts appear verbatim in the expectations below, such as the loading prompt, the
        // error prefix and the two host captions.
        writeLanguageFile(QStringLiteral("[frmPrijemSec]\nStravenky=Stravenky\nNacteniBalicku=Načítám balíky\n"
                                         "NeexCestaKDatum=\"Chyba: \"\nTRVTrid=Třídění\nTRVZpracStrav=Zpracování\n"
                                         "ByloPridano=\"Přidáno \"\nStravenek=\" ks\"\n"));
        // Five types make the default package string five digits long, one per type ("11111").
        for (int i = 0; i < 5; ++i) {
            addType(QStringLiteral("Typ%1 stravenky").arg(i + 1), 6 + i, 0, [](CStrav& t) {
                t.PozCastka = 1;
                t.DelkaCastka = 3;
                t.KoefCastka = 1;
            });
        }
        // The package/week mode loads the month's packages into a collection of its own, from the definitions.
        ASSERT_TRUE(state.gColStrav->UlozINI().ok());
    }

    // The window is shown only when it loaded, so a failed load leaves a hidden window on which
    // tests can still call exec().
    std::unique_ptr<frmPrijemSec> open() {
        auto window = std::make_unique<frmPrijemSec>(state, prompts, clock, host);
        if (window->loaded())
            window->show();
        return window;
    }

    // The "(chybí)" default lets a test tell a key that was never written apart from one written
    // empty.
    QString config(const char* key) const {
        return state.config.CtiKonfig(kSec, QString::fromLatin1(key), QStringLiteral("(chybí)"));
    }
};

} // namespace

// Each case starts from cleared switches and a fresh window, then lists the watched controls that
// are not hidden, in the order of `watched`, so the expected lists follow that order too.
TEST_F(frmPrijemSecTest, TheCustomerSwitchesChooseTheControlsShown) {
    const QStringList watched{
        QStringLiteral("chkSorting"),       QStringLiteral("txtBalik"), QStringLiteral("UpDownBalik"),
        QStringLiteral("cmbTypStravBalik"), QStringLiteral("txtTyden"), QStringLiteral("UpDownTyden"),
        QStringLiteral("Label7"),           QStringLiteral("dtDek"),    QStringLiteral("txtDepo"),
        QStringLiteral("txtIdentObalky"),   QStringLiteral("optBarC")};
    struct Case {
        const char* what;
        std::function<void(CustomerSwitches&)> set;
        QStringList shown;
    };
    // With no switch set, only these two of the watched controls are shown.
    const QStringList none{QStringLiteral("dtDek"), QStringLiteral("optBarC")};
    const std::vector<Case> cases{
        {"none", [](CustomerSwitches&) {}, none},
        {"11 without the date", [](CustomerSwitches& s) { s.gFVycBezData = true; }, {QStringLiteral("optBarC")}},
        {"34 with its label",
         [](CustomerSwitches& s) { s.gFDatumOdvodu = true; },
         {QStringLiteral("Label7"), QStringLiteral("dtDek"), QStringLiteral("optBarC")}},
        {"34 wins over 11",
         [](CustomerSwitches& s) {
             s.gFVycBezData = true;
             s.gFDatumOdvodu = true;
         },
         {QStringLiteral("Label7"), QStringLiteral("dtDek"), QStringLiteral("optBarC")}},
        {"19 package and week",
         [](CustomerSwitches& s) {
             s.gFBalikyTyden = true;
             s.gFVycetky = true;
         },
         {QStringLiteral("txtBalik"), QStringLiteral("UpDownBalik"), QStringLiteral("cmbTypStravBalik"),
          QStringLiteral("txtTyden"), QStringLiteral("UpDownTyden"), QStringLiteral("dtDek"),
          QStringLiteral("optBarC")}},
        {"28 depot",
         [](CustomerSwitches& s) { s.gFDepo = true; },
         {QStringLiteral("txtDepo"), QStringLiteral("txtIdentObalky")}},
        {"33 sorting",
         [](CustomerSwitches& s) { s.gF33 = true; },
         {QStringLiteral("chkSorting"), QStringLiteral("dtDek"), QStringLiteral("optBarC")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.sw = CustomerSwitches();
        c.set(state.sw);
        auto w = open();
        ASSERT_TRUE(w->loaded());
        QStringList shown;
        for (const QString& name : watched) {
            auto* control = w->findChild<QWidget*>(name);
            ASSERT_NE(control, nullptr) << name.toStdString();
            if (!control->isHidden())
                shown.append(name);
        }
        EXPECT_EQ(shown, c.shown);
    }
}

// Two day files and an upper-case summary are written; only the lower-case .txt files are expected
// in the list, the later name first.
TEST_F(frmPrijemSecTest, OpensWithTodayTheKindAndTheDayFilesNewestFirst) {
    writeData(QStringLiteral("241207_123_AB_1.txt"), QStringLiteral("500123\r\n"));
    writeData(QStringLiteral("241208_123_AB_1.txt"), QStringLiteral("500123\r\n"));
    // The nominal summary beside a day file is no day file.
    writeData(QStringLiteral("241208_123_AB_1.TXT"), QStringLiteral("241208_123_AB_1;00001;500\r\n"));
    auto w = open();
    // The proposed file prefix is the fixture clock's day in yymmdd form.
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtSoubor")->text(), QStringLiteral("241209"));
    EXPECT_EQ(child<QComboBox>(w.get(), "cmbTypSeku")->currentText(), QStringLiteral("Stravenky"));
    QStringList files;
    auto* list = child<QListWidget>(w.get(), "listDataS");
    for (int i = 0; i < list->count(); ++i)
        files.append(list->item(i)->text());
    EXPECT_EQ(files, (QStringList{QStringLiteral("241208_123_AB_1.txt"), QStringLiteral("241207_123_AB_1.txt")}));
    EXPECT_EQ(child<QDateEdit>(w.get(), "dtDek")->date(), QDate(2024, 11, 30));
    // Opening the window also sets this state flag.
    EXPECT_TRUE(state.gHlasitMaxVycetku);

    // A start from the window: the entries as typed, the new file named by them.
    child<QLineEdit>(w.get(), "txtSM")->setText(QStringLiteral("007"));
    child<QLineEdit>(w.get(), "txtOperator")->setText(QStringLiteral("Eva"));
    // Accepting creates an empty day file named prefix_SM_operator_order.txt, with order 1 as the
    // default, and hands the same name to the host.
    child<QPushButton>(w.get(), "btnPrijem")->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(readData(QStringLiteral("241209_007_Eva_1.txt")), QString());
    EXPECT_EQ(host.fileName(), QStringLiteral("241209_007_Eva_1.txt"));

    // A second opening in the run proposes the date of the first.
    clock.set(QDateTime(QDate(2024, 12, 10), QTime(8, 0)));
    auto again = open();
    EXPECT_EQ(child<QLineEdit>(again.get(), "txtSoubor")->text(), QStringLiteral("241209"));
}

// Each kind is typed into the editable combo and started with its own order number, then the
// kind's number series is checked by its configuration key.
TEST_F(frmPrijemSecTest, ATypedDocumentKindTakesItsOwnNumberSeries) {
    const struct {
        const char* kind;
        const char* poradi;
        const char* key; // the series the receipt's name is remembered in
    } starts[] = {{"Dobropis", "1", "LastDobr"},
                  {"Uni", "2", "LastUni"},
                  {"uni", "3", "LastFile"}, // a kind is matched exactly, letter case included
                  {"Stravenky", "4", "LastFile"}};
    for (const auto& s : starts) {
        SCOPED_TRACE(s.kind);
        auto w = open();
        auto* kind = child<QComboBox>(w.get(), "cmbTypSeku");
        ASSERT_TRUE(kind->isEditable());
        kind->lineEdit()->clear();
        test::typeKeys(kind->lineEdit(), QString::fromUtf8(s.kind));
        child<QLineEdit>(w.get(), "txtSM")->setText(QStringLiteral("007"));
        child<QLineEdit>(w.get(), "txtOperator")->setText(QStringLiteral("Eva"));
        child<QLineEdit>(w.get(), "txtPoradi")->setText(QString::fromLatin1(s.poradi));
        child<QPushButton>(w.get(), "btnPrijem")->click();
        ASSERT_EQ(w->result(), QDialog::Accepted);
        // The typed text is the kind; the list keeps its one entry.
        EXPECT_EQ(kind->count(), 1);
        const DocumentKind druh = host.startedReceipt().druh;
        EXPECT_EQ(ciselnaRada(druh).key, QString::fromLatin1(s.key));
        // The receipt's name is remembered in its kind's series, as at the end of the receipt.
        ASSERT_TRUE(UlozPosledniSoubor(state, druh, host.fileName()).ok());
        // The stored name is the file name without its .txt extension.
        EXPECT_EQ(config(s.key), QStringLiteral("241209_007_Eva_") + QString::fromLatin1(s.poradi));
    }
    // Later starts in the LastFile series must not overwrite the names already stored in the other
    // two series.
    EXPECT_EQ(config("LastDobr"), QStringLiteral("241209_007_Eva_1"));
    EXPECT_EQ(config("LastUni"), QStringLiteral("241209_007_Eva_2"));
}

// The first Dir value makes the load fail: loaded() is false, exec() rejects at once and the
// prompt shows the error-prefix text followed by the reader's error. A Dir naming a folder that
// does not exist still loads, warns with the full path and leaves the list empty.
TEST_F(frmPrijemSecTest, AMissingFolderKeyOpensNoWindowAndAMissingFolderAnEmptyList) {
    setConfig(kSec, QStringLiteral("Dir"), QStringLiteral("hodnota nenalezena"));
    auto w = open();
    EXPECT_FALSE(w->loaded());
    EXPECT_EQ(w->exec(), QDialog::Rejected);
    EXPECT_EQ(prompts.records().back().text, QStringLiteral("Chyba: Num: 60000, descr: Neexistující sekce nebo klíč."));

    setConfig(kSec, QStringLiteral("Dir"), QStringLiteral("nikde"));
    auto empty = open();
    EXPECT_TRUE(empty->loaded());
    EXPECT_EQ(prompts.records().back().text,
              QStringLiteral("Zvolený datový adresář neexistuje, zkontrolujte cestu k datům!\n") +
                  TextFiles::toQString(folder / "nikde"));
    EXPECT_EQ(child<QListWidget>(empty.get(), "listDataS")->count(), 0);
}

// In package/week mode the package box holds one digit per type. The spinner changes only the
// chosen type's digit and writes the whole string to MaxVycetkaPoslBalik.
TEST_F(frmPrijemSecTest, ThePackageSpinnerStepsOneTypeAndWritesTheConfiguration) {
    state.sw.gFVycetky = true;
    state.sw.gFBalikyTyden = true;
    setConfig(kSec, QStringLiteral("MaxVycetkaDatumBaliku1"), QStringLiteral("241201"));
    auto w = open();
    ASSERT_TRUE(w->loaded());
    // Loading the packages shows the NacteniBalicku text as the first prompt.
    EXPECT_EQ(prompts.records().at(0).text, QStringLiteral("Načítám balíky"));
    auto* balik = child<QLineEdit>(w.get(), "txtBalik");
    auto* spin = child<QSpinBox>(w.get(), "UpDownBalik");
    auto* typ = child<QComboBox>(w.get(), "cmbTypStravBalik");
    EXPECT_EQ(balik->text(), QStringLiteral("11111"));
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtTyden")->text(), QStringLiteral("1"));
    EXPECT_EQ(typ->itemText(1), QStringLiteral("Typ2"));

    // No type chosen: nothing changes.
    spin->stepUp();
    EXPECT_EQ(balik->text(), QStringLiteral("11111"));
    EXPECT_EQ(config("MaxVycetkaPoslBalik"), QStringLiteral("(chybí)"));

    typ->setCurrentIndex(1);
    // activated is emitted by hand because setCurrentIndex does not emit it; only the activated
    // path loads the type's digit into the spinner.
    Q_EMIT typ->activated(1);
    EXPECT_EQ(spin->value(), 1);
    spin->stepUp();
    // Type index 1 is the second digit, so one step up turns "11111" into "12111"; txtBalikSpol
    // then shows the new digit, 2.
    EXPECT_EQ(balik->text(), QStringLiteral("12111"));
    EXPECT_EQ(config("MaxVycetkaPoslBalik"), QStringLiteral("12111"));
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtBalikSpol")->text(), QStringLiteral("2"));
    spin->stepDown();
    EXPECT_EQ(balik->text(), QStringLiteral("11111"));
    EXPECT_EQ(config("MaxVycetkaPoslBalik"), QStringLiteral("11111"));
    ASSERT_TRUE(state.gColStravBalik);
    // Apart from the expected loading message, no prompt may appear.
    EXPECT_TRUE(prompts.unexpected().isEmpty());
}

// The package box holds one digit for every voucher type, also past ten types: a click stores the whole string
// with the digit at its own type, and the day file is named by all of them.
TEST_F(frmPrijemSecTest, EveryVoucherTypeKeepsItsPackageDigitPastTenTypes) {
    // Seven more types bring the count to twelve, so the digit positions go past ten.
    for (int i = 5; i < 12; ++i)
        addType(QStringLiteral("Typ%1 stravenky").arg(i + 1), 6 + i, 0);
    ASSERT_TRUE(state.gColStrav->UlozINI().ok());
    state.sw.gFVycetky = true;
    state.sw.gFBalikyTyden = true;
    setConfig(kSec, QStringLiteral("MaxVycetkaPoslBalik"), QStringLiteral("111111111111"));
    setConfig(kSec, QStringLiteral("MaxVycetkaDatumBaliku1"), QStringLiteral("241201"));
    auto w = open();
    ASSERT_TRUE(w->loaded());
    auto* balik = child<QLineEdit>(w.get(), "txtBalik");
    auto* spin = child<QSpinBox>(w.get(), "UpDownBalik");
    auto* typ = child<QComboBox>(w.get(), "cmbTypStravBalik");
    ASSERT_EQ(typ->count(), 12);
    EXPECT_EQ(balik->text(), QStringLiteral("111111111111"));
    // All of them in sight.
    EXPECT_GT(balik->width(), balik->fontMetrics().horizontalAdvance(balik->text()));

    const struct {
        int type;
        const char* balik;
    } clicks[] = {{11, "111111111112"}, {1, "121111111112"}};
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.type);
        typ->setCurrentIndex(c.type);
        Q_EMIT typ->activated(c.type);
        spin->stepUp();
        EXPECT_EQ(balik->text(), QString::fromLatin1(c.balik));
        EXPECT_EQ(config("MaxVycetkaPoslBalik"), QString::fromLatin1(c.balik));
    }

    child<QLineEdit>(w.get(), "txtSM")->setText(QStringLiteral("007"));
    child<QLineEdit>(w.get(), "txtOperator")->setText(QStringLiteral("Eva"));
    child<QPushButton>(w.get(), "btnPrijem")->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    // The package string is part of the day file's name after the order number.
    EXPECT_EQ(host.fileName(), QStringLiteral("241209_007_Eva_1_121111111112_1.txt"));
    EXPECT_EQ(readData(QStringLiteral("241209_007_Eva_1_121111111112_1.txt")), QString());
}

// From week 8, a step up asks first: No leaves the week, the packages and the spinner unchanged.
// Yes wraps the week to 1, resets every package digit to 1 and writes the fixture day as the date
// of the first package.
TEST_F(frmPrijemSecTest, TheWeekSpinnerAsksUpwardsWrapsAfterEightAndResetsThePackages) {
    state.sw.gFVycetky = true;
    state.sw.gFBalikyTyden = true;
    setConfig(kSec, QStringLiteral("MaxVycetkaPoslBalik"), QStringLiteral("23456"));
    setConfig(kSec, QStringLiteral("MaxVycetkaDatumBaliku1"), QStringLiteral("241201"));
    setConfig(kSec, QStringLiteral("MaxVycetkaTyden"), QStringLiteral("8"));
    auto w = open();
    auto* spin = child<QSpinBox>(w.get(), "UpDownTyden");
    auto* tyden = child<QLineEdit>(w.get(), "txtTyden");
    EXPECT_EQ(spin->value(), 8);

    prompts.queueAnswer(Prompts::Answer::No);
    spin->stepUp();
    EXPECT_EQ(tyden->text(), QStringLiteral("8"));
    EXPECT_EQ(config("MaxVycetkaTyden"), QStringLiteral("8"));
    EXPECT_EQ(config("MaxVycetkaPoslBalik"), QStringLiteral("23456"));
    EXPECT_EQ(spin->value(), 8);

    prompts.queueAnswer(Prompts::Answer::Yes);
    spin->stepUp();
    // The question about resetting the packages must be the prompt shown for the Yes step.
    EXPECT_EQ(prompts.records().back().text, QStringLiteral("Opravdu chcete změnit týden a tím nulovat balíky?"));
    EXPECT_EQ(tyden->text(), QStringLiteral("1"));
    EXPECT_EQ(spin->value(), 1);
    EXPECT_EQ(config("MaxVycetkaTyden"), QStringLiteral("1"));
    EXPECT_EQ(config("MaxVycetkaPoslBalik"), QStringLiteral("11111"));
    EXPECT_EQ(config("MaxVycetkaDatumBaliku1"), QStringLiteral("241209"));
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtBalik")->text(), QStringLiteral("11111"));

    // Down asks nothing and resets at once.
    prompts.queueAnswer(Prompts::Answer::Yes);
    prompts.queueAnswer(Prompts::Answer::Yes);
    spin->stepUp();
    spin->stepUp();
    EXPECT_EQ(tyden->text(), QStringLiteral("3"));
    // Packages are set to a non-default value first, so the step down can be seen resetting them
    // without a question.
    setConfig(kSec, QStringLiteral("MaxVycetkaPoslBalik"), QStringLiteral("33333"));
    const size_t asked = prompts.records().size();
    spin->stepDown();
    EXPECT_EQ(prompts.records().size(), asked);
    EXPECT_EQ(tyden->text(), QStringLiteral("2"));
    EXPECT_EQ(config("MaxVycetkaTyden"), QStringLiteral("2"));
    EXPECT_EQ(config("MaxVycetkaPoslBalik"), QStringLiteral("11111"));
    // The loaded package collection is emptied along with the reset.
    EXPECT_EQ(state.gColStravBalik->kodyVsechTypu().size(), 0);
    EXPECT_TRUE(prompts.allAnswersUsed());
}

// A click whose change cannot be written changes nothing: the boxes and both spinners show the week and the packages
// in force, and the next click starts from there.
TEST_F(frmPrijemSecTest, ASpinnerClickThatCannotBeWrittenShowsWhatIsInForce) {
    // Week 3 and type index 1 (digit 3 of "23456") are the values in force before writes start
    // failing.
    state.sw.gFVycetky = true;
    state.sw.gFBalikyTyden = true;
    setConfig(kSec, QStringLiteral("MaxVycetkaPoslBalik"), QStringLiteral("23456"));
    setConfig(kSec, QStringLiteral("MaxVycetkaDatumBaliku1"), QStringLiteral("241201"));
    setConfig(kSec, QStringLiteral("MaxVycetkaTyden"), QStringLiteral("3"));
    auto w = open();
    ASSERT_TRUE(w->loaded());
    auto* tydenSpin = child<QSpinBox>(w.get(), "UpDownTyden");
    auto* balikSpin = child<QSpinBox>(w.get(), "UpDownBalik");
    auto* typ = child<QComboBox>(w.get(), "cmbTypStravBalik");
    typ->setCurrentIndex(1);
    Q_EMIT typ->activated(1);
    ASSERT_EQ(balikSpin->value(), 3);

    const std::filesystem::path file = state.config.gIniSoubor();
    // Pointing the configuration at a file in a folder that does not exist makes every write fail.
    state.config.setIniFile(folder / "odpojeny-disk" / "TRV7300.ini");
    const struct {
        const char* click;
        std::function<void()> run;
    } clicks[] = {
        {"week up",
         [&] {
             // Week up needs a Yes before it tries to write, so the failure comes from the write
             // and not from the question.
             prompts.queueAnswer(Prompts::Answer::Yes);
             tydenSpin->stepUp();
         }},
        {"week down", [&] { tydenSpin->stepDown(); }},
        {"package up", [&] { balikSpin->stepUp(); }},
        {"package down", [&] { balikSpin->stepDown(); }},
    };
    for (const auto& c : clicks) {
        SCOPED_TRACE(c.click);
        const size_t told = prompts.records().size();
        c.run();
        // Each failed click must show at least one new prompt, the last with the critical icon,
        // and leave both boxes, txtBalikSpol and both spinners at the values in force.
        ASSERT_GT(prompts.records().size(), told);
        EXPECT_EQ(prompts.records().back().icon, Prompts::Icon::Critical);
        EXPECT_EQ(child<QLineEdit>(w.get(), "txtTyden")->text(), QStringLiteral("3"));
        EXPECT_EQ(tydenSpin->value(), 3);
        EXPECT_EQ(child<QLineEdit>(w.get(), "txtBalik")->text(), QStringLiteral("23456"));
        EXPECT_EQ(child<QLineEdit>(w.get(), "txtBalikSpol")->text(), QStringLiteral("3"));
        EXPECT_EQ(balikSpin->value(), 3);
    }

    // Written again, a click down starts from the week in force.
    state.config.setIniFile(file);
    tydenSpin->stepDown();
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtTyden")->text(), QStringLiteral("2"));
    EXPECT_EQ(config("MaxVycetkaTyden"), QStringLiteral("2"));
    EXPECT_TRUE(prompts.allAnswersUsed());
}

// With the sorting switch the box starts checked and every listed entry is disabled. Unchecking
// enables all of them and switches the host caption to the TRVZpracStrav text; checking again
// restores the TRVTrid caption.
TEST_F(frmPrijemSecTest, SortingModeDisablesTheEntriesUntilTheBoxIsUnchecked) {
    const char* const entries[] = {"lblTypSeku", "cmbTypSeku",     "optNovy",        "txtSoubor",        "Label1",
                                   "txtSM",      "txtOperator",    "txtPoradi",      "txtBalik",         "txtTyden",
                                   "dtDek",      "txtIdentObalky", "lblNastavBalik", "cmbTypStravBalik", "txtBalikSpol",
                                   "txtDepo",    "optBarC",        "optPrid",        "listDataS",        "Label4",
                                   "Label6",     "Label7"};
    const auto enabled = [&entries](QWidget* w) {
        QStringList names;
        for (const char* name : entries) {
            if (child<QWidget>(w, name)->isEnabled())
                names.append(QString::fromLatin1(name));
        }
        return names;
    };
    state.sw.gF33 = true;
    auto w = open();
    auto* box = child<QCheckBox>(w.get(), "chkSorting");
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(enabled(w.get()), QStringList());
    box->click();
    EXPECT_EQ(host.caption(), QStringLiteral("Zpracování"));
    EXPECT_EQ(enabled(w.get()).size(), std::size(entries));
    box->click();
    EXPECT_EQ(host.caption(), QStringLiteral("Třídění"));

    // Starting while in sorting mode is accepted and begins a sorting receipt with no day file.
    child<QPushButton>(w.get(), "btnPrijem")->click();
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_TRUE(host.receiving());
    EXPECT_TRUE(host.startedReceipt().gTrideni());
    EXPECT_TRUE(host.fileName().isEmpty());
}

// In customer mode opening the window opens the customer dialog. The missing table is declined,
// the customer's number is typed and selected, and it becomes the SM entry and the state's chosen
// customer.
TEST_F(frmPrijemSecTest, CustomerModeTakesTheChosenCustomersNumberAsTheSm) {
    state.sw.gFZakaznik = true;
    prompts.queueAnswer(Prompts::Answer::No); // no customer table yet: not created
    test::onNextModal([](QWidget* customers) {
        child<QLineEdit>(customers, "txtCislo")->setText(QStringLiteral("0815"));
        child<QPushButton>(customers, "cmbVyber")->click();
    });
    auto w = open();
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtSM")->text(), QStringLiteral("0815"));
    // In this mode the file prefix carries a four-digit year.
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtSoubor")->text(), QStringLiteral("20241209"));
    EXPECT_EQ(state.gZakaznik.gZakCislo, QStringLiteral("0815"));
}

// In depot mode the depot and operator come from the configuration. The start button is not the
// default, so Enter in the SM box moves to the envelope box and Enter there starts the receipt.
TEST_F(frmPrijemSecTest, DepotModeStartsWithEnterInTheEnvelopeBox) {
    state.sw.gFDepo = true;
    setConfig(kSec, QStringLiteral("Depo"), QStringLiteral("D07"));
    setConfig(kSec, QStringLiteral("Operator"), QStringLiteral("Eva"));
    auto w = open();
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtDepo")->text(), QStringLiteral("D07"));
    EXPECT_EQ(child<QLineEdit>(w.get(), "txtOperator")->text(), QStringLiteral("Eva"));
    EXPECT_FALSE(child<QPushButton>(w.get(), "btnPrijem")->isDefault());
    w->activateWindow();
    // Key clicks only move focus in an active window, so the test waits for activation first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    auto* sm = child<QLineEdit>(w.get(), "txtSM");
    sm->setFocus();
    sm->setText(QStringLiteral("123"));
    QTest::keyClick(sm, Qt::Key_Return);
    auto* obalka = child<QLineEdit>(w.get(), "txtIdentObalky");
    EXPECT_EQ(QApplication::focusWidget(), obalka);
    obalka->setText(QStringLiteral("OB-1"));
    QTest::keyClick(obalka, Qt::Key_Return);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(host.startedReceipt().gDepo, QStringLiteral("D07"));
    EXPECT_EQ(host.startedReceipt().gIdentObalky, QStringLiteral("OB-1"));
    // The SM entry becomes the receipt's gIdentFA, and the file name uses it in place of the SM.
    EXPECT_EQ(host.startedReceipt().gIdentFA, QStringLiteral("123"));
    EXPECT_EQ(host.fileName(), QStringLiteral("241209_123_Eva_1.txt"));
}

// The hand-over date box takes a date typed over its text key by key, as the period windows' date boxes do, and
// refuses a text that is no date, keeping the date proposed.
TEST_F(frmPrijemSecTest, TheHandOverDateTakesADateTypedOverItsText) {
    // Each typed text gets a fresh window: the date text is selected with Ctrl+A, typed over key
    // by key and committed by moving focus to txtSM.
    state.sw.gFDatumOdvodu = true;
    for (const char* typed : {"32.12.2025", "1.12.2025"}) {
        SCOPED_TRACE(typed);
        auto w = open();
        auto* date = child<QDateEdit>(w.get(), "dtDek");
        const QDate proposed = date->date();
        QApplication::setActiveWindow(w.get());
        date->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(date, Qt::Key_A, Qt::ControlModifier);
        for (const char key : std::string_view(typed))
            QTest::keyClick(date, key);
        child<QLineEdit>(w.get(), "txtSM")->setFocus();
        // Of the two inputs only the one with day 32 starts with '3', and it is the one to be
        // refused.
        const bool refused = QString::fromLatin1(typed).startsWith(u'3');
        EXPECT_EQ(date->date(), refused ? proposed : QDate(2025, 12, 1));
        // A refused text keeps the proposed date and shows a prompt quoting the typed text.
        if (refused) {
            ASSERT_FALSE(prompts.records().empty());
            EXPECT_TRUE(
                prompts.records().back().text.startsWith(QStringLiteral("dtDek: „32.12.2025“ není platné datum")))
                << prompts.records().back().text.toStdString();
            continue;
        }
        child<QLineEdit>(w.get(), "txtSM")->setText(QStringLiteral("007"));
        child<QLineEdit>(w.get(), "txtOperator")->setText(QStringLiteral("Eva"));
        child<QPushButton>(w.get(), "btnPrijem")->click();
        ASSERT_EQ(w->result(), QDialog::Accepted);
        // A valid typed date reaches the started receipt as its hand-over date.
        EXPECT_EQ(host.startedReceipt().gDatumOdvodu, QDate(2025, 12, 1));
    }
}
