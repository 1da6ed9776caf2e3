/*
 * Tests WidgetPrompts by setting a handler with test::onNextModal before each blocking prompt
 * call. The handler receives the dialog as it opens, records its buttons, text or title, and then
 * clicks a button, presses a key or closes it. That lets the call return, so its answer can be
 * checked afterwards. The cases cover each button set with its Czech labels, default and empty
 * titles, cutting a huge message for the box while the whole text goes to a sink, Enter and Escape
 * against a default button, and the input box. Two helpers list the visible button labels and
 * click a button by its text.
 */
#include "platform/ui/WidgetPrompts.h"

#include "platform/LongText.h"
#include "testsupport/GuiTestHelpers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

namespace trv {
namespace {

using Answer = Prompts::Answer;
using Buttons = Prompts::Buttons;

// Only visible buttons count. Sorting makes the result independent of the order the box lays its
// buttons out in, which is why each case lists its expected labels sorted.
QStringList buttonTexts(QWidget* dialog) {
    QStringList texts;
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible()) {
            texts.append(button->text());
        }
    }
    texts.sort();
    return texts;
}

// Clicks the first button whose text matches exactly. When none matches, the test fails and the
// dialog is closed, so the modal call still returns instead of blocking the test run.
void click(QWidget* dialog, const QString& text) {
    for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    ADD_FAILURE() << "no button " << text.toStdString();
    dialog->close();
}

TEST(WidgetPromptsTest, MessageBoxesHaveCzechButtonsAndReturnTheOneClicked) {
    // One row per button set: the sorted labels the box must show, the label to click, and the
    // answer that click must give.
    struct Case {
        const char* name;
        Buttons buttons;
        QStringList texts; // sorted
        QString clicked;
        Answer answer;
    };
    const std::vector<Case> cases{
        {"ok", Buttons::Ok, {QStringLiteral("OK")}, QStringLiteral("OK"), Answer::Ok},
        {"ok cancel",
         Buttons::OkCancel,
         {QStringLiteral("OK"), QStringLiteral("Storno")},
         QStringLiteral("Storno"),
         Answer::Cancel},
        {"yes no", Buttons::YesNo, {QStringLiteral("Ano"), QStringLiteral("Ne")}, QStringLiteral("Ne"), Answer::No},
        {"yes no cancel",
         Buttons::YesNoCancel,
         {QStringLiteral("Ano"), QStringLiteral("Ne"), QStringLiteral("Storno")},
         QStringLiteral("Ano"),
         Answer::Yes},
        {"retry cancel",
         Buttons::RetryCancel,
         {QStringLiteral("Opakovat"), QStringLiteral("Storno")},
         QStringLiteral("Opakovat"),
         Answer::Retry},
        {"abort retry ignore",
         Buttons::AbortRetryIgnore,
         {QStringLiteral("Ignorovat"), QStringLiteral("Opakovat"), QStringLiteral("Přerušit")},
         QStringLiteral("Ignorovat"),
         Answer::Ignore},
    };
    WidgetPrompts prompts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList shown;
        QString text;
        QString title;
        // Set anew before every call. It captures what the box showed before clicking, and the
        // expectations run only after message has returned.
        test::onNextModal([&](QWidget* dialog) {
            shown = buttonTexts(dialog);
            text = static_cast<QMessageBox*>(dialog)->text();
            title = dialog->windowTitle();
            click(dialog, c.clicked);
        });
        // The text holds angle brackets, and the box must show it unchanged, as the later check of
        // `text` requires.
        EXPECT_EQ(prompts.message(QStringLiteral("Smazat soubor <a.txt>?"), c.buttons, Prompts::Icon::Question,
                                  QStringLiteral("Soubory")),
                  c.answer);
        EXPECT_EQ(shown, c.texts);
        EXPECT_EQ(text, QStringLiteral("Smazat soubor <a.txt>?"));
        EXPECT_EQ(title, QStringLiteral("Soubory"));
    }
}

// error, given no title, must take the application display name. messageWithoutTitle must leave
// the title empty rather than fall back to that name.
TEST(WidgetPromptsTest, AnEmptyTitleIsNotTheDefaultTitle) {
    // A known display name gives the default title a value to compare against.
    QApplication::setApplicationDisplayName(QStringLiteral("TRV7300"));
    WidgetPrompts prompts;
    // Starting as "unset" tells a handler that never ran apart from a genuinely empty title.
    QString defaultTitle = QStringLiteral("unset");
    test::onNextModal([&](QWidget* dialog) {
        defaultTitle = dialog->windowTitle();
        dialog->close();
    });
    prompts.error(QStringLiteral("Chybná délka kódu"));
    EXPECT_EQ(defaultTitle, QStringLiteral("TRV7300"));

    QString emptyTitle = QStringLiteral("unset");
    test::onNextModal([&](QWidget* dialog) {
        emptyTitle = dialog->windowTitle();
        dialog->close();
    });
    prompts.messageWithoutTitle(QStringLiteral("Chybná délka kódu"), Buttons::Ok, Prompts::Icon::Critical);
    EXPECT_TRUE(emptyTitle.isEmpty()) << emptyTitle.toStdString();
}

// A message cut for the box goes to the sink (the error log) as a log keeps it: whole, but for a line of megabytes,
// whose layout would stop the program, which is cut naming its length.
TEST(WidgetPromptsTest, AHugeValueIsShownCutAndGoesToTheSinkNamingItsLength) {
    // 1024 × 1024 = 1,048,576 characters on one line, far beyond both the shown and the logged
    // limits. With the 26-character prefix the message is 1,048,602 characters.
    const QString value(1024 * 1024, QLatin1Char('x'));
    const QString text = QStringLiteral("Chybná hodnota klíče Dir: ") + value;
    WidgetPrompts prompts;
    // A message cut before the sink is there is handed over when it comes.
    QString shown;
    QSize size;
    test::onNextModal([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        shown = box ? box->text() : QString();
        size = dialog->size();
        dialog->close();
    });
    // No sink is set yet. The box must show the first kMaxShownLineLength characters of the
    // message plus an ellipsis, hence the limit plus 1. It must also stay under 4000 pixels wide.
    prompts.error(text);
    EXPECT_EQ(shown.size(), Prompts::kMaxShownLineLength + 1);
    EXPECT_TRUE(shown.endsWith(QChar(u'\u2026')));
    EXPECT_TRUE(text.startsWith(shown.chopped(1)));
    EXPECT_LT(size.width(), 4000);

    QStringList whole;
    // Setting the sink hands over, at once, the text kept from the message cut earlier. So `whole`
    // has one entry right here, with no new prompt.
    prompts.setFullTextSink([&](const QString& t) { whole.append(t); });
    ASSERT_EQ(whole.size(), 1);
    // The logged form keeps the first kLoggedLineLength characters and ends with the length note,
    // here "(délka 1048602 znaků)". The 40 extra characters leave room for that note.
    EXPECT_LE(whole[0].size(), LongText::kLoggedLineLength + 40);
    EXPECT_TRUE(whole[0].startsWith(text.left(LongText::kLoggedLineLength)));
    EXPECT_TRUE(whole[0].endsWith(QStringLiteral("(délka %1 znaků)").arg(text.size())))
        << whole[0].right(40).toStdString();

    // Many lines, none too long for a log: the box shows the first ones, the sink gets them all.
    QStringList lines;
    // Sixty lines of more than 900 characters each: many characters in all, but no single line too
    // long for a log.
    for (int i = 0; i < 60; ++i)
        lines.append(QStringLiteral("Stravenka číslo %1 nebyla rozpoznána. ").arg(i) + QString(900, u'9'));
    // The box is only closed. Only what reaches the sink is checked for this message.
    test::onNextModal([](QWidget* dialog) { dialog->close(); });
    prompts.error(lines.join(u'\n'));
    ASSERT_EQ(whole.size(), 2);
    // With the sink already set, the text arrives as the second entry, joined lines unchanged.
    EXPECT_EQ(whole[1], lines.join(u'\n'));

    // A short message is shown as it is and goes nowhere else.
    test::onNextModal([&](QWidget* dialog) {
        shown = static_cast<QMessageBox*>(dialog)->text();
        dialog->close();
    });
    prompts.error(QStringLiteral("Krátká zpráva"));
    EXPECT_EQ(shown, QStringLiteral("Krátká zpráva"));
    // `whole` staying at 2 shows that a message needing no cut is not sent to the sink.
    EXPECT_EQ(whole.size(), 2);
}

// Enter chooses the first button unless the question names another; Escape answers No whichever is the default.
TEST(WidgetPromptsTest, EnterChoosesTheDefaultButtonAndEscapeAnswersNo) {
    // An empty defaultButton names no default. The last case names No, which OkCancel does not
    // offer, so Enter falls back to the first button, Ok.
    struct Case {
        const char* name;
        Buttons buttons;
        std::optional<Answer> defaultButton;
        Qt::Key key;
        Answer answer;
    };
    const std::vector<Case> cases{
        {"yes no, Enter", Buttons::YesNo, std::nullopt, Qt::Key_Return, Answer::Yes},
        {"yes no, Escape", Buttons::YesNo, std::nullopt, Qt::Key_Escape, Answer::No},
        {"default No, Enter", Buttons::YesNo, Answer::No, Qt::Key_Return, Answer::No},
        {"default No, Escape", Buttons::YesNo, Answer::No, Qt::Key_Escape, Answer::No},
        {"default Cancel, Enter", Buttons::YesNoCancel, Answer::Cancel, Qt::Key_Enter, Answer::Cancel},
        {"a default not offered, Enter", Buttons::OkCancel, Answer::No, Qt::Key_Return, Answer::Ok},
    };
    WidgetPrompts prompts;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The key is sent to the dialog itself, as a press while the box has focus would be.
        test::onNextModal([&](QWidget* dialog) { QTest::keyClick(dialog, c.key); });
        EXPECT_EQ(prompts.message(QStringLiteral("Zavřít editor a změny zahodit?"), c.buttons, Prompts::Icon::Question,
                                  {}, c.defaultButton),
                  c.answer);
    }
    test::onNextModal([](QWidget* dialog) { QTest::keyClick(dialog, Qt::Key_Return); });
    // askYesNo with No as the default: Enter answers No, so the call returns false.
    EXPECT_FALSE(prompts.askYesNo(QStringLiteral("Zavřít editor a změny zahodit?"), {}, Answer::No));
}

// OK with text typed returns that text, Storno returns nullopt, and an offered text accepted
// unchanged comes back at its full length.
TEST(WidgetPromptsTest, InputBoxReturnsTheTextOrNothingWhenCancelled) {
    WidgetPrompts prompts;
    test::onNextModal([](QWidget* dialog) {
        // The line edit found in the dialog is filled before OK is clicked, as if the operator had
        // typed it.
        dialog->findChild<QLineEdit*>()->setText(QStringLiteral("125"));
        click(dialog, QStringLiteral("OK"));
    });
    EXPECT_EQ(prompts.input(QStringLiteral("Zadejte nominál"), QStringLiteral("Smazat nominál")),
              QStringLiteral("125"));

    test::onNextModal([](QWidget* dialog) { click(dialog, QStringLiteral("Storno")); });
    EXPECT_EQ(prompts.input(QStringLiteral("Zadejte kód")), std::nullopt);

    // A text offered is offered whole, however long.
    const QString offered(40000, u'5');
    test::onNextModal([](QWidget* dialog) { click(dialog, QStringLiteral("OK")); });
    // value_or turns a nullopt into an empty string, so a cancelled box fails the size comparison
    // instead of throwing.
    EXPECT_EQ(prompts.input(QStringLiteral("Zadejte kód"), {}, offered).value_or(QString()).size(), offered.size());
}

} // namespace
} // namespace trv
