/*
 * Text and number helpers for the rest of the program. They swap a decimal comma and point, pad
 * masks, store and read a quick-menu button's name and mask in the configuration, cut characters
 * and find lines, sort texts by their numeric value, round through the number's decimal text,
 * build out-of-range messages and count occurrences. The functions keep no shared state; the
 * double rounding relies on numberText's digits.
 */
#include "core/SharedHelpers.h"

#include "platform/Conventions.h"

#include <cmath>

namespace trv {

namespace {

// Only the first occurrence changes: "1,234,5" with a comma turned into a point gives "1.234,5".
QString replaceFirst(const QString& text, QChar from, QChar to) {
    QString result = text;
    const qsizetype pos = result.indexOf(from);
    if (pos >= 0)
        result[pos] = to;
    return result;
}

// The number written as the platform's number-to-text conversion did it: at most 15 significant digits,
// a point as the decimal separator, no exponent, no trailing zeros.
QString numberText(double value) {
    // Zero is returned apart because log10(0) is minus infinity.
    if (value == 0)
        return QStringLiteral("0");
    // The decimals are chosen so that 15 significant digits remain: 123.456 has exponent 2 and
    // gets 12 decimals, while 0.00123 has exponent -3 and gets 17.
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    const int decimals = std::max(0, 14 - exponent);
    QString text = QString::number(value, 'f', decimals);
    if (text.contains(u'.')) {
        while (text.endsWith(u'0'))
            text.chop(1);
        if (text.endsWith(u'.'))
            text.chop(1);
    }
    return text;
}

} // namespace

QString CarkaNaTecku(const QString& text) {
    return replaceFirst(text, u',', u'.');
}

QString TeckaNaCarku(const QString& text) {
    return replaceFirst(text, u'.', u',');
}

// Masks of up to 16 characters are padded with '*' ("AB" gains 14), masks of 17 to 255 are cut to
// 16, and longer ones give an empty text.
QString DoplnMasku(const QString& mask) {
    const qsizetype length = mask.size();
    if (length > 255)
        return {};
    if (length <= 16)
        return mask + QString(16 - length, u'*');
    return mask.left(16);
}

bool UlozTlacitko(const Config& config, quint8 button, const QString& name, const QString& mask) {
    const QString section = QStringLiteral("Button") + QString::number(button);
    // The pair in one change: a name stored without its mask is a button the quick menu cannot show.
    return config.zapis({{section, QStringLiteral("Name"), name}, {section, QStringLiteral("Mask"), mask}}).ok();
}

// False when either key is missing, though the key that was found is still written; an output
// whose key is missing keeps its old value.
bool NactiTlacitko(const Config& config, quint8 button, QString& gMaskaNazev, QString& gMaska) {
    const QString section = QStringLiteral("Button") + QString::number(button);
    bool ok = true;
    // Read whole: the settings window writes both back, and a cut name would be saved cut.
    if (const std::optional<QString> name = config.ctiCele(section, QStringLiteral("Name")))
        gMaskaNazev = *name;
    else
        ok = false;
    if (const std::optional<QString> mask = config.ctiCele(section, QStringLiteral("Mask")))
        gMaska = *mask;
    else
        ok = false;
    return ok;
}

bool NactiTlacitko(AppState& state, quint8 button) {
    return NactiTlacitko(state.config, button, state.gMaskaNazev, state.gMaska);
}

// Start is 1-based. "ABCDE" with start 2 and count 2 gives left(1) "A" plus right(2) "DE", so
// "ADE". Any bound outside the text gives an empty result.
QString VyjmiZnaky(const QString& text, qint64 start, qint64 count) {
    const qint64 length = text.size();
    if (length == 0 || start < 1 || count < 0 || start > length || count > length || start + count > length + 1)
        return {};
    return text.left(start - 1) + text.right(length + 1 - (start + count));
}

RadekTextu ZjistiRadekTextu(const QString& text, qint64 line) {
    if (line < 0)
        return {};
    qint64 start = 0;
    for (qint64 n = 0; n < line; ++n) {
        const qsizetype cr = text.indexOf(u'\r', start);
        const qsizetype lf = text.indexOf(u'\n', start);
        if (cr < 0 && lf < 0)
            return {};
        if (cr >= 0 && (lf < 0 || cr < lf))
            start = (cr + 1 < text.size() && text.at(cr + 1) == u'\n') ? cr + 2 : cr + 1;
        else
            start = lf + 1;
    }
    qint64 end = start;
    while (end < text.size() && text.at(end) != u'\r' && text.at(end) != u'\n')
        ++end;
    return {start, end - start};
}

// All numbers are converted before anything is written, so the first unconvertible element fails
// the call and leaves the list unchanged.
Status SetridPole(QStringList& pole) {
    std::vector<std::pair<double, QString>> keyed;
    keyed.reserve(static_cast<size_t>(pole.size()));
    for (const QString& element : pole) {
        const std::optional<double> number = toNumber(element);
        if (!number)
            return Status::fail(QStringLiteral("Hodnotu \"%1\" nelze seřadit jako číslo.").arg(element));
        keyed.emplace_back(*number, element);
    }
    SetridPole(keyed, [](const std::pair<double, QString>& e) { return e.first; });
    for (size_t i = 0; i < keyed.size(); ++i)
        pole[static_cast<qsizetype>(i)] = keyed[i].second;
    return Status::success();
}

void SetridPole(std::vector<double>& pole) {
    SetridPole(pole, [](double v) { return v; });
}

// Rounds on the decimal text, not the binary value. For 2.345 to 2 decimals, "2.34" is kept, the
// next digit is '5', and 0.01 is added to give 2.35. Non-finite values, negative decimals and
// already-short values come back unchanged.
double ZaokrouhliText(double value, int decimals) {
    if (!std::isfinite(value) || decimals < 0)
        return value;
    const QString text = numberText(value);
    const qsizetype point = text.indexOf(u'.');
    if (point < 0 || text.size() - point - 1 <= decimals)
        return value;
    const QString kept = text.left(point + 1 + decimals);
    double result = kept.toDouble();
    const QChar next = text.at(point + 1 + decimals);
    if (next >= u'5' && next <= u'9') {
        // Half away from zero on both sides: a negative value moves further below zero.
        const double step = 1.0 / std::pow(10.0, decimals);
        result += value < 0 ? -step : step;
    }
    return result;
}

QString sumOutOfRangeText(const QString& where) {
    return QStringLiteral("Součet částek se nevejde do rozsahu peněžního typu (%1, nejvýše %2). Operace byla "
                          "ukončena, nic nebylo zapsáno.")
        .arg(where, formatCurrency(Currency::max()));
}

QString sumOutOfRangeText(const QString& where, const QString& table, Currency bound) {
    return QStringLiteral("Součet částek se nevejde do rozsahu sloupce tabulky %1 (%2, více než %3). Operace byla "
                          "ukončena, nic nebylo zapsáno.")
        .arg(table, where, formatCurrency(bound));
}

Currency ZaokrouhliText(Currency value, int decimals) {
    return value.roundedHalfAwayFromZero(decimals);
}

// The search resumes one character after each match, so overlapping matches count: "aa" occurs
// twice in "aaa".
qint64 PocetVyskytu(const QString& text, const QString& searched) {
    if (searched.isEmpty())
        return 0;
    qint64 count = 0;
    for (qsizetype pos = text.indexOf(searched); pos >= 0; pos = text.indexOf(searched, pos + 1))
        ++count;
    return count;
}

} // namespace trv
