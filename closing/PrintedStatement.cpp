/*
 * Prints the closing window's statement into a Printer. radkyHlavicky splits the office header.
 * tiskniVycetku first tallies every chosen company, then writes the header, the SM number or the
 * customer block, one block per company, the totals and the date. All indents, widths and font
 * sizes come from the one constant Layout. zacniTisk begins the document and nothing here ends it,
 * so the caller closes it. A false result or an error returns before anything is sent to the
 * printer.
 */
#include "closing/PrintedStatement.h"

#include "closing/ClosingStatement.h"
#include "closing/PrintedLines.h"
#include "closing/StatementFields.h"
#include "core/AppState.h"
#include "core/CColStrav.h"
#include "platform/Conventions.h"
#include "platform/Printer.h"

namespace trv {

namespace {

using statement::Field;
namespace s = statement;

// The printout's fields, indents and sizes.
struct Layout {
    // The default member values are the whole layout, and kLayout uses them unchanged as a
    // compile-time constant.
    int indent = 5;
    int customerIndent = 20;
    int companyIndent = 5;       // before each company's name
    int customerNameIndent = 18; // before the company's name in customer mode
    double bodySize = 10;
    double titleSize = 16;
    int headerWidth = 60;
    Field customerLabel{16, 16};
    s::NominalFields line{{7, 7}, {10, 10}, {15, 15}};
    int lineRule = 32;
    Field companyAmount{15, 15};
    Field companyCount{12, 12};
    Field grandAmount{15, 15};
    Field grandCount{12, 12};
    // Two dotted fields side by side, printed above the RazPodpis text in customer mode.
    const char* signatureLine = ".................                             .................";
};
constexpr Layout kLayout;

} // namespace

QStringList radkyHlavicky(const QString& header) {
    // A header of up to 60 characters stays one line.
    if (header.size() <= kLayout.headerWidth)
        return {header};
    // The search starts at index 59, so the break falls at character 60 or later. For example, a
    // 75-character header with a comma at index 62 gives a first line of 63 characters ending in
    // the comma, and the trimmed rest as the second line.
    qsizetype p = header.indexOf(u',', kLayout.headerWidth - 1);
    if (p < 0)
        p = header.indexOf(u' ', kLayout.headerWidth - 1);
    const qsizetype cut = p < 0 ? 0 : p + 1;
    return {header.left(cut), header.mid(cut).trimmed()};
}

Result<bool> tiskniVycetku(Printer& printer, const AppState& state, const CColStrav& types, const Receipt& receipt,
                           const StatementChoice& choice, const QDate& today) {
    const bool zakaznik = state.sw.gFZakaznik;
    const bool euro = state.sw.gFEuro;
    const auto text = [&state](const char* key) {
        return state.config.DejText(QStringLiteral("frmUkonceniPr"), QString::fromLatin1(key));
    };
    const auto euroText = [&](const char* euroKey, const char* key) { return euro ? text(euroKey) : text(key); };
    const QString indent(zakaznik ? kLayout.customerIndent : kLayout.indent, u' ');

    const auto chosen = vybraneTypy(types, choice);
    // In customer mode, a single chosen company that holds no codes prints nothing and yields
    // false. A name that is not found falls through to a normal print.
    if (zakaznik && !choice.all) {
        const auto company = types.NajdiNazev(choice.typeName);
        if (company && company->Polozky->count() == 0)
            return false;
    }
    // Every company is counted before anything reaches the printer: a code that cannot be valued prints nothing.
    auto counted = sectiVsechny(chosen, state.gNoRead);
    if (!counted.ok())
        return counted.error();
    // tallies[i] belongs to chosen[i], and the company loop below pairs them by index.
    const std::vector<CompanyTally> tallies = std::move(counted).value();

    // From here the printer holds an open document, and every remaining path ends in true.
    s::zacniTisk(printer, kLayout.bodySize);
    for (const QString& line : radkyHlavicky(state.gFirmaHlavicka))
        printer.print(indent + line);
    // The SM number is printed only outside customer mode, where the customer rows take its place.
    if (!zakaznik)
        printer.print(indent + text("CisSM") + receipt.gSM);
    printer.print();
    if (zakaznik) {
        const ZvolenyZakaznik& z = receipt.zakaznik;
        // The partner code follows the choice: index 0 when all companies are printed, else the
        // chosen entry's list index.
        const std::pair<const char*, QString> rows[] = {
            {"KodPart", z.kodPartnera(choice.all ? 0 : choice.listIndex)},
            {"IC", z.gZakIC},
            {"Nazev", z.gZakNazev},
            {"Adr", z.gZakAdresa},
            {"Odpov", z.gZakOdpovida},
            {"Tel", z.gZakTelefon},
        };
        for (const auto& [key, value] : rows)
            printer.print(indent + s::left(text(key), kLayout.customerLabel) + value);
    }
    printer.print();
    printer.setFontSize(kLayout.titleSize);
    // Outside customer mode a 16-point underlined title heads the page. In customer mode each
    // company's name gets that treatment instead.
    if (!zakaznik)
        s::printUnderlined(printer, indent, euroText("PrehlEURO", "Prehl"));
    printer.setFontSize(kLayout.bodySize);
    printer.setUnderline(false);
    printer.print();
    printer.print();

    qint64 grandCount = 0;
    Currency grandAmount;
    for (size_t i = 0; i < chosen.size(); ++i) {
        const CompanyTally& tally = tallies[i];
        printer.printContinued(QString(kLayout.companyIndent, u' '));
        if (zakaznik) {
            printer.setFontSize(kLayout.titleSize);
            s::printUnderlined(printer, QString(kLayout.customerNameIndent, u' '), chosen[i]->Nazev);
            printer.print();
            printer.print();
            printer.setFontSize(kLayout.bodySize);
            printer.setUnderline(false);
            printer.print(indent + text("Prehl"));
        } else {
            printer.print(indent + chosen[i]->Nazev);
        }
        // A company with no nominal lines prints the nothing-read text and adds nothing to the
        // totals.
        if (!tally.hasLines()) {
            printer.print(euroText("NebylyNactMezEURO", "NebylyNactMez"));
            printer.print();
            continue;
        }
        s::tiskniNominaly(printer, indent, euroText("tiskSoucHodnPocEURO", "tiskSoucHodnPoc"), tally, kLayout.line,
                          kLayout.lineRule);
        printer.print(FieldLine(indent + euroText("CelkCastkaEURO", "CelkCastka"))
                          .right(s::amount(tally.amount), kLayout.companyAmount)
                          .str());
        printer.print(FieldLine(indent + text("CelkPocet"))
                          .right(s::count(tally.count), kLayout.companyCount)
                          .text(text("ks"))
                          .str());
        printer.print();
        // Only companies that printed their lines reach the grand totals.
        grandCount += tally.count;
        grandAmount += tally.amount;
    }

    printer.printContinued(indent);
    // Totals over all companies appear only when the whole list was chosen. A single company's own
    // totals already stand above.
    if (choice.all) {
        printer.print(euroText("CelkZaVsTypyEURO", "CelkZaVsTypy"));
        printer.print(FieldLine(indent + euroText("CelkCastkaEURO", "CelkCastka"))
                          .right(s::amount(grandAmount), kLayout.grandAmount)
                          .str());
        printer.print(FieldLine(indent + text("CelkPocet"))
                          .right(s::count(grandCount), kLayout.grandCount)
                          .text(QStringLiteral(" ks"))
                          .str());
        printer.print();
        printer.print();
    }
    // Customer mode ends with five blank lines, the signature fields, five more blank lines and
    // the hand-over date. Otherwise a blank line and the date end the page.
    if (zakaznik) {
        for (int i = 0; i < 5; ++i)
            printer.print();
        printer.print(indent + QString::fromLatin1(kLayout.signatureLine));
        printer.print(indent + text("RazPodpis"));
        for (int i = 0; i < 5; ++i)
            printer.print();
        printer.print(indent + text("DatumOdevz") + dateShort(today));
    } else {
        printer.print();
        printer.print(indent + dateShort(today));
    }
    return true;
}

} // namespace trv
