// Receipts of one cash desk or SM and day, of different document kinds, saved through their closing windows one
// after the other, and then read back by every reader of stored files as an operator opens them: the day totals in
// exp_data, the day summary, the period window's computation and its overview per SM. Each must show what the
// statements showed. The whole program over a copy of the sample installation.
#include "core/ReaderControl.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/ui/VerticalMenu.h"
#include "mainwindow/ui/tests/ReceiptDriving.h"
#include "mainwindow/ui/tests/SampleProgram.h"
#include "mainwindow/ui/tests/WholeProgramFixture.h"
#include "periods/ui/frmSoucVycDen.h"
#include "platform/DbfTable.h"
#include "platform/ProfileFile.h"
#include "platform/TextFiles.h"
#include "testsupport/GuiTestHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>

#include <memory>
#include <ostream>

using namespace trv;
using namespace trv::test::driving;
using trv::test::child;
using trv::test::linesOf;

namespace {

using trv::test::sample::kAlfa;
using trv::test::sample::kLambda;

// Holiday cheques of the sample: Kappa carries its value in hundreds in characters 13 to 15 (200 and 300), and in
// a holiday receipt the thousands of character 15 (2 000 and 3 000); Lambda is 95, in a holiday receipt the 0
// thousands of its character 15; Alfa is 100 in every receipt.
const QString& kKappa200 = trv::test::sample::kKappa;
const QString kKappa300 = QStringLiteral("810000000000003007");

struct KindOrder {
    const char* name;
    bool statementMode; // switch 10: receipts by SM with statement files; else by cash desk with exp_data
    bool holidayFirst;
};

void PrintTo(const KindOrder& c, std::ostream* out) {
    *out << c.name;
}

// The text as compared: without blanks, whichever kind the window puts between the thousands.
QString bare(QString text) {
    return text.remove(u' ').remove(QChar(0x00A0));
}

class SavedKindTest : public ::testing::TestWithParam<KindOrder>, protected trv::test::SampleProgram {
protected:
    SavedKindTest() {
        // The three types of the receipts belong to the issuer whose column of exp_data is TIC.
        for (const auto& [section, name] : {std::pair{"TYP1", "TIC Alfa"}, std::pair{"TYP13", "TIC Kappa Dovolená"},
                                            std::pair{"TYP14", "TIC Lambda"}}) {
            EXPECT_TRUE(ProfileFile::write(folder / "TypStrav.ini", QString::fromLatin1(section),
                                           QStringLiteral("Nazev"), QString::fromUtf8(name))
                            .ok());
        }
        if (GetParam().statementMode)
            switches({10});
        else
            switches({});
    }

    // A receipt of the kind, order 1 or 2 of cash desk (or SM) 101 of the day, started as the program starts; the
    // codes read; ended through the vertical menu and saved in its closing window. The total of its statement.
    QString saveReceipt(const QString& druh, const QString& order, const QStringList& codes) {
        const bool bySm = GetParam().statementMode;
        modals.on(bySm ? QStringLiteral("frmPrijemSec") : QStringLiteral("frmPrijem"), [=](QWidget* dialog) {
            child<QComboBox>(dialog, "cmbTypSeku")->setEditText(druh);
            if (bySm) {
                child<QLineEdit>(dialog, "txtSM")->setText(QStringLiteral("101"));
                child<QLineEdit>(dialog, "txtOperator")->setText(QStringLiteral("Eva"));
                child<QLineEdit>(dialog, "txtPoradi")->setText(order);
                child<QPushButton>(dialog, "btnPrijem")->click();
            } else {
                startCashDesk(order)(dialog);
            }
        });
        EXPECT_TRUE(start());
        EXPECT_TRUE(logic().receipt().receiving());
        read(codes);
        QString statement;
        ClosingSeen closing;
        modals.on(QStringLiteral("frmUkonceniPr"), [&](QWidget* window) {
            statement = child<QPlainTextEdit>(window, "rtbTextSouc")->toPlainText();
            keepTheReceipt(closing)(window);
        });
        clickMenu(4);
        EXPECT_FALSE(logic().receipt().receiving());
        return statement;
    }

    // What a summary window shows after its button: the window opened from the main menu, dated to the day.
    QString summary(const char* menu, const char* window, const std::vector<const char*>& buttons) {
        QString shown;
        modals.on(QString::fromLatin1(window), [&](QWidget* w) {
            for (const char* date : {"dt1", "dt2"}) {
                if (auto* field = w->findChild<QDateEdit*>(QString::fromLatin1(date)))
                    field->setDate(QDate(2026, 12, 10));
            }
            for (const char* button : buttons)
                child<QPushButton>(w, button)->click();
            shown = child<QPlainTextEdit>(w, "rtbVyc")->toPlainText();
            w->close();
        });
        child<QAction>(program->window.get(), menu)->trigger();
        return shown;
    }

    ModalDriver modals;
};

} // namespace

// A holiday receipt (Kappa 2 000, Lambda 0) and a plain one (Kappa 300, Alfa 100) of one cash desk or SM and day,
// saved in either order: the row of exp_data, read as a dBASE table, and the summaries of that day equal the sum of
// the two statements, 2 400,00 Kč. A later save leaves the earlier receipt's values as it saved them.
TEST_P(SavedKindTest, EveryReaderOfTheDayShowsWhatTheStatementsShowed) {
    const QStringList holiday{kKappa200, kLambda};
    const QStringList plain{kKappa300, kAlfa};
    const bool holidayFirst = GetParam().holidayFirst;
    const QString first = saveReceipt(holidayFirst ? QStringLiteral("Dovolena") : QStringLiteral("Faktura"),
                                      QStringLiteral("1"), holidayFirst ? holiday : plain);
    EXPECT_TRUE(bare(first).contains(holidayFirst ? QStringLiteral("Celkem:2ks2000,00Kč") : QStringLiteral("Celkem:2ks400,00Kč")))
        << first.toStdString();
    program->window->close();
    program.reset();
    const QString second = saveReceipt(holidayFirst ? QStringLiteral("Faktura") : QStringLiteral("Dovolena"),
                                       QStringLiteral("2"), holidayFirst ? plain : holiday);
    EXPECT_TRUE(bare(second).contains(holidayFirst ? QStringLiteral("Celkem:2ks400,00Kč") : QStringLiteral("Celkem:2ks2000,00Kč")))
        << second.toStdString();
    const QString total = QStringLiteral("2400,00Kč");

    if (!GetParam().statementMode) {
        auto table = DbfTable::open(folder / "data" / "export" / "exp_data.dbf", DbfTable::Access::ReadOnly);
        ASSERT_TRUE(table.ok()) << table.message().toStdString();
        const auto rows = table.value().readAll();
        ASSERT_TRUE(rows.ok());
        ASSERT_EQ(rows.value().size(), 1u);
        EXPECT_EQ(rows.value()[0].integer(u"pokladni"), 101);
        EXPECT_EQ(rows.value()[0].text(u"datum"), QStringLiteral("20261210"));
        EXPECT_EQ(rows.value()[0].number(u"hodn_Tic"), Currency::fromInt(2400));
    } else {
        // The day summary's menu item is the safe-bag installations' (switch 44): the window as the item opens it.
        NullReaderControl reader;
        frmSoucVycDen daySummary({program->state, program->prompts, program->clock, reader}, program->printer);
        child<QDateEdit>(&daySummary, "dt1")->setDate(QDate(2026, 12, 10));
        child<QPushButton>(&daySummary, "cmdVyp")->click();
        const QString day = child<QPlainTextEdit>(&daySummary, "rtbVyc")->toPlainText();
        EXPECT_TRUE(bare(day).contains(total)) << day.toStdString();
        const QString overview = summary("mnuSoucVycObd", "frmSoucVycObd", {"cmbZobrPrehleduSm"});
        EXPECT_TRUE(bare(overview).contains(QStringLiteral("Celkem") + total)) << overview.toStdString();
    }
    const QString period = summary("mnuSoucVycObd", "frmSoucVycObd", {"cmdVyp"});
    EXPECT_TRUE(bare(period).contains(total)) << period.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Orders, SavedKindTest,
                         ::testing::Values(KindOrder{"CashDeskHolidayFirst", false, true},
                                           KindOrder{"CashDeskPlainFirst", false, false},
                                           KindOrder{"StatementModeHolidayFirst", true, true},
                                           KindOrder{"StatementModePlainFirst", true, false}),
                         [](const ::testing::TestParamInfo<KindOrder>& info) { return std::string(info.param.name); });
