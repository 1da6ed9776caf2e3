#define CLOSING_LANGUAGE_FILE TRV_TEST_DATA "/../../../tests/data/langCS.ini"
#include "closing/tests/ClosingFixture.h"

#include "closing/ui/frmUkonceniPr.h"
#include "platform/DbfTable.h"
#include "platform/ProfileFile.h"
#include "platform/TextCodec.h"
#include "platform/ui/PrintRenderer.h"
#include "testsupport/GuiTestHelpers.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextDocument>
#include <QtMath>

#include <shapefil.h>

#include <map>

using namespace trv;
using namespace trv::test;

namespace {

class frmUkonceniPrTest : public ::testing::Test {
protected:
    std::unique_ptr<frmUkonceniPr> window() {
        ClosingHooks hooks;
        hooks.vycistiPrijem = [this] { ++m_cleared; };
        return std::make_unique<frmUkonceniPr>(env.state, env.receipt, env.prompts, env.clock, env.printer, hooks);
    }
    // Opens the window on the day data file, lets `act` work the open window and waits until it is closed.
    void open(frmUkonceniPr& w, const std::filesystem::path& dayFile, std::function<void(QWidget*)> act) {
        onNextModal(std::move(act));
        w.Otevri(dayFile);
    }

    ClosingEnv env;
    int m_cleared = 0;
    std::filesystem::path dayFile = env.dataFile(QStringLiteral("260314007_2.txt"));
};

} // namespace

TEST_F(frmUkonceniPrTest, CashDeskReceiptIsShownCleanedAndSaved) {
    env.state.gAutoDupl = QStringLiteral("True");
    auto w = window();
    QString statement;
    QStringList companies;
    open(*w, dayFile, [&](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Ukončení příjmu"));
        EXPECT_EQ(child<QLabel>(modal, "lblEdit")->text(), TextFiles::toQString(dayFile));
        // The NOREAD count is taken before the removal of the load.
        EXPECT_EQ(child<QLabel>(modal, "lblPocNR")->text(), QStringLiteral("2"));
        EXPECT_EQ(child<QStatusBar>(modal, "staBar")->currentMessage(),
                  QStringLiteral("Odstraněno 4 položek NOREAD a duplicit."));
        EXPECT_EQ(child<QGroupBox>(modal, "Frame3")->title(), QStringLiteral("Přehled součtů poukázek"));
        EXPECT_TRUE(child<QPushButton>(modal, "cmbTiskVyc")->isHidden());
        EXPECT_FALSE(child<QPushButton>(modal, "btnAS400")->isEnabled());
        EXPECT_FALSE(child<QPushButton>(modal, "btnHlVse")->isEnabled()); // no duplicate search window here
        auto* combo = child<QComboBox>(modal, "cmbStrav");
        for (int i = 0; i < combo->count(); ++i)
            companies.append(combo->itemText(i));
        combo->setCurrentIndex(2);
        statement = child<QPlainTextEdit>(modal, "rtbTextSouc")->toPlainText();
        child<QPushButton>(modal, "btnUloz")->click();
    });

    EXPECT_EQ(w->konec(), frmUkonceniPr::Konec::Ulozeno);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(m_cleared, 1);
    EXPECT_EQ(companies, (QStringList{QStringLiteral("Všechny společnosti"), QStringLiteral("Cheque Dejeuner"),
                                      QStringLiteral("Sodexo Pass"), QStringLiteral("Ticket Restaurant Card")}));
    EXPECT_TRUE(statement.startsWith(QStringLiteral("Společnost           Počet             Částka\n") +
                                     QString(47, u'_') +
                                     QStringLiteral("\nSodexo Pass       :      3 ks       205,50 Kč\n")));
    // The cleaned receipt is what was saved.
    EXPECT_EQ(env.bytes(dayFile), env.stored(QStringLiteral("0123456789010005500001\r\n0987654321090010000002\r\n"
                                                            "0555555555550005500003\r\n1234561000\r\n1234570555\r\n"
                                                            "1234580500\r\n")));
    auto table = DbfTable::open(env.folder / "export" / "exp_data.dbf", DbfTable::Access::ReadOnly);
    ASSERT_TRUE(table.ok());
    EXPECT_EQ(table.value().readAll().value().at(0).number(u"hodn_CHe"), Currency::fromInt(210));
    EXPECT_EQ(env.prompts.texts().last(),
              QStringLiteral("Soubor ") + TextFiles::toQString(dayFile) + QStringLiteral(" byl uložen."));
}

TEST_F(frmUkonceniPrTest, StatementModeSaveWritesTheStatementFile) {
    env.state.sw.gFVycetky = true;
    const auto smFile = env.dataFile(QStringLiteral("260314_042_Novak_1.txt"));
    auto w = window();
    open(*w, smFile, [](QWidget* modal) { child<QPushButton>(modal, "btnUloz")->click(); });
    EXPECT_EQ(w->konec(), frmUkonceniPr::Konec::Ulozeno);
    EXPECT_TRUE(
        env.bytes(env.dataFile(QStringLiteral("260314_042_Novak_1.vyc")))
            .startsWith(env.stored(QStringLiteral("260316;260314;042;1;0123456789010005500001;55,00;Novák\r\n"))));
    EXPECT_FALSE(TextFiles::exists(env.folder / "export" / "exp_data.dbf"));
}

TEST_F(frmUkonceniPrTest, AFailedSaveKeepsTheWindowOpenAndClaimsNothing) {
    ASSERT_TRUE(TextFiles::writeAll(dayFile, QStringLiteral("puvodni\r\n")).ok());
    std::filesystem::permissions(dayFile, std::filesystem::perms::owner_read);
    auto w = window();
    bool stillOpen = false;
    env.prompts.queueAnswer(Prompts::Answer::No); // Storno confirmed
    open(*w, dayFile, [&](QWidget* modal) {
        child<QPushButton>(modal, "btnUloz")->click();
        stillOpen = modal->isVisible();
        child<QPushButton>(modal, "btnVen")->click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(env.bytes(dayFile), QByteArray("puvodni\r\n"));
    for (const QString& text : env.prompts.texts())
        EXPECT_FALSE(text.contains(QStringLiteral("byl uložen"))) << text.toStdString();
}

TEST_F(frmUkonceniPrTest, StornoDeletesANewFileAndKeepsAnAppendedOne) {
    for (const bool createdNew : {true, false}) {
        SCOPED_TRACE(createdNew);
        ASSERT_TRUE(TextFiles::writeAll(dayFile, QStringLiteral("0123456789010005500001\r\n")).ok());
        env.receipt.vytvorenNovy = createdNew;
        auto w = window();
        env.prompts.queueAnswer(Prompts::Answer::No); // Storno confirmed
        open(*w, dayFile, [](QWidget* modal) { child<QPushButton>(modal, "btnVen")->click(); });
        EXPECT_EQ(w->konec(), frmUkonceniPr::Konec::Storno);
        EXPECT_EQ(TextFiles::exists(dayFile), !createdNew);
    }
    // Each receipt left steps the document number back.
    EXPECT_EQ(env.state.config.CtiKonfig(QStringLiteral("Data"), QStringLiteral("LastFile"), QString()),
              QStringLiteral("260314001_0003"));
    EXPECT_EQ(m_cleared, 2);
}

TEST_F(frmUkonceniPrTest, TheCloseBoxSavesAndDeletesNothing) {
    ASSERT_TRUE(TextFiles::writeAll(dayFile, QStringLiteral("x\r\n")).ok());
    env.receipt.vytvorenNovy = true;
    auto w = window();
    env.prompts.queueAnswer(Prompts::Answer::No); // leaving confirmed
    open(*w, dayFile, [](QWidget* modal) { modal->close(); });
    EXPECT_EQ(w->konec(), frmUkonceniPr::Konec::Zavreno);
    EXPECT_EQ(env.bytes(dayFile), QByteArray("x\r\n"));
    EXPECT_EQ(m_cleared, 0); // the receipt keeps running
}

TEST_F(frmUkonceniPrTest, PrintsTheStatementOfTheChosenCompany) {
    auto w = window();
    env.prompts.queueAnswer(Prompts::Answer::No); // leaving confirmed
    open(*w, dayFile, [](QWidget* modal) {
        child<QComboBox>(modal, "cmbStrav")->setCurrentIndex(1);
        child<QPushButton>(modal, "btnTiskSou")->click();
        modal->close();
    });
    ASSERT_EQ(env.printer.printed().size(), 1u);
    const QStringList lines = env.printer.printed()[0].textLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("          Cheque Dejeuner")));
    EXPECT_FALSE(lines.contains(QStringLiteral("          Sodexo Pass")));
    EXPECT_EQ(env.prompts.texts().first(), QStringLiteral("Tisk součtů proběhl."));
    EXPECT_EQ(env.prompts.records().size(), 2u); // and the question before leaving
}

TEST_F(frmUkonceniPrTest, As400ModeFailureKeepsTheReceiptOpenUntilTheExportSucceeds) {
    env.state.gAS400 = true;
    ASSERT_TRUE(TextFiles::writeAll(env.folder / "as400-file", QStringLiteral("x")).ok());
    env.state.gDirAS400 = env.folder / "as400-file";
    auto w = window();
    bool openAfterFailure = false;
    open(*w, dayFile, [&](QWidget* modal) {
        EXPECT_FALSE(child<QPushButton>(modal, "btnUloz")->isEnabled());
        auto* as400 = child<QPushButton>(modal, "btnAS400");
        EXPECT_TRUE(as400->isEnabled());
        as400->click();
        openAfterFailure = modal->isVisible();
        env.state.gDirAS400 = env.folder / "as400";
        as400->click();
    });
    EXPECT_TRUE(openAfterFailure);
    EXPECT_EQ(w->konec(), frmUkonceniPr::Konec::As400);
    ASSERT_EQ(env.prompts.records().size(), 1u);
    EXPECT_EQ(env.prompts.records()[0].icon, Prompts::Icon::Critical);
    EXPECT_TRUE(env.prompts.records()[0].text.startsWith(
        QStringLiteral("Export pro AS400 se nezdařil, příjem zůstává otevřený.\r\ndescr: ")));
    EXPECT_TRUE(TextFiles::exists(env.folder / "as400" / "260314007_2.400"));
    EXPECT_TRUE(TextFiles::exists(env.dataFile(QStringLiteral("260314007_2.TXT"))));
}

TEST_F(frmUkonceniPrTest, CustomerModeSavesAndPrintsEveryCompany) {
    env.state.sw.gFZakaznik = true;
    auto w = window();
    open(*w, dayFile, [](QWidget* modal) {
        EXPECT_TRUE(child<QPushButton>(modal, "btnUloz")->isHidden());
        EXPECT_TRUE(child<QPushButton>(modal, "btnTiskSou")->isHidden());
        EXPECT_TRUE(child<QGroupBox>(modal, "Frame2")->isHidden());
        child<QPushButton>(modal, "cmbTiskVyc")->click();
    });
    EXPECT_EQ(w->konec(), frmUkonceniPr::Konec::Vytisteno);
    EXPECT_EQ(env.printer.printed().size(), 2u);
    EXPECT_TRUE(TextFiles::exists(dayFile));
    EXPECT_EQ(env.prompts.texts().last(), QStringLiteral("Tisk součtů proběhl."));
}

// The window closes the receipt as the kind of receipt it is, whatever working mode has been chosen since: a safe bag
// has its list written at load and "Zavřít" ends it, removing nothing and giving back no document number; a day-file
// receipt is saved with "Ulož" and writes no list.
TEST_F(frmUkonceniPrTest, TheReceiptIsClosedAsItsOwnKindWhateverTheModeNow) {
    for (const bool safeBag : {true, false}) {
        SCOPED_TRACE(safeBag);
        ClosingEnv here;
        ASSERT_TRUE(
            TextFiles::writeAll(here.dataFile(QStringLiteral("260314007_2.txt")), QStringLiteral("x\r\n")).ok());
        const std::filesystem::path file = here.dataFile(QStringLiteral("260314007_2.txt"));
        here.receipt.vytvorenNovy = true;
        here.receipt.rezim = safeBag ? PracovniRezim::SafeBag : PracovniRezim::Pokladni;
        here.state.gSafeBag = !safeBag; // the mode chosen since for the next receipt
        frmUkonceniPr w(here.state, here.receipt, here.prompts, here.clock, here.printer);
        bool saveEnabled = false;
        QString leave;
        bool periodSummaryShown = false;
        bool periodSummaryEnabled = false;
        onNextModal([&](QWidget* modal) {
            saveEnabled = child<QPushButton>(modal, "btnUloz")->isEnabled();
            leave = child<QPushButton>(modal, "btnVen")->text();
            periodSummaryShown = !child<QPushButton>(modal, "cmdExportSpol")->isHidden();
            periodSummaryEnabled = child<QPushButton>(modal, "cmdExportSpol")->isEnabled();
            child<QPushButton>(modal, safeBag ? "btnVen" : "btnUloz")->click();
            // A window that asks instead of closing fails below rather than waiting for an answer.
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->done(QDialog::Rejected);
        });
        w.Otevri(file);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(saveEnabled, !safeBag);
        EXPECT_EQ(leave, safeBag ? QStringLiteral("Zavřít") : QStringLiteral("Storno"));
        EXPECT_EQ(periodSummaryShown, safeBag);
        EXPECT_FALSE(periodSummaryEnabled); // the period summary window is not part of this window's test
        EXPECT_EQ(TextFiles::exists(here.folder / "sfb" / "260314164530.sfb"), safeBag);
        if (safeBag) {
            EXPECT_EQ(here.bytes(here.folder / "sfb" / "260314164530.sfb").count('\n'), 10);
            EXPECT_EQ(w.konec(), frmUkonceniPr::Konec::Zavreno);
            EXPECT_EQ(here.bytes(file), QByteArray("x\r\n"));
        } else {
            EXPECT_EQ(w.konec(), frmUkonceniPr::Konec::Ulozeno);
            EXPECT_EQ(here.bytes(file).count('\n'), 10);
        }
        EXPECT_EQ(here.state.config.CtiKonfig(QStringLiteral("Data"), QStringLiteral("LastFile"), QString()),
                  QStringLiteral("260314001_0005"));
    }
}

// A safe-bag receipt is saved as the list written at load, and the period counts that list as it stands: no button
// of the window parts the codes on the screen from it, each says which file holds the receipt, and no way of leaving
// calls the receipt unsaved or asks anything.
TEST_F(frmUkonceniPrTest, ASafeBagListWrittenAtLoadIsTheReceiptThatNoButtonChanges) {
    struct Case {
        const char* button;
        const char* leaving;
        std::function<void(QWidget*)> leave;
    };
    const std::vector<Case> cases = {
        {"btnSmazObs", "Escape", [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); }},
        {"btnNoRead", "close box", [](QWidget* modal) { modal->close(); }},
        {"btnHlTady", "Zavřít", [](QWidget* modal) { child<QPushButton>(modal, "btnVen")->click(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + ", then " + c.leaving);
        ClosingEnv here;
        here.receipt.rezim = PracovniRezim::SafeBag;
        // The buttons remove NOREAD readings and repeated codes, the load does not: the list holds all ten readings.
        here.state.gAutoDupl = QStringLiteral("true");
        // Should the window ask before going on, the operator goes on, as at the desk.
        here.prompts.queueAnswer(Prompts::Answer::No);
        const std::filesystem::path list = here.folder / "sfb" / "260314164530.sfb";
        const QString listName = TextFiles::toQString(list);
        frmUkonceniPr w(here.state, here.receipt, here.prompts, here.clock, here.printer);
        QByteArray writtenAtOpen;
        QString shownAtOpen;
        QString shownAfter;
        QString buttonTip;
        QString leaveTip;
        bool openAfterLeaving = true;
        onNextModal([&](QWidget* modal) {
            writtenAtOpen = here.bytes(list);
            auto* statement = child<QPlainTextEdit>(modal, "rtbTextSouc");
            shownAtOpen = statement->toPlainText();
            auto* button = child<QPushButton>(modal, c.button);
            buttonTip = button->toolTip();
            leaveTip = child<QPushButton>(modal, "btnVen")->toolTip();
            button->click();
            // The statement drawn again from the codes the receipt holds now.
            auto* companies = child<QComboBox>(modal, "cmbStrav");
            companies->setCurrentIndex(1);
            companies->setCurrentIndex(0);
            shownAfter = statement->toPlainText();
            c.leave(modal);
            openAfterLeaving = modal->isVisible();
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->done(QDialog::Rejected);
        });
        w.Otevri(here.folder / "SafeBag_260314164000.kody");

        EXPECT_EQ(writtenAtOpen.count('\n'), 10);
        EXPECT_EQ(here.bytes(list), writtenAtOpen);
        const QStringList listed =
            decodeAs(writtenAtOpen, TextEncoding::Windows1250).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        EXPECT_EQ(here.codesOf(here.che) + here.codesOf(here.sod) + here.codesOf(here.tic), listed);
        EXPECT_EQ(shownAfter, shownAtOpen);
        EXPECT_EQ(buttonTip, QStringLiteral("Příjem je uložen seznamem SafeBag v souboru ") + listName +
                                 QStringLiteral("; jeho kódy už nelze měnit."));
        EXPECT_EQ(leaveTip,
                  QStringLiteral("Zavře toto okno. Příjem je uložen seznamem SafeBag v souboru ") + listName + u'.');
        for (const QString& text : here.prompts.texts()) {
            EXPECT_FALSE(text.contains(QStringLiteral("není uložen"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("Neuložených"))) << text.toStdString();
        }
        EXPECT_TRUE(here.prompts.records().empty());
        EXPECT_FALSE(openAfterLeaving);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(w.konec(), frmUkonceniPr::Konec::Zavreno);
    }
}

// Once the list is written at load, nothing saves a safe-bag receipt again: the receipt's own file went with the list,
// and a save would write it back into the program folder with an export named after it and the day totals, an AS400
// export its files. With switch 27 "Tisk výčetek" only prints every company's statement; with AS400 "Ulož pro AS400"
// is off and says why. Either way the list is the only file the window writes.
TEST_F(frmUkonceniPrTest, ASafeBagListWrittenAtLoadIsNeverSavedAgain) {
    for (const bool customer : {true, false}) {
        SCOPED_TRACE(customer ? "switch 27" : "AS400");
        ClosingEnv here;
        here.receipt.rezim = PracovniRezim::SafeBag;
        here.state.sw.gFZakaznik = customer;
        here.state.gAS400 = !customer;
        // The receipt's own file, which the main window removes once the list is written.
        const std::filesystem::path own = here.folder / "SafeBag_260314164000.kody";
        ASSERT_TRUE(TextFiles::writeAll(own, ClosingEnv::kChe55a + QStringLiteral("\r\n")).ok());
        ClosingHooks hooks;
        hooks.seznamSafeBagZapsan = [&] { (void)TextFiles::remove(own); };
        const auto files = [&] {
            QStringList names;
            for (const auto& entry : std::filesystem::recursive_directory_iterator(here.folder))
                if (entry.is_regular_file())
                    names << TextFiles::toQString(std::filesystem::relative(entry.path(), here.folder));
            names.sort();
            return names;
        };
        QStringList before = files();
        before.removeOne(QStringLiteral("SafeBag_260314164000.kody"));
        before << QStringLiteral("sfb/260314164530.sfb");
        before.sort();

        frmUkonceniPr w(here.state, here.receipt, here.prompts, here.clock, here.printer, hooks);
        QString as400Tip;
        bool as400Enabled = true;
        onNextModal([&](QWidget* modal) {
            auto* as400 = child<QPushButton>(modal, "btnAS400");
            as400Enabled = as400->isEnabled();
            as400Tip = as400->toolTip();
            if (customer) {
                EXPECT_EQ(child<QPushButton>(modal, "cmbTiskVyc")->toolTip(),
                          QStringLiteral("Příjem je uložen seznamem SafeBag v souboru ") +
                              TextFiles::toQString(here.folder / "sfb" / "260314164530.sfb") +
                              QStringLiteral("; Tisk výčetek je jen vytiskne."));
                child<QPushButton>(modal, "cmbTiskVyc")->click();
            } else {
                QTest::keyClick(modal, Qt::Key_Return);
                as400->click();
                child<QPushButton>(modal, "btnVen")->click();
            }
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->done(QDialog::Rejected);
        });
        w.Otevri(own);

        EXPECT_EQ(files(), before);
        EXPECT_FALSE(as400Enabled);
        EXPECT_EQ(as400Tip, QStringLiteral("Příjem je uložen seznamem SafeBag v souboru ") +
                                TextFiles::toQString(here.folder / "sfb" / "260314164530.sfb") +
                                QStringLiteral("; znovu se už neukládá."));
        EXPECT_EQ(here.printer.printed().size(), customer ? 2u : 0u);
        EXPECT_EQ(here.prompts.texts(),
                  customer ? QStringList{QStringLiteral("Tisk součtů proběhl.")} : QStringList{});
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
}

// In a safe bag the load writes the list and the save is off: Enter presses a button that is on, printing the
// statements where that is offered (switch 27), else leaving the window; never a button that does nothing.
TEST_F(frmUkonceniPrTest, EnterInASafeBagPressesAButtonThatIsOn) {
    const struct {
        const char* mode;
        bool customer;
        bool as400;
        QString pressed;
    } cases[] = {
        {"plain", false, false, QStringLiteral("btnVen")},
        {"AS400", false, true, QStringLiteral("btnVen")},
        {"switch 27", true, false, QStringLiteral("cmbTiskVyc")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ClosingEnv here;
        here.receipt.rezim = PracovniRezim::SafeBag;
        here.state.sw.gFZakaznik = c.customer;
        here.state.gAS400 = c.as400;
        frmUkonceniPr w(here.state, here.receipt, here.prompts, here.clock, here.printer);
        QStringList defaults;
        bool closedByEnter = false;
        onNextModal([&](QWidget* modal) {
            for (const QPushButton* b : modal->findChildren<QPushButton*>())
                if (b->isDefault())
                    defaults << b->objectName();
            QTest::keyClick(modal, Qt::Key_Return);
            closedByEnter = !modal->isVisible();
            if (modal->isVisible())
                static_cast<QDialog*>(modal)->done(QDialog::Rejected);
        });
        w.Otevri(here.folder / "SafeBag_260314164000.kody");

        EXPECT_EQ(defaults, QStringList{c.pressed});
        EXPECT_TRUE(closedByEnter);
        EXPECT_EQ(w.result(), QDialog::Accepted);
        EXPECT_EQ(here.printer.printed().size(), c.customer ? 2u : 0u);
        EXPECT_TRUE(TextFiles::exists(here.folder / "sfb" / "260314164530.sfb"));
    }
}

TEST_F(frmUkonceniPrTest, SortingModeLoadsWithoutShowing) {
    env.receipt.start = Receipt::Start::Sorting;
    env.receipt.rezim = PracovniRezim::SafeBag;
    auto w = window();
    w->Otevri(dayFile); // returns at once: nothing modal to answer
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->konec(), frmUkonceniPr::Konec::Otevreno);
    EXPECT_TRUE(TextFiles::exists(env.folder / "sfb" / "260314164530.sfb"));
}

// With product groups every load draws the group statement, also the load that shows the window a sorting-mode end
// left loaded and hidden; a company chosen in the list is drawn per company.
TEST_F(frmUkonceniPrTest, EveryLoadDrawsTheGroupStatement) {
    env.writeGroups();
    env.state.sw.gFSkupiny = true;
    auto w = window();
    env.receipt.start = Receipt::Start::Sorting;
    w->Otevri(dayFile);
    auto* statement = child<QPlainTextEdit>(w.get(), "rtbTextSouc");
    EXPECT_TRUE(statement->toPlainText().startsWith(QStringLiteral("Cheque skupina\n")))
        << statement->toPlainText().toStdString();

    env.receipt.start = Receipt::Start::Sm;
    QString shown;
    QString chosen;
    env.prompts.queueAnswer(Prompts::Answer::No); // leaving confirmed
    open(*w, dayFile, [&](QWidget* modal) {
        shown = child<QPlainTextEdit>(modal, "rtbTextSouc")->toPlainText();
        child<QComboBox>(modal, "cmbStrav")->setCurrentIndex(1);
        chosen = child<QPlainTextEdit>(modal, "rtbTextSouc")->toPlainText();
        modal->close();
    });
    EXPECT_TRUE(shown.startsWith(QStringLiteral("Cheque skupina\n"))) << shown.toStdString();
    EXPECT_FALSE(chosen.contains(QStringLiteral("skupina"))) << chosen.toStdString();
}

TEST_F(frmUkonceniPrTest, WithoutAPrinterThePrintGoesToAPdfAndTheOperatorIsTold) {
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed here";
    PrintRenderer renderer([this] { return env.folder / "data"; }, env.clock);
    env.printer.setSpooler(&renderer);
    auto w = window();
    env.prompts.queueAnswer(Prompts::Answer::No); // leaving confirmed
    open(*w, dayFile, [](QWidget* modal) {
        child<QPushButton>(modal, "btnTiskSou")->click();
        modal->close();
    });
    ASSERT_EQ(env.prompts.records().size(), 2u); // the print, then the question before leaving
    const QString text = env.prompts.records()[0].text;
    const QString prefix = QStringLiteral("Tiskárna není k dispozici, tisk byl uložen do souboru ");
    ASSERT_TRUE(text.startsWith(prefix)) << text.toStdString();
    const auto pdf = TextFiles::toPath(text.mid(prefix.size()));
    EXPECT_TRUE(TextFiles::exists(pdf));
    EXPECT_EQ(pdf.parent_path(), PrintRenderer::pdfFolder(env.folder / "data"));
}

TEST_F(frmUkonceniPrTest, TheWindowMadeAsSmallAsItGoesStillShowsWholeStatementLines) {
    auto w = window();
    env.prompts.queueAnswer(Prompts::Answer::No); // leaving confirmed
    open(*w, dayFile, [](QWidget* modal) {
        modal->resize(modal->minimumSizeHint());
        QCoreApplication::processEvents();
        auto* box = child<QPlainTextEdit>(modal, "rtbTextSouc");
        const QFontMetrics metrics(box->font());
        const int room = box->viewport()->width() - 2 * qCeil(box->document()->documentMargin());
        for (const QString& line : box->toPlainText().split(u'\n')) {
            SCOPED_TRACE(line.toStdString());
            EXPECT_LE(metrics.horizontalAdvance(line), room);
        }
        modal->close();
    });
}

// Leaving the window unsaved: Escape, the close box, "Storno" and "Smazat obsah" each ask while the receipt holds
// codes; the safe answers ("Ano", the default, and "Storno", the box's Escape) return to the window with
// everything as it was, and only "Ne" goes on.
TEST_F(frmUkonceniPrTest, LeavingUnsavedAsksFirstAndTheSafeAnswersKeepEverything) {
    const QByteArray before = env.stored(QStringLiteral("0123456789010005500001\r\n"));
    struct Case {
        const char* name;
        std::function<void(QWidget*)> leave;
        frmUkonceniPr::Konec konec;
        int result;
        bool fileKept;
        qint64 codesKept;
    };
    const auto click = [](const char* button) {
        return [button](QWidget* modal) { child<QPushButton>(modal, button)->click(); };
    };
    const std::vector<Case> cases = {
        {"Escape", [](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); }, frmUkonceniPr::Konec::Zavreno,
         QDialog::Rejected, true, 10},
        {"close box", [](QWidget* modal) { modal->close(); }, frmUkonceniPr::Konec::Zavreno, QDialog::Rejected, true,
         10},
        {"Storno", click("btnVen"), frmUkonceniPr::Konec::Storno, QDialog::Accepted, false, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClosingEnv fresh;
        const auto file = fresh.dataFile(QStringLiteral("260314007_2.txt"));
        ASSERT_TRUE(TextFiles::writeAll(file, QStringLiteral("0123456789010005500001\r\n")).ok());
        fresh.receipt.vytvorenNovy = true;
        int cleared = 0;
        ClosingHooks hooks;
        hooks.vycistiPrijem = [&cleared] { ++cleared; };
        frmUkonceniPr w(fresh.state, fresh.receipt, fresh.prompts, fresh.clock, fresh.printer, hooks);
        fresh.prompts.queueAnswer(Prompts::Answer::Yes);
        fresh.prompts.queueAnswer(Prompts::Answer::Cancel);
        fresh.prompts.queueAnswer(Prompts::Answer::No);
        std::vector<bool> openAfter;
        std::vector<QByteArray> fileAfter;
        onNextModal([&](QWidget* modal) {
            for (int i = 0; i < 3; ++i) {
                c.leave(modal);
                openAfter.push_back(modal->isVisible());
                fileAfter.push_back(fresh.bytes(file));
            }
        });
        w.Otevri(file);
        EXPECT_EQ(openAfter, (std::vector<bool>{true, true, false}));
        EXPECT_EQ(fileAfter[0], before);
        EXPECT_EQ(fileAfter[1], before);
        EXPECT_EQ(w.konec(), c.konec);
        EXPECT_EQ(w.result(), c.result);
        EXPECT_EQ(fresh.bytes(file) == before, c.fileKept);
        EXPECT_EQ(fresh.che->Polozky->count() + fresh.sod->Polozky->count(), c.codesKept);
        // A receipt left running keeps the main window's receipt box and file label.
        EXPECT_EQ(cleared, c.result == QDialog::Accepted ? 1 : 0);
        ASSERT_EQ(fresh.prompts.records().size(), 3u);
        for (const auto& r : fresh.prompts.records()) {
            EXPECT_EQ(r.buttons, Prompts::Buttons::YesNoCancel);
            EXPECT_TRUE(r.text.startsWith(QStringLiteral("Příjem není uložen. Neuložených kódů: 10\r\n")))
                << r.text.toStdString();
            // Each of the box's buttons is named by its own text, and "Storno" means the box's button alone.
            for (const char* button : {"Ano:", "Ne:", "Storno:"})
                EXPECT_EQ(r.text.count(QLatin1String(button)), 1) << button << " in " << r.text.toStdString();
            EXPECT_EQ(r.text.count(QStringLiteral("Storno")), 1) << r.text.toStdString();
        }
    }
}

TEST_F(frmUkonceniPrTest, EmptyingTheReceiptAsksFirstAndAnEmptiedReceiptLeavesWithoutAQuestion) {
    env.receipt.vytvorenNovy = true;
    auto w = window();
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    env.prompts.queueAnswer(Prompts::Answer::No);
    qint64 afterSafeAnswer = -1;
    open(*w, dayFile, [&](QWidget* modal) {
        child<QPushButton>(modal, "btnSmazObs")->click();
        afterSafeAnswer = env.che->Polozky->count();
        child<QPushButton>(modal, "btnSmazObs")->click();
        EXPECT_TRUE(child<QPlainTextEdit>(modal, "rtbTextSouc")->toPlainText().contains(QStringLiteral("Nebyly")));
        QTest::keyClick(modal, Qt::Key_Escape); // nothing left to lose: no question
    });
    EXPECT_EQ(afterSafeAnswer, 6);
    EXPECT_EQ(env.che->Polozky->count() + env.sod->Polozky->count(), 0);
    EXPECT_EQ(env.prompts.records().size(), 2u);
    EXPECT_EQ(w->result(), QDialog::Rejected);
    EXPECT_EQ(w->konec(), frmUkonceniPr::Konec::Zavreno);
}

// Enter presses the main action whichever button has the focus: never "Smazat obsah".
TEST_F(frmUkonceniPrTest, EnterSavesWhereverTheFocusIs) {
    auto w = window();
    open(*w, dayFile, [](QWidget* modal) {
        auto* smaz = child<QPushButton>(modal, "btnSmazObs");
        smaz->setFocus();
        QTest::keyClick(smaz, Qt::Key_Return);
    });
    EXPECT_EQ(w->konec(), frmUkonceniPr::Konec::Ulozeno);
    EXPECT_EQ(w->result(), QDialog::Accepted);
    EXPECT_EQ(env.che->Polozky->count(), 6); // nothing emptied
    EXPECT_TRUE(env.bytes(dayFile).startsWith(env.stored(QStringLiteral("0123456789010005500001\r\nNOREAD\r\n"))));
}

// The load removes NOREAD readings and repeated codes only when [User] AutoDupl is exactly "True".
TEST_F(frmUkonceniPrTest, TheLoadRemovesRepeatsOnlyForExactlyTrue) {
    const struct {
        const char* autoDupl;
        qint64 codesLeft;
        const char* status;
    } cases[] = {{"True", 6, "Odstraněno 4 položek NOREAD a duplicit."},
                 {"true", 10, ""},
                 {"TRUE", 10, ""},
                 {"False", 10, ""},
                 {"", 10, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.autoDupl);
        ClosingEnv fresh;
        fresh.state.gAutoDupl = QString::fromLatin1(c.autoDupl);
        frmUkonceniPr w(fresh.state, fresh.receipt, fresh.prompts, fresh.clock, fresh.printer);
        ASSERT_TRUE(w.Form_Load(fresh.dataFile(QStringLiteral("260314007_2.txt"))));
        EXPECT_EQ(child<QLabel>(&w, "lblPocNR")->text(), QStringLiteral("2"));
        EXPECT_EQ(child<QStatusBar>(&w, "staBar")->currentMessage(), QString::fromUtf8(c.status));
        EXPECT_EQ(fresh.che->Polozky->count() + fresh.sod->Polozky->count(), c.codesLeft);
    }
}

// With AutoDupl False the two removal buttons remove nothing and say which setting keeps them from it; otherwise
// they remove and say nothing beyond the status bar.
TEST_F(frmUkonceniPrTest, RemovalButtonsNameTheSettingThatSwitchesThemOff) {
    const QString vypnuto = QStringLiteral("NOREAD ani duplicity se neodstraňují: v nastavení programu (Servis, "
                                           "Uživatelské nastavení, Duplicity) je vypnuto „Automatické odstranění "
                                           "NOREAD“ (klíč AutoDupl v sekci User).");
    const struct {
        const char* autoDupl;
        const char* button;
        qint64 codesLeft;
        const char* status;
    } cases[] = {{"False", "btnNoRead", 10, ""},
                 {"FALSE", "btnHlTady", 10, ""},
                 {"true", "btnNoRead", 8, "Odstraněno 2 položek NOREAD."},
                 {"true", "btnHlTady", 6, "Odstraněno 4 položek NOREAD a duplicit."}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.autoDupl) + " " + c.button);
        ClosingEnv fresh;
        fresh.state.gAutoDupl = QString::fromLatin1(c.autoDupl);
        frmUkonceniPr w(fresh.state, fresh.receipt, fresh.prompts, fresh.clock, fresh.printer);
        ASSERT_TRUE(w.Form_Load(fresh.dataFile(QStringLiteral("260314007_2.txt"))));
        const size_t before = fresh.prompts.records().size();
        child<QPushButton>(&w, c.button)->click();
        EXPECT_EQ(fresh.che->Polozky->count() + fresh.sod->Polozky->count(), c.codesLeft);
        EXPECT_EQ(child<QStatusBar>(&w, "staBar")->currentMessage(), QString::fromUtf8(c.status));
        QStringList told;
        for (size_t i = before; i < fresh.prompts.records().size(); ++i) {
            told.append(fresh.prompts.records()[i].text);
            EXPECT_EQ(fresh.prompts.records()[i].icon, Prompts::Icon::Information);
        }
        EXPECT_EQ(told, c.codesLeft == 10 ? QStringList{vypnuto} : QStringList{});
    }
}

// Under switch 19 the load cleans the month's last package and shows its sums on the main window; without it the
// package is left alone.
TEST_F(frmUkonceniPrTest, TheLoadShowsTheLastPackagesSumsUnderSwitch19) {
    for (const bool tyden : {true, false}) {
        SCOPED_TRACE(tyden);
        ClosingEnv fresh;
        ClosingEnv package; // the package collection: the fixture's codes again
        fresh.state.sw.gFBalikyTyden = tyden;
        fresh.state.gColStravBalik = package.types;
        // The package is cleaned unless AutoDupl is False in any letter case; the receipt only for exactly "True".
        fresh.state.gAutoDupl = QStringLiteral("true");
        QStringList shown;
        ClosingHooks hooks;
        hooks.zobrazSouctyBaliku = [&shown](const QString& text) { shown.append(text); };
        frmUkonceniPr w(fresh.state, fresh.receipt, fresh.prompts, fresh.clock, fresh.printer, hooks);
        ASSERT_TRUE(w.Form_Load(fresh.dataFile(QStringLiteral("260314007_2.txt"))));
        if (!tyden) {
            EXPECT_TRUE(shown.isEmpty());
            EXPECT_EQ(package.che->Polozky->count() + package.sod->Polozky->count(), 10);
            continue;
        }
        EXPECT_EQ(package.codesOf(package.che),
                  (QStringList{ClosingEnv::kChe55a, ClosingEnv::kChe100, ClosingEnv::kChe55b}));
        EXPECT_EQ(package.codesOf(package.sod),
                  (QStringList{ClosingEnv::kSod100, ClosingEnv::kSod55_5, ClosingEnv::kSod50}));
        ASSERT_EQ(shown.size(), 1);
        EXPECT_EQ(shown[0], package.types->GetStrSum());
        EXPECT_EQ(shown[0], QStringLiteral("    Cheque = 210,00    Sodexo = 205,50    Ticket = 0,00"));
        // The receipt itself is not touched by the package's cleaning.
        EXPECT_EQ(fresh.che->Polozky->count() + fresh.sod->Polozky->count(), 10);
    }
}

namespace {

// The amount the shown statement gives a company on its summary line ("Sodexo Pass  :  4 ks  305,50 Kč").
QString castkaSpolecnosti(const QString& statement, const QString& company) {
    for (const QString& line : statement.split(u'\n')) {
        if (line.startsWith(company + u' ') && line.endsWith(QStringLiteral(" Kč")))
            return line.chopped(3).section(u' ', -1);
    }
    return QStringLiteral("<no line for %1>").arg(company);
}

// The text of a field of the first row of a dBASE table, as shapelib's own reader gives it, blanks dropped.
QString polePrvnihoRadku(const std::filesystem::path& table, const char* field) {
    DBFHandle dbf = DBFOpen(table.string().c_str(), "rb");
    if (!dbf)
        return QStringLiteral("<no table>");
    const int index = DBFGetFieldIndex(dbf, field);
    QString text = DBFGetRecordCount(dbf) < 1 || index < 0
                       ? QStringLiteral("<no row or field>")
                       : QString::fromLatin1(DBFReadStringAttribute(dbf, 0, index)).trimmed();
    DBFClose(dbf);
    return text;
}

} // namespace

// The definition file may change while a receipt runs (a type's value coefficient edited by hand): whatever the file
// says at the save, everything the save writes values the receipt's codes as the statement the operator saw does.
TEST_F(frmUkonceniPrTest, WhatTheSaveWritesIsValuedAsTheStatementShownWhateverTheDefinitionFileSaysNow) {
    for (const bool statementMode : {false, true}) {
        SCOPED_TRACE(statementMode);
        ClosingEnv here;
        here.state.sw.gFVycetky = statementMode;
        const std::filesystem::path file = here.dataFile(QStringLiteral("260314007_2.txt"));
        // The codes are booked; now the file says every value is ten times what it was.
        for (const auto& [section, koef] : {std::pair{"TYP1", "10"}, std::pair{"TYP2", "-100"}})
            ASSERT_TRUE(ProfileFile::write(here.folder / "TypStrav.ini", QString::fromLatin1(section),
                                           QStringLiteral("KoefCastka"), QString::fromLatin1(koef))
                            .ok());
        frmUkonceniPr w(here.state, here.receipt, here.prompts, here.clock, here.printer);
        QString statement;
        onNextModal([&](QWidget* modal) {
            statement = child<QPlainTextEdit>(modal, "rtbTextSouc")->toPlainText();
            child<QPushButton>(modal, "btnUloz")->click();
        });
        w.Otevri(file);
        ASSERT_EQ(w.konec(), frmUkonceniPr::Konec::Ulozeno);
        const QString che = castkaSpolecnosti(statement, QStringLiteral("Cheque Dejeuner"));
        const QString sod = castkaSpolecnosti(statement, QStringLiteral("Sodexo Pass"));
        EXPECT_EQ(che, QStringLiteral("265,00"));
        EXPECT_EQ(sod, QStringLiteral("305,50"));

        if (!statementMode) {
            const auto table = here.folder / "export" / "exp_data.dbf";
            EXPECT_EQ(polePrvnihoRadku(table, "hodn_CHe"), QString(che).replace(u',', u'.'));
            EXPECT_EQ(polePrvnihoRadku(table, "hodn_Sod"), QString(sod).replace(u',', u'.'));
            continue;
        }
        // Statement records: date, receipt date, SM, type number, code, value, operator.
        std::map<QString, Currency> perType;
        const QString records =
            decodeAs(here.bytes(here.dataFile(QStringLiteral("260314007_2.vyc"))), TextEncoding::Windows1250);
        for (const QString& record : records.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            perType[record.section(u';', 3, 3)] += Currency::parse(record.section(u';', 5, 5)).value_or(Currency());
        EXPECT_EQ(perType[QStringLiteral("1")], Currency::parse(che));
        EXPECT_EQ(perType[QStringLiteral("2")], Currency::parse(sod));
    }
}
