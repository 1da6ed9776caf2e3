/*
 * Builds each window of the program in turn over a copy of the sample installation, handing each
 * the shared program state, scripted prompts, clock and quiet or recording services. It then puts
 * a 40000-character value into each line box that carries no limit of its own. A box is tested
 * when it does not sit inside a spin box and its maxLength is still at least 32767, and it must
 * keep every character.
 */
#include "mainwindow/ui/tests/WholeProgramFixture.h"

#include "closing/ui/frmKontrVyc.h"
#include "closing/ui/frmTiskUloz.h"
#include "closing/ui/frmUkonceniPr.h"
#include "core/ReaderControl.h"
#include "core/Receipt.h"
#include "datafiles/ui/frmNajdiStrav.h"
#include "datafiles/ui/frmSoubory.h"
#include "datafiles/ui/frmUlozJako.h"
#include "periods/ui/frmOdvody.h"
#include "periods/ui/frmSoucVycDen.h"
#include "periods/ui/frmSoucVycObd.h"
#include "receipt/ReceiptHost.h"
#include "receipt/ui/frmPrijem.h"
#include "receipt/ui/frmPrijemSec.h"
#include "receipt/ui/frmRucne.h"
#include "receipt/ui/frmRucneCheque.h"
#include "receipt/ui/frmZakaznik.h"
#include "settings/CodeMasks.h"
#include "settings/ServisHost.h"
#include "settings/ui/frmExport.h"
#include "settings/ui/frmLoginService.h"
#include "settings/ui/frmMaska.h"
#include "settings/ui/frmMaskaNova.h"
#include "settings/ui/frmMaskaUpr.h"
#include "settings/ui/frmSM.h"
#include "settings/ui/frmServis.h"
#include "settings/ui/frmStravPol.h"
#include "summaries/PeriodState.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <functional>

namespace trv {
namespace {

// Answers as if no receipt runs and the scanner switch succeeds, and does nothing on every setter,
// so frmServis can be built with no reader behind it.
class QuietServisHost final : public ServisHost {
public:
    bool prijemBezi() const override { return false; }
    bool PrepniSkener(bool) override { return true; }
    QString chybaCtecky() const override { return {}; }
    Status ulozKonfiguraciCtecky() override { return Status::success(); }
    bool softwZastavovani() const override { return false; }
    void setSoftwZastavovani(bool) override {}
    void setPopisekRychleNabidky(int, const QString&) override {}
    void PopisPortu() override {}
};

// Every line box of a window that has no limit of its own (a date, a one-digit order, a typed code) takes a stored
// value of any length whole: a value a box cut would be saved back cut.
TEST(TextBoxLimitsTest, EveryLineBoxOfEveryWindowTakesALongStoredValueWhole) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    test::WholeProgram<ScriptedPrompts> program(TextFiles::toPath(dir.path()));
    std::filesystem::copy(TextFiles::toPath(QStringLiteral(TRV_TEST_DATA "/../../../../sample")), program.folder,
                          std::filesystem::copy_options::recursive);
    // create comes after the copy, so what it reads from the folder is the sample's files.
    program.create();
    AppState& state = program.state;
    ScriptedPrompts& prompts = program.prompts;
    RecordingShell shell;
    Printer printer;
    NullReaderControl reader;
    RecordingReceiptHost host;
    QuietServisHost servis;
    Receipt receipt;
    const PeriodServices period{state, prompts, program.clock, reader};
    const CodeMasks masks(program.folder);
    // The mask list window lives for the whole test because both mask editors below are given it.
    frmMaska maskList(state.config, prompts);

    // Each entry pairs a trace name with a factory; windows are made one at a time in the loop, so
    // each is destroyed before the next is built.
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>> windows{
        {"frmKontrVyc", [&] { return std::make_unique<frmKontrVyc>(state, receipt, prompts, program.clock, printer); }},
        {"frmTiskUloz", [&] { return std::make_unique<frmTiskUloz>(state, prompts, printer, QStringList()); }},
        {"frmUkonceniPr",
         [&] { return std::make_unique<frmUkonceniPr>(state, receipt, prompts, program.clock, printer); }},
        {"frmNajdiStrav", [&] { return std::make_unique<frmNajdiStrav>(state, prompts); }},
        {"frmSoubory",
         [&] {
             return std::make_unique<frmSoubory>(
                 frmSoubory::Services{state, prompts, program.clock, printer, reader, QStringLiteral("Courier New")});
         }},
        {"frmUlozJako",
         [&] {
             return std::make_unique<frmUlozJako>(state, prompts, state.gDatovyAdresar / "a.txt", state.gDatovyAdresar);
         }},
        {"frmOdvody", [&] { return std::make_unique<frmOdvody>(period, shell); }},
        {"frmSoucVycDen", [&] { return std::make_unique<frmSoucVycDen>(period, printer); }},
        {"frmSoucVycObd", [&] { return std::make_unique<frmSoucVycObd>(period); }},
        {"frmPrijem", [&] { return std::make_unique<frmPrijem>(state, prompts, program.clock, host); }},
        {"frmPrijemSec", [&] { return std::make_unique<frmPrijemSec>(state, prompts, program.clock, host); }},
        {"frmRucne", [&] { return std::make_unique<frmRucne>(state, prompts, host); }},
        {"frmRucneCheque", [&] { return std::make_unique<frmRucneCheque>(state, prompts, host); }},
        {"frmZakaznik",
         [&] {
             // The question frmZakaznik asks while it is built takes this queued answer, so it
             // must be queued before make_unique runs the constructor.
             prompts.queueAnswer(Prompts::Answer::No); // no customer table made
             return std::make_unique<frmZakaznik>(state, prompts);
         }},
        {"frmExport",
         [&] {
             return std::make_unique<frmExport>(state.config, prompts, program.clock,
                                                [](const QString&) { return Status::success(); });
         }},
        {"frmLoginService", [&] { return std::make_unique<frmLoginService>(state, prompts); }},
        {"frmMaskaNova", [&] { return std::make_unique<frmMaskaNova>(state.config, prompts, masks, maskList); }},
        {"frmMaskaUpr", [&] { return std::make_unique<frmMaskaUpr>(state.config, prompts, masks, maskList); }},
        {"frmSM", [&] { return std::make_unique<frmSM>(state.config, prompts); }},
        {"frmServis", [&] { return std::make_unique<frmServis>(state, prompts, shell, servis); }},
        {"frmStravPol", [&] { return std::make_unique<frmStravPol>(state, prompts); }},
    };
    // 40000 is above 32767, QLineEdit's default maxLength, so a box still at the default would
    // keep only 32767 characters and fail the size check below.
    const QString stored(40000, u'7');
    for (const auto& [name, make] : windows) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QWidget> window = make();
        // findChildren searches the whole widget tree, so boxes inside group boxes are found, and
        // so are the editors that spin boxes keep inside them.
        for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
            // A spin box's inner editor is left out, as is any box whose maxLength was lowered
            // below the default, since that box has a limit of its own.
            if (qobject_cast<QAbstractSpinBox*>(box->parentWidget()) != nullptr || box->maxLength() < 32767)
                continue;
            box->setText(stored);
            EXPECT_EQ(box->text().size(), stored.size()) << box->objectName().toStdString();
        }
    }
}

} // namespace
} // namespace trv
