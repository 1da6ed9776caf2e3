#include "datafiles/DataFileOps.h"

#include "core/CustomerSwitches.h"
#include "core/DayDataFiles.h"
#include "core/DayFileName.h"
#include "core/ReceiptFileGuard.h"
#include "core/ReceiptFileSet.h"
#include "core/SavedReceiptKind.h"
#include "core/StatementLine.h"
#include "platform/FolderListing.h"
#include "platform/SystemErrors.h"
#include "platform/TextCodec.h"
#include "platform/TextFiles.h"

#include <optional>
#include <system_error>

namespace fs = std::filesystem;

namespace trv::DataFileOps {

namespace {

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

// Why `sm` cannot become the SM of a file name and of its statement records; empty when it can.
QString smRefusal(const QString& sm, const QString& separator) {
    if (sm.isEmpty())
        return QStringLiteral("Nové středisko není zadáno.");
    if (sm != sm.trimmed())
        return QStringLiteral("Nové středisko „%1“ nesmí začínat ani končit mezerou.").arg(sm);
    for (QChar c : sm) {
        if (c.unicode() < 0x20 || c == QChar(0x7f))
            return QStringLiteral("Nové středisko „%1“ obsahuje řídicí znak.").arg(sm);
    }
    if (sm.contains(u'/') || sm.contains(u'\\'))
        return QStringLiteral("Nové středisko „%1“ nesmí obsahovat lomítko.").arg(sm);
    if (sm.contains(u'_'))
        return QStringLiteral("Nové středisko „%1“ nesmí obsahovat znak „_“.").arg(sm);
    if (!separator.isEmpty() && sm.contains(separator))
        return QStringLiteral("Nové středisko „%1“ nesmí obsahovat oddělovač výčetky „%2“.").arg(sm, separator);
    return {};
}

// Whether a file written in `encoding` holds the text as it is: a character it lacks would be written as "?", so that
// the records would carry another SM than the file's name.
bool holds(TextEncoding encoding, const QString& text) {
    return !firstUnencodable(text, encoding);
}

// Whether a UTF-16 file ends in half a character (an odd number of bytes): rewritten line by line, that byte would
// come before the last line end and shift every character after it.
bool endsInHalfCharacter(const fs::path& file, TextEncoding encoding) {
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return !ec && size % 2 == 1 && (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE);
}

Error changeError(const QString& fileName, const QString& reason) {
    return Error{0, QStringLiteral("Změna střediska souboru %1: %2").arg(fileName, reason)};
}

void removeQuietly(const fs::path& p) {
    std::error_code ec;
    fs::remove(p, ec);
}

} // namespace

QString mezery(qsizetype n) {
    return QString(std::clamp<qsizetype>(n, 0, 39), u' ');
}

Result<ReceiptFileSet::Done> smaz(const fs::path& dayFile, const ReceiptFileGuard& receipts) {
    return ReceiptFileSet::remove(dayFile, receipts);
}

QString odmitnutiSmazani(const fs::path& dayFile, const ReceiptFileGuard& receipts) {
    return ReceiptFileSet::removeRefusal(dayFile, receipts);
}

int smField(const CustomerSwitches& sw) {
    if (sw.gFDepo)
        return 3;
    if (sw.gFVycBezData)
        return 1;
    return 2;
}

namespace {

// The statement records with the new SM in their SM field. Each line is split at the separator before anything
// is trimmed: with the blank separator an empty first field (the depot of the depot layout) is a field too.
Result<QStringList> withNewSm(const QString& text, const QString& fileName, const fs::path& statement,
                              const QString& sm, const QString& separator, int smFieldIndex) {
    QStringList records;
    qsizetype number = 0;
    std::optional<Error> failed;
    StatementLine::forEachLine(QStringView(text), [&](QStringView view) {
        ++number;
        if (failed || view.trimmed().isEmpty())
            return;
        const QString line = view.toString();
        auto fields = StatementLine::fieldsWith(line, separator, smFieldIndex + 1);
        if (!fields) {
            failed = changeError(fileName, QStringLiteral("záznam %1 výčetky %2 nemá pole střediska: „%3“.")
                                               .arg(QString::number(number), TextFiles::toQString(statement), line));
            return;
        }
        (*fields)[smFieldIndex] = sm;
        records.append(fields->join(separator));
    });
    if (failed)
        return *failed;
    return records;
}

// The nominal summary's lines with the new stem where the old one opens them.
QStringList withNewStem(const QString& text, const QString& oldStem, const QString& newStem) {
    QStringList lines = text.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.startsWith(oldStem + u';'))
            line = newStem + line.mid(oldStem.size());
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

void odstranZbytky(const fs::path& folder) {
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc))
            continue;
        const QString n = TextFiles::toQString(it->path().filename());
        if (n.startsWith(u'~') && (n.endsWith(QStringLiteral(".vyc.tmp")) || n.endsWith(QStringLiteral(".TXT.tmp")) ||
                                   n.endsWith(QLatin1String(SavedReceiptKind::kExtension) + QStringLiteral(".tmp"))))
            removeQuietly(it->path());
    }
}

namespace {

// The old and new path of a change of SM, or why there is none.
struct Renaming {
    fs::path oldPath;
    fs::path newPath;
    QString newName;
};

Result<Renaming> renaming(const fs::path& folder, const QString& fileName, const QString& sm,
                          const QString& separator) {
    if (fileName.isEmpty())
        return Error{0, QStringLiteral("Změna střediska: není vybrán žádný soubor.")};
    if (const QString why = smRefusal(sm, separator); !why.isEmpty())
        return changeError(fileName, why);
    const auto oldSm = DayFileName::keys(fileName).sm;
    const auto renamed = DayFileName::withSm(fileName, sm);
    if (!oldSm || !renamed)
        return changeError(fileName, QStringLiteral("název souboru neobsahuje středisko mezi dvěma znaky „_“."));
    if (*oldSm == sm)
        return changeError(fileName, QStringLiteral("soubor již má středisko „%1“, středisko se nemění.").arg(sm));
    // The file as listed under the name shown; a name that cannot be decoded cannot be rewritten part by part.
    const fs::path oldPath = FolderListing::entryNamed(folder, fileName).value_or(folder / TextFiles::toPath(fileName));
    if (oldPath.filename() != TextFiles::toPath(fileName))
        return changeError(fileName, QStringLiteral("název souboru obsahuje znaky, které nelze přečíst; soubor "
                                                    "nejprve přejmenujte."));
    const fs::path newPath = folder / TextFiles::toPath(*renamed);
    return Renaming{oldPath, newPath, *renamed};
}

// Why the typed SM cannot go into the files that will carry it: the records of the statement file and the lines of
// the nominal summary, in the encoding each has; with no statement file yet, the one the receipt's save writes under
// the new name (Windows-1250), as every box whose text goes into a file name is checked. Empty when it can.
QString smTextRefusal(const QString& fileName, const Renaming& names, const QString& sm) {
    const auto cannotHold = [&](const fs::path& file, const char* what) {
        return changeError(fileName, QStringLiteral("nové středisko „%1“ obsahuje znak, který nelze zapsat do %2 %3.")
                                         .arg(sm, QString::fromUtf8(what), TextFiles::toQString(file)))
            .message;
    };
    const fs::path oldTwin = DayDataFiles::statementFile(names.oldPath);
    const bool hasTwin = isFile(oldTwin);
    if (hasTwin && !holds(TextFiles::formatOf(oldTwin).encoding, sm))
        return cannotHold(oldTwin, "výčetky");
    if (const auto summary = DayDataFiles::summaryOf(names.oldPath);
        summary && !holds(TextFiles::formatOf(*summary).encoding, sm))
        return cannotHold(*summary, "souhrnu");
    if (hasTwin)
        return {};
    const QString why = TextFiles::boxRefusal(QStringLiteral("Pole „Změnit na středisko“"), sm,
                                              DayDataFiles::statementFile(names.newPath), TextEncoding::Windows1250);
    return why.isEmpty() ? why : changeError(fileName, why).message;
}

} // namespace

QString odmitnutiZmenySM(const fs::path& folder, const QString& fileName, const QString& sm, const QString& separator,
                         const ReceiptFileGuard& receipts) {
    // An SM that gives no name is told after the question, with everything else the change checks.
    const Result<Renaming> names = renaming(folder, fileName, sm, separator);
    if (!names.ok())
        return {};
    return ReceiptFileSet::moveGuardRefusal(names.value().oldPath, names.value().newPath, receipts,
                                            ReceiptFileGuard::Writer::DataFileChangeSm);
}

Result<QString> zmenSM(const fs::path& folder, const QString& fileName, const QString& sm, const QString& separator,
                       int smFieldIndex) {
    const auto changed = zmenSM(folder, fileName, sm, separator, smFieldIndex, ReceiptFileGuard());
    if (!changed.ok())
        return changed.error();
    return FolderListing::nameOf(changed.value().file);
}

Result<ReceiptFileSet::Done> zmenSM(const fs::path& folder, const QString& fileName, const QString& sm,
                                    const QString& separator, int smFieldIndex, const ReceiptFileGuard& receipts) {
    const Result<Renaming> names = renaming(folder, fileName, sm, separator);
    if (!names.ok())
        return names.error();
    if (const QString why = smTextRefusal(fileName, names.value(), sm); !why.isEmpty())
        return Error{0, why};
    const fs::path& oldPath = names.value().oldPath;
    const QString& newName = names.value().newName;
    if (const QString why = ReceiptFileSet::moveGuardRefusal(oldPath, names.value().newPath, receipts,
                                                             ReceiptFileGuard::Writer::DataFileChangeSm);
        !why.isEmpty())
        return Error{0, why};
    if (const QString why = ReceiptFileSet::moveRefusal(oldPath, names.value().newPath, receipts,
                                                        ReceiptFileGuard::Writer::DataFileChangeSm);
        !why.isEmpty())
        return changeError(fileName, why);
    odstranZbytky(folder);

    const auto damaged = [&](const fs::path& file) {
        return changeError(fileName, QStringLiteral("soubor %1 je poškozený: končí polovinou znaku UTF-16.")
                                         .arg(TextFiles::toQString(file)));
    };
    // Everything the new statement file and summary will hold is read and checked before anything is written.
    ReceiptFileSet::Rewrites rewrites;
    rewrites.newSm = sm;
    const fs::path oldTwin = DayDataFiles::statementFile(oldPath);
    if (isFile(oldTwin)) {
        const auto old = TextFiles::readAll(oldTwin);
        if (!old.ok())
            return old.error();
        if (endsInHalfCharacter(oldTwin, old.value().encoding))
            return damaged(oldTwin);
        const auto records = withNewSm(old.value().text, fileName, oldTwin, sm, separator, smFieldIndex);
        if (!records.ok())
            return records.error();
        rewrites.statement = [lines = records.value(), encoding = old.value().encoding](const fs::path& into) {
            return TextFiles::writeLines(into, lines, encoding);
        };
    }
    if (const auto oldSummary = DayDataFiles::summaryOf(oldPath)) {
        const auto old = TextFiles::readAll(*oldSummary);
        if (!old.ok())
            return old.error();
        if (endsInHalfCharacter(*oldSummary, old.value().encoding))
            return damaged(*oldSummary);
        const QString oldStem = fileName.left(fileName.size() - 4);
        const QString newStem = newName.left(newName.size() - 4);
        rewrites.summary = [lines = withNewStem(old.value().text, oldStem, newStem),
                            encoding = old.value().encoding](const fs::path& into) {
            return TextFiles::writeLines(into, lines, encoding);
        };
    }
    return ReceiptFileSet::move(oldPath, names.value().newPath, rewrites, receipts,
                                ReceiptFileGuard::Writer::DataFileChangeSm);
}

QString ulozJakoNazev(const QString& typed) {
    return typed + QStringLiteral(".txt");
}

QString odmitnutiUlozeniJako(const fs::path& source, const fs::path& target, const ReceiptFileGuard& receipts) {
    return ReceiptFileSet::copyRefusal(source, target, receipts);
}

Result<ReceiptFileSet::Done> ulozJako(const fs::path& source, const fs::path& target,
                                      const ReceiptFileGuard& receipts) {
    return ReceiptFileSet::copy(source, target, receipts);
}

} // namespace trv::DataFileOps
