/*
 * Edits one code mask in a dialog opened over a frmMaska list, for the file selected in that list
 * when the dialog is created. The constructor reads the mask through CodeMasks. On a read failure
 * it shows the message and returns before m_nacteno is set, leaving the box, captions and buttons
 * unwired. Saving checks the mask's characters against the target file before storing it, then
 * refreshes the list and drops its selection before closing.
 */
#include "settings/ui/frmMaskaUpr.h"

#include "core/ConfigAccess.h"
#include "platform/Prompts.h"
#include "platform/ui/TextBoxes.h"
#include "settings/ui/frmMaska.h"
#include "ui_frmMaskaUpr.h"

namespace trv {

frmMaskaUpr::frmMaskaUpr(const Config& config, Prompts& prompts, const CodeMasks& masks, frmMaska& list)
    : QDialog(&list), m_ui(std::make_unique<Ui::frmMaskaUpr>()), m_config(config), m_prompts(prompts), m_masks(masks),
      m_list(list), m_soubor(list.vybranySoubor()) {
    m_ui->setupUi(this);
    takeWholeTexts(this);
    const QString section = QStringLiteral("frmMaskaUpr");
    const Result<QString> maska = masks.nacti(m_soubor);
    if (!maska.ok()) {
        prompts.message(
            CodeMasks::hlaseni(config, section, QStringLiteral("ChybaNac"), maska.error(), QStringLiteral(", err: ")));
        return;
    }
    m_nacteno = true;
    // Connected before the text is filled in, so that setText already sets the save button's
    // state: an empty stored mask leaves it disabled.
    connect(m_ui->txtMaska, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_ui->btnUloz->setEnabled(!text.isEmpty()); });
    m_ui->txtMaska->setText(maska.value());
    setWindowTitle(config.DejText(section, QStringLiteral("Caption")));
    m_ui->Frame1->setTitle(config.DejText(section, QStringLiteral("Frame1")));
    m_ui->btnUloz->setText(config.DejText(section, QStringLiteral("btnUloz")));
    m_ui->btnVen->setText(config.DejText(section, QStringLiteral("btnVen")));
    connect(m_ui->btnUloz, &QPushButton::clicked, this, &frmMaskaUpr::btnUloz_Click);
    connect(m_ui->btnVen, &QPushButton::clicked, this, &QDialog::close);
}

frmMaskaUpr::~frmMaskaUpr() = default;

void frmMaskaUpr::btnUloz_Click() {
    // A mask the file cannot hold stays in its box for correction; the file keeps the mask it has.
    if (const QString problem = CodeMasks::chybaZnaku(QStringLiteral("Pole „%1“").arg(m_ui->Frame1->title()),
                                                      m_masks.soubor(m_soubor), m_ui->txtMaska->text());
        !problem.isEmpty()) {
        m_prompts.message(CodeMasks::hlaseni(m_config, QStringLiteral("frmMaskaUpr"), QStringLiteral("ChybaUkl"),
                                             Error{0, problem}, QStringLiteral(", descr: ")));
        m_ui->txtMaska->setFocus();
        return;
    }
    if (Status st = m_masks.uloz(m_masks.soubor(m_soubor), m_ui->txtMaska->text()); !st)
        m_prompts.message(CodeMasks::hlaseni(m_config, QStringLiteral("frmMaskaUpr"), QStringLiteral("ChybaUkl"),
                                             st.error(), QStringLiteral(", descr: ")));
    // The list is refreshed and its selection dropped even when storing failed and its message was
    // shown.
    m_list.obnov();
    m_list.zrusVyber();
    close();
}

} // namespace trv
