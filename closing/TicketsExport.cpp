/*
 * Turns each valued code of a receipt into a row for the `tickets` table, then writes those rows
 * to the database. radkyTickets gathers every row first, so the save knows whether all codes could
 * be valued before touching the database. zapisTickets finds the database, creates the table if it
 * is missing, and inserts the rows.
 */
#include "closing/TicketsExport.h"

#include "closing/ValuedCodes.h"
#include "core/AppState.h"
#include "core/CColStrav.h"
#include "core/TicketsLocation.h"

namespace trv {

Result<std::vector<TicketRow>> radkyTickets(const AppState& state, const CColStrav& types, const Receipt& receipt,
                                            const QDate& today) {
    std::vector<TicketRow> rows;
    const Status valued = proKazdyOcenenyKod(types, state.gNoRead, [&](const ValuedCode& c) {
        TicketRow row;
        row.depo = receipt.gDepo;
        // The row's date is the day of the save as passed in, not the receipt date.
        row.dat = today;
        row.identObalky = receipt.gIdentObalky;
        row.identFa = receipt.gIdentFA;
        row.ticketType = QString::number(c.typeNumber);
        row.code = c.code.Kod;
        row.value = c.value;
        row.operatorName = receipt.gOperator;
        rows.push_back(row);
    });
    // One code that cannot be valued discards all rows, so nothing reaches the database.
    if (!valued.ok())
        return valued.error();
    return rows;
}

Status zapisTickets(const Config& config, const std::vector<TicketRow>& rows, const WaitWindow& wait) {
    const Result<TicketsDatabasePlace> place = ticketsDatabasePlace(config);
    if (!place.ok())
        return Status(place.error());
    // The rows are the work's own: it may go on after a wait given up.
    return workOnTicketsDatabase(
        place.value(),
        [rows](TicketsDatabase& db) {
            // The table is created inside the same work as the insert, so a first save on a new
            // database goes through.
            if (Status created = db.createTableIfMissing(); !created.ok())
                return created;
            return db.insertMissing(rows);
        },
        QStringLiteral("zápis řádků do tabulky tickets"), wait);
}

} // namespace trv
