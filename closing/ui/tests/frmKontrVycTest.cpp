// Drives the frmKontrVyc window through the ClosingEnv fixture and checks what Start returns: 1
// for going on to closing, 2 for going back, 0 for a window that was closed. Each test registers
// an onNextModal callback before calling Start, and that callback works the modal window while
// Start waits for it. Any prompt input or answer a button needs is queued on env.prompts before
// that button is clicked.
#define CLOSING_LANGUAGE_FILE TRV_TEST_DATA "/../../../tests/data/langCS.ini"
#include "closing/tests/ClosingFixture.h"

#include "closing/ui/frmKontrVyc.h"
#include "testsupport/GuiTestHelpers.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

using namespace trv;
using namespace trv::test;

namespace {

class frmKontrVycTest : public ::testing::Test {
protected:
    // Builds a window on the shared env. The hooks default to none, and only the package test
    // passes any.
    std::unique_ptr<frmKontrVyc> window(ClosingHooks hooks = {}) {
        return std::make_unique<frmKontrVyc>(env.state, env.receipt, env.prompts, env.clock, env.printer,
                                             std::move(hooks));
    }
    ClosingEnv env;
};

} // namespace

// Cheque drops from 3 ks 210,00 to 2 ks 110,00 once the 100 code is deleted. Sodexo keeps the
// 55,50 and 50 codes, which gives 2 ks 105,50.
TEST_F(frmKontrVycTest, DeletesACodeAndANominalValueThenGoesOnToClosing) {
    env.state.gAutoDupl = QStringLiteral("True");
    auto w = window();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Kontrolní výčetka"));
    EXPECT_EQ(child<QPushButton>(w.get(), "cmdUkonci")->text(), QStringLiteral("Ukončit příjem"));
    QString statusText;
    QString before;
    QString after;
    onNextModal([&](QWidget* modal) {
        statusText = child<QStatusBar>(modal, "staBar")->currentMessage();
        auto* statement = child<QPlainTextEdit>(modal, "rtbVyc");
        before = statement->toPlainText();

        // The code to delete is queued before the click, so the prompt can take it from the queue
        // when the button asks.
        env.prompts.queueInput(ClosingEnv::kChe100);
        child<QPushButton>(modal, "cmdSmazStrav")->click();

        auto* companies = child<QComboBox>(modal, "cmbStrav");
        companies->setCurrentIndex(companies->findText(QStringLiteral("Sodexo Pass")));
        // The nominal value to delete, then the answer to the question that follows;
        // allAnswersUsed below checks that both were consumed.
        env.prompts.queueInput(QStringLiteral("100"));
        env.prompts.queueAnswer(Prompts::Answer::Yes);
        child<QPushButton>(modal, "cmdSmazNominal")->click();
        after = statement->toPlainText();

        child<QPushButton>(modal, "cmdUkonci")->click();
    });
    EXPECT_EQ(w->Start(), 1);

    // This status was read as the window opened: with gAutoDupl exactly "True", 4 NOREAD and
    // repeated readings were already gone by then.
    EXPECT_EQ(statusText, QStringLiteral("4 položek NOREAD a duplicit bylo smazáno."));
    EXPECT_TRUE(before.contains(QStringLiteral("Cheque Dejeuner   :      3 ks       210,00 Kč")));
    EXPECT_TRUE(after.contains(QStringLiteral("Cheque Dejeuner   :      2 ks       110,00 Kč")));
    EXPECT_TRUE(after.contains(QStringLiteral("Sodexo Pass       :      2 ks       105,50 Kč")));
    EXPECT_EQ(env.codesOf(env.sod), (QStringList{ClosingEnv::kSod55_5, ClosingEnv::kSod50}));
    EXPECT_TRUE(env.prompts.allAnswersUsed());
}

TEST_F(frmKontrVycTest, BackToReadingGivesTwoAndClosingTheWindowZero) {
    auto back = window();
    onNextModal([](QWidget* modal) { child<QPushButton>(modal, "cmdZpet")->click(); });
    EXPECT_EQ(back->Start(), 2);

    auto closed = window();
    // Closing the window is told apart from cmdZpet: it yields 0, not 2.
    onNextModal([](QWidget* modal) { modal->close(); });
    EXPECT_EQ(closed->Start(), 0);
}

// In package mode the statement comes from the .bal file with package number 9, and the
// zobrazSouctyBaliku hook records the sums string the window hands it.
TEST_F(frmKontrVycTest, PackageModeIsThePackageStatementWithoutTheWayOnToClosing) {
    env.state.sw.gFBalicky = true;
    env.state.sw.gFBalikyTyden = true;
    env.receipt.balik.soubor = env.folder / "data" / "26031404201.bal";
    env.receipt.balik.gCisloBaliku = 9;
    env.state.gColStravBalik = env.types;
    QString sums;
    ClosingHooks hooks;
    hooks.zobrazSouctyBaliku = [&](const QString& text) { sums = text; };
    auto w = window(hooks);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Tisk balíčku"));
    EXPECT_TRUE(child<QPushButton>(w.get(), "cmdUkonci")->isHidden());
    QString statement;
    onNextModal([&](QWidget* modal) {
        statement = child<QPlainTextEdit>(modal, "rtbVyc")->toPlainText();
        child<QPushButton>(modal, "cmdTisk")->click();
        child<QPushButton>(modal, "cmdZpet")->click();
    });
    // With cmdUkonci hidden, cmdZpet is the only way on, and it returns 2.
    EXPECT_EQ(w->Start(), 2);
    EXPECT_TRUE(statement.startsWith(QStringLiteral("Balíček číslo 9\n")));
    EXPECT_EQ(sums, QStringLiteral("    Cheque = 265,00    Sodexo = 305,50    Ticket = 0,00"));
    ASSERT_EQ(env.printer.printed().size(), 1u);
    EXPECT_TRUE(env.printer.printed()[0].textLines().contains(QStringLiteral("     Balíček číslo 9")));
    EXPECT_EQ(env.prompts.texts().last(), QStringLiteral("Tisk proběhl."));
}

// Enter presses the main action whichever button has the focus (never a delete), Escape goes back safely.
TEST_F(frmKontrVycTest, EnterGoesOnAndEscapeLeavesWithoutDeletingAnything) {
    // Each case gives the package mode flag, the key pressed, and the result Start must return.
    struct Case {
        bool balicek;
        int key;
        qint32 result;
    };
    for (const Case& c : {Case{false, Qt::Key_Return, frmKontrVyc::UkoncitPrijem},
                          Case{true, Qt::Key_Return, frmKontrVyc::Zpet}, Case{false, Qt::Key_Escape, frmKontrVyc::Zavreno}}) {
        SCOPED_TRACE(testing::Message() << c.balicek << ' ' << c.key);
        // Each case gets a fresh env, so no code deleted in one case could lower the next case's
        // count of 10.
        ClosingEnv fresh;
        fresh.state.sw.gFBalicky = c.balicek;
        if (c.balicek)
            fresh.receipt.balik.soubor = fresh.folder / "data" / "26031404201.bal";
        fresh.state.gColStravBalik = fresh.types;
        frmKontrVyc w(fresh.state, fresh.receipt, fresh.prompts, fresh.clock, fresh.printer);
        onNextModal([&](QWidget* modal) {
            // Focus sits on a delete button, so if that button handled the key itself, a nominal
            // value would be deleted.
            auto* smaz = child<QPushButton>(modal, "cmdSmazNominal");
            smaz->setFocus();
            QTest::keyClick(smaz, Qt::Key(c.key));
        });
        EXPECT_EQ(w.Start(), c.result);
        // All 10 codes remain and no prompt was recorded: neither key deleted anything or asked a
        // question.
        EXPECT_EQ(fresh.che->Polozky->count() + fresh.sod->Polozky->count(), 10);
        EXPECT_TRUE(fresh.prompts.records().empty());
    }
}
