#pragma once

#include "core/Receipt.h"
#include "mainwindow/ReadCounters.h"
#include "mainwindow/TypeButtons.h"
#include "platform/Result.h"
#include "receipt/ReceiptStartSteps.h"

#include <QString>

#include <filesystem>
#include <optional>
#include <vector>

namespace trv {

class MainWindowLogic;

// The start and the end of a receipt on the main window, from the vertical menu and from the menu bar, and
// the hand-over of an ended receipt: in package mode the open package is saved or dropped through the package
// dialog, otherwise the closing window shows, prints and saves the statement.
//
// Whether a receipt runs is the receipt journal's alone (from a start until the receipt is saved, discarded or handed
// to its package file), never the text the status bar happens to show nor the codes memory holds; the windows of
// other parts of the program ask it through AppState::runningReceipt, which the main window's logic answers from the
// same journal. An open package is dropped only by the operator's "Storno balíku": a package
// dialog closed without one of its buttons leaves the receipt running with its package whole.
class ReceiptControl {
public:
    enum class Outcome { Ended, StillRunning };

    static inline const QString kPackageDialogCaption = QStringLiteral("Uložení balíčku");
    static inline const QString kPackageDialogOk = QStringLiteral("Ulož balík");

    explicit ReceiptControl(MainWindowLogic& logic);

    // vmnNab item 1: the working mode (customer switch 44; not offered while a receipt runs, which keeps its own),
    // the receipt-start dialog, the voucher-type buttons and the counter window. A receipt waiting to be taken up
    // goes on instead, as the record kept it.
    void PrijemDat();
    // The receipt the record kept of an unsaved receipt, which the operator chose to take up: the next PrijemDat
    // restores it whole instead of asking for a new one. nullopt takes the request back.
    void prevzitPriZahajeni(std::optional<Receipt> receipt);
    // The menu's receipt start (prijem).
    void prijem_Click();
    // vmnNab item 3: the check statement; its "end" runs the end of the receipt.
    void KontrVyc();
    // The check statement, from the vertical menu or from the package dialog's print: afterwards the display box, the
    // receipt's file and the package counter follow the codes it left in memory. Its result as
    // ReceiptWindows::frmKontrVyc gives it.
    std::optional<int> kontrolniVycetka();
    // vmnNab item 4.
    Outcome UkoncPrijmu();
    // The menu's end of the receipt (konecpr); also the code processor's "end of packaging".
    Outcome konecpr_Click();
    // The manual entry (mnuRucne, vmnNab item 2), while allowed.
    void Rucne();
    bool manualEntryEnabled() const { return m_manualEntry; }

    // Whether a receipt runs: from a successful start until it is ended (saved, discarded, or handed to the
    // package file), also while its reader is lost or its port cannot be reopened. Manual entry goes with it.
    bool receiptRuns() const;
    // Whether the running receipt holds codes (its open package's, read in packages): one that holds none has nothing
    // to hand over, and a new start or the close of the program ends it without its closing window.
    bool holdsCodes() const;
    // A start succeeded: the receipt it made runs (ReceiptJournal::begin), its codes valued by its document kind.
    // Read in packages, what its file held (an appended file, a receipt taken up, an open package a crash left)
    // goes into its open package. When its kind cannot be kept beside its file, nothing runs and the operator is told.
    void receiptStarted(Receipt receipt);
    // The start's receipt box: the lines of the receipt's file, followed by what the reader delivered while the start
    // ran, which waits in the code buffer for the receipt.
    void showReceiptText(const QString& fileText);

    // What an end of the receipt changes before it knows whether the receipt really ends.
    struct Before {
        bool counterShown = false;
        qint32 chosenType = 0;
        ReadCounters::Counts counts;
    };
    Before remember() const;
    // The end did not happen: the receipt goes on as it was before the end was asked.
    void carryOn(const Before& before);

    // NastavTlacitkaTypu: the voucher-type buttons and the shortest and longest code length.
    void NastavTlacitkaTypu();
    // optT_Click: a voucher-type button, by index from 0; an index without a button does nothing. A failed
    // command is shown to the operator.
    void optT_Click(int index);

    // Mode "AUT"'s start of its receipt: load the port settings (60002 when [Comm] lacks one), switch the reader
    // on and open the port for receiving through the steps every start takes (60003 naming the port, its device
    // and the reason), show the receipt's file in the display box (empty when it does not exist yet) and start
    // the receipt.
    Status startReceiving(Receipt receipt);

    // --- Pieces of the end of a receipt, shared with the unload
    // True in package mode while the open package holds codes.
    bool packageOpen() const;
    // The package dialog for an open package, with the port closed while it is shown so that no code slips
    // into a package being decided on: 1 or 3 save, 2 drops, 0 (closed otherwise) resumes receiving as before.
    // nullopt when no package is open.
    std::optional<int> askPackage();
    // The hand-over of a running receipt: close the port, remember the document number, then the package
    // (by `packageAnswer`, the result of askPackage) or the closing window.
    Outcome handOver(std::optional<int> packageAnswer);
    // Writes the package to the package file and starts the next one. The package stays whole on failure.
    Status savePackage();
    // Storno balíku: the package's codes leave memory and its value leaves the total.
    void dropPackage();

private:
    void receiptEnded();
    // What the reader delivered while a start ran is booked once the start is complete (its type chosen and its
    // counters reset), so that it counts in the new receipt's counters.
    void bookWaiting();
    // lblSoubor names the running receipt's file, or its package file in package mode.
    void showReceiptFile();
    // The open package of a receipt read in packages takes up what its file holds already: the codes its start
    // booked from its day file, or those a crash left in the open package's file beside a package file.
    void takeUpOpenPackage();
    // The take-up waiting for the next PrijemDat.
    void prevezmi();
    // The end in a mode that saves nothing (neither STD nor AUT): reading stops and the receipt ends.
    void stopWithoutSave();
    KonecPrijmu konec() const;
    // Switches the reader on and opens the port through the steps every start of receiving takes; a reader
    // that could not be switched on is told there.
    std::optional<ReceiptStartSteps::PortError> switchOn();
    // A receipt that still holds codes nobody saved: true when it may be replaced by a new start (the operator
    // ended it first, or it holds nothing).
    bool endOpenReceiptFirst();
    void setManualEntry(bool on);
    void VymazBuf();
    // The safe-bag mode's notice, unless [User] InfoRezimSafeBag turns it off.
    void infoRezimSafeBag();
    void resumeReceiving();
    bool isStd() const;
    bool isAut() const;

    MainWindowLogic& m_logic;
    std::vector<TypeButton> m_buttons;
    bool m_manualEntry = false;
    std::optional<Receipt> m_prevzit;
};

} // namespace trv
