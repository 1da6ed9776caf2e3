#include "receipt/ReceiptTakeUp.h"

#include "core/AppState.h"
#include "core/SettingsLoader.h"
#include "platform/TextFiles.h"
#include "receipt/PackageNumbering.h"
#include "receipt/ReceiptHost.h"
#include "receipt/ReceiptStart.h"
#include "receipt/ReceiptStartSteps.h"

namespace trv {

ReceiptTakeUp::ReceiptTakeUp(AppState& state, Prompts& prompts, const Clock& clock, ReceiptHost& host)
    : m_state(state), m_prompts(prompts), m_clock(clock), m_host(host) {}

Status ReceiptTakeUp::start(Receipt receipt) {
    const std::filesystem::path folder = receipt.soubor.parent_path();
    const QString name = receipt.gDatovySoubor();
    if (!m_state.gColStrav)
        return Error{0, QStringLiteral("Typy stravenek nejsou načteny.")};
    ReceiptStartSteps steps(m_state, m_prompts, m_host);
    // The record keeps the receipt whole: its day, desk or SM, operator and kinds come from it, not from its file's
    // name (Barcode.txt names none). A record written before it kept the receipt names its file alone: what the
    // file's name tells comes from it.
    const bool whole = !receipt.gDatumPrijmu.isEmpty();
    ReceiptStartSteps::Chosen chosen;
    const auto refusal = whole ? steps.readLines(receipt.soubor, chosen.lines) : steps.choose(folder, name, chosen);
    if (refusal) {
        if (refusal->kind == ReceiptStartSteps::ChooseFailure::OutOfRange)
            return Error{refusal->error.number, ReceiptStartSteps::outOfRangeText(name, refusal->error)};
        return Error{refusal->error.number, QStringLiteral("Příjem do souboru %1 nelze převzít: %2")
                                                .arg(TextFiles::toQString(receipt.soubor), refusal->error.message)};
    }
    if (receipt.start == Receipt::Start::Sm && m_state.sw.gFBalikyTyden) {
        // The month's packages its codes count in, as the start dialog loads them.
        m_state.gHlasitMaxVycetku = true;
        PackageNumbering numbering(m_state, m_prompts, m_clock, m_host);
        numbering.nactiNastaveni();
        if (const Status loaded = numbering.nactiBaliky(true); !loaded)
            return loaded;
    }
    if (!NactiNastaveniPortu(m_state))
        return Error{kErrKonfiguracePortu,
                     m_state.config.DejText(QStringLiteral("frmHlavni"), QStringLiteral("ChybaPortuSekce"))};
    if (const auto failure =
            steps.switchOn(m_state.config.DejText(QStringLiteral("frmHlavni"), QStringLiteral("PokusNeexPort"))))
        return Error{failure->error.number, failure->description()};
    m_state.gDatovyAdresar = folder;
    if (!whole)
        ReceiptStartSteps::rememberReceipt(receipt, chosen.name);
    const auto booked = steps.bookStoredLines(chosen.lines, receipt,
                                              receipt.start == Receipt::Start::Sm ? ReceiptStartSteps::Start::Sm
                                                                                  : ReceiptStartSteps::Start::CashDesk);
    m_host.setReceiptText(booked.box);
    receipt.nezauctovane = booked.nezauctovane;
    m_host.receiptStarted(std::move(receipt));
    return Status::success();
}

} // namespace trv
