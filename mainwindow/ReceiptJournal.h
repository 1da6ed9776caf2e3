#pragma once

#include "core/Receipt.h"
#include "core/ReceiptRecord.h"
#include "platform/Result.h"
#include "platform/TextCodec.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QString>

#include <filesystem>
#include <memory>

namespace trv {

struct AppState;
class Booking;
class CColStrav;
class CPolozka;
class Prompts;

// The receipt's file on disk follows the receipt while it is read, so a crash or a power cut loses nothing
// that was booked: each code booked live (reader, manual entry, scanner, cheque entry, SM receipt start) is
// appended to the file and flushed as it is booked, and whenever codes leave memory (the check statement
// deletes one, a package is dropped or saved to the package file) the file is rewritten, whole and atomically,
// with the codes memory still holds. The closing save then replaces it in its final form as before. After a
// crash the operator takes the receipt up again with the receipt start's append mode.
//
// The file is the day data file (or Barcode.txt); in package mode it holds the codes of the open package. A
// safe-bag receipt, whose saved form is the list the closing window writes, has a file of its own until then; so
// has the open package of a receipt read into its package file, which holds only the packages saved to it.
//
// The journal carries the running receipt itself (Receipt): its start hands it over whole, the end of the receipt
// and the closing windows read it here, and the record of an unsaved receipt keeps it whole.
class ReceiptJournal {
public:
    ReceiptJournal(AppState& state, Prompts& prompts);

    // The receipt starts and runs until end(); its codes go to receipt.journalFile() (none for a receipt without a
    // file). A file its start made (Receipt::vytvorenNovy: a new day file, Barcode.txt emptied for it, a safe bag's
    // own file) goes with a Storno, as does a file that does not exist yet. Any other file is put back by a Storno
    // to what it holds now, an empty one to empty. A receipt the record tells of for the same file, taken up again
    // with the codes it read still in the file, keeps what the file was before that receipt first began; one whose
    // save the record tells was cut short keeps what that save left in the file, so that the file agrees with the
    // outputs the save wrote. A receipt ended by a save (STD, AUT) is noted whole in the record until end(); one of
    // any other mode writes no record and leaves the record as it is. A safe-bag receipt's file and an open
    // package's file are noted in every mode (nothing else ever holds their codes); what an open package's file
    // holds already (a crash left it) stays: the caller takes those codes up into the open package.
    //
    // The receipt's document kind is kept beside its file (SavedReceiptKind) before anything else, so that whatever
    // ends the receipt (a save, an export, the end of a mode without a save, a kill) leaves its codes with the kind
    // that values them: no end remembers it. A kind kept at the name by files that are gone goes. The packages of
    // a package file beside it share it: a receipt of another kind is refused, naming that file. When the kind
    // cannot be kept, nothing starts: the error names the file, and an empty file the start made goes.
    Status begin(Receipt receipt);
    // The receipt was saved or discarded: nothing more is written, and a day file's receipt leaves nothing
    // unfinished. A safe-bag receipt that read codes but whose list was not written stays told, with its file; so
    // does an open package's file that still holds codes. Emptied, either file goes.
    void end();
    // The closing window wrote the safe-bag receipt's list: its file and its record go.
    void listWritten();
    // The receipt's save ended with a write it waited for not confirmed (a wait on the database given up): the
    // save stays noted in ReceiptRecord, as after a kill, and the receipt's end leaves it to be told.
    void saveCutShort();
    // A receipt runs: from begin() to end(), also while its reader is lost.
    bool running() const { return m_running; }
    // The running receipt's file is written as codes are booked.
    bool active() const { return !m_file.empty(); }
    bool safeBag() const { return m_running && m_receipt.safeBag(); }
    const std::filesystem::path& file() const { return m_file; }
    // The running receipt; an empty one while none runs.
    Receipt& receipt() { return m_receipt; }
    const Receipt& receipt() const { return m_receipt; }
    // The receipt's packages changed (one was saved or dropped): the record keeps the package number and value.
    void balikZmenen();

    // The one call of every road that books a live code into the receipt: books it (Booking::PridejKod with
    // read kind `druh`) and, once booked, appends it to the receipt's file. Null when booking refused it (it
    // has told the operator why).
    std::shared_ptr<CPolozka> PridejKod(Booking& booking, const QString& kod, qint32 druh);
    // Appends one code that is already booked (package mode books before it values).
    void zapis(const QString& kod);
    // Codes left memory: the file becomes the codes `types` holds, after the lines of an appended file that its
    // start could not book (Receipt::nezauctovane), replaced whole in the format the file was read in.
    void obnov(const CColStrav& types);
    // The same rewrite, its failure given back rather than told as one of the running writes: for an end of the
    // receipt that writes its file whole (mode AUT's close).
    Status prepis(const CColStrav& types);

    // What a Storno of the receipt would do to its file.
    ReceiptRecord::Discard zahozeni() const;
    // Storno of the receipt: a file the receipt created is removed with the kind kept for it (unless packages beside
    // it share that kind), a file it appended to gets back what it held before the receipt first began. The journal ends and the receipt's record goes, but for a save of it that
    // was cut short: that stays told, since its outputs are still to be completed. An error names the file.
    Status zahod();

private:
    Status keepKind(const Receipt& receipt);
    Status start(const std::filesystem::path& file, ReceiptRecord::Kind kind, bool createdByStart);
    bool noted() const;
    // Ends the journal; with `forget`, also a safe-bag receipt's record.
    void stop(bool forget);
    void report(const Status& status);
    Status appendLine(const QString& line);
    void closeFile();


    AppState& m_state;
    Prompts& m_prompts;
    Receipt m_receipt;
    bool m_running = false;
    std::filesystem::path m_file;
    ReceiptRecord::Kind m_kind = ReceiptRecord::Kind::DayFile;
    // What a Storno puts back: the receipt created the file (it goes), or the bytes it held before.
    bool m_created = false;
    QByteArray m_before;
    // The record tells that a save of this receipt was cut short: m_before is what that save left in the file.
    bool m_afterCutShortSave = false;
    bool m_needsBreak = false;
    bool m_reported = false;
    bool m_recorded = false; // this receipt wrote its entry of the record of unfinished work
    bool m_openPackage = false; // the file is an open package's file of its own
    // Open for appending while the receipt runs; each line goes to the system at once (unbuffered), so a
    // killed program leaves it on disk.
    QFile m_out;
    // The file keeps the format it was read in (a UTF-8 file stays UTF-8): the lines its start could not book are
    // written back with their own bytes, and the codes added to them in the same encoding.
    TextFormat m_format;
};

} // namespace trv
