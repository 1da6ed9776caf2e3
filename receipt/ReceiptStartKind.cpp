/*
 * Decides whether a receipt that a start made may go on in its files, given the document kind
 * their contents were valued by. druhBaliku reads the package file and only asks SavedReceiptKind
 * for a kind once splitPackageFile finds at least one package in it. pokracujeVeDruhu checks the
 * receipt's package file first, then its day file through ReceiptStartSteps::druhSouboru. Read
 * errors pass on unchanged, and a mismatch becomes a failed Status naming the file and both kinds.
 */
#include "receipt/ReceiptStartKind.h"

#include "core/Receipt.h"
#include "core/SavedReceiptKind.h"
#include "platform/TextFiles.h"
#include "receipt/PackageFileText.h"
#include "receipt/ReceiptStartSteps.h"

#include <algorithm>

namespace trv::ReceiptStartKind {

Result<std::optional<DocumentKind>> druhBaliku(const std::filesystem::path& packageFile) {
    if (packageFile.empty() || !TextFiles::exists(packageFile))
        return std::optional<DocumentKind>();
    const Result<QStringList> lines = TextFiles::readLines(packageFile);
    if (!lines.ok())
        return lines.error();
    // A file that exists but holds no package header gives nullopt, so no kept kind beside it is
    // ever read and any kind may start in it.
    if (splitPackageFile(lines.value()).packages == 0)
        return std::optional<DocumentKind>();
    const Result<DocumentKind> druh = SavedReceiptKind::of(packageFile);
    if (!druh.ok())
        return druh.error();
    return std::optional<DocumentKind>(druh.value());
}

Status pokracujeVeDruhu(const AppState& state, const Receipt& receipt) {
    const Result<std::optional<DocumentKind>> baliky = druhBaliku(receipt.balik.soubor);
    if (!baliky.ok())
        return Status(baliky.error());
    // Only a package file that really holds packages can refuse; nullopt lets every kind through.
    if (baliky.value() && *baliky.value() != receipt.druh) {
        return Status::fail(QStringLiteral("Do souboru balíčků %1 nelze pokračovat v příjmu druhu %3: soubor obsahuje "
                                           "balíčky dokladu druhu %2 a hodnoty stravenek by se v něm nedaly určit. "
                                           "Pokračujte v něm příjmem druhu %2, nebo zvolte jiný soubor balíčků.")
                                .arg(TextFiles::toQString(receipt.balik.soubor), textDruhuDokladu(*baliky.value()),
                                     textDruhuDokladu(receipt.druh)));
    }

    // A day file the start appends to: one it created, or a package file of its own, holds nothing of a receipt.
    if (receipt.vytvorenNovy || receipt.doSouboruBaliku || receipt.soubor.empty())
        return {};
    // The record of an unsaved receipt of this file wins over the kind its save kept; an
    // unreadable kept kind fails the start.
    const Result<DocumentKind> kept = ReceiptStartSteps::druhSouboru(state, receipt.soubor);
    if (!kept.ok())
        return Status(kept.error());
    const DocumentKind druh = kept.value();
    if (druh == receipt.druh)
        return {};
    const Result<QStringList> lines = TextFiles::readLines(receipt.soubor);
    if (!lines.ok())
        return Status(lines.error());
    // Differing kinds still pass when no line has visible text: lines "" and "  " give holdsCodes
    // false, because no code in the file was valued by the other kind.
    const bool holdsCodes = std::any_of(lines.value().cbegin(), lines.value().cend(),
                                        [](const QString& line) { return !line.trimmed().isEmpty(); });
    if (!holdsCodes)
        return {};
    return Status::fail(
        QStringLiteral("Do souboru %1 nelze pokračovat v příjmu druhu %3: jeho kódy ocenil doklad "
                       "druhu %2 a v této hodnotě už mohou stát ve výčetce, v exportech a v tabulce "
                       "tickets. Pokračujte v něm příjmem druhu %2.")
            .arg(TextFiles::toQString(receipt.soubor), textDruhuDokladu(druh), textDruhuDokladu(receipt.druh)));
}

} // namespace trv::ReceiptStartKind
