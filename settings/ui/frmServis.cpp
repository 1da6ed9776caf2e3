/*
 * A modal service dialog that edits settings held in the shared AppState and drives the reader
 * through ServisHost. The constructor wires the controls: most checkboxes and text boxes write
 * into m_state as they change, and the option buttons set the serial-port members. Form_Load then
 * fills the controls, and only afterwards are the write set (m_loaded) and the validity texts
 * snapshotted, so that loading counts as no change. Saving validates the validity rows, diffs the
 * current writes against the snapshot, checks characters, offers to create missing folders and
 * writes. Every way out passes through closeEvent, and Form_Unload runs at most once.
 */
#include "settings/ui/frmServis.h"

#include "core/AppState.h"
#include "core/SettingsLoader.h"
#include "core/SharedHelpers.h"
#include "platform/Conventions.h"
#include "platform/Prompts.h"
#include "platform/TextFiles.h"
#include "platform/ui/ControlText.h"
#include "platform/ui/TextBoxes.h"
#include "settings/ReaderMaintenance.h"
#include "settings/ServisHost.h"
#include "ui_frmServis.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTabBar>
#include <QTimer>

namespace trv {

namespace {

// All captions and messages of this dialog are read from this section of the text table.
const QString kSection = QStringLiteral("frmServis");

// A value that cannot be taken stays in its box for correction; the focus goes back once the focus change in
// progress has ended.
void backToBox(QLineEdit* box) {
    // A zero-delay timer runs after the pending focus move has finished; setting the focus inside
    // the FocusOut handler would be overridden by that move. The timer is bound to the box, so it
    // is dropped if the box is destroyed first.
    QTimer::singleShot(0, box, [box] {
        box->setFocus();
        box->selectAll();
    });
}

} // namespace

frmServis::frmServis(AppState& state, Prompts& prompts, Shell& shell, ServisHost& host, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmServis>()), m_state(state), m_prompts(prompts), m_shell(shell),
      m_host(host) {
    m_ui->setupUi(this);
    takeWholeTexts(this);
    setModal(true);

    // n is 1-based to match the txtNaz%1/txtMask%1 names that maskChecked builds, so Check1 drives
    // txtNaz1 and txtMask1.
    const std::array<QCheckBox*, 4> checks{m_ui->Check1, m_ui->Check2, m_ui->Check3, m_ui->Check4};
    for (int n = 1; n <= 4; ++n)
        connect(checks[n - 1], &QCheckBox::toggled, this, [this, n](bool on) { maskChecked(n, on); });
    // These handlers write straight into the shared state, so m_state already holds an edit before
    // any save; changed() detects edits by comparing against the snapshot taken after loading.
    connect(m_ui->chkAS400, &QCheckBox::toggled, this, [this](bool on) { m_state.gAS400 = on; });
    connect(m_ui->chkCounter, &QCheckBox::toggled, this, [this](bool on) { m_state.gAutoPoc = on; });
    // These two switches are held as the texts "True"/"False" rather than as bools.
    connect(m_ui->chkDorovn, &QCheckBox::toggled, this,
            [this](bool on) { m_state.gAutoDorovn = on ? QStringLiteral("True") : QStringLiteral("False"); });
    connect(m_ui->chkDup, &QCheckBox::toggled, this,
            [this](bool on) { m_state.gAutoDupl = on ? QStringLiteral("True") : QStringLiteral("False"); });
    connect(m_ui->chkPlatnost, &QCheckBox::toggled, this, [this](bool on) { m_state.gKontrolovat = on; });
    connect(m_ui->chkPlatnostCisel, &QCheckBox::toggled, this, [this](bool on) { m_state.gKontrolovatCisla = on; });
    connect(m_ui->chkPovDarkove, &QCheckBox::toggled, this, [this](bool on) { m_state.gPovDarkove = on; });
    // The soft-stop flag is kept locally for zapisy() and passed on to the host at once.
    connect(m_ui->chkSoftwZast, &QCheckBox::toggled, this, [this](bool on) {
        m_softwZastavovani = on;
        m_host.setSoftwZastavovani(on);
    });
    connect(m_ui->chkZkraceny, &QCheckBox::toggled, this, [this](bool on) { m_state.gExpSpolZkraceny = on; });
    for (const int i : ServisSettings::kBaudIndexes) {
        // Each handler acts only on becoming checked, because in an exclusive group the option
        // being unchecked also reports the toggle, with false.
        connect(option(QStringLiteral("optBaud_%1").arg(i)), &QAbstractButton::toggled, this, [this, i](bool on) {
            if (on)
                mBaudRate = ServisSettings::baudText(i);
        });
    }
    for (int i = 6; i <= 8; ++i) {
        connect(option(QStringLiteral("optDBity_%1").arg(i)), &QAbstractButton::toggled, this, [this, i](bool on) {
            if (on)
                mDatoveBity = QString::number(i);
        });
    }
    for (int i = 0; i < 3; ++i) {
        // The index selects an entry by position, so optSBity_0 takes kStopBits.at(0); the same
        // holds for parity and handshake.
        connect(option(QStringLiteral("optSBity_%1").arg(i)), &QAbstractButton::toggled, this, [this, i](bool on) {
            if (on)
                mStopBity = ServisSettings::kStopBits.at(i);
        });
    }
    for (int i = 0; i < 5; ++i) {
        connect(option(QStringLiteral("optParita_%1").arg(i)), &QAbstractButton::toggled, this, [this, i](bool on) {
            if (on)
                mParita = ServisSettings::kParity.at(i);
        });
    }
    for (int i = 0; i < 4; ++i) {
        connect(option(QStringLiteral("optHShak_%1").arg(i)), &QAbstractButton::toggled, this, [this, i](bool on) {
            if (on)
                mHShaking = ServisSettings::kHandshakes.at(i);
        });
    }
    // Each box is paired with a pointer to its own AppState field, so every keystroke updates the
    // matching block-number global.
    const std::pair<QLineEdit*, QString AppState::*> blocked[] = {
        {m_ui->txtBlokovatCisloOd, &AppState::gBlokovatCisloOd},
        {m_ui->txtBlokovatCisloDo, &AppState::gBlokovatCisloDo},
        {m_ui->txtBlokovatCisloOd1, &AppState::gBlokovatCisloOd1},
        {m_ui->txtBlokovatCisloDo1, &AppState::gBlokovatCisloDo1},
        {m_ui->txtBlokovatCisloOd2, &AppState::gBlokovatCisloOd2},
        {m_ui->txtBlokovatCisloDo2, &AppState::gBlokovatCisloDo2},
    };
    for (const auto& [box, global] : blocked) {
        connect(box, &QLineEdit::textChanged, this, [this, g = global](const QString& text) { m_state.*g = text; });
    }
    connect(m_ui->ListTypSeku, &QListWidget::itemClicked, this, &frmServis::ListTypSeku_Click);
    connect(m_ui->txtSoubHodnota, &QLineEdit::textChanged, this, &frmServis::txtSoubHodnota_Change);
    connect(m_ui->dirData, &QPushButton::clicked, this, [this] { chooseFolder(m_ui->txtCesta); });
    connect(m_ui->dirExport, &QPushButton::clicked, this, [this] { chooseFolder(m_ui->txtCestaExp); });
    connect(m_ui->DirExportSpol, &QPushButton::clicked, this, [this] { chooseFolder(m_ui->txtCestaExpSpol); });
    connect(m_ui->btnUloz, &QPushButton::clicked, this, &frmServis::btnUloz_Click);
    connect(m_ui->btnVen, &QPushButton::clicked, this, &frmServis::btnVen_Click);
    connect(m_ui->btnScanOn, &QPushButton::clicked, this, &frmServis::btnScanOn_Click);
    connect(m_ui->btnScanOFF, &QPushButton::clicked, this, &frmServis::btnScanOFF_Click);
    connect(m_ui->btnUlozNast, &QPushButton::clicked, this, &frmServis::btnUlozNast_Click);
    connect(m_ui->btnOMenu, &QPushButton::clicked, this, &frmServis::btnOMenu_Click);
    // The filter validates the year and date boxes when they lose focus; see eventFilter.
    for (QLineEdit* box : yearBoxes())
        box->installEventFilter(this);
    for (QLineEdit* box : dateBoxes())
        box->installEventFilter(this);
    m_ui->btnUloz->setDefault(true);

    // Form_Load's setChecked/setText calls fire the handlers above, which write into m_state; the
    // snapshot is taken only after that.
    Form_Load();
    m_loaded = ServisSettings::zapisy(m_state, controls(), m_softwZastavovani);
    m_loadedValidity = validityTexts();
}

frmServis::~frmServis() = default;

// Returns null when no child has that name, and the callers in the constructor and Form_Load use
// the result directly, so every option name they build must exist in the form.
QAbstractButton* frmServis::option(const QString& name) const {
    return findChild<QAbstractButton*>(name);
}

// Validity row n (1..5) is yearBoxes()[n-1] together with dateBoxes()[n-1].
std::array<QLineEdit*, 5> frmServis::yearBoxes() const {
    return {m_ui->txtRok1, m_ui->txtRok2, m_ui->txtRok3, m_ui->txtRok4, m_ui->txtRok5};
}

std::array<QLineEdit*, 5> frmServis::dateBoxes() const {
    return {m_ui->txtPovolitDo1, m_ui->txtPovolitDo2, m_ui->txtPovolitDo3, m_ui->txtPovolitDo4, m_ui->txtPovolitDo5};
}

// Ten raw texts, the five years then the five dates; any edit to their text counts as a change,
// even one that parses to the same value.
QStringList frmServis::validityTexts() const {
    QStringList texts;
    for (const QLineEdit* box : yearBoxes())
        texts.append(box->text());
    for (const QLineEdit* box : dateBoxes())
        texts.append(box->text());
    return texts;
}

void frmServis::Form_Load() {
    m_ui->btnOMenu->setEnabled(!m_host.prijemBezi());
    // The only entry; clicking it loads mPosledniCislo into the value box.
    m_ui->ListTypSeku->addItem(QStringLiteral("Faktura"));

    const ServisSettings::Nacteni n = ServisSettings::nacti(m_state, m_softwZastavovani);
    mPosledniCislo = n.posledniCislo;
    if (n.dir)
        m_ui->txtCesta->setText(*n.dir);
    if (n.expDir)
        m_ui->txtCestaExp->setText(*n.expDir);
    if (n.expSpolDir)
        m_ui->txtCestaExpSpol->setText(*n.expSpolDir);
    m_ui->chkZkraceny->setChecked(m_state.gExpSpolZkraceny);

    // The mode stored for the next start, which may differ from the one this run started in.
    m_mode = m_state.config.CtiKonfig(QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("STD")).left(3);
    const QString mode = m_mode;
    // A stored mode other than STD or AUT leaves both options unchecked, and controls() then
    // writes m_mode back unchanged.
    if (mode == QLatin1String("STD"))
        m_ui->optSTD->setChecked(true);
    else if (mode == QLatin1String("AUT"))
        m_ui->optAUT->setChecked(true);
    // The clean-up switches keep a text that is neither "True" nor "False" as it is, with the box untouched.
    const QString dorovn = m_state.gAutoDorovn;
    const QString dup = m_state.gAutoDupl;
    if (n.dorovn)
        m_ui->chkDorovn->setChecked(*n.dorovn);
    if (n.dup)
        m_ui->chkDup->setChecked(*n.dup);
    // The setChecked calls above fire the chkDorovn/chkDup handlers, which overwrite these globals
    // with "True"/"False"; restoring them brings back the texts read before.
    m_state.gAutoDorovn = dorovn;
    m_state.gAutoDupl = dup;
    m_ui->chkAS400->setChecked(m_state.gAS400);
    m_ui->chkSoftwZast->setChecked(m_softwZastavovani);
    // Called explicitly because setChecked emits toggled only when the state actually changes, so
    // the handler may not have informed the host.
    m_host.setSoftwZastavovani(m_softwZastavovani);
    m_ui->chkCounter->setChecked(m_state.gAutoPoc);
    m_ui->chkPlatnost->setChecked(m_state.gKontrolovat);
    m_ui->chkPlatnostCisel->setChecked(m_state.gKontrolovatCisla);
    m_ui->txtBlokovatCisloOd->setText(m_state.gBlokovatCisloOd);
    m_ui->txtBlokovatCisloDo->setText(m_state.gBlokovatCisloDo);
    m_ui->txtBlokovatCisloOd1->setText(m_state.gBlokovatCisloOd1);
    m_ui->txtBlokovatCisloDo1->setText(m_state.gBlokovatCisloDo1);
    m_ui->txtBlokovatCisloOd2->setText(m_state.gBlokovatCisloOd2);
    m_ui->txtBlokovatCisloDo2->setText(m_state.gBlokovatCisloDo2);
    m_ui->chkPovDarkove->setChecked(m_state.gPovDarkove);
    m_ui->chkPovDarkove->setEnabled(m_state.sw.gFDarkove);
    m_ui->txtNazevF->setText(n.nazevFirmy);
    m_ui->txtHlavickaF->setText(n.hlavicka);

    const std::array<QLineEdit*, 5> roky = yearBoxes();
    const std::array<QLineEdit*, 5> data = dateBoxes();
    for (int i = 0; i < 5; ++i) {
        roky[i]->setText(QString::number(m_state.gPovolitRok[i]));
        data[i]->setText(dateShort(m_state.gPovolitDo[i]));
    }

    m_ui->cmbPort->addItems({QStringLiteral("COM1"), QStringLiteral("COM2"), QStringLiteral("COM3"),
                             QStringLiteral("COM4"), QStringLiteral("COM5"), QStringLiteral("COM6")});
    // findText gives -1 for a port outside COM1–COM6, which leaves the combo without a selection,
    // and controls() then saves an empty port text.
    m_ui->cmbPort->setCurrentIndex(m_ui->cmbPort->findText(n.port));
    // The loaded values are option-name suffixes; checking the option fires its handler, which
    // sets the matching member. An absent value leaves the member as it was.
    if (n.baud)
        option(QStringLiteral("optBaud_%1").arg(*n.baud))->setChecked(true);
    if (n.dataBits)
        option(QStringLiteral("optDBity_%1").arg(*n.dataBits))->setChecked(true);
    if (n.stopBits)
        option(QStringLiteral("optSBity_%1").arg(*n.stopBits))->setChecked(true);
    if (n.parity)
        option(QStringLiteral("optParita_%1").arg(*n.parity))->setChecked(true);
    if (n.handshake)
        option(QStringLiteral("optHShak_%1").arg(*n.handshake))->setChecked(true);

    const std::array<QCheckBox*, 4> checks{m_ui->Check1, m_ui->Check2, m_ui->Check3, m_ui->Check4};
    const std::array<QLineEdit*, 4> names{m_ui->txtNaz1, m_ui->txtNaz2, m_ui->txtNaz3, m_ui->txtNaz4};
    const std::array<QLineEdit*, 4> masks{m_ui->txtMask1, m_ui->txtMask2, m_ui->txtMask3, m_ui->txtMask4};
    for (int i = 0; i < 4; ++i) {
        const ServisSettings::Maska& m = n.masky[i];
        if (!m.zapnuta)
            continue;
        // Checking the box fires maskChecked, which enables the name and mask boxes before they
        // are filled.
        checks[i]->setChecked(true);
        names[i]->setText(m.nazev);
        masks[i]->setText(m.maska);
    }

    setTexts();
    m_ui->tabFakt->setCurrentIndex(0);

    // Each missing folder is reported on its own, then all load errors together in one message
    // under its caption.
    for (const QString& folder : n.chybejiciSlozky)
        m_prompts.error(folder);
    if (!n.chyby.isEmpty())
        m_prompts.error(m_state.config.DejText(kSection, QStringLiteral("ChybaNacteni")) + u'\n' + n.chyby.join(u'\n'));
}

void frmServis::setTexts() {
    const Config& config = m_state.config;
    // Every child with that object name gets the text, so one key can label several widgets.
    const auto put = [this, &config](const QString& name, const QString& key) {
        const QString text = config.DejText(kSection, key);
        for (QWidget* w : findChildren<QWidget*>(name))
            setControlText(w, text);
    };
    const char* pages[] = {"Data", "NastKomunik", "Scanner", "PrednMasky", "UzivNast", "KontrStrav"};
    // The six caption keys map, in order, to tab indexes 0–5.
    for (int i = 0; i < 6; ++i)
        m_ui->tabFakt->setTabText(i, config.DejText(kSection, QLatin1String(pages[i])));
    // Every page's tab is in sight: the window is at least as wide as the tab row of these captions.
    m_ui->tabFakt->setMinimumWidth(m_ui->tabFakt->tabBar()->sizeHint().width() + 16);
    const char* own[] = {
        "Frame1",   "Frame18", "Frame16",      "Frame17",     "fraFirma",         "lblNazF",    "lblHlavickaF",
        "btnUloz",  "btnVen",  "Frame2",       "Frame3",      "Frame4",           "Frame5",     "frmHShak",
        "Frame6",   "Frame10", "btnOMenu",     "btnScanOn",   "Frame7",           "Check1",     "Check2",
        "Check3",   "Check4",  "Label3",       "Label4",      "Label5",           "Label6",     "Label7",
        "Label8",   "Label9",  "Frame11",      "optSTD",      "optAUT",           "Label13",    "Label10",
        "Label11",  "Frame12", "chkDorovn",    "chkDup",      "fraCounter",       "chkCounter", "Frame13",
        "chkAS400", "Frame19", "chkSoftwZast", "chkPlatnost", "chkPlatnostCisel", "Frame15",    "chkPovDarkove"};
    // For these widgets the object name doubles as the text key.
    for (const char* name : own)
        put(QLatin1String(name), QLatin1String(name));
    // The key's letter case differs from the widget name.
    put(QStringLiteral("btnScanOFF"), QStringLiteral("btnScanOff"));
    put(QStringLiteral("Label2_0"), QStringLiteral("Label2_0"));
    // Rows share one caption: Label2_11, for example, shows the text stored under Label2_2.
    for (const char* n : {"Label2_2", "Label2_3", "Label2_11", "Label2_13", "Label2_15"})
        put(QLatin1String(n), QStringLiteral("Label2_2"));
    for (const char* n : {"Label2_4", "Label2_5", "Label2_12", "Label2_14", "Label2_16"})
        put(QLatin1String(n), QStringLiteral("Label2_4"));
    for (const char* n : {"Label2_7", "Label2_1", "Label2_9"})
        put(QLatin1String(n), QStringLiteral("Label2_7"));
    for (const char* n : {"Label2_8", "Label2_6", "Label2_10"})
        put(QLatin1String(n), QStringLiteral("Label2_8"));
}

void frmServis::maskChecked(int n, bool on) {
    QLineEdit* name = findChild<QLineEdit*>(QStringLiteral("txtNaz%1").arg(n));
    QLineEdit* mask = findChild<QLineEdit*>(QStringLiteral("txtMask%1").arg(n));
    // Unchecking clears both boxes, so for that button controls() picks up empty name and mask
    // texts.
    if (!on) {
        name->clear();
        mask->clear();
    }
    name->setEnabled(on);
    mask->setEnabled(on);
}

void frmServis::ListTypSeku_Click() {
    // The flag keeps edits made before a kind is picked from overwriting mPosledniCislo; the
    // setText below fires txtSoubHodnota_Change, which writes the same value back.
    m_kindChosen = true;
    m_ui->txtSoubHodnota->setText(mPosledniCislo);
}

void frmServis::txtSoubHodnota_Change() {
    if (m_kindChosen)
        mPosledniCislo = m_ui->txtSoubHodnota->text();
}

void frmServis::chooseFolder(QLineEdit* box) {
    // The picker starts at the box's current path; a cancelled pick returns nothing and the box
    // keeps its text.
    if (const std::optional<std::filesystem::path> folder =
            m_prompts.chooseFolder(QString(), TextFiles::toPath(box->text())))
        box->setText(TextFiles::toQString(*folder));
}

bool frmServis::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Every row is tried, but only the one whose year or date box is being watched is
        // validated. The event is always passed on, so focus handling itself is not consumed.
        for (int n = 1; n <= 5; ++n) {
            QLineEdit* box = nullptr;
            bool taken = true;
            if (watched == yearBoxes()[n - 1]) {
                box = yearBoxes()[n - 1];
                // On success the parsed value is written into m_state; a failure leaves the
                // previous value there.
                taken = txtRok_Validate(n);
            } else if (watched == dateBoxes()[n - 1]) {
                box = dateBoxes()[n - 1];
                taken = txtPovolitDo_Validate(n);
            }
            // Ulož and Zavři check the boxes themselves (Ulož names the box at fault, Zavři first asks about the
            // changes): taking the focus back from them would swallow their click.
            const QWidget* to = QApplication::focusWidget();
            if (box && !taken && to != m_ui->btnUloz && to != m_ui->btnVen)
                backToBox(box);
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmServis::txtRok_Validate(int n) {
    if (const std::optional<qint32> year = storedYear(yearBoxes()[n - 1]->text())) {
        m_state.gPovolitRok[n - 1] = *year;
        return true;
    }
    return false;
}

bool frmServis::txtPovolitDo_Validate(int n) {
    // Blanks around the date are tolerated, as the text is trimmed before parsing.
    if (const std::optional<QDate> d = parseDate(dateBoxes()[n - 1]->text().trimmed())) {
        m_state.gPovolitDo[n - 1] = *d;
        return true;
    }
    return false;
}

// The serial settings come from the members set by the option handlers, not from reading the
// buttons again.
ServisSettings::Ulozeni frmServis::controls() const {
    ServisSettings::Ulozeni h;
    h.dir = m_ui->txtCesta->text();
    h.expDir = m_ui->txtCestaExp->text();
    h.expSpolDir = m_ui->txtCestaExpSpol->text();
    h.posledniCislo = mPosledniCislo;
    h.port = m_ui->cmbPort->currentText();
    h.hShaking = mHShaking;
    h.baudRate = mBaudRate;
    h.dataBits = mDatoveBity;
    h.stopBits = mStopBity;
    h.parity = mParita;
    h.nazevFirmy = m_ui->txtNazevF->text();
    h.hlavicka = m_ui->txtHlavickaF->text();
    // The mode takes effect at the next start of the program, as the window says: the program's mode stays.
    h.mode = m_ui->optSTD->isChecked()   ? QStringLiteral("STD")
             : m_ui->optAUT->isChecked() ? QStringLiteral("AUT")
                                         : m_mode;
    for (int n = 1; n <= 4; ++n) {
        h.masky[n - 1].nazev = findChild<QLineEdit*>(QStringLiteral("txtNaz%1").arg(n))->text();
        h.masky[n - 1].maska = findChild<QLineEdit*>(QStringLiteral("txtMask%1").arg(n))->text();
    }
    return h;
}

void frmServis::showBox(QLineEdit* box) {
    // The page holding the box is brought forward first, since the box cannot show its focus on a
    // hidden page.
    for (int i = 0; i < m_ui->tabFakt->count(); ++i) {
        if (m_ui->tabFakt->widget(i)->isAncestorOf(box))
            m_ui->tabFakt->setCurrentIndex(i);
    }
    box->setFocus();
}

QLineEdit* frmServis::boxOf(const QString& section, const QString& key) const {
    // Button sections map to the name or mask box by the suffix after "Button": section "Button3"
    // with key "Name" gives txtNaz3, and any other key gives txtMask3. An unknown pair gives null,
    // and save() then only shows the message.
    if (section.startsWith(QLatin1String("Button")))
        return findChild<QLineEdit*>(
            (key == QLatin1String("Name") ? QStringLiteral("txtNaz") : QStringLiteral("txtMask")) + section.mid(6));
    const struct {
        const char* section;
        const char* key;
        QLineEdit* box;
    } boxes[] = {{"Data", "Dir", m_ui->txtCesta},
                 {"Data", "ExpDir", m_ui->txtCestaExp},
                 {"Data", "ExpSpolDir", m_ui->txtCestaExpSpol},
                 {"Data", "LastFile", m_ui->txtSoubHodnota},
                 {"Firma", "Nazev", m_ui->txtNazevF},
                 {"Firma", "Hlavicka", m_ui->txtHlavickaF}};
    for (const auto& b : boxes) {
        if (section == QLatin1String(b.section) && key == QLatin1String(b.key))
            return b.box;
    }
    return nullptr;
}

bool frmServis::changed() const {
    return validityTexts() != m_loadedValidity ||
           !ServisSettings::zmeny(m_loaded, ServisSettings::zapisy(m_state, controls(), m_softwZastavovani)).isEmpty();
}

bool frmServis::save() {
    // The order is validity rows, then characters, then folders, then the write; each failure
    // stops there with the offending box in view.
    std::array<QString, 5> roky;
    std::array<QString, 5> data;
    for (int i = 0; i < 5; ++i) {
        roky[i] = yearBoxes()[i]->text();
        data[i] = dateBoxes()[i]->text();
    }
    if (const std::optional<ServisSettings::ChybnaPlatnost> chyba =
            ServisSettings::prevezmiPlatnost(m_state, roky, data)) {
        m_prompts.error(chyba->zprava);
        // radek is the 1-based row and datum tells whether the date or the year was rejected.
        QLineEdit* box = chyba->datum ? dateBoxes()[chyba->radek - 1] : yearBoxes()[chyba->radek - 1];
        showBox(box);
        box->selectAll();
        return false;
    }
    const QList<ServisSettings::Zapis> changes =
        ServisSettings::zmeny(m_loaded, ServisSettings::zapisy(m_state, controls(), m_softwZastavovani));
    // Checked before a folder is offered for creation: a folder named with a character the file cannot hold would
    // be made under one name and saved under another.
    if (const std::optional<ServisSettings::ChybnyZnak> chyba = ServisSettings::chybnyZnak(m_state.config, changes)) {
        m_prompts.error(chyba->zprava);
        if (QLineEdit* box = boxOf(chyba->section, chyba->key)) {
            showBox(box);
            box->selectAll();
        }
        return false;
    }
    const std::pair<QLineEdit*, const char*> folders[] = {
        {m_ui->txtCesta, "Dir"}, {m_ui->txtCestaExp, "ExpDir"}, {m_ui->txtCestaExpSpol, "ExpSpolDir"}};
    for (const auto& [box, key] : folders) {
        const std::optional<std::filesystem::path> missing =
            ServisSettings::chybejiciSlozka(m_state.config, box->text());
        if (!missing)
            continue;
        // Starting as failed makes a "No" answer act like a failed creation: the box is shown and
        // nothing is written.
        Status created = Status::fail(QString());
        if (m_prompts.message(ServisSettings::otazkaSlozky(m_state.config, QLatin1String(key), *missing),
                              Prompts::Buttons::YesNo, Prompts::Icon::Question) == Prompts::Answer::Yes) {
            created = TextFiles::createFolder(*missing);
            if (!created)
                m_prompts.error(created.message());
        }
        if (!created) {
            showBox(box);
            return false;
        }
    }
    // Folders created above are not removed when the write fails.
    if (Status st = ServisSettings::uloz(m_state.config, changes); !st) {
        // Nothing was written: the window stays with what the operator typed, to try again or to leave.
        m_prompts.error(st.message());
        return false;
    }
    // Set only when something was written, so Form_Unload announces a restart only in that case.
    if (!changes.isEmpty())
        m_ulozeno = true;
    return true;
}

void frmServis::btnUloz_Click() {
    if (!save())
        return;
    // Tells mayLeave not to ask again about changes that were just saved.
    m_odejit = true;
    close();
}

void frmServis::keyPressEvent(QKeyEvent* event) {
    // QDialog's own Escape handling would reject without a close event, skipping mayLeave; routing
    // it through close() brings it to the same question.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmServis::btnVen_Click() {
    close();
}

bool frmServis::mayLeave() {
    // m_odejit lets a close go through without another question once a save has succeeded or
    // leaving has already been granted.
    if (m_odejit || !changed())
        return true;
    // Leaving after a change asks first whether to save it: Ne leaves without saving, Storno stays.
    switch (m_prompts.message(ServisSettings::otazkaZmen(m_state.config), Prompts::Buttons::YesNoCancel,
                              Prompts::Icon::Question)) {
    case Prompts::Answer::Yes:
        // A failed save returns false, so the window stays open.
        return save();
    case Prompts::Answer::No:
        return true;
    default:
        return false;
    }
}

void frmServis::btnScanOn_Click() {
    // On failure the host's reader error is appended to the common "cannot do" text.
    if (m_host.PrepniSkener(true))
        m_prompts.info(m_state.config.DejText(kSection, QStringLiteral("SkenZapnut")));
    else
        m_prompts.error(m_state.config.DejText(kSection, QStringLiteral("PrikazNelze")) + u'\n' + m_host.chybaCtecky());
}

void frmServis::btnScanOFF_Click() {
    if (m_host.PrepniSkener(false))
        m_prompts.info(m_state.config.DejText(kSection, QStringLiteral("SkenVypnut")));
    else
        m_prompts.error(m_state.config.DejText(kSection, QStringLiteral("PrikazNelze")) + u'\n' + m_host.chybaCtecky());
}

void frmServis::btnUlozNast_Click() {
    if (Status st = m_host.ulozKonfiguraciCtecky(); !st) {
        m_prompts.error(m_state.config.DejText(kSection, QStringLiteral("PrikazNelze")) + u'\n' + st.message());
        return;
    }
    m_prompts.info(m_state.config.DejText(kSection, QStringLiteral("ZapisKonfigSkeneru")));
}

void frmServis::btnOMenu_Click() {
    // The error_code overload reports a failure through ec and yields an empty path instead of
    // throwing.
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (const std::optional<HlaseniMenuCtecky> h = otevriMenuCtecky(m_shell, here))
        m_prompts.message(h->text, Prompts::Buttons::Ok, h->icon);
}

void frmServis::done(int result) {
    // done() can end the dialog without a close event, so Form_Unload is called here too; its
    // m_unloaded guard makes the repeated call from the closeEvent path a no-op.
    Form_Unload();
    QDialog::done(result);
}

void frmServis::closeEvent(QCloseEvent* event) {
    // "Zavři", Escape and the close box all leave here, and all ask alike about what was changed.
    if (!mayLeave()) {
        event->ignore();
        return;
    }
    m_odejit = true;
    Form_Unload();
    QDialog::closeEvent(event);
}

void frmServis::Form_Unload() {
    if (m_unloaded)
        return;
    m_unloaded = true;
    // NactiTlacitko loads button n's name into gMaskaNazev; quick-menu entries are offset by two,
    // so button 1 labels entry 3.
    for (quint8 n = 1; n <= 4; ++n) {
        if (NactiTlacitko(m_state, n))
            m_host.setPopisekRychleNabidky(n + 2, m_state.gMaskaNazev);
    }
    m_host.PopisPortu();
    // Only a save that changed the file has anything for the next start to take up.
    if (m_ulozeno)
        m_prompts.info(m_state.config.DejText(kSection, QStringLiteral("ProvedNoveSpust")));
}

} // namespace trv
