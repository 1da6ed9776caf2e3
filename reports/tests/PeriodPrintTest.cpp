/*
 * Tests of tiskniPrehledObdobi, the period print. Each test builds a computed period by hand with
 * computed(), prints it through printed(), and compares either the runs (column, size, emphasis,
 * text) or the text lines of the last printed document. Every test takes a fresh ReportsEnv, so
 * settings such as the group switch never carry over. Some tests also render the document to a PDF
 * and check that every line comes back whole.
 */
#include "reports/tests/ReportsFixture.h"

#include "reports/PeriodPrint.h"
#include "summaries/PeriodLoader.h"
#include "summaries/StoredCodes.h"

using namespace trv;
using namespace trv::test;

namespace {

// The language texts the program ships.
const QString kTexts = QStringLiteral(TRV_TEST_DATA "/../../../sample/langCS.ini");

// A computed period: Alfa 200, 100, 100 and a NOREAD reading, Beta nothing, Gama 75,50.
PeriodState computed(ReportsEnv& env, bool groups) {
    // The collection comes from the loader, with or without groups. Codes are added straight into
    // its store, so no statement file is read.
    PeriodState st;
    auto col = PeriodLoader(env.services()).novaKolekce(groups);
    EXPECT_TRUE(col.ok());
    st.m_col = std::move(col).value();
    StoredCodes& codes = *st.m_col.codes;
    const quint32 f = codes.addFile(QStringLiteral("240105_101_NOV_1.vyc"));
    // Alfa gets 200, 100 and 100, Beta nothing, and Gama 75,50. The NOREAD entry is stored with
    // kNoRead and is not counted. Alfa's block therefore shows 100 × 2 + 200 = 400,00 Kč in 3 ks,
    // and the grand total is 400 + 75,50 = 475,50 Kč in 4 ks.
    codes.add(0, "2000000017", f, codes.valueIndex(Currency::fromInt(200)));
    codes.add(0, "1000000017", f, codes.valueIndex(Currency::fromInt(100)));
    codes.add(0, "1000000027", f, codes.valueIndex(Currency::fromInt(100)));
    codes.add(0, "NOREAD", f, StoredCodes::kNoRead);
    codes.add(2, "010000000001", f, codes.valueIndex(Currency::fromCents(7550)));
    st.m_obdobiNacteno = true;
    // These dates become the title's range "01.01.2024 - 31.01.2024".
    st.m_datumOd = QDate(2024, 1, 1);
    st.m_datumDo = QDate(2024, 1, 31);
    return st;
}

// *summary receives tiskniPrehledObdobi's result, which is false for the duplicate listing. endDoc
// finishes the document before it is read back. A print that produced nothing yields an empty
// PrintDocument, so the comparisons fail instead of reading past the end.
PrintDocument printed(ReportsEnv& env, const PeriodState& st, const PeriodPrintChoice& c, bool* summary = nullptr) {
    Printer printer;
    const bool s = tiskniPrehledObdobi(printer, env.state, env.clock, st, c);
    if (summary)
        *summary = s;
    EXPECT_TRUE(printer.endDoc().ok());
    return printer.printed().empty() ? PrintDocument() : printer.printed().back();
}

// Nominals are listed in ascending order (100 before 200). Beta, which has no codes, prints its
// no-codes line at column 1 instead of a value table.
TEST(PeriodPrintTest, PerTypeAndNominalValue) {
    ReportsEnv env(kTexts);
    const PeriodState st = computed(env, false);
    PeriodPrintChoice c;
    c.sm = QStringLiteral("101");
    const PrintDocument doc = printed(env, st, c);
    EXPECT_EQ(runsOf(doc), L({"5 10 B- Sběrna poukázek, Dlouhá 12",
                              "3 16 BU Přehled stravenek za období 01.01.2024 - 31.01.2024",
                              "5 10 B- Filtr SM: 101",
                              "5 10 B- Alfa Stravenka",
                              "5 10 BU Hodnota     Počet              Celkem",
                              "5 10 B-  100,00         2           200,00 Kč",
                              "5 10 B-  200,00         1           200,00 Kč",
                              "5 10 B- _____________________________________",
                              "5 10 B- Celková částka:             400,00 Kč",
                              "5 10 B- Celkový počet:                3 ks",
                              "5 10 B- Beta Poukazka",
                              "1 10 B- Nebyly načteny žádné stravenky.",
                              "5 10 B- Gama Jidlo",
                              "5 10 BU Hodnota     Počet              Celkem",
                              "5 10 B-   75,50         1            75,50 Kč",
                              "5 10 B- _____________________________________",
                              "5 10 B- Celková částka:              75,50 Kč",
                              "5 10 B- Celkový počet:                1 ks",
                              "5 10 B- Celkem za všechny typy stravenek:",
                              "5 10 B- Celková částka:             475,50 Kč",
                              "5 10 B- Celkový počet:                4 ks",
                              "5 10 B- 21.1.2015"}));
    expectWholeInPdf(doc, env.folder / "obdobi.pdf");

    // One type chosen: its block and the totals.
    c.allTypes = false;
    // With a single type chosen, only Gama's block follows the title and filter lines. The totals
    // then equal Gama's own 75,50 Kč and 1 ks.
    c.cmbStrav = QStringLiteral("Gama Jidlo");
    const QStringList lines = printed(env, st, c).textLines();
    EXPECT_EQ(lines.mid(3, 1), L({"    Gama Jidlo"}));
    EXPECT_EQ(lines.mid(lines.size() - 3, 2), L({"    Celková částka:              75,50 Kč", "    Celkový počet:                1 ks"}));
}

// A right-aligned field pads to its width, but a nominal, a count or an amount as wide as it or wider is printed
// whole, one blank after the field before it: "15000149 999 985 000,00 Kč" reads as one number.
TEST(PeriodPrintTest, NumbersAsWideAsTheirFieldOrWiderArePrintedWholeAfterABlank) {
    // Worked widths. 9999999 × 15000 = 149 999 985 000,00 Kč and 1000000 × 149999 = 149 999 000
    // 000,00 Kč, both wider than the 20-character field. "99 999 999 999,00 Kč" is exactly 20
    // characters.
    const struct {
        qint64 nominal;
        int codes;
        QStringList runs; // of Beta's block, from its first row to its count; column and size from the page model
    } cases[] = {
        {9999999, 15000,
         L({"5 10 B- 9999999,00     15000 149 999 985 000,00 Kč", "5 10 B- _____________________________________",
            "5 10 B- Celková částka:  149 999 985 000,00 Kč", "5 10 B- Celkový počet:              15000 ks"})},
        // An amount exactly as wide as its 20 characters.
        {99999999999, 1,
         L({"5 10 B- 99999999999,00         1 99 999 999 999,00 Kč", "5 10 B- _____________________________________",
            "5 10 B- Celková částka:  99 999 999 999,00 Kč", "5 10 B- Celkový počet:                1 ks"})},
        {1000000, 149999,
         L({"5 10 B- 1000000,00    149999 149 999 000 000,00 Kč", "5 10 B- _____________________________________",
            "5 10 B- Celková částka:  149 999 000 000,00 Kč", "5 10 B- Celkový počet:             149999 ks"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nominal);
        ReportsEnv env(kTexts);
        PeriodState st = computed(env, false);
        StoredCodes& codes = *st.m_col.codes;
        // A second file carries the Beta codes. Adding the same code c.codes times counts each
        // addition, so the count column shows c.codes.
        const quint32 f = codes.addFile(QStringLiteral("240110_102_ABC_1.vyc"));
        const auto value = codes.valueIndex(Currency::fromInt(c.nominal));
        for (int i = 0; i < c.codes; ++i)
            codes.add(1, "9000000018", f, value);
        PeriodPrintChoice choice;
        choice.allTypes = false;
        choice.cmbStrav = QStringLiteral("Beta Poukazka");
        // Thousands are parted by a no-break space, as the regional forms give them.
        const QStringList runs = runsOf(printed(env, st, choice)).replaceInStrings(QChar(0xA0), QStringLiteral(" "));
        EXPECT_EQ(runs.mid(4, 4), c.runs);
    }
}

// A filter of blanks takes every SM, and its line is printed as the result pane shows it.
TEST(PeriodPrintTest, AnSmFilterOfBlanksHasItsFilterLine) {
    ReportsEnv env(kTexts);
    PeriodPrintChoice c;
    // A filter of two blanks is printed as it stands, trailing blanks included. Every SM is still
    // taken, so Alfa keeps its 400,00 Kč.
    c.sm = QStringLiteral("  ");
    const QStringList lines = printed(env, computed(env, false), c).textLines();
    EXPECT_EQ(lines.mid(2, 2), L({"    Filtr SM:   ", "    Alfa Stravenka"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("    Celková částka:             400,00 Kč")));
}

TEST(PeriodPrintTest, DuplicateListingPrintedAsItStands) {
    ReportsEnv env(kTexts);
    PeriodPrintChoice c;
    // Non-empty rtbText makes the print output that text split at its line breaks instead of the
    // summary.
    c.rtbText = QStringLiteral("Kontrola duplicit za období\r\nAlfa\r\n");
    bool summary = true;
    const PrintDocument doc = printed(env, computed(env, false), c, &summary);
    EXPECT_FALSE(summary);
    EXPECT_EQ(doc.textLines(), L({"Kontrola duplicit za období", "Alfa"}));
}

TEST(PeriodPrintTest, PerGroup) {
    ReportsEnv env(kTexts);
    // Alfa and Gama share group 1 and Beta is group 2. The group switch must be set before the
    // collection is built with groups.
    env.writeTypes(QStringLiteral("TypStravGroup.ini"), true); // Alfa and Gama group 1, Beta group 2
    env.state.sw.gFSkupiny = true;
    const PeriodState st = computed(env, true);
    PeriodPrintChoice c;
    // A hand-over date set in dtDek titles the print "k datu odvodu" with that date instead of the
    // period's range.
    c.dtDek = QDate(2024, 2, 5);
    c.allTypes = false;
    c.cmbStrav = QStringLiteral("Beta Poukazka");
    const PrintDocument doc = printed(env, st, c);
    EXPECT_EQ(doc.textLines().mid(1),
              L({"   Přehled stravenek k datu odvodu 05.02.2024",
                 "    Beta Poukazka",
                 "Nebyly načteny žádné stravenky.",
                 "    =====================================",
                 "    Celkem za produkt: Beta Poukazka",
                 "    Celková částka:               0,00 Kč",
                 "    Celkový počet:                0 ks",
                 "    Celkem za všechny typy stravenek:",
                 "    Celková částka:               0,00 Kč",
                 "    Celkový počet:                0 ks",
                 "    21.1.2015"}));
    // Printing all types adds a per-product total after each type's block.
    c.allTypes = true;
    c.cmbStrav = QStringLiteral("Všechny stravenky");
    const QStringList all = printed(env, st, c).textLines();
    EXPECT_TRUE(all.contains(QStringLiteral("    Celkový počet:                3 ks ks")));
    EXPECT_TRUE(all.contains(QStringLiteral("    Celkem za produkt: Alfa Stravenka")));
    // The same choice is printed once more on its own printer, so the PDF receives the whole
    // grouped document.
    PeriodPrintChoice whole = c;
    Printer printer;
    tiskniPrehledObdobi(printer, env.state, env.clock, st, whole);
    ASSERT_TRUE(printer.endDoc().ok());
    expectWholeInPdf(printer.printed().back(), env.folder / "skupiny.pdf");
    // The grand total matches the per-type print: 475,50 Kč in 4 ks.
    EXPECT_EQ(all.mid(all.size() - 3, 2), L({"    Celková částka:             475,50 Kč", "    Celkový počet:                4 ks"}));
}

} // namespace
