/*
 * Prepares deductions for a period: loads the period's collection, writes the chosen types'
 * tickets to kTickets in the program folder, and starts kProgram on that file. The optional
 * writing callback runs just before the file is written.
 */
#include "summaries/Deductions.h"

#include "core/AppState.h"
#include "core/CColStrav.h"
#include "core/CStrav.h"
#include "core/ReceiptFileGuard.h"
#include "platform/Shell.h"
#include "summaries/PeriodFileOps.h"
#include "summaries/PeriodLoader.h"

namespace trv {

Deductions::Deductions(const PeriodServices& services, Shell& shell) : m_services(services), m_shell(shell) {}

std::filesystem::path Deductions::ticketsFile() const {
    return m_services.state.programFolder / kTickets;
}

Status Deductions::pripravOdvody(const PeriodChoice& period, const TypeChoice& type, bool overeni,
                                 const std::function<void()>& writing) {
    const AppState& app = m_services.state;
    PeriodLoader loader(m_services);
    // gFSkupiny decides the collection's grouping mode passed to the loader.
    auto col = loader.novaKolekce(app.sw.gFSkupiny);
    if (!col.ok())
        return col.error();
    m_col = std::move(col).value();

    // Package/week mode always selects by package and week here (the window has no check box for it).
    PeriodChoice choice = period;
    choice.balik = app.sw.gFBalikyTyden;
    // Files are chosen by their own dates, not by statement date.
    choice.datumVyc = false;
    const auto files = souboryObdobi(app, choice, PeriodOperation::Stravenky);
    if (!files.ok())
        return files.error();
    if (const Status read = loader.nacti(m_col, files.value(), choice, false); !read.ok())
        return read;

    // Written as the ticket list is, inside the load's progress; a cancel there writes nothing and starts nothing.
    if (writing)
        writing();
    const auto written = ulozStravenky(m_col, type, ticketsFile(), ReceiptFileGuard(app), m_services.progress);
    // A cancel is passed up unchanged so the caller can tell it apart from a failure; any other
    // error becomes a message that the program was not started.
    if (!written.ok()) {
        if (zruseno(written.error()))
            return Status(written.error());
        return Status::fail(QStringLiteral("Program odvodů nebyl spuštěn: %1").arg(written.message()));
    }
    // The tickets file name is always the first argument; the extra "1" is added only when overeni
    // is false.
    QStringList arguments{QString::fromLatin1(kTickets)};
    if (!overeni)
        arguments.append(QStringLiteral("1"));
    const Status started = m_shell.startProgram(kProgram, arguments, app.programFolder);
    if (!started.ok())
        return Status::fail(QStringLiteral("Program odvodů %1 se nepodařilo spustit: %2")
                                .arg(QString::fromLatin1(kProgram), started.message()));
    return Status::success();
}

} // namespace trv
