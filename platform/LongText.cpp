#include "platform/LongText.h"

namespace trv::LongText {

QString cut(QStringView text, qsizetype keep) {
    if (text.size() <= keep)
        return text.toString();
    // A character outside the BMP is not split at the cut.
    if (keep > 0 && text[keep - 1].isHighSurrogate())
        --keep;
    return text.first(keep).toString() + QStringLiteral("… (délka %1 znaků)").arg(text.size());
}

QString named(QStringView text) {
    return cut(text, kNamedLength);
}

QString logged(QStringView text) {
    // A line cut already (the prompt's log copy, then the error log) is no longer than the limit and the length named
    // after it: it stays as it is, naming the length of the whole line.
    constexpr qsizetype kCutRoom = 40;
    const auto tooLong = [](QStringView line) { return line.size() > kLoggedLineLength + kCutRoom; };
    bool any = false;
    for (const QStringView line : text.tokenize(u'\n'))
        any = any || tooLong(line);
    if (!any)
        return text.toString();
    QString out;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        const QStringView line = text.sliced(start, end - start);
        out += tooLong(line) ? cut(line, kLoggedLineLength) : line.toString();
        if (end < text.size())
            out += u'\n';
        start = end + 1;
    }
    return out;
}

} // namespace trv::LongText
