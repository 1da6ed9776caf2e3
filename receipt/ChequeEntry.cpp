/*
 * Checks and composes cheque codes entered by hand. Static helpers compute the two check keys
 * modulo 97 and assemble the 22-digit code from typed fields. zadejNacteny and zadejSlozeny check
 * a code against the loaded cheque types. They return either a Refused outcome, with a message
 * from the frmRucneCheque section and a configured title, or the result of book, which passes the
 * code to the host with read kind 2.
 */
#include "receipt/ChequeEntry.h"

#include "core/AppState.h"
#include "core/Booking.h"
#include "core/CColStrav.h"
#include "core/CheckDigits.h"
#include "core/Kontrola.h"
#include "platform/Conventions.h"
#include "receipt/ReceiptHost.h"

namespace trv {

namespace {

const QString kSection = QStringLiteral("frmRucneCheque");

// A field read as a whole number, as typed: an empty field counts 0.
qint64 cislo(const QString& text) {
    // A field that toInteger cannot read, such as an empty one, counts as 0, so a half-filled form
    // still yields a key.
    return toInteger(text).value_or(0);
}

} // namespace

ChequeEntry::ChequeEntry(AppState& state, Prompts& prompts, ReceiptHost& host)
    : m_state(state), m_prompts(prompts), m_host(host) {}

QString ChequeEntry::klic(qint64 number) {
    // Example: 123456789 % 97 = 39, giving "39". A remainder of 5 is padded to "05".
    return QStringLiteral("%1").arg(number % 97, 2, 10, QLatin1Char('0'));
}

QString ChequeEntry::klic1(const QString& c) {
    return klic(cislo(c));
}

QString ChequeEntry::klic2(const QString& hodnota, const QString& vyrobce, const QString& rok, const QString& typ) {
    // Example: year 3, maker 1, type 2 and value "00050" give (3 + 1 + 2) × 100 + 50 = 650, and
    // 650 % 97 = 68, so the key is "68".
    return klic((cislo(rok) + cislo(vyrobce) + cislo(typ)) * 100 + cislo(hodnota));
}

QString ChequeEntry::doplnHodnotu(const QString& hodnota) {
    // "50" becomes "00050". Values of five or more digits are returned unchanged, not cut.
    return hodnota.size() >= 5 ? hodnota : QString(5 - hodnota.size(), u'0') + hodnota;
}

QString ChequeEntry::slozKod(const Fields& f) {
    // The fields are joined as they stand with no width check, so a field of the wrong length
    // changes the code's length. zadejSlozeny then refuses that through its length check.
    const QString key1 = f.kontr.isEmpty() ? klic1(f.cislo) : f.kontr;
    return QStringLiteral("0") + f.cislo + key1 + f.hodnota + f.vyrobce + f.rok +
           klic2(f.hodnota, f.vyrobce, f.rok, f.typ) + f.typ;
}

QString ChequeEntry::cisloMusiMit9Cislic() const {
    return m_state.config.DejText(kSection, QStringLiteral("CisloMusiMit9Cislic"));
}

QString ChequeEntry::titulek() const {
    return m_state.config.DejText(kSection, QStringLiteral("Chyba"));
}

ChequeEntry::Outcome ChequeEntry::refuse(const char* key, const QString& titleSection) const {
    return {Outcome::Kind::Refused, m_state.config.DejText(kSection, QString::fromLatin1(key)),
            m_state.config.DejText(titleSection, QStringLiteral("Chyba"))};
}

ChequeEntry::Outcome ChequeEntry::zadejNacteny(const QString& kod) {
    // Kontrola and Booking both need the cheque types, so without them the code is refused first,
    // with a fixed text.
    if (!m_state.gColStrav)
        return {Outcome::Kind::Refused, QStringLiteral("Typy stravenek nejsou načteny."), titulek()};
    Kontrola kontrola(m_state, *m_state.gColStrav, m_prompts, m_host.reader());
    if (!kontrola.OverDelku(kod))
        return refuse("ChybnyKod", kSection);
    if (!OverInterleave(*m_state.gColStrav, kod)) {
        // The message comes from frmRucneCheque, but the title comes from the frmRucne section.
        Outcome outcome = refuse("ChybaInterleave", QStringLiteral("frmRucne"));
        // Only a wrong check digit empties the code box. Other refusals leave the code there to be
        // typed over.
        outcome.vymazat = true;
        return outcome;
    }
    return book(kod);
}

ChequeEntry::Outcome ChequeEntry::zadejSlozeny(const QString& kod) {
    if (!m_state.gColStrav)
        return {Outcome::Kind::Refused, QStringLiteral("Typy stravenek nejsou načteny."), titulek()};
    Kontrola kontrola(m_state, *m_state.gColStrav, m_prompts, m_host.reader());
    if (!kontrola.OverDelku(kod))
        return refuse("ChybneZadani", kSection);
    return book(kod);
}

ChequeEntry::Outcome ChequeEntry::book(const QString& kod) {
    // A fresh Booking is built for each code over the same state, types and reader the checks
    // used.
    Booking booking(m_state, *m_state.gColStrav, m_prompts, m_host.reader());
    // Through the host, which writes the code to the receipt's file and shows it in the receipt box as it is booked.
    // The booking tells the operator why it refused a code, which then stands in neither.
    m_host.PridejKod(booking, kod, 2);
    return {};
}

} // namespace trv
