/*
 * Tests the statement by product groups: sectiSkupiny with its screen text from
 * zobrazVycetkuSkupin, its use by the closing window logic UkonceniPrijmu, and the AS400 duplicate
 * search in As400Duplicates. ProductGroupTest writes the group definitions and turns on gFSkupiny
 * before each test. Its tally helper runs sectiSkupiny with the fixture's state, prompts, clock
 * and types. The group statement lists each group type with its nominal lines, then a total per
 * product, then one over all companies. The duplicate search lists .400 files, takes code parts
 * from the types and reports each match by file.
 */
#include "closing/As400Duplicates.h"
#include "closing/ClosingWindowLogic.h"
#include "closing/ProductGroupStatement.h"
#include "closing/tests/ClosingFixture.h"
#include "testsupport/TestFiles.h"

using namespace trv;
using trv::test::ClosingEnv;
using trv::test::ClosingTest;

namespace {

class ProductGroupTest : public ClosingTest {
protected:
    // Both steps run before each test body, so every test in this class starts in group mode with
    // the groups file on disk.
    void SetUp() override {
        env.writeGroups();
        env.state.sw.gFSkupiny = true;
    }
    // An empty chosen name takes every product, as ScreenStatementPerProduct shows. Empty package
    // counts take nothing off.
    Result<GroupStatement> tally(const QString& chosen = {}, const PackageCounts& packages = {}) {
        return sectiSkupiny(env.state, env.prompts, env.clock, *env.types, chosen, packages);
    }
};

TEST_F(ProductGroupTest, ScreenStatementPerProduct) {
    const auto statement = tally();
    ASSERT_TRUE(statement.ok()) << statement.message().toStdString();
    // The screen text ends its lines with CRLF and is 37 characters wide. Each group block ends in
    // a rule of underscores and its totals, and each product in a rule of equals signs and its
    // totals. A product with no group codes still gets zero totals.
    const QString text = zobrazVycetkuSkupin(env.state, statement.value());
    // A repeated code is booked again into the group types, as into any collection that books stored codes.
    EXPECT_EQ(text, QStringLiteral("Cheque skupina\r\n"
                                   "Hodnota     Počet              Celkem\r\n"
                                   "  55,00         3           165,00 Kč\r\n"
                                   " 100,00         1           100,00 Kč\r\n"
                                   "_____________________________________\r\n"
                                   "Celková částka:             265,00 Kč\r\n"
                                   "Celkový počet:                   4 ks\r\n"
                                   "\r\n"
                                   "=====================================\r\n"
                                   "Celkem za produkt: Cheque Dejeuner\r\n"
                                   "Celková částka:             265,00 Kč\r\n"
                                   "Celkový počet:                   4 ks\r\n"
                                   "\r\n"
                                   "\r\n"
                                   "Sodexo skupina\r\n"
                                   "Hodnota     Počet              Celkem\r\n"
                                   "  50,00         1            50,00 Kč\r\n"
                                   "  55,50         1            55,50 Kč\r\n"
                                   " 100,00         2           200,00 Kč\r\n"
                                   "_____________________________________\r\n"
                                   "Celková částka:             305,50 Kč\r\n"
                                   "Celkový počet:                   4 ks\r\n"
                                   "\r\n"
                                   "=====================================\r\n"
                                   "Celkem za produkt: Sodexo Pass\r\n"
                                   "Celková částka:             305,50 Kč\r\n"
                                   "Celkový počet:                   4 ks\r\n"
                                   "\r\n"
                                   "\r\n"
                                   "=====================================\r\n"
                                   "Celkem za produkt: Ticket Restaurant Card\r\n"
                                   "Celková částka:               0,00 Kč\r\n"
                                   "Celkový počet:                   0 ks\r\n"
                                   "\r\n"
                                   "\r\n"
                                   "\r\n"
                                   "Celkem za všechny společnosti:\r\n"
                                   "Celková částka:             570,50 Kč\r\n"
                                   "Celkový počet:                   8 ks\r\n"));
    // The receipt itself is untouched.
    EXPECT_EQ(env.codesOf(env.che).size(), 6);
}

// A code no group type recognises is left out of the statement and told: in a box, or with switch 43 as a line
// of the program's error-log window.
TEST_F(ProductGroupTest, ACodeNoGroupRecognisesIsToldInTheErrorLogWithSwitch43) {
    const QString foreign = QStringLiteral("000000001234");
    // The foreign code is booked to the tic type, so it belongs to the receipt but to no group
    // type.
    env.book(env.tic, foreign);
    for (const bool switch43 : {false, true}) {
        SCOPED_TRACE(switch43);
        env.state.sw.gFChybyDoOkna = switch43;
        // The prompts are replaced on each pass, so texts() holds only this pass's messages.
        env.prompts = ScriptedPrompts();
        QStringList logged;
        const auto statement = sectiSkupiny(env.state, env.prompts, env.clock, *env.types, {}, {},
                                            [&](const QString& line) { logged.append(line); });
        ASSERT_TRUE(statement.ok()) << statement.message().toStdString();
        // The count stays at the fixture's eight group codes, so the foreign code is left out of
        // the totals whichever way it is told.
        EXPECT_EQ(statement.value().count, 8);
        const QStringList& told = switch43 ? logged : env.prompts.texts();
        EXPECT_FALSE(told.isEmpty());
        EXPECT_TRUE(told.join(u'\n').contains(foreign)) << told.join(u'\n').toStdString();
        // Each mode tells through one channel only: the log callback with switch 43, the prompts
        // without it. The other channel stays empty.
        EXPECT_TRUE((switch43 ? env.prompts.texts() : logged).isEmpty());
    }
}

// A holiday receipt's cheques are worth in its product groups what its statement makes them: the groups value the
// receipt's codes by the receipt's kind (Cheque 100 is 1 000 there, the two Cheque 55 nothing).
TEST_F(ProductGroupTest, TheGroupsValueTheReceiptsCodesByItsKind) {
    env.types->setDruhDokladu(DocumentKind::Dovolena);
    // The sums are recomputed under the holiday kind before the tally. Each product's amount must
    // then equal its type's sumaStravenek: products[0] is Cheque Dejeuner, products[1] is Sodexo
    // Pass.
    ASSERT_TRUE(env.types->nactiSouctyStravenek().ok());
    const auto statement = tally();
    ASSERT_TRUE(statement.ok()) << statement.message().toStdString();
    ASSERT_EQ(statement.value().products.size(), 3u);
    EXPECT_EQ(statement.value().products[0].amount, Currency::fromInt(1000));
    EXPECT_EQ(statement.value().products[0].amount, env.che->sumaStravenek);
    EXPECT_EQ(statement.value().products[1].amount, env.sod->sumaStravenek);
}

TEST_F(ProductGroupTest, ChosenProductAndPackageCounts) {
    // The group type's name in the combo chooses its product only.
    auto one = tally(QStringLiteral("Sodexo skupina"));
    ASSERT_TRUE(one.ok());
    ASSERT_EQ(one.value().products.size(), 1u);
    EXPECT_EQ(one.value().products[0].name, QStringLiteral("Sodexo Pass"));
    // Package mode: the period's package counts are taken off, a nominal only the package holds goes negative.
    const PackageCounts packages = [](qint64 position) -> std::vector<std::pair<QString, qint64>> {
        if (position == 2)
            return {{QStringLiteral("100"), 1}, {QStringLiteral("20"), 2}};
        return {};
    };
    auto withPackages = tally(QString(), packages);
    ASSERT_TRUE(withPackages.ok());
    // The Sodexo group gets four lines, with 20, which only the package holds, first at -2. The
    // last line, 100, is the receipt's 2 less the package's 1. The group's count is 4 - 1 - 2 = 1.
    const auto& sod = withPackages.value().products[1].types[0].tally;
    ASSERT_EQ(sod.lines.size(), 4u);
    EXPECT_EQ(sod.lines[0].text, QStringLiteral("20"));
    EXPECT_EQ(sod.lines[0].count, -2);
    EXPECT_EQ(sod.lines[3].count, 1);
    EXPECT_EQ(sod.count, 1);
}

TEST_F(ProductGroupTest, PrintedStatementAndTheClosingWindowLogic) {
    UkonceniPrijmu logic(env.state, env.receipt, env.prompts, env.clock, env.printer, {});
    // Every load draws by group, however often the window is loaded; a choice in the window draws per company.
    for (int load = 1; load <= 2; ++load) {
        SCOPED_TRACE(load);
        // The load gives the group statement on each of the two passes. vycetka, called right
        // after with the same choice, gives the per-company text, which does not start with a
        // group name.
        const auto loaded = logic.vycetkaPriNacteni(StatementChoice::allCompanies());
        ASSERT_TRUE(loaded.ok());
        EXPECT_TRUE(loaded.value().startsWith(QStringLiteral("Cheque skupina\r\n")));
        const auto chosen = logic.vycetka(StatementChoice::allCompanies());
        ASSERT_TRUE(chosen.ok());
        EXPECT_FALSE(chosen.value().startsWith(QStringLiteral("Cheque skupina")));
    }

    // The queued Ok answers the prompt the print raises. The print's closing message is then the
    // last prompt text.
    env.prompts.queueAnswer(Prompts::Answer::Ok);
    logic.tiskSouctu(StatementChoice::allCompanies());
    ASSERT_EQ(env.printer.printed().size(), 1u);
    const QStringList lines = env.printer.printed().at(0).textLines();
    // The group print uses the check statement's layout: a five-blank indent, 37-wide columns and
    // a title indented by ten blanks.
    for (const char* expected :
         {"          Přehled součtů poukázek", "     Cheque skupina", "       55,00         3           165,00 Kč",
          "     Celková částka:             265,00 Kč", "     Celkový počet:                   4 ks",
          "     Celkem za produkt: Cheque Dejeuner", "     Celkem za všechny společnosti:", "     14.3.2026"}) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected << "\n" << lines.join(u'\n').toStdString();
    }
    EXPECT_EQ(env.prompts.texts().back(), QStringLiteral("Tisk součtů proběhl."));

    // With switch 16 the print of the groups ends with the EUR message.
    env.state.sw.gFEuro = true;
    // The configuration gets kurzEuro=25, so euro mode has a rate when the groups are printed
    // again.
    env.writeConfig(QStringLiteral("kurzEuro=25\r\n"));
    env.prompts.queueAnswer(Prompts::Answer::Ok);
    logic.tiskSouctu(StatementChoice::allCompanies());
    EXPECT_EQ(env.prompts.texts().back(), QStringLiteral("Tisk součtů v EUR proběhl."));
}

TEST_F(ClosingTest, As400DuplicateSearchInTheAs400Folder) {
    const auto as400 = env.folder / "as400";
    // Code part = characters 2 to 10 of a code of the first company.
    ASSERT_TRUE(TextFiles::writeBytes(as400 / "260301001_1.400", "123456789<0000500<123456789<0011\r\n").ok());
    ASSERT_TRUE(TextFiles::writeBytes(as400 / "260302001_1.400", "999999999<x\r\n").ok());
    ASSERT_TRUE(TextFiles::writeBytes(as400 / "260303001_1.400", "xx555555555 and 987654321\r\n").ok());
    ASSERT_TRUE(TextFiles::writeBytes(env.folder / "data" / "260304001_1.400", "123456789\r\n").ok());
    const auto files = As400Duplicates::soubory(as400);
    ASSERT_TRUE(files.ok());
    EXPECT_EQ(files.value(), (QStringList{QStringLiteral("260301001_1.400"), QStringLiteral("260302001_1.400"),
                                          QStringLiteral("260303001_1.400")}));
    // One part per reading of the first company, NOREAD left out. The repeated code gives
    // 123456789 twice.
    const QStringList parts = As400Duplicates::castiKodu(*env.types, env.state.gNoRead);
    EXPECT_EQ(parts, (QStringList{QStringLiteral("123456789"), QStringLiteral("987654321"), QStringLiteral("555555555"),
                                  QStringLiteral("123456789")}));
    // hledej reports one hit for each part found in a file, so the doubled part gives two hits in
    // 260301001_1.400. 260302001_1.400 holds 999999999, which is the part of no code. The third
    // file matches two parts inside free text, and its hits follow the order of the parts list,
    // not their places in the line.
    const auto found = As400Duplicates::hledej(as400, files.value(), parts);
    ASSERT_TRUE(found.ok());
    QStringList hits;
    for (const auto& h : found.value().hits)
        hits << h.line();
    EXPECT_EQ(hits, (QStringList{
                        QStringLiteral("260301001_1.400 - 123456789"), QStringLiteral("260301001_1.400 - 123456789"),
                        QStringLiteral("260303001_1.400 - 987654321"), QStringLiteral("260303001_1.400 - 555555555")}));
    EXPECT_EQ(found.value().filesWithHits,
              (QStringList{QStringLiteral("260301001_1.400"), QStringLiteral("260303001_1.400")}));
    // A file that cannot be read stops the search with what was found before it.
    As400Duplicates::Result partial;
    EXPECT_FALSE(As400Duplicates::hledej(as400, {QStringLiteral("260301001_1.400"), QStringLiteral("missing.400")},
                                         parts, &partial)
                     .ok());
    EXPECT_EQ(partial.filesWithHits, QStringList{QStringLiteral("260301001_1.400")});
    // With no hits, vystup gives two empty lines, the title, a row of asterisks as long as the
    // title (18 here) and an empty line.
    EXPECT_EQ(As400Duplicates::vystup(QStringLiteral("Nalezené duplicity"), {}),
              (QStringList{QString(), QString(), QStringLiteral("Nalezené duplicity"),
                           QStringLiteral("******************"), QString()}));
    // chybaNazvu returns empty text for a usable name and a message otherwise. Empty names, parent
    // steps, both slash kinds, colons and question marks are refused, while blanks and accented
    // letters pass.
    for (const char* bad : {"", "../x", "a/b", "a\\b", "a:b", "a?"})
        EXPECT_FALSE(As400Duplicates::chybaNazvu(QString::fromUtf8(bad)).isEmpty()) << bad;
    EXPECT_TRUE(As400Duplicates::chybaNazvu(QStringLiteral("duplicity březen")).isEmpty());
}

// An AS400 file whose name another machine wrote in Windows-1250 (0xE9, no valid UTF-8) is listed lossily and
// searched by its own bytes like any other.
TEST_F(ClosingTest, As400FileNamedInAnotherEncodingIsSearchedLikeAnyOther) {
    const auto as400 = env.folder / "as400";
    ASSERT_TRUE(TextFiles::writeBytes(as400 / "260301\xE9_1.400", "123456789<0000500\r\n").ok());
    const auto files = As400Duplicates::soubory(as400);
    ASSERT_TRUE(files.ok()) << files.message().toStdString();
    // The listed name shows U+FFFD where the byte stood. hledej still opens the file from that
    // listed name and finds its match.
    const QString shown = QStringLiteral("260301") + QChar(QChar::ReplacementCharacter) + QStringLiteral("_1.400");
    EXPECT_EQ(files.value(), QStringList{shown});
    const auto found =
        As400Duplicates::hledej(as400, files.value(), As400Duplicates::castiKodu(*env.types, env.state.gNoRead));
    ASSERT_TRUE(found.ok()) << found.message().toStdString();
    EXPECT_EQ(found.value().filesWithHits, QStringList{shown});
    trv::test::removeOddNames(as400);
}

} // namespace
