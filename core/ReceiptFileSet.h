#pragma once

#include "core/DocumentKind.h"
#include "core/ReceiptFileGuard.h"
#include "platform/Result.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace trv {

// A saved receipt is one set of files sharing its name: its file (a day data file or Barcode.txt), its statement file
// (".vyc"), its nominal summary (".TXT"), the kind it was saved with (".druh", SavedReceiptKind), and, beside them,
// the package file of that name (".bal") with the file of its open package (".bal.kody"). The package file is a
// receipt of its own that shares the name and so the kept kind: an operation on the receipt's file reads it to learn
// whose the kind is, and never changes it.
//
// Every operation on a saved receipt goes through here, so that no caller carries a member by hand: each asks the
// guard for every file it writes or removes (the source's and the target's), checks everything it can before it
// changes anything, and either changes the whole set or puts back what it changed. A target whose packages hold
// another kind than the receipt's is refused, naming both: the kind they share could not be true of both.
namespace ReceiptFileSet {

struct Members {
    std::filesystem::path file;
    std::filesystem::path statement;
    std::filesystem::path summary;
    std::filesystem::path kind;
    std::filesystem::path packages;
    std::filesystem::path openPackage;
};
// The set of the receipt whose file is `file`.
Members of(const std::filesystem::path& file);

// The kind kept for the receipt of `file`: the one place this unit reads it.
Result<DocumentKind> kindOf(const std::filesystem::path& file);
// The kind of the packages beside `file`: nullopt when its package file holds none; an error when it cannot be read.
Result<std::optional<DocumentKind>> packagesKind(const std::filesystem::path& file);

// What an operation did. `note`, when not empty, says that the operation was made but a file of the old set could
// not be removed, naming it: the operator removes it by hand.
struct Done {
    std::filesystem::path file;
    QString note;
};

// Why the receipt of `file` cannot be deleted (the guard, a member that is not a file); empty when it can.
QString removeRefusal(const std::filesystem::path& file, const ReceiptFileGuard& guard);
// Deletes the receipt of `file`: its file, statement file, nominal summary and kept kind (the kind stays while the
// packages beside it hold it). The file goes first: a failure there changes nothing. When the record names an
// unsaved receipt of the file, its entry goes with it (ReceiptFileGuard::endingUnsaved).
Result<Done> remove(const std::filesystem::path& file, const ReceiptFileGuard& guard);

// The new content of a member that a move rewrites: written whole into the file given.
using Content = std::function<Status(const std::filesystem::path& into)>;
struct Rewrites {
    Content statement; // empty: the statement file moves as it is
    Content summary;   // empty: the summary moves as it is
    QString newSm;     // what the record's entry of an unsaved receipt takes with its new name
};
// Why the guard refuses a move of the receipt of `from` to `to` (a file of either set is the running receipt's).
QString moveGuardRefusal(const std::filesystem::path& from, const std::filesystem::path& to,
                         const ReceiptFileGuard& guard, ReceiptFileGuard::Writer writer);
// Why the receipt of `from` cannot be moved to `to` (the guard, a file in the way, the kinds); empty when it can.
QString moveRefusal(const std::filesystem::path& from, const std::filesystem::path& to, const ReceiptFileGuard& guard,
                    ReceiptFileGuard::Writer writer);
// Moves the receipt of `from` to the name `to` (a change of SM): its file is renamed, its statement file and summary
// written anew under the new name (or renamed), its kind goes with it (copied while packages at the old name hold
// it). On a failure everything is as it was; once the new set stands, an old file that cannot be removed is told in
// the note. The record's entry of an unsaved receipt of `from` follows to `to`; a record that cannot be written
// takes the move back.
Result<Done> move(const std::filesystem::path& from, const std::filesystem::path& to, const Rewrites& rewrites,
                  const ReceiptFileGuard& guard, ReceiptFileGuard::Writer writer);

// Why the receipt of `source` cannot be copied to `target`; empty when it can.
QString copyRefusal(const std::filesystem::path& source, const std::filesystem::path& target,
                    const ReceiptFileGuard& guard);
// Copies the receipt's file to `target` (replacing a file there) with its kind: the target's codes are valued as the
// source's. A copy onto itself changes nothing. A target the record names no longer holds its unsaved receipt: its
// entry goes. On a failure the target is as it was.
Result<Done> copy(const std::filesystem::path& source, const std::filesystem::path& target,
                  const ReceiptFileGuard& guard);

// Rewrites the receipt's file in place (the editor's save): its set stays as it is.
Status rewrite(const std::filesystem::path& file, const QByteArray& bytes, const ReceiptFileGuard& guard);

// Puts the receipt of `file` aside under `kept` (a start that empties Barcode.txt): the file, statement file, summary
// and kind move there, the kind copied while the packages beside `file` hold it. Run by a start before its receipt
// runs: no guard. On a failure everything is as it was.
Status putAside(const std::filesystem::path& file, const std::filesystem::path& kept);
// Whether any member of the set of `file` exists (a name taken for putting aside).
bool taken(const std::filesystem::path& file);

} // namespace ReceiptFileSet
} // namespace trv
