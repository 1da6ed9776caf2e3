/*
 * Tests the printed statements. tiskniVycetku prints voucher totals per company or for all
 * companies, tiskniKontrolniVycetku prints the check statement, and radkyHlavicky splits a long
 * header. Each test prints to the fixture's recording printer, ends the document with endDoc and
 * reads back the recorded PrintDocument. It compares the document's text lines, and each run's
 * font, x and y, against PrintMetrics widths and line heights. The helpers in the anonymous
 * namespace find a run by its exact text and check that underlined runs carry no leading blanks.
 */
#include "closing/CheckStatementPrint.h"
#include "closing/PrintedStatement.h"
#include "closing/tests/ClosingFixture.h"

using namespace trv;
using namespace trv::test;

namespace {

// Builds the separator rules of the expected lines, for example rule('_', 32) for the statement
// and rule('_', 37) for the check statement.
QString rule(char c, int n) {
    return QString(n, QLatin1Char(c));
}

// The one run of the document whose text is exactly this.
const PrintRun* findRun(const PrintDocument& doc, const QString& text) {
    // Walks the pages and their runs in print order and returns the first exact match. The pointer
    // points into doc, so it is valid only while that document lives. nullptr means no run
    // matched, which every caller checks with ASSERT_NE before use.
    for (const auto& page : doc.pages) {
        for (const auto& run : page.runs) {
            if (run.text == text)
                return &run;
        }
    }
    return nullptr;
}

// Underlines cover the titles and column heads only, never the blanks that indent them: an underline running
// into the margin reads as a stray rule.
void expectNoUnderlinedIndent(const PrintDocument& doc) {
    for (const auto& page : doc.pages) {
        for (const auto& run : page.runs) {
            if (run.font.underline) {
                EXPECT_FALSE(run.text.startsWith(u' ')) << run.text.toStdString();
            }
        }
    }
}

} // namespace

TEST_F(ClosingTest, PrintedStatementOfAllCompanies) {
    // allCompanies prints one section for each type in the fixture, including the type with no
    // codes, and then a grand total. The date passed here is printed as the last line.
    const auto printed = tiskniVycetku(env.printer, env.state, *env.types, env.receipt, StatementChoice::allCompanies(),
                                       env.clock.today());
    // The result carries a flag besides its status: true means something was printed. Compare the
    // company without codes below, where the flag is false and the printer has no output.
    ASSERT_TRUE(printed.ok() && printed.value());
    // The document is ended before printed() is read, the same order each test in this file keeps.
    ASSERT_TRUE(env.printer.endDoc().ok());
    ASSERT_EQ(env.printer.printed().size(), 1u);
    const PrintDocument& doc = env.printer.printed()[0];
    ASSERT_EQ(doc.pages.size(), 1u);

    // Each section total is nominal times count. Cheque Dejeuner is 55,00 × 3 + 100,00 × 1 =
    // 265,00 Kč over 4 pieces. Sodexo Pass is 50,00 + 55,50 + 2 × 100,00 = 305,50 Kč. The grand
    // total is 265,00 + 305,50 = 570,50 Kč over 8 pieces. The type with no codes prints only its
    // message and adds nothing.
    const QStringList expected{
        QStringLiteral("     Sběrna poukázek, Dlouhá 12, Praha"),
        QStringLiteral("     Číslo SM: 042"),
        QStringLiteral("     Přehled součtů poukázek"),
        QStringLiteral("          Cheque Dejeuner"),
        QStringLiteral("     Hodnota     Počet         Celkem"),
        QStringLiteral("       55,00         3      165,00 Kč"),
        QStringLiteral("      100,00         1      100,00 Kč"),
        QStringLiteral("     ") + rule('_', 32),
        QStringLiteral("     Celková částka:        265,00 Kč"),
        QStringLiteral("     Celkový počet:              4 ks"),
        QStringLiteral("          Sodexo Pass"),
        QStringLiteral("     Hodnota     Počet         Celkem"),
        QStringLiteral("       50,00         1       50,00 Kč"),
        QStringLiteral("       55,50         1       55,50 Kč"),
        QStringLiteral("      100,00         2      200,00 Kč"),
        QStringLiteral("     ") + rule('_', 32),
        QStringLiteral("     Celková částka:        305,50 Kč"),
        QStringLiteral("     Celkový počet:              4 ks"),
        QStringLiteral("          Ticket Restaurant Card"),
        QStringLiteral("Nebyly načteny žádné poukázky."),
        QStringLiteral("     Celkem za všechny společnosti:"),
        QStringLiteral("     Celková částka:        570,50 Kč"),
        QStringLiteral("     Celkový počet:              8 ks"),
        QStringLiteral("     14.3.2026"),
    };
    EXPECT_EQ(doc.textLines(), expected);

    // Three empty lines before the header; everything bold in Courier New; the title 16 points underlined, the
    // column heads underlined at 10.
    const int line = PrintMetrics::lineHeight(PrintFont{});
    // Empty lines are measured in the line height of the default PrintFont, so the first run sits
    // three such heights below the top of the page.
    EXPECT_EQ(doc.pages[0].runs.front().y, 3 * line);
    for (const auto& run : doc.pages[0].runs) {
        EXPECT_TRUE(run.font.bold) << run.text.toStdString();
        EXPECT_EQ(run.font.name, QStringLiteral("Courier New"));
    }
    const PrintRun* title = findRun(doc, QStringLiteral("Přehled součtů poukázek"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.size, 16.0);
    EXPECT_TRUE(title->font.underline);
    // The blanks before the title are a run of their own and are measured in the title's 16-point
    // font. That makes the title's x wider than the column heads' x, whose five blanks are
    // measured at the default size.
    EXPECT_EQ(title->x, PrintMetrics::textWidth(QStringLiteral("     "), title->font));
    const PrintRun* heads = findRun(doc, QStringLiteral("Hodnota     Počet         Celkem"));
    ASSERT_NE(heads, nullptr);
    EXPECT_EQ(heads->font.size, 10.0);
    EXPECT_TRUE(heads->font.underline);
    EXPECT_EQ(heads->x, PrintMetrics::textWidth(QStringLiteral("     "), PrintFont{}));
    expectNoUnderlinedIndent(doc);
    // The SM line, an empty line and another before the title; two empty lines at 10 points after it.
    const PrintRun* sm = findRun(doc, QStringLiteral("     Číslo SM: 042"));
    ASSERT_NE(sm, nullptr);
    // The SM line and the two empty lines each advance one default line height, so with a line
    // height L the title's y is the SM line's y + 3L.
    EXPECT_EQ(title->y, sm->y + 3 * line);
    const PrintRun* first = findRun(doc, QStringLiteral("          Cheque Dejeuner"));
    ASSERT_NE(first, nullptr);
    // The title advances the cursor by its own 16-point line height, then two default lines
    // follow. Changing the title's size therefore moves every line below it.
    EXPECT_EQ(first->y, title->y + PrintMetrics::lineHeight(title->font) + 2 * line);
}

TEST_F(ClosingTest, PrintedStatementOfOneCompanyInCustomerMode) {
    // Customer mode in crowns: the statement gets the customer block and a stamp-and-signature
    // footer, and the amounts are in Kč.
    env.state.sw.gFZakaznik = true;
    env.state.sw.gFEuro = false;
    ZvolenyZakaznik& z = env.receipt.zakaznik;
    z.gZakNazev = QStringLiteral("Jídelna U Lípy");
    z.gZakIC = QStringLiteral("12345678");
    // The partner code is indexed by the company's position: 2 for Sodexo Pass, the same number
    // passed to StatementChoice::company below.
    z.gZakCisloSpol[2] = QStringLiteral("SOD-991");

    const auto printed = tiskniVycetku(env.printer, env.state, *env.types, env.receipt,
                                       StatementChoice::company(QStringLiteral("Sodexo Pass"), 2), env.clock.today());
    ASSERT_TRUE(printed.ok() && printed.value());
    ASSERT_TRUE(env.printer.endDoc().ok());
    const PrintDocument& doc = env.printer.printed().at(0);
    // Most customer-mode lines carry this indent of 20 blanks in place of the five blanks of the
    // all-companies statement.
    const QString c(20, u' ');
    const QStringList expected{
        c + QStringLiteral("Sběrna poukázek, Dlouhá 12, Praha"),
        c + QStringLiteral("Kód partnera:   SOD-991"),
        c + QStringLiteral("IČ:             12345678"),
        c + QStringLiteral("Název:          Jídelna U Lípy"),
        c + QStringLiteral("Adresa:         "),
        c + QStringLiteral("Odpovídá:       "),
        c + QStringLiteral("Telefon:        "),
        // The company's name after 5 + 18 blanks, the 18 at 16 points.
        QStringLiteral("     ") + QString(18, u' ') + QStringLiteral("Sodexo Pass"),
        c + QStringLiteral("Přehled součtů poukázek"),
        c + QStringLiteral("Hodnota     Počet         Celkem"),
        c + QStringLiteral("  50,00         1       50,00 Kč"),
        c + QStringLiteral("  55,50         1       55,50 Kč"),
        c + QStringLiteral(" 100,00         2      200,00 Kč"),
        c + rule('_', 32),
        c + QStringLiteral("Celková částka:        305,50 Kč"),
        c + QStringLiteral("Celkový počet:              4 ks"),
        c, // the blanks of the totals line, ended by the footer
        c + QStringLiteral(".................                             ................."),
        c + QStringLiteral("     Razítko                                       Podpis"),
        c + QStringLiteral("Datum odevzdání: 14.3.2026"),
    };
    EXPECT_EQ(doc.textLines(), expected);
    const PrintRun* name = findRun(doc, QStringLiteral("Sodexo Pass"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->font.size, 16.0);
    EXPECT_TRUE(name->font.underline);
    PrintFont big;
    big.size = 16;
    // The name's x adds two runs of blanks in different fonts: five blanks at the default size,
    // then eighteen at 16 points. So the text line shows 23 blanks, but the position is not the
    // width of 23 default blanks.
    EXPECT_EQ(name->x, PrintMetrics::textWidth(QString(5, u' '), PrintFont{}) +
                           PrintMetrics::textWidth(QString(18, u' '), big));
    expectNoUnderlinedIndent(doc);

    // A company chosen without any code prints nothing at all.
    const auto nothing =
        tiskniVycetku(env.printer, env.state, *env.types, env.receipt,
                      StatementChoice::company(QStringLiteral("Ticket Restaurant Card"), 3), env.clock.today());
    // Position 3 holds no codes in the fixture. The call succeeds with the flag false and the
    // printer stays without output, so a caller can tell "nothing to print" from a failure.
    ASSERT_TRUE(nothing.ok());
    EXPECT_FALSE(nothing.value());
    EXPECT_FALSE(env.printer.hasOutput());
}

TEST_F(ClosingTest, PrintedStatementUsesTheEuroTexts) {
    env.state.sw.gFEuro = true;
    // The euro rate 25 is written into section Data before printing. The checks below look only at
    // the EUR wording of the title, column heads, empty message and grand total, not at amounts.
    env.state.config.zapis(QStringLiteral("Data"), QStringLiteral("kurzEuro"), QStringLiteral("25")).ok();
    const auto printed = tiskniVycetku(env.printer, env.state, *env.types, env.receipt, StatementChoice::allCompanies(),
                                       env.clock.today());
    ASSERT_TRUE(printed.ok()) << printed.message().toStdString();
    ASSERT_TRUE(env.printer.endDoc().ok());
    const QStringList lines = env.printer.printed().at(0).textLines();
    EXPECT_TRUE(lines.contains(QStringLiteral("     Přehled součtů poukázek v EUR")));
    EXPECT_TRUE(lines.contains(QStringLiteral("     Hodnota EUR Počet     Celkem EUR")));
    EXPECT_TRUE(lines.contains(QStringLiteral("Nebyly načteny žádné poukázky v EUR.")));
    EXPECT_TRUE(lines.contains(QStringLiteral("     Celkem za všechny společnosti v EUR:")));
}

TEST(PrintedStatementHeaderTest, LongHeadersSplitAfterACommaOrBlankFromCharacter60) {
    const QString sixty(60, u'a');
    const QString withCommas =
        QString(29, u'b') + u',' + QString(35, u'c') + u',' + QStringLiteral(" ulice 12345678901");
    // Each case pairs a header with the lines radkyHlavicky must return. Exactly 60 characters
    // stay one line. 61 characters without a comma or blank give an empty first line and the whole
    // header second. With commas, the one at index 29 lies before character 60 and is passed over.
    // The split follows the comma at index 65, so the first line has 66 characters, and the blank
    // after that comma is on neither line. With 61 'd' and a blank, the blank stays at the end of
    // the first line.
    const struct {
        QString header;
        QStringList lines;
    } cases[] = {
        {sixty, {sixty}},
        {sixty + u'b', {QString(), sixty + u'b'}},
        {withCommas, {withCommas.left(66), QStringLiteral("ulice 12345678901")}},
        {QString(61, u'd') + QStringLiteral(" xyz"), {QString(61, u'd') + u' ', QStringLiteral("xyz")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        EXPECT_EQ(radkyHlavicky(c.header), c.lines);
    }
}

TEST_F(ClosingTest, PrintedCheckStatementOfAPackageInCustomerMode) {
    // Package mode with a customer: the header lists the customer number, name and IČ, and the
    // package title prints the number 4 set below.
    env.state.sw.gFBalicky = true;
    env.state.sw.gFZakaznik = true;
    env.receipt.balik.soubor = env.folder / "data" / "26031404201.bal";
    env.receipt.balik.gCisloBaliku = 4;
    env.receipt.zakaznik.gZakCislo = QStringLiteral("0815");
    env.receipt.zakaznik.gZakNazev = QStringLiteral("Jídelna U Lípy");
    env.receipt.zakaznik.gZakIC = QStringLiteral("12345678");

    // The check statement's columns are wider than the statement's: its rule has 37 underscores
    // against 32. Its grand total is headed for all voucher types rather than for all companies.
    ASSERT_TRUE(tiskniKontrolniVycetku(env.printer, env.state, *env.types, env.receipt, env.clock.today()).ok());
    ASSERT_TRUE(env.printer.endDoc().ok());
    const PrintDocument& doc = env.printer.printed().at(0);
    const QStringList expected{
        QStringLiteral("     Sběrna poukázek, Dlouhá 12, Praha"),
        QStringLiteral("     Zákazník: 0815"),
        QStringLiteral("     Název: Jídelna U Lípy"),
        QStringLiteral("     IČ: 12345678"),
        QStringLiteral("     Balíček číslo 4"),
        QStringLiteral("     Cheque Dejeuner"),
        QStringLiteral("     Hodnota     Počet              Celkem"),
        QStringLiteral("       55,00         3           165,00 Kč"),
        QStringLiteral("      100,00         1           100,00 Kč"),
        QStringLiteral("     ") + rule('_', 37),
        QStringLiteral("     Celková částka:             265,00 Kč"),
        QStringLiteral("     Celkový počet:               4 ks"),
        QStringLiteral("     Sodexo Pass"),
        QStringLiteral("     Hodnota     Počet              Celkem"),
        QStringLiteral("       50,00         1            50,00 Kč"),
        QStringLiteral("       55,50         1            55,50 Kč"),
        QStringLiteral("      100,00         2           200,00 Kč"),
        QStringLiteral("     ") + rule('_', 37),
        QStringLiteral("     Celková částka:             305,50 Kč"),
        QStringLiteral("     Celkový počet:               4 ks"),
        QStringLiteral("     Ticket Restaurant Card"),
        QStringLiteral("     Nebyly načteny žádné poukázky."),
        QStringLiteral("     Celkem za všechny typy poukázek:"),
        QStringLiteral("     Celková částka:             570,50 Kč"),
        QStringLiteral("     Celkový počet:               8 ks"),
        QStringLiteral("     14.3.2026"),
    };
    EXPECT_EQ(doc.textLines(), expected);

    // The package title: 16 points underlined after the five blanks at 10, and an empty line at 16 after it.
    const PrintRun* title = findRun(doc, QStringLiteral("Balíček číslo 4"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.size, 16.0);
    EXPECT_TRUE(title->font.underline);
    // The package title's blanks are measured at the default size, unlike the plain title's, whose
    // blanks use the title's own font.
    EXPECT_EQ(title->x, PrintMetrics::textWidth(QStringLiteral("     "), PrintFont{}));
    const PrintRun* first = findRun(doc, QStringLiteral("     Cheque Dejeuner"));
    ASSERT_NE(first, nullptr);
    const int line = PrintMetrics::lineHeight(PrintFont{});
    // Two title-size heights (the title and its empty line) and two default heights separate the
    // title's top from the first type's name.
    EXPECT_EQ(first->y, title->y + 2 * PrintMetrics::lineHeight(title->font) + 2 * line);
    expectNoUnderlinedIndent(doc);
}

TEST_F(ClosingTest, ALongCheckStatementContinuesOnTheNextPage) {
    // Sixty nominal values of one company do not fit on one page.
    for (int v = 1; v <= 60; ++v)
        env.book(env.tic, QStringLiteral("ABCDEFGH%1").arg(v, 4, 10, QChar(u'0')));
    // The loop above books sixty codes, ABCDEFGH0001 to ABCDEFGH0060, to the tic type before the
    // check statement is printed.
    ASSERT_TRUE(tiskniKontrolniVycetku(env.printer, env.state, *env.types, env.receipt, env.clock.today()).ok());
    ASSERT_TRUE(env.printer.endDoc().ok());
    const PrintDocument& doc = env.printer.printed().at(0);
    ASSERT_EQ(doc.pages.size(), 2u);
    // The continued page starts at y 0, not after the three empty lines of the first page. Every
    // page's content ends within doc.pageHeight, and the date line ends the second page, after the
    // overflowed lines.
    EXPECT_TRUE(doc.pages[1].continued);
    EXPECT_EQ(doc.pages[1].runs.front().y, 0);
    for (const auto& page : doc.pages)
        EXPECT_LE(page.contentBottom(), doc.pageHeight);
    EXPECT_EQ(doc.pages[1].textLines().last(), QStringLiteral("     14.3.2026"));
}

TEST_F(ClosingTest, PrintedCheckStatementOfAReceiptNamesTheCashDeskAndTheTitle) {
    // With no package or customer switch set, the second header line names the cash desk and the
    // title reads Kontrolní výčetka.
    ASSERT_TRUE(tiskniKontrolniVycetku(env.printer, env.state, *env.types, env.receipt, env.clock.today()).ok());
    ASSERT_TRUE(env.printer.endDoc().ok());
    const PrintDocument& doc = env.printer.printed().at(0);
    const QStringList lines = doc.textLines();
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(
        lines.mid(0, 4),
        (QStringList{QStringLiteral("     Sběrna poukázek, Dlouhá 12, Praha"), QStringLiteral("     Pokladna: 042"),
                     QStringLiteral("     Kontrolní výčetka"), QStringLiteral("     Cheque Dejeuner")}));
    const PrintRun* title = findRun(doc, QStringLiteral("Kontrolní výčetka"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->font.size, 16.0);
    // No empty line of its own after the title: the two empty lines at 10 points follow it.
    const PrintRun* first = findRun(doc, QStringLiteral("     Cheque Dejeuner"));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->y, title->y + PrintMetrics::lineHeight(title->font) + 2 * PrintMetrics::lineHeight(PrintFont{}));
}
