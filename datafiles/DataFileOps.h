#pragma once

#include "core/ReceiptFileSet.h"
#include "platform/Result.h"
#include "platform/TextCodec.h"

#include <QString>

#include <filesystem>
#include <vector>

namespace trv {

struct CustomerSwitches;

// What the browser does to one day data file: delete it with the files written beside it, give it another SM,
// and copy it under another name (the editor holds its file as DataFileText).
namespace DataFileOps {

// n blanks, at most 39 (the padding the browser offers its prints); none for a negative n.
QString mezery(qsizetype n);

// Deletes the day data file with its set of files (ReceiptFileSet::remove): its statement file, its nominal summary
// and its kept document kind. Refused before anything goes when a file it would delete belongs to the running
// receipt or is no file. When the record of an unsaved receipt names the day data file, its entry goes with it.
Result<ReceiptFileSet::Done> smaz(const std::filesystem::path& dayFile, const ReceiptFileGuard& receipts = {});
// Why smaz would refuse, asked before the operator is: empty when it would not.
QString odmitnutiSmazani(const std::filesystem::path& dayFile, const ReceiptFileGuard& receipts);

// The field of a statement record that holds the SM (0-based): the depot layout (switch 28) first, then the
// record without the leading date (switch 11), else the default layout.
int smField(const CustomerSwitches& sw);

// Gives the day data file `name` of `folder` the SM `sm`: the receipt's set of files moves to the new name
// (ReceiptFileSet::move), every record of its statement file (read and written at `separator`, every field kept,
// empty ones too) getting the new SM in its SM field and each line of its nominal summary the new stem. The SM must
// be one the file name and the statement file (Windows-1250) can hold, whether a statement file exists yet or not.
// Everything is checked before anything is written, and on any error the files are as they were; a file of the old
// set that cannot be removed once the new one stands is named in the result's note. Refused when a file it would
// change belongs to the running receipt. When the record of an unsaved receipt names the day data file, its entry
// follows the file to its new name and SM; a record that cannot be written takes the change back.
Result<ReceiptFileSet::Done> zmenSM(const std::filesystem::path& folder, const QString& name, const QString& sm,
                                    const QString& separator, int smFieldIndex, const ReceiptFileGuard& receipts);
// The same with nothing guarded: the new name of the day data file.
Result<QString> zmenSM(const std::filesystem::path& folder, const QString& name, const QString& sm,
                       const QString& separator, int smFieldIndex);
// Why zmenSM would refuse, asked before the operator is: empty when it would not.
QString odmitnutiZmenySM(const std::filesystem::path& folder, const QString& name, const QString& sm,
                         const QString& separator, const ReceiptFileGuard& receipts);

// Removes what a change of SM stopped part way left in the folder: its staged statement files, nominal summaries
// and kept kinds ("~<name>.vyc.tmp", "~<name>.TXT.tmp", "~<name>.druh.tmp").
void odstranZbytky(const std::filesystem::path& folder);

// The name a copy gets: the text the operator typed and ".txt".
QString ulozJakoNazev(const QString& typed);
// Copies the file to the target with its document kind (ReceiptFileSet::copy); an existing target is replaced. A
// copy onto itself changes nothing. A target of the running receipt, or whose packages hold another kind, is refused
// before anything is copied; a target the record of an unsaved receipt names no longer holds that receipt: its entry
// goes.
Result<ReceiptFileSet::Done> ulozJako(const std::filesystem::path& source, const std::filesystem::path& target,
                                      const ReceiptFileGuard& receipts);
// Why ulozJako would refuse, asked before the operator is: empty when it would not.
QString odmitnutiUlozeniJako(const std::filesystem::path& source, const std::filesystem::path& target,
                             const ReceiptFileGuard& receipts);

} // namespace DataFileOps
} // namespace trv
