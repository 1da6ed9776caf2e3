#include "datafiles/CodeSearch.h"

#include "core/DayDataFiles.h"
#include "core/StatementLine.h"
#include "platform/Progress.h"
#include "platform/TextFiles.h"

#include <algorithm>
#include <cstring>

namespace trv {

namespace {

bool isBlank(char c) {
    return c == ' ';
}

bool isLineEnd(char c) {
    return c == '\n' || c == '\r';
}

// Whether the line [begin, end), without its end, holds the code with nothing but blanks around it.
bool lineEquals(const char* begin, const char* end, const QByteArray& code) {
    while (begin < end && isBlank(*begin))
        ++begin;
    while (end > begin && isBlank(end[-1]))
        --end;
    return end - begin == code.size() && std::memcmp(begin, code.constData(), size_t(code.size())) == 0;
}

// The lines are those the day-file readers see: CR LF, LF and a lone CR each end one.
qint64 countLines(const char* data, qsizetype size, const QByteArray& code) {
    qint64 hits = 0;
    TextFiles::forEachLine(std::string_view(data, size_t(size)), [&](std::string_view line) {
        if (lineEquals(line.data(), line.data() + line.size(), code))
            ++hits;
    });
    return hits;
}

// Looks for the code's bytes and checks the line around each occurrence, so that most of a file is passed
// over by memmem rather than line by line.
qint64 countOccurrences(const char* data, qsizetype size, const QByteArray& code) {
    qint64 hits = 0;
    const char* p = data;
    const char* end = data + size;
    const size_t n = size_t(code.size());
    while (p < end) {
        const void* found = memmem(p, size_t(end - p), code.constData(), n);
        if (found == nullptr)
            break;
        const char* at = static_cast<const char*>(found);
        const char* lineStart = at;
        while (lineStart > data && !isLineEnd(lineStart[-1]))
            --lineStart;
        const char* lineEnd = std::find_if(at + n, end, isLineEnd);
        if (lineEquals(lineStart, lineEnd, code))
            ++hits;
        p = lineEnd;
    }
    return hits;
}

} // namespace

qint64 CodeSearch::countIn(const QByteArray& bytes, const QByteArray& code) {
    const qsizetype bom = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    const char* data = bytes.constData() + bom;
    const qsizetype size = bytes.size() - bom;
    if (code.isEmpty())
        return countLines(data, size, code);
    // Only the file's lines lose their blanks: a code typed with a blank at either end matches no line.
    if (isBlank(code.front()) || isBlank(code.back()) || code.contains('\n') || code.contains('\r'))
        return 0;
    return countOccurrences(data, size, code);
}

Result<CodeSearch::Hits> CodeSearch::najdi(const std::filesystem::path& folder, const QString& code,
                                           Progress* progress) {
    auto files = DayDataFiles::entries(folder);
    if (!files.ok())
        return files.error();
    // Every day file is read as its other readers read it, whatever its encoding, into UTF-8: the code is looked
    // for in that one form.
    const QByteArray utf8 = code.toUtf8();
    Hits hits;
    const qint64 total = qint64(files.value().size());
    qint64 done = 0;
    for (const auto& entry : files.value()) {
        if (progress && !progress->step(done++, total))
            return Error{0, Progress::cancelledText()};
        const Result<QByteArray> content = StatementLine::readUtf8(entry.path());
        if (!content.ok()) {
            hits.unreadable.append(content.message());
            continue;
        }
        const qint64 inFile = countIn(content.value(), utf8);
        for (qint64 i = 0; i < inFile; ++i)
            hits.files.append(entry.name);
        hits.count += inFile;
    }
    return hits;
}

} // namespace trv
