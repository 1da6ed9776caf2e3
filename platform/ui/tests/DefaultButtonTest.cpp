#include "platform/ui/DefaultButton.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace trv {
namespace {

// A dialog with a text box and three buttons in order of preference: "Ulož", "Tisk", "Zavřít". Enter in the box
// presses the default, as in the program's windows.
struct ThreeButtons {
    ThreeButtons() {
        auto* layout = new QHBoxLayout(&dialog);
        layout->addWidget(box);
        for (QPushButton* b : {save, print, leave}) {
            b->setAutoDefault(false);
            layout->addWidget(b);
        }
        save->setDefault(true);
    }
    // The buttons that are the default now, by text.
    QStringList defaults() const {
        QStringList names;
        for (const QPushButton* b : {save, print, leave})
            if (b->isDefault())
                names << b->text();
        return names;
    }

    QDialog dialog;
    QLineEdit* box = new QLineEdit(&dialog);
    QPushButton* save = new QPushButton(QStringLiteral("Ulož"), &dialog);
    QPushButton* print = new QPushButton(QStringLiteral("Tisk"), &dialog);
    QPushButton* leave = new QPushButton(QStringLiteral("Zavřít"), &dialog);
};

// The default follows the buttons' state as it changes, before and after the window shows: the first usable button
// of the preference, none when none is usable, and Enter presses it.
TEST(DefaultButtonTest, TheFirstUsableButtonIsTheDefaultWhateverChangesAndEnterPressesIt) {
    const struct {
        const char* what;
        std::function<void(ThreeButtons&)> change;
        QStringList defaults;
    } steps[] = {
        {"all on", [](ThreeButtons&) {}, {QStringLiteral("Ulož")}},
        {"save off", [](ThreeButtons& w) { w.save->setEnabled(false); }, {QStringLiteral("Tisk")}},
        {"print hidden", [](ThreeButtons& w) { w.print->hide(); }, {QStringLiteral("Zavřít")}},
        {"leave off too", [](ThreeButtons& w) { w.leave->setEnabled(false); }, {}},
        {"print shown again", [](ThreeButtons& w) { w.print->show(); }, {QStringLiteral("Tisk")}},
        {"save on again", [](ThreeButtons& w) { w.save->setEnabled(true); }, {QStringLiteral("Ulož")}},
    };
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "changed while shown" : "changed before the window shows");
        ThreeButtons w;
        DefaultButton::follow({w.save, w.print, w.leave});
        for (const auto& step : steps) {
            SCOPED_TRACE(step.what);
            step.change(w);
            if (shown) {
                w.dialog.show();
                ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.dialog));
            }
            EXPECT_EQ(w.defaults(), step.defaults);
        }
    }

    // Enter in the box presses the first button that is on.
    ThreeButtons w;
    DefaultButton::follow({w.save, w.print, w.leave});
    w.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.dialog));
    w.save->setEnabled(false);
    QSignalSpy printed(w.print, &QPushButton::clicked);
    QSignalSpy left(w.leave, &QPushButton::clicked);
    w.box->setFocus();
    QTest::keyClick(w.box, Qt::Key_Return);
    EXPECT_EQ(printed.count(), 1);
    EXPECT_EQ(left.count(), 0);
}

// A disabled parent disables the buttons in it: the default moves on too.
TEST(DefaultButtonTest, AButtonDisabledWithItsFrameIsNoDefault) {
    QDialog dialog;
    auto* frame = new QWidget(&dialog);
    auto* save = new QPushButton(QStringLiteral("Ulož"), frame);
    auto* leave = new QPushButton(QStringLiteral("Zavřít"), &dialog);
    DefaultButton::follow({save, leave});
    EXPECT_TRUE(save->isDefault());
    frame->setEnabled(false);
    EXPECT_FALSE(save->isDefault());
    EXPECT_TRUE(leave->isDefault());
}

} // namespace
} // namespace trv
