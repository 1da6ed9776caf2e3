#pragma once

#include "closing/ClosingHooks.h"
#include "closing/ReceiptSave.h"
#include "closing/StatementTally.h"
#include "platform/Result.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace trv {

struct AppState;
class CColStrav;
class Clock;
class Printer;
class Prompts;

// The work of the closing window over the receipt held in gColStrav and the day data file it was read into:
// NOREAD and repeated codes removed, the statement shown and printed, the receipt saved, exported for AS400 or
// left without saving.
class UkonceniPrijmu {
public:
    UkonceniPrijmu(AppState& state, Receipt& receipt, Prompts& prompts, const Clock& clock, Printer& printer,
                   ClosingHooks hooks);

    const Receipt& receiptInfo() const { return m_receipt; }
    // A new load: the day data file it closes, and no safe-bag list written yet.
    void setDenniSoubor(std::filesystem::path dayFile) {
        m_dayFile = std::move(dayFile);
        m_seznamSafeBag.reset();
    }

    // The entries of the company list.
    std::vector<CompanyEntry> polozkyVyberu() const;
    // The choice an entry of that list stands for.
    StatementChoice volba(int entryIndex) const;

    // Codes held by the receipt, NOREAD readings included.
    qint64 pocetKodu() const;
    // Readings of the NOREAD text in the receipt.
    qint64 pocetNoRead() const;
    // Removes the NOREAD readings (vyhodNoread) or the NOREAD readings and repeated codes, the first of equal codes
    // staying (vyhodNoreadPriNacteni); the status-bar text saying how many went. Nothing when [User] AutoDupl is
    // False in any letter case.
    std::optional<QString> vyhodNoread();
    std::optional<QString> vyhodNoreadPriNacteni();
    // What the two removal buttons tell the operator when that setting keeps them from removing anything.
    QString odstraneniVypnuto() const;
    // Package/week mode at load: the month's last package loses its NOREAD readings and repeated codes and its
    // sums go to the main window's status bar.
    void souctyBaliku();
    // The safe-bag list written at load in safe-bag mode: its file, or nothing after a reported failure (the
    // window closes).
    std::optional<std::filesystem::path> ulozSafeBag();
    // The safe-bag list this load wrote: it is the receipt saved, so the receipt's codes no longer change and
    // leaving the window loses nothing. Nothing before it is written and outside safe-bag mode.
    const std::optional<std::filesystem::path>& seznamSafeBag() const { return m_seznamSafeBag; }
    // What the window says of that list: on the buttons that would change the codes, on those that would save the
    // receipt again, on the save and print of customer mode (it prints only), and on the one that closes.
    QString kodyUlozenehoSeznamu() const;
    QString ulozenySeznamSeNeuklada() const;
    QString ulozenySeznamJenTisk() const;
    QString zavritUlozenySeznam() const;

    // The statement every load of the window draws: with product groups by group, else per company and nominal
    // value. An error when a code cannot be valued.
    Result<QString> vycetkaPriNacteni(const StatementChoice& choice) const;
    // The statement of a choice made in the window (the company list, the duplicate removal): per company and
    // nominal value, also with product groups.
    Result<QString> vycetka(const StatementChoice& choice) const;
    // Empties every type's codes.
    void smazObsah();
    // Prints the statement of the choice and tells the operator how it went.
    void tiskSouctu(const StatementChoice& choice);

    // The save; true when the receipt is saved and the window closes. Refused, and told, once the safe-bag list is
    // written: the list is the receipt saved, and its own file is gone.
    bool uloz();
    // Save and print of customer mode: saves (the window stays open meanwhile), then prints every company's
    // statement [User] PocetKopii times, `vybrano` showing each company as it is printed. True when the window
    // closes (the receipt was saved). Once the safe-bag list is written it only prints.
    bool ulozATiskni(const std::function<void(int entryIndex)>& vybrano);
    // The AS400 export: both files written, or an error (the receipt stays open) for chybaAS400. Refused once the
    // safe-bag list is written.
    Status exportAS400();
    // The operator's message for a failed AS400 export.
    QString chybaAS400(const Error& error) const;
    // Leaving without saving: deletes the day data file when this receipt created it (never a file it appended
    // to, never a read-only one, never with gNemazatSoubor), and steps the document number back.
    void storno();
    // The ways of leaving the receipt unsaved that the operator confirms first.
    enum class Odchod {
        Zavrit,      // Escape or the close box: the receipt keeps running with its codes
        Storno,      // the receipt is discarded
        SmazatObsah, // the receipt's codes are emptied
    };
    // True when the operator confirms, or when the receipt holds no code to lose. The box's default and its
    // Escape both answer the safe way: back to the closing window, codes kept. Before a Storno it counts the codes
    // the Storno throws away and says what becomes of the receipt's file.
    bool potvrdOdchod(Odchod odchod);
    // Every close of the window that ended the receipt.
    void zavreno();

private:
    // What building a printed statement came to: a document left open in the printer, nothing to print, or a
    // failure shown to the operator. Only a built document stays in the printer.
    enum class Sestaveni { Hotovo, Nic, Chyba };

    CColStrav& types() const;
    // The save, telling the main window when it stays noted as cut short.
    bool ulozit();
    // What a Storno does to the receipt's file, and how many of the receipt's codes it throws away.
    ReceiptRecord::Discard zahozeni() const;
    qint64 zahozenychKodu(const ReceiptRecord::Discard& discard) const;
    QString text(const char* key) const;
    std::optional<QString> odstran(bool alsoRepeats, const char* suffixKey);
    int pocetKopii() const;
    Sestaveni sestavTisk(const StatementChoice& choice);

    AppState& m_state;
    Receipt& m_receipt;
    Prompts& m_prompts;
    const Clock& m_clock;
    Printer& m_printer;
    ClosingHooks m_hooks;
    UlozeniPrijmu m_save;
    std::filesystem::path m_dayFile;
    std::optional<std::filesystem::path> m_seznamSafeBag;
};

// Removes the NOREAD readings of every type and, with alsoRepeats, every repeated code (the first of equal codes
// stays); the number of codes removed. Each type gets a new code collection.
qint64 odstranNoread(CColStrav& types, const QString& noRead, bool alsoRepeats);

} // namespace trv
