#pragma once

#include "core/ReceiptRecord.h"

#include <QString>

#include <filesystem>

namespace trv::test {

// The record's entry of an unsaved SM receipt of `file` that appended to it (the file was there before it), as its
// start writes it.
inline ReceiptRecord::Entry unsavedSmReceipt(const std::filesystem::path& file, const QString& sm) {
    ReceiptRecord::Entry entry;
    entry.file = file;
    entry.created = false;
    entry.receipt.start = Receipt::Start::Sm;
    entry.receipt.soubor = file;
    entry.receipt.gSM = sm;
    return entry;
}

} // namespace trv::test
