#pragma once

#include "core/DocumentKind.h"
#include "core/Receipt.h"
#include "platform/Result.h"

#include <QStringList>

#include <filesystem>

namespace trv {

// The package file of package mode (<receipt>.bal): for every package written, a line "#" and the package
// number, then the package's codes, one per line, CR LF after each, in Windows-1250. Beside it the document kind of
// the receipts whose packages it holds is kept (SavedReceiptKind), so that every reader values their codes as the
// receipt did.

// Whether the packages of a receipt of kind `druh` may go into `path`: a file that holds packages already keeps
// the kind they were valued by, and a package of another kind would be valued by it (or make them valued by its
// own). The refusal names the file and both kinds.
Status druhBalikuSedi(const std::filesystem::path& path, DocumentKind druh);

// UlozBalik: adds package `cisloBaliku` with `codes` to the end of the package file (created when missing), and
// makes those codes the codes of the package written last. Refused as
// druhBalikuSedi refuses. The file is replaced as a whole only once the new text is complete, so a failed write
// leaves it as it was; the package state then stays as it was too, and the error names the file.
Status UlozBalik(const std::filesystem::path& path, qint64 cisloBaliku, const QStringList& codes, DocumentKind druh,
                 OpenPackage& package);

// The codes a receipt into `packageFile` read into its open package and did not save: those of its open package's
// file, less any code of the last package in the package file (a crash between the package's write and the
// emptying of its open file leaves them in both). Empty when there is no such file.
Result<QStringList> unsavedPackageCodes(const std::filesystem::path& packageFile);

} // namespace trv
