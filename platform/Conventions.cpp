/*
 * Converts between text and numbers, amounts and dates using fixed conventions: input accepts a
 * comma or a point as the decimal separator, output writes a comma, and parsing goes through
 * std::from_chars, so results never depend on the machine's locale. val, valCurrency and
 * valInteger read the number at the start of a text after blanks and give zero when there is none.
 * toInteger and toNumber instead require the whole trimmed text to be a number and return nullopt
 * otherwise. Amounts are split by splitUnits into a whole part and four decimal digits, then
 * written either through a '0'/'#' pattern by applyPattern or as a grouped currency text.
 */
#include "platform/Conventions.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace trv {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool isDecimalSeparator(QChar c) {
    return c == u',' || c == u'.';
}

// The extent of the number at the start of s: optional sign, digits, at most one decimal separator, digits;
// at least one digit. Zero when s does not start with a number.
qsizetype leadingNumberLength(QStringView s) {
    qsizetype i = 0;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    qsizetype digits = 0;
    for (; i < s.size() && isAsciiDigit(s[i]); ++i)
        ++digits;
    if (i < s.size() && isDecimalSeparator(s[i])) {
        qsizetype j = i + 1;
        qsizetype decimals = 0;
        for (; j < s.size() && isAsciiDigit(s[j]); ++j)
            ++decimals;
        // "5." is the number 5 followed by a point; ".5" needs its digits.
        if (digits > 0 || decimals > 0)
            i = j;
        digits += decimals;
    }
    // Example: "12,5kg" gives two whole digits, the comma and one decimal, so 4. "-," has no digit
    // and gives 0, so a lone sign or separator is never taken as a number.
    return digits > 0 ? i : 0;
}

// The double of a text checked by leadingNumberLength, read the same on every machine.
double toDouble(QStringView number) {
    std::string ascii;
    ascii.reserve(static_cast<size_t>(number.size()) + 2);
    for (QChar c : number) {
        // std::from_chars rejects a leading '+', so it is dropped here. A '-' is passed on.
        if (c == u'+')
            continue;
        ascii.push_back(isDecimalSeparator(c) ? '.' : static_cast<char>(c.unicode()));
    }
    if (!ascii.empty() && ascii.back() == '.')
        ascii.pop_back();
    double value = 0;
    const auto [ptr, ec] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    // Any parse error, including a value out of double range, or any unconsumed character yields 0
    // rather than a partial value.
    if (ec != std::errc() || ptr != ascii.data() + ascii.size())
        return 0;
    return value;
}

QStringView skipLeadingBlanks(QStringView s) {
    qsizetype i = 0;
    // QChar::isSpace also skips Unicode blanks. Trailing text is left for the caller.
    while (i < s.size() && s[i].isSpace())
        ++i;
    return s.mid(i);
}

// A number written after a pattern of '0', '#' and one '.', given as its sign, whole part and decimal digits
// (already rounded to what the pattern shows).
QString applyPattern(bool negative, quint64 whole, QString decimals, QStringView pattern) {
    const auto isPlaceholder = [](QChar c) { return c == u'0' || c == u'#' || c == u'.'; };
    // Everything before the first placeholder is the prefix and everything after the last is the
    // suffix. Example: "[#0.0#]" with whole 3 and decimals "50" gives mandatoryWhole 1 and
    // mandatoryDecimals 1, the decimals trim to "5", and the output is "[3,5]".
    qsizetype first = 0;
    while (first < pattern.size() && !isPlaceholder(pattern[first]))
        ++first;
    qsizetype last = pattern.size();
    while (last > first && !isPlaceholder(pattern[last - 1]))
        --last;
    const QStringView prefix = pattern.first(first);
    const QStringView suffix = pattern.mid(last);
    const QStringView body = pattern.sliced(first, last - first);
    const qsizetype point = body.indexOf(u'.');
    const QStringView wholePattern = point < 0 ? body : body.first(point);
    const QStringView decimalPattern = point < 0 ? QStringView() : body.mid(point + 1);

    const qsizetype mandatoryWhole = wholePattern.count(u'0');
    const qsizetype mandatoryDecimals = decimalPattern.count(u'0');
    // A zero whole part writes nothing unless the pattern has a mandatory '0' there. With "#.##"
    // and a zero value, only the prefix and suffix remain.
    QString wholeText = whole == 0 ? QString() : QString::number(whole);
    if (wholeText.size() < mandatoryWhole)
        wholeText.prepend(QString(mandatoryWhole - wholeText.size(), u'0'));
    while (decimals.size() > mandatoryDecimals && decimals.endsWith(u'0'))
        decimals.chop(1);

    QString out;
    out.reserve(prefix.size() + wholeText.size() + decimals.size() + suffix.size() + 2);
    out.append(prefix);
    // The minus is suppressed when every shown digit is zero, so "-0,00" never appears. The sign
    // goes after the prefix.
    const bool isZero = whole == 0 && decimals.count(u'0') == decimals.size();
    if (negative && !isZero)
        out.append(u'-');
    out.append(wholeText);
    if (!decimals.isEmpty()) {
        out.append(u',');
        out.append(decimals);
    }
    out.append(suffix);
    return out;
}

qsizetype patternDecimals(QStringView pattern) {
    const qsizetype point = pattern.indexOf(u'.');
    if (point < 0)
        return 0;
    qsizetype n = 0;
    // Only '0' and '#' after the first point count, so "0.00 %" gives 2.
    for (QChar c : pattern.mid(point + 1))
        if (c == u'0' || c == u'#')
            ++n;
    return n;
}

quint64 magnitude(qint64 v) {
    // Negating in unsigned arithmetic turns the smallest qint64 into 2^63 without signed overflow.
    return v < 0 ? quint64(0) - static_cast<quint64>(v) : static_cast<quint64>(v);
}

// The whole part and the four decimal digits of an amount's magnitude.
std::pair<quint64, QString> splitUnits(Currency v) {
    const quint64 m = magnitude(v.units());
    const quint64 perWhole = static_cast<quint64>(Currency::kUnitsPerWhole);
    // The sign is dropped here; callers take it from isNegative(). The remainder is zero-padded to
    // four characters.
    return {m / perWhole, QStringLiteral("%1").arg(m % perWhole, 4, 10, QLatin1Char('0'))};
}

QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// A number of one to maxDigits ASCII digits, else -1.
int smallNumber(QStringView s, qsizetype maxDigits) {
    // maxDigits bounds the value; callers pass at most 4, so n cannot overflow.
    if (s.isEmpty() || s.size() > maxDigits)
        return -1;
    int n = 0;
    for (QChar c : s) {
        if (!isAsciiDigit(c))
            return -1;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// Str and CStr of a double: up to 15 significant digits, shortest form.
QString shortestDouble(double v) {
    // Also catches negative zero, so it prints "0".
    if (v == 0)
        return QStringLiteral("0");
    QString text = QString::number(v, 'g', 15);
    // Example: 1e20 prints as "1E+20".
    text.replace(u'e', u'E');
    return text;
}

} // namespace

double val(QStringView text) {
    const QStringView s = skipLeadingBlanks(text);
    const qsizetype n = leadingNumberLength(s);
    // Example: val("  3,5 kg") is 3.5, and a text with no leading number is 0.
    return n == 0 ? 0.0 : toDouble(s.first(n));
}

Currency valCurrency(QStringView text) {
    const QStringView s = skipLeadingBlanks(text);
    const qsizetype n = leadingNumberLength(s);
    if (n == 0)
        return Currency();
    // A number that Currency::parse rejects also becomes the zero amount.
    return Currency::parse(s.first(n)).value_or(Currency());
}

std::optional<qint64> valInteger(QStringView text) {
    const QStringView s = skipLeadingBlanks(text);
    QStringView number = s.first(leadingNumberLength(s));
    // A text without a number gives 0. nullopt is reserved for values beyond the qint64 range.
    if (number.isEmpty())
        return 0;
    bool negative = false;
    if (number.front() == u'+' || number.front() == u'-') {
        negative = number.front() == u'-';
        number = number.mid(1);
    }
    qsizetype point = 0;
    while (point < number.size() && isAsciiDigit(number[point]))
        ++point;
    // The magnitude, gathered without passing through a double: a 19-digit number keeps its last digit.
    constexpr quint64 kMax = std::numeric_limits<quint64>::max();
    quint64 magnitude = 0;
    for (const QChar c : number.first(point)) {
        const quint64 d = static_cast<quint64>(c.unicode() - u'0');
        // Checked before multiplying so that magnitude * 10 + d cannot wrap past kMax.
        if (magnitude > (kMax - d) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + d;
    }
    // point indexes the separator, so mid(point + 1) starts at the first decimal digit.
    const QStringView decimals = point < number.size() ? number.mid(point + 1) : QStringView();
    if (!decimals.isEmpty()) {
        const QChar first = decimals.front();
        const QStringView rest = decimals.mid(1);
        const bool beyondHalf = std::any_of(rest.begin(), rest.end(), [](QChar c) { return c != u'0'; });
        // Above half rounds up, and an exact half rounds to even. Examples: "2,5" gives 2, "3,5"
        // gives 4, "2,51" gives 3.
        if (first > u'5' || (first == u'5' && (beyondHalf || magnitude % 2 == 1))) {
            if (magnitude == kMax)
                return std::nullopt;
            ++magnitude;
        }
    }
    constexpr quint64 kLargest = static_cast<quint64>(std::numeric_limits<qint64>::max());
    if (!negative)
        return magnitude <= kLargest ? std::optional<qint64>(static_cast<qint64>(magnitude)) : std::nullopt;
    // The negative side reaches one further: "-9223372036854775808" is accepted.
    if (magnitude > kLargest + 1)
        return std::nullopt;
    // That magnitude cannot be negated as a qint64, so the minimum is returned directly.
    return magnitude == kLargest + 1 ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(magnitude);
}

std::optional<qint64> toInteger(QStringView text) {
    const QStringView s = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    // An empty text or a lone sign is not a number.
    if (i == s.size())
        return std::nullopt;
    // Gathered as a negative number, whose range reaches one further than the positive one.
    qint64 value = 0;
    constexpr qint64 kMin = std::numeric_limits<qint64>::min();
    for (; i < s.size(); ++i) {
        if (!isAsciiDigit(s[i]))
            return std::nullopt;
        const int d = s[i].unicode() - u'0';
        // Ensures value * 10 - d stays at or above kMin before it is computed.
        if (value < (kMin + d) / 10)
            return std::nullopt;
        value = value * 10 - d;
    }
    if (!negative) {
        // Only the negative range holds 9223372036854775808, so the same digits without a minus
        // fail.
        if (value == kMin)
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<double> toNumber(QStringView text) {
    const QStringView s = text.trimmed();
    const qsizetype n = leadingNumberLength(s);
    // Any trailing character fails. Either decimal separator is accepted, and so is a trailing one
    // as in "5.".
    if (n == 0 || n != s.size())
        return std::nullopt;
    return toDouble(s);
}

QString formatNumber(Currency v, QStringView pattern) {
    const qsizetype decimals = patternDecimals(pattern);
    // Texts of amounts round a tie away from zero, as commercial rounding does; the arithmetic stays exact.
    const Currency shown = v.roundedHalfAwayFromZero(static_cast<int>(std::min<qsizetype>(decimals, 4)));
    auto [whole, digits] = splitUnits(shown);
    // An amount holds only four decimals, so longer patterns get zero padding. Shorter ones
    // truncate digits that the rounding above has already zeroed.
    if (decimals > 4)
        digits.append(QString(decimals - 4, u'0'));
    else
        digits.truncate(decimals);
    return applyPattern(shown.isNegative(), whole, digits, pattern);
}

QString formatNumber(qint64 v, QStringView pattern) {
    // The decimals are all zeros, so applyPattern keeps those under '0' and trims those under '#'.
    return applyPattern(v < 0, magnitude(v), QString(patternDecimals(pattern), u'0'), pattern);
}

QString formatNumber(double v, QStringView pattern) {
    return formatNumber(Currency::fromDoubleRounded(v), pattern);
}

QString formatCurrency(Currency v) {
    const Currency shown = v.roundedHalfAwayFromZero(2);
    const auto [whole, digits] = splitUnits(shown);
    const QString wholeText = QString::number(whole);
    QString out;
    if (shown.isNegative())
        out.append(u'-');
    // A separator goes before each digit that leaves a multiple of three digits after it.
    // "1234567" gets one before index 1 and one before index 4.
    for (qsizetype i = 0; i < wholeText.size(); ++i) {
        if (i > 0 && (wholeText.size() - i) % 3 == 0)
            out.append(kThousandsSeparator);
        out.append(wholeText[i]);
    }
    out.append(u',');
    // After rounding to two places, the last two of the four digits are zero. Exactly two decimals
    // are always shown.
    out.append(QStringView(digits).first(2));
    out.append(QStringLiteral(" Kč"));
    return out;
}

QString plainText(Currency v) {
    auto [whole, digits] = splitUnits(v);
    // Nothing is rounded. All four decimals are kept except trailing zeros, so a whole amount
    // shows no comma at all.
    while (digits.endsWith(u'0'))
        digits.chop(1);
    QString out = v.isNegative() ? QStringLiteral("-") : QString();
    out.append(QString::number(whole));
    if (!digits.isEmpty()) {
        out.append(u',');
        out.append(digits);
    }
    return out;
}

QString plainText(double v) {
    return shortestDouble(v).replace(u'.', u',');
}

QString signedText(qint64 v) {
    // Zero and positive values get a blank where a negative value has its minus.
    return v < 0 ? QString::number(v) : QLatin1Char(' ') + QString::number(v);
}

QString signedText(double v) {
    const QString text = shortestDouble(v);
    return text.startsWith(u'-') ? text : QLatin1Char(' ') + text;
}

QString mid(const QString& s, qsizetype pos1, qsizetype count) {
    // Wide arithmetic: pos1 and count may be anything a caller computed.
    const __int128 size = s.size();
    // pos1 is 1-based, and a negative count means up to the end. mid("abcdef", 2, 3) gives begin 1
    // and end 4, so "bcd". pos1 0 with count 2 clips to "a".
    const __int128 begin = static_cast<__int128>(pos1) - 1;
    const __int128 end = count < 0 ? size : begin + count;
    const __int128 from = std::max<__int128>(begin, 0);
    const __int128 to = std::min(end, size);
    if (from >= to)
        return QString();
    return s.mid(static_cast<qsizetype>(from), static_cast<qsizetype>(to - from));
}

QString left(const QString& s, qsizetype n) {
    // QString::left returns the whole string for a negative n, so this guard makes every
    // non-positive n give an empty text.
    return n <= 0 ? QString() : s.left(n);
}

QString right(const QString& s, qsizetype n) {
    // Same guard as left: QString::right also returns everything for a negative n.
    return n <= 0 ? QString() : s.right(n);
}

FieldLine& FieldLine::right(const QString& s, FixedField field) {
    // A shorter text is prefixed with field.blanks spaces, negatives counting as none, and then
    // cut to its last field.width characters. Blanks 8, width 5 and "12" give "   12". A text that
    // does not fit is appended whole, after one separating blank.
    if (s.size() < field.width) {
        m_text += trv::right(QString(std::max<qsizetype>(field.blanks, 0), u' ') + s, field.width);
        return *this;
    }
    if (!m_text.isEmpty() && !m_text.endsWith(u' '))
        m_text += u' ';
    m_text += s;
    return *this;
}

QString padLeft(const QString& s, qsizetype width) {
    return FieldLine().right(s, width).str();
}

QString padRight(const QString& s, qsizetype width) {
    // With truncate false, a longer text is returned unshortened.
    return s.leftJustified(width, u' ', false);
}

QString dateYYMMDD(const QDate& d) {
    if (!d.isValid())
        return QString();
    // Only the last two digits of the year's magnitude are kept, so the century is lost.
    return twoDigits(std::abs(d.year()) % 100) + twoDigits(d.month()) + twoDigits(d.day());
}

std::optional<QDate> parseYYMMDD(QStringView s) {
    if (s.size() != 6)
        return std::nullopt;
    const int yy = smallNumber(s.first(2), 2);
    const int mm = smallNumber(s.sliced(2, 2), 2);
    const int dd = smallNumber(s.sliced(4, 2), 2);
    if (yy < 0 || mm < 0 || dd < 0)
        return std::nullopt;
    // The century is always 2000, so yy 99 reads as 2099. Dates outside that century do not
    // round-trip through dateYYMMDD.
    const QDate date(2000 + yy, mm, dd);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString dateDMY(const QDate& d) {
    if (!d.isValid())
        return QString();
    return QStringLiteral("%1.%2.%3")
        .arg(twoDigits(d.day()), twoDigits(d.month()))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString dateShort(const QDate& d) {
    if (!d.isValid())
        return QString();
    // No zero padding on any part.
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}

QDate lastDayOfPreviousMonth(const QDate& d) {
    if (!d.isValid())
        return {};
    // Stepping back one day from the first of the month also handles January, which yields the
    // previous year's December 31.
    return QDate(d.year(), d.month(), 1).addDays(-1);
}

std::optional<QDate> parseDate(QStringView s) {
    const QStringView t = s.trimmed();
    // A slash anywhere selects slash parts. Mixing slash and dot fails the three-part check.
    const QChar separator = t.contains(u'/') ? u'/' : u'.';
    const auto parts = t.split(separator);
    if (parts.size() != 3)
        return std::nullopt;
    const int day = smallNumber(parts[0], 2);
    const int month = smallNumber(parts[1], 2);
    // The year must be exactly four digits, while day and month take one or two. QDate then
    // rejects impossible days such as the 31st of February.
    const int year = parts[2].size() == 4 ? smallNumber(parts[2], 4) : -1;
    if (day < 0 || month < 0 || year < 0)
        return std::nullopt;
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

QString timeHms(const QTime& t) {
    if (!t.isValid())
        return QString();
    // The hour is unpadded; minutes and seconds always have two digits.
    return QStringLiteral("%1:%2:%3").arg(t.hour()).arg(twoDigits(t.minute()), twoDigits(t.second()));
}

} // namespace trv
