/*
 * A counter window that shows three whole numbers on LED displays: the reads, the reads without
 * NOREAD and the receive events, with a reset button. The constructor builds the form, makes it a
 * counter window before it can be shown, connects the button and sets the texts from the language
 * section frmCounter. The owner pushes the numbers in through the setters. Reset only runs the
 * callback the owner gave, and an empty callback makes the button do nothing.
 */
#include "receipt/ui/frmCounter.h"

#include "core/ConfigAccess.h"
#include "receipt/ui/CounterWindowKind.h"
#include "receipt/ui/LedDisplay.h"
#include "ui_frmCounter.h"

namespace trv {

frmCounter::frmCounter(const Config& config, std::function<void()> resetCounters, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::frmCounter>()), m_config(config),
      m_resetCounters(std::move(resetCounters)) {
    m_ui->setupUi(this);
    makeCounterWindow(*this);
    connect(m_ui->cmdReset, &QPushButton::clicked, this, &frmCounter::cmdReset_Click);
    setText();
}

frmCounter::~frmCounter() = default;

void frmCounter::setText() {
    const QString section = QStringLiteral("frmCounter");
    setWindowTitle(m_config.DejText(section, QStringLiteral("Caption")));
    m_ui->Label1->setText(m_config.DejText(section, QStringLiteral("Nacteno")));
    m_ui->Label2->setText(m_config.DejText(section, QStringLiteral("BezNOREAD")));
    m_ui->cmdReset->setText(m_config.DejText(section, QStringLiteral("btnReset")));
}

void frmCounter::setReadCount(qint64 reads) {
    showWholeNumber(m_ui->fwlCount, reads);
}

void frmCounter::setReadsWithoutNoRead(qint64 reads) {
    showWholeNumber(m_ui->fwlNOREAD, reads);
}

void frmCounter::setReceiveEvents(qint64 events) {
    showWholeNumber(m_ui->FWOdomet, events);
}

void frmCounter::cmdReset_Click() {
    // An empty std::function would throw if called, so an empty one is skipped.
    if (m_resetCounters) {
        m_resetCounters();
    }
}

} // namespace trv
