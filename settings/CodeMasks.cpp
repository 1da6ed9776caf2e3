/*
 * Manages the mask files kept in the folder "maska" under the program folder. It lists the "*.msk"
 * files, maps a listed name back to its path, checks a typed name before it becomes a file name,
 * reads a file's first line as the mask, and writes or deletes a file. Every path is built from
 * m_folder, which the constructor sets once, so all members work in the same folder. chybaZnaku
 * reports what uloz could not encode in Windows-1250, and both pass the mask through DoplnMasku.
 */
#include "settings/CodeMasks.h"

#include "core/ConfigAccess.h"
#include "core/ErrorText.h"
#include "core/SharedHelpers.h"
#include "platform/FolderListing.h"
#include "platform/TextFiles.h"

namespace trv {

// The folder name is appended here, so slozka() and every other member see the mask folder rather
// than the program folder.
CodeMasks::CodeMasks(std::filesystem::path programFolder) : m_folder(std::move(programFolder) / "maska") {}

Status CodeMasks::vytvorSlozku() const {
    return TextFiles::createFolder(m_folder);
}

QStringList CodeMasks::soubory() const {
    QStringList names;
    const auto files = FolderListing::list(m_folder, QStringLiteral("*.msk"));
    // A failed listing, such as a missing folder, gives an empty list instead of an error.
    if (!files.ok())
        return names;
    for (const FolderListing::Entry& f : files.value())
        names.append(f.name);
    return names;
}

std::filesystem::path CodeMasks::soubor(const QString& soubor) const {
    // Uses the entry FolderListing finds under that name; when none matches, the name is joined
    // onto the folder so that a path is still returned.
    return FolderListing::entryNamed(m_folder, soubor).value_or(m_folder / TextFiles::toPath(soubor));
}

QString CodeMasks::nazevMasky(const QString& soubor) {
    // Drops the last four characters whatever they are, so "plech.msk" gives "plech". For a name
    // shorter than four characters the count is negative, and QString::left then returns the whole
    // name.
    return soubor.left(soubor.size() - 4);
}

QString CodeMasks::chybaNazvu(const QString& nazev) {
    if (nazev.isEmpty())
        return QStringLiteral("Název souboru masky je prázdný.");
    // The contains check already covers "." and "..". It also refuses inner runs such as "a..b".
    if (nazev == QLatin1String(".") || nazev == QLatin1String("..") || nazev.contains(QLatin1String("..")))
        return QStringLiteral("Název souboru masky „%1“ nesmí obsahovat „..“.").arg(nazev);
    // The characters Windows refuses in file names, which also keep every name inside the mask folder here.
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (const QChar c : nazev) {
        // Control characters below 32 are refused along with the listed characters.
        if (forbidden.contains(c) || c.unicode() < 32)
            return QStringLiteral("Název souboru masky „%1“ obsahuje znak, který název souboru nesmí obsahovat (\\ / : "
                                  "* ? \" < > |).")
                .arg(nazev);
    }
    if (nazev.endsWith(u' ') || nazev.endsWith(u'.'))
        return QStringLiteral("Název souboru masky „%1“ nesmí končit mezerou ani tečkou.").arg(nazev);
    return {};
}

Result<QString> CodeMasks::nacti(const QString& soubor) const {
    const Result<QStringList> lines = TextFiles::readLines(this->soubor(soubor));
    if (!lines.ok())
        return lines.error();
    // A file with no lines or an empty first line counts as empty and gets error number 0. Later
    // lines are never read.
    if (lines.value().isEmpty() || lines.value().front().isEmpty())
        return Error{0, QStringLiteral("Soubor masky %1 je prázdný.").arg(TextFiles::toQString(this->soubor(soubor)))};
    return lines.value().front();
}

QString CodeMasks::chybaZnaku(const QString& pole, const std::filesystem::path& file, const QString& maska) {
    // The text the file gets: a character past the sixteenth is never written.
    return TextFiles::boxRefusal(pole, DoplnMasku(maska), file, TextEncoding::Windows1250);
}

Status CodeMasks::uloz(const std::filesystem::path& file, const QString& maska) const {
    std::error_code ec;
    // Only the mask folder is checked here, not the folder of `file`. A missing folder returns
    // 60001 before anything is written.
    if (!std::filesystem::is_directory(m_folder, ec))
        return Status::fail(QStringLiteral("Neexistující cesta."), 60001);
    return TextFiles::writeAll(file, DoplnMasku(maska), TextEncoding::Windows1250);
}

QString CodeMasks::hlaseni(const Config& config, const QString& section, const QString& key, const Error& e,
                           const QString& separator) {
    // The configured text, a CRLF, then the number and description of `e`.
    return config.DejText(section, key) + QStringLiteral("\r\n") + errorNumberThenDescription(e, separator);
}

Status CodeMasks::smaz(const QString& soubor) const {
    // Deletes the path soubor() resolves, so the same name lookup applies as when opening.
    return TextFiles::remove(this->soubor(soubor));
}

} // namespace trv
