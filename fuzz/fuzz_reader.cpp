// The reader's road: any bytes as what the bar-code reader sends, decoded and handed to the code processor in the
// chunks a serial port delivers, so that every line runs the code checks in the processor's order (characters,
// check digit, length, validity and year of issue, gift lists), the chosen-type check and the booking into the
// receipt, which values it by the receipt's document kind against the receipt's range. The switches and the
// receipt's state come from the input's settings (FuzzInput); the target's byte picks
//   bit 0      the voucher types: the sample's, or a set made for the checks (check digits at both lengths, years
//              of issue with allowed years and days, gift and blocked lists, cheque layouts, a value table)
//   bits 1-3   the chunk size, 1 to 128 bytes
//   bits 4-6   the type button chosen last (the chosen-type check)
// Stated: every code booked passed the character, check-digit and length checks, and the read counter counts
// exactly the codes booked; each booked code is valued and the receipt summed.
#include "SampleInstallation.h"
#include "core/CPolozka.h"
#include "core/CStrav.h"
#include "core/CheckDigits.h"
#include "core/Kontrola.h"
#include "core/Receipt.h"
#include "core/ReaderControl.h"
#include "mainwindow/CodeBuffer.h"
#include "mainwindow/CodeProcessor.h"
#include "mainwindow/PackageState.h"
#include "mainwindow/ReadCounters.h"
#include "mainwindow/ReaderState.h"

#include <QStringDecoder>

using namespace trv;

namespace {

struct Installation : fuzz::SampleInstallation {
    explicit Installation(const char* sub = "", const char* typesFrom = nullptr)
        : fuzz::SampleInstallation(sub, typesFrom) {
        packageWeek = std::make_shared<CColStrav>(state, prompts, clock);
        if (!packageWeek->NactiINI().ok())
            __builtin_trap();
    }
    // The codes of the month's last package (package/week mode).
    std::shared_ptr<CColStrav> packageWeek;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Installation sample;
    static Installation checks("checks", "checks");
    const auto in = fuzz::FuzzInput::parse(data, size);
    Installation& inst = in.bit(3, 0) ? checks : sample;
    inst.begin(in);
    for (const auto& t : *inst.packageWeek)
        t->Polozky = std::make_shared<CColPolozky>();
    inst.state.gColStravBalik = inst.packageWeek;
    AppState& state = inst.state;

    ReaderState reader;
    reader.ZvolenyTyp = (in.settings[3] >> 4) & 7;
    CodeBuffer buffer;
    NullReaderControl readerControl;
    ReadCounters counters(state);
    // The receipt as a cash-desk start makes it, of the input's document kind; in package mode (switch 25) read in
    // packages beside its day file. The package dialog is not shown, so no package file is written.
    Receipt receipt = inst.receipt;
    receipt.soubor = state.gDatovyAdresar / "260314001_1.txt";
    if (state.sw.gFBalicky) {
        receipt.balik.soubor = packageFileBeside(receipt.soubor);
        if (const Result<qint64> cislo = nactiDalsiCisloBaliku(state.config))
            receipt.balik.gCisloBaliku = cislo.value();
    }
    PackageState package([&receipt]() -> Receipt& { return receipt; }, state);
    CodeProcessor processor(state, reader, buffer, readerControl, inst.prompts, counters, package, {});

    const QByteArrayView sent = in.part(0);
    const qsizetype chunk = 1 + (qsizetype(1) << ((in.settings[3] >> 1) & 7));
    QStringDecoder decoder("windows-1250", QStringConverter::Flag::Stateless);
    for (qsizetype at = 0; at < sent.size(); at += chunk) {
        processor.prijmi(QString(decoder.decode(sent.sliced(at, std::min(chunk, sent.size() - at)))));
    }

    CColStrav& types = *state.gColStrav;
    Kontrola kontrola(state, types, inst.prompts, readerControl);
    qint64 booked = 0;
    for (const auto& t : types) {
        for (const auto& code : *t->Polozky) {
            ++booked;
            if (code->Kod == state.gNoRead)
                continue;
            TRV_FUZZ_ASSERT(kontrola.OverZnaky(code->Kod));
            TRV_FUZZ_ASSERT(OverInterleave(types, code->Kod));
            TRV_FUZZ_ASSERT(kontrola.OverDelku(code->Kod));
            (void)code->DejHodnotu();
        }
    }
    if (!receipt.vBalicich())
        TRV_FUZZ_ASSERT(counters.gPocetCteni() == booked);
    if (types.nactiSouctyStravenek().ok())
        (void)types.GetStrSum();
    return 0;
}
