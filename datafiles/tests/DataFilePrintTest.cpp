#include "datafiles/DataFilePrint.h"

#include "core/ReaderControl.h"
#include "core/SavedReceiptKind.h"
#include "datafiles/tests/DataFilesFixture.h"
#include "platform/Printer.h"

using namespace trv;

namespace {

class DataFilePrintTest : public test::DataFilesFixture {
protected:
    QStringList printSummary(const char* name) {
        const auto summary = DataFilePrint::spocti(*state, prompts, clock, reader, data / name);
        EXPECT_TRUE(summary.ok()) << summary.message().toStdString();
        if (!summary.ok())
            return {};
        DataFilePrint::Hlavicka heading{QStringLiteral("Courier New"), {}, QStringLiteral("Firma s.r.o."), clock.now()};
        DataFilePrint::tiskniSouhrn(printer, state->config, summary.value(), heading);
        EXPECT_TRUE(printer.endDoc().ok());
        return printer.printed().back().textLines();
    }

    NullReaderControl reader;
    Printer printer;
};

} // namespace

TEST_F(DataFilePrintTest, SummaryCountsPerTypeAndValueInNumericOrderAndLeavesTheReceiptAlone) {
    writeData("150121_001_02_1.txt", "11100001\r\n22050002\r\nNOREAD\r\n11100003\r\n\r\n1201234567\r\n");
    const QStringList lines = printSummary("150121_001_02_1.txt");
    EXPECT_EQ(lines, strings({"           Součty souboru", "             SM:...................",
                              "               Firma s.r.o.", "                    Alfa",
                              "       Hodnota       Množství           Součet Kč",
                              "          50,00       X           1        =           50,00 Kč",
                              "         100,00       X           2        =          200,00 Kč",
                              "       Součet        X         3        =         250,00 Kč", "                    Beta",
                              "       Hodnota       Množství           Součet Kč",
                              "         120,00       X           1        =          120,00 Kč",
                              "       Součet        X         1        =         120,00 Kč",
                              "     Celkem za všechny typy", "     Celková částka:         370,00 Kč",
                              "     Celkový počet:           4 ks", "     10.12.2026 9:05:03"}));
    // Each table ruled: a rule above and below the type's name, below the heading, each row and the total, and
    // the verticals of every row.
    const auto& page = printer.printed().back().pages.front();
    EXPECT_EQ(page.rules.size(), size_t(6 + 20 + 5 + 14));
    EXPECT_EQ(page.rules.front().x2 - page.rules.front().x1, 5800);
    EXPECT_EQ(state->gColStrav, nullptr);
}

TEST_F(DataFilePrintTest, AFileWithoutCountedCodesPrintsEveryTypeWithItsNoCodesLine) {
    writeData("150121_001_02_1.txt", "NOREAD\r\nNOREAD\r\n");
    const QStringList lines = printSummary("150121_001_02_1.txt");
    EXPECT_EQ(lines.mid(3), strings({"                    Alfa", "Nebyly načteny žádné stravenky.",
                                     "                    Beta", "Nebyly načteny žádné stravenky.",
                                     "     Celkem za všechny typy", "     Celková částka:           0,00 Kč",
                                     "     Celkový počet:           0 ks", "     10.12.2026 9:05:03"}));
}

TEST_F(DataFilePrintTest, AnUnknownCodeIsReportedAndTheRestCounted) {
    writeData("150121_001_02_1.txt", "123\r\n11100001\r\n");
    const QStringList lines = printSummary("150121_001_02_1.txt");
    EXPECT_TRUE(lines.contains(QStringLiteral("         100,00       X           1        =          100,00 Kč")));
    ASSERT_EQ(prompts.records().size(), size_t(1));
    EXPECT_TRUE(prompts.records().front().text.contains(QStringLiteral("123")));
    // A stored file is no reading: the reader is left alone.
    EXPECT_EQ(reader.stops(), 0);
}

// Refused lines are told once for the file, each named by its beginning and its length: a line of a megabyte is no
// megabyte in a box or the error log, and a file of foreign lines asks once, not once a line.
TEST_F(DataFilePrintTest, RefusedLinesAreToldOnceEachByItsBeginningAndLength) {
    QByteArray foreign;
    for (int i = 0; i < 300; ++i)
        foreign += "cizí řádek " + QByteArray::number(i) + "\r\n";
    const QByteArray huge(1024 * 1024, '7');
    struct Case {
        const char* name;
        QByteArray file;
        QString named; // what one of the told lines holds
    };
    const std::vector<Case> cases{
        {"a line of a megabyte", "11100001\r\n" + huge + "\r\n11100001\r\n",
         QString(60, u'7') + QStringLiteral("… (délka 1048576 znaků)")},
        {"300 foreign lines", "11100001\r\n" + foreign, QStringLiteral("… a dalších 280 nerozpoznaných řádků.")},
    };
    for (const bool toLog : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (toLog ? ", error log" : ", box"));
            state->sw.gFChybyDoOkna = toLog;
            prompts = ScriptedPrompts();
            reader.clear();
            writeData("150121_001_02_1.txt", c.file);
            const auto summary = DataFilePrint::spocti(*state, prompts, clock, reader, data / "150121_001_02_1.txt");
            ASSERT_TRUE(summary.ok()) << summary.message().toStdString();
            EXPECT_EQ(summary.value().front().radky.front().pocet, c.file.count("11100001"));
            const QStringList told = toLog ? reader.logged() : prompts.texts().join(u'\n').split(u'\n');
            EXPECT_EQ(prompts.records().size(), toLog ? 0u : 1u);
            // The first lines, the count of the others and, where some are only counted, the file with its count.
            EXPECT_LE(told.size(), 22);
            EXPECT_EQ(told.filter(c.named).size(), 1) << told.join(u'\n').left(2000).toStdString();
            for (const QString& line : told)
                EXPECT_LT(line.size(), 300) << line.left(100).toStdString();
        }
    }
}

TEST_F(DataFilePrintTest, AMissingFileIsAnErrorNamingIt) {
    const auto summary = DataFilePrint::spocti(*state, prompts, clock, reader, data / "chybi.txt");
    ASSERT_FALSE(summary.ok());
    EXPECT_TRUE(summary.message().contains(QStringLiteral("chybi.txt")));
}

TEST_F(DataFilePrintTest, ACodeWhoseValueCannotBeComputedCountsAtZeroAfterAMessage) {
    write(home / "TypStrav.ini", "[TYPY]\r\nPocet=1\r\n[TYP1]\r\nNazev=Gama\r\nDelka=8\r\nPozCastka=1\r\n"
                                 "DelkaCastka=1\r\nKoefCastka=1\r\nTabulkaHodnot=Hodnoty.ini\r\n");
    write(home / "Hodnoty.ini", "[Hodnoty]\r\nPocet=2\r\nHodnota1=1:100\r\nHodnota2=2:abc\r\n");
    writeData("150121_001_02_1.txt", "10000001\r\n20000002\r\n20000003\r\n");
    const QStringList lines = printSummary("150121_001_02_1.txt");
    EXPECT_TRUE(lines.contains(QStringLiteral("           0,00       X           2        =            0,00 Kč")))
        << lines.join(u'\n').toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("     Celkový počet:           3 ks")));
    const auto told = std::count_if(prompts.records().begin(), prompts.records().end(),
                                    [](const auto& r) { return r.text.contains(QStringLiteral("abc")); });
    EXPECT_EQ(told, 1);
}

// Codes whose value parts the value table lacks count at 0 and are told in the summary's one message, with the line
// no type recognises, after the whole file is summed: never a box per code.
TEST_F(DataFilePrintTest, WhatTheSummaryCannotValueIsToldOnce) {
    write(home / "TypStrav.ini", "[TYPY]\r\nPocet=1\r\n[TYP1]\r\nNazev=Gama\r\nDelka=8\r\nPozCastka=1\r\n"
                                 "DelkaCastka=1\r\nKoefCastka=1\r\nTabulkaHodnot=Hodnoty.ini\r\n");
    write(home / "Hodnoty.ini", "[Hodnoty]\r\nPocet=1\r\nHodnota1=1:100\r\n");
    QByteArray file = "10000001\r\n123\r\n";
    for (int part = 2; part <= 9; ++part)
        file += QByteArray::number(part) + "0000001\r\n";
    writeData("150121_001_02_1.txt", file);
    const QStringList lines = printSummary("150121_001_02_1.txt");
    EXPECT_TRUE(lines.contains(QStringLiteral("           0,00       X           8        =            0,00 Kč")))
        << lines.join(u'\n').toStdString();
    ASSERT_EQ(prompts.records().size(), 1u) << prompts.texts().join(u'\n').toStdString();
    EXPECT_TRUE(prompts.texts()[0].contains(u'\n' + QStringLiteral("Nebyla definována hodnota v tabulce hodnot pro Gama "
                                                                    "hodnota 2, 3, 4, 5, 6, 7, 8, 9 (kódů započtených s "
                                                                    "hodnotou 0: 8).")))
        << prompts.texts()[0].toStdString();
    EXPECT_TRUE(prompts.texts()[0].contains(QStringLiteral("123")));
}

// "Tisk součtů" of a holiday receipt's file counts its cheques as the receipt did, by the kind kept for the file; a
// file without one is plain.
TEST_F(DataFilePrintTest, TheSummaryValuesTheCodesByTheKindKeptForTheFile) {
    // Kappa: 18 characters, 200 in characters 16 to 18, 2 thousand in characters 13 to 15.
    write(home / "TypStrav.ini", "[TYPY]\r\nPocet=1\r\n[TYP1]\r\nNazev=Kappa\r\nDelka=18\r\nPozCastka=16\r\n"
                                 "DelkaCastka=3\r\nKoefCastka=1\r\n");
    writeData("150121_001_02_1.txt", "810000000000002200\r\n");
    // The amount's thousands are parted by a no-break space.
    for (const auto& [kept, line] :
         {std::pair{DocumentKind::Dovolena,
                    QStringLiteral("        2000,00       X           1        =        2\u00a0000,00 Kč")},
          std::pair{DocumentKind::Faktura,
                    QStringLiteral("         200,00       X           1        =          200,00 Kč")}}) {
        SCOPED_TRACE(textDruhuDokladu(kept).toStdString());
        ASSERT_TRUE(SavedReceiptKind::keep(data / "150121_001_02_1.txt", kept).ok());
        const QStringList lines = printSummary("150121_001_02_1.txt");
        EXPECT_TRUE(lines.contains(line)) << lines.join(u'\n').toStdString();
    }
}
