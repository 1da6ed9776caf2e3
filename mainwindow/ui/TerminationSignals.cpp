#include "mainwindow/ui/TerminationSignals.h"

#include "platform/SystemErrors.h"
#include "platform/ui/ProgressWindow.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cerrno>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace trv {

namespace {

// The write end for the handler; -1 while no instance is installed.
volatile std::sig_atomic_t g_writeSocket = -1;

extern "C" void onTerminationSignal(int signalNumber) {
    const int savedErrno = errno;
    const int socket = g_writeSocket;
    if (socket >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        // Nothing can be reported from here; a full socket means a request is waiting already.
        [[maybe_unused]] const ssize_t written = ::write(socket, &byte, 1);
    }
    errno = savedErrno;
}

QString systemReason() {
    return SystemErrors::describe(errno);
}

} // namespace

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent) {}

TerminationSignals::~TerminationSignals() {
    uninstall();
}

Status TerminationSignals::install() {
    if (m_installed)
        return Status::success();
    if (g_writeSocket >= 0)
        return Status::fail(QStringLiteral("Zachytávání ukončení programu je již nastaveno."));

    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, m_sockets.data()) != 0)
        return Status::fail(QStringLiteral("Zachytávání ukončení programu nelze nastavit: %1").arg(systemReason()));

    m_notifier = new QSocketNotifier(m_sockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    g_writeSocket = m_sockets[0];

    struct sigaction action {};
    action.sa_handler = &onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    const bool termSet = ::sigaction(SIGTERM, &action, &m_previousTerm) == 0;
    const bool hupSet = termSet && ::sigaction(SIGHUP, &action, &m_previousHup) == 0;
    if (!hupSet) {
        const Status failed =
            Status::fail(QStringLiteral("Zachytávání ukončení programu nelze nastavit: %1").arg(systemReason()));
        if (termSet)
            ::sigaction(SIGTERM, &m_previousTerm, nullptr);
        closeSockets();
        return failed;
    }
    m_installed = true;
    return Status::success();
}

void TerminationSignals::uninstall() {
    if (!m_installed)
        return;
    ::sigaction(SIGTERM, &m_previousTerm, nullptr);
    ::sigaction(SIGHUP, &m_previousHup, nullptr);
    closeSockets();
    m_installed = false;
}

void TerminationSignals::closeSockets() {
    g_writeSocket = -1;
    delete m_notifier;
    m_notifier = nullptr;
    ::close(m_sockets[0]);
    ::close(m_sockets[1]);
    m_sockets = {-1, -1};
}

void TerminationSignals::readSignal() {
    unsigned char byte = 0;
    int last = -1;
    while (::read(m_sockets[1], &byte, 1) == 1)
        last = byte;
    if (last >= 0)
        Q_EMIT terminationRequested(last);
}

namespace {

// A dialog that refuses to go is hidden: that too ends its exec().
void cancelModal(QWidget* modal) {
    const QPointer<QWidget> guard = modal;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
    if (guard && guard->isVisible())
        guard->hide();
}

} // namespace

void closeModalsForTermination(const QWidget* except) {
    // Dialogs opened one from another stack up; the bound keeps a dialog that reappears at once from holding the
    // program here.
    constexpr int kMostDialogs = 32;
    for (int i = 0; i < kMostDialogs; ++i) {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || modal == except)
            break;
        cancelModal(modal);
    }
}

ProgramStop::ProgramStop(QObject* parent) : QObject(parent), m_ender(new QTimer(this)) {
    m_ender->setInterval(20);
    connect(m_ender, &QTimer::timeout, this, &ProgramStop::endInMainLoop);
}

ProgramStop::~ProgramStop() {
    stopCancelling();
}

void ProgramStop::request() {
    if (!m_requested) {
        m_requested = true;
        qApp->installEventFilter(this);
    }
    ProgressWindow::cancelRunning();
    closeModalsForTermination(m_mainWindow);
    if (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    // Also while the start runs: a dialog shown before the request and only then run modally shows no more.
    m_ender->start();
}

bool ProgramStop::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mainWindow && event->type() == QEvent::Hide && m_inMainLoop && m_mainWindow->isHidden()) {
        // The main window is closed (a minimised window is not hidden): the run ends with it, whatever other window
        // is still open beside it or only hidden, which would otherwise keep the program running with the program
        // folder claimed.
        QCoreApplication::exit(0);
    }
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        const bool modal = widget->isWindow() && widget->isModal();
        const bool popup = widget->windowType() == Qt::Popup;
        if (widget != m_mainWindow && (modal || popup)) {
            // Not at once: exec() shows the dialog before it starts the event loop that a cancel ends.
            QMetaObject::invokeMethod(
                widget, [widget, popup] { popup ? (void)widget->close() : cancelModal(widget); }, Qt::QueuedConnection);
        }
    }
    return QObject::eventFilter(watched, event);
}

int ProgramStop::run(QWidget& mainWindow, const std::function<bool()>& load) {
    m_mainWindow = &mainWindow;
    const bool loaded = load();
    if (m_requested) {
        // The start's dialogs are all cancelled and its steps have returned: the window goes as at any close.
        closeMainWindow();
        stopCancelling();
        return 0;
    }
    if (!loaded)
        return 1;
    m_inMainLoop = true;
    mainWindow.installEventFilter(this);
    const int code = QApplication::exec();
    if (m_mainWindow)
        m_mainWindow->removeEventFilter(this);
    m_inMainLoop = false;
    if (!m_requested)
        return code;
    stopCancelling();
    return 0;
}

void ProgramStop::stopCancelling() {
    m_ender->stop();
    qApp->removeEventFilter(this);
}

void ProgramStop::endInMainLoop() {
    // The main window closes only from the main event loop, once every step that opened a dialog and every window's
    // load has returned: its unload would otherwise run under a dialog whose caller then goes on with a window that
    // is gone, and the program's end would delete a window under the load that works in it. A load's steps run
    // this timer within the main loop's level, so the load is asked for by itself.
    if (!m_inMainLoop || QThread::currentThread()->loopLevel() > 1 || QApplication::activeModalWidget() != nullptr ||
        ProgressWindow::running()) {
        ProgressWindow::cancelRunning();
        closeModalsForTermination(m_mainWindow);
        return;
    }
    m_ender->stop();
    closeMainWindow();
    QCoreApplication::exit(0);
}

void ProgramStop::closeMainWindow() {
    if (m_mainWindow && m_mainWindow->isVisible())
        m_mainWindow->close();
}

} // namespace trv
