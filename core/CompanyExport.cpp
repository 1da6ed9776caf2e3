/*
 * Builds the per-issuer export: each type whose name starts with the given prefix (letter case
 * ignored) gives one line per booked code, in the order of the types and then of their codes. A
 * cheque code (prefix CHE) is rearranged into a '<'-separated line that ends with how the code
 * came in; any other code is written as it stands. The stream writer goes through the same lines
 * and stops at the first one it cannot encode or write whole, so the lines before it stay written.
 */
#include "core/CompanyExport.h"

#include "core/CColStrav.h"
#include "core/CPolozka.h"
#include "core/CStrav.h"
#include "platform/Conventions.h"
#include "platform/SystemErrors.h"

#include <QDir>
#include <QFileDevice>
#include <QIODevice>

#include <cerrno>

namespace trv {

namespace {

// The type name's first three characters, upper-cased, compared with the whole upper-cased prefix;
// a type name shorter than three characters gives just what it has.
QString issuerOf(const QString& name) {
    return name.left(3).toUpper();
}

} // namespace

QString radekProSpolecnost(const QString& prefix, const CPolozka& code) {
    if (prefix.toUpper() != QLatin1String("CHE"))
        return code.Kod;
    const QString& c = code.Kod;
    // Character 20 is the layout marker of the cheque and is not handed on.
    return mid(c, 2, 11) + u'<' + mid(c, 13, 7) + mid(c, 21, 2) + u'<' + mid(c, 2, 9) + u'<' +
           QString::number(code.TypNacteni);
}

// No code is left out here: a NOREAD entry of Polozky is exported with its NOREAD text.
QStringList ExportProSpolecnosti(const QString& prefix, const CColStrav& types) {
    const QString wanted = prefix.toUpper();
    QStringList lines;
    for (const auto& t : types) {
        if (issuerOf(t->Nazev) != wanted)
            continue;
        for (const auto& code : *t->Polozky)
            lines.append(radekProSpolecnost(wanted, *code));
    }
    return lines;
}

Status ExportProSpolecnosti(const QString& prefix, QIODevice& out, const CColStrav& types, TextEncoding enc) {
    for (const QString& line : ExportProSpolecnosti(prefix, types)) {
        QByteArray bytes;
        // A fresh encoder for each line finishes that line's bytes on their own, CRLF included,
        // before the line is written.
        TextEncoder encoder{TextFormat(enc)};
        encoder.append(bytes, line + QStringLiteral("\r\n"));
        encoder.finish(bytes);
        if (const auto& character = encoder.lacking()) {
            // Refused, as every writer of text refuses it: a '?' would stand for the character.
            const auto* file = qobject_cast<const QFileDevice*>(&out);
            return Status::fail(QStringLiteral("Nelze zapsat export pro společnost %1 do souboru %2: řádek „%3“ "
                                               "obsahuje znak „%4“, který kódování souboru (%5) nemá.")
                                    .arg(prefix,
                                         file ? QDir::toNativeSeparators(file->fileName()) : QStringLiteral("(výstup)"),
                                         line, *character, encodingName(enc)));
        }
        // Cleared first so that the errno read after a short write belongs to this write and not
        // to an earlier call.
        errno = 0;
        if (out.write(bytes) != bytes.size()) {
            // A write cut short leaves no error on the device: the errno saved at once tells why.
            const int savedErrno = errno;
            const auto* file = qobject_cast<const QFileDevice*>(&out);
            const QString name = file ? QDir::toNativeSeparators(file->fileName()) : QStringLiteral("(výstup)");
            // A device that is not a file has no errno to describe, so its own error text is
            // given.
            const QString reason = file ? SystemErrors::describe(*file, savedErrno) : out.errorString();
            return Status::fail(
                QStringLiteral("Nelze zapsat export pro společnost %1 do souboru %2: %3").arg(prefix, name, reason));
        }
    }
    return Status::success();
}

} // namespace trv
