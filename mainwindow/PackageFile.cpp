#include "mainwindow/PackageFile.h"

#include "core/CColStrav.h"
#include "core/Receipt.h"
#include "platform/Conventions.h"
#include "platform/TextCodec.h"
#include "platform/TextFiles.h"
#include "receipt/PackageFileText.h"

namespace trv {

Status UlozBalik(const std::filesystem::path& path, qint64 cisloBaliku, const CColStrav& types, OpenPackage& package) {
    return UlozBalik(path, cisloBaliku, types.kodyVsechTypu(), package);
}

Status UlozBalik(const std::filesystem::path& path, qint64 cisloBaliku, const QStringList& codes,
                 OpenPackage& package) {
    QByteArray bytes;
    if (TextFiles::exists(path)) {
        Result<QByteArray> old = TextFiles::readBytes(path);
        if (!old)
            return Status::from(old);
        bytes = std::move(old).value();
        // A file whose last line lost its line end would glue the header to that line.
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes.append("\r\n");
    }

    QString block = QStringLiteral("#") + QString::number(cisloBaliku) + QStringLiteral("\r\n");
    for (const QString& code : codes) {
        block.append(code);
        block.append(QStringLiteral("\r\n"));
    }
    // In the file's own encoding, refused when it cannot hold a code: never a '?' for a character.
    const TextFormat format = bytes.isEmpty() ? TextFormat() : formatOf(findEncoding(bytes));
    const Result<QByteArray> encoded = TextFiles::encode(path, block, format, bytes.isEmpty());
    if (!encoded)
        return Status::from(encoded);
    bytes.append(encoded.value());

    const Status written = TextFiles::writeBytes(path, bytes);
    if (!written)
        return written;

    package.gColKodyBaliku.clear();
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
    QStringList lastPackage;
    if (TextFiles::exists(packageFile)) {
        const Result<QStringList> saved = TextFiles::readLines(packageFile);
        if (!saved)
            return saved.error();
        lastPackage = splitPackageFile(saved.value()).lastPackage;
    }
    QStringList codes;
    for (const QString& line : lines.value())
        if (!line.trimmed().isEmpty() && !lastPackage.contains(line))
            codes.append(line);
    return codes;
}

} // namespace trv
