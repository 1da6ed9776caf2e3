#pragma once

#include "platform/Result.h"

#include <QObject>
#include <QPointer>

#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;
class QTimer;
class QWidget;

namespace trv {

// Carries the desktop session's request to end the program (SIGTERM, SIGHUP) into the event loop, where
// ProgramStop ends the program wherever it waits.
// A signal handler may do almost nothing, so it only writes one byte into a socket pair; the notifier on
// the other end emits terminationRequested() on the GUI thread. One instance at a time; the destructor
// puts the previous handlers back.
class TerminationSignals final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TerminationSignals)

public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

    // Installs the handlers; an error when the socket pair or a handler cannot be set up, or when another
    // instance is installed already.
    Status install();
    bool installed() const { return m_installed; }

Q_SIGNALS:
    void terminationRequested(int signalNumber);

private:
    void readSignal();
    void uninstall();
    void closeSockets();

    bool m_installed = false;
    std::array<int, 2> m_sockets{-1, -1};
    QSocketNotifier* m_notifier = nullptr;
    struct sigaction m_previousTerm {};
    struct sigaction m_previousHup {};
};

// Rejects every open modal window (its exec() returns as if the operator had cancelled it), up to `except`.
void closeModalsForTermination(const QWidget* except = nullptr);

// Ends the program on the session's request wherever it waits. From the request on, every window's load is cancelled
// and every modal window too: those open at once, and each one that shows later as soon as its event loop runs. So the
// step that opened a dialog goes on through its cancelled paths, and any dialog it opens next, back to the main event
// loop without waiting for anyone. There the main window is closed as the operator would close it, so that its unload
// keeps the running receipt's work as at an ordinary close, and the program ends, also when that unload could
// not finish without the operator: what it left unsaved is recorded and told at the next start.
class ProgramStop final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramStop)

public:
    explicit ProgramStop(QObject* parent = nullptr);
    ~ProgramStop() override;

    // The session's request; before the main window runs, it only cancels the dialogs.
    void request();
    bool requested() const { return m_requested; }

    // Runs the main window: `load` (its start, which may open dialogs), then the event loop until the window is
    // closed, whatever other window is open then, or a request ends the program. The program's exit code: 0 after a request, 1 when the load failed.
    // A request is honoured until this returns.
    int run(QWidget& mainWindow, const std::function<bool()>& load);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void endInMainLoop();
    void closeMainWindow();
    void stopCancelling();

    bool m_requested = false;
    bool m_inMainLoop = false;
    QPointer<QWidget> m_mainWindow;
    QTimer* m_ender = nullptr;
};

} // namespace trv
