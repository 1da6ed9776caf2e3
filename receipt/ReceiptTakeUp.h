#pragma once

#include "core/Receipt.h"
#include "platform/Result.h"

namespace trv {

struct AppState;
class Clock;
class Prompts;
class ReceiptHost;

// The take-up of a receipt that a kill or a crash left unsaved, at the operator's word when the program starts
// again: the receipt the record kept is restored whole (its kind, its end, its document kind with its number
// series, its cash desk or SM and operator, hand-over date, depot ids and customer, its packages) and reading goes
// on into its file, whose codes are booked again as an append books them, with the port opened as every start
// opens it. In package mode the file's codes are the open package's: the main window takes them up into it.
class ReceiptTakeUp {
public:
    ReceiptTakeUp(AppState& state, Prompts& prompts, const Clock& clock, ReceiptHost& host);

    // Nothing is started on an error, which names the file or the port and why; the record stays as it was.
    Status start(Receipt receipt);

private:
    AppState& m_state;
    Prompts& m_prompts;
    const Clock& m_clock;
    ReceiptHost& m_host;
};

} // namespace trv
