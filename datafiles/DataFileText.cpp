#include "datafiles/DataFileText.h"

#include "core/ReceiptFileSet.h"

#include "platform/Progress.h"
#include "platform/TextFiles.h"

#include <QSysInfo>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace trv {

namespace {

bool isUtf16(TextEncoding e) {
    return e == TextEncoding::Utf16LE || e == TextEncoding::Utf16BE;
}

bool isLineEnd(char16_t unit) {
    return unit == u'\r' || unit == u'\n';
}

// Calls `lineStart` with the start in `raw` of each line of the body [from, to), as the program's one line
// splitter cuts it (TextFiles::forEachLine: CR LF, LF and a lone CR each end a line), and then with the start of
// the text after the last line end, which the editor shows as a line of its own (empty after a final line end),
// as a text box does. UTF-16 is split in the byte order of this machine, its units at the same places.
template <typename F>
void forEachLineStart(const QByteArray& raw, qint64 from, qint64 to, TextEncoding e, F&& lineStart) {
    const char* data = raw.constData();
    const qint64 size = to - from;
    if (!isUtf16(e)) {
        const std::string_view body(data + from, size_t(size));
        TextFiles::forEachLine(body, [&](std::string_view line) { lineStart(qint64(line.data() - data)); });
        if (body.empty() || isLineEnd(char16_t(body.back())))
            lineStart(to);
        return;
    }
    std::u16string units(size_t(size / 2), u'\0');
    std::memcpy(units.data(), data + from, units.size() * 2);
    if ((e == TextEncoding::Utf16LE) != (QSysInfo::ByteOrder == QSysInfo::LittleEndian))
        for (char16_t& unit : units)
            unit = char16_t((unit >> 8) | (unit << 8));
    const std::u16string_view body(units);
    TextFiles::forEachLine(body,
                           [&](std::u16string_view line) { lineStart(from + 2 * qint64(line.data() - body.data())); });
    if (body.empty() || isLineEnd(body.back()))
        lineStart(from + 2 * qint64(body.size()));
}

} // namespace

Result<DataFileText> DataFileText::load(const std::filesystem::path& file, Progress* progress) {
    auto bytes = TextFiles::readBytes(file, progress);
    if (!bytes.ok())
        return bytes.error();
    DataFileText t;
    t.m_raw = std::move(bytes).value();
    const FoundEncoding found = findEncoding(t.m_raw);
    t.m_encoding = found.encoding;
    t.m_bodyStart = found.bomSize;
    // The bytes of text, as decodeText takes them: a trailing byte of UTF-16 is no text.
    t.m_bodyEnd = t.m_bodyStart + textBytes(t.m_raw, found).size();
    t.m_trailing = found.trailingByte;

    // Two passes over the bytes, the first only counting, so that the index is allocated once at its size. The
    // bytes are all read by now (the progress stands at its end), but a cancel is still heard between two steps:
    // the lines after it are passed over.
    const qint64 end = t.m_raw.size();
    constexpr qint64 kStep = 1 << 22; // bytes between two checks for a cancel
    size_t lines = 0;
    forEachLineStart(t.m_raw, t.m_bodyStart, t.m_bodyEnd, t.m_encoding, [&](qint64) { ++lines; });
    t.m_lines.reserve(lines);
    qint64 nextCheck = kStep;
    bool cancelled = false;
    forEachLineStart(t.m_raw, t.m_bodyStart, t.m_bodyEnd, t.m_encoding, [&](qint64 start) {
        if (cancelled)
            return;
        t.m_lines.push_back(start);
        if (progress != nullptr && start >= nextCheck) {
            nextCheck = start + kStep;
            cancelled = !progress->step(end, end);
        }
    });
    if (cancelled)
        return Error{0, Progress::cancelledText()};
    t.m_linesRead = t.lineCount();
    return t;
}

char16_t DataFileText::unitAt(qint64 at) const {
    const char* p = m_raw.constData() + at;
    switch (m_encoding) {
    case TextEncoding::Utf16LE:
        return char16_t(uchar(p[0]) | (uchar(p[1]) << 8));
    case TextEncoding::Utf16BE:
        return char16_t((uchar(p[0]) << 8) | uchar(p[1]));
    default:
        return char16_t(uchar(p[0]));
    }
}

qsizetype DataFileText::lineEnd(qint64 start) const {
    // A line read runs to its first CR or LF, where the line splitter ended it.
    const qint64 end = m_bodyEnd;
    if (!isUtf16(m_encoding)) {
        // A window at a time, so that a file with one kind of line end is not searched to its end for the other.
        constexpr qint64 kWindow = 64;
        const char* data = m_raw.constData();
        for (qint64 from = start; from < end; from += kWindow) {
            const size_t size = size_t(std::min(end - from, kWindow));
            const auto* cr = static_cast<const char*>(std::memchr(data + from, '\r', size));
            const auto* lf =
                static_cast<const char*>(std::memchr(data + from, '\n', cr ? size_t(cr - data - from) : size));
            if (lf != nullptr)
                return lf - data;
            if (cr != nullptr)
                return cr - data;
        }
        return end;
    }
    qint64 at = start;
    while (at + 1 < end && !isLineEnd(unitAt(at)))
        at += 2;
    return at + 1 < end ? at : end;
}

qint64 DataFileText::lineEndSize(qint64 at) const {
    const qint64 unit = isUtf16(m_encoding) ? 2 : 1;
    if (at + unit > m_bodyEnd)
        return 0;
    if (unitAt(at) == u'\r' && at + 2 * unit <= m_bodyEnd && unitAt(at + unit) == u'\n')
        return 2 * unit;
    return unit;
}

QString DataFileText::decode(qint64 from, qint64 to) const {
    const QByteArrayView bytes(m_raw.constData() + from, to - from);
    switch (m_encoding) {
    case TextEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
        // A range of the body, decoded as decodeText decodes the body: an odd last byte stays with its line.
        return decodeAs(bytes, m_encoding);
    case TextEncoding::Windows1250:
        break;
    }
    return decodeWindows1250(bytes);
}

QByteArray DataFileText::encode(const QString& text) const {
    QByteArray bytes = encodeText(text, m_encoding);
    if (isUtf16(m_encoding))
        bytes.remove(0, 2); // the byte-order mark belongs only at the start of the file
    return bytes;
}

QString DataFileText::line(qsizetype i) const {
    const qint64 at = m_lines[size_t(i)];
    if (at < 0)
        return m_changed[size_t(-1 - at)].text;
    return decode(at, lineEnd(at));
}

qsizetype DataFileText::utf8SizeHint(qsizetype i) const {
    const qint64 at = m_lines[size_t(i)];
    if (at < 0)
        return m_changed[size_t(-1 - at)].text.size();
    const qsizetype bytes = lineEnd(at) - at;
    return isUtf16(m_encoding) ? bytes / 2 : bytes;
}

QString DataFileText::text() const {
    QString out;
    for (qsizetype i = 0; i < lineCount(); ++i) {
        if (i > 0)
            out.append(u'\n');
        out.append(line(i));
    }
    return out;
}

void DataFileText::setLine(qsizetype i, const QString& text) {
    if (line(i) == text)
        return;
    qint64& at = m_lines[size_t(i)];
    const qint64 before = at;
    const qint64 original = at >= 0 ? at : m_changed[size_t(-1 - at)].original;
    if (at < 0 && original >= 0 && decode(original, lineEnd(original)) == text) {
        at = original;
    } else {
        // A new entry each time, never the old one rewritten: a change to undo may point at the old one.
        m_changed.push_back({text, original});
        at = -qint64(m_changed.size());
    }
    done({Edit::Changed, i, 1, {before}});
}

void DataFileText::insertLine(qsizetype at, const QString& text) {
    insertLines(at, QStringList{text});
}

void DataFileText::insertLines(qsizetype at, const QStringList& texts) {
    if (texts.isEmpty())
        return;
    // The lines go into the index in one move, however many a paste brings.
    std::vector<qint64> added;
    added.reserve(size_t(texts.size()));
    for (const QString& text : texts) {
        m_changed.push_back({text, -1});
        added.push_back(-qint64(m_changed.size()));
    }
    m_lines.insert(m_lines.begin() + at, added.begin(), added.end());
    done({Edit::Inserted, at, texts.size(), {}});
}

void DataFileText::removeLines(qsizetype at, qsizetype count) {
    if (count <= 0)
        return;
    // The undo keeps the entries, a line's place in the bytes read, never its text. Every line removed (select
    // all, cut) hands the index over whole: nothing is copied.
    std::vector<qint64> removed;
    if (count == lineCount()) {
        removed.swap(m_lines);
    } else {
        removed.assign(m_lines.begin() + at, m_lines.begin() + at + count);
        m_lines.erase(m_lines.begin() + at, m_lines.begin() + at + count);
    }
    done({Edit::Removed, at, count, std::move(removed)});
    if (m_lines.empty()) // a text has at least its one, empty, line
        insertLine(0, QString());
}

void DataFileText::startChange() {
    if (m_changes.empty() || !m_changes.back().empty())
        m_changes.emplace_back();
}

void DataFileText::done(Done d) {
    if (m_changes.empty())
        m_changes.emplace_back();
    m_changes.back().push_back(std::move(d));
}

bool DataFileText::canUndo() const {
    return std::any_of(m_changes.begin(), m_changes.end(), [](const auto& change) { return !change.empty(); });
}

void DataFileText::undo(const std::function<void(const Edit& edit, const std::function<void()>& make)>& around) {
    while (!m_changes.empty() && m_changes.back().empty())
        m_changes.pop_back();
    if (m_changes.empty())
        return;
    std::vector<Done> change = std::move(m_changes.back());
    m_changes.pop_back();
    for (auto d = change.rbegin(); d != change.rend(); ++d) {
        const auto row = std::ptrdiff_t(d->row);
        switch (d->kind) {
        case Edit::Changed:
            around({Edit::Changed, d->row, 1}, [&] { m_lines[size_t(row)] = d->before.front(); });
            break;
        case Edit::Inserted:
            around({Edit::Removed, d->row, d->count},
                   [&] { m_lines.erase(m_lines.begin() + row, m_lines.begin() + row + std::ptrdiff_t(d->count)); });
            break;
        case Edit::Removed:
            around({Edit::Inserted, d->row, qsizetype(d->before.size())}, [&] {
                if (m_lines.empty())
                    m_lines.swap(d->before);
                else
                    m_lines.insert(m_lines.begin() + row, d->before.begin(), d->before.end());
            });
            break;
        }
    }
}

bool DataFileText::isModified() const {
    // Entries of lines read are their starts in the bytes, ascending; a line written is negative. The lines are
    // the lines read exactly when there are as many and they ascend.
    if (lineCount() != m_linesRead)
        return true;
    qint64 previous = -1;
    for (qint64 at : m_lines) {
        if (at <= previous)
            return true;
        previous = at;
    }
    return false;
}

QByteArray DataFileText::bytes() const {
    if (!isModified())
        return m_raw;
    const QByteArray crLf = encode(QStringLiteral("\r\n"));
    const qint64 unit = isUtf16(m_encoding) ? 2 : 1;
    // Whether the line at `i` is written as an LF first: an empty line read whose own end is a lone LF.
    const auto startsWithLf = [&](size_t i) {
        const qint64 at = m_lines[i];
        return at >= 0 && lineEnd(at) == at && lineEndSize(at) == unit && unitAt(at) == u'\n';
    };
    QByteArray out;
    out.reserve(m_raw.size() + qsizetype(m_lines.size()) * crLf.size());
    out.append(m_raw.constData(), m_bodyStart);
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const qint64 at = m_lines[i];
        if (at < 0) {
            out.append(encode(m_changed[size_t(-1 - at)].text));
        } else {
            out.append(m_raw.constData() + at, lineEnd(at) - at);
        }
        if (i + 1 == m_lines.size())
            break; // the last line has no line end: a text ending in one ends in an empty line
        // A line as read keeps its own line end; a line the operator wrote, or the last line read now followed
        // by others, ends in CR LF. So does a lone CR that an LF would follow, which the two would make one.
        const qint64 endAt = at >= 0 ? lineEnd(at) : 0;
        const qint64 own = at >= 0 ? lineEndSize(endAt) : 0;
        const bool loneCr = own == unit && unitAt(endAt) == u'\r';
        if (own == 0 || (loneCr && i + 2 < m_lines.size() && startsWithLf(i + 1)))
            out.append(crLf);
        else
            out.append(m_raw.constData() + endAt, own);
    }
    if (m_trailing)
        out.append(*m_trailing);
    return out;
}

std::optional<DataFileText::Unencodable> DataFileText::firstUnencodable() const {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        if (m_lines[i] >= 0)
            continue;
        if (auto character = trv::firstUnencodable(m_changed[size_t(-1 - m_lines[i])].text, m_encoding))
            return Unencodable{qsizetype(i), std::move(*character)};
    }
    return std::nullopt;
}

Status DataFileText::save(const std::filesystem::path& file, const ReceiptFileGuard& receipts) const {
    if (const auto lacking = firstUnencodable()) {
        return Status(TextFiles::cannotHold(QStringLiteral("Nelze uložit soubor"), file,
                                            QStringLiteral("řádek %1").arg(lacking->line + 1), lacking->character,
                                            m_encoding));
    }
    return ReceiptFileSet::rewrite(file, bytes(), receipts);
}

} // namespace trv
