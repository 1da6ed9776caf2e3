#pragma once

#include "core/Receipt.h"

namespace trv {

// The one answer to "does a receipt run, and which one", which every window that must leave a running receipt
// alone asks: the main window's receipt control gives it (from a receipt's start until it is saved, discarded or
// handed to its package file, also while its reader is lost). No window guesses it from what memory or the status
// bar holds.
class RunningReceipt {
public:
    virtual ~RunningReceipt() = default;
    // The running receipt; null while none runs.
    virtual const Receipt* bezici() const = 0;
    bool prijemBezi() const { return bezici() != nullptr; }
};

// No receipt ever runs: for windows shown without a main window.
class NoRunningReceipt final : public RunningReceipt {
public:
    const Receipt* bezici() const override { return nullptr; }
};

} // namespace trv
