/*
 * Refuses a browser change to any file of the running receipt, and words the question for a file
 * an unsaved receipt's record names. filesOf lists the running receipt's files, refusal compares
 * each given file with each of them through TextFiles::sameFile, and recorded looks the file up in
 * the record under the program folder.
 */
#include "datafiles/ReceiptFileGuard.h"

#include "datafiles/DataFileOps.h"
#include "platform/TextFiles.h"

#include <utility>

namespace fs = std::filesystem;

namespace trv {

namespace {

// The Czech verb that ends the refusal's sentence; Rewrite breaks out to the word after the
// switch.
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

} // namespace

ReceiptFileGuard::ReceiptFileGuard(Running running, fs::path programFolder)
    : m_running(std::move(running)), m_programFolder(std::move(programFolder)) {}

std::vector<fs::path> ReceiptFileGuard::filesOf(const Receipt& receipt) {
    std::vector<fs::path> files;
    // Empty paths are skipped, so a receipt with no journal or package file adds nothing for them.
    const auto add = [&files](const fs::path& file) {
        if (!file.empty())
            files.push_back(file);
    };
    add(receipt.soubor);
    add(receipt.journalFile());
    add(receipt.balik.soubor);
    // The statement twin, nominal summary and package file are derived from the receipt's file
    // name, so only when it has one.
    if (!receipt.soubor.empty()) {
        add(DataFileOps::statementTwin(receipt.soubor));
        // replace_extension changes its path in place, hence the copy: "150121_001_02_1.txt" gives
        // "150121_001_02_1.TXT".
        fs::path summary = receipt.soubor;
        add(summary.replace_extension(".TXT"));
        add(packageFileBeside(receipt.soubor));
    }
    return files;
}

QString ReceiptFileGuard::refusal(const std::vector<fs::path>& files, Change change) const {
    // With no Running function, or none running, nothing is refused.
    const Receipt* running = m_running ? m_running() : nullptr;
    if (running == nullptr)
        return {};
    const std::vector<fs::path> own = filesOf(*running);
    for (const fs::path& file : files) {
        for (const fs::path& owned : own) {
            if (!TextFiles::sameFile(file, owned))
                continue;
            const fs::path& receiptFile = running->soubor;
            QString whose = QStringLiteral("běžícímu příjmu");
            // The receipt's file is named only when the matched file is another of its files.
            if (!TextFiles::sameFile(file, receiptFile))
                whose += QStringLiteral(" do souboru ") + TextFiles::toQString(receiptFile);
            if (!running->gSM.isEmpty())
                whose += (running->start == Receipt::Start::CashDesk ? QStringLiteral(" (pokladna %1)")
                                                                     : QStringLiteral(" (středisko %1)"))
                             .arg(running->gSM);
            return QStringLiteral("Soubor %1 patří %2: %3 jej nelze. Nejdříve příjem ukončete.")
                .arg(TextFiles::toQString(file), whose, verb(change));
        }
    }
    return {};
}

std::optional<ReceiptRecord::Entry> ReceiptFileGuard::recorded(const fs::path& file) const {
    // A guard with no program folder keeps no record, so nothing is found.
    if (m_programFolder.empty())
        return std::nullopt;
    return ReceiptRecord::find(m_programFolder, file);
}

QString ReceiptFileGuard::goesWithText(const ReceiptRecord::Entry& entry) {
    return QStringLiteral("Soubor %1 patří příjmu, který nebyl uložen (počet neuložených kódů: %2); program jej při "
                          "spuštění nabízí k dokončení. Se souborem zanikne i tento neuložený příjem.")
        .arg(TextFiles::toQString(entry.file))
        .arg(ReceiptRecord::receiptCodeCount(entry));
}

} // namespace trv
