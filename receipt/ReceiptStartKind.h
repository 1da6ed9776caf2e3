#pragma once

#include "core/DocumentKind.h"
#include "platform/Result.h"

#include <filesystem>
#include <optional>

namespace trv {

struct AppState;
struct Receipt;

// The document kind a receipt goes on in a file with. What a file holds was valued by the kind of the receipt that
// read it, and no later save values it again: the packages of a package file stay as they were written, and a day
// file's codes already stand in a statement, rows of the table tickets and exports at their values. A receipt that
// goes on in such a file is therefore of its kind. The start dialogs preset it when a file is chosen for appending
// (ReceiptStartSteps::druhSouboru); every start that goes on in a file refuses another kind before anything is
// switched on, created or emptied, naming the file and both kinds, as the package writer refuses a package of
// another kind into a file that holds packages.
namespace ReceiptStartKind {

// The kind of the packages `packageFile` holds (SavedReceiptKind::of); nullopt when it holds none: no file, or no
// package header in it. An error names the file that cannot be read.
Result<std::optional<DocumentKind>> druhBaliku(const std::filesystem::path& packageFile);

// Whether `receipt`, made by a start, may go on in its files: a day file it appends to that holds codes of another
// kind (ReceiptStartSteps::druhSouboru: the record of its unsaved receipt, else the kind its save kept), or a package
// file that holds packages of another kind, is refused with a message naming the file and both kinds.
Status pokracujeVeDruhu(const AppState& state, const Receipt& receipt);

} // namespace ReceiptStartKind
} // namespace trv
