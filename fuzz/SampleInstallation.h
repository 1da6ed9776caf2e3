#pragma once

#include "FuzzFolder.h"
#include "FuzzInput.h"
#include "core/AppState.h"
#include "core/CColPolozky.h"
#include "core/CColStrav.h"
#include "core/CStrav.h"
#include "core/Receipt.h"
#include "core/SettingsLoader.h"
#include "platform/Clock.h"
#include "platform/ProfileFile.h"
#include "QuietPrompts.h"

#include <QDateTime>

#include <filesystem>
#include <memory>
#include <system_error>

namespace trv::fuzz {

// A program folder inside the fuzz folder: the sample installation's configuration, texts, voucher types and
// value table, its data folders, its settings loaded by the program's own loaders (the sample's FirmaID turns on
// whole-code recognition and the cheque layouts) and its types loaded as the receipt's collection. `typesFrom`
// names a folder whose .ini files replace the sample's definitions. The clock stands on a fixed day, so that
// file names carry the same date every run. The configuration gets an exchange rate, so that EUR mode values
// codes instead of failing on every one.
struct SampleInstallation {
    explicit SampleInstallation(const char* sub = "", const char* typesFrom = nullptr)
        : root(folder() / sub), clock(QDateTime(QDate(2026, 3, 14), QTime(10, 0))) {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::create_directories(root, ec);
        for (const char* name : {"TRV7300.ini", "TypStrav.ini", "hodnoty_beta.ini", "langCS.ini"})
            fs::copy_file(fs::path(TRV_SAMPLE_DIR) / name, root / name, fs::copy_options::overwrite_existing, ec);
        if (typesFrom) {
            for (const auto& entry : fs::directory_iterator(fs::path(TRV_FUZZ_DATA_DIR) / typesFrom))
                fs::copy_file(entry.path(), root / entry.path().filename(), fs::copy_options::overwrite_existing, ec);
        }
        for (const char* sub : {"data", "data/export", "data/expspol", "data/sfb", "data/densfb"})
            fs::create_directories(root / sub, ec);
        if (!ProfileFile::write(root / "TRV7300.ini", QStringLiteral("Data"), QStringLiteral("kurzEuro"),
                                QStringLiteral("25,00"))
                 .ok())
            __builtin_trap();

        state = AppState(root);
        if (!NactiNastaveni(state).ok())
            __builtin_trap(); // the sample's settings must load
        loadMainWindowSettings(state);
        if (!loadDataFolders(state).ok())
            __builtin_trap();
        loadReceivingSettings(state);
        types = std::make_shared<CColStrav>(state, prompts, clock);
        if (!types->NactiINI().ok() || types->count() == 0)
            __builtin_trap(); // the installation's types must load
        state.gColStrav = types;
        loaded = state;
    }

    // The state as loaded, with the switches and flags of the input's settings (FuzzInput) and no code booked:
    //   byte 0: switches 14 (whole-code recognition), 21 (cheque layouts), 16 (EUR), 27 (customer mode),
    //           10 (statement mode), 11 (records without the date), 28 (depot), 7 (gift check), turned over
    //   byte 1: switches 24 (chosen type), 43 (errors to the log window), 19 (package/week), 34 (hand-over date),
    //           37 (groups), 25 (package mode), 12 (SM list), 20 (list exports), turned over
    //   byte 2: the receipt's document kind holiday, gift or universal (the first bit set; plain without one), which
    //           its collection values by; validity check off; [Platnost] Kontrolovat and PovDarkove turned over;
    //           AutoDupl turned over; collected safe-bag mode
    void begin(const FuzzInput& in) {
        state = loaded;
        CustomerSwitches& sw = state.sw;
        bool* const byte0[] = {&sw.gFRozpoznaniKodem, &sw.gFCBA,       &sw.gFEuro, &sw.gFZakaznik,
                               &sw.gFVycetky,         &sw.gFVycBezData, &sw.gFDepo, &sw.gFDarkove};
        bool* const byte1[] = {&sw.gFKontrolaSpolecnosti, &sw.gFChybyDoOkna, &sw.gFBalikyTyden, &sw.gFDatumOdvodu,
                               &sw.gFSkupiny,             &sw.gFBalicky,     &sw.gFSeznamSM,    &sw.gFExportSeznamu};
        for (int i = 0; i < 8; ++i) {
            *byte0[i] ^= in.bit(0, i);
            *byte1[i] ^= in.bit(1, i);
        }
        receipt = Receipt();
        receipt.druh = in.bit(2, 0)   ? DocumentKind::Dovolena
                       : in.bit(2, 1) ? DocumentKind::Darkove
                       : in.bit(2, 2) ? DocumentKind::Uni
                                      : DocumentKind::Faktura;
        // As a receipt's start does: the receipt's collection values its codes by the receipt's kind.
        types->setDruhDokladu(receipt.druh);
        state.gKontrolaPlatnostiZap = !in.bit(2, 3);
        state.gKontrolovat ^= in.bit(2, 4);
        state.gPovDarkove ^= in.bit(2, 5);
        if (in.bit(2, 6))
            state.gAutoDupl = state.gAutoDupl.toUpper() == QLatin1String("FALSE") ? QStringLiteral("True")
                                                                                  : QStringLiteral("False");
        state.gSafeBag = in.bit(2, 7);
        for (const auto& t : *types) {
            t->Polozky = std::make_shared<CColPolozky>();
            t->DuplPol = std::make_shared<CColPolozky>();
            t->sumaStravenek = Currency();
        }
        state.gColStrav = types;
    }

    // begin(), with the data folder emptied for the input's files.
    std::filesystem::path beginInEmptyFolder(const FuzzInput& in) {
        begin(in);
        return emptyFolder(state.gDatovyAdresar);
    }

    std::filesystem::path root;
    AppState loaded;
    AppState state;
    QuietPrompts prompts;
    FixedClock clock;
    std::shared_ptr<CColStrav> types;
    // The receipt the input's settings start: its document kind; a target gives it the file and packages its
    // road needs.
    Receipt receipt;
};

// The position (from 0) of `type` among `types`, -1 when it is none of them.
inline int typeIndex(const CColStrav& types, const CColStrav::StravPtr& type) {
    for (int i = 0; type && i < types.count(); ++i) {
        if (types.Item(i + 1) == type)
            return i;
    }
    return -1;
}

} // namespace trv::fuzz
