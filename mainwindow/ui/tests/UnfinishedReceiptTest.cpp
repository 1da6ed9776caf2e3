// A receipt a kill left unsaved, as the next start tells it and the operator takes it up or goes on with it: the
// whole program over a copy of the sample installation, its windows answered as an operator answers them, a kill
// played by dropping the program without closing anything.
#include "core/AppState.h"
#include "core/CColStrav.h"
#include "core/ReceiptRecord.h"
#include "core/SavedReceiptKind.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/ReceiptControl.h"
#include "mainwindow/ui/VerticalMenu.h"
#include "mainwindow/ui/tests/ReceiptDriving.h"
#include "mainwindow/ui/tests/SampleProgram.h"
#include "mainwindow/ui/tests/WholeProgramFixture.h"
#include "platform/ProfileFile.h"
#include "platform/TextFiles.h"
#include "testsupport/GuiTestHelpers.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <memory>
#include <optional>

using namespace trv;
using namespace trv::test::driving;
using trv::test::child;
using trv::test::fileBytes;
using trv::test::linesOf;
using trv::test::waitUntil;

namespace {

using namespace trv::test::sample;

class UnfinishedReceiptTest : public ::testing::Test, protected trv::test::SampleProgram {
protected:
    // "Ukončení příjmu" → "Ulož": the statement the closing window showed.
    QString endAndSave() {
        QString shown;
        modals.on(QStringLiteral("frmUkonceniPr"), [&shown](QWidget* closing) {
            shown = child<QPlainTextEdit>(closing, "rtbTextSouc")->toPlainText();
            child<QPushButton>(closing, "btnUloz")->click();
            if (closing->isVisible())
                static_cast<QDialog*>(closing)->done(QDialog::Rejected);
        });
        clickMenu(4);
        return shown;
    }
    // Whether any prompt so far asked to take up a receipt.
    bool takeUpOffered() const {
        for (const auto& record : prompts().records())
            if (record.text.contains(QStringLiteral("nyní?")))
                return true;
        return false;
    }

    ModalDriver modals;
};

// The start dialog reading into Barcode.txt: the cash-desk dialog, or the SM dialog of statement mode.
std::function<void(QWidget*)> startBarcode() {
    return [](QWidget* dialog) {
        child<QRadioButton>(dialog, "optBarC")->click();
        child<QPushButton>(dialog, "btnPrijem")->click();
    };
}

} // namespace

// A receipt read into Barcode.txt and killed is taken up at the next start from what the record kept of it (its
// day, its road, its kind): it runs on in Barcode.txt with its codes once each, its save keeps them, and the start
// after the save has nothing to offer.
TEST_F(UnfinishedReceiptTest, ABarcodeReceiptKilledIsTakenUpAndSaved) {
    for (const bool sm : {false, true}) {
        SCOPED_TRACE(sm ? "SM dialog" : "cash-desk dialog");
        freshFolder();
        switches(sm ? std::initializer_list<int>{10} : std::initializer_list<int>{});
        const QString dialog = sm ? QStringLiteral("frmPrijemSec") : QStringLiteral("frmPrijem");
        modals.on(dialog, startBarcode());
        ASSERT_TRUE(start());
        ASSERT_TRUE(logic().receipt().receiving());
        read({kAlfa, kDelta});
        kill();

        const std::filesystem::path barcode = dataFolder / "Barcode.txt";
        modals.seen.clear();
        ASSERT_TRUE(start(Prompts::Answer::Yes));
        EXPECT_TRUE(takeUpOffered());
        // No append takes Barcode.txt: the notice names the road that does.
        const QString notice = prompts().records().front().text;
        EXPECT_TRUE(notice.contains(QStringLiteral("když ho převezmete"))) << notice.toStdString();
        EXPECT_FALSE(notice.contains(QStringLiteral("přidání do existujícího souboru"))) << notice.toStdString();
        ASSERT_TRUE(logic().receipt().receiving()) << prompts().texts().join(u'\n').toStdString();
        EXPECT_FALSE(modals.seen.contains(dialog)) << modals.seen.join(u' ').toStdString();
        EXPECT_TRUE(TextFiles::sameFile(logic().prijem().soubor, barcode));
        EXPECT_EQ(logic().prijem().start, sm ? Receipt::Start::Sm : Receipt::Start::CashDesk);
        EXPECT_EQ(fileBytes(barcode), linesOf({kAlfa, kDelta}));
        EXPECT_EQ(program->state.gColStrav->kodyVsechTypu().size(), 2);
        EXPECT_EQ(logic().rtbStrav().text().count(kAlfa), 1);
        EXPECT_EQ(logic().rtbStrav().text().count(kDelta), 1);

        const QString statement = endAndSave();
        EXPECT_TRUE(statement.contains(QStringLiteral("175,00"))) << statement.toStdString();
        EXPECT_FALSE(logic().receipt().receiving());
        EXPECT_FALSE(recorded());
        EXPECT_EQ(fileBytes(barcode), linesOf({kAlfa, kDelta}));
        if (sm) {
            // Statement mode writes the statement file of the receipt, each code on its line once.
            const QByteArray statementFile = fileBytes(dataFolder / "Barcode.vyc");
            EXPECT_EQ(statementFile.count(kAlfa.toLatin1()), 1) << statementFile.toStdString();
            EXPECT_EQ(statementFile.count(kDelta.toLatin1()), 1) << statementFile.toStdString();
        }
        kill();

        // The next start has nothing to take up: it opens the start dialog as always.
        modals.on(dialog, [](QWidget* d) { child<QPushButton>(d, "btnVen")->click(); });
        modals.seen.clear();
        ASSERT_TRUE(start());
        EXPECT_FALSE(takeUpOffered()) << prompts().texts().join(u'\n').toStdString();
        EXPECT_TRUE(modals.seen.contains(dialog));
        kill();
    }
}

namespace {

// How the file appended to came to hold a holiday receipt's codes.
enum class Held {
    Killed, // a holiday receipt read into it was killed, and "Ne" answered the take-up at the next start
    Saved,  // a holiday receipt saved into it: its kind kept beside it
};

struct AppendCase {
    const char* name;
    bool sm; // the SM dialog of statement mode, else the cash-desk dialog
    Held held;
};

class AppendGoesOnInTheKind : public UnfinishedReceiptTest, public ::testing::WithParamInterface<AppendCase> {};

} // namespace

// The append road to a file of a holiday receipt goes on as a holiday receipt: the start dialog, its file chosen,
// shows the kind its codes were valued by, and the statement of the receipt started so values Kappa by its thousands.
TEST_P(AppendGoesOnInTheKind, TheStartDialogPresetsTheKindOfTheChosenFile) {
    const AppendCase& c = GetParam();
    switches(c.sm ? std::initializer_list<int>{10} : std::initializer_list<int>{});
    const QString dialog = c.sm ? QStringLiteral("frmPrijemSec") : QStringLiteral("frmPrijem");
    QString fileName = QStringLiteral("261210101_1.txt");
    if (c.held == Held::Killed) {
        modals.on(dialog, [sm = c.sm](QWidget* d) {
            child<QComboBox>(d, "cmbTypSeku")->setEditText(QStringLiteral("Dovolena"));
            if (!sm) {
                startCashDesk(QStringLiteral("1"))(d);
                return;
            }
            child<QLineEdit>(d, "txtSM")->setText(QStringLiteral("123"));
            child<QLineEdit>(d, "txtOperator")->setText(QStringLiteral("Eva"));
            child<QPushButton>(d, "btnPrijem")->click();
        });
        ASSERT_TRUE(start());
        ASSERT_TRUE(logic().receipt().receiving());
        fileName = TextFiles::toQString(logic().prijem().soubor.filename());
        read({kKappa, kAlfa});
        kill();
    } else {
        if (c.sm)
            fileName = QStringLiteral("261210_123_Eva_1.txt");
        ASSERT_TRUE(TextFiles::writeBytes(dataFolder / TextFiles::toPath(fileName), linesOf({kKappa, kAlfa})).ok());
        ASSERT_TRUE(SavedReceiptKind::keep(dataFolder / TextFiles::toPath(fileName), DocumentKind::Dovolena).ok());
    }

    QString preset;
    modals.on(dialog, [&preset, fileName](QWidget* d) {
        child<QRadioButton>(d, "optPrid")->click();
        auto* list = child<QListWidget>(d, "listDataS");
        const auto items = list->findItems(fileName, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1);
        list->setCurrentItem(items.front());
        preset = child<QComboBox>(d, "cmbTypSeku")->currentText();
        child<QPushButton>(d, "btnPrijem")->click();
    });
    ASSERT_TRUE(start(c.held == Held::Killed ? std::optional(Prompts::Answer::No) : std::nullopt));
    EXPECT_EQ(c.held == Held::Killed, takeUpOffered());
    ASSERT_TRUE(logic().receipt().receiving()) << prompts().texts().join(u'\n').toStdString();
    EXPECT_EQ(preset.toStdString(), "Dovolena");
    EXPECT_EQ(logic().prijem().druh, DocumentKind::Dovolena);
    const QString statement = endAndSave();
    EXPECT_TRUE(statement.contains(QStringLiteral("2 100,00"))) << statement.toStdString();
    EXPECT_FALSE(recorded());
}

INSTANTIATE_TEST_SUITE_P(, AppendGoesOnInTheKind,
                         ::testing::Values(AppendCase{"CashDeskKilled", false, Held::Killed},
                                           AppendCase{"CashDeskSaved", false, Held::Saved},
                                           AppendCase{"SmKilled", true, Held::Killed},
                                           AppendCase{"SmSaved", true, Held::Saved}),
                         [](const ::testing::TestParamInfo<AppendCase>& info) { return std::string(info.param.name); });

// Mode AUT in package mode: the close leaves the open package's codes in Barcode.txt (the packages saved before it
// are in Barcode.bal). The next start keeps them aside and tells them as the open package not saved to Barcode.bal,
// not as the last receipt's codes.
TEST_F(UnfinishedReceiptTest, ModeAutTellsTheOpenPackageItsCloseLeftInBarcodeTxt) {
    switches({25});
    set(QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("AUT"));
    modals.on(QStringLiteral("dlgNextPackage"), [](QWidget* d) { child<QPushButton>(d, "OKButton")->click(); });
    ASSERT_TRUE(start());
    const QString gama = QStringLiteral("3000000001205");
    read({kAlfa, gama}); // 220: saved to Barcode.bal
    read({kDelta});      // the open package
    program->window->close();
    ASSERT_EQ(fileBytes(dataFolder / "Barcode.txt"), linesOf({kDelta}));
    kill();

    ASSERT_TRUE(start());
    const std::filesystem::path kept = dataFolder / "Barcode_20261210_090503.txt";
    EXPECT_EQ(fileBytes(kept), linesOf({kDelta}));
    EXPECT_EQ(prompts().texts().join(u'\n').toStdString(),
              QStringLiteral("Soubor Barcode.txt obsahoval kódy otevřeného balíčku, který se neuložil do souboru "
                             "Barcode.bal (počet kódů: 1); byl uschován jako %1 a pro nový příjem se vyprázdnil.")
                  .arg(TextFiles::toQString(kept))
                  .toStdString());
}

// The document kind a save kept beside Barcode.txt belongs to its codes: when a start empties the file, the kind
// follows the codes it keeps aside, or goes with codes there are none of, so that the receipt that reads into the
// emptied file is never valued by it. Mode AUT and the start dialog's Barcode.txt road alike.
// Barcode.bal shares the name of Barcode.txt and so its kept kind: while it holds packages, the kind stays for them.
// The statement file a saved receipt left as Barcode.vyc goes with its codes too: the next save into Barcode.txt
// would replace it.
TEST_F(UnfinishedReceiptTest, TheKindKeptBesideBarcodeTxtFollowsItsCodes) {
    const QByteArray statement = "10.12.2026;261210;;1;" + kAlfa.toLatin1() + ";100;\r\n";
    for (const bool automatic : {true, false}) {
        for (const bool codes : {true, false}) {
            for (const bool packages : {false, true}) {
                SCOPED_TRACE(std::string(automatic ? "AUT" : "the start dialog") + (codes ? ", codes" : ", empty") +
                             (packages ? ", packages in Barcode.bal" : ""));
                freshFolder();
                const std::filesystem::path barcode = dataFolder / "Barcode.txt";
                ASSERT_TRUE(TextFiles::writeBytes(barcode, codes ? linesOf({kKappa, kAlfa}) : QByteArray()).ok());
                if (packages) {
                    ASSERT_TRUE(TextFiles::writeBytes(dataFolder / "Barcode.bal", "#1\r\n" + linesOf({kKappa})).ok());
                }
                ASSERT_TRUE(SavedReceiptKind::keep(barcode, DocumentKind::Dovolena).ok());
                ASSERT_TRUE(TextFiles::exists(dataFolder / "Barcode.druh"));
                ASSERT_TRUE(TextFiles::writeBytes(dataFolder / "Barcode.vyc", statement).ok());
                if (automatic)
                    set(QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("AUT"));
                else
                    modals.on(QStringLiteral("frmPrijem"), startBarcode());
                ASSERT_TRUE(start());
                // A plain receipt into the file whose kind the holiday packages beside it hold is not started: the
                // kind stays theirs, and the operator is told which package file holds it.
                EXPECT_EQ(logic().receipt().receiving(), !packages);
                if (packages) {
                    EXPECT_TRUE(prompts().texts().join(u'\n').contains(
                        TextFiles::toQString(dataFolder / "Barcode.bal")))
                        << prompts().texts().join(u'\n').toStdString();
                }
                EXPECT_EQ(fileBytes(barcode), QByteArray());
                EXPECT_EQ(SavedReceiptKind::of(dataFolder / "Barcode.bal").value(),
                          packages ? DocumentKind::Dovolena : DocumentKind::Faktura);
                const std::filesystem::path keptKind = dataFolder / "Barcode_20261210_090503.druh";
                EXPECT_EQ(TextFiles::exists(keptKind), codes);
                if (codes) {
                    EXPECT_EQ(fileBytes(dataFolder / "Barcode_20261210_090503.txt"), linesOf({kKappa, kAlfa}));
                    EXPECT_TRUE(fileBytes(keptKind).contains("Dovolena")) << fileBytes(keptKind).toStdString();
                    EXPECT_EQ(fileBytes(dataFolder / "Barcode_20261210_090503.vyc"), statement);
                }
                EXPECT_EQ(TextFiles::exists(dataFolder / "Barcode.vyc"), !codes);
                kill();
            }
        }
    }
}

// A code the reader sends while a start still tells the operator of a stored line it could not book (the port is
// already open) is booked into the receipt's file, and the receipt box shows it once after the file's lines: a kill
// right after keeps it. The cash-desk and SM dialogs' append roads and the take-up of a receipt a kill left.
TEST_F(UnfinishedReceiptTest, ACodeReadWhileTheStartTellsARefusedLineIsInTheReceiptsFile) {
    enum class Road { CashDeskAppend, SmAppend, TakeUp };
    for (const Road road : {Road::CashDeskAppend, Road::SmAppend, Road::TakeUp}) {
        SCOPED_TRACE(road == Road::CashDeskAppend ? "cash-desk append" : road == Road::SmAppend ? "SM append" : "take-up");
        freshFolder();
        const bool sm = road == Road::SmAppend;
        switches(sm ? std::initializer_list<int>{10} : std::initializer_list<int>{});
        const QString fileName = sm ? QStringLiteral("261210_123_Eva_1.txt") : QStringLiteral("261210101_1.txt");
        const std::filesystem::path file = dataFolder / TextFiles::toPath(fileName);
        const QString refused = QStringLiteral("99999");
        if (road == Road::TakeUp) {
            modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("1")));
            ASSERT_TRUE(start());
            read({kAlfa});
            kill();
            ASSERT_TRUE(TextFiles::writeBytes(file, linesOf({kAlfa, refused})).ok());
        } else {
            ASSERT_TRUE(TextFiles::writeBytes(file, linesOf({kAlfa, refused})).ok());
            modals.on(sm ? QStringLiteral("frmPrijemSec") : QStringLiteral("frmPrijem"), [fileName](QWidget* d) {
                child<QRadioButton>(d, "optPrid")->click();
                auto* list = child<QListWidget>(d, "listDataS");
                list->setCurrentItem(list->findItems(fileName, Qt::MatchExactly).front());
                child<QPushButton>(d, "btnPrijem")->click();
            });
        }
        bool delivered = false;
        const auto readGama = [&] {
            if (delivered || !program->port.isOpen())
                return;
            delivered = true;
            program->port.deliver(linesOf({kGama}));
        };
        ASSERT_TRUE(start(road == Road::TakeUp ? std::optional(Prompts::Answer::Yes) : std::nullopt, readGama));
        ASSERT_TRUE(delivered);
        ASSERT_TRUE(logic().receipt().receiving()) << prompts().texts().join(u'\n').toStdString();
        EXPECT_EQ(fileBytes(file), linesOf({kAlfa, refused, kGama}));
        EXPECT_EQ(logic().rtbStrav().text(), QString::fromLatin1(linesOf({kAlfa, refused, kGama})));
        EXPECT_EQ(program->state.gColStrav->kodyVsechTypu().size(), 2);
        // Booked once the start has reset the read counters for the new receipt: Gama is counted.
        EXPECT_EQ(logic().counters().counts().cteni, 1);
        kill();
    }
}

// A code still waiting in the buffer when its receipt ends belongs to no receipt: named to be read again, never booked
// into the next receipt. Package mode, "Konec balíčkování" at the package dialog while Delta is read: Epsilon read
// while the message naming Delta waits, Zeta while the message naming Epsilon waits, just before the receipt ends.
TEST_F(UnfinishedReceiptTest, ACodeWaitingWhenItsReceiptEndsIsNamedAndNotBookedIntoTheNext) {
    const QString zeta = QStringLiteral("6300000001105");
    switches({25});
    modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("1")));
    bool atTheEnd = false;
    modals.on(QStringLiteral("dlgNextPackage"), [&](QWidget* dialog) {
        program->port.deliver(linesOf({kDelta}));
        atTheEnd = true;
        child<QPushButton>(dialog, "btnEnd")->click();
    });
    QStringList toRead{kEpsilon, zeta};
    ASSERT_TRUE(start(std::nullopt, [&] {
        if (atTheEnd && !toRead.isEmpty() && program->port.isOpen())
            program->port.deliver(linesOf({toRead.takeFirst()}));
    }));
    program->port.deliver(linesOf({kAlfa, kGama}));
    ASSERT_TRUE(waitUntil([&] { return !logic().control().receiptRuns(); }));
    ASSERT_TRUE(toRead.isEmpty());
    EXPECT_TRUE(prompts().texts().join(u'\n').contains(QStringLiteral("nebyly zaúčtovány, načtěte je znovu:\r\n") + zeta))
        << prompts().texts().join(u'\n').toStdString();

    modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("2")));
    clickMenu(1);
    ASSERT_TRUE(logic().control().receiptRuns());
    EXPECT_EQ(fileBytes(dataFolder / "261210101_2.txt"), QByteArray());
    EXPECT_TRUE(program->state.gColStrav->kodyVsechTypu().isEmpty());
}
