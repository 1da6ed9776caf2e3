/*
 * Tells day data files apart from the nominal summaries that sit beside them, and derives the
 * paths of a day file's summary and statement files. A summary is recognised by a name ending
 * exactly ".TXT", then either by a same-stem ".txt" regular file beside it or by every non-empty
 * line having the summary form. The folder listing and the single-file test both rely on that
 * recognition.
 */
#include "core/DayDataFiles.h"

#include "platform/FolderListing.h"
#include "platform/TextFiles.h"

#include <QRegularExpression>

#include <system_error>

namespace fs = std::filesystem;

namespace trv::DayDataFiles {

namespace {

QString fileName(const fs::path& p) {
    return FolderListing::nameOf(p);
}

bool endsTxtAnyCase(const QString& name) {
    return name.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive);
}

bool regularFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

} // namespace

bool hasSummaryLines(const QString& stem, const QStringList& lines) {
    // Matched on what follows the stem: with stem "S", the line "S;12345;x" leaves ";12345;x",
    // which matches, while "S;1234;x" fails on four digits. Blank lines are skipped, so a file of
    // blank lines only returns false through any.
    static const QRegularExpression tail(QStringLiteral("^;[0-9]{5};.*$"));
    bool any = false;
    for (const QString& line : lines) {
        if (line.trimmed().isEmpty())
            continue;
        if (!line.startsWith(stem) || !tail.match(QStringView(line).mid(stem.size())).hasMatch())
            return false;
        any = true;
    }
    return any;
}

bool isNominalSummary(const fs::path& file) {
    const QString name = fileName(file);
    if (!name.endsWith(QStringLiteral(".TXT")))
        return false;
    const QString stem = name.left(name.size() - 4);
    fs::path twin = file; // the name's own bytes, only the suffix changed
    twin.replace_extension(".txt");
    // A same-stem ".txt" regular file decides without reading this one; only a lone ".TXT" is
    // opened, and a failed read counts as not a summary.
    if (regularFile(twin))
        return true;
    const auto lines = TextFiles::readLines(file);
    return lines.ok() && hasSummaryLines(stem, lines.value());
}

bool isDayDataFile(const fs::path& file) {
    return endsTxtAnyCase(fileName(file)) && regularFile(file) && !isNominalSummary(file);
}

Result<std::vector<FolderListing::Entry>> entries(const fs::path& folder) {
    auto all = FolderListing::list(folder, QStringLiteral("*.txt"));
    if (!all.ok())
        return all.error();
    std::vector<FolderListing::Entry> days;
    days.reserve(all.value().size());
    for (auto& e : all.value()) {
        // Only names ending exactly ".TXT" pay for the summary test; every other listed entry is
        // kept.
        if (!e.name.endsWith(QStringLiteral(".TXT")) || !isNominalSummary(e.path()))
            days.push_back(std::move(e));
    }
    return days;
}

Result<std::vector<fs::path>> list(const fs::path& folder) {
    auto days = entries(folder);
    if (!days.ok())
        return days.error();
    return FolderListing::pathsOf(std::move(days).value());
}

std::optional<fs::path> summaryOf(const fs::path& dayFile) {
    const QString name = fileName(dayFile);
    if (!endsTxtAnyCase(name) || name.endsWith(QStringLiteral(".TXT")))
        return std::nullopt;
    fs::path summary = dayFile; // the name's own bytes, only the suffix changed
    summary.replace_extension(".TXT");
    if (regularFile(summary))
        return summary;
    return std::nullopt;
}

fs::path statementFile(const fs::path& dayFile) {
    const fs::path::string_type& full = dayFile.native();
    // Cut on native characters, not on the extension: "d/X.txt" becomes "d/X.vyc"; a path shorter
    // than three characters is emptied and becomes just "vyc".
    fs::path twin(full.substr(0, full.size() >= 3 ? full.size() - 3 : 0));
    twin += "vyc";
    return twin;
}

} // namespace trv::DayDataFiles
