#include "core/SavedReceiptKind.h"

#include "core/Receipt.h"
#include "platform/ProfileFile.h"
#include "platform/TextFiles.h"

#include <QString>

#include <algorithm>

namespace trv::SavedReceiptKind {

namespace fs = std::filesystem;

namespace {
const QString kSection = QStringLiteral("Prijem");
const QString kKey = QStringLiteral("TypSeku");
} // namespace

fs::path keptFile(const fs::path& storedFile) {
    fs::path kept = storedFile;
    kept.replace_extension(kExtension);
    return kept;
}

bool isKeptFile(const fs::path& file) {
    return TextFiles::toQString(file.extension()).compare(QLatin1String(kExtension), Qt::CaseInsensitive) == 0;
}

DocumentKind of(const fs::path& storedFile) {
    const fs::path kept = keptFile(storedFile);
    std::error_code ec;
    if (!fs::is_regular_file(kept, ec))
        return DocumentKind::Faktura;
    return druhDokladuZTextu(ProfileFile::read(kept, kSection, kKey, kDruhFaktura));
}

Status keep(const fs::path& storedFile, DocumentKind druh) {
    const fs::path kept = keptFile(storedFile);
    if (druh == DocumentKind::Faktura)
        return removed(storedFile);
    return TextFiles::writeAll(kept, QStringLiteral("[%1]\r\n%2=%3\r\n").arg(kSection, kKey, textDruhuDokladu(druh)));
}

Status renamed(const fs::path& from, const fs::path& to) {
    const fs::path source = keptFile(from);
    const fs::path target = keptFile(to);
    if (TextFiles::sameFile(source, target))
        return Status::success();
    // A kind left at the new name by files that are gone would value the renamed receipt's codes by it.
    if (Status stale = removed(to); !stale.ok())
        return stale;
    if (!TextFiles::exists(source))
        return Status::success();
    return TextFiles::move(source, target);
}

Status removed(const fs::path& storedFile) {
    const fs::path kept = keptFile(storedFile);
    if (!TextFiles::exists(kept))
        return Status::success();
    return TextFiles::remove(kept);
}

bool heldByPackages(const fs::path& dayFile) {
    const Result<QStringList> lines = TextFiles::readLines(packageFileBeside(dayFile));
    return lines.ok() &&
           std::any_of(lines.value().begin(), lines.value().end(), [](const QString& l) { return !l.trimmed().isEmpty(); });
}

} // namespace trv::SavedReceiptKind
