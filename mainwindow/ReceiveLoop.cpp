/*
 * Bridges the serial port's signals to the code processor. Each read drains the port, decodes
 * bytes with the member decoder (or as Latin-1), counts one receive event and passes the text on.
 * When gFNoReadDSR is set, DSR changes track whether a code was read while DSR was high; a drop
 * with none stops the reader and feeds the gNoRead text as a line. Losing the port switches
 * receiving off, marks the receipt reader-lost and shows the message; warnings only reach the log.
 */
#include "mainwindow/ReceiveLoop.h"

#include "core/AppState.h"
#include "core/ReaderControl.h"
#include "mainwindow/CodeBuffer.h"
#include "mainwindow/CodeProcessor.h"
#include "mainwindow/PortSetup.h"
#include "mainwindow/ReadCounters.h"
#include "mainwindow/ReceiptState.h"
#include "platform/Prompts.h"
#include "platform/SerialPort.h"

#include <QLoggingCategory>

namespace trv {

namespace {
Q_LOGGING_CATEGORY(lcReceive, "trv.reader")
}

ReceiveLoop::ReceiveLoop(AppState& state, SerialPort& port, CodeBuffer& buffer, CodeProcessor& processor,
                         ReadCounters& counters, ReaderControl& readerControl, PortSetup& portSetup, Prompts& prompts,
                         QObject* parent)
    : QObject(parent), m_state(state), m_port(port), m_buffer(buffer), m_processor(processor), m_counters(counters),
      m_readerControl(readerControl), m_portSetup(portSetup), m_prompts(prompts) {
    connect(&m_port, &SerialPort::received, this, &ReceiveLoop::onReceived);
    connect(&m_port, &SerialPort::dsrChanged, this, &ReceiveLoop::onDsrChanged);
    connect(&m_port, &SerialPort::lost, this, &ReceiveLoop::onLost);
    connect(&m_port, &SerialPort::warning, this, &ReceiveLoop::onWarning);
}

ReceiveLoop::~ReceiveLoop() = default;

void ReceiveLoop::onReceived() {
    // isOpen is checked on every round, so a port closed while the previous chunk was processed is
    // not read again.
    while (m_port.isOpen() && m_port.bytesAvailable() > 0) {
        const QByteArray bytes = m_port.readAll();
        if (bytes.isEmpty())
            break;
        // Without the code page every byte still becomes one character, so no received byte is lost.
        const QString chunk = m_decoder.isValid() ? QString(m_decoder.decode(bytes)) : QString::fromLatin1(bytes);
        // Counted per chunk, not per code: four chunks carrying five codes count four receives.
        m_counters.ZapocitejPrijem(1);
        m_processor.prijmi(chunk);
    }
}

void ReceiveLoop::onDsrChanged(bool dsr) {
    // With the switch off, DSR changes are ignored entirely.
    if (!m_state.sw.gFNoReadDSR)
        return;
    if (dsr) {
        // A rising DSR opens a new voucher, so the read flag starts over.
        m_processor.setKodPrecten(false);
        return;
    }
    if (m_processor.KodPrecten())
        return;
    // The reader gave up on a voucher without sending anything: that is a NOREAD.
    m_readerControl.ZastavCteni();
    // Passed through prijmiRadek, the road the scanner takes, so it queues after any line already
    // waiting instead of cutting it.
    m_processor.prijmiRadek(m_state.gNoRead);
}

void ReceiveLoop::onLost(const QString& message) {
    m_portSetup.NastavPrijem(false);
    m_portSetup.receipt().setReaderLost(true);
    m_prompts.error(message);
}

void ReceiveLoop::onWarning(const QString& message) {
    qCWarning(lcReceive).noquote() << message;
}

} // namespace trv
