/*
 * Collects how a receipt outside statement mode is to start and passes it to the ReceiptStart
 * member, which loads the view and does the start. The receipt can go to a new file named by date
 * and cash desk, to a listed file it is appended to, or to barcode reading. The constructor wires
 * the signals and runs Form_Load, which fills the controls from ReceiptStart's view and sets
 * m_loaded only when every step got through; exec() shows nothing without it. The radio buttons,
 * the file field and the lists act through a ReceiptFileChoice built anew over the same widgets
 * for each call.
 */
#include "receipt/ui/frmPrijem.h"

#include "core/SettingsLoader.h"
#include "platform/Prompts.h"
#include "core/DocumentKind.h"
#include "platform/ui/TextBoxes.h"
#include "ui_frmPrijem.h"

#include <QGuiApplication>

#include <exception>

namespace trv {

frmPrijem::frmPrijem(AppState& state, Prompts& prompts, const Clock& clock, ReceiptHost& host, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmPrijem>()), m_prompts(prompts),
      m_start(state, prompts, clock, host) {
    m_ui->setupUi(this);
    takeWholeTexts(this);
    connect(m_ui->btnPrijem, &QPushButton::clicked, this, &frmPrijem::btnPrijem_Click);
    connect(m_ui->btnVen, &QPushButton::clicked, this, &frmPrijem::btnVen_Click);
    connect(m_ui->optNovy, &QRadioButton::toggled, this, &frmPrijem::optNovy_Click);
    connect(m_ui->optPrid, &QRadioButton::toggled, this, &frmPrijem::optPrid_Click);
    connect(m_ui->optBarC, &QRadioButton::toggled, this, &frmPrijem::optBarC_Click);
    // Connected before Form_Load, so the date Form_Load writes into the field already runs
    // fileTextChanged.
    connect(m_ui->txtSoubor, &QLineEdit::textChanged, this, &frmPrijem::txtSoubor_Change);
    connect(m_ui->listDataS, &QListWidget::itemSelectionChanged, this, &frmPrijem::listDataS_Click);
    connect(m_ui->flbDataS, &QListWidget::itemSelectionChanged, this, &frmPrijem::flbDataS_Click);
    connect(m_ui->cmbTypSeku, &QComboBox::activated, this, &frmPrijem::cmbTypSeku_Click);
    Form_Load();
}

frmPrijem::~frmPrijem() = default;

// A failed load has already shown its error from the constructor; the dialog then returns Rejected
// without being shown.
int frmPrijem::exec() {
    if (!m_loaded)
        return QDialog::Rejected;
    return QDialog::exec();
}

void frmPrijem::Form_Load() {
    const Result<ReceiptStart::View> view = m_start.load();
    if (!view.ok()) {
        m_prompts.error(ReceiptStart::loadFailureText(view.error()));
        return;
    }
    m_ui->txtSoubor->setText(view.value().datum);
    m_ui->txtPokladni->clear();
    // The cash desk box was just cleared, so this is the date alone: a datum of D gives
    // m_fakturaSoubor D, later given back by cmbTypSeku_Click.
    m_fakturaSoubor = m_ui->txtSoubor->text() + m_ui->txtPokladni->text();

    if (!view.value().folderExists) {
        m_prompts.error(missingDataFolderText(view.value().folder));
    }
    m_ui->cmbTypSeku->addItem(kDruhFaktura);
    m_ui->cmbTypSeku->setCurrentIndex(0);
    // The file list in name order, and the list the operator chooses from with the newest day on top.
    for (auto it = view.value().files.crbegin(); it != view.value().files.crend(); ++it)
        m_ui->flbDataS->addItem(*it);
    m_ui->listDataS->addItems(view.value().files);
    // setupUi checked the radio button before the connect, so no toggled signal arrived for it;
    // the call runs its effect now, and does nothing if it is not checked.
    optNovy_Click(m_ui->optNovy->isChecked());
    // The date is filled in; the cash desk is what the operator types first.
    m_ui->txtPokladni->setFocus();
    m_loaded = true;
}

void frmPrijem::optNovy_Click(bool checked) {
    if (checked)
        fileChoice().chooseNew();
}

void frmPrijem::optPrid_Click(bool checked) {
    if (!checked)
        return;
    fileChoice().chooseAppend();
    presetKind();
}

void frmPrijem::optBarC_Click(bool checked) {
    if (checked)
        fileChoice().chooseBarcode();
}

void frmPrijem::txtSoubor_Change() {
    fileChoice().fileTextChanged();
}

ReceiptFileChoice frmPrijem::fileChoice() const {
    return {m_ui->optNovy, m_ui->txtSoubor, m_ui->flbDataS, m_ui->listDataS, m_ui->btnPrijem};
}

// Appending needs a file chosen in the list: Ctrl+click takes the choice away again, and the start with it.
void frmPrijem::listDataS_Click() {
    if (!m_ui->optPrid->isChecked())
        return;
    m_ui->btnPrijem->setEnabled(!m_ui->listDataS->selectedItems().isEmpty());
    presetKind();
}

// The codes a file holds were valued by the kind of the receipt that read them: the codes appended to them are of
// the same kind, unless the operator chooses another.
void frmPrijem::presetKind() {
    const QList<QListWidgetItem*> chosen = m_ui->listDataS->selectedItems();
    if (chosen.isEmpty())
        return;
    // A file of no known kind leaves the box's text as it is.
    if (const std::optional<DocumentKind> druh = m_start.druhSouboru(chosen.front()->text()))
        m_ui->cmbTypSeku->setEditText(textDruhuDokladu(*druh));
}

void frmPrijem::flbDataS_Click() {
    // Looks at listDataS's selection, not flbDataS's own, so the start button follows the file to
    // append to.
    if (m_ui->optPrid->isChecked())
        m_ui->btnPrijem->setEnabled(!m_ui->listDataS->selectedItems().isEmpty());
}

void frmPrijem::cmbTypSeku_Click(int index) {
    // activated comes only from the operator, so choosing Faktura puts back the file name the
    // dialog opened with, undoing edits to the field.
    if (m_ui->cmbTypSeku->itemText(index) == kDruhFaktura)
        m_ui->txtSoubor->setText(m_fakturaSoubor);
}

ReceiptStartInput frmPrijem::input() const {
    ReceiptStartInput in;
    if (m_ui->optBarC->isChecked())
        in.mode = ReceiptStartMode::Barcode;
    else if (m_ui->optPrid->isChecked())
        in.mode = ReceiptStartMode::Append;
    else
        in.mode = ReceiptStartMode::NewFile;
    in.datum = m_ui->txtSoubor->text();
    in.pokladni = m_ui->txtPokladni->text();
    in.poradi = m_ui->txtPoradi->text();
    const QList<QListWidgetItem*> chosen = m_ui->listDataS->selectedItems();
    if (!chosen.isEmpty())
        in.chosenFile = chosen.front()->text();
    in.typSeku = m_ui->cmbTypSeku->currentText();
    return in;
}

void frmPrijem::btnPrijem_Click() {
    ReceiptStart::Outcome outcome;
    // Catching std::exception lets restoreOverrideCursor run after a throw as after a return.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        outcome = m_start.start(input());
    } catch (const std::exception& e) {
        outcome.kind = ReceiptStart::Outcome::Kind::Failed;
        // A thrown exception becomes a Failed outcome with error code 0 and the exception's text.
        outcome.message = ReceiptStart::startFailureText(kStartImpossible, Error{0, QString::fromLocal8Bit(e.what())});
    }
    QGuiApplication::restoreOverrideCursor();

    // Started accepts; Refused reports and keeps the dialog open for the operator to correct the
    // fields; Failed reports and closes it as rejected.
    switch (outcome.kind) {
    case ReceiptStart::Outcome::Kind::Started:
        accept();
        return;
    case ReceiptStart::Outcome::Kind::Refused:
        m_prompts.error(outcome.message);
        return;
    case ReceiptStart::Outcome::Kind::Failed:
        m_prompts.error(outcome.message);
        reject();
        return;
    }
}

void frmPrijem::btnVen_Click() {
    reject();
}

} // namespace trv
