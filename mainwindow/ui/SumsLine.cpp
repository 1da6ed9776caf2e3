/*
 * Shows a line of per-type sums that wraps between whole sums instead of widening the window.
 * sums() cuts the label's text into sums, shownLines() packs them into lines that fit a width, and
 * both heightForWidth() and paintEvent() use shownLines(), so the painted lines always match the
 * height the layout reserved.
 */
#include "mainwindow/ui/SumsLine.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace trv {

namespace {

// Each sum is written after this run of spaces, the first one too.
const QString kSeparator = QStringLiteral("    ");
// The width the line asks for when nothing limits it: about as wide as a line of a message box.
constexpr int kHintCharacters = 80;

} // namespace

SumsLine::SumsLine(QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// With the text "    A = 1      B = 2", splitting on four spaces gives "A = 1" and "  B = 2";
// trimming and prefixing give "    A = 1" and "    B = 2".
QStringList SumsLine::sums() const {
    QStringList found;
    for (const QString& part : text().split(kSeparator, Qt::SkipEmptyParts))
        found.append(kSeparator + part.trimmed());
    return found;
}

int SumsLine::textWidth(int width) const {
    const QMargins margins = contentsMargins();
    return width - margins.left() - margins.right() - 2 * margin();
}

// A label with no sums still keeps the height of one line.
int SumsLine::heightOf(int lines) const {
    const QMargins margins = contentsMargins();
    return std::max(1, lines) * fontMetrics().lineSpacing() + margins.top() + margins.bottom() + 2 * margin();
}

QStringList SumsLine::shownLines(int width) const {
    const int available = textWidth(width);
    const QFontMetrics metrics = fontMetrics();
    QStringList lines;
    // Sums are packed greedily: with 200 pixels available and sums 90 wide, the first line takes
    // two (180) and the third starts a new line.
    for (const QString& sum : sums()) {
        // A sum wider than the line stands alone: it is never split.
        if (!lines.isEmpty() && metrics.horizontalAdvance(lines.last() + sum) <= available)
            lines.last() += sum;
        else
            lines.append(sum);
    }
    return lines;
}

// The widest single sum sets the minimum width, so at that width each sum has a line of its own
// and none is cut off.
QSize SumsLine::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    int widest = 0;
    for (const QString& sum : sums())
        widest = std::max(widest, fontMetrics().horizontalAdvance(sum));
    const int width = widest + margins.left() + margins.right() + 2 * margin();
    return {width, heightOf(1)};
}

// The preferred width is the whole text on one line, capped at about 80 average characters but
// never below the minimum.
QSize SumsLine::sizeHint() const {
    const QMargins margins = contentsMargins();
    const int whole = fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right() + 2 * margin();
    const int width =
        std::max(minimumSizeHint().width(), std::min(whole, kHintCharacters * fontMetrics().averageCharWidth()));
    return {width, heightForWidth(width)};
}

int SumsLine::heightForWidth(int width) const {
    return heightOf(static_cast<int>(shownLines(width).size()));
}

void SumsLine::paintEvent(QPaintEvent* event) {
    // QFrame's paint draws only the frame, which keeps QLabel from painting the unwrapped text
    // underneath these lines.
    QFrame::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const QFontMetrics metrics = fontMetrics();
    const QStringList lines = shownLines(width());
    // The block of lines is centred vertically; when there are more lines than fit, it starts at
    // the top.
    int y = area.top() + std::max(0, (area.height() - static_cast<int>(lines.size()) * metrics.lineSpacing()) / 2);
    for (const QString& line : lines) {
        painter.drawText(QRect(area.left(), y, area.width(), metrics.lineSpacing()),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, line);
        y += metrics.lineSpacing();
    }
}

} // namespace trv
