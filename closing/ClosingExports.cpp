/*
 * Writes the exports of a closing, named after the day data file: the per-company file for
 * definitions of export type SODEXHO, and the AS400 pair made of a record file and a nominal
 * summary. The line builders are kept apart from the writers. Each writer checks its target with
 * the ReceiptFileGuard and then writes the file through TextFiles. Gaps in a definition are
 * reported to the operator but return success, so the closing goes on. Guard refusals and write
 * failures come back as a Status.
 */
#include "closing/ClosingExports.h"

#include "core/CColStrav.h"
#include "core/CColVycet.h"
#include "core/ConfigAccess.h"
#include "core/ReceiptFileGuard.h"
#include "platform/Conventions.h"
#include "platform/Prompts.h"
#include "platform/TextFiles.h"

#include <QDir>

namespace trv {

// stem drops the folder and the last extension, for example "D:/data/241209007_2.txt" gives
// "241209007_2".
QString zakladniJmeno(const std::filesystem::path& dayFile) {
    return TextFiles::toQString(dayFile.stem());
}

void radkyExportuSpolecnosti(const CStrav& type, const QString& baseName, const QString& noRead,
                             const TextFiles::LineSink& line) {
    QString text; // reused for every line: a company's export may hold tens of thousands of codes
    // Codes are written in collection order; for base "241209007_2" and code "ABC" the line is
    // "241209007_2|ABC|0|".
    for (const auto& code : *type.Polozky) {
        if (code->Kod == noRead)
            continue;
        text.resize(0);
        text += baseName;
        text += u'|';
        text += code->Kod;
        text += QLatin1String("|0|");
        line(text);
    }
}

Status exportujSpolecnost(CStrav& type, const std::filesystem::path& dayFile, const QString& noRead,
                          const Config& config, Prompts& prompts, const ReceiptFileGuard& receipts) {
    const auto text = [&config](const char* key) {
        return config.DejText(QStringLiteral("frmUkonceniPr"), QString::fromLatin1(key));
    };
    const QString title = QStringLiteral("Export dat");
    const auto tell = [&](const QString& message) {
        prompts.message(message, Prompts::Buttons::Ok, Prompts::Icon::Information, title);
    };

    // The export type is compared in upper case, so any letter case of "sodexho" exports; any
    // other type is only reported.
    if (type.ExpTyp.toUpper() != QLatin1String("SODEXHO")) {
        tell(text("ProStrav") + type.Nazev + text("NeniDefTypExp"));
        return Status::success();
    }
    if (type.Cesta.isEmpty()) {
        tell(text("ProStrav") + type.Nazev + text("NeniDefCesta"));
        return Status::success();
    }
    // A relative folder is the program folder's, as every configured folder is, whatever folder the
    // program was started from.
    std::filesystem::path folder = TextFiles::toPath(type.Cesta);
    // For example, Cesta "exp" resolves to <program folder>/exp.
    if (folder.is_relative())
        folder = config.programFolder() / folder;
    std::error_code ec;
    // With the error_code overload, a folder that cannot be checked counts as missing instead of
    // throwing.
    if (!std::filesystem::is_directory(folder, ec)) {
        tell(text("Adresar") + type.Cesta + text("ProExpNeex"));
        return Status::success();
    }
    if (type.Pripona.isEmpty()) {
        tell(text("ProStrav") + type.Nazev + text("NeniDefPrip"));
        return Status::success();
    }

    const QString base = zakladniJmeno(dayFile);
    // The separator is added to the definition only after folder has been built, so it does not
    // change this file's path.
    if (!type.Cesta.endsWith(u'/') && !type.Cesta.endsWith(u'\\'))
        type.Cesta += QDir::separator();
    // For example, base "241209007_2" and Pripona "dat" give <folder>/241209007_2.dat.
    const std::filesystem::path file = folder / TextFiles::toPath(base + u'.' + type.Pripona);
    // The guard runs before anything is written, and a refusal is returned as it is.
    if (Status free = receipts.check(ReceiptFileGuard::Writer::CompanyExport, file); !free.ok())
        return free;
    const Status written = TextFiles::writeLines(file, [&](const TextFiles::LineSink& line) {
        radkyExportuSpolecnosti(type, base, noRead, line);
        return true;
    });
    if (!written.ok())
        return written;
    tell(text("DataBylaExp") + TextFiles::toQString(file));
    return Status::success();
}

QStringList zaznamyAS400(const CColStrav& types, const QString& baseName) {
    QStringList records;
    // Only the first type, Item(1), is exported; an empty collection gives no records.
    const auto first = types.Item(1);
    if (!first)
        return records;
    const QString tail = right(baseName, 6);
    for (const auto& code : *first->Polozky) {
        const QString& k = code->Kod;
        // NOREAD readings are not filtered out here, so they are cut into fields the same way as
        // any other code.
        records.append(mid(k, 2, 11) + u'<' + mid(k, 13, 7) + mid(k, 21, 2) + u'<' + mid(k, 2, 9) + u'<' + tail +
                       QString::number(code->TypNacteni));
    }
    return records;
}

QStringList souhrnNominalu(const CColStrav& types, const QString& baseName, const QString& noRead) {
    QStringList lines;
    const auto first = types.Item(1);
    if (!first)
        return lines;
    // Each code is counted under characters 13-17 of its code. This relies on Item returning an
    // entry for an unseen key, so every field starts counting at its first occurrence.
    CColVycet vycet;
    for (const auto& code : *first->Polozky) {
        if (code->Kod != noRead)
            vycet.Item(mid(code->Kod, 13, 5))->Pocet += 1;
    }
    for (const auto& line : vycet) {
        // The count is zero-padded to five digits, so 7 becomes "00007". Longer counts are cut to
        // their last five digits by right, so 123456 becomes "23456".
        const QString count = QStringLiteral("%1").arg(line->Pocet, 5, 10, QChar(u'0'));
        lines.append(baseName + u';' + right(count, 5) + u';' + line->Hodnota);
    }
    return lines;
}

As400Files souboryAS400(const std::filesystem::path& dayFile, const std::filesystem::path& as400Folder) {
    const QString base = zakladniJmeno(dayFile);
    // The summary keeps the day file's folder and stem and gets ".TXT", so
    // "D:/data/241209007_2.txt" gives "D:/data/241209007_2.TXT".
    std::filesystem::path summary = dayFile.parent_path() / dayFile.stem();
    summary += ".TXT";
    return {as400Folder / (base + QStringLiteral(".400")).toStdU16String(), summary};
}

Status exportujAS400(const std::filesystem::path& dayFile, const std::filesystem::path& as400Folder,
                     const CColStrav& types, const QString& noRead, const ReceiptFileGuard& receipts) {
    const QString base = zakladniJmeno(dayFile);
    const As400Files files = souboryAS400(dayFile, as400Folder);
    // A day data file named with ".TXT" would be the summary's own name: the receipt's codes are never replaced.
    if (files.souhrn == dayFile) {
        return Status::fail(QStringLiteral("Souhrn nominálů %1 by přepsal datový soubor příjmu: export neproběhl.")
                                .arg(TextFiles::toQString(files.souhrn)));
    }
    // Only the AS400 file goes through the guard; the summary is the receipt's own file.
    if (Status free = receipts.check(ReceiptFileGuard::Writer::As400Export, files.as400); !free.ok())
        return free;
    // The AS400 file is written first, and its failure means the summary is never written. A
    // summary failure leaves the AS400 file already written.
    if (Status written = TextFiles::writeLines(files.as400, zaznamyAS400(types, base)); !written.ok())
        return written;
    return TextFiles::writeLines(files.souhrn, souhrnNominalu(types, base, noRead));
}

} // namespace trv
