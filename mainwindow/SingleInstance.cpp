#include "mainwindow/SingleInstance.h"

#include "platform/Prompts.h"
#include "platform/SystemErrors.h"
#include "platform/TextFiles.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>

namespace trv {

namespace {

// QLockFile keeps the system's reason of a failure to itself (a full disk is an "unknown error" to it). Its steps,
// a new file made in the lock's folder and its text written into it, are taken once more on a file of another name
// beside the lock, which no other copy takes for a lock: the step that fails tells the reason.
QString whyNoFileCanBeMade(const std::filesystem::path& lock) {
    std::filesystem::path probe = lock;
    probe += ".~trv" + std::to_string(QCoreApplication::applicationPid()) + ".tmp";
    QFile file(TextFiles::toQString(probe));
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
        return SystemErrors::describe(file, errno);
    // As much as a lock holds: its process number, program and machine.
    const QByteArray text(256, 'x');
    errno = 0;
    const bool written = file.write(text) == text.size() && file.flush();
    const int savedErrno = errno;
    QString reason;
    if (!written)
        reason = SystemErrors::describe(file, savedErrno);
    file.close();
    file.remove();
    return reason;
}

} // namespace

SingleInstance::SingleInstance(const std::filesystem::path& programFolder)
    : m_path(programFolder / TextFiles::toPath(kLockFileName)), m_lock(TextFiles::toQString(m_path)) {
    // Never time out a lock by age: a copy that runs for weeks still holds it. A crashed copy is recognised
    // by its process being gone, which QLockFile checks by itself.
    m_lock.setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Outcome SingleInstance::acquire() {
    if (m_lock.isLocked())
        return Outcome::Acquired;
    m_reason.clear();
    if (m_lock.tryLock(0))
        return Outcome::Acquired;
    // QLockFile takes anything of the lock's name for another copy's lock: only a file can be one.
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(m_path, ec);
    if (status.type() == std::filesystem::file_type::directory) {
        m_reason = QStringLiteral("na jeho místě je složka stejného jména");
        return Outcome::Unavailable;
    }
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        m_reason = QStringLiteral("na jeho místě je něco jiného než soubor");
        return Outcome::Unavailable;
    }
    if (m_lock.error() == QLockFile::LockFailedError)
        return Outcome::AlreadyRunning;
    m_reason = whyNoFileCanBeMade(m_path);
    if (m_reason.isEmpty())
        m_reason = QStringLiteral("neznámá chyba");
    return Outcome::Unavailable;
}

bool SingleInstance::held() const {
    return m_lock.isLocked();
}

bool SingleInstance::claim(Prompts& prompts) {
    switch (acquire()) {
    case Outcome::Acquired:
        return true;
    case Outcome::Unavailable:
        prompts.message(unavailableMessage(), Prompts::Buttons::Ok, Prompts::Icon::Exclamation);
        return true;
    case Outcome::AlreadyRunning:
        break;
    }
    prompts.message(alreadyRunningMessage(), Prompts::Buttons::Ok, Prompts::Icon::Exclamation);
    return false;
}

QString SingleInstance::unavailableMessage() const {
    return QStringLiteral("Zámek %1, který brání druhému spuštění programu, nelze vytvořit: %2. Program poběží bez "
                          "této ochrany; nespouštějte ho proto podruhé.")
        .arg(TextFiles::toQString(m_path), m_reason);
}

QString SingleInstance::alreadyRunningMessage() {
    return QStringLiteral("Aplikace je již jednou spuštěna!");
}

} // namespace trv
