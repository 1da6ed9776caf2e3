/*
 * Tests the day summary's preview and print, and the deductions ticket list with the program start
 * it triggers, all against statement files that a fixture writes into a test folder. Each test
 * builds its data, runs DaySummary::vypocet or Deductions::pripravOdvody, then checks the text,
 * print runs, written tickets.txt or recorded shell requests. The day summary must be computed
 * before it is previewed or printed, and each new vypocet replaces the previous result. Both
 * readers take the same files under the same date and SM filters.
 */
#include "summaries/DaySummary.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include "summaries/Deductions.h"
#include "summaries/tests/SummariesFixture.h"

using namespace trv;
using namespace trv::test;

namespace {

// The summaries' own language texts.
const QString kTexts = QStringLiteral(TRV_TEST_DATA "/langCS.ini");

// The statement files of 21 January 2015 (SMs 001 and 002) and one of the day before.
struct DayData : SummariesEnv {
    DayData() : SummariesEnv(kTexts) {
        state.sw.gFVycetky = true;
        // Alfa code 1 is read twice in this file. The day preview counts it once, so 50,00 shows 2
        // codes, while the ticket list writes both readings.
        write(QStringLiteral("150121_001_AB_1.vyc"),
              records(QStringLiteral("150121"), QStringLiteral("001"), QStringLiteral("AB"),
                      {alfa(50, 1), alfa(50, 2), alfa(100, 3), alfa(50, 1), alfa(9, 4)}));
        // Alfa code 2 repeats a code from SM 001's file, so it adds nothing to the day's Alfa
        // count. The line appended after the records is outside them, and the expected totals
        // count only the three codes before it.
        write(QStringLiteral("150121_002_CD_1.vyc"),
              records(QStringLiteral("150121"), QStringLiteral("002"), QStringLiteral("CD"),
                      {beta(100, 1), alfa(50, 2), gama("02", 1)}) +
                  QStringList{QStringLiteral("150121;150121;002")});
        // The day before: kept out of the day summary but inside the January ticket list, where
        // its code comes first.
        write(QStringLiteral("150120_001_AB_1.vyc"),
              records(QStringLiteral("150120"), QStringLiteral("001"), QStringLiteral("AB"), {alfa(200, 9)}));
        // The tests expect its alfa(300, 9) in no result: neither the day preview nor the January
        // ticket list shows it.
        write(QStringLiteral("150121_001_AB_2.VYC"),
              records(QStringLiteral("150121"), QStringLiteral("001"), QStringLiteral("AB"), {alfa(300, 9)}));
    }
};

// Concatenates, in run order, the text of every run printed at height y, joining a line split over
// several runs.
QString lineOf(const std::vector<PrintRun>& runs, int y) {
    QString line;
    for (const auto& r : runs) {
        if (r.y == y)
            line += r.text;
    }
    return line;
}

TEST(DaySummaryTest, PreviewOfTheDayEachCodeOnce) {
    DayData env;
    DaySummary day(env.services());
    // The choice is the date, the SM filter and the operator filter; empty filters take every file
    // of the day.
    ASSERT_TRUE(day.vypocet({QDate(2015, 1, 21), {}, {}}).ok());
    const QString expected = QStringLiteral("Alfa Stravenka\r\n"
                                            "Hodnota     Počet              Celkem\r\n"
                                            "   9,00         1            9,00 Kč\r\n"
                                            "  50,00         2          100,00 Kč\r\n"
                                            " 100,00         1          100,00 Kč\r\n"
                                            "____________________________________\r\n"
                                            "Celková částka:            209,00 Kč\r\n"
                                            "Celkový počet:                 4 ks\r\n"
                                            "\r\n"
                                            "Beta Poukazka\r\n"
                                            "Hodnota     Počet              Celkem\r\n"
                                            " 100,00         1          100,00 Kč\r\n"
                                            "____________________________________\r\n"
                                            "Celková částka:            100,00 Kč\r\n"
                                            "Celkový počet:                 1 ks\r\n"
                                            "\r\n"
                                            "Gama Jidlo\r\n"
                                            "Hodnota     Počet              Celkem\r\n"
                                            " 100,00         1          100,00 Kč\r\n"
                                            "____________________________________\r\n"
                                            "Celková částka:            100,00 Kč\r\n"
                                            "Celkový počet:                 1 ks\r\n"
                                            "\r\n"
                                            "\r\n"
                                            "Celkem za všechny typy stravenek:\r\n"
                                            "Celková částka:      409,00 Kč\r\n"
                                            "Celkový počet:            6 ks\r\n");
    // Alfa: codes 1 and 2 at 50 give 2 × 50 = 100, plus 9 and 100, for 209 over 4 codes. The grand
    // total 209 + 100 + 100 = 409 covers 6 codes.
    EXPECT_EQ(day.nahled({}), expected);

    // Filters: SMs as whole entries, the operator in any letter case; one type chosen.
    struct Case {
        const char* sm;
        const char* oper;
        int alfa;
    };
    // The expected counts are distinct Alfa codes. SM 001 holds readings 1, 2, 3, 1, 4, which are
    // 4 codes. SM 002 holds only code 2. Operator "cd" matches CD. "01" matches no SM because it
    // is only part of "001".
    for (const auto& c :
         std::vector<Case>{{"001", "", 4}, {"001,002", "", 4}, {"002", "", 1}, {"", "cd", 1}, {"01", "", 0}}) {
        SCOPED_TRACE(std::string(c.sm) + "/" + c.oper);
        ASSERT_TRUE(day.vypocet({QDate(2015, 1, 21), QString::fromLatin1(c.sm), QString::fromLatin1(c.oper)}).ok());
        EXPECT_EQ(day.kolekce().codes->codes(0).size(), size_t(c.alfa));
    }
    ASSERT_TRUE(day.vypocet({QDate(2015, 1, 21), {}, {}}).ok());
    // With a type chosen, the preview holds that type alone, and the closing total covers only its
    // 100,00.
    const QString beta = day.nahled({false, QStringLiteral("Beta Poukazka")});
    EXPECT_TRUE(beta.startsWith(QStringLiteral("Beta Poukazka\r\n")));
    EXPECT_TRUE(beta.endsWith(QStringLiteral("Celková částka:      100,00 Kč\r\nCelkový počet:            1 ks\r\n")));
    // A day without statement files lists every type as not read.
    ASSERT_TRUE(day.vypocet({QDate(2015, 2, 1), {}, {}}).ok());
    // Each of the three types gets its own not-read message.
    EXPECT_EQ(day.nahled({}).count(QStringLiteral("Nebyly načteny žádné stravenky.\r\n\r\n")), 3);
}

TEST(DaySummaryTest, PrintOnThePageModel) {
    DayData env;
    DaySummary day(env.services());
    // Only SM 002 is taken, so Beta holds one 100,00 code.
    ASSERT_TRUE(day.vypocet({QDate(2015, 1, 21), QStringLiteral("002"), {}}).ok());
    Printer printer;
    const auto printed =
        day.vytiskni(printer, {false, QStringLiteral("Beta Poukazka")}, QDateTime(QDate(2015, 1, 22), QTime(9, 5, 3)));
    ASSERT_TRUE(printed.ok());
    ASSERT_EQ(printer.printed().size(), 1u);
    const auto& page = printer.printed().front().pages.front();
    std::vector<int> ys;
    // Collects line heights in order, dropping only consecutive repeats, because one line may be
    // printed as several runs.
    for (const auto& r : page.runs) {
        if (ys.empty() || ys.back() != r.y)
            ys.push_back(r.y);
    }
    QStringList lines;
    for (int y : ys)
        lines.append(lineOf(page.runs, y));
    // The print pads its columns differently from the preview. The print time passed in is the
    // last line.
    EXPECT_EQ(
        lines,
        (QStringList{
            QStringLiteral("Sběrna poukázek, Dlouhá 12"), QStringLiteral("Přehled součtů stravenek za den 21.01.2015"),
            QStringLiteral("Beta Poukazka"), QStringLiteral("Hodnota     Počet              Celkem"),
            QStringLiteral(" 100,00             1     100,00 Kč"), QString(37, u'_'),
            QStringLiteral("Celková částka:           100,00 Kč"), QStringLiteral("Celkový počet:               1 ks"),
            QStringLiteral("Celkem za všechny typy stravenek:"), QStringLiteral("Celková částka:         100,00 Kč"),
            QStringLiteral("Celkový počet:               1 ks"), QStringLiteral("22.1.2015 9:05:03")}));
    // Every line starts at column 5 of its font; the title is large and underlined, the heading underlined, all
    // bold.
    for (const auto& r : page.runs) {
        // Indented by four character widths of its own font, so fonts of different sizes start at
        // the same column.
        EXPECT_EQ(r.x, 4 * PrintMetrics::charWidth(r.font)) << r.text.toStdString();
        EXPECT_TRUE(r.font.bold) << r.text.toStdString();
        EXPECT_EQ(r.font.underline,
                  r.text.startsWith(QStringLiteral("Přehled")) || r.text.startsWith(QStringLiteral("Hodnota")))
            << r.text.toStdString();
    }
    const auto title = std::find_if(page.runs.begin(), page.runs.end(),
                                    [](const PrintRun& r) { return r.text.startsWith(QStringLiteral("Přehled")); });
    ASSERT_NE(title, page.runs.end());
    EXPECT_EQ(title->font.size, 16.0);
    EXPECT_TRUE(title->font.underline);
    EXPECT_EQ(title->font.name, QStringLiteral("Courier New"));
}

TEST(DaySummaryTest, AnAmountAsWideAsItsFieldOrWiderKeepsABlankFromTheCountBeforeIt) {
    DayData env;
    // A table value whose amounts fill their fields: 99 999 999 999,00 Kč is 20 characters.
    ASSERT_TRUE(TextFiles::writeAll(env.folder / "hodnoty_gama.ini",
                                    QStringLiteral("[Hodnoty]\r\nPocet=1\r\nHodnota1=03:99999999999\r\n"))
                    .ok());
    ASSERT_TRUE(env.state.gColStrav->NactiINI().ok());
    env.write(QStringLiteral("150122_003_EF_1.vyc"),
              SummariesEnv::records(QStringLiteral("150122"), QStringLiteral("003"), QStringLiteral("EF"),
                                    {SummariesEnv::gama("03", 1)}, QStringLiteral("99999999999,00")));
    DaySummary day(env.services());
    ASSERT_TRUE(day.vypocet({QDate(2015, 1, 22), {}, {}}).ok());
    const TypeChoice gama{false, QStringLiteral("Gama Jidlo")};
    // Amounts group thousands with non-breaking spaces, which are turned into plain spaces before
    // the text is compared.
    const QString shown = day.nahled(gama).replace(QChar(0xA0), u' ');
    // The amount fills its field, so only one blank parts it from the count. The type's total
    // keeps two blanks after the label.
    EXPECT_TRUE(shown.contains(QStringLiteral("99999999999,00         1 99 999 999 999,00 Kč\r\n"
                                              "____________________________________\r\n"
                                              "Celková částka:  99 999 999 999,00 Kč\r\n")))
        << shown.toStdString();
    // The grand total's narrower field leaves a single blank after the label.
    EXPECT_TRUE(
        shown.contains(QStringLiteral("Celková částka: 99 999 999 999,00 Kč\r\nCelkový počet:            1 ks")))
        << shown.toStdString();

    Printer printer;
    ASSERT_TRUE(day.vytiskni(printer, gama, QDateTime(QDate(2015, 1, 22), QTime(9, 5, 3))).ok());
    QStringList lines;
    for (const auto& r : printer.printed().front().pages.front().runs)
        lines.append(QString(r.text).replace(QChar(0xA0), u' '));
    // The print keeps the same single blank between count and amount.
    EXPECT_TRUE(lines.contains(QStringLiteral("99999999999,00             1 99 999 999 999,00 Kč")))
        << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("Celková částka: 99 999 999 999,00 Kč")))
        << lines.join(u'|').toStdString();
}

TEST(DeductionsTest, TicketsWrittenAndTheProgramStarted) {
    DayData env;
    RecordingShell shell;
    Deductions odvody(env.services(), shell);
    PeriodChoice choice;
    choice.datumOd = QDate(2015, 1, 1);
    choice.datumDo = QDate(2015, 1, 31);
    choice.sm = QStringLiteral("001");
    // January under SM 001: the 20th's code, then the 21st's in reading order, with the repeat of
    // code 1 written again. SM 002's file is left out.
    ASSERT_TRUE(odvody.pripravOdvody(choice, {}, true).ok());
    // Codes read twice are written twice; the types in collection order.
    EXPECT_EQ(env.bytes(env.folder / "tickets.txt"),
              (QStringList{SummariesEnv::alfa(200, 9), SummariesEnv::alfa(50, 1), SummariesEnv::alfa(50, 2),
                           SummariesEnv::alfa(100, 3), SummariesEnv::alfa(50, 1), SummariesEnv::alfa(9, 4)}
                   .join(QStringLiteral("\r\n")) +
               QStringLiteral("\r\n"))
                  .toLatin1());
    // Only one program start is recorded for this call.
    ASSERT_EQ(shell.requests().size(), 1u);
    EXPECT_EQ(shell.requests()[0].kind, RecordingShell::Request::Program);
    EXPECT_EQ(shell.requests()[0].path, std::filesystem::path("TRVOdvody.exe"));
    EXPECT_EQ(shell.requests()[0].arguments, QStringList{QStringLiteral("tickets.txt")});
    EXPECT_EQ(shell.requests()[0].workingFolder, env.folder);

    // Deduction: the second argument; one type only.
    choice.sm.clear();
    // Passing false instead of true adds "1" as a second argument. The chosen type limits the list
    // to Beta's one code.
    ASSERT_TRUE(odvody.pripravOdvody(choice, {false, QStringLiteral("Beta Poukazka")}, false).ok());
    EXPECT_EQ(env.bytes(env.folder / "tickets.txt"), (SummariesEnv::beta(100, 1) + QStringLiteral("\r\n")).toLatin1());
    EXPECT_EQ(shell.requests()[1].arguments, (QStringList{QStringLiteral("tickets.txt"), QStringLiteral("1")}));

    // A failed start is reported.
    shell.setFailure(Error{0, QStringLiteral("Program nebyl nalezen.")});
    const Status failed = odvody.pripravOdvody(choice, {}, true);
    ASSERT_FALSE(failed.ok());
    EXPECT_TRUE(failed.message().contains(QStringLiteral("Program nebyl nalezen."))) << failed.message().toStdString();
}

// The SM filter treats a statement file whose name carries no SM part as every stored-file reader does: it
// passes whatever SMs the filter names.
TEST(DeductionsTest, AStatementFileWithoutAnSmInItsNamePassesTheSmFilter) {
    SummariesEnv env(kTexts);
    env.state.sw.gFVycetky = true;
    // The name has no SM part, so this file passes the filter "001" as well as an empty one.
    env.write(QStringLiteral("150115x.vyc"),
              SummariesEnv::records(QStringLiteral("150115"), QString(), QString(), {SummariesEnv::alfa(50, 7)}));
    env.write(QStringLiteral("150115_002_AB_1.vyc"),
              SummariesEnv::records(QStringLiteral("150115"), QStringLiteral("002"), QStringLiteral("AB"),
                                    {SummariesEnv::alfa(50, 8)}));
    RecordingShell shell;
    Deductions odvody(env.services(), shell);
    PeriodChoice choice;
    choice.datumOd = choice.datumDo = QDate(2015, 1, 15);
    for (const char* sm : {"", "001"}) {
        SCOPED_TRACE(sm);
        choice.sm = QString::fromLatin1(sm);
        ASSERT_TRUE(odvody.pripravOdvody(choice, {}, true).ok());
        const QByteArray tickets = env.bytes(env.folder / "tickets.txt");
        EXPECT_TRUE(tickets.contains(SummariesEnv::alfa(50, 7).toLatin1())) << tickets.toStdString();
        // SM 002's code is listed only when no SM is filtered.
        EXPECT_EQ(tickets.contains(SummariesEnv::alfa(50, 8).toLatin1()), choice.sm.isEmpty()) << tickets.toStdString();
    }

    // The day summary of that day takes the same files under the same filter.
    DaySummary day(env.services());
    ASSERT_TRUE(day.vypocet({QDate(2015, 1, 15), QStringLiteral("001"), {}}).ok());
    // Under SM 001 only the SM-less file's single Alfa code is counted.
    EXPECT_EQ(day.kolekce().codes->codes(0).size(), 1u);
}

TEST(DeductionsTest, NoStartWithoutAWholeTicketList) {
    DayData env;
    RecordingShell shell;
    Deductions odvody(env.services(), shell);
    // tickets.txt cannot be replaced: a folder stands in its place.
    std::filesystem::create_directory(env.folder / "tickets.txt");
    PeriodChoice choice;
    choice.datumOd = QDate(2015, 1, 1);
    choice.datumDo = QDate(2015, 1, 31);
    const Status failed = odvody.pripravOdvody(choice, {}, true);
    EXPECT_FALSE(failed.ok());
    EXPECT_TRUE(shell.requests().empty());

    // Package/week mode: the package and week select, the dates do not; NOREAD readings never reach the list.
    std::filesystem::remove(env.folder / "tickets.txt");
    env.state.sw.gFBalikyTyden = true;
    // The NOREAD reading is dropped from the list. The second file is not selected by package 1
    // and week 3, so its code must not appear.
    env.write(QStringLiteral("150121_101_X_1_12_3.txt"), {SummariesEnv::alfa(50, 5), QStringLiteral("NOREAD")});
    env.write(QStringLiteral("150121_101_X_1_2_3.txt"), {SummariesEnv::alfa(50, 6)});
    choice.txtBalik = QStringLiteral("1");
    choice.txtTyden = QStringLiteral("3");
    // A date far from the files' day shows that dates play no part in this mode.
    choice.datumOd = choice.datumDo = QDate(2030, 1, 1);
    ASSERT_TRUE(odvody.pripravOdvody(choice, {}, true).ok());
    EXPECT_EQ(env.bytes(env.folder / "tickets.txt"), (SummariesEnv::alfa(50, 5) + QStringLiteral("\r\n")).toLatin1());
}

} // namespace
