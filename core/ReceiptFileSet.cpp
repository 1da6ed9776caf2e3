#include "core/ReceiptFileSet.h"

#include "core/DayDataFiles.h"
#include "core/Receipt.h"
#include "core/ReceiptRecord.h"
#include "core/SavedReceiptKind.h"
#include "platform/TextFiles.h"

#include <system_error>

namespace fs = std::filesystem;

namespace trv::ReceiptFileSet {

namespace {

using Writer = ReceiptFileGuard::Writer;

QString shown(const fs::path& p) {
    return TextFiles::toQString(p);
}

bool occupied(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec));
}

// A member that is there but is no file (a folder of its name): nothing of the set may change, or the operation
// would stop half way at it.
QString notAFile(const fs::path& p) {
    if (!occupied(p) || isFile(p))
        return {};
    std::error_code ec;
    if (fs::is_directory(fs::symlink_status(p, ec)))
        return QStringLiteral("Na místě souboru %1 je složka.").arg(shown(p));
    return QStringLiteral("%1 není obyčejný soubor.").arg(shown(p));
}

// The members an operation writes or removes: the guard is asked for each.
std::vector<fs::path> ownFiles(const Members& m) {
    std::vector<fs::path> files;
    for (const fs::path& p : {m.file, m.statement, m.summary, m.kind})
        if (!p.empty())
            files.push_back(p);
    return files;
}

QString kindText(DocumentKind druh) {
    return textDruhuDokladu(druh);
}

// Why the codes of `source`, of kind `druh`, cannot stand under `target`: the packages there share the target's
// kept kind, and it is another.
QString kindConflict(const fs::path& source, const fs::path& target) {
    const Result<std::optional<DocumentKind>> held = packagesKind(target);
    if (!held.ok())
        return held.message();
    if (!held.value())
        return {};
    const Result<DocumentKind> kept = kindOf(source);
    if (!kept.ok())
        return kept.message();
    const DocumentKind druh = kept.value();
    if (*held.value() == druh)
        return {};
    return QStringLiteral("Balíčky v souboru %1 jsou druhu %2, soubor %3 je druhu %4: pod jménem %5 by jeden z nich "
                          "byl oceněn druhem druhého.")
        .arg(shown(of(target).packages), kindText(*held.value()), shown(source), kindText(druh), shown(target));
}

// Every change made so far, taken back in reverse order when a later step fails.
class Changes {
public:
    ~Changes() {
        for (const fs::path& p : m_staged)
            quietRemove(p);
    }
    fs::path stage(const fs::path& target) {
        fs::path staged = target.parent_path() / TextFiles::toPath(QStringLiteral("~%1.tmp").arg(shown(target.filename())));
        m_staged.push_back(staged);
        return staged;
    }
    // Never over a file: the checks found the new names free, and a file that took one meanwhile is not ours.
    Status rename(const fs::path& from, const fs::path& to) {
        if (Status moved = TextFiles::move(from, to); !moved.ok())
            return moved;
        m_undo.push_back([from, to] {
            std::error_code ignored;
            fs::rename(to, from, ignored);
        });
        return Status::success();
    }
    // Puts the bytes in place of `target` (or removes it for nullopt); taken back to what it held.
    Status replace(const fs::path& target, const std::optional<QByteArray>& bytes) {
        std::optional<QByteArray> before;
        if (isFile(target)) {
            const Result<QByteArray> old = TextFiles::readBytes(target);
            if (!old.ok())
                return old.error();
            before = old.value();
        }
        if (!bytes && !before)
            return Status::success();
        const Status done = bytes ? TextFiles::writeBytes(target, *bytes) : TextFiles::remove(target);
        if (!done.ok())
            return done;
        m_undo.push_back([target, before] {
            if (before)
                (void)TextFiles::writeBytes(target, *before);
            else
                quietRemove(target);
        });
        return Status::success();
    }
    void undo() {
        for (auto it = m_undo.rbegin(); it != m_undo.rend(); ++it)
            (*it)();
        m_undo.clear();
    }

private:
    static void quietRemove(const fs::path& p) {
        std::error_code ec;
        fs::remove(p, ec);
    }
    std::vector<std::function<void()>> m_undo;
    std::vector<fs::path> m_staged;
};

// The old files that go once the new set stands; the first that cannot is named in the note.
QString removeAll(const std::vector<fs::path>& files, const QString& made) {
    QStringList left;
    for (const fs::path& p : files) {
        if (!occupied(p))
            continue;
        if (const Status gone = TextFiles::remove(p); !gone.ok())
            left << gone.message();
    }
    if (left.isEmpty())
        return {};
    return made + QStringLiteral(", tento soubor však nelze smazat; smažte jej ručně:\r\n") +
           left.join(QStringLiteral("\r\n"));
}

// The bytes of a kept kind, nullopt when none is kept. One that cannot be read is an error: taken for none, the
// receipt's codes would be valued plain under the new name.
Result<std::optional<QByteArray>> kindBytesOf(const fs::path& p) {
    if (!isFile(p))
        return std::optional<QByteArray>();
    const Result<QByteArray> bytes = TextFiles::readBytes(p);
    if (!bytes.ok())
        return bytes.error();
    return std::optional<QByteArray>(bytes.value());
}

// The checks of a move before anything is touched.
QString moveChecks(const Members& from, const Members& to) {
    if (!isFile(from.file)) {
        if (const QString why = notAFile(from.file); !why.isEmpty())
            return why;
        return QStringLiteral("Soubor %1 neexistuje.").arg(shown(from.file));
    }
    if (occupied(to.file))
        return QStringLiteral("Soubor %1 již existuje.").arg(shown(to.file));
    for (const auto& [old, target] : {std::pair{from.statement, to.statement}, std::pair{from.summary, to.summary}}) {
        if (!occupied(old))
            continue;
        if (const QString why = notAFile(old); !why.isEmpty())
            return why;
        if (occupied(target))
            return QStringLiteral("Soubor %1 již existuje.").arg(shown(target));
    }
    for (const fs::path& p : {from.kind, to.kind})
        if (const QString why = notAFile(p); !why.isEmpty())
            return why;
    return kindConflict(from.file, to.file);
}

} // namespace

Members of(const fs::path& file) {
    Members m;
    m.file = file;
    m.statement = DayDataFiles::statementFile(file);
    // A file named in capitals is no summary of its own.
    if (fs::path summary = fs::path(file).replace_extension(".TXT"); summary != file)
        m.summary = summary;
    m.kind = SavedReceiptKind::keptFile(file);
    m.packages = packageFileBeside(file);
    m.openPackage = openPackageFile(m.packages);
    return m;
}

Result<DocumentKind> kindOf(const fs::path& file) {
    return SavedReceiptKind::of(file);
}

Result<std::optional<DocumentKind>> packagesKind(const fs::path& file) {
    if (!SavedReceiptKind::heldByPackages(file))
        return std::optional<DocumentKind>();
    const Result<DocumentKind> kept = kindOf(file);
    if (!kept.ok())
        return kept.error();
    return std::optional<DocumentKind>(kept.value());
}

QString removeRefusal(const fs::path& file, const ReceiptFileGuard& guard) {
    const Members m = of(file);
    if (const QString why = guard.refusal(Writer::DataFileDelete, ownFiles(m)); !why.isEmpty())
        return why;
    for (const fs::path& p : ownFiles(m))
        if (const QString why = notAFile(p); !why.isEmpty())
            return why;
    return {};
}

Result<Done> remove(const fs::path& file, const ReceiptFileGuard& guard) {
    if (const QString why = removeRefusal(file, guard); !why.isEmpty())
        return Error{0, why};
    const Members m = of(file);
    QString note;
    const Status removed = guard.endingUnsaved(file, [&]() -> Status {
        // The file goes first: when it cannot, nothing has changed.
        if (Status s = TextFiles::remove(m.file); !s.ok())
            return s;
        std::vector<fs::path> rest{m.statement, m.summary};
        // A kind left behind would value the next receipt saved under this name; the packages keep theirs.
        if (!SavedReceiptKind::heldByPackages(m.file))
            rest.push_back(m.kind);
        note = removeAll(rest, QStringLiteral("Soubor %1 byl smazán").arg(shown(m.file)));
        return Status::success();
    });
    if (!removed.ok())
        return removed.error();
    return Done{file, note};
}

QString moveGuardRefusal(const fs::path& from, const fs::path& to, const ReceiptFileGuard& guard, Writer writer) {
    std::vector<fs::path> files = ownFiles(of(from));
    const std::vector<fs::path> targets = ownFiles(of(to));
    files.insert(files.end(), targets.begin(), targets.end());
    return guard.refusal(writer, files);
}

QString moveRefusal(const fs::path& from, const fs::path& to, const ReceiptFileGuard& guard, Writer writer) {
    if (const QString why = moveGuardRefusal(from, to, guard, writer); !why.isEmpty())
        return why;
    return moveChecks(of(from), of(to));
}

Result<Done> move(const fs::path& from, const fs::path& to, const Rewrites& rewrites, const ReceiptFileGuard& guard,
                  Writer writer) {
    if (const QString why = moveRefusal(from, to, guard, writer); !why.isEmpty())
        return Error{0, why};
    const Members source = of(from);
    const Members target = of(to);
    const bool sourceHeld = SavedReceiptKind::heldByPackages(from);
    const bool targetHeld = SavedReceiptKind::heldByPackages(to);
    const auto entry = guard.recorded(from);

    Changes changes;
    std::vector<fs::path> oldOnes;
    // The new contents are written whole beside the old files before anything is renamed.
    struct Placed {
        fs::path staged;
        fs::path target;
    };
    std::vector<Placed> rewritten;
    std::vector<std::pair<fs::path, fs::path>> renamed{{source.file, target.file}};
    for (const auto& [old, neu, content] : {std::tuple{source.statement, target.statement, rewrites.statement},
                                            std::tuple{source.summary, target.summary, rewrites.summary}}) {
        if (!isFile(old))
            continue;
        if (!content) {
            renamed.emplace_back(old, neu);
            continue;
        }
        const fs::path staged = changes.stage(neu);
        if (Status s = content(staged); !s.ok())
            return s.error();
        rewritten.push_back({staged, neu});
        oldOnes.push_back(old);
    }
    // The kind: the target's packages keep theirs (the same, or the move was refused); else the target gets the
    // source's, or none. The source's stays while its packages hold it.
    const Result<std::optional<QByteArray>> kept = kindBytesOf(source.kind);
    if (!kept.ok())
        return kept.error();
    const std::optional<QByteArray>& kind = kept.value();
    if (kind && !sourceHeld)
        oldOnes.push_back(source.kind);

    const auto failed = [&](const Status& s) -> Result<Done> {
        changes.undo();
        return s.error();
    };
    for (const auto& [old, neu] : renamed)
        if (Status s = changes.rename(old, neu); !s.ok())
            return failed(s);
    for (const Placed& p : rewritten)
        if (Status s = changes.rename(p.staged, p.target); !s.ok())
            return failed(s);
    if (!targetHeld)
        if (Status s = changes.replace(target.kind, kind); !s.ok())
            return failed(s);
    if (entry) {
        const Status moved = ReceiptRecord::renamed(guard.programFolder(), entry->file,
                                                    entry->file.parent_path() / to.filename(), rewrites.newSm);
        if (!moved.ok())
            return failed(Status::fail(QStringLiteral("Záznam o neuloženém příjmu nelze přepsat, soubory zůstaly pod "
                                                      "jménem %1: %2")
                                           .arg(shown(from), moved.message())));
    }
    return Done{to, removeAll(oldOnes, QStringLiteral("Soubor %1 je nyní %2").arg(shown(from), shown(to)))};
}

QString copyRefusal(const fs::path& source, const fs::path& target, const ReceiptFileGuard& guard) {
    const Members m = of(target);
    if (const QString why = guard.refusal(Writer::DataFileSaveAs, {m.file, m.kind}); !why.isEmpty())
        return why;
    if (TextFiles::sameFile(source, target))
        return {};
    for (const fs::path& p : {m.file, m.kind})
        if (const QString why = notAFile(p); !why.isEmpty())
            return why;
    return kindConflict(source, target);
}

Result<Done> copy(const fs::path& source, const fs::path& target, const ReceiptFileGuard& guard) {
    if (const QString why = copyRefusal(source, target, guard); !why.isEmpty())
        return Error{0, why};
    // A copy onto itself changes nothing: the file still holds what it held, an unsaved receipt too.
    if (TextFiles::sameFile(source, target))
        return Done{target, {}};
    const Members m = of(target);
    const bool targetHeld = SavedReceiptKind::heldByPackages(target);
    const Result<std::optional<QByteArray>> kind = kindBytesOf(of(source).kind);
    if (!kind.ok())
        return kind.error();
    const Status copied = guard.endingUnsaved(target, [&]() -> Status {
        Changes changes;
        const Result<QByteArray> bytes = TextFiles::readBytes(source);
        if (!bytes.ok())
            return bytes.error();
        if (Status s = changes.replace(target, bytes.value()); !s.ok())
            return s;
        if (!targetHeld) {
            if (Status s = changes.replace(m.kind, kind.value()); !s.ok()) {
                changes.undo();
                return s;
            }
        }
        return Status::success();
    });
    if (!copied.ok())
        return copied.error();
    return Done{target, {}};
}

Status rewrite(const fs::path& file, const QByteArray& bytes, const ReceiptFileGuard& guard) {
    if (const QString why = guard.refusal(Writer::DataFileEditor, {file}); !why.isEmpty())
        return Status::fail(why);
    return TextFiles::writeBytes(file, bytes);
}

Status putAside(const fs::path& file, const fs::path& kept) {
    const Result<Done> moved = move(file, kept, {}, ReceiptFileGuard(), Writer::DataFileChangeSm);
    return moved.ok() ? Status::success() : Status(moved.error());
}

bool taken(const fs::path& file) {
    const Members m = of(file);
    for (const fs::path& p : {m.file, m.statement, m.summary, m.kind, m.packages, m.openPackage})
        if (occupied(p))
            return true;
    return false;
}

} // namespace trv::ReceiptFileSet
