// The definition files: any bytes as TypStrav.ini, the value table the sample's types name (hodnoty_beta.ini) and
// TypStravGroup.ini, the three files of the input one after another (FuzzInput; a file the input does not reach
// is missing), with the switches the input's settings give (the keys of package/week mode and of the list exports
// load only with theirs; bit 0 of the target's byte turns the CBA export's key on). Each definitions file is
// loaded into a voucher-type collection, its value tables with it, summed, written back (the save of the type
// editor) and loaded again. Stated: what was written loads again, into types of the same values, and writing
// those back gives the same file.
#include "SampleInstallation.h"
#include "core/CStrav.h"

using namespace trv;

namespace {

#define SAME(field) TRV_FUZZ_ASSERT(a.field == b.field)

void checkSameType(const CStrav& a, const CStrav& b) {
    SAME(Nazev);
    SAME(Delka);
    SAME(Delka2);
    SAME(PozCastka);
    SAME(DelkaCastka);
    SAME(KoefCastka);
    SAME(PozCastka2);
    SAME(DelkaCastka2);
    SAME(KoefCastka2);
    SAME(RozlisovaciCislo);
    SAME(RozlisovaciCislo2);
    SAME(RozlisovaciCislo3);
    SAME(PoziceRC);
    SAME(ObsahujeRC);
    SAME(ObsahujeRC2);
    SAME(ObsahujeRC3);
    SAME(delka1PoziceRC1);
    SAME(delka2PoziceRC1);
    SAME(PozRok);
    SAME(delkaRok);
    SAME(PozRok2);
    SAME(delkaRok2);
    SAME(pozRCDarkove);
    SAME(RCDarkove);
    SAME(RCBlokovaneDarkove);
    SAME(pRok1);
    SAME(pPovolitDo1);
    SAME(pozInterleave1);
    SAME(pozInterleave2);
    SAME(poukaz);
    SAME(TabulkaHodnot);
    SAME(vydavatel);
    SAME(groupType);
    SAME(kodTypu);
    SAME(Provize);
    SAME(DPH);
    SAME(MaxVycetkaSum);
    SAME(VarningVycetkaSum);
    SAME(LastVycetkaDate);
    SAME(CBAUcetMD);
    SAME(email);
    SAME(TypCK);
    SAME(TypCRC);
    TRV_FUZZ_ASSERT(bool(a.TabulkaHodnotDict) == bool(b.TabulkaHodnotDict));
    if (a.TabulkaHodnotDict)
        TRV_FUZZ_ASSERT(a.TabulkaHodnotDict->entries() == b.TabulkaHodnotDict->entries());
}

#undef SAME

// Loads, sums, saves, loads again and saves again one of the two definition files.
void roundTrip(fuzz::SampleInstallation& inst, bool groups) {
    CColStrav first(inst.state, inst.prompts, inst.clock);
    if (!(groups ? first.NactiINIGroup() : first.NactiINI()).ok())
        return;
    if (first.nactiSouctyStravenek().ok())
        (void)first.GetStrSum();
    const std::filesystem::path file = groups ? first.typStravGroupIni() : first.typStravIni();
    if (!(groups ? first.UlozINIGroup() : first.UlozINI()).ok())
        return; // a name or value that cannot be written is refused, the file left as it was
    const QByteArray written = fuzz::fileBytes(file);

    CColStrav again(inst.state, inst.prompts, inst.clock);
    TRV_FUZZ_ASSERT((groups ? again.NactiINIGroup() : again.NactiINI()).ok());
    TRV_FUZZ_ASSERT(again.count() == first.count());
    for (int i = 1; i <= first.count(); ++i)
        checkSameType(*first.Item(i), *again.Item(i));
    TRV_FUZZ_ASSERT((groups ? again.UlozINIGroup() : again.UlozINI()).ok());
    TRV_FUZZ_ASSERT(fuzz::fileBytes(file) == written);
}

void place(const std::filesystem::path& file, const fuzz::FuzzInput& in, size_t part) {
    if (part < in.parts.size()) {
        fuzz::writeFile(file, in.parts[part]);
    } else {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static fuzz::SampleInstallation inst("definitions");
    const auto in = fuzz::FuzzInput::parse(data, size);
    inst.begin(in);
    inst.state.sw.gFExportCBA ^= in.bit(3, 0);
    place(inst.root / "TypStrav.ini", in, 0);
    place(inst.root / "hodnoty_beta.ini", in, 1);
    place(inst.root / "TypStravGroup.ini", in, 2);
    roundTrip(inst, false);
    roundTrip(inst, true);
    return 0;
}
