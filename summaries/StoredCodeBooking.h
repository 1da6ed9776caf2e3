#pragma once

#include "core/Booking.h"
#include "summaries/StoredCodes.h"

#include <QHash>
#include <QString>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace trv {

struct AppState;
class Booking;
class CColStrav;
class CStrav;
class Prompts;
class ReaderControl;

// Books the codes of stored files (day files, statement files, package and safe-bag files) into a summary's own
// StoredCodes, with the type and face value the booking of a live code would give them. A summary reads up to a
// million codes, so the type is looked up by the code's length: where the voucher types of that length tell
// codes apart only by fixed parts of the code (distinguishing numbers), the answer of the recogniser is kept per
// length and those parts, and the face value per type, value part and the document kind of the file the code comes
// from (each file's codes are valued as its own receipt valued them). Codes the value table lacks, and codes whose
// value cannot be worked out, are booked at 0 (a stored code was accepted when it was read). A code no type
// recognises is not booked. The load tells both once (ohlasNerozpoznane), however many there were.
class StoredCodeBooking {
public:
    // What the booking cannot recognise or value goes to `report` when one is given (a load of several bookings
    // tells it once, through whichever of them), else to the booking's own.
    StoredCodeBooking(AppState& state, CColStrav& types, Prompts& prompts, ReaderControl& reader, StoredCodes& into,
                      NerozpoznaneRadky* report = nullptr);
    ~StoredCodeBooking();
    StoredCodeBooking(const StoredCodeBooking&) = delete;
    StoredCodeBooking& operator=(const StoredCodeBooking&) = delete;

    // The 0-based type of the code (the first type for the NOREAD text); -1 when no type recognises it. Nothing
    // is told of such a code: the reports show it themselves and go on.
    int typeQuietly(std::string_view code) { return recognise(code); }
    // Registers a stored file the codes come from (StoredCodes::addFile under `name`) with the document kind its
    // receipt was saved with (SavedReceiptKind::of `path`): the codes booked with the index it gives are valued
    // by that kind, whatever kind the collection has. A kept kind that cannot be read is an error naming it: the
    // file is refused, as a file that cannot be read is.
    Result<quint32> addFile(const std::filesystem::path& path, const QString& name);
    // PridejKod of a stored code (UTF-8) of the file (a file of `into`): false when it was not booked. A code no
    // type recognises is kept for ohlasNerozpoznane, named with its file. A code of a statement line comes with the
    // line's value field (nullopt for a line without one): it is worth what the line says (statementCodeValue).
    bool book(std::string_view code, quint32 file, std::optional<std::string_view> valueField = std::nullopt);
    // PridejKodDoBaliku: the code is booked only when the package character of its type (at the type's number)
    // in `packageText` is the wanted package (one character for every type, or one per type).
    bool bookToPackage(std::string_view code, quint32 file, const QString& packageText, const QString& wanted);
    // Tells the codes no type recognised and the codes counted at 0 for want of a value since the last call, once:
    // the reader stops, and one message (or the error log) names the first of them, each file with refused lines and
    // each type with the value parts its table lacks, and counts the rest. Nothing when there were none.
    void ohlasNerozpoznane();

private:
    struct LengthRule {
        bool cached = false;                    // the answer depends only on the parts below
        std::vector<std::pair<int, int>> parts; // 1-based position and width of each part the types look at
    };
    const LengthRule& ruleFor(size_t length);
    int recognise(std::string_view code);
    // The type as typeQuietly gives it; a code of none is kept for ohlasNerozpoznane.
    int typeOf(std::string_view code, quint32 file);
    qint32 valueOf(int type, std::string_view code, quint32 file);

    AppState& m_state;
    CColStrav& m_types;
    Prompts& m_prompts;
    StoredCodes& m_into;
    std::unique_ptr<Booking> m_booking;
    NerozpoznaneRadky m_own;
    NerozpoznaneRadky& m_refused;
    std::string m_noRead;
    size_t m_longestUtf8 = 0; // no code is longer in UTF-8 bytes
    std::unordered_map<size_t, LengthRule> m_rules;
    std::vector<const LengthRule*> m_ruleByLength; // the rules of short codes, by length
    std::unordered_map<std::string, int> m_typeByParts;
    // A value worked out, and why it is 0 where it could not be had: the part the value table lacks, or the reason.
    struct Valued {
        qint32 index = 0;
        QString missingPart;
        QString error;
    };
    std::unordered_map<std::string, Valued> m_valueByParts;
    std::string m_key;
    std::unordered_map<std::string, qint32> m_valueByField; // a statement line's value field -> its value's index
    std::string m_fieldKey;
};

} // namespace trv
