/*
 * The package counter window. It shows the reads, the reads without NOREAD and the receive events,
 * and adds the package number, the current package's value and the value of all packages, each as
 * a whole number. It is made a counter window in the constructor, before it can be shown. It sets
 * no texts from the language file. Its reset callback can be replaced later through
 * setResetHandler, and an empty one makes the button do nothing.
 */
#include "receipt/ui/frmCounterPack.h"

#include "receipt/ui/CounterWindowKind.h"
#include "receipt/ui/LedDisplay.h"
#include "ui_frmCounterPack.h"

namespace trv {

frmCounterPack::frmCounterPack(std::function<void()> resetCounters, QWidget* parent)
    : QWidget(parent, Qt::Window), m_ui(std::make_unique<Ui::frmCounterPack>()),
      m_resetCounters(std::move(resetCounters)) {
    m_ui->setupUi(this);
    makeCounterWindow(*this);
    connect(m_ui->cmdReset, &QPushButton::clicked, this, &frmCounterPack::cmdReset_Click);
}

frmCounterPack::~frmCounterPack() = default;

// Replaces the callback the reset button runs. The button's connection stays as it was.
void frmCounterPack::setResetHandler(std::function<void()> resetCounters) {
    m_resetCounters = std::move(resetCounters);
}

void frmCounterPack::setReadCount(qint64 reads) {
    showWholeNumber(m_ui->fwlCount, reads);
}

void frmCounterPack::setReadsWithoutNoRead(qint64 reads) {
    showWholeNumber(m_ui->fwlNOREAD, reads);
}

void frmCounterPack::setReceiveEvents(qint64 events) {
    showWholeNumber(m_ui->FWOdomet, events);
}

void frmCounterPack::setPackageNumber(qint64 number) {
    showWholeNumber(m_ui->FWLedPackageCount, number);
}

void frmCounterPack::setCurrentPackageValue(qint64 value) {
    showWholeNumber(m_ui->FWLedSumActualPackage, value);
}

void frmCounterPack::setAllPackagesValue(qint64 value) {
    showWholeNumber(m_ui->FWLedSumPackage, value);
}

void frmCounterPack::cmdReset_Click() {
    // An empty std::function would throw if called, so an empty one is skipped.
    if (m_resetCounters) {
        m_resetCounters();
    }
}

} // namespace trv
