// Tests how the data file editor handles a 40000-character line edited through its line editor,
// opened with F2 on a row of the list view. For each way of leaving that line editor, the test
// checks three things. The model still holds the whole line plus anything typed. The save button
// is enabled only when something changed. Either the save writes exactly the expected bytes, or
// closing leaves the file untouched. Each case rewrites the file and opens a fresh editor, so one
// case's save cannot affect the next.
#define DATAFILES_SOURCE_ROOT TRV_TEST_DATA "/../../../.."
#include "datafiles/tests/DataFilesFixture.h"

#include "datafiles/ui/frmSouboryOt.h"
#include "testsupport/GuiTestHelpers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QListView>
#include <QTest>

using namespace trv;
using test::child;

namespace {

class LongLineEditTest : public test::DataFilesFixture {
protected:
    // The line editor is the visible QLineEdit among the viewport's children. It returns null when
    // no line is being edited, and the test asserts against that.
    QLineEdit* lineEditor(QWidget* editor) {
        for (auto* line : child<QListView>(editor, "rtbEdit")->viewport()->findChildren<QLineEdit*>())
            if (line->isVisible())
                return line;
        return nullptr;
    }
};

// A line longer than a line box holds by default is edited whole: whichever way the line's editor is left, the line
// stays as it was, a save writes every character of it, and leaving it untouched is no change.
TEST_F(LongLineEditTest, ALineOfFortyThousandCharactersIsKeptWholeWhicheverWayItsEditorIsLeft) {
    // Ten characters at a time: 4000 repeats make exactly 40000, because 40000 is a multiple of
    // ten.
    QByteArray longLine;
    while (longLine.size() < 40000)
        longLine += "1234567890";
    // The long line sits at row 1, between two short lines, so the test also shows that its
    // neighbours keep their places.
    const QByteArray file = "11100001\r\n" + longLine + "\r\n22050002\r\n";
    struct Case {
        const char* name;
        QString typed;
        Qt::Key key;
        bool changed;
        QByteArray saved; // when changed
    };
    // Only Enter and typed text count as changes. Escape, Up and Down on an untouched line leave
    // the editor unmodified.
    const std::vector<Case> cases{
        {"escape", {}, Qt::Key_Escape, false, {}},
        {"up", {}, Qt::Key_Up, false, {}},
        {"down", {}, Qt::Key_Down, false, {}},
        // Enter at the end of the line starts a new line below it.
        {"enter", {}, Qt::Key_Return, true, "11100001\r\n" + longLine + "\r\n\r\n22050002\r\n"},
        {"typed, escape", QStringLiteral("5"), Qt::Key_Escape, true, "11100001\r\n" + longLine + "5\r\n22050002\r\n"},
        {"typed, up", QStringLiteral("5"), Qt::Key_Up, true, "11100001\r\n" + longLine + "5\r\n22050002\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeData("150121_001_01_1.txt", file);
        frmSouboryOt editor(*state, prompts, data / "150121_001_01_1.txt");
        ASSERT_TRUE(editor.Form_Load());
        editor.show();
        auto* view = child<QListView>(&editor, "rtbEdit");
        view->setCurrentIndex(view->model()->index(1, 0));
        // F2 opens row 1 for editing.
        QTest::keyClick(view, Qt::Key_F2);
        QLineEdit* line = lineEditor(&editor);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->text().size(), longLine.size());
        if (!c.typed.isEmpty())
            QTest::keyClicks(line, c.typed);
        QTest::keyClick(line, c.key);
        const QString kept = view->model()->index(1, 0).data().toString();
        // The kept line's length is the long line's length plus whatever was typed, for example
        // 40000 + 1 = 40001 when "5" was typed.
        EXPECT_EQ(kept.size(), longLine.size() + c.typed.size());
        EXPECT_TRUE(kept == QString::fromLatin1(longLine) + c.typed);
        EXPECT_EQ(child<QAbstractButton>(&editor, "btnUloz")->isEnabled(), c.changed);
        if (c.changed) {
            // The file already exists, so the save asks before overwriting; the queued Yes answers
            // that question.
            prompts.queueAnswer(Prompts::Answer::Yes);
            child<QAbstractButton>(&editor, "btnUloz")->click();
            const QByteArray saved = readData("150121_001_01_1.txt");
            EXPECT_EQ(saved.size(), c.saved.size());
            // EXPECT_TRUE prints only the expression on failure, not both 40000-byte arrays; the
            // size check above gives the readable difference.
            EXPECT_TRUE(saved == c.saved);
        } else {
            // Nothing is modified here, so the close asks no question and no answer is queued.
            child<QAbstractButton>(&editor, "btnVen")->click();
            EXPECT_TRUE(readData("150121_001_01_1.txt") == file);
        }
        // Both a completed save (accept) and a close without changes must hide the editor.
        EXPECT_FALSE(editor.isVisible());
    }
}

} // namespace
