/*
 * Builds the on-screen check statement from one tally per voucher type, produced by sectiVsechny
 * before any text is written. The types are walked twice in collection order, and tallies[i] is
 * read alongside each type: once for the summary rows and once for the detailed blocks. Both loops
 * therefore rely on the tallies being in the same order as the types. The text goes into a
 * TextLines buffer whose result is returned, with column widths taken from kLayout.
 */
#include "closing/CheckStatement.h"

#include "closing/StatementBlocks.h"
#include "closing/StatementTally.h"
#include "closing/StatementText.h"
#include "core/AppState.h"
#include "core/CColStrav.h"
#include "core/Receipt.h"

namespace trv {

namespace {

namespace s = statement;

// The fields of the check statement.
constexpr s::ShownLayout kLayout{
    .summaryRule = 46,
    .summaryName = {15, 18},
    .summaryCount = {8, 7},
    .summaryAmount = {11, 16},
    .totalCount = {8, 7},
    .totalAmount = {10, 16},
    .detailRule = 43,
    .line = {{7, 7}, {14, 13}, {19, 20}},
    .lineRule = 40,
    .companyAmount = {19, 23},
    .companyCount = {19, 23},
    .grandAmount = {19, 23},
    .grandCount = {19, 20},
};

} // namespace

// Every label is read from section frmKontrVyc through the text lambda, so the statement's wording
// lives in the language file, not in this code.
Result<QString> zobrazKontrolniVycetku(const AppState& state, const Receipt& receipt, const CColStrav& types) {
    const auto text = [&state](const char* key) {
        return state.config.DejText(QStringLiteral("frmKontrVyc"), QString::fromLatin1(key));
    };
    const s::ShownTexts texts{.pieces = text("rtbKs"),
                              .notRead = text("NebylyNacteny"),
                              .linesTitle = text("rtbHodnPocCelk"),
                              .companyAmount = text("rtbCelkCastka"),
                              .companyCount = text("rtbCelkPocet")};

    // A code that cannot be valued ends the call here, before any line is built, so the caller
    // never gets a partial statement.
    auto counted = sectiVsechny(types, state.gNoRead);
    if (!counted.ok())
        return counted.error();
    const std::vector<CompanyTally> tallies = std::move(counted).value();

    s::TextLines out;
    if (receipt.vBalicich())
        out.line(text("TiskBalicekCislo") + QString::number(receipt.balik.gCisloBaliku));
    out.line(text("rtbSpolPocCelk"));
    out.line(s::repeat(u'_', kLayout.summaryRule));
    // The grand totals are added up only in the summary loop, so the closing totals equal the sum
    // of the summary rows shown above them.
    qint64 grandCount = 0;
    Currency grandAmount;
    size_t i = 0;
    for (const auto& t : types) {
        const CompanyTally& tally = tallies[i++];
        // A company with no lines gets no summary row and adds nothing to the grand totals.
        if (!tally.hasLines())
            continue;
        out.line(s::summaryLine(t->Nazev, tally, texts, kLayout));
        grandCount += tally.count;
        grandAmount += tally.amount;
    }
    out.line(s::repeat(u'_', kLayout.summaryRule));
    out.line(s::totalLine(text("rtbCelkem"), grandCount, grandAmount, texts, kLayout));
    out.emptyLines(2);

    out.line(text("rtbPodrVycetka"));
    out.line(s::repeat(u'=', kLayout.detailRule));
    out.line();
    // The index is reset because the tallies are walked a second time, again in step with the
    // types.
    i = 0;
    // Unlike the summary, every company gets a detail block here, including those with no lines;
    // companyBlock receives the notRead text among the texts for that case.
    for (const auto& t : types)
        s::companyBlock(out, t->Nazev, tallies[i++], texts, kLayout);
    out.line();
    out.text(text("rtbCelkemZaVsTypy"));
    out.line();
    out.text(FieldLine(texts.companyAmount).right(s::amount(grandAmount), kLayout.grandAmount).str());
    out.line();
    out.line(FieldLine(texts.companyCount).right(s::count(grandCount), kLayout.grandCount).text(texts.pieces).str());
    return out.result();
}

} // namespace trv
