#include "mainwindow/CodeBuffer.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <vector>

namespace trv {
namespace {

TEST(CodeBufferTest, FindsLineEndsAcrossAppendsAndFrontRemovals) {
    CodeBuffer buffer;
    buffer.append(u"123");
    EXPECT_EQ(buffer.findLineEnd(), -1);
    buffer.append(u"45\r");
    EXPECT_EQ(buffer.findLineEnd(), -1);
    // The LF that completes a CR at the end of the previous chunk.
    buffer.append(u"\n67\r\n");
    EXPECT_EQ(buffer.findLineEnd(), 5);
    buffer.removeFront(7);
    EXPECT_EQ(buffer.text(), u"67\r\n");
    EXPECT_EQ(buffer.findLineEnd(), 2);
    buffer.removeFront(100);
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(buffer.findLineEnd(), -1);
}

// A whole line goes after the complete lines and before a line the stream has only begun (searched already), which
// its next chunk completes: neither is cut, nothing is lost.
TEST(CodeBufferTest, AWholeLineGoesBeforeALineTheStreamHasOnlyBegun) {
    struct Case {
        const char* name;
        QString before; // what waits when the line comes
        QString after;  // the stream's next chunk
        QStringList lines;
    };
    const std::vector<Case> cases = {
        {"empty", {}, {}, {QStringLiteral("9")}},
        {"complete lines",
         QStringLiteral("1\r\n2\r\n"),
         {},
         {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("9")}},
        {"a begun line",
         QStringLiteral("1\r\n") + QString(5000, u'3'),
         QStringLiteral("4\r\n"),
         {QStringLiteral("1"), QStringLiteral("9"), QString(5000, u'3') + QStringLiteral("4")}},
        {"only a begun line",
         QString(5000, u'3'),
         QStringLiteral("4\r\n"),
         {QStringLiteral("9"), QString(5000, u'3') + QStringLiteral("4")}},
        {"a CR waiting for its LF",
         QStringLiteral("55\r"),
         QStringLiteral("\n"),
         {QStringLiteral("9"), QStringLiteral("55")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CodeBuffer buffer;
        buffer.append(QStringLiteral("0\r\n"));
        buffer.removeFront(3);
        buffer.append(c.before);
        // The text waiting has been searched already.
        (void)buffer.findLineEnd();
        buffer.appendLine(u"9");
        buffer.append(c.after);
        QStringList lines;
        for (qsizetype end = buffer.findLineEnd(); end >= 0; end = buffer.findLineEnd()) {
            lines.append(buffer.text().first(end).toString());
            buffer.removeFront(end + 2);
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_TRUE(buffer.isEmpty());
    }
}

TEST(CodeBufferTest, TakingManyLinesFromTheFrontKeepsTheRestIntact) {
    CodeBuffer buffer;
    QString all;
    for (int i = 0; i < 20000; ++i)
        all += QString::number(100000 + i) + QStringLiteral("\r\n");
    buffer.append(all);
    for (int i = 0; i < 20000; ++i) {
        const qsizetype end = buffer.findLineEnd();
        ASSERT_EQ(end, 6);
        ASSERT_EQ(buffer.text().first(end), QString::number(100000 + i));
        buffer.removeFront(end + 2);
    }
    EXPECT_TRUE(buffer.isEmpty());
}

} // namespace
} // namespace trv
