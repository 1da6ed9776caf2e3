#include "platform/ui/ProgressWindow.h"

#include "testsupport/GuiTestHelpers.h"

#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

namespace trv {
namespace {

using test::child;

TEST(ProgressWindowTest, CountsTheFilesKeepsInputFromTheOwnerAndCancels) {
    QWidget owner;
    auto* filter = new QLineEdit(&owner);
    owner.show();
    {
        ProgressWindow progress(&owner, QStringLiteral("Součet"), 0);
        EXPECT_TRUE(progress.step(1, 4));
        EXPECT_TRUE(progress.isVisible());
        EXPECT_EQ(child<QProgressBar>(&progress, "prgPrubeh")->value(), 250);
        // What the operator types into the window that started the load while it runs is not taken.
        QTest::keyClicks(filter, QStringLiteral("101"));
        EXPECT_TRUE(filter->text().isEmpty());

        child<QPushButton>(&progress, "cmdPrerusit")->click();
        EXPECT_FALSE(progress.step(4, 4));
        EXPECT_TRUE(progress.cancelled());
    }
    QTest::keyClicks(filter, QStringLiteral("101"));
    EXPECT_EQ(filter->text(), QStringLiteral("101"));
}

// The program's end closes every window, also one whose load is on the stack and lets the events through at its
// steps: the load is cancelled, and the window, deleted on close, goes only once the load has returned.
TEST(ProgressWindowTest, ClosingTheOwnerCancelsTheLoadAndTheOwnerGoesOnlyAfterIt) {
    auto* owner = new QWidget;
    owner->setAttribute(Qt::WA_DeleteOnClose);
    owner->show();
    const QPointer<QWidget> ownerAlive = owner;
    // On the heap only so that a window deleted with its owner fails the test instead of crashing it.
    const QPointer<ProgressWindow> progress = new ProgressWindow(owner, QStringLiteral("Součet"), 0);
    QTimer::singleShot(0, owner, [owner] { owner->close(); });
    bool going = true;
    for (int done = 1; going && progress && done <= 5; ++done) {
        going = progress->step(done, 5);
        // Each step's work outlasts the repaint pause, so that every step lets the events through.
        QThread::msleep(60);
    }
    ASSERT_TRUE(ownerAlive);
    ASSERT_TRUE(progress);
    EXPECT_FALSE(going);
    EXPECT_TRUE(progress->cancelled());
    EXPECT_FALSE(owner->isVisible());
    delete progress.data();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(ownerAlive);
}

TEST(ProgressWindowTest, AShortLoadShowsNoWindow) {
    QWidget owner;
    ProgressWindow progress(&owner, QStringLiteral("Součet"), 60000);
    EXPECT_TRUE(progress.step(1, 2));
    EXPECT_FALSE(progress.isVisible());
}

} // namespace
} // namespace trv
