#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <optional>

namespace trv {

/// The encodings text files of this program come in. UTF-16 is only met in files saved by other programs, and
/// only with its byte-order mark.
enum class TextEncoding { Utf8, Windows1250, Utf16LE, Utf16BE };

struct DecodedText;

/// The encoding decodeText finds in the bytes and the size of the byte-order mark it drops (0 when none), for a
/// reader that decodes a large file a piece at a time; with the last byte of a UTF-16 file that makes no whole
/// unit (a file cut in a character), which is no part of its text.
struct FoundEncoding {
    TextEncoding encoding = TextEncoding::Windows1250;
    qsizetype bomSize = 0;
    std::optional<char> trailingByte;
};
FoundEncoding findEncoding(const QByteArray& bytes);

/// Whether a UTF-16 body of this many bytes (after its mark) ends in a byte that makes no whole unit: that byte is
/// no text. Every reader of UTF-16 bytes, whole or piece by piece, leaves it out by this.
bool endsInHalfUnit(qsizetype bodySize, TextEncoding enc);

/// The bytes of the file that are text: after the byte-order mark, before a trailing byte; what decodeText decodes.
/// For a reader that cuts the lines from the bytes before it decodes them.
QByteArrayView textBytes(QByteArrayView bytes, const FoundEncoding& found);

/// The encoding a byte-order mark at the start of the bytes names (UTF-16 in either byte order, UTF-8) and the
/// mark's size; Windows1250 and 0 when they start with none. Whether a UTF-8 mark stands before UTF-8 is for the
/// caller to check, with encodingAfterMark.
FoundEncoding byteOrderMark(QByteArrayView bytes);

/// The one rule every reader decides a file's encoding by, given its byte-order mark (byteOrderMark) and whether
/// the bytes after the mark are well-formed UTF-8: a UTF-16 mark tells alone; well-formed UTF-8 is UTF-8; anything
/// else is Windows-1250, and a UTF-8 mark before it is still the file's mark, passed over (bomSize), never read as
/// text. Plain ASCII without a mark is for the caller (findEncoding reports it as Windows-1250).
FoundEncoding encodingAfterMark(FoundEncoding mark, bool bodyIsUtf8);

/// Bytes after the byte-order mark decoded in the encoding given, as decodeText decodes a file's body found in it.
/// A piece cut after a line end decodes as it does within the whole body.
QString decodeAs(QByteArrayView body, TextEncoding enc);

/// The one decoding of a text file's bytes, which every reader of text takes (or findEncoding and textBytes, for one
/// that decodes the lines a piece at a time): a UTF-16 byte-order mark (either byte order) gives UTF-16, valid UTF-8
/// gives Utf8 (only the first BOM is dropped: a second one stays in the text as U+FEFF), anything else is read as
/// Windows-1250 (a UTF-8 mark before it dropped as well).
/// UTF-16 bytes that are no character (a surrogate half without its partner) read as one lone low surrogate U+DC00 +
/// byte each, which encodeText and TextEncoder write back as that byte: a UTF-16 file loaded and saved unchanged keeps
/// every byte, whatever they are. The odd last byte of a file cut in a character is no text: it stays in the format
/// (TextFormat::trailingByte), which a write puts back after everything written.
/// Plain ASCII without a BOM reads the same either way and is reported as Windows-1250, the encoding of the
/// stored files. Never fails; NUL and undefined bytes decode to some character, and encoding a Windows-1250
/// text back gives the original bytes.
DecodedText decodeText(const QByteArray& bytes);

/// Encodes text; characters that Windows-1250 cannot hold become '?'. A writer of files never writes such a '?':
/// it encodes through a TextEncoder and refuses the text its encoder found lacking (TextFiles does this for every
/// text it writes). UTF-16 starts with its byte-order mark,
/// without which it would not be read back as UTF-16; UTF-8 gets none (the caller adds it where the file had it).
QByteArray encodeText(const QString& text, TextEncoding enc);

/// The first character of the text that a file written in the encoding cannot hold as it is (Windows-1250, the
/// encoding of the stored files, lacks most letters outside Central Europe and writes '?' for them), as text: a
/// character outside the BMP is two units. nullopt when the file holds the whole text.
std::optional<QString> firstUnencodable(const QString& text, TextEncoding enc);

/// The name of an encoding as the operator's messages give it: "Windows-1250", "UTF-8", "UTF-16".
QString encodingName(TextEncoding enc);

/// How a file's text is written: its encoding and, for UTF-8 and Windows-1250, whether the file starts with the UTF-8
/// byte-order mark (a UTF-16 file always starts with its own, or it would not be read back as UTF-16; a Windows-1250
/// file with a UTF-8 mark is one whose mark stood before bytes that are no UTF-8, kept as it stood). A file is written back in the format it was
/// read in (formatOf); an encoding alone is that encoding without a UTF-8 mark.
struct TextFormat {
    TextEncoding encoding = TextEncoding::Windows1250;
    bool utf8Mark = false;
    // The last byte of a UTF-16 file that makes no whole unit: it can stand only last, so every write puts it after
    // all it writes, and an append writes before it (TextFiles::appendTo).
    std::optional<char> trailingByte;
    TextFormat(TextEncoding enc = TextEncoding::Windows1250, bool mark = false) : encoding(enc), utf8Mark(mark) {}
    bool operator==(const TextFormat&) const = default;
};
/// The format of bytes as findEncoding finds it.
TextFormat formatOf(const FoundEncoding& found);

/// Text decoded from bytes, with the encoding and the format it was found in (so a write can keep it).
struct DecodedText {
    QString text;
    TextEncoding encoding = TextEncoding::Windows1250;
    TextFormat format;
};

/// Encodes a text piece by piece, each piece appended to the bytes given, as encodeText would encode the pieces
/// joined: the byte-order mark of UTF-16 (and of UTF-8, when the format has one) comes before the first piece, and a
/// character split between two pieces is encoded whole. Used to write a file line by line without building its
/// whole text first. It notes the first character the encoding cannot hold (what firstUnencodable names), which it
/// writes as '?': a writer asks lacking() and refuses the text rather than write it so.
class TextEncoder {
public:
    explicit TextEncoder(TextFormat format);
    void append(QByteArray& out, QStringView piece);
    // After the last piece: what a character cut at the end of the text still owes, then the format's trailing byte.
    void finish(QByteArray& out);
    // The first character of the pieces so far that the encoding cannot hold; nullopt while it holds them all.
    const std::optional<QString>& lacking() const { return m_lacking; }

private:
    void lacks(QStringView character);

    TextEncoding m_enc;
    bool m_mark;
    std::optional<char> m_trailing;
    bool m_started = false;
    char16_t m_pendingHigh = 0; // a high surrogate half that ended the last piece
    bool m_afterHigh = false;   // UTF-16: the last unit put was a high surrogate half
    std::optional<QString> m_lacking;
};

/// Windows-1250 bytes as text, one character per byte (NUL bytes included), by table.
QString decodeWindows1250(QByteArrayView bytes);

/// True when every byte is below 0x80.
bool isAscii(QByteArrayView bytes);

/// True when the bytes are well-formed UTF-8 (an empty array is).
bool isValidUtf8(const QByteArray& bytes);

/// Whether bytes given piece by piece are well-formed UTF-8, as isValidUtf8 of the pieces joined: a character
/// may be cut between two pieces. For a reader that checks a large file without holding it.
class Utf8Check {
public:
    /// False once some sequence is known to be invalid.
    bool add(QByteArrayView piece);
    /// After the last piece: whether all of it was well-formed (a character cut at the end is not).
    bool finish();

private:
    bool m_valid = true;
    QByteArray m_carry; // the start of a character the last piece cut
};

} // namespace trv
