#pragma once

#include "platform/Result.h"

#include <QStringList>

#include <filesystem>

namespace trv {

class CColStrav;
class PackageState;

// The package file of package mode (<receipt>.bal): for every package written, a line "#" and the package
// number, then the package's codes, one per line, CR LF after each, in Windows-1250.

// UlozBalik: adds package `cisloBaliku` with every code held in memory to the end of the package file
// (created when missing), and makes those codes the codes of the package written last, leaving the current
// package's code list empty. The file is replaced as a whole only once the new text is complete, so a failed
// write leaves it as it was; the package state then stays as it was too, and the error names the file.
Status UlozBalik(const std::filesystem::path& path, qint64 cisloBaliku, const CColStrav& types, PackageState& package);
Status UlozBalik(const std::filesystem::path& path, qint64 cisloBaliku, const QStringList& codes,
                 PackageState& package);

// The open package of a receipt read into the package file itself (the statement-mode start's package roads): its
// codes are kept, as they are read, in a file of its own beside the package file, "<package file>.kody", which no
// listing of day data files or package files takes. The package file holds only what UlozBalik wrote; a package
// save or discard empties this file, and a crash leaves the codes in it for the next receipt into the same package
// file to take up.
std::filesystem::path openPackageFile(const std::filesystem::path& packageFile);
// Whether `file` is such a file of an open package.
bool isOpenPackageFile(const std::filesystem::path& file);
// The package file an open package's file belongs to.
std::filesystem::path packageFileOf(const std::filesystem::path& openPackage);
// The codes a receipt into `packageFile` read into its open package and did not save: those of its open package's
// file, less any code of the last package in the package file (a crash between the package's write and the
// emptying of its open file leaves them in both). Empty when there is no such file.
Result<QStringList> unsavedPackageCodes(const std::filesystem::path& packageFile);

} // namespace trv
