#pragma once

#include "core/DayFileName.h"
#include "core/DocumentKind.h"
#include "core/Receipt.h"
#include "core/ReceiptRecord.h"
#include "platform/Result.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <optional>

namespace trv {

struct AppState;
class Prompts;
class ReceiptHost;
class ReceiptPort;

// The steps the receipt starts take alike: the file chosen for appending read by its name and its lines, its
// stored lines booked, the reader switched on and the port opened, and a port that does not open reported with
// the port, its device and the system's reason. One implementation, so that no start books or reports
// differently: the two dialogs, mode "AUT", the safe bag and the resume after the package dialog.
class ReceiptStartSteps {
public:
    ReceiptStartSteps(AppState& state, Prompts& prompts, ReceiptHost& host);

    // The file chosen for appending: its name's parts and its lines, read before anything is switched on so
    // that a refused or unreadable file changes nothing. A receipt appends only to a day file of a known form
    // (the receipt's date, SM or cash desk, operator and order come from it); any other name is refused with
    // `unknownForm` naming it, an unreadable file with the system's reason. A file whose codes already carry the
    // receipt's sums past the money type's range fails as an unreadable one does, naming the file: refused one by
    // one they would be dropped from the file at the save.
    struct Chosen {
        DayFileName name;
        QStringList lines;
    };
    enum class ChooseFailure { UnknownForm, Unreadable, OutOfRange };
    struct ChooseError {
        ChooseFailure kind = ChooseFailure::UnknownForm;
        Error error;
    };
    std::optional<ChooseError> choose(const std::filesystem::path& folder, const QString& fileName,
                                      Chosen& chosen) const;
    // The lines of `file` as choose() reads them, for a receipt whose facts do not come from its file's name (one
    // taken up from the record, which keeps them: Barcode.txt names none).
    std::optional<ChooseError> readLines(const std::filesystem::path& file, QStringList& lines) const;
    // Whether the append road takes a file of this name: a day file of a known form.
    static bool appendable(const QString& fileName);
    // The files both start dialogs offer for appending: the day data files of `folder` that the append road takes
    // (never Barcode.txt, nor the files its codes were kept in), the last name first so that the newest day stands
    // on top. The error names the folder.
    static Result<QStringList> appendableFiles(const std::filesystem::path& folder);
    static QString unknownFormText(const QString& fileName);

    // The document kind a receipt that goes on in `file` is of: that of the unsaved receipt the record keeps of the
    // file, else the one its save kept beside it, else the plain kind. Its codes were valued by it, and so are the
    // codes appended to them: the start dialogs preset it when the file is chosen for appending. A kept kind that
    // cannot be read is an error naming it (SavedReceiptKind::of).
    static Result<DocumentKind> druhSouboru(const AppState& state, const std::filesystem::path& file);
    // What both starts tell of a chosen file whose codes pass the money range: the file at fault on the first line,
    // the reason on the second.
    static QString outOfRangeText(const QString& fileName, const Error& error);

    // Books the stored lines of the receipt's file into the emptied receipt through the stored-code booking, which
    // keeps every code of a known type whatever its value table says: a code the receipt box shows is a code the
    // save writes. The codes are valued by the receipt's document kind. Lines of no known type are reported once
    // for the file, and kept: they stay in the file. The cash-desk start shows every line in the box and books
    // with no package value. The SM start shows the lines that are not empty and, in package/week mode, counts
    // every code in its type's running package value, warning at its thresholds.
    enum class Start { CashDesk, Sm };
    struct Booked {
        qint64 count = 0; // lines handed to the booking: every line that is not empty, whatever became of it
        QString box;
        QStringList nezauctovane; // the lines the booking refused, as they stand in the file
    };
    Booked bookStoredLines(const QStringList& lines, const Receipt& receipt, Start start);

    // Switches the reader on and opens the port for receiving. A port that does not open fails the start
    // (nothing is left receiving); a reader that could not be switched on while the port opened leaves the
    // receipt started (codes can still be typed) and is told to the operator, naming the port and the reason.
    // Every start of receiving takes these steps: the dialogs' starts here, mode "AUT" and the safe bag through
    // the static form with the main window's port.
    struct PortError {
        QString portLine; // "Port čtečky COMn nelze otevřít: odpovídá mu zařízení …"; empty when not known
        Error error;      // 60003 with the system's reason (`fallback` when the host cannot tell)
        // What failed and why, on one line: the port line and the system's reason, or the fallback alone.
        QString description() const;
    };
    std::optional<PortError> switchOn(const QString& fallback);
    static std::optional<PortError> switchOn(ReceiptPort& port, Prompts& prompts, const QString& fallback);
    // Opens the port again for a receipt that runs (after the package dialog closed it); the reader is left as
    // it is. Fails as switchOn does.
    static std::optional<PortError> reopen(ReceiptPort& port, const QString& fallback);

    // Empties Barcode.txt in `folder` for a receipt that reads into it; codes it still holds (a receipt killed
    // while reading into it) are kept in a file of their own first, and the operator is told its name.
    Status emptyBarcode(const std::filesystem::path& folder, const QString& fileName, const QDateTime& now);
    // Whose codes Barcode.txt holds when a start empties it: a receipt's that the record names (cut short), an open
    // package's that the close of mode AUT in package mode left there, else the last receipt's complete result.
    static ReceiptRecord::BarcodeCodes barcodeCodes(const AppState& state, const std::filesystem::path& barcodeFile);

    // The receipt a start makes of `file` (empty for none), what every start gives it alike: its road, the working
    // mode chosen for it (the safe bag's own; else the daily safe bag or the cash desk), the program's mode that ends
    // it, the day it runs on, and the number its first package takes. In package mode a receipt with a file of its
    // own reads into the package file beside it (a package file is its own); a safe bag and sorting have none.
    static Receipt novyPrijem(const AppState& state, Receipt::Start start, const std::filesystem::path& file,
                              bool created, const QDate& today);
    // In package mode, the number a new receipt's first package takes ([Balickovani] DalsiCisloBaliku) must be one
    // the package counter can go on from: a start that would number its packages from it asks here first, before it
    // makes anything, and is refused with the reason (the key and the file named).
    static Status cisloPrvnihoBaliku(const AppState& state);
    // Sets the receipt's date, SM (or cash desk), operator and order from the parts of its file's name.
    static void rememberReceipt(Receipt& receipt, const DayFileName& name);

private:
    AppState& m_state;
    Prompts& m_prompts;
    ReceiptHost& m_host;
};

} // namespace trv
