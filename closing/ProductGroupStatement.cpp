/*
 * Builds and renders a statement by product groups. sectiSkupiny books the receipt's codes into a
 * fresh collection of group types loaded by NactiINIGroup, then sums each group's nominal values
 * under the company whose number is its groupType. zobrazVycetkuSkupin turns that GroupStatement
 * into CRLF-separated text for the window. tiskniVycetkuSkupin prints the same structure into a
 * printer document it begins but does not end. Both renderers walk products, then their group
 * types, then the grand totals, in the order sectiSkupiny filled them.
 */
#include "closing/ProductGroupStatement.h"

#include "closing/PrintedLines.h"
#include "closing/StatementFields.h"
#include "core/AppState.h"
#include "core/Booking.h"
#include "core/CColStrav.h"
#include "core/CColVycet.h"
#include "core/CPolVycet.h"
#include "core/CStrav.h"
#include "core/ReaderControl.h"
#include "core/SharedHelpers.h"
#include "platform/Conventions.h"
#include "platform/Printer.h"

namespace trv {

namespace {

namespace s = statement;
using statement::Field;

// Screen lines end in CRLF. The underscore rule closes a group type's nominal lines, and the
// equals rule opens a product's totals.
const QString kCrLf = QStringLiteral("\r\n");
const QString kUnderscores(37, u'_');
const QString kEquals(37, u'=');

// The booking in the group collection has no reader to stop (the statement only reports), but a code no group
// type recognises is told like any refused code: with switch 43 in the program's error-log window.
class ErrorLogReader final : public ReaderControl {
public:
    // Holds a reference to the caller's callback, so the reader must not outlive the errorLog
    // passed in. sectiSkupiny keeps it local for that reason.
    explicit ErrorLogReader(const std::function<void(const QString&)>& errorLog) : m_errorLog(errorLog) {}
    // Nothing to stop, because no device reads while the statement is built.
    void ZastavCteni() override {}
    void LogujDoOkna(const QString& text) override {
        // An empty callback drops the message.
        if (m_errorLog)
            m_errorLog(text);
    }

private:
    const std::function<void(const QString&)>& m_errorLog;
};

} // namespace

Result<GroupStatement> sectiSkupiny(AppState& state, Prompts& prompts, const Clock& clock, const CColStrav& types,
                                    const QString& chosenName, const PackageCounts& packages,
                                    const std::function<void(const QString&)>& errorLog) {
    // A new collection is built on every call, so the receipt's own types are never booked into.
    CColStrav groups(state, prompts, clock);
    if (Status loaded = groups.NactiINIGroup(); !loaded.ok())
        return loaded.error();
    // The receipt's codes are worth in its groups what its statement makes them: by the receipt's kind.
    groups.setDruhDokladu(types.druhDokladu());
    ErrorLogReader reader(errorLog);
    Booking booking(state, groups, prompts, reader);
    // Every code of every type is booked one at a time with count 1, and NOREAD readings are
    // skipped.
    for (const auto& type : types) {
        for (const auto& code : *type->Polozky) {
            if (code->Kod != state.gNoRead)
                booking.PridejKod(code->Kod, 1, false);
        }
    }
    // The chosen name picks a company through the groupType of the group with that name, and the
    // last match wins. Zero, left when nothing matches, keeps every company.
    qint64 chosen = 0;
    for (const auto& g : groups) {
        if (g->Nazev == chosenName)
            chosen = g->groupType;
    }
    GroupStatement statement;
    // Companies are numbered from 1. With a choice, only its number passes: for example, choosing
    // company 2 of 3 yields a single product.
    for (qint64 i = 1; i <= types.pocetSpolecnosti(); ++i) {
        if (chosen != 0 && chosen != i)
            continue;
        ProductTally product;
        product.name = types.Item(i)->Nazev;
        for (const auto& g : groups) {
            if (g->groupType != i)
                continue;
            // Package counts, when a lookup is given, are asked for by the group's company order.
            // Without a lookup each group is summed with an empty package list.
            const auto package = packages ? packages(g->PoradiSpolecnosti) : std::vector<std::pair<QString, qint64>>{};
            auto tally = sectiNominaly(*g, state.gNoRead, package);
            // One group whose codes cannot be valued aborts the whole statement with that error.
            if (!tally.ok())
                return tally.error();
            product.amount += tally.value().amount;
            product.count += tally.value().count;
            product.types.push_back({g->Nazev, std::move(tally).value()});
        }
        // A company with no groups still adds a product, with zero sums.
        statement.amount += product.amount;
        statement.count += product.count;
        statement.products.push_back(std::move(product));
    }
    return statement;
}

QString zobrazVycetkuSkupin(const AppState& state, const GroupStatement& statement) {
    const auto text = [&state](const char* key) {
        return state.config.DejText(QStringLiteral("frmUkonceniPr"), QString::fromLatin1(key));
    };
    // The screen text uses its own field layout, separate from the printed one.
    const s::NominalFields line{{11, 7}, {14, 10}, {19, 20}};
    const Field amount{19, 20};
    const Field count{16, 17};
    QString out;
    for (const ProductTally& product : statement.products) {
        for (const GroupTypeTally& type : product.types) {
            out += type.name + kCrLf;
            // A group type with no nominal lines shows the nothing-read text and a blank line,
            // with no totals.
            if (!type.tally.hasLines()) {
                out += text("NebylyNact") + kCrLf + kCrLf;
                continue;
            }
            // The euro switch changes only the column heading here, and the total labels stay the
            // same.
            out += (state.sw.gFEuro ? text("vycProdHodnPocCelkEUR") : text("vycProdHodnPocCelk")) + kCrLf;
            for (const NominalLine& n : type.tally.lines)
                out += s::nominal(n, line) + kCrLf;
            out += kUnderscores + kCrLf;
            out += FieldLine(text("CelkCastka")).right(s::amount(type.tally.amount), amount).str() + kCrLf;
            out += FieldLine(text("CelkPocet")).right(s::count(type.tally.count), count).str() + text("ks") + kCrLf +
                   kCrLf;
        }
        out += kEquals + kCrLf;
        out += text("CelkZaProd") + product.name + kCrLf;
        out += FieldLine(text("CelkCastka")).right(s::amount(product.amount), amount).str() + kCrLf;
        out += FieldLine(text("CelkPocet")).right(s::count(product.count), count).str() + text("ks") + kCrLf + kCrLf;
        out += kCrLf;
    }
    // Grand totals always close the text, even when no product was added.
    out += kCrLf + text("CelkZaVsTypy");
    out += kCrLf + FieldLine(text("CelkCastka")).right(s::amount(statement.amount), amount).str();
    out += kCrLf + FieldLine(text("CelkPocet")).right(s::count(statement.count), count).str() + text("ks") + kCrLf;
    return out;
}

// Unlike the per-company printout, the header goes out as a single unsplit line.
void tiskniVycetkuSkupin(Printer& printer, const AppState& state, const GroupStatement& statement, const QDate& today) {
    const bool euro = state.sw.gFEuro;
    const auto text = [&state](const char* key) {
        return state.config.DejText(QStringLiteral("frmUkonceniPr"), QString::fromLatin1(key));
    };
    const auto euroText = [&](const char* euroKey, const char* key) { return euro ? text(euroKey) : text(key); };
    const QString indent(5, u' ');
    const s::NominalFields line{{7, 7}, {10, 10}, {15, 20}};
    const Field amount{15, 20};
    const Field count{16, 18};

    s::zacniTisk(printer, 10);
    printer.print(indent + state.gFirmaHlavicka);
    printer.print();
    printer.print();
    // The title starts after the indent, and then the body font returns with underline off.
    printer.printContinued(indent);
    printer.setFontSize(16);
    s::printUnderlined(printer, indent, euroText("PrehlEURO", "Prehl"));
    printer.setFontSize(10);
    printer.setUnderline(false);
    for (int i = 0; i < 3; ++i)
        printer.print();
    for (const ProductTally& product : statement.products) {
        for (const GroupTypeTally& type : product.types) {
            // Bold is set again before each group type's name.
            printer.setBold(true);
            printer.print(indent + type.name);
            if (!type.tally.hasLines()) {
                printer.print(euroText("NebylyNactMezEURO", "NebylyNactMez"));
                printer.print();
                continue;
            }
            s::tiskniNominaly(printer, indent, euroText("tiskSoucHodnPocEURO", "tiskSoucHodnPoc"), type.tally, line,
                              37);
            printer.print(FieldLine(indent + euroText("CelkCastkaEURO", "CelkCastka"))
                              .right(s::amount(type.tally.amount), amount)
                              .str());
            printer.print(indent + FieldLine(text("CelkPocet")).right(s::count(type.tally.count), count).str() +
                          text("ks"));
            printer.print();
        }
        // An equals rule separates a product's group types from its own totals.
        printer.print(indent + kEquals);
        printer.print(indent + text("CelkZaProd") + product.name);
        printer.print(FieldLine(indent + euroText("CelkCastkaEURO", "CelkCastka"))
                          .right(s::amount(product.amount), amount)
                          .str());
        printer.print(indent + FieldLine(text("CelkPocet")).right(s::count(product.count), count).str() + text("ks"));
        printer.print();
    }
    // Grand totals are printed in every case, after the last product, followed by two blank lines
    // and the date.
    printer.setBold(true);
    printer.print(indent + euroText("CelkZaVsTypyEURO", "CelkZaVsTypy"));
    printer.print(
        FieldLine(indent + euroText("CelkCastkaEURO", "CelkCastka")).right(s::amount(statement.amount), amount).str());
    printer.print(indent + FieldLine(text("CelkPocet")).right(s::count(statement.count), count).str() + text("ks"));
    printer.print();
    printer.print();
    printer.print(indent + dateShort(today));
}

} // namespace trv
