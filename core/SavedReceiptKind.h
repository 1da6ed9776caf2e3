#pragma once

#include "core/DocumentKind.h"
#include "platform/Result.h"

#include <filesystem>
#include <vector>

namespace trv {

// The document kind of a saved receipt, kept beside its files for every reader of stored files. A holiday, gift or
// universal receipt values some cheques in thousands; its day file holds only codes (the peers that read day files
// expect nothing else), so the kind goes to a small file of its own, "<name>.druh", beside the day file, its
// statement file and its package file, which share the name (a safe-bag list keeps one of its own name). No
// listing of day, statement or package files takes it. A plain receipt (Faktura) keeps none: a file without one,
// saved before kinds were kept or by another program, is valued plain. A reader values each stored code by the
// kind kept for its file (CPolozka::setDruhUlozeni), never by the kind of a receipt running meanwhile. A kept kind
// that cannot be read is no plain kind: the reader refuses the file, as it refuses a file it cannot read.
namespace SavedReceiptKind {

inline constexpr const char* kExtension = ".druh";

// The file that keeps the kind of the receipt whose day, statement or package file is `storedFile`.
std::filesystem::path keptFile(const std::filesystem::path& storedFile);
// Whether `file` is such a file.
bool isKeptFile(const std::filesystem::path& file);

// The kind the receipt of `storedFile` was saved with; Faktura when none is kept (no such file). A kept kind that
// cannot be read (not readable, not a file, no known kind in it, a NUL in it) is an error naming the file and the
// cause: a guess would value the receipt's codes wrong without a word.
Result<DocumentKind> of(const std::filesystem::path& storedFile);

// Keeps `druh` for the receipt saved into `storedFile`: written whole through a temporary file, or, for the plain
// kind, removed. An error names the file and the reason.
Status keep(const std::filesystem::path& storedFile, DocumentKind druh);

// The receipt's files were deleted: the kept kind goes too. Nothing when none is kept.
Status removed(const std::filesystem::path& storedFile);

// Whether the package file beside the day file `dayFile` (the same name, ".bal"), which shares its kept kind, holds
// packages: the kind then stays with them when the day file is deleted, renamed or emptied.
bool heldByPackages(const std::filesystem::path& dayFile);

} // namespace SavedReceiptKind
} // namespace trv
