#pragma once

#include "core/DocumentKind.h"
#include "platform/Currency.h"
#include "platform/Result.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <filesystem>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace trv {

struct AppState;
class CColStrav;
class Config;
class CPolozka;
class CStrav;
class Prompts;
class ReaderControl;

// What a load of stored files could not recognise or value, told once for the whole load by
// Booking::ohlasNerozpoznane: the lines it refused (the texts PridejUlozenyKod gave; the first kShown texts, the number
// of them all and the number per file, so that a load of a million foreign lines holds no million texts), and the
// codes it counted at 0 because their value could not be had: per value-table type the parts its table lacks, and the
// codes whose value could not be worked out at all (the first reasons). A code is counted once however often it is
// valued.
class NerozpoznaneRadky {
public:
    void pridej(const QString& text) { pridej(text, QString()); }
    // A refused line of the file (its name as the message shows it; empty when the text names it already).
    void pridej(const QString& text, const QString& soubor);
    // Whether a text given now is kept: past the first few only the count grows, and a caller need not build it.
    bool chceText() const { return m_prvni.size() < kShown; }
    // A code counted at 0: the value table of its type lacks its value part.
    void chybiVTabulce(const QString& typ, const QString& cast, const QString& kod);
    // A code counted at 0: its value cannot be worked out, for the reason given.
    void neoceneny(const QString& duvod, const QString& typ, const QString& kod);
    // A sink that gathers into chybiVTabulce while a load values its codes (MissingValueReports::Gathering).
    std::function<void(const QString&, const QString&, const QString&)> sberna();

    bool isEmpty() const { return m_pocet == 0 && m_typy.empty() && m_neocenene.isEmpty(); }
    const QStringList& prvni() const { return m_prvni; }
    qsizetype pocet() const { return m_pocet; }
    // The sentences of the load's one message, in order: the refused lines, the files they came from with their
    // counts (where a file is named), the parts each type's table lacks, the codes of no value.
    QStringList texty() const;
    static constexpr qsizetype kShown = 20;

private:
    QStringList m_prvni;
    qsizetype m_pocet = 0;
    std::vector<std::pair<QString, qsizetype>> m_poSouborech; // in the order the files came
    struct ChybiVTabulce {
        QString typ;
        std::set<QString> casti;
        QSet<QString> kody;
    };
    std::vector<ChybiVTabulce> m_typy;
    QStringList m_duvody; // the first reasons of codes of no value, each once
    QSet<QString> m_neocenene;
};

// Booking of code texts into the code collections of the voucher types of one collection: the live reader and
// the manual entry (PridejKod), the period duplicate check (PridejKodDuplicityCheque), package files
// (PridejKodDoBaliku) and a date filter (PridejKodLastDate). In package/week mode the bookings keep a running
// value per company and warn when its package grows past the warning threshold or the maximum statement sum.
//
// A refused code stops the reader and is reported: a code of no known type, and (PridejKod) a code whose value
// the type's value table lacks or whose value cannot be worked out at all. The booking operations give null for a
// refused code; lastError() then says why.
class Booking {
public:
    Booking(AppState& state, CColStrav& types, Prompts& prompts, ReaderControl& reader);

    // The codes booked from now on belong to a receipt of kind `druh` and are valued by it (CPolozka::setDruhUlozeni),
    // not by the kind of the collection they are booked into: a collection of many receipts' codes (the month's
    // packages) values each as its own receipt does.
    void ocenujDruhem(DocumentKind druh) { m_druhKodu = druh; }
    // Books every line of a stored day file as its receipt saved it: each code valued by the kind kept for the file
    // (SavedReceiptKind), also when its value table lacks it (it counts 0); a line of no known type is added to
    // `refused`, told once the caller has read all it reads. The booking's own kind comes back afterwards.
    Status zauctujUlozenySoubor(const std::filesystem::path& file, NerozpoznaneRadky& refused);

    // Whether the code may be booked with the type chosen on the main window (0-based index): always with the
    // company check (customer switch 24) off, for the NOREAD text and for a code of no known type.
    bool OverZvolenouSplecnost(const QString& s, int selectedIndex);
    // Books the code (a repeated code again). With maxVycetkaVarning in package/week mode the company's package
    // value grows and is warned about at each fifth of the way from its warning threshold to its maximum.
    // Booked into the receipt (gColStrav), a code whose value cannot be worked out, or would carry the receipt's
    // sums past the money type's range (CColStrav::vahaKodu), is refused.
    std::shared_ptr<CPolozka> PridejKod(const QString& s, qint32 tn, bool maxVycetkaVarning);
    // The refusal of a code the receipt's sums cannot take, and of a stored file whose codes already pass the
    // range: each names the code or the file and the largest sum.
    static QString kodMimoRozsahText(const QString& kod);
    // The refusal of a code read live or typed that could not be taken for `duvod`: a value that cannot be worked
    // out (a value part that is no number, EUR mode without [Data] kurzEuro, named by the valuation's own reason)
    // or an error while it was processed.
    static QString kodNezpracovanText(const QString& kod, const QString& duvod);
    // Stops the reader and tells the operator of code `s` that is not taken: in the error-log window when the
    // installation logs errors there, else in a box.
    static void stopAndTell(const AppState& state, ReaderControl& reader, Prompts& prompts, const QString& s,
                            const QString& text);
    static QString souborMimoRozsahText(const std::filesystem::path& soubor);
    // Adds the value of a code booked to `t` to its running package value, and warns as a live code does when the
    // value passes the type's warning threshold (the threshold then moves on a step). A stored file booked
    // again warns while it is read, so that the later live codes warn only at the thresholds still ahead.
    void pripoctiDoBaliku(CStrav& t, Currency value);
    // Books a line of a stored file (a day data file reloaded, a day's files totalled, a period loaded): every
    // code of a recognised type is booked, also one whose value table lacks its part (it is worth 0, and the
    // valuation tells the operator once per code); the refusal of such codes is for codes read live or typed.
    // Nothing is shown and the reader is not stopped: a line of no known type comes back as an error naming
    // the line and the file, for the caller to report once for its whole run (see ohlasNerozpoznane). An
    // empty line books nothing and is no error.
    Result<std::shared_ptr<CPolozka>> PridejUlozenyKod(const QString& s, qint32 tn,
                                                       const std::filesystem::path& soubor);
    // Tells the operator about the stored lines PridejUlozenyKod refused (their error texts), once for the run:
    // one message box, or with customer switch 43 one error-log line each, the first few named and the rest
    // counted. `zastavit` stops the reader first (a receipt that is reading). Nothing happens for none.
    void ohlasNerozpoznane(const NerozpoznaneRadky& radky, bool zastavit);
    void ohlasNerozpoznane(const QStringList& texty, bool zastavit);
    // The refusal of a code no type recognises, naming the code as a message names stored data (LongText::named).
    static QString nerozpoznanText(const Config& config, const QString& kod);
    // The length past which no type recognises a text: recognition looks only at the types of a code's length
    // (and a 32-character code at those of 28). A stored line of megabytes is refused by its length, without a
    // look at its text.
    qsizetype nejdelsiKod() const;
    bool delsiNezKazdyKod(const QString& s) const { return s.size() > nejdelsiKod(); }

    // Books the code under its own text: a code already there goes to the type's duplicates and Duplicity.log.
    std::shared_ptr<CPolozka> PridejKodDuplicityCheque(const QString& s, qint32 tn, const QString& dataFile);
    // Books a code of a package file when the package character of its company in balikMask is the chosen
    // package (balikTisk: one character for every company, or one per company).
    std::shared_ptr<CPolozka> PridejKodDoBaliku(const QString& s, const QString& balikMask, const QString& balikTisk,
                                                bool hlasitPresah);
    // Books the code when its type's last statement is older than lastDate (YYMMDD); returns it either way.
    std::shared_ptr<CPolozka> PridejKodLastDate(const QString& s, const QString& lastDate);

    // Empties the codes of every type and zeroes their package values.
    void VymazBuf();
    // With [User] AutoDupl on: drops NOREAD entries and repeated codes (the first stays) from every type.
    void VyhodDupl();
    // Loads the current package of week `tyden` from the package/week day files of the data folder dated from
    // gMaxVycetkaDatumBaliku1 on (statement mode only), then drops duplicates and recomputes the sums. Each file's
    // codes are valued by the kind its receipt was saved with (SavedReceiptKind::of). An error names the file that
    // could not be read or valued; the codes read before it stay booked.
    Status nactiPosledniBalik(const QString& balik, int tyden, bool maxVycVarn);

    // Why the last booking operation gave null, or a file it could not write to (the duplicate log); nullopt
    // after a booking that went through.
    const std::optional<Error>& lastError() const { return m_lastError; }

private:
    // The type the code is booked to; null, reported and stopped for, when there is none.
    std::shared_ptr<CStrav> findType(const QString& s, bool logToWindow);
    std::shared_ptr<CPolozka> newCode(const QString& s, qint32 tn, const std::shared_ptr<CStrav>& type) const;
    bool refuseMissingValue(const QString& s, const CStrav& type);
    bool refuseByValue(const QString& s, const CPolozka& code);
    Result<std::shared_ptr<CPolozka>> pridejKodDoBaliku(const QString& s, const QString& balikMask,
                                                        const QString& balikTisk, bool hlasitPresah);
    void warnPackage(const CStrav& type);
    void refuse(QString message);
    // Stops the reader, tells the operator (or the error-log window) of code `s` and refuses it.
    void stopAndRefuse(const QString& s, const QString& text);

    AppState& m_state;
    CColStrav& m_types;
    Prompts& m_prompts;
    ReaderControl& m_reader;
    std::optional<Error> m_lastError;
    std::optional<DocumentKind> m_druhKodu;
    bool m_logFailureReported = false;
};

} // namespace trv
