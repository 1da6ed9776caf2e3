/*
 * Replaces a file with a finished work file and runs a companion write, so that the two succeed or
 * fail together. The old file is first renamed to an unused name in the same folder, the work file
 * is renamed onto the target, and then the callback runs. On success the set-aside copy is
 * deleted; on failure the new file is removed, the old one is renamed back, and the error says
 * whether it came back.
 */
#include "platform/JointSave.h"

#include "platform/SystemErrors.h"
#include "platform/TextFiles.h"

namespace fs = std::filesystem;

namespace trv::JointSave {

namespace {

// Beside the target, so that every step is a rename within one folder: no step needs room on the disk.
fs::path asideName(const fs::path& target) {
    // Tries "~name.puvodni", then "~name.1.puvodni", "~name.2.puvodni" and so on, until one names
    // nothing at all; symlink_status also counts a dangling link as taken.
    std::error_code ec;
    const QString name = TextFiles::toQString(target.filename());
    for (int i = 0;; ++i) {
        const QString text = QStringLiteral("~%1%2.puvodni").arg(name, i ? QStringLiteral(".%1").arg(i) : QString());
        const fs::path aside = target.parent_path() / text.toStdU16String();
        if (fs::symlink_status(aside, ec).type() == fs::file_type::not_found)
            return aside;
    }
}

Status renameError(const fs::path& file, const std::error_code& ec) {
    return Status::fail(
        QStringLiteral("Soubor %1 nelze uložit: %2").arg(TextFiles::toQString(file), SystemErrors::describe(ec)));
}

} // namespace

Status replace(const fs::path& work, const fs::path& target, const std::function<Status()>& alongside) {
    std::error_code ec;
    // symlink_status, so a dangling link at the target is also moved aside rather than
    // overwritten.
    const bool hadOld = fs::symlink_status(target, ec).type() != fs::file_type::not_found;
    const fs::path aside = hadOld ? asideName(target) : fs::path();
    if (hadOld) {
        fs::rename(target, aside, ec);
        if (ec) {
            // The status is built before the remove, which reuses ec and would otherwise overwrite
            // the rename's error.
            const Status failed = renameError(target, ec);
            fs::remove(work, ec);
            return failed;
        }
    }
    fs::rename(work, target, ec);
    if (ec) {
        const Status failed = renameError(target, ec);
        fs::remove(work, ec);
        if (hadOld)
            fs::rename(aside, target, ec);
        return failed;
    }
    // Without a callback, a successful rename is the whole save.
    const Status done = alongside ? alongside() : Status::success();
    if (done.ok()) {
        if (hadOld)
            fs::remove(aside, ec);
        return done;
    }
    // The write that belongs to the file failed: the file goes with it, and the one it replaced comes back.
    fs::remove(target, ec);
    // The old file is renamed back only once the new one is gone.
    if (!ec && hadOld)
        fs::rename(aside, target, ec);
    if (!ec)
        return Status(Error{done.error().number, done.message() + QStringLiteral("\r\nSoubor %1 proto nebyl uložen.")
                                                                     .arg(TextFiles::toQString(target))});
    // The message names the set-aside copy only while it still exists.
    const QString stands = hadOld && fs::exists(aside)
                               ? QStringLiteral("Soubor %1 zůstal uložen; původní soubor je uschován jako %2.")
                                     .arg(TextFiles::toQString(target), TextFiles::toQString(aside))
                               : QStringLiteral("Soubor %1 zůstal uložen.").arg(TextFiles::toQString(target));
    return Status(Error{done.error().number, done.message() + QStringLiteral("\r\n") + stands});
}

} // namespace trv::JointSave
