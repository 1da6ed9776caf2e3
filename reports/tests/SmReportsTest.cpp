/*
 * Runs SmReports through its SM printouts and on-screen overviews against the ReportsEnv fixture,
 * which holds three January statement files for SMs 101 and 102, the voucher types, the switch
 * state, scripted prompts and an output folder. Each test sets switches on env.state.sw, narrows
 * an SmReportChoice, queues answers to the questions the report will ask, then runs one report. It
 * then compares what the report produced: printed runs or text lines, the rtbText of an overview,
 * the prompt records and the bytes of the accounting file under uct. An answer must be queued
 * before the report starts, because the export question comes during the run. Most compared lists
 * go through plain first, so the expectations use a plain blank as the thousands separator.
 */
#include "reports/tests/ReportsFixture.h"

#include "core/CStrav.h"
#include "core/SharedHelpers.h"
#include "testsupport/CancellingProgress.h"

using namespace trv;
using namespace trv::test;

namespace {

// The language texts the program ships.
const QString kTexts = QStringLiteral(TRV_TEST_DATA "/../../../sample/langCS.ini");

// The no-break space of the currency's thousands as a plain blank, for readable expectations.
QStringList plain(QStringList lines) {
    // The list is taken by value and each entry is edited in place, so the caller's list is never
    // changed and the copy is returned.
    for (QString& l : lines)
        l.replace(QChar(0x00A0), u' ');
    return lines;
}
// Splitting on CRLF leaves an empty last entry when the text ends with a line break, which is why
// the overview expectations end with "".
QStringList linesOf(const QString& text) {
    return plain(text.split(QStringLiteral("\r\n")));
}

// Pairs the report's result with the last document the printer holds; doc stays default, with no
// pages, when nothing was printed.
struct Printed {
    SmReportResult result;
    PrintDocument doc;
};

// Each call uses a fresh Printer, so the document taken at the end can only come from this report.
template <typename F> Printed print(F&& report) {
    Printer printer;
    Printed p;
    p.result = report(printer);
    // The document is closed only for a finished report. A report that stops early leaves nothing
    // to end, and that case must still show an empty document.
    if (p.result.done) {
        EXPECT_TRUE(printer.endDoc().ok());
    }
    // back() picks the latest document in case the printer holds more than one.
    if (!printer.printed().empty())
        p.doc = printer.printed().back();
    return p;
}

// The default print gives one row per SM, including 103, which has no vouchers and prints zeros. A
// Yes to the export question writes 240205.uct, whose name is the hand-over date 05.02.2024 as
// yymmdd.
TEST(SmReportsTest, DefaultPrintPerSmWithItsAccountingFile) {
    ReportsEnv env(kTexts);
    SmReports reports(env.services());
    // This Yes answers the single export question checked below.
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    const auto p = print([&](Printer& pr) { return reports.cmdPrintSM(pr, env.choice()); });
    ASSERT_TRUE(p.result.done);
    // The Sum line adds the three rows of each column: 200,00 + 200,00 + 0,00 = 400,00 for Alfa
    // and 0,00 + 75,50 + 0,00 = 75,50 for Gama.
    EXPECT_EQ(runsOf(p.doc), L({"5 10 B- Sběrna poukázek, Dlouhá 12", "5 16 BU Přehled součtů za SM",
                                "9 16 BU k datu odvodu 05.02.2024",
                                "2 10 BU SM          Alfa Straven     Beta Poukazk     Gama Jidlo     ",
                                "1 10 B-    101           200,00 Kč        100,00 Kč          0,00 Kč",
                                "1 10 B-    102           200,00 Kč          0,00 Kč         75,50 Kč",
                                "1 10 B-    103             0,00 Kč          0,00 Kč          0,00 Kč",
                                "3 10 B- ____________________________________________________________",
                                "3 10 B- Sum           400,00 Kč        100,00 Kč         75,50 Kč",
                                "5 10 B- Datum vyhotovení: 21.1.2015               Razítko, podpis"}));
    // texts() holds every question in the order asked, so this proves exactly one question came.
    EXPECT_EQ(env.prompts.texts(), L({"Provést export do účetního souboru?"}));
    // A plain yes/no question: no icon.
    EXPECT_EQ(env.prompts.records()[0].buttons, Prompts::Buttons::YesNo);
    EXPECT_EQ(env.prompts.records()[0].icon, Prompts::Icon::None);
    // Each accounting line is the SM followed by the raw sum of each type, with a decimal comma
    // and no trailing zeros: 200,00 becomes 200 and 75,50 becomes 75,5.
    EXPECT_EQ(env.bytes(env.folder / "uct" / "240205.uct"),
              QByteArray("101;200;100;0\r\n102;200;0;75,5\r\n103;0;0;0\r\n"));
    expectWholeInPdf(p.doc, env.folder / "souhrn.pdf");
}

TEST(SmReportsTest, DefaultPrintVariants) {
    ReportsEnv env(kTexts);
    SmReports reports(env.services());
    SmReportChoice c = env.choice();
    // With gF15 set the print gains a Celkem column.
    env.state.sw.gF15 = true;
    env.state.sw.gFExportCBA = true; // no accounting question
    // Types 2 to 3 leave out Alfa, so only the Beta and Gama columns are printed.
    c.typOd = QStringLiteral("2");
    c.typDo = QStringLiteral("3");

    // One row per statement file, labelled date/SM/operator/order, so SM 101 appears twice, once
    // for each order.
    c.nespojovat = true;
    auto p = print([&](Printer& pr) { return reports.tiskniObdobiSM(pr, c); });
    // mid(1) drops the first text line, so the comparison starts at the title.
    EXPECT_EQ(plain(p.doc.textLines()).mid(1), L({"    Přehled součtů po souborech", "        k datu odvodu 05.02.2024",
                                                  " DATUM/SM/OPER/POR |  Beta Poukazk    Gama Jidlo          Celkem",
                                                  "  240105/101/NOV/1        50,00 Kč         0,00 Kč       250,00 Kč",
                                                  "  240110/102/ABC/1         0,00 Kč        75,50 Kč       275,50 Kč",
                                                  "  240115/101/NOV/2        50,00 Kč         0,00 Kč        50,00 Kč",
                                                  "  _____________________________________________________________",
                                                  "  Sum                  100,00 Kč        75,50 Kč       575,50 Kč",
                                                  "    Datum vyhotovení: 21.1.2015               Razítko, podpis"}));

    // Grouping by day with an SM filter replaces the hand-over-date heading with the period and
    // adds a Filtr SM line. Only 102's day 240110 is left.
    c.nespojovat = false;
    c.groupByDay = true;
    c.sm = QStringLiteral("102");
    p = print([&](Printer& pr) { return reports.tiskniObdobiSM(pr, c); });
    // Celkem still counts Alfa, which is outside the range: 0,00 + 75,50 shown plus Alfa's 200,00
    // gives 275,50. The same holds for 240105/101 in the per-file print, where Beta 50,00 totals
    // 250,00.
    EXPECT_EQ(plain(p.doc.textLines()).mid(1),
              L({"    Přehled po dnech načítání", "        za období 01.01.2024 - 31.01.2024", "    Filtr SM: 102",
                 " Datum/SM       |  Beta Poukazk     Gama Jidlo           Celkem",
                 "   240110/102           0,00 Kč         75,50 Kč        275,50 Kč",
                 "  _____________________________________________________________",
                 "  Sum                  0,00 Kč         75,50 Kč        275,50 Kč",
                 "    Datum vyhotovení: 21.1.2015               Razítko, podpis"}));
    // gFExportCBA suppresses both the question and the file.
    EXPECT_TRUE(env.prompts.texts().isEmpty());
    EXPECT_FALSE(TextFiles::exists(env.folder / "uct" / "240205.uct"));
}

TEST(SmReportsTest, PrintWithCommission) {
    ReportsEnv env(kTexts);
    SmReports reports(env.services());
    // These three switches select the layout with commission and its VAT per type, plus the Celkem
    // column.
    env.state.sw.gFTiskSM = env.state.sw.gFRozpoznaniKodem = env.state.sw.gF15 = true;
    SmReportChoice c = env.choice();
    // Types 1 to 2: Alfa and Beta, each with price, commission and VAT.
    c.typDo = QStringLiteral("2");
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    auto p = print([&](Printer& pr) { return reports.cmdPrintSM(pr, c); });
    ASSERT_TRUE(p.result.done);
    QStringList all = plain(runsOf(p.doc));
    // The print has 12 runs. Run 8 is a rule of 134 underscores, and takeAt removes it so the rest
    // can be compared as one list.
    ASSERT_EQ(all.size(), 12);
    EXPECT_EQ(all.takeAt(8), QStringLiteral("3 7 B- ") + QString(134, u'_'));
    // Alfa's commission is 3 % of 200,00 = 6,00, and its VAT is 21 % of that, 1,26. Beta's 5,00 on
    // 100,00 with VAT 1,05 follows the same way at 5 %.
    EXPECT_EQ(all, L({"5 10 B- Sběrna poukázek, Dlouhá 12", "5 16 BU Přehled za SM", "9 16 BU k datu odvodu 05.02.2024",
                      "3 7 BU SM                            Alfa Straven             |                     Beta "
                      "Poukazk             |Celkem za všechny zobrazené typy stravenek:",
                      "3 7 BU         |             Cena        Provize DPH z provize|             Cena        Provize "
                      "DPH z provize|",
                      "3 7 B- 101           200,00 Kč        6,00 Kč        1,26 Kč        100,00 Kč        5,00 Kč    "
                      "    1,05 Kč        300,00 Kč",
                      "3 7 B- 102           200,00 Kč        6,00 Kč        1,26 Kč          0,00 Kč        0,00 Kč    "
                      "    0,00 Kč        275,50 Kč",
                      "3 7 B- 103             0,00 Kč        0,00 Kč        0,00 Kč          0,00 Kč        0,00 Kč    "
                      "    0,00 Kč          0,00 Kč",
                      "3 7 B- Sum                400,00 Kč       12,00 Kč        2,52 Kč        100,00 Kč        5,00 "
                      "Kč        1,05 Kč        575,50 Kč",
                      "5 10 B- Datum vyhotovení: 21.1.2015", "35 10 B- Razítko, podpis"}));
    // With commission, each type adds three fields per SM (price, commission and VAT), written
    // without trailing zeros: 6,00 becomes 6 and 1,26 stays.
    EXPECT_EQ(env.bytes(env.folder / "uct" / "240205.uct"),
              QByteArray("101;200;6;1,26;100;5;1,05\r\n102;200;6;1,26;0;0;0\r\n103;0;0;0;0;0;0\r\n"));
    expectWholeInPdf(p.doc, env.folder / "provize.pdf");

    // One type: b = 8, so 13, 19 and 10 points. Switch 18 takes the rate as including VAT: 1000 at 3 % and 21 %
    // gives 23,70 and 6,30 on paper, while the accounting line keeps 30 and 6,3. With switch 34 the file is named
    // after the period's end.
    env.write(QStringLiteral("240116_104_NOV_1.vyc"),
              {ReportsEnv::line("240116", "104", "1", env.alfa(500, 1), "500"),
               ReportsEnv::line("240116", "104", "1", env.alfa(500, 2), "500")});
    // gF15 off drops the Celkem column, so the row at index 6 ends with the VAT cell.
    env.state.sw.gF18 = env.state.sw.gFDatumOdvodu = true;
    env.state.sw.gF15 = false;
    // The range and the filter narrow the print to Alfa and the new SM 104.
    c.typDo = QStringLiteral("1");
    c.sm = QStringLiteral("104");
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    // The commission print is called directly here, without the cmdPrintSM entry point.
    p = print([&](Printer& pr) { return reports.tiskniObdobiSMProvize(pr, c); });
    const QStringList runs = plain(runsOf(p.doc));
    EXPECT_EQ(runs[0], QStringLiteral("8 13 B- Sběrna poukázek, Dlouhá 12"));
    EXPECT_EQ(runs[1], QStringLiteral("8 19 BU Přehled za SM"));
    EXPECT_EQ(runs[2], QStringLiteral("12 19 BU za odvod ke dni 31.01.2024"));
    // The two 500 lines of SM 104 sum to 1 000,00. The commission of 30 contains its VAT: 21 % of
    // 30 is 6,30, and the rest, 23,70, is printed as commission.
    EXPECT_EQ(runs[6], QStringLiteral("6 10 B- 104         1 000,00 Kč       23,70 Kč        6,30 Kč"));
    EXPECT_EQ(env.bytes(env.folder / "uct" / "240131.uct"), QByteArray("104;1000;30;6,3\r\n"));
}

TEST(SmReportsTest, MoneyStaysExactFromTheFileToThePrintAndTheAccountingFile) {
    // 922 337 203 685 477,58 as a double is ...477,625: it printed ",63".
    ReportsEnv env(kTexts);
    // This is the same layout switch set as the commission print above.
    SmReports reports(env.services());
    env.state.sw.gFTiskSM = env.state.sw.gFRozpoznaniKodem = env.state.sw.gF15 = true;
    env.write(QStringLiteral("240116_104_NOV_1.vyc"),
              {ReportsEnv::line("240116", "104", "1", env.alfa(500, 1), "922337203685477,58")});
    SmReportChoice c = env.choice();
    c.typDo = QStringLiteral("1");
    c.sm = QStringLiteral("104");
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    const auto p = print([&](Printer& pr) { return reports.cmdPrintSM(pr, c); });
    // On failure, the message shows the questions the report asked.
    ASSERT_TRUE(p.result.done) << env.prompts.texts().join(u'\n').toStdString();
    // 3 % of 922 337 203 685 477,58 is ...564,3274, which rounds to ,33. 21 % of 27 670 116 110
    // 564,33 is ...218,5093, which rounds to ,51.
    const QStringList lines = plain(p.doc.textLines());
    // The price, the commission at 3 % and its VAT at 21 %, each rounded once, and the total: wider than their cells
    // and printed whole.
    const QString cells = QStringLiteral("922 337 203 685 477,58 Kč 27 670 116 110 564,33 Kč 5 810 724 383 218,51 Kč"
                                         "922 337 203 685 477,58 Kč");
    // The SM row and the Sum row carry the same four cells, because 104 is the only SM with
    // vouchers.
    EXPECT_TRUE(lines.contains(QStringLiteral("     104   ") + cells)) << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("     Sum        ") + cells)) << lines.join(u'\n').toStdString();
    // The accounting line keeps the same exact values without thousands separators.
    EXPECT_EQ(env.bytes(env.folder / "uct" / "240205.uct"),
              QByteArray("104;922337203685477,58;27670116110564,33;5810724383218,51\r\n"));

    // A rate far above 100 % gives a commission the money type cannot hold: the report ends before it prints or
    // exports anything.
    const auto types = env.folder / "TypStrav.ini";
    // Replaces Alfa's rate of 3 with 1000 in TypStrav.ini. This makes the commission on the same
    // price too large.
    ASSERT_TRUE(
        TextFiles::writeAll(types, QString::fromUtf8(env.bytes(types))
                                       .replace(QStringLiteral("Provize=3\r\n"), QStringLiteral("Provize=1000\r\n")))
            .ok());
    // The file from the first run is removed, so that its absence afterwards proves the second run
    // wrote nothing.
    std::filesystem::remove(env.folder / "uct" / "240205.uct");
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    Printer printer;
    // The report returns not done, and the printer never received output.
    EXPECT_FALSE(reports.cmdPrintSM(printer, c).done);
    EXPECT_FALSE(printer.hasOutput());
    // The last message names the SM and the type whose commission overflowed.
    EXPECT_EQ(env.prompts.texts().last(),
              sumOutOfRangeText(QStringLiteral("středisko 104, provize typu Alfa Stravenka")));
    EXPECT_FALSE(TextFiles::exists(env.folder / "uct" / "240205.uct"));
}

TEST(SmReportsTest, CommissionOfTheTotalsFromTheTotalPrice) {
    ReportsEnv env(kTexts);
    SmReports reports(env.services());
    // Each SM gets its own one-line file dated 240111 with a price of 333.47, written with a dot
    // in the file.
    env.state.sw.gFVycetky = false;
    for (int i = 1; i <= 3; ++i)
        env.write(QStringLiteral("24011%1_20%1_NOV_1.vyc").arg(i),
                  {ReportsEnv::line("240111", "201", "1", env.alfa(333, i), "333.47")});
    SmReportChoice c = env.choice();
    // Several SMs are given as one blank-separated string.
    c.sm = QStringLiteral("201 202 203");
    c.typDo = QStringLiteral("1");
    // The overview returns its text in rtbText instead of printing.
    const auto r = reports.zobrazPrehledSMProvize(c);
    ASSERT_TRUE(r.done);
    const QStringList lines = linesOf(*r.rtbText);
    // Per row, 3 % of 333,47 is 10,0041, which rounds to 10,00, and its VAT 2,10.
    EXPECT_TRUE(lines.contains(QStringLiteral("   201           333,47 Kč       10,00 Kč        2,10 Kč")));
    // The Sum takes the commission of the total price, not the sum of the rounded rows: 3 % of 1
    // 000,41 is 30,0123, which rounds to 30,01, whereas three rows of 10,00 would give 30,00. Its
    // VAT is 21 % of that, 6,30.
    EXPECT_TRUE(lines.contains(QStringLiteral("   Sum              1 000,41 Kč       30,01 Kč        6,30 Kč")));
}

TEST(SmReportsTest, OverviewWithCommission) {
    ReportsEnv env(kTexts);
    SmReports reports(env.services());
    env.state.sw.gFVycBezData = false;
    SmReportChoice c = env.choice();
    c.typDo = QStringLiteral("1");
    c.groupByDay = true;
    // The lower-case filter keeps the NOV files of 101 and drops 102's ABC file.
    c.oper = QStringLiteral("nov");
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    const auto r = reports.zobrazPrehledSMProvize(c);
    ASSERT_TRUE(r.done);
    // The per-day rows show Alfa only. The closing block lists each row's total over all types:
    // Alfa 200,00 + Beta 50,00 gives 250,00 for 240105.
    EXPECT_EQ(linesOf(*r.rtbText), L({"",
                                      "Sběrna poukázek, Dlouhá 12",
                                      "",
                                      "     Přehled provizí",
                                      "     po dnech načítání",
                                      "     za období 01.01.2024 - 31.01.2024",
                                      "     Filtr operátor: nov",
                                      "",
                                      "",
                                      "  Datum/SM      |                     Alfa Straven             |",
                                      "                |             Cena        Provize DPH z provize|",
                                      "   240105/101         200,00 Kč        6,00 Kč        1,26 Kč",
                                      "   240115/101           0,00 Kč        0,00 Kč        0,00 Kč",
                                      "   ______________________________________________________________",
                                      "   Sum                200,00 Kč        6,00 Kč        1,26 Kč",
                                      "",
                                      "",
                                      "",
                                      "Celkem za všechny zobrazené typy stravenek:",
                                      "   SM                  Cena",
                                      "",
                                      "   101            250,00 Kč",
                                      "   101             50,00 Kč",
                                      "___________________________",
                                      "Celkem            300,00 Kč",
                                      ""}));
    // Switch 13 off: the hand-over date, the SM and every type's raw sum.
    EXPECT_EQ(env.bytes(env.folder / "uct" / "240205.uct"), QByteArray("240205;101;200;50;0\r\n240205;101;0;50;0\r\n"));
}

TEST(SmReportsTest, Overview) {
    ReportsEnv env(kTexts);
    SmReports reports(env.services());
    SmReportChoice c = env.choice();
    // Only Gama is shown per file. The closing block still totals each file over all types: 250,00
    // + 50,00 + 275,50 = 575,50.
    c.typOd = QStringLiteral("3");
    c.typDo = QStringLiteral("3");
    c.nespojovat = true;
    const auto r = reports.cmbZobrPrehleduSm(c);
    ASSERT_TRUE(r.done);
    EXPECT_EQ(linesOf(*r.rtbText), L({"",
                                      "Sběrna poukázek, Dlouhá 12",
                                      "",
                                      "Přehled za SM",
                                      "         za období 01.01.2024 - 31.01.2024",
                                      "",
                                      "",
                                      "",
                                      "  SM/OPER/POR  |     Gama Jidlo               ",
                                      "   101/NOV/1           0,00 Kč ",
                                      "   101/NOV/2           0,00 Kč ",
                                      "   102/ABC/1          75,50 Kč ",
                                      "   ______________________________________________________________",
                                      "   Sum            75,50 Kč ",
                                      "",
                                      "",
                                      "",
                                      "Celkem za všechny zobrazené typy stravenek:",
                                      "   SM                  Cena",
                                      "",
                                      "   101            250,00 Kč",
                                      "   101             50,00 Kč",
                                      "   102            275,50 Kč",
                                      "___________________________",
                                      "Celkem            575,50 Kč",
                                      ""}));
    EXPECT_TRUE(env.prompts.texts().isEmpty()); // never asks for the accounting file
}

TEST(SmReportsTest, PrintForThreeIssuers) {
    ReportsEnv env(kTexts);
    // Replaces the voucher types with the three-issuer set before the file below is written.
    threeIssuerTypes(env);
    env.state.sw.gFTiskSM = true;
    env.state.sw.gFRozpoznaniKodem = false;
    env.state.sw.gFVycBezData = true;
    // These lines are written raw: code, letter, price with a dot and operator, one of them with
    // the code 01.
    env.write(QStringLiteral("240108_105_NOV_1.vyc"),
              {QStringLiteral("240108;105;2;A;1000.00;NOV"), QStringLiteral("240108;105;1;B;1000.00;NOV"),
               QStringLiteral("240108;105;3;C;125.50;NOV"), QStringLiteral("240108;105;01;D;80.00;NOV")});
    SmReports reports(env.services());
    SmReportChoice c = env.choice();
    c.sm = QStringLiteral("105");
    const auto p = print([&](Printer& pr) { return reports.cmdPrintSM(pr, c); });
    ASSERT_TRUE(p.result.done);
    const QStringList runs = plain(runsOf(p.doc));
    // The print has 14 runs. Runs 4 to 11 are the header, the rows, the rule and the Sum.
    ASSERT_EQ(runs.size(), 14);
    EXPECT_EQ(runs[1], QStringLiteral("5 12 BU Přehled stravenek za SM"));
    EXPECT_EQ(runs[2], QStringLiteral("12 12 BU za období 01.01.2024 - 31.01.2024"));
    EXPECT_EQ(runs[3], QStringLiteral("5 8 B- Filtr SM: 105"));
    EXPECT_TRUE(runs[4].startsWith(QStringLiteral("5 8 BU SM     |    ")));
    // The zero rows come whatever the filter; the commission on the rows is net of its VAT, and so is the
    // totals line's.
    EXPECT_EQ(runs[10], QStringLiteral("5 8 B- ") + QString(213, u'_'));
    // Each VAT is 21 % of a gross commission and is subtracted from it. 1 000,00 at 5 % gives
    // 50,00, which splits into 10,50 VAT and 39,50. 125,50 at 2 % gives 2,51, which splits into
    // 0,53 and 1,98.
    EXPECT_EQ(runs.mid(6, 4),
              L({"1 8 B-      101            0,00 Kč         0,00 Kč         0,00 Kč               0,00 Kč         "
                 "0,00 Kč         0,00 Kč               0,00 Kč         0,00 Kč         0,00 Kč",
                 "1 8 B-      102            0,00 Kč         0,00 Kč         0,00 Kč               0,00 Kč         "
                 "0,00 Kč         0,00 Kč               0,00 Kč         0,00 Kč         0,00 Kč",
                 "1 8 B-      103            0,00 Kč         0,00 Kč         0,00 Kč               0,00 Kč         "
                 "0,00 Kč         0,00 Kč               0,00 Kč         0,00 Kč         0,00 Kč",
                 "1 8 B-      105        1 000,00 Kč        39,50 Kč        10,50 Kč           1 000,00 Kč        "
                 "23,70 Kč         6,30 Kč             125,50 Kč         1,98 Kč         0,53 Kč"}));
    EXPECT_EQ(runs[11],
              QStringLiteral("5 8 B- Sum        1 000,00 Kč        39,50 Kč        10,50 Kč           1 000,00 Kč      "
                             "  23,70 Kč         6,30 Kč             125,50 Kč         1,98 Kč         0,53 Kč"));
    EXPECT_EQ(plain(p.doc.textLines()).mid(12),
              L({"    Datum vyhotovení:21.1.2015 14:30:05", "                   Razítko, podpis"}));
    // With these switches the print asks nothing, so no answer is queued.
    EXPECT_TRUE(env.prompts.texts().isEmpty());
    expectWholeInPdf(p.doc, env.folder / "tri.pdf");
}

TEST(SmReportsTest, PrintForFiveIssuers) {
    ReportsEnv env(kTexts);
    // SM 105 adds 40,00 of code 4 and 2,50 of code 5 to the January files.
    env.write(QStringLiteral("240108_105_NOV_1.vyc"),
              {ReportsEnv::line("240108", "105", "4", QStringLiteral("A"), "40.00"),
               ReportsEnv::line("240108", "105", "5", QStringLiteral("B"), "2.50")});
    SmReports reports(env.services());
    SmReportChoice c = env.choice();
    // One row per file, as in the other per-file prints.
    c.nespojovat = true;
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    const auto p = print([&](Printer& pr) { return reports.tiskniPrehledSMPetSpol(pr, c); });
    ASSERT_TRUE(p.result.done);
    // The four columns add up the files' amounts by issuer. 105's 40,00 falls into the last
    // column, and 200,00 + 200,00 gives the second column's 400,00.
    EXPECT_EQ(plain(p.doc.textLines()).mid(1),
              L({"    Přehled stravenek po souborech", "        k datu odvodu 05.02.2024",
                 "   SM/OPER/POR      SODEXHO         CHEQUE DJ            TICKET               EXI",
                 "    101/NOV/1       50,00 Kč         200,00 Kč           0,00 Kč           0,00 Kč",
                 "    101/NOV/2       50,00 Kč           0,00 Kč           0,00 Kč           0,00 Kč",
                 "    102/ABC/1        0,00 Kč         200,00 Kč          75,50 Kč           0,00 Kč",
                 "    105/NOV/1        0,00 Kč           0,00 Kč           0,00 Kč          40,00 Kč",
                 "    ___________________________________________________________________________",
                 "    Sum          100,00 Kč         400,00 Kč          75,50 Kč          40,00 Kč",
                 "    Datum vyhotovení: 21.1.2015 14:30:05", "                   Razítko, podpis"}));
    // Each accounting line starts with the hand-over date, then the SM and one raw sum per printed
    // column.
    EXPECT_EQ(env.bytes(env.folder / "uct" / "240205.uct"),
              QByteArray("240205;101;50;200;0;0\r\n240205;101;50;0;0;0\r\n240205;102;0;200;75,5;0\r\n"
                         "240205;105;0;0;0;40\r\n"));
    expectWholeInPdf(p.doc, env.folder / "pet.pdf");
}

TEST(SmReportsTest, ASumAsWideAsItsCellInTheFiveIssuerPrintKeepsABlankFromTheOrder) {
    ReportsEnv env(kTexts);
    // One price with nine digits before the comma fills the first cell to its full width.
    env.write(QStringLiteral("240108_105_NOV_1.vyc"),
              {ReportsEnv::line("240108", "105", "2", QStringLiteral("A"), "9999999.99")});
    SmReports reports(env.services());
    SmReportChoice c = env.choice();
    c.nespojovat = true;
    // No export is wanted, so the answer is No.
    env.prompts.queueAnswer(Prompts::Answer::No);
    const auto p = print([&](Printer& pr) { return reports.tiskniPrehledSMPetSpol(pr, c); });
    ASSERT_TRUE(p.result.done);
    const QStringList lines = plain(p.doc.textLines());
    // The wide amount still stands one blank after the row label.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("    105/NOV/1 9 999 999,99 Kč           0,00 Kč           0,00 Kč           0,00 Kč")))
        << lines.join(u'\n').toStdString();
    // 9 999 999,99 plus 101's 50,00 and 50,00 gives 10 000 099,99 in the first Sum cell.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("    Sum   10 000 099,99 Kč         400,00 Kč          75,50 Kč           0,00 Kč")))
        << lines.join(u'\n').toStdString();
}

TEST(SmReportsTest, DeclinedExportLeavesTheFileAndNoRowsPrintNothing) {
    ReportsEnv env(kTexts);
    SmReports reports(env.services());
    // An older accounting file is placed first to show that a No leaves it untouched.
    EXPECT_TRUE(TextFiles::writeAll(env.folder / "uct" / "240205.uct", QStringLiteral("old\r\n")).ok());
    env.prompts.queueAnswer(Prompts::Answer::No);
    auto p = print([&](Printer& pr) { return reports.tiskniObdobiSM(pr, env.choice()); });
    EXPECT_TRUE(p.result.done);
    EXPECT_EQ(env.bytes(env.folder / "uct" / "240205.uct"), QByteArray("old\r\n"));

    // This second run picks a day outside the files' dates.
    env.state.sw.gFVycetky = false;
    SmReportChoice c = env.choice();
    // A day without files gives no rows, so the report ends not done and the document has no
    // pages.
    c.dt1 = c.dt2 = QDate(2023, 5, 5);
    p = print([&](Printer& pr) { return reports.tiskniObdobiSM(pr, c); });
    EXPECT_FALSE(p.result.done);
    EXPECT_TRUE(p.doc.pages.empty());
}

} // namespace

namespace {

TEST(SmReportsTest, AnAccountingFileThatCannotBeWrittenIsNamedOnceWithItsCause) {
    ReportsEnv env(kTexts);
    SmReports reports(env.services());
    const auto uct = env.folder / "uct" / "240205.uct";
    // A folder takes the accounting file's path, so writing to it fails.
    std::filesystem::create_directory(uct);
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    print([&](Printer& pr) { return reports.cmdPrintSM(pr, env.choice()); });
    // There are two prompts: the export question and then the failure message.
    ASSERT_EQ(env.prompts.records().size(), 2u);
    const auto& failure = env.prompts.records().back();
    EXPECT_EQ(failure.icon, Prompts::Icon::Critical);
    // The path appears exactly once in the message, and the cause follows it after a colon.
    EXPECT_EQ(failure.text.count(TextFiles::toQString(uct)), 1) << failure.text.toStdString();
    EXPECT_TRUE(failure.text.endsWith(QStringLiteral(": je to složka, ne soubor"))) << failure.text.toStdString();
    // The failed write does not remove the folder.
    EXPECT_TRUE(std::filesystem::is_directory(uct));
}

TEST(SmReportsTest, AccountingLinesPerDay) {
    ReportsEnv env(kTexts);
    SmReports reports(env.services());
    SmReportChoice c = env.choice();
    // Grouping by day puts the day before the SM in each accounting line.
    c.groupByDay = true;
    c.sm = QStringLiteral("102");
    c.typDo = QStringLiteral("1");

    // The print with commission: the day, the SM, then price, commission and VAT of each printed type.
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    Printer printer;
    ASSERT_TRUE(reports.tiskniObdobiSMProvize(printer, c).done);
    // Day 240110, SM 102, then Alfa's price 200, commission 6 and VAT 1,26.
    EXPECT_EQ(env.bytes(env.folder / "uct" / "240205.uct"), QByteArray("240110;102;200;6;1,26\r\n"));

    // The overview with commission with switch 13 and 18: the same line with the commission net of its VAT.
    env.state.sw.gFTiskSM = env.state.sw.gF18 = true;
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    ASSERT_TRUE(reports.zobrazPrehledSMProvize(c).done);
    EXPECT_EQ(env.bytes(env.folder / "uct" / "240205.uct"), QByteArray("240110;102;200;4,74;1,26\r\n"));

    // A range without types: the file is written empty.
    c.typOd = QStringLiteral("3");
    c.typDo = QStringLiteral("2");
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    ASSERT_TRUE(reports.zobrazPrehledSMProvize(c).done);
    EXPECT_EQ(env.bytes(env.folder / "uct" / "240205.uct"), QByteArray());
}

} // namespace

namespace {

TEST(SmReportsTest, PrintWithCommissionPerFile) {
    ReportsEnv env(kTexts);
    SmReports reports(env.services());
    // This run sets commission and code recognition but not the Celkem column.
    env.state.sw.gFTiskSM = env.state.sw.gFRozpoznaniKodem = true;
    SmReportChoice c = env.choice();
    c.typDo = QStringLiteral("2");
    // One row per file, and the answer No keeps the accounting file out of this test.
    c.nespojovat = true;
    env.prompts.queueAnswer(Prompts::Answer::No);
    auto p = print([&](Printer& pr) { return reports.tiskniObdobiSMProvize(pr, c); });
    ASSERT_TRUE(p.result.done);
    // One row per SM, operator and order, labelled by them from the left margin, under the per-file headings.
    EXPECT_EQ(
        plain(runsOf(p.doc)),
        L({"5 10 B- Sběrna poukázek, Dlouhá 12", "5 16 BU Přehled provizí po souborech",
           "9 16 BU k datu odvodu 05.02.2024",
           "2 7 BU SM/OPER/POR  |                     Alfa Straven             |                     Beta Poukazk      "
           "       |",
           "3 7 BU         |             Cena        Provize DPH z provize|             Cena        Provize DPH z "
           "provize|",
           "1 7 B-    101/NOV/1         200,00 Kč        6,00 Kč        1,26 Kč         50,00 Kč        2,50 Kč        "
           "0,53 Kč",
           "1 7 B-    101/NOV/2           0,00 Kč        0,00 Kč        0,00 Kč         50,00 Kč        2,50 Kč        "
           "0,53 Kč",
           "1 7 B-    102/ABC/1         200,00 Kč        6,00 Kč        1,26 Kč          0,00 Kč        0,00 Kč        "
           "0,00 Kč",
           "3 7 B- "
           "__________________________________________________________________________________________________________",
           "3 7 B- Sum                400,00 Kč       12,00 Kč        2,52 Kč        100,00 Kč        5,00 Kč        "
           "1,05 Kč",
           "5 10 B- Datum vyhotovení: 21.1.2015", "35 10 B- Razítko, podpis"}));
}

} // namespace

namespace {

TEST(SmReportsTest, EuroModeTitlesAndKeys) {
    ReportsEnv env(kTexts);
    SmReports reports(env.services());
    // Euro mode with gF15 set adds the (EUR) suffixes and the EUR total caption.
    env.state.sw.gFEuro = env.state.sw.gF15 = true;
    // The configuration supplies an exchange rate for euro mode.
    env.setConfig(QStringLiteral("kurzEuro=25\r\n"));
    // The title, the period line, the header with its total caption and the closing line of each grouping.
    const auto headings = [](const Printed& p) {
        QStringList runs = plain(runsOf(p.doc));
        return QStringList{runs[1], runs[2], runs[3], runs.last()};
    };
    SmReportChoice c = env.choice();
    env.prompts.queueAnswer(Prompts::Answer::No);
    auto p = print([&](Printer& pr) { return reports.tiskniObdobiSM(pr, c); });
    ASSERT_TRUE(p.result.done);
    EXPECT_EQ(headings(p),
              L({"5 16 BU Přehled součtů za SM (EUR)", "9 16 BU za období 01.01.2024 - 31.01.2024",
                 "2 10 BU SM          Alfa Straven     Beta Poukazk     Gama Jidlo     Celkem za všechny typy poukázek "
                 "(EUR):",
                 "5 10 B- Datum vyhotovení: 21.1.2015               Razítko, podpis"}));
    // The per-file grouping switches the period line to the hand-over date and adds the
    // DATUM/SM/OPER/POR column.
    c.nespojovat = true;
    env.prompts.queueAnswer(Prompts::Answer::No);
    p = print([&](Printer& pr) { return reports.tiskniObdobiSM(pr, c); });
    ASSERT_TRUE(p.result.done);
    EXPECT_EQ(headings(p),
              L({"5 16 BU Přehled součtů po souborech (EUR)", "9 16 BU k datu odvodu 05.02.2024",
                 "2 10 BU DATUM/SM/OPER/POR |  Alfa Straven    Beta Poukazk    Gama Jidlo    Celkem za všechny typy "
                 "poukázek (EUR):",
                 "5 10 B- Datum vyhotovení: 21.1.2015               Razítko, podpis"}));
}

TEST(SmReportsTest, EveryFileReadIsToldAndACancelledLoadPrintsAndWritesNothing) {
    ReportsEnv env(kTexts);
    PeriodServices services = env.services();
    // With 99 as the limit, the load runs through all three files and each step is recorded.
    CancellingProgress watched(99);
    services.progress = &watched;
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    auto p = print([&](Printer& pr) { return SmReports(services).cmdPrintSM(pr, env.choice()); });
    ASSERT_TRUE(p.result.done);
    // The three statement files of January, counted as they are read.
    EXPECT_EQ(watched.steps, (std::vector<std::pair<qint64, qint64>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));

    // Cancelled after the first file: no question, no accounting file, no scratch table, nothing printed.
    const auto uct = env.folder / "uct" / "240205.uct";
    const auto scratch = env.folder / "data" / "data.dbf";
    std::filesystem::remove(uct);
    std::filesystem::remove(scratch);
    // Fresh prompts make the records below count only the cancelled runs.
    env.prompts = ScriptedPrompts();
    // With 1 as the limit, the load stops after the first file, as the recorded steps {0,3},{1,3}
    // show.
    CancellingProgress cancelling(1);
    services.progress = &cancelling;
    // Both the print and the overview must stop the same way.
    for (const bool overview : {false, true}) {
        SCOPED_TRACE(overview ? "overview" : "print");
        // Steps are cleared so that each pass is compared on its own.
        cancelling.steps.clear();
        p = print([&](Printer& pr) {
            // A new SmReports for each pass uses the same cancelling progress.
            SmReports reports(services);
            return overview ? reports.cmbZobrPrehleduSm(env.choice()) : reports.cmdPrintSM(pr, env.choice());
        });
        EXPECT_FALSE(p.result.done);
        EXPECT_FALSE(p.result.rtbText.has_value());
        EXPECT_TRUE(p.doc.pages.empty());
        EXPECT_EQ(cancelling.steps, (std::vector<std::pair<qint64, qint64>>{{0, 3}, {1, 3}}));
        ASSERT_FALSE(env.prompts.records().empty());
        // A cancelled load ends with one critical message and no export question.
        EXPECT_EQ(env.prompts.records().back().text, Progress::cancelledText());
        EXPECT_EQ(env.prompts.records().back().icon, Prompts::Icon::Critical);
    }
    // Exactly one message per pass, and neither pass left the accounting file or the data.dbf
    // table behind.
    EXPECT_EQ(env.prompts.records().size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(uct));
    EXPECT_FALSE(std::filesystem::exists(scratch));
}

} // namespace

namespace {

// A type deleted in the voucher-type editor and not saved leaves the program's collection without it while
// TypStrav.ini, by which each report recognises and sums the codes, still holds it. Each column keeps the name
// and the rates of the type whose codes it summed: in the print, on the screen and in the accounting file.
TEST(SmReportsTest, EveryColumnCarriesTheNameAndRatesOfTheTypeWhoseCodesItSummed) {
    // A type's heading block is 21 blanks, the name, 13 blanks and a bar.
    const QString b21(21, u' ');
    const QString b13(13, u' ');
    // A type's block of the commission headings.
    const auto block = [&](const char* name) { return b21 + QString::fromUtf8(name) + b13 + u'|'; };
    // run returns the lines produced, lines lists the ones that must appear among them, and uct is
    // the expected accounting file.
    struct Case {
        const char* name;
        std::function<QStringList(SmReports&, const SmReportChoice&)> run; // the lines shown or printed
        QStringList lines;                                                 // among them
        QByteArray uct;
    };
    // Adapts a printing member of SmReports to the common form of run, returning the plain runs of
    // the document it printed.
    const auto printed = [](auto report) {
        return [report](SmReports& reports, const SmReportChoice& c) {
            const Printed p = print([&](Printer& pr) { return (reports.*report)(pr, c); });
            EXPECT_TRUE(p.result.done);
            return plain(runsOf(p.doc));
        };
    };
    // Adapts an overview member to the same form. A missing rtbText yields no lines, so every
    // expected line then fails.
    const auto shown = [](auto report) {
        return [report](SmReports& reports, const SmReportChoice& c) {
            const SmReportResult r = (reports.*report)(c);
            EXPECT_TRUE(r.done);
            return r.rtbText ? linesOf(*r.rtbText) : QStringList();
        };
    };
    // Each line holds the SM, then price, commission and VAT for each of the three types. Gama's
    // commission and VAT stay 0 in these lines.
    const QByteArray withCommission("101;200;6;1,26;100;5;1,05;0;0;0\r\n"
                                    "102;200;6;1,26;0;0;0;75,5;0;0\r\n"
                                    "103;0;0;0;0;0;0;0;0;0\r\n");
    // The commission print puts all three types in one row. The two overviews give each type its
    // own block, headed by its name.
    const std::vector<Case> cases = {
        {"print per SM",
         printed(&SmReports::tiskniObdobiSM),
         {QStringLiteral("2 10 BU SM          Alfa Straven     Beta Poukazk     Gama Jidlo     "),
          QStringLiteral("1 10 B-    101           200,00 Kč        100,00 Kč          0,00 Kč"),
          QStringLiteral("1 10 B-    102           200,00 Kč          0,00 Kč         75,50 Kč")},
         "101;200;100;0\r\n102;200;0;75,5\r\n103;0;0;0\r\n"},
        {"print with commission",
         printed(&SmReports::tiskniObdobiSMProvize),
         {QStringLiteral("3 7 BU SM       ") + block("Alfa Straven") + block("Beta Poukazk") + block("Gama Jidlo  "),
          QStringLiteral("3 7 B- 101           200,00 Kč        6,00 Kč        1,26 Kč"
                         "        100,00 Kč        5,00 Kč        1,05 Kč"
                         "          0,00 Kč        0,00 Kč        0,00 Kč"),
          QStringLiteral("3 7 B- 102           200,00 Kč        6,00 Kč        1,26 Kč"
                         "          0,00 Kč        0,00 Kč        0,00 Kč"
                         "         75,50 Kč        0,00 Kč        0,00 Kč")},
         withCommission},
        {"overview with commission",
         shown(&SmReports::zobrazPrehledSMProvize),
         {QStringLiteral("   SM       ") + block("Alfa Straven"),
          QStringLiteral("   101           200,00 Kč        6,00 Kč        1,26 Kč"),
          QStringLiteral("   SM       ") + block("Beta Poukazk"),
          QStringLiteral("   101           100,00 Kč        5,00 Kč        1,05 Kč"),
          QStringLiteral("   SM       ") + block("Gama Jidlo  "),
          QStringLiteral("   102            75,50 Kč        0,00 Kč        0,00 Kč")},
         withCommission},
        {"overview",
         shown(&SmReports::zobrazPrehledSM),
         {QStringLiteral("   SM            Alfa Straven            "), QStringLiteral("   101           200,00 Kč "),
          QStringLiteral("   SM            Beta Poukazk            "), QStringLiteral("   101           100,00 Kč "),
          QStringLiteral("   SM            Gama Jidlo              "), QStringLiteral("   102            75,50 Kč ")},
         {}},
    };
    // Each case gets its own environment, so the removed type and the written file do not carry
    // over.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ReportsEnv env(kTexts);
        // Switch 13: the overview's accounting lines carry the commission of each type.
        env.state.sw.gFTiskSM = true;
        // Removes one type from the program's collection only. TypStrav.ini still lists all three.
        ASSERT_TRUE(env.state.gColStrav->Remove(1));
        const auto uct = env.folder / "uct" / "240205.uct";
        // A case given {} has a null uct. This means that no answer is queued and that no file may
        // appear.
        if (!k.uct.isNull())
            env.prompts.queueAnswer(Prompts::Answer::Yes);
        SmReports reports(env.services());
        const QStringList lines = k.run(reports, env.choice());
        for (const QString& line : k.lines)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\nmissing from\n"
                                              << lines.join(u'\n').toStdString();
        if (!k.uct.isNull())
            EXPECT_EQ(env.bytes(uct), k.uct);
        else
            EXPECT_FALSE(TextFiles::exists(uct));
        // The program's collection stays as the editor left it.
        EXPECT_EQ(env.state.gColStrav->count(), 2);
    }
}

} // namespace
