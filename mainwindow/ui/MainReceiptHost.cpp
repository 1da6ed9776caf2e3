#include "mainwindow/ui/MainReceiptHost.h"

#include "core/AppState.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/ReceiptControl.h"
#include "platform/TextFiles.h"

namespace trv {

MainReceiptHost::MainReceiptHost(MainWindowLogic& logic, WindowSide window)
    : m_logic(logic), m_window(std::move(window)) {}

bool MainReceiptHost::PrepniSkener(bool on) {
    return m_logic.receiptPort().PrepniSkener(on);
}

std::optional<ReceiptHost::PortFailure> MainReceiptHost::readerSwitchFailure() const {
    return m_logic.receiptPort().readerSwitchFailure();
}

bool MainReceiptHost::NastavPrijem(bool open) {
    return m_logic.receiptPort().NastavPrijem(open);
}

std::optional<ReceiptHost::PortFailure> MainReceiptHost::portFailure() const {
    return m_logic.receiptPort().portFailure();
}

void MainReceiptHost::receiptStarted(Receipt receipt) {
    m_logic.control().receiptStarted(std::move(receipt));
}

// The display box keeps its caret at the end by itself: it only ever grows at the end or is replaced whole.
void MainReceiptHost::setReceiptText(const QString& text) {
    m_logic.control().showReceiptText(text);
}

int MainReceiptHost::chosenTypeIndex() const {
    return m_window.chosenTypeIndex ? m_window.chosenTypeIndex() : -1;
}

void MainReceiptHost::setPackageSumsText(const QString& text) {
    if (m_window.setPackageSumsText)
        m_window.setPackageSumsText(text);
}

ReaderControl& MainReceiptHost::reader() {
    return m_logic.readerStop();
}

void MainReceiptHost::setCaption(const QString& text) {
    if (m_window.setCaption)
        m_window.setCaption(text);
}

std::shared_ptr<CPolozka> MainReceiptHost::PridejKod(Booking&, const QString& kod, qint32 druh) {
    // A typed code takes the reader's road from its booking on: into the open package, the receipt's file, the
    // receipt box and the week sums as a read one does.
    return m_logic.processor().zadanyKod(kod, druh);
}

} // namespace trv
