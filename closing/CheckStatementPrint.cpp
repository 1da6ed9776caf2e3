/*
 * Prints the check statement straight into the printer's document. The tallies are computed first,
 * then come the office header, the cash-desk and customer lines, a large underlined title, one
 * block per company and the bold totals over all companies. Computing the tallies before zacniTisk
 * means a valuing error returns before any document is started. As on screen, tallies[i] is read
 * in step with the types in collection order. The document is left open, and the caller either
 * finishes it or kills it.
 */
#include "closing/CheckStatementPrint.h"

#include "closing/PrintedLines.h"
#include "closing/StatementFields.h"
#include "closing/StatementTally.h"
#include "core/AppState.h"
#include "core/CColStrav.h"
#include "platform/Conventions.h"
#include "platform/Printer.h"

namespace trv {

namespace {

using statement::Field;
namespace s = statement;

// The fields, indent and sizes of the printed check statement.
struct Layout {
    // This is the number of spaces put before every body line, the title excepted.
    int indent = 5;
    // This is the point size of the body; the title switches to titleSize and then comes back to
    // this size.
    double bodySize = 10;
    double titleSize = 16;
    // These are the nominal-value columns handed to tiskniNominaly; lineRule is the width of that
    // block's rule.
    s::NominalFields line{{7, 7}, {10, 10}, {15, 20}};
    int lineRule = 37;
    Field companyAmount{15, 20};
    Field companyCount{12, 17};
    Field grandAmount{15, 20};
    Field grandCount{12, 17};
};
constexpr Layout kLayout;

} // namespace

Status tiskniKontrolniVycetku(Printer& printer, const AppState& state, const CColStrav& types,
                              const Receipt& receipt, const QDate& today) {
    const Config& config = state.config;
    const auto text = [&config](const char* key) {
        return config.DejText(QStringLiteral("frmKontrVyc"), QString::fromLatin1(key));
    };
    const QString indent(kLayout.indent, u' ');

    // The codes are valued before anything is sent to the printer, so an error leaves the printer
    // untouched.
    auto counted = sectiVsechny(types, state.gNoRead);
    if (!counted.ok())
        return Status(counted.error());
    const std::vector<CompanyTally> tallies = std::move(counted).value();

    s::zacniTisk(printer, kLayout.bodySize);

    printer.print(indent + state.gFirmaHlavicka);
    // The cash-desk number is printed only outside package mode, where there is no package title.
    if (!receipt.vBalicich())
        printer.print(indent + text("TiskCisSM") + receipt.gSM);
    // In customer mode the customer's number, name and IC follow, with labels taken from the
    // frmZakaznik and frmUkonceniPr sections.
    if (state.sw.gFZakaznik) {
        const ZvolenyZakaznik& z = receipt.zakaznik;
        printer.print(indent + config.DejText(QStringLiteral("frmZakaznik"), QStringLiteral("Label1")) + z.gZakCislo);
        printer.print(indent + config.DejText(QStringLiteral("frmUkonceniPr"), QStringLiteral("Nazev")) + z.gZakNazev);
        printer.print(indent + config.DejText(QStringLiteral("frmUkonceniPr"), QStringLiteral("IC")) + z.gZakIC);
    }
    printer.print();
    printer.print();
    // The indent goes out before the font grows and the underline starts, so the title keeps the
    // body indent.
    printer.printContinued(indent);
    printer.setFontSize(kLayout.titleSize);
    printer.setUnderline(true);
    if (receipt.vBalicich())
        printer.print(text("TiskBalicekCislo") + QString::number(receipt.balik.gCisloBaliku) + QStringLiteral("\r\n"));
    else
        printer.print(text("TiskKontrVyc"));
    // The body size and the plain style are restored before the company blocks.
    printer.setFontSize(kLayout.bodySize);
    printer.setUnderline(false);
    printer.print();
    printer.print();

    qint64 grandCount = 0;
    Currency grandAmount;
    size_t i = 0;
    for (const auto& t : types) {
        const CompanyTally& tally = tallies[i++];
        printer.print(indent + t->Nazev);
        // Every company is printed, unlike on screen. A company with no lines gets its name and
        // the NebylyNacteny text, and adds nothing to the totals.
        if (!tally.hasLines()) {
            printer.print(indent + text("NebylyNacteny"));
            printer.print();
            continue;
        }
        s::tiskniNominaly(printer, indent, text("TiskHodnPocCelk"), tally, kLayout.line, kLayout.lineRule);
        // The amount and the count are right-aligned in their fields after the indented label, and
        // the count is followed by the TiskKs text.
        printer.print(
            FieldLine(indent + text("TiskCelkCastka")).right(s::amount(tally.amount), kLayout.companyAmount).str());
        printer.print(FieldLine(indent + text("TiskCelkPocet"))
                          .right(s::count(tally.count), kLayout.companyCount)
                          .text(text("TiskKs"))
                          .str());
        printer.print();
        grandCount += tally.count;
        grandAmount += tally.amount;
    }

    printer.print();
    // Bold is switched on here and never off again, so the totals and the date are printed bold.
    printer.setBold(true);
    printer.print(indent + text("TiskCelkemZaVsTypy"));
    printer.print(FieldLine(indent + text("TiskCelkCastka")).right(s::amount(grandAmount), kLayout.grandAmount).str());
    printer.print(FieldLine(indent + text("TiskCelkPocet"))
                      .right(s::count(grandCount), kLayout.grandCount)
                      .text(text("TiskKs"))
                      .str());
    printer.print();
    printer.print();
    // The date is the caller's today, written in the short date form.
    printer.print(indent + dateShort(today));
    return Status::success();
}

} // namespace trv
