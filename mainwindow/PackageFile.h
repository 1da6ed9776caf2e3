#pragma once

#include "core/Receipt.h"
#include "platform/Result.h"

#include <QStringList>

#include <filesystem>

namespace trv {

class CColStrav;


// The package file of package mode (<receipt>.bal): for every package written, a line "#" and the package
// number, then the package's codes, one per line, CR LF after each, in Windows-1250.

// UlozBalik: adds package `cisloBaliku` with every code held in memory to the end of the package file
// (created when missing), and makes those codes the codes of the package written last, leaving the current
// package's code list empty. The file is replaced as a whole only once the new text is complete, so a failed
// write leaves it as it was; the package state then stays as it was too, and the error names the file.
Status UlozBalik(const std::filesystem::path& path, qint64 cisloBaliku, const CColStrav& types, OpenPackage& package);
Status UlozBalik(const std::filesystem::path& path, qint64 cisloBaliku, const QStringList& codes,
                 OpenPackage& package);

// The codes a receipt into `packageFile` read into its open package and did not save: those of its open package's
// file, less any code of the last package in the package file (a crash between the package's write and the
// emptying of its open file leaves them in both). Empty when there is no such file.
Result<QStringList> unsavedPackageCodes(const std::filesystem::path& packageFile);

} // namespace trv
