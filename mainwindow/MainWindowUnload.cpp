#include "mainwindow/MainWindowUnload.h"

#include "core/AppState.h"
#include "core/Booking.h"
#include "core/DocumentNumbering.h"
#include "core/ErrorText.h"
#include "core/WorkingIndicator.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/MainWindowView.h"
#include "mainwindow/ReceiptControl.h"
#include "mainwindow/ReceiptWindows.h"
#include "platform/Conventions.h"
#include "platform/Prompts.h"
#include "platform/SerialPort.h"

#include <cmath>

namespace trv {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// The document number is remembered only for receipt files whose name, up to the first ".", is a number.
bool numericName(const QString& fileName) {
    const QString base = fileName.section(QLatin1Char('.'), 0, 0);
    return !base.isEmpty() && toNumber(base).has_value();
}

} // namespace

MainWindowUnload::Result MainWindowUnload::Form_Unload() {
    AppState& state = m_logic.state();
    ReceiptControl& control = m_logic.control();
    // The receipt's own state, also for a receipt whose reader was lost: the steps below open and close the port
    // for the reader's default type. A running receipt is kept by the mode it started with, whatever the settings
    // say now. Whether one runs is the journal's answer, as for every other window, and what it holds is its codes:
    // the display box may show the codes of a receipt that has ended, or a line that booked nothing. A running
    // receipt that holds no code has nothing to hand over; it ends as a new start ends it.
    const bool receiptRan = control.receiptRuns();
    const bool unfinished = receiptRan && control.holdsCodes();
    const Receipt& receipt = m_logic.prijem();
    const KonecPrijmu konec = receiptRan ? receipt.konec : konecPodleRezimu(state.gMode);
    const bool stdMode = konec == KonecPrijmu::Std;
    const bool autMode = konec == KonecPrijmu::Aut;
    const ReceiptControl::Before before = control.remember();

    std::optional<int> packageAnswer;
    if (stdMode && unfinished) {
        packageAnswer = control.askPackage();
        if (packageAnswer == 0)
            return Result::Cancelled;
    }

    sendDefaultType();

    if (autMode) {
        m_logic.portSetup().NastavPrijem(false);
        m_logic.view().hideDisplayBox();
        // Barcode.txt is this mode's whole result: the codes the receipt booked, never what the receipt box shows
        // (a line the reader began, one it refused, a line a scanned or typed code went into are no codes of it).
        // Read in packages, that is its open package, as every package saved or dropped left it.
        if (receiptRan && !receipt.soubor.empty() && state.gColStrav) {
            m_logic.working().show(kWorkingText);
            if (state.gAutoDupl == QLatin1String("True") && !receipt.vBalicich())
                Booking(state, *state.gColStrav, m_logic.prompts(), m_logic.readerStop()).VyhodDupl();
            const Status saved = m_logic.journal().prepis(*state.gColStrav);
            m_logic.working().hide();
            if (!saved)
                reportSaveError(saved.message(), saved.error().number);
        }
        m_logic.journal().end();
        return Result::Closed;
    }

    if (stdMode) {
        if (receiptRan && !receipt.safeBag() && numericName(receipt.gDatovySoubor())) {
            if (const Status remembered = UlozPosledniSoubor(state, receipt.druh, receipt.gDatovySoubor());
                !remembered)
                reportSaveError(remembered.message(), remembered.error().number);
        }
        m_logic.portSetup().NastavPrijem(false);
        // Handed over as its end hands it over: its open package to the package dialog, any other receipt to the
        // closing window, where the operator saves it or discards it.
        if (unfinished) {
            if (receipt.vBalicich()) {
                if (packageAnswer == 2) {
                    control.dropPackage();
                } else if (packageAnswer) {
                    if (const Status saved = control.savePackage(); !saved) {
                        // The codes are still in memory: better a window that stays than a package lost.
                        reportSaveError(saved.message(), saved.error().number);
                        control.carryOn(before);
                        return Result::Cancelled;
                    }
                }
            } else if (m_logic.windows().frmUkonceniPr() == false) {
                // Left without saving: "don't quit", and the receipt goes on with its codes.
                control.carryOn(before);
                return Result::Cancelled;
            }
        }
    }
    // Saved, discarded or handed to the package file: nothing is left unfinished.
    m_logic.journal().end();
    return Result::Closed;
}

void MainWindowUnload::sendDefaultType() {
    AppState& state = m_logic.state();
    int n = 1;
    if (const std::optional<QString> text =
            state.config.ctiSentinel(QStringLiteral("User"), QStringLiteral("DefaultType")))
        n = static_cast<int>(std::lround(val(*text)));
    if (!m_logic.port().isOpen())
        m_logic.portSetup().NastavPrijem(true);
    m_logic.control().optT_Click(n - 1);
    m_logic.portSetup().NastavPrijem(false);
}

void MainWindowUnload::reportSaveError(const QString& description, int number) {
    m_logic.prompts().error(
        m_logic.text(QStringLiteral("ChybaUlozSoub")) + kCrLf +
        errorNumberAndDescription(Error{number, description}, QStringLiteral("Num"), QStringLiteral("Descr.")));
}

} // namespace trv
