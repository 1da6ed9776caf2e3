#pragma once

#include "platform/Result.h"

#include <QString>

#include <filesystem>
#include <optional>

#include <memory>

namespace trv {

struct AppState;
class CColStrav;
class CStrav;

// The fourteen fields of a voucher type that the type dialog edits, as the dialog's boxes show them.
struct StravPolozky {
    QString nazev, delka, delka2, pozRok, pozCastka, delkaCastka, koef;
    bool checkIL = false;
    bool exportDat = false;
    QString pripona, cesta, expTyp, provize, dph;

    bool operator==(const StravPolozky&) const = default;
};

namespace VoucherTypeEditor {

// The boxes of a type: integers as plain decimal text, commission and VAT as their Str text (" 19", " 2.5").
StravPolozky polozky(const CStrav& type);
// The boxes of a new type: empty, except commission and VAT, which start where the definition file's loader
// puts a type without them (0 and 19), so a dialog that hides them cannot store anything else.
StravPolozky novePolozky();

// Checks every box and, when all are valid, puts the fourteen fields into the type. Integers must be whole
// numbers in the 32-bit range, commission and VAT numbers with "," or "." as decimal separator. An error
// names the first box at fault and its text; the type is then unchanged.
Status uloz(const StravPolozky& p, CStrav& type);

// The first text box of the type whose text the definition file cannot hold in its encoding, with the refusal that
// names the box, the character and the file; nullopt when the file holds them all. The dialog asks it at OK, before
// the type takes the texts: a type in force is one the file can keep.
struct ChybnyZnak {
    QString StravPolozky::*box;
    QString zprava;
};
std::optional<ChybnyZnak> chybnyZnak(const StravPolozky& p, const std::filesystem::path& definitionFile);

// Copies the fourteen fields from one type to another; nothing else of either changes.
void kopiruj(const CStrav& from, CStrav& to);

// Whether the type may leave the collection. Not while a receipt runs (AppState::runningReceipt, the one answer every
// window takes) and holds codes of it: they would leave the receipt and its file with it, though the definition file
// may still keep the type. The refusal names the type and how many of its codes the receipt holds. With no receipt
// running a type is deleted whatever memory holds.
Status smazani(const CStrav& type, const AppState& state);
// Removes exactly this type object from the collection, refused as smazani() refuses; false when it is not there.
Result<bool> smaz(CColStrav& types, const std::shared_ptr<CStrav>& type, const AppState& state);

// Everything that must follow a change of the collection's types (added, edited or removed), in one place.
void typyZmeneny(CColStrav& types);

// The question put before a save would overwrite a definition file that someone else changed since the program
// read it: Ano overwrites it with the types as the editor holds them, Ne leaves it as it is.
QString otazkaPrepsani(const std::filesystem::path& file);

} // namespace VoucherTypeEditor
} // namespace trv
