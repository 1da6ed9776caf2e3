/*
 * KontrolniVycetka carries out the check statement window's actions on shared state. It holds
 * references to the state, receipt, prompts, clock and printer, so each of them must outlive it.
 * The voucher types are read from state.gColStrav on every call rather than kept. Labels come from
 * section frmKontrVyc. Building the statement is handed to zobrazKontrolniVycetku and printing to
 * tiskniKontrolniVycetku, while this class adds the operator's questions and answers around them.
 */
#include "closing/CheckStatementLogic.h"

#include "closing/CheckStatement.h"
#include "closing/CheckStatementPrint.h"
#include "closing/ClosingWindowLogic.h"
#include "closing/PackageSums.h"
#include "closing/PrintJob.h"
#include "core/AppState.h"
#include "core/CColStrav.h"
#include "platform/Clock.h"
#include "platform/Printer.h"
#include "platform/Prompts.h"

namespace trv {

KontrolniVycetka::KontrolniVycetka(AppState& state, const Receipt& receipt, Prompts& prompts, const Clock& clock,
                                   Printer& printer, ClosingHooks hooks)
    : m_state(state), m_receipt(receipt), m_prompts(prompts), m_clock(clock), m_printer(printer),
      m_hooks(std::move(hooks)) {}

// gColStrav is dereferenced without a check, so the state must hold a collection whenever any
// member that calls this runs.
CColStrav& KontrolniVycetka::types() const {
    return *m_state.gColStrav;
}

QString KontrolniVycetka::text(const char* key) const {
    return m_state.config.DejText(QStringLiteral("frmKontrVyc"), QString::fromLatin1(key));
}

bool KontrolniVycetka::balicek() const {
    return m_receipt.vBalicich();
}

// Only "false" in some letter case turns removal off; any other value, an empty one included,
// removes the readings.
std::optional<QString> KontrolniVycetka::vyhodNoread() {
    if (m_state.gAutoDupl.toUpper() == QLatin1String("FALSE"))
        return std::nullopt;
    // Passing true also drops repeated codes. For example, 120 codes holding 3 NOREAD readings and
    // 2 repeats give "5" followed by the DuplicitSmazano text.
    const qint64 removed = odstranNoread(types(), m_state.gNoRead, true);
    return QString::number(removed) + text("DuplicitSmazano");
}

void KontrolniVycetka::souctyBaliku() {
    trv::souctyBaliku(m_state, m_prompts, m_hooks);
}

std::vector<CompanyEntry> KontrolniVycetka::polozkyVyberu() const {
    return seznamSpolecnosti(types(), text("VsechnyTypy"));
}

Result<QString> KontrolniVycetka::vycetka() const {
    return zobrazKontrolniVycetku(m_state, m_receipt, types());
}

void KontrolniVycetka::smazStravenku() {
    const auto kod = m_prompts.input(text("ZadejteKodStrav"), text("SmazStrav"));
    // A cancelled prompt or an empty entry returns without touching the types.
    if (!kod || kod->isEmpty())
        return;
    if (types().SmazStravenku(*kod))
        m_prompts.info(text("StravSmazana"));
    else
        m_prompts.error(text("StravNenalez"));
}

void KontrolniVycetka::smazNominal(const QString& cmbText) {
    const auto nominal = m_prompts.input(text("ZadejteNominal"), text("SmazatNominal"));
    if (!nominal || nominal->isEmpty())
        return;
    // The "all types" entry is refused only after the value has been asked for, because the
    // company check comes second.
    if (cmbText == text("VsechnyTypy")) {
        m_prompts.error(text("MusVybratStravSpol"));
        return;
    }
    // Only a Yes deletes every code of the value; No or any other answer deletes just the first.
    // An error result is shown as its message, and a false result means nothing matched.
    const bool all = m_prompts.message(text("ChceteSmazat"), Prompts::Buttons::YesNo) == Prompts::Answer::Yes;
    const auto removed = all ? types().SmazNominal(*nominal, cmbText) : types().SmazJedenNominal(*nominal, cmbText);
    if (!removed.ok())
        m_prompts.error(removed.message());
    else if (removed.value())
        m_prompts.info(all ? text("StravSmazany") : text("StravSmazana"));
    else
        m_prompts.error(all ? text("StravNenalezeny") : text("StravNenalez"));
}

void KontrolniVycetka::tisk() {
    // When building fails, the half-built document is killed so that nothing reaches the printer
    // before the error is shown.
    if (Status built = tiskniKontrolniVycetku(m_printer, m_state, types(), m_receipt, m_clock.today()); !built.ok()) {
        m_printer.killDoc();
        m_prompts.error(text("ChybaTisku") + QStringLiteral("\r\n") + built.message());
        return;
    }
    const auto outcome = dokonciTisk(m_printer, 1, m_state.config, m_prompts, QStringLiteral("frmKontrVyc"));
    // The success message appears only when the job went to a printer; a PDF file, or an empty
    // outcome, shows nothing here.
    if (outcome && outcome->pdfFile.empty())
        m_prompts.info(text("ProbehlTisk"));
}

} // namespace trv
