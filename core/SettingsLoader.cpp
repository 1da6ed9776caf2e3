/*
 * Reads the program's INI settings into AppState and PortSettings, and resolves the configured
 * folders. NactiNastaveni decodes the FirmaID digit string into CustomerSwitches by character
 * position. The load* functions read user, validity, company, main-window and receiving values
 * through Config readers, and SettingReader collects values that cannot be read when the caller
 * passes a list. Folder getters resolve a relative path against the program folder;
 * loadDataFolders picks the current data folder and the AS400 folder, and the package-number
 * functions refuse to step past the qint64 maximum.
 */
#include "core/SettingsLoader.h"

#include "core/ErrorText.h"
#include "platform/Conventions.h"
#include "platform/TextFiles.h"

#include <cmath>
#include <limits>

namespace trv {

namespace {

const QString kData = QStringLiteral("Data");
const QString kComm = QStringLiteral("Comm");
const QString kUser = QStringLiteral("User");
const QString kFirma = QStringLiteral("Firma");
const QString kPlatnost = QStringLiteral("Platnost");
const QString kBalickovani = QStringLiteral("Balickovani");

const QString kMissingKeyText = QStringLiteral("Neexistující sekce nebo klíč.");

// The switches that take "1" as on, by their position in FirmaID (1-based).
struct SwitchPosition {
    // The 1-based index of the character in FirmaID; the member it sets is true only when that
    // character is "1".
    int position;
    bool CustomerSwitches::*flag;
};
// Positions 17, 23 and 39 are not here, since setSwitch reads more than one value for them;
// positions 1-6, 8, 9, 22, 41 and beyond 44 set nothing.
constexpr SwitchPosition kPlainSwitches[] = {
    {7, &CustomerSwitches::gFDarkove},
    {10, &CustomerSwitches::gFVycetky},
    {11, &CustomerSwitches::gFVycBezData},
    {12, &CustomerSwitches::gFSeznamSM},
    {13, &CustomerSwitches::gFTiskSM},
    {14, &CustomerSwitches::gFRozpoznaniKodem},
    {15, &CustomerSwitches::gF15},
    {16, &CustomerSwitches::gFEuro},
    {18, &CustomerSwitches::gF18},
    {19, &CustomerSwitches::gFBalikyTyden},
    {20, &CustomerSwitches::gFExportSeznamu},
    {21, &CustomerSwitches::gFCBA},
    {24, &CustomerSwitches::gFKontrolaSpolecnosti},
    {25, &CustomerSwitches::gFBalicky},
    {26, &CustomerSwitches::gFSkenerEpson},
    {27, &CustomerSwitches::gFZakaznik},
    {28, &CustomerSwitches::gFDepo},
    {29, &CustomerSwitches::gFExpVasa},
    {30, &CustomerSwitches::gFExpDoxx},
    {31, &CustomerSwitches::gFExpEdenred},
    {32, &CustomerSwitches::gFExpSodexo},
    {33, &CustomerSwitches::gF33},
    {34, &CustomerSwitches::gFDatumOdvodu},
    {35, &CustomerSwitches::gFNoReadDSR},
    {36, &CustomerSwitches::gFExportHtml},
    {37, &CustomerSwitches::gFSkupiny},
    {38, &CustomerSwitches::gFOperator},
    {40, &CustomerSwitches::gFOdvody},
    {42, &CustomerSwitches::gFExportVycetkyPath},
    {43, &CustomerSwitches::gFChybyDoOkna},
    {44, &CustomerSwitches::gF44},
};

// Each call sets every flag of one position, clearing those whose character does not match, so a
// flag depends only on its own character, apart from the effect of 39 on position 24.
void setSwitch(CustomerSwitches& sw, int position, QChar c) {
    switch (position) {
    // A "1" sets gF17, a "2" sets both gF17 and gF17b, and any other character clears both.
    case 17:
        sw.gF17 = c == u'1' || c == u'2';
        sw.gF17b = c == u'2';
        return;
    // One export is chosen: "1" CBA, "2" Tesco, "3" Exp; any other character clears all three.
    case 23:
        sw.gFExportCBA = c == u'1';
        sw.gFExportTesco = c == u'2';
        sw.gFExportExp = c == u'3';
        return;
    case 39:
        // Runs after position 24, so a "1" here always wins over the chosen-type check.
        sw.gF39 = c == u'1';
        if (sw.gF39)
            sw.gFKontrolaSpolecnosti = false;
        return;
    default:
        // Linear search of the table; a position found nowhere leaves the switches as they are.
        for (const SwitchPosition& p : kPlainSwitches) {
            if (p.position == position) {
                sw.*(p.flag) = c == u'1';
                return;
            }
        }
    }
}

// False for a missing value; only the first four characters are compared, case-sensitively, so
// "TrueX" matches but "true" does not.
bool startsWith4(const std::optional<QString>& value, QLatin1String prefix) {
    return value && value->left(4) == prefix;
}

// A stored number rounded half to even (as the 16-bit conversion did), held wide so it never overflows.
qint64 roundedWide(double v) {
    if (std::isnan(v))
        return 0;
    // nearbyint uses the current rounding mode, to nearest with ties to even by default: 2.5 gives
    // 2 and 3.5 gives 4.
    const double r = std::nearbyint(v);
    // 9.2e18 lies just under 2^63, so the cast below stays in range; anything at or beyond it,
    // infinities included, clamps to the qint64 end.
    if (r >= 9.2e18)
        return std::numeric_limits<qint64>::max();
    if (r <= -9.2e18)
        return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(r);
}

// A missing key is an Error with kErrMissingKey and the caller's text; a present value is only
// resolved into a path, and whether the folder exists is not checked here.
Result<std::filesystem::path> requiredFolder(const Config& config, const QString& key, const QString& description) {
    const std::optional<QString> value = config.ctiCestu(kData, key);
    if (!value)
        return Error{kErrMissingKey, description};
    return configuredFolder(config, *value);
}

// A missing key gives an empty path, which loadDataFolders takes as "not configured".
std::filesystem::path optionalFolder(const Config& config, const QString& key) {
    const std::optional<QString> value = config.ctiCestu(kData, key);
    return value ? configuredFolder(config, *value) : std::filesystem::path();
}

} // namespace

// Empty and absolute paths come back unchanged; a relative one is joined to the program folder,
// e.g. "Data" under folder P gives P/Data.
std::filesystem::path configuredFolder(const Config& config, const QString& value) {
    std::filesystem::path p = TextFiles::toPath(value);
    if (p.empty() || p.is_absolute())
        return p;
    return config.programFolder() / p;
}

QString missingDataFolderText(const std::filesystem::path& folder, bool dailySafeBag) {
    const QString text =
        dailySafeBag ? QStringLiteral("Zvolený datový adresář DirDenSfb neexistuje, zkontrolujte cestu k datům!")
                     : QStringLiteral("Zvolený datový adresář neexistuje, zkontrolujte cestu k datům!");
    return text + u'\n' + TextFiles::toQString(folder);
}

// Boolean conversion of a stored text as BASIC's CBool does it.
std::optional<bool> storedBoolean(const QString& text) {
    // Trimmed first, so " true " is true; "True" and "False" match in any case; a text toNumber
    // reads is true unless it is zero, so "-1" is true; any other text gives nullopt.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    if (const std::optional<double> n = toNumber(t))
        return *n != 0;
    return std::nullopt;
}

// The result is "True", "False" or the first four characters: missing or starting "Fals" gives
// "False", starting "True" gives "True", and e.g. "Yes" comes back as "Yes".
QString storedBooleanText(const std::optional<QString>& value) {
    if (!value || value->left(4) == QLatin1String("Fals"))
        return QStringLiteral("False");
    if (value->left(4) == QLatin1String("True"))
        return QStringLiteral("True");
    return value->left(4);
}

Status NactiNastaveni(AppState& state) {
    const Config& config = state.config;
    // A missing NOREAD key gives the text "NOREAD"; both this and FirmaID are cut to
    // kSentinelValueMax characters.
    state.gNoRead =
        CtiINI(kComm, QStringLiteral("NOREAD"), QStringLiteral("NOREAD"), config.gIniSoubor()).left(kSentinelValueMax);

    const QString firmaId =
        CtiINI(kFirma, QStringLiteral("FirmaID"), QString(), config.gIniSoubor()).left(kSentinelValueMax);
    // Reset before decoding, so every position FirmaID does not reach stays off.
    state.sw = CustomerSwitches{};
    if (firmaId.isEmpty()) {
        // The digits written here are not read back in this run: every switch stays off.
        return config.zapis(kFirma, QStringLiteral("FirmaID"), QStringLiteral("0000000000"));
    }
    // Character i sets position i+1: e.g. FirmaID "0000001" turns on gFDarkove (position 7) and
    // nothing else.
    for (qsizetype i = 0; i < firmaId.size(); ++i)
        setSwitch(state.sw, static_cast<int>(i + 1), firmaId.at(i));
    return Status::success();
}

// Returns false at the first missing key among Port, HShaking, BaudRate, Data bits, Stop bits and
// Parity; fields set before that key keep their new values, the later ones are left as they were.
bool NactiNastaveniPortu(const Config& config, PortSettings& port) {
    const std::optional<QString> portText = config.ctiSentinel(kComm, QStringLiteral("Port"));
    if (!portText)
        return false;
    // Only the exact texts "COM1" to "COM6" are recognised; any other text, "com1" included,
    // leaves gPort 0.
    port.gPort = 0;
    for (quint8 n = 1; n <= 6; ++n) {
        if (*portText == QStringLiteral("COM%1").arg(n))
            port.gPort = n;
    }

    const std::optional<QString> handshake = config.ctiSentinel(kComm, QStringLiteral("HShaking"));
    if (!handshake)
        return false;
    // The handshake name becomes the text "0" to "3"; a name not listed gives "0".
    int code = 0;
    if (*handshake == QLatin1String("XOn/XOff"))
        code = 1;
    else if (*handshake == QLatin1String("RTS/CTS"))
        code = 2;
    else if (*handshake == QLatin1String("RTS XOn/XOff"))
        code = 3;
    port.gHShaking = QString::number(code);

    const std::optional<QString> baud = config.ctiSentinel(kComm, QStringLiteral("BaudRate"));
    if (!baud)
        return false;
    port.gBaudRate = *baud;
    const std::optional<QString> dataBits = config.ctiSentinel(kComm, QStringLiteral("Data bits"));
    if (!dataBits)
        return false;
    port.gDataBits = *dataBits;
    const std::optional<QString> stopBits = config.ctiSentinel(kComm, QStringLiteral("Stop bits"));
    if (!stopBits)
        return false;
    port.gStopBits = *stopBits;

    const std::optional<QString> parity = config.ctiSentinel(kComm, QStringLiteral("Parity"));
    if (!parity)
        return false;
    // Parity is matched without regard to case and stored as one letter; an unknown name clears
    // gParity.
    const QString upper = parity->toUpper();
    if (upper == QLatin1String("EVEN"))
        port.gParity = QStringLiteral("E");
    else if (upper == QLatin1String("ODD"))
        port.gParity = QStringLiteral("O");
    else if (upper == QLatin1String("NONE"))
        port.gParity = QStringLiteral("N");
    else if (upper == QLatin1String("MARK"))
        port.gParity = QStringLiteral("M");
    else if (upper == QLatin1String("SPACE"))
        port.gParity = QStringLiteral("S");
    else
        port.gParity.clear();

    // The buffer sizes are optional: missing keys give "4096" and "512" and never make the result
    // false.
    port.gInBufferSize = config.ctiSentinel(kComm, QStringLiteral("InBufferSize")).value_or(QStringLiteral("4096"));
    port.gOutBufferSize = config.ctiSentinel(kComm, QStringLiteral("OutBufferSize")).value_or(QStringLiteral("512"));
    return true;
}

bool NactiNastaveniPortu(AppState& state) {
    return NactiNastaveniPortu(state.config, state.port);
}

Result<std::filesystem::path> DejCestuDat(const Config& config) {
    return requiredFolder(config, QStringLiteral("Dir"), kMissingKeyText);
}

Result<std::filesystem::path> DejCestuExportu(const Config& config) {
    return requiredFolder(config, QStringLiteral("ExpDir"), kMissingKeyText);
}

Result<std::filesystem::path> DejCestuExpSpol(const Config& config) {
    return requiredFolder(config, QStringLiteral("ExpSpolDir"), kMissingKeyText);
}

// DirDenSFB and DirSFB report their own missing-key texts; the other required folders share
// kMissingKeyText.
Result<std::filesystem::path> DejCestuDenSFB(const Config& config) {
    return requiredFolder(config, QStringLiteral("DirDenSFB"),
                          QStringLiteral("Neexistující sekce DENSFBDir nebo klíč."));
}

Result<std::filesystem::path> DejCestuSFB(const Config& config) {
    return requiredFolder(config, QStringLiteral("DirSFB"), QStringLiteral("Neexistující sekce SFBDir nebo klíč."));
}

std::filesystem::path DejCestuAS400(const Config& config) {
    return optionalFolder(config, QStringLiteral("DirAS400"));
}

std::filesystem::path DejCestuVycetek(const Config& config) {
    return optionalFolder(config, QStringLiteral("ExportVycetkyPath"));
}

// UCTDir is optional: without it the UCT folder is the data folder, and only then can a missing
// Dir key make it fail.
Result<std::filesystem::path> DejCestuUCT(const Config& config) {
    if (const std::optional<QString> value = config.ctiCestu(kData, QStringLiteral("UCTDir")))
        return configuredFolder(config, *value);
    return DejCestuDat(config);
}

// The text key is chosen by folder, the data folder's by default, and the error's number and
// description follow on a new line.
QString folderErrorText(const Config& config, DataFolder folder, const Error& error) {
    QString key = QStringLiteral("neexCestaDatum");
    if (folder == DataFolder::Vycetek)
        key = QStringLiteral("neexCestaVycetky");
    else if (folder == DataFolder::UCT)
        key = QStringLiteral("neexCestUCT");
    return config.DejText(QStringLiteral("procFce"), key) + u'\n' +
           errorNumberAndDescription(error, QStringLiteral("Num"), QStringLiteral("descr"));
}

QString DejOddelovacExportu(const Config& config) {
    // Only four characters are kept; a value starting with a space becomes exactly one space, so "
    // ;" gives " ".
    const QString value =
        CtiINI(kData, QStringLiteral("ExpTxtSeparator"), QStringLiteral(" "), config.gIniSoubor()).left(4);
    if (value.startsWith(u' '))
        return QStringLiteral(" ");
    return value;
}

namespace {

// The readers shared by the start-up and the settings window. Values are read whole: the window writes them
// back, and a cut value would be saved cut.
class SettingReader {
public:
    SettingReader(const Config& config, QList<UnreadableSetting>* unreadable)
        : m_config(config), m_unreadable(unreadable) {}

    std::optional<QString> read(const QString& section, const char* key) const {
        return m_config.ctiCele(section, QString::fromLatin1(key));
    }

    // Without a list nothing is reported; loadCompanyTexts passes none.
    void report(const QString& section, const QString& key, const QString& value, const QString& reason) const {
        if (m_unreadable)
            m_unreadable->append(UnreadableSetting{section, key, value, reason});
    }

    // A Boolean of the stored text (or of its first `prefix` characters): missing gives False; a text that is
    // none gives False and is reported.
    bool boolean(const QString& section, const char* key, qsizetype prefix = -1) const {
        const std::optional<QString> value = read(section, key);
        if (!value)
            return false;
        // With a prefix only the first characters are judged, e.g. prefix 5 reads "Falsely" as
        // "False" and "True " as "True" after trimming.
        if (const std::optional<bool> b = storedBoolean(prefix < 0 ? *value : value->left(prefix)))
            return *b;
        report(section, QString::fromLatin1(key), *value, QStringLiteral("není logická hodnota (True nebo False)"));
        return false;
    }

private:
    const Config& m_config;
    QList<UnreadableSetting>* m_unreadable;
};

const QString kBlockedDefault = QStringLiteral("000000000");

} // namespace

void loadUserSettings(AppState& state, QList<UnreadableSetting>* unreadable) {
    const SettingReader r(state.config, unreadable);
    // AutoDorovn and AutoDupl keep the normalised text of storedBooleanText, not a bool; Mode
    // keeps three characters, "STD" when missing.
    state.gAutoDorovn = storedBooleanText(r.read(kUser, "AutoDorovn"));
    state.gAutoDupl = storedBooleanText(r.read(kUser, "AutoDupl"));
    const std::optional<QString> mode = r.read(kUser, "Mode");
    state.gMode = mode ? mode->left(3) : QStringLiteral("STD");
    state.gAutoPoc = r.boolean(kUser, "AutoPoc");
}

void loadValiditySettings(AppState& state, QList<UnreadableSetting>* unreadable) {
    const SettingReader r(state.config, unreadable);
    state.gKontrolovat = r.boolean(kPlatnost, "Kontrolovat");
    // A hand-edited year or date that cannot be read keeps the default of a missing key.
    for (int i = 0; i < 5; ++i) {
        // Keys PovolitRok1 to PovolitRok5 and PovolitDo1 to PovolitDo5 fill indexes 0 to 4.
        const QByteArray rokKey = "PovolitRok" + QByteArray::number(i + 1);
        // The default is set before each read, so a key that has gone since an earlier load does
        // not keep that load's value.
        state.gPovolitRok[i] = 2004;
        if (const std::optional<QString> year = r.read(kPlatnost, rokKey.constData())) {
            // storedYear refuses values outside qint32, so "3000000000" is reported and the year
            // stays 2004.
            if (const std::optional<qint32> y = storedYear(*year))
                state.gPovolitRok[i] = *y;
            else
                r.report(kPlatnost, QString::fromLatin1(rokKey), *year, QStringLiteral("není celé číslo"));
        }
        const QByteArray doKey = "PovolitDo" + QByteArray::number(i + 1);
        state.gPovolitDo[i] = QDate(2004, 1, 1);
        if (const std::optional<QString> date = r.read(kPlatnost, doKey.constData())) {
            // The date is trimmed before parsing, but a failure reports the text as stored.
            if (const std::optional<QDate> d = parseDate(date->trimmed()))
                state.gPovolitDo[i] = *d;
            else
                r.report(kPlatnost, QString::fromLatin1(doKey), *date, QStringLiteral("není datum"));
        }
    }
    state.gKontrolovatCisla = r.boolean(kPlatnost, "KontrolovatCisla", 5);
    // Missing bounds of blocked numbers default to nine zeros; the values are kept as text without
    // checks.
    state.gBlokovatCisloOd = r.read(kPlatnost, "BlokovatCisloOd").value_or(kBlockedDefault);
    state.gBlokovatCisloDo = r.read(kPlatnost, "BlokovatCisloDo").value_or(kBlockedDefault);
    state.gBlokovatCisloOd1 = r.read(kPlatnost, "BlokovatCisloOd1").value_or(kBlockedDefault);
    state.gBlokovatCisloDo1 = r.read(kPlatnost, "BlokovatCisloDo1").value_or(kBlockedDefault);
    state.gBlokovatCisloOd2 = r.read(kPlatnost, "BlokovatCisloOd2").value_or(kBlockedDefault);
    state.gBlokovatCisloDo2 = r.read(kPlatnost, "BlokovatCisloDo2").value_or(kBlockedDefault);
    state.gPovDarkove = r.boolean(kPlatnost, "PovDarkove", 5);
}

void loadCompanyTexts(AppState& state) {
    const SettingReader r(state.config, nullptr);
    // Missing names become empty strings; nothing is reported.
    state.gFirmaNazev = r.read(kFirma, "Nazev").value_or(QString());
    state.gFirmaHlavicka = r.read(kFirma, "Hlavicka").value_or(QString());
}

bool nactiAS400(const Config& config) {
    const std::optional<QString> value = config.ctiCele(kUser, QStringLiteral("AS400"));
    // On unless the key is missing or the value starts with "Fals" as written; any other text, "0"
    // included, turns it on.
    return value && value->left(4) != QLatin1String("Fals");
}

bool nactiExpSpolZkraceny(const Config& config) {
    // On only for a value starting with "True".
    return startsWith4(config.ctiCele(kData, QStringLiteral("ExpSpolZkraceny")), QLatin1String("True"));
}

bool nactiSoftwZastavovani(const Config& config, QList<UnreadableSetting>* unreadable) {
    return SettingReader(config, unreadable).boolean(kUser, "SoftwZastavovani", 5);
}

std::optional<qint32> storedYear(const QString& text) {
    // The wider result is checked against the qint32 range before the cast, so it cannot wrap:
    // "3000000000" gives nullopt.
    const std::optional<qint64> y = toInteger(text);
    if (!y || *y < std::numeric_limits<qint32>::min() || *y > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(*y);
}

void loadMainWindowSettings(AppState& state) {
    const Config& config = state.config;
    // Debug and HideRightPanel turn on only for a value starting with "True"; the three loaders
    // after them are called with no list argument.
    state.gDebug = startsWith4(config.ctiSentinel(kData, QStringLiteral("Debug")), QLatin1String("True"));
    state.gHideRightPanel =
        startsWith4(config.ctiSentinel(kUser, QStringLiteral("HideRightPanel")), QLatin1String("True"));
    loadCompanyTexts(state);
    loadUserSettings(state);
    loadValiditySettings(state);
}

Status loadDataFolders(AppState& state) {
    const Result<std::filesystem::path> data = DejCestuDat(state.config);
    if (!data.ok())
        return Status(data.error());
    // The AS400 files fall back to the cash-desk data folder, also in daily safe-bag mode.
    std::filesystem::path as400 = DejCestuAS400(state.config);
    if (as400.empty())
        as400 = data.value();
    // Both state fields are assigned together at the end, so a failing key leaves the folders of
    // an earlier load in place.
    std::filesystem::path current = data.value();
    // In daily safe-bag mode the current folder comes from DirDenSFB, though Dir is still required
    // first.
    if (state.gDennySafeBag) {
        const Result<std::filesystem::path> daily = DejCestuDenSFB(state.config);
        if (!daily.ok())
            return Status(daily.error());
        current = daily.value();
    }
    state.gDatovyAdresar = current;
    state.gDirAS400 = as400;
    return Status::success();
}

namespace {

// The limit named is the maximum minus one, because a number equal to the maximum cannot be
// stepped to a next one.
Error packageNumberRefused(const Config& config, const QString& number) {
    return Error{0, QStringLiteral("Číslo balíčku %1 (klíč DalsiCisloBaliku v sekci [Balickovani] souboru %2) nelze "
                                   "zvýšit na číslo dalšího balíčku: největší číslo balíčku, které program vede, je "
                                   "%3. Opravte číslo v souboru %2.")
                        .arg(number, TextFiles::toQString(config.gIniSoubor()))
                        .arg(std::numeric_limits<qint64>::max() - 1)};
}

} // namespace

// A missing key starts at 1. The stored number is returned, not its successor; dalsiCisloBaliku is
// called only to refuse the qint64 maximum at once, so a stored 9223372036854775807 is an error.
Result<qint64> nactiDalsiCisloBaliku(const Config& config) {
    const std::optional<QString> cislo = config.ctiSentinel(kBalickovani, QStringLiteral("DalsiCisloBaliku"));
    if (!cislo)
        return qint64{1};
    const std::optional<qint64> number = valInteger(*cislo);
    if (!number)
        return packageNumberRefused(config, cislo->trimmed());
    if (const Result<qint64> next = dalsiCisloBaliku(config, *number); !next)
        return next.error();
    return *number;
}

Result<qint64> dalsiCisloBaliku(const Config& config, qint64 cislo) {
    // max+1 would overflow, so the maximum is refused; any other value, negatives included, gets 1
    // added.
    if (cislo == std::numeric_limits<qint64>::max())
        return packageNumberRefused(config, QString::number(cislo));
    return cislo + 1;
}

void loadReceivingSettings(AppState& state) {
    const Config& config = state.config;
    const auto read = [&config](const QString& section, const char* key) {
        return config.ctiSentinel(section, QString::fromLatin1(key));
    };
    // Same rule as nactiAS400: on unless missing or starting with "Fals".
    const auto notFalse = [](const std::optional<QString>& v) { return v && v->left(4) != QLatin1String("Fals"); };

    state.gAutoPrijem = notFalse(read(kUser, "AutoPrijem"));
    state.gAS400 = nactiAS400(config);
    state.gExpSpolZkraceny = nactiExpSpolZkraceny(config);

    const std::optional<QString> mez = read(kBalickovani, "MezBalicku");
    // A missing MezBalicku gives 200.0; a present value goes through val without a range check.
    state.gMezBalicku = mez ? val(*mez) : 200.0;
    const std::optional<QString> sleep = read(kComm, "DTRSleep");
    // DTRSleep is read as a double and rounded with ties to even into qint64: "1500.5" gives 1500,
    // and a missing key gives 2000.
    state.gDTRSleep = sleep ? roundedWide(val(*sleep)) : 2000;
}

} // namespace trv
