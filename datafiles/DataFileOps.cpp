#include "datafiles/DataFileOps.h"

#include "core/CustomerSwitches.h"
#include "core/DayDataFiles.h"
#include "core/DayFileName.h"
#include "core/ReceiptFileGuard.h"
#include "core/ReceiptRecord.h"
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

QString name(const fs::path& p) {
    return FolderListing::nameOf(p);
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

bool occupied(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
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

Status smaz(const fs::path& dayFile) {
    const fs::path twin = DayDataFiles::statementFile(dayFile);
    const auto summary = DayDataFiles::summaryOf(dayFile);
    if (Status s = TextFiles::remove(dayFile); !s.ok())
        return s;
    if (isFile(twin)) {
        if (Status s = TextFiles::remove(twin); !s.ok())
            return s;
    }
    if (summary) {
        if (Status s = TextFiles::remove(*summary); !s.ok())
            return s;
    }
    // A kind left behind would value the next receipt saved under this name by it; the packages beside the file keep
    // theirs.
    if (SavedReceiptKind::heldByPackages(dayFile))
        return Status::success();
    return SavedReceiptKind::removed(dayFile);
}

std::vector<fs::path> souboryMazani(const fs::path& dayFile) {
    // The nominal summary by its name: a running receipt's is written only by its save.
    fs::path summary = dayFile;
    summary.replace_extension(".TXT");
    return {dayFile, DayDataFiles::statementFile(dayFile), summary, SavedReceiptKind::keptFile(dayFile)};
}

Status smaz(const fs::path& dayFile, const ReceiptFileGuard& receipts) {
    if (const QString why = receipts.refusal(ReceiptFileGuard::Writer::DataFileDelete, souboryMazani(dayFile));
        !why.isEmpty())
        return Status::fail(why);
    // The day file goes first: a delete that fails with it still there has deleted nothing.
    return receipts.endingUnsaved(dayFile, [&dayFile] { return smaz(dayFile); });
}

int smField(const CustomerSwitches& sw) {
    if (sw.gFDepo)
        return 3;
    if (sw.gFVycBezData)
        return 1;
    return 2;
}

namespace {

// A file written beside the day data file that follows it through a change of SM: its new content is staged
// under a temporary name before anything is renamed, so that every step can be undone.
struct Companion {
    fs::path oldPath;
    fs::path newPath;
    fs::path staged;
    bool placed = false;
    // The old file stays where it is too (a kept kind the packages beside the old name share).
    bool keepOld = false;
};

// The temporary name a companion's new content is staged under: "~", its new name, ".tmp".
fs::path stagingPath(const fs::path& folder, const fs::path& target) {
    return folder / (QStringLiteral("~") + name(target) + QStringLiteral(".tmp")).toStdU16String();
}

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

// Puts the staged companions in place, then removes the old ones. On a failure everything placed is taken back
// and the day file gets its old name again; the reason is returned, empty on success.
QString commit(std::vector<Companion>& companions, const fs::path& oldPath, const fs::path& newPath) {
    std::error_code ec;
    QString failed;
    for (Companion& c : companions) {
        fs::rename(c.staged, c.newPath, ec);
        if (ec) {
            failed = QStringLiteral("%1 nelze vytvořit: %2").arg(name(c.newPath), SystemErrors::describe(ec));
            break;
        }
        c.placed = true;
    }
    if (failed.isEmpty()) {
        // The old files go only when every new one is in place; the first removal that fails is taken back
        // while nothing old has gone yet.
        bool removedAny = false;
        for (const Companion& c : companions) {
            if (c.keepOld)
                continue;
            fs::remove(c.oldPath, ec);
            if (ec) {
                const QString reason =
                    QStringLiteral("%1 nelze smazat: %2").arg(name(c.oldPath), SystemErrors::describe(ec));
                if (removedAny)
                    return reason;
                failed = reason;
                break;
            }
            removedAny = true;
        }
        if (failed.isEmpty())
            return {};
    }
    std::error_code ignored;
    for (const Companion& c : companions) {
        if (c.placed && isFile(c.oldPath))
            fs::remove(c.newPath, ignored);
        removeQuietly(c.staged);
    }
    fs::rename(newPath, oldPath, ignored);
    return failed;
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

Result<QString> zmenSM(const fs::path& folder, const QString& fileName, const QString& sm, const QString& separator,
                       int smFieldIndex) {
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
    const QString newName = *renamed;

    // The file as listed under the name shown; a name that cannot be decoded cannot be rewritten part by part.
    const fs::path oldPath = FolderListing::entryNamed(folder, fileName).value_or(folder / TextFiles::toPath(fileName));
    if (oldPath.filename() != TextFiles::toPath(fileName))
        return changeError(fileName, QStringLiteral("název souboru obsahuje znaky, které nelze přečíst; soubor "
                                                    "nejprve přejmenujte."));
    const fs::path newPath = folder / TextFiles::toPath(newName);
    const fs::path oldTwin = DayDataFiles::statementFile(oldPath);
    const fs::path newTwin = DayDataFiles::statementFile(newPath);
    if (!isFile(oldPath))
        return changeError(fileName, QStringLiteral("soubor %1 neexistuje.").arg(TextFiles::toQString(oldPath)));
    if (occupied(newPath))
        return changeError(fileName, QStringLiteral("soubor %1 již existuje.").arg(TextFiles::toQString(newPath)));
    const bool hasTwin = isFile(oldTwin);
    if (hasTwin && occupied(newTwin))
        return changeError(fileName, QStringLiteral("výčetka %1 již existuje.").arg(TextFiles::toQString(newTwin)));
    const auto oldSummary = DayDataFiles::summaryOf(oldPath);
    const QString oldStem = fileName.left(fileName.size() - 4);
    const QString newStem = newName.left(newName.size() - 4);
    const fs::path newSummary = folder / (newStem + QStringLiteral(".TXT")).toStdU16String();
    if (oldSummary && occupied(newSummary))
        return changeError(fileName, QStringLiteral("souhrn %1 již existuje.").arg(TextFiles::toQString(newSummary)));
    const fs::path oldKind = SavedReceiptKind::keptFile(oldPath);
    const fs::path newKind = SavedReceiptKind::keptFile(newPath);
    odstranZbytky(folder);

    // The new statement file, nominal summary and kept kind are written whole beside the old ones before anything
    // is renamed.
    std::vector<Companion> companions;
    auto stage = [&](const fs::path& oldFile, const fs::path& newFile, const QStringList& lines,
                     TextEncoding encoding) -> Status {
        Companion c{oldFile, newFile, stagingPath(folder, newFile)};
        if (Status s = TextFiles::writeLines(c.staged, lines, encoding); !s.ok())
            return s;
        companions.push_back(c);
        return Status::success();
    };
    auto dropStaged = [&] {
        for (const Companion& c : companions)
            removeQuietly(c.staged);
    };
    const auto cannotHold = [&](const fs::path& file, const char* what) {
        return changeError(fileName,
                           QStringLiteral("nové středisko „%1“ obsahuje znak, který nelze zapsat do %2 %3.")
                               .arg(sm, QString::fromUtf8(what), TextFiles::toQString(file)));
    };
    const auto damaged = [&](const fs::path& file) {
        return changeError(fileName, QStringLiteral("soubor %1 je poškozený: končí polovinou znaku UTF-16.")
                                         .arg(TextFiles::toQString(file)));
    };
    if (hasTwin) {
        const auto old = TextFiles::readAll(oldTwin);
        if (!old.ok())
            return old.error();
        if (!holds(old.value().encoding, sm))
            return cannotHold(oldTwin, "výčetky");
        if (endsInHalfCharacter(oldTwin, old.value().encoding))
            return damaged(oldTwin);
        const auto records = withNewSm(old.value().text, fileName, oldTwin, sm, separator, smFieldIndex);
        if (!records.ok())
            return records.error();
        if (Status s = stage(oldTwin, newTwin, records.value(), old.value().encoding); !s.ok())
            return s.error();
    }
    // The kept document kind follows the files as they are: its bytes staged as the others' are.
    if (isFile(oldKind)) {
        Companion c{oldKind, newKind, stagingPath(folder, newKind)};
        c.keepOld = SavedReceiptKind::heldByPackages(oldPath);
        if (Status s = TextFiles::copy(oldKind, c.staged, true); !s.ok()) {
            dropStaged();
            return changeError(fileName, s.message());
        }
        companions.push_back(c);
    }
    if (oldSummary) {
        const auto old = TextFiles::readAll(*oldSummary);
        Status s = !old.ok()                                                ? Status(old.error())
                   : !holds(old.value().encoding, sm)                       ? Status(cannotHold(*oldSummary, "souhrnu"))
                   : endsInHalfCharacter(*oldSummary, old.value().encoding) ? Status(damaged(*oldSummary))
                                                                            : stage(*oldSummary, newSummary,
                                                                                    withNewStem(old.value().text,
                                                                                                oldStem, newStem),
                                                                                    old.value().encoding);
        if (!s.ok()) {
            dropStaged();
            return s.error();
        }
    }

    // A kind left by files of the new name that are gone would value the renamed receipt's codes by it.
    if (!isFile(oldKind) && occupied(newKind)) {
        if (Status s = TextFiles::remove(newKind); !s.ok()) {
            dropStaged();
            return changeError(fileName, s.message());
        }
    }
    std::error_code ec;
    fs::rename(oldPath, newPath, ec);
    if (ec) {
        dropStaged();
        return changeError(
            fileName, QStringLiteral("soubor nelze přejmenovat na %1: %2").arg(newName, SystemErrors::describe(ec)));
    }
    if (const QString failed = commit(companions, oldPath, newPath); !failed.isEmpty())
        return changeError(fileName, failed);
    return newName;
}

std::vector<fs::path> souboryZmenySM(const fs::path& folder, const QString& name, const QString& sm) {
    const fs::path oldPath = FolderListing::entryNamed(folder, name).value_or(folder / TextFiles::toPath(name));
    std::vector<fs::path> files = souboryMazani(oldPath);
    if (const auto renamed = DayFileName::withSm(name, sm)) {
        const std::vector<fs::path> newFiles = souboryMazani(folder / TextFiles::toPath(*renamed));
        files.insert(files.end(), newFiles.begin(), newFiles.end());
    }
    return files;
}

Result<QString> zmenSM(const fs::path& folder, const QString& fileName, const QString& sm, const QString& separator,
                       int smFieldIndex, const ReceiptFileGuard& receipts) {
    if (const QString why =
            receipts.refusal(ReceiptFileGuard::Writer::DataFileChangeSm, souboryZmenySM(folder, fileName, sm));
        !why.isEmpty())
        return Error{0, why};
    const auto entry =
        receipts.recorded(FolderListing::entryNamed(folder, fileName).value_or(folder / TextFiles::toPath(fileName)));
    const Result<QString> renamed = zmenSM(folder, fileName, sm, separator, smFieldIndex);
    if (!renamed.ok() || !entry)
        return renamed;
    const Status moved = ReceiptRecord::renamed(receipts.programFolder(), entry->file,
                                                entry->file.parent_path() / TextFiles::toPath(renamed.value()), sm);
    if (moved.ok())
        return renamed;
    // Renamed behind the record's back, the unsaved receipt would not be told at the next start: the files get their
    // old name back.
    const Result<QString> back =
        zmenSM(folder, renamed.value(), DayFileName::keys(fileName).sm.value_or(QString()), separator, smFieldIndex);
    if (back.ok())
        return changeError(fileName, QStringLiteral("záznam o neuloženém příjmu nelze přepsat, soubor má opět své "
                                                    "středisko: %1")
                                         .arg(moved.message()));
    return changeError(fileName, QStringLiteral("záznam o neuloženém příjmu nelze přepsat (%1) a změnu nelze vrátit: "
                                                "%2")
                                     .arg(moved.message(), back.message()));
}

QString ulozJakoNazev(const QString& typed) {
    return typed + QStringLiteral(".txt");
}

namespace {

// The copy's codes are valued as the source's are; a kind the target kept goes with its old codes.
Status keepKind(const fs::path& target, DocumentKind druh) {
    if (Status kept = SavedReceiptKind::keep(target, druh); !kept.ok())
        return Status::fail(QStringLiteral("Soubor %1 je uložen, jeho druh dokladu (%2) však nelze zapsat: %3")
                                .arg(TextFiles::toQString(target), textDruhuDokladu(druh), kept.message()));
    return Status::success();
}

} // namespace

Status ulozJako(const fs::path& source, const fs::path& target, const ReceiptFileGuard& receipts) {
    if (const QString why = receipts.refusal(ReceiptFileGuard::Writer::DataFileSaveAs, {target}); !why.isEmpty())
        return Status::fail(why);
    // A copy onto itself changes nothing: the file still holds what it held, an unsaved receipt too.
    if (TextFiles::sameFile(source, target))
        return Status::success();
    const Result<DocumentKind> kept = SavedReceiptKind::of(source);
    if (!kept.ok())
        return Status(kept.error());
    const DocumentKind druh = kept.value();
    // Replaced by another file's codes, the target no longer holds an unsaved receipt it held.
    if (Status copied = receipts.endingUnsaved(target, [&] { return TextFiles::copy(source, target, true); });
        !copied.ok())
        return copied;
    return keepKind(target, druh);
}

} // namespace trv::DataFileOps
