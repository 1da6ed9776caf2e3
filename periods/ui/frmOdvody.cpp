/*
 * Dialog that calls Deductions::pripravOdvody for a date range, shift, operator, package, week and
 * ticket type. The constructor wires the controls, then fills the type box. cmdSpust sets
 * m_overeni to true and cmdOdvod sets it to false; both then go through pripravOdvody. That method
 * gathers the fields into a PeriodChoice and runs Deductions under a progress window. After the
 * first run m_vypocteno stays true, and cmdSpust is enabled only while the box shows a type other
 * than the all-types text.
 */
#include "periods/ui/frmOdvody.h"

#include "core/AppState.h"
#include "core/CColStrav.h"
#include "periods/ui/SummaryWidgets.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/ui/ProgressWindow.h"
#include "summaries/PeriodLoader.h"

#include "platform/ui/DateField.h"
#include "platform/ui/TextBoxes.h"
#include "ui_frmOdvody.h"

#include <QApplication>

namespace trv {

namespace {
// Config section holding this window's texts, among them the all-types entry text under Vsechny.
const QString kSection = QStringLiteral("frmOdvody");
}

frmOdvody::frmOdvody(const PeriodServices& services, Shell& shell, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmOdvody>()), m_services(services), m_shell(shell) {
    m_ui->setupUi(this);
    takeWholeTexts(this);
    setupDateField(m_ui->dt1, m_ui->Label1, m_services.prompts);
    setupDateField(m_ui->dt2, m_ui->Label2, m_services.prompts);
    // The window runs no code of its own for an entry chosen from the list.
    periodsui::connectTypeBox(m_ui->cmbStrav, this, {}, [this] { cmbStrav_Change(); });
    connect(m_ui->cmdSpust, &QPushButton::clicked, this, &frmOdvody::cmdSpust_Click);
    connect(m_ui->cmdOdvod, &QPushButton::clicked, this, &frmOdvody::cmdOdvod_Click);
    connect(m_ui->cmdEnd, &QPushButton::clicked, this, &frmOdvody::cmdEnd_Click);
    connect(m_ui->balikUpDown, &QSpinBox::valueChanged, this, &frmOdvody::balikUpDown_Change);
    connect(m_ui->tydenUpDown, &QSpinBox::valueChanged, this, &frmOdvody::tydenUpDown_Change);
    Form_Load();
}

frmOdvody::~frmOdvody() = default;

void frmOdvody::Form_Load() {
    const QDate today = m_services.clock.today();
    m_ui->dt1->setDate(today);
    m_ui->dt2->setDate(today);
    // Whether the groups or the definitions give the types depends on the gFSkupiny switch; on
    // failure the error is shown and the box is left unfilled.
    const auto col = PeriodLoader(m_services).novaKolekce(m_services.state.sw.gFSkupiny);
    if (!col.ok()) {
        m_services.prompts.error(col.message());
        return;
    }
    // The configured Vsechny text labels the all-types entry, and cmbStrav_Change and
    // pripravOdvody compare the box text against this same text.
    periodsui::fillTypes(m_ui->cmbStrav, typeEntries(*col.value().types, m_services.state.config.DejText(
                                                                             kSection, QStringLiteral("Vsechny"))));
}

// Runs only for typed text, not for a choice from the list. While m_vypocteno is false it disables
// cmdSpust whatever the text says.
void frmOdvody::cmbStrav_Change() {
    m_ui->cmdSpust->setEnabled(m_ui->cmbStrav->currentText() !=
                                   m_services.state.config.DejText(kSection, QStringLiteral("Vsechny")) &&
                               m_vypocteno);
}

void frmOdvody::pripravOdvody() {
    m_vypocteno = true;
    // This line only ever enables the button: a run with the all-types text leaves cmdSpust as it
    // was.
    if (m_ui->cmbStrav->currentText() != m_services.state.config.DejText(kSection, QStringLiteral("Vsechny")))
        m_ui->cmdSpust->setEnabled(true);
    // The trimmed text is written back, so the fields show exactly what goes into the choice.
    m_ui->txtBalik->setText(m_ui->txtBalik->text().trimmed());
    m_ui->txtTyden->setText(m_ui->txtTyden->text().trimmed());
    PeriodChoice choice;
    choice.datumOd = m_ui->dt1->date();
    choice.datumDo = m_ui->dt2->date();
    choice.sm = m_ui->txtSM->text();
    choice.oper = m_ui->txtOper->text();
    choice.txtBalik = m_ui->txtBalik->text();
    choice.txtTyden = m_ui->txtTyden->text();
    const TypeChoice types = periodsui::chosenTypes(m_ui->cmbStrav);
    Status done;
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The load and the write of tickets.txt in the progress window of the period window, with its cancel.
        ProgressWindow progress(this, windowTitle());
        // The progress window goes into a copy of the services, so m_services never points at it
        // after this block ends.
        PeriodServices services = m_services;
        services.progress = &progress;
        // The callback switches the progress text to the codes-written step; Deductions decides
        // when it runs.
        done = Deductions(services, m_shell).pripravOdvody(choice, types, m_overeni, [&progress] {
            progress.setStepText(periodsui::stepTextCodesWritten());
        });
        QApplication::restoreOverrideCursor();
    }
    // The error is shown only after the cursor is restored and the progress window is gone.
    if (!done.ok())
        m_services.prompts.error(done.message());
}

// m_overeni must be set before pripravOdvody, which hands it to Deductions.
void frmOdvody::cmdSpust_Click() {
    m_overeni = true;
    pripravOdvody();
}

void frmOdvody::cmdOdvod_Click() {
    m_overeni = false;
    pripravOdvody();
}

void frmOdvody::cmdEnd_Click() {
    close();
}

// The spin box value replaces the text outright; the field itself is still free text and is read
// as such.
void frmOdvody::balikUpDown_Change(int value) {
    m_ui->txtBalik->setText(QString::number(value));
}

void frmOdvody::tydenUpDown_Change(int value) {
    m_ui->txtTyden->setText(QString::number(value));
}

} // namespace trv
