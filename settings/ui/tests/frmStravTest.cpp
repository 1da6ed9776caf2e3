/*
 * Tests the window that lists and edits the types held in state.gColStrav, together with its modal
 * edit dialog. The fixture writes a three-type definition file and loads it into the collection.
 * Each test then opens the window and drives the dialog through an onNextModal callback, which
 * must be registered before the click that opens the dialog. Answers to questions are queued on
 * prompts before the click that asks them, and every question asked is kept in prompts.records()
 * for the whole test. Results are checked in the collection, in the list rows and in the bytes of
 * the definition file.
 */
#include "settings/ui/frmStrav.h"
#include "settings/ui/frmStravPol.h"

#include "core/CColPolozky.h"
#include "core/CColStrav.h"
#include "core/CStrav.h"
#include "settings/ui/tests/SettingsFixture.h"
#include "testsupport/GuiTestHelpers.h"
#include "testsupport/TestFiles.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <utility>

using namespace trv;
using test::child;
using test::onNextModal;

namespace {

// Fixture whose collection, prompts and folder are shared by the window under test and by the
// checks, so a change made through the window is seen directly in state.gColStrav and in the file.
class frmStravTest : public test::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // There are three types and two of them are named Beta, told apart only by Delka (10 and
        // 12), so the tests can check which of two equal names is removed. TYP1 carries a
        // comma-decimal Provize and a Poznamka so that a save can be checked to keep keys the
        // dialog does not show.
        const QString types = QStringLiteral("[TYPY]\r\nPocet=3\r\n\r\n"
                                             "[TYP1]\r\nNazev=Alfa\r\nDelka=13\r\nPozCastka=9\r\nDelkaCastka="
                                             "4\r\nKoefCastka=1\r\nProvize=2,5\r\nDPH=21\r\n"
                                             "Poznamka=zapsal servis\r\n\r\n"
                                             "[TYP2]\r\nNazev=Beta\r\nDelka=10\r\n\r\n"
                                             "[TYP3]\r\nNazev=Beta\r\nDelka=12\r\n");
        ASSERT_TRUE(TextFiles::writeAll(folder / "TypStrav.ini", types).ok());
        // The collection is built on the same state, prompts and clock the window uses, and loads
        // the file written just above.
        state.gColStrav = std::make_shared<CColStrav>(state, prompts, clock);
        ASSERT_TRUE(state.gColStrav->NactiINI().ok());
    }

    // The window is shown so that a later isVisible() check tells whether Zpět closed it.
    std::unique_ptr<frmStrav> open() {
        auto w = std::make_unique<frmStrav>(state, prompts);
        w->show();
        return w;
    }
    // List rows count from 0 while the collection's Item counts from 1. Row 2 is therefore
    // Item(3), the second Beta.
    static void select(QWidget* w, int row) {
        auto* list = child<QTreeWidget>(w, "lvwStrav");
        list->setCurrentItem(list->topLevelItem(row));
    }
    // Returns the first-column text of each top-level row, in the order the list shows them.
    static QStringList rows(QWidget* w) {
        QStringList names;
        auto* list = child<QTreeWidget>(w, "lvwStrav");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            names.append(list->topLevelItem(i)->text(0));
        return names;
    }
    // Sets the text directly, with no key events, as the dialog reads its boxes only on OK.
    static void type(QWidget* dialog, const char* box, const QString& text) {
        child<QLineEdit>(dialog, box)->setText(text);
    }

    // Handed out by state.runningReceipt only in the receipt test, where its address makes a
    // receipt count as running.
    Receipt receipt;
};

} // namespace

// The add dialog must refuse OK while any box is wrong, stay open, and on the second, valid OK
// append the new type after the three loaded ones.
TEST_F(frmStravTest, AddValidatesEveryBoxAndKeepsTheDialogOpenUntilRight) {
    const auto w = open();
    bool sawDefaults = false;
    onNextModal([&](QWidget* dialog) {
        // Commission and VAT, hidden without switch 13, start where the loader puts a type without them.
        sawDefaults = child<QLineEdit>(dialog, "txtProvize")->text() == QStringLiteral(" 0") &&
                      child<QLineEdit>(dialog, "txtDPH")->text() == QStringLiteral(" 19") &&
                      !child<QLineEdit>(dialog, "txtProvize")->isVisible();
        type(dialog, "txtNazev", QStringLiteral("Gama"));
        // "1x" is not a number, so OK must show one message naming the box and its text and leave
        // the dialog open, which the check just below and the prompt check after the click
        // confirm.
        type(dialog, "txtDelka", QStringLiteral("1x"));
        child<QPushButton>(dialog, "cmdOK")->click();
        EXPECT_TRUE(dialog->isVisible());
        // Every numeric box is set to 0 so that nothing else blocks the second OK; only Delka is
        // then given 14.
        for (const char* box : {"txtDelka", "txtDelka2", "txtPozRok", "txtPozCastka", "txtDelkaCastka", "txtKoef"})
            type(dialog, box, QStringLiteral("0"));
        type(dialog, "txtDelka", QStringLiteral("14"));
        child<QPushButton>(dialog, "cmdOK")->click();
    });
    child<QPushButton>(w.get(), "cmdAdd")->click();
    EXPECT_TRUE(sawDefaults);
    // Only the first OK failed, so exactly one message was shown.
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_TRUE(prompts.records()[0].text.contains(QStringLiteral("„Délka“ obsahuje „1x“")));
    EXPECT_EQ(rows(w.get()), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta"), QStringLiteral("Beta"),
                                          QStringLiteral("Gama")}));
    // The new type is appended at the end: three loaded types plus one gives Item(4).
    EXPECT_EQ(state.gColStrav->Item(4)->Delka, 14);
    EXPECT_DOUBLE_EQ(state.gColStrav->Item(4)->DPH, 19.0);

    // Zpět in the dialog adds nothing.
    onNextModal([](QWidget* dialog) { child<QPushButton>(dialog, "cmdCancel")->click(); });
    // The dialog is opened again and left with Zpět, and the count must stay at the 4 reached
    // above.
    child<QPushButton>(w.get(), "cmdAdd")->click();
    EXPECT_EQ(state.gColStrav->count(), 4);
}

// Editing must go through the existing shared object, change it only on OK, and accept both
// decimal separators in the commission.
TEST_F(frmStravTest, EditChangesTheSameObjectOnlyAfterOkAndReadsCommaAndPoint) {
    state.sw.gFTiskSM = true;
    const std::shared_ptr<CStrav> alfa = state.gColStrav->Item(1);
    // Alfa gets one code so the test can check that saving the dialog keeps the type's codes
    // (count 1 after each edit).
    alfa->Polozky->Add(std::make_shared<CPolozka>(), QStringLiteral("1234567890123"));
    const auto w = open();
    select(w.get(), 0);
    onNextModal([](QWidget* dialog) {
        // The file's "2,5" is shown with a point and a leading space.
        EXPECT_EQ(child<QLineEdit>(dialog, "txtProvize")->text(), QStringLiteral(" 2.5"));
        type(dialog, "txtNazev", QStringLiteral("Jiný"));
        child<QPushButton>(dialog, "cmdCancel")->click();
    });
    child<QPushButton>(w.get(), "cmdEdir")->click();
    EXPECT_EQ(alfa->Nazev, QStringLiteral("Alfa"));

    // Both forms must parse to the same 3.75; SCOPED_TRACE marks which form a failure came from.
    const char* forms[] = {"3,75", "3.75"};
    for (const char* form : forms) {
        SCOPED_TRACE(form);
        select(w.get(), 0);
        onNextModal([form](QWidget* dialog) {
            type(dialog, "txtNazev", QStringLiteral("Alfa Plus"));
            type(dialog, "txtProvize", QLatin1String(form));
            child<QCheckBox>(dialog, "chkExport")->setChecked(true);
            child<QPushButton>(dialog, "cmdOK")->click();
        });
        child<QPushButton>(w.get(), "cmdEdir")->click();
        // The collection still holds the very same pointer, so the edit changed the object in
        // place rather than swapping in a new one.
        EXPECT_EQ(state.gColStrav->Item(1), alfa);
        EXPECT_EQ(alfa->Nazev, QStringLiteral("Alfa Plus"));
        EXPECT_DOUBLE_EQ(alfa->Provize, 3.75);
        EXPECT_EQ(alfa->Export, 1);
        EXPECT_EQ(alfa->Polozky->count(), 1);
    }
}

// Deleting must remove the selected row's object even when another type has the same name, and the
// save on Zpět must keep keys the editor does not touch.
TEST_F(frmStravTest, DeleteRemovesTheSelectedTypeAndSaveKeepsEveryKey) {
    const std::shared_ptr<CStrav> firstBeta = state.gColStrav->Item(2);
    const std::shared_ptr<CStrav> secondBeta = state.gColStrav->Item(3);
    const auto w = open();
    select(w.get(), 2);
    // The confirmation is asked during the click, so the answer has to be queued before it.
    prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(w.get(), "cmdDel")->click();
    EXPECT_EQ(prompts.records().back().title, QStringLiteral("Smazání typu stravenky"));
    EXPECT_EQ(prompts.records().back().text, QStringLiteral("Smazat typ stravenek Beta ?"));
    ASSERT_EQ(state.gColStrav->count(), 2);
    EXPECT_EQ(state.gColStrav->Item(2), firstBeta);
    // Row 2 was the second Beta (Item(3)), so the first Beta moves to nothing else and stays at
    // Item(2), while the second is gone.
    EXPECT_NE(state.gColStrav->Item(2), secondBeta);

    // This Yes answers the save question asked when leaving the window.
    prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(w.get(), "cmdCancel")->click();
    EXPECT_FALSE(w->isVisible());
    const Result<QByteArray> saved = TextFiles::readBytes(folder / "TypStrav.ini");
    ASSERT_TRUE(saved.ok());
    // Pocet follows the deletion (3 − 1 = 2), while the note, the comma form of Provize and the
    // first Beta's Delka are written back unchanged.
    EXPECT_TRUE(saved.value().contains("Pocet=2"));
    EXPECT_TRUE(saved.value().contains("Poznamka=zapsal servis"));
    EXPECT_TRUE(saved.value().contains("Provize=2,5"));
    EXPECT_TRUE(saved.value().contains("Delka=10"));
}

// Answering No to the save question must leave the file byte for byte as it was, while the
// deletion stays in memory (count 2).
TEST_F(frmStravTest, LeavingWithNoKeepsTheFile) {
    const Result<QByteArray> before = TextFiles::readBytes(folder / "TypStrav.ini");
    const auto w = open();
    select(w.get(), 0);
    prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(w.get(), "cmdDel")->click();
    prompts.queueAnswer(Prompts::Answer::No);
    child<QPushButton>(w.get(), "cmdCancel")->click();
    EXPECT_EQ(TextFiles::readBytes(folder / "TypStrav.ini").value(), before.value());
    EXPECT_EQ(state.gColStrav->count(), 2);
}

// A double click on a row must open the edit dialog for that row. An OK that changes nothing must
// not count as a change, so Zpět then leaves without asking and without writing.
TEST_F(frmStravTest, ADoubleClickEditsTheTypeAndZpetAsksOnlyAfterAChange) {
    const QByteArray before = TextFiles::readBytes(folder / "TypStrav.ini").value();
    const auto w = open();
    // The window must be exposed before visualItemRect returns the row's real position for the
    // mouse events.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto* list = child<QTreeWidget>(w.get(), "lvwStrav");
    // Row 1 is TYP2, the first Beta, whose name the dialog must show.
    const QRect row = list->visualItemRect(list->topLevelItem(1));
    QString shown;
    onNextModal([&](QWidget* dialog) {
        shown = child<QLineEdit>(dialog, "txtNazev")->text();
        child<QPushButton>(dialog, "cmdOK")->click();
    });
    // The first click of a double click selects the row, as the operator's does.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_EQ(shown, QStringLiteral("Beta"));

    // OK with nothing changed is no change: Zpět leaves without a question.
    child<QPushButton>(w.get(), "cmdCancel")->click();
    // No question at all was recorded: neither a save question nor any other.
    EXPECT_TRUE(prompts.records().empty());
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(TextFiles::readBytes(folder / "TypStrav.ini").value(), before);

    // A new window on the same state: renaming here is a real change, so Zpět must ask, and the
    // only recorded question must be the save question.
    const auto again = open();
    select(again.get(), 0);
    onNextModal([](QWidget* dialog) {
        type(dialog, "txtNazev", QStringLiteral("Alfa Plus"));
        child<QPushButton>(dialog, "cmdOK")->click();
    });
    child<QPushButton>(again.get(), "cmdEdir")->click();
    prompts.queueAnswer(Prompts::Answer::No);
    child<QPushButton>(again.get(), "cmdCancel")->click();
    ASSERT_EQ(prompts.records().size(), 1u);
    // The expected text comes from the configured strings, the same source the window reads.
    EXPECT_EQ(prompts.records()[0].text, text("frmStrav", "UlozitZmeny"));
}

// The editor holds the types as the program read them: a save over a file changed by hand since would undo that
// change without a word. It asks first; Ne leaves the file as the hand left it, Ano overwrites it knowingly.
TEST_F(frmStravTest, ASaveOverAFileChangedByHandSinceItWasReadAsksFirst) {
    const std::filesystem::path file = folder / "TypStrav.ini";
    // Renames the first type through the edit dialog and OK, changing the collection but not the
    // file.
    const auto editName = [this](QWidget* w, const QString& name) {
        select(w, 0);
        onNextModal([name](QWidget* dialog) {
            type(dialog, "txtNazev", name);
            child<QPushButton>(dialog, "cmdOK")->click();
        });
        child<QPushButton>(w, "cmdEdir")->click();
    };
    const auto w = open();
    editName(w.get(), QStringLiteral("Alfa Plus"));

    // Meanwhile the file is edited by hand: a distinguishing number changed and a fourth type added.
    QByteArray byHand = TextFiles::readBytes(file).value();
    byHand.replace("Pocet=3", "Pocet=4");
    byHand.replace("[TYP2]\r\nNazev=Beta\r\n", "[TYP2]\r\nNazev=Beta\r\nRozlisovaciCislo=45\r\n");
    byHand.append("\r\n[TYP4]\r\nNazev=Delta\r\nDelka=14\r\n");
    test::writeFile(file, byHand);

    // The two answers are taken in the order the questions come: the save question first, then the
    // overwrite question.
    prompts.queueAnswer(Prompts::Answer::Yes); // save the changes?
    prompts.queueAnswer(Prompts::Answer::No);  // overwrite the file changed by hand?
    child<QPushButton>(w.get(), "cmdCancel")->click();
    ASSERT_EQ(prompts.records().size(), 2u);
    EXPECT_EQ(prompts.records()[1].title, QStringLiteral("Typy stravenek"));
    EXPECT_EQ(prompts.records()[1].buttons, Prompts::Buttons::YesNo);
    EXPECT_TRUE(prompts.records()[1].text.contains(TextFiles::toQString(file)));
    EXPECT_FALSE(w->isVisible());
    // The file keeps the hand-edited bytes, while memory keeps the rename made in the editor.
    EXPECT_EQ(TextFiles::readBytes(file).value(), byHand);
    EXPECT_EQ(state.gColStrav->Item(1)->Nazev, QStringLiteral("Alfa Plus"));

    // Asked again at the next save; Ano writes the editor's types over the hand's.
    const auto again = open();
    editName(again.get(), QStringLiteral("Alfa Extra"));
    prompts.queueAnswer(Prompts::Answer::Yes);
    prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(again.get(), "cmdCancel")->click();
    // Two questions from this exit plus the two from the first exit.
    ASSERT_EQ(prompts.records().size(), 4u);
    const QByteArray written = TextFiles::readBytes(file).value();
    // The editor's three types are written, replacing the hand's Pocet=4 and dropping its added
    // key.
    EXPECT_TRUE(written.contains("Pocet=3\r\n"));
    EXPECT_TRUE(written.contains("Nazev=Alfa Extra\r\n"));
    EXPECT_FALSE(written.contains("RozlisovaciCislo=45"));

    // The file is now as the program wrote it: the next save asks nothing more.
    const auto third = open();
    editName(third.get(), QStringLiteral("Alfa"));
    prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(third.get(), "cmdCancel")->click();
    // Only the save question was added (4 + 1 = 5): after the program's own write, the overwrite
    // question is not asked.
    EXPECT_EQ(prompts.records().size(), 5u);
    EXPECT_TRUE(TextFiles::readBytes(file).value().contains("Nazev=Alfa\r\n"));
}

// The codes the running receipt holds of a type would leave the receipt and its file with the type, though the
// definition file may keep it: the type is not deleted while they are there.
TEST_F(frmStravTest, ATypeWhoseCodesTheReceiptHoldsIsNotDeleted) {
    // Makes a receipt count as running for the rest of the test.
    state.runningReceipt = [this]() -> const Receipt* { return &receipt; };
    const QByteArray before = TextFiles::readBytes(folder / "TypStrav.ini").value();
    const std::shared_ptr<CStrav> beta = state.gColStrav->Item(2);
    const std::shared_ptr<CStrav> otherBeta = state.gColStrav->Item(3);
    // Beta is Item(2), list row 1. With its two codes held, the refusal must report the count 2.
    for (const char* code : {"0321054321", "0120012345"})
        ASSERT_TRUE(beta->Polozky->Add(std::make_shared<CPolozka>(), QLatin1String(code)));
    const auto w = open();
    select(w.get(), 1);
    // No answer is queued: the refusal has only an OK button and deletes nothing.
    child<QPushButton>(w.get(), "cmdDel")->click();
    ASSERT_EQ(prompts.records().size(), 1u);
    const auto& refusal = prompts.records()[0];
    EXPECT_EQ(refusal.buttons, Prompts::Buttons::Ok);
    EXPECT_EQ(refusal.title, QStringLiteral("Smazání typu stravenky"));
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("„Beta“"))) << refusal.text.toStdString();
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("počet kódů: 2"))) << refusal.text.toStdString();
    EXPECT_TRUE(refusal.text.contains(QStringLiteral("příjem ukončete"))) << refusal.text.toStdString();
    ASSERT_EQ(state.gColStrav->count(), 3);
    EXPECT_EQ(state.gColStrav->Item(2), beta);
    EXPECT_EQ(beta->Polozky->count(), 2);
    EXPECT_EQ(rows(w.get()).size(), 3);

    // The other type of the same name holds no codes when asked about, but the reader books one to it while the
    // question is open: Yes does not take it.
    bool booked = false;
    // Runs while the question is open. The exchange lets it add the code only on the first call,
    // so only one code is booked.
    prompts.setWhileOpen([&] {
        if (!std::exchange(booked, true))
            otherBeta->Polozky->Add(std::make_shared<CPolozka>(), QStringLiteral("0120012345"));
    });
    select(w.get(), 2);
    prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(w.get(), "cmdDel")->click();
    // The question plus a second refusal reporting 1 code: the codes are counted again after Yes,
    // so the code booked while the question was open still blocks the deletion.
    ASSERT_EQ(prompts.records().size(), 3u);
    EXPECT_EQ(prompts.records()[1].text, QStringLiteral("Smazat typ stravenek Beta ?"));
    EXPECT_TRUE(prompts.records()[2].text.contains(QStringLiteral("počet kódů: 1")));
    ASSERT_EQ(state.gColStrav->count(), 3);
    EXPECT_EQ(state.gColStrav->Item(3), otherBeta);

    // Nothing changed: Zpět asks nothing and the definition file stays as it was.
    child<QPushButton>(w.get(), "cmdCancel")->click();
    // Refusals are not changes, so no save question is added and the file is not rewritten.
    EXPECT_EQ(prompts.records().size(), 3u);
    EXPECT_EQ(TextFiles::readBytes(folder / "TypStrav.ini").value(), before);
}

// Only a running receipt's codes hold a type back: with no receipt running, codes memory still holds of it (a
// receipt's left there) do not, and "Smazat" asks the plain question.
TEST_F(frmStravTest, WithNoReceiptRunningATypeIsDeletedWhateverMemoryHolds) {
    // No runningReceipt is set here, so Beta's code does not block deletion and only the plain
    // question is asked.
    const std::shared_ptr<CStrav> beta = state.gColStrav->Item(2);
    ASSERT_TRUE(beta->Polozky->Add(std::make_shared<CPolozka>(), QStringLiteral("0321054321")));
    const auto w = open();
    select(w.get(), 1);
    prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(w.get(), "cmdDel")->click();
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("Smazat typ stravenek Beta ?"));
    EXPECT_EQ(rows(w.get()), (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta")}));
}
