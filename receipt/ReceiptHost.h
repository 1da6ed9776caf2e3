#pragma once

#include "core/Booking.h"
#include "core/ReaderControl.h"
#include "core/Receipt.h"
#include "platform/Currency.h"
#include "platform/Result.h"
#include "receipt/ReceiptPort.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

namespace trv {

// What the receipt start and the manual entry need of the main window: its reader and port (ReceiptPort), its
// receipt box (a display of what the receipt received; no file is written from it), the voucher type chosen on it and the package-sum panel of
// its second status bar. The main window implements it; the receipt windows receive it in their constructors.
class ReceiptHost : public ReceiptPort {
public:
    // The receipt the start made runs from now on, whole: its file, its kind and end, its document kind, its
    // packages and what its statements show (Receipt). The main window's label names its file (the package file
    // in package mode). Called only once the reader is receiving: what the reader delivered since the port opened
    // waits for this call, and is booked into the receipt's file after it.
    virtual void receiptStarted(Receipt receipt) = 0;
    // Replaces the text of the receipt box (lines ended by CR LF), followed by what the reader delivered that waits
    // for the receipt, and moves its caret to the end.
    virtual void setReceiptText(const QString& text) = 0;
    // The index (0 for the first) of the voucher-type button chosen on the main window; -1 when none is.
    virtual int chosenTypeIndex() const = 0;
    // Panel 1 of the second status bar: the package sums of package/week mode.
    virtual void setPackageSumsText(const QString& text) = 0;

    // The reader stop and error log the checks and the booking report through.
    virtual ReaderControl& reader() = 0;

    // The main window's caption.
    virtual void setCaption(const QString& text) = 0;
    // Books a code typed by the operator into the receipt by the main window's one road for every input source: as
    // a read code, into the open package when the receipt is read in packages and into the week sums in package/week
    // mode, written to the receipt's file and shown in the receipt box as it is booked, so a crash loses nothing and
    // the box shows it once. Null when it was refused (the operator has been told why).
    virtual std::shared_ptr<CPolozka> PridejKod(Booking& booking, const QString& kod, qint32 druh) = 0;
};

// A host that only records what it was asked to do: for tests, and for running the receipt logic without a
// main window.
class RecordingReceiptHost final : public ReceiptHost {
public:
    bool PrepniSkener(bool on) override {
        m_calls.append(on ? QStringLiteral("PrepniSkener(True)") : QStringLiteral("PrepniSkener(False)"));
        if (m_readerSwitchFailure)
            return false;
        m_readerOn = on;
        return true;
    }
    std::optional<PortFailure> readerSwitchFailure() const override { return m_readerSwitchFailure; }
    bool NastavPrijem(bool open) override {
        m_calls.append(open ? QStringLiteral("NastavPrijem(True)") : QStringLiteral("NastavPrijem(False)"));
        m_receiving = open && m_portOpens;
        return !open || m_portOpens;
    }
    std::optional<PortFailure> portFailure() const override {
        if (m_portOpens)
            return std::nullopt;
        return m_portFailure;
    }
    void receiptStarted(Receipt receipt) override {
        m_calls.append(QStringLiteral("receiptStarted"));
        m_receipt = std::move(receipt);
        m_started = true;
    }
    void setReceiptText(const QString& text) override { m_text = text; }
    // Booked into `booking`'s collection and shown, as the main window books and shows it.
    std::shared_ptr<CPolozka> PridejKod(Booking& booking, const QString& kod, qint32 druh) override {
        std::shared_ptr<CPolozka> item = booking.PridejKod(kod, druh, false);
        if (item)
            m_text += kod + QStringLiteral("\r\n");
        return item;
    }
    int chosenTypeIndex() const override { return m_chosenType; }
    void setPackageSumsText(const QString& text) override { m_packageSums = text; }
    ReaderControl& reader() override { return m_reader; }
    void setCaption(const QString& text) override { m_caption = text; }

    // --- What a test sets
    void setPortOpens(bool opens) { m_portOpens = opens; }
    void setPortFailure(std::optional<PortFailure> failure) { m_portFailure = std::move(failure); }
    void setChosenTypeIndex(int index) { m_chosenType = index; }
    // The reader's switch-on command does not go out, for this reason.
    void setReaderSwitchFailure(std::optional<PortFailure> failure) { m_readerSwitchFailure = std::move(failure); }

    // --- What a test reads
    const QStringList& calls() const { return m_calls; }
    bool readerOn() const { return m_readerOn; }
    bool receiving() const { return m_receiving; }
    // The receipt the last start made, and whether one started.
    const Receipt& startedReceipt() const { return m_receipt; }
    bool started() const { return m_started; }
    std::filesystem::path folder() const { return m_receipt.soubor.parent_path(); }
    QString fileName() const { return m_receipt.gDatovySoubor(); }
    bool createdByStart() const { return m_receipt.vytvorenNovy; }
    const QString& text() const { return m_text; }
    const QString& packageSums() const { return m_packageSums; }
    NullReaderControl& nullReader() { return m_reader; }
    const QString& caption() const { return m_caption; }

private:
    QStringList m_calls;
    bool m_portOpens = true;
    std::optional<PortFailure> m_portFailure;
    std::optional<PortFailure> m_readerSwitchFailure;
    bool m_readerOn = false;
    bool m_receiving = false;
    int m_chosenType = -1;
    Receipt m_receipt;
    bool m_started = false;
    QString m_text;
    QString m_packageSums;
    NullReaderControl m_reader;
    QString m_caption;
};

} // namespace trv
