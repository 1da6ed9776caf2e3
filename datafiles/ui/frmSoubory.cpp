/*
 * Browses the data folder's files: it lists them, finds or filters them by text, date or SM, and
 * opens, saves under a new name, deletes, prints or changes the SM of the chosen one. Form_Load
 * has to run before the dialog is shown; it loads the list and the captions, and returns false
 * when the folder cannot be read. Each search key is held in a SearchKey record (its box, find,
 * find-next and filter controls), so finding, filtering and enabling go through shared methods. A
 * file counts as chosen only when its entry is selected, and after every operation reRead reloads
 * the folder and chooses the file again by name.
 */
#include "datafiles/ui/frmSoubory.h"

#include "core/AppState.h"
#include "core/SettingsLoader.h"
#include "datafiles/DataFileOps.h"
#include "datafiles/DataFilePrint.h"
#include "datafiles/ui/ErrorMessage.h"
#include "datafiles/ui/frmSouboryOt.h"
#include "datafiles/ui/frmUlozJako.h"
#include "platform/Clock.h"
#include "platform/Conventions.h"
#include "platform/FolderListing.h"
#include "platform/Printer.h"
#include "platform/Prompts.h"
#include "platform/TextFiles.h"
#include "platform/ui/TextBoxes.h"
#include "ui_frmSoubory.h"

#include <QApplication>
#include <QGroupBox>
#include <QListView>
#include <QStringListModel>

namespace trv {

namespace {

// Every caption and message of this dialog is looked up under this configuration section.
const QString kSection = QStringLiteral("frmSoubory");

// The row of the entry the operator chose in a list (a click, an arrow key, a search or filter walk); none until
// then. A list takes its first entry as its current one when it gets the focus, without choosing it: that entry
// is no choice, and the list is left with no current entry, so that the first arrow key chooses the first entry.
std::optional<int> chosenRow(const QListView* list) {
    // Only the first selected row counts; a list with a current entry but no selection has no
    // chosen entry.
    const QModelIndexList rows = list->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return std::nullopt;
    return rows.front().row();
}

void keepUnchosenUntilChosen(QListView* list) {
    QItemSelectionModel* selection = list->selectionModel();
    // When the current entry moves while nothing is selected (as when the list takes the focus),
    // it is cleared again; the isValid check stops this from running again on the currentChanged
    // that the clearing itself emits.
    QObject::connect(selection, &QItemSelectionModel::currentChanged, list, [selection](const QModelIndex& current) {
        if (current.isValid() && !selection->hasSelection())
            selection->clearCurrentIndex();
    });
}

// The hourglass over the browser while a file is read; restored on every way out.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    // Copying is disabled, so each set cursor is restored exactly once.
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace

frmSoubory::frmSoubory(const Services& services, QWidget* parent)
    : QDialog(parent), m_state(services.state), m_prompts(services.prompts), m_clock(services.clock),
      m_printer(services.printer), m_reader(services.reader), m_printFontName(services.printFontName),
      m_receipts(services.state),
      m_ui(std::make_unique<Ui::frmSoubory>()) {
    m_ui->setupUi(this);
    takeWholeTexts(this);
    // Both models are children of the dialog and are freed with it.
    m_files = new QStringListModel(this);
    m_files->setObjectName(QStringLiteral("flbSouborModel"));
    m_filter = new QStringListModel(this);
    m_filter->setObjectName(QStringLiteral("lstFilterModel"));
    m_ui->flbSoubor->setModel(m_files);
    m_ui->lstFilter->setModel(m_filter);
    // The filter list stays hidden until a filter box is checked; filtr then shows it in place of
    // the file list.
    m_ui->lstFilter->setVisible(false);
    // No button of the browser is pressed by Enter: deleting or renaming a file is always a deliberate click.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }

    // Each record binds one key of DataFileList to its own box and controls, so najdi, najdiDal,
    // filtr and keyTextChanged work for any of the three keys.
    m_text = {DataFileList::Key::Text, m_ui->txtHled, m_ui->btnNajdiText, m_ui->btnNajdiDalText, m_ui->chkFilterText};
    m_datum = {DataFileList::Key::Datum, m_ui->txtDatum, m_ui->btnNajdiDatum, m_ui->btnNajdiDalDatum,
               m_ui->chkFilterDatum};
    m_sm = {DataFileList::Key::Sm, m_ui->txtSM, m_ui->btnNajdiSM, m_ui->btnNajdiDalSM, m_ui->chkFilterSM};

    // A file is chosen by selecting its entry, never by the list's current entry alone.
    keepUnchosenUntilChosen(m_ui->flbSoubor);
    keepUnchosenUntilChosen(m_ui->lstFilter);
    // Changes to the selection, not clicks, drive the path box and the buttons, so a choice made
    // with the keyboard or by a search updates them too.
    connect(m_ui->flbSoubor->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmSoubory::flbSoubor_Click);
    connect(m_ui->lstFilter->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &frmSoubory::lstFilter_Click);
    connect(m_ui->btnOtevri, &QPushButton::clicked, this, &frmSoubory::btnOtevri_Click);
    connect(m_ui->btnSmaz, &QPushButton::clicked, this, &frmSoubory::btnSmaz_Click);
    connect(m_ui->btnUlozJako, &QPushButton::clicked, this, &frmSoubory::btnUlozJako_Click);
    connect(m_ui->btnTisk, &QPushButton::clicked, this, &frmSoubory::btnTisk_Click);
    connect(m_ui->btnTiskSouc, &QPushButton::clicked, this, &frmSoubory::btnTiskSouc_Click);
    connect(m_ui->btnZamenSM, &QPushButton::clicked, this, &frmSoubory::btnZamenSM_Click);
    connect(m_ui->btnZavri, &QPushButton::clicked, this, &frmSoubory::btnZavri_Click);
    connect(m_ui->btnNajdiText, &QPushButton::clicked, this, &frmSoubory::btnNajdiText_Click);
    connect(m_ui->btnNajdiDatum, &QPushButton::clicked, this, &frmSoubory::btnNajdiDatum_Click);
    connect(m_ui->btnNajdiSM, &QPushButton::clicked, this, &frmSoubory::btnNajdiSM_Click);
    connect(m_ui->btnNajdiDalText, &QPushButton::clicked, this, &frmSoubory::btnNajdiDalText_Click);
    connect(m_ui->btnNajdiDalDatum, &QPushButton::clicked, this, &frmSoubory::btnNajdiDalDatum_Click);
    connect(m_ui->btnNajdiDalSM, &QPushButton::clicked, this, &frmSoubory::btnNajdiDalSM_Click);
    connect(m_ui->chkFilterText, &QCheckBox::clicked, this, &frmSoubory::chkFilterText_Click);
    connect(m_ui->chkFilterDatum, &QCheckBox::clicked, this, &frmSoubory::chkFilterDatum_Click);
    connect(m_ui->chkFilterSM, &QCheckBox::clicked, this, &frmSoubory::chkFilterSM_Click);
    connect(m_ui->txtHled, &QLineEdit::textChanged, this, &frmSoubory::txtHled_Change);
    connect(m_ui->txtHled, &QLineEdit::returnPressed, this, &frmSoubory::txtHled_KeyPress);
    connect(m_ui->txtDatum, &QLineEdit::textChanged, this, &frmSoubory::txtDatum_Change);
    connect(m_ui->txtSM, &QLineEdit::textChanged, this, &frmSoubory::txtSM_Change);
}

frmSoubory::~frmSoubory() = default;

QString frmSoubory::text(const char* key) const {
    return m_state.config.DejText(kSection, QString::fromLatin1(key));
}

QString frmSoubory::errorText(const char* key, const Error& error, const QString& descr) const {
    return errorMessage(text(key), error, descr);
}

bool frmSoubory::Form_Load() {
    auto folder = DejCestuDat(m_state.config);
    // A failure to find the folder is carried in the same Result as a failure to list it, so both
    // reach the operator through one message.
    Result<DataFileList> list = folder.ok() ? DataFileList::load(folder.value()) : Result<DataFileList>(folder.error());
    if (!list.ok()) {
        // Headed as what the operator opened (the data folder), not as the receipt start's failure.
        m_prompts.error(text("ChybaSlozkaDat") + QStringLiteral("\r\n") + list.message());
        return false;
    }
    // The folder and the list are stored only after a successful load.
    m_folder = folder.value();
    m_list = std::move(list).value();
    m_files->setStringList(m_list.names());
    m_ui->txtCesta->setText(TextFiles::toQString(m_folder));

    setWindowTitle(text("Caption"));
    // These group boxes are looked up by their object names, which also serve as their text keys.
    for (const char* name : {"Frame1", "fraHled", "Frame2"})
        findChild<QGroupBox*>(QString::fromLatin1(name))->setTitle(text(name));
    m_ui->btnOtevri->setText(text("btnOtevri"));
    m_ui->btnSmaz->setText(text("btnSmaz"));
    m_ui->btnUlozJako->setText(text("btnUlozJako"));
    m_ui->btnTisk->setText(text("btnTisk"));
    m_ui->btnTiskSouc->setText(text("btnTiskSouc"));
    m_ui->chkCele->setText(text("chkCele"));
    m_ui->btnZavri->setText(text("btnZavri"));
    // All three keys use the same captions for their find, find-next and filter controls.
    for (const SearchKey* k : {&m_text, &m_datum, &m_sm}) {
        k->najdi->setText(text("btnHled"));
        k->najdiDal->setText(text("btnHlDal"));
        k->filtr->setText(text("btnFilter"));
    }
    m_ui->Label2->setText(text("lblText"));
    m_ui->Label1->setText(text("lblDatum"));
    m_ui->Label3->setText(text("lblStredisko"));
    m_ui->Label4->setText(text("label4"));
    m_ui->btnZamenSM->setText(text("btnZamenSM"));
    return true;
}

// --- The lists

std::optional<qsizetype> frmSoubory::selectedIndex() const {
    // A row of flbSoubor is an index into m_list, because m_files is filled from m_list.names()
    // every time the list is loaded.
    if (const auto row = chosenRow(m_ui->flbSoubor))
        return *row;
    return std::nullopt;
}

QString frmSoubory::selectedName() const {
    const auto i = selectedIndex();
    return i ? m_list.names().at(*i) : QString();
}

QString frmSoubory::filterSelectedName() const {
    const auto row = chosenRow(m_ui->lstFilter);
    // A filter row is read from the filter model itself, because its rows do not line up with
    // m_list.
    return row ? m_filter->index(*row).data().toString() : QString();
}

void frmSoubory::select(qsizetype index) {
    const QModelIndex i = m_files->index(int(index));
    m_ui->flbSoubor->setCurrentIndex(i);
    m_ui->flbSoubor->scrollTo(i);
}

void frmSoubory::setFileButtons(bool enabled) {
    m_ui->btnOtevri->setEnabled(enabled);
    m_ui->btnUlozJako->setEnabled(enabled);
    m_ui->btnSmaz->setEnabled(enabled);
    m_ui->btnTisk->setEnabled(enabled);
    // btnZamenSM is not part of this group: a choice in either list enables it, and it is never
    // disabled here.
    m_ui->btnTiskSouc->setEnabled(enabled);
}

void frmSoubory::flbSoubor_Click() {
    const auto i = selectedIndex();
    // With no choice the path box falls back to the folder and the file buttons are switched off.
    if (!i) {
        m_ui->txtCesta->setText(TextFiles::toQString(m_folder));
        setFileButtons(false);
        return;
    }
    m_ui->txtCesta->setText(TextFiles::toQString(m_list.path(*i)));
    setFileButtons(true);
    m_ui->btnZamenSM->setEnabled(true);
}

void frmSoubory::lstFilter_Click() {
    // This only enables the button; clearing the filter selection leaves it as it was.
    if (chosenRow(m_ui->lstFilter))
        m_ui->btnZamenSM->setEnabled(true);
}

void frmSoubory::reRead(const QString& selectName) {
    auto list = DataFileList::load(m_folder);
    // When the reload fails, the old list stays on screen and the error is only reported.
    if (!list.ok()) {
        m_prompts.error(list.message());
        return;
    }
    m_list = std::move(list).value();
    m_files->setStringList(m_list.names());
    // For example, after the file "x" has been edited and still exists, it is chosen again; when
    // it is gone or no name was given, flbSoubor_Click resets the path box and buttons as if
    // nothing were chosen.
    if (const auto i = selectName.isEmpty() ? std::nullopt : m_list.indexOf(selectName))
        select(*i);
    else
        flbSoubor_Click();
}

// --- Finding and filtering

void frmSoubory::txtHled_KeyPress() {
    // Enter acts as the find button only while that button is enabled, which means the box is not
    // empty.
    if (m_ui->btnNajdiText->isEnabled())
        btnNajdiText_Click();
}

DataFileList::Query frmSoubory::query(const SearchKey& k) const {
    // The chkCele state applies only to the text key; date and SM queries ignore the check box.
    return DataFileList::Query{k.key, k.box->text(), k.key == DataFileList::Key::Text && m_ui->chkCele->isChecked()};
}

void frmSoubory::najdi(const SearchKey& k) {
    const auto found = m_list.find(query(k));
    if (!found) {
        // The walk went through the whole list and stopped on its last entry.
        if (m_list.count() > 0)
            select(m_list.count() - 1);
        m_prompts.message(text("HledTextNenal"));
        return;
    }
    select(*found);
    // Find-next becomes available only after a find has hit.
    k.najdiDal->setEnabled(true);
}

void frmSoubory::najdiDal(const SearchKey& k) {
    const qsizetype count = m_list.count();
    const auto current = selectedIndex();
    if (count == 0) {
        m_prompts.message(text("HledTextNenal"));
        return;
    }
    // With no choice c is -1, so the walk starts from entry 0.
    const qsizetype c = current.value_or(-1);
    // From the entry after the selected one; after the last entry the whole list again from the top.
    const qsizetype from = c == count - 1 ? 0 : c + 1;
    if (const auto found = m_list.find(query(k), from)) {
        select(*found);
        return;
    }
    // When nothing is found, the earlier choice, if there was one, is chosen again before the
    // message appears.
    if (current)
        select(c);
    m_prompts.message(text("HledTextNenal"));
}

void frmSoubory::filtr(const SearchKey& k) {
    // The filter results are emptied on both paths, so unchecking the filter leaves no old results
    // behind.
    m_filter->setStringList({});
    if (k.filtr->isChecked()) {
        m_filter->setStringList(m_list.filter(query(k)));
        // The filter walk passes every entry of the file list; it ends on the last one.
        if (m_list.count() > 0)
            select(m_list.count() - 1);
        m_ui->lstFilter->setVisible(true);
        // While a key filters, its find and find-next are off; unchecking turns them back on only
        // when its box still holds text.
        k.najdi->setEnabled(false);
        k.najdiDal->setEnabled(false);
        m_ui->flbSoubor->setVisible(false);
    } else {
        m_ui->lstFilter->setVisible(false);
        m_ui->flbSoubor->setVisible(true);
        if (!k.box->text().isEmpty()) {
            k.najdi->setEnabled(true);
            k.najdiDal->setEnabled(true);
        }
    }
}

void frmSoubory::keyTextChanged(const SearchKey& k) {
    const bool any = !k.box->text().isEmpty();
    k.najdi->setEnabled(any);
    k.filtr->setEnabled(any);
    // Emptying the box also unchecks the filter and runs filtr, so the full file list comes back.
    if (!any) {
        k.najdiDal->setEnabled(false);
        k.filtr->setChecked(false);
        filtr(k);
    }
}

void frmSoubory::txtHled_Change() {
    // The text search takes numbers only: the names are dates and numbers.
    if (!m_ui->txtHled->text().isEmpty() && !toNumber(m_ui->txtHled->text())) {
        m_ui->txtHled->clear(); // runs this handler again for the empty box
        return;
    }
    // The chkCele box is usable only while there is text to search for.
    m_ui->chkCele->setEnabled(!m_ui->txtHled->text().isEmpty());
    keyTextChanged(m_text);
}

// --- The file operations

void frmSoubory::btnOtevri_Click() {
    const auto i = selectedIndex();
    if (!i)
        return;
    const QString name = m_list.names().at(*i);
    // The editor runs modally; if its Form_Load fails it is not shown, but the list is still
    // reloaded.
    frmSouboryOt editor(m_state, m_prompts, m_list.path(*i), this);
    if (editor.Form_Load())
        editor.exec();
    // The list is reloaded by name, so the edited file is chosen again if it still exists.
    reRead(name);
}

void frmSoubory::btnUlozJako_Click() {
    const auto i = selectedIndex();
    if (!i)
        return;
    const QString name = m_list.names().at(*i);
    frmUlozJako dialog(m_state, m_prompts, m_list.path(*i), m_folder, this);
    dialog.exec();
    // The list is reloaded after the dialog whatever it did, keeping the source file chosen.
    reRead(name);
}

void frmSoubory::btnSmaz_Click() {
    const auto i = selectedIndex();
    if (!i)
        return;
    const QString name = m_list.names().at(*i);
    const std::filesystem::path file = m_list.path(*i);
    // An empty reason means the deletion is allowed; otherwise the reason is shown and nothing is
    // deleted.
    if (const QString why = DataFileOps::odmitnutiSmazani(file, m_receipts); !why.isEmpty()) {
        m_prompts.error(why);
        return;
    }
    if (!m_prompts.askYesNo(m_receipts.question(file, text("Smazat") + name + QStringLiteral("' ?"))))
        return;
    const auto deleted = DataFileOps::smaz(file, m_receipts);
    if (!deleted.ok()) {
        m_prompts.message(errorText("ChybaBehMaz", deleted.error(), QStringLiteral(", descr: ")));
        // After a failed deletion the list is reloaded with the same name, so the file stays
        // chosen if it is still there.
        reRead(name);
        return;
    }
    if (!deleted.value().note.isEmpty())
        m_prompts.message(deleted.value().note);
    // The buttons and path box are reset here as well, so they are cleared even when reRead fails
    // and keeps the old list.
    reRead({});
    setFileButtons(false);
    m_ui->txtCesta->setText(TextFiles::toQString(m_folder));
}

void frmSoubory::btnZamenSM_Click() {
    // The visible list decides where the name comes from; isHidden tests only this list's own
    // hidden state.
    const bool fromFilter = !m_ui->lstFilter->isHidden();
    const QString name = fromFilter ? filterSelectedName() : selectedName();
    const QString sm = m_ui->txtZmenaSM->text();
    // Neither list has a chosen entry.
    if (name.isEmpty()) {
        m_prompts.error(text("ChybaZmenaSM") + QStringLiteral("\r\n") + QStringLiteral("Není vybrán žádný soubor."));
        return;
    }
    // The same separator from the configuration is passed to both the check and the change.
    const QString separator = DejOddelovacExportu(m_state.config);
    if (const QString why = DataFileOps::odmitnutiZmenySM(m_folder, name, sm, separator, m_receipts); !why.isEmpty()) {
        m_prompts.error(text("ChybaZmenaSM") + QStringLiteral("\r\n") + why);
        return;
    }
    if (!m_prompts.askYesNo(text("zmenitStredisko") + QStringLiteral(" ") + sm + QStringLiteral("?")))
        return;
    const auto renamed =
        DataFileOps::zmenSM(m_folder, name, sm, separator, DataFileOps::smField(m_state.sw), m_receipts);
    if (!renamed.ok()) {
        m_prompts.error(text("ChybaZmenaSM") + QStringLiteral("\r\n") + renamed.message());
        return;
    }
    // In filter mode the changed file's entry is taken out of the filter results instead of
    // running the filter again.
    if (fromFilter) {
        if (const auto row = chosenRow(m_ui->lstFilter))
            m_filter->removeRows(*row, 1);
    }
    // In filter mode the choice in the main list is kept by name; otherwise the file is chosen
    // again under the name taken from its new path.
    reRead(fromFilter ? selectedName() : FolderListing::nameOf(renamed.value().file));
    const QString& note = renamed.value().note;
    m_prompts.message(text("stredikoZmeneno") + (note.isEmpty() ? QString() : QStringLiteral("\r\n") + note));
}

void frmSoubory::btnZavri_Click() {
    close();
}

// --- Prints

void frmSoubory::btnTisk_Click() {
    const auto i = selectedIndex();
    if (!i)
        return;
    const auto lines = DataFilePrint::nactiKTisku(m_list.path(*i));
    if (!lines.ok()) {
        // A failure to read the file is reported under the read-for-print caption, and nothing is
        // printed.
        m_prompts.error(errorText("ChybaNacTisk", lines.error(), QStringLiteral(", popis: ")));
        return;
    }
    DataFilePrint::tiskniText(m_printer, lines.value());
    finishPrint(false);
}

void frmSoubory::btnTiskSouc_Click() {
    const auto i = selectedIndex();
    if (!i)
        return;
    // BusyCursor lives inside the lambda, so the cursor is restored before any error box or print
    // output, even if spocti throws.
    Result<std::vector<DataFilePrint::SouhrnTypu>> summary = [&] {
        BusyCursor busy;
        return DataFilePrint::spocti(m_state, m_prompts, m_clock, m_reader, m_list.path(*i));
    }();
    if (!summary.ok()) {
        m_prompts.error(errorText("ChybaNacTisk", summary.error(), QStringLiteral(", popis: ")));
        return;
    }
    DataFilePrint::Hlavicka heading;
    heading.fontName = m_printFontName;
    // The logo is optional and is found in the program folder regardless of case; without it the
    // heading has no picture.
    if (const auto logo = TextFiles::findCaseInsensitive(m_state.programFolder, QStringLiteral("Doreviz.bmp")))
        heading.obrazek = *logo;
    heading.firma = m_state.gFirmaHlavicka;
    heading.cas = m_clock.now();
    DataFilePrint::tiskniSouhrn(m_printer, m_state.config, summary.value(), heading);
    finishPrint(true);
}

void frmSoubory::finishPrint(bool summary) {
    // endDoc finishes the document for both kinds of print, so both report through the same path.
    const auto outcome = m_printer.endDoc();
    if (!outcome.ok()) {
        m_prompts.error(errorText("ChybaTisk", outcome.error(), QStringLiteral(", popis: ")));
        return;
    }
    // A print to a PDF file reports where the file went and skips the printed message.
    if (!outcome.value().pdfFile.empty()) {
        m_prompts.info(text("TiskDoSouboru") + TextFiles::toQString(outcome.value().pdfFile));
        return;
    }
    // The printed message appears only for the summary, and only when the document was actually
    // sent.
    if (summary && outcome.value().sent)
        m_prompts.info(text("ProbTisk"));
}

} // namespace trv
