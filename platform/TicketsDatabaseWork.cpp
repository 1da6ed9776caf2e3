#include "platform/TicketsDatabaseWork.h"

#include "platform/Progress.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace trv {

namespace {

// How long the waiting thread sleeps between two steps of its progress: short enough that the program answers at
// once, long enough to cost nothing.
constexpr std::chrono::milliseconds kStepInterval{20};

const QString kGivenUpStart = QStringLiteral("Čekání na databázi ");
const QString kGivenUpMiddle = QStringLiteral(" bylo přerušeno dřív, než odpověděla. Databáze nepotvrdila: ");

// What the waiting thread and the work share; the work keeps it alive after a wait given up.
struct Shared {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    Status result;
    std::atomic<bool> givenUp{false};
};

Status runWork(const TicketsDatabasePlace& place, const std::function<Status(TicketsDatabase&)>& work,
               const std::atomic<bool>& givenUp) {
    Result<std::unique_ptr<TicketsDatabase>> db = TicketsDatabase::open(place.connectionString, place.sqliteFile);
    if (!db)
        return db.error();
    // The caller stopped waiting while the database was being opened: nothing is started that it was told of as
    // unconfirmed.
    if (givenUp.load())
        return Status::fail(QStringLiteral("Na databázi %1 se přestalo čekat.").arg(db.value()->description()));
    db.value()->setGivenUp(&givenUp);
    return work(*db.value());
}

} // namespace

Status workOnTicketsDatabase(const TicketsDatabasePlace& place, const std::function<Status(TicketsDatabase&)>& work,
                             const QString& waitText, const WaitWindow& wait) {
    const QString description = TicketsDatabase::describe(place.connectionString, place.sqliteFile);
    TicketsDatabase::loadDriver(place.connectionString);
    auto shared = std::make_shared<Shared>();
    // Detached: a thread held in a call to a database that never answers cannot be stopped, and the program must
    // not wait for it at its end. It closes its own connection when its call returns.
    std::thread([shared, place, work] {
        Status result = runWork(place, work, shared->givenUp);
        {
            const std::lock_guard<std::mutex> lock(shared->mutex);
            shared->result = std::move(result);
            shared->done = true;
        }
        shared->finished.notify_all();
    }).detach();

    std::unique_ptr<Progress> progress =
        wait ? wait(QStringLiteral("Čeká se na databázi %1: %2.").arg(description, waitText)) : nullptr;
    std::unique_lock<std::mutex> lock(shared->mutex);
    while (!shared->done) {
        if (!progress) {
            shared->finished.wait(lock);
            continue;
        }
        lock.unlock();
        const bool goOn = progress->step(0, 0);
        lock.lock();
        if (shared->done)
            break;
        if (!goOn) {
            shared->givenUp.store(true);
            return Status::fail(kGivenUpStart + description + kGivenUpMiddle + waitText + u'.');
        }
        shared->finished.wait_for(lock, kStepInterval);
    }
    return shared->result;
}

bool isGivenUp(const Error& error) {
    return error.number == 0 && error.nativeCode.isEmpty() && error.message.startsWith(kGivenUpStart) &&
           error.message.contains(kGivenUpMiddle);
}

} // namespace trv
