#pragma once

#include "platform/Result.h"
#include "platform/TicketsDatabaseWork.h"

#include <QString>

#include <filesystem>

namespace trv {

class Config;

// Where the database table `tickets` lives. [Data] ConnString, used exactly as configured, names a PostgreSQL
// server. With no connection string configured the table lives in an embedded SQLite file, "tickets.sqlite" in
// the configured data folder ([Data] Dir; not the safe-bag folders, so that every working mode writes the same
// table). The program carries no user name or password of its own: they come with the connection string.
inline const QString kTicketsSqliteFileName = QStringLiteral("tickets.sqlite");

// The connection string of the configuration; empty when none is configured.
QString ticketsConnectionString(const Config& config);
// The embedded database file; an error (60000) when the data folder is not configured.
Result<std::filesystem::path> ticketsSqliteFile(const Config& config);
// The server of the connection string, or the embedded file when there is none; an error (60000) when neither is
// configured. The database is reached only through workOnTicketsDatabase(), which opens it there.
Result<TicketsDatabasePlace> ticketsDatabasePlace(const Config& config);

} // namespace trv
