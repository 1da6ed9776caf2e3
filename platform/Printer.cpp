/*
 * Builds a PrintDocument of pages holding positioned text runs, rules and pictures as output calls
 * arrive, tracking a position in twips, a font and the tallest height on the current line. write
 * splits text at line breaks into place and endLine calls; place starts a new page when a line no
 * longer fits and joins text onto the run it continues. endDoc moves the finished document to the
 * spooler, or into m_printed when there is none, and reset restores the defaults, including one
 * empty page.
 */
#include "platform/Printer.h"

#include "platform/LongText.h"
#include "platform/SystemErrors.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

namespace trv {

Printer::Printer(PrintSpooler* spooler) : m_spooler(spooler) {
    reset();
}

void Printer::reset() {
    m_document = PrintDocument{};
    m_portraitWidth = kA4Width;
    m_portraitHeight = kA4Height;
    m_document.pageWidth = m_portraitWidth;
    m_document.pageHeight = m_portraitHeight;
    // page() takes pages.back(), so a document always holds at least one page.
    m_document.pages.emplace_back();
    m_font = PrintFont{};
    m_x = 0;
    m_y = 0;
    m_lineHeight = 0;
    m_hasOutput = false;
}

void Printer::setCopies(int copies) {
    // Zero or negative counts become one copy.
    m_document.copies = std::max(1, copies);
}

void Printer::setOrientation(PageOrientation orientation) {
    m_document.orientation = orientation;
    const bool portrait = orientation == PageOrientation::Portrait;
    // Landscape swaps the sides: A4 becomes 16118 wide and 11186 high.
    m_document.pageWidth = portrait ? m_portraitWidth : m_portraitHeight;
    m_document.pageHeight = portrait ? m_portraitHeight : m_portraitWidth;
}

void Printer::setPageSize(int widthTwips, int heightTwips) {
    if (widthTwips <= 0 || heightTwips <= 0) {
        return;
    }
    m_portraitWidth = widthTwips;
    m_portraitHeight = heightTwips;
    // Reapplies the orientation, so a landscape document gets the new size swapped as well.
    setOrientation(m_document.orientation);
}

void Printer::setFontSize(double points) {
    if (points > 0) {
        m_font.size = points;
    }
}

void Printer::setCurrentY(int y) {
    m_y = y;
    m_lineHeight = 0;
}

void Printer::print(const QString& text) {
    write(text);
    endLine();
}

void Printer::printStored(const QString& line) {
    const int room = scaleWidth() - m_x;
    if (textWidth(line) <= room) {
        print(line);
        return;
    }
    // The longest beginning that fits with the length named after it; a page too narrow even for the length
    // gets the length alone.
    qsizetype fits = 0;
    // Binary search: cut(line, fits) always fits, and cut(line, wider) never does. With 0, the cut
    // is only the named length. It ends at the longest beginning that fits.
    qsizetype wider = line.size();
    while (wider - fits > 1) {
        const qsizetype keep = fits + (wider - fits) / 2;
        if (textWidth(LongText::cut(line, keep)) <= room)
            fits = keep;
        else
            wider = keep;
    }
    print(LongText::cut(line, fits));
}

void Printer::printContinued(const QString& text) {
    write(text);
}

void Printer::write(const QString& text) {
    startOutput();
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            place(text.mid(start, i - start));
            endLine();
            // CR LF is one break, so "a\r\nb" prints two lines, not three.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) {
                ++i;
            }
            start = i + 1;
        }
    }
    // The rest after the last break gets no endLine, so printContinued leaves the position after
    // it.
    place(text.mid(start));
}

void Printer::place(const QString& text) {
    if (text.isEmpty()) {
        // An empty piece neither breaks the page nor widens the line; an empty print still
        // advances through endLine.
        return;
    }
    const int height = PrintMetrics::lineHeight(m_font);
    // m_y > 0 keeps text that is taller than the page at the top from starting new pages without
    // end.
    if (m_y > 0 && m_y + height > m_document.pageHeight) {
        // The page is full: the device goes on at the top of the next one, as a printer does by itself.
        m_document.pages.emplace_back().continued = true;
        m_y = 0;
        m_lineHeight = 0;
    }
    std::vector<PrintRun>& runs = page().runs;
    if (!runs.empty()) {
        PrintRun& last = runs.back();
        // Text in the same font that starts where the last run ends joins that run.
        if (last.y == m_y && last.font == m_font && last.x + last.width() == m_x) {
            last.text += text;
            m_x += PrintMetrics::textWidth(text, m_font);
            m_lineHeight = std::max(m_lineHeight, height);
            return;
        }
    }
    runs.push_back(PrintRun{m_x, m_y, text, m_font});
    m_x += PrintMetrics::textWidth(text, m_font);
    m_lineHeight = std::max(m_lineHeight, height);
}

void Printer::endLine() {
    // A line with no text still advances by the current font's height.
    m_y += std::max(m_lineHeight, PrintMetrics::lineHeight(m_font));
    m_x = 0;
    m_lineHeight = 0;
}

void Printer::tab(int column) {
    startOutput();
    // Column 1 is x = 0; with a character width of 120, column 5 is 480.
    const int target = (std::max(column, 1) - 1) * PrintMetrics::charWidth(m_font);
    if (m_x > target) {
        endLine();
    }
    m_x = target;
}

void Printer::drawLine(int x1, int y1, int x2, int y2, quint32 color) {
    startOutput();
    page().rules.push_back(PrintRule{x1, y1, x2, y2, color});
    m_x = x2;
    if (y2 != m_y) {
        // setCurrentY also resets the line height, since a new line starts there.
        setCurrentY(y2);
    }
}

Status Printer::drawPicture(const std::filesystem::path& file, int x, int y, int width, int height) {
    QFile probe(file);
    // Cleared so that saved holds the open's own errno. startOutput comes only after success, so a
    // failed picture starts no document.
    errno = 0;
    if (!probe.open(QIODevice::ReadOnly)) {
        const int saved = errno;
        return Status::fail(
            QStringLiteral("Obrázek %1 pro tisk nelze načíst: %2")
                .arg(QString::fromStdU16String(file.u16string()), SystemErrors::describe(probe, saved)));
    }
    startOutput();
    page().pictures.push_back(PrintPicture{x, y, width, height, file});
    return {};
}

void Printer::newPage() {
    startOutput();
    m_document.pages.emplace_back();
    m_x = 0;
    m_y = 0;
    m_lineHeight = 0;
}

Result<PrintOutcome> Printer::endDoc() {
    if (!m_hasOutput) {
        reset();
        // Nothing was output: sent stays false and no spooler is called.
        return PrintOutcome{};
    }
    // Moved out first, so that reset can start the next document before the spool.
    PrintDocument document = std::move(m_document);
    reset();
    if (!m_spooler) {
        m_printed.push_back(std::move(document));
        return PrintOutcome{true, {}};
    }
    return m_spooler->spool(document);
}

void Printer::killDoc() {
    reset();
}

} // namespace trv
