#pragma once

#include "platform/Result.h"
#include "summaries/StoredCodes.h"

#include <QDate>
#include <QString>

#include <memory>
#include <vector>

namespace trv {

struct AppState;
class Clock;
class CColStrav;
class Progress;
class Prompts;
class ReaderControl;

// What a period operation needs of the program around it.
struct PeriodServices {
    AppState& state;
    Prompts& prompts;
    const Clock& clock;
    ReaderControl& reader; // stopped when a stored code is not recognised
    // Told of every file a load reads (and of the codes a ticket list writes); a load the operator cancels
    // through it fails. None without a window.
    Progress* progress = nullptr;
};

// The voucher types of one run of a period output (a computation, a summary, a report per SM, an export), loaded
// from the definitions when the run starts, with the codes of its run held compactly beside them
// (codes->codes(i) are the codes of the type at position i + 1). They recognised and valued the run's codes, so
// they alone name its types, groups and columns and give their rates: the program's collection
// (AppState::gColStrav) may differ from the definitions (a type deleted in the editor and not saved), and a
// period output that took a name, a rate or a count from it would put one type's codes under another's name.
struct PeriodCollection {
    std::shared_ptr<CColStrav> types;
    std::shared_ptr<StoredCodes> codes;
    // The types of TypStrav.ini as the run loaded them: `types` themselves, or beside the group definitions of
    // customer switch 37 the product groups, group g being the g-th of them. Their number is also the number of
    // type columns the reports per SM sum into.
    std::shared_ptr<const CColStrav> typStrav;

    // The product groups, numbered 1 to pocetSkupin(), and the name group g is printed under.
    int pocetSkupin() const;
    QString nazevSkupiny(int g) const;
};

// A run's collection without codes: the types of TypStrav.ini, or with `groups` those of TypStravGroup.ini with
// the types of TypStrav.ini beside them as the groups. Errors: a definition file that cannot be loaded.
Result<PeriodCollection> nactiKolekciObdobi(AppState& state, Prompts& prompts, const Clock& clock, bool groups);

// The codes of the collection as code objects in their types' Polozky (Kod, reading kind 1, the file as
// dataFile, valued as the load valued it: CPolozka::setUlozenaHodnota), for operations written against the code
// collections (the per-company export). The types' earlier codes are replaced.
void naplnPolozky(const PeriodCollection& collection);

// The state of the period window that its operations and the reports per SM share: the period's collection
// `m_col`, whether a period has been loaded, the dates the last operation took and the period date of the
// exports; and the package collection of package mode, built by the computation. A period counts as loaded only
// when the operation that loaded it read every file: after a failed or cancelled load `m_chybaNacteni` says what
// failed, and nothing may be printed or exported from the half-loaded collection.
struct PeriodState {
    PeriodCollection m_col;
    bool m_obdobiNacteno = false;
    QString m_chybaNacteni;
    QDate m_datumOd;
    QDate m_datumDo;
    QString m_datumDek;
    PeriodCollection gColStrav2;
};

// One entry of a voucher-type combo box: item data 0 stands for all types (and for the only type when there is
// just one), the types follow with 1, 2, ...
struct TypeEntry {
    QString text;
    int itemData = 0;
};
// naplnCmbStrav / naplnTypyStrav: the all entry (text `allText`) unless the collection holds exactly one type,
// then the types in collection order.
std::vector<TypeEntry> typeEntries(const CColStrav& types, const QString& allText);

// The types a choice in the combo shows: all for item data 0, else every type of that name.
struct TypeChoice {
    bool all = true;
    QString name;
    bool shows(const QString& typeName) const { return all || typeName == name; }
};

// VypocitejPerioduDelvity: the end of the last completed half-month before `today` (the 15th of this month
// after the 15th, else the last day of the previous month).
QDate vypocitejPerioduDelvity(const QDate& today);

} // namespace trv
