/*
 * Dialog that saves and/or prints the list built by As400Duplicates from the hits it is given.
 * applyRule keeps the name box and OK in step with the two checkboxes and the typed name. OK
 * builds the lines once, then writes them to "<name>.txt" in the data directory, guarded against
 * overwriting the running receipt's file, and prints them in Courier New. The dialog is accepted
 * only if a file was written or the print finished; otherwise it stays open. Cancel rejects.
 */
#include "closing/ui/frmTiskUloz.h"

#include "closing/As400Duplicates.h"
#include "closing/PrintJob.h"
#include "closing/ui/ClosingWidgets.h"
#include "core/AppState.h"
#include "core/ReceiptFileGuard.h"
#include "platform/Printer.h"
#include "platform/Prompts.h"
#include "platform/TextFiles.h"
#include "platform/ui/DefaultButton.h"
#include "platform/ui/TextBoxes.h"
#include "ui_frmTiskUloz.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace trv {

namespace {
// The settings section for the captions and messages read through text().
const QString kSection = QStringLiteral("frmTiskUloz");
}

frmTiskUloz::frmTiskUloz(AppState& state, Prompts& prompts, Printer& printer, QStringList hits, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::frmTiskUloz>()), m_state(state), m_prompts(prompts),
      m_printer(printer), m_hits(std::move(hits)) {
    m_ui->setupUi(this);
    takeWholeTexts(this);
    const QString caption = closingui::languageText(m_state.config, kSection, QStringLiteral("Caption"));
    if (!caption.trimmed().isEmpty())
        setWindowTitle(caption);
    for (QWidget* control :
         std::initializer_list<QWidget*>{m_ui->chkS, m_ui->chkT, m_ui->btnOK, m_ui->btnVen, m_ui->Frame1})
        closingui::setCaption(control, m_state.config, kSection);
    // Shows the directory the file will be written to, after a language prefix.
    m_ui->lblCesta->setText(text("DoAdr") + TextFiles::toQString(m_state.gDatovyAdresar));
    connect(m_ui->chkS, &QCheckBox::toggled, this, &frmTiskUloz::applyRule);
    connect(m_ui->chkT, &QCheckBox::toggled, this, &frmTiskUloz::applyRule);
    connect(m_ui->txtNazevS, &QLineEdit::textChanged, this, &frmTiskUloz::applyRule);
    connect(m_ui->btnOK, &QPushButton::clicked, this, &frmTiskUloz::btnOK_Click);
    connect(m_ui->btnVen, &QPushButton::clicked, this, &QDialog::reject);
    // OK stays off until there is something to do: Enter then does nothing, as no default is left to press.
    DefaultButton::follow({m_ui->btnOK});
    // Run once here so the controls start in the state the checkboxes give.
    applyRule();
}

frmTiskUloz::~frmTiskUloz() = default;

QString frmTiskUloz::text(const char* key) const {
    return m_state.config.DejText(kSection, QString::fromLatin1(key));
}

void frmTiskUloz::applyRule() {
    const bool save = m_ui->chkS->isChecked();
    const bool print = m_ui->chkT->isChecked();
    const bool named = !m_ui->txtNazevS->text().isEmpty();
    m_ui->txtNazevS->setReadOnly(!save);
    m_ui->txtNazevS->setEnabled(save);
    // With Save checked, OK needs a name, whatever Print says; otherwise OK follows Print. Both
    // unchecked, or Save with an empty name, leaves OK off.
    m_ui->btnOK->setEnabled(save ? named : print);
}

void frmTiskUloz::btnOK_Click() {
    // The same lines feed both the file and the printer.
    const QStringList lines = As400Duplicates::vystup(text("zobrDuplicit"), m_hits);
    bool written = false;
    if (m_ui->chkS->isChecked()) {
        const QString name = m_ui->txtNazevS->text();
        // An invalid name stops everything, printing included, before any path is built.
        if (const QString why = As400Duplicates::chybaNazvu(name); !why.isEmpty()) {
            m_prompts.error(text("DosloKChybe") + QStringLiteral("\r\n") + why, QStringLiteral("Chyba"));
            return;
        }
        const auto file = m_state.gDatovyAdresar / (name + QStringLiteral(".txt")).toStdU16String();
        // A typed name may be that of the running receipt's file (the receipt being closed): never replaced here.
        const ReceiptFileGuard receipts(m_state);
        if (const QString why = receipts.refusal(ReceiptFileGuard::Writer::DuplicateOutput, {file}); !why.isEmpty()) {
            m_prompts.error(text("DosloKChybe") + QStringLiteral("\r\n") + why, QStringLiteral("Chyba"));
            return;
        }
        bool save = true;
        // Declining the overwrite skips only the file: printing still runs, but written stays
        // false for the file.
        if (TextFiles::exists(file))
            save = m_prompts.askYesNo(receipts.question(file, QStringLiteral("Zadaný soubor již existuje. Přepsat ?")));
        if (save) {
            // The write runs inside the guard's endingUnsaved call. A failed write shows the error
            // and leaves the dialog open without printing.
            if (Status s = receipts.endingUnsaved(file, [&] { return TextFiles::writeLines(file, lines); }); !s.ok()) {
                m_prompts.error(text("DosloKChybe") + QStringLiteral("\r\n") + s.message(), QStringLiteral("Chyba"));
                return;
            }
            written = true;
        }
    }
    if (m_ui->chkT->isChecked()) {
        m_printer.setFontName(QStringLiteral("Courier New"));
        for (const QString& line : lines)
            m_printer.print(line);
        // Only a print that finishes counts as written; a failed one leaves the dialog open unless
        // a file was saved.
        if (dokonciTisk(m_printer, 1, m_state.config, m_prompts, kSection))
            written = true;
    }
    if (written)
        accept();
}

} // namespace trv
