/*
 * Splits a package file's lines into the package count, every code and the last package's codes,
 * and stores the next package number, showing the operator a failed write.
 */
#include "receipt/PackageFileText.h"

#include "core/AppState.h"
#include "platform/Conventions.h"
#include "platform/Prompts.h"

namespace trv {

PackageFileText splitPackageFile(const QStringList& lines) {
    PackageFileText text;
    for (const QString& line : lines) {
        if (line.startsWith(u'#')) {
            ++text.packages;
            // Each "#" line empties the last package, so only the codes after the final one
            // remain.
            text.lastPackage.clear();
        } else if (!line.isEmpty()) {
            text.codes.append(line);
            text.lastPackage.append(line);
        }
    }
    return text;
}

void zapisDalsiCisloBaliku(AppState& state, qint64 cislo, Prompts& prompts) {
    const Status written = state.config.zapis(QStringLiteral("Balickovani"), QStringLiteral("DalsiCisloBaliku"),
                                              signedText(cislo));
    if (!written)
        prompts.error(written.message());
}

} // namespace trv
