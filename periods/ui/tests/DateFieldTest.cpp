// The date boxes of the deductions, period and day windows, typed into key by key as the operator types a date.
#include "summaries/tests/SummariesFixture.h"

#include "periods/ui/frmOdvody.h"
#include "periods/ui/frmSoucVycDen.h"
#include "periods/ui/frmSoucVycObd.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include "testsupport/GuiTestHelpers.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QTest>

#include <functional>
#include <memory>

using namespace trv;
using namespace trv::test;

namespace {

// The language texts the program ships.
const QString kTexts = QStringLiteral(TRV_TEST_DATA "/../../../../sample/langCS.ini");

// One date box of one window.
struct Box {
    const char* window;
    const char* box;
    const char* field; // as the refusal names it
};

const Box kBoxes[] = {
    {"frmOdvody", "dt1", "Datum od"},      {"frmOdvody", "dt2", "Datum do"},
    {"frmSoucVycObd", "dt1", "Datum od"},  {"frmSoucVycObd", "dt2", "Datum do"},
    {"frmSoucVycObd", "dtDek", "Perioda"}, {"frmSoucVycDen", "dt1", "Zvolte datum"},
};

// The windows over one program folder, each made as its menu makes it.
struct Windows {
    std::unique_ptr<QWidget> make(const QString& name) {
        if (name == QLatin1String("frmOdvody"))
            return std::make_unique<frmOdvody>(env.services(), shell);
        if (name == QLatin1String("frmSoucVycDen"))
            return std::make_unique<frmSoucVycDen>(env.services(), printer);
        return std::make_unique<frmSoucVycObd>(env.services());
    }
    SummariesEnv env{kTexts};
    RecordingShell shell;
    Printer printer;
};

// How the operator comes to type over the box's text.
enum class Over {
    WholeText, // the whole text selected (Ctrl+A)
    TabbedIn,  // the box entered by Tab, which selects its first part
};

// Each key on its own, with its text, as the keyboard sends it; then the key that takes the date.
void typeKeyByKey(QDateEdit* box, const QString& text, Qt::Key end) {
    for (const QChar c : text)
        QTest::keyClick(box, c.toLatin1());
    QTest::keyClick(QApplication::focusWidget(), end);
}

void focusForTyping(QWidget* window, QDateEdit* box, Over over) {
    window->show();
    QApplication::setActiveWindow(window);
    if (over == Over::TabbedIn) {
        box->setFocus(Qt::TabFocusReason);
    } else {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(box->findChild<QLineEdit*>()->selectedText(), box->findChild<QLineEdit*>()->text());
    }
}

} // namespace

// The usual forms of a date are taken, typed over the selected text key by key and taken by Enter or by leaving the
// box; nothing is told.
TEST(DateFieldTest, TheUsualFormsOfADateAreTakenInEveryDateBox) {
    const QString typed[] = {QStringLiteral("01.12.2025"), QStringLiteral("1.12.2025"), QStringLiteral("01122025")};
    for (const Box& b : kBoxes) {
        for (const QString& text : typed) {
            for (const Over over : {Over::WholeText, Over::TabbedIn}) {
                for (const Qt::Key end : {Qt::Key_Return, Qt::Key_Tab}) {
                    SCOPED_TRACE(QStringLiteral("%1.%2 „%3“ %4 %5")
                                     .arg(QString::fromLatin1(b.window), QString::fromLatin1(b.box), text,
                                          over == Over::WholeText ? QStringLiteral("Ctrl+A") : QStringLiteral("Tab"),
                                          end == Qt::Key_Return ? QStringLiteral("Enter") : QStringLiteral("Tab"))
                                     .toStdString());
                    Windows windows;
                    const std::unique_ptr<QWidget> window = windows.make(QString::fromLatin1(b.window));
                    auto* box = child<QDateEdit>(window.get(), b.box);
                    box->setDate(QDate(2015, 1, 21));
                    ASSERT_NO_FATAL_FAILURE(focusForTyping(window.get(), box, over));
                    typeKeyByKey(box, text, end);
                    EXPECT_EQ(box->date(), QDate(2025, 12, 1));
                    EXPECT_EQ(box->findChild<QLineEdit*>()->text(), QStringLiteral("01.12.2025"));
                    EXPECT_TRUE(windows.env.prompts.records().empty())
                        << windows.env.prompts.records().front().text.toStdString();
                }
            }
        }
    }
}

// A typed text that is no date is refused, naming the box, the text as typed and the date in force, which stays
// what it was before the typing.
TEST(DateFieldTest, ATextThatIsNoDateLeavesTheDateInForceBeforeIt) {
    const QString typed[] = {QStringLiteral("32.12.2025"), QStringLiteral("1.13.2025"), QStringLiteral("29.02.2025"),
                             QStringLiteral("1.12."), QStringLiteral("0112202")};
    for (const Box& b : kBoxes) {
        for (const QString& text : typed) {
            SCOPED_TRACE(QStringLiteral("%1.%2 „%3“")
                             .arg(QString::fromLatin1(b.window), QString::fromLatin1(b.box), text)
                             .toStdString());
            Windows windows;
            const std::unique_ptr<QWidget> window = windows.make(QString::fromLatin1(b.window));
            auto* box = child<QDateEdit>(window.get(), b.box);
            box->setDate(QDate(2015, 1, 21));
            ASSERT_NO_FATAL_FAILURE(focusForTyping(window.get(), box, Over::WholeText));
            typeKeyByKey(box, text, Qt::Key_Return);
            EXPECT_EQ(box->date(), QDate(2015, 1, 21));
            EXPECT_EQ(box->findChild<QLineEdit*>()->text(), QStringLiteral("21.01.2015"));
            ASSERT_EQ(windows.env.prompts.records().size(), 1u);
            EXPECT_EQ(windows.env.prompts.records()[0].text,
                      QStringLiteral("%1: „%2“ není platné datum, platí dál 21.01.2015.")
                          .arg(QString::fromUtf8(b.field), text));
        }
    }
}

// A date the box came to show by its arrows is the date in force: a text refused after it leaves that date, not the
// one the box showed when it took the focus.
TEST(DateFieldTest, ADateSetByTheArrowsIsTheDateInForceForARefusedText) {
    for (const Box& b : kBoxes) {
        SCOPED_TRACE(
            QStringLiteral("%1.%2").arg(QString::fromLatin1(b.window), QString::fromLatin1(b.box)).toStdString());
        Windows windows;
        const std::unique_ptr<QWidget> window = windows.make(QString::fromLatin1(b.window));
        auto* box = child<QDateEdit>(window.get(), b.box);
        box->setDate(QDate(2015, 1, 21));
        ASSERT_NO_FATAL_FAILURE(focusForTyping(window.get(), box, Over::TabbedIn));
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(box, Qt::Key_Up);
        ASSERT_EQ(box->date(), QDate(2015, 1, 24));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        typeKeyByKey(box, QStringLiteral("99.99.9999"), Qt::Key_Return);
        EXPECT_EQ(box->date(), QDate(2015, 1, 24));
        ASSERT_EQ(windows.env.prompts.records().size(), 1u);
        EXPECT_TRUE(windows.env.prompts.records()[0].text.endsWith(QStringLiteral("platí dál 24.01.2015.")))
            << windows.env.prompts.records()[0].text.toStdString();
    }
}

// Typed over the part the Tab selects, a day alone changes the day and leaves the month and year.
TEST(DateFieldTest, ADayTypedOverTheSelectedDayChangesOnlyTheDay) {
    for (const QString& day : {QStringLiteral("5"), QStringLiteral("05")}) {
        SCOPED_TRACE(day.toStdString());
        Windows windows;
        const std::unique_ptr<QWidget> window = windows.make(QStringLiteral("frmSoucVycObd"));
        auto* box = child<QDateEdit>(window.get(), "dt1");
        box->setDate(QDate(2015, 1, 21));
        ASSERT_NO_FATAL_FAILURE(focusForTyping(window.get(), box, Over::TabbedIn));
        typeKeyByKey(box, day, Qt::Key_Return);
        EXPECT_EQ(box->date(), QDate(2015, 1, 5));
        EXPECT_TRUE(windows.env.prompts.records().empty());
    }
}

// A window destroyed while its focused date box holds typed text leaves the box alone: the focus the window's end
// takes from the box comes when the window is half gone, and no message comes from a window that is going. A box
// destroyed on its own loses the focus when it is half gone itself: nothing of it is read then.
TEST(DateFieldTest, AWindowDestroyedWhileItsDateBoxHoldsTypedTextAsksNothing) {
    const QString typed[] = {QStringLiteral("32.12.2025"), QStringLiteral("01.12.2025"), QStringLiteral("1.12.")};
    for (const Box& b : kBoxes) {
        for (const QString& text : typed) {
            for (const bool boxAlone : {false, true}) {
                SCOPED_TRACE(QStringLiteral("%1.%2 „%3“%4")
                                 .arg(QString::fromLatin1(b.window), QString::fromLatin1(b.box), text,
                                      boxAlone ? QStringLiteral(" box alone") : QString())
                                 .toStdString());
                Windows windows;
                std::unique_ptr<QWidget> window = windows.make(QString::fromLatin1(b.window));
                auto* box = child<QDateEdit>(window.get(), b.box);
                box->setDate(QDate(2015, 1, 21));
                ASSERT_NO_FATAL_FAILURE(focusForTyping(window.get(), box, Over::WholeText));
                for (const QChar c : text)
                    QTest::keyClick(box, c.toLatin1());
                ASSERT_EQ(QApplication::focusWidget(), box);
                if (boxAlone)
                    delete box;
                window.reset();
                EXPECT_TRUE(windows.env.prompts.records().empty())
                    << windows.env.prompts.records().front().text.toStdString();
            }
        }
    }
}
