/*
 * Counts a voucher type's codes per face value through one tally, in two forms. The strict form
 * returns the first valuation error it meets. The summary form counts an unvalued code at zero and
 * hands it to the load's report.
 */
#include "core/NominalTable.h"

#include "core/CColPolozky.h"
#include "core/CPolozka.h"
#include "core/CStrav.h"
#include "core/Booking.h"


namespace trv {

namespace {

// The tally; `unvalued` decides on a code whose value cannot be computed: false stops the tally with its error.
template <typename Unvalued> Result<NominalTable> tally(const CStrav& type, const QString& noRead, Unvalued unvalued) {
    NominalTable table;
    if (!type.Polozky)
        return table;
    for (const auto& code : *type.Polozky) {
        // A null entry or a NOREAD reading neither counts nor stops the tally.
        if (!code || code->Kod == noRead)
            continue;
        const auto value = code->DejHodnotu();
        if (value.ok())
            ++table[value.value()];
        else if (unvalued(*code, value.error()))
            ++table[Currency()];
        else
            return value.error();
    }
    return table;
}

} // namespace

Result<NominalTable> nominalTable(const CStrav& type, const QString& noRead) {
    // The callback refuses every unvalued code, so the first one ends the tally with its own
    // error.
    return tally(type, noRead, [](const CPolozka&, const Error&) { return false; });
}

NominalTable nominalTableAtZero(const CStrav& type, const QString& noRead, NerozpoznaneRadky& neocenene) {
    // This callback always answers true, so the tally cannot fail and .value() below always holds
    // a table.
    return tally(type, noRead,
                 [&](const CPolozka& code, const Error& e) {
                     neocenene.neoceneny(e.message, type.Nazev, code.Kod);
                     return true;
                 })
        .value();
}

} // namespace trv
