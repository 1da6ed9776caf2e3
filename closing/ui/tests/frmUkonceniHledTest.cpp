#define CLOSING_LANGUAGE_FILE TRV_TEST_DATA "/../../../tests/data/langCS.ini"
#include "closing/tests/ClosingFixture.h"

#include "closing/ui/frmTiskUloz.h"
#include "closing/ui/frmUkonceniHled.h"
#include "core/ReceiptFileGuard.h"
#include "core/ReceiptRecord.h"
#include "testsupport/GuiTestHelpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <ostream>
#include <string>

using namespace trv;
using namespace trv::test;

namespace {

class frmUkonceniHledTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto as400 = env.folder / "as400";
        ASSERT_TRUE(TextFiles::writeBytes(as400 / "260301001_1.400", "123456789<0000500<123456789<0011\r\n").ok());
        ASSERT_TRUE(TextFiles::writeBytes(as400 / "260302001_1.400", "999999999<x\r\n").ok());
        env.state.gDatovyAdresar = env.folder / "data";
    }
    ClosingEnv env;
};

TEST_F(frmUkonceniHledTest, SearchesTheChosenAs400FilesAndSavesTheHits) {
    env.state.gAS400 = true;
    frmUkonceniHled w(env.state, env.prompts, env.printer);
    w.Form_Load();
    auto* files = child<QListWidget>(&w, "ListView1");
    ASSERT_EQ(files->count(), 2);

    // Nothing chosen: the search says so and runs nothing.
    child<QPushButton>(&w, "btnHled")->click();
    EXPECT_EQ(env.prompts.texts().last(), QStringLiteral("Nebyl vybrán žádný soubor."));

    child<QPushButton>(&w, "cmdSelAll")->click();
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(&w, "btnHled")->click();
    auto* hits = child<QListWidget>(&w, "lstDup");
    ASSERT_EQ(hits->count(), 2);
    EXPECT_EQ(hits->item(0)->text(), QStringLiteral("260301001_1.400 - 123456789"));
    EXPECT_TRUE(files->item(0)->font().bold());
    EXPECT_FALSE(files->item(1)->font().bold());
    EXPECT_EQ(child<QPushButton>(&w, "btnHled")->text(), QStringLiteral("Nové hledání"));

    // The output dialog saves the hits to a file of the data folder; a name with a folder in it is refused first.
    onNextModal([](QWidget* dialog) {
        child<QCheckBox>(dialog, "chkS")->setChecked(true);
        EXPECT_FALSE(child<QPushButton>(dialog, "btnOK")->isEnabled());
        child<QLineEdit>(dialog, "txtNazevS")->setText(QStringLiteral("../ven"));
        child<QPushButton>(dialog, "btnOK")->click();
        EXPECT_TRUE(dialog->isVisible());
        child<QLineEdit>(dialog, "txtNazevS")->setText(QStringLiteral("duplicity"));
        child<QPushButton>(dialog, "btnOK")->click();
    });
    child<QPushButton>(&w, "btnVolba")->click();
    EXPECT_FALSE(TextFiles::exists(env.folder / "ven.txt"));
    EXPECT_EQ(env.bytes(env.folder / "data" / "duplicity.txt"),
              ClosingEnv::stored(QStringLiteral("\r\n\r\nNalezené duplicity\r\n******************\r\n\r\n"
                                                "260301001_1.400 - 123456789\r\n260301001_1.400 - 123456789\r\n")));
}

TEST_F(frmUkonceniHledTest, WithoutTheAs400ExportTheSearchReportsAnError) {
    frmUkonceniHled w(env.state, env.prompts, env.printer);
    w.Form_Load();
    child<QPushButton>(&w, "cmdSelAll")->click();
    env.prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(&w, "btnHled")->click();
    EXPECT_EQ(env.prompts.texts().last(), QStringLiteral("Při hledání duplicit došlo k chybě."));
    EXPECT_EQ(child<QListWidget>(&w, "lstDup")->count(), 0);
}

namespace {

struct OutputCase {
    const char* name;
    const char* typed;
    // What the operator is told first, %1 for the data folder: a refusal (nothing written, the dialog stays open)
    // or the question before the file is replaced, answered "Ano".
    const char* told;
    bool refused;
};

void PrintTo(const OutputCase& c, std::ostream* out) {
    *out << c.name;
}

class DuplicateOutput : public frmUkonceniHledTest, public ::testing::WithParamInterface<OutputCase> {};

} // namespace

// The output's file is named by the operator in the data folder, where the receipt being closed has its day file: that
// file is never replaced, and the refusal names the receipt; nothing is printed and the dialog stays open for another
// name. The file of a receipt a kill left unsaved is replaced only after a question that says the receipt goes with it,
// and its record goes then; any other file after the plain question.
TEST_P(DuplicateOutput, NeverReplacesTheRunningReceiptsFile) {
    const OutputCase& c = GetParam();
    const auto data = env.folder / "data";
    const QByteArray codes = "0123456789010005500001\r\n1234561000\r\n";
    for (const char* name : {"260314007_2.txt", "260313007_1.txt", "jiny.txt"})
        ASSERT_TRUE(TextFiles::writeBytes(data / name, codes).ok());
    env.receipt.soubor = data / "260314007_2.txt";
    env.receipt.gSM = QStringLiteral("042");
    env.state.runningReceipt = [this]() -> const Receipt* { return &env.receipt; };
    ReceiptRecord::Entry killed;
    killed.file = data / "260313007_1.txt";
    killed.created = true;
    killed.receipt.soubor = killed.file;
    ASSERT_TRUE(ReceiptRecord::receiptStarted(env.folder, killed, {}).ok());
    const QStringList hits{QStringLiteral("260301001_1.400 - 123456789")};

    frmTiskUloz dialog(env.state, env.prompts, env.printer, hits);
    dialog.show();
    child<QCheckBox>(&dialog, "chkS")->setChecked(true);
    // Printing too, where the save is refused: nothing is printed then.
    child<QCheckBox>(&dialog, "chkT")->setChecked(c.refused);
    child<QLineEdit>(&dialog, "txtNazevS")->setText(QString::fromLatin1(c.typed));
    if (!c.refused)
        env.prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(&dialog, "btnOK")->click();

    ASSERT_FALSE(env.prompts.records().empty());
    EXPECT_EQ(env.prompts.records()[0].text, QString::fromUtf8(c.told).arg(TextFiles::toQString(data)));
    const auto written = data / (QString::fromLatin1(c.typed) + QStringLiteral(".txt")).toStdU16String();
    if (c.refused) {
        EXPECT_EQ(env.prompts.records()[0].icon, Prompts::Icon::Critical);
        EXPECT_EQ(env.bytes(written), codes);
        EXPECT_TRUE(env.printer.printed().empty());
        EXPECT_TRUE(dialog.isVisible());
    } else {
        EXPECT_TRUE(env.bytes(written).endsWith("260301001_1.400 - 123456789\r\n"));
        EXPECT_FALSE(dialog.isVisible());
    }
    // The killed receipt stays told unless its file was replaced.
    EXPECT_EQ(ReceiptRecord::find(env.folder, killed.file).has_value(), c.typed != std::string("260313007_1"));
}

INSTANTIATE_TEST_SUITE_P(
    , DuplicateOutput,
    ::testing::Values(
        OutputCase{"TheRunningReceiptsDayFile", "260314007_2",
                   "Došlo k chybě při ukládání souboru.\r\nSoubor %1/260314007_2.txt patří běžícímu příjmu (pokladna "
                   "042): přepsat jej nelze. Nejdříve příjem ukončete.",
                   true},
        OutputCase{"AnUnsavedReceiptsFile", "260313007_1",
                   "Soubor %1/260313007_1.txt patří příjmu, který nebyl uložen (počet neuložených kódů: 2); program jej "
                   "při spuštění nabízí k dokončení. Se souborem zanikne i tento neuložený příjem.\r\n\r\nZadaný "
                   "soubor již existuje. Přepsat ?",
                   false},
        OutputCase{"AnotherFile", "jiny", "Zadaný soubor již existuje. Přepsat ?", false}),
    [](const ::testing::TestParamInfo<OutputCase>& info) { return std::string(info.param.name); });

} // namespace
