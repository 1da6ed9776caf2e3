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

#include <shapefil.h>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include <sys/resource.h>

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

namespace {

// The roads a receipt ends by, each of which leaves its codes in its day file for the day's totals to value.
enum class End {
    Save,            // "Ulož"
    PrintStatements, // customer mode (switch 27): "Tisk výčetek" saves and prints
    As400,           // [User] AS400=True: "Ulož pro AS400" writes the AS400 files and leaves the day file
    ModeWithoutSave, // a mode other than STD and AUT: "Ukončení příjmu" ends it with its codes in its day file
    KillThenNo,      // killed; the next start's take-up answered "Ne"
    FailedSaveThenStorno, // the disk fills during "Ulož"; "Storno" → "Ne" discards the receipt
};

struct EndCase {
    const char* name;
    End end;
};

void PrintTo(const EndCase& c, std::ostream* out) {
    *out << c.name;
}

// The current size limit of files written by this process lowered while it lives: a disk that fills. Written past
// it, a write fails with EFBIG (the signal that would end the process is ignored meanwhile); root is held to it too.
class FullDisk {
public:
    explicit FullDisk(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit small = m_old;
        small.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &small) == 0;
    }
    ~FullDisk() {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    bool set() const { return m_set; }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
    bool m_set = false;
};

// The value of a TIC column of the day's rows of exp_data for cash desk 101, as shapelib reads the table.
std::optional<double> ticOfDesk101(const std::filesystem::path& table) {
    DBFHandle dbf = DBFOpen(table.string().c_str(), "rb");
    if (!dbf)
        return std::nullopt;
    const int desk = DBFGetFieldIndex(dbf, "POKLADNI");
    const int day = DBFGetFieldIndex(dbf, "DATUM");
    const int tic = DBFGetFieldIndex(dbf, "HODN_TIC");
    std::optional<double> value;
    for (int r = 0; r < DBFGetRecordCount(dbf) && desk >= 0 && day >= 0 && tic >= 0; ++r) {
        if (DBFIsRecordDeleted(dbf, r) || DBFReadIntegerAttribute(dbf, r, desk) != 101 ||
            QByteArray(DBFReadStringAttribute(dbf, r, day)).trimmed() != "20261210")
            continue;
        value = value.value_or(0) + DBFReadDoubleAttribute(dbf, r, tic);
    }
    DBFClose(dbf);
    return value;
}

// The whole program over a copy of the sample whose types of the receipts belong to the issuer of exp_data's TIC.
class KindProgram : protected trv::test::SampleProgram {
protected:
    KindProgram() {
        for (const auto& [section, name] : {std::pair{"TYP1", "TIC Alfa"}, std::pair{"TYP13", "TIC Kappa Dovolená"},
                                            std::pair{"TYP14", "TIC Lambda"}}) {
            EXPECT_TRUE(ProfileFile::write(folder / "TypStrav.ini", QString::fromLatin1(section),
                                           QStringLiteral("Nazev"), QString::fromUtf8(name))
                            .ok());
        }
        switches({});
    }

    // The cash-desk start of cash desk 101, the order given, in the kind given.
    void startsAs(const QString& druh, const QString& order) {
        modals.on(QStringLiteral("frmPrijem"), [=](QWidget* dialog) {
            child<QComboBox>(dialog, "cmbTypSeku")->setEditText(druh);
            startCashDesk(order)(dialog);
        });
    }
    // "Ukončení příjmu" with the closing window answered by `answer`; the statement it showed.
    QString endThrough(const std::function<void(QWidget*)>& answer) {
        auto statement = std::make_shared<QString>();
        modals.on(QStringLiteral("frmUkonceniPr"), [statement, answer](QWidget* window) {
            *statement = child<QPlainTextEdit>(window, "rtbTextSouc")->toPlainText();
            answer(window);
            if (window->isVisible())
                static_cast<QDialog*>(window)->done(QDialog::Rejected);
        });
        clickMenu(4);
        // A closing window a later step opens (the program closed over a running receipt) is left, not answered.
        modals.on(QStringLiteral("frmUkonceniPr"),
                  [](QWidget* window) { static_cast<QDialog*>(window)->done(QDialog::Rejected); });
        return *statement;
    }
    void closeProgram() {
        if (!program)
            return;
        program->window->close();
        program.reset();
    }

    ModalDriver modals;
};

class EndRoadKindTest : public ::testing::TestWithParam<EndCase>, protected KindProgram {};

std::function<void(QWidget*)> click(const char* button) {
    return [button](QWidget* window) { child<QPushButton>(window, button)->click(); };
}

} // namespace

// A holiday receipt of cash desk 101 (Kappa 2 000, Lambda 0) ended by each road, then a plain receipt of the same
// desk and day (Kappa 300, Alfa 100) saved by "Ulož": the row of exp_data, read with shapelib, is the sum of what
// the statements said, whatever road ended the holiday receipt: its kind stands beside its day file from its start.
// A receipt discarded after a failed save leaves no kind behind for the next receipt of its name.
TEST_P(EndRoadKindTest, TheDaysRowIsTheSumOfTheStatementsWhateverEndedTheHolidayReceipt) {
    const End end = GetParam().end;
    if (end == End::PrintStatements)
        switches({27});
    if (end == End::As400)
        set(QStringLiteral("User"), QStringLiteral("AS400"), QStringLiteral("True"));
    if (end == End::ModeWithoutSave)
        set(QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("NIC"));
    startsAs(QStringLiteral("Dovolena"), QStringLiteral("1"));
    ASSERT_TRUE(start());
    if (end == End::ModeWithoutSave && !logic().receipt().receiving())
        clickMenu(1);
    ASSERT_TRUE(logic().receipt().receiving());
    read({kKappa200, kLambda});

    QString holiday;
    Currency holidayCounts = Currency::fromInt(2000);
    switch (end) {
    case End::Save:
        holiday = endThrough(click("btnUloz"));
        break;
    case End::PrintStatements:
        holiday = endThrough(click("cmbTiskVyc"));
        break;
    case End::As400:
        holiday = endThrough(click("btnAS400"));
        EXPECT_TRUE(TextFiles::exists(dataFolder / "261210101_1.400"));
        break;
    case End::ModeWithoutSave:
        clickMenu(4);
        break;
    case End::KillThenNo:
        kill();
        break;
    case End::FailedSaveThenStorno:
        holidayCounts = Currency();
        holiday = endThrough([this](QWidget* window) {
            {
                // Room for a kind of a few bytes, not for the day file.
                FullDisk full(40);
                ASSERT_TRUE(full.set());
                child<QPushButton>(window, "btnUloz")->click();
            }
            ASSERT_TRUE(window->isVisible());
            prompts().queueAnswer(Prompts::Answer::No);
            child<QPushButton>(window, "btnVen")->click();
        });
        // The discarded receipt's file goes with its kind: nothing at the name values a next receipt's codes.
        EXPECT_FALSE(TextFiles::exists(dataFolder / "261210101_1.txt"));
        EXPECT_FALSE(TextFiles::exists(dataFolder / "261210101_1.druh"));
        break;
    }
    if (end != End::ModeWithoutSave && end != End::KillThenNo) {
        EXPECT_TRUE(bare(holiday).contains(QStringLiteral("Celkem:2ks2000,00Kč"))) << holiday.toStdString();
    }
    if (program) {
        EXPECT_FALSE(logic().receipt().receiving());
    }
    closeProgram();

    switches({});
    set(QStringLiteral("User"), QStringLiteral("AS400"), QStringLiteral("False"));
    set(QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("STD"));
    // The discarded receipt's name is free again; the others keep theirs.
    startsAs(QStringLiteral("Faktura"), end == End::FailedSaveThenStorno ? QStringLiteral("1") : QStringLiteral("2"));
    ASSERT_TRUE(end == End::KillThenNo ? start(Prompts::Answer::No) : start());
    ASSERT_TRUE(logic().receipt().receiving());
    read({kKappa300, kAlfa});
    const QString plain = endThrough(click("btnUloz"));
    EXPECT_TRUE(bare(plain).contains(QStringLiteral("Celkem:2ks400,00Kč"))) << plain.toStdString();

    const std::optional<double> row = ticOfDesk101(dataFolder / "export" / "exp_data.dbf");
    ASSERT_TRUE(row.has_value());
    EXPECT_EQ(Currency::fromDoubleRounded(*row), holidayCounts + Currency::fromInt(400));
}

INSTANTIATE_TEST_SUITE_P(Ends, EndRoadKindTest,
                         ::testing::Values(EndCase{"Save", End::Save}, EndCase{"PrintStatements", End::PrintStatements},
                                           EndCase{"As400", End::As400},
                                           EndCase{"ModeWithoutSave", End::ModeWithoutSave},
                                           EndCase{"KillThenNo", End::KillThenNo},
                                           EndCase{"FailedSaveThenStorno", End::FailedSaveThenStorno}),
                         [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

namespace {

// A kept kind the program cannot read, as an operator's machine may leave it.
struct UnreadableKind {
    const char* name;
    const char* cause; // as the message names it
    std::function<void(const std::filesystem::path& kept)> make;
};

void PrintTo(const UnreadableKind& c, std::ostream* out) {
    *out << c.name;
}

void writeBytes(const std::filesystem::path& file, const QByteArray& bytes) {
    ASSERT_TRUE(TextFiles::writeBytes(file, bytes).ok());
}

class UnreadableKindCases : public ::testing::TestWithParam<UnreadableKind>, protected KindProgram {};

} // namespace

// A holiday receipt of cash desk 101 saved (exp_data: 2 000), whose kept kind then cannot be read. Every reader of
// its day file refuses it as it refuses a day file it cannot read, naming the kept kind's file and the cause, and
// none values its codes plain: the next plain save of the desk and day leaves the row of exp_data as it was, the
// period's computation is refused, and a receipt that would go on in the file is not started.
TEST_P(UnreadableKindCases, EveryReaderRefusesTheFileNamingTheKeptKind) {
    auto& p = *this;
    const UnreadableKind& c = GetParam();
    p.startsAs(QStringLiteral("Dovolena"), QStringLiteral("1"));
    ASSERT_TRUE(p.start());
    p.read({kKappa200, kLambda});
    p.endThrough(click("btnUloz"));
    p.closeProgram();
    const std::filesystem::path table = p.dataFolder / "export" / "exp_data.dbf";
    ASSERT_EQ(ticOfDesk101(table), std::optional<double>(2000.0));
    const std::filesystem::path kept = p.dataFolder / "261210101_1.druh";
    ASSERT_TRUE(TextFiles::exists(kept));
    std::filesystem::remove(kept);
    c.make(kept);
    const auto toldOfTheKind = [&] {
        for (const QString& text : p.prompts().texts())
            if (text.contains(TextFiles::toQString(kept)) && text.contains(QString::fromUtf8(c.cause)))
                return true;
        return false;
    };

    {
        SCOPED_TRACE("the day totals of a plain save of the desk and day");
        p.startsAs(QStringLiteral("Faktura"), QStringLiteral("2"));
        ASSERT_TRUE(p.start());
        p.read({kKappa300, kAlfa});
        p.endThrough(click("btnUloz"));
        EXPECT_TRUE(TextFiles::exists(p.dataFolder / "261210101_2.txt"));
        EXPECT_TRUE(toldOfTheKind()) << p.prompts().texts().join(u'\n').toStdString();
        EXPECT_EQ(ticOfDesk101(table), std::optional<double>(2000.0));
        p.closeProgram();
    }
    {
        SCOPED_TRACE("the period's computation");
        p.modals.on(QStringLiteral("frmPrijem"), [](QWidget* dialog) { dialog->close(); });
        ASSERT_TRUE(p.start());
        p.modals.on(QStringLiteral("frmSoucVycObd"), [](QWidget* w) {
            for (const char* date : {"dt1", "dt2"})
                child<QDateEdit>(w, date)->setDate(QDate(2026, 12, 10));
            child<QPushButton>(w, "cmdVyp")->click();
            w->close();
        });
        child<QAction>(p.program->window.get(), "mnuSoucVycObd")->trigger();
        EXPECT_TRUE(toldOfTheKind()) << p.prompts().texts().join(u'\n').toStdString();
        p.closeProgram();
    }
    {
        SCOPED_TRACE("a receipt that would go on in the file");
        p.modals.on(QStringLiteral("frmPrijem"), [](QWidget* dialog) {
            appendToFile(QStringLiteral("261210101_1.txt"))(dialog);
            if (dialog->isVisible())
                dialog->close();
        });
        ASSERT_TRUE(p.start());
        EXPECT_FALSE(p.logic().receipt().receiving());
        EXPECT_TRUE(toldOfTheKind()) << p.prompts().texts().join(u'\n').toStdString();
        p.closeProgram();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, UnreadableKindCases,
    ::testing::Values(
        UnreadableKind{"AFolderOfItsName", "složka", [](const std::filesystem::path& kept) {
                           std::filesystem::create_directory(kept);
                       }},
        UnreadableKind{"AnUnknownKind", "XYZ",
                       [](const std::filesystem::path& kept) { writeBytes(kept, "[Prijem]\r\nTypSeku=XYZ\r\n"); }},
        UnreadableKind{"ANul", "NUL",
                       [](const std::filesystem::path& kept) {
                           writeBytes(kept, QByteArray("[Prijem]\r\nTypSeku=Dovolena\0\r\n", 30));
                       }}),
    [](const ::testing::TestParamInfo<UnreadableKind>& info) { return std::string(info.param.name); });
