#pragma once

#include "core/ReceiptRecord.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/ui/VerticalMenu.h"
#include "mainwindow/ui/tests/WholeProgramFixture.h"
#include "platform/ProfileFile.h"
#include "platform/TextFiles.h"
#include "testsupport/GuiTestHelpers.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

namespace trv::test {

// Codes of the sample's voucher types, by value in a plain receipt: Alfa 100, Delta 75, Epsilon 90, Gama 120. Holiday
// cheques: Kappa carries 2 thousand in its digits 13 to 15 and 200 in its value field, Lambda no thousands and 95.
namespace sample {
inline const QString kAlfa = QStringLiteral("1012342601005");
inline const QString kDelta = QStringLiteral("4000000000755");
inline const QString kEpsilon = QStringLiteral("5100000000905");
inline const QString kGama = QStringLiteral("3000000001205");
inline const QString kKappa = QStringLiteral("810000000000002007");
inline const QString kLambda = QStringLiteral("82000000000000009504");
} // namespace sample

// The whole program over a copy of the sample installation that a test starts, kills and starts again as the
// operator's machine would: the folder and what the program left in it outlive each run.
class SampleProgram {
public:
    using Program = WholeProgram<ScriptedPrompts>;

    SampleProgram() { freshFolder(); }

    // A new copy of the sample installation for the program to run over.
    void freshFolder() {
        program.reset();
        m_dir = std::make_unique<QTemporaryDir>();
        EXPECT_TRUE(m_dir->isValid());
        folder = TextFiles::toPath(m_dir->path());
        std::filesystem::copy(TextFiles::toPath(QStringLiteral(TRV_TEST_DATA "/../../../../sample")), folder,
                              std::filesystem::copy_options::recursive);
        dataFolder = folder / "data";
    }

    // The customer switches at these positions on (the sample's recognition, 14 and 21, stays on).
    void switches(std::initializer_list<int> on) {
        QString firma(44, u'0');
        for (const int position : {14, 21})
            firma[position - 1] = u'1';
        for (const int position : on)
            firma[position - 1] = u'1';
        set(QStringLiteral("Firma"), QStringLiteral("FirmaID"), firma);
    }
    void set(const QString& section, const QString& key, const QString& value) {
        ASSERT_TRUE(ProfileFile::write(folder / "TRV7300.ini", section, key, value).ok());
    }
    QString setting(const QString& section, const QString& key) const {
        return ProfileFile::read(folder / "TRV7300.ini", section, key).value_or(QStringLiteral("<none>"));
    }

    // The program starts over the folder and loads its main window; `answer` answers the start's question whether
    // to take up a receipt a kill left, when one is queued; `whileOpen` runs while any prompt of the run is open.
    bool start(std::optional<Prompts::Answer> answer = std::nullopt, std::function<void()> whileOpen = {}) {
        program = std::make_unique<Program>(folder);
        program->create();
        if (scannerDriver)
            program->window->setScannerDriver(scannerDriver);
        if (answer)
            program->prompts.queueAnswer(*answer);
        program->prompts.setWhileOpen(std::move(whileOpen));
        return program->window->Form_Load();
    }
    // The program dies without a word: nothing is closed, saved or removed.
    void kill() { program.reset(); }
    // The program starts again, and the operator takes up the receipt the kill left ("Ano" to "Zahájit připisování
    // … nyní?"): it runs again.
    void startAndTakeUp() {
        ASSERT_TRUE(start(Prompts::Answer::Yes));
        ASSERT_TRUE(logic().receipt().receiving());
    }

    frmHlavni& window() const { return *program->window; }
    MainWindowLogic& logic() const { return program->window->logic(); }
    ScriptedPrompts& prompts() const { return program->prompts; }
    void clickMenu(int item) const { child<VerticalMenu>(&window(), "vmnNab")->itemButton(item)->click(); }

    // The reader sends the codes; each is on disk in the receipt's file once the receipt box shows it.
    void read(const QStringList& codes) {
        program->port.deliver(linesOf(codes));
        ASSERT_TRUE(waitUntil([&] { return logic().rtbStrav().text().contains(codes.last()); }));
    }
    bool recorded() const { return TextFiles::exists(ReceiptRecord::recordFile(folder)); }

    std::filesystem::path folder;
    std::filesystem::path dataFolder;
    // The cheque scanner of the next start (customer switch 26), when a test gives one.
    scanner::ScannerDriver* scannerDriver = nullptr;
    std::unique_ptr<Program> program;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace trv::test
