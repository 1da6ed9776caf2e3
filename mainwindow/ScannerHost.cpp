#include "mainwindow/ScannerHost.h"

#include "core/AppState.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/ReceiptControl.h"
#include "platform/Prompts.h"

namespace trv {

ScannerHost::ScannerHost(MainWindowLogic& logic, scanner::ScannerDriver& driver, ScanView& view)
    : m_logic(logic), m_view(view), m_api(driver, logic.prompts(), logic.state().programFolder) {}

ScannerHost::~ScannerHost() {
    m_api.ScanEnd();
}

void ScannerHost::open() {
    m_api.m_objMainForm = this;
    m_config.setMainWindowValues();
    m_api.m_objConfig = &m_config;
    ConfirmationMode = false;
    m_api.SetStatusBackWnd();
    m_api.Configure();
}

void ScannerHost::btnScan_Click() {
    // As with manual entry: a cheque taken while no receipt runs would be booked with no file behind it and
    // dropped by the next start, so the device is not even asked for one.
    if (!m_logic.control().receiptRuns()) {
        m_logic.prompts().info(m_logic.text(QStringLiteral("NeprobihaPrjem")));
        return;
    }
    m_view.setScanEnabled(false);
    m_api.Scan();
}

void ScannerHost::Complate(qint32) {
    m_view.setScanEnabled(true);
}

void ScannerHost::SetBarcodeFront(const QString& text) {
    const QString code = text.trimmed();
    if (code.isEmpty())
        return;
    // A text that starts with "(" is the driver's report of a failed reading: shown, never booked.
    if (text.startsWith(u'(')) {
        m_logic.rtbStrav().appendLine(code);
        return;
    }
    // A stack scanned on after its receipt ended belongs to no receipt: named, never kept for the next one.
    if (!m_logic.control().receiptRuns()) {
        m_logic.rtbStrav().appendLine(code);
        m_logic.processor().reportUnbooked({code});
        return;
    }
    // Shown and booked by the road of every source, after the lines before it and never inside a line the reader
    // has begun.
    m_logic.processor().prijmiRadek(code);
}

void ScannerHost::SetImage(const QByteArray& bmp, bool front) {
    m_view.showScanImage(bmp, front);
}

void ScannerHost::setBarcodeText(const QString& text, bool front) {
    m_view.setBarcodeText(text, front);
}

void ScannerHost::setMicrText(const QString& text) {
    m_view.setMicrText(text);
}

void ScannerHost::setOcrText(const QString& text) {
    m_view.setOcrText(text);
}

void ScannerHost::setNearFullCaption(bool nearFull) {
    m_view.setNearFullCaption(nearFull);
}

} // namespace trv
