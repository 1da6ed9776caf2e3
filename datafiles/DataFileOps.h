#pragma once

#include "platform/Result.h"
#include "platform/TextCodec.h"

#include <QString>

#include <filesystem>
#include <vector>

namespace trv {

struct CustomerSwitches;
class ReceiptFileGuard;

// What the browser does to one day data file: delete it with the files written beside it, give it another SM,
// and copy it under another name (the editor holds its file as DataFileText).
namespace DataFileOps {

// n blanks, at most 39 (the padding the browser offers its prints); none for a negative n.
QString mezery(qsizetype n);

// Deletes the day data file, then its statement file, its nominal summary and its kept document kind when they
// exist. Files deleted before an error stay deleted; the error names the file.
Status smaz(const std::filesystem::path& dayFile);

// The files a delete of the day data file changes: the file, its statement file, its nominal summary and its kept
// document kind.
std::vector<std::filesystem::path> souboryMazani(const std::filesystem::path& dayFile);
// Deletes as smaz, unless a file it would delete belongs to the running receipt (refused before anything goes).
// When the record of an unsaved receipt names the day data file, its entry goes first: a record that cannot be
// written leaves every file, and a delete that removes nothing puts the entry back.
Status smaz(const std::filesystem::path& dayFile, const ReceiptFileGuard& receipts);

// The field of a statement record that holds the SM (0-based): the depot layout (switch 28) first, then the
// record without the leading date (switch 11), else the default layout.
int smField(const CustomerSwitches& sw);

// Gives the day data file `name` of `folder` the SM `sm`: the file is renamed, every record of its statement
// file (read and written at `separator`, every field kept, empty ones too) gets the new SM in its SM field, and
// its nominal summary and its kept document kind follow it under the new stem, the stem opening each of the
// summary's lines rewritten (a kind left at the new name by files that are gone goes). Everything is
// checked before anything is written, and on any error the files are as they were. The new name of the day data
// file on success; an SM the file already has is refused.
Result<QString> zmenSM(const std::filesystem::path& folder, const QString& name, const QString& sm,
                       const QString& separator, int smFieldIndex);

// The files a change of SM of the day data file `name` of `folder` to `sm` changes: those of the old name and those
// of the new one (souboryMazani of each).
std::vector<std::filesystem::path> souboryZmenySM(const std::filesystem::path& folder, const QString& name,
                                                  const QString& sm);
// Changes the SM as zmenSM, unless a file it would change belongs to the running receipt (refused before anything
// is touched). When the record of an unsaved receipt names the day data file, its entry follows the file to its new
// name and SM; a record that cannot be written takes the change back, so that the record stays true.
Result<QString> zmenSM(const std::filesystem::path& folder, const QString& name, const QString& sm,
                       const QString& separator, int smFieldIndex, const ReceiptFileGuard& receipts);

// Removes what a change of SM stopped part way left in the folder: its staged statement files, nominal summaries
// and kept kinds ("~<name>.vyc.tmp", "~<name>.TXT.tmp", "~<name>.druh.tmp").
void odstranZbytky(const std::filesystem::path& folder);

// The name a copy gets: the text the operator typed and ".txt".
QString ulozJakoNazev(const QString& typed);
// Copies the file to the target through a temporary file; an existing target is replaced. The copy keeps the source's
// document kind (a kind the target kept goes). A copy onto itself changes nothing. A target of the running receipt is
// refused before anything is copied; a target the record of an unsaved receipt names no longer holds that receipt:
// its entry goes.
Status ulozJako(const std::filesystem::path& source, const std::filesystem::path& target,
                const ReceiptFileGuard& receipts);

} // namespace DataFileOps
} // namespace trv
