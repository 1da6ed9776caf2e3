// The program ends with its main window, whatever window the operator opened from the menus and how it was left:
// every command of the menu bar and of the two vertical menus is tried, one program run each, and the operator then
// ends the program as the main window offers it.

#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/SingleInstance.h"
#include "mainwindow/ui/TerminationSignals.h"
#include "mainwindow/ui/VerticalMenu.h"
#include "mainwindow/ui/frmHlavni.h"
#include "mainwindow/ui/tests/WholeProgramFixture.h"
#include "platform/ProfileFile.h"
#include "platform/ui/WidgetPrompts.h"
#include "testsupport/GuiTestHelpers.h"
#include "testsupport/ScriptedPromptsGtest.h"

#include <QAction>
#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <functional>
#include <optional>

using namespace trv;
using trv::test::child;

namespace {

// Switch 14 and 21 as in the sample, 40 (the deductions window) and 44 (the working mode and the day summary): every
// item of the menus is there for the operator.
const QString kAllWindows = QStringLiteral("00000000000001000000100000000000000000010001");

// How the operator ends the program.
enum class End { Konec, MenuKonec, CloseBox, Session };

const char* endName(End end) {
    switch (end) {
    case End::Konec:
        return "Konec";
    case End::MenuKonec:
        return "menu Konec";
    case End::CloseBox:
        return "close box";
    case End::Session:
        return "session's end";
    }
    return "";
}

// A command as the operator reaches it in the main window: "menu:<item>" or "vmnNab:<n>" / "vmnFast:<n>".
using CommandName = QString;

// Every command the main window offers the operator (shown and enabled), from its menu bar and its two vertical
// menus, except the ends of the program themselves.
QList<CommandName> reachableCommands(frmHlavni& window) {
    QList<CommandName> names;
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (action->isSeparator() || !action->isVisible() || !action->isEnabled())
                continue;
            if (action->menu())
                walk(action->menu()->actions());
            else if (action->objectName() != QLatin1String("konec"))
                names.append(QStringLiteral("menu:") + action->objectName());
        }
    };
    walk(window.menuBar()->actions());
    for (const char* menu : {"vmnNab", "vmnFast"}) {
        auto* vertical = child<VerticalMenu>(&window, menu);
        if (!vertical->isVisible())
            continue;
        for (int item = 1; item <= VerticalMenu::kItemCount; ++item) {
            QPushButton* button = vertical->itemButton(item);
            if (button == nullptr || !button->isVisible() || !button->isEnabled() || button->text().trimmed().isEmpty())
                continue;
            if (QLatin1String(menu) == QLatin1String("vmnNab") && item == 6)
                continue; // "Konec"
            names.append(QStringLiteral("%1:%2").arg(QLatin1String(menu)).arg(item));
        }
    }
    return names;
}

void runCommand(frmHlavni& window, const CommandName& name) {
    const QString where = name.section(u':', 0, 0);
    const QString what = name.section(u':', 1);
    if (where == QLatin1String("menu")) {
        auto* action = window.findChild<QAction*>(what);
        ASSERT_NE(action, nullptr) << name.toStdString();
        action->trigger();
        return;
    }
    child<VerticalMenu>(&window, where.toLatin1().constData())->itemButton(what.toInt())->click();
}

void endProgram(frmHlavni& window, End end) {
    switch (end) {
    case End::Konec:
        child<VerticalMenu>(&window, "vmnNab")->itemButton(6)->click();
        break;
    case End::MenuKonec:
        child<QAction>(&window, "konec")->trigger();
        break;
    case End::CloseBox:
        window.close();
        break;
    case End::Session:
        ASSERT_EQ(std::raise(SIGTERM), 0);
        break;
    }
}

// The operator, who leaves every modal window the program shows: the settings password is given, a message is
// answered with Escape (No to a question), any other window is closed with its close box.
class Operator {
public:
    Operator() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(10);
    }

private:
    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        // Left from the event loop, not from this timer: leaving may open the next window, which this timer must
        // go on answering. A window that did not go is left again a while later.
        if (modal == m_last && m_since.elapsed() < 500)
            return;
        m_last = modal;
        m_since.start();
        QPointer<QWidget> target = modal;
        QTimer::singleShot(0, modal, [target] {
            if (!target)
                return;
            if (target->objectName() == QLatin1String("frmLoginService")) {
                target->findChild<QLineEdit*>(QStringLiteral("Text1"))->setText(QStringLiteral("vraskel"));
                target->findChild<QPushButton*>(QStringLiteral("Command1"))->click();
            } else if (qobject_cast<QMessageBox*>(target.data())) {
                QTest::keyClick(target.data(), Qt::Key_Escape);
            } else {
                target->close();
            }
        });
    }

    QTimer m_timer;
    QPointer<QWidget> m_last;
    QElapsedTimer m_since;
};

// The visible windows of the program other than `except`, by name.
QStringList openWindows(const QWidget* except = nullptr) {
    QStringList names;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w != except && w->isVisible())
            names.append(w->objectName());
    }
    return names;
}

// Runs the program's main window as its entry does, with the program folder claimed for the run: its load, then
// `afterLoad` from the event loop. The run's exit code, empty when it did not end by itself.
template <typename PromptsT>
std::optional<int> runProgram(test::WholeProgram<PromptsT>& program, const std::function<void()>& afterLoad) {
    TerminationSignals termination;
    EXPECT_TRUE(termination.install().ok());
    ProgramStop stop;
    QObject::connect(&termination, &TerminationSignals::terminationRequested, &stop, &ProgramStop::request);
    SingleInstance instance(program.folder);
    EXPECT_EQ(instance.acquire(), SingleInstance::Outcome::Acquired);
    QDeadlineTimer deadline(10000);
    bool timedOut = false;
    QTimer watchdog;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
        if (!deadline.hasExpired())
            return;
        timedOut = true;
        closeModalsForTermination();
        QCoreApplication::exit(1);
    });
    watchdog.start(50);
    const int code = stop.run(*program.window, [&] {
        const bool loaded = program.window->Form_Load();
        QTimer::singleShot(0, program.window.get(), afterLoad);
        return loaded;
    });
    if (timedOut)
        return std::nullopt;
    return code;
}

// The whole program over a copy of the sample with every menu item there.
class ProgramEndTest : public test::BasicWholeProgramTest<WidgetPrompts> {
protected:
    ProgramEndTest() {
        EXPECT_TRUE(
            ProfileFile::write(folder / "TRV7300.ini", QStringLiteral("Firma"), QStringLiteral("FirmaID"), kAllWindows)
                .ok());
    }

    // What one run left: its exit code (empty when it did not end by itself), the windows it left open after the
    // command, and the windows still shown once it had ended.
    struct Run {
        std::optional<int> code;
        QStringList leftOpen;
        QStringList shownAfterTheEnd;
    };

    // Starts the program, runs the command and leaves whatever it opened modally; then ends the program.
    Run run(const CommandName& command, End end) {
        Run result;
        test::WholeProgram<WidgetPrompts> program(folder);
        program.create();
        frmHlavni* window = program.window.get();
        Operator op;
        bool ended = false;
        QTimer ender;
        QObject::connect(&ender, &QTimer::timeout, [&] {
            if (ended || QApplication::activeModalWidget() != nullptr)
                return;
            ended = true;
            result.leftOpen = openWindows(window);
            endProgram(*window, end);
        });
        result.code = runProgram(program, [&] {
            runCommand(*window, command);
            ender.start(10);
        });
        ender.stop();
        result.shownAfterTheEnd = openWindows();
        return result;
    }

    // The program started again over the same folder: whether its main window shows.
    bool nextStartShowsItsMainWindow() {
        test::WholeProgram<WidgetPrompts> next(folder);
        SingleInstance instance(folder);
        if (instance.acquire() != SingleInstance::Outcome::Acquired)
            return false;
        Operator op;
        next.create();
        next.window->Form_Load();
        const bool shown = next.window->isVisible();
        next.window->close();
        return shown;
    }
};

// The whole program over a copy of the sample, as it comes.
class ProgramEndReceiptTest : public test::WholeProgramTest {};

} // namespace

// Each command is run in a program of its own and whatever it opened modally is left; a window it leaves open beside
// the main window is ended with the program by each of its ends ("Konec", the menu's "Konec", the close box and the
// session's end), the others by "Konec". The run ends, leaves no window shown, and the next start opens its main
// window.
TEST_F(ProgramEndTest, EveryWindowOfTheMenusLetsTheProgramEnd) {
    QList<CommandName> commands;
    {
        Operator op;
        ASSERT_TRUE(load());
        QApplication::processEvents();
        commands = reachableCommands(*window);
        window->close();
        window.reset();
    }
    // The commands that open the modeless windows are among them.
    ASSERT_TRUE(commands.contains(QStringLiteral("menu:defSM"))) << commands.join(u' ').toStdString();
    ASSERT_TRUE(commands.contains(QStringLiteral("menu:mnuOdvody"))) << commands.join(u' ').toStdString();

    for (const CommandName& command : commands) {
        SCOPED_TRACE(command.toStdString());
        const Run first = run(command, End::Konec);
        EXPECT_EQ(first.code, std::optional<int>(0)) << "left open: " << first.leftOpen.join(u' ').toStdString();
        EXPECT_EQ(first.shownAfterTheEnd, QStringList());
        if (first.leftOpen.isEmpty())
            continue;
        for (const End end : {End::MenuKonec, End::CloseBox, End::Session}) {
            SCOPED_TRACE(endName(end));
            const Run other = run(command, end);
            EXPECT_EQ(other.code, std::optional<int>(0));
            EXPECT_EQ(other.shownAfterTheEnd, QStringList());
        }
        EXPECT_TRUE(nextStartShowsItsMainWindow());
    }
}

// Cash desk 125 reads a code; the SM list is open beside the main window with an entry not yet saved. "Konec" asks
// the SM list about its changes as its close box does, then ends the receipt in the closing window; once that is
// saved, the run ends.
TEST_F(ProgramEndReceiptTest, KonecWithTheSmListOpenAsksForItsChangesThenEndsTheReceiptAndTheProgram) {
    create();
    test::onNextModal([](QWidget* start) {
        child<QLineEdit>(start, "txtPokladni")->setText(QStringLiteral("125"));
        child<QPushButton>(start, "btnPrijem")->click();
    });
    std::filesystem::path dayFile;
    QStringList closingSeen;
    const std::optional<int> code = runProgram(*this, [&] {
        ASSERT_TRUE(window->logic().receipt().receiving());
        dayFile = TextFiles::toPath(window->logic().lblSoubor());
        port.deliver(test::linesOf({test::kSampleCodes[0]}));
        ASSERT_TRUE(
            test::waitUntil([&] { return test::fileBytes(dayFile) == test::linesOf({test::kSampleCodes[0]}); }));
        child<QAction>(window.get(), "defSM")->trigger();
        QWidget* sm = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("frmSM") && w->isVisible())
                sm = w;
        }
        ASSERT_NE(sm, nullptr);
        child<QLineEdit>(sm, "txtSM")->setText(QStringLiteral("9999"));
        child<QPushButton>(sm, "cmdAdd")->click();

        prompts.queueAnswer(Prompts::Answer::Yes);
        test::onNextModal([&](QWidget* closing) {
            closingSeen << closing->objectName() << prompts.texts();
            child<QPushButton>(closing, "btnUloz")->click();
        });
        child<VerticalMenu>(window.get(), "vmnNab")->itemButton(6)->click();
    });
    EXPECT_EQ(code, std::optional<int>(0));
    EXPECT_EQ(openWindows(), QStringList());
    // The SM list was asked, and saved, before the closing window opened.
    ASSERT_FALSE(closingSeen.isEmpty());
    EXPECT_EQ(closingSeen.front(), QStringLiteral("frmUkonceniPr"));
    EXPECT_EQ(closingSeen.back(), QStringLiteral("Uložit změny seznamu SM?"));
    EXPECT_TRUE(test::fileBytes(folder / "TRV7300.ini").contains("\r\nSM=9999,\r\n"));
    EXPECT_EQ(prompts.texts().back(), QStringLiteral("Soubor %1 byl uložen.").arg(TextFiles::toQString(dayFile)));
}
