/*
 * Tests the text statements of a receipt, built from the codes the ClosingTest fixture books: on
 * the closing screen (zobrazVycetku) and as the check statement (zobrazKontrolniVycetku), in
 * all-companies, one-company, customer and package modes. They also test the helpers behind those
 * statements: field cutting, amount formatting, the nominal tally and the company list. The
 * fixture's bookings give Cheque Dejeuner 4 codes worth 265,00, Sodexo Pass 4 codes worth 305,50
 * and Ticket Restaurant Card none. Expected texts are written as line lists and joined with CRLF,
 * so they compare whole strings, blanks and rule widths included. The last test changes a type's
 * value settings between statements, so its order of steps matters.
 */
#include "closing/CheckStatement.h"
#include "closing/ClosingStatement.h"
#include "closing/StatementFields.h"
#include "closing/StatementTally.h"
#include "closing/tests/ClosingFixture.h"

using namespace trv;
using namespace trv::test;

namespace {

// Builds the horizontal rules of a statement: rule('_', 47) is the rule under the screen summary
// header, the check statement uses 46, and the detail blocks use 40.
QString rule(char c, int n) {
    return QString(n, QLatin1Char(c));
}

// Lines are only separated, never terminated, by CRLF. A trailing empty QString() in an expected
// list is what stands for a final line end: {"a", ""} gives "a\r\n".
QString joined(const QStringList& lines) {
    return lines.join(QStringLiteral("\r\n"));
}

// The detail block of the three companies, the same in both statements with these texts and widths.
QStringList detailBlock() {
    // The totals follow from the rows: 3 × 55,00 + 100,00 = 265,00 over 4 vouchers, and 50,00 +
    // 55,50 + 2 × 100,00 = 305,50 over 4. Rows run in ascending nominal value.
    return {
        QStringLiteral("Cheque Dejeuner"),
        QStringLiteral("Hodnota        Počet              Celkem"),
        QStringLiteral("  55,00            3           165,00 Kč"),
        QStringLiteral(" 100,00            1           100,00 Kč"),
        rule('_', 40),
        QStringLiteral("Celková částka:                265,00 Kč"),
        QStringLiteral("Celkový počet:                      4 ks"),
        QString(),
        QStringLiteral("Sodexo Pass"),
        QStringLiteral("Hodnota        Počet              Celkem"),
        QStringLiteral("  50,00            1            50,00 Kč"),
        QStringLiteral("  55,50            1            55,50 Kč"),
        QStringLiteral(" 100,00            2           200,00 Kč"),
        rule('_', 40),
        QStringLiteral("Celková částka:                305,50 Kč"),
        QStringLiteral("Celkový počet:                      4 ks"),
        QString(),
        QStringLiteral("Ticket Restaurant Card"),
        QStringLiteral("Nebyly načteny žádné poukázky."),
        QString(),
    };
}

} // namespace

TEST_F(ClosingTest, ScreenStatementOfAllCompaniesCountsRepeatedCodesAndSkipsNoread) {
    // ASSERT_TRUE stops the test before value() is read from a failed result, and it prints the
    // result's message.
    const auto text = zobrazVycetku(env.state, *env.types, env.receipt.zakaznik, StatementChoice::allCompanies());
    ASSERT_TRUE(text.ok()) << text.message().toStdString();

    QStringList expected{
        QStringLiteral("Společnost           Počet             Částka"),
        rule('_', 47),
        QStringLiteral("Cheque Dejeuner   :      4 ks       265,00 Kč"),
        QStringLiteral("Sodexo Pass       :      4 ks       305,50 Kč"),
        rule('_', 47),
        QStringLiteral("Celkem            :      8 ks       570,50 Kč"),
        QString(),
        QString(),
        QStringLiteral("Podrobná výčetka za jednotlivé společnosti"),
        rule('=', 43),
        QString(),
    };
    // In all-companies mode the per-company blocks follow the heading "Podrobná výčetka za
    // jednotlivé společnosti".
    expected += detailBlock();
    expected += QStringList{
        QString(),
        QStringLiteral("Celkem za všechny společnosti:"),
        QStringLiteral("Celková částka:                570,50 Kč"),
        // The grand count keeps the shorter field of a short number, and the statement ends without a line end.
        QStringLiteral("Celkový počet:                   8 ks"),
    };
    // The summary's grand row adds up the companies: 4 + 4 = 8 ks and 265,00 + 305,50 = 570,50.
    EXPECT_EQ(text.value(), joined(expected));
}

TEST_F(ClosingTest, ScreenStatementOfOneCompanyInCustomerModeShowsTheCustomerAndNoGrandTotals) {
    // With customer mode on, the statement opens with the customer's fields, one per line, then an
    // empty line.
    env.state.sw.gFZakaznik = true;
    ZvolenyZakaznik& z = env.receipt.zakaznik;
    z.gZakNazev = QStringLiteral("Jídelna U Lípy");
    z.gZakAdresa = QStringLiteral("Krátká 3, Brno");
    z.gZakIC = QStringLiteral("12345678");
    z.gZakOdpovida = QStringLiteral("Svoboda");
    z.gZakTelefon = QStringLiteral("555 123 456");
    // Index 2 matches the number passed to StatementChoice::company below, and the "Kód partnera"
    // line reads the partner code from that slot.
    z.gZakCisloSpol[2] = QStringLiteral("SOD-991");

    const auto text =
        zobrazVycetku(env.state, *env.types, z, StatementChoice::company(QStringLiteral("Sodexo Pass"), 2));
    ASSERT_TRUE(text.ok()) << text.message().toStdString();
    const QStringList expected{
        QStringLiteral("Kód partnera: SOD-991"),
        QStringLiteral("Název: Jídelna U Lípy"),
        QStringLiteral("Adresa: Krátká 3, Brno"),
        QStringLiteral("IČ: 12345678"),
        QStringLiteral("Odpovídá: Svoboda"),
        QStringLiteral("Telefon: 555 123 456"),
        QString(),
        QStringLiteral("Společnost           Počet             Částka"),
        rule('_', 47),
        QStringLiteral("Sodexo Pass       :      4 ks       305,50 Kč"),
        rule('_', 47),
        QStringLiteral("Celkem            :      4 ks       305,50 Kč"),
        QString(),
        QString(),
        QStringLiteral("Podrobná výčetka"),
        rule('=', 43),
        QString(),
        QStringLiteral("Sodexo Pass"),
        QStringLiteral("Hodnota        Počet              Celkem"),
        QStringLiteral("  50,00            1            50,00 Kč"),
        QStringLiteral("  55,50            1            55,50 Kč"),
        QStringLiteral(" 100,00            2           200,00 Kč"),
        rule('_', 40),
        QStringLiteral("Celková částka:                305,50 Kč"),
        QStringLiteral("Celkový počet:                      4 ks"),
        QString(),
        QString(),
    };
    EXPECT_EQ(text.value(), joined(expected));
}

TEST_F(ClosingTest, CheckStatementInPackageModeStartsWithThePackageNumber) {
    // Package mode puts the package number line before the header, and its rules are 46 wide
    // instead of 47.
    env.state.sw.gFBalicky = true;
    Receipt receipt;
    receipt.balik.soubor = env.folder / "data" / "26031404201.bal";
    receipt.balik.gCisloBaliku = 17;
    const auto text = zobrazKontrolniVycetku(env.state, receipt, *env.types);
    ASSERT_TRUE(text.ok()) << text.message().toStdString();

    QStringList expected{
        QStringLiteral("Balíček číslo 17"),
        QStringLiteral("Společnost           Počet             Částka"),
        rule('_', 46),
        QStringLiteral("Cheque Dejeuner   :      4 ks       265,00 Kč"),
        QStringLiteral("Sodexo Pass       :      4 ks       305,50 Kč"),
        rule('_', 46),
        QStringLiteral("Celkem            :      8 ks       570,50 Kč"),
        QString(),
        QString(),
        QStringLiteral("Podrobná výčetka"),
        rule('=', 43),
        QString(),
    };
    expected += detailBlock();
    // The check statement's grand count keeps the full 40-character line ("8 ks" right-aligned),
    // unlike the screen's shortened field, and the text ends with a line end.
    expected += QStringList{
        QString(),
        QStringLiteral("Celkem za všechny typy poukázek:"),
        QStringLiteral("Celková částka:                570,50 Kč"),
        QStringLiteral("Celkový počet:                      8 ks"),
        QString(),
    };
    EXPECT_EQ(text.value(), joined(expected));
}

TEST_F(ClosingTest, StatementsOfAnEmptyReceipt) {
    // Replacing each type's items drops every code the fixture booked.
    for (const auto& t : *env.types)
        t->Polozky = std::make_shared<CColPolozky>();
    // The only booking is a NOREAD reading, and the expected totals of 0 ks show it is not
    // counted.
    env.book(env.che, QStringLiteral("NOREAD"));

    const auto screen = zobrazVycetku(env.state, *env.types, env.receipt.zakaznik, StatementChoice::allCompanies());
    ASSERT_TRUE(screen.ok());
    // Splitting on CRLF lets the test check just the first four lines: header, two adjacent rules
    // with no company rows, and the zero total.
    const QStringList lines = screen.value().split(QStringLiteral("\r\n"));
    // Two rules with nothing between them, totals of zero, every company without vouchers.
    EXPECT_EQ(lines.mid(0, 4), (QStringList{QStringLiteral("Společnost           Počet             Částka"),
                                            rule('_', 47), rule('_', 47),
                                            // An amount of 7 characters gives a field of 14.
                                            QStringLiteral("Celkem            :      0 ks       0,00 Kč")}));
    // Three occurrences: one per type in env.types, each empty.
    EXPECT_EQ(screen.value().count(QStringLiteral("Nebyly načteny žádné poukázky.")), 3);
    // The screen's grand count uses the shortened field, as with "8 ks" in the first test.
    EXPECT_TRUE(screen.value().endsWith(QStringLiteral("Celkový počet:                   0 ks")));

    // A default Receipt is used, with package mode off in this test.
    const auto check = zobrazKontrolniVycetku(env.state, Receipt{}, *env.types);
    ASSERT_TRUE(check.ok());
    EXPECT_EQ(check.value().count(QStringLiteral("Nebyly načteny žádné poukázky.")), 3);
    // The zero amount stays right-aligned to the 40-character detail line.
    EXPECT_TRUE(check.value().contains(QStringLiteral("Celková částka:                  0,00 Kč\r\n")));
}

TEST(StatementFieldsTest, NamesAreCutToTheirField) {
    using statement::Field;
    // Each case gives a value, a field of two numbers and the expected result. All cases fit the
    // value followed by the first number of blanks, then cut to the second number of characters.
    // "8" with {16, 20} gives 1 + 16 = 17 characters, under 20, while "10000,00" with {9, 7} is
    // cut to "10000,0".
    const struct {
        QString x;
        Field f;
        QString left;
    } cases[] = {
        {QStringLiteral("4"), {8, 7}, QStringLiteral("4       ").left(7)},
        // A short value gives a shorter field: only the blanks behind count.
        {QStringLiteral("8"), {16, 20}, QStringLiteral("8") + QString(16, u' ')},
        {QStringLiteral("Ab"), {15, 18}, QStringLiteral("Ab") + QString(15, u' ')},
        {QStringLiteral("10000,00"), {9, 7}, QStringLiteral("10000,0")},
        {QStringLiteral("Ticket Restaurant Card"), {15, 18}, QStringLiteral("Ticket Restaurant ")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x.toStdString());
        EXPECT_EQ(statement::left(c.x, c.f), c.left);
    }
    // amount groups thousands with a no-break space (U+00A0) and adds a decimal comma and " Kč":
    // 123450 cents gives 1 234,50 Kč. price gives the bare two-decimal value.
    EXPECT_EQ(statement::amount(Currency::fromCents(123450)), QStringLiteral("1\u00A0234,50 Kč"));
    EXPECT_EQ(statement::price(Currency::fromCents(5550)), QStringLiteral("55,50"));
}

TEST_F(ClosingTest, TallyOrdersNominalValuesByValue) {
    // The trailing comments give the value each code stands for in this fixture.
    env.book(env.tic, QStringLiteral("ABCDEFGH0100")); // 100
    env.book(env.tic, QStringLiteral("ABCDEFGH0050")); // 50
    env.book(env.tic, QStringLiteral("ZZZZZZZZ0100")); // another code of the same value
    const auto tally = sectiNominaly(*env.tic, env.state.gNoRead);
    ASSERT_TRUE(tally.ok());
    // Codes of equal value share one line, and lines are ordered by value, so 50 comes before 100
    // even though 100 was booked first.
    ASSERT_EQ(tally.value().lines.size(), 2u);
    EXPECT_EQ(tally.value().lines[0].text, QStringLiteral("50"));
    EXPECT_EQ(tally.value().lines[1].text, QStringLiteral("100"));
    EXPECT_EQ(tally.value().lines[1].count, 2);
    // The count covers every code, 3, and the amount is 100 + 50 + 100 = 250.
    EXPECT_EQ(tally.value().count, 3);
    EXPECT_EQ(tally.value().amount, Currency::fromInt(250));

    const auto sod = sectiNominaly(*env.sod, env.state.gNoRead);
    ASSERT_TRUE(sod.ok());
    // A tally line's text drops the trailing zero ("55,5"), while the detail block prints "55,50".
    EXPECT_EQ(sod.value().lines[1].text, QStringLiteral("55,5"));

    // A code whose value cannot be read fails the tally instead of counting it as nothing.
    env.book(env.tic, QStringLiteral("ABCDEFGHxxxx"));
    // After the unreadable code, the whole tally is not ok.
    EXPECT_FALSE(sectiNominaly(*env.tic, env.state.gNoRead).ok());
}

TEST_F(ClosingTest, CompanyListHasAnAllCompaniesEntryUnlessThereIsOneType) {
    // With several types, entry 0 is the all-companies entry with itemData 0, and each company
    // follows with itemData equal to its position: the fourth entry, Ticket Restaurant Card, has
    // 3.
    const auto entries = seznamSpolecnosti(*env.types, QStringLiteral("Vše"));
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(entries[0].text, QStringLiteral("Vše"));
    EXPECT_EQ(entries[0].itemData, 0);
    EXPECT_EQ(entries[3].text, QStringLiteral("Ticket Restaurant Card"));
    EXPECT_EQ(entries[3].itemData, 3);

    // A collection holding only Sodexo Pass, so no all-companies entry is added and the single
    // company takes itemData 0.
    CColStrav single(env.state, env.prompts, env.clock);
    ASSERT_TRUE(single.Add(env.sod).ok());
    const auto one = seznamSpolecnosti(single, QStringLiteral("Vše"));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].text, QStringLiteral("Sodexo Pass"));
    EXPECT_EQ(one[0].itemData, 0);
}

// A code's value is worked out once, but a change of its type's value settings after the booking shows in the next
// statement: a value table given, a table replaced by another, the table dropped again.
TEST_F(ClosingTest, StatementFollowsTheValueSettingsChangedAfterBooking) {
    // Line index 3 is the Sodexo row of the summary, after the header, the rule and the Cheque
    // Dejeuner row. An empty string is returned on a short text, so the comparison fails instead
    // of indexing out of range.
    const auto sodexoLine = [this]() {
        const auto text = zobrazVycetku(env.state, *env.types, env.receipt.zakaznik, StatementChoice::allCompanies());
        EXPECT_TRUE(text.ok()) << text.message().toStdString();
        const QStringList lines = text.value().split(QStringLiteral("\r\n"));
        return lines.size() > 3 ? lines[3] : QString();
    };
    // Builds a ValueTable from Latin-1 key/value pairs, each pair added in turn.
    const auto table = [](std::initializer_list<std::pair<const char*, const char*>> entries) {
        auto t = std::make_shared<ValueTable>();
        for (const auto& [key, value] : entries)
            t->add(QString::fromLatin1(key), QString::fromLatin1(value));
        return t;
    };
    EXPECT_EQ(sodexoLine(), QStringLiteral("Sodexo Pass       :      4 ks       305,50 Kč"));

    env.sod->TabulkaHodnot = QStringLiteral("sodexo.ini");
    // Naming a table and attaching its entries revalues the booked Sodexo codes: 305,50 becomes
    // 350,00.
    env.sod->TabulkaHodnotDict = table({{"1000", "120"}, {"0555", "60"}, {"0500", "50"}});
    EXPECT_EQ(sodexoLine(), QStringLiteral("Sodexo Pass       :      4 ks       350,00 Kč"));

    // Only the "0500" entry changes, from 50 to 70, and the total rises by that same 20, to
    // 370,00.
    env.sod->TabulkaHodnotDict = table({{"1000", "120"}, {"0555", "60"}, {"0500", "70"}});
    EXPECT_EQ(sodexoLine(), QStringLiteral("Sodexo Pass       :      4 ks       370,00 Kč"));

    // An entry added to the same table for no booked code changes no value; the table dropped, and the value
    // field's coefficient changed, do.
    env.sod->TabulkaHodnotDict->add(QStringLiteral("X"), QStringLiteral("1"));
    EXPECT_EQ(sodexoLine(), QStringLiteral("Sodexo Pass       :      4 ks       370,00 Kč"));

    // Both the table name and the table are cleared, and the codes return to the 305,50 of the
    // fixture.
    env.sod->TabulkaHodnot.clear();
    env.sod->TabulkaHodnotDict.reset();
    EXPECT_EQ(sodexoLine(), QStringLiteral("Sodexo Pass       :      4 ks       305,50 Kč"));
    // A coefficient of -100 gives 30,55, a tenth of 305,50.
    env.sod->KoefCastka = -100;
    EXPECT_EQ(sodexoLine(), QStringLiteral("Sodexo Pass       :      4 ks        30,55 Kč"));
}
