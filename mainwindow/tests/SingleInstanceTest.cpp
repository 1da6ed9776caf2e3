#include "mainwindow/SingleInstance.h"

#include "platform/SystemErrors.h"
#include "platform/TextFiles.h"
#include "testsupport/ScriptedPromptsGtest.h"

#include <QLockFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cerrno>
#include <csignal>
#include <system_error>

using namespace trv;

TEST(SingleInstanceTest, ASecondCopyIsToldAndStopsWhileTheFirstRuns) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = TextFiles::toPath(dir.path());

    ScriptedPrompts prompts;
    SingleInstance first(folder);
    ASSERT_TRUE(first.claim(prompts));
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(prompts.records().empty());

    {
        SingleInstance second(folder);
        EXPECT_FALSE(second.claim(prompts));
        EXPECT_FALSE(second.held());
        ASSERT_EQ(prompts.records().size(), 1u);
        EXPECT_EQ(prompts.records()[0].text, QStringLiteral("Aplikace je již jednou spuštěna!"));
        EXPECT_EQ(prompts.records()[0].icon, Prompts::Icon::Exclamation);
    }
    // The refused copy left the first one's lock alone.
    EXPECT_TRUE(first.held());
    EXPECT_TRUE(TextFiles::exists(folder / "TRV7300.lock"));
}

TEST(SingleInstanceTest, TheLockIsFreeAgainAfterTheFirstCopyEnds) {
    QTemporaryDir dir;
    const std::filesystem::path folder = TextFiles::toPath(dir.path());
    {
        SingleInstance first(folder);
        ASSERT_EQ(first.acquire(), SingleInstance::Outcome::Acquired);
    }
    SingleInstance next(folder);
    EXPECT_EQ(next.acquire(), SingleInstance::Outcome::Acquired);
}

TEST(SingleInstanceTest, ALockLeftByACrashedCopyIsTakenOver) {
    QTemporaryDir dir;
    const std::filesystem::path folder = TextFiles::toPath(dir.path());

    // A process that has ended: its number names no running program any more.
    QProcess gone;
    gone.start(QStringLiteral("true"), {});
    ASSERT_TRUE(gone.waitForStarted(10000));
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished(10000));
    const QString lockText = QStringLiteral("%1\ntrv7300\n%2\n").arg(deadPid).arg(QSysInfo::machineHostName());
    ASSERT_TRUE(TextFiles::writeAll(folder / "TRV7300.lock", lockText, TextEncoding::Utf8).ok());

    ScriptedPrompts prompts;
    SingleInstance start(folder);
    EXPECT_TRUE(start.claim(prompts));
    EXPECT_TRUE(start.held());
    EXPECT_TRUE(prompts.records().empty());
}

TEST(SingleInstanceTest, AFolderOfTheLocksNameIsNoRunningCopy) {
    QTemporaryDir dir;
    const std::filesystem::path folder = TextFiles::toPath(dir.path());
    std::filesystem::create_directory(folder / "TRV7300.lock");

    ScriptedPrompts prompts;
    SingleInstance instance(folder);
    EXPECT_TRUE(instance.claim(prompts));
    ASSERT_EQ(prompts.records().size(), 1u);
    const QString text = prompts.records()[0].text;
    EXPECT_NE(text, SingleInstance::alreadyRunningMessage());
    EXPECT_TRUE(text.contains(TextFiles::toQString(folder / "TRV7300.lock"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("nelze vytvořit"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("složka"))) << text.toStdString();
    EXPECT_EQ(instance.acquire(), SingleInstance::Outcome::Unavailable);
}

// A lock that cannot be made is told with the system's reason, as every failed file operation tells it: the folder
// missing, a file where the folder should be, a write the system refuses (a disk that takes no more).
TEST(SingleInstanceTest, ALockThatCannotBeMadeNamesTheSystemsReason) {
    struct Case {
        const char* name;
        const char* folder; // the program folder, in the temporary folder
        QString reason;
        bool writesRefused; // the system takes no byte into a file while the lock is made
    };
    const Case cases[] = {
        {"folder missing", "chybi", SystemErrors::describe(ENOENT), false},
        {"a file where the folder is", "soubor", SystemErrors::describe(ENOTDIR), false},
        {"writes refused", "slozka", QString::fromLocal8Bit(std::generic_category().message(EFBIG)), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const std::filesystem::path home = TextFiles::toPath(dir.path());
        ASSERT_TRUE(TextFiles::writeAll(home / "soubor", QStringLiteral("x")).ok());
        std::filesystem::create_directory(home / "slozka");
        const std::filesystem::path folder = home / c.folder;

        ScriptedPrompts prompts;
        SingleInstance instance(folder);
        {
            // A file may grow to no byte: each write fails as on a full disk, with the system's own reason.
            rlimit before{};
            ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
            const auto previous = std::signal(SIGXFSZ, SIG_IGN);
            if (c.writesRefused) {
                rlimit none = before;
                none.rlim_cur = 0;
                ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &none), 0);
            }
            EXPECT_TRUE(instance.claim(prompts));
            ::setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, previous);
        }
        EXPECT_FALSE(instance.held());
        ASSERT_EQ(prompts.records().size(), 1u);
        const QString text = prompts.records()[0].text;
        EXPECT_EQ(text, QStringLiteral("Zámek %1, který brání druhému spuštění programu, nelze vytvořit: %2. Program "
                                       "poběží bez této ochrany; nespouštějte ho proto podruhé.")
                            .arg(TextFiles::toQString(folder / "TRV7300.lock"), c.reason));
        EXPECT_FALSE(text.contains(QStringLiteral("neznámá chyba"))) << text.toStdString();
        // Nothing is left beside the lock's place.
        if (std::filesystem::is_directory(folder))
            EXPECT_TRUE(std::filesystem::is_empty(folder));
    }
}
