/*
 * Copies one day data file to a new name in the data folder. The operator types that name in a box
 * that accepts only numbers, and the save button is enabled only while the box holds text. A save
 * first asks DataFileOps for a refusal, then asks before overwriting an existing file, and then
 * copies. Once a name is typed, every outcome (refusal, "no" to the question, a failed copy or a
 * done copy) closes the dialog with accept. Only the cancel button rejects.
 */
#include "datafiles/ui/frmUlozJako.h"

#include "core/AppState.h"
#include "datafiles/DataFileOps.h"
#include "datafiles/ui/ErrorMessage.h"
#include "platform/Conventions.h"
#include "platform/Prompts.h"
#include "platform/TextFiles.h"
#include "platform/ui/TextBoxes.h"
#include "ui_frmUlozJako.h"

namespace trv {

frmUlozJako::frmUlozJako(AppState& state, Prompts& prompts, std::filesystem::path source, std::filesystem::path folder,
                         QWidget* parent)
    : QDialog(parent), m_state(state), m_prompts(prompts), m_source(std::move(source)), m_folder(std::move(folder)),
      m_receipts(state), m_ui(std::make_unique<Ui::frmUlozJako>()) {
    m_ui->setupUi(this);
    takeWholeTexts(this);
    // Enter in the name box presses the save button. The cancel button is never the Enter default,
    // so Enter cannot close the dialog by mistake.
    m_ui->btnUloz->setDefault(true);
    m_ui->btnVen->setAutoDefault(false);
    connect(m_ui->txtUlozJako, &QLineEdit::textChanged, this, &frmUlozJako::txtUlozJako_Change);
    connect(m_ui->btnUloz, &QPushButton::clicked, this, &frmUlozJako::btnUloz_Click);
    connect(m_ui->btnVen, &QPushButton::clicked, this, &frmUlozJako::btnVen_Click);

    setWindowTitle(text("Caption"));
    m_ui->Frame1->setTitle(text("Frame1"));
    m_ui->btnUloz->setText(text("btnUloz"));
    m_ui->btnVen->setText(text("btnVen"));
}

frmUlozJako::~frmUlozJako() = default;

QString frmUlozJako::text(const char* key) const {
    return m_state.config.DejText(QStringLiteral("frmUlozJako"), QString::fromLatin1(key));
}

// Text that toNumber does not take is cleared whole, not trimmed. Clearing fires textChanged
// again, and that second run, with an empty box, disables the save button.
void frmUlozJako::txtUlozJako_Change() {
    if (!m_ui->txtUlozJako->text().isEmpty() && !toNumber(m_ui->txtUlozJako->text())) {
        m_ui->txtUlozJako->clear(); // runs this handler again for the empty box
        return;
    }
    m_ui->btnUloz->setEnabled(!m_ui->txtUlozJako->text().isEmpty());
}

void frmUlozJako::btnUloz_Click() {
    const QString typed = m_ui->txtUlozJako->text();
    // With the button disabled this is not reached by a click; Enter on an empty box does nothing
    // and the dialog stays open.
    if (typed.isEmpty())
        return;
    // The typed number becomes the file name, for example "777" gives 777.txt in the data folder.
    const auto target = m_folder / DataFileOps::ulozJakoNazev(typed).toStdU16String();
    // The refusal, for example a target that is the running receipt's file, comes before any
    // question and before anything is written. The dialog closes after the message.
    if (const QString why = DataFileOps::odmitnutiUlozeniJako(m_source, target, m_receipts); !why.isEmpty()) {
        m_prompts.error(why);
        accept();
        return;
    }
    if (TextFiles::exists(target)) {
        const QString question = text("soubExist") + QStringLiteral("\r\n") + text("Preps");
        // A copy onto itself leaves its unsaved receipt as it is.
        if (!m_prompts.askYesNo(TextFiles::sameFile(m_source, target) ? question
                                                                       : m_receipts.question(target, question))) {
            accept();
            return;
        }
    }
    // A failed copy is shown as a plain message, not an error prompt, and the dialog closes all
    // the same.
    const auto copied = DataFileOps::ulozJako(m_source, target, m_receipts);
    if (!copied.ok())
        m_prompts.message(errorMessage(text("Chyba"), copied.error(), QStringLiteral(" descr: ")));
    accept();
}

void frmUlozJako::btnVen_Click() {
    reject();
}

} // namespace trv
