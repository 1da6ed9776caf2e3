#pragma once

#include "core/Receipt.h"
#include "core/ReceiptRecord.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace trv {

// The receipts whose files the data-file browser and its editor must not change behind their backs. The running
// receipt's files are written by its journal and its save alone: a change to one of them is refused, naming the
// receipt, and the operator ends the receipt first. A file the record of an unsaved receipt names is told at the
// next start: a change to it carries the record along.
class ReceiptFileGuard {
public:
    // What the browser would do to a file.
    enum class Change { Delete, Rename, Rewrite };
    // The running receipt; nullptr while none runs. Asked at each change: a receipt may start and end while the
    // browser is closed and opened again.
    using Running = std::function<const Receipt*()>;

    // No receipt runs and no record is kept: nothing is guarded.
    ReceiptFileGuard() = default;
    ReceiptFileGuard(Running running, std::filesystem::path programFolder);

    // The files of a running receipt: its file, the file its codes are written to, its package file, and the
    // statement file, nominal summary and package file of its file's name.
    static std::vector<std::filesystem::path> filesOf(const Receipt& receipt);

    // Why `change` of these files is refused: a message naming the running receipt that one of them belongs to;
    // empty when none does.
    QString refusal(const std::vector<std::filesystem::path>& files, Change change) const;

    // The entry of the unsaved receipt the record names for this file, if there is one.
    std::optional<ReceiptRecord::Entry> recorded(const std::filesystem::path& file) const;
    // The question's opening before a file with such an entry is deleted or replaced: its unsaved receipt goes with it.
    static QString goesWithText(const ReceiptRecord::Entry& entry);

    const std::filesystem::path& programFolder() const { return m_programFolder; }

private:
    Running m_running;
    std::filesystem::path m_programFolder;
};

} // namespace trv
