/*
 * Dialog for the check statement, a thin view over the KontrolniVycetka logic object, which holds
 * the receipt, printer and hooks. The constructor builds the widgets, connects the buttons and
 * loads captions and the company list. Start removes NOREAD readings, computes package sums, shows
 * the statement and blocks in exec() until a button hides the dialog, then returns the choice
 * stored in m_vysledek. The delete buttons ask the logic to change the receipt and redraw the
 * statement; Print only delegates.
 */
#include "closing/ui/frmKontrVyc.h"

#include "closing/ui/ClosingWidgets.h"
#include "core/AppState.h"
#include "platform/Prompts.h"
#include "platform/ui/DefaultButton.h"

#include "platform/ui/TextBoxes.h"
#include "ui_frmKontrVyc.h"

namespace trv {

namespace {
// The settings section from which the window and control captions are read.
const QString kSection = QStringLiteral("frmKontrVyc");
}

frmKontrVyc::frmKontrVyc(AppState& state, const Receipt& receipt, Prompts& prompts, const Clock& clock,
                         Printer& printer, ClosingHooks hooks, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmKontrVyc>()), m_state(state), m_prompts(prompts),
      m_logika(state, receipt, prompts, clock, printer, std::move(hooks)) {
    m_ui->setupUi(this);
    takeWholeTexts(this);
    closingui::setupStatementBox(m_ui->rtbVyc);
    connect(m_ui->cmdSmazStrav, &QPushButton::clicked, this, &frmKontrVyc::cmdSmazStrav_Click);
    connect(m_ui->cmdSmazNominal, &QPushButton::clicked, this, &frmKontrVyc::cmdSmazNominal_Click);
    connect(m_ui->cmdTisk, &QPushButton::clicked, this, &frmKontrVyc::cmdTisk_Click);
    connect(m_ui->cmdUkonci, &QPushButton::clicked, this, &frmKontrVyc::cmdUkonci_Click);
    connect(m_ui->cmdZpet, &QPushButton::clicked, this, &frmKontrVyc::cmdZpet_Click);
    // Runs after the buttons are connected and the statement box is set up.
    Form_Load();
}

frmKontrVyc::~frmKontrVyc() = default;

void frmKontrVyc::Form_Load() {
    naplnCmbStrav();
    const bool balicek = m_logika.balicek();
    // In package mode the way on to closing is hidden; only back and print remain.
    m_ui->cmdUkonci->setVisible(!balicek);
    // Enter goes on to closing; in package mode, where that way is hidden, back to reading.
    DefaultButton::follow({m_ui->cmdUkonci, m_ui->cmdZpet});
    if (balicek) {
        setWindowTitle(QStringLiteral("Tisk balíčku"));
    } else {
        // A language caption replaces the designer's title only when it is not blank.
        const QString caption = closingui::languageText(m_state.config, kSection, QStringLiteral("Caption"));
        if (!caption.trimmed().isEmpty())
            setWindowTitle(caption);
    }
    for (QWidget* control : {static_cast<QWidget*>(m_ui->lblStrav), static_cast<QWidget*>(m_ui->cmdUkonci),
                             static_cast<QWidget*>(m_ui->cmdSmazStrav), static_cast<QWidget*>(m_ui->cmdSmazNominal),
                             static_cast<QWidget*>(m_ui->cmdTisk), static_cast<QWidget*>(m_ui->cmdZpet)})
        closingui::setCaption(control, m_state.config, kSection);
}

void frmKontrVyc::naplnCmbStrav() {
    closingui::fillCompanies(m_ui->cmbStrav, m_logika.polozkyVyberu());
    m_ui->cmbStrav->setCurrentIndex(0);
}

qint32 frmKontrVyc::Start() {
    // A status message is shown only when the NOREAD removal returns one.
    if (const auto status = m_logika.vyhodNoread())
        m_ui->staBar->showMessage(*status);
    m_logika.souctyBaliku();
    zobrazKontrolniVycetku();
    // exec() returns once a button hides the dialog. If the window is closed any other way, the
    // result stays Zavreno.
    exec();
    return m_vysledek;
}

void frmKontrVyc::zobrazKontrolniVycetku() {
    const auto text = m_logika.vycetka();
    if (!text.ok()) {
        // On failure the box is cleared, so no stale statement stays in view beside the error.
        m_ui->rtbVyc->clear();
        m_prompts.error(text.message());
        return;
    }
    closingui::showStatement(m_ui->rtbVyc, text.value());
}

void frmKontrVyc::cmdSmazStrav_Click() {
    m_logika.smazStravenku();
    zobrazKontrolniVycetku();
}

void frmKontrVyc::cmdSmazNominal_Click() {
    // The nominal to delete is named by the combo's visible text, not by its item data.
    m_logika.smazNominal(m_ui->cmbStrav->currentText());
    zobrazKontrolniVycetku();
}

void frmKontrVyc::cmdTisk_Click() {
    m_logika.tisk();
}

void frmKontrVyc::cmdUkonci_Click() {
    m_vysledek = UkoncitPrijem;
    // Hiding ends the modal exec() in Start, which then returns this result.
    hide();
}

void frmKontrVyc::cmdZpet_Click() {
    m_vysledek = Zpet;
    hide();
}

} // namespace trv
