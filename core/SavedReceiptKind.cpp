/*
 * Maps a stored receipt file to a sibling with the same stem and the ".druh" extension, and reads
 * or writes the document kind kept there as a one-key INI text. of() treats only a missing sibling
 * as Faktura; every other failure (a status error, an entry that is no regular file, failed
 * reading, a NUL, a missing key, an unknown text) becomes an Error naming the sibling. keep()
 * writes the kind's text, or for Faktura deletes the sibling through removed(), so Faktura is
 * never written. heldByPackages() only looks for a non-blank line in the package file beside a day
 * file.
 */
#include "core/SavedReceiptKind.h"

#include "core/Receipt.h"
#include "platform/IniDocument.h"
#include "platform/LongText.h"
#include "platform/SystemErrors.h"
#include "platform/TextCodec.h"
#include "platform/TextFiles.h"

#include <QString>

#include <algorithm>

namespace trv::SavedReceiptKind {

namespace fs = std::filesystem;

namespace {
const QString kSection = QStringLiteral("Prijem");
const QString kKey = QStringLiteral("TypSeku");
} // namespace

// replace_extension swaps only the last extension, so "D0101.txt" and "D0101.bal" both give
// "D0101.druh"; this is how files of one receipt share one kept kind. A name without an extension
// just gets ".druh" added.
fs::path keptFile(const fs::path& storedFile) {
    fs::path kept = storedFile;
    kept.replace_extension(kExtension);
    return kept;
}

// Compared without regard to case, so "X.DRUH" counts as well as "X.druh".
bool isKeptFile(const fs::path& file) {
    return TextFiles::toQString(file.extension()).compare(QLatin1String(kExtension), Qt::CaseInsensitive) == 0;
}

Result<DocumentKind> of(const fs::path& storedFile) {
    const fs::path kept = keptFile(storedFile);
    const auto unreadable = [&](const QString& cause) {
        return Error{0, QStringLiteral("Druh dokladu uložený v souboru %1 nelze přečíst: %2")
                            .arg(TextFiles::toQString(kept), cause)};
    };
    // The not_found type is tested before ec, since a missing path may also set ec; a missing kind
    // must stay the plain kind, not become an error.
    std::error_code ec;
    const fs::file_status status = fs::status(kept, ec);
    // Only a kind that is not there at all is the plain kind.
    if (status.type() == fs::file_type::not_found)
        return DocumentKind::Faktura;
    if (ec)
        return unreadable(SystemErrors::describe(ec));
    if (status.type() != fs::file_type::regular)
        return unreadable(status.type() == fs::file_type::directory ? QStringLiteral("je to složka, ne soubor")
                                                                    : QStringLiteral("není to soubor"));
    const Result<QByteArray> bytes = TextFiles::readBytes(kept);
    if (!bytes.ok())
        return unreadable(bytes.message());
    const QString text = decodeText(bytes.value()).text;
    if (text.contains(QChar(0)))
        return unreadable(QStringLiteral("obsahuje znak NUL"));
    // Only the key TypSeku of section [Prijem] is looked up; anything else in the file is ignored.
    const std::optional<QString> value = IniDocument::fromText(text).value(kSection, kKey);
    if (!value)
        return unreadable(QStringLiteral("neobsahuje klíč %1 v sekci [%2]").arg(kKey, kSection));
    // The writer writes a kind's own text: any other text names no kind, and the plain kind keeps no file.
    for (const DocumentKind druh :
         {DocumentKind::Dobropis, DocumentKind::Dovolena, DocumentKind::Darkove, DocumentKind::Uni})
        if (*value == textDruhuDokladu(druh))
            return druh;
    // Faktura's text is accepted as well, although keep() never writes it.
    if (*value == kDruhFaktura)
        return DocumentKind::Faktura;
    return unreadable(QStringLiteral("neznámý druh dokladu „%1“").arg(LongText::named(*value)));
}

Status keep(const fs::path& storedFile, DocumentKind druh) {
    const fs::path kept = keptFile(storedFile);
    // The plain kind removes the file instead of writing one, which keeps the rule that Faktura
    // has no kept file.
    if (druh == DocumentKind::Faktura)
        return removed(storedFile);
    return TextFiles::writeAll(kept, QStringLiteral("[%1]\r\n%2=%3\r\n").arg(kSection, kKey, textDruhuDokladu(druh)));
}

Status removed(const fs::path& storedFile) {
    const fs::path kept = keptFile(storedFile);
    // A missing kept file is success, so ending a receipt that never kept a kind is no error.
    if (!TextFiles::exists(kept))
        return Status::success();
    return TextFiles::remove(kept);
}

bool heldByPackages(const fs::path& dayFile) {
    // A missing or unreadable package file counts as holding no packages, and lines of only
    // whitespace do not count.
    const Result<QStringList> lines = TextFiles::readLines(packageFileBeside(dayFile));
    return lines.ok() &&
           std::any_of(lines.value().begin(), lines.value().end(), [](const QString& l) { return !l.trimmed().isEmpty(); });
}

} // namespace trv::SavedReceiptKind
