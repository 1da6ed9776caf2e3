/*
 * Builds the CBA/VEREX accounting batch, a DBF table of debit and credit rows per SM.
 * exportCbaVerex checks the typed fields first. It then sums the period per SM and writes the rows
 * into a work file in the data folder. That file is a copy of the template when one is found, or a
 * new table with the columns of cbaBatchFields otherwise. batchRow fills one row and fitToTable
 * bends its values to the column types of the open table. The work file then replaces the batch
 * file in one save with the three batch counters.
 */
#include "exports/CbaBatch.h"

#include "core/ReceiptFileGuard.h"
#include "core/SettingsLoader.h"
#include "exports/SmExports.h"
#include "platform/Conventions.h"
#include "platform/JointSave.h"
#include "platform/Prompts.h"
#include "platform/TextFiles.h"

#include <utility>

namespace trv {

// The column list is built once, on first call, and the same vector is returned after that; there
// are 52 columns. Date columns are always 8 wide, and character columns have no decimals.
const std::vector<DbfField>& cbaBatchFields() {
    static const std::vector<DbfField> fields = [] {
        const auto n = [](const char* name, int width, int decimals = 0) {
            return DbfField{QString::fromLatin1(name), DbfFieldType::Numeric, width, decimals};
        };
        const auto c = [](const char* name, int width) {
            return DbfField{QString::fromLatin1(name), DbfFieldType::Character, width, 0};
        };
        const auto d = [](const char* name) { return DbfField{QString::fromLatin1(name), DbfFieldType::Date, 8, 0}; };
        return std::vector<DbfField>{
            n("DD", 2),         n("CD", 10),        n("POL", 6),         d("DATUM"),         c("UCET", 10),
            c("HS", 10),        n("MD", 15, 2),     n("DAL", 15, 2),     n("CFAK", 10),      n("CF", 10),
            n("KODPU", 4),      n("PCBU", 4),       n("CBU", 4),         n("SS", 10),        d("SPL"),
            d("DSPL"),          c("TP", 2),         c("ZAK", 10),        c("OPER", 40),      n("PERPEN", 4),
            c("KODM", 3),       n("MDMENA", 15, 2), n("DMENA", 15, 2),   c("VV", 2),         c("DIC", 14),
            c("OSOB", 1),       n("CENA0", 15, 2),  n("CENA5", 15, 2),   n("CENA23", 15, 2), n("FLA23", 15, 2),
            c("SVYK", 1),       n("DAN5", 15, 2),   n("DAN23", 15, 2),   c("TUZEM", 1),      d("DATVYS"),
            d("DATVZP"),        c("CLO", 1),        n("DD2", 2),         n("CD2", 10),       d("DATZAP"),
            n("DCENA0", 15, 2), n("DCENA5", 15, 2), n("DCENA23", 15, 2), n("DFLA23", 15, 2), n("DDAN5", 15, 2),
            n("DDAN23", 15, 2), c("POLOZ", 10),     n("FLASE", 4),       c("TD", 2),         n("OPDOK", 10),
            c("POVPL", 1),      c("INTRA", 1)};
    }();
    return fields;
}

// Example: " X1234.56 " is trimmed, loses its dot to give "X123456", and the last five characters
// "23456" are kept.
QString cbaWorkName(const QString& batchFile) {
    QString name = batchFile.trimmed();
    name.remove(u'.');
    return right(name, 5);
}

namespace {

// One row of the batch in the columns' order; fields not named here are zero, empty or the empty date.
DbfFieldValues batchRow(Currency cd, qint64 pol, const QDate& datum, const QString& ucet, const QString& hs,
                        Currency md, Currency dal, const QString& oper) {
    // Every column gets a default first, so each row holds all 52 names in table order before the
    // named ones are set. A numeric default is 0 and a character default is empty text. Date
    // columns keep a default-built DbfValue.
    DbfFieldValues values;
    for (const DbfField& f : cbaBatchFields()) {
        DbfValue v;
        if (f.type == DbfFieldType::Numeric)
            v = DbfValue::integer(0);
        else if (f.type == DbfFieldType::Character)
            v = DbfValue::text(QString());
        values.emplace_back(f.name, v);
    }
    // Replaces the value of every entry with this name; a name not in the list changes nothing.
    const auto set = [&](const char* name, DbfValue v) {
        for (auto& [field, value] : values) {
            if (field == QLatin1String(name))
                value = std::move(v);
        }
    };
    set("DD", DbfValue::integer(9));
    set("CD", DbfValue::number(cd));
    set("POL", DbfValue::integer(pol));
    set("DATUM", DbfValue::date(datum));
    set("UCET", DbfValue::text(ucet));
    set("HS", DbfValue::text(hs));
    set("MD", DbfValue::number(md));
    set("DAL", DbfValue::number(dal));
    set("OPER", DbfValue::text(oper));
    set("OSOB", DbfValue::text(QStringLiteral("N")));
    return values;
}

// A template may type a column otherwise than ours (a number kept as text): the value follows the column.
DbfFieldValues fitToTable(const DbfTable& table, DbfFieldValues values) {
    for (auto& [name, value] : values) {
        const int index = table.fieldIndex(name);
        // Columns the template lacks are skipped, and DbfTable::append receives them as they are.
        // Null values such as the default dates stay null.
        if (index < 0 || value.isNull())
            continue;
        const DbfField& f = table.fields()[static_cast<size_t>(index)];
        // Example: a template that keeps OPER as numeric turns the note "12" into the number 12
        // and an empty note into null. A numeric CD written into a character column becomes its
        // point-separated text.
        if (f.type == DbfFieldType::Character && value.isNumber())
            value = DbfValue::text(pointText(*value.toCurrency()));
        else if (f.type == DbfFieldType::Numeric && value.isText())
            value = value.toText().isEmpty() ? DbfValue() : DbfValue::number(valCurrency(value.toText()));
    }
    return values;
}

} // namespace

Status exportCbaVerex(ExportContext& ctx, const PeriodExportRequest& request) {
    const QString cdText = request.txtCD.trimmed();
    // A missing or non-numeric CD is reported here and ends the export as a success, so the caller
    // shows no second error.
    if (cdText.isEmpty()) {
        ctx.prompts.message(ctx.text("ZadatCD"), Prompts::Buttons::Ok, Prompts::Icon::Critical);
        return Status::success();
    }
    const std::optional<Currency> cd = Currency::parse(cdText);
    if (!cd) {
        ctx.prompts.message(ctx.text("CDNeniCislo") + u'"' + cdText + u'"', Prompts::Buttons::Ok,
                            Prompts::Icon::Critical);
        return Status::success();
    }
    const QString batchName = request.lblExpFile.trimmed();
    if (batchName.isEmpty())
        return Status::fail(ctx.text("ChybiNazevDavky"));
    auto folder = DejCestuDat(ctx.state.config);
    if (!folder.ok())
        return Status(Error{folder.error().number, folderErrorText(ctx.state.config, DataFolder::Dat, folder.error())});
    const std::filesystem::path batch = folder.value() / batchName.toStdU16String();
    // The batch is named from typed fields in the data folder: a file of the running receipt is refused before
    // any work.
    if (Status free = ReceiptFileGuard(ctx.state).check(ReceiptFileGuard::Writer::CbaBatch, batch); !free.ok())
        return free;

    // The typed counters go to the configuration and the note to the batch: a character either file lacks is refused
    // at its box before any work, so that no batch stands behind a counter that could not be stored.
    const auto box = [&](const char* label) {
        // The label text from the translations loses its colon and surrounding spaces, so a
        // refusal names the box as the operator sees it.
        return QStringLiteral("Pole „%1“").arg(ctx.text(label).remove(u':').trimmed());
    };
    const std::pair<const char*, QString> counters[] = {{"lblPoradiDavky", request.txtPoradiDavky},
                                                        {"lblMesic", request.txtMesic},
                                                        {"lblRok", request.txtRok}};
    // The first counter with a character the configuration cannot store stops the export; later
    // counters are not checked.
    for (const auto& [label, text] : counters)
        if (const QString why = ctx.state.config.chybaZnaku(box(label), text); !why.isEmpty())
            return Status::fail(why);
    // The note is checked against the batch's own encoding, Windows-1250, because it is written
    // into every row's OPER column.
    if (const QString why = TextFiles::boxRefusal(box("lblPoznOper"), request.txtPoznOper.trimmed(), batch,
                                                  TextEncoding::Windows1250);
        !why.isEmpty())
        return Status::fail(why);

    auto summed = sumPeriodPerSm(ctx, request.period, SmSumsVariant::Cba);
    if (!summed.ok())
        return Status(summed.error());
    auto withRows = rowsOrNothing(ctx, std::move(summed).value());
    // An empty result from rowsOrNothing means there is nothing to export; this counts as success
    // and nothing is written.
    if (!withRows)
        return Status::success();
    SmSums& sums = *withRows;

    // The work file sits beside the batch under its short work name, so two batches whose names
    // end alike share one work file.
    const std::filesystem::path work =
        folder.value() / (cbaWorkName(batchName) + QStringLiteral(".dbf")).toStdU16String();
    const std::optional<std::filesystem::path> templ = TextFiles::findCaseInsensitive(folder.value(), kCbaTemplateName);
    const QString oper = request.txtPoznOper.trimmed();
    const int m = sums.types->count();

    const Status written = [&]() -> Status {
        if (templ) {
            // The template is copied over any leftover work file (overwrite true), so the template
            // itself is never opened for writing.
            if (Status copied = TextFiles::copy(*templ, work, true); !copied.ok())
                return copied;
        }
        auto table = templ ? DbfTable::open(work, DbfTable::Access::ReadWrite)
                           : DbfTable::create(work, cbaBatchFields(), DbfTable::IfExists::Replace);
        if (!table.ok())
            return Status(table.error());
        // POL numbers rows across the whole batch, not per SM: with two types and two SMs the rows
        // are numbered 1 to 6.
        qint64 pol = 0;
        for (const auto& row : sums.rows) {
            Currency total;
            for (int k = 1; k <= m; ++k) {
                const auto type = sums.types->Item(k);
                // Each type's amount is looked up by its PoradiSpolecnosti, which is 1-based, in
                // the SM's sums. It is rounded before it is added, so the credit equals the sum of
                // the debit rows as written. Example: 10.004 and 5.006 give debits 10.00 and 5.01
                // and a credit of 15.01.
                const Currency md = roundedTo2(row.sums[static_cast<size_t>(type->PoradiSpolecnosti - 1)]);
                total += md;
                auto added = table.value().append(fitToTable(
                    table.value(), batchRow(*cd, ++pol, request.period.dt2, type->CBAUcetMD, row.sm, md, {}, oper)));
                if (!added.ok())
                    return Status(added.error());
            }
            // After the SM's debit rows comes one credit row on account 26101, dated like the
            // debits with the period's end date.
            auto added = table.value().append(
                fitToTable(table.value(),
                           batchRow(*cd, ++pol, request.period.dt2, QStringLiteral("26101"), row.sm, {}, total, oper)));
            if (!added.ok())
                return Status(added.error());
        }
        // Closing is part of the result, so a failure while flushing the table also discards the
        // work file.
        return table.value().close();
    }();
    if (!written.ok()) {
        std::error_code ec;
        // The error code form keeps a failed removal from throwing, and the write error is the one
        // reported.
        std::filesystem::remove(work, ec);
        return written;
    }
    const QString section = QStringLiteral("CBA_EXPORT_VEREX");
    // The batch and the order, month and year it is numbered by are one save: a batch whose counters could not be
    // stored would be replaced without a word by the next export of the same number, perhaps after it was sent.
    const Status saved = JointSave::replace(work, batch, [&] {
        // The counters are written only inside the joint save, after the batch is complete,
        // together with the replacement of the batch file.
        return ctx.state.config.zapis({{section, QStringLiteral("PoradiDavky"), request.txtPoradiDavky},
                                       {section, QStringLiteral("MesicDavky"), request.txtMesic},
                                       {section, QStringLiteral("RokDavky"), request.txtRok}});
    });
    if (!saved.ok())
        return saved;
    ctx.prompts.message(ctx.text("expCBASoub1") + TextFiles::toQString(batch) + ctx.text("expCBASoub2"),
                        Prompts::Buttons::Ok, Prompts::Icon::Information);
    return Status::success();
}

} // namespace trv
