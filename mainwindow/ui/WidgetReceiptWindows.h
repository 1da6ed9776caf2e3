#pragma once

#include "closing/ClosingHooks.h"
#include "mainwindow/ReceiptWindows.h"

#include <QPointer>

#include <memory>

namespace trv {

struct AppState;
class Clock;
class frmHlavni;
class MainReceiptHost;
class Printer;
class Prompts;
class frmUkonceniPr;

// The receipt's windows as real dialogs: the receipt start, the manual entry, the check statement and the
// closing window. The main window they serve is created after them (it needs them), so it is attached before
// its load; until then every window answers "not available".
class WidgetReceiptWindows final : public ReceiptWindows {
public:
    WidgetReceiptWindows(AppState& state, Prompts& prompts, const Clock& clock, Printer& printer);
    ~WidgetReceiptWindows() override;
    WidgetReceiptWindows(const WidgetReceiptWindows&) = delete;
    WidgetReceiptWindows& operator=(const WidgetReceiptWindows&) = delete;

    void attach(frmHlavni& window);

    bool frmPrijem(bool withSm) override;
    Status prevezmiPrijem(Receipt receipt) override;
    bool frmRucne() override;
    bool frmSafeBag() override;
    std::optional<int> frmKontrVyc() override;
    std::optional<bool> frmUkonceniPr() override;
    bool frmSoubory() override;
    bool frmNajdiStrav() override;

private:
    ClosingHooks hooks();
    // The running receipt, as the closing windows show and save it.
    Receipt& receipt();
    void caretToEnd();

    AppState& m_state;
    Prompts& m_prompts;
    const Clock& m_clock;
    Printer& m_printer;
    frmHlavni* m_window = nullptr;
    std::unique_ptr<MainReceiptHost> m_host;
    // The closing window loaded in sorting mode and kept hidden; owned by the main window as its parent.
    QPointer<trv::frmUkonceniPr> m_hiddenClosing;
};

} // namespace trv
