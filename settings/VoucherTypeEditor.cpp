/*
 * Converts a voucher type (CStrav) to and from the text boxes of its dialog, checks those texts
 * before they reach the type or its definition file, and guards deleting a type from the
 * collection. polozky() fills the boxes from a type and uloz() parses them back. Both, like
 * kopiruj(), walk the same kIntFields table for the six integer fields, so an integer field added
 * to the table is shown, parsed and copied at once. smaz() asks smazani() before it removes
 * anything, and typyZmeneny() must follow any change to the collection's types.
 */
#include "settings/VoucherTypeEditor.h"

#include "core/AppState.h"
#include "core/CColStrav.h"
#include "core/CStrav.h"
#include "platform/Conventions.h"
#include "platform/TextFiles.h"

#include <cmath>
#include <limits>

namespace trv::VoucherTypeEditor {

namespace {

// Ties one integer box of the dialog to its CStrav member and to the label an error message names;
// the member pointers let one loop handle all six fields.
struct IntField {
    QString StravPolozky::*box;
    qint32 CStrav::*member;
    const char* label;
};

const IntField kIntFields[] = {
    {&StravPolozky::delka, &CStrav::Delka, "Délka"},
    {&StravPolozky::delka2, &CStrav::Delka2, "Délka2"},
    {&StravPolozky::pozRok, &CStrav::PozRok, "Pozice roku"},
    {&StravPolozky::pozCastka, &CStrav::PozCastka, "Pozice částky"},
    {&StravPolozky::delkaCastka, &CStrav::DelkaCastka, "Délka částky"},
    {&StravPolozky::koef, &CStrav::KoefCastka, "Koeficient"},
};

// Builds the message for a box whose text does not parse, e.g. label "Délka", text "x" and
// expected "celé číslo".
QString invalid(const char* label, const QString& text, const char* expected) {
    return QStringLiteral("Pole „%1“ obsahuje „%2“, což není %3.")
        .arg(QString::fromUtf8(label), text, QString::fromUtf8(expected));
}

// A whole number in the 32-bit range; a fractional value is rounded half to even, as the dialog always did.
std::optional<qint32> toInt32(const QString& text) {
    const std::optional<double> n = toNumber(text);
    if (!n || !std::isfinite(*n))
        return std::nullopt;
    // nearbyint rounds in the default mode, to nearest with ties to even: "2.5" gives 2 and "3.5"
    // gives 4. The range test is made on the rounded double, so a text such as "3e9" is refused
    // rather than overflowing the cast.
    const double r = std::nearbyint(*n);
    if (r < std::numeric_limits<qint32>::min() || r > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(r);
}

} // namespace

StravPolozky polozky(const CStrav& t) {
    StravPolozky p;
    p.nazev = t.Nazev;
    for (const IntField& f : kIntFields)
        p.*(f.box) = QString::number(t.*(f.member));
    p.checkIL = t.CheckIL != 0;
    p.exportDat = t.Export != 0;
    p.pripona = t.Pripona;
    p.cesta = t.Cesta;
    p.expTyp = t.ExpTyp;
    p.provize = signedText(t.Provize);
    p.dph = signedText(t.DPH);
    return p;
}

StravPolozky novePolozky() {
    StravPolozky p;
    p.provize = signedText(0.0);
    p.dph = signedText(19.0);
    return p;
}

Status uloz(const StravPolozky& p, CStrav& t) {
    // A name of spaces only counts as empty, but the name stored is the untrimmed text.
    if (p.nazev.trimmed().isEmpty())
        return Status::fail(QStringLiteral("Pole „Název“ je prázdné; typ stravenky musí mít název."));
    // The definition file keeps one value per line.
    for (const QString* text : {&p.nazev, &p.pripona, &p.cesta, &p.expTyp}) {
        if (text->contains(u'\n') || text->contains(u'\r'))
            return Status::fail(QStringLiteral("Text „%1“ nesmí obsahovat konec řádku.").arg(text->simplified()));
    }
    // Parsed values wait here until every box, commission and VAT included, has passed, so an
    // error at any box leaves the type untouched.
    qint32 ints[std::size(kIntFields)];
    for (size_t i = 0; i < std::size(kIntFields); ++i) {
        const QString& text = p.*(kIntFields[i].box);
        const std::optional<qint32> v = toInt32(text);
        if (!v)
            return Status::fail(invalid(kIntFields[i].label, text, "celé číslo"));
        ints[i] = *v;
    }
    const std::optional<double> provize = toNumber(p.provize);
    if (!provize || !std::isfinite(*provize))
        return Status::fail(invalid("Provize", p.provize, "číslo"));
    const std::optional<double> dph = toNumber(p.dph);
    if (!dph || !std::isfinite(*dph))
        return Status::fail(invalid("DPH", p.dph, "číslo"));

    t.Nazev = p.nazev;
    for (size_t i = 0; i < std::size(kIntFields); ++i)
        t.*(kIntFields[i].member) = ints[i];
    t.CheckIL = p.checkIL ? 1 : 0;
    t.Export = p.exportDat ? 1 : 0;
    t.Pripona = p.pripona;
    t.Cesta = p.cesta;
    t.ExpTyp = p.expTyp;
    t.Provize = *provize;
    t.DPH = *dph;
    return Status::success();
}

std::optional<ChybnyZnak> chybnyZnak(const StravPolozky& p, const std::filesystem::path& definitionFile) {
    // The boxes written to the file as typed; the numbers are written as digits, which every encoding holds.
    const struct {
        QString StravPolozky::*box;
        const char* label;
    } texts[] = {{&StravPolozky::nazev, "Název"},
                 {&StravPolozky::pripona, "Přípona souboru"},
                 {&StravPolozky::cesta, "Cesta k souborům"},
                 {&StravPolozky::expTyp, "Typ exportu"}};
    // The encoding is read from the file once and used for all four boxes; the first box refused
    // ends the check.
    const TextEncoding encoding = TextFiles::formatOf(definitionFile).encoding;
    for (const auto& t : texts) {
        const QString refusal = TextFiles::boxRefusal(QStringLiteral("Pole „%1“").arg(QString::fromUtf8(t.label)),
                                                      p.*(t.box), definitionFile, encoding);
        if (!refusal.isEmpty())
            return ChybnyZnak{t.box, refusal};
    }
    return std::nullopt;
}

void kopiruj(const CStrav& from, CStrav& to) {
    to.Nazev = from.Nazev;
    for (const IntField& f : kIntFields)
        to.*(f.member) = from.*(f.member);
    to.CheckIL = from.CheckIL;
    to.Export = from.Export;
    to.Pripona = from.Pripona;
    to.Cesta = from.Cesta;
    to.ExpTyp = from.ExpTyp;
    to.Provize = from.Provize;
    to.DPH = from.DPH;
}

Status smazani(const CStrav& type, const AppState& state) {
    // A receipt counts as running only when the hook is set and returns an object. Codes are
    // counted only then, and a type with no Polozky counts as holding none.
    const bool runs = state.runningReceipt && state.runningReceipt() != nullptr;
    const qint32 held = runs && type.Polozky ? type.Polozky->count() : 0;
    if (held == 0)
        return Status::success();
    return Status::fail(QStringLiteral("Typ stravenek „%1“ nelze smazat: běžící příjem obsahuje jeho kódy (počet kódů: "
                                       "%2). Nejprve příjem ukončete, nebo tyto kódy smažte v kontrolní výčetce.")
                            .arg(type.Nazev)
                            .arg(held));
}

Result<bool> smaz(CColStrav& types, const std::shared_ptr<CStrav>& type, const AppState& state) {
    if (Status allowed = smazani(*type, state); !allowed)
        return Result<bool>::fail(allowed.message());
    const auto all = types.types();
    // Matched by pointer identity, not by name, so another type with the same name stays. Remove
    // takes a 1-based position: the third type (i = 2) is Remove(3).
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == type)
            return types.Remove(static_cast<qint64>(i) + 1);
    }
    return false;
}

void typyZmeneny(CColStrav& types) {
    // Recognition prepares names and lengths once; a type changed in place must be prepared again.
    types.PripravRozpoznani();
}

QString otazkaPrepsani(const std::filesystem::path& file) {
    return QStringLiteral("Soubor %1 byl od načtení typů stravenek změněn mimo program. Uložením typů z tohoto okna "
                          "se tyto změny ztratí.\n\nPřepsat soubor? (Ne = soubor zůstane, jak je; úpravy z tohoto "
                          "okna platí jen do ukončení programu.)")
        .arg(TextFiles::toQString(file));
}

} // namespace trv::VoucherTypeEditor
