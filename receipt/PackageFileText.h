#pragma once

#include <QStringList>

namespace trv {

struct AppState;
class Prompts;

// A package file's lines as they stand: a "#" line opens a package, the codes of that package follow it; empty
// lines are no codes.
struct PackageFileText {
    qint64 packages = 0;     // the "#" lines
    QStringList codes;       // every code, in the file's order
    QStringList lastPackage; // the codes after the last "#" line (every code when there is none)
};
PackageFileText splitPackageFile(const QStringList& lines);

// Stores `cislo` as the number of the next package ([Balickovani] DalsiCisloBaliku), which the next receipt's first
// package takes; a failed write is shown to the operator, the number in memory stands.
void zapisDalsiCisloBaliku(AppState& state, qint64 cislo, Prompts& prompts);

} // namespace trv
