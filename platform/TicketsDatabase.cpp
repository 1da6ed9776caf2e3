/*
 * Keeps the table of vouchers (tickets) in a SQLite file or on a PostgreSQL server through Qt SQL.
 * open() picks the database by whether the connection string is blank; PostgreSQL strings are
 * first split by PostgresConnection::parse. Each instance owns one registered Qt connection with a
 * name of its own, looks it up by that name for every query, and removes it in its destructor. The
 * expected order is open, then createTableIfMissing, then insert or insertMissing and readAll.
 * Every database failure is turned into one sentence by databaseError, which adds the database's
 * own reason.
 */
#include "platform/TicketsDatabase.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <atomic>
#include <map>
#include <tuple>
#include <utility>

namespace trv {

namespace {

// Qt's plugin names for the SQLite and PostgreSQL drivers; open() and loadDriver choose one by
// whether the connection string is blank.
const QString kSqliteDriver = QStringLiteral("QSQLITE");
const QString kPostgresDriver = QStringLiteral("QPSQL");

// VALUE is the voucher's amount as its readers expect it (100.00 for a 100,00 Kč voucher), a decimal number with
// two decimals. TICKET_TYPE holds the voucher-type number, which passes 9 where ten or more types are defined: one
// character refused those rows.
const QString kCreateStatement =
    QStringLiteral("CREATE TABLE tickets (DEPO VARCHAR(3), DAT DATE, IDENT_OBALKY VARCHAR(13), IDENT_FA VARCHAR(13), "
                   "TICKET_TYPE VARCHAR(5), CODE VARCHAR(35), VALUE NUMERIC(12,2), OPERATOR VARCHAR(20), "
                   "IMPORTED DATE)");
// The catalogues are asked directly: QSqlDatabase::tables() answers a locked SQLite file with an empty list and no
// error, which reads as "no table".
const QString kSqliteHasTable =
    QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND lower(name) = 'tickets'");
// current_schemas(false) is the search path without its implicit schemas, so a tickets table in a
// schema outside the path is not counted.
const QString kPostgresHasTable =
    QStringLiteral("SELECT count(*) FROM information_schema.tables WHERE lower(table_name) = 'tickets' "
                   "AND table_schema = ANY (current_schemas(false))");
// The NULL fills a second column so that checkValueColumn reads the scale at index 1 for both
// databases; SQLite gives only the declared type text.
const QString kSqliteValueType =
    QStringLiteral("SELECT type, NULL FROM pragma_table_info('tickets') WHERE upper(name) = 'VALUE'");
// checkValueColumn reads only the first row, and ORDER BY makes that row the same each time when
// several schemas on the path hold a tickets table.
const QString kPostgresValueType = QStringLiteral(
    "SELECT upper(data_type), numeric_scale FROM information_schema.columns WHERE lower(table_name) = 'tickets' "
    "AND lower(column_name) = 'value' AND table_schema = ANY (current_schemas(false)) ORDER BY table_schema");
// The nine placeholders are bound by position 0 to 8 in insertRows, in this column order.
const QString kInsertStatement = QStringLiteral(
    "INSERT INTO tickets (DEPO, DAT, IDENT_OBALKY, IDENT_FA, TICKET_TYPE, CODE, VALUE, OPERATOR, IMPORTED) "
    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
// Text compared as stored, a NULL as an empty text: the rows of one receipt carry its ids as it typed them.
const QString kCountStatement = QStringLiteral(
    "SELECT CODE, count(*) FROM tickets WHERE COALESCE(DEPO, '') = ? AND COALESCE(IDENT_OBALKY, '') = ? "
    "AND COALESCE(IDENT_FA, '') = ? GROUP BY CODE");
// readAll returns the rows in this order: by date, then depot, envelope id and code.
const QString kSelectStatement = QStringLiteral(
    "SELECT DEPO, DAT, IDENT_OBALKY, IDENT_FA, TICKET_TYPE, CODE, VALUE, OPERATOR, IMPORTED FROM tickets "
    "ORDER BY DAT, DEPO, IDENT_OBALKY, CODE");

// Numbers the Qt connection names "trv-tickets-N", starting at 1. Qt keeps connections in one
// registry by name, and the atomic increment gives each instance, and each loadDriver call, a name
// of its own, even across threads.
std::atomic<int> s_connectionCounter{0};

// u16string keeps non-ASCII file names intact, and native separators are used for display in
// messages.
QString displayPath(const std::filesystem::path& p) {
    return QDir::toNativeSeparators(QString::fromStdU16String(p.u16string()));
}

QString sqliteDescription(const std::filesystem::path& file) {
    return QStringLiteral("SQLite %1").arg(displayPath(file));
}

// An empty host is shown as the local server.
QString postgresDescription(const PostgresConnection& c) {
    return QStringLiteral("PostgreSQL %1 (%2)")
        .arg(c.databaseName, c.host.isEmpty() ? QStringLiteral("místní server") : c.host);
}

/// The database's own words, with its error code when it gives one.
QString reason(const QSqlError& error) {
    // The driver text comes first, and the database text is added only when it differs, so the
    // same words never appear twice. For example, driver "Unable to fetch row", database "database
    // is locked" and code "5" give "Unable to fetch row: database is locked (kód 5)". With neither
    // text, a fixed "unknown error" wording is used.
    QStringList parts;
    const QString database = error.databaseText().trimmed();
    const QString driver = error.driverText().trimmed();
    if (!driver.isEmpty())
        parts << driver;
    if (!database.isEmpty() && database != driver)
        parts << database;
    QString text = parts.isEmpty() ? QStringLiteral("neznámá chyba") : parts.join(QStringLiteral(": "));
    if (!error.nativeErrorCode().isEmpty())
        text += QStringLiteral(" (kód %1)").arg(error.nativeErrorCode());
    return text;
}

/// SQLite's "database is locked" (SQLITE_BUSY, SQLITE_LOCKED and their extended forms): another program holds the
/// file.
bool isLocked(const QSqlError& error) {
    // Extended result codes keep the primary code in their low byte: 517 & 0xFF is 5, so it counts
    // as locked. A code that is not a number fails toInt, and the error is then not treated as
    // locked.
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    return ok && ((code & 0xFF) == 5 || (code & 0xFF) == 6);
}

/// The amount as the database takes it: "-610.91", two decimals, a tie away from zero as in its "###0.00" text.
/// Bound as text, so that no binary fraction comes between the amount and the column.
QString decimalText(Currency value) {
    // The magnitude is split apart from the sign so the remainder never turns negative. The
    // remainder of a whole, divided by 100, gives the two decimal digits, padded with a zero. For
    // example, -610.91 gives "-", 610 and "91"; 0.05 gives "0.05".
    const qint64 units = value.roundedHalfAwayFromZero(2).units();
    const qint64 magnitude = units < 0 ? -units : units;
    return QStringLiteral("%1%2.%3")
        .arg(units < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / Currency::kUnitsPerWhole)
        .arg(magnitude % Currency::kUnitsPerWhole / 100, 2, 10, QLatin1Char('0'));
}

// An invalid date is bound as a typed null, so the column gets SQL NULL.
QVariant dateValue(const QDate& date) {
    return date.isValid() ? QVariant(date) : QVariant(QMetaType::fromType<QDate>());
}

// Only a null QString becomes NULL; an empty but non-null one is stored as empty text. The
// COALESCE in kCountStatement treats both alike.
QVariant textValue(const QString& text) {
    return text.isNull() ? QVariant(QMetaType::fromType<QString>()) : QVariant(text);
}

/// Splits "key=value key='va lue'" as libpq does.
Result<QList<std::pair<QString, QString>>> splitLibpq(const QString& s) {
    using Pairs = QList<std::pair<QString, QString>>;
    // A key runs up to '=' or a blank, and blanks are allowed around '='. For example, "host=db
    // port = 5432 password='a b\'c'" gives host "db", port "5432" and password "a b'c". The number
    // in an error message is the position of the failing entry.
    Pairs pairs;
    qsizetype i = 0;
    const qsizetype n = s.size();
    const auto skipBlanks = [&] {
        while (i < n && s[i].isSpace())
            ++i;
    };
    while (true) {
        skipBlanks();
        if (i >= n)
            break;
        QString key;
        while (i < n && s[i] != QLatin1Char('=') && !s[i].isSpace())
            key += s[i++];
        skipBlanks();
        // This catches an entry with no key ("=x"), no '=' ("host db"), or a key at the end of the
        // string.
        if (key.isEmpty() || i >= n || s[i] != QLatin1Char('='))
            return Result<Pairs>::fail(
                QStringLiteral("Připojovací řetězec databáze: položka č. %1 nemá tvar klíč=hodnota.")
                    .arg(pairs.size() + 1));
        ++i;
        skipBlanks();
        QString value;
        if (i < n && s[i] == QLatin1Char('\'')) {
            ++i;
            bool closed = false;
            while (i < n) {
                // A backslash takes the next character literally, including a quote. A backslash
                // in the last position is kept as itself and leaves the quote unclosed.
                if (s[i] == QLatin1Char('\\') && i + 1 < n) {
                    value += s[i + 1];
                    i += 2;
                } else if (s[i] == QLatin1Char('\'')) {
                    ++i;
                    closed = true;
                    break;
                } else {
                    value += s[i++];
                }
            }
            // The string ended inside a quoted value; the error names that value's key.
            if (!closed)
                return Result<Pairs>::fail(
                    QStringLiteral("Připojovací řetězec databáze: u položky %1 chybí zavírací apostrof.").arg(key));
        } else {
            while (i < n && !s[i].isSpace()) {
                if (s[i] == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                value += s[i++];
            }
        }
        pairs.append({key, value});
    }
    return pairs;
}

/// Splits "Key=value; Key = value" (ADO style).
Result<QList<std::pair<QString, QString>>> splitSemicolons(const QString& s) {
    using Pairs = QList<std::pair<QString, QString>>;
    // number counts every part between semicolons, empty ones too, so the error names the entry's
    // place in the string. Empty parts, such as after a final ';', are skipped. Only the first '='
    // splits, so a value may itself contain '='.
    Pairs pairs;
    int number = 0;
    for (const QString& part : s.split(QLatin1Char(';'))) {
        ++number;
        if (part.trimmed().isEmpty())
            continue;
        const qsizetype eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0 || part.left(eq).trimmed().isEmpty())
            return Result<Pairs>::fail(
                QStringLiteral("Připojovací řetězec databáze: položka č. %1 nemá tvar klíč=hodnota.").arg(number));
        pairs.append({part.left(eq).trimmed(), part.mid(eq + 1).trimmed()});
    }
    return pairs;
}

/// This instance's connection; looked up by name so that no handle outlives removeDatabase().
QSqlDatabase connection(const QString& name) {
    // With open set to false, this returns the registered connection without trying to open it
    // again.
    return QSqlDatabase::database(name, false);
}

} // namespace

Result<PostgresConnection> PostgresConnection::parse(const QString& connectionString) {
    const QString text = connectionString.trimmed();
    if (text.isEmpty())
        return Result<PostgresConnection>::fail(QStringLiteral("Připojovací řetězec databáze je prázdný."));
    // Any semicolon selects the ADO-style splitter; otherwise the string is read as libpq
    // key=value pairs.
    auto pairs = text.contains(QLatin1Char(';')) ? splitSemicolons(text) : splitLibpq(text);
    if (!pairs)
        return pairs.error();
    PostgresConnection c;
    for (const auto& [rawKey, value] : pairs.value()) {
        // Keys are lowercased with inner blanks collapsed, so "User  ID" matches "user id". A key
        // given twice keeps its last value. An unknown key fails instead of being ignored.
        const QString key = rawKey.simplified().toLower();
        if (key == QLatin1String("host") || key == QLatin1String("server")) {
            c.host = value;
        } else if (key == QLatin1String("port")) {
            bool ok = false;
            const int port = value.toInt(&ok);
            // connectPostgres sets the port only when it is above 0, so a string with no port
            // leaves the port of the PostgresConnection as it was.
            if (!ok || port < 1 || port > 65535)
                return Result<PostgresConnection>::fail(
                    QStringLiteral("Připojovací řetězec databáze: port \"%1\" není číslo od 1 do 65535.").arg(value));
            c.port = port;
        } else if (key == QLatin1String("dbname") || key == QLatin1String("database")) {
            c.databaseName = value;
        } else if (key == QLatin1String("user") || key == QLatin1String("user id") || key == QLatin1String("uid") ||
                   key == QLatin1String("username")) {
            c.userName = value;
        } else if (key == QLatin1String("password") || key == QLatin1String("pwd")) {
            c.password = value;
        } else {
            return Result<PostgresConnection>::fail(
                QStringLiteral("Připojovací řetězec databáze: neznámá položka \"%1\".").arg(rawKey.simplified()));
        }
    }
    return c;
}

// m_connectionName is the registry name this instance alone removes. m_description names the
// database in every message. m_sqlite selects the catalogue queries and the lock explanation.
TicketsDatabase::TicketsDatabase(QString connectionName, QString description, bool sqlite)
    : m_connectionName(std::move(connectionName)), m_description(std::move(description)), m_sqlite(sqlite) {}

Error TicketsDatabase::databaseError(const QString& sentence, const QSqlError& error) const {
    QString why = reason(error);
    // The lock explanation is added only for SQLite, the only database whose codes isLocked reads.
    if (m_sqlite && isLocked(error))
        why = QStringLiteral("databázi právě používá jiný program a drží ji zamčenou; zkuste to znovu, až ji uvolní "
                             "(%1)")
                  .arg(why);
    return Error{0, QStringLiteral("%1: %2").arg(sentence, why), error.nativeErrorCode()};
}

TicketsDatabase::~TicketsDatabase() {
    {
        // The inner scope destroys the handle before removeDatabase; Qt reports a connection still
        // in use when a QSqlDatabase copy of it remains.
        QSqlDatabase db = connection(m_connectionName);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

Result<std::unique_ptr<TicketsDatabase>> TicketsDatabase::openSqlite(const std::filesystem::path& file,
                                                                     int busyTimeoutMs) {
    using R = Result<std::unique_ptr<TicketsDatabase>>;
    const QString name = QStringLiteral("trv-tickets-%1").arg(++s_connectionCounter);
    const QString description = sqliteDescription(file);
    QString failure;
    QString code;
    {
        // The handle lives only in this scope, so the reason and code are copied out first. That
        // way removeDatabase on failure finds no handle still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(kSqliteDriver, name);
        if (!db.isValid()) {
            failure = QStringLiteral("ovladač databáze SQLite není k dispozici");
        } else {
            db.setDatabaseName(QString::fromStdU16String(file.u16string()));
            // Each statement waits this long for another program's lock, once; then the lock is reported.
            db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(std::max(busyTimeoutMs, 0)));
            if (!db.open()) {
                failure = reason(db.lastError());
                code = db.lastError().nativeErrorCode();
            }
        }
    }
    if (!failure.isEmpty()) {
        // A failed open removes its name, so the registry never keeps a connection that no
        // instance owns.
        QSqlDatabase::removeDatabase(name);
        return R(Error{0, QStringLiteral("Databázi %1 nelze otevřít: %2").arg(description, failure), code});
    }
    // The new instance takes over the registered name; from here on, its destructor alone closes
    // and removes it.
    return std::unique_ptr<TicketsDatabase>(new TicketsDatabase(name, description, true));
}

Result<std::unique_ptr<TicketsDatabase>> TicketsDatabase::connectPostgres(const QString& connectionString) {
    using R = Result<std::unique_ptr<TicketsDatabase>>;
    Result<PostgresConnection> parsed = PostgresConnection::parse(connectionString);
    if (!parsed)
        return parsed.error();
    const PostgresConnection& c = parsed.value();
    const QString name = QStringLiteral("trv-tickets-%1").arg(++s_connectionCounter);
    const QString description = postgresDescription(c);
    QString failure;
    QString code;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(kPostgresDriver, name);
        if (!db.isValid()) {
            failure = QStringLiteral("ovladač databáze PostgreSQL není k dispozici");
        } else {
            if (!c.host.isEmpty())
                db.setHostName(c.host);
            if (c.port > 0)
                db.setPort(c.port);
            db.setDatabaseName(c.databaseName);
            db.setUserName(c.userName);
            db.setPassword(c.password);
            // The window waits for the database; an unreachable server must not hold it for minutes.
            db.setConnectOptions(QStringLiteral("connect_timeout=10"));
            if (!db.open()) {
                failure = reason(db.lastError());
                code = db.lastError().nativeErrorCode();
            }
        }
    }
    if (!failure.isEmpty()) {
        QSqlDatabase::removeDatabase(name);
        return R(Error{0, QStringLiteral("K databázi %1 se nelze připojit: %2").arg(description, failure), code});
    }
    return std::unique_ptr<TicketsDatabase>(new TicketsDatabase(name, description, false));
}

Result<std::unique_ptr<TicketsDatabase>> TicketsDatabase::open(const QString& connectionString,
                                                               const std::filesystem::path& sqliteFile) {
    if (connectionString.trimmed().isEmpty())
        return openSqlite(sqliteFile);
    return connectPostgres(connectionString);
}

// Registers and at once removes a connection under a name of its own, only so that Qt loads the
// driver plugin for that kind of database. No database is opened.
void TicketsDatabase::loadDriver(const QString& connectionString) {
    const QString name = QStringLiteral("trv-tickets-%1").arg(++s_connectionCounter);
    const QString driver = connectionString.trimmed().isEmpty() ? kSqliteDriver : kPostgresDriver;
    { QSqlDatabase db = QSqlDatabase::addDatabase(driver, name); }
    QSqlDatabase::removeDatabase(name);
}

// Builds the same description open would use, without connecting. A string that fails to parse is
// still described as "PostgreSQL".
QString TicketsDatabase::describe(const QString& connectionString, const std::filesystem::path& sqliteFile) {
    if (connectionString.trimmed().isEmpty())
        return sqliteDescription(sqliteFile);
    const Result<PostgresConnection> parsed = PostgresConnection::parse(connectionString);
    return parsed ? postgresDescription(parsed.value()) : QStringLiteral("PostgreSQL");
}

Result<bool> TicketsDatabase::hasTable() const {
    QSqlQuery query(connection(m_connectionName));
    // A query that runs but returns no row is reported as an error too, since a count must always
    // give one row.
    if (!query.exec(m_sqlite ? kSqliteHasTable : kPostgresHasTable) || !query.next())
        return databaseError(QStringLiteral("Tabulky databáze %1 nelze zjistit").arg(m_description), query.lastError());
    return query.value(0).toLongLong() > 0;
}

Status TicketsDatabase::createTable() {
    QSqlDatabase db = connection(m_connectionName);
    QSqlQuery query(db);
    if (!query.exec(kCreateStatement))
        return databaseError(QStringLiteral("Tabulku tickets nelze vytvořit v databázi %1").arg(m_description),
                             query.lastError());
    return {};
}

Status TicketsDatabase::createTableIfMissing() {
    Result<bool> exists = hasTable();
    if (!exists)
        return exists.error();
    // An existing table only has its VALUE column checked; its other columns are not looked at. A
    // missing table is created with kCreateStatement.
    return exists.value() ? checkValueColumn() : createTable();
}

Status TicketsDatabase::checkValueColumn() const {
    QSqlQuery query(connection(m_connectionName));
    if (!query.exec(m_sqlite ? kSqliteValueType : kPostgresValueType))
        return databaseError(QStringLiteral("Sloupce tabulky tickets v databázi %1 nelze zjistit").arg(m_description),
                             query.lastError());
    // No row with a valid error means the query failed while reading. No row and no error means
    // the table has no VALUE column.
    if (!query.next()) {
        if (query.lastError().isValid())
            return databaseError(
                QStringLiteral("Sloupce tabulky tickets v databázi %1 nelze zjistit").arg(m_description),
                query.lastError());
        return Status::fail(QStringLiteral("Tabulka tickets v databázi %1 nemá sloupec VALUE.").arg(m_description));
    }
    // For SQLite, "NUMERIC(12,2)", "DECIMAL" and "DOUBLE" pass, while "INTEGER", "BIGINT" and an
    // empty type fail. Any type containing INT is refused, even one such as "POINT". An empty type
    // is shown as "bez typu".
    const QString type = query.value(0).toString().trimmed().toUpper();
    bool accepted = false;
    if (m_sqlite) {
        // SQLite stores what the declared type's affinity says: a type naming INT keeps whole numbers only.
        accepted = !type.contains(QLatin1String("INT")) &&
                   (type.contains(QLatin1String("NUMERIC")) || type.contains(QLatin1String("DECIMAL")) ||
                    type.contains(QLatin1String("REAL")) || type.contains(QLatin1String("DOUB")) ||
                    type.contains(QLatin1String("FLOA")));
    } else {
        // For PostgreSQL, an unconstrained numeric (null scale) or a scale of 2 or more passes.
        // numeric(12,0) fails, and REAL and DOUBLE PRECISION pass.
        const QVariant scale = query.value(1);
        accepted = (type == QLatin1String("NUMERIC") && (scale.isNull() || scale.toInt() >= 2)) ||
                   type == QLatin1String("REAL") || type == QLatin1String("DOUBLE PRECISION");
    }
    if (!accepted)
        return Status::fail(QStringLiteral("Sloupec VALUE tabulky tickets v databázi %1 má typ %2, do kterého nelze "
                                           "zapsat částku s haléři. Tabulka byla nejspíš založena starší verzí "
                                           "programu: založte ji znovu se sloupcem VALUE typu NUMERIC(12,2).")
                                .arg(m_description, type.isEmpty() ? QStringLiteral("bez typu") : type));
    return {};
}

Status TicketsDatabase::insert(const std::vector<TicketRow>& rows) {
    return insertRows(rows, false);
}

Status TicketsDatabase::insertMissing(const std::vector<TicketRow>& rows) {
    return insertRows(rows, true);
}

Status TicketsDatabase::insertRows(const std::vector<TicketRow>& rows, bool onlyMissing) {
    // Pointers to members let one loop check all six text columns. The lengths match the VARCHAR
    // sizes in kCreateStatement.
    struct Limit {
        const char* column;
        QString TicketRow::*member;
        int length;
    };
    static const Limit limits[] = {
        {"DEPO", &TicketRow::depo, 3},         {"IDENT_OBALKY", &TicketRow::identObalky, 13},
        {"IDENT_FA", &TicketRow::identFa, 13}, {"TICKET_TYPE", &TicketRow::ticketType, 5},
        {"CODE", &TicketRow::code, 35},        {"OPERATOR", &TicketRow::operatorName, 20},
    };
    // Every row is checked before any database work, so an over-long value fails the whole batch
    // with nothing written. Lengths are counted in QString UTF-16 units, and row numbers start at
    // 1.
    for (size_t i = 0; i < rows.size(); ++i) {
        for (const Limit& limit : limits) {
            const QString& value = rows[i].*limit.member;
            if (value.size() > limit.length)
                return Status::fail(QStringLiteral("Do tabulky tickets nebylo zapsáno nic: v řádku %1 je hodnota "
                                                   "\"%2\" delší než sloupec %3 (%4 znaků).")
                                        .arg(i + 1)
                                        .arg(value, QLatin1String(limit.column))
                                        .arg(limit.length));
        }
    }
    // An empty batch succeeds without touching the database, not even the column check.
    if (rows.empty())
        return {};
    if (const Status column = checkValueColumn(); !column)
        return column;

    QSqlDatabase db = connection(m_connectionName);
    const auto failure = [&](const QString& what, const QSqlError& error) {
        return Status(databaseError(
            QStringLiteral("Do tabulky tickets v databázi %1 nebylo zapsáno nic: %2").arg(m_description, what), error));
    };
    if (!db.transaction())
        return failure(QStringLiteral("transakci nelze začít"), db.lastError());
    // The prepared statement is released when the query goes, which must be after the rollback: a database that
    // aborted the transaction refuses everything until then.
    std::vector<bool> skip(rows.size(), false);
    // The counts are read inside the same transaction as the inserts. Each distinct (depot,
    // envelope, invoice) triple is queried once and cached in held. For example, with two stored
    // rows of code X and three incoming rows of X under the same ids, the first two incoming rows
    // are skipped and the third is inserted.
    if (onlyMissing) {
        // Per receipt ids, the rows each code already has; the earliest rows of a code are the ones held.
        using Ids = std::tuple<QString, QString, QString>;
        std::map<Ids, std::map<QString, qint64>> held;
        QSqlQuery count(db);
        count.setForwardOnly(true);
        if (!count.prepare(kCountStatement)) {
            const QSqlError error = count.lastError();
            db.rollback();
            return failure(QStringLiteral("zapsané řádky nelze zjistit"), error);
        }
        // A null id is sent as empty text, matching the COALESCE on the stored side.
        const auto text = [](const QString& value) { return value.isNull() ? QStringLiteral("") : value; };
        for (size_t i = 0; i < rows.size(); ++i) {
            const TicketRow& r = rows[i];
            const Ids ids{r.depo, r.identObalky, r.identFa};
            auto group = held.find(ids);
            if (group == held.end()) {
                group = held.emplace(ids, std::map<QString, qint64>{}).first;
                count.bindValue(0, text(r.depo));
                count.bindValue(1, text(r.identObalky));
                count.bindValue(2, text(r.identFa));
                if (!count.exec()) {
                    const QSqlError error = count.lastError();
                    // finish releases the failed result before the rollback.
                    count.finish();
                    db.rollback();
                    return failure(QStringLiteral("zapsané řádky nelze zjistit"), error);
                }
                while (count.next())
                    group->second[count.value(0).toString()] = count.value(1).toLongLong();
                count.finish();
            }
            // operator[] adds a zero count for a code with no stored rows, so every row of that
            // code is inserted.
            qint64& left = group->second[r.code];
            if (left > 0) {
                --left;
                skip[i] = true;
            }
        }
    }
    QSqlQuery query(db);
    if (!query.prepare(kInsertStatement)) {
        const QSqlError error = query.lastError();
        db.rollback();
        return failure(QStringLiteral("příkaz nelze připravit"), error);
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (skip[i])
            continue;
        const TicketRow& r = rows[i];
        query.bindValue(0, textValue(r.depo));
        query.bindValue(1, dateValue(r.dat));
        query.bindValue(2, textValue(r.identObalky));
        query.bindValue(3, textValue(r.identFa));
        query.bindValue(4, textValue(r.ticketType));
        query.bindValue(5, textValue(r.code));
        // The amount is bound as decimal text from decimalText, never as a double.
        query.bindValue(6, decimalText(r.value));
        query.bindValue(7, textValue(r.operatorName));
        query.bindValue(8, dateValue(r.imported));
        if (!query.exec()) {
            const QSqlError error = query.lastError();
            query.finish();
            db.rollback();
            return failure(QStringLiteral("řádek %1 se stravenkou %2 byl odmítnut").arg(i + 1).arg(r.code), error);
        }
    }
    query.finish();
    // The flag is read only after every insert has run, just before commit. When it is set, the
    // whole batch is rolled back and nothing is committed.
    if (m_givenUp != nullptr && m_givenUp->load()) {
        db.rollback();
        return Status::fail(QStringLiteral("Do tabulky tickets v databázi %1 nebylo zapsáno nic: na zápis se "
                                           "přestalo čekat dřív, než byl potvrzen.")
                                .arg(m_description));
    }
    if (!db.commit()) {
        // The commit error is saved first, because the rollback can replace lastError.
        const QSqlError commitError = db.lastError();
        db.rollback();
        return failure(QStringLiteral("transakci nelze dokončit"), commitError);
    }
    return {};
}

Result<std::vector<TicketRow>> TicketsDatabase::readAll() const {
    QSqlQuery query(connection(m_connectionName));
    // Forward-only reading lets the driver drop each row once it has been read.
    query.setForwardOnly(true);
    // Decimal amounts as their text, never through a double.
    query.setNumericalPrecisionPolicy(QSql::HighPrecision);
    const QString failure = QStringLiteral("Tabulku tickets v databázi %1 nelze přečíst").arg(m_description);
    if (!query.exec(kSelectStatement))
        return databaseError(failure, query.lastError());
    std::vector<TicketRow> rows;
    while (query.next()) {
        TicketRow r;
        r.depo = query.value(0).toString();
        r.dat = query.value(1).toDate();
        r.identObalky = query.value(2).toString();
        r.identFa = query.value(3).toString();
        r.ticketType = query.value(4).toString();
        r.code = query.value(5).toString();
        const QString amount = query.value(6).toString();
        // A NULL, empty or unparsable amount becomes a default Currency.
        r.value = amount.isEmpty() ? Currency() : Currency::parse(amount).value_or(Currency());
        r.operatorName = query.value(7).toString();
        r.imported = query.value(8).toDate();
        rows.push_back(std::move(r));
    }
    // next() also returns false on a failed fetch; a valid lastError tells that apart from the
    // normal end of the rows.
    if (query.lastError().isValid())
        return databaseError(failure, query.lastError());
    return rows;
}

} // namespace trv
