#pragma once

#include "core/Receipt.h"
#include "core/ReceiptRecord.h"
#include "platform/Result.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace trv {

struct AppState;

// The receipts whose files no writer but their own may change. The running receipt's files are written by its
// journal and its save alone: every other writer of a file that the operator names (a typed name, a chosen folder)
// or that is named after a receipt asks this guard first, and a change to one of the running receipt's files is
// refused, naming the receipt; the operator ends the receipt first. A file the record of an unsaved receipt names
// is told at the next start: a writer that asks the operator first says that the unsaved receipt goes with the
// file, one that changes files without asking leaves it alone.
class ReceiptFileGuard {
public:
    // What a writer does to a file.
    enum class Change { Delete, Rename, Rewrite };
    // Every writer that asks the guard. The list is the guard's rules: each writer's change, and what it does to
    // the file of an unsaved receipt.
    enum class Writer {
        DataFileDelete,      // the data-file browser's "Smazat": the file with its statement file and summary
        DataFileChangeSm,    // the browser's change of SM: the file and its companions get the new name
        DataFileSaveAs,      // the browser's "Uložit jako": a copy under a typed name
        DataFileEditor,      // the editor's "Uložit": the file opened in it
        DuplicateOutput,     // the duplicate search's "Uložit do souboru": a typed name in the data folder
        CompanyExport,       // the closing save's export per company: the receipt's name in a company's folder
        As400Export,         // the closing window's AS400 file: the receipt's name in the AS400 folder
        TicketList,          // the ticket list of the period window ("Uložit stravenky jako...") and the deductions
        PeriodCompanyExport, // the period window's export per company: dates and the typed type in its folder
        IssuerLists,         // the period window's lists per issuer and the files of the issuer's form
        TescoExport,         // the period window's Tesco export: today's date in the data folder
        SmCountExport,       // the period window's counts and sums per SM: today's date in the export folder
        MergedStatements,    // the period window's merged statement file: the hand-over date in the data folder
        CbaBatch,            // the period window's CBA batch, named from the typed batch fields
        AccountingExport,    // the reports' accounting file (.uct)
    };
    // What a writer does to the file of an unsaved receipt.
    enum class Unsaved {
        Asks,    // it asks before it deletes or replaces the file: the question says that the receipt goes with it
        Keeps,   // the file stays the receipt's (an edit), or the record follows it (a change of SM)
        Refuses, // it replaces files without a question: the file is left to its receipt
    };
    struct Rule {
        Writer writer;
        Change change;
        Unsaved unsaved;
    };
    // Every writer, each once.
    static const std::vector<Rule>& writers();
    static const Rule& rule(Writer writer);

    // The running receipt; nullptr while none runs. Asked at each change: a receipt may start and end while a
    // window stays open.
    using Running = std::function<const Receipt*()>;

    // No receipt runs and no record is kept: nothing is guarded.
    ReceiptFileGuard() = default;
    ReceiptFileGuard(Running running, std::filesystem::path programFolder);
    // The guard of the program: the receipt the main window runs (AppState::runningReceipt) and the record in the
    // program folder.
    explicit ReceiptFileGuard(const AppState& state);

    // The files of a running receipt: its file, the file its codes are written to, its package file, and the
    // statement file, nominal summary, package file and kept document kind of its file's name.
    static std::vector<std::filesystem::path> filesOf(const Receipt& receipt);

    // Why `writer` may not change these files: a message naming the running receipt that one of them belongs to,
    // or, for a writer that does not ask, the unsaved receipt the record names for one of them; empty when it may.
    QString refusal(Writer writer, const std::vector<std::filesystem::path>& files) const;
    // The same for one file, as a status.
    Status check(Writer writer, const std::filesystem::path& file) const;

    // The entry of the unsaved receipt the record names for this file, if there is one.
    std::optional<ReceiptRecord::Entry> recorded(const std::filesystem::path& file) const;
    // The question's opening before a file with such an entry is deleted or replaced: its unsaved receipt goes with it.
    static QString goesWithText(const ReceiptRecord::Entry& entry);
    // The opening `question` gets when `file` holds an unsaved receipt (goesWithText); `question` itself otherwise.
    QString question(const std::filesystem::path& file, const QString& question) const;
    // Deletes or replaces `file` through `change`, which leaves the file as it was, or gone, when it fails. When the
    // record names an unsaved receipt of the file (the operator agreed that it goes with the file), its entry goes
    // first: a record that cannot be written leaves the file as it is, and a change that fails with the file still
    // there puts the entry back, so that the record never names a file that no longer holds its receipt.
    Status endingUnsaved(const std::filesystem::path& file, const std::function<Status()>& change) const;

    const std::filesystem::path& programFolder() const { return m_programFolder; }

private:
    Running m_running;
    std::filesystem::path m_programFolder;
};

} // namespace trv
