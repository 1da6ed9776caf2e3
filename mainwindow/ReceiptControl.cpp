#include "mainwindow/ReceiptControl.h"

#include "core/AppState.h"
#include "core/Booking.h"
#include "core/CColStrav.h"
#include "core/DocumentNumbering.h"
#include "core/ReaderControl.h"
#include "core/SettingsLoader.h"
#include "mainwindow/CodeProcessor.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/MainWindowView.h"
#include "mainwindow/PackageFile.h"
#include "mainwindow/ReceiptWindows.h"
#include "platform/Clock.h"
#include "platform/Conventions.h"
#include "platform/Prompts.h"
#include "platform/TextFiles.h"
#include "core/ReceiptRecord.h"
#include "receipt/PackageFileText.h"
#include "receipt/ReceiptStartSteps.h"

#include <QCoreApplication>

namespace trv {

namespace {

constexpr int kErrPortSection = 60002;

const QString kOpenReceiptQuestion = QStringLiteral(
    "%1 nebyl ukončen a jeho kódy nejsou uloženy (čtečka byla odpojena nebo port nešlo znovu otevřít).\r\n"
    "Ukončit ho nyní?%2 (Ne: nový příjem se nezahájí a kódy zůstanou.)");

} // namespace

ReceiptControl::ReceiptControl(MainWindowLogic& logic) : m_logic(logic) {}

bool ReceiptControl::receiptRuns() const {
    return m_logic.journal().running();
}

KonecPrijmu ReceiptControl::konec() const {
    // A running receipt ends as it started, whatever the settings say now; with none running, by the program's mode.
    return receiptRuns() ? m_logic.journal().receipt().konec : konecPodleRezimu(m_logic.state().gMode);
}

bool ReceiptControl::isStd() const {
    return konec() == KonecPrijmu::Std;
}

bool ReceiptControl::isAut() const {
    return konec() == KonecPrijmu::Aut;
}

void ReceiptControl::setManualEntry(bool on) {
    m_manualEntry = on;
    m_logic.view().setMenuEnabled(MainWindowView::MenuItem::mnuRucne, on);
}

void ReceiptControl::VymazBuf() {
    AppState& state = m_logic.state();
    if (state.gColStrav)
        Booking(state, *state.gColStrav, m_logic.prompts(), m_logic.readerStop()).VymazBuf();
}

void ReceiptControl::infoRezimSafeBag() {
    const QString value = m_logic.state().config.CtiKonfig(QStringLiteral("User"), QStringLiteral("InfoRezimSafeBag"),
                                                           QStringLiteral("1"));
    if (toInteger(value) == 1)
        m_logic.prompts().message(m_logic.text(QStringLiteral("InfoRezimSafeBag")), Prompts::Buttons::Ok,
                                  Prompts::Icon::Exclamation);
}

void ReceiptControl::NastavTlacitkaTypu() {
    AppState& state = m_logic.state();
    if (!state.gColStrav)
        return;
    // The colour is the operator's sign of where the codes go: a running receipt's own kind (one started from the
    // menu is a day-file receipt whatever mode an earlier receipt left), else the mode chosen for the next one.
    const ReceiptJournal& journal = m_logic.journal();
    const bool safeBag = receiptRuns() ? journal.receipt().rezim == PracovniRezim::SafeBag : state.gSafeBag;
    const bool dennySafeBag = receiptRuns() ? journal.receipt().rezim == PracovniRezim::DennySafeBag : state.gDennySafeBag;
    m_buttons = trv::NastavTlacitkaTypu(*state.gColStrav, m_logic.readerState(), safeBag, dennySafeBag);
    m_logic.view().showTypeButtons(m_buttons);
}

void ReceiptControl::optT_Click(int index) {
    if (index < 0 || static_cast<size_t>(index) >= m_buttons.size())
        return;
    m_logic.view().checkTypeButton(index);
    const bool trideni = receiptRuns() && m_logic.journal().receipt().gTrideni();
    const Status sent = m_logic.commands().optT_Click(index, m_buttons[static_cast<size_t>(index)].toolTip, trideni);
    if (!sent)
        m_logic.prompts().error(sent.message());
}

void ReceiptControl::PrijemDat() {
    AppState& state = m_logic.state();
    MainWindowView& view = m_logic.view();
    using Item = MainWindowView::MenuItem;

    // A receipt its lost reader left open is ended first, in the mode it was read in.
    if (!m_logic.receipt().receiving() && !endOpenReceiptFirst())
        return;
    // A receipt keeps the working mode it was started in until it ends, so the mode is chosen only when a receipt
    // is about to start: while one runs the choice is not offered.
    const bool running = m_logic.receipt().receiving();

    // A receipt taken up at the operator's word goes on as the record kept it: it is what it was, so no working
    // mode is offered for it and no dialog asks for it.
    if (!running && m_prevzit) {
        prevezmi();
        return;
    }

    if (state.sw.gF44) {
        if (!running) {
            m_logic.windows().frmSafeBag();
            if (state.gSafeBag) {
                view.setMenuVisible(Item::mnuVyc, false);
            } else {
                view.setMenuVisible(Item::mnuVyc, true);
                view.setMenuVisible(Item::mnuSoucVycObd, state.gDennySafeBag);
                view.setMenuEnabled(Item::mnuSoucVycDen, true);
            }
            NastavTlacitkaTypu();
        }
    } else if (state.gDebug) {
        m_logic.inputLog().start();
    }

    if (running) {
        m_logic.prompts().info(m_logic.text(QStringLiteral("ProgramVPrijmu")));
    } else {
        VymazBuf();
        if (state.gSafeBag) {
            // The panel turns to "receiving" only once the port is really open.
            if (const auto failure = switchOn()) {
                m_logic.receipt().setReceiving(false);
                m_logic.prompts().error(failure->description());
                return;
            }
            // Its codes go to a file of its own until the closing window writes its list.
            receiptStarted(ReceiptStartSteps::novyPrijem(
                state, Receipt::Start::SafeBag,
                ReceiptRecord::safeBagFile(state.config.programFolder(), m_logic.clock().now()), true,
                m_logic.clock().today()));
            infoRezimSafeBag();
        } else {
            if (state.gDennySafeBag)
                infoRezimSafeBag();
            m_logic.windows().frmPrijem(state.sw.gFVycetky);
        }
        NastavTlacitkaTypu();
        optT_Click(0);
    }

    if (state.gAutoPoc) {
        m_logic.counters().VynulujPocitadla();
        view.showCounterWindow();
    }
    bookWaiting();
}

void ReceiptControl::prijem_Click() {
    if (m_logic.receipt().receiving()) {
        m_logic.prompts().info(m_logic.text(QStringLiteral("ProgramVPrijmu")));
        return;
    }
    if (!endOpenReceiptFirst())
        return;
    VymazBuf();
    m_logic.windows().frmPrijem(m_logic.state().sw.gFVycetky);
    NastavTlacitkaTypu();
    optT_Click(0);
    bookWaiting();
}

void ReceiptControl::prevzitPriZahajeni(std::optional<Receipt> receipt) {
    m_prevzit = std::move(receipt);
}

void ReceiptControl::prevezmi() {
    Receipt receipt = std::move(*m_prevzit);
    m_prevzit.reset();
    VymazBuf();
    const QString file = TextFiles::toQString(receipt.soubor);
    if (const Status started = m_logic.windows().prevezmiPrijem(std::move(receipt)); !started) {
        m_logic.prompts().error(QStringLiteral("Příjem do souboru %1 nelze převzít; zůstává neuložený a ohlásí se znovu "
                                               "při příštím spuštění.\r\n")
                                    .arg(file) +
                                started.message());
        return;
    }
    NastavTlacitkaTypu();
    optT_Click(0);
    if (m_logic.state().gAutoPoc) {
        m_logic.counters().VynulujPocitadla();
        m_logic.view().showCounterWindow();
    }
    bookWaiting();
}

bool ReceiptControl::holdsCodes() const {
    const AppState& state = m_logic.state();
    return state.gColStrav && !state.gColStrav->kodyVsechTypu().isEmpty();
}

bool ReceiptControl::endOpenReceiptFirst() {
    if (!receiptRuns())
        return true;
    if (!holdsCodes()) {
        receiptEnded();
        return true;
    }
    // The reader of this receipt was lost (or its port did not reopen): its codes are still only in memory
    // and in its file, so a new start would throw them away.
    const ReceiptJournal& journal = m_logic.journal();
    const qsizetype codes = m_logic.state().gColStrav->kodyVsechTypu().size();
    // Named as the operator knows it: its day file, or the safe bag, whose list its end writes.
    const QString receipt = journal.safeBag() ? QStringLiteral("Příjem SafeBag (počet kódů: %1)").arg(codes)
                            : journal.active()
                                ? QStringLiteral("Příjem do souboru %1 (počet kódů: %2)")
                                      .arg(TextFiles::toQString(journal.file()))
                                      .arg(codes)
                                : QStringLiteral("Příjem (počet kódů: %1)").arg(codes);
    QString end;
    if (journal.safeBag())
        end = QStringLiteral(" Jeho seznam (.sfb) se zapíše.");
    else if (journal.receipt().konec == KonecPrijmu::Aut)
        // Mode AUT ends a receipt by ending the program, which writes its file.
        end = QStringLiteral(" Příjem režimu AUT se ukončí ukončením programu: kódy se zapíšou do souboru %1 a "
                             "program se zavře.")
                  .arg(TextFiles::toQString(journal.receipt().soubor));
    if (!m_logic.prompts().askYesNo(kOpenReceiptQuestion.arg(receipt, end)))
        return false;
    const bool closesTheProgram = journal.receipt().konec == KonecPrijmu::Aut;
    UkoncPrijmu();
    // Mode AUT ended it by closing the program: no new receipt starts.
    return !closesTheProgram && !receiptRuns();
}

void ReceiptControl::receiptStarted(Receipt receipt) {
    // The receipt's own codes are valued by its own document kind.
    if (m_logic.state().gColStrav)
        m_logic.state().gColStrav->setDruhDokladu(receipt.druh);
    if (const Status begun = m_logic.journal().begin(std::move(receipt)); !begun) {
        // Without its kind kept the receipt's codes would be valued plain by every later reader: it does not run.
        m_logic.portSetup().NastavPrijem(false);
        receiptEnded();
        m_logic.prompts().error(begun.message());
        return;
    }
    showReceiptFile();
    if (m_logic.journal().receipt().vBalicich())
        takeUpOpenPackage();
    setManualEntry(true);
}

void ReceiptControl::showReceiptText(const QString& fileText) {
    m_logic.rtbStrav().setText(fileText + m_logic.KodBuffer().text().toString());
}

void ReceiptControl::bookWaiting() {
    if (receiptRuns())
        m_logic.processor().ZpracujKod();
}

void ReceiptControl::takeUpOpenPackage() {
    ReceiptJournal& journal = m_logic.journal();
    OpenPackage& balik = journal.receipt().balik;
    // The package saved last, against which a code read again is refused: the last one in the package file.
    if (TextFiles::exists(balik.soubor)) {
        if (const Result<QStringList> lines = TextFiles::readLines(balik.soubor); lines.ok())
            for (const QString& code : splitPackageFile(lines.value()).lastPackage)
                balik.gColKodyPoslBaliku.append(code);
    }
    AppState& state = m_logic.state();
    if (!state.gColStrav)
        return;
    QStringList left;
    if (journal.receipt().doSouboruBaliku) {
        // The package file holds the packages saved to it and nothing else: the open package is kept in a file of
        // its own, which a package save or discard empties.
        const Result<QStringList> unsaved = unsavedPackageCodes(balik.soubor);
        if (!unsaved) {
            m_logic.prompts().error(unsaved.message());
            return;
        }
        left = unsaved.value();
        if (left.isEmpty()) {
            // Codes of the package saved last (a crash between its write and the emptying of this file) leave it.
            if (TextFiles::exists(journal.file()))
                journal.obnov(*state.gColStrav);
            return;
        }
    } else {
        // The receipt's file holds the open package: what its start booked from it (an appended file, a receipt
        // taken up) is the open package's, valued into it.
        left = state.gColStrav->kodyVsechTypu();
        Booking(state, *state.gColStrav, m_logic.prompts(), m_logic.readerStop()).VymazBuf();
        if (left.isEmpty())
            return;
    }
    const qsizetype taken = m_logic.processor().takeUpPackage(left);
    if (!journal.receipt().doSouboruBaliku)
        return;
    for (const QString& code : left)
        m_logic.rtbStrav().appendLine(code);
    m_logic.prompts().info(QStringLiteral("Příjem do souboru balíčků %1 byl přerušen dříve, než uložil otevřený "
                                          "balíček. Jeho kódy (počet: %2) ze souboru %3 pokračují v balíčku č. %4.")
                               .arg(TextFiles::toQString(balik.soubor))
                               .arg(taken)
                               .arg(TextFiles::toQString(journal.file()))
                               .arg(balik.gCisloBaliku));
}

void ReceiptControl::receiptEnded() {
    m_logic.journal().end();
    // Codes still waiting in the buffer belong to no receipt now: named to be read again, never booked into the next.
    m_logic.processor().reportUnbooked(m_logic.processor().emptyBuffer());
    // Memory holds the running receipt's codes: an ended receipt's would be valued by no receipt's kind, shown by a
    // check statement of no receipt and counted as a receipt's by whatever looks at the types.
    VymazBuf();
    if (m_logic.state().gColStrav)
        m_logic.state().gColStrav->setDruhDokladu(DocumentKind::Faktura);
    m_logic.package().notifyChanged();
    setManualEntry(false);
    // The display box and the panel show a receipt whose reader was lost as running: now it has ended.
    m_logic.receipt().setReaderLost(false);
}

ReceiptControl::Before ReceiptControl::remember() const {
    Before before;
    before.counterShown = m_logic.view().counterWindowShown();
    before.chosenType = m_logic.readerState().ZvolenyTyp;
    before.counts = m_logic.counters().counts();
    return before;
}

void ReceiptControl::carryOn(const Before& before) {
    setManualEntry(receiptRuns());
    // The chosen type's command goes to the reader again once its port is open; choosing it resets the
    // counts, which go back to what they were.
    if (receiptRuns())
        resumeReceiving();
    optT_Click(before.chosenType);
    m_logic.counters().restore(before.counts);
    if (before.counterShown)
        m_logic.view().showCounterWindow();
    if (m_logic.state().gColStrav)
        m_logic.journal().obnov(*m_logic.state().gColStrav);
}

std::optional<int> ReceiptControl::kontrolniVycetka() {
    const std::optional<int> result = m_logic.windows().frmKontrVyc();
    if (!result)
        return result;
    // The check statement may have taken codes out of memory (a deletion; NOREAD readings and repeated codes at its
    // start): the box, the receipt's file (an open package's file among them) and the package counter show what is
    // left, whoever opened it, so a kill, an Escape or a take-up after it finds what the statement showed.
    if (m_logic.state().gColStrav) {
        m_logic.rtbStrav().ObnovZobrazeni(*m_logic.state().gColStrav, m_logic.KodBuffer().text());
        m_logic.journal().obnov(*m_logic.state().gColStrav);
    }
    m_logic.package().notifyChanged();
    return result;
}

void ReceiptControl::KontrVyc() {
    const std::optional<int> result = kontrolniVycetka();
    if (!result)
        return;
    if (*result == 1) {
        QCoreApplication::processEvents();
        UkoncPrijmu();
    }
}

ReceiptControl::Outcome ReceiptControl::UkoncPrijmu() {
    AppState& state = m_logic.state();
    MainWindowView& view = m_logic.view();

    // Decided first: a package dialog closed without an answer leaves the receipt exactly as it was.
    std::optional<int> answer;
    if (isStd() && receiptRuns()) {
        answer = askPackage();
        if (answer == 0)
            return Outcome::StillRunning;
    }

    const Before before = remember();
    view.hideCounterWindow();
    optT_Click(0);
    setManualEntry(false);
    // Input.log is closed once the end has happened: an end that does not happen leaves it open.

    if (isStd()) {
        view.setBusy(true);
        if (!receiptRuns()) {
            m_logic.portSetup().NastavPrijem(false);
            view.setBusy(false);
            if (state.gDebug)
                m_logic.inputLog().end();
            m_logic.prompts().info(m_logic.text(QStringLiteral("NeprobihaPrjem")));
            return Outcome::Ended;
        }
        const Outcome outcome = handOver(answer);
        view.setBusy(false);
        if (outcome == Outcome::StillRunning) {
            carryOn(before);
            return outcome;
        }
        if (state.gDebug)
            m_logic.inputLog().end();
        if (state.gAutoPrijem) {
            view.showWindow();
            PrijemDat();
        }
        return outcome;
    }
    if (state.gDebug)
        m_logic.inputLog().end();
    if (isAut()) {
        view.closeWindow();
        return Outcome::Ended;
    }
    stopWithoutSave();
    return Outcome::Ended;
}

void ReceiptControl::stopWithoutSave() {
    // A mode that saves nothing at the end (neither STD nor AUT) stops reading: its day file, written code by code,
    // is all the receipt leaves, and nothing goes on booking once the operator ended it.
    if (!receiptRuns())
        return;
    m_logic.portSetup().NastavPrijem(false);
    receiptEnded();
}

ReceiptControl::Outcome ReceiptControl::konecpr_Click() {
    if (isStd() && receiptRuns()) {
        const std::optional<int> answer = askPackage();
        if (answer == 0)
            return Outcome::StillRunning;
        setManualEntry(false);
        const Outcome outcome = handOver(answer);
        if (outcome == Outcome::StillRunning) {
            setManualEntry(true);
            resumeReceiving();
            optT_Click(m_logic.readerState().ZvolenyTyp);
        }
        return outcome;
    }
    if (isStd()) {
        m_logic.prompts().info(QStringLiteral("Program už je v režimu, kdy neprobíhá příjem."));
        return Outcome::Ended;
    }
    setManualEntry(false);
    if (isAut()) {
        m_logic.view().closeWindow();
        return Outcome::Ended;
    }
    stopWithoutSave();
    return Outcome::Ended;
}

void ReceiptControl::Rucne() {
    if (m_manualEntry)
        m_logic.windows().frmRucne();
}

Status ReceiptControl::startReceiving(Receipt receipt) {
    AppState& state = m_logic.state();
    if (!NactiNastaveniPortu(state))
        return Error{kErrPortSection, m_logic.text(QStringLiteral("ChybaPortuSekce"))};
    if (const auto failure = switchOn())
        return Error{failure->error.number, failure->description()};

    QString text;
    if (TextFiles::exists(receipt.soubor)) {
        Result<DecodedText> read = TextFiles::readAll(receipt.soubor);
        if (!read)
            return read.error();
        text = read.value().text;
    }
    showReceiptText(text);
    receiptStarted(std::move(receipt));
    bookWaiting();
    return Status::success();
}

std::optional<ReceiptStartSteps::PortError> ReceiptControl::switchOn() {
    return ReceiptStartSteps::switchOn(m_logic.receiptPort(), m_logic.prompts(),
                                       m_logic.text(QStringLiteral("PokusNeexPort")));
}

void ReceiptControl::showReceiptFile() {
    // A receipt without a file of its own (sorting) leaves the label as it was.
    const Receipt& receipt = m_logic.journal().receipt();
    if (!receipt.soubor.empty() && !receipt.safeBag())
        m_logic.setLblSoubor(TextFiles::toQString(receipt.lblSoubor()));
    m_logic.package().notifyChanged();
}

bool ReceiptControl::packageOpen() const {
    return m_logic.journal().receipt().vBalicich() && m_logic.package().pocetKodu() > 0;
}

std::optional<int> ReceiptControl::askPackage() {
    if (!packageOpen())
        return std::nullopt;
    const bool wasReceiving = m_logic.receipt().receiving();
    if (wasReceiving)
        m_logic.portSetup().NastavPrijem(false);
    const int answer = m_logic.view().dlgNextPackage(kPackageDialogCaption, kPackageDialogOk);
    if (answer >= 1 && answer <= 3)
        return answer;
    if (wasReceiving)
        resumeReceiving();
    return 0;
}

void ReceiptControl::resumeReceiving() {
    // Without its reader until the port is open again, so that any message about a port that does not reopen
    // finds the status bar saying so already. The receipt then goes on without its reader: the operator ends
    // and saves it, or starts it again.
    m_logic.receipt().setReaderLost(true);
    const auto failure =
        ReceiptStartSteps::reopen(m_logic.receiptPort(), m_logic.text(QStringLiteral("PokusNeexPort")));
    if (failure)
        m_logic.prompts().error(failure->description());
}

ReceiptControl::Outcome ReceiptControl::handOver(std::optional<int> packageAnswer) {
    AppState& state = m_logic.state();
    m_logic.portSetup().NastavPrijem(false);
    // A document number that is not remembered would be given to the next receipt as well, under the key of the
    // receipt's own document kind. A receipt without a day file has no number; a safe-bag receipt has none either.
    const Receipt& receipt = m_logic.journal().receipt();
    if (!receipt.safeBag() && !receipt.soubor.empty())
        if (const Status remembered = UlozPosledniSoubor(state, receipt.druh, receipt.gDatovySoubor()); !remembered)
            m_logic.prompts().error(remembered.message());
    m_logic.view().setBusy(false);

    if (receipt.vBalicich()) {
        if (packageAnswer == 2) {
            dropPackage();
        } else if (packageAnswer) {
            if (const Status saved = savePackage(); !saved) {
                // The package stays in memory and the receipt goes on: the operator can end it again.
                m_logic.prompts().error(saved.message());
                return Outcome::StillRunning;
            }
        }
        receiptEnded();
        return Outcome::Ended;
    }
    // Left without saving, the receipt goes on with its codes.
    if (m_logic.windows().frmUkonceniPr() == false)
        return Outcome::StillRunning;
    receiptEnded();
    return Outcome::Ended;
}

Status ReceiptControl::savePackage() {
    return m_logic.processor().ulozBalik();
}

void ReceiptControl::dropPackage() {
    m_logic.processor().zahodBalik();
}

} // namespace trv
