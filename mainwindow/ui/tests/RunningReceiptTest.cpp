// The running receipt as one value of its own: started whole, kept whole across a kill, ended as it began, and
// out of the reach of the settings and of the working mode chosen since. The whole program over a copy of the
// sample installation, its windows answered as an operator answers them, a kill played by dropping the program
// without closing anything.
#include "core/AppState.h"
#include "core/CColStrav.h"
#include "core/ReceiptRecord.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/ReceiptControl.h"
#include "mainwindow/ui/VerticalMenu.h"
#include "mainwindow/ui/tests/ReceiptDriving.h"
#include "mainwindow/ui/tests/WholeProgramFixture.h"
#include "platform/ProfileFile.h"
#include "platform/TextFiles.h"
#include "testsupport/GuiTestHelpers.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <memory>
#include <ostream>

using namespace trv;
using namespace trv::test::driving;
using trv::test::child;
using trv::test::fileBytes;

namespace {

// Sample codes by value: Alfa 100, Delta 75, Epsilon 90, Gama 120.
const QString kAlfa = QStringLiteral("1012342601005");
const QString kDelta = QStringLiteral("4000000000755");
const QString kEpsilon = QStringLiteral("5100000000905");
const QString kGama = QStringLiteral("3000000001205");
// Holiday cheques: Kappa carries 2 thousand in its digits 13 to 15 and 200 in its value field, Lambda no thousands
// and 95.
const QString kKappa = QStringLiteral("810000000000002007");
const QString kLambda = QStringLiteral("82000000000000009504");

QByteArray lines(const QStringList& codes) {
    QByteArray bytes;
    for (const QString& code : codes)
        bytes += code.toLatin1() + "\r\n";
    return bytes;
}

using Program = trv::test::WholeProgram<trv::ScriptedPrompts>;

class RunningReceiptTest : public ::testing::Test {
protected:
    RunningReceiptTest() {
        EXPECT_TRUE(m_dir.isValid());
        folder = TextFiles::toPath(m_dir.path());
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

    // The program starts over the folder and loads its main window.
    bool start() {
        program = std::make_unique<Program>(folder);
        return program->load();
    }
    // The program dies without a word: nothing is closed, saved or removed.
    void kill() { program.reset(); }

    frmHlavni& window() const { return *program->window; }
    MainWindowLogic& logic() const { return program->window->logic(); }
    const Receipt& receipt() const { return logic().prijem(); }
    trv::ScriptedPrompts& prompts() const { return program->prompts; }
    void clickMenu(int item) const { child<VerticalMenu>(&window(), "vmnNab")->itemButton(item)->click(); }
    void menuCommand(const char* name) const { child<QAction>(&window(), name)->trigger(); }

    // The reader sends the codes; each is on disk in the receipt's file once the receipt box shows it.
    void read(const QStringList& codes) {
        program->port.deliver(lines(codes));
        ASSERT_TRUE(trv::test::waitUntil([&] { return logic().rtbStrav().text().contains(codes.last()); }));
    }
    // The codes typed in the manual entry, one after the other, each of its own type.
    void type(const QStringList& codes) {
        modals.on(QStringLiteral("frmRucne"), [codes](QWidget* entry) {
            auto* types = child<QComboBox>(entry, "cmbTypStr");
            auto* code = child<QLineEdit>(entry, "txtKod");
            for (const QString& c : codes) {
                // The type whose length is the code's: the sample's types differ in length or in their first word.
                for (int i = 0; i < types->count(); ++i) {
                    if (types->itemData(i).toInt() == c.size()) {
                        types->setCurrentIndex(i);
                        break;
                    }
                }
                QTest::keyClicks(code, c);
            }
            child<QPushButton>(entry, "cmdKonec")->click();
        });
        menuCommand("mnuRucne");
    }

    QStringList listed(const std::filesystem::path& subfolder, const QString& pattern) const {
        return QDir(TextFiles::toQString(subfolder)).entryList({pattern}, QDir::Files);
    }
    bool recorded() const { return TextFiles::exists(ReceiptRecord::recordFile(folder)); }

    QTemporaryDir m_dir;
    std::filesystem::path folder;
    std::filesystem::path dataFolder;
    std::unique_ptr<Program> program;
    ModalDriver modals;
};

// The settings login with the maintenance password, and the settings window's working mode set to automatic.
std::function<void(QWidget*)> login() {
    return [](QWidget* dialog) {
        child<QLineEdit>(dialog, "Text1")->setText(QStringLiteral("vraskel"));
        child<QPushButton>(dialog, "Command1")->click();
    };
}

} // namespace

// "Automatický" chosen in the settings while a cash-desk receipt runs takes effect at the next start of the program,
// as the settings window says: the receipt ends as it started, through its closing window, which saves it with its
// day totals. Closing the settings without saving and saving them both leave it so.
TEST_F(RunningReceiptTest, AModeChosenInTheSettingsLeavesTheRunningReceiptToEndAsItStarted) {
    for (const bool saveSettings : {false, true}) {
        SCOPED_TRACE(saveSettings ? "Ulož" : "Zavři, Ne");
        modals.on(QStringLiteral("frmPrijem"), startCashDesk(saveSettings ? QStringLiteral("2") : QStringLiteral("1")));
        ASSERT_TRUE(start());
        ASSERT_TRUE(logic().receipt().receiving());
        read({kAlfa, kDelta, kEpsilon});

        modals.on(QStringLiteral("frmLoginService"), login());
        modals.on(QStringLiteral("frmServis"), [saveSettings](QWidget* settings) {
            child<QRadioButton>(settings, "optAUT")->click();
            child<QPushButton>(settings, saveSettings ? "btnUloz" : "btnVen")->click();
        });
        if (!saveSettings)
            prompts().queueAnswer(Prompts::Answer::No); // the changes are not saved
        menuCommand("nastpr");
        EXPECT_EQ(setting(QStringLiteral("User"), QStringLiteral("Mode")),
                  saveSettings ? QStringLiteral("AUT") : QStringLiteral("STD"));

        ClosingSeen closing;
        modals.on(QStringLiteral("frmUkonceniPr"), keepTheReceipt(closing));
        clickMenu(4);
        const std::filesystem::path dayFile = dataFolder / (saveSettings ? "261210101_2.txt" : "261210101_1.txt");
        EXPECT_EQ(closing.file, TextFiles::toQString(dayFile));
        EXPECT_TRUE(window().isVisible());
        EXPECT_FALSE(logic().receipt().receiving());
        EXPECT_EQ(fileBytes(dayFile), lines({kAlfa, kDelta, kEpsilon}));
        EXPECT_TRUE(TextFiles::exists(dataFolder / "export" / "exp_data.dbf"));
        EXPECT_FALSE(recorded());
        window().close();
        kill();
        set(QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("STD"));
    }
}
