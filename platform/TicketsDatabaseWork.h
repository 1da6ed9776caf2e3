#pragma once

#include "platform/Result.h"
#include "platform/TicketsDatabase.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <memory>

namespace trv {

class Progress;

/// Where the table `tickets` lives, as plain values: the server of a connection string, else the embedded file.
struct TicketsDatabasePlace {
    QString connectionString; ///< empty: the embedded file
    std::filesystem::path sqliteFile;
};

/// Opens what shows the operator one wait, `text` saying what is waited for: on the window side a progress window
/// over the window that waits, with "Přerušit", shown once the wait takes more than a moment. The wait steps it
/// with no count (step(0, 0)) while it lasts and closes it when it ends.
using WaitWindow = std::function<std::unique_ptr<Progress>(const QString& text)>;

/// Every wait on the tickets database passes through here. A database may take its time or never answer (a
/// server that takes the connection and says nothing holds a caller for its whole connection timeout, a statement
/// on an open connection for ever), so the database is opened and `work` runs on a thread of their own: a
/// connection serves only the thread that opened it. The calling thread meanwhile steps the progress `wait`
/// opens, which keeps the program answering (painting, timers, the session's request to end) and lets the
/// operator give the wait up.
///
/// Given up (the operator's "Přerušit", the end of the program cancelling the progress), the wait ends at once and
/// fails with an error that isGivenUp() recognises; never as success. The work then goes on alone until the
/// database answers, and ends quietly: it starts no statement it has not started yet, and a write of
/// TicketsDatabase::insert()/insertMissing() not yet committed is rolled back. A write given up while it commits
/// may still stand: the error says that it may. `work` may thus outlive the caller: it must own what it uses.
///
/// Without `wait` (logic run without a window) the calling thread waits until the work is done.
Status workOnTicketsDatabase(const TicketsDatabasePlace& place, const std::function<Status(TicketsDatabase&)>& work,
                             const QString& waitText, const WaitWindow& wait);

/// Whether `error` is a wait on the database given up: the work's outcome is unknown, not a failure the database
/// reported.
bool isGivenUp(const Error& error);

} // namespace trv
