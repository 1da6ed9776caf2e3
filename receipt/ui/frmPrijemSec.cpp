/*
 * Starts a receipt in statement mode through the SmReceiptStart member, shaping one dialog for
 * many customer variants. The constructor wires the controls and runs Form_Load, which loads
 * SmReceiptStart's view, then hides, shows, fills and disables controls by the customer switches
 * in AppState, and sets m_loaded last; exec() shows nothing without it. The file radio buttons and
 * lists act through a ReceiptFileChoice built anew over the same widgets for each call. The
 * package and week spinners go through PackageNumbering, and showInForce then reads the package
 * string and the week back from AppState. btnPrijem_Click gathers every field into an
 * SmReceiptInput and acts on the outcome's kind.
 */
#include "receipt/ui/frmPrijemSec.h"

#include "core/AppState.h"
#include "platform/Clock.h"
#include "platform/Prompts.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/DateField.h"
#include "platform/ui/TextBoxes.h"
#include "receipt/ui/frmZakaznik.h"
#include "ui_frmPrijemSec.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalBlocker>

#include <exception>
#include <utility>

namespace trv {

namespace {

// The configuration section from which setTexts takes every caption and tooltip.
const QString kSection = QStringLiteral("frmPrijemSec");

} // namespace

frmPrijemSec::frmPrijemSec(AppState& state, Prompts& prompts, const Clock& clock, ReceiptHost& host, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmPrijemSec>()), m_state(state), m_prompts(prompts), m_clock(clock),
      m_start(state, prompts, clock, host), m_numbering(state, prompts, clock, host) {
    m_ui->setupUi(this);
    takeWholeTexts(this);
    connect(m_ui->btnPrijem, &QPushButton::clicked, this, &frmPrijemSec::btnPrijem_Click);
    connect(m_ui->btnVen, &QPushButton::clicked, this, &frmPrijemSec::btnVen_Click);
    connect(m_ui->chkSorting, &QCheckBox::clicked, this, &frmPrijemSec::chkSorting_Click);
    connect(m_ui->cmbTypSeku, &QComboBox::activated, this, &frmPrijemSec::cmbTypSeku_Click);
    connect(m_ui->optNovy, &QRadioButton::toggled, this, &frmPrijemSec::optNovy_Click);
    connect(m_ui->optPrid, &QRadioButton::toggled, this, &frmPrijemSec::optPrid_Click);
    connect(m_ui->optBarC, &QRadioButton::toggled, this, &frmPrijemSec::optBarC_Click);
    // Connected before Form_Load, so the date Form_Load writes already runs fileTextChanged.
    connect(m_ui->txtSoubor, &QLineEdit::textChanged, this, &frmPrijemSec::txtSoubor_Change);
    connect(m_ui->listDataS, &QListWidget::itemSelectionChanged, this, &frmPrijemSec::listDataS_Click);
    connect(m_ui->flbDataS, &QListWidget::itemSelectionChanged, this, &frmPrijemSec::flbDataS_Click);
    connect(m_ui->cmbTypStravBalik, &QComboBox::activated, this, &frmPrijemSec::cmbTypStravBalik_Click);
    // valueChanged also fires for setValue from code, which is why each such call below blocks the
    // spinner's signals first.
    connect(m_ui->UpDownBalik, &QSpinBox::valueChanged, this, &frmPrijemSec::UpDownBalik_Change);
    connect(m_ui->UpDownTyden, &QSpinBox::valueChanged, this, &frmPrijemSec::UpDownTyden_Change);
    // Both filters act only in depot mode, where Enter moves from the SM box to the envelope box
    // and starts the receipt from there.
    m_ui->txtSM->installEventFilter(this);
    m_ui->txtIdentObalky->installEventFilter(this);
    setupDateField(m_ui->dtDek, m_ui->Label7, m_prompts);
    Form_Load();
}

frmPrijemSec::~frmPrijemSec() = default;

int frmPrijemSec::exec() {
    if (!m_loaded)
        return QDialog::Rejected;
    return QDialog::exec();
}

// SmReceiptStart works the date out from today and the gFDatumOdvodu switch; the result is shown
// in dtDek as well as returned.
QDate frmPrijemSec::VypocitejPerioduDelvity(const QDate& today) {
    const QDate date = SmReceiptStart::VypocitejPerioduDelvity(today, m_state.sw.gFDatumOdvodu);
    m_ui->dtDek->setDate(date);
    return date;
}

void frmPrijemSec::Form_Load() {
    const CustomerSwitches& sw = m_state.sw;
    // Starts as an error so that it holds a value before the try; a thrown exception turns into
    // error code 0 with the exception's text.
    Result<SmReceiptStart::View> loaded = Error{};
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        loaded = m_start.load();
    } catch (const std::exception& e) {
        loaded = Error{0, QString::fromLocal8Bit(e.what())};
    }
    QGuiApplication::restoreOverrideCursor();
    // On failure the error is shown and m_loaded stays false, so exec() returns Rejected.
    if (!loaded.ok()) {
        m_prompts.error(m_start.loadFailureText(loaded.error()));
        return;
    }
    const SmReceiptStart::View& view = loaded.value();

    // The dialog opens on a new file. The sorting variant then disables the entries, the file field among them:
    // a start in sorting mode names no file.
    optNovy_Click(m_ui->optNovy->isChecked());
    // setChecked emits no clicked, so chkSorting_Click and m_start.sortingMode do not run here;
    // only the entries are disabled.
    if (sw.gF33) {
        m_ui->chkSorting->setVisible(true);
        m_ui->chkSorting->setChecked(true);
        enableSortingControls(false);
    }
    m_ui->txtSoubor->setMaxLength(view.datumMaxLength);
    m_ui->txtSoubor->setText(view.datum);
    m_ui->txtSM->setText(view.sm);
    m_datumPriNacteni = view.datumPriNacteni;
    if (!view.folderExists)
        m_prompts.error(m_start.missingFolderText(view.folder));
    // The list offers the one kind of this dialog; the others ("Dobropis", "Uni", ...) are typed into the box and
    // take their own number series.
    m_ui->cmbTypSeku->addItem(m_start.text("Stravenky"));
    m_ui->cmbTypSeku->setCurrentIndex(0);
    for (auto it = view.files.crbegin(); it != view.files.crend(); ++it)
        m_ui->flbDataS->addItem(*it);
    m_ui->listDataS->addItems(view.files);
    fileChoice().showList(false);

    if (sw.gFVycBezData) {
        m_ui->Label7->setVisible(false);
        m_ui->dtDek->setVisible(false);
    }
    // Checked after gFVycBezData, so with both switches on the date is shown; gFDepo below hides
    // it again whichever of them is on.
    if (sw.gFDatumOdvodu) {
        m_ui->Label7->setVisible(true);
        m_ui->dtDek->setVisible(true);
    }
    m_ui->dtDek->setDate(view.dtDek);
    if (sw.gF17) {
        m_ui->txtOperator->setText(view.operator_);
        m_ui->txtPoradi->setText(view.poradi);
    }

    if (sw.gFBalikyTyden) {
        showBalik(view.balik);
        m_ui->txtTyden->setText(view.tyden);
        for (QWidget* w : std::initializer_list<QWidget*>{
                 m_ui->cmbTypStravBalik, m_ui->lblNastavBalik, m_ui->txtBalikSpol, m_ui->UpDownBalik, m_ui->txtBalik,
                 m_ui->lblBalik, m_ui->lblBalikOdd, m_ui->lblTyden, m_ui->txtTyden, m_ui->UpDownTyden})
            w->setVisible(true);
        m_ui->cmbTypStravBalik->addItems(view.typyBaliku);
        // No voucher type starts chosen, so UpDownBalik_Change changes nothing until the operator
        // picks one.
        m_ui->cmbTypStravBalik->setCurrentIndex(-1);
        // The week spinner starts at the stored week, so that its first click moves from the week shown.
        const QSignalBlocker blocker(m_ui->UpDownTyden);
        // Blocked so that setting the start value is not taken for a click; a stored week above 9
        // shows as 9 on the spinner, for example 12 gives 9, while txtTyden keeps 12.
        m_ui->UpDownTyden->setValue(std::clamp(m_state.gMaxVycetkaTyden, 1, 9));
        m_tydenSpinner = m_ui->UpDownTyden->value();
    }
    // In package mode the naming entries, the package box among them, are disabled for editing.
    if (sw.gFBalicky) {
        for (QWidget* w : std::initializer_list<QWidget*>{
                 m_ui->lblTypSeku, m_ui->cmbTypSeku, m_ui->Label1, m_ui->Label4, m_ui->Label6, m_ui->lblPodtr1,
                 m_ui->lblPodtr2, m_ui->lblPodtr3, m_ui->txtSM, m_ui->txtOperator, m_ui->txtPoradi, m_ui->txtBalik})
            w->setEnabled(false);
    }
    // The customer dialog runs modally before this dialog is shown; the SM box then takes the
    // customer number from AppState whatever way that dialog was closed.
    if (sw.gFZakaznik) {
        frmZakaznik customers(m_state, m_prompts, this);
        customers.exec();
        m_ui->txtSM->setText(m_state.gZakaznik.gZakCislo);
    }
    if (sw.gFDepo) {
        m_ui->Label7->setVisible(false);
        m_ui->dtDek->setVisible(false);
        m_ui->optBarC->setVisible(false);
        for (QWidget* w :
             std::initializer_list<QWidget*>{m_ui->lblDepo, m_ui->txtDepo, m_ui->lblIdentObalky, m_ui->txtIdentObalky})
            w->setVisible(true);
        m_ui->txtDepo->setText(view.depo);
        m_ui->txtOperator->setText(view.operator_);
        // Enter in the envelope box starts the receipt instead.
        m_ui->btnPrijem->setDefault(false);
        m_ui->btnPrijem->setAutoDefault(false);
    }
    // Runs after every switch has shaped the controls, and replaces their texts with those of the
    // configuration.
    setTexts();
    // Last, so that the operator name from the view stands and cannot be changed, whatever the
    // earlier switches wrote.
    if (sw.gFOperator) {
        m_ui->txtOperator->setText(view.operator_);
        m_ui->txtOperator->setEnabled(false);
    }
    m_loaded = true;
}

void frmPrijemSec::setTexts() {
    const Config& config = m_state.config;
    setWindowTitle(config.DejText(kSection, QStringLiteral("Caption")));
    const std::vector<std::pair<QWidget*, const char*>> captions{
        {m_ui->lblTypSeku, "TypSeku"},       {m_ui->chkSorting, "RezimTrid"},
        {m_ui->optNovy, "NovySoub"},         {m_ui->Label1, "SM"},
        {m_ui->Label4, "Operator"},          {m_ui->Label6, "Poradi"},
        {m_ui->lblBalik, "Balik"},           {m_ui->lblTyden, "Tyden"},
        {m_ui->Label7, "DatOdvodu"},         {m_ui->lblIdentObalky, "IdentObalky"},
        {m_ui->lblNastavBalik, "NastBalik"}, {m_ui->lblDepo, "Depo"},
        {m_ui->optBarC, "NactBarc"},         {m_ui->optPrid, "PridDoExist"},
        {m_ui->btnPrijem, "btnPrijem"},      {m_ui->btnVen, "btnVen"}};
    for (const auto& [w, key] : captions) {
        setControlText(w, config.DejText(kSection, QString::fromLatin1(key)));
    }
    m_ui->btnPrijem->setToolTip(config.DejText(kSection, QStringLiteral("btnPrijemTip")));
    m_ui->btnVen->setToolTip(config.DejText(kSection, QStringLiteral("btnVenTip")));
}

// chkSorting, both buttons, flbDataS and the spinners are not in the list, so sorting can be
// switched off again and the dialog started or closed while it is on.
void frmPrijemSec::enableSortingControls(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_ui->lblTypSeku, m_ui->cmbTypSeku,     m_ui->optNovy,        m_ui->txtSoubor,        m_ui->Label1,
             m_ui->txtSM,      m_ui->txtOperator,    m_ui->txtPoradi,      m_ui->txtBalik,         m_ui->txtTyden,
             m_ui->dtDek,      m_ui->txtIdentObalky, m_ui->lblNastavBalik, m_ui->cmbTypStravBalik, m_ui->txtBalikSpol,
             m_ui->txtDepo,    m_ui->optBarC,        m_ui->optPrid,        m_ui->listDataS,        m_ui->Label4,
             m_ui->Label6,     m_ui->Label7})
        w->setEnabled(enabled);
}

ReceiptFileChoice frmPrijemSec::fileChoice() const {
    return {m_ui->optNovy, m_ui->txtSoubor, m_ui->flbDataS, m_ui->listDataS, m_ui->btnPrijem};
}

bool frmPrijemSec::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the Enter key from the line edit and the dialog; other keys, and Enter
    // outside depot mode, go their usual way.
    if (event->type() == QEvent::KeyPress && m_state.sw.gFDepo) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == m_ui->txtSM) {
                m_ui->txtIdentObalky->setFocus();
                return true;
            }
            if (watched == m_ui->txtIdentObalky) {
                btnPrijem_Click();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmPrijemSec::chkSorting_Click(bool checked) {
    m_start.sortingMode(checked);
    enableSortingControls(!checked);
}

void frmPrijemSec::cmbTypSeku_Click(int index) {
    if (m_ui->cmbTypSeku->itemText(index) == QStringLiteral("Faktura"))
        m_ui->txtSoubor->setText(m_datumPriNacteni);
}

void frmPrijemSec::optNovy_Click(bool checked) {
    if (!checked)
        return;
    // Clearing the selection fires listDataS_Click, which returns at once on the empty list.
    m_ui->listDataS->clearSelection();
    fileChoice().chooseNew();
}

void frmPrijemSec::optPrid_Click(bool checked) {
    if (!checked)
        return;
    fileChoice().chooseAppend();
    presetKind();
}

void frmPrijemSec::optBarC_Click(bool checked) {
    if (checked)
        fileChoice().chooseBarcode();
}

void frmPrijemSec::txtSoubor_Change() {
    fileChoice().fileTextChanged();
}

void frmPrijemSec::listDataS_Click() {
    // An emptied selection leaves the start button as it is; any selection enables it in every
    // mode, and presets the kind only when appending.
    if (m_ui->listDataS->selectedItems().isEmpty())
        return;
    m_ui->btnPrijem->setEnabled(true);
    if (m_ui->optPrid->isChecked())
        presetKind();
}

// The codes a file holds were valued by the kind of the receipt that read them: the codes appended to them are of
// the same kind, unless the operator chooses another. The plain kind is the list's own entry.
void frmPrijemSec::presetKind() {
    const QList<QListWidgetItem*> chosen = m_ui->listDataS->selectedItems();
    if (chosen.isEmpty())
        return;
    const std::optional<DocumentKind> druh = m_start.druhSouboru(chosen.front()->text());
    if (!druh)
        return;
    m_ui->cmbTypSeku->setEditText(*druh == DocumentKind::Faktura ? m_ui->cmbTypSeku->itemText(0)
                                                                 : textDruhuDokladu(*druh));
}

void frmPrijemSec::flbDataS_Click() {
    if (!m_ui->flbDataS->selectedItems().isEmpty())
        m_ui->btnPrijem->setEnabled(true);
}

void frmPrijemSec::showBalik(const QString& balik) {
    m_ui->txtBalik->setText(balik);
    // Every type's digit in sight, however many types there are.
    const QFontMetrics metrics = m_ui->txtBalik->fontMetrics();
    // For example, a package text 120 pixels wide in a font of 7-pixel average width gives a
    // minimum of 134.
    m_ui->txtBalik->setMinimumWidth(metrics.horizontalAdvance(balik) + 2 * metrics.averageCharWidth());
}

void frmPrijemSec::cmbTypStravBalik_Click(int index) {
    // The voucher type's digit is taken from the package string by the type's index in the list
    // and shown beside it.
    const QString digit = PackageNumbering::balikTypu(m_ui->txtBalik->text(), index);
    m_ui->txtBalikSpol->setText(digit);
    const QSignalBlocker blocker(m_ui->UpDownBalik);
    // A digit outside 1..9 is pulled in, so 0 or a non-number shows as 1; with signals blocked
    // this is no click, and m_balikSpinner follows so the next click is measured from here.
    m_ui->UpDownBalik->setValue(std::clamp(digit.toInt(), 1, 9));
    m_balikSpinner = m_ui->UpDownBalik->value();
}

void frmPrijemSec::UpDownBalik_Change(int value) {
    // Direction comes from the value before the click, so 3 to 4 is up; the stored value is
    // updated even when no type is chosen.
    const bool up = value > m_balikSpinner;
    m_balikSpinner = value;
    const int index = m_ui->cmbTypStravBalik->currentIndex();
    if (index < 0)
        return;
    m_ui->txtBalikSpol->setText(QString::number(value));
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const Result<QString> balik = m_numbering.zmenBalik(m_ui->txtBalik->text(), index, value, up);
    QGuiApplication::restoreOverrideCursor();
    if (!balik.ok()) {
        m_prompts.error(balik.message());
        // A refused change puts back the packages and week held in AppState, with the spinners
        // matched to them.
        showInForce();
        return;
    }
    showBalik(balik.value());
}

void frmPrijemSec::UpDownTyden_Change(int value) {
    const bool up = value > m_tydenSpinner;
    m_tydenSpinner = value;
    const auto changed = m_numbering.zmenTyden(value, up);
    if (!changed.ok())
        m_prompts.error(changed.message());
    // Kept by the operator, refused, or changed (past the eighth week to the first): the boxes and the spinner show
    // the week in force.
    showInForce();
}

void frmPrijemSec::showInForce() {
    // What a click did not change stays in sight as it is, and the spinners' next click starts from there.
    showBalik(m_state.gMaxVycetkaPoslBalik);
    m_ui->txtTyden->setText(QString::number(m_state.gMaxVycetkaTyden));
    const QSignalBlocker blocker(m_ui->UpDownTyden);
    m_tydenSpinner = std::clamp(m_state.gMaxVycetkaTyden, 1, 9);
    m_ui->UpDownTyden->setValue(m_tydenSpinner);
    // Re-reading the chosen type's digit also resets the package spinner and m_balikSpinner.
    if (const int index = m_ui->cmbTypStravBalik->currentIndex(); index >= 0)
        cmbTypStravBalik_Click(index);
}

SmReceiptInput frmPrijemSec::input() const {
    SmReceiptInput in;
    // Barcode wins over Append, Append over NewFile; None is sent when no radio button is checked.
    if (m_ui->optBarC->isChecked())
        in.mode = SmReceiptInput::Mode::Barcode;
    else if (m_ui->optPrid->isChecked())
        in.mode = SmReceiptInput::Mode::Append;
    else if (m_ui->optNovy->isChecked())
        in.mode = SmReceiptInput::Mode::NewFile;
    else
        in.mode = SmReceiptInput::Mode::None;
    // Every field is read whether or not the variant shows or enables it.
    in.sorting = m_ui->chkSorting->isChecked();
    in.soubor = m_ui->txtSoubor->text();
    in.sm = m_ui->txtSM->text();
    in.operator_ = m_ui->txtOperator->text();
    in.poradi = m_ui->txtPoradi->text();
    in.balik = m_ui->txtBalik->text();
    in.tyden = m_ui->txtTyden->text();
    in.dtDek = m_ui->dtDek->date();
    in.depo = m_ui->txtDepo->text();
    in.identObalky = m_ui->txtIdentObalky->text();
    in.typSeku = m_ui->cmbTypSeku->currentText();
    const QList<QListWidgetItem*> chosen = m_ui->listDataS->selectedItems();
    if (!chosen.isEmpty())
        in.chosenFile = chosen.front()->text();
    return in;
}

void frmPrijemSec::btnPrijem_Click() {
    SmReceiptStart::Outcome outcome;
    // Catching std::exception lets the wait cursor be restored after a throw as after a return.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        outcome = m_start.start(input());
    } catch (const std::exception& e) {
        outcome.kind = SmReceiptStart::Outcome::Kind::Failed;
        outcome.message = m_start.loadFailureText(Error{0, QString::fromLocal8Bit(e.what())});
    }
    QGuiApplication::restoreOverrideCursor();

    // Started accepts, Closed rejects with no message, Failed reports and rejects; Refused reports
    // with the outcome's icon and keeps the dialog open, selecting the order field for typing over
    // when the outcome points to it.
    switch (outcome.kind) {
    case SmReceiptStart::Outcome::Kind::Started:
        accept();
        return;
    case SmReceiptStart::Outcome::Kind::Closed:
        reject();
        return;
    case SmReceiptStart::Outcome::Kind::Refused:
        m_prompts.message(outcome.message, Prompts::Buttons::Ok, outcome.icon);
        if (outcome.focusPoradi) {
            m_ui->txtPoradi->setFocus();
            m_ui->txtPoradi->selectAll();
        }
        return;
    case SmReceiptStart::Outcome::Kind::Failed:
        m_prompts.error(outcome.message);
        reject();
        return;
    }
}

void frmPrijemSec::btnVen_Click() {
    reject();
}

} // namespace trv
