/*
 * Gathers the steps that every receipt start shares. choose checks a file's name with
 * DayFileName::parse, then readLines reads the file and asks the collection whether its codes fit
 * the money range. bookStoredLines books those lines into an emptied booking buffer. switchOn
 * switches the scanner on before the port is opened, so a port failure is reported ahead of a
 * reader that did not switch. novyPrijem builds the Receipt a start hands on, and barcodeCodes
 * decides whose codes Barcode.txt holds before emptyBarcode keeps them.
 */
#include "receipt/ReceiptStartSteps.h"

#include "core/ReceiptRecord.h"

#include "core/AppState.h"
#include "core/Booking.h"
#include "core/CColStrav.h"
#include "core/CPolozka.h"
#include "core/CStrav.h"
#include "core/DayDataFiles.h"
#include "core/ReaderControl.h"
#include "core/SavedReceiptKind.h"
#include "core/SettingsLoader.h"
#include "platform/Conventions.h"
#include "platform/Prompts.h"
#include "platform/SerialSettings.h"
#include "platform/TextFiles.h"
#include "receipt/ReceiptHost.h"
#include "receipt/ReceiptPort.h"

namespace trv {

namespace {

// Every port-open failure carries this number, whether or not the port gave details.
constexpr int kErrOtevreniPortu = 60003;

// The device the port maps to and how the operator can point it elsewhere.
QString deviceOrigin(const ReceiptPort::PortFailure& failure) {
    const QString variable = QStringLiteral("TRV7300_COM%1").arg(failure.port);
    // Compares the device with the name serialDeviceName gives for the port with a default
    // EnvironmentLookup. When they differ, the text says the variable chose the device; otherwise
    // it tells how to choose another.
    const bool named = failure.device != serialDeviceName(failure.port, EnvironmentLookup{});
    const QString origin = named ? QStringLiteral("podle proměnné prostředí %1").arg(variable)
                                 : QStringLiteral("jiné zařízení lze určit proměnnou prostředí %1").arg(variable);
    return QStringLiteral("odpovídá mu zařízení %1 (%2)").arg(failure.device, origin);
}

std::optional<ReceiptStartSteps::PortError> openPort(ReceiptPort& port, const QString& fallback) {
    if (port.NastavPrijem(true))
        return std::nullopt;
    const std::optional<ReceiptPort::PortFailure> failure = port.portFailure();
    // With no failure details the port line stays empty, so description() shows the fallback text
    // alone.
    if (!failure)
        return ReceiptStartSteps::PortError{QString(), Error{kErrOtevreniPortu, fallback}};
    return ReceiptStartSteps::PortError{
        QStringLiteral("Port čtečky COM%1 nelze otevřít: %2.").arg(failure->port).arg(deviceOrigin(*failure)),
        Error{kErrOtevreniPortu, failure->error.message}};
}

} // namespace

ReceiptStartSteps::ReceiptStartSteps(AppState& state, Prompts& prompts, ReceiptHost& host)
    : m_state(state), m_prompts(prompts), m_host(host) {}

QString ReceiptStartSteps::unknownFormText(const QString& fileName) {
    return QStringLiteral("Soubor „%1“ nemá tvar názvu denního souboru (datum, středisko nebo pokladna, operátor, "
                          "pořadí): do něj nelze pokračovat v příjmu.")
        .arg(fileName);
}

QString ReceiptStartSteps::outOfRangeText(const QString& fileName, const Error& error) {
    return QStringLiteral("Do souboru „%1“ nelze pokračovat v příjmu: součet jeho kódů je příliš velký.\n").arg(fileName) +
           error.message;
}

bool ReceiptStartSteps::appendable(const QString& fileName) {
    const std::optional<DayFileName> name = DayFileName::parse(fileName);
    // A name that parses but has an empty order part is not offered for appending.
    return name && !name->poradi.isEmpty();
}

Result<QStringList> ReceiptStartSteps::appendableFiles(const std::filesystem::path& folder) {
    const auto files = DayDataFiles::list(folder);
    if (!files.ok())
        return files.error();
    QStringList offered;
    // Walks the list from its end so that the last listed name comes first.
    for (auto it = files.value().rbegin(); it != files.value().rend(); ++it) {
        const QString name = TextFiles::toQString(it->filename());
        if (appendable(name))
            offered.append(name);
    }
    return offered;
}

std::optional<ReceiptStartSteps::ChooseError>
ReceiptStartSteps::choose(const std::filesystem::path& folder, const QString& fileName, Chosen& chosen) const {
    if (!appendable(fileName))
        return ChooseError{ChooseFailure::UnknownForm, Error{0, unknownFormText(fileName)}};
    QStringList lines;
    if (auto refused = readLines(folder / TextFiles::toPath(fileName), lines))
        return refused;
    // appendable has already parsed this name, so parse yields a value here.
    chosen.name = *DayFileName::parse(fileName);
    // chosen is filled only on success; a refusal leaves it as the caller passed it.
    chosen.lines = lines;
    return std::nullopt;
}

std::optional<ReceiptStartSteps::ChooseError> ReceiptStartSteps::readLines(const std::filesystem::path& file,
                                                                           QStringList& lines) const {
    const Result<QStringList> read = TextFiles::readLines(file);
    if (!read.ok())
        return ChooseError{ChooseFailure::Unreadable, read.error()};
    // The booking empties the receipt first: the file's codes are all it will weigh.
    if (m_state.gColStrav && !m_state.gColStrav->vahaKodu(read.value()))
        return ChooseError{ChooseFailure::OutOfRange, Error{0, Booking::souborMimoRozsahText(file)}};
    // lines is assigned only when both the read and the range check pass.
    lines = read.value();
    return std::nullopt;
}

Result<DocumentKind> ReceiptStartSteps::druhSouboru(const AppState& state, const std::filesystem::path& file) {
    if (const auto entry = ReceiptRecord::find(state.config.programFolder(), file))
        return entry->receipt.druh;
    return SavedReceiptKind::of(file);
}

ReceiptStartSteps::Booked ReceiptStartSteps::bookStoredLines(const QStringList& lines, const Receipt& receipt,
                                                             Start start) {
    Booked booked;
    // Without a loaded collection nothing is booked: count 0, an empty box and no refused lines.
    if (!m_state.gColStrav)
        return booked;
    const std::filesystem::path& file = receipt.soubor;
    // The kind is set before any code is booked, so every stored code is valued by the receipt's
    // document kind.
    m_state.gColStrav->setDruhDokladu(receipt.druh);
    Booking booking(m_state, *m_state.gColStrav, m_prompts, m_host.reader());
    booking.VymazBuf();
    QStringList refused;
    for (const QString& line : lines) {
        // The SM start drops empty lines from both box and count; the cash-desk start keeps them
        // in the box. For lines "A", "", "B", the cash desk's box is "A\r\n\r\nB\r\n" and the SM's
        // is "A\r\nB\r\n", with count 2 in both.
        if (line.isEmpty() && start == Start::Sm)
            continue;
        booked.box += line + QStringLiteral("\r\n");
        if (!line.isEmpty())
            ++booked.count;
        const auto code = booking.PridejUlozenyKod(line, 1, file);
        // A refused line stays in the box and goes into nezauctovane, so the file keeps it; its
        // message waits for one report after the loop.
        if (!code.ok()) {
            refused.append(code.message());
            booked.nezauctovane.append(line);
            continue;
        }
        // A line booked with no code adds nothing to a package.
        if (!code.value())
            continue;
        // Only the SM start in package/week mode counts codes into packages, never the no-read
        // marker. A code whose value or type cannot be had is skipped here without a message.
        if (start == Start::Sm && m_state.sw.gFBalikyTyden && line != m_state.gNoRead) {
            // Valued silently: the valuation of the statement tells the operator of a code it cannot value.
            if (const auto value = code.value()->DejHodnotu(CPolozka::Report::Silent); value.ok())
                if (const auto type = code.value()->TypS())
                    booking.pripoctiDoBaliku(*type, value.value());
        }
    }
    // All refusals of the file are reported together, once.
    booking.ohlasNerozpoznane(refused, true);
    return booked;
}

QString ReceiptStartSteps::PortError::description() const {
    return portLine.isEmpty() ? error.message : portLine + u' ' + error.message;
}

std::optional<ReceiptStartSteps::PortError> ReceiptStartSteps::switchOn(const QString& fallback) {
    return switchOn(m_host, m_prompts, fallback);
}

std::optional<ReceiptStartSteps::PortError> ReceiptStartSteps::switchOn(ReceiptPort& port, Prompts& prompts,
                                                                        const QString& fallback) {
    // The reader is switched before the port opens; its result is acted on only once the port is
    // known to be open.
    const bool switched = port.PrepniSkener(true);
    if (auto failure = openPort(port, fallback))
        return failure;
    // A reader that did not switch while the port opened does not fail the start: the operator is
    // warned, with the port details when the port can give them.
    if (!switched) {
        const std::optional<ReceiptPort::PortFailure> failure = port.readerSwitchFailure();
        const QString reason = failure ? QStringLiteral("příkaz nešel na port COM%1 (%2): %3")
                                             .arg(failure->port)
                                             .arg(deviceOrigin(*failure), failure->error.message)
                                       : QStringLiteral("příkaz nešel na port čtečky.");
        prompts.message(readerNotSwitchedOnText(reason), Prompts::Buttons::Ok, Prompts::Icon::Exclamation);
    }
    return std::nullopt;
}

std::optional<ReceiptStartSteps::PortError> ReceiptStartSteps::reopen(ReceiptPort& port, const QString& fallback) {
    return openPort(port, fallback);
}

Receipt ReceiptStartSteps::novyPrijem(const AppState& state, Receipt::Start start, const std::filesystem::path& file,
                                      bool created, const QDate& today) {
    Receipt receipt;
    receipt.start = start;
    receipt.rezim = start == Receipt::Start::SafeBag ? PracovniRezim::SafeBag
                    : state.gDennySafeBag            ? PracovniRezim::DennySafeBag
                                                     : PracovniRezim::Pokladni;
    receipt.konec = konecPodleRezimu(state.gMode);
    receipt.soubor = file;
    receipt.vytvorenNovy = created;
    receipt.gDatumPrijmu = dateYYMMDD(today);
    // A number the counter cannot go on from has refused the start of a receipt in packages (cisloPrvnihoBaliku).
    const Result<qint64> cislo = nactiDalsiCisloBaliku(state.config);
    // A counter that cannot be read falls back to 1 here; cisloPrvnihoBaliku is where a start is
    // refused for it.
    receipt.balik.gCisloBaliku = cislo ? cislo.value() : 1;
    // A receipt reads into a package file beside its file only in package mode, only when it has a
    // file, and never for safe bag or sorting.
    if (state.sw.gFBalicky && !file.empty() && start != Receipt::Start::SafeBag && start != Receipt::Start::Sorting)
        receipt.balik.soubor = packageFileBeside(file);
    return receipt;
}

Status ReceiptStartSteps::cisloPrvnihoBaliku(const AppState& state) {
    // Outside package mode there is no counter to check, so this always succeeds.
    if (!state.sw.gFBalicky)
        return Status::success();
    const Result<qint64> cislo = nactiDalsiCisloBaliku(state.config);
    return cislo ? Status::success() : Status(cislo.error());
}

void ReceiptStartSteps::rememberReceipt(Receipt& receipt, const DayFileName& name) {
    receipt.gDatumPrijmu = name.datum;
    // A cash-desk name stores its cash desk in gSM; every other form stores its SM.
    receipt.gSM = name.form == DayFileName::Form::CashDesk ? name.pokladna : name.sm;
    receipt.gOperator = name.operator_;
    receipt.gPoradi = name.poradi;
}

Status ReceiptStartSteps::emptyBarcode(const std::filesystem::path& folder, const QString& fileName,
                                       const QDateTime& now) {
    const std::filesystem::path file = folder / TextFiles::toPath(fileName);
    // Whose codes the file holds is decided before it is emptied, and the message that names the
    // kept file uses it.
    const ReceiptRecord::BarcodeCodes whose = barcodeCodes(m_state, file);
    const Result<std::filesystem::path> kept = ReceiptRecord::keepAndEmptyBarcode(file, now, whose);
    if (!kept.ok())
        return Status(kept.error());
    // An empty kept path means nothing was kept, and the operator is not told.
    if (!kept.value().empty())
        m_prompts.message(ReceiptRecord::keptBarcodeText(file, kept.value(), whose), Prompts::Buttons::Ok,
                          Prompts::Icon::Exclamation);
    return {};
}

ReceiptRecord::BarcodeCodes ReceiptStartSteps::barcodeCodes(const AppState& state,
                                                            const std::filesystem::path& barcodeFile) {
    // A receipt the record names takes precedence over the case of mode AUT in package mode.
    if (ReceiptRecord::find(state.config.programFolder(), barcodeFile))
        return ReceiptRecord::BarcodeCodes::Unfinished;
    // Mode AUT in package mode ends by closing the program, which leaves the open package's codes there: the packages
    // saved before it are in Barcode.bal.
    if (state.sw.gFBalicky && konecPodleRezimu(state.gMode) == KonecPrijmu::Aut)
        return ReceiptRecord::BarcodeCodes::OpenPackage;
    return ReceiptRecord::BarcodeCodes::LastReceipt;
}

} // namespace trv
