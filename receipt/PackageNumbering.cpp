/*
 * Reads, changes and stores the package digits and the week of package/week mode, keeping the
 * configuration's [Data] keys and the state in step. nactiNastaveni loads the keys with their
 * defaults. zmenBalik and zmenTyden write a change first and update the state only after the write
 * succeeds, then reload (nactiBaliky) or empty the month's last packages and refresh the
 * package-sum panel. The number of digits follows the number of companies in gColStrav, and is
 * zero when no collection is loaded.
 */
#include "receipt/PackageNumbering.h"

#include "core/AppState.h"
#include "core/Booking.h"
#include "core/CColStrav.h"
#include "platform/Clock.h"
#include "platform/Conventions.h"
#include "platform/Prompts.h"
#include "receipt/ReceiptHost.h"

#include <algorithm>

namespace trv {

namespace {

const QString kData = QStringLiteral("Data");
const QString kPoslBalik = QStringLiteral("MaxVycetkaPoslBalik");
const QString kDatumBaliku = QStringLiteral("MaxVycetkaDatumBaliku1");
const QString kTyden = QStringLiteral("MaxVycetkaTyden");

} // namespace

PackageNumbering::PackageNumbering(AppState& state, Prompts& prompts, const Clock& clock, ReceiptHost& host)
    : m_state(state), m_prompts(prompts), m_clock(clock), m_host(host) {}

QString PackageNumbering::vsechnyJednicky(int count) {
    return QString(std::max(count, 0), u'1');
}

QString PackageNumbering::cislaBaliku(const QString& stored, int count) {
    const QString text = stored.trimmed();
    if (text.isEmpty())
        return vsechnyJednicky(count);
    // Only the leading digits count: " 0312x" trims to "0312x", keeps "0312" and drops the zero to
    // "312".
    qsizetype digits = 0;
    while (digits < text.size() && text.at(digits).isDigit())
        ++digits;
    QString number = text.left(digits);
    while (number.size() > 1 && number.front() == u'0')
        number.remove(0, 1);
    // A text that starts with no digit gives "0", and "000" shrinks to "0".
    return number.isEmpty() ? QStringLiteral("0") : number;
}

QString PackageNumbering::balikTypu(const QString& balik, int index) {
    return index >= 0 && index < balik.size() ? QString(balik.at(index)) : QString();
}

int PackageNumbering::pocetSpolecnosti() const {
    return m_state.gColStrav ? m_state.gColStrav->pocetSpolecnosti() : 0;
}

Status PackageNumbering::zapis(const QString& key, const QString& value) const {
    // The configuration file the program was started with, whatever the letter case of its name.
    return m_state.config.zapis(kData, key, value);
}

void PackageNumbering::nactiNastaveni() {
    const Config& config = m_state.config;
    m_state.gMaxVycetkaPoslBalik = cislaBaliku(config.CtiKonfig(kData, kPoslBalik, QString()), pocetSpolecnosti());
    m_state.gMaxVycetkaDatumBaliku1 = config.CtiKonfig(kData, kDatumBaliku, QString()).trimmed();
    if (m_state.gMaxVycetkaDatumBaliku1.isEmpty())
        m_state.gMaxVycetkaDatumBaliku1 = dateYYMMDD(m_clock.today());
    const std::optional<qint64> tyden = toInteger(config.CtiKonfig(kData, kTyden, QString()).trimmed());
    // A week that is missing, not a number, zero or negative falls back to 1.
    m_state.gMaxVycetkaTyden = tyden && *tyden > 0 ? static_cast<qint32>(*tyden) : 1;
}

Status PackageNumbering::nactiBaliky(bool varovani) {
    // The new collection replaces gColStravBalik only once its settings have loaded; on failure
    // the previous one stays.
    auto baliky = std::make_shared<CColStrav>(m_state, m_prompts, m_clock);
    if (const Status loaded = baliky->NactiINI(); !loaded)
        return loaded;
    m_state.gColStravBalik = baliky;
    Booking booking(m_state, *baliky, m_prompts, m_host.reader());
    const Status read = booking.nactiPosledniBalik(m_state.gMaxVycetkaPoslBalik, m_state.gMaxVycetkaTyden, varovani);
    // The sums are shown even when reading the last package failed; that failure is still
    // returned.
    m_host.setPackageSumsText(baliky->GetStrSum());
    return read;
}

Result<QString> PackageNumbering::zmenBalik(const QString& balik, int index, int value, bool up) {
    // A negative index changes nothing and returns the digits as given.
    if (index < 0)
        return balik;
    // A type past the end of a shorter stored string gets its digit at its own place, not right after the last
    // digit, where it would be another type's; the types between start at package 1.
    const QString doplneny = balik.size() > index ? balik : balik.leftJustified(index + 1, u'1');
    // Example: "123" with index 1 and value 5 gives "153"; "1" with index 3 pads to "1111" and
    // gives "1115".
    const QString novy = doplneny.left(index) + QString::number(value) + doplneny.mid(index + 1);
    if (const Status written = zapis(kPoslBalik, novy); !written)
        return written.error();
    const Config& config = m_state.config;
    // Reading back what was written keeps the state in the form cislaBaliku normalises.
    m_state.gMaxVycetkaPoslBalik = cislaBaliku(config.CtiKonfig(kData, kPoslBalik, QString()), pocetSpolecnosti());
    m_state.gMaxVycetkaDatumBaliku1 = config.CtiKonfig(kData, kDatumBaliku, QString()).trimmed();
    // Without a stored first-package date, the state falls back to all ones, whatever was just
    // written.
    if (m_state.gMaxVycetkaDatumBaliku1.isEmpty())
        m_state.gMaxVycetkaPoslBalik = vsechnyJednicky(pocetSpolecnosti());
    if (const Status loaded = nactiBaliky(up); !loaded)
        return loaded.error();
    return m_state.gMaxVycetkaPoslBalik;
}

Result<std::optional<PackageNumbering::Tyden>> PackageNumbering::zmenTyden(int value, bool up) {
    // Only a move up asks. A No returns an empty optional and writes nothing.
    if (up && !m_prompts.askYesNo(QStringLiteral("Opravdu chcete změnit týden a tím nulovat balíky?")))
        return std::optional<Tyden>();
    const QString baliky = vsechnyJednicky(pocetSpolecnosti());
    const QString datum = dateYYMMDD(m_clock.today());
    // The week runs from 1 to 8 and starts again at 1.
    const int tyden = up && value >= 9 ? 1 : value;
    // The three keys in one change: a new week with the old packages' numbers would number the next packages wrong.
    if (const Status written = m_state.config.zapis(
            {{kData, kPoslBalik, baliky}, {kData, kDatumBaliku, datum}, {kData, kTyden, QString::number(tyden)}});
        !written)
        return written.error();
    // The state changes only after the write has succeeded, so a failed write leaves the state and
    // the file matching.
    m_state.gMaxVycetkaPoslBalik = baliky;
    m_state.gMaxVycetkaDatumBaliku1 = datum;
    m_state.gMaxVycetkaTyden = tyden;
    // With no collection loaded there is nothing to empty, and the panel keeps its text.
    if (m_state.gColStravBalik) {
        Booking(m_state, *m_state.gColStravBalik, m_prompts, m_host.reader()).VymazBuf();
        m_host.setPackageSumsText(m_state.gColStravBalik->GetStrSum());
    }
    return std::optional<Tyden>(Tyden{m_state.gMaxVycetkaPoslBalik, m_state.gMaxVycetkaTyden});
}

} // namespace trv
