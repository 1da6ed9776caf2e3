#include "platform/TicketsDatabaseWork.h"

#include "testsupport/CancellingProgress.h"
#include "testsupport/db/SilentServer.h"

#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

namespace trv {
namespace {

std::string u8(const QString& s) {
    return s.toStdString();
}

// A wait window that the test watches: the steps told, cancelled at the `at`-th, and the text it was opened with.
struct WatchedWait {
    explicit WatchedWait(int at) : at(at) {}
    WaitWindow window() {
        return [this](const QString& text) -> std::unique_ptr<Progress> {
            shownText = text;
            ++opened;
            return std::make_unique<Forward>(*this);
        };
    }
    struct Forward final : Progress {
        explicit Forward(WatchedWait& owner) : owner(owner) {}
        bool step(qint64 done, qint64 total) override {
            ++owner.steps;
            EXPECT_EQ(done, 0);
            EXPECT_EQ(total, 0);
            return owner.steps < owner.at;
        }
        WatchedWait& owner;
    };
    int at;
    int steps = 0;
    int opened = 0;
    QString shownText;
};

// Tells when the work that holds it is gone, with its connection: the thread has let go of the database.
struct Released {
    explicit Released(std::shared_ptr<std::promise<void>> gone) : gone(std::move(gone)) {}
    ~Released() { gone->set_value(); }
    std::shared_ptr<std::promise<void>> gone;
};

TicketRow ticket(const QString& code) {
    TicketRow r;
    r.depo = QStringLiteral("D01");
    r.dat = QDate(2026, 12, 10);
    r.identObalky = QStringLiteral("OB-1");
    r.ticketType = QStringLiteral("1");
    r.code = code;
    r.value = Currency::fromInt(100);
    return r;
}

} // namespace

// A server that takes the connection and never answers holds the work, not the caller: the caller's thread goes on
// stepping its wait, and giving the wait up ends it at once with an error that names the database and what was
// waited for, never as success.
TEST(TicketsDatabaseWorkTest, AServerThatNeverAnswersHoldsOnlyTheWorkAndTheWaitIsGivenUpAtOnce) {
    auto server = std::make_unique<test::SilentServer>();
    ASSERT_TRUE(server->listening());
    auto gone = std::make_shared<std::promise<void>>();
    std::future<void> released = gone->get_future();
    WatchedWait wait(10);
    bool workRan = false;
    QElapsedTimer clock;
    clock.start();
    const Status status = workOnTicketsDatabase(
        {server->connectionString(), {}},
        [&workRan, holder = std::make_shared<Released>(gone)](TicketsDatabase&) {
            workRan = true;
            return Status::success();
        },
        QStringLiteral("vytvoření tabulky tickets"), wait.window());
    EXPECT_LT(clock.elapsed(), 2000);
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(isGivenUp(status.error())) << u8(status.message());
    EXPECT_TRUE(status.message().contains(QStringLiteral("PostgreSQL tickets (127.0.0.1)"))) << u8(status.message());
    EXPECT_TRUE(status.message().contains(QStringLiteral("vytvoření tabulky tickets"))) << u8(status.message());
    EXPECT_EQ(wait.opened, 1);
    EXPECT_EQ(wait.steps, 10);
    EXPECT_EQ(wait.shownText,
              QStringLiteral("Čeká se na databázi PostgreSQL tickets (127.0.0.1): vytvoření tabulky tickets."));
    EXPECT_FALSE(workRan);
    // The server goes, its connections with it: the work ends, and lets go before the test does.
    server.reset();
    ASSERT_EQ(released.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_FALSE(workRan);
}

// A wait that is not given up passes on what the work came to, success or the database's own error, which is not
// taken for a wait given up.
TEST(TicketsDatabaseWorkTest, TheWorksOutcomeIsPassedOn) {
    QTemporaryDir dir;
    const TicketsDatabasePlace place{QString(),
                                     std::filesystem::path(dir.filePath(QStringLiteral("t.sqlite")).toStdU16String())};
    const auto create = [](TicketsDatabase& db) { return db.createTable(); };
    for (const bool withWindow : {false, true}) {
        SCOPED_TRACE(withWindow);
        WatchedWait wait(1000000);
        const Status first = workOnTicketsDatabase(place, create, QStringLiteral("vytvoření"),
                                                   withWindow ? wait.window() : WaitWindow());
        EXPECT_EQ(first.ok(), !withWindow) << u8(first.message());
        if (withWindow) {
            // The table the first round made.
            EXPECT_EQ(first.error().nativeCode, QStringLiteral("1"));
            EXPECT_FALSE(isGivenUp(first.error()));
        }
    }
}

// A write whose wait was given up is never committed afterwards: the operator was told it is not confirmed, and a
// save made again adds its rows then. Another program holds the file locked, so the work waits at the database.
TEST(TicketsDatabaseWorkTest, AWriteGivenUpIsRolledBackOnceTheDatabaseLetsItThrough) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.sqlite"));
    const TicketsDatabasePlace place{QString(), std::filesystem::path(path.toStdU16String())};
    ASSERT_TRUE(workOnTicketsDatabase(place, [](TicketsDatabase& db) { return db.createTable(); }, {}, {}).ok());

    const QString name = QStringLiteral("test-other-program");
    auto finished = std::make_shared<std::promise<Status>>();
    std::future<Status> workOutcome = finished->get_future();
    auto gone = std::make_shared<std::promise<void>>();
    std::future<void> released = gone->get_future();
    {
        QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        other.setDatabaseName(path);
        ASSERT_TRUE(other.open());
        QSqlQuery hold(other);
        ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN EXCLUSIVE"))) << u8(hold.lastError().text());

        WatchedWait wait(3);
        const Status status = workOnTicketsDatabase(
            place,
            [finished, holder = std::make_shared<Released>(gone)](TicketsDatabase& db) {
                const Status inserted = db.insert({ticket(QStringLiteral("A1")), ticket(QStringLiteral("A2"))});
                finished->set_value(inserted);
                return inserted;
            },
            QStringLiteral("zápis řádků do tabulky tickets"), wait.window());
        ASSERT_FALSE(status.ok());
        EXPECT_TRUE(isGivenUp(status.error())) << u8(status.message());
        EXPECT_TRUE(hold.exec(QStringLiteral("ROLLBACK")));
    }
    ASSERT_EQ(workOutcome.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const Status written = workOutcome.get();
    ASSERT_EQ(released.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_FALSE(written.ok());
    EXPECT_TRUE(written.message().contains(QStringLiteral("nebylo zapsáno nic: na zápis se přestalo čekat")))
        << u8(written.message());
    {
        QSqlDatabase other = QSqlDatabase::database(name);
        QSqlQuery count(other);
        ASSERT_TRUE(count.exec(QStringLiteral("SELECT count(*) FROM tickets")) && count.next());
        EXPECT_EQ(count.value(0).toInt(), 0);
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace trv
