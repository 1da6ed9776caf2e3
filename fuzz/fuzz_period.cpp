// The period loader: any bytes as the files of the data folder, each part of the input one file under the name its
// first line gives (FuzzInput; a name ending ".sfb" goes to the safe-bag folder as well), read by the period window's
// three loads: the computation (with package mode's package files), the duplicate check (Duplicity.log) and the
// ticket list, so that the period's files are chosen by their names (dates, SM, operator, package and week, read
// by position) and their codes booked through the summaries' cached booking. The switches and the state come from
// the input's settings; the target's byte gives the operator's choice:
//   bits 0-1  the period: March 2026, every date, 14 March 2026 alone, or an empty period (end before start)
//   bit 2     SM filter "101"        bit 3  operator "OP1"
//   bit 4     package "2" of week "1" (with switch 19)
//   bit 5     statement files by their hand-over date (with switches 10 and 34)
//   bits 6-7  the operator cancels at the first, third or seventh step, or never
// Stated: a load marks the period loaded exactly when it succeeds; every code loaded is one the recogniser gives
// its type; after the computation (AutoDupl on) no type holds a NOREAD reading or a code twice; after the duplicate
// check no type holds a code twice and every reading set aside repeats its first one.
#include "SampleInstallation.h"
#include "core/ReaderControl.h"
#include "platform/Progress.h"
#include "summaries/PeriodLoader.h"
#include "summaries/PeriodState.h"

#include <set>

using namespace trv;

namespace {

class CancellingProgress final : public Progress {
public:
    explicit CancellingProgress(qint64 cancelAt) : m_cancelAt(cancelAt) {}
    bool step(qint64, qint64) override { return m_cancelAt < 0 || m_steps++ < m_cancelAt; }

private:
    qint64 m_cancelAt;
    qint64 m_steps = 0;
};

// The sample's definitions serve as the group definitions too (customer switch 37).
struct Installation : fuzz::SampleInstallation {
    Installation() : fuzz::SampleInstallation("period") {
        std::error_code ec;
        std::filesystem::copy_file(root / "TypStrav.ini", root / "TypStravGroup.ini",
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
};

// Every code loaded is one the recogniser gives the type it is held under.
void checkTypes(const PeriodCollection& col) {
    const StoredCodes& codes = *col.codes;
    for (int t = 0; t < codes.typeCount(); ++t) {
        for (const auto& c : codes.codes(t)) {
            if (c.length() >= StoredCodes::kMaxLength)
                continue;
            const auto found = col.types->NajdiTypKodu(codes.kod(c));
            TRV_FUZZ_ASSERT(found.ok() && fuzz::typeIndex(*col.types, found.value()) == t);
        }
    }
}

// A code as the store compares codes: ASCII letters in any case.
QString folded(const QString& kod) {
    QString f = kod;
    for (QChar& c : f) {
        if (c.unicode() < 0x80)
            c = c.toUpper();
    }
    return f;
}

// No type holds a code twice.
void checkNoRepeats(const PeriodCollection& col, bool noNoRead, const QString& noRead) {
    const StoredCodes& codes = *col.codes;
    for (int t = 0; t < codes.typeCount(); ++t) {
        std::set<QString> seen;
        for (const auto& c : codes.codes(t)) {
            const QString kod = codes.kod(c);
            if (noNoRead)
                TRV_FUZZ_ASSERT(!codes.isNoRead(c) && kod != noRead);
            TRV_FUZZ_ASSERT(seen.insert(folded(kod)).second);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Installation inst;
    const auto in = fuzz::FuzzInput::parse(data, size);
    const std::filesystem::path folder = inst.beginInEmptyFolder(in);
    const std::filesystem::path safeBag = folder / "sfb";
    std::filesystem::create_directories(safeBag);
    std::error_code ec;
    std::filesystem::remove(inst.root / "Duplicity.log", ec); // the duplicate check appends to it
    for (const QByteArrayView part : in.parts) {
        const auto named = fuzz::NamedFile::of(part);
        fuzz::writeFile(folder / named.name.toStdString(), named.content);
        if (named.name.endsWith(".sfb"))
            fuzz::writeFile(safeBag / named.name.toStdString(), named.content);
    }

    const uint8_t choose = in.settings[3];
    PeriodChoice choice;
    switch (choose & 3) {
    case 0:
        choice.datumOd = QDate(2026, 3, 1);
        choice.datumDo = QDate(2026, 3, 31);
        break;
    case 1:
        choice.datumOd = QDate(2000, 1, 1);
        choice.datumDo = QDate(2099, 12, 31);
        break;
    case 2:
        choice.datumOd = choice.datumDo = QDate(2026, 3, 14);
        break;
    default:
        choice.datumOd = QDate(2026, 3, 31);
        choice.datumDo = QDate(2026, 3, 1);
    }
    if (choose & 4)
        choice.sm = QStringLiteral("101");
    if (choose & 8)
        choice.oper = QStringLiteral("OP1");
    choice.balik = choose & 16;
    choice.txtBalik = QStringLiteral("2");
    choice.txtTyden = QStringLiteral("1");
    choice.datumVyc = choose & 32;
    static constexpr qint64 kCancelAt[] = {-1, 0, 2, 6};

    NullReaderControl reader;
    const bool autoDupl = inst.state.gAutoDupl.toUpper() != QLatin1String("FALSE");
    for (int operation = 0; operation < 3; ++operation) {
        CancellingProgress progress(kCancelAt[choose >> 6]);
        PeriodServices services{inst.state, inst.prompts, inst.clock, reader, &progress};
        PeriodLoader loader(services);
        PeriodState st;
        QString sums;
        QString logProblem;
        const Status done = operation == 0   ? loader.vypocet(st, choice, &sums)
                            : operation == 1 ? loader.duplicity(st, choice, &sums, &logProblem)
                                             : loader.stravenky(st, choice);
        TRV_FUZZ_ASSERT(st.m_obdobiNacteno == done.ok());
        if (!done.ok())
            continue;
        checkTypes(st.m_col);
        if (operation == 0 && autoDupl)
            checkNoRepeats(st.m_col, true, inst.state.gNoRead);
        if (operation == 1) {
            checkNoRepeats(st.m_col, false, inst.state.gNoRead);
            for (int t = 0; t < st.m_col.codes->typeCount(); ++t) {
                for (const auto& r : st.m_col.codes->setAside(t)) {
                    TRV_FUZZ_ASSERT(folded(st.m_col.codes->kod(r.again)) == folded(st.m_col.codes->kod(r.first)));
                }
            }
        }
    }
    return 0;
}
