#pragma once

#include "core/Receipt.h"
#include "platform/Result.h"

#include <QString>

#include <optional>

namespace trv {

// The windows of other parts of the program that a receipt passes through: the receipt-start dialogs, the
// manual entry, the working-mode choice, the check statement and the closing window. The main window opens
// them through this interface; until a window exists its function answers "not available" and the receipt
// goes on without it.
class ReceiptWindows {
public:
    virtual ~ReceiptWindows() = default;

    // The receipt-start dialog, modal: frmPrijemSec when `withSm` (customer switch 10), else frmPrijem. Its
    // start button names the day data file, opens the port and starts receiving (ReceiptControl::startReceiving);
    // its exit button closes it without a start. False when the window is not available.
    virtual bool frmPrijem(bool withSm) = 0;
    // A receipt a crash left unsaved goes on, at the operator's word, as the record kept it (ReceiptTakeUp): no
    // dialog asks for what the receipt already is. An error names the file or the port and why.
    virtual Status prevezmiPrijem(Receipt receipt) {
        (void)receipt;
        return Status::fail(QStringLiteral("Příjem nelze převzít: okno programu není k dispozici."));
    }

    // The manual-entry window frmRucne, modal: checks typed codes, books them and appends them to the display
    // box. False when not available.
    virtual bool frmRucne() = 0;

    // The working-mode window frmSafeBag, modal: sets AppState::gSafeBag or gDennySafeBag and the data folder.
    // False when not available (the modes stay as they are).
    virtual bool frmSafeBag() = 0;

    // The check statement frmKontrVyc: 1 when the operator ends the receipt, 2 when back to receiving, 0 when
    // closed otherwise; nullopt when not available.
    virtual std::optional<int> frmKontrVyc() = 0;

    // The closing window frmUkonceniPr of the running receipt, its file label set to the receipt's file, shown modal
    // unless the receipt is a sorting one (it stays loaded and hidden). True when the receipt was ended (saved, or
    // discarded after the operator confirmed it), false when the operator left the window without saving and the
    // receipt goes on with its codes; nullopt when the window is not available.
    virtual std::optional<bool> frmUkonceniPr() = 0;

    // The data-file browser frmSoubory and the code search frmNajdiStrav, modal. False when not available.
    virtual bool frmSoubory() { return false; }
    virtual bool frmNajdiStrav() { return false; }
};

// No window is available yet.
class NoReceiptWindows final : public ReceiptWindows {
public:
    bool frmPrijem(bool) override { return false; }
    bool frmRucne() override { return false; }
    bool frmSafeBag() override { return false; }
    std::optional<int> frmKontrVyc() override { return std::nullopt; }
    std::optional<bool> frmUkonceniPr() override { return std::nullopt; }
};

} // namespace trv
