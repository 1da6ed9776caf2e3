/*
 * Answers writers of receipt files whether they may change them. A fixed table gives each writer
 * its change and what it does to an unsaved receipt's file. refusal first matches the files
 * against the running receipt's files, fetched through a callback at each call. Only for a writer
 * whose rule refuses does it then consult the record of unsaved receipts in the program folder.
 * endingUnsaved ends a record entry before a file change and restores it when the change fails but
 * leaves the file in place.
 */
#include "core/ReceiptFileGuard.h"

#include "core/AppState.h"
#include "core/ReceiptFileSet.h"
#include "platform/TextFiles.h"

#include <algorithm>
#include <utility>

namespace fs = std::filesystem;

namespace trv {

namespace {

// Gives the Czech infinitive used in the refusal messages. Rewrite falls out of the switch to the
// final return.
QString verb(ReceiptFileGuard::Change change) {
    switch (change) {
    case ReceiptFileGuard::Change::Delete:
        return QStringLiteral("smazat");
    case ReceiptFileGuard::Change::Rename:
        return QStringLiteral("přejmenovat");
    case ReceiptFileGuard::Change::Rewrite:
        break;
    }
    return QStringLiteral("přepsat");
}

// Shared by the refusal of a refusing writer and by goesWithText: it names the file and the count
// of its receipt's unsaved codes.
QString unsavedText(const ReceiptRecord::Entry& entry) {
    return QStringLiteral("Soubor %1 patří příjmu, který nebyl uložen (počet neuložených kódů: %2); program jej při "
                          "spuštění nabízí k dokončení.")
        .arg(TextFiles::toQString(entry.file))
        .arg(ReceiptRecord::receiptCodeCount(entry));
}

} // namespace

const std::vector<ReceiptFileGuard::Rule>& ReceiptFileGuard::writers() {
    using C = Change;
    using U = Unsaved;
    // Built once, on the first call. Each of the fifteen Writer values stands here exactly once,
    // and rule depends on that.
    static const std::vector<Rule> rules = {
        {Writer::DataFileDelete, C::Delete, U::Asks},
        {Writer::DataFileChangeSm, C::Rename, U::Keeps},
        {Writer::DataFileSaveAs, C::Rewrite, U::Asks},
        {Writer::DataFileEditor, C::Rewrite, U::Keeps},
        {Writer::DuplicateOutput, C::Rewrite, U::Asks},
        {Writer::CompanyExport, C::Rewrite, U::Refuses},
        {Writer::As400Export, C::Rewrite, U::Refuses},
        {Writer::TicketList, C::Rewrite, U::Refuses},
        {Writer::PeriodCompanyExport, C::Rewrite, U::Refuses},
        {Writer::IssuerLists, C::Rewrite, U::Refuses},
        {Writer::TescoExport, C::Rewrite, U::Refuses},
        {Writer::SmCountExport, C::Rewrite, U::Refuses},
        {Writer::MergedStatements, C::Rewrite, U::Refuses},
        {Writer::CbaBatch, C::Rewrite, U::Refuses},
        {Writer::AccountingExport, C::Rewrite, U::Refuses},
    };
    return rules;
}

const ReceiptFileGuard::Rule& ReceiptFileGuard::rule(Writer writer) {
    const auto& rules = writers();
    // The result of find_if is dereferenced unchecked, so a writer missing from the table would
    // read past its end.
    return *std::find_if(rules.begin(), rules.end(), [writer](const Rule& r) { return r.writer == writer; });
}

ReceiptFileGuard::ReceiptFileGuard(Running running, fs::path programFolder)
    : m_running(std::move(running)), m_programFolder(std::move(programFolder)) {}

// Takes the running-receipt callback and the program folder from the application state, so each
// check sees the receipt that runs at that moment.
ReceiptFileGuard::ReceiptFileGuard(const AppState& state)
    : ReceiptFileGuard(state.runningReceipt, state.config.programFolder()) {}

std::vector<fs::path> ReceiptFileGuard::filesOf(const Receipt& receipt) {
    std::vector<fs::path> files;
    // Empty paths are dropped. A path may still stand twice, such as journalFile equal to soubor
    // outside package-file reading, which only repeats a match.
    const auto add = [&files](const fs::path& file) {
        if (!file.empty())
            files.push_back(file);
    };
    add(receipt.soubor);
    add(receipt.journalFile());
    add(receipt.balik.soubor);
    // The companion files are named after soubor, so a receipt without a file has none.
    if (!receipt.soubor.empty()) {
        const ReceiptFileSet::Members set = ReceiptFileSet::of(receipt.soubor);
        add(set.statement);
        add(set.summary);
        add(set.packages);
        add(set.kind);
    }
    return files;
}

QString ReceiptFileGuard::refusal(Writer writer, const std::vector<fs::path>& files) const {
    const Rule& r = rule(writer);
    // A guard built without a callback, or with no receipt running, skips this check.
    if (const Receipt* running = m_running ? m_running() : nullptr) {
        const std::vector<fs::path> own = filesOf(*running);
        for (const fs::path& file : files) {
            for (const fs::path& owned : own) {
                if (!TextFiles::sameFile(file, owned))
                    continue;
                const fs::path& receiptFile = running->soubor;
                QString whose = QStringLiteral("běžícímu příjmu");
                // The receipt's own file is added only when the clash is on a companion, such as
                // its statement file.
                if (!TextFiles::sameFile(file, receiptFile))
                    whose += QStringLiteral(" do souboru ") + TextFiles::toQString(receiptFile);
                // A cash-desk start labels gSM as a cash desk. Every other start labels it as a
                // centre.
                if (!running->gSM.isEmpty())
                    whose += (running->start == Receipt::Start::CashDesk ? QStringLiteral(" (pokladna %1)")
                                                                         : QStringLiteral(" (středisko %1)"))
                                 .arg(running->gSM);
                return QStringLiteral("Soubor %1 patří %2: %3 jej nelze. Nejdříve příjem ukončete.")
                    .arg(TextFiles::toQString(file), whose, verb(r.change));
            }
        }
    }
    // Writers that ask or keep are not stopped by the record. Asking writers warn through question
    // and go through endingUnsaved instead.
    if (r.unsaved == Unsaved::Refuses) {
        for (const fs::path& file : files) {
            if (const auto entry = recorded(file)) {
                QString what = verb(r.change);
                // The verb opens a sentence here, so its first letter is raised.
                what[0] = what[0].toUpper();
                return unsavedText(*entry) +
                       QStringLiteral(" %1 jej nelze, dokud příjem není dokončen nebo zahozen.").arg(what);
            }
        }
    }
    return {};
}

Status ReceiptFileGuard::check(Writer writer, const fs::path& file) const {
    const QString why = refusal(writer, {file});
    return why.isEmpty() ? Status::success() : Status::fail(why);
}

std::optional<ReceiptRecord::Entry> ReceiptFileGuard::recorded(const fs::path& file) const {
    // The default guard has no folder, so it never consults a record.
    if (m_programFolder.empty())
        return std::nullopt;
    return ReceiptRecord::find(m_programFolder, file);
}

QString ReceiptFileGuard::goesWithText(const ReceiptRecord::Entry& entry) {
    return unsavedText(entry) + QStringLiteral(" Se souborem zanikne i tento neuložený příjem.");
}

QString ReceiptFileGuard::question(const fs::path& file, const QString& question) const {
    if (const auto entry = recorded(file))
        return goesWithText(*entry) + QStringLiteral("\r\n\r\n") + question;
    return question;
}

Status ReceiptFileGuard::endingUnsaved(const fs::path& file, const std::function<Status()>& change) const {
    const auto entry = recorded(file);
    if (!entry)
        return change();
    // Read before the entry is ended, so that it can be written back if the change fails.
    const auto earlier = ReceiptRecord::earlierBytes(*entry);
    // When the record cannot be updated, change never runs and the file keeps its receipt.
    if (const Status ended = ReceiptRecord::ended(m_programFolder, entry->file); !ended.ok())
        return Status::fail(
            QStringLiteral("Soubor %1 zůstal, jak byl: %2").arg(TextFiles::toQString(file), ended.message()));
    const Status changed = change();
    // A failed change that still removed the file leaves the entry ended, because the file no
    // longer holds the receipt.
    if (changed.ok() || !TextFiles::exists(file))
        return changed;
    // The file still holds the receipt: it stays told, with the copy of what its file held before it.
    const Status back =
        ReceiptRecord::receiptStarted(m_programFolder, *entry, earlier.ok() ? earlier.value() : QByteArray());
    if (back.ok())
        return changed;
    // Both failures are reported, the change's failure first.
    return Status::fail(changed.message() + QStringLiteral("\r\n") + back.message());
}

} // namespace trv
