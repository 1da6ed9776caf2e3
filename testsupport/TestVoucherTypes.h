#pragma once

#include "core/CStrav.h"

#include <QString>

#include <memory>

namespace trv::test {

// A voucher type of the reader tests: its value stands in the code (`delkaCastka` digits from `pozCastka`, in
// whole crowns), interleaved codes are checked, and the reader keeps its own gain, scan speed and laser power.
struct TestType {
    QString name;
    qint32 delka = 0;
    qint32 delka2 = 0;
    qint32 pozCastka = 6;
    qint32 delkaCastka = 3;
    qint16 pozInterleave1 = 0;
    qint16 order = 0;
};

inline std::shared_ptr<CStrav> makeTestType(const TestType& def) {
    auto t = std::make_shared<CStrav>();
    t->Nazev = def.name;
    t->Delka = def.delka;
    t->Delka2 = def.delka2;
    t->PozCastka = def.pozCastka;
    t->DelkaCastka = def.delkaCastka;
    t->KoefCastka = 1;
    t->pozInterleave1 = def.pozInterleave1;
    t->PoradiSpolecnosti = def.order;
    t->CheckIL = 1;
    t->GainLevel = -1;
    t->ScanSpeed = -1;
    t->LaserPower = -1;
    return t;
}

// The layout of a paper cheque of EUR mode as the validity check reads it: its value the first three digits in
// hundredths, its year of issue the two digits from the fourth, its gift number the sixth digit.
inline void euroChequeLayout(CStrav& t) {
    t.PozCastka = 1;
    t.DelkaCastka = 3;
    t.KoefCastka = -100;
    t.PozRok = 4;
    t.delkaRok = 2;
    t.pozRCDarkove = 6;
    t.delkaRCDarkove = 1;
}

// A holiday ticket of 18 characters: in a plain receipt its value is the three digits from the 16th in whole crowns
// ("810000000000002200": 200), in a holiday, gift or universal receipt the thousands of its 15th digit (2 000);
// statement limits high enough for a few thousand.
inline void holidayTicketLayout(CStrav& t) {
    t.PozCastka = 16;
    t.DelkaCastka = 3;
    t.KoefCastka = 1;
    t.VarningVycetkaSum = Currency::fromInt(450000);
    t.MaxVycetkaSum = Currency::fromInt(500000);
    t.varningSumVycetkaPohyb = t.VarningVycetkaSum;
}

} // namespace trv::test
