/*
 * Tests PrintRenderer by building PrintDocuments through Printer, rendering them to PDF files in
 * temporary folders and reading them back with the external pdftotext and pdfinfo tools, which
 * must be on the path. toolOutput runs a tool, records a failure on timeout or non-zero exit, and
 * returns its standard output. pdfText, pdfInfo and wordBoxes parse that output into the text, the
 * page count and size, and the positions of words. statement builds the small two-page job that
 * several tests share. The cases cover text and copies, landscape fitting of a wide line, column
 * alignment across split runs, the dated PDF folder beside the data, and failed renders that must
 * leave no file.
 */
#include "platform/ui/PrintRenderer.h"
#include "platform/SystemErrors.h"
#include "platform/TextFiles.h"
#include "platform/tests/TempFolderTest.h"

#include <QPageLayout>
#include <QPageSize>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

namespace trv {
namespace {

std::filesystem::path pathOf(const QString& s) {
    return std::filesystem::path(s.toStdU16String());
}

// Waits at most 30 seconds. Failures are EXPECTs, so the caller still gets whatever the tool
// printed and goes on to report missing text or values.
QString toolOutput(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    EXPECT_TRUE(process.waitForFinished(30000)) << tool.toStdString() << " did not finish";
    EXPECT_EQ(process.exitCode(), 0) << QString::fromUtf8(process.readAllStandardError()).toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const std::filesystem::path& pdf) {
    // -layout keeps each line's horizontal spacing, which the tab check below needs to find text
    // after a gap on the same line; the final "-" writes to standard output.
    return toolOutput(QStringLiteral("pdftotext"),
                      {QStringLiteral("-layout"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                       QString::fromStdU16String(pdf.u16string()), QStringLiteral("-")});
}

// Pages and the size of the first page in points, from pdfinfo.
struct PdfInfo {
    int pages = 0;
    double width = 0;
    double height = 0;
};

// Takes width and height from pdfinfo's first Page size line. If a pattern does not match, the
// failure is recorded and the fields come out 0, because converting an empty capture yields 0.
PdfInfo pdfInfo(const std::filesystem::path& pdf) {
    const QString info = toolOutput(QStringLiteral("pdfinfo"), {QString::fromStdU16String(pdf.u16string())});
    PdfInfo result;
    const auto pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info);
    EXPECT_TRUE(pages.hasMatch() && size.hasMatch()) << info.toStdString();
    result.pages = pages.captured(1).toInt();
    result.width = size.captured(1).toDouble();
    result.height = size.captured(2).toDouble();
    return result;
}

// A two-page job: newPage comes before the total line. Copies are as given, and printed().back()
// is the document that endDoc has just finished.
PrintDocument statement(int copies) {
    Printer printer;
    printer.setTitle(QStringLiteral("Výčetka"));
    printer.setCopies(copies);
    printer.setBold(true);
    printer.print();
    printer.tab(5);
    printer.print(QStringLiteral("Stravenky s.r.o., Dlouhá 12, Praha"));
    printer.printContinued(QStringLiteral("     "));
    printer.setFontSize(16);
    printer.setUnderline(true);
    printer.print(QStringLiteral("Přehled výčetky"));
    printer.setFontSize(10);
    printer.setUnderline(false);
    printer.drawLine(430, printer.currentY(), 6230, printer.currentY());
    printer.tab(5);
    printer.printContinued(QStringLiteral("Datum"));
    printer.tab(35);
    printer.print(QStringLiteral("Razítko a podpis"));
    printer.newPage();
    printer.print(QStringLiteral("Celkem za všechny typy"));
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void.
    EXPECT_TRUE(printer.endDoc().ok());
    return printer.printed().back();
}

TEST(PrintRendererTest, APdfHoldsTheTextsOfEveryPageAndCopy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto pdf = pathOf(dir.filePath(QStringLiteral("vycetka.pdf")));
    ASSERT_TRUE(PrintRenderer::renderToPdf(statement(2), pdf).ok());

    const QString text = pdfText(pdf);
    for (const QString& expected : {QStringLiteral("Stravenky s.r.o., Dlouhá 12, Praha"),
                                    QStringLiteral("Přehled výčetky"), QStringLiteral("Celkem za všechny typy")}) {
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " missing from\n" << text.toStdString();
    }
    // Text after a tab stays on its line, to the right of what precedes it.
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Datum +Razítko a podpis")))) << text.toStdString();
    // One heading per copy: each of the two copies repeats the first page.
    EXPECT_EQ(text.count(QStringLiteral("Přehled výčetky")), 2);

    const PdfInfo info = pdfInfo(pdf);
    // The copies are written out as pages of their own in the one PDF file.
    EXPECT_EQ(info.pages, 4); // two pages, two copies
    // A job whose lines fit the page keeps a portrait page.
    EXPECT_LT(info.width, info.height);
}

TEST(PrintRendererTest, AWideLineTurnsThePageAndIsNotCut) {
    QString wide;
    for (int i = 1; i <= 40; ++i) {
        // Each piece is S, a zero-padded three-digit number and a space, e.g. i = 7 gives "S007 ",
        // which is five characters; 40 of them make 200.
        wide += QStringLiteral("S%1 ").arg(i, 3, 10, QLatin1Char('0')); // 200 characters in all
    }
    Printer printer;
    printer.print(QStringLiteral("Souhrn za období"));
    printer.print(wide);
    ASSERT_TRUE(printer.endDoc().ok());
    const PrintDocument& document = printer.printed().back();

    // A4 portrait with 6.35 mm margins on every side. fitFor is checked against this layout;
    // renderToPdf below takes no layout of its own.
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(6.35, 6.35, 6.35, 6.35),
                         QPageLayout::Millimeter);
    const PageFit fit = PrintRenderer::fitFor(document, a4);
    // The 200-character line is wider than the portrait page, so fitFor turns the page and still
    // has to scale below 1.
    EXPECT_EQ(fit.orientation, PageOrientation::Landscape);
    EXPECT_LT(fit.scale, 1.0);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto pdf = pathOf(dir.filePath(QStringLiteral("souhrn.pdf")));
    ASSERT_TRUE(PrintRenderer::renderToPdf(document, pdf).ok());
    const PdfInfo info = pdfInfo(pdf);
    // One page shows the wide line was neither wrapped nor carried onto a second page.
    EXPECT_EQ(info.pages, 1);
    EXPECT_GT(info.width, info.height);
    const QString text = pdfText(pdf);
    // Both the first and the last pieces appear, so the line is cut at neither end.
    EXPECT_TRUE(text.contains(QStringLiteral("S001 S002"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("S039 S040"))) << text.toStdString();
}

struct WordBox {
    double left = 0;
    double right = 0;
};

// The boxes of every word that reads `word`, in points, in page order.
std::vector<WordBox> wordBoxes(const std::filesystem::path& pdf, const QString& word) {
    // -bbox writes one word element per word with its xMin, yMin, xMax and yMax. The pattern takes
    // xMin, xMax and the text in that attribute order, and the static regex is compiled once for
    // all calls.
    const QString html = toolOutput(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-bbox"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                                     QString::fromStdU16String(pdf.u16string()), QStringLiteral("-")});
    static const QRegularExpression wordTag(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"([\\d.]+)\"[^>]*>([^<]*)</word>"));
    std::vector<WordBox> boxes;
    for (const QRegularExpressionMatch& m : wordTag.globalMatch(html)) {
        if (m.captured(3) == word) {
            boxes.push_back({m.captured(1).toDouble(), m.captured(2).toDouble()});
        }
    }
    return boxes;
}

// Text lands at the model's columns however a line is split into runs: a heading printed as one run lines up
// with the lines below it that are printed piece by piece, also when the job is printed smaller.
TEST(PrintRendererTest, ColumnsLineUpWhateverTheRunSplit) {
    // The whole line puts ABC at column 20 (after the 20 blanks) and DEF at column 20 + 3 + 40 =
    // 63.
    const QString indent(20, QLatin1Char(' '));
    const QString gap(40, QLatin1Char(' '));
    // In the wide pass, this 250-character line makes the whole job print smaller, so the columns
    // are checked after scaling too.
    const QString wideLine(250, QLatin1Char('W'));
    for (const bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "printed smaller" : "full size");
        Printer printer;
        printer.print(indent + QStringLiteral("ABC") + gap + QStringLiteral("DEF"));
        if (wide) {
            printer.print(wideLine);
        }
        ASSERT_TRUE(printer.endDoc().ok());
        PrintDocument document = printer.printed().back();
        // The same line again below, as the program prints it in pieces (blanks, then each column).
        std::vector<PrintRun>& runs = document.pages.front().runs;
        const PrintRun whole = runs.front();
        // Runs place text in model units, so column n starts at n * cell. That puts ABC at 20 *
        // cell and splits DEF into D at 63 * cell and EF at 64 * cell.
        const int cell = PrintMetrics::charWidth(whole.font);
        // The copied runs go at y from the page's contentBottom, on a line of their own, so
        // pdftotext reports two separate ABC words and two DEF words.
        const int y = document.pages.front().contentBottom();
        runs.push_back(PrintRun{0, y, indent, whole.font});
        runs.push_back(PrintRun{20 * cell, y, QStringLiteral("ABC"), whole.font});
        runs.push_back(PrintRun{63 * cell, y, QStringLiteral("D"), whole.font});
        runs.push_back(PrintRun{64 * cell, y, QStringLiteral("EF"), whole.font});

        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const auto pdf = pathOf(dir.filePath(QStringLiteral("sloupce.pdf")));
        ASSERT_TRUE(PrintRenderer::renderToPdf(document, pdf).ok());

        for (const QString& word : {QStringLiteral("ABC"), QStringLiteral("DEF")}) {
            const std::vector<WordBox> boxes = wordBoxes(pdf, word);
            ASSERT_EQ(boxes.size(), 2u) << word.toStdString();
            // A tolerance of a quarter point: the pieced-together word must start and end where
            // the one-run word does.
            EXPECT_NEAR(boxes[0].left, boxes[1].left, 0.25) << word.toStdString();
            EXPECT_NEAR(boxes[0].right, boxes[1].right, 0.25) << word.toStdString();
        }
        if (wide) {
            const std::vector<WordBox> line = wordBoxes(pdf, wideLine);
            ASSERT_EQ(line.size(), 1u); // neither cut nor wrapped
            // The wide line's right edge stays inside the page width.
            EXPECT_LE(line[0].right, pdfInfo(pdf).width);
        }
    }
}

TEST(PrintRendererTest, WithoutAPrinterTheJobGoesToATiskFolderBesideTheData) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto data = pathOf(dir.filePath(QStringLiteral("data")));
    std::filesystem::create_directories(data);
    // A fixed clock makes the file name predictable: the title, then the date and the time, here
    // Výčetka_20261210_090503.
    FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(9, 5, 3)));
    // data / "" yields a path ending in a separator, and tisk still lands beside data rather than
    // inside it.
    PrintRenderer renderer([data] { return data / ""; }, clock);

    const Result<PrintOutcome> first = renderer.printToPdfFolder(statement(1));
    ASSERT_TRUE(first.ok()) << first.message().toStdString();
    EXPECT_TRUE(first.value().sent);
    EXPECT_EQ(first.value().pdfFile, pathOf(dir.filePath(QStringLiteral("tisk/Výčetka_20261210_090503.pdf"))));
    EXPECT_TRUE(std::filesystem::exists(first.value().pdfFile));

    // A second job in the same second gets a name of its own.
    const Result<PrintOutcome> second = renderer.printToPdfFolder(statement(1));
    ASSERT_TRUE(second.ok());
    // The second job in the same second gets _2 before the extension.
    EXPECT_EQ(second.value().pdfFile, pathOf(dir.filePath(QStringLiteral("tisk/Výčetka_20261210_090503_2.pdf"))));
}

TEST(PrintRendererTest, AnUnreadablePictureFailsTheJobAndLeavesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto picture = pathOf(dir.filePath(QStringLiteral("Doreviz.bmp")));
    {
        QFile f(dir.filePath(QStringLiteral("Doreviz.bmp")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
    }
    Printer printer;
    // The bad file is accepted while the job is built; the failure comes from renderToPdf, and its
    // message names the picture.
    ASSERT_TRUE(printer.drawPicture(picture, 250, 250, 1800, 1800).ok());
    printer.print(QStringLiteral("Tisk součtů"));
    ASSERT_TRUE(printer.endDoc().ok());

    const auto pdf = pathOf(dir.filePath(QStringLiteral("soucty.pdf")));
    const Status rendered = PrintRenderer::renderToPdf(printer.printed().back(), pdf);
    EXPECT_FALSE(rendered.ok());
    EXPECT_TRUE(rendered.message().contains(QStringLiteral("Doreviz.bmp"))) << rendered.message().toStdString();
    // A failed render leaves no partial PDF behind.
    EXPECT_FALSE(std::filesystem::exists(pdf));
}

#ifdef Q_OS_UNIX
// A disk that fills while the PDF is written, from its first byte or midway (a file-size limit stands in for the full
// disk): the print fails naming the file and the cause, no file of that name is left, an existing file stays as it was.
TEST(PrintRendererTest, APrintThatCannotBeWrittenWholeFailsAndLeavesNoFile) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto data = pathOf(dir.filePath(QStringLiteral("data")));
    std::filesystem::create_directories(data);
    FixedClock clock(QDateTime(QDate(2026, 12, 10), QTime(9, 5, 3)));
    PrintRenderer renderer([data] { return data; }, clock);
    const PrintDocument document = statement(1);
    // The second limit cuts the file midway, whatever size the fonts of this machine make it.
    const auto whole = pathOf(dir.filePath(QStringLiteral("cely.pdf")));
    ASSERT_TRUE(PrintRenderer::renderToPdf(document, whole).ok());
    const rlim_t midway = rlim_t(std::filesystem::file_size(whole) / 2);
    // midway must be positive, or both passes would test the same zero limit.
    ASSERT_GT(midway, 0u);

    const auto tisk = pathOf(dir.filePath(QStringLiteral("tisk")));
    const auto pdf = pathOf(dir.filePath(QStringLiteral("tisk/Výčetka_20261210_090503.pdf")));
    const auto existing = pathOf(dir.filePath(QStringLiteral("stary.pdf")));
    const QByteArray before = "%PDF-1.4 an earlier print\n";
    // A write past the file-size limit fails with EFBIG, so the message must carry that error's
    // description.
    const QString reason = SystemErrors::describe(EFBIG);
    // 0 fails the write at its first byte; midway fails it after about half the file.
    for (const rlim_t free : {rlim_t(0), midway}) {
        SCOPED_TRACE(free);
        {
            // The earlier print is written again before each pass, so both passes start from the
            // same content.
            QFile f(TextFiles::toQString(existing));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(before), before.size());
        }
        Result<PrintOutcome> printed = Error{};
        Status over;
        {
            // Both renders run inside the block that holds the limit, and the checks after it run
            // without it.
            test::SmallFileSizeLimit limit(free);
            ASSERT_TRUE(limit.set());
            printed = renderer.printToPdfFolder(document);
            over = PrintRenderer::renderToPdf(document, existing);
        }
        ASSERT_FALSE(printed.ok());
        EXPECT_TRUE(printed.message().contains(TextFiles::toQString(pdf))) << printed.message().toStdString();
        EXPECT_TRUE(printed.message().contains(reason)) << printed.message().toStdString();
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tisk), {}), 0); // nor a temporary file

        ASSERT_FALSE(over.ok());
        EXPECT_TRUE(over.message().contains(TextFiles::toQString(existing))) << over.message().toStdString();
        EXPECT_TRUE(over.message().contains(reason)) << over.message().toStdString();
        QFile f(TextFiles::toQString(existing));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The failed overwrite left the earlier print's bytes untouched.
        EXPECT_EQ(f.readAll(), before);
    }
}
#endif

TEST(PrintRendererTest, ThePdfFolderIsBesideTheDataFolder) {
    // The tisk folder takes the place of the data folder's last component, with or without a
    // trailing slash.
    EXPECT_EQ(PrintRenderer::pdfFolder("/srv/trv/data"), std::filesystem::path("/srv/trv/tisk"));
    EXPECT_EQ(PrintRenderer::pdfFolder("/srv/trv/data/"), std::filesystem::path("/srv/trv/tisk"));
}

} // namespace
} // namespace trv
