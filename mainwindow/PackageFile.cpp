/*
 * Stores the packages of package mode and checks that they fit their file. UlozBalik first asks
 * druhBalikuSedi whether the file's recorded document kind matches the receipt's. It then reads
 * the whole existing file, appends the new block in the file's own encoding and writes the result
 * back. Only after that write succeeds does it replace the package's list of codes saved last.
 * unsavedPackageCodes reads the open package's separate file and drops any code already in the
 * last saved package.
 */
#include "mainwindow/PackageFile.h"

#include "core/Receipt.h"
#include "platform/Conventions.h"
#include "platform/TextCodec.h"
#include "platform/TextFiles.h"
#include "receipt/PackageFileText.h"
#include "receipt/ReceiptStartKind.h"

namespace trv {

Status druhBalikuSedi(const std::filesystem::path& path, DocumentKind druh) {
    // The rule every receipt start asks before it goes on in the file.
    const Result<std::optional<DocumentKind>> held = ReceiptStartKind::druhBaliku(path);
    if (!held)
        return Status::from(held);
    // A file that records no kind yet (an empty optional) accepts a receipt of any kind, as does a
    // matching kind.
    if (!held.value() || *held.value() == druh)
        return {};
    const DocumentKind kept = *held.value();
    return Status::fail(QStringLiteral("Balíček nelze uložit do souboru %1: soubor obsahuje balíčky dokladu druhu %2, "
                                       "tento příjem je druhu %3. Hodnoty jeho stravenek by se v souboru nedaly "
                                       "určit. Balíček zůstává otevřený; uložte ho příjmem druhu %2 nebo do jiného "
                                       "souboru balíčků.")
                            .arg(TextFiles::toQString(path), textDruhuDokladu(kept), textDruhuDokladu(druh)));
}

Status UlozBalik(const std::filesystem::path& path, qint64 cisloBaliku, const QStringList& codes, DocumentKind druh,
                 OpenPackage& package) {
    if (Status fits = druhBalikuSedi(path, druh); !fits)
        return fits;
    QByteArray bytes;
    if (TextFiles::exists(path)) {
        Result<QByteArray> old = TextFiles::readBytes(path);
        if (!old)
            return Status::from(old);
        bytes = std::move(old).value();
    }

    // For example, package 7 with codes A and B gives the block "#7\r\nA\r\nB\r\n", appended after
    // whatever the file already held.
    QString block = QStringLiteral("#") + QString::number(cisloBaliku) + QStringLiteral("\r\n");
    for (const QString& code : codes) {
        block.append(code);
        block.append(QStringLiteral("\r\n"));
    }
    // In the file's own encoding, refused when it cannot hold a code: never a '?' for a character.
    Result<QByteArray> added = TextFiles::withLinesAdded(path, bytes, block);
    if (!added)
        return Status::from(added);
    bytes = std::move(added).value();

    // The receipt's kind stands beside the file since the receipt started (ReceiptJournal::begin): the package
    // file shares its name with the receipt's file, or is it.
    const Status written = TextFiles::writeBytes(path, bytes);
    if (!written)
        return written;

    package.gColKodyPoslBaliku.clear();
    for (const QString& code : codes)
        package.gColKodyPoslBaliku.append(code);
    return {};
}

Result<QStringList> unsavedPackageCodes(const std::filesystem::path& packageFile) {
    const std::filesystem::path open = openPackageFile(packageFile);
    if (!TextFiles::exists(open))
        return QStringList();
    const Result<QStringList> lines = TextFiles::readLines(open);
    if (!lines)
        return lines.error();
    // Stays empty when no package file exists yet, so then every non-blank line of the open
    // package file counts as unsaved.
    QStringList lastPackage;
    if (TextFiles::exists(packageFile)) {
        const Result<QStringList> saved = TextFiles::readLines(packageFile);
        if (!saved)
            return saved.error();
        lastPackage = splitPackageFile(saved.value()).lastPackage;
    }
    QStringList codes;
    // Blank lines are skipped, and a code that appears in the last saved package is dropped at
    // every occurrence, not just once.
    for (const QString& line : lines.value())
        if (!line.trimmed().isEmpty() && !lastPackage.contains(line))
            codes.append(line);
    return codes;
}

} // namespace trv
