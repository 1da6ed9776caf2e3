#pragma once

#include "platform/Result.h"
#include "platform/TextCodec.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

class QFile;

namespace trv {

class Progress;

/// Text files as the program uses them: decoded as UTF-8 or Windows-1250, written with CR LF line ends,
/// whole-file writes through a temporary file that replaces the old one only when complete.
/// Error messages name the operation, the file and the system's reason.
namespace TextFiles {

/// The raw bytes of a file. With `progress`, read in pieces, each told as bytes read of the file's size; a cancel
/// stops the read within one piece and fails with Progress::cancelledText().
Result<QByteArray> readBytes(const std::filesystem::path& file, Progress* progress = nullptr);
/// The bytes of a file in order, at most `pieceSize` at a time, for a reader that never holds a large file whole;
/// `piece` returns false to stop reading. Errors as readBytes.
Status readPieces(const std::filesystem::path& file, qsizetype pieceSize,
                  const std::function<bool(QByteArrayView)>& piece);
/// Replaces the file with these bytes through a temporary file; on failure the old file stays.
Status writeBytes(const std::filesystem::path& file, const QByteArray& bytes);
/// Takes one piece of a file's bytes; false when it could not be written (the file is then incomplete).
using ByteSink = std::function<bool(QByteArrayView)>;
/// As writeBytes, with the bytes handed to the sink piece by piece by `produce`, which returns false to give up: the
/// file then stays as it was and the status is a failure. Every piece is written as it comes, unbuffered, so that a
/// write cut short (a full disk) is seen at once, never reported as saved.
Status writeBytes(const std::filesystem::path& file, const std::function<bool(const ByteSink&)>& produce);

/// Each line of the text, without its end: CR LF, LF and a lone CR each end a line (files come from editors and
/// readers of every kind), and a final line end adds no empty line. readLines and the readers of statement files
/// (StatementLine) split by this.
template <typename Char, typename F> void forEachLine(std::basic_string_view<Char> text, F&& f) {
    constexpr auto none = std::basic_string_view<Char>::npos;
    // Each kind of line end is looked for again only once the lines have passed the last one found, so that a file
    // of one kind is gone through once for the other.
    size_t cr = text.find(Char('\r'));
    size_t lf = text.find(Char('\n'));
    size_t start = 0;
    while (start < text.size()) {
        if (cr < start)
            cr = text.find(Char('\r'), start);
        if (lf < start)
            lf = text.find(Char('\n'), start);
        const size_t end = std::min(cr, lf);
        if (end == none) {
            f(text.substr(start));
            return;
        }
        f(text.substr(start, end - start));
        start = end == cr && lf == cr + 1 ? lf + 1 : end + 1;
    }
}

/// The same on decoded text.
template <typename F> void forEachLine(QStringView text, F&& f) {
    forEachLine(std::u16string_view(text.utf16(), size_t(text.size())),
                [&](std::u16string_view line) { f(QStringView(line.data(), qsizetype(line.size()))); });
}

Result<DecodedText> readAll(const std::filesystem::path& file);
/// The lines of the file as forEachLine gives them.
Result<QStringList> readLines(const std::filesystem::path& file);

// Every writer of text below refuses a text with a character its file's encoding cannot hold (Windows-1250 lacks
// most letters outside Central Europe) and leaves the file as it was, rather than write a '?' in its place: the
// error names the file, the character, where it stands and the encoding.

/// The format a write leaves the file in: the one it is read in (its encoding and UTF-8 byte-order mark), or
/// Windows-1250, the encoding of the stored files, for a file that is missing or cannot be read.
TextFormat formatOf(const std::filesystem::path& file);
/// The error of a text refused for a character the file's format cannot hold: "<operation> <file>: <where> obsahuje
/// znak „中“, který kódování souboru (Windows-1250) nemá." `where` says what holds it ("řádek 3", "klíč Nazev v
/// sekci [Typ1]").
Error cannotHold(const QString& operation, const std::filesystem::path& file, const QString& where,
                 const QString& character, TextEncoding enc);
/// Why a box's text cannot go into the file: "<box> obsahuje znak „中“, který soubor <file> (kódování Windows-1250)
/// neumí uložit."; empty when the file holds the whole text. What every window tells, naming its box, before it
/// writes a typed text.
QString boxRefusal(const QString& box, const QString& text, const std::filesystem::path& file, TextEncoding enc);
/// The bytes of the text in the format given, as a write puts them in the file; without the byte-order mark when
/// `atStart` is false (a text added after others). The error of cannotHold ("Nelze uložit soubor", the text) when the
/// format cannot hold one of its characters.
Result<QByteArray> encode(const std::filesystem::path& file, const QString& text, TextFormat format,
                          bool atStart = true);

Status writeAll(const std::filesystem::path& file, const QString& text, TextFormat format = TextEncoding::Windows1250);
/// CR LF after each line.
Status writeLines(const std::filesystem::path& file, const QStringList& lines,
                  TextFormat format = TextEncoding::Windows1250);
/// Hands each line on as it is made: the writer encodes it at once, so no list of the lines is ever held.
using LineSink = std::function<void(QStringView)>;
/// As writeLines, with the lines made by `produce`, which hands them to the sink and returns false to give up: the
/// file then stays as it was and the status is a failure. A line the format cannot hold ends the write so too (the
/// lines after it are not encoded), naming the line by its number.
Status writeLines(const std::filesystem::path& file, const std::function<bool(const LineSink&)>& produce,
                  TextFormat format = TextEncoding::Windows1250);
/// Appends the line and CR LF; creates the file when missing. The byte-order mark of the format goes only into a
/// file that was empty.
Status appendLine(const std::filesystem::path& file, const QString& line,
                  TextFormat format = TextEncoding::Windows1250);
/// The bytes of a file (`bytes`, as read from `file`) with lines added after its text, as an append leaves them: in
/// the file's format (Windows-1250 for an empty file), after a line end when its last line has none, before the
/// trailing byte of a UTF-16 file. The error of cannotHold when the format cannot hold a character of `lines`.
Result<QByteArray> withLinesAdded(const std::filesystem::path& file, const QByteArray& bytes, const QString& lines);
/// Opens the file (by its own bytes, whatever its name holds) for appendTo; created when missing. The reason of a
/// failure.
std::optional<QString> openForAppending(QFile& f, const std::filesystem::path& file);
/// Writes text added after what the file open for appending holds (`added` as encode gives it with atStart false),
/// in one write: before the trailing byte of a UTF-16 file of the format (TextFormat::trailingByte), which stays the
/// file's last byte, so that every unit added stands where a reader finds it. A write that fails leaves the file as
/// it was and gives the reason. appendLine and the running receipt's file append through this.
std::optional<QString> appendTo(QFile& f, const QByteArray& added, const TextFormat& format);
Status copy(const std::filesystem::path& from, const std::filesystem::path& to, bool overwrite);
Status move(const std::filesystem::path& from, const std::filesystem::path& to);
Status remove(const std::filesystem::path& file);
bool exists(const std::filesystem::path& p);
/// Whether two paths name the same file, however each is spelled (relative or absolute, through a link, with "."
/// and ".."), also a file not there yet. False when either is empty.
bool sameFile(const std::filesystem::path& a, const std::filesystem::path& b);
/// Creates the folder and the folders above it that are missing; an existing folder is success.
Status createFolder(const std::filesystem::path& folder);
/// Files of a folder whose names match a wildcard pattern ("*.txt", any letter case), sorted by name
/// case-insensitively. Folders are not listed.
Result<std::vector<std::filesystem::path>> listFolder(const std::filesystem::path& folder,
                                                      const QString& pattern = QStringLiteral("*"));
/// The file of that name in the folder, whatever the letter case of the stored name; nullopt when none.
/// An exact match is preferred over one differing in case.
std::optional<std::filesystem::path> findCaseInsensitive(const std::filesystem::path& folder, const QString& name);
QString toQString(const std::filesystem::path& p); // native separators
std::filesystem::path toPath(const QString& s);

} // namespace TextFiles
} // namespace trv
