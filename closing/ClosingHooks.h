#pragma once

#include "core/Receipt.h"
#include "core/ReceiptRecord.h"
#include "platform/Result.h"
#include "platform/TicketsDatabaseWork.h"

#include <QString>

#include <functional>
#include <utility>
#include <vector>

namespace trv {

// What the closing windows do to the main window and which neighbouring windows they open. A hook that is not
// set does nothing; a button whose window is not set stays disabled.
struct ClosingHooks {
    // Panel 1 of the main window's second status bar: the package sums of package/week mode.
    std::function<void(const QString&)> zobrazSouctyBaliku;
    // Storno of the receipt: its file, written as the codes were booked, is removed when the receipt created it
    // and put back as it was before the receipt when it appended to it (ReceiptJournal::zahod).
    std::function<Status()> zahodSoubor;
    // What that Storno would do to the receipt's file, for the question before it (ReceiptJournal::zahozeni).
    // Not set: the file the window names is removed when the receipt created it, else it stays.
    std::function<ReceiptRecord::Discard()> popisZahozeni;
    // The safe-bag list of the receipt was written at load: the receipt's own file and its record go
    // (ReceiptJournal::listWritten).
    std::function<void()> seznamSafeBagZapsan;
    // The closing window's unload once the receipt ended (saved, exported or discarded): empties the main
    // window's receipt box and its file label. A receipt left running keeps both.
    std::function<void()> vycistiPrijem;
    // The period summary window (safe-bag mode).
    std::function<void()> otevriSouhrnObdobi;
    // The duplicate search in the AS400 files of the data folder.
    std::function<void()> otevriHledaniDuplicit;
    // Package mode with product groups: the counts per nominal text of the period's package collection for the
    // type at a position; empty while no period has been computed in this run.
    std::function<std::vector<std::pair<QString, qint64>>(qint64 position)> obdobiBaliky;
    // A line for the program's error-log window (customer switch 43 sends refused codes there).
    std::function<void(const QString&)> logujChybu;
    // The save wrote the receipt's day file, but a write it waited for is not confirmed: the receipt ends and its
    // save stays told at the next start (ReceiptJournal::saveCutShort).
    std::function<void()> ulozeniNedokonceno;
    // What shows a wait of the save on the database (a progress window over the closing window, with "Přerušit");
    // set by the closing window itself. Not set: the save waits without a window.
    WaitWindow cekaniNaDatabazi;
};

} // namespace trv
