// dBASE tables: any bytes as a table file, opened read-only and read whole; then, as an existing exp_data.dbf of the
// export folder, given a day's row through the working copy the day totals write (DayTotals::zapisPresKopii: the
// row found and updated, else appended), and the same row again with other amounts (now updated); then opened for
// writing as a table of the program's own and given a record holding a value in every field. Stated:
//  - a table the day totals wrote reads back with the row, one record more when it had none; a write that failed
//    left the table's bytes as they were;
//  - a record appended reads back with its text fields, and the table has one record more; an append that was
//    refused added none.
#include "FuzzFolder.h"
#include "core/DayTotals.h"
#include "platform/DbfTable.h"

#include <algorithm>

using namespace trv;

namespace {

void readWhole(const std::filesystem::path& file) {
    Result<DbfTable> table = DbfTable::open(file, DbfTable::Access::ReadOnly);
    if (!table.ok())
        return;
    for (int row = 0; row < table.value().recordCount(); ++row) {
        if (!table.value().read(row).ok())
            break;
    }
    (void)table.value().readAll();
}


// Writes the row through the working copy as the day totals do: updated where the table has it, else appended.
// Whether the table had it, and how many records it had before, or an error.
Result<std::pair<bool, int>> writeRow(const std::filesystem::path& exportFolder, const DayTotals::Row& row) {
    int before = -1;
    bool existed = false;
    const Status written = DayTotals::zapisPresKopii(exportFolder, [&](DbfTable& dbf) -> Status {
        before = dbf.recordCount();
        const auto existing = DayTotals::najdiRadek(dbf, row);
        if (!existing.ok())
            return Status(existing.error());
        existed = existing.value().has_value();
        if (existed)
            return dbf.update(*existing.value(), DayTotals::hodnotyRadku(row));
        const auto added = dbf.append(DayTotals::hodnotyRadku(row));
        return added.ok() ? Status::success() : Status(added.error());
    });
    if (!written.ok())
        return written.error();
    return std::pair(existed, before);
}

// The table holds the row once written: one record more when it had none.
void checkRow(const std::filesystem::path& file, const DayTotals::Row& row, bool existed, int before) {
    auto table = DbfTable::open(file, DbfTable::Access::ReadOnly);
    TRV_FUZZ_ASSERT(table.ok());
    TRV_FUZZ_ASSERT(table.value().recordCount() == before + (existed ? 0 : 1));
    const auto found = DayTotals::najdiRadek(table.value(), row);
    TRV_FUZZ_ASSERT(found.ok() && found.value().has_value());
    const auto record = table.value().read(*found.value());
    TRV_FUZZ_ASSERT(record.ok());
    // An amount is written to its field's decimals (a table of another layout may have fewer than the two of ours).
    for (const auto& [name, amount] : {std::pair{QStringLiteral("hodn_CHe"), row.hodnCHe},
                                       std::pair{QStringLiteral("hodn_Tic"), row.hodnTic}}) {
        const int decimals = table.value().fields()[size_t(table.value().fieldIndex(name))].decimals;
        TRV_FUZZ_ASSERT(record.value().number(name) == amount.roundedHalfAwayFromZero(decimals));
    }
}

// The table as exp_data.dbf of the export folder, given a day's row, then the same row with other amounts.
void dayTotals(QByteArrayView bytes) {
    const std::filesystem::path exportFolder = fuzz::emptyFolder("export");
    const std::filesystem::path file = fuzz::writeFile(exportFolder / "exp_data.dbf", bytes);
    DayTotals::Row row;
    row.pokladni = 7;
    row.datum = QDate(2026, 3, 14);
    row.hodnCHe = Currency::fromCents(12550);
    row.hodnTic = Currency::fromCents(-80);
    for (int round = 0; round < 2; ++round) {
        const QByteArray was = fuzz::fileBytes(file);
        const auto written = writeRow(exportFolder, row);
        if (!written.ok()) {
            TRV_FUZZ_ASSERT(fuzz::fileBytes(file) == was);
            return;
        }
        checkRow(file, row, written.value().first, written.value().second);
        row.hodnCHe = Currency::fromCents(99);
    }
}

// A value that fits the field: text in the table's encoding and blanks inside only, small numbers, a date.
DbfValue valueFor(const DbfField& f, int index) {
    switch (f.type) {
    case DbfFieldType::Character: {
        const QString text = QStringLiteral("Žluťoučký kůň %1").arg(index);
        return DbfValue::text(text.left(f.width).trimmed());
    }
    case DbfFieldType::Numeric:
        return f.width >= 1 ? DbfValue::integer(index % 10) : DbfValue();
    case DbfFieldType::Date:
        return DbfValue::date(QDate(2026, 3, 14));
    case DbfFieldType::Logical:
        return DbfValue::logical(index % 2 == 0);
    }
    return {};
}

void appendRecord(QByteArrayView bytes) {
    const std::filesystem::path file = fuzz::writeFile(fuzz::folder() / "data.dbf", bytes);
    DbfFieldValues values;
    int before = 0;
    int row = -1;
    {
        auto table = DbfTable::open(file, DbfTable::Access::ReadWrite);
        if (!table.ok())
            return;
        before = table.value().recordCount();
        int index = 0;
        for (const DbfField& f : table.value().fields())
            values.emplace_back(f.name, valueFor(f, index++));
        const auto added = table.value().append(values);
        if (added.ok())
            row = added.value();
        if (!table.value().close().ok())
            return;
    }
    auto table = DbfTable::open(file, DbfTable::Access::ReadOnly);
    TRV_FUZZ_ASSERT(table.ok());
    TRV_FUZZ_ASSERT(table.value().recordCount() == before + (row >= 0 ? 1 : 0));
    if (row < 0)
        return;
    TRV_FUZZ_ASSERT(row == before);
    const auto record = table.value().read(row);
    if (!record.ok())
        return; // a field of the damaged header that no value reads back (a number field of no digits)
    for (const auto& entry : values) {
        // A damaged header may name two fields alike: a name then addresses the first of them only.
        const auto sameName = [&](const auto& other) { return other.first.compare(entry.first, Qt::CaseInsensitive) == 0; };
        if (entry.second.isText() && std::count_if(values.begin(), values.end(), sameName) == 1)
            TRV_FUZZ_ASSERT(record.value().text(entry.first) == entry.second.toText());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayView bytes(data, qsizetype(size));
    readWhole(fuzz::writeInput("table.dbf", data, size));
    dayTotals(bytes);
    appendRecord(bytes);
    return 0;
}
