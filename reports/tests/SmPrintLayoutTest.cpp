// The whole printed document of each print per SM in each of its variants: every run with its line (y in twips),
// column, size, emphasis and text, with the question asked, the accounting file left and what rtbVyc is given.

#include "reports/tests/ReportsFixture.h"

#include "core/CStrav.h"
#include "core/SharedHelpers.h"

#include <QRegularExpression>

#include <functional>

using namespace trv;
using namespace trv::test;

namespace {

// The language texts the program ships.
const QString kTexts = QStringLiteral(TRV_TEST_DATA "/../../../sample/langCS.ini");

using Report = SmReportResult (SmReports::*)(Printer&, const SmReportChoice&);

// The runs of the document as "y column size emphasis text", the no-break space of the amounts as a blank; a page
// after the first starts with a line of its own.
QStringList layoutOf(const PrintDocument& doc) {
    // runsOf gives one entry per run, taken over all pages in order, while the y coordinate is
    // added here from the run itself. A single counter therefore indexes it across pages.
    const QStringList runs = runsOf(doc);
    QStringList out;
    // The counter is never reset per page, because the list from runsOf is flat over the whole
    // document.
    qsizetype i = 0;
    for (size_t page = 0; page < doc.pages.size(); ++page) {
        // The first page gets no marker. The second page is headed "-- page 2" because the label
        // shows the zero-based index plus one.
        if (page > 0)
            out.append(QStringLiteral("-- page %1").arg(page + 1));
        for (const PrintRun& run : doc.pages[page].runs) {
            // The y in twips leads each line, so two runs with the same text on different lines
            // still compare as different.
            QString text = QString::number(run.y) + u' ' + runs[i++];
            // Amounts such as "1 000,00 Kč" carry a no-break space. Turning it into a plain blank
            // lets the expected strings be written with ordinary spaces.
            text.replace(QChar(0x00A0), u' ');
            // A rule as its length.
            static const QRegularExpression rule(QStringLiteral("_{10,}"));
            // After each replacement the search starts again from the beginning. This ends because
            // the inserted "[60 x _]" holds a single underscore, which no longer matches ten or
            // more. A run with two rules gets both replaced, one per pass.
            for (auto m = rule.match(text); m.hasMatch(); m = rule.match(text))
                text.replace(m.capturedStart(), m.capturedLength(), QStringLiteral("[%1 x _]").arg(m.capturedLength()));
            // The finished line, for example "3888 3 10 B- [60 x _]", is a 60-underscore rule at y
            // 3888, column 3, size 10.
            out.append(text);
        }
    }
    return out;
}

// A statement record without the receipt date, as the files are with switch 11: date, SM, type, code, value,
// operator.
QString shortLine(const char* date, const char* sm, const char* type, const QString& code, const char* value) {
    // Six fields separated by semicolons, with the operator always NOV. For example,
    // shortLine("240105", "101", "1", code, "100.00") gives "240105;101;1;<code>;100.00;NOV".
    return QStringLiteral("%1;%2;%3;%4;%5;NOV")
        .arg(QString::fromLatin1(date), QString::fromLatin1(sm), QString::fromLatin1(type), code,
             QString::fromLatin1(value));
}

// The January files of the fixture in the record layout of switch 11.
void shortLayoutPeriod(ReportsEnv& env) {
    // The file names carry date, SM, operator and sequence, and the per-file rows show them as
    // "240105/101/NOV/1". The second record writes its value with a decimal comma. The filtered
    // case still expects 200,00 for Alfa at SM 101, so both separators count.
    env.write(QStringLiteral("240105_101_NOV_1.vyc"), {shortLine("240105", "101", "1", env.alfa(100, 1), "100.00"),
                                                       shortLine("240105", "101", "1", env.alfa(100, 2), "100,00"),
                                                       shortLine("240105", "101", "2", env.beta(50, 1), "50.00")});
    // The records say NOV while the file name says ABC. In the case filtered by operator "nov", SM
    // 102 disappears even though the SM filter lists it. The expected rows thus follow the
    // operator in the file name, matched without regard to case.
    env.write(QStringLiteral("240110_102_ABC_1.vyc"), {shortLine("240110", "102", "3", env.gama("01", 1), "75.50"),
                                                       shortLine("240110", "102", "1", env.alfa(200, 3), "200.00")});
    // This second file of SM 101 holds only Beta, giving the per-file row "240115/101/NOV/2" with
    // zero Alfa.
    env.write(QStringLiteral("240115_101_NOV_2.vyc"), {shortLine("240115", "101", "2", env.beta(50, 2), "50.00")});
}

// A file of SM 104 whose second code no type knows.
void withUnknownCode(ReportsEnv& env) {
    // This uses the default record layout, so callers leave gFVycBezData off. The first line adds
    // 30,00 to Alfa at SM 104, and sums such as 430,00 = 400,00 + 30,00 show it counted. The "X1"
    // line is dropped; the cases expect one skipped line reported in a prompt and the rtbVyc text
    // naming the file and code.
    env.write(QStringLiteral("240120_104_NOV_1.vyc"),
              {ReportsEnv::line("240120", "104", "1", env.alfa(30, 1), "30.00"),
               ReportsEnv::line("240120", "104", "1", QStringLiteral("X1"), "5.00")});
}

// A file of SM 105 with a line for each of the five fixed issuers (type fields 2, 1, 3, 4 and 5), in the record
// layout of switch 11 or the default one.
void fixedIssuerFile(ReportsEnv& env) {
    // The layout is chosen when the lambda runs, from the switch as it stands. Callers must
    // therefore set gFVycBezData before calling fixedIssuerFile, as the setUps of the three- and
    // five-issuer cases do.
    const auto rec = [&](const char* type, const char* code, const char* value) {
        return env.state.sw.gFVycBezData ? shortLine("240108", "105", type, QString::fromLatin1(code), value)
                                         : ReportsEnv::line("240108", "105", type, QString::fromLatin1(code), value);
    };
    // Type 2 of 1000.00 and type 1 of 1000.00 appear in the five-issuer prints as the SODEXHO and
    // CHEQUE DJ amounts of 1 000,00 at SM 105. Type 3 appears as TICKET 125,50 and type 4 as EXI
    // 40,00.
    env.write(QStringLiteral("240108_105_NOV_1.vyc"),
              {rec("2", "A", "1000.00"), rec("1", "B", "1000.00"), rec("3", "C", "125.50"), rec("4", "D", "40.00"),
               rec("5", "E", "2.50")});
}

// Each case is one table row. It names the print to call, changes the environment and choice, then
// lists every output the run must leave.
struct PrintCase {
    // This is passed to SCOPED_TRACE so a failing assertion names its row.
    const char* name;
    // A member-function pointer, called on a fresh SmReports for each case.
    Report report;
    // This runs after the choice is built and its font is set, and before any answer is queued. It
    // may also override the font.
    std::function<void(ReportsEnv&, SmReportChoice&)> setUp;
    // An empty optional queues nothing. Cases with a Yes or No still expect the question among the
    // prompts.
    std::optional<Prompts::Answer> answer; // to the accounting-export question
    // This is compared line by line with layoutOf of the one printed document.
    QStringList layout;
    // Every prompt text shown during the run, in order. An empty list means none was shown.
    QStringList prompts;
    // The cases that decline the export or are not asked expect the text "<missing>" here.
    const char* uct; // the accounting file of 5 February 2024 (31 January with switch 34)
    // When set, this is read as UTF-8 and must equal the rtbVyc text exactly, including its
    // "\r\n".
    const char* rtb; // nullptr: rtbVyc is left as it was
};

// Every case builds its own environment, so switches, files and queued answers never carry over
// from one row to the next.
TEST(SmPrintLayoutTest, EveryVariantOfEveryPrint) {
    // Short aliases keep the table rows readable.
    const auto yes = Prompts::Answer::Yes;
    const auto no = Prompts::Answer::No;
    // The four prints under test, as member pointers matching the Report signature.
    const auto souhrn = &SmReports::tiskniObdobiSM;
    const auto provize = &SmReports::tiskniObdobiSMProvize;
    const auto tri = &SmReports::tiskniPrehledSMTriSpol;
    const auto pet = &SmReports::tiskniPrehledSMPetSpol;
    // clang-format off
    const std::vector<PrintCase> cases = {
        {"default per SM with its accounting file", souhrn,
         [](ReportsEnv&, SmReportChoice&) {},
         yes,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled součtů za SM",
             "1824 9 16 BU k datu odvodu 05.02.2024",
             "2928 2 10 BU SM          Alfa Straven     Beta Poukazk     Gama Jidlo     ",
             "3168 1 10 B-    101           200,00 Kč        100,00 Kč          0,00 Kč",
             "3408 1 10 B-    102           200,00 Kč          0,00 Kč         75,50 Kč",
             "3648 1 10 B-    103             0,00 Kč          0,00 Kč          0,00 Kč",
             "3888 3 10 B- [60 x _]",
             "4128 3 10 B- Sum           400,00 Kč        100,00 Kč         75,50 Kč",
             "5328 5 10 B- Datum vyhotovení: 21.1.2015               Razítko, podpis",
         }),
         L({"Provést export do účetního souboru?"}),
         "101;200;100;0\r\n102;200;0;75,5\r\n103;0;0;0\r\n",
         nullptr},
        {"default per SM with switch 15, the period by its dates, both filters, the export declined", souhrn,
         [](ReportsEnv& e, SmReportChoice& c) {
             // Compared with the first case, switch 15 adds the "Celkem" column and lengthens the
             // rule from 60 to 75 underscores. Rows 101 and 102 now carry a total, for example
             // 300,00 = 200,00 + 100,00.
             e.state.sw.gF15 = e.state.sw.gFVycBezData = true;
             // These files hold only January records, which match the printed period 01.01.2024 -
             // 31.01.2024.
             shortLayoutPeriod(e);
             // Only the SMs listed here can appear, so row 103 of the unfiltered case is gone. The
             // operator filter then drops 102, whose file name carries ABC.
             c.sm = QStringLiteral("101,102");
             c.oper = QStringLiteral("nov");
         },
         no,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled součtů za SM",
             "1824 9 16 BU za období 01.01.2024 - 31.01.2024",
             "2448 5 10 B- Filtr SM: 101,102",
             "2688 5 10 B- Filtr operátor: nov",
             "3408 2 10 BU SM          Alfa Straven     Beta Poukazk     Gama Jidlo     Celkem za všechny typy stravenek:",
             "3648 1 10 B-    101           200,00 Kč        100,00 Kč          0,00 Kč        300,00 Kč",
             "3888 3 10 B- [75 x _]",
             "4128 3 10 B- Sum           200,00 Kč        100,00 Kč          0,00 Kč        300,00 Kč",
             "5328 5 10 B- Datum vyhotovení: 21.1.2015               Razítko, podpis",
         }),
         L({"Provést export do účetního souboru?"}),
         "<missing>",
         nullptr},
        {"default per SM in EUR with switch 15", souhrn,
         [](ReportsEnv& e, SmReportChoice&) {
             // With gFEuro the title and the total header gain "(EUR)". No answer is queued, and
             // the expected prompts are empty, so the export question is not asked.
             e.state.sw.gFEuro = e.state.sw.gF15 = e.state.sw.gFExportCBA = true;
             // The rate is 25, and the expected rows keep the same Kč amounts as the first case's
             // rows.
             e.setConfig(QStringLiteral("kurzEuro=25\r\n"));
         },
         std::nullopt,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled součtů za SM (EUR)",
             "1824 9 16 BU za období 01.01.2024 - 31.01.2024",
             "2928 2 10 BU SM          Alfa Straven     Beta Poukazk     Gama Jidlo     Celkem za všechny typy poukázek (EUR):",
             "3168 1 10 B-    101           200,00 Kč        100,00 Kč          0,00 Kč        300,00 Kč",
             "3408 1 10 B-    102           200,00 Kč          0,00 Kč         75,50 Kč        275,50 Kč",
             "3648 1 10 B-    103             0,00 Kč          0,00 Kč          0,00 Kč          0,00 Kč",
             "3888 3 10 B- [75 x _]",
             "4128 3 10 B- Sum           400,00 Kč        100,00 Kč         75,50 Kč        575,50 Kč",
             "5328 5 10 B- Datum vyhotovení: 21.1.2015               Razítko, podpis",
         }),
         {},
         "<missing>",
         nullptr},
        {"default per file with switch 15 and its accounting file", souhrn,
         [](ReportsEnv& e, SmReportChoice& c) {
             // Switch 15 adds the "Celkem" column here as well, for example 250,00 = 200,00 +
             // 50,00 for the first file.
             e.state.sw.gF15 = true;
             // Each file gets its own row, ordered by file name. The accounting file then has one
             // line per file in the same order, so SM 101 appears twice ("101;200;50;0" and
             // "101;0;50;0").
             c.nespojovat = true;
         },
         yes,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled součtů po souborech",
             "1824 9 16 BU k datu odvodu 05.02.2024",
             "2928 2 10 BU DATUM/SM/OPER/POR |  Alfa Straven    Beta Poukazk    Gama Jidlo          Celkem",
             "3168 1 10 B-   240105/101/NOV/1       200,00 Kč        50,00 Kč         0,00 Kč       250,00 Kč",
             "3408 1 10 B-   240110/102/ABC/1       200,00 Kč         0,00 Kč        75,50 Kč       275,50 Kč",
             "3648 1 10 B-   240115/101/NOV/2         0,00 Kč        50,00 Kč         0,00 Kč        50,00 Kč",
             "3888 3 10 B- [75 x _]",
             "4128 3 10 B- Sum                  400,00 Kč       100,00 Kč        75,50 Kč       575,50 Kč",
             "5328 5 10 B- Datum vyhotovení: 21.1.2015               Razítko, podpis",
         }),
         L({"Provést export do účetního souboru?"}),
         "101;200;50;0\r\n102;200;0;75,5\r\n101;0;50;0\r\n",
         nullptr},
        {"default per file in EUR with an unknown code", souhrn,
         [](ReportsEnv& e, SmReportChoice& c) {
             // Without gFVycetky only SMs with files get rows, so the zero row for 103 seen in the
             // default cases is absent.
             e.state.sw.gFEuro = true;
             e.state.sw.gFVycetky = false;
             // The EUR rate is set here as in the other EUR cases, and again no export question is
             // expected.
             e.setConfig(QStringLiteral("kurzEuro=25\r\n"));
             // The extra file adds row "240120/104/NOV/1" with Alfa 30,00. It also adds the prompt
             // reporting one uncounted line and the rtbVyc text for code X1.
             withUnknownCode(e);
             // These are per-file rows again, so the new file of SM 104 appears as a row of its
             // own.
             c.nespojovat = true;
         },
         std::nullopt,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled součtů po souborech (EUR)",
             "1824 9 16 BU k datu odvodu 05.02.2024",
             "2928 2 10 BU DATUM/SM/OPER/POR |  Alfa Straven    Beta Poukazk    Gama Jidlo    ",
             "3168 1 10 B-   240105/101/NOV/1       200,00 Kč        50,00 Kč         0,00 Kč",
             "3408 1 10 B-   240110/102/ABC/1       200,00 Kč         0,00 Kč        75,50 Kč",
             "3648 1 10 B-   240115/101/NOV/2         0,00 Kč        50,00 Kč         0,00 Kč",
             "3888 1 10 B-   240120/104/NOV/1        30,00 Kč         0,00 Kč         0,00 Kč",
             "4128 3 10 B- [60 x _]",
             "4368 3 10 B- Sum                  430,00 Kč       100,00 Kč        75,50 Kč",
             "5568 5 10 B- Datum vyhotovení: 21.1.2015               Razítko, podpis",
         }),
         L({"Řádky výčetek, jejichž kód nepatří žádnému typu, které nemají pole kódu a hodnoty nebo jejichž hodnota není částka, nebyly započteny. Počet: 1, v souborech: 240120_104_NOV_1.vyc"}),
         "<missing>",
         "240120_104_NOV_1.vyc Nerozpoznaná stravenka! : X1\r\n"},
        {"default per day of loading with switch 15 and its accounting file", souhrn,
         [](ReportsEnv& e, SmReportChoice& c) {
             // Switch 15 adds the "Celkem" column to the per-day print as well.
             e.state.sw.gF15 = true;
             // Rows are per day of loading and SM, labelled "date/SM". The 240201 rows with zeros
             // come from the fixture's own data.
             c.groupByDay = true;
             // Types from 2 upward are shown, so Alfa has no column. The "Celkem" column still
             // includes it, for example 250,00 = 200,00 Alfa + 50,00 Beta for 240105/101. The
             // accounting lines carry only the Beta and Gama figures after the SM.
             c.typOd = QStringLiteral("2");
         },
         yes,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled po dnech načítání",
             "1824 9 16 BU za období 01.01.2024 - 31.01.2024",
             "2928 2 10 BU Datum/SM       |  Beta Poukazk     Gama Jidlo           Celkem",
             "3168 1 10 B-    240105/101          50,00 Kč          0,00 Kč        250,00 Kč",
             "3408 1 10 B-    240110/102           0,00 Kč         75,50 Kč        275,50 Kč",
             "3648 1 10 B-    240115/101          50,00 Kč          0,00 Kč         50,00 Kč",
             "3888 1 10 B-    240201/101           0,00 Kč          0,00 Kč          0,00 Kč",
             "4128 1 10 B-    240201/102           0,00 Kč          0,00 Kč          0,00 Kč",
             "4368 1 10 B-    240201/103           0,00 Kč          0,00 Kč          0,00 Kč",
             "4608 3 10 B- [61 x _]",
             "4848 3 10 B- Sum                100,00 Kč         75,50 Kč        575,50 Kč",
             "6048 5 10 B- Datum vyhotovení: 21.1.2015               Razítko, podpis",
         }),
         L({"Provést export do účetního souboru?"}),
         "101;50;0\r\n102;0;75,5\r\n101;50;0\r\n101;0;0\r\n102;0;0\r\n103;0;0\r\n",
         nullptr},
        {"default per day of hand-over", souhrn,
         [](ReportsEnv& e, SmReportChoice& c) {
             // With gFVycetky off, the 240201 rows with zeros of the per-loading-day case do not
             // appear.
             e.state.sw.gFVycetky = false;
             // datumVyc switches the grouping to the day of hand-over, which shows in the title
             // "po dnech odvodu". No question and no accounting file are expected.
             c.groupByDay = c.datumVyc = true;
         },
         std::nullopt,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled po dnech odvodu",
             "1824 9 16 BU za období 01.01.2024 - 31.01.2024",
             "2928 2 10 BU Datum/SM       |  Alfa Straven     Beta Poukazk     Gama Jidlo     ",
             "3168 1 10 B-    240105/101         200,00 Kč         50,00 Kč          0,00 Kč",
             "3408 1 10 B-    240110/102         200,00 Kč          0,00 Kč         75,50 Kč",
             "3648 1 10 B-    240115/101           0,00 Kč         50,00 Kč          0,00 Kč",
             "3888 3 10 B- [60 x _]",
             "4128 3 10 B- Sum                400,00 Kč        100,00 Kč         75,50 Kč",
             "5328 5 10 B- Datum vyhotovení: 21.1.2015               Razítko, podpis",
         }),
         {},
         "<missing>",
         nullptr},
        {"commission per SM with switch 15 and its accounting file", provize,
         [](ReportsEnv& e, SmReportChoice& c) {
             // Switch 15 adds the final total column, whose figures, such as 275,50 for 102,
             // include Gama even though Gama has no column.
             e.state.sw.gF15 = true;
             // Only types up to 2 get columns. Each commission's DPH is 21 % of it, for example
             // 6,00 on Alfa 200,00 gives 1,26, and 5,00 on Beta 100,00 gives 1,05.
             c.typDo = QStringLiteral("2");
         },
         yes,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled za SM",
             "1824 9 16 BU k datu odvodu 05.02.2024",
             "2712 3 7 BU SM                            Alfa Straven             |                     Beta Poukazk             |Celkem za všechny zobrazené typy stravenek:",
             "2880 3 7 BU         |             Cena        Provize DPH z provize|             Cena        Provize DPH z provize|",
             "3048 3 7 B- 101           200,00 Kč        6,00 Kč        1,26 Kč        100,00 Kč        5,00 Kč        1,05 Kč        300,00 Kč",
             "3216 3 7 B- 102           200,00 Kč        6,00 Kč        1,26 Kč          0,00 Kč        0,00 Kč        0,00 Kč        275,50 Kč",
             "3384 3 7 B- 103             0,00 Kč        0,00 Kč        0,00 Kč          0,00 Kč        0,00 Kč        0,00 Kč          0,00 Kč",
             "3552 3 7 B- [134 x _]",
             "3720 3 7 B- Sum                400,00 Kč       12,00 Kč        2,52 Kč        100,00 Kč        5,00 Kč        1,05 Kč        575,50 Kč",
             "4560 5 10 B- Datum vyhotovení: 21.1.2015",
             "4560 35 10 B- Razítko, podpis",
         }),
         L({"Provést export do účetního souboru?"}),
         "101;200;6;1,26;100;5;1,05\r\n102;200;6;1,26;0;0;0\r\n103;0;0;0;0;0;0\r\n",
         nullptr},
        {"commission of one type with switches 18 and 34 and an SM filter", provize,
         [](ReportsEnv& e, SmReportChoice& c) {
             // Switch 18 prints in larger fonts (13 and 19) at column 8. Switch 34 changes the
             // heading to "za odvod ke dni 31.01.2024" and makes the test read 240131.uct instead
             // of 240205.uct.
             e.state.sw.gF18 = e.state.sw.gFDatumOdvodu = true;
             // Only Alfa is shown. The printed commission 4,74 equals 6,00 − 1,26, while the
             // accounting line keeps 6 and 1,26.
             c.typDo = QStringLiteral("1");
             // The single SM leaves one row and the filter line "Filtr SM: 101" under the heading.
             c.sm = QStringLiteral("101");
         },
         yes,
         L({
             "720 8 13 B- Sběrna poukázek, Dlouhá 12",
             "1656 8 19 BU Přehled za SM",
             "2112 12 19 BU za odvod ke dni 31.01.2024",
             "2808 8 10 B- Filtr SM: 101",
             "3528 6 10 BU SM                            Alfa Straven             |",
             "3768 6 10 BU         |             Cena        Provize DPH z provize|",
             "4008 6 10 B- 101           200,00 Kč        4,74 Kč        1,26 Kč",
             "4248 6 10 B- [62 x _]",
             "4488 6 10 B- Sum                200,00 Kč        4,74 Kč        1,26 Kč",
             "5688 8 13 B- Datum vyhotovení: 21.1.2015Razítko, podpis",
         }),
         L({"Provést export do účetního souboru?"}),
         "101;200;6;1,26\r\n",
         nullptr},
        {"commission per file, the export declined", provize,
         [](ReportsEnv&, SmReportChoice& c) {
             // Per-file commission rows are labelled SM/operator/sequence and ordered 101/NOV/1,
             // 101/NOV/2, 102/ABC/1, with no date in the label.
             c.nespojovat = true;
             // Types up to 2 again. The No answer leaves no accounting file.
             c.typDo = QStringLiteral("2");
         },
         no,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled provizí po souborech",
             "1824 9 16 BU k datu odvodu 05.02.2024",
             "2712 2 7 BU SM/OPER/POR  |                     Alfa Straven             |                     Beta Poukazk             |",
             "2880 3 7 BU         |             Cena        Provize DPH z provize|             Cena        Provize DPH z provize|",
             "3048 1 7 B-    101/NOV/1         200,00 Kč        6,00 Kč        1,26 Kč         50,00 Kč        2,50 Kč        0,53 Kč",
             "3216 1 7 B-    101/NOV/2           0,00 Kč        0,00 Kč        0,00 Kč         50,00 Kč        2,50 Kč        0,53 Kč",
             "3384 1 7 B-    102/ABC/1         200,00 Kč        6,00 Kč        1,26 Kč          0,00 Kč        0,00 Kč        0,00 Kč",
             "3552 3 7 B- [106 x _]",
             "3720 3 7 B- Sum                400,00 Kč       12,00 Kč        2,52 Kč        100,00 Kč        5,00 Kč        1,05 Kč",
             "4560 5 10 B- Datum vyhotovení: 21.1.2015",
             "4560 35 10 B- Razítko, podpis",
         }),
         L({"Provést export do účetního souboru?"}),
         "<missing>",
         nullptr},
        {"commission per day with switch 15, both filters and its accounting file", provize,
         [](ReportsEnv& e, SmReportChoice& c) {
             // Switch 15 brings back the final total column, here 250,00 and 50,00 for the two
             // days.
             e.state.sw.gF15 = true;
             // Per-day rows with both filters leave only the two January days of SM 101.
             c.groupByDay = true;
             c.sm = QStringLiteral("101");
             // Upper case here, where the souhrn case used "nov". Both match the NOV files.
             c.oper = QStringLiteral("NOV");
         },
         yes,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled provizí po dnech načítání",
             "1824 9 16 BU za období 01.01.2024 - 31.01.2024",
             "2376 5 7 B- Filtr SM: 101",
             "2544 5 7 B- Filtr operátor: NOV",
             "3048 2 7 BU Datum/SM       |                     Alfa Straven             |                     Beta Poukazk             |                     Gama Jidlo               |Celkem za všechny zobrazené typy stravenek:",
             "3216 3 7 BU               |             Cena        Provize DPH z provize|             Cena        Provize DPH z provize|             Cena        Provize DPH z provize|",
             "3384 1 7 B-    240105/101         200,00 Kč        6,00 Kč        1,26 Kč         50,00 Kč        2,50 Kč        0,53 Kč          0,00 Kč        0,00 Kč        0,00 Kč        250,00 Kč",
             "3552 1 7 B-    240115/101           0,00 Kč        0,00 Kč        0,00 Kč         50,00 Kč        2,50 Kč        0,53 Kč          0,00 Kč        0,00 Kč        0,00 Kč         50,00 Kč",
             "3720 3 7 B- [178 x _]",
             "3888 3 7 B- Sum                200,00 Kč        6,00 Kč        1,26 Kč        100,00 Kč        5,00 Kč        1,05 Kč          0,00 Kč        0,00 Kč        0,00 Kč        300,00 Kč",
             "4728 5 10 B- Datum vyhotovení: 21.1.2015",
             "4728 35 10 B- Razítko, podpis",
         }),
         L({"Provést export do účetního souboru?"}),
         "240105;101;200;6;1,26;50;2,5;0,53;0;0;0\r\n240115;101;0;0;0;50;2,5;0,53;0;0;0\r\n",
         nullptr},
        {"commission per SM in EUR with an unknown code", provize,
         [](ReportsEnv& e, SmReportChoice&) {
             // With gFEuro no export question is expected, so none is queued.
             e.state.sw.gFEuro = true;
             // gFVycetky off removes the 103 zero row. Row 104 appears because its file counts.
             e.state.sw.gFVycetky = false;
             e.setConfig(QStringLiteral("kurzEuro=25\r\n"));
             // The counted 30,00 of SM 104 gives commission 0,90 and DPH 0,19. The sum thus
             // becomes 12,90 = 12,00 + 0,90, with DPH 2,71.
             withUnknownCode(e);
         },
         std::nullopt,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled za SM",
             "1824 9 16 BU k datu odvodu 05.02.2024",
             "2712 3 7 BU SM                            Alfa Straven             |                     Beta Poukazk             |                     Gama Jidlo               |",
             "2880 3 7 BU         |             Cena        Provize DPH z provize|             Cena        Provize DPH z provize|             Cena        Provize DPH z provize|",
             "3048 3 7 B- 101           200,00 Kč        6,00 Kč        1,26 Kč        100,00 Kč        5,00 Kč        1,05 Kč          0,00 Kč        0,00 Kč        0,00 Kč",
             "3216 3 7 B- 102           200,00 Kč        6,00 Kč        1,26 Kč          0,00 Kč        0,00 Kč        0,00 Kč         75,50 Kč        0,00 Kč        0,00 Kč",
             "3384 3 7 B- 104            30,00 Kč        0,90 Kč        0,19 Kč          0,00 Kč        0,00 Kč        0,00 Kč          0,00 Kč        0,00 Kč        0,00 Kč",
             "3552 3 7 B- [150 x _]",
             "3720 3 7 B- Sum                430,00 Kč       12,90 Kč        2,71 Kč        100,00 Kč        5,00 Kč        1,05 Kč         75,50 Kč        0,00 Kč        0,00 Kč",
             "4560 5 10 B- Datum vyhotovení: 21.1.2015",
             "4560 35 10 B- Razítko, podpis",
         }),
         L({"Řádky výčetek, jejichž kód nepatří žádnému typu, které nemají pole kódu a hodnoty nebo jejichž hodnota není částka, nebyly započteny. Počet: 1, v souborech: 240120_104_NOV_1.vyc"}),
         "<missing>",
         "240120_104_NOV_1.vyc Nerozpoznaná stravenka! : X1\r\n"},
        {"commission without a type in the range, switch 15, the period by its dates", provize,
         [](ReportsEnv& e, SmReportChoice& c) {
             // These files use the short record layout, so gFVycBezData is set alongside.
             e.state.sw.gF15 = e.state.sw.gFVycBezData = true;
             e.state.sw.gFVycetky = false;
             shortLayoutPeriod(e);
             // From 3 to 2 is an empty range. No type gets a column, and only the total column
             // remains, still holding every type (300,00 and 275,50).
             c.typOd = QStringLiteral("3");
             // No answer is queued, and the case expects neither a prompt nor an accounting file.
             c.typDo = QStringLiteral("2");
         },
         std::nullopt,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled za SM",
             "1824 9 16 BU za období 01.01.2024 - 31.01.2024",
             "2712 3 7 BU SM       Celkem za všechny zobrazené typy stravenek:",
             "2880 3 7 BU         |",
             "3048 3 7 B- 101           300,00 Kč",
             "3216 3 7 B- 102           275,50 Kč",
             "3384 3 7 B- [46 x _]",
             "3552 3 7 B- Sum                575,50 Kč",
             "4392 5 10 B- Datum vyhotovení: 21.1.2015",
             "4392 35 10 B- Razítko, podpis",
         }),
         {},
         "<missing>",
         nullptr},
        {"three issuers, the period by its dates, an SM filter", tri,
         [](ReportsEnv& e, SmReportChoice& c) {
             // The issuer types must exist before the file is read. The switch must be set before
             // fixedIssuerFile so its records take the short layout.
             threeIssuerTypes(e);
             e.state.sw.gFVycBezData = true;
             fixedIssuerFile(e);
             // Rows for 101–103 still appear, with zeros, and the sum row equals the 105 row. Each
             // commission here is printed without its DPH: 39,50 + 10,50 = 50,00, and 23,70 + 6,30
             // = 30,00.
             c.sm = QStringLiteral("105");
         },
         std::nullopt,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 12 BU Přehled stravenek za SM",
             "1728 12 12 BU za období 01.01.2024 - 31.01.2024",
             "2208 5 8 B- Filtr SM: 105",
             "2784 5 8 BU SM     |                       SODEXHO                     |                       CHEQUE DJ                      |                   TICKET                       |",
             "2976 5 8 BU        |         Cena   |      Provize   |  DPH z provize  |          Cena      |   Provize     |  DPH z provize  |          Cena    |     Provize  | DPH z provize|",
             "3168 1 8 B-      101            0,00 Kč         0,00 Kč         0,00 Kč               0,00 Kč         0,00 Kč         0,00 Kč               0,00 Kč         0,00 Kč         0,00 Kč",
             "3360 1 8 B-      102            0,00 Kč         0,00 Kč         0,00 Kč               0,00 Kč         0,00 Kč         0,00 Kč               0,00 Kč         0,00 Kč         0,00 Kč",
             "3552 1 8 B-      103            0,00 Kč         0,00 Kč         0,00 Kč               0,00 Kč         0,00 Kč         0,00 Kč               0,00 Kč         0,00 Kč         0,00 Kč",
             "3744 1 8 B-      105        1 000,00 Kč        39,50 Kč        10,50 Kč           1 000,00 Kč        23,70 Kč         6,30 Kč             125,50 Kč         1,98 Kč         0,53 Kč",
             "3936 5 8 B- [213 x _]",
             "4128 5 8 B- Sum        1 000,00 Kč        39,50 Kč        10,50 Kč           1 000,00 Kč        23,70 Kč         6,30 Kč             125,50 Kč         1,98 Kč         0,53 Kč",
             "5088 5 8 B- Datum vyhotovení:21.1.2015 14:30:05",
             "5280 20 8 B- Razítko, podpis",
         }),
         {},
         "<missing>",
         nullptr},
        {"three issuers, the hand-over date, an operator filter", tri,
         [](ReportsEnv& e, SmReportChoice& c) {
             // Without gFVycBezData the fixture's January files count too. Row 101 gets 100,00 and
             // 200,00, and the sums become 1 100,00 and 1 200,00.
             threeIssuerTypes(e);
             fixedIssuerFile(e);
             // SM 102's file carries ABC in its name, so its row stays at zero under this filter.
             c.oper = QStringLiteral("NOV");
         },
         std::nullopt,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 12 BU Přehled stravenek za SM",
             "1728 9 12 BU k datu odvodu 05.02.2024",
             "2208 5 8 B- Filtr operátor: NOV",
             "2784 5 8 BU SM     |                       SODEXHO                     |                       CHEQUE DJ                      |                   TICKET                       |",
             "2976 5 8 BU        |         Cena   |      Provize   |  DPH z provize  |          Cena      |   Provize     |  DPH z provize  |          Cena    |     Provize  | DPH z provize|",
             "3168 1 8 B-      101          100,00 Kč         3,95 Kč         1,05 Kč             200,00 Kč         4,74 Kč         1,26 Kč               0,00 Kč         0,00 Kč         0,00 Kč",
             "3360 1 8 B-      102            0,00 Kč         0,00 Kč         0,00 Kč               0,00 Kč         0,00 Kč         0,00 Kč               0,00 Kč         0,00 Kč         0,00 Kč",
             "3552 1 8 B-      103            0,00 Kč         0,00 Kč         0,00 Kč               0,00 Kč         0,00 Kč         0,00 Kč               0,00 Kč         0,00 Kč         0,00 Kč",
             "3744 1 8 B-      105        1 000,00 Kč        39,50 Kč        10,50 Kč           1 000,00 Kč        23,70 Kč         6,30 Kč             125,50 Kč         1,98 Kč         0,53 Kč",
             "3936 5 8 B- [213 x _]",
             "4128 5 8 B- Sum        1 100,00 Kč        43,45 Kč        11,55 Kč           1 200,00 Kč        28,44 Kč         7,56 Kč             125,50 Kč         1,98 Kč         0,53 Kč",
             "5088 5 8 B- Datum vyhotovení:21.1.2015 14:30:05",
             "5280 20 8 B- Razítko, podpis",
         }),
         {},
         "<missing>",
         nullptr},
        {"five issuers per file with the accounting file", pet,
         [](ReportsEnv& e, SmReportChoice& c) {
             // No switch is set, so fixedIssuerFile writes the default layout.
             fixedIssuerFile(e);
             // One row per file, with the accounting lines starting with the hand-over date
             // 240205, one per file in the printed order.
             c.nespojovat = true;
         },
         yes,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled stravenek po souborech",
             "1824 9 16 BU k datu odvodu 05.02.2024",
             "2928 4 10 BU SM/OPER/POR      SODEXHO         CHEQUE DJ            TICKET               EXI",
             "3168 1 10 B-     101/NOV/1       50,00 Kč         200,00 Kč           0,00 Kč           0,00 Kč",
             "3408 1 10 B-     101/NOV/2       50,00 Kč           0,00 Kč           0,00 Kč           0,00 Kč",
             "3648 1 10 B-     102/ABC/1        0,00 Kč         200,00 Kč          75,50 Kč           0,00 Kč",
             "3888 1 10 B-     105/NOV/1    1 000,00 Kč       1 000,00 Kč         125,50 Kč          40,00 Kč",
             "4128 5 10 B- [75 x _]",
             "4368 5 10 B- Sum        1 100,00 Kč       1 400,00 Kč         201,00 Kč          40,00 Kč",
             "5568 5 10 B- Datum vyhotovení: 21.1.2015 14:30:05",
             "5808 20 10 B- Razítko, podpis",
         }),
         L({"Provést export do účetního souboru?"}),
         "240205;101;50;200;0;0\r\n240205;101;50;0;0;0\r\n240205;102;0;200;75,5;0\r\n240205;105;1000;1000;125,5;40\r\n",
         nullptr},
        {"five issuers per SM, the period by its dates, the export declined", pet,
         [](ReportsEnv& e, SmReportChoice&) {
             // Set before both writers so every record is read in the short layout.
             e.state.sw.gFVycBezData = true;
             shortLayoutPeriod(e);
             // Both the January files and the SM 105 file count, giving rows 101, 102 and 105 plus
             // the zero row 103.
             fixedIssuerFile(e);
         },
         no,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled stravenek za SM",
             "1824 9 16 BU za období 01.01.2024 - 31.01.2024",
             "2928 5 10 BU SM                 SODEXHO         CHEQUE DJ            TICKET               EXI",
             "3168 1 10 B-      101         100,00 Kč         200,00 Kč           0,00 Kč           0,00 Kč",
             "3408 1 10 B-      102           0,00 Kč         200,00 Kč          75,50 Kč           0,00 Kč",
             "3648 1 10 B-      103           0,00 Kč           0,00 Kč           0,00 Kč           0,00 Kč",
             "3888 1 10 B-      105       1 000,00 Kč       1 000,00 Kč         125,50 Kč          40,00 Kč",
             "4128 5 10 B- [75 x _]",
             "4368 5 10 B- Sum        1 100,00 Kč       1 400,00 Kč         201,00 Kč          40,00 Kč",
             "5568 5 10 B- Datum vyhotovení: 21.1.2015 14:30:05",
             "5808 20 10 B- Razítko, podpis",
         }),
         L({"Provést export do účetního souboru?"}),
         "<missing>",
         nullptr},
        {"five issuers per SM without switch 10", pet,
         [](ReportsEnv& e, SmReportChoice&) {
             // Switch 10 off drops the zero row for 103 that the previous five-issuer case shows.
             e.state.sw.gFVycetky = false;
             fixedIssuerFile(e);
         },
         std::nullopt,
         L({
             "720 5 10 B- Sběrna poukázek, Dlouhá 12",
             "1440 5 16 BU Přehled stravenek za SM",
             "1824 9 16 BU k datu odvodu 05.02.2024",
             "2928 5 10 BU SM                 SODEXHO         CHEQUE DJ            TICKET               EXI",
             "3168 1 10 B-      101         100,00 Kč         200,00 Kč           0,00 Kč           0,00 Kč",
             "3408 1 10 B-      102           0,00 Kč         200,00 Kč          75,50 Kč           0,00 Kč",
             "3648 1 10 B-      105       1 000,00 Kč       1 000,00 Kč         125,50 Kč          40,00 Kč",
             "3888 5 10 B- [75 x _]",
             "4128 5 10 B- Sum        1 100,00 Kč       1 400,00 Kč         201,00 Kč          40,00 Kč",
             "5328 5 10 B- Datum vyhotovení: 21.1.2015 14:30:05",
             "5568 20 10 B- Razítko, podpis",
         }),
         {},
         "<missing>",
         nullptr},
    };
    // clang-format on
    for (const PrintCase& k : cases) {
        // Every assertion failure below is tagged with the case name.
        SCOPED_TRACE(k.name);
        // A new environment per case gives each its own folder, switches and prompt queue.
        ReportsEnv env(kTexts);
        SmReportChoice c = env.choice();
        // Set before setUp so a case may change it. The font of every run of the first page is
        // checked against it below.
        c.fontName = QStringLiteral("Liberation Mono"); // rtbVyc's font, whatever it is
        k.setUp(env, c);
        // Only cases that expect the export question queue an answer for it.
        if (k.answer)
            env.prompts.queueAnswer(*k.answer);
        SmReports reports(env.services());
        Printer printer;
        // Calls whichever of the four prints the case names.
        const SmReportResult r = (reports.*k.report)(printer, c);
        // On failure the prompt texts are printed, since a refused run usually explains itself
        // there.
        ASSERT_TRUE(r.done) << env.prompts.texts().join(u'\n').toStdString();
        // The document is closed first, and only then is exactly one printed document expected.
        ASSERT_TRUE(printer.endDoc().ok());
        ASSERT_EQ(printer.printed().size(), 1u);
        const QStringList layout = layoutOf(printer.printed().back());
        // The name depends on switch 34, which setUp may have set, so it is read after the print
        // ran.
        const QByteArray uct =
            env.bytes(env.folder / "uct" / (env.state.sw.gFDatumOdvodu ? "240131.uct" : "240205.uct"));
        EXPECT_EQ(layout, k.layout);
        // Only the first page's runs are checked for the font.
        for (const PrintRun& run : printer.printed().back().pages.front().runs)
            EXPECT_EQ(run.font.name, c.fontName) << run.text.toStdString();
        EXPECT_EQ(env.prompts.texts(), k.prompts);
        // A file that was not written must read as the "<missing>" text of the case.
        EXPECT_EQ(uct, QByteArray(k.uct));
        // A null rtb expects no text at all, not an empty one.
        EXPECT_EQ(r.rtbText, k.rtb ? std::optional(QString::fromUtf8(k.rtb)) : std::nullopt);
    }
}

// Each failure must stop the print before anything is output, and must end with a critical
// message.
TEST(SmPrintLayoutTest, APrintThatCannotWriteItsAccountingFileOrFigureACommissionPrintsNothing) {
    // This is smaller than PrintCase, since only the failure message is checked.
    struct Case {
        const char* name;
        Report report;
        std::function<void(ReportsEnv&, SmReportChoice&)> setUp;
        // Compared with startsWith, so a case can give just the leading part of a longer message.
        QString failure; // the last message, or its start
    };
    // A directory at the accounting file's path makes the write fail. The queued Yes makes the
    // print attempt it.
    const auto uctIsAFolder = [](ReportsEnv& e, SmReportChoice&) {
        // create_directory makes only the last level, so the fixture's uct folder must already
        // exist. Otherwise the call throws.
        std::filesystem::create_directory(e.folder / "uct" / "240205.uct");
        e.prompts.queueAnswer(Prompts::Answer::Yes);
    };
    // The expected text includes its line break, which startsWith also compares.
    const QString unwritten = QStringLiteral("Účetní soubor se nepodařilo zapsat.\r\n");
    // The three prints that write an accounting file share the same setUp. The three-issuer print
    // fails instead on a sum.
    const std::vector<Case> cases = {
        {"default", &SmReports::tiskniObdobiSM, uctIsAFolder, unwritten},
        {"commission", &SmReports::tiskniObdobiSMProvize, uctIsAFolder, unwritten},
        {"five issuers", &SmReports::tiskniPrehledSMPetSpol, uctIsAFolder, unwritten},
        {"three issuers", &SmReports::tiskniPrehledSMTriSpol,
         [](ReportsEnv& e, SmReportChoice&) {
             // The amount below is far larger than any in the layout cases. The expected message
             // places the overflow in SODEXHO's commission of SM 105.
             threeIssuerTypes(e, 100000);
             // A single record in the default layout, since gFVycBezData stays off.
             e.write(QStringLiteral("240108_105_NOV_1.vyc"),
                     {ReportsEnv::line("240108", "105", "2", QStringLiteral("A"), "2000000000000.00")});
         },
         sumOutOfRangeText(QStringLiteral("středisko 105, provize typu SODEXHO"))},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A fresh environment per case, so the folder made for one case is gone for the next.
        ReportsEnv env(kTexts);
        SmReportChoice c = env.choice();
        k.setUp(env, c);
        SmReports reports(env.services());
        Printer printer;
        const SmReportResult r = (reports.*k.report)(printer, c);
        // A failed print reports not done and leaves no rtbVyc text.
        EXPECT_FALSE(r.done);
        EXPECT_FALSE(r.rtbText.has_value());
        // Neither pending output nor a finished document may exist.
        EXPECT_FALSE(printer.hasOutput());
        EXPECT_TRUE(printer.printed().empty());
        // Asserted first so that back() below never runs on an empty list.
        ASSERT_FALSE(env.prompts.records().empty());
        EXPECT_EQ(env.prompts.records().back().icon, Prompts::Icon::Critical);
        // All prompt texts are joined with "|" in the failure output, to show where the run
        // stopped.
        EXPECT_TRUE(env.prompts.texts().last().startsWith(k.failure)) << env.prompts.texts().join(u'|').toStdString();
    }
}

} // namespace
