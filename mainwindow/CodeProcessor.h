#pragma once

#include "platform/Result.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <filesystem>
#include <functional>
#include <memory>

namespace trv {

struct AppState;
class Booking;
class CPolozka;
struct ReaderState;
class CodeBuffer;
class DisplayBox;
class PackageState;
class Prompts;
class ReadCounters;
class ReaderControl;
class ReceiptJournal;

// The code processor ZpracujKod: takes the complete lines out of the code buffer one at a time, runs the
// code checks, tests the voucher type chosen on the main window, books the code into the current receipt
// and counts it or, for a receipt read in packages (package mode, customer switch 25, gave it a package file),
// books it into the open package and opens the package dialog when a package is full. A rejected code stops the
// reader and is reported in a message box or, with customer switch 43, in the error-log window.
//
// Every input source goes through it: the serial reader and the cheque scanner deliver their text into the buffer
// (prijmi), a code typed in the manual entry or the cheque entry is booked in the processor's turn (zadanyKod). So a
// code is booked, valued into the open package and counted in the week sums by one rule whatever its source.
//
// Message boxes and the package dialog let serial and scanner events run while a code is processed. The processor
// never runs inside itself: text that arrives meanwhile is added to the buffer and processed as soon as the running
// pass returns. An error while one line is processed is reported and the lines after it are processed all the same.
class CodeProcessor final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CodeProcessor)

public:
    // The parts of the main window the processor uses.
    struct Window {
        // The package dialog dlgNextPackage, shown modally: 1 "Další balík", 2 "Storno balíku",
        // 3 "Konec balíčkování", 0 when closed otherwise.
        std::function<int()> dlgNextPackage;
        // The end of the receipt (the menu item konecpr).
        std::function<void()> konecpr;
        // The receipt's file on disk: booked codes are appended to it, codes leaving memory are taken out.
        ReceiptJournal* journal = nullptr;
        // The receipt box: what every source delivers is shown there by the box's one rule, as it goes into the
        // buffer (a code typed, as it is booked).
        DisplayBox* display = nullptr;
    };

    CodeProcessor(AppState& state, ReaderState& reader, CodeBuffer& buffer, ReaderControl& readerControl,
                  Prompts& prompts, ReadCounters& counters, PackageState& package, Window window,
                  QObject* parent = nullptr);
    ~CodeProcessor() override;

    // The one road of delivered text into the buffer and the receipt box, never in place of what waits there, and on
    // to processing: a chunk of the serial reader's stream (prijmi), or a whole line (prijmiRadek: a scanned bar code,
    // a NOREAD booked on a DSR drop), which no partial line of the stream can cut, in the buffer or in the box.
    void prijmi(QStringView chunk);
    void prijmiRadek(QStringView line);
    // ZpracujKod: processes every complete line now in the buffer; an incomplete last line stays for the
    // next call. Called again while it runs, it only makes sure the new text is processed before it returns.
    void ZpracujKod();
    bool running() const { return m_running; }

    // A code typed by the operator (read kind `druh`): booked into the running receipt as a read one is (into the
    // open package when the receipt is read in packages, with the package dialog when it fills the package; into
    // the week sums in package/week mode), through the receipt's file, and shown in the receipt box as it is booked
    // (before a package dialog it fills opens). Text delivered meanwhile is processed after it. Null when it was
    // refused (the operator was told why).
    std::shared_ptr<CPolozka> zadanyKod(const QString& kod, qint32 druh);

    // KodPrecten: set each time a complete line is found; the receive loop clears it when DSR rises.
    bool KodPrecten() const { return m_kodPrecten; }
    void setKodPrecten(bool value) { m_kodPrecten = value; }

    // Empties the code buffer and gives the complete code lines that were waiting in it.
    QStringList emptyBuffer();
    // Codes that were waiting in the buffer when a package boundary emptied it: the reader stops and the
    // operator is told to read them again.
    void reportUnbooked(const QStringList& codes);
    // Package mode: the codes of an open package a crash cut short go into the open package as if read now (into the
    // week sums in package/week mode), without being written to the receipt's file again (they are in it); the file
    // then holds what the package holds. Returns how many were taken; a code booking refuses is told as a read one is.
    qsizetype takeUpPackage(const QStringList& codes);
    // The open package goes to the package file with the receipt's document kind kept beside it, and the next one
    // opens: its codes leave memory and the receipt's file, its value joins the saved packages' value, the next
    // number is stored. Codes waiting in the buffer are named to the operator. The package stays whole on failure.
    Status ulozBalik();
    // Storno balíku: the open package's codes leave memory and the receipt's file; its value goes with them.
    void zahodBalik();
    // The running receipt is read in packages (package mode gave it a package file).
    bool readsInPackages() const;

Q_SIGNALS:
    // Package/week mode: the per-type sums of the package collection for the second status bar.
    void packageWeekSums(const QString& text);

private:
    enum class Next { Pass, EndRun };
    // Whether the receipt box shows the line already (delivered text is shown as it comes) or is to show it once it
    // is booked (a typed code).
    enum class Shown { Already, WhenBooked };
    struct PackageBooking {
        Next next = Next::Pass;
        std::shared_ptr<CPolozka> item; // the booked code; null when refused
    };

    // The processor's turn: while it lasts, delivered text only waits in the buffer.
    struct Turn {
        explicit Turn(CodeProcessor& processor) : m_processor(processor) { m_processor.m_running = true; }
        ~Turn() { m_processor.m_running = false; }
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;
        CodeProcessor& m_processor;
    };

    void runPasses();
    Next processLine(const QString& line);
    // Books a code that passed the checks: into the open package, or into the receipt and the week sums.
    std::shared_ptr<CPolozka> bookLive(const QString& line, qint32 druh, Next& next, Shown shown = Shown::Already);
    void joinWeekSums(const QString& line);
    PackageBooking bookInPackage(const QString& line, qint32 druh, Shown shown);
    Next closePackage(int result);
    // Books `line` into the open package and the week sums; with `write`, through the receipt's file. Null when refused
    // (told): a code that cannot be valued, or would carry the packages' values past the money type's range.
    std::shared_ptr<CPolozka> intoPackage(const QString& line, bool write, qint32 druh);
    void reject(const QString& line, const QString& key);
    void reportError(const QString& line, const QString& message);
    void refuseOutOfRange(const QString& line);
    QString text(const QString& key) const;
    std::shared_ptr<CPolozka> book(Booking& booking, const QString& line, qint32 druh);
    void codesLeftMemory();
    // The receipt's packages changed: its record keeps them.
    void packageSaved();

    AppState& m_state;
    ReaderState& m_reader;
    CodeBuffer& m_buffer;
    ReaderControl& m_readerControl;
    Prompts& m_prompts;
    ReadCounters& m_counters;
    PackageState& m_package;
    Window m_window;
    bool m_running = false;
    bool m_again = false;
    bool m_kodPrecten = false;
};

} // namespace trv
