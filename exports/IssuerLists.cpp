/*
 * Writes voucher lists for the issuers in the company export folder, as CSV, HTML or a cheque list
 * with establishment data. chosenTypes picks the voucher types of the choice, and issuerRows turns
 * each type's nominal table into value and count rows. The writers lay those rows out on each
 * issuer's form, with fixed row limits, padding and splitting across files. Each writer passes all
 * its files through the receipt guard before it writes any. It then opens the form template or
 * starts the list program.
 */
#include "exports/IssuerLists.h"

#include "core/NominalTable.h"
#include "core/ReceiptFileGuard.h"
#include "core/SettingsLoader.h"
#include "platform/Conventions.h"
#include "platform/Prompts.h"
#include "platform/Shell.h"
#include "platform/TextFiles.h"

#include <QProcess>

#include <array>
#include <map>

namespace trv {

namespace {

const QString kHtmlHead = QStringLiteral("<HTML><HEAD></HEAD><BODY><TABLE border=\"1\">");
const QString kHtmlTail = QStringLiteral("</TABLE></BODY></HTML>");

// A list line joins this text and the count with a semicolon, for example "85.00;12".
QString valueText(Currency v) {
    return formatNumber(v, u"###0.00");
}

Result<std::filesystem::path> expSpolFolder(const ExportContext& ctx) {
    auto folder = DejCestuExpSpol(ctx.state.config);
    if (!folder.ok())
        return Error{folder.error().number, folderErrorText(ctx.state.config, DataFolder::ExpSpol, folder.error())};
    return folder;
}

// Writes every file whole; the first failure stops and is returned. None is written when one of them would replace a
// file of the running receipt.
Status writeFiles(const ExportContext& ctx, const std::filesystem::path& folder, const std::vector<QString>& names,
                  const std::vector<QStringList>& contents) {
    std::vector<std::filesystem::path> files;
    for (const QString& name : names)
        files.push_back(folder / name.toStdU16String());
    if (const QString why = ReceiptFileGuard(ctx.state).refusal(ReceiptFileGuard::Writer::IssuerLists, files);
        !why.isEmpty())
        return Status::fail(why);
    // Files are written in order; when one fails, the ones already written stay and the rest are
    // not written.
    for (size_t i = 0; i < names.size(); ++i) {
        if (Status written = TextFiles::writeLines(folder / names[i].toStdU16String(), contents[i]); !written.ok())
            return written;
    }
    return Status::success();
}

void showRowLimit(ExportContext& ctx) {
    ctx.prompts.message(ctx.text("expPrekrRadForm"), Prompts::Buttons::Ok, Prompts::Icon::Critical);
}

// Rows of each chosen type, in collection order; a type without codes gives an empty table.
Result<std::vector<std::vector<NominalRow>>> tables(const ExportContext& ctx, const CColStrav& period,
                                                    const ExportTypeChoice& choice) {
    std::vector<std::vector<NominalRow>> out;
    for (const auto& type : chosenTypes(period, choice)) {
        auto rows = issuerRows(*type, ctx.state.gNoRead);
        if (!rows.ok())
            return rows.error();
        out.push_back(std::move(rows).value());
    }
    return out;
}

} // namespace

std::vector<CColStrav::StravPtr> chosenTypes(const CColStrav& period, const ExportTypeChoice& choice) {
    std::vector<CColStrav::StravPtr> out;
    // Item data 0 selects by position rather than by name, and it yields a type only when the
    // period holds exactly one. Otherwise the result is empty.
    if (choice.itemData == 0) {
        if (period.count() == 1)
            out.push_back(period.Item(1));
        return out;
    }
    // Every type whose name equals the choice's text is taken, so equally named types all
    // contribute rows.
    for (const auto& type : period) {
        if (type->Nazev == choice.text)
            out.push_back(type);
    }
    return out;
}

Result<std::vector<NominalRow>> issuerRows(const CStrav& type, const QString& noRead) {
    auto table = nominalTable(type, noRead);
    if (!table.ok())
        return table.error();
    std::vector<NominalRow> rows;
    rows.reserve(table.value().size());
    // Rows keep the order in which the nominal table iterates its value and count pairs.
    for (const auto& [value, count] : table.value())
        rows.push_back({value, count});
    return rows;
}

Status exportujSupiskuCsv(ExportContext& ctx, const CColStrav& period, const ExportTypeChoice& choice, Issuer issuer) {
    auto folder = expSpolFolder(ctx);
    if (!folder.ok())
        return Status(folder.error());
    auto typeTables = tables(ctx, period, choice);
    if (!typeTables.ok())
        return Status(typeTables.error());
    const bool toProgram = ctx.state.sw.gFExportVycetkyPath;

    struct Form {
        std::vector<QString> files;
        // Both limits count rows within one type's table, and counting starts again at 1 for each
        // table.
        int limit; // Vasa, DOXX, Edenred: the row that the message replaces; Sodexo: the last row written
        QString templateName;
        QString parameter;
    };
    const Form form = [&]() -> Form {
        switch (issuer) {
        case Issuer::Vasa:
            return {
                {QStringLiteral("exportVasaStr.csv")}, 32, QStringLiteral("SUPISKAV_SL.XLS"), QStringLiteral("V-SL")};
        case Issuer::Doxx:
            return {
                {QStringLiteral("supiska-DOXX.csv")}, 33, QStringLiteral("supiska-DOXX.xls"), QStringLiteral("DOXX")};
        case Issuer::Edenred:
            return {{QStringLiteral("supiska-Edenred.csv")},
                    46,
                    QStringLiteral("supiska-Edenred.xls"),
                    QStringLiteral("Edenred")};
        case Issuer::Sodexo:
            break;
        }
        return {{QStringLiteral("supiska-Sodexo1.csv"), QStringLiteral("supiska-Sodexo2.csv"),
                 QStringLiteral("supiska-Sodexo3.csv")},
                37,
                QStringLiteral("supiska-Sodexo.xls"),
                QStringLiteral("Sodexo")};
    }();

    // Without Sodexo every type's rows go into the one file, one after another.
    std::vector<QStringList> contents(form.files.size());
    bool stopped = false;
    const auto row = [](const NominalRow& r) { return valueText(r.value) + u';' + QString::number(r.count); };
    for (const auto& rows : typeTables.value()) {
        if (stopped)
            break;
        const qint64 n = static_cast<qint64>(rows.size());
        if (issuer != Issuer::Sodexo) {
            for (qint64 i = 1; i <= n; ++i) {
                // Example: with limit 32 rows 1 to 31 are written, row 32 stops the export, and
                // later types are skipped too.
                if (i == form.limit) {
                    stopped = true;
                    break;
                }
                contents[0].append(row(rows[static_cast<size_t>(i - 1)]));
            }
            continue;
        }
        // Sodexo's form takes twelve rows from each of its three files; the list program reads one file.
        const auto block = [&](qint64 i) -> size_t { return toProgram ? 0 : i <= 12 ? 0 : i <= 24 ? 1 : 2; };
        for (qint64 i = 1; i <= n; ++i) {
            contents[block(i)].append(row(rows[static_cast<size_t>(i - 1)]));
            // Here the limit row is written before stopping: row 37 lands in the third file.
            if (i == form.limit) {
                stopped = true;
                break;
            }
        }
        // Short Sodexo tables are padded with "0;0" lines up to 36 rows, so the three files hold
        // twelve lines each. Example: 20 rows give file one 12 real rows, file two 8 real rows and
        // 4 padding lines, and file three 12 padding lines.
        if (!stopped && !toProgram && n < 36) {
            for (qint64 i = n + 1; i <= 36; ++i)
                contents[block(i)].append(QStringLiteral("0;0"));
        }
    }
    if (Status written = writeFiles(ctx, folder.value(), form.files, contents); !written.ok())
        return written;
    // Files written before the stop are kept; the operator gets the row limit message, and the
    // result is success without opening anything.
    if (stopped) {
        showRowLimit(ctx);
        return Status::success();
    }
    if (toProgram) {
        const std::filesystem::path program = DejCestuVycetek(ctx.state.config);
        if (program.empty())
            return Status::fail(ctx.text("ChybiProgramSeznamu"));
        // The list program gets the issuer's parameter and reads the written CSV from the company
        // export folder.
        return ctx.shell.open(program, form.parameter);
    }
    return ctx.shell.openDocument(folder.value() / form.templateName.toStdU16String());
}

Status exportujSupiskuHtml(ExportContext& ctx, const CColStrav& period, const ExportTypeChoice& choice, Issuer issuer) {
    auto folder = expSpolFolder(ctx);
    if (!folder.ok())
        return Status(folder.error());
    auto typeTables = tables(ctx, period, choice);
    if (!typeTables.ok())
        return Status(typeTables.error());

    std::vector<QString> files;
    int padTo = 0;
    QString templateName;
    switch (issuer) {
    case Issuer::Vasa:
        files = {QStringLiteral("supiska-VasaStravovacia1.html"), QStringLiteral("supiska-VasaStravovacia2.html")};
        padTo = 31;
        templateName = QStringLiteral("supiska-VasaStravovacia.ods");
        break;
    case Issuer::Doxx:
        files = {QStringLiteral("supiska-DOXX.html")};
        padTo = 32;
        templateName = QStringLiteral("supiska-DOXX.ods");
        break;
    case Issuer::Edenred:
        files = {QStringLiteral("supiska-Edenred.html")};
        padTo = 35;
        templateName = QStringLiteral("supiska-Edenred.ods");
        break;
    case Issuer::Sodexo:
        files = {QStringLiteral("supiska-Sodexo1.html"), QStringLiteral("supiska-Sodexo2.html"),
                 QStringLiteral("supiska-Sodexo3.html")};
        padTo = 36;
        templateName = QStringLiteral("supiska-Sodexo.ods");
        break;
    }
    const QString cellOpen = issuer == Issuer::Edenred ? QStringLiteral("<TR><TD >") : QStringLiteral("<TR><TD>");
    const auto oneColumn = [](const QString& cell) {
        return QStringLiteral("<TR><TD>") + cell + QStringLiteral("</TD></TR>");
    };
    const auto twoColumns = [&](const NominalRow& r) {
        return cellOpen + valueText(r.value) + QStringLiteral("</TD><TD>") + QString::number(r.count) +
               QStringLiteral("</TD></TR>");
    };
    const QString emptyOne = QStringLiteral("<TR><TD></TD></TR>");
    const QString emptyTwo = QStringLiteral("<TR><TD></TD><TD></TD></TR>");
    const auto block = [](qint64 i) -> size_t { return i <= 12 ? 0 : i <= 24 ? 1 : 2; };

    std::vector<QStringList> contents(files.size());
    bool stopped = false;
    for (const auto& rows : typeTables.value()) {
        const qint64 n = static_cast<qint64>(rows.size());
        // A type without codes gets no table in the HTML files at all.
        if (n == 0)
            continue;
        // Each type's rows form their own table in every file of the issuer, so the files keep
        // parallel tables.
        for (auto& c : contents)
            c.append(kHtmlHead);
        for (qint64 i = 1; i <= n && !stopped; ++i) {
            const NominalRow& r = rows[static_cast<size_t>(i - 1)];
            switch (issuer) {
            case Issuer::Vasa:
                // Vasa's form keeps values and counts in two single-column files, row for row.
                contents[0].append(oneColumn(valueText(r.value)));
                contents[1].append(oneColumn(QString::number(r.count)));
                break;
            case Issuer::Doxx:
                contents[0].append(twoColumns(r));
                break;
            case Issuer::Edenred:
                // Edenred stops at its 36th row, so at most 35 rows are written, and later types
                // are skipped.
                if (i == 36) {
                    stopped = true;
                    break;
                }
                contents[0].append(twoColumns(r));
                break;
            case Issuer::Sodexo:
                contents[block(i)].append(twoColumns(r));
                break;
            }
        }
        if (stopped)
            break;
        // Tables shorter than the form are padded with empty rows up to padTo; longer ones get no
        // padding. Sodexo padding follows the same three-file split as its rows.
        for (qint64 i = n + 1; i <= padTo; ++i) {
            switch (issuer) {
            case Issuer::Vasa:
                contents[0].append(emptyOne);
                contents[1].append(emptyOne);
                break;
            case Issuer::Sodexo:
                contents[block(i)].append(emptyTwo);
                break;
            default:
                contents[0].append(emptyTwo);
                break;
            }
        }
        for (auto& c : contents)
            c.append(kHtmlTail);
    }
    if (Status written = writeFiles(ctx, folder.value(), files, contents); !written.ok())
        return written;
    // On a stop the written files stay, and the template is not opened.
    if (stopped) {
        showRowLimit(ctx);
        return Status::success();
    }
    return ctx.shell.openDocument(folder.value() / templateName.toStdU16String());
}

Status exportujSupiskuCheque(ExportContext& ctx, const CColStrav& period, const ExportTypeChoice& choice) {
    auto folder = expSpolFolder(ctx);
    if (!folder.ok())
        return Status(folder.error());

    QStringList rowsOut;
    std::vector<std::pair<const char*, QString>> fields;
    QString formExe;
    QString fieldsType;
    for (const auto& type : chosenTypes(period, choice)) {
        // Types without an establishment name give no rows and no establishment data.
        if (type->nazevProvozovny.isEmpty())
            continue;
        auto rows = issuerRows(*type, ctx.state.gNoRead);
        if (!rows.ok())
            return Status(rows.error());
        if (rows.value().empty())
            continue;
        for (const NominalRow& r : rows.value()) {
            // Each line holds value, count and their product, for example 50.00;4;200.00. Rows of
            // all qualifying types are collected into one list.
            rowsOut.append(valueText(r.value) + u';' + QString::number(r.count) + u';' + valueText(r.value * r.count));
        }
        // A later type with rows replaces what an earlier one left: the form takes one establishment.
        fields = {{"cisloProvozovny", type->cisloProvozovny},
                  {"kodProvozovny", type->kodProvozovny},
                  {"nazevProvozovny", type->nazevProvozovny},
                  {"ulice", type->ulice},
                  {"mesto", type->mesto},
                  {"ico", type->ico},
                  {"kontakt", type->kontakt},
                  {"telPredvolba", type->telPredvolba},
                  {"tel", type->tel},
                  {"fax", type->fax},
                  {"email", type->email},
                  {"specSymbol", type->specSymbol}};
        formExe = type->FormularExe;
        fieldsType = type->Nazev;
    }
    QStringList dbFields;
    for (const auto& [name, value] : fields) {
        // db.csv is a single semicolon-joined line, so a field holding a semicolon or a line break
        // is refused before anything is written.
        if (value.contains(u';') || value.contains(u'\r') || value.contains(u'\n'))
            return Status::fail(ctx.text("PoleProvozovny") + fieldsType + QStringLiteral(", ") +
                                QString::fromLatin1(name) + QStringLiteral(" = \"") + value + u'"');
        dbFields.append(value);
    }
    // When no type had rows the field list is empty, and db.csv gets twelve empty fields.
    while (dbFields.size() < 12)
        dbFields.append(QString());

    const std::filesystem::path dbCsv = folder.value() / "db.csv";
    // Both files are checked together, so neither is written when one would replace a file of the
    // running receipt.
    if (const QString why = ReceiptFileGuard(ctx.state).refusal(ReceiptFileGuard::Writer::IssuerLists,
                                                                {folder.value() / "supiska.csv", dbCsv});
        !why.isEmpty())
        return Status::fail(why);
    if (Status written = TextFiles::writeLines(folder.value() / "supiska.csv", rowsOut); !written.ok())
        return written;
    if (Status written = TextFiles::writeLines(dbCsv, {dbFields.join(u';')}); !written.ok())
        return written;
    if (!formExe.isEmpty()) {
        // The form command is split like a shell line: the first word is the program and the rest
        // are its arguments. A command that splits into nothing ends with success without starting
        // anything.
        const QStringList command = QProcess::splitCommand(formExe);
        if (command.isEmpty())
            return Status::success();
        return ctx.shell.startProgram(TextFiles::toPath(command.front()), command.mid(1));
    }
    // Without a form program the operator is told where db.csv was written.
    ctx.prompts.message(ctx.text("expSoup1") + TextFiles::toQString(dbCsv) + ctx.text("expSoup2"));
    return Status::success();
}

} // namespace trv
