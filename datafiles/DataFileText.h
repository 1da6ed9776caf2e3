#pragma once

#include "core/ReceiptFileGuard.h"
#include "platform/Result.h"
#include "platform/TextCodec.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace trv {

class Progress;

// A day data file as the editor holds it: the bytes as read and where each line starts, so that a file of
// hundreds of megabytes opens in one pass over its bytes and is shown a line at a time; lines the operator
// changes are kept beside the bytes. The lines are those of every reader of the program (TextFiles::forEachLine:
// CR LF, LF and a lone CR each end one), and, as a plain-text view shows them, the part after the last line end is
// the last line (empty after a final line end).
class DataFileText {
public:
    DataFileText() = default;

    // Reads the file; `progress` is told of the bytes read and may cancel, which then fails with
    // Progress::cancelledText() (the reading stops within one piece of the file).
    static Result<DataFileText> load(const std::filesystem::path& file, Progress* progress = nullptr);

    // An edit of the lines as a view of them hears of it: `count` lines from `row` changed, inserted or removed.
    struct Edit {
        enum Kind { Changed, Inserted, Removed } kind;
        qsizetype row;
        qsizetype count;
    };

    qsizetype lineCount() const { return qsizetype(m_lines.size()); }
    QString line(qsizetype i) const;
    // About how many bytes line i takes in UTF-8 (exactly, for a line of digits), without reading its text: what a
    // copy of millions of lines reserves at once.
    qsizetype utf8SizeHint(qsizetype i) const;
    // The whole text, lines joined by "\n".
    QString text() const;
    TextEncoding encoding() const { return m_encoding; }
    // Whether a save would write anything but the bytes read: the lines are not the lines read, each with its
    // text (a line typed back to its old text is the old line again, and so are lines brought back by an undo).
    bool isModified() const;

    void setLine(qsizetype i, const QString& text);
    void insertLine(qsizetype at, const QString& text);
    void insertLines(qsizetype at, const QStringList& texts);
    void removeLines(qsizetype at, qsizetype count);

    // The edits from here to the next call are one change, undone together (a split is a line changed and one
    // inserted). Edits made before any call are a change of their own.
    void startChange();
    bool canUndo() const;
    // Undoes the last change, its edits in reverse order. Each edit goes through `around` with a function that
    // makes it, so that a view announces it before and after. Lines removed come back as they were read: the
    // change kept where they are in the bytes read, not their text.
    void undo(const std::function<void(const Edit& edit, const std::function<void()>& make)>& around);

    // What a save writes: the bytes as read when nothing was changed; otherwise the byte-order mark the file
    // had, then the lines in the file's encoding, each ended but the last: a line not changed keeps its bytes and
    // its own line end, a line written ends in CR LF.
    QByteArray bytes() const;
    // The first line the operator wrote that holds a character the file's encoding cannot (lines read keep their
    // own bytes): its index and the character; nullopt when the file holds every line.
    struct Unencodable {
        qsizetype line;
        QString character;
    };
    std::optional<Unencodable> firstUnencodable() const;
    // Writes bytes() to the file through a temporary file. A line that holds a character the file's encoding cannot
    // is refused, naming the file, the line and the character: bytes() would write '?' for it. The file is one of a
    // receipt's set: the write goes through ReceiptFileSet::rewrite, which asks `receipts` first.
    Status save(const std::filesystem::path& file, const ReceiptFileGuard& receipts = {}) const;

private:
    qsizetype lineEnd(qint64 start) const; // where the line read from `start` ends, before its line end
    qint64 lineEndSize(qint64 at) const;   // the bytes of the line end at `at`: CR LF, LF, CR, or 0 at the end
    char16_t unitAt(qint64 at) const;      // the text unit at `at` (a byte, or a UTF-16 unit)
    QString decode(qint64 from, qint64 to) const;
    QByteArray encode(const QString& text) const;

    QByteArray m_raw;
    qint64 m_bodyStart = 0; // after the byte-order mark
    qint64 m_bodyEnd = 0;   // before the last byte of a UTF-16 file that makes no whole unit
    std::optional<char> m_trailing; // that byte: in no line, and last again when the file is written
    TextEncoding m_encoding = TextEncoding::Windows1250;
    struct Changed {
        QString text;
        qint64 original = -1; // the start of the line it replaces in m_raw; -1 for an added line
    };
    // A line's start in m_raw, or -1 - its index in m_changed for a line the operator wrote.
    std::vector<qint64> m_lines;
    std::vector<Changed> m_changed; // only ever grows: a change to undo may name any of them
    qsizetype m_linesRead = 0;

    // One edit as it was made; undone, it is made the other way round.
    struct Done {
        Edit::Kind kind;
        qsizetype row;
        qsizetype count;            // of lines inserted
        std::vector<qint64> before; // the entries of m_lines the edit replaced or removed
    };
    std::vector<std::vector<Done>> m_changes;
    void done(Done d);
};

} // namespace trv
