/*
 * Creates the export table in the configured tickets database and words the result for the
 * operator. The location is resolved first. The creation then runs through workOnTicketsDatabase
 * with the given wait window. createExportNowaco only turns that Status into a success or failure
 * message.
 */
#include "mainwindow/TicketsTable.h"

#include "core/ErrorText.h"
#include "platform/Prompts.h"

namespace trv {

Status VytvorTabulkuTickets(const Config& config, const WaitWindow& wait) {
    const Result<TicketsDatabasePlace> place = ticketsDatabasePlace(config);
    // A failed lookup returns its error before any database is touched or the wait window opens.
    if (!place)
        return place.error();
    return workOnTicketsDatabase(
        place.value(), [](TicketsDatabase& db) { return db.createTable(); }, QStringLiteral("vytvoření tabulky tickets"),
        wait);
}

void createExportNowaco(const Config& config, Prompts& prompts, const WaitWindow& wait) {
    const Status created = VytvorTabulkuTickets(config, wait);
    if (created.ok())
        prompts.message(ticketsCreatedMessage(), Prompts::Buttons::Ok, Prompts::Icon::None);
    else
        prompts.error(ticketsFailedMessage(created.error()));
}

QString ticketsCreatedMessage() {
    return QStringLiteral("Tabulka tickets byla vytvořena.");
}

QString ticketsFailedMessage(const Error& error) {
    // The database's own code where it gave one (SQLite's number, PostgreSQL's SQLSTATE), else the system's number.
    const QString number = !error.nativeCode.isEmpty() ? error.nativeCode
                           : error.number != 0         ? QString::number(error.number)
                                                       : QString();
    // An error with neither a native code nor a number passes an empty number on.
    return QStringLiteral("Nastala chyba při vytvoření tabulky pro export do databáze! ") +
           errorNumberAndDescription(number, error.message, QStringLiteral("Číslo"), QStringLiteral("popis"));
}

} // namespace trv
