#pragma once

#include "core/AppState.h"
#include "core/CColStrav.h"
#include "mainwindow/Startup.h"
#include "mainwindow/tests/NoPause.h"
#include "mainwindow/ui/WidgetReceiptWindows.h"
#include "mainwindow/ui/frmHlavni.h"
#include "platform/Clock.h"
#include "platform/FakeSerialPort.h"
#include "platform/Printer.h"
#include "platform/Shell.h"
#include "platform/TextFiles.h"
#include "testsupport/ScriptedPromptsGtest.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

namespace trv::test {

// Codes of the sample's voucher types: two of the second type (values from its table) and one of the first.
inline const QStringList kSampleCodes = {QStringLiteral("0321054321"), QStringLiteral("0120012345"),
                                         QStringLiteral("1012342601005")};

// Codes as the program writes them to a file, CR LF after each.
inline QByteArray linesOf(const QStringList& codes) {
    QByteArray bytes;
    for (const QString& code : codes)
        bytes += code.toLatin1() + "\r\n";
    return bytes;
}

// A file's bytes as the program left them; empty when there is no file.
inline QByteArray fileBytes(const std::filesystem::path& file) {
    QFile f(TextFiles::toQString(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The whole program over a program folder, made as its entry makes it: real windows, a fake reader port, a fixed
// clock; the operator answers through `PromptsT` (scripted answers, or the message boxes the operator sees).
template <typename PromptsT>
struct WholeProgram {
    explicit WholeProgram(std::filesystem::path programFolder = {},
                          QDateTime now = QDateTime(QDate(2026, 12, 10), QTime(9, 5, 3)))
        : folder(std::move(programFolder)), clock(std::move(now)) {}

    // The program up to the main window's load.
    void create() {
        EXPECT_TRUE(Main(state, folder, prompts).ok());
        state.gColStrav = std::make_shared<CColStrav>(state, prompts, clock);
        const Status loaded = state.gColStrav->NactiINI();
        EXPECT_TRUE(loaded.ok()) << loaded.message().toStdString();
        window = std::make_unique<frmHlavni>(frmHlavni::Services{state, prompts, clock, port, shell, windows, pause});
        windows.attach(*window);
    }

    // Starts the program and loads the main window; the load's own result.
    bool load() {
        create();
        return window->Form_Load();
    }

    std::filesystem::path folder;
    AppState state;
    PromptsT prompts;
    FixedClock clock;
    FakeSerialPort port;
    RecordingShell shell;
    Printer printer;
    WidgetReceiptWindows windows{state, prompts, clock, printer};
    NoPause pause;
    std::unique_ptr<frmHlavni> window;
};

// The whole program over a copy of the sample installation.
template <typename PromptsT>
class BasicWholeProgramTest : public ::testing::Test, public WholeProgram<PromptsT> {
protected:
    BasicWholeProgramTest() {
        EXPECT_TRUE(m_dir.isValid());
        this->folder = TextFiles::toPath(m_dir.path());
        std::filesystem::copy(TextFiles::toPath(QStringLiteral(TRV_TEST_DATA "/../../../../sample")), this->folder,
                              std::filesystem::copy_options::recursive);
    }

    bool startProgram() { return this->load(); }

    QTemporaryDir m_dir;
};

using WholeProgramTest = BasicWholeProgramTest<ScriptedPrompts>;

} // namespace trv::test
