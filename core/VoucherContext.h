#pragma once

#include "core/DocumentKind.h"

#include <QSet>
#include <QString>

#include <functional>
#include <utility>

namespace trv {

struct AppState;
class Clock;
class Prompts;

// Codes of value-table types whose value part the table lacks. The operator hears of each such code once
// in a run: valuing it again (sums, statements, deletions by nominal value) stays silent.
class MissingValueReports {
public:
    // True the first time the code of that type is offered.
    bool firstReport(const QString& typeName, const QString& code)
    {
        const QString key = typeName + u'\n' + code;
        if (m_reported.contains(key))
            return false;
        m_reported.insert(key);
        return true;
    }
    void clear() { m_reported.clear(); }

    // A load of stored codes tells what it cannot value in its one message (Booking::ohlasNerozpoznane): while it
    // gathers, a code whose value part its type's table lacks goes to the load's sink, counted at 0 there, and no
    // box of its own is shown, however many such codes the load holds.
    using Sink = std::function<void(const QString& typeName, const QString& part, const QString& code)>;
    class Gathering {
    public:
        Gathering(MissingValueReports& reports, Sink sink) : m_reports(reports), m_before(std::move(reports.m_sink)) {
            reports.m_sink = std::move(sink);
        }
        ~Gathering() { m_reports.m_sink = std::move(m_before); }
        Gathering(const Gathering&) = delete;
        Gathering& operator=(const Gathering&) = delete;

    private:
        MissingValueReports& m_reports;
        Sink m_before;
    };
    // The sink of the load that gathers now; null when none does.
    const Sink* gathering() const { return m_sink ? &m_sink : nullptr; }

private:
    QSet<QString> m_reported;
    Sink m_sink;
};

// What voucher types and their codes read of the program around them: the switches, the NOREAD text, the
// configuration and the program folder (through the state), the prompts for the few messages shown while loading
// or valuing, and the clock for the day a definition defaults to. A collection hands it to every type it holds;
// the three objects outlive every collection built over them. The document kind is the collection's own: the
// receipt's collection values its codes by the kind the receipt was started for, and a collection built for a
// summary or a report values stored codes as plain ones, whatever receipt runs meanwhile.
struct VoucherContext {
    AppState& state;
    Prompts& prompts;
    const Clock& clock;
    DocumentKind druh = DocumentKind::Faktura;
};

} // namespace trv
