/*
 * Reads and writes dBASE tables through shapelib, routing every file call shapelib makes through
 * thread-local hooks that open only the intended file and gather each failure into a message for
 * the operator. Before shapelib sees a file, readHeader checks its header and field descriptors
 * and records each field's byte offset within a record. DbfTable then reads raw records through
 * shapelib and decodes their bytes by those offsets into DbfValue items, and it writes by encoding
 * values into a record buffer at the same offsets. Creating and packing build a complete table in
 * a temporary file beside the target and then rename it over the target. Each shapelib call runs
 * inside a HookScope, and the messages that scope collects decide whether the call failed.
 */
#include "platform/DbfTable.h"

#include "platform/SystemErrors.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QStringDecoder>
#include <QStringEncoder>

#include <shapefil.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace trv {

// ---------------------------------------------------------------------------------------------------------------
// shapelib file hooks
//
// shapelib reports trouble on stderr and ignores some failed writes and flushes; it also derives the file names it
// opens from the name it is given (".dbf", then ".DBF", plus ".cpg" side files). The hooks below open exactly the
// file we mean and collect every failure, so that each call into shapelib can be checked and reported.
// ---------------------------------------------------------------------------------------------------------------
namespace {

// The state the hooks share while one HookScope lives: the path hookOpen really opens and the
// messages gathered for the caller.
struct HookContext {
    // The file hookOpen opens, whatever name shapelib asks for. When it is null (the scopes that
    // only read, write or close), every open made in that scope fails.
    const std::string* exactPath = nullptr;
    // Every message noted, in the order it came; HookScope::reason joins them.
    QStringList errors;
    // The system errors told so far: a later failure of the same cause (the close after a failed write, a second
    // close) says nothing new, and the operator reads each cause once.
    QList<int> causes;
    // A read that fails after a write failed is its consequence (shapelib rereads the header after writing a
    // record): the operator is told about the write, which is what went wrong.
    bool writeFailed = false;
};

// The context of the innermost HookScope on this thread. When no scope is active it is null, and
// failures are described and then dropped.
thread_local HookContext* t_context = nullptr;

// Without an active scope the message is lost, not printed.
void noteError(const QString& message) {
    if (t_context != nullptr)
        t_context->errors.append(message);
}

// A failed call of the system, `what` failed (empty for an open, which the caller names), for the cause `error`.
void noteSystemError(const QString& what, int error) {
    // A failure that left errno at zero is still reported, with EIO as its cause.
    if (error == 0)
        error = EIO;
    // Dedupe by cause within the scope: a second ENOSPC, for example, returns here before any
    // message is built.
    if (t_context != nullptr) {
        if (t_context->causes.contains(error))
            return;
        t_context->causes.append(error);
    }
    const QString reason = SystemErrors::describe(error);
    noteError(what.isEmpty() ? reason : what + QStringLiteral(": ") + reason);
}

// shapelib's default hooks, built once in a function-local static and called by every hook below
// to do the real input and output.
const SAHooks& defaultHooks() {
    static const SAHooks hooks = [] {
        SAHooks h;
        SASetupDefaultHooks(&h);
        return h;
    }();
    return hooks;
}

SAFile hookOpen(const char* name, const char* access) {
    // Only the table file itself is ours: the ".DBF" retry and the code page side files are not used (the
    // encoding is in the header).
    if (t_context == nullptr || t_context->exactPath == nullptr || !std::string_view(name).ends_with(".dbf"))
        return nullptr;
    // Cleared first so that a failed open leaves only its own errno; a zero is turned into EIO by
    // noteSystemError.
    errno = 0;
    // The name shapelib passes is only checked for its ending: the scope's exact path is opened,
    // with the access mode shapelib asked for.
    SAFile file = defaultHooks().FOpen(t_context->exactPath->c_str(), access);
    // The message is left unnamed because the caller wraps it in its own account of the failed
    // open or create.
    if (file == nullptr)
        noteSystemError({}, errno);
    return file;
}

// Only the first write failure of a scope is told. Later short writes, failed flushes and
// write-like seek failures return here without a message.
void noteWriteError(int error) {
    if (t_context != nullptr && t_context->writeFailed)
        return;
    noteSystemError(QStringLiteral("zápis do souboru selhal"), error);
    // Set after the message is noted, so that hookRead treats every later short read in this scope
    // as a consequence of this write.
    if (t_context != nullptr)
        t_context->writeFailed = true;
}

// A short read is a failure unless a write already failed in this scope. errno is not consulted,
// so the message names no cause.
SAOffset hookRead(void* buffer, SAOffset size, SAOffset count, SAFile file) {
    const SAOffset done = defaultHooks().FRead(buffer, size, count, file);
    if (done != count && (t_context == nullptr || !t_context->writeFailed))
        noteError(QStringLiteral("čtení ze souboru selhalo"));
    return done;
}

SAOffset hookWrite(void* buffer, SAOffset size, SAOffset count, SAFile file) {
    errno = 0;
    // A short write is a write failure, with errno as its cause; noteSystemError reports EIO when
    // errno stayed zero.
    const SAOffset done = defaultHooks().FWrite(buffer, size, count, file);
    if (done != count)
        noteWriteError(errno);
    return done;
}

SAOffset hookSeek(SAFile file, SAOffset offset, int whence) {
    // A seek first writes out what is buffered: on a full disk it is the seek that fails, and for a write.
    errno = 0;
    const SAOffset result = defaultHooks().FSeek(file, offset, whence);
    if (result != 0) {
        const int error = errno;
        // These causes come from writing out the buffer, so they are told through noteWriteError,
        // once, together with the write failures; any other cause is reported as a failed seek.
        bool writing = error == ENOSPC || error == EFBIG || error == EIO;
#ifdef EDQUOT
        writing = writing || error == EDQUOT;
#endif
        if (writing)
            noteWriteError(error);
        else
            noteSystemError(QStringLiteral("přesun v souboru selhal"), error);
    }
    return result;
}

int hookFlush(SAFile file) {
    errno = 0;
    // A failed flush is counted as a failed write, since the data it could not write had already
    // been handed over.
    const int result = defaultHooks().FFlush(file);
    if (result != 0)
        noteWriteError(errno);
    return result;
}

int hookClose(SAFile file) {
    errno = 0;
    // A failed close goes through the same dedupe by cause, so a close after a write that failed
    // for the same reason adds nothing.
    const int result = defaultHooks().FClose(file);
    if (result != 0)
        noteSystemError(QStringLiteral("zavření souboru selhalo"), errno);
    return result;
}

int hookRemove(const char*) {
    // shapelib removes a ".cpg" side file of the same name when it creates a table; that file is not ours.
    return 0;
}

void hookError(const char* message) {
    // shapelib's own account of a failed system call repeats its cause in other words (and names the temporary
    // file): the cause told is enough.
    if (t_context != nullptr && !t_context->causes.isEmpty())
        return;
    // Reached only while no system cause has been noted in this scope.
    noteError(QString::fromLocal8Bit(message));
}

// The hooks handed to DBFCreateLL and DBFOpenLL: file access, removal and error reporting are
// replaced, and the remaining members stay as defaultHooks has them.
SAHooks tableHooks() {
    SAHooks hooks = defaultHooks();
    hooks.FOpen = hookOpen;
    hooks.FRead = hookRead;
    hooks.FWrite = hookWrite;
    hooks.FSeek = hookSeek;
    hooks.FFlush = hookFlush;
    hooks.FClose = hookClose;
    hooks.Remove = hookRemove;
    hooks.Error = hookError;
    return hooks;
}

/// Collects the failures of the shapelib calls made while it lives.
class HookScope {
public:
    // Installs a fresh context and remembers the outer one, so scopes nest and an inner scope's
    // failures never reach the outer scope.
    explicit HookScope(const std::string* exactPath = nullptr) : m_previous(t_context) {
        m_context.exactPath = exactPath;
        t_context = &m_context;
    }
    // Restores the outer context. Scopes must therefore end in the reverse order of their
    // creation, which holding them on the stack ensures.
    ~HookScope() { t_context = m_previous; }
    // A copy would leave t_context pointing at the original's context after that original is gone.
    HookScope(const HookScope&) = delete;
    HookScope& operator=(const HookScope&) = delete;

    // A call counts as failed when any message was noted, even when shapelib's return value
    // reported success.
    bool failed() const { return !m_context.errors.isEmpty(); }
    // Gives a generic text when a call failed without any hook noting a cause, for example when
    // shapelib returns a null handle after a check of its own.
    QString reason() const {
        return m_context.errors.isEmpty() ? QStringLiteral("neznámá chyba")
                                          : m_context.errors.join(QStringLiteral("; "));
    }

private:
    HookContext m_context;
    HookContext* m_previous;
};

// ---------------------------------------------------------------------------------------------------------------

constexpr int kMaxNameLength = 10;
// Limits that checkFields applies before a table is created.
constexpr int kMaxFields = 128;
// The record length includes the one byte of the deletion mark, which is why checkFields starts
// its sum at 1.
constexpr int kMaxRecordLength = 4000;
constexpr int kMaxCharacterWidth = 254;
constexpr int kMaxNumericWidth = 20;
constexpr int kMaxDecimals = 15;
// The fixed header and each field descriptor take 32 bytes; readHeader walks the descriptors in
// steps of kDescriptorSize after the header.
constexpr int kHeaderSize = 32;
constexpr int kDescriptorSize = 32;
// The byte that ends the list of field descriptors.
constexpr char kHeaderEnd = 0x0D;
// The first byte of every record: '*' marks a deleted record, and anything else (a blank in the
// records written here) marks a live one.
constexpr char kDeletedMark = '*';
// dBASE language driver id of Windows-1250 (Central European).
constexpr const char* kWindows1250Ldid = "LDID/200";

// Paths in messages use the platform's own separators.
QString displayPath(const std::filesystem::path& p) {
    return QDir::toNativeSeparators(QString::fromStdU16String(p.u16string()));
}

// DbfFieldType's values are the dBASE type letters (create passes them to DBFAddNativeFieldType as
// they stand), so the letter itself names the type in messages.
QString typeName(DbfFieldType type) {
    return QString(QLatin1Char(static_cast<char>(type)));
}

Status notATable(const std::filesystem::path& file, const QString& reason) {
    return Status::fail(QStringLiteral("Soubor %1 není tabulka dBASE: %2.").arg(displayPath(file), reason));
}

// Trailing blanks and NULs are padding: "AB  " comes back as "AB", while leading blanks are kept.
QString decodeText(QByteArray bytes) {
    while (!bytes.isEmpty() && (bytes.back() == ' ' || bytes.back() == '\0'))
        bytes.chop(1);
    // Bytes are decoded as Windows-1250, whatever code page the header names.
    QStringDecoder decoder("windows-1250");
    return decoder.decode(bytes);
}

// nullopt when a character has no Windows-1250 byte, so that encodeInto refuses the text instead
// of writing a replacement.
std::optional<QByteArray> encodeText(const QString& text) {
    QStringEncoder encoder("windows-1250");
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

// The date stamped into the header as the date of the last change.
QDate today() {
    return QDate::currentDate();
}

// The largest whole number whose amount the money type holds; toCurrency refuses integers beyond
// it instead of wrapping.
constexpr qint64 kUnits = Currency::kUnitsPerWhole;
constexpr qint64 kMaxWholeCurrency = std::numeric_limits<qint64>::max() / kUnits;

// The number's text rounded to `decimals`, a tie away from zero as the amount's text would be. Rounded in 128 bits:
// the rounding of an amount at an end of the money type lies past that end (922337203685477.5807 is 922337203685478
// with no decimals), and its text is written or refused as too wide, never clamped back into the range.
QString numberText(const DbfValue& value, int decimals) {
    // A whole value, whether an integer or an amount with no fraction, is written exactly, with
    // all its decimals zero: 12 with two decimals gives "12.00".
    if (const auto whole = value.toInteger()) {
        QString text = QString::number(*whole);
        if (decimals > 0)
            text += QLatin1Char('.') + QString(decimals, QLatin1Char('0'));
        return text;
    }
    // From here on the value is an amount with a fraction, counted in ten-thousandths.
    const qint64 units = value.toCurrency()->units();
    const bool negative = units < 0;
    // 128 bits, because negating the least qint64 would overflow 64 bits.
    unsigned __int128 magnitude = negative ? -static_cast<__int128>(units) : static_cast<__int128>(units);
    // More decimals than four keep all four stored ones; the rest are padded with zeros further
    // down.
    const int kept = std::min(decimals, 4);
    unsigned __int128 dropped = 1;
    for (int i = kept; i < 4; ++i)
        dropped *= 10;
    const unsigned __int128 rest = magnitude % dropped;
    // The tie rounds up on the magnitude, that is away from zero. Example: units 123456 (12.3456)
    // with two decimals gives dropped 100, rest 56, and 112 >= 100, so the magnitude becomes 1235
    // and the text "12.35".
    magnitude = magnitude / dropped + (2 * rest >= dropped ? 1 : 0);
    unsigned __int128 scale = 1;
    for (int i = 0; i < kept; ++i)
        scale *= 10;
    // The magnitude is at most 2^63 (the least amount, in ten-thousandths): both parts fit 64 bits.
    QString text = negative && magnitude != 0 ? QStringLiteral("-") : QString();
    text += QString::number(static_cast<quint64>(magnitude / scale));
    if (decimals > 0) {
        text += QLatin1Char('.');
        // Zero-padded to the kept digits, so 12.05 is written with "05" after the point and not
        // "5".
        if (kept > 0)
            text += QStringLiteral("%1").arg(static_cast<quint64>(magnitude % scale), kept, 10, QLatin1Char('0'));
        // With six decimals, 1.5 (units 15000) gives "1" and "5000" and then two padding zeros:
        // "1.500000".
        text += QString(decimals - kept, QLatin1Char('0'));
    }
    return text;
}

/// Reads the decimal text of a numeric field; a blank field (or dBASE's "****" of a value that did not fit) is
/// null. Whole numbers stay whole; fractions become currency, rounded half to even past four decimals.
Result<DbfValue> parseNumber(const QByteArray& field) {
    // Blanks around the digits are padding. A field made only of NUL bytes is treated as empty,
    // like a blank one.
    const QByteArray text = field.trimmed();
    if (text.isEmpty() || text.startsWith('*') || text.count('\0') == text.size())
        return DbfValue();
    qsizetype i = 0;
    bool negative = false;
    // A single leading sign is accepted; '+' is read and ignored.
    if (text[i] == '-' || text[i] == '+')
        negative = text[i++] == '-';
    QByteArray whole;
    QByteArray fraction;
    bool point = false;
    // Only digits and one point are allowed: a second point, an inner blank or an exponent fails
    // the whole field.
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9')
            (point ? fraction : whole).append(c);
        else if (c == '.' && !point)
            point = true;
        else
            return Result<DbfValue>::fail(QStringLiteral("\"%1\" není číslo").arg(QString::fromLatin1(text)));
    }
    // A lone sign or a lone point is not a number.
    if (whole.isEmpty() && fraction.isEmpty())
        return Result<DbfValue>::fail(QStringLiteral("\"%1\" není číslo").arg(QString::fromLatin1(text)));
    // Leading zeros are dropped so that the 18-digit limit counts significant digits:
    // "000000000000000000012" still reads as 12.
    while (whole.size() > 1 && whole.front() == '0')
        whole.remove(0, 1);
    const auto outOfRange = [&] {
        return Result<DbfValue>::fail(QStringLiteral("číslo %1 je příliš velké").arg(QString::fromLatin1(text)));
    };
    // Up to 18 digits always fit qint64, so toLongLong cannot overflow below; whole parts of 19
    // digits or more are refused.
    if (whole.size() > 18)
        return outOfRange();
    const qint64 wholeValue = whole.isEmpty() ? 0 : whole.toLongLong();
    // Without a point the value is an integer. A point, even with no digits after it ("12."),
    // makes it an amount: 12 with four zero decimals.
    if (!point)
        return DbfValue::integer(negative ? -wholeValue : wholeValue);
    // Every amount the money type holds is read back, up to its last ten-thousandth.
    const QByteArray kept = fraction.left(4).leftJustified(4, '0');
    // The units are the whole part times kUnits plus the first four fraction digits: "3.14159"
    // gives 31415 before rounding.
    qint64 units = 0;
    if (__builtin_mul_overflow(wholeValue, kUnits, &units) || __builtin_add_overflow(units, kept.toLongLong(), &units))
        return outOfRange();
    // Half to even past the fourth decimal, on the magnitude before the sign: "3.14159" rounds to
    // 31416, "0.00005" is a tie on an even 0 and stays 0, and "0.00015" rounds 1 up to 2.
    if (fraction.size() > 4) {
        const QByteArray rest = fraction.mid(4);
        const char first = rest.front();
        // True when any digit after the five is not zero, which makes the rest more than a tie.
        const bool moreAfterFive = rest.mid(1).count('0') != rest.size() - 1;
        if (first > '5' || (first == '5' && (moreAfterFive || units % 2 != 0))) {
            if (units == std::numeric_limits<qint64>::max())
                return outOfRange();
            ++units;
        }
    }
    return DbfValue::number(Currency::fromUnits(negative ? -units : units));
}

// What readHeader learns: the fields in stored order, each field's byte offset in a record (the
// first at 1, after the deletion mark), and the record length and count from the header.
struct HeaderInfo {
    std::vector<DbfField> fields;
    std::vector<int> offsets;
    int recordLength = 0;
    int recordCount = 0;
};

/// Checks that the file really is a dBASE table before shapelib sees it: shapelib accepts almost any file.
Result<HeaderInfo> readHeader(const std::filesystem::path& file) {
    QFile f(QString::fromStdU16String(file.u16string()));
    // Cleared so that the description is of this open's cause only.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly))
        return Result<HeaderInfo>::fail(
            QStringLiteral("Tabulku %1 nelze otevřít: %2").arg(displayPath(file), SystemErrors::describe(f, errno)));
    const qint64 fileSize = f.size();
    const QByteArray head = f.read(kHeaderSize);
    const auto fail = [&](const QString& reason) { return Result<HeaderInfo>(notATable(file, reason).error()); };
    if (head.size() < kHeaderSize)
        return fail(QStringLiteral("soubor je příliš krátký"));
    const auto byte = [](const QByteArray& b, int i) { return static_cast<unsigned char>(b[i]); };
    static constexpr unsigned char kVersions[] = {0x03, 0x04, 0x05, 0x30, 0x31, 0x43,
                                                  0x63, 0x83, 0x8B, 0xCB, 0xF5, 0xFB};
    // Only the version bytes in the list are accepted; any other first byte means the file is not
    // taken as a table.
    if (std::find(std::begin(kVersions), std::end(kVersions), byte(head, 0)) == std::end(kVersions))
        return fail(QStringLiteral("neznámá verze souboru"));
    // Bytes 2 and 3 hold the month and day of the last change; only their upper bounds are
    // checked.
    if (byte(head, 2) > 12 || byte(head, 3) > 31)
        return fail(QStringLiteral("chybné datum v hlavičce"));
    // A 32-bit little-endian count with its top bit masked off, so the value fits an int when it
    // is stored below.
    const qint64 recordCount = byte(head, 4) | byte(head, 5) << 8 | byte(head, 6) << 16 | (byte(head, 7) & 0x7F) << 24;
    const int headerLength = byte(head, 8) | byte(head, 9) << 8;
    const int recordLength = byte(head, 10) | byte(head, 11) << 8;
    // The header must hold at least one descriptor and the end byte (65 bytes), and it cannot be
    // longer than the file.
    if (headerLength < kHeaderSize + kDescriptorSize + 1 || headerLength > fileSize)
        return fail(QStringLiteral("chybná délka hlavičky"));
    // Everything from the end of the fixed header up to the first record: the descriptors, the end
    // byte and any padding.
    const QByteArray descriptors = f.read(headerLength - kHeaderSize);
    if (descriptors.size() != headerLength - kHeaderSize)
        return fail(QStringLiteral("soubor je příliš krátký"));

    HeaderInfo info;
    int offset = 1;
    bool ended = false;
    for (int pos = 0; pos < descriptors.size(); pos += kDescriptorSize) {
        // The end byte is looked for only at descriptor boundaries; nothing after it is read.
        if (descriptors[pos] == kHeaderEnd) {
            ended = true;
            break;
        }
        const int number = pos / kDescriptorSize + 1;
        // A descriptor cut short by the end of the header.
        if (pos + kDescriptorSize > descriptors.size())
            return fail(QStringLiteral("chybný popis pole č. %1").arg(number));
        const QByteArray d = descriptors.mid(pos, kDescriptorSize);
        // The name is at most 11 bytes and stops at the first NUL. A blank, a control byte or a
        // non-ASCII byte makes it invalid.
        QByteArray name = d.left(11);
        name.truncate(name.indexOf('\0') < 0 ? name.size() : name.indexOf('\0'));
        const bool printable = std::all_of(name.begin(), name.end(), [](char c) { return c > 0x20 && c < 0x7F; });
        if (name.isEmpty() || !printable)
            return fail(QStringLiteral("chybný název pole č. %1").arg(number));
        // Within a descriptor, byte 11 holds the type letter, byte 16 the width and byte 17 the
        // decimals, which are read only for numeric fields.
        const char type = d[11];
        const int width = byte(d, 16);
        DbfField field{QString::fromLatin1(name), DbfFieldType::Character, width, 0};
        switch (type) {
        case 'C':
            break;
        case 'N':
        // An 'F' field is read as Numeric, by the same parseNumber rules.
        case 'F':
            field.type = DbfFieldType::Numeric;
            field.decimals = byte(d, 17);
            break;
        case 'D':
            field.type = DbfFieldType::Date;
            break;
        case 'L':
            field.type = DbfFieldType::Logical;
            break;
        default:
            return fail(QStringLiteral("pole %1 má nepodporovaný typ \"%2\"")
                            .arg(field.name, QString::fromLatin1(QByteArray(1, type))));
        }
        // A Date must be eight bytes wide. A Logical field of any width is accepted, because
        // decode and encodeInto use only its first byte.
        if (width < 1 || (field.type == DbfFieldType::Date && width != 8))
            return fail(QStringLiteral("pole %1 má chybnou šířku").arg(field.name));
        info.fields.push_back(field);
        // The offset runs from 1, so after the loop it equals the deletion mark plus the sum of
        // all widths.
        info.offsets.push_back(offset);
        offset += width;
    }
    if (!ended)
        return fail(QStringLiteral("chybí konec hlavičky"));
    if (info.fields.empty())
        return fail(QStringLiteral("tabulka nemá žádné pole"));
    // A longer record (padding after the last field) is read; a shorter one cannot hold its fields.
    if (recordLength < offset)
        return fail(QStringLiteral("délka záznamu %1 je menší než součet šířek polí %2").arg(recordLength).arg(offset));
    // Computed in 64 bits, so a huge count times a record length up to 65535 cannot overflow.
    if (headerLength + recordCount * recordLength > fileSize)
        return fail(QStringLiteral("soubor je kratší, než udává počet záznamů"));
    info.recordLength = recordLength;
    info.recordCount = static_cast<int>(recordCount);
    return info;
}

/// A file name in the table's folder that nobody else uses, created empty (with the usual permissions) so that
/// shapelib can fill it; removed again unless release() is called.
class TemporaryTableFile {
public:
    explicit TemporaryTableFile(const std::filesystem::path& table) {
        const QString base = QString::fromStdU16String(table.u16string());
        // Up to 100 random names of the form "<table>.xxxxxxxx.tmp" in the table's folder, so that
        // the rename in replaceFile stays within one folder.
        for (int attempt = 0; attempt < 100 && m_name.isEmpty(); ++attempt) {
            const QString candidate = QStringLiteral("%1.%2.tmp")
                                          .arg(base)
                                          .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
            QFile file(candidate);
            errno = 0;
            // NewOnly makes the open fail when the name already exists, so two writers never share
            // a temporary file.
            if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                m_name = candidate;
                break;
            }
            // Taken before exists() asks the system again: that question sets errno to "no such file" and the
            // operator would look for a folder that is there but may not be written to.
            const int openErrno = errno;
            // A name already taken is tried again with another. Any other failure, such as a
            // folder that is missing or may not be written, ends the search with its cause.
            if (file.exists())
                continue;
            m_error = SystemErrors::describe(file, openErrno);
            break;
        }
        // The name in the form the hooks open; it is empty when no file was made.
        m_native = QFile::encodeName(m_name).toStdString();
    }
    ~TemporaryTableFile() {
        // Every early return of create or pack removes the half-built file here, unless
        // replaceFile has already moved it into place.
        if (!m_name.isEmpty() && !m_released)
            QFile::remove(m_name);
    }
    TemporaryTableFile(const TemporaryTableFile&) = delete;
    TemporaryTableFile& operator=(const TemporaryTableFile&) = delete;

    bool ok() const { return !m_name.isEmpty(); }
    const QString& error() const { return m_error; }
    const std::string& native() const { return m_native; }
    std::filesystem::path path() const { return std::filesystem::path(m_name.toStdU16String()); }
    void release() { m_released = true; }

private:
    QString m_name;
    QString m_error;
    std::string m_native;
    bool m_released = false;
};

/// Puts a finished temporary file in place of the table file in one step, keeping the old file's permissions. The
/// reason of a failure.
std::optional<QString> replaceFile(TemporaryTableFile& temporary, const std::filesystem::path& target) {
    std::error_code ec;
    // The existing table's permissions are copied so that the replacement keeps them; a new table
    // keeps those the temporary file was created with.
    const auto oldPermissions = std::filesystem::status(target, ec).permissions();
    if (!ec && std::filesystem::exists(target, ec))
        std::filesystem::permissions(temporary.path(), oldPermissions, ec);
    // std::filesystem::rename replaces an existing target in a single call.
    std::filesystem::rename(temporary.path(), target, ec);
    if (ec)
        return SystemErrors::describe(ec);
    // Released only after the rename succeeded. On failure the destructor removes the temporary
    // file and the old table stays as it was.
    temporary.release();
    return std::nullopt;
}

void setModifiedToday(DBFHandle handle) {
    const QDate d = today();
    // The year is passed as years since 1900: 2026 as 126.
    DBFSetLastModifiedDate(handle, d.year() - 1900, d.month(), d.day());
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// DbfValue, DbfRecord
// ---------------------------------------------------------------------------------------------------------------

QString DbfValue::toText() const {
    const auto* text = std::get_if<QString>(&m_value);
    // Any value that is not text gives the empty text.
    return text != nullptr ? *text : QString();
}

std::optional<Currency> DbfValue::toCurrency() const {
    if (const auto* c = std::get_if<Currency>(&m_value))
        return *c;
    if (const auto* i = std::get_if<qint64>(&m_value)) {
        // An integer beyond kMaxWholeCurrency has no amount and gives nullopt.
        if (*i > kMaxWholeCurrency || *i < -kMaxWholeCurrency)
            return std::nullopt;
        return Currency::fromInt(*i);
    }
    return std::nullopt;
}

std::optional<qint64> DbfValue::toInteger() const {
    if (const auto* i = std::get_if<qint64>(&m_value))
        return *i;
    if (const auto* c = std::get_if<Currency>(&m_value)) {
        // An amount without a fraction reads as an integer (12.0000 gives 12); 12.5 gives nullopt.
        if (c->units() % kUnits == 0)
            return c->units() / kUnits;
    }
    return std::nullopt;
}

QDate DbfValue::toDate() const {
    const auto* d = std::get_if<QDate>(&m_value);
    return d != nullptr ? *d : QDate();
}

std::optional<bool> DbfValue::toLogical() const {
    const auto* b = std::get_if<bool>(&m_value);
    return b != nullptr ? std::optional<bool>(*b) : std::nullopt;
}

bool operator==(const DbfValue& a, const DbfValue& b) {
    // Numbers compare by value across kinds, so the integer 12 equals the amount 12.00. When
    // either side is not whole, both are compared as amounts, and the result is unequal when
    // either cannot be converted.
    if (a.isNumber() && b.isNumber()) {
        const auto ai = a.toInteger();
        const auto bi = b.toInteger();
        if (ai && bi)
            return *ai == *bi;
        return a.toCurrency() && b.toCurrency() && *a.toCurrency() == *b.toCurrency();
    }
    // Every other pairing compares kind and value through the variant.
    return a.m_value == b.m_value;
}

DbfRecord::DbfRecord(std::shared_ptr<const std::vector<DbfField>> fields, std::vector<DbfValue> values, int row)
    : m_fields(std::move(fields)), m_values(std::move(values)), m_row(row) {}

const DbfValue& DbfRecord::value(int field) const {
    static const DbfValue null;
    // An index out of range gives a shared null value that lives as long as the program, so the
    // returned reference never dangles.
    return field >= 0 && field < size() ? m_values[static_cast<size_t>(field)] : null;
}

const DbfValue& DbfRecord::value(QStringView fieldName) const {
    if (m_fields) {
        for (size_t i = 0; i < m_fields->size(); ++i) {
            // Names match case-insensitively. An unknown name gives the same null value as a null
            // field, so the two cannot be told apart here.
            if (QStringView((*m_fields)[i].name).compare(fieldName, Qt::CaseInsensitive) == 0)
                return value(static_cast<int>(i));
        }
    }
    return value(-1);
}

// ---------------------------------------------------------------------------------------------------------------
// DbfTable
// ---------------------------------------------------------------------------------------------------------------

struct DbfTable::Handle {
    explicit Handle(DBFHandle h) : dbf(h) {}
    ~Handle() {
        // The close runs in a scope of its own, whose messages are then dropped; close() takes the
        // handle out first and reports what the close notes.
        HookScope scope;
        DBFClose(dbf);
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;

    DBFHandle dbf;
};

DbfTable::DbfTable(std::filesystem::path path, std::unique_ptr<Handle> handle,
                   std::shared_ptr<const std::vector<DbfField>> fields, std::vector<int> offsets, int recordLength,
                   Access access)
    : m_path(std::move(path)), m_handle(std::move(handle)), m_fields(std::move(fields)), m_offsets(std::move(offsets)),
      m_recordLength(recordLength), m_access(access) {}

// A move transfers the handle; the moved-from table has none and reports itself closed.
DbfTable::DbfTable(DbfTable&& other) noexcept = default;
DbfTable& DbfTable::operator=(DbfTable&& other) noexcept = default;
DbfTable::~DbfTable() = default;

Status DbfTable::checkFields(const std::vector<DbfField>& fields) {
    if (fields.empty())
        return Status::fail(QStringLiteral("Tabulka dBASE musí mít aspoň jedno pole."));
    if (fields.size() > kMaxFields)
        return Status::fail(QStringLiteral("Tabulka dBASE může mít nejvýše %1 polí.").arg(kMaxFields));
    // Starts at 1 for the deletion mark byte that leads every record.
    int recordLength = 1;
    for (size_t i = 0; i < fields.size(); ++i) {
        const DbfField& f = fields[i];
        if (f.name.size() > kMaxNameLength)
            return Status::fail(QStringLiteral("Název pole \"%1\" je delší než %2 znaků, které dBASE dovoluje.")
                                    .arg(f.name)
                                    .arg(kMaxNameLength));
        // An ASCII letter first, then only ASCII letters, digits or underscores, so the name is
        // the same whether written as Latin-1 or upper-cased.
        const bool nameOk = !f.name.isEmpty() && f.name.front().isLetter() && f.name.front().unicode() < 0x80 &&
                            std::all_of(f.name.begin(), f.name.end(), [](QChar c) {
                                return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == QLatin1Char('_'));
                            });
        if (!nameOk)
            return Status::fail(QStringLiteral("Název pole \"%1\" není platný název pole dBASE.").arg(f.name));
        // Duplicates are found case-insensitively, as fieldIndex looks fields up, since create
        // stores every name upper-cased.
        for (size_t j = 0; j < i; ++j) {
            if (fields[j].name.compare(f.name, Qt::CaseInsensitive) == 0)
                return Status::fail(QStringLiteral("Pole \"%1\" je v tabulce dvakrát.").arg(f.name));
        }
        const auto badWidth = [&] {
            return Status::fail(QStringLiteral("Pole \"%1\" typu %2 nemůže mít šířku %3 a %4 desetinných míst.")
                                    .arg(f.name, typeName(f.type))
                                    .arg(f.width)
                                    .arg(f.decimals));
        };
        int width = f.width;
        switch (f.type) {
        case DbfFieldType::Character:
            if (width < 1 || width > kMaxCharacterWidth || f.decimals != 0)
                return badWidth();
            break;
        case DbfFieldType::Numeric:
            // Decimals need room for the point and at least one digit before it: width 5 allows up
            // to 3 decimals ("9.999").
            if (width < 1 || width > kMaxNumericWidth || f.decimals < 0 || f.decimals > kMaxDecimals ||
                (f.decimals > 0 && f.decimals > width - 2))
                return badWidth();
            break;
        case DbfFieldType::Date:
            // A Date or Logical field may be given width 0; it is counted at its fixed width.
            if ((width != 0 && width != 8) || f.decimals != 0)
                return badWidth();
            width = 8;
            break;
        case DbfFieldType::Logical:
            if ((width != 0 && width != 1) || f.decimals != 0)
                return badWidth();
            width = 1;
            break;
        default:
            return Status::fail(QStringLiteral("Pole \"%1\" má nepodporovaný typ.").arg(f.name));
        }
        recordLength += width;
    }
    if (recordLength > kMaxRecordLength)
        return Status::fail(QStringLiteral("Záznam tabulky dBASE může mít nejvýše %1 znaků.").arg(kMaxRecordLength));
    return {};
}

Result<DbfTable> DbfTable::create(const std::filesystem::path& file, const std::vector<DbfField>& fields,
                                  IfExists ifExists) {
    const auto failure = [&](const QString& reason) {
        return Result<DbfTable>::fail(QStringLiteral("Tabulku %1 nelze vytvořit: %2").arg(displayPath(file), reason));
    };
    if (const Status checked = checkFields(fields); !checked)
        return failure(checked.message());
    std::error_code ec;
    // Any other IfExists replaces an existing table. An error from exists() is treated as the file
    // not existing.
    if (ifExists == IfExists::Fail && std::filesystem::exists(file, ec))
        return failure(QStringLiteral("tabulka už existuje."));

    // The table is built under a temporary name, so a failure part-way leaves the target
    // untouched.
    TemporaryTableFile temporary(file);
    if (!temporary.ok())
        return failure(temporary.error());
    {
        // With the scope's exact path, every file shapelib opens under names of its own lands on
        // the temporary file.
        HookScope scope(&temporary.native());
        SAHooks hooks = tableHooks();
        DBFHandle handle = DBFCreateLL(temporary.native().c_str(), kWindows1250Ldid, &hooks);
        if (handle == nullptr)
            return failure(scope.reason());
        for (const DbfField& f : fields) {
            const int width = f.type == DbfFieldType::Date ? 8 : f.type == DbfFieldType::Logical ? 1 : f.width;
            // Stored upper-cased; checkFields has kept the names ASCII, so toLatin1 loses nothing.
            const QByteArray name = f.name.toUpper().toLatin1();
            if (DBFAddNativeFieldType(handle, name.constData(), static_cast<char>(f.type), width, f.decimals) < 0) {
                // The handle is not owned by anything yet, so it must be closed before returning.
                DBFClose(handle);
                return failure(scope.reason());
            }
        }
        // Stamped before the close, which writes the header.
        setModifiedToday(handle);
        DBFClose(handle);
        // Checked after the close, because a failed header write during the close is seen only
        // through the hooks.
        if (scope.failed())
            return failure(scope.reason());
    }
    if (const auto reason = replaceFile(temporary, file))
        return failure(*reason);
    // Reopened through open, so the new file passes the same header checks as any other table.
    return open(file, Access::ReadWrite);
}

Result<DbfTable> DbfTable::open(const std::filesystem::path& file, Access access) {
    // The file is checked before shapelib opens it, since shapelib accepts almost any file.
    Result<HeaderInfo> header = readHeader(file);
    if (!header)
        return header.error();
    const std::string native = file.string();
    HookScope scope(&native);
    SAHooks hooks = tableHooks();
    DBFHandle handle = DBFOpenLL(native.c_str(), access == Access::ReadWrite ? "rb+" : "rb", &hooks);
    if (handle == nullptr)
        return Result<DbfTable>::fail(
            QStringLiteral("Tabulku %1 nelze otevřít: %2").arg(displayPath(file), scope.reason()));
    // Owned at once, so every later return closes the handle.
    auto owned = std::make_unique<Handle>(handle);
    HeaderInfo& info = header.value();
    // shapelib's reading of the header must agree with readHeader's; otherwise the offsets used by
    // decode and encodeInto would address other bytes than the records shapelib returns.
    if (DBFGetFieldCount(handle) != static_cast<int>(info.fields.size()) ||
        DBFGetRecordCount(handle) != info.recordCount)
        return Result<DbfTable>(notATable(file, QStringLiteral("hlavička je poškozená")).error());
    return DbfTable(file, std::move(owned), std::make_shared<const std::vector<DbfField>>(std::move(info.fields)),
                    std::move(info.offsets), info.recordLength, access);
}

int DbfTable::fieldIndex(QStringView name) const {
    for (size_t i = 0; i < m_fields->size(); ++i) {
        if (QStringView((*m_fields)[i].name).compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

int DbfTable::recordCount() const {
    // A closed or moved-from table counts zero records.
    return m_handle ? DBFGetRecordCount(m_handle->dbf) : 0;
}

Status DbfTable::checkWritable(const QString& operation) const {
    if (!m_handle)
        return Status::fail(QStringLiteral("%1 tabulky %2: tabulka je zavřená.").arg(operation, displayPath(m_path)));
    if (m_access != Access::ReadWrite)
        return Status::fail(
            QStringLiteral("%1 tabulky %2: tabulka je otevřená jen pro čtení.").arg(operation, displayPath(m_path)));
    return {};
}

Status DbfTable::checkRow(int row, const QString& operation) const {
    if (!m_handle)
        return Status::fail(QStringLiteral("%1 tabulky %2: tabulka je zavřená.").arg(operation, displayPath(m_path)));
    // Rows are 0-based; messages show row + 1.
    if (row < 0 || row >= recordCount())
        return Status::fail(
            QStringLiteral("%1 tabulky %2: záznam %3 neexistuje.").arg(operation, displayPath(m_path)).arg(row + 1));
    return {};
}

Result<QByteArray> DbfTable::rawRecord(int row) const {
    const QString operation = QStringLiteral("Čtení");
    if (const Status s = checkRow(row, operation); !s)
        return s.error();
    HookScope scope;
    // The returned record begins with its deletion mark and is copied at once at the record length
    // readHeader found.
    const char* raw = DBFReadTuple(m_handle->dbf, row);
    // A null buffer or any noted failure fails the read, even when shapelib returned data.
    if (raw == nullptr || scope.failed())
        return Result<QByteArray>::fail(
            QStringLiteral("Čtení tabulky %1 selhalo: %2").arg(displayPath(m_path), scope.reason()));
    return QByteArray(raw, m_recordLength);
}

Result<DbfRecord> DbfTable::decode(int row, const QByteArray& raw) const {
    std::vector<DbfValue> values;
    values.reserve(m_fields->size());
    for (size_t i = 0; i < m_fields->size(); ++i) {
        const DbfField& f = (*m_fields)[i];
        // Each field is cut out at its readHeader offset. readHeader has checked that the record
        // length covers every field.
        const QByteArray bytes = raw.mid(m_offsets[i], f.width);
        const auto bad = [&](const QString& reason) {
            return Result<DbfRecord>::fail(QStringLiteral("Tabulka %1, záznam %2, pole %3: %4.")
                                               .arg(displayPath(m_path))
                                               .arg(row + 1)
                                               .arg(f.name, reason));
        };
        switch (f.type) {
        case DbfFieldType::Character:
            // A Character field is never null: a blank field gives the empty text.
            values.push_back(DbfValue::text(decodeText(bytes)));
            break;
        case DbfFieldType::Numeric: {
            Result<DbfValue> number = parseNumber(bytes);
            if (!number)
                return bad(number.message());
            values.push_back(number.value());
            break;
        }
        case DbfFieldType::Date: {
            const QByteArray text = bytes.trimmed();
            // A blank or all-zero date is null. Any other text must be exactly eight digits that
            // name a real date.
            if (text.isEmpty() || text == "00000000") {
                values.emplace_back();
                break;
            }
            const QDate date = QDate::fromString(QString::fromLatin1(text), QStringLiteral("yyyyMMdd"));
            if (text.size() != 8 || !date.isValid())
                return bad(QStringLiteral("\"%1\" není datum").arg(QString::fromLatin1(text)));
            values.push_back(DbfValue::date(date));
            break;
        }
        case DbfFieldType::Logical: {
            // Only the first byte is judged, so wider logical fields written elsewhere are read
            // the same way.
            const char c = bytes.isEmpty() ? ' ' : bytes[0];
            if (c == 'T' || c == 't' || c == 'Y' || c == 'y')
                values.push_back(DbfValue::logical(true));
            else if (c == 'F' || c == 'f' || c == 'N' || c == 'n')
                values.push_back(DbfValue::logical(false));
            else if (c == '?' || c == ' ' || c == '\0')
                values.emplace_back();
            else
                return bad(QStringLiteral("\"%1\" není logická hodnota").arg(QString::fromLatin1(bytes)));
            break;
        }
        }
    }
    return DbfRecord(m_fields, std::move(values), row);
}

Result<bool> DbfTable::isDeleted(int row) const {
    Result<QByteArray> raw = rawRecord(row);
    if (!raw)
        return raw.error();
    // Deleted records stay readable by row; this looks only at the mark.
    return raw.value().front() == kDeletedMark;
}

Result<DbfRecord> DbfTable::read(int row) const {
    Result<QByteArray> raw = rawRecord(row);
    if (!raw)
        return raw.error();
    return decode(row, raw.value());
}

Result<std::vector<DbfRecord>> DbfTable::readAll() const {
    std::vector<DbfRecord> records;
    const int count = recordCount();
    // Deleted records are skipped, but the records kept keep their row in the file. One record
    // that cannot be decoded fails the whole read.
    for (int row = 0; row < count; ++row) {
        Result<QByteArray> raw = rawRecord(row);
        if (!raw)
            return raw.error();
        if (raw.value().front() == kDeletedMark)
            continue;
        Result<DbfRecord> record = decode(row, raw.value());
        if (!record)
            return record.error();
        records.push_back(std::move(record).value());
    }
    return records;
}

// Matches sees only live records, and the rows come back in file order.
Result<std::vector<int>> DbfTable::find(const std::function<bool(const DbfRecord&)>& matches) const {
    Result<std::vector<DbfRecord>> records = readAll();
    if (!records)
        return records.error();
    std::vector<int> rows;
    for (const DbfRecord& r : records.value()) {
        if (matches(r))
            rows.push_back(r.row());
    }
    return rows;
}

Status DbfTable::encodeInto(QByteArray& raw, const DbfFieldValues& values) const {
    // Values are applied one by one, so on failure raw may be partly changed; append and update
    // write nothing unless this returns success.
    for (const auto& [name, value] : values) {
        const int index = fieldIndex(name);
        const auto bad = [&](const QString& reason) {
            return Status::fail(QStringLiteral("Zápis do tabulky %1: %2").arg(displayPath(m_path), reason));
        };
        // An unknown field name fails the whole call.
        if (index < 0)
            return bad(QStringLiteral("tabulka nemá pole %1.").arg(name));
        const DbfField& f = (*m_fields)[static_cast<size_t>(index)];
        const auto wrongType = [&] {
            return bad(
                QStringLiteral("do pole %1 typu %2 nelze zapsat hodnotu jiného typu.").arg(f.name, typeName(f.type)));
        };
        QByteArray bytes;
        if (value.isNull()) {
            // A null value is written as blanks, or as '?' for a Logical field, which decode reads
            // back as null.
            bytes = QByteArray(f.width, f.type == DbfFieldType::Logical ? '?' : ' ');
        } else {
            switch (f.type) {
            case DbfFieldType::Character: {
                if (!value.isText())
                    return wrongType();
                const std::optional<QByteArray> encoded = encodeText(value.toText());
                if (!encoded)
                    return bad(
                        QStringLiteral("text \"%1\" pro pole %2 obsahuje znaky, které kódování Windows-1250 nemá.")
                            .arg(value.toText(), f.name));
                // Measured in encoded bytes; Windows-1250 gives one byte per character, so this
                // equals the text's length.
                if (encoded->size() > f.width)
                    return bad(QStringLiteral("text \"%1\" je delší než pole %2 (%3 znaků).")
                                   .arg(value.toText(), f.name)
                                   .arg(f.width));
                bytes = encoded->leftJustified(f.width, ' ');
                break;
            }
            case DbfFieldType::Numeric: {
                if (!value.isNumber())
                    return wrongType();
                const QString text = numberText(value, f.decimals);
                // A value too wide is refused rather than cut: 12345.67 in a field of width 7 with
                // 2 decimals has the eight-character text "12345.67" and fails.
                if (text.size() > f.width)
                    return bad(QStringLiteral("číslo %1 se nevejde do pole %2 (šířka %3, desetinná místa %4).")
                                   .arg(text, f.name)
                                   .arg(f.width)
                                   .arg(f.decimals));
                // Right-aligned. The text holds only digits, a sign and a point, so Latin-1 loses
                // nothing.
                bytes = text.rightJustified(f.width, QLatin1Char(' ')).toLatin1();
                break;
            }
            case DbfFieldType::Date:
                if (!value.isDate())
                    return wrongType();
                // Only years 1 to 9999 fit the four year digits of yyyyMMdd.
                if (value.toDate().year() < 1 || value.toDate().year() > 9999)
                    return bad(QStringLiteral("datum pole %1 je mimo roky 1 až 9999.").arg(f.name));
                bytes = value.toDate().toString(QStringLiteral("yyyyMMdd")).toLatin1();
                break;
            case DbfFieldType::Logical:
                if (!value.isLogical())
                    return wrongType();
                // Another writer may have made the field wider than one: the rest of it stays blank.
                bytes = QByteArray(1, *value.toLogical() ? 'T' : 'F').leftJustified(f.width, ' ');
                break;
            }
        }
        // A value of another width would shift the rest of the record and leave shapelib a buffer shorter than
        // the record it writes.
        Q_ASSERT(bytes.size() == f.width);
        // The truncating leftJustified still keeps the record length in builds where the assert is
        // compiled out.
        raw.replace(m_offsets[static_cast<size_t>(index)], f.width, bytes.leftJustified(f.width, ' ', true));
    }
    return {};
}

Status DbfTable::writeRaw(int row, const QByteArray& raw, const QString& operation) {
    HookScope scope;
    // Stamped first, so that the header written below carries today's date.
    setModifiedToday(m_handle->dbf);
    // A copy, because DBFWriteTuple takes a non-const pointer.
    QByteArray record = raw;
    // A row equal to the record count appends a new record.
    const bool written = DBFWriteTuple(m_handle->dbf, row, record.data()) != 0;
    // Flushes the record and the record count, so that the file is complete after every call.
    DBFUpdateHeader(m_handle->dbf);
    // A noted failure fails the call even when DBFWriteTuple reported success.
    if (!written || scope.failed())
        return Status::fail(
            QStringLiteral("%1 tabulky %2 selhal: %3").arg(operation, displayPath(m_path), scope.reason()));
    return {};
}

Result<int> DbfTable::append(const DbfFieldValues& values) {
    const QString operation = QStringLiteral("Zápis do");
    if (const Status s = checkWritable(QStringLiteral("Zápis do")); !s)
        return s.error();
    // A fresh record starts blank, which also writes a blank deletion mark, so the record is live.
    QByteArray raw(m_recordLength, ' ');
    for (size_t i = 0; i < m_fields->size(); ++i) {
        // Logical fields start as '?', the same null that encodeInto writes for a null value.
        if ((*m_fields)[i].type == DbfFieldType::Logical)
            raw[m_offsets[i]] = '?';
    }
    if (const Status s = encodeInto(raw, values); !s)
        return s.error();
    // The new record goes at the current count, which is its 0-based row and is returned to the
    // caller.
    const int row = recordCount();
    if (const Status s = writeRaw(row, raw, operation); !s)
        return s.error();
    return row;
}

Status DbfTable::update(int row, const DbfFieldValues& values) {
    const QString operation = QStringLiteral("Zápis do");
    if (const Status s = checkWritable(operation); !s)
        return s;
    // The stored record is read first, so fields not named in values keep their bytes.
    Result<QByteArray> raw = rawRecord(row);
    if (!raw)
        return raw.error();
    // A deleted record is refused rather than written back unchanged under its mark.
    if (raw.value().front() == kDeletedMark)
        return Status::fail(
            QStringLiteral("Zápis do tabulky %1: záznam %2 je smazaný.").arg(displayPath(m_path)).arg(row + 1));
    if (const Status s = encodeInto(raw.value(), values); !s)
        return s;
    return writeRaw(row, raw.value(), operation);
}

Status DbfTable::update(int row, QStringView fieldName, const DbfValue& value) {
    return update(row, DbfFieldValues{{fieldName.toString(), value}});
}

// The record is only marked as deleted. It stays in the file and in recordCount until pack, and
// marking it a second time is allowed.
Status DbfTable::remove(int row) {
    const QString operation = QStringLiteral("Mazání v");
    if (const Status s = checkWritable(operation); !s)
        return s;
    Result<QByteArray> raw = rawRecord(row);
    if (!raw)
        return raw.error();
    raw.value()[0] = kDeletedMark;
    return writeRaw(row, raw.value(), operation);
}

Status DbfTable::pack() {
    const QString operation = QStringLiteral("Pročištění");
    if (const Status s = checkWritable(operation); !s)
        return s;
    const auto failure = [&](const QString& reason) {
        return Status::fail(QStringLiteral("Tabulku %1 nelze pročistit: %2").arg(displayPath(m_path), reason));
    };
    DBFHandle source = m_handle->dbf;
    TemporaryTableFile temporary(m_path);
    if (!temporary.ok())
        return failure(temporary.error());
    {
        HookScope scope(&temporary.native());
        // Brings the source file's header up to date before its records are read for the copy.
        DBFUpdateHeader(source);
        SAHooks hooks = tableHooks();
        // The copy keeps the source's language driver rather than always using Windows-1250.
        const QByteArray codePage = QStringLiteral("LDID/%1").arg(source->iLanguageDriver).toLatin1();
        DBFHandle target = DBFCreateLL(temporary.native().c_str(), codePage.constData(), &hooks);
        if (target == nullptr)
            return failure(scope.reason());
        // The copy keeps the stored field definitions as they are (names, widths, a foreign type letter).
        for (int i = 0; i < DBFGetFieldCount(source); ++i) {
            char name[XBASE_FLDNAME_LEN_READ + 1] = {};
            int width = 0;
            int decimals = 0;
            DBFGetFieldInfo(source, i, name, &width, &decimals);
            if (DBFAddNativeFieldType(target, name, DBFGetNativeFieldType(source, i), width, decimals) < 0) {
                DBFClose(target);
                return failure(scope.reason());
            }
        }
        setModifiedToday(target);
        int kept = 0;
        // The copy stops at the first failure noted in this scope or at the first record that
        // cannot be read.
        for (int row = 0; row < DBFGetRecordCount(source) && !scope.failed(); ++row) {
            const char* raw = DBFReadTuple(source, row);
            if (raw == nullptr)
                break;
            if (raw[0] == kDeletedMark)
                continue;
            QByteArray copy(raw, m_recordLength);
            // Kept counts only the live records, so they are numbered again without gaps, and rows
            // read before the pack are no longer valid.
            DBFWriteTuple(target, kept++, copy.data());
        }
        DBFClose(target);
        if (scope.failed())
            return failure(scope.reason());
    }
    // The table stays open on the old file until the new one is complete; on Windows it must be closed to be
    // replaced.
    m_handle.reset();
    // A failed rename is remembered, and the table is reopened anyway.
    const auto notReplaced = replaceFile(temporary, m_path);
    // Reopens whatever file now stands at the path: the packed table after a successful rename,
    // the old one after a failed rename.
    Result<DbfTable> reopened = open(m_path, Access::ReadWrite);
    if (!reopened)
        return failure(reopened.message());
    *this = std::move(reopened).value();
    // Reported only after the table is usable again, so a failed rename still leaves it open on
    // the old file.
    if (notReplaced)
        return failure(*notReplaced);
    return {};
}

Status DbfTable::close() {
    // Closing twice, or closing a moved-from table, returns success.
    if (!m_handle)
        return {};
    HookScope scope;
    // Only a writable table gets its header written back.
    if (m_access == Access::ReadWrite)
        DBFUpdateHeader(m_handle->dbf);
    DBFHandle handle = m_handle->dbf;
    // Nulled before the Handle is destroyed, so its destructor does not close the same handle; the
    // close runs here instead, inside this scope, and its failures are reported.
    m_handle->dbf = nullptr;
    m_handle.reset();
    DBFClose(handle);
    if (scope.failed())
        return Status::fail(QStringLiteral("Tabulku %1 nelze zavřít: %2").arg(displayPath(m_path), scope.reason()));
    return {};
}

} // namespace trv
