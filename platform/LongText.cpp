#include "platform/LongText.h"

#include <algorithm>

namespace trv::LongText {

namespace {

QString cut(QStringView text, qsizetype keep) {
    if (text.size() <= keep)
        return text.toString();
    // A character outside the BMP is not split at the cut.
    if (keep > 0 && text[keep - 1].isHighSurrogate())
        --keep;
    return text.first(keep).toString() + QStringLiteral("… (délka %1 znaků)").arg(text.size());
}

} // namespace

QString named(QStringView text) {
    return cut(text, kNamedLength);
}

QString logged(QStringView text) {
    qsizetype longest = 0;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        longest = std::max(longest, end - start);
        start = end + 1;
    }
    if (longest <= kLoggedLineLength)
        return text.toString();
    QString out;
    for (qsizetype start = 0; start <= text.size();) {
        qsizetype end = text.indexOf(u'\n', start);
        if (end < 0)
            end = text.size();
        out += cut(text.sliced(start, end - start), kLoggedLineLength);
        if (end < text.size())
            out += u'\n';
        start = end + 1;
    }
    return out;
}

} // namespace trv::LongText
