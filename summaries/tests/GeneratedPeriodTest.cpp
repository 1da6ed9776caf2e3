/*
 * Checks the period computation and the duplicate check against a reference count made in the test
 * itself. A seeded generator writes eleven days of statement files for three SMs. Each file
 * repeats a code within itself and one from an earlier file. The fixture records every code it
 * wrote, and the test filters and orders those records the way the selection should. It then
 * compares the per-type nominal counts and repeat counts with what the loader, the duplicate
 * listing and the log produce.
 */
#include "summaries/PeriodLoader.h"
#include "summaries/PeriodResult.h"
#include "summaries/tests/SummariesFixture.h"

#include <QRandomGenerator>

#include <map>
#include <set>

using namespace trv;
using namespace trv::test;

namespace {

// The summaries' own language texts.
const QString kTexts = QStringLiteral(TRV_TEST_DATA "/langCS.ini");

// A generated stretch of statement files: eleven days, three SMs with two operators, codes of all three types
// with repeats within a file and across files. The expected totals are worked out here on the records as
// written, independently of the loader.
struct GeneratedPeriod : SummariesEnv {
    // One written reading: the file it went into, its SM, its code and the type and value that
    // typeOf and valueOf give it.
    struct Record {
        QString file;
        QString sm;
        QString code;
        int type = 0;
        Currency value;
    };

    GeneratedPeriod() : SummariesEnv(kTexts) {
        // Turns on statement-file selection, so the loader reads these `.vyc` files.
        state.sw.gFVycetky = true;
        // The fixed seed makes the files, and therefore the repeat count, the same on every run.
        QRandomGenerator rng(20150121);
        int serial = 0;
        QStringList earlier;
        for (int day = 10; day <= 20; ++day) {
            for (const char* sm : {"001", "002", "003"}) {
                const QString oper = rng.bounded(2) ? QStringLiteral("AB") : QStringLiteral("CD");
                // Days 10 to 20 always have two digits, so every date has six characters and
                // compares correctly as a string.
                const QString date = QStringLiteral("1501%1").arg(day);
                const QString file = QStringLiteral("%1_%2_%3_1.vyc").arg(date, QString::fromLatin1(sm), oper);
                QStringList codes;
                for (int i = 0; i < 12; ++i) {
                    const int kind = int(rng.bounded(3));
                    ++serial;
                    codes.append(kind == 0   ? alfa(int(rng.bounded(1, 4)) * 50, serial)
                                 : kind == 1 ? beta(100, serial)
                                             : gama(rng.bounded(2) ? "01" : "02", serial));
                }
                codes.append(codes.first()); // read twice in the file
                // The first file has no earlier codes, so it gets only its in-file repeat. A later
                // file may pick a code that was itself a repeat.
                if (!earlier.isEmpty())
                    codes.append(earlier[int(rng.bounded(qsizetype(earlier.size())))]); // read again later
                earlier += codes;
                write(file, records(date, QString::fromLatin1(sm), oper, codes));
                for (const QString& c : codes)
                    written.push_back({file, QString::fromLatin1(sm), c, typeOf(c), valueOf(c)});
            }
        }
    }

    // A 12-character code is type 2. Otherwise the last character decides: a code ending in '7' is
    // type 0, any other is type 1.
    static int typeOf(const QString& c) { return c.size() == 12 ? 2 : (c.endsWith(u'7') ? 0 : 1); }
    static Currency valueOf(const QString& c) {
        if (c.size() == 12)
            return c.startsWith(QStringLiteral("01")) ? Currency::fromCents(7550) : Currency::fromInt(100);
        // The value is the integer in the first three characters, so a code starting "150" is
        // worth 150.
        return Currency::fromInt(c.left(3).toInt());
    }

    std::vector<Record> written;
};

TEST(GeneratedPeriodTest, TotalsAndRepeatsMatchTheRecordsWritten) {
    GeneratedPeriod env;
    PeriodChoice choice;
    choice.datumOd = QDate(2015, 1, 12);
    choice.datumDo = QDate(2015, 1, 18);
    choice.sm = QStringLiteral("001, 003");

    // Expected: the first reading of each code per type, in name order of the files, within the selection.
    std::map<std::pair<int, Currency>, qint64> expected;
    std::set<QString> seen;
    qint64 repeats = 0;
    std::vector<GeneratedPeriod::Record> chosen;
    for (const auto& r : env.written) {
        const QString date = r.file.left(6);
        // SM "002" is excluded because the choice names only "001, 003".
        if (date >= QStringLiteral("150112") && date <= QStringLiteral("150118") && r.sm != QStringLiteral("002"))
            chosen.push_back(r);
    }
    // Name order is date, then SM. A stable sort keeps the write order within each file, so the
    // first reading in this order is the one the loader keeps.
    std::stable_sort(chosen.begin(), chosen.end(), [](const auto& a, const auto& b) { return a.file < b.file; });
    for (const auto& r : chosen) {
        // `seen` holds only selected readings. A code first written outside the period therefore
        // counts here as a first reading, not a repeat.
        if (seen.insert(r.code).second)
            ++expected[{r.type, r.value}];
        else
            ++repeats;
    }
    // Guards that the seeded data really exercises repeats.
    ASSERT_GT(repeats, 7);

    PeriodState st;
    PeriodLoader loader(env.services());
    ASSERT_TRUE(loader.vypocet(st, choice).ok());
    std::map<std::pair<int, Currency>, qint64> loaded;
    for (int t = 0; t < 3; ++t) {
        for (const auto& [value, count] : nominalTable(*st.m_col.codes, t))
            loaded[{t, value}] = count;
    }
    EXPECT_EQ(loaded, expected);

    ASSERT_TRUE(loader.duplicity(st, choice).ok());
    const QString listing = vypisDuplicit(env.state, st.m_col);
    // Each repeat adds one listing line indented by 40 blanks, so the count of such runs must
    // equal `repeats`.
    EXPECT_EQ(listing.count(QString(40, u' ')), repeats);
    EXPECT_EQ(env.bytes(env.folder / "Duplicity.log").count("/t/t"), repeats);
}

} // namespace
