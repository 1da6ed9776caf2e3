#include "reports/tests/ReportsFixture.h"

#include "periods/ui/frmSoucVycObd.h"
#include "testsupport/GuiTestHelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <functional>

using namespace trv;
using namespace trv::test;

namespace {

// The language texts the program ships.
const QString kTexts = QStringLiteral(TRV_TEST_DATA "/../../../../sample/langCS.ini");

void choosePeriod(QWidget* w) {
    child<QDateEdit>(w, "dt1")->setDate(QDate(2024, 1, 1));
    child<QDateEdit>(w, "dt2")->setDate(QDate(2024, 1, 31));
    child<QDateEdit>(w, "dtDek")->setDate(QDate(2024, 2, 5));
}

TEST(PeriodWindowReportsTest, ButtonsRunTheReportsAndKeepTheComputedPeriod) {
    ReportsEnv env(kTexts);
    Printer printer;
    frmSoucVycObd w(env.services(), {{}, nullptr, &printer});
    choosePeriod(&w);
    auto* print = child<QPushButton>(&w, "cmdPrint");
    auto* printSM = child<QPushButton>(&w, "cmdPrintSM");
    auto* overview = child<QPushButton>(&w, "cmbZobrPrehleduSm");
    ASSERT_TRUE(print->isEnabled() && printSM->isEnabled() && overview->isEnabled());

    child<QPushButton>(&w, "cmdVyp")->click();
    ASSERT_TRUE(w.stav().m_obdobiNacteno);
    const auto computed = w.stav().m_col.types;

    // The print per SM, with the accounting file.
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    printSM->click();
    ASSERT_EQ(printer.printed().size(), 1u);
    EXPECT_EQ(printer.printed()[0].textLines().mid(4, 3),
              L({"   101           200,00 Kč        100,00 Kč          0,00 Kč",
                 "   102           200,00 Kč          0,00 Kč         75,50 Kč",
                 "   103             0,00 Kč          0,00 Kč          0,00 Kč"}));
    EXPECT_EQ(env.bytes(env.folder / "uct" / "240205.uct"), QByteArray("101;200;100;0\r\n102;200;0;75,5\r\n103;0;0;0\r\n"));

    // The overview per SM replaces the pane's text.
    overview->click();
    const QString shown = child<QPlainTextEdit>(&w, "rtbVyc")->toPlainText();
    EXPECT_TRUE(shown.contains(QStringLiteral("Celkem            575,50 Kč"))) << shown.toStdString();

    // The computed period is still the window's: the period print finds its codes.
    EXPECT_TRUE(w.stav().m_obdobiNacteno);
    EXPECT_EQ(w.stav().m_col.types, computed);
    child<QPlainTextEdit>(&w, "rtbVyc")->clear();
    print->click();
    ASSERT_EQ(printer.printed().size(), 2u);
    EXPECT_TRUE(printer.printed()[1].textLines().contains(QStringLiteral("    Celková částka:             575,50 Kč")));
    EXPECT_EQ(env.prompts.texts(),
              L({"Provést export do účetního souboru?", "Tisk přehledu proběhl."}));
}

TEST(PeriodWindowReportsTest, NoRowsLeavesThePaneAndPrintsNothing) {
    ReportsEnv env(kTexts);
    env.state.sw.gFVycetky = false;
    env.state.sw.gFVycBezData = true; // the overview with commission
    Printer printer;
    frmSoucVycObd w(env.services(), {{}, nullptr, &printer});
    child<QDateEdit>(&w, "dt1")->setDate(QDate(2023, 1, 1));
    child<QDateEdit>(&w, "dt2")->setDate(QDate(2023, 1, 31));
    child<QPlainTextEdit>(&w, "rtbVyc")->setPlainText(QStringLiteral("předchozí"));
    child<QPushButton>(&w, "cmbZobrPrehleduSm")->click();
    EXPECT_EQ(child<QPlainTextEdit>(&w, "rtbVyc")->toPlainText(), QStringLiteral("předchozí"));
    EXPECT_EQ(env.prompts.texts(), L({"Za zvolené období nebyly nalezeny žádné výčetky."}));
    EXPECT_TRUE(printer.printed().empty());
}

// The voucher types of the definitions with a product group each: Alfa group 1, Beta group 2, Gama group 3, so
// that group g holds the codes of the g-th type of TypStrav.ini, whose name the group's totals carry.
void groupPerType(ReportsEnv& env) {
    const auto types = TextFiles::readAll(env.folder / "TypStrav.ini");
    ASSERT_TRUE(types.ok());
    QString ini = types.value().text;
    for (int g = 1; g <= 3; ++g)
        ini.replace(QStringLiteral("[TYP%1]\r\n").arg(g), QStringLiteral("[TYP%1]\r\nGroupType=%1\r\n").arg(g));
    ASSERT_TRUE(TextFiles::writeAll(env.folder / "TypStravGroup.ini", ini).ok());
}

// The lines of a text or a printed document with their blanks collapsed, empty ones left out.
QStringList simplified(const QStringList& lines) {
    QStringList out;
    for (const QString& line : lines)
        if (const QString s = line.simplified(); !s.isEmpty())
            out.append(s);
    return out;
}

// Whether `lines` holds `run` as consecutive lines.
bool holdsRun(const QStringList& lines, const QStringList& run) {
    for (qsizetype i = 0; i + run.size() <= lines.size(); ++i)
        if (lines.mid(i, run.size()) == run)
            return true;
    return false;
}

// A type deleted in the voucher-type editor and not saved leaves the program's collection without it, while the
// definitions, by which every period output loads, recognises and values its codes, still hold it. Every output of
// the period window names each block, group and issuer column after the type whose codes it holds, takes its
// rates from that type, and its totals are the sum of the period's codes: Alfa 400,00 (3), Beta 100,00 (2), Gama
// 75,50 (1).
TEST(PeriodWindowReportsTest, EveryOutputNamesAndValuesItsBlocksByTheTypesWhoseCodesTheyHold) {
    using Lines = std::function<QStringList(frmSoucVycObd&, Printer&)>;
    const auto click = [](frmSoucVycObd& w, const char* button) { child<QPushButton>(&w, button)->click(); };
    const Lines groupResult = [&](frmSoucVycObd& w, Printer&) {
        click(w, "cmdVyp");
        return simplified(child<QPlainTextEdit>(&w, "rtbVyc")->toPlainText().split(u'\n'));
    };
    const Lines groupPrint = [&](frmSoucVycObd& w, Printer& printer) {
        click(w, "cmdVyp");
        click(w, "cmdPrint");
        return printer.printed().empty() ? QStringList() : simplified(printer.printed().back().textLines());
    };
    const Lines smPrint = [&](frmSoucVycObd& w, Printer& printer) {
        click(w, "cmdPrintSM");
        return printer.printed().empty() ? QStringList() : simplified(printer.printed().back().textLines());
    };
    const auto group = [](const char* name, const char* amount, const char* count) {
        return QStringList{QStringLiteral("Celkem za produkt: ") + QString::fromUtf8(name),
                           QStringLiteral("Celková částka: %1 Kč").arg(QString::fromUtf8(amount)),
                           QStringLiteral("Celkový počet: %1 ks").arg(QString::fromUtf8(count))};
    };
    const auto all = [](const char* label) {
        return QStringList{QString::fromUtf8(label), QStringLiteral("Celková částka: 575,50 Kč"),
                           QStringLiteral("Celkový počet: 6 ks")};
    };
    struct Case {
        const char* name;
        std::function<void(ReportsEnv&)> setUp; // before the program's collection loses its second type
        Lines run;
        std::vector<QStringList> runs; // each as consecutive lines of the output
    };
    const std::vector<Case> cases = {
        {"group result",
         [](ReportsEnv& env) {
             env.state.sw.gFSkupiny = true;
             groupPerType(env);
         },
         groupResult,
         {group("Alfa Stravenka", "400,00", "3"), group("Beta Poukazka", "100,00", "2"),
          group("Gama Jidlo", "75,50", "1"), all("Celkem za všechny zobrazené typy stravenek:")}},
        {"group print",
         [](ReportsEnv& env) {
             env.state.sw.gFSkupiny = true;
             groupPerType(env);
         },
         groupPrint,
         {group("Alfa Stravenka", "400,00", "3"), group("Beta Poukazka", "100,00", "2"),
          group("Gama Jidlo", "75,50", "1"), all("Celkem za všechny typy stravenek:")}},
        // The issuers' rates are those of the types of code lengths 20 (5 %), 22 (3 %, the type deleted) and 32
        // (2 %), all with 21 % VAT included.
        {"three-issuer print",
         [](ReportsEnv& env) {
             threeIssuerTypes(env);
             env.state.sw.gFTiskSM = true;
             env.state.sw.gFRozpoznaniKodem = false;
         },
         smPrint,
         {{QStringLiteral("101 100,00 Kč 3,95 Kč 1,05 Kč 200,00 Kč 4,74 Kč 1,26 Kč 0,00 Kč 0,00 Kč 0,00 Kč"),
           QStringLiteral("102 0,00 Kč 0,00 Kč 0,00 Kč 200,00 Kč 4,74 Kč 1,26 Kč 75,50 Kč 1,19 Kč 0,32 Kč")},
          {QStringLiteral("Sum 100,00 Kč 3,95 Kč 1,05 Kč 400,00 Kč 9,48 Kč 2,52 Kč 75,50 Kč 1,19 Kč 0,32 Kč")}}},
        // The print per SM over the window's default type range: every type of the definitions, up to four.
        {"print per SM",
         [](ReportsEnv& env) { env.prompts.queueAnswer(Prompts::Answer::No); },
         smPrint,
         {{QStringLiteral("SM Alfa Straven Beta Poukazk Gama Jidlo")},
          {QStringLiteral("Sum 400,00 Kč 100,00 Kč 75,50 Kč")}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ReportsEnv env(kTexts);
        k.setUp(env);
        ASSERT_TRUE(env.state.gColStrav->Remove(2));
        Printer printer;
        frmSoucVycObd w(env.services(), {{}, nullptr, &printer});
        choosePeriod(&w);
        const QStringList lines = k.run(w, printer);
        for (const QStringList& run : k.runs)
            EXPECT_TRUE(holdsRun(lines, run)) << run.join(u'\n').toStdString() << "\nmissing from\n"
                                              << lines.join(u'\n').toStdString();
        // The program's collection stays as the editor left it.
        EXPECT_EQ(env.state.gColStrav->count(), 2);
    }
}


// A holiday statement saved before kinds were kept (no kept kind beside it) states its Kappa cheque at 2 000,00: every
// output of the window that reads the period's statement files gives that figure, the screen, the prints and the
// accounting file alike, and no reader values the code plain (200,00).
TEST(PeriodWindowReportsTest, EveryReaderOfAStatementGivesTheFigureItStates) {
    using Lines = std::function<QStringList(frmSoucVycObd&, Printer&, ReportsEnv&)>;
    const auto click = [](frmSoucVycObd& w, const char* button) { child<QPushButton>(&w, button)->click(); };
    const auto pane = [](frmSoucVycObd& w) { return simplified(child<QPlainTextEdit>(&w, "rtbVyc")->toPlainText().split(u'\n')); };
    struct Case {
        const char* name;
        Lines run;
        QStringList runs; // each a line of the output
    };
    const std::vector<Case> cases = {
        {"Výpočet",
         [&](frmSoucVycObd& w, Printer&, ReportsEnv&) {
             click(w, "cmdVyp");
             return pane(w);
         },
         {QStringLiteral("2000,00 1 2 000,00 Kč"), QStringLiteral("Celková částka: 2 575,50 Kč")}},
        {"Tisk",
         [&](frmSoucVycObd& w, Printer& printer, ReportsEnv&) {
             click(w, "cmdVyp");
             click(w, "cmdPrint");
             return printer.printed().empty() ? QStringList() : simplified(printer.printed().back().textLines());
         },
         {QStringLiteral("Celková částka: 2 575,50 Kč")}},
        {"Zobr. přehledu za SM",
         [&](frmSoucVycObd& w, Printer&, ReportsEnv&) {
             click(w, "cmbZobrPrehleduSm");
             return pane(w);
         },
         {QStringLiteral("103 2 000,00 Kč"), QStringLiteral("Celkem 2 575,50 Kč")}},
        {"Tisk přehledu za SM",
         [&](frmSoucVycObd& w, Printer& printer, ReportsEnv& env) {
             env.prompts.queueAnswer(Prompts::Answer::Yes);
             click(w, "cmdPrintSM");
             QStringList lines = printer.printed().empty() ? QStringList() : simplified(printer.printed().back().textLines());
             return lines + QString::fromLatin1(env.bytes(env.folder / "uct" / "240205.uct")).split(QStringLiteral("\r\n"));
         },
         {QStringLiteral("103 0,00 Kč 0,00 Kč 0,00 Kč 2 000,00 Kč"), QStringLiteral("103;0;0;0;2000")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ReportsEnv env(kTexts);
        const auto types = TextFiles::readAll(env.folder / "TypStrav.ini");
        ASSERT_TRUE(types.ok());
        ASSERT_TRUE(TextFiles::writeAll(env.folder / "TypStrav.ini",
                                        QString(types.value().text).replace(QStringLiteral("Pocet=3"), QStringLiteral("Pocet=4")) +
                                            QStringLiteral("[TYP4]\r\nNazev=Kappa Dovolena\r\nDelka=18\r\nPozCastka=16\r\n"
                                                           "DelkaCastka=3\r\nKoefCastka=1\r\nKodTypu=4\r\n"))
                        .ok());
        ASSERT_TRUE(env.state.gColStrav->NactiINI().ok());
        env.write(QStringLiteral("240120_103_NOV_1.vyc"),
                  {ReportsEnv::line("240120", "103", "4", QStringLiteral("810000000000002200"), "2000,00")});
        Printer printer;
        frmSoucVycObd w(env.services(), {{}, nullptr, &printer});
        choosePeriod(&w);
        const QStringList lines = k.run(w, printer, env);
        for (const QString& line : k.runs)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << "\nmissing from\n" << lines.join(u'\n').toStdString();
    }
}

// A cash-desk day file of 93 Gama codes whose value parts 07 to 99 the value table lacks: "Výpočet" tells them in one
// message, the type, the parts and the number of codes counted at 0, and then shows the result.
TEST(PeriodWindowReportsTest, ThePeriodTellsWhatItCannotValueOnceThenShowsTheResult) {
    ReportsEnv env(kTexts);
    env.state.sw.gFVycetky = false;
    QStringList codes;
    for (int part = 7; part <= 99; ++part)
        codes.append(QStringLiteral("%1%2").arg(part, 2, 10, QChar(u'0')).arg(part, 10, 10, QChar(u'0')));
    env.write(QStringLiteral("240110101_1.txt"), codes);
    Printer printer;
    frmSoucVycObd w(env.services(), {{}, nullptr, &printer});
    choosePeriod(&w);
    QString paneWhileTold = QStringLiteral("-");
    env.prompts.setWhileOpen([&] { paneWhileTold = child<QPlainTextEdit>(&w, "rtbVyc")->toPlainText(); });
    child<QPushButton>(&w, "cmdVyp")->click();
    ASSERT_EQ(env.prompts.records().size(), 1u) << env.prompts.texts().join(u'\n').toStdString();
    EXPECT_EQ(env.prompts.texts()[0], QStringLiteral("Nebyla definována hodnota v tabulce hodnot pro Gama Jidlo hodnota 07, "
                                                    "08, 09, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, "
                                                    "25, 26, … a dalších 73 (kódů započtených s hodnotou 0: 93)."));
    EXPECT_TRUE(paneWhileTold.isEmpty()) << paneWhileTold.toStdString();
    const QStringList shown = simplified(child<QPlainTextEdit>(&w, "rtbVyc")->toPlainText().split(u'\n'));
    EXPECT_TRUE(shown.contains(QStringLiteral("0,00 93 0,00 Kč"))) << shown.join(u'\n').toStdString();
    EXPECT_TRUE(w.stav().m_obdobiNacteno);
}

} // namespace
