// The session's request to end the program, made while the whole program (real windows, real message boxes) waits
// in one of its dialogs: the program ends from each of them without anyone answering. And the program asked to end
// (by the session or by the main window's "Konec") while a window's load runs.

#include "core/AppState.h"
#include "core/CColStrav.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/NoPause.h"
#include "mainwindow/ui/TerminationSignals.h"
#include "mainwindow/ui/VerticalMenu.h"
#include "mainwindow/ui/WidgetReceiptWindows.h"
#include "mainwindow/ui/tests/WholeProgramFixture.h"
#include "mainwindow/ui/frmHlavni.h"
#include "platform/Clock.h"
#include "platform/FakeSerialPort.h"
#include "platform/Printer.h"
#include "platform/ProfileFile.h"
#include "platform/Progress.h"
#include "platform/Shell.h"
#include "platform/TextFiles.h"
#include "platform/ui/WidgetPrompts.h"
#include "testsupport/GuiTestHelpers.h"
#include "testsupport/ScriptedPromptsGtest.h"
#include "testsupport/db/SilentServer.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateEdit>
#include <QDeadlineTimer>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

using namespace trv;
using trv::test::child;
using trv::test::fileBytes;
using trv::test::onNextModal;
using trv::test::waitUntil;

namespace {

const QStringList& kCodes = test::kSampleCodes;

// The customer switches with the given positions on.
QString switches(std::initializer_list<int> on) {
    QString id(44, u'0');
    for (const int position : on)
        id[position - 1] = u'1';
    return id;
}

// Ends a run that the request did not end, so that the test fails instead of waiting for an operator.
class Watchdog {
public:
    explicit Watchdog(int ms) : m_deadline(ms) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (!m_deadline.hasExpired())
                return;
            m_fired = true;
            // Posted: a dialog's cancel may ask again, and this timer must go on firing under that question.
            QMetaObject::invokeMethod(
                &m_timer, [] { closeModalsForTermination(); }, Qt::QueuedConnection);
            QCoreApplication::exit(1);
        });
        m_timer.start(20);
    }
    bool fired() const { return m_fired; }

private:
    QDeadlineTimer m_deadline;
    QTimer m_timer;
    bool m_fired = false;
};

// Asks the program to end as the session does, from the next event loop on.
void requestEnd() {
    ASSERT_EQ(std::raise(SIGTERM), 0);
}

// A window whose close asks the operator first, as the main window's unload does while a receipt runs: a question
// not answered with yes keeps it open.
class AskingWindow final : public QWidget {
public:
    int closesAsked = 0;

protected:
    void closeEvent(QCloseEvent* event) override {
        ++closesAsked;
        QDialog question(this);
        if (question.exec() != QDialog::Accepted)
            event->ignore();
    }
};

} // namespace

// A step of the main loop that asks twice, as the working-mode choice followed by the receipt start does: the
// request cancels the dialog open and the one the step opens next; once the step has returned, the window's close
// runs from the main loop and the program ends, although the close could not finish without the operator.
TEST(ProgramStopGeneralTest, TheSessionsEndCancelsEveryDialogOfAStepAndEndsTheProgramFromTheMainLoop) {
    TerminationSignals termination;
    ASSERT_TRUE(termination.install().ok());
    ProgramStop stop;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &stop, &ProgramStop::request);
    AskingWindow window;
    window.show();

    std::vector<int> results;
    bool windowOpenWhenTheStepReturned = false;
    int closesAskedWhenTheStepReturned = -1;
    const auto step = [&] {
        for (int i = 0; i < 2; ++i) {
            QDialog dialog(&window);
            results.push_back(dialog.exec());
        }
        windowOpenWhenTheStepReturned = window.isVisible();
        closesAskedWhenTheStepReturned = window.closesAsked;
    };
    onNextModal([](QWidget*) { requestEnd(); });
    Watchdog watchdog(10000);
    const int code = stop.run(window, [&] {
        QTimer::singleShot(0, &window, step);
        return true;
    });

    EXPECT_FALSE(watchdog.fired());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(results, (std::vector<int>{QDialog::Rejected, QDialog::Rejected}));
    EXPECT_TRUE(windowOpenWhenTheStepReturned);
    EXPECT_EQ(closesAskedWhenTheStepReturned, 0);
    EXPECT_EQ(window.closesAsked, 1);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A request while the start still runs: the start's dialogs are cancelled, and once it returns the window closes
// without the main loop ever running.
TEST(ProgramStopGeneralTest, TheSessionsEndDuringTheStartClosesTheWindowOnceTheStartReturns) {
    TerminationSignals termination;
    ASSERT_TRUE(termination.install().ok());
    ProgramStop stop;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &stop, &ProgramStop::request);
    QWidget window;
    window.show();
    std::vector<int> results;
    bool windowOpenWhenTheStartReturned = false;
    onNextModal([](QWidget*) { requestEnd(); });
    Watchdog watchdog(10000);
    const int code = stop.run(window, [&] {
        for (int i = 0; i < 3; ++i) {
            QDialog dialog(&window);
            results.push_back(dialog.exec());
        }
        windowOpenWhenTheStartReturned = window.isVisible();
        return true;
    });
    EXPECT_FALSE(watchdog.fired());
    EXPECT_EQ(code, 0);
    EXPECT_EQ(results, (std::vector<int>(3, QDialog::Rejected)));
    EXPECT_TRUE(windowOpenWhenTheStartReturned);
    EXPECT_FALSE(window.isVisible());
}

namespace {

// The whole program over a copy of the sample installation, with the message boxes the operator sees and the
// request wired as the program's entry wires it.
class ProgramStopTest : public test::BasicWholeProgramTest<WidgetPrompts> {
protected:
    ProgramStopTest() {
        EXPECT_TRUE(termination.install().ok());
        QObject::connect(&termination, &TerminationSignals::terminationRequested, &stop, &ProgramStop::request);
    }

    void setSwitches(const QString& firmaId) {
        ASSERT_TRUE(
            ProfileFile::write(folder / "TRV7300.ini", QStringLiteral("Firma"), QStringLiteral("FirmaID"), firmaId)
                .ok());
    }

    // Runs the program's main window as its entry does; `afterLoad` runs in the main event loop once the load is
    // done. The run's exit code, empty when the watchdog had to end it.
    std::optional<int> run(const std::function<void()>& afterLoad = {}) {
        create();
        Watchdog watchdog(15000);
        const int code = stop.run(*window, [&] {
            const bool loaded = window->Form_Load();
            if (afterLoad)
                QTimer::singleShot(0, window.get(), afterLoad);
            return loaded;
        });
        if (watchdog.fired())
            return std::nullopt;
        return code;
    }

    TerminationSignals termination;
    ProgramStop stop;
};

// The program started again over the same folder, with a scripted operator who says no to taking up anything and
// closes every dialog: the texts the start told.
QStringList toldAtTheNextStart(const std::filesystem::path& folder) {
    test::WholeProgram<ScriptedPrompts> next(folder, QDateTime(QDate(2026, 12, 10), QTime(9, 30)));
    next.create();
    next.prompts.queueAnswer(Prompts::Answer::No);
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget())
            modal->close();
    });
    closer.start(20);
    next.window->Form_Load();
    closer.stop();
    return next.prompts.texts();
}

} // namespace

// The start-up working-mode window: the request cancels it, and the receipt start its step goes on to is cancelled
// as it shows; the window closes and nothing is left started.
TEST_F(ProgramStopTest, TheSessionsEndAtTheStartUpWorkingModeWindowEndsTheProgram) {
    setSwitches(switches({44}));
    QStringList seen;
    onNextModal([&](QWidget* mode) {
        seen << mode->objectName();
        requestEnd();
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(seen, QStringList{QStringLiteral("frmSafeBag")});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->logic().receipt().receiving());
}

// Escape on the working-mode window goes on to the SM receipt start, which first tells that it loads the month's
// packages: the request made at that box ends the program too.
TEST_F(ProgramStopTest, TheSessionsEndAtThePackagesBoxAfterTheWorkingModeWindowEndsTheProgram) {
    setSwitches(switches({10, 19, 44}));
    QString box;
    onNextModal([&](QWidget* mode) {
        ASSERT_EQ(mode->objectName(), QStringLiteral("frmSafeBag"));
        onNextModal([&](QWidget* message) {
            if (auto* messageBox = qobject_cast<QMessageBox*>(message))
                box = messageBox->text();
            requestEnd();
        });
        QTest::keyClick(mode, Qt::Key_Escape);
    });
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(box, QStringLiteral("Načítají se balíky tohoto měsíce."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->logic().receipt().receiving());
}

// "Příjem dat" after the start, with no receipt running, opens the working-mode window of the next receipt: the
// request made there ends the program before any receipt starts.
TEST_F(ProgramStopTest, TheSessionsEndAtTheWorkingModeWindowOfAReceiptStartEndsTheProgram) {
    setSwitches(switches({44}));
    onNextModal([](QWidget* mode) {
        onNextModal([](QWidget* start) { QTest::keyClick(start, Qt::Key_Escape); });
        child<QPushButton>(mode, "cmdPokladni")->click();
    });
    bool modeShown = false;
    const auto startAgain = [&] {
        ASSERT_FALSE(window->logic().receipt().receiving());
        onNextModal([&](QWidget* mode) {
            modeShown = mode->objectName() == QLatin1String("frmSafeBag");
            requestEnd();
        });
        child<VerticalMenu>(window.get(), "vmnNab")->itemButton(1)->click();
    };
    EXPECT_EQ(run(startAgain), 0);
    EXPECT_TRUE(modeShown);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->logic().receipt().receiving());
}

// "Příjem dat" while a receipt runs tells that it runs (the working mode is not offered then): the request made at
// that box ends the program. The receipt's codes stay in its day file, and the next start tells the receipt as one
// not saved.
TEST_F(ProgramStopTest, TheSessionsEndAtTheBoxOfAReceiptAlreadyRunningEndsTheProgramAndKeepsTheReceipt) {
    setSwitches(switches({44}));
    onNextModal([](QWidget* mode) {
        onNextModal([](QWidget* start) {
            child<QLineEdit>(start, "txtPokladni")->setText(QStringLiteral("001"));
            child<QPushButton>(start, "btnPrijem")->click();
        });
        child<QPushButton>(mode, "cmdPokladni")->click();
    });
    std::filesystem::path dayFile;
    QString box;
    const auto readThenStartAgain = [&] {
        ASSERT_TRUE(window->logic().receipt().receiving());
        dayFile = TextFiles::toPath(window->logic().lblSoubor());
        port.deliver((kCodes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        ASSERT_TRUE(waitUntil([&] { return fileBytes(dayFile).count("\r\n") == kCodes.size(); }));
        onNextModal([&](QWidget* message) {
            if (auto* messageBox = qobject_cast<QMessageBox*>(message))
                box = messageBox->text();
            requestEnd();
        });
        child<VerticalMenu>(window.get(), "vmnNab")->itemButton(1)->click();
    };
    EXPECT_EQ(run(readThenStartAgain), 0);
    EXPECT_EQ(box, QStringLiteral("Příjem dat již probíhá."));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    ASSERT_FALSE(dayFile.empty());
    for (const QString& code : kCodes)
        EXPECT_TRUE(fileBytes(dayFile).contains(code.toLatin1())) << code.toStdString();
    window.reset();
    const QStringList told = toldAtTheNextStart(folder);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told.front().startsWith(
        QStringLiteral("Příjem do souboru %1 (počet kódů: 3) nebyl uložen").arg(TextFiles::toQString(dayFile))))
        << told.join(u'\n').toStdString();
}

// --- A window's load runs, stepping through the events, when the program is asked to end

namespace {

// How the program is asked to end while a window's load runs.
enum class End { Konec, Session };

std::ostream& operator<<(std::ostream& out, End end) {
    return out << (end == End::Konec ? "Konec" : "session");
}

// Day files of the program's day in the data folder, each with the sample's codes read `rounds` times: a deductions
// or period load over them steps through the files in its progress window.
void writeDayFiles(const std::filesystem::path& data, int count, int rounds) {
    const QByteArray codes = (kCodes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1().repeated(rounds);
    for (int i = 1; i <= count; ++i) {
        const auto file =
            data / TextFiles::toPath(QStringLiteral("261210_%1_AB_1.txt").arg(i, 4, 10, QLatin1Char('0')));
        ASSERT_TRUE(TextFiles::writeBytes(file, codes).ok());
    }
}

// Runs `act` once, at the first step of the next load that shows its progress in a window of `program`'s main
// window: the load is on the stack below it.
void atFirstStepOfALoad(QWidget* program, std::function<void()> act) {
    auto* timer = new QTimer(program);
    QObject::connect(timer, &QTimer::timeout, timer, [program, timer, act = std::move(act)] {
        if (program->findChild<QDialog*>(QStringLiteral("frmPrubeh")) == nullptr)
            return;
        timer->stop();
        act();
    });
    timer->start(0);
}

// The program with the deductions window on its menu, over day files of its day.
class LoadRunningTest : public ProgramStopTest {
protected:
    LoadRunningTest() { setSwitches(switches({40})); }

    // The receipt start that the main window's load opens is closed: no receipt runs.
    void startWithoutAReceipt() {
        onNextModal([](QWidget* start) { QTest::keyClick(start, Qt::Key_Escape); });
    }

    // The operator ends the program with the main window's "Konec"; the load's window then tells that its load
    // was stopped, and the operator answers that; `next` answers what comes after.
    void konec(std::function<void(QWidget*)> next = {}) {
        onNextModal([this, next = std::move(next)](QWidget* told) {
            if (auto* box = qobject_cast<QMessageBox*>(told))
                toldAfterTheLoad = box->text();
            if (next)
                onNextModal(next);
            QTest::keyClick(told, Qt::Key_Return);
        });
        child<VerticalMenu>(window.get(), "vmnNab")->itemButton(6)->click();
    }

    // The session's request, taken at once, as a step's event processing takes the signal on the desktop (the
    // offscreen platform's event processing keeps it until the load has returned).
    void sessionEnds() { stop.request(); }

    QString toldAfterTheLoad;
};

class DeductionsEndTest : public LoadRunningTest, public ::testing::WithParamInterface<End> {};

} // namespace

// The deductions window is not modal: while its load steps, the main window's "Konec" and the session's end reach
// the program. The load is cancelled: no list is written and the deduction program is not started; the window the
// load works in stays until the load has returned, and then the program ends as at any close.
TEST_P(DeductionsEndTest, TheLoadIsCancelledAndTheProgramEnds) {
    // A load long enough for the program's end to come round to the window while the load still works in it.
    writeDayFiles(folder / "data", 200, 1500);
    startWithoutAReceipt();
    const auto deduct = [&] {
        window->findChild<QAction*>(QStringLiteral("mnuOdvody"))->trigger();
        QWidget* odvody = window->findChild<QWidget*>(QStringLiteral("frmOdvody"));
        ASSERT_NE(odvody, nullptr);
        atFirstStepOfALoad(window.get(), [this] { GetParam() == End::Konec ? konec() : sessionEnds(); });
        child<QPushButton>(odvody, "cmdOdvod")->click();
    };
    EXPECT_EQ(run(deduct), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "tickets.txt"));
    EXPECT_TRUE(shell.requests().empty());
    if (GetParam() == End::Konec) {
        EXPECT_EQ(toldAfterTheLoad, Progress::cancelledText());
    }
}

INSTANTIATE_TEST_SUITE_P(Ends, DeductionsEndTest, ::testing::Values(End::Konec, End::Session),
                         [](const ::testing::TestParamInfo<End>& info) {
                             return info.param == End::Konec ? "Konec" : "SessionsEnd";
                         });

// The period window is modal, so only the session's end reaches the program during its load: the load is cancelled
// at once and no ticket list is written, then the program ends.
TEST_F(LoadRunningTest, TheSessionsEndCancelsThePeriodLoadAndEndsTheProgram) {
    // A short load: it would be over long before its progress window shows.
    writeDayFiles(folder / "data", 20, 1);
    startWithoutAReceipt();
    const auto saveTickets = [&] {
        onNextModal([this](QWidget* period) {
            ASSERT_EQ(period->objectName(), QStringLiteral("frmSoucVycObd"));
            child<QDateEdit>(period, "dt1")->setDate(clock.today());
            child<QDateEdit>(period, "dt2")->setDate(clock.today());
            atFirstStepOfALoad(window.get(), [this] { sessionEnds(); });
            child<QPushButton>(period, "cmdSaveTicketsAs")->click();
        });
        window->findChild<QAction*>(QStringLiteral("mnuSoucVycObd"))->trigger();
    };
    EXPECT_EQ(run(saveTickets), 0);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    for (const auto& entry : std::filesystem::directory_iterator(folder / "data" / "export"))
        EXPECT_NE(entry.path().extension(), ".txt") << entry.path();
}

// "Konec" during the deductions load while a receipt runs: the load is cancelled, and the close then asks for the
// receipt as at any close. Left without saving, the receipt goes on; the session's end then leaves it in its file.
TEST_F(LoadRunningTest, KonecDuringTheDeductionsLoadStillAsksForTheRunningReceipt) {
    writeDayFiles(folder / "data", 20, 1);
    onNextModal([](QWidget* start) {
        child<QLineEdit>(start, "txtPokladni")->setText(QStringLiteral("001"));
        child<QPushButton>(start, "btnPrijem")->click();
    });
    std::filesystem::path dayFile;
    QString asked;
    bool runningAfterTheQuestion = false;
    const auto readThenDeduct = [&] {
        ASSERT_TRUE(window->logic().receipt().receiving());
        dayFile = TextFiles::toPath(window->logic().lblSoubor());
        port.deliver((kCodes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        ASSERT_TRUE(waitUntil([&] { return fileBytes(dayFile).count("\r\n") == kCodes.size(); }));
        window->findChild<QAction*>(QStringLiteral("mnuOdvody"))->trigger();
        atFirstStepOfALoad(window.get(), [&] {
            konec([&](QWidget* closing) {
                asked = closing->objectName();
                // Left without saving.
                static_cast<QDialog*>(closing)->done(QDialog::Rejected);
                // Once the closing window has gone, the main window and its receipt are still there.
                auto* later = new QTimer(window.get());
                QObject::connect(later, &QTimer::timeout, later, [&, later] {
                    if (QApplication::activeModalWidget() != nullptr)
                        return;
                    later->stop();
                    runningAfterTheQuestion = window->isVisible() && window->logic().receipt().receiving();
                    sessionEnds();
                });
                later->start(10);
            });
        });
        child<QPushButton>(window->findChild<QWidget*>(QStringLiteral("frmOdvody")), "cmdOdvod")->click();
    };
    EXPECT_EQ(run(readThenDeduct), 0);
    EXPECT_EQ(toldAfterTheLoad, Progress::cancelledText());
    EXPECT_EQ(asked, QStringLiteral("frmUkonceniPr"));
    EXPECT_TRUE(runningAfterTheQuestion);
    EXPECT_FALSE(std::filesystem::exists(folder / "tickets.txt"));
    ASSERT_FALSE(dayFile.empty());
    for (const QString& code : kCodes)
        EXPECT_TRUE(fileBytes(dayFile).contains(code.toLatin1())) << code.toStdString();
}

// The session's end while the tickets table command waits for a database server that took the connection and never
// answers, a receipt running: the wait is given up at once and the program ends within a second, as at any close,
// the receipt's codes kept in its file.
TEST_F(LoadRunningTest, TheSessionsEndDuringAWaitOnADatabaseThatNeverAnswersEndsTheProgramAtOnce) {
    test::SilentServer server;
    ASSERT_TRUE(server.listening());
    ASSERT_TRUE(ProfileFile::write(folder / "TRV7300.ini", QStringLiteral("Data"), QStringLiteral("ConnString"),
                                   server.connectionString())
                    .ok());
    onNextModal([](QWidget* start) {
        child<QLineEdit>(start, "txtPokladni")->setText(QStringLiteral("001"));
        child<QPushButton>(start, "btnPrijem")->click();
    });
    std::filesystem::path dayFile;
    QElapsedTimer sinceTheRequest;
    const auto readThenCreateTheTable = [&] {
        ASSERT_TRUE(window->logic().receipt().receiving());
        dayFile = TextFiles::toPath(window->logic().lblSoubor());
        port.deliver((kCodes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        ASSERT_TRUE(waitUntil([&] { return fileBytes(dayFile).count("\r\n") == kCodes.size(); }));
        atFirstStepOfALoad(window.get(), [&] {
            sinceTheRequest.start();
            requestEnd();
        });
        window->findChild<QAction*>(QStringLiteral("createExportNowaco"))->trigger();
    };
    EXPECT_EQ(run(readThenCreateTheTable), 0);
    ASSERT_TRUE(sinceTheRequest.isValid());
    EXPECT_LT(sinceTheRequest.elapsed(), 1000);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_FALSE(dayFile.empty());
    EXPECT_EQ(fileBytes(dayFile).count("\r\n"), kCodes.size());
    for (const QString& code : kCodes)
        EXPECT_TRUE(fileBytes(dayFile).contains(code.toLatin1())) << code.toStdString();
}
