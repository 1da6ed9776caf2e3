#include "receipt/SmReceiptStart.h"

#include "core/AppState.h"
#include "core/Booking.h"
#include "core/CColStrav.h"
#include "core/CPolozka.h"
#include "core/CStrav.h"
#include "core/DayFileName.h"
#include "core/ErrorText.h"
#include "core/SavedReceiptKind.h"
#include "core/SettingsLoader.h"
#include "core/SmList.h"
#include "platform/Clock.h"
#include "platform/Conventions.h"
#include "platform/LongText.h"
#include "platform/ProfileFile.h"
#include "platform/TextFiles.h"
#include "receipt/PackageFileText.h"
#include "receipt/PackageNumbering.h"
#include "receipt/ReceiptHost.h"
#include "receipt/ReceiptStart.h"
#include "receipt/ReceiptStartKind.h"
#include "receipt/ReceiptStartSteps.h"

#include <system_error>

namespace trv {

namespace {

const QString kSection = QStringLiteral("frmPrijemSec");
const QString kData = QStringLiteral("Data");
constexpr int kErrKonfigurace = 60000;

using Kind = SmReceiptStart::Outcome::Kind;

bool isFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    return std::filesystem::is_directory(folder, ec);
}

// A name part typed by the operator that cannot stand in a file name.
bool badInName(const QString& s) {
    for (QChar c : s) {
        if (c.unicode() < 0x20 || c == QChar(0x7f) || c == u'/' || c == u'\\')
            return true;
    }
    return false;
}

QString firstWord(const QString& name) {
    return name.trimmed().section(u' ', 0, 0);
}

} // namespace

SmReceiptStart::SmReceiptStart(AppState& state, Prompts& prompts, const Clock& clock, ReceiptHost& host)
    : m_state(state), m_prompts(prompts), m_clock(clock), m_host(host) {}

QString SmReceiptStart::text(const char* key) const {
    return m_state.config.DejText(kSection, QString::fromLatin1(key));
}

QDate SmReceiptStart::VypocitejPerioduDelvity(const QDate& today, bool datumOdvodu) {
    if (datumOdvodu)
        return today;
    if (today.day() > 15)
        return QDate(today.year(), today.month(), 15);
    return lastDayOfPreviousMonth(today);
}

Result<std::filesystem::path> SmReceiptStart::dataFolder() const {
    if (m_state.gDennySafeBag) {
        const Result<std::filesystem::path> daily = DejCestuDenSFB(m_state.config);
        if (!daily.ok())
            return Error{kErrKonfigurace, QStringLiteral("Neexistující složka DirDenSfb.")};
        return daily;
    }
    const Result<std::filesystem::path> folder = DejCestuDat(m_state.config);
    if (!folder.ok())
        return Error{kErrKonfigurace, QStringLiteral("Neexistující sekce nebo klíč.")};
    return folder;
}

QString SmReceiptStart::loadFailureText(const Error& error) const {
    return text("NeexCestaKDatum") + errorNumberAndDescription(error, QStringLiteral("Num"), QStringLiteral("descr"));
}

QString SmReceiptStart::missingFolderText(const std::filesystem::path& folder) const {
    return missingDataFolderText(folder, m_state.gDennySafeBag);
}

Result<SmReceiptStart::View> SmReceiptStart::load() {
    const CustomerSwitches& sw = m_state.sw;
    const QDate today = m_clock.today();
    View view;
    m_state.gHlasitMaxVycetku = true;

    if (sw.gFZakaznik) {
        view.datum = today.toString(QStringLiteral("yyyyMMdd"));
        view.datumMaxLength = 8;
    } else {
        view.datum = dateYYMMDD(today);
    }
    view.datumPriNacteni = view.datum + view.sm;

    const Result<std::filesystem::path> folder = dataFolder();
    if (!folder.ok())
        return folder.error();
    view.folder = folder.value();
    view.folderExists = isFolder(view.folder);
    // The month's packages below are read from the folder the receipt will be started in.
    m_state.gDatovyAdresar = view.folder;
    if (view.folderExists) {
        // Package mode lists the package files (its append road takes any); else the files the append road takes.
        if (sw.gFBalicky) {
            const auto files = TextFiles::listFolder(view.folder, QStringLiteral("*.bal"));
            if (!files.ok())
                return files.error();
            for (auto it = files.value().rbegin(); it != files.value().rend(); ++it)
                view.files.append(TextFiles::toQString(it->filename()));
        } else {
            const auto files = ReceiptStartSteps::appendableFiles(view.folder);
            if (!files.ok())
                return files.error();
            view.files = files.value();
        }
    }

    // The SM list is read whole: a list cut at a buffer size would refuse the SMs past the cut.
    m_state.gSeznamSM =
        ProfileFile::read(m_state.config.gIniSoubor(), kData, QStringLiteral("SM"), QStringLiteral("X"));
    view.dtDek = VypocitejPerioduDelvity(today, sw.gFDatumOdvodu);
    const QString delka = m_state.config.CtiKonfig(kData, QStringLiteral("DelkaSM"), QStringLiteral("3")).trimmed();
    m_state.gDelkaSM = static_cast<qint32>(toInteger(delka).value_or(static_cast<qint64>(val(delka))));

    if (sw.gF17) {
        // The first SM of three digits no day file of the proposed date carries yet.
        QStringList names;
        if (view.folderExists) {
            if (const auto all = TextFiles::listFolder(view.folder, QStringLiteral("*")); all.ok())
                for (const auto& f : all.value())
                    names.append(TextFiles::toQString(f.filename()));
        }
        for (int i = 1; i <= 999; ++i) {
            const QString s = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
            const QString prefix = view.datum + u'_' + s;
            const bool taken = std::any_of(names.cbegin(), names.cend(),
                                           [&](const QString& n) { return n.startsWith(prefix, Qt::CaseInsensitive); });
            if (!taken) {
                view.sm = s;
                break;
            }
        }
        view.operator_ = QStringLiteral("1");
        view.poradi = QStringLiteral("1");
    }

    if (sw.gFBalikyTyden) {
        PackageNumbering numbering(m_state, m_prompts, m_clock, m_host);
        numbering.nactiNastaveni();
        m_prompts.message(text("NacteniBalicku"));
        if (const Status loaded = numbering.nactiBaliky(true); !loaded)
            return loaded.error();
        view.balik = m_state.gMaxVycetkaPoslBalik;
        view.tyden = QString::number(m_state.gMaxVycetkaTyden);
        if (m_state.gColStrav)
            for (const auto& t : *m_state.gColStrav)
                view.typyBaliku.append(firstWord(t->Nazev));
    }

    if (sw.gFDepo) {
        view.operator_ = m_state.config.CtiKonfig(kData, QStringLiteral("Operator"), QString());
        view.depo = m_state.config.CtiKonfig(kData, QStringLiteral("Depo"), QStringLiteral("100"));
    }
    if (sw.gFOperator)
        view.operator_ = m_state.config.CtiKonfig(kData, QStringLiteral("Operator"), QString());
    if (!m_state.gDatumSouboru.isEmpty())
        view.datum = m_state.gDatumSouboru;
    return view;
}

SmReceiptStart::Outcome SmReceiptStart::failed(const Error& error) const {
    // The program stays usable after a failed start: the operator mends the folder or the port and starts again.
    return {Kind::Failed,
            text("NeexCestaKDatum") + errorNumberAndDescription(error, QStringLiteral("Err"), QStringLiteral("Descr.")),
            Prompts::Icon::Critical, false, error};
}

SmReceiptStart::Outcome SmReceiptStart::failed(int number, const QString& description) const {
    return failed(Error{number, description});
}

SmReceiptStart::Outcome SmReceiptStart::refused(const QString& message, Prompts::Icon icon) const {
    return {Kind::Refused, message, icon, false, {}};
}

std::optional<SmReceiptStart::Outcome> SmReceiptStart::switchOn() {
    const QString fallback = m_state.config.DejText(QStringLiteral("frmHlavni"), QStringLiteral("PokusNeexPort"));
    const auto failure = ReceiptStartSteps(m_state, m_prompts, m_host).switchOn(fallback);
    if (!failure)
        return std::nullopt;
    // The description names the port, its device and the system's reason.
    Outcome outcome = failed(Error{failure->error.number, failure->description()});
    outcome.error = failure->error;
    return outcome;
}

Result<QString> SmReceiptStart::fileName(const SmReceiptInput& input) const {
    DayFileName name;
    name.datum = input.soubor;
    name.sm = input.sm;
    name.operator_ = input.operator_;
    name.poradi = input.poradi;
    if (m_state.sw.gFDatumOdvodu) {
        name.form = DayFileName::Form::HandOver;
        name.datumOdvodu = dateYYMMDD(input.dtDek);
    } else if (m_state.sw.gFBalikyTyden) {
        name.form = DayFileName::Form::PackageWeek;
        name.balik = input.balik;
        name.tyden = input.tyden;
    } else {
        name.form = DayFileName::Form::Sm;
    }
    return name.build();
}

SmReceiptStart::Outcome SmReceiptStart::checkDepot(const SmReceiptInput& input) {
    if (input.depo.isEmpty())
        return refused(text("ZadejDepo"), Prompts::Icon::None);
    if (input.identObalky.isEmpty())
        return refused(text("ZadejIdObalky"), Prompts::Icon::None);
    if (input.sm.isEmpty())
        return refused(text("ZadejIdFakt"), Prompts::Icon::None);
    return {Kind::Started, {}, Prompts::Icon::None, false, {}};
}

std::optional<QString> SmReceiptStart::typedTextRefusal(const std::filesystem::path& folder,
                                                        const SmReceiptInput& input) const {
    // The texts the statement records carry as typed: the depot ids in depot mode; SM and operator of a new file
    // (an appended file's come from its name).
    std::vector<std::pair<const char*, QString>> boxes;
    if (m_state.sw.gFDepo)
        boxes = {{"Depo", input.depo}, {"IdentObalky", input.identObalky}};
    // The typed parts of a new day file's name: the configuration keeps the name as the last document number when
    // the receipt ends (UlozPosledniSoubor), so each part must be one it can store. SM and operator are asked of the
    // statement file first, as its records carry them.
    std::vector<std::pair<QString, QString>> nameParts;
    std::filesystem::path dayFile;
    switch (input.mode) {
    case SmReceiptInput::Mode::NewFile:
        boxes.insert(boxes.end(), {{"SM", input.sm}, {"Operator", input.operator_}});
        if (!m_state.sw.gFBalicky)
            nameParts = {{QStringLiteral("Datum"), input.soubor},
                         {boxName("SM"), input.sm},
                         {boxName("Operator"), input.operator_},
                         {boxName("Poradi"), input.poradi}};
        if (const Result<QString> name = fileName(input); name.ok())
            dayFile = folder / name.value().toStdU16String();
        break;
    case SmReceiptInput::Mode::Barcode:
        dayFile = folder / TextFiles::toPath(kBarcodeFileName);
        break;
    case SmReceiptInput::Mode::Append:
        dayFile = folder / TextFiles::toPath(input.chosenFile);
        break;
    case SmReceiptInput::Mode::None:
        break;
    }
    if (dayFile.empty() || dayFile == folder)
        return std::nullopt; // the start refuses the entries for another reason first
    const std::filesystem::path statement = std::filesystem::path(dayFile).replace_extension("vyc");
    for (const auto& [label, typed] : boxes) {
        const QString refusal = TextFiles::boxRefusal(QStringLiteral("Pole „%1“").arg(boxName(label)), typed, statement,
                                                      TextEncoding::Windows1250);
        if (!refusal.isEmpty())
            return refusal;
    }
    for (const auto& [box, typed] : nameParts) {
        const QString refusal = m_state.config.chybaZnaku(QStringLiteral("Pole „%1“").arg(box), typed);
        if (!refusal.isEmpty())
            return refusal;
    }
    return std::nullopt;
}

QString SmReceiptStart::boxName(const char* label) const {
    QString box = text(label).trimmed();
    if (box.endsWith(u':'))
        box.chop(1);
    return box.trimmed();
}

Receipt SmReceiptStart::newReceipt(const SmReceiptInput& input, const std::filesystem::path& file, bool created,
                                   Receipt::Start start) const {
    Receipt receipt = ReceiptStartSteps::novyPrijem(m_state, start, file, created, m_clock.today());
    receipt.druh = druhDokladuZTextu(input.typSeku);
    receipt.gDatumOdvodu = input.dtDek;
    if (m_state.sw.gFDepo) {
        receipt.gDepo = input.depo;
        receipt.gIdentFA = input.sm;
        receipt.gIdentObalky = input.identObalky;
    }
    if (m_state.sw.gFZakaznik)
        receipt.zakaznik = m_state.gZakaznik;
    return receipt;
}

SmReceiptStart::Outcome SmReceiptStart::start(const SmReceiptInput& input) {
    const Result<std::filesystem::path> folder = dataFolder();
    if (!folder.ok())
        return failed(folder.error());
    m_state.gDatovyAdresar = folder.value();
    if (m_state.gDatumSouboru.isEmpty())
        m_state.gDatumSouboru = input.soubor;

    if (input.sorting && m_state.sw.gF33)
        return startSorting(input);
    if (m_state.sw.gFDepo) {
        if (Outcome checked = checkDepot(input); checked.kind != Kind::Started)
            return checked;
    }
    if (const std::optional<QString> refusal = typedTextRefusal(folder.value(), input))
        return refused(*refusal);

    switch (input.mode) {
    case SmReceiptInput::Mode::Barcode:
        // A package file of its own numbers its packages from what it holds; Barcode.txt's go on from the stored
        // number.
        if (const Status numbered = ReceiptStartSteps::cisloPrvnihoBaliku(m_state); !numbered)
            return refused(numbered.message());
        return startBarcode(folder.value(), input);
    case SmReceiptInput::Mode::NewFile:
        return m_state.sw.gFBalicky ? startNewPackageFile(folder.value(), input) : startNewFile(folder.value(), input);
    case SmReceiptInput::Mode::Append:
        return m_state.sw.gFBalicky ? startAppendPackageFile(folder.value(), input)
                                    : startAppend(folder.value(), input);
    case SmReceiptInput::Mode::None:
        break;
    }
    return {Kind::Closed, {}, Prompts::Icon::None, false, {}};
}

std::optional<DocumentKind> SmReceiptStart::druhSouboru(const QString& chosenFile) const {
    const Result<std::filesystem::path> folder = dataFolder();
    if (!folder.ok() || chosenFile.isEmpty())
        return DocumentKind::Faktura;
    const Result<DocumentKind> druh = ReceiptStartSteps::druhSouboru(m_state, folder.value() / TextFiles::toPath(chosenFile));
    if (!druh.ok())
        return std::nullopt;
    return druh.value();
}

void SmReceiptStart::sortingMode(bool on) {
    m_host.setCaption(text(on ? "TRVTrid" : "TRVZpracStrav"));
}

SmReceiptStart::Outcome SmReceiptStart::startSorting(const SmReceiptInput& input) {
    if (auto failure = switchOn())
        return *failure;
    // No file: it is read for sorting only, and nothing of it is saved, no package either.
    Receipt receipt = newReceipt(input, {}, false, Receipt::Start::Sorting);
    receipt.druh = DocumentKind::Faktura;
    receipt.gDepo.clear();
    receipt.gIdentFA.clear();
    receipt.gIdentObalky.clear();
    m_host.receiptStarted(std::move(receipt));
    return {Kind::Started, {}, Prompts::Icon::None, false, {}};
}

std::optional<SmReceiptStart::Outcome> SmReceiptStart::refusedKind(const Receipt& receipt) const {
    if (const Status fits = ReceiptStartKind::pokracujeVeDruhu(m_state, receipt); !fits)
        return refused(fits.message());
    return std::nullopt;
}

SmReceiptStart::Outcome SmReceiptStart::startBarcode(const std::filesystem::path& folder, const SmReceiptInput& input) {
    // Barcode.txt names no SM and no operator: the receipt runs today, for whatever the operator enters later. In
    // package mode its packages go on in Barcode.bal, whose kind is asked before anything is emptied.
    Receipt receipt = newReceipt(input, folder / TextFiles::toPath(kBarcodeFileName), true);
    if (auto refusal = refusedKind(receipt))
        return *refusal;
    const Status created =
        ReceiptStartSteps(m_state, m_prompts, m_host).emptyBarcode(folder, kBarcodeFileName, m_clock.now());
    if (!created.ok())
        return failed(created.error());
    if (!NactiNastaveniPortu(m_state))
        return failed(kErrKonfiguracePortu,
                      m_state.config.DejText(QStringLiteral("frmHlavni"), QStringLiteral("ChybaPortuSekce")));
    if (auto failure = switchOn())
        return *failure;
    m_host.setReceiptText(QString());
    m_host.receiptStarted(std::move(receipt));
    return {Kind::Started, {}, Prompts::Icon::None, false, {}};
}

SmReceiptStart::Outcome SmReceiptStart::startNewFile(const std::filesystem::path& folder, const SmReceiptInput& input) {
    const CustomerSwitches& sw = m_state.sw;
    if (!sw.gFZakaznik && !parseYYMMDD(input.soubor))
        return refused(text("DatumFormat"));
    if (input.sm.size() != m_state.gDelkaSM)
        return refused(text("CisSMMusiObsahovat") + QString::number(m_state.gDelkaSM) + text("CislicDleNast"));
    // Whole entries of the list: "23" is not in "123,456".
    if (sw.gFSeznamSM && !sw.gFZakaznik && !SmList::contains(m_state.gSeznamSM, input.sm))
        return refused(text("CisSMNeniPlatne"));
    if (input.operator_.isEmpty())
        return refused(text("MusZadatOper"));
    const Result<QString> name = fileName(input);
    if (!name.ok())
        return refused(name.message());
    // Names differing only in letter case are one file where the day files are shared with Windows machines.
    if (const auto existing = TextFiles::findCaseInsensitive(folder, name.value())) {
        Outcome outcome = refused(text("Soubor") + TextFiles::toQString(existing->filename()) + text("ZvysPoradi"));
        outcome.focusPoradi = true;
        return outcome;
    }

    if (!NactiNastaveniPortu(m_state))
        return failed(kErrKonfiguracePortu,
                      m_state.config.DejText(QStringLiteral("frmHlavni"), QStringLiteral("ChybaPortuSekce")));
    if (!isFolder(folder))
        return failed(kErrNeexistujiciCesta,
                      QStringLiteral("Neexistující cesta k datům: %1").arg(TextFiles::toQString(folder)));
    const std::filesystem::path file = folder / name.value().toStdU16String();
    if (const Status created = TextFiles::writeAll(file, QString()); !created.ok())
        return failed(created.error());
    if (auto failure = switchOn()) {
        // The empty file would only block the same name at the next attempt.
        (void)TextFiles::remove(file);
        return *failure;
    }
    m_host.setReceiptText(QString());
    Receipt receipt = newReceipt(input, file, true);
    receipt.gDatumPrijmu = input.soubor;
    receipt.gSM = input.sm;
    receipt.gOperator = input.operator_;
    receipt.gPoradi = input.poradi;
    m_host.receiptStarted(std::move(receipt));
    return {Kind::Started, {}, Prompts::Icon::None, false, {}};
}

SmReceiptStart::Outcome SmReceiptStart::startAppend(const std::filesystem::path& folder, const SmReceiptInput& input) {
    // The name is read back by its form before anything is switched on: the statement records carry its SM
    // and operator.
    // Read before the reader is switched on and memory emptied: a file that cannot be read changes nothing.
    const QString& chosen = input.chosenFile;
    ReceiptStartSteps steps(m_state, m_prompts, m_host);
    ReceiptStartSteps::Chosen file;
    if (const auto refusal = steps.choose(folder, chosen, file)) {
        switch (refusal->kind) {
        case ReceiptStartSteps::ChooseFailure::UnknownForm:
            return refused(text("Soubor") + chosen + text("NeobsTvarNazvu"));
        case ReceiptStartSteps::ChooseFailure::OutOfRange:
            return {Kind::Failed, ReceiptStartSteps::outOfRangeText(chosen, refusal->error), Prompts::Icon::Critical,
                    false, refusal->error};
        case ReceiptStartSteps::ChooseFailure::Unreadable:
            break;
        }
        return failed(refusal->error);
    }
    if (m_state.sw.gFDatumOdvodu && file.name.form != DayFileName::Form::HandOver)
        return refused(text("Soubor") + chosen + text("NeobsDatOdv"));
    if (!NactiNastaveniPortu(m_state))
        return failed(kErrKonfiguracePortu,
                      m_state.config.DejText(QStringLiteral("frmHlavni"), QStringLiteral("ChybaPortuSekce")));
    if (!m_state.gColStrav)
        return failed(0, QStringLiteral("Typy stravenek nejsou načteny."));
    Receipt receipt = newReceipt(input, folder / TextFiles::toPath(chosen), false);
    if (auto refusal = refusedKind(receipt))
        return *refusal;
    if (auto failure = switchOn())
        return *failure;

    receipt.gNemazatSoubor = true;
    ReceiptStartSteps::rememberReceipt(receipt, file.name);
    // The receipt box is what the receipt's file becomes when the program closes: it keeps the file's codes.
    const auto booked = steps.bookStoredLines(file.lines, receipt, ReceiptStartSteps::Start::Sm);
    m_host.setReceiptText(booked.box);
    receipt.nezauctovane = booked.nezauctovane;
    m_host.receiptStarted(std::move(receipt));
    m_prompts.info(text("ByloPridano") + QString::number(booked.count) + text("Stravenek"));
    return {Kind::Started, {}, Prompts::Icon::None, false, {}};
}

Result<SmReceiptStart::PackageFileContents> SmReceiptStart::readPackageFile(const std::filesystem::path& file) const {
    const Result<QStringList> lines = TextFiles::readLines(file);
    if (!lines.ok())
        return lines.error();
    const PackageFileText text = splitPackageFile(lines.value());
    PackageFileContents contents;
    contents.packages = text.packages;
    // The packages are worth what the receipts that wrote them made them, not what the kind of whatever receipt
    // the program's collection last valued would.
    const Result<DocumentKind> kept = SavedReceiptKind::of(file);
    if (!kept.ok())
        return kept.error();
    const DocumentKind druh = kept.value();
    for (const QString& line : text.codes) {
        const auto type = m_state.gColStrav ? m_state.gColStrav->NajdiDelkuKod(line) : nullptr;
        if (!type)
            return Error{0, QStringLiteral("Soubor balíčků %1: kód „%2“ nepatří žádnému typu stravenek.")
                                .arg(TextFiles::toQString(file), LongText::named(line))};
        CPolozka code;
        code.Kod = line;
        code.setTypS(type);
        code.setDruhUlozeni(druh);
        const Result<Currency> value = code.DejHodnotu();
        if (!value.ok())
            return Error{0, QStringLiteral("Soubor balíčků %1: %2").arg(TextFiles::toQString(file), value.message())};
        // The value of all packages is shown and carried on: a sum stopped at the end of the range would be wrong.
        const std::optional<Currency> sum = contents.value.plus(value.value());
        if (!sum)
            return Error{0, Booking::souborMimoRozsahText(file)};
        contents.value = *sum;
    }
    return contents;
}

SmReceiptStart::Outcome SmReceiptStart::startNewPackageFile(const std::filesystem::path& folder,
                                                            const SmReceiptInput& input) {
    if (input.soubor.isEmpty() || badInName(input.soubor))
        return refused(QStringLiteral("Název souboru balíčků „%1“ nemůže být názvem souboru.").arg(input.soubor));
    const QString name = input.soubor + QStringLiteral(".bal");
    const std::filesystem::path file = folder / name.toStdU16String();
    if (!NactiNastaveniPortu(m_state))
        return failed(kErrKonfiguracePortu,
                      m_state.config.DejText(QStringLiteral("frmHlavni"), QStringLiteral("ChybaPortuSekce")));
    std::optional<PackageFileContents> existing;
    if (TextFiles::exists(file)) {
        const auto read = readPackageFile(file);
        if (!read.ok())
            return failed(read.error());
        existing = read.value();
    }
    // Its package file is its own file.
    Receipt receipt = newReceipt(input, file, !existing);
    receipt.doSouboruBaliku = true;
    if (auto refusal = refusedKind(receipt))
        return *refusal;
    if (auto failure = switchOn())
        return *failure;

    if (existing) {
        m_prompts.info(text("SoubBalZalozen"));
        m_host.setReceiptText(QString());
        receipt.balik.gSumaUlozenych = existing->value;
        // The packages already in the file keep their numbers: the next one follows the last.
        receipt.balik.gCisloBaliku = setPackageNumber(existing->packages + 1);
    } else {
        receipt.balik.gCisloBaliku = setPackageNumber(1);
    }
    // The receipt's start takes up into its open package what a crash left in the open package's file.
    m_host.receiptStarted(std::move(receipt));
    return {Kind::Started, {}, Prompts::Icon::None, false, {}};
}

qint64 SmReceiptStart::setPackageNumber(qint64 number) {
    // Stored at once as the next number: the main window's load reads the stored one after its first receipt
    // start, and it must not number the next package of this file as one already in it.
    zapisDalsiCisloBaliku(m_state, number, m_prompts);
    return number;
}

SmReceiptStart::Outcome SmReceiptStart::startAppendPackageFile(const std::filesystem::path& folder,
                                                               const SmReceiptInput& input) {
    const QString& chosen = input.chosenFile;
    if (chosen.isEmpty())
        return refused(QStringLiteral("Vyberte soubor balíčků."));
    if (!NactiNastaveniPortu(m_state))
        return failed(kErrKonfiguracePortu,
                      m_state.config.DejText(QStringLiteral("frmHlavni"), QStringLiteral("ChybaPortuSekce")));
    const auto read = readPackageFile(folder / chosen.toStdU16String());
    if (!read.ok())
        return failed(read.error());
    Receipt receipt = newReceipt(input, folder / chosen.toStdU16String(), false);
    receipt.doSouboruBaliku = true;
    if (auto refusal = refusedKind(receipt))
        return *refusal;
    if (auto failure = switchOn())
        return *failure;
    m_host.setReceiptText(QString());
    receipt.balik.gCisloBaliku = setPackageNumber(read.value().packages + 1);
    receipt.balik.gSumaUlozenych = read.value().value;
    m_host.receiptStarted(std::move(receipt));
    m_prompts.message(QStringLiteral("Bylo načteno ") + QString::number(read.value().packages) +
                      QStringLiteral(" balíčků v celkové hodnotě ") + formatCurrency(read.value().value));
    return {Kind::Started, {}, Prompts::Icon::None, false, {}};
}

} // namespace trv
