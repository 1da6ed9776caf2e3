/*
 * Tests the settings loader against an INI file in a fresh temporary folder. Each test writes the
 * whole TRV7300.ini text, then calls the loader functions on the fixture's AppState and checks the
 * fields they set or the Result they return. The functions covered are the customer-switch loader
 * (NactiNastaveni), the port, separator, folder, main-window and package-number readers. The same
 * AppState and config serve every case in a loop. A case therefore also shows whether a load
 * resets what an earlier case or the test itself left behind.
 */
#include "core/SettingsLoader.h"

#include "platform/TextFiles.h"

#include <QTemporaryDir>

#include <limits>
#include <optional>

#include <gtest/gtest.h>

using namespace trv;

namespace {

// Every customer switch by name, so a failure shows which switches differ.
const std::vector<std::pair<const char*, bool CustomerSwitches::*>> kAllSwitches = {
    {"gFDarkove", &CustomerSwitches::gFDarkove},
    {"gFVycetky", &CustomerSwitches::gFVycetky},
    {"gFVycBezData", &CustomerSwitches::gFVycBezData},
    {"gFSeznamSM", &CustomerSwitches::gFSeznamSM},
    {"gFTiskSM", &CustomerSwitches::gFTiskSM},
    {"gFRozpoznaniKodem", &CustomerSwitches::gFRozpoznaniKodem},
    {"gF15", &CustomerSwitches::gF15},
    {"gFEuro", &CustomerSwitches::gFEuro},
    {"gF17", &CustomerSwitches::gF17},
    {"gF17b", &CustomerSwitches::gF17b},
    {"gF18", &CustomerSwitches::gF18},
    {"gFBalikyTyden", &CustomerSwitches::gFBalikyTyden},
    {"gFExportSeznamu", &CustomerSwitches::gFExportSeznamu},
    {"gFCBA", &CustomerSwitches::gFCBA},
    {"gFExportCBA", &CustomerSwitches::gFExportCBA},
    {"gFExportTesco", &CustomerSwitches::gFExportTesco},
    {"gFExportExp", &CustomerSwitches::gFExportExp},
    {"gFKontrolaSpolecnosti", &CustomerSwitches::gFKontrolaSpolecnosti},
    {"gFBalicky", &CustomerSwitches::gFBalicky},
    {"gFSkenerEpson", &CustomerSwitches::gFSkenerEpson},
    {"gFZakaznik", &CustomerSwitches::gFZakaznik},
    {"gFDepo", &CustomerSwitches::gFDepo},
    {"gFExpVasa", &CustomerSwitches::gFExpVasa},
    {"gFExpDoxx", &CustomerSwitches::gFExpDoxx},
    {"gFExpEdenred", &CustomerSwitches::gFExpEdenred},
    {"gFExpSodexo", &CustomerSwitches::gFExpSodexo},
    {"gF33", &CustomerSwitches::gF33},
    {"gFDatumOdvodu", &CustomerSwitches::gFDatumOdvodu},
    {"gFNoReadDSR", &CustomerSwitches::gFNoReadDSR},
    {"gFExportHtml", &CustomerSwitches::gFExportHtml},
    {"gFSkupiny", &CustomerSwitches::gFSkupiny},
    {"gFOperator", &CustomerSwitches::gFOperator},
    {"gF39", &CustomerSwitches::gF39},
    {"gFOdvody", &CustomerSwitches::gFOdvody},
    {"gFExportVycetkyPath", &CustomerSwitches::gFExportVycetkyPath},
    {"gFChybyDoOkna", &CustomerSwitches::gFChybyDoOkna},
    {"gF44", &CustomerSwitches::gF44},
};

// Builds the list from the switches that are on, in kAllSwitches order. QStringList equality is
// order-sensitive, so each expected list must name its switches in that same order.
QStringList switchesOn(const CustomerSwitches& sw) {
    QStringList on;
    for (const auto& [name, flag] : kAllSwitches) {
        if (sw.*flag)
            on << QString::fromLatin1(name);
    }
    return on;
}

// A FirmaID with the given characters at the given 1-based positions, zeros elsewhere.
QString firmaId(std::initializer_list<std::pair<int, char>> digits, int length = 44) {
    // Positions must lie in 1..length, since the index used is pos - 1. For example, firmaId({{17,
    // '2'}}) gives 16 zeros, then '2', then 27 zeros.
    QString s(length, u'0');
    for (const auto& [pos, c] : digits)
        s[pos - 1] = QLatin1Char(c);
    return s;
}

// Each test gets its own QTemporaryDir, so INI and language files written by one test never reach
// another.
class SettingsLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // If the temporary folder could not be made, the test stops here rather than reading or
        // writing files elsewhere.
        ASSERT_TRUE(m_dir.isValid());
        m_folder = TextFiles::toPath(m_dir.path());
        // AppState is rebuilt on the program folder, so its config reads TRV7300.ini from the
        // temporary directory that ini() names.
        m_state = AppState(m_folder);
    }

    // Replaces the whole file each call, so keys from an earlier case never carry over into the
    // next one.
    void writeConfig(const QString& text) { ASSERT_TRUE(TextFiles::writeAll(ini(), text).ok()); }
    std::filesystem::path ini() const { return m_folder / "TRV7300.ini"; }

    // Declared first so that it exists before m_folder is derived from its path in SetUp.
    QTemporaryDir m_dir;
    std::filesystem::path m_folder;
    AppState m_state;
};

} // namespace

TEST_F(SettingsLoaderTest, FirmaIdSwitchesByPosition) {
    struct Case {
        const char* name;
        QString firmaId;
        QStringList on;
    };
    // The expected lists pin the position rules. Position 25 = '1' selects gFBalicky and 24
    // selects gFKontrolaSpolecnosti, unless 39 is also '1'. Position 17 = 2 sets gF17b as well as
    // gF17, and 23 chooses one of three exports by its digit. Only '1' turns a simple switch on,
    // so '2' and 'x' select nothing. Text shorter than 44 characters is read as far as it goes,
    // and characters after the 49th are ignored.
    const std::vector<Case> cases = {
        {"package mode only", QString(24, u'0') + u'1', {QStringLiteral("gFBalicky")}},
        {"24 alone", firmaId({{24, '1'}}), {QStringLiteral("gFKontrolaSpolecnosti")}},
        {"39 clears 24", firmaId({{24, '1'}, {39, '1'}}), {QStringLiteral("gF39")}},
        {"17 = 1", firmaId({{17, '1'}}), {QStringLiteral("gF17")}},
        {"17 = 2", firmaId({{17, '2'}}), {QStringLiteral("gF17"), QStringLiteral("gF17b")}},
        {"23 = 1", firmaId({{23, '1'}}), {QStringLiteral("gFExportCBA")}},
        {"23 = 2", firmaId({{23, '2'}}), {QStringLiteral("gFExportTesco")}},
        {"23 = 3", firmaId({{23, '3'}}), {QStringLiteral("gFExportExp")}},
        {"2 is not 1", firmaId({{10, '2'}, {25, 'x'}}), {}},
        {"positions that select nothing", firmaId({{1, '1'}, {8, '1'}, {22, '1'}, {41, '1'}}), {}},
        {"short text", QStringLiteral("0000000001"), {QStringLiteral("gFVycetky")}},
        {"statement mode with switches 42 to 44",
         firmaId({{10, '1'}, {42, '1'}, {43, '1'}, {44, '1'}}),
         {QStringLiteral("gFVycetky"), QStringLiteral("gFExportVycetkyPath"), QStringLiteral("gFChybyDoOkna"),
          QStringLiteral("gF44")}},
        {"beyond 49 characters nothing is read", QString(49, u'0') + QStringLiteral("1111"), {}},
    };
    // The cases share one AppState, so each load must clear the switches the previous case turned
    // on.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeConfig(QStringLiteral("[Firma]\r\nFirmaID=") + c.firmaId + QStringLiteral("\r\n"));
        // No case expects gFOdvody, so this checks that the loader clears a switch when its
        // position does not select it.
        m_state.sw.gFOdvody = true; // left over from an earlier run
        // The file is read again on every call, which is why rewriting it between cases is enough.
        ASSERT_TRUE(NactiNastaveni(m_state).ok());
        EXPECT_EQ(switchesOn(m_state.sw), c.on);
    }
}

// With every position set to '1', every switch is on except four. gF17b needs a '2' at position
// 17. The two exports that position 23 selects with 2 and 3 stay off, and gFKontrolaSpolecnosti is
// cleared by position 39.
TEST_F(SettingsLoaderTest, AllOnesTurnOnEverySwitchButTheOnesThatExclude) {
    writeConfig(QStringLiteral("[Firma]\r\nFirmaID=") + QString(44, u'1') + QStringLiteral("\r\n"));
    ASSERT_TRUE(NactiNastaveni(m_state).ok());
    QStringList expected;
    for (const auto& [name, flag] : kAllSwitches)
        expected << QString::fromLatin1(name);
    for (const char* off : {"gF17b", "gFExportTesco", "gFExportExp", "gFKontrolaSpolecnosti"})
        expected.removeAll(QString::fromLatin1(off));
    EXPECT_EQ(switchesOn(m_state.sw), expected);
}

TEST_F(SettingsLoaderTest, MissingOrEmptyFirmaIdIsWrittenAndLeavesSwitchesOff) {
    // The first text has no Firma section at all. The second has the key with an empty value.
    for (const QString& text : {QStringLiteral("[Comm]\r\nNOREAD=NR\r\n"), QStringLiteral("[Firma]\r\nFirmaID=\r\n")}) {
        SCOPED_TRACE(text.toStdString());
        writeConfig(text);
        ASSERT_TRUE(NactiNastaveni(m_state).ok());
        EXPECT_TRUE(switchesOn(m_state.sw).isEmpty());
        // In both cases the loader writes ten zeros back as FirmaID, and this reads that value
        // from the file after the load.
        EXPECT_EQ(m_state.config.CtiKonfig(QStringLiteral("Firma"), QStringLiteral("FirmaID"), QString()),
                  QStringLiteral("0000000000"));
    }
}

TEST_F(SettingsLoaderTest, NoReadText) {
    // An empty file leaves the NOREAD key absent, so the default text is used.
    writeConfig(QString());
    ASSERT_TRUE(NactiNastaveni(m_state).ok());
    EXPECT_EQ(m_state.gNoRead, QStringLiteral("NOREAD"));

    // A value of 60 characters is cut to its first 49.
    writeConfig(QStringLiteral("[Comm]\r\nNOREAD=") + QString(60, u'N') + QStringLiteral("\r\n"));
    ASSERT_TRUE(NactiNastaveni(m_state).ok());
    EXPECT_EQ(m_state.gNoRead, QString(49, u'N'));
}

TEST_F(SettingsLoaderTest, PortSettings) {
    const QString full = QStringLiteral("[Comm]\r\nPort=COM2\r\nHShaking=RTS/CTS\r\nBaudRate=9600\r\n"
                                        "Data bits=7\r\nStop bits=2\r\nParity=Even\r\n");
    struct Case {
        const char* name;
        QString config;
        bool ok;
        PortSettings expected;
    };
    const auto settings = [](quint8 port, const char* hs, const char* baud, const char* data, const char* stop,
                             const char* parity, const char* in = "4096", const char* out = "512") {
        PortSettings p;
        p.gPort = port;
        p.gHShaking = QString::fromLatin1(hs);
        p.gBaudRate = QString::fromLatin1(baud);
        p.gDataBits = QString::fromLatin1(data);
        p.gStopBits = QString::fromLatin1(stop);
        p.gParity = QString::fromLatin1(parity);
        p.gInBufferSize = QString::fromLatin1(in);
        p.gOutBufferSize = QString::fromLatin1(out);
        return p;
    };
    // The cases fix the mapping. COM1 to COM6 give their number, while anything else, including
    // lower-case "com2", gives 0. Parity is matched in any case and stored as its upper-case first
    // letter, or empty if unknown. Handshake names are matched exactly: "RTS/CTS" gives "2", "RTS
    // XOn/XOff" gives "3", and an unknown name gives "0".
    const std::vector<Case> cases = {
        {"all keys", full, true, settings(2, "2", "9600", "7", "2", "E")},
        {"buffer sizes", full + QStringLiteral("InBufferSize=1024\r\nOutBufferSize=64\r\n"), true,
         settings(2, "2", "9600", "7", "2", "E", "1024", "64")},
        {"port above 6", QString(full).replace(QStringLiteral("COM2"), QStringLiteral("COM7")), true,
         settings(0, "2", "9600", "7", "2", "E")},
        {"port in small letters", QString(full).replace(QStringLiteral("COM2"), QStringLiteral("com2")), true,
         settings(0, "2", "9600", "7", "2", "E")},
        {"parity in any case", QString(full).replace(QStringLiteral("Even"), QStringLiteral("nONe")), true,
         settings(2, "2", "9600", "7", "2", "N")},
        {"space parity", QString(full).replace(QStringLiteral("Even"), QStringLiteral("space")), true,
         settings(2, "2", "9600", "7", "2", "S")},
        {"unknown parity", QString(full).replace(QStringLiteral("Even"), QStringLiteral("Evenly")), true,
         settings(2, "2", "9600", "7", "2", "")},
        {"handshake 3", QString(full).replace(QStringLiteral("RTS/CTS"), QStringLiteral("RTS XOn/XOff")), true,
         settings(2, "3", "9600", "7", "2", "E")},
        {"unknown handshake", QString(full).replace(QStringLiteral("RTS/CTS"), QStringLiteral("rts/cts")), true,
         settings(2, "0", "9600", "7", "2", "E")},
        // Values read before the missing key keep their new values; the rest stays as it was.
        {"parity missing", QString(full).remove(QStringLiteral("Parity=Even\r\n")), false,
         settings(2, "2", "9600", "7", "2", "?", "?", "?")},
        {"port missing", QString(full).remove(QStringLiteral("Port=COM2\r\n")), false,
         settings(9, "?", "?", "?", "?", "?", "?", "?")},
        {"no file", QString(), false, settings(9, "?", "?", "?", "?", "?", "?", "?")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty config in the table stands for deleting the file, not for writing an empty one.
        if (c.config.isEmpty())
            std::filesystem::remove(ini());
        else
            writeConfig(c.config);
        // Filling every field with 9 or "?" first shows exactly which fields the reader wrote.
        PortSettings port = settings(9, "?", "?", "?", "?", "?", "?", "?");
        // The config is not reloaded, so the reader must open the file each call for the deletion
        // to have an effect.
        EXPECT_EQ(NactiNastaveniPortu(m_state.config, port), c.ok);
        EXPECT_EQ(port.gPort, c.expected.gPort);
        EXPECT_EQ(port.gHShaking, c.expected.gHShaking);
        EXPECT_EQ(port.gBaudRate, c.expected.gBaudRate);
        EXPECT_EQ(port.gDataBits, c.expected.gDataBits);
        EXPECT_EQ(port.gStopBits, c.expected.gStopBits);
        EXPECT_EQ(port.gParity, c.expected.gParity);
        EXPECT_EQ(port.gInBufferSize, c.expected.gInBufferSize);
        EXPECT_EQ(port.gOutBufferSize, c.expected.gOutBufferSize);
    }
}

TEST_F(SettingsLoaderTest, ExportSeparator) {
    struct Case {
        const char* name;
        QString line;
        QString expected;
    };
    // An absent key gives one blank. The value keeps at most its first four characters. A present
    // but empty key gives an empty separator, not the blank.
    const std::vector<Case> cases = {
        {"absent", QString(), QStringLiteral(" ")},
        {"one character", QStringLiteral("ExpTxtSeparator=;"), QStringLiteral(";")},
        {"four characters", QStringLiteral("ExpTxtSeparator=<|>|"), QStringLiteral("<|>|")},
        {"five or more", QStringLiteral("ExpTxtSeparator=abcdefgh"), QStringLiteral("abcd")},
        {"quoted blank first", QStringLiteral("ExpTxtSeparator=\" ;\""), QStringLiteral(" ")},
        {"empty", QStringLiteral("ExpTxtSeparator="), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeConfig(QStringLiteral("[Data]\r\n") + c.line + QStringLiteral("\r\n"));
        EXPECT_EQ(DejOddelovacExportu(m_state.config), c.expected);
    }
}

TEST_F(SettingsLoaderTest, FolderGettersAndTheirFallbacks) {
    const QString longPath = QStringLiteral("/srv/") + QString(250, u'a') + QStringLiteral("/data");
    writeConfig(QStringLiteral("[Data]\r\nDir=") + longPath +
                QStringLiteral("\r\nExpDir=export\r\nExpSpolDir=/srv/spol\r\nDirSFB=/srv/sfb\r\n"));
    // A reference to the same config is used through all three rewrites of the file. Each getter
    // result below therefore reflects the file's contents at the moment of the call.
    const Config& config = m_state.config;

    ASSERT_TRUE(DejCestuDat(config).ok());
    // The Dir value is longer than 255 characters and must come back whole.
    EXPECT_EQ(DejCestuDat(config).value(), TextFiles::toPath(longPath)); // never cut
    EXPECT_EQ(DejCestuExportu(config).value(), m_folder / "export");     // relative: from the program folder
    EXPECT_EQ(DejCestuExpSpol(config).value(), std::filesystem::path("/srv/spol"));
    EXPECT_EQ(DejCestuSFB(config).value(), std::filesystem::path("/srv/sfb"));
    // With no UCTDir key, the UCT getter falls back to Dir.
    EXPECT_EQ(DejCestuUCT(config).value(), TextFiles::toPath(longPath));
    // These two getters return a bare path, not a Result, and give an empty path when their key is
    // absent.
    EXPECT_EQ(DejCestuAS400(config), std::filesystem::path());
    EXPECT_EQ(DejCestuVycetek(config), std::filesystem::path());

    // DirDenSFB is absent here, so the getter fails with number 60000. Its message includes the
    // key name.
    const Result<std::filesystem::path> denSfb = DejCestuDenSFB(config);
    ASSERT_FALSE(denSfb.ok());
    EXPECT_EQ(denSfb.error().number, 60000);
    EXPECT_EQ(denSfb.message(), QStringLiteral("Neexistující sekce DENSFBDir nebo klíč."));

    writeConfig(QStringLiteral("[Data]\r\nUCTDir=/srv/uct\r\nDirAS400=/srv/as400\r\nExportVycetkyPath=/srv/vyc\r\n"));
    EXPECT_EQ(DejCestuUCT(config).value(), std::filesystem::path("/srv/uct"));
    EXPECT_EQ(DejCestuAS400(config), std::filesystem::path("/srv/as400"));
    EXPECT_EQ(DejCestuVycetek(config), std::filesystem::path("/srv/vyc"));
    // Dir, ExpDir and ExpSpolDir are now absent, and their getters share one message that names no
    // key.
    for (const auto& failed : {DejCestuDat(config), DejCestuExportu(config), DejCestuExpSpol(config)}) {
        ASSERT_FALSE(failed.ok());
        EXPECT_EQ(failed.error().number, 60000);
        EXPECT_EQ(failed.message(), QStringLiteral("Neexistující sekce nebo klíč."));
    }
    EXPECT_EQ(DejCestuSFB(config).message(), QStringLiteral("Neexistující sekce SFBDir nebo klíč."));

    writeConfig(QStringLiteral("[Data]\r\nDirSFB=/srv/sfb\r\n"));
    // UCT fails only when both UCTDir and the Dir fallback are missing.
    EXPECT_EQ(DejCestuUCT(config).error().number, 60000); // no UCTDir and no Dir
}

TEST_F(SettingsLoaderTest, FolderErrorTextNamesTheGettersText) {
    // The texts come from langCS.ini in the program folder, section procFce, with one key per
    // folder kind.
    ASSERT_TRUE(TextFiles::writeAll(m_folder / "langCS.ini",
                                    QStringLiteral("[procFce]\r\nneexCestaDatum=Chybí cesta k datům.\r\n"
                                                   "neexCestUCT=Chybí cesta k účetnímu exportu.\r\n"))
                    .ok());
    const Error e{60000, QStringLiteral("Neexistující sekce nebo klíč.")};
    // The result is the folder's own text, a newline, then "Num: <number>, descr: <message>".
    EXPECT_EQ(folderErrorText(m_state.config, DataFolder::Dat, e),
              QStringLiteral("Chybí cesta k datům.\nNum: 60000, descr: Neexistující sekce nebo klíč."));
    EXPECT_EQ(folderErrorText(m_state.config, DataFolder::UCT, e),
              QStringLiteral("Chybí cesta k účetnímu exportu.\nNum: 60000, descr: Neexistující sekce nebo klíč."));
    // Vycetek has no text in the language file, so the first line is a single blank.
    EXPECT_EQ(folderErrorText(m_state.config, DataFolder::Vycetek, e),
              QStringLiteral(" \nNum: 60000, descr: Neexistující sekce nebo klíč."));
    // An error without a number of its own has no number part: "Num: 0" tells the operator nothing.
    EXPECT_EQ(folderErrorText(m_state.config, DataFolder::Dat, Error{0, QStringLiteral("Složka není.")}),
              QStringLiteral("Chybí cesta k datům.\ndescr: Složka není."));
}

TEST_F(SettingsLoaderTest, DataFoldersOfTheWorkingModes) {
    // DirDenSFB is set, but it is used only when gDennySafeBag is on.
    writeConfig(QStringLiteral("[Data]\r\nDir=/srv/data\r\nDirDenSFB=/srv/densfb\r\n"));
    ASSERT_TRUE(loadDataFolders(m_state).ok());
    EXPECT_EQ(m_state.gDatovyAdresar, std::filesystem::path("/srv/data"));
    // There is no DirAS400 key, so gDirAS400 takes the Dir value.
    EXPECT_EQ(m_state.gDirAS400, std::filesystem::path("/srv/data"));

    m_state.gDennySafeBag = true;
    ASSERT_TRUE(loadDataFolders(m_state).ok());
    // With gDennySafeBag on, the data folder comes from DirDenSFB while gDirAS400 still follows
    // Dir.
    EXPECT_EQ(m_state.gDatovyAdresar, std::filesystem::path("/srv/densfb"));
    EXPECT_EQ(m_state.gDirAS400, std::filesystem::path("/srv/data"));

    writeConfig(QStringLiteral("[Data]\r\nDir=/srv/other\r\n"));
    // DirDenSFB is now missing in daily mode, so loading fails with the getter's error.
    const Status st = loadDataFolders(m_state);
    ASSERT_FALSE(st.ok());
    EXPECT_EQ(st.error().number, 60000);
    EXPECT_EQ(st.message(), QStringLiteral("Neexistující sekce DENSFBDir nebo klíč."));
    // The failure leaves the previously loaded folder in place rather than clearing it.
    EXPECT_EQ(m_state.gDatovyAdresar, std::filesystem::path("/srv/densfb")); // unchanged
}

TEST_F(SettingsLoaderTest, MainWindowSettingsDefaults) {
    writeConfig(QStringLiteral("[Data]\r\nDir=/srv/data\r\n"));
    // Both fields are set to non-default values first, to prove the loaders overwrite them instead
    // of keeping state.
    m_state.gDebug = true;
    m_state.gMode = QStringLiteral("XYZ");
    loadMainWindowSettings(m_state);
    loadReceivingSettings(m_state);
    // A default-constructed AppState supplies the expected year and date arrays, so the test does
    // not restate every element.
    const AppState fresh;
    EXPECT_FALSE(m_state.gDebug);
    EXPECT_EQ(m_state.gFirmaNazev, QString());
    EXPECT_EQ(m_state.gAutoDorovn, QStringLiteral("False"));
    EXPECT_EQ(m_state.gAutoDupl, QStringLiteral("False"));
    EXPECT_EQ(m_state.gMode, QStringLiteral("STD"));
    EXPECT_FALSE(m_state.gHideRightPanel);
    EXPECT_FALSE(m_state.gKontrolovat);
    EXPECT_FALSE(m_state.gAutoPoc);
    EXPECT_EQ(m_state.gPovolitRok, fresh.gPovolitRok);
    EXPECT_EQ(m_state.gPovolitDo, fresh.gPovolitDo);
    EXPECT_EQ(m_state.gPovolitDo[4], QDate(2004, 1, 1));
    EXPECT_EQ(m_state.gBlokovatCisloDo2, QStringLiteral("000000000"));
    EXPECT_FALSE(m_state.gKontrolovatCisla);
    EXPECT_FALSE(m_state.gPovDarkove);
    EXPECT_FALSE(m_state.gAutoPrijem);
    EXPECT_FALSE(m_state.gAS400);
    EXPECT_FALSE(m_state.gExpSpolZkraceny);
    EXPECT_EQ(m_state.gMezBalicku, 200.0);
    // The package counter is read from the file on demand, and with no key it starts at 1.
    EXPECT_EQ(nactiDalsiCisloBaliku(m_state.config).value(), 1);
    EXPECT_EQ(m_state.gDTRSleep, 2000);
}

TEST_F(SettingsLoaderTest, MainWindowSettingsReadingRules) {
    // Each value is picked to hit one reading rule. There are exact and inexact truth words, a
    // quoted header with inner spaces, a long mode name, bad years and dates, a comma decimal and
    // a number with a leading space.
    writeConfig(QStringLiteral(
        "[Data]\r\nDebug=True\r\nExpSpolZkraceny=Truely\r\n"
        "[Firma]\r\nNazev=Stravenky Brno s.r.o.\r\nHlavicka=\"  Pobočka Brno  \"\r\n"
        "[User]\r\nAutoDorovn=Falsch\r\nAutoDupl=TRUE\r\nMode=AUTOMAT\r\nHideRightPanel=True\r\nAutoPoc=true\r\n"
        "AS400=yes\r\nAutoPrijem=False\r\n"
        "[Platnost]\r\nKontrolovat=1\r\nPovolitRok1=2025\r\nPovolitRok2=abc\r\nPovolitRok3=\r\n"
        "PovolitDo1=31.12.2025\r\nPovolitDo2=1/2/2026\r\nPovolitDo3=bad\r\n"
        "KontrolovatCisla=Truex\r\nPovDarkove=TRUE\r\nBlokovatCisloOd1=123456789\r\n"
        "[Balickovani]\r\nMezBalicku=150,5\r\nDalsiCisloBaliku= 40000\r\n"
        "[Comm]\r\nDTRSleep=abc\r\n"));
    loadMainWindowSettings(m_state);
    loadReceivingSettings(m_state);
    EXPECT_TRUE(m_state.gDebug);
    EXPECT_EQ(m_state.gFirmaNazev, QStringLiteral("Stravenky Brno s.r.o."));
    // The surrounding quotes are dropped and the blanks inside them kept.
    EXPECT_EQ(m_state.gFirmaHlavicka, QStringLiteral("  Pobočka Brno  "));
    // "Falsch" is stored as "False", while "TRUE" on the next line is kept unchanged.
    EXPECT_EQ(m_state.gAutoDorovn, QStringLiteral("False"));
    EXPECT_EQ(m_state.gAutoDupl, QStringLiteral("TRUE")); // neither "True" nor "Fals": kept, not "True"
    // Only the first three characters of the mode are kept.
    EXPECT_EQ(m_state.gMode, QStringLiteral("AUT"));
    EXPECT_TRUE(m_state.gHideRightPanel);
    EXPECT_TRUE(m_state.gAutoPoc);
    EXPECT_TRUE(m_state.gKontrolovat);
    EXPECT_EQ(m_state.gPovolitRok[0], 2025);
    // A year that is not a number, or is empty, falls back to 2004. A date that cannot be read
    // falls back to 1 January 2004.
    EXPECT_EQ(m_state.gPovolitRok[1], 2004);
    EXPECT_EQ(m_state.gPovolitRok[2], 2004);
    EXPECT_EQ(m_state.gPovolitDo[0], QDate(2025, 12, 31));
    // "1/2/2026" is read day first, giving 1 February.
    EXPECT_EQ(m_state.gPovolitDo[1], QDate(2026, 2, 1));
    EXPECT_EQ(m_state.gPovolitDo[2], QDate(2004, 1, 1));
    // "Truex" leaves this flag off, while "Truely" for ExpSpolZkraceny and "yes" for AS400 turn
    // theirs on.
    EXPECT_FALSE(m_state.gKontrolovatCisla);
    EXPECT_TRUE(m_state.gPovDarkove);
    EXPECT_EQ(m_state.gBlokovatCisloOd1, QStringLiteral("123456789"));
    EXPECT_TRUE(m_state.gExpSpolZkraceny);
    EXPECT_TRUE(m_state.gAS400);
    EXPECT_FALSE(m_state.gAutoPrijem);
    // A comma is accepted as the decimal separator.
    EXPECT_EQ(m_state.gMezBalicku, 150.5);
    EXPECT_EQ(nactiDalsiCisloBaliku(m_state.config).value(), 40000); // wider than the old 16-bit counter
    // An unreadable DTRSleep gives 0, not the 2000 used when the key is absent.
    EXPECT_EQ(m_state.gDTRSleep, 0);
}

// The stored number is read by its digits, as an integer: a 19-digit number keeps its last digit, decimals round half to
// even. A number the counter could not raise after its package is refused, naming the key and the file; so is the
// raise of the last number.
TEST_F(SettingsLoaderTest, PackageNumbersAreReadAsDigitsAndANumberTheCounterCannotRaiseIsRefused) {
    // An empty optional marks a text the reader must refuse.
    const std::optional<qint64> refused;
    // "2.5" gives 2 and "3,5" gives 4, so halves round to even with either separator. "7abc" keeps
    // its leading digits. The largest qint64 is refused because it cannot be raised, and so is max
    // - 1 plus .6, which rounds up to it. The smallest qint64 is accepted.
    for (const auto& [text, expected] : std::vector<std::pair<QString, std::optional<qint64>>>{
             {QStringLiteral("2.5"), 2},
             {QStringLiteral("3,5"), 4},
             {QStringLiteral("7abc"), 7},
             {QStringLiteral(" 40000"), 40000},
             {QStringLiteral("9223372036854775805,5"), 9223372036854775806},
             {QStringLiteral("9223372036854775806"), 9223372036854775806},
             {QStringLiteral("9223372036854775807"), refused},
             {QStringLiteral("9223372036854775806.5"), 9223372036854775806},
             {QStringLiteral("9223372036854775806.6"), refused},
             {QStringLiteral("99999999999999999999"), refused},
             {QStringLiteral("-9223372036854775808"), std::numeric_limits<qint64>::min()}}) {
        SCOPED_TRACE(text.toStdString());
        writeConfig(QStringLiteral("[Balickovani]\r\nDalsiCisloBaliku=") + text + QStringLiteral("\r\n"));
        const Result<qint64> read = nactiDalsiCisloBaliku(m_state.config);
        // The message is streamed into the failure output so a wrong refusal shows its reason.
        ASSERT_EQ(read.ok(), expected.has_value()) << read.message().toStdString();
        if (expected) {
            EXPECT_EQ(read.value(), *expected);
            continue;
        }
        EXPECT_TRUE(read.message().contains(QStringLiteral("DalsiCisloBaliku"))) << read.message().toStdString();
        // The refusal must name the INI file by the path the config holds.
        EXPECT_TRUE(read.message().contains(TextFiles::toQString(m_state.config.gIniSoubor())))
            << read.message().toStdString();
    }
    // Raising max - 1 gives the largest qint64. Raising that fails instead of wrapping.
    EXPECT_EQ(dalsiCisloBaliku(m_state.config, 9223372036854775806).value(), std::numeric_limits<qint64>::max());
    EXPECT_FALSE(dalsiCisloBaliku(m_state.config, std::numeric_limits<qint64>::max()).ok());
}
