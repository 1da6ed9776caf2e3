/*
 * UkonceniPrijmu carries out the closing window's work on the receipt held in state.gColStrav.
 * That work covers the statements, removing NOREAD readings, clearing every code, the question
 * before leaving, the save, the prints, the AS400 export and Storno. Saving goes through m_save,
 * which is built with the hooks' database wait window and writes m_dayFile. Once the safe-bag list
 * has been written, m_seznamSafeBag is set: saves and AS400 exports are refused from then on, and
 * the messages name the list. Effects on the main window go through ClosingHooks, each of which is
 * checked before it is called; Storno and the discard description fall back to local file handling
 * when their hook is missing.
 */
#include "closing/ClosingWindowLogic.h"

#include "closing/ClosingExports.h"
#include "closing/ClosingStatement.h"
#include "closing/PackageSums.h"
#include "closing/PrintJob.h"
#include "closing/PrintedStatement.h"
#include "closing/ProductGroupStatement.h"
#include "closing/ReceiptFiles.h"
#include "core/AppState.h"
#include "core/Booking.h"
#include "core/CColStrav.h"
#include "core/DocumentNumbering.h"
#include "core/ErrorText.h"
#include "core/ReceiptFileGuard.h"
#include "core/ReaderControl.h"
#include "core/SettingsLoader.h"
#include "platform/Clock.h"
#include "platform/Conventions.h"
#include "platform/Printer.h"
#include "platform/Prompts.h"
#include "platform/TextFiles.h"

namespace trv {

// Each type's Polozky is rebuilt into a new collection. With alsoRepeats each code is added under
// its own text as key, so equal codes share a key. The removed count is the count before minus the
// count kept: 10 codes with 2 NOREAD readings and 1 repeat keep 7 and count 3.
qint64 odstranNoread(CColStrav& types, const QString& noRead, bool alsoRepeats) {
    qint64 removed = 0;
    for (const auto& t : types) {
        removed += t->Polozky->count();
        auto kept = std::make_shared<CColPolozky>();
        for (const auto& code : *t->Polozky) {
            if (code->Kod != noRead)
                kept->Add(code, alsoRepeats ? code->Kod : QString());
        }
        removed -= kept->count();
        t->Polozky = std::move(kept);
    }
    return removed;
}

UkonceniPrijmu::UkonceniPrijmu(AppState& state, Receipt& receipt, Prompts& prompts, const Clock& clock,
                               Printer& printer, ClosingHooks hooks)
    : m_state(state), m_receipt(receipt), m_prompts(prompts), m_clock(clock), m_printer(printer),
      m_hooks(std::move(hooks)), m_save(state, receipt, prompts, clock, m_hooks.cekaniNaDatabazi) {}

CColStrav& UkonceniPrijmu::types() const {
    return *m_state.gColStrav;
}

QString UkonceniPrijmu::text(const char* key) const {
    return m_state.config.DejText(QStringLiteral("frmUkonceniPr"), QString::fromLatin1(key));
}

std::vector<CompanyEntry> UkonceniPrijmu::polozkyVyberu() const {
    return seznamSpolecnosti(types(), text("Vsechny"));
}

// An index out of range, or an entry whose itemData is 0, means all companies. Otherwise the
// entry's text and index become the choice.
StatementChoice UkonceniPrijmu::volba(int entryIndex) const {
    const auto entries = polozkyVyberu();
    if (entryIndex < 0 || entryIndex >= static_cast<int>(entries.size()) || entries[size_t(entryIndex)].itemData == 0)
        return StatementChoice::allCompanies();
    return StatementChoice::company(entries[size_t(entryIndex)].text, entryIndex);
}

qint64 UkonceniPrijmu::pocetKodu() const {
    qint64 n = 0;
    for (const auto& t : types())
        n += t->Polozky->count();
    return n;
}

// Without the hook, the fate is Removed only when the file is named and exists, gNemazatSoubor is
// not set, the receipt created the file, and the file is not read-only. Otherwise the Discard
// keeps its default fate.
ReceiptRecord::Discard UkonceniPrijmu::zahozeni() const {
    if (m_hooks.popisZahozeni)
        return m_hooks.popisZahozeni();
    ReceiptRecord::Discard discard;
    discard.file = m_dayFile;
    if (!m_dayFile.empty() && TextFiles::exists(m_dayFile) && !m_receipt.gNemazatSoubor &&
        m_receipt.vytvorenNovy && !jenProCteni(m_dayFile))
        discard.fate = ReceiptRecord::Discard::Fate::Removed;
    return discard;
}

qint64 UkonceniPrijmu::zahozenychKodu(const ReceiptRecord::Discard& discard) const {
    // The codes the file held before the receipt come back with it; every other code is lost.
    return ReceiptRecord::codesNotIn(types().kodyVsechTypu(), discard.codesBefore);
}

// Returns true when the window may go on. When no code would be lost, it returns at once without
// asking.
bool UkonceniPrijmu::potvrdOdchod(Odchod odchod) {
    QString what;
    qint64 kody = 0;
    if (odchod == Odchod::Storno) {
        const ReceiptRecord::Discard discard = zahozeni();
        kody = zahozenychKodu(discard);
        using Fate = ReceiptRecord::Discard::Fate;
        // A Storno back to a cut-short save is described before any file fate, with the saved file
        // and the outputs it produced.
        if (discard.backToCutShortSave) {
            // One account of it: what the cut-short save wrote stays, the file included, so they agree.
            what = text("ZahodPoUlozeni") + TextFiles::toQString(discard.file) + QStringLiteral("\r\n") +
                   text("ZahodVystupy") + discard.outputs.join(QStringLiteral(", ")) + QStringLiteral(".");
        } else if (!discard.file.empty()) {
            // A file that held no code before the receipt stays, empty again: not removed.
            what = text(discard.fate == Fate::Removed   ? "ZahodSmaze"
                        : discard.fate == Fate::PutBack ? (discard.codesBefore.isEmpty() ? "ZahodVratiPrazdny"
                                                                                         : "ZahodVrati")
                                                        : "ZahodPonecha") +
                   TextFiles::toQString(discard.file);
        }
    } else {
        // Closing and clearing count every code, NOREAD readings included.
        kody = pocetKodu();
        what = text(odchod == Odchod::Zavrit ? "DotazZavrit" : "DotazSmazObs");
    }
    if (kody == 0)
        return true;
    const char* back = odchod == Odchod::Zavrit   ? "ZpetZavrit"
                       : odchod == Odchod::Storno ? "ZpetStorno"
                                                  : "ZpetSmazObs";
    // The message box makes its first button the default and answers Cancel to Escape: the question is put
    // so that "Ano" and "Storno" are the safe answers and only "Ne" goes on.
    QString question = text("NeulozenoKodu") + QString::number(kody) + QStringLiteral("\r\n");
    if (!what.isEmpty())
        question += what + QStringLiteral("\r\n");
    question += QStringLiteral("\r\n") + text(back);
    // Only No lets the exit go on; Yes, Cancel and Escape keep the window open.
    return m_prompts.message(question, Prompts::Buttons::YesNoCancel, Prompts::Icon::Exclamation) ==
           Prompts::Answer::No;
}

qint64 UkonceniPrijmu::pocetNoRead() const {
    qint64 n = 0;
    for (const auto& t : types()) {
        for (const auto& code : *t->Polozky) {
            if (code->Kod == m_state.gNoRead)
                ++n;
        }
    }
    return n;
}

// For example, 3 removed readings give the Odstran text, then "3", then the suffix text. An
// AutoDupl of "false" in any case gives no text and removes nothing.
std::optional<QString> UkonceniPrijmu::odstran(bool alsoRepeats, const char* suffixKey) {
    if (m_state.gAutoDupl.toUpper() == QLatin1String("FALSE"))
        return std::nullopt;
    const qint64 removed = odstranNoread(types(), m_state.gNoRead, alsoRepeats);
    return text("Odstran") + QString::number(removed) + text(suffixKey);
}

// This keeps repeated codes and drops only NOREAD readings; the load-time variant below drops
// repeats as well.
std::optional<QString> UkonceniPrijmu::vyhodNoread() {
    return odstran(false, "PolNOREAD");
}

std::optional<QString> UkonceniPrijmu::vyhodNoreadPriNacteni() {
    return odstran(true, "DuplPol");
}

QString UkonceniPrijmu::odstraneniVypnuto() const {
    return text("OdstraneniVypnuto");
}

void UkonceniPrijmu::souctyBaliku() {
    trv::souctyBaliku(m_state, m_prompts, m_hooks);
}

// The hook runs only after the list has been written. From then on m_seznamSafeBag makes uloz and
// exportAS400 refuse.
std::optional<std::filesystem::path> UkonceniPrijmu::ulozSafeBag() {
    const std::optional<std::filesystem::path> list = m_save.ulozSafeBag();
    if (!list)
        return std::nullopt;
    // The list is the receipt's saved form: what kept its codes until now is no longer needed.
    if (m_hooks.seznamSafeBagZapsan)
        m_hooks.seznamSafeBagZapsan();
    m_seznamSafeBag = list;
    return list;
}

// Without a list the message carries an empty path between its two texts.
QString UkonceniPrijmu::kodyUlozenehoSeznamu() const {
    return text("UlozenSeznamem") + TextFiles::toQString(m_seznamSafeBag.value_or(std::filesystem::path())) +
           text("KodyNelzeMenit");
}

QString UkonceniPrijmu::ulozenySeznamSeNeuklada() const {
    return text("UlozenSeznamem") + TextFiles::toQString(m_seznamSafeBag.value_or(std::filesystem::path())) +
           text("UzNeukladat");
}

QString UkonceniPrijmu::ulozenySeznamJenTisk() const {
    return text("UlozenSeznamem") + TextFiles::toQString(m_seznamSafeBag.value_or(std::filesystem::path())) +
           text("JenTisk");
}

QString UkonceniPrijmu::zavritUlozenySeznam() const {
    return text("ZavritUlozeny") + text("UlozenSeznamem") +
           TextFiles::toQString(m_seznamSafeBag.value_or(std::filesystem::path())) + QStringLiteral(".");
}

// In product-group mode the group statement is shown, with an empty type name standing for all
// companies.
Result<QString> UkonceniPrijmu::vycetkaPriNacteni(const StatementChoice& choice) const {
    if (m_state.sw.gFSkupiny) {
        auto groups = sectiSkupiny(m_state, m_prompts, m_clock, types(), choice.all ? QString() : choice.typeName,
                                   m_hooks.obdobiBaliky, m_hooks.logujChybu);
        if (!groups.ok())
            return groups.error();
        return zobrazVycetkuSkupin(m_state, groups.value());
    }
    return vycetka(choice);
}

Result<QString> UkonceniPrijmu::vycetka(const StatementChoice& choice) const {
    return zobrazVycetku(m_state, types(), m_receipt.zakaznik, choice);
}

// The buffer is cleared through Booking with a reader control that does nothing.
void UkonceniPrijmu::smazObsah() {
    NullReaderControl noReader;
    Booking(m_state, types(), m_prompts, noReader).VymazBuf();
}

// Hotovo leaves the document open for dokonciTisk. Nic and Chyba kill it, and only Chyba tells the
// operator.
UkonceniPrijmu::Sestaveni UkonceniPrijmu::sestavTisk(const StatementChoice& choice) {
    const auto printed = tiskniVycetku(m_printer, m_state, types(), m_receipt, choice, m_clock.today());
    if (printed.ok() && printed.value())
        return Sestaveni::Hotovo;
    m_printer.killDoc();
    if (printed.ok())
        return Sestaveni::Nic;
    m_prompts.error(text("ChybaTisku") + QStringLiteral("\r\n") + printed.message());
    return Sestaveni::Chyba;
}

void UkonceniPrijmu::tiskSouctu(const StatementChoice& choice) {
    // The group print's own result is not checked: dokonciTisk runs after it in every case.
    if (m_state.sw.gFSkupiny) {
        // By product group: the product named by the company shown at the moment of printing.
        auto groups = sectiSkupiny(m_state, m_prompts, m_clock, types(), choice.all ? QString() : choice.typeName,
                                   m_hooks.obdobiBaliky, m_hooks.logujChybu);
        if (!groups.ok()) {
            m_prompts.error(text("ChybaTisku") + QStringLiteral("\r\n") + groups.message());
            return;
        }
        tiskniVycetkuSkupin(m_printer, m_state, groups.value(), m_clock.today());
    } else if (sestavTisk(choice) != Sestaveni::Hotovo) {
        return;
    }
    const auto outcome = dokonciTisk(m_printer, 1, m_state.config, m_prompts, QStringLiteral("frmUkonceniPr"));
    // The success message is shown only for printer output outside customer mode, and uses the
    // EURO text when product groups and euro are both on.
    if (outcome && outcome->pdfFile.empty() && !m_state.sw.gFZakaznik)
        m_prompts.info(text(m_state.sw.gFSkupiny && m_state.sw.gFEuro ? "ProbTiskSoucEURO" : "ProbTiskSouc"));
}

bool UkonceniPrijmu::uloz() {
    // The receipt's file is gone with the list written: a save would write it again, and its exports, named after it.
    if (m_seznamSafeBag) {
        m_prompts.error(ulozenySeznamSeNeuklada());
        return false;
    }
    return ulozit();
}

bool UkonceniPrijmu::ulozit() {
    const bool saved = m_save.uloz(m_dayFile);
    // The cut-short hook runs only after a save that reported success yet left a write
    // unconfirmed.
    if (saved && m_save.nedokonceno() && m_hooks.ulozeniNedokonceno)
        m_hooks.ulozeniNedokonceno();
    return saved;
}

int UkonceniPrijmu::pocetKopii() const {
    const QString value =
        m_state.config.CtiKonfig(QStringLiteral("User"), QStringLiteral("PocetKopii"), QStringLiteral("1"));
    // PocetKopii defaults to "1", and a negative value becomes 0, so "-2" gives 0 and "3" gives 3.
    return static_cast<int>(std::max<qint64>(0, static_cast<qint64>(val(value))));
}

bool UkonceniPrijmu::ulozATiskni(const std::function<void(int entryIndex)>& vybrano) {
    const int copies = pocetKopii();
    // When a list has already been written it stands as the saved form, and only printing follows.
    // A failed save returns false with nothing printed.
    if (!m_seznamSafeBag && !ulozit())
        return false;
    const bool single = types().count() == 1;
    bool allSent = true;
    // A single type prints the all-companies statement as entry 0; with several types each company
    // is printed as its own entry, starting at 1.
    int entry = single ? 0 : 1;
    for (const auto& t : types()) {
        const StatementChoice choice =
            single ? StatementChoice::allCompanies() : StatementChoice::company(t->Nazev, entry);
        // vybrano is called for every type, even when there are zero copies and so nothing is
        // built.
        if (vybrano)
            vybrano(entry);
        ++entry;
        if (copies <= 0)
            continue;
        const Sestaveni built = sestavTisk(choice);
        if (built == Sestaveni::Chyba) {
            allSent = false;
            // A build error stops the remaining types, yet the call still returns true because the
            // save already happened.
            break;
        }
        if (built == Sestaveni::Nic)
            continue;
        const auto outcome = dokonciTisk(m_printer, copies, m_state.config, m_prompts, QStringLiteral("frmUkonceniPr"));
        if (!outcome) {
            allSent = false;
            break;
        }
        // Output into a PDF file suppresses the final success message.
        if (!outcome->pdfFile.empty())
            allSent = false;
    }
    if (allSent)
        m_prompts.info(text("ProbTiskSouc"));
    return true;
}

Status UkonceniPrijmu::exportAS400() {
    if (m_seznamSafeBag)
        return Status::fail(ulozenySeznamSeNeuklada());
    // The folder is taken first from gDirAS400, then from the configured AS400 path, then from the
    // data folder. A failure to read the data folder is returned.
    std::filesystem::path folder = m_state.gDirAS400;
    if (folder.empty())
        folder = DejCestuAS400(m_state.config);
    if (folder.empty()) {
        const auto data = DejCestuDat(m_state.config);
        if (!data.ok())
            return Status(data.error());
        folder = data.value();
    }
    return exportujAS400(m_dayFile, folder, types(), m_state.gNoRead, ReceiptFileGuard(m_state));
}

QString UkonceniPrijmu::chybaAS400(const Error& error) const {
    return text("ChybaAS400") + QStringLiteral("\r\n") +
           errorNumberAndDescription(error, QStringLiteral("Num"), QStringLiteral("descr"));
}

void UkonceniPrijmu::storno() {
    // The main window wrote the codes to the receipt's file as they were booked: it takes them out again,
    // removing a file this receipt created and putting an appended-to file back as it was.
    if (m_hooks.zahodSoubor) {
        if (Status discarded = m_hooks.zahodSoubor(); !discarded.ok())
            m_prompts.error(text("ChybaMazani") + QStringLiteral("\r\n") + discarded.message());
    } else if (zahozeni().fate == ReceiptRecord::Discard::Fate::Removed) {
        if (Status removed = TextFiles::remove(m_dayFile); !removed.ok())
            m_prompts.error(text("ChybaMazani") + QStringLiteral("\r\n") + removed.message());
    }
    // The document number is handed back after the file step, whatever that step's outcome was.
    // Each failure is shown, but neither stops the other.
    if (Status back = VratPosledniSoubor(m_state, m_receipt.druh); !back.ok())
        m_prompts.error(text("ChybaCislaDokladu") + QStringLiteral("\r\n") + back.message());
}

// The hook empties the main window's receipt box and file label; without it nothing happens.
void UkonceniPrijmu::zavreno() {
    if (m_hooks.vycistiPrijem)
        m_hooks.vycistiPrijem();
}

} // namespace trv
