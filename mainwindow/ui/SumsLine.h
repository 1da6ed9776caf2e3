#pragma once

#include <QLabel>
#include <QStringList>

namespace trv {

// The line of the per-type sums under the display box ("    Alfa = 12,00    Beta = 0,00 ..."). An installation
// may define many types: where the window is narrower than the whole line, the sums go on further lines, each
// sum whole, so that the line never widens the window past the screen. The text is the label's own, as set.
class SumsLine final : public QLabel {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SumsLine)

public:
    explicit SumsLine(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

    // The lines the text is shown in at the given width of the label.
    QStringList shownLines(int width) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList sums() const;
    int textWidth(int width) const;
    int heightOf(int lines) const;
};

} // namespace trv
