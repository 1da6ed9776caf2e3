#include "closing/ui/frmUkonceniPr.h"

#include "closing/ui/ClosingWidgets.h"
#include "core/AppState.h"
#include "platform/Prompts.h"
#include "platform/TextFiles.h"
#include "platform/ui/DefaultButton.h"
#include "platform/ui/ProgressWindow.h"

#include "platform/ui/TextBoxes.h"
#include "ui_frmUkonceniPr.h"

#include <QApplication>

namespace trv {

namespace {
const QString kSection = QStringLiteral("frmUkonceniPr");

// The save's waits on the database show over this window.
ClosingHooks withDatabaseWait(ClosingHooks hooks, QWidget* window) {
    hooks.cekaniNaDatabazi = ProgressWindow::forDatabase(window);
    return hooks;
}
} // namespace

frmUkonceniPr::frmUkonceniPr(AppState& state, Receipt& receipt, Prompts& prompts, const Clock& clock,
                             Printer& printer, ClosingHooks hooks, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmUkonceniPr>()), m_state(state), m_prompts(prompts), m_hooks(hooks),
      m_logika(state, receipt, prompts, clock, printer, withDatabaseWait(std::move(hooks), this)) {
    m_ui->setupUi(this);
    takeWholeTexts(this);
    closingui::setupStatementBox(m_ui->rtbTextSouc);
    connect(m_ui->cmbStrav, &QComboBox::currentIndexChanged, this, &frmUkonceniPr::cmbStrav_Click);
    connect(m_ui->btnNoRead, &QPushButton::clicked, this, &frmUkonceniPr::btnNoRead_Click);
    connect(m_ui->btnHlTady, &QPushButton::clicked, this, &frmUkonceniPr::btnHlTady_Click);
    connect(m_ui->btnHlVse, &QPushButton::clicked, this, &frmUkonceniPr::btnHlVse_Click);
    connect(m_ui->btnSmazObs, &QPushButton::clicked, this, &frmUkonceniPr::btnSmazObs_Click);
    connect(m_ui->btnTiskSou, &QPushButton::clicked, this, &frmUkonceniPr::btnTiskSou_Click);
    connect(m_ui->cmbTiskVyc, &QPushButton::clicked, this, &frmUkonceniPr::cmbTiskVyc_Click);
    connect(m_ui->cmdExportSpol, &QPushButton::clicked, this, &frmUkonceniPr::cmdExportSpol_Click);
    connect(m_ui->btnVen, &QPushButton::clicked, this, &frmUkonceniPr::btnVen_Click);
    connect(m_ui->btnUloz, &QPushButton::clicked, this, &frmUkonceniPr::btnUloz_Click);
    connect(m_ui->btnAS400, &QPushButton::clicked, this, &frmUkonceniPr::btnAS400_Click);
    // The neighbouring windows are opened only where they exist.
    m_ui->btnHlVse->setEnabled(bool(m_hooks.otevriHledaniDuplicit));
    m_ui->cmdExportSpol->setEnabled(bool(m_hooks.otevriSouhrnObdobi));
    for (QPushButton* button : {m_ui->btnSmazObs, m_ui->btnNoRead, m_ui->btnHlTady})
        m_obsahoveTlacitka.emplace_back(button, button->toolTip());
    m_tipVen = m_ui->btnVen->toolTip();
    m_tipAS400 = m_ui->btnAS400->toolTip();
    m_tipTiskVyc = m_ui->cmbTiskVyc->toolTip();
}

frmUkonceniPr::~frmUkonceniPr() = default;

void frmUkonceniPr::Otevri(const std::filesystem::path& dayFile) {
    if (!Form_Load(dayFile))
        return;
    if (!m_logika.receiptInfo().gTrideni())
        exec();
}

bool frmUkonceniPr::Form_Load(const std::filesystem::path& dayFile) {
    const Config& config = m_state.config;
    const QString caption = closingui::languageText(config, kSection, QStringLiteral("Caption"));
    if (!caption.trimmed().isEmpty())
        setWindowTitle(caption);
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_ui->Label1, m_ui->lblStrav, m_ui->Frame3, m_ui->cmbTiskVyc, m_ui->btnUloz,
                                         m_ui->btnAS400, m_ui->btnSmazObs, m_ui->btnNoRead, m_ui->Frame2,
                                         m_ui->btnTiskSou, m_ui->Frame4, m_ui->btnHlTady, m_ui->btnHlVse, m_ui->btnVen})
        closingui::setCaption(control, config, kSection);

    m_logika.setDenniSoubor(dayFile);
    m_safeBag = m_logika.receiptInfo().safeBag();
    naplnCmbStrav();

    const bool zakaznik = m_state.sw.gFZakaznik;
    for (QWidget* control : std::initializer_list<QWidget*>{m_ui->btnUloz, m_ui->btnAS400, m_ui->btnSmazObs,
                                                            m_ui->btnNoRead, m_ui->Frame4, m_ui->Frame2, m_ui->lblPocNR,
                                                            m_ui->btnHlTady, m_ui->btnHlVse, m_ui->btnTiskSou})
        control->setVisible(!zakaznik);
    m_ui->cmbTiskVyc->setVisible(zakaznik);

    const bool autoRemove = m_state.gAutoDupl == QLatin1String("True");
    m_ui->lblPocNR->setText(QString::number(m_logika.pocetNoRead()));
    m_ui->lblEdit->setText(TextFiles::toQString(dayFile));
    m_logika.souctyBaliku();
    if (autoRemove) {
        if (const auto status = m_logika.vyhodNoreadPriNacteni())
            m_ui->staBar->showMessage(*status);
    }
    ukazVycetku(m_logika.vycetkaPriNacteni(volba()));

    if (m_state.gAS400) {
        m_ui->btnUloz->setEnabled(false);
        m_ui->btnAS400->setEnabled(true);
    }
    // Enter presses the main action only: the save (the export in AS400 mode, the save and print in customer
    // mode), never the button that happens to have the focus. Where the save is off (a safe bag, whose list the
    // load writes), Enter prints the statements where that is offered, else it leaves the window.
    QPushButton* hlavni = zakaznik ? m_ui->cmbTiskVyc : m_state.gAS400 ? m_ui->btnAS400 : m_ui->btnUloz;
    DefaultButton::follow({hlavni, m_ui->cmbTiskVyc, m_ui->btnVen});
    if (m_safeBag) {
        m_ui->btnUloz->setEnabled(false);
        const QString zavriText =
            closingui::languageText(config, QStringLiteral("FrmAbout"), QStringLiteral("btnZavri"));
        if (!zavriText.trimmed().isEmpty())
            m_ui->btnVen->setText(zavriText);
        m_ui->cmdExportSpol->setVisible(true);
        const std::optional<std::filesystem::path> list = m_logika.ulozSafeBag();
        if (!list) {
            zavri(Konec::Chyba);
            return false;
        }
        // A safe-bag receipt has no day file: its file is the list just written.
        m_ui->lblEdit->setText(TextFiles::toQString(*list));
    }
    ukazUlozenySeznam();
    return true;
}

void frmUkonceniPr::ukazUlozenySeznam() {
    // The list written at load is the receipt saved and counts in the period as it stands: a button that changed
    // the codes would only part the screen from the list. Those buttons are off and say why; leaving loses nothing.
    // Nor does anything save the receipt again: its own file went with the list written, and a save or an AS400
    // export would write it and files named after it into the program folder. Printing stays.
    const bool ulozen = m_logika.seznamSafeBag().has_value();
    for (const auto& [button, tip] : m_obsahoveTlacitka) {
        button->setEnabled(!ulozen);
        button->setToolTip(ulozen ? m_logika.kodyUlozenehoSeznamu() : tip);
    }
    if (ulozen)
        m_ui->btnAS400->setEnabled(false);
    m_ui->btnAS400->setToolTip(ulozen ? m_logika.ulozenySeznamSeNeuklada() : m_tipAS400);
    m_ui->cmbTiskVyc->setToolTip(ulozen ? m_logika.ulozenySeznamJenTisk() : m_tipTiskVyc);
    m_ui->btnVen->setToolTip(ulozen ? m_logika.zavritUlozenySeznam() : m_tipVen);
}

void frmUkonceniPr::naplnCmbStrav() {
    closingui::fillCompanies(m_ui->cmbStrav, m_logika.polozkyVyberu());
    const QSignalBlocker blocker(m_ui->cmbStrav);
    m_ui->cmbStrav->setCurrentIndex(0);
}

StatementChoice frmUkonceniPr::volba() const {
    return m_logika.volba(m_ui->cmbStrav->currentIndex());
}

void frmUkonceniPr::zobrazVycetku() {
    ukazVycetku(m_logika.vycetka(volba()));
}

void frmUkonceniPr::ukazVycetku(const Result<QString>& text) {
    if (!text.ok()) {
        m_ui->rtbTextSouc->clear();
        m_prompts.error(text.message());
        return;
    }
    closingui::showStatement(m_ui->rtbTextSouc, text.value());
}

void frmUkonceniPr::zavri(Konec konec) {
    m_konec = konec;
    // Only a receipt that was saved, exported or discarded on purpose has ended; every other close leaves it
    // running with its codes.
    const bool ended = konec == Konec::Ulozeno || konec == Konec::Vytisteno || konec == Konec::As400 ||
                       konec == Konec::Storno || (konec == Konec::Zavreno && m_safeBag);
    done(ended ? QDialog::Accepted : QDialog::Rejected);
}

void frmUkonceniPr::reject() {
    // Escape and the close box: the receipt is not saved, but it is not lost either (it keeps running).
    // A safe-bag receipt is held by the list written at load, so closing ends it.
    if (!m_safeBag && !m_logika.potvrdOdchod(UkonceniPrijmu::Odchod::Zavrit))
        return;
    zavri(Konec::Zavreno);
}

void frmUkonceniPr::done(int r) {
    if (!m_unloaded) {
        m_unloaded = true;
        if (m_konec == Konec::Otevreno)
            m_konec = Konec::Zavreno;
        // The main window's receipt box and file label belong to a receipt that still runs unless it ended.
        if (r == QDialog::Accepted)
            m_logika.zavreno();
    }
    QDialog::done(r);
}

void frmUkonceniPr::cmbStrav_Click() {
    zobrazVycetku();
}

void frmUkonceniPr::btnNoRead_Click() {
    if (const auto status = m_logika.vyhodNoread())
        m_ui->staBar->showMessage(*status);
    else
        m_prompts.info(m_logika.odstraneniVypnuto());
}

void frmUkonceniPr::btnHlTady_Click() {
    const auto status = m_logika.vyhodNoreadPriNacteni();
    if (status)
        m_ui->staBar->showMessage(*status);
    zobrazVycetku();
    // A button that removes nothing because of a setting says which setting, rather than nothing at all.
    if (!status)
        m_prompts.info(m_logika.odstraneniVypnuto());
}

void frmUkonceniPr::btnHlVse_Click() {
    if (m_hooks.otevriHledaniDuplicit)
        m_hooks.otevriHledaniDuplicit();
}

void frmUkonceniPr::btnSmazObs_Click() {
    if (!m_logika.potvrdOdchod(UkonceniPrijmu::Odchod::SmazatObsah))
        return;
    m_logika.smazObsah();
    zobrazVycetku();
}

void frmUkonceniPr::btnTiskSou_Click() {
    m_logika.tiskSouctu(volba());
}

void frmUkonceniPr::cmbTiskVyc_Click() {
    if (m_logika.ulozATiskni([this](int entry) { m_ui->cmbStrav->setCurrentIndex(entry); }))
        zavri(Konec::Vytisteno);
}

void frmUkonceniPr::cmdExportSpol_Click() {
    if (m_hooks.otevriSouhrnObdobi)
        m_hooks.otevriSouhrnObdobi();
}

void frmUkonceniPr::btnVen_Click() {
    // "Zavřít" of a safe-bag receipt: its list, written at load, is the receipt saved. Nothing of it is removed,
    // and it took no document number to give back.
    if (m_safeBag) {
        zavri(Konec::Zavreno);
        return;
    }
    if (!m_logika.potvrdOdchod(UkonceniPrijmu::Odchod::Storno))
        return;
    m_logika.storno();
    zavri(Konec::Storno);
}

void frmUkonceniPr::btnUloz_Click() {
    if (m_logika.uloz())
        zavri(Konec::Ulozeno);
}

void frmUkonceniPr::btnAS400_Click() {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status exported = m_logika.exportAS400();
    QApplication::restoreOverrideCursor();
    if (!exported.ok()) {
        m_prompts.error(m_logika.chybaAS400(exported.error()));
        return;
    }
    zavri(Konec::As400);
}

} // namespace trv
