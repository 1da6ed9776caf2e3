#include "mainwindow/ReceiptJournal.h"

#include "core/AppState.h"
#include "core/Booking.h"
#include "core/CColStrav.h"
#include "core/ReceiptRecord.h"
#include "core/SavedReceiptKind.h"
#include "platform/Prompts.h"
#include "platform/TextFiles.h"

namespace trv {

ReceiptJournal::ReceiptJournal(AppState& state, Prompts& prompts) : m_state(state), m_prompts(prompts) {}

Status ReceiptJournal::begin(Receipt receipt) {
    closeFile();
    m_file.clear();
    m_openPackage = false;
    m_recorded = false;
    m_running = false;
    if (Status kept = keepKind(receipt); !kept.ok()) {
        m_receipt = Receipt();
        return kept;
    }
    m_receipt = std::move(receipt);
    m_running = true;
    const std::filesystem::path file = m_receipt.journalFile();
    if (file.empty())
        return Status::success();
    m_openPackage = m_receipt.doSouboruBaliku;
    const Status recorded = start(file, m_receipt.safeBag() ? ReceiptRecord::Kind::SafeBag : ReceiptRecord::Kind::DayFile,
                                  m_receipt.vytvorenNovy && !m_openPackage);
    if (recorded.ok())
        return recorded;
    // A receipt whose codes a crash would lose without a word does not run: what the start made goes again.
    closeFile();
    const Receipt refused = m_receipt;
    if (m_created && !m_openPackage && TextFiles::exists(file) && ReceiptRecord::codeCount(file) == 0) {
        (void)TextFiles::remove(file);
        if (!refused.soubor.empty() && !refused.safeBag() && !SavedReceiptKind::heldByPackages(refused.soubor))
            (void)SavedReceiptKind::removed(refused.soubor);
    }
    m_file.clear();
    m_running = false;
    m_receipt = Receipt();
    return Status::fail(QStringLiteral("Příjem do souboru %1 nelze zahájit: %2")
                            .arg(TextFiles::toQString(file), recorded.message()));
}

Status ReceiptJournal::keepKind(const Receipt& receipt) {
    // A safe bag's own file is read by nothing but the record's notice: its list keeps the kind as it is written.
    // A receipt without a file has no codes to value.
    if (receipt.soubor.empty() || receipt.safeBag())
        return Status::success();
    const Status kept = [&]() -> Status {
        // The packages of the package file beside it share the kept kind: it is theirs, and a receipt of another
        // kind would change their values or have its own codes valued by theirs.
        if (!SavedReceiptKind::heldByPackages(receipt.soubor))
            return SavedReceiptKind::keep(receipt.soubor, receipt.druh);
        const Result<DocumentKind> held = SavedReceiptKind::of(receipt.soubor);
        if (!held.ok())
            return Status(held.error());
        if (held.value() == receipt.druh)
            return Status::success();
        return Status::fail(QStringLiteral("Soubor balíčků %1 vedle něj obsahuje balíčky dokladu druhu %2 a sdílí s ním "
                                           "uložený druh dokladu.")
                                .arg(TextFiles::toQString(packageFileBeside(receipt.soubor)),
                                     textDruhuDokladu(held.value())));
    }();
    if (kept.ok())
        return kept;
    // The start made the file for this receipt alone: left empty, it would only block its name.
    if (receipt.vytvorenNovy && !receipt.doSouboruBaliku && TextFiles::exists(receipt.soubor) &&
        ReceiptRecord::codeCount(receipt.soubor) == 0)
        (void)TextFiles::remove(receipt.soubor);
    return Status::fail(QStringLiteral("Příjem do souboru %1 nelze zahájit: druh dokladu %2 nelze uložit vedle "
                                       "souboru.\r\n%3")
                            .arg(TextFiles::toQString(receipt.soubor), textDruhuDokladu(receipt.druh), kept.message()));
}

Status ReceiptJournal::start(const std::filesystem::path& file, ReceiptRecord::Kind kind, bool createdByStart) {
    closeFile();
    m_file = file;
    m_kind = kind;
    m_reported = false;
    m_afterCutShortSave = false;
    const bool existed = TextFiles::exists(file);
    QByteArray now;
    if (existed) {
        if (Result<QByteArray> bytes = TextFiles::readBytes(file); bytes.ok())
            now = bytes.value();
    }
    // Only a file the start made goes with a Storno: a file that was there, even an empty one, is put back.
    m_created = createdByStart || !existed;
    m_before = m_created ? QByteArray() : now;
    // An appended-to file whose last line has no line end would glue the first code to it: its text tells, not its
    // last byte (a UTF-16 file ends in a zero byte or in a byte that makes no unit).
    const DecodedText decoded = decodeText(now);
    m_needsBreak = !decoded.text.isEmpty() && !decoded.text.endsWith(u'\n');
    m_format = decoded.format;
    // Its codes are safe in the file, but its statement and exports come only with the save: a crash before it
    // must be told at the next start. A mode without a closing save (neither STD nor AUT) has nothing to take up:
    // its day file, written code by code, is the receipt's whole output, and a record another mode left stays for
    // that mode to tell. A safe-bag receipt's file is read by nothing but the record's notice.
    m_recorded = false;
    if (!noted())
        return Status::success();
    const std::filesystem::path folder = m_state.config.programFolder();
    // A receipt a crash cut short, taken up again: its file still holds what it read, and what the file was
    // before it first began is the record's, not what the file holds now.
    std::optional<ReceiptRecord::Entry> left;
    if (!now.isEmpty())
        left = ReceiptRecord::find(folder, file);
    Status recorded;
    bool written = false;
    if (left && !left->outputs.isEmpty() && !left->afterCutShortSave) {
        // Its save was cut short: the exports, statement and totals that save wrote hold what the file holds now,
        // and no discard removes an output of a save. So a discard puts the file back to this, not to what it was
        // before the receipt first began, and the cut-short save stays told.
        m_created = false;
        m_before = now;
        m_afterCutShortSave = true;
        recorded =
            ReceiptRecord::receiptStarted(folder, {file, kind, m_receipt, false, {}, left->outputs, true}, m_before);
        written = true;
    } else if (left && left->created) {
        const Result<QByteArray> earlier = ReceiptRecord::earlierBytes(*left);
        if (earlier.ok()) {
            m_created = *left->created;
            m_before = m_created ? QByteArray() : earlier.value();
            m_afterCutShortSave = left->afterCutShortSave;
            left->kind = kind;
            left->receipt = m_receipt;
            recorded = ReceiptRecord::put(folder, *left);
            written = true;
        } else {
            m_prompts.error(QStringLiteral("Co soubor %1 obsahoval před přerušeným příjmem, nelze zjistit: %2\r\n"
                                           "Zahození příjmu vrátí soubor do stavu při tomto zahájení.")
                                .arg(TextFiles::toQString(file), earlier.message()));
        }
    }
    if (!written) {
        ReceiptRecord::Entry entry{file, kind, m_receipt, m_created, {}, {}};
        // An earlier save of the receipt that did not end is still to be told, and what it wrote is kept.
        if (left)
            entry.outputs = left->outputs;
        m_afterCutShortSave = !entry.outputs.isEmpty() && !m_created;
        entry.afterCutShortSave = m_afterCutShortSave;
        recorded = ReceiptRecord::receiptStarted(folder, entry, m_before);
    }
    if (!recorded)
        return recorded;
    m_recorded = true;
    return Status::success();
}

bool ReceiptJournal::noted() const {
    return m_kind == ReceiptRecord::Kind::SafeBag || m_openPackage || m_receipt.konec != KonecPrijmu::Jiny;
}

void ReceiptJournal::balikZmenen() {
    if (!m_recorded)
        return;
    const std::filesystem::path folder = m_state.config.programFolder();
    std::optional<ReceiptRecord::Entry> entry = ReceiptRecord::find(folder, m_file);
    if (!entry)
        return;
    entry->receipt = m_receipt;
    if (const Status written = ReceiptRecord::put(folder, *entry); !written)
        m_prompts.error(written.message());
}

void ReceiptJournal::end() {
    stop(false);
    m_running = false;
    m_receipt = Receipt();
}

void ReceiptJournal::listWritten() {
    if (!active() || m_kind != ReceiptRecord::Kind::SafeBag)
        return;
    stop(true);
}

void ReceiptJournal::stop(bool forget) {
    const bool recorded = active() && m_recorded;
    const std::filesystem::path file = m_file;
    // A file of its own holds codes that are nowhere else: a safe-bag receipt's until its list is written, an open
    // package's until it is saved to the package file. Told again at the next start.
    const bool ownFile = m_kind == ReceiptRecord::Kind::SafeBag || m_openPackage;
    const bool keep = ownFile && !forget && ReceiptRecord::codeCount(file) > 0;
    closeFile();
    m_file.clear();
    m_before.clear();
    m_needsBreak = false;
    m_recorded = false;
    m_afterCutShortSave = false;
    m_kind = ReceiptRecord::Kind::DayFile;
    m_openPackage = false;
    // A record this receipt did not write (a receipt a crash left, not taken up; one another mode left) stays to
    // be told again.
    if (keep)
        return;
    // A file of its own holds nothing that is not elsewhere now (or nothing at all).
    if (ownFile && TextFiles::exists(file))
        if (const Status removed = TextFiles::remove(file); !removed)
            m_prompts.error(removed.message());
    if (!recorded)
        return;
    if (const Status removed = ReceiptRecord::ended(m_state.config.programFolder(), file); !removed)
        m_prompts.error(removed.message());
}

std::shared_ptr<CPolozka> ReceiptJournal::PridejKod(Booking& booking, const QString& kod, qint32 druh) {
    std::shared_ptr<CPolozka> item = booking.PridejKod(kod, druh, false);
    if (item)
        zapis(kod);
    return item;
}

void ReceiptJournal::zapis(const QString& kod) {
    if (!active())
        return;
    const QString line = m_needsBreak ? QStringLiteral("\r\n") + kod : kod;
    const Status written = appendLine(line);
    if (written.ok())
        m_needsBreak = false;
    report(written);
}

void ReceiptJournal::obnov(const CColStrav& types) {
    if (active())
        report(prepis(types));
}

Status ReceiptJournal::prepis(const CColStrav& types) {
    if (!active())
        return Status::success();
    // The rewrite replaces the file: the open one would be the old one.
    closeFile();
    // Lines the start could not book are the file's as much as the codes: they stay.
    const Status written = TextFiles::writeLines(m_file, m_receipt.nezauctovane + types.kodyVsechTypu(), m_format);
    if (written.ok())
        m_needsBreak = false;
    return written;
}

ReceiptRecord::Discard ReceiptJournal::zahozeni() const {
    ReceiptRecord::Discard discard;
    if (!active())
        return discard;
    discard.file = m_file;
    discard.fate = m_created ? ReceiptRecord::Discard::Fate::Removed : ReceiptRecord::Discard::Fate::PutBack;
    discard.codesBefore = ReceiptRecord::codes(m_before);
    discard.backToCutShortSave = m_afterCutShortSave;
    if (m_recorded)
        if (const auto entry = ReceiptRecord::find(m_state.config.programFolder(), m_file))
            discard.outputs = entry->outputs;
    return discard;
}

void ReceiptJournal::saveCutShort() {
    m_recorded = false;
}

Status ReceiptJournal::zahod() {
    if (!active())
        return Status::success();
    closeFile();
    Status restored = m_created ? (TextFiles::exists(m_file) ? TextFiles::remove(m_file) : Status::success())
                                : TextFiles::writeBytes(m_file, m_before);
    // The kind the start kept goes with the file it made, unless the packages beside it share it. Of an open
    // package's file the package file keeps it; a file put back keeps it, as the start found the file's codes of it.
    if (restored.ok() && m_created && !m_openPackage && !m_receipt.soubor.empty() && !m_receipt.safeBag() &&
        !SavedReceiptKind::heldByPackages(m_receipt.soubor))
        restored = SavedReceiptKind::removed(m_receipt.soubor);
    // The record goes only once the file is as it was: a file that could not be put back stays told. A cut-short
    // save stays told whatever: its outputs are still to be completed by a save of the receipt.
    if (!restored.ok() || m_afterCutShortSave)
        m_recorded = false;
    stop(true);
    return restored;
}

Status ReceiptJournal::appendLine(const QString& line) {
    const auto failed = [this](const QString& reason) {
        return Status::fail(
            QStringLiteral("Nelze připsat řádek do souboru %1: %2").arg(TextFiles::toQString(m_file), reason));
    };
    if (!m_out.isOpen()) {
        if (const auto reason = TextFiles::openForAppending(m_out, m_file))
            return failed(*reason);
    }
    // Added after what the file holds: without a byte-order mark, in the file's own encoding, before a byte of a
    // UTF-16 file that makes no whole unit.
    const Result<QByteArray> encoded = TextFiles::encode(m_file, line + QStringLiteral("\r\n"), m_format, false);
    if (!encoded.ok())
        return Status(encoded.error());
    if (const auto reason = TextFiles::appendTo(m_out, encoded.value(), m_format)) {
        closeFile();
        return failed(*reason);
    }
    return Status::success();
}

void ReceiptJournal::closeFile() {
    if (m_out.isOpen())
        m_out.close();
}

void ReceiptJournal::report(const Status& status) {
    if (status.ok()) {
        m_reported = false;
        return;
    }
    // Told once until a write succeeds again: the reader keeps going and the closing save writes the whole file.
    if (m_reported)
        return;
    m_reported = true;
    m_prompts.error(QStringLiteral("Průběžný zápis příjmu do souboru se nezdařil; příjem pokračuje a celý soubor "
                                   "se zapíše při uložení.\r\n") +
                    status.message());
}

} // namespace trv
