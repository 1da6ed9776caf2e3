/*
 * Holds voucher types in a vector with a parallel vector of case-folded keys, kept at the same
 * index by Add and Remove, both of which reset the recognition caches. Recognition lazily prepares
 * the types on first use and remembers the last whole-code result for the same code and switches.
 * Loading and saving go through TypeDefinitions, and the stamp each returns is kept so
 * typStravIniZmenen can compare the file's bytes later. Deletion, sums and weights walk the types
 * and each type's Polozky.
 */
#include "core/CColStrav.h"

#include "core/AppState.h"
#include "core/CPolozka.h"
#include "core/Recognition.h"
#include "core/TypeDefinitions.h"
#include "platform/Conventions.h"
#include "platform/Prompts.h"

namespace trv {

namespace {

// Folding makes "ABC" and "abc" the same key; an empty key stays empty, which callers treat as no
// key.
QString foldKey(const QString& key)
{
    return key.toCaseFolded();
}

} // namespace

CColStrav::CColStrav(AppState& state, Prompts& prompts, const Clock& clock)
    : m_context(std::make_shared<VoucherContext>(VoucherContext{state, prompts, clock}))
{
}

std::filesystem::path CColStrav::duplicityLog() const
{
    return m_context->state.programFolder / "Duplicity.log";
}

Status CColStrav::Add(StravPtr type, const QString& key)
{
    const QString folded = foldKey(key);
    // An empty key skips the duplicate check, so any number of keyless types can be added; their
    // empty entries never match because Item and Remove by key refuse an empty key.
    if (!folded.isEmpty()) {
        for (const QString& k : m_keys) {
            if (k == folded)
                return Status::fail(QStringLiteral("Typ stravenky s klíčem %1 už v seznamu je.").arg(key));
        }
    }
    // A type that already has a context keeps it; only an unbound type is tied to this collection.
    if (!type->context())
        type->setContext(m_context);
    m_types.push_back(std::move(type));
    m_keys.push_back(folded);
    // Dropping the prepared types makes the next recognition see the appended type.
    PripravRozpoznani();
    return Status::success();
}

CColStrav::StravPtr CColStrav::Item(qint64 index) const
{
    // Positions are 1-based: with 3 types, 1 to 3 are valid and 0 or 4 gives null.
    if (index < 1 || index > static_cast<qint64>(m_types.size()))
        return nullptr;
    return m_types[static_cast<size_t>(index - 1)];
}

CColStrav::StravPtr CColStrav::Item(const QString& key) const
{
    const QString folded = foldKey(key);
    if (folded.isEmpty())
        return nullptr;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == folded)
            return m_types[i];
    }
    return nullptr;
}

bool CColStrav::Remove(qint64 index)
{
    if (index < 1 || index > static_cast<qint64>(m_types.size()))
        return false;
    // The same offset is erased from both vectors, so key i keeps belonging to type i.
    const auto at = static_cast<std::ptrdiff_t>(index - 1);
    m_types.erase(m_types.begin() + at);
    m_keys.erase(m_keys.begin() + at);
    PripravRozpoznani();
    return true;
}

bool CColStrav::Remove(const QString& key)
{
    const QString folded = foldKey(key);
    if (folded.isEmpty())
        return false;
    for (size_t i = 0; i < m_keys.size(); ++i) {
        if (m_keys[i] == folded)
            return Remove(static_cast<qint64>(i) + 1);
    }
    return false;
}

bool CColStrav::ExistDelka(qint64 l) const
{
    // An empty code is passed so only the length decides.
    const auto found = NajdiDelku(l, QString());
    return found.ok() && found.value() != nullptr;
}

bool CColStrav::CheckCBANumber(qint64 num)
{
    return trv::CheckCBANumber(num);
}

void CColStrav::PripravRozpoznani()
{
    // Prepared again at the next recognition: a load adds types one by one.
    m_prepared.reset();
    // The remembered type may be one just removed, so the whole-code cache goes too.
    m_last.reset();
}

const Recognition::PreparedTypes& CColStrav::prepared() const
{
    // Built from m_types on the first call after a reset; the members are mutable so const lookups
    // can build it.
    if (!m_prepared)
        m_prepared.emplace(m_types);
    return *m_prepared;
}

Result<CColStrav::StravPtr> CColStrav::NajdiDelku(qint64 l, const QString& s) const
{
    return Recognition::najdiDelku(prepared(), m_context->state.sw, l, s);
}

CColStrav::StravPtr CColStrav::NajdiDelkuKod(const QString& s) const
{
    const AppState& state = m_context->state;
    // A hit needs the same code, NOREAD text and all three switches; a null result is remembered
    // and returned the same way.
    if (m_last && m_last->code == s && m_last->noRead == state.gNoRead && m_last->cba == state.sw.gFCBA &&
        m_last->euro == state.sw.gFEuro && m_last->lastFirst == state.sw.gFZakaznik)
        return m_last->type;
    auto type = Recognition::najdiDelkuKod(prepared(), state.sw, state.gNoRead, s);
    m_last = LastRecognition{s, state.gNoRead, state.sw.gFCBA, state.sw.gFEuro, state.sw.gFZakaznik, type};
    return type;
}

qint32 CColStrav::Najdi2Delku(qint64 l) const
{
    for (const auto& t : m_types) {
        if (t->Delka == l)
            return t->Delka2;
    }
    return 0;
}

CColStrav::StravPtr CColStrav::NajdiNazev(const QString& name) const
{
    for (const auto& t : m_types) {
        if (t->Nazev == name)
            return t;
    }
    return nullptr;
}

Result<CColStrav::StravPtr> CColStrav::NajdiTypKodu(const QString& s) const
{
    // Checked before the recognition switch, so NOREAD never reaches a recogniser; an empty
    // collection gives null.
    if (s == m_context->state.gNoRead)
        return m_types.empty() ? nullptr : m_types.front(); // failed reads are always booked to the first type
    if (m_context->state.sw.gFRozpoznaniKodem)
        return NajdiDelkuKod(s);
    // The code's length picks the types, e.g. a 13-character code asks for types of length 13.
    return NajdiDelku(s.size(), s);
}

CColStrav CColStrav::definiceBezKodu() const
{
    // The copy gets a context object of its own sharing state, prompts and clock, so setting its
    // document kind leaves this collection's alone.
    CColStrav copy(m_context->state, m_context->prompts, m_context->clock);
    // Valued as this collection values: by the same document kind.
    copy.m_context->druh = m_context->druh;
    for (const auto& t : m_types)
        copy.m_types.push_back(t->definiceBezKodu());
    // Keys stay valid because the copied types sit at the same positions.
    copy.m_keys = m_keys;
    // Each copied type is bound to the copy's context, so it values codes by the copy's document
    // kind.
    for (const auto& t : copy.m_types)
        t->setContext(copy.m_context);
    return copy;
}

std::filesystem::path CColStrav::typStravIni() const
{
    return souborProgramu(m_context->state.programFolder, QStringLiteral("TypStrav.ini"));
}

std::filesystem::path CColStrav::typStravGroupIni() const
{
    return souborProgramu(m_context->state.programFolder, QStringLiteral("TypStravGroup.ini"));
}

Status CColStrav::NactiINI()
{
    // The stamp is recorded only when the load succeeds; a failure leaves the earlier stamp in
    // place.
    return zapamatuj(typStravIni(), TypeDefinitions::load(*this, typStravIni(), TypeDefinitions::FileKind::Types));
}

Status CColStrav::NactiINIGroup()
{
    return zapamatuj(typStravGroupIni(),
                     TypeDefinitions::load(*this, typStravGroupIni(), TypeDefinitions::FileKind::Groups));
}

Status CColStrav::UlozINI()
{
    return zapamatuj(typStravIni(), TypeDefinitions::save(*this, typStravIni(), TypeDefinitions::FileKind::Types));
}

Status CColStrav::UlozINIGroup()
{
    return zapamatuj(typStravGroupIni(),
                     TypeDefinitions::save(*this, typStravGroupIni(), TypeDefinitions::FileKind::Groups));
}

// Only one stamp is kept, so loading or saving the group file replaces the TypStrav.ini stamp.
Status CColStrav::zapamatuj(const std::filesystem::path& file, const Result<QByteArray>& stamp)
{
    if (!stamp.ok())
        return stamp.error();
    m_stamp = FileStamp{file, stamp.value()};
    return Status::success();
}

Result<bool> CColStrav::typStravIniZmenen() const
{
    const std::filesystem::path file = typStravIni();
    // False when nothing was recorded or the last record is for another file, such as
    // TypStravGroup.ini.
    if (!m_stamp || m_stamp->file != file)
        return false;
    const Result<QByteArray> now = TypeDefinitions::stamp(file);
    if (!now.ok())
        return now.error();
    // Any byte difference from the recorded stamp counts as a change.
    return now.value() != m_stamp->stamp;
}

bool CColStrav::SmazStravenku(const QString& kod)
{
    // Uses whole-code recognition whatever gFRozpoznaniKodem says.
    const auto t = NajdiDelkuKod(kod);
    if (!t) {
        m_context->prompts.message(QStringLiteral(" Stravenka nebyla rozpoznána!"), Prompts::Buttons::Ok,
                                   Prompts::Icon::Critical);
        return false;
    }
    return t->Polozky->Smaz(kod);
}

Result<bool> CColStrav::SmazNominal(const QString& nominal, const QString& typeName)
{
    const Currency value = valCurrency(nominal);
    const QString& noRead = m_context->state.gNoRead;
    bool removed = false;
    for (const auto& t : m_types) {
        if (t->Nazev != typeName)
            continue;
        // A copy: the codes are removed while the type's collection is walked.
        const std::vector<CColPolozky::Ptr> codes(t->Polozky->begin(), t->Polozky->end());
        for (const auto& code : codes) {
            if (code->Kod == noRead)
                continue; // a failed read has no value to match
            const auto worth = code->DejHodnotu();
            // An error valuing any code stops the walk; codes already removed stay removed.
            if (!worth.ok())
                return worth.error();
            // Smaz runs only for a matching value; once any removal succeeds the result stays
            // true.
            if (worth.value() == value && t->Polozky->Smaz(code->Kod))
                removed = true;
        }
    }
    return removed;
}

Result<bool> CColStrav::SmazJedenNominal(const QString& nominal, const QString& typeName)
{
    const Currency value = valCurrency(nominal);
    const QString& noRead = m_context->state.gNoRead;
    for (const auto& t : m_types) {
        if (t->Nazev != typeName)
            continue;
        // The live collection is walked here because the function returns right after the one
        // removal.
        for (const auto& code : *t->Polozky) {
            if (code->Kod == noRead)
                continue;
            const auto worth = code->DejHodnotu();
            if (!worth.ok())
                return worth.error();
            if (worth.value() == value) {
                // The code is copied first, so Smaz is not given a reference into the item it
                // removes.
                const QString kod = code->Kod;
                return t->Polozky->Smaz(kod);
            }
        }
    }
    return false;
}

QStringList CColStrav::kodyVsechTypu() const
{
    QStringList codes;
    proKazdyKod([&codes](const QString& code) { codes.append(code); });
    return codes;
}

void CColStrav::proKazdyKod(const std::function<void(const QString&)>& code) const
{
    for (const auto& type : m_types) {
        // Types without a code collection and null items are skipped.
        if (!type->Polozky)
            continue;
        for (const auto& item : *type->Polozky)
            if (item)
                code(item->Kod);
    }
}

Status CColStrav::nactiSouctyStravenek()
{
    for (const auto& t : m_types) {
        const auto sum = t->nactiSoucetStravenek();
        if (!sum.ok())
            return sum.error();
    }
    return Status::success();
}

QString CColStrav::GetStrSum() const
{
    QString text;
    for (const auto& t : m_types) {
        const QString name = t->Nazev.trimmed();
        // Only the first word is shown, e.g. "Ticket Restaurant" shows as "Ticket"; a name with no
        // space is used whole.
        const qsizetype space = name.indexOf(u' ');
        text += QStringLiteral("    ") + (space < 0 ? name : name.left(space)) + QStringLiteral(" = ") +
                formatNumber(t->sumaStravenek, u"########0.00");
    }
    return text;
}

std::optional<Currency> CColStrav::vahaKodu() const
{
    // Starts from zero; the loop stops at the first nullopt, which is then returned.
    std::optional<Currency> weight = Currency();
    for (auto it = m_types.cbegin(); it != m_types.cend() && weight; ++it) {
        const std::optional<Currency> type = (*it)->vahaKodu();
        // Both branches yield an optional, so a type past the range or an overflowing sum turns
        // the weight into nullopt.
        weight = type ? weight->plus(*type) : std::nullopt;
    }
    return weight;
}

std::optional<Currency> CColStrav::vahaKodu(const QStringList& lines) const
{
    const QString& noRead = m_context->state.gNoRead;
    std::optional<Currency> weight = Currency();
    for (auto it = lines.cbegin(); it != lines.cend() && weight; ++it) {
        if (it->trimmed().isEmpty() || *it == noRead)
            continue;
        const auto type = NajdiTypKodu(*it);
        // Recognition errors and unrecognised lines are skipped rather than failing the whole
        // list.
        if (!type.ok() || !type.value())
            continue;
        // A temporary item is valued silently, so a code missing from a value table raises no
        // message here.
        CPolozka code;
        code.Kod = *it;
        code.setTypS(type.value());
        // A failed valuation adds nothing; abs counts a negative value by its size, e.g. -12.50
        // adds 12.50.
        if (const auto value = code.DejHodnotu(CPolozka::Report::Silent); value.ok())
            weight = weight->plus(value.value().abs());
    }
    return weight;
}

} // namespace trv
