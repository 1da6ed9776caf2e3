#pragma once

#include "core/ConfigAccess.h"
#include "core/CustomerSwitches.h"
#include "core/PortSettings.h"
#include "core/Receipt.h"
#include "core/VoucherContext.h"

#include <QDate>
#include <QString>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <utility>
#include <vector>

namespace trv {

// The program's global state, one object for the whole run, under the names the rest of the program
// knows it by. Each group belongs to the configuration section or the part of the program that writes it.
// Windows and logic receive it in their constructors; tests build their own over a temporary folder.
struct AppState {
    AppState() = default;
    // State over a program folder: its configuration file and the default language file.
    explicit AppState(const std::filesystem::path& folder)
        : programFolder(folder),
          config(folder / kConfigFileName.toStdU16String(), folder / kDefaultLanguageFileName.toStdU16String()) {}

    // --- Program folder, configuration and language files
    std::filesystem::path programFolder;
    Config config;

    // --- Settings loader: [Comm] NOREAD and the customer switches of [Firma] FirmaID
    QString gNoRead = QStringLiteral("NOREAD");
    CustomerSwitches sw;

    // --- The reader's serial port ([Comm])
    PortSettings port;

    // --- Working mode chosen in the working-mode window for the receipts started from now on (a running receipt
    //     keeps its own, Receipt::rezim), and the validity check (Ctrl+E)
    bool gSafeBag = false;
    bool gDennySafeBag = false;
    bool gKontrolaPlatnostiZap = true;

    // --- Settings access: set by the maintenance password prompt, read by the commands it guards
    bool gServisLogin = false;

    // --- Main-window settings of the configuration, read at start-up
    bool gDebug = false;                                             // [Data] Debug
    QString gFirmaNazev;                                             // [Firma] Nazev
    QString gFirmaHlavicka;                                          // [Firma] Hlavicka
    QString gAutoDorovn = QStringLiteral("False");                   // [User] AutoDorovn, kept as text
    QString gAutoDupl = QStringLiteral("False");                     // [User] AutoDupl, kept as text
    // [User] Mode: "STD" or "AUT", read when the program starts; the receipts of this run end by it (each keeps the
    // mode it started with, Receipt::konec), and a change in the settings takes effect at the next start.
    QString gMode = QStringLiteral("STD");
    std::filesystem::path gDatovyAdresar;                            // current data folder
    std::filesystem::path gDirAS400;                                 // folder of the AS400 files
    bool gHideRightPanel = false;                                    // [User] HideRightPanel
    bool gKontrolovat = false;                                       // [Platnost] Kontrolovat
    bool gAutoPoc = false;                                           // [User] AutoPoc
    std::array<qint32, 5> gPovolitRok{2004, 2004, 2004, 2004, 2004}; // [Platnost] PovolitRok1..5
    std::array<QDate, 5> gPovolitDo{QDate(2004, 1, 1), QDate(2004, 1, 1), QDate(2004, 1, 1), QDate(2004, 1, 1),
                                    QDate(2004, 1, 1)}; // [Platnost] PovolitDo1..5
    bool gKontrolovatCisla = false;                     // [Platnost] KontrolovatCisla
    QString gBlokovatCisloOd = QStringLiteral("000000000");
    QString gBlokovatCisloDo = QStringLiteral("000000000");
    QString gBlokovatCisloOd1 = QStringLiteral("000000000");
    QString gBlokovatCisloDo1 = QStringLiteral("000000000");
    QString gBlokovatCisloOd2 = QStringLiteral("000000000");
    QString gBlokovatCisloDo2 = QStringLiteral("000000000");
    bool gPovDarkove = false;      // [Platnost] PovDarkove
    bool gAutoPrijem = false;      // [User] AutoPrijem
    bool gAS400 = false;           // [User] AS400
    bool gExpSpolZkraceny = false; // [Data] ExpSpolZkraceny
    double gMezBalicku = 200;      // [Balickovani] MezBalicku: codes per package
    qint64 gDTRSleep = 2000;       // [Comm] DTRSleep, milliseconds

    // --- Mask buttons ([Button1] to [Button4]), written by NactiTlacitko
    QString gMaskaNazev;
    QString gMaska;

    // --- Code checks and booking: what the checks tell the code processor, and the package limits of
    //     package/week mode (set by the receipt-with-SM dialog when it opens)
    bool gNehlasitDarkove = false;   // the blocked-gift check has shown its own message: no second one
    bool bNeplatnaEmise = false;     // the validity check has reported the code itself (an invalid issue, no value)
    bool gHlasitMaxVycetku = false;  // the first exceeding of a maximum statement sum is still to be announced
    QString gMaxVycetkaDatumBaliku1; // [Data] MaxVycetkaDatumBaliku1, YYMMDD: the day of the first package
    std::shared_ptr<class CColStrav> gColStravBalik; // the codes of the month's last package

    // --- Voucher types: the collection of the current receipt, created and loaded from TypStrav.ini at
    //     start-up, and the codes whose value-table entry is missing, each reported to the operator once a run
    std::shared_ptr<class CColStrav> gColStrav;

    // --- Period summary in package mode: the package counts of the last computed period, per voucher-type
    //     position (1, 2, ...) as nominal value text -> count. The closing statement by product group takes them
    //     off; empty until a period has been computed in this run.
    std::map<qint64, std::vector<std::pair<QString, qint64>>> gBalikyObdobi;
    MissingValueReports missingValueReports;

    // --- Receipt start with SM (statement mode): what the start dialog offers the next receipt: the first date
    //     entered in the run, the settings the dialog reads when it opens, and the customer last chosen in the
    //     customer window (customer mode). What a receipt was started with is the receipt's (Receipt).
    QString gDatumSouboru;        // the date field of the first start in the run
    QString gSeznamSM;            // [Data] SM, whole
    qint32 gDelkaSM = 3;          // [Data] DelkaSM
    QString gMaxVycetkaPoslBalik; // [Data] MaxVycetkaPoslBalik: one package digit per voucher type
    qint32 gMaxVycetkaTyden = 1;  // [Data] MaxVycetkaTyden
    ZvolenyZakaznik gZakaznik;

    // --- The receipt the main window runs, nullptr while none runs; empty where no main window runs receipts. Not
    //     the receipt's state: what every writer of a file named by the operator or after a receipt asks
    //     (ReceiptFileGuard), so that none of them changes the running receipt's files.
    std::function<const Receipt*()> runningReceipt;
};

} // namespace trv
