/*
 * Keeps the record file of unsaved receipts in the program folder as INI text with one numbered
 * section per entry, and counts and sets aside receipt codes. The entry list is always read whole
 * and written whole. put, ended and renamed each read every entry, change one, write the list
 * back, and drop the earlier-content copies that no entry names any more. A record with no entries
 * left is removed rather than written empty. The code-counting helpers compare a receipt's file
 * with its earlier copy, and keepAndEmptyBarcode moves a Barcode file's whole set aside through
 * ReceiptFileSet::putAside before emptying it.
 */
#include "core/ReceiptRecord.h"

#include "core/ReceiptFileSet.h"
#include "core/SavedReceiptKind.h"
#include "platform/IniDocument.h"
#include "platform/TextCodec.h"
#include "platform/TextFiles.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace trv::ReceiptRecord {

namespace {

// Sections whose names start with this, in any case, are read as entries; write numbers them from
// 1 in list order, so the sections are renumbered on every write.
const QString kReceiptSection = QStringLiteral("Prijem");
// A record written before receipts had entries of their own kept a save that did not end in a section of its own.
const QString kOldSaveSection = QStringLiteral("Ulozeni");
// Keys of the entry itself; the receipt's own keys follow below.
const QString kFileKey = QStringLiteral("Soubor");
const QString kKindKey = QStringLiteral("Druh");
// Compared without case; a missing or different Druh value reads as a day file.
const QString kSafeBagKind = QStringLiteral("SafeBag");
const QString kCreatedKey = QStringLiteral("Vytvoren");
const QString kBeforeKey = QStringLiteral("Puvodni");
const QString kOutputKey = QStringLiteral("Vystup");
const QString kAfterSaveKey = QStringLiteral("PoPrerusenemUlozeni");
const QString kDepoKey = QStringLiteral("Depo");
const QString kIdentObalkyKey = QStringLiteral("IdentObalky");
const QString kIdentFaKey = QStringLiteral("IdentFA");
// The receipt itself.
const QString kStartKey = QStringLiteral("Zahajeni");
const QString kRezimKey = QStringLiteral("Rezim");
const QString kKonecKey = QStringLiteral("Ukonceni");
const QString kTypSekuKey = QStringLiteral("TypSeku");
const QString kSouborPrijmuKey = QStringLiteral("SouborPrijmu");
const QString kNovySouborKey = QStringLiteral("NovySoubor");
const QString kNemazatKey = QStringLiteral("NemazatSoubor");
const QString kDoSouboruBalikuKey = QStringLiteral("DoSouboruBaliku");
const QString kSouborBalikuKey = QStringLiteral("SouborBaliku");
const QString kCisloBalikuKey = QStringLiteral("CisloBaliku");
const QString kSumaVseKey = QStringLiteral("SumaVseBaliku");
const QString kNezauctovanoKey = QStringLiteral("Nezauctovano");
const QString kNezauctovanoHexKey = QStringLiteral("NezauctovanoHex");
const QString kDatumKey = QStringLiteral("DatumPrijmu");
const QString kSmKey = QStringLiteral("SM");
const QString kOperatorKey = QStringLiteral("Operator");
const QString kPoradiKey = QStringLiteral("Poradi");
const QString kDatumOdvoduKey = QStringLiteral("DatumOdvodu");
// The order is shared by receiptLines and readReceipt: index 0 to 5 map to the same customer
// fields in both.
const QString kZakKeys[] = {QStringLiteral("ZakCislo"),    QStringLiteral("ZakIC"),      QStringLiteral("ZakNazev"),
                            QStringLiteral("ZakAdresa"),   QStringLiteral("ZakOdpovida"), QStringLiteral("ZakTelefon")};
// Written with a suffix of 1 to 8, matching the indexes of gZakCisloSpol that are used.
const QString kZakSpolKey = QStringLiteral("ZakCisloSpol");

// The first pair is what nameOf writes for a value not listed; readReceipt gives its own fallback
// for an unknown name.
const std::pair<Receipt::Start, QString> kStarts[] = {
    {Receipt::Start::CashDesk, QStringLiteral("Pokladna")}, {Receipt::Start::Sm, QStringLiteral("SM")},
    {Receipt::Start::Sorting, QStringLiteral("Trideni")},   {Receipt::Start::SafeBag, QStringLiteral("SafeBag")},
    {Receipt::Start::Automatic, QStringLiteral("AUT")},
};
const std::pair<PracovniRezim, QString> kRezimy[] = {
    {PracovniRezim::Pokladni, QStringLiteral("Pokladni")},
    {PracovniRezim::DennySafeBag, QStringLiteral("DennySafeBag")},
    {PracovniRezim::SafeBag, QStringLiteral("SafeBag")},
};

// Linear search; a value missing from the table is written under the first name, so an unlisted
// rezim would be written as Pokladni.
template <typename E, size_t N>
QString nameOf(const std::pair<E, QString> (&names)[N], E value) {
    for (const auto& [e, name] : names)
        if (e == value)
            return name;
    return names[0].second;
}

// Case-insensitive, so "safebag" reads as SafeBag; an empty or unknown name gives `fallback`.
template <typename E, size_t N>
E valueOf(const std::pair<E, QString> (&names)[N], const QString& name, E fallback) {
    for (const auto& [e, text] : names)
        if (text.compare(name, Qt::CaseInsensitive) == 0)
            return e;
    return fallback;
}

// Readers take only the exact text "1" as true, so anything else, missing included, reads as
// false.
QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

QString line(const QString& key, const QString& value) {
    return key + u'=' + value;
}

// A line of the receipt's file that its start could not book is kept as it stands, whatever it holds: a line the
// record's UTF-8 cannot hold (bytes of a UTF-16 file that are no character) or that a value would not read back as it
// is (blanks around it, quotes) is kept as its UTF-16 units in hex. Else the record could not be written, and the
// receipt would run untold.
QString unbookedLine(qsizetype number, const QString& text) {
    // A value with blanks at either end would come back trimmed, so it must go to hex.
    const QString trimmed = text.trimmed();
    const bool plain = trimmed.size() == text.size() && !text.startsWith(u'"') &&
                       !firstUnencodable(text, TextEncoding::Utf8);
    if (plain)
        return line(kNezauctovanoKey + QString::number(number), text);
    // Four lowercase hex digits per UTF-16 unit: " a" becomes "00200061" under NezauctovanoHex
    // with the same number.
    QByteArray units;
    for (const QChar c : text)
        units += QByteArray::number(c.unicode(), 16).rightJustified(4, '0');
    return line(kNezauctovanoHexKey + QString::number(number), QString::fromLatin1(units));
}

// The plain key wins over the hex key of the same number. Hex is decoded four digits at a time,
// and a trailing group shorter than four is dropped.
std::optional<QString> unbookedText(const IniDocument::SectionView& section, qsizetype number) {
    if (auto kept = section.value(kNezauctovanoKey + QString::number(number)))
        return kept;
    const auto hex = section.value(kNezauctovanoHexKey + QString::number(number));
    if (!hex)
        return std::nullopt;
    QString text;
    for (qsizetype at = 0; at + 4 <= hex->size(); at += 4)
        text += QChar(char16_t(hex->sliced(at, 4).toUShort(nullptr, 16)));
    return text;
}

// The receipt's own keys: the whole value, so that a take-up restores it as it ran.
void receiptLines(QStringList& lines, const Receipt& r) {
    // These four keys are always written; the later ones only when they hold something.
    lines << line(kStartKey, nameOf(kStarts, r.start)) << line(kRezimKey, nameOf(kRezimy, r.rezim))
          << line(kKonecKey, textKonce(r.konec)) << line(kTypSekuKey, textDruhuDokladu(r.druh));
    if (!r.soubor.empty())
        lines << line(kSouborPrijmuKey, TextFiles::toQString(r.soubor));
    lines << line(kNovySouborKey, flag(r.vytvorenNovy)) << line(kNemazatKey, flag(r.gNemazatSoubor))
          << line(kDoSouboruBalikuKey, flag(r.doSouboruBaliku));
    // The package keys go only with vBalicich(); readReceipt reads them only when SouborBaliku is
    // not empty.
    if (r.vBalicich())
        lines << line(kSouborBalikuKey, TextFiles::toQString(r.balik.soubor))
              << line(kCisloBalikuKey, QString::number(r.balik.gCisloBaliku))
              << line(kSumaVseKey, QString::number(r.balik.gSumaUlozenych.units()));
    // Numbered from 1 without gaps, because readReceipt stops at the first missing number.
    for (qsizetype i = 0; i < r.nezauctovane.size(); ++i)
        lines << unbookedLine(i + 1, r.nezauctovane[i]);
    // Empty texts are left out, and a missing key reads back as empty. An invalid date is written
    // as empty and reads back invalid.
    const std::pair<QString, QString> texts[] = {
        {kDatumKey, r.gDatumPrijmu},
        {kSmKey, r.gSM},
        {kOperatorKey, r.gOperator},
        {kPoradiKey, r.gPoradi},
        {kDatumOdvoduKey, r.gDatumOdvodu.isValid() ? r.gDatumOdvodu.toString(Qt::ISODate) : QString()},
        {kDepoKey, r.gDepo},
        {kIdentObalkyKey, r.gIdentObalky},
        {kIdentFaKey, r.gIdentFA},
        {kZakKeys[0], r.zakaznik.gZakCislo},
        {kZakKeys[1], r.zakaznik.gZakIC},
        {kZakKeys[2], r.zakaznik.gZakNazev},
        {kZakKeys[3], r.zakaznik.gZakAdresa},
        {kZakKeys[4], r.zakaznik.gZakOdpovida},
        {kZakKeys[5], r.zakaznik.gZakTelefon},
    };
    for (const auto& [key, value] : texts)
        if (!value.isEmpty())
            lines << line(key, value);
    // Index 0 of gZakCisloSpol is neither written nor read.
    for (int k = 1; k <= 8; ++k)
        if (!r.zakaznik.gZakCisloSpol[size_t(k)].isEmpty())
            lines << line(kZakSpolKey + QString::number(k), r.zakaznik.gZakCisloSpol[size_t(k)]);
}

// Missing keys fall back to what the entry tells: the receipt's file is the entry's file unless
// SouborPrijmu is set, and start and rezim follow the entry's kind.
Receipt readReceipt(const IniDocument::SectionView& section, const Entry& entry) {
    const auto value = [&](const QString& key) { return section.value(key).value_or(QString()); };
    Receipt r;
    // An entry written before the record kept the receipt: a day file's receipt of the file itself, or a safe bag.
    r.soubor = entry.file;
    r.start = valueOf(kStarts, value(kStartKey),
                      entry.kind == Kind::SafeBag ? Receipt::Start::SafeBag : Receipt::Start::CashDesk);
    r.rezim = valueOf(kRezimy, value(kRezimKey),
                      entry.kind == Kind::SafeBag ? PracovniRezim::SafeBag : PracovniRezim::Pokladni);
    // A missing Ukonceni gives Std; one that is present goes through konecPodleRezimu, even when
    // it is empty.
    r.konec = section.value(kKonecKey) ? konecPodleRezimu(value(kKonecKey)) : KonecPrijmu::Std;
    r.druh = druhDokladuZTextu(value(kTypSekuKey));
    if (!value(kSouborPrijmuKey).isEmpty())
        r.soubor = TextFiles::toPath(value(kSouborPrijmuKey));
    r.vytvorenNovy = value(kNovySouborKey) == QLatin1String("1");
    r.gNemazatSoubor = value(kNemazatKey) == QLatin1String("1");
    r.doSouboruBaliku = value(kDoSouboruBalikuKey) == QLatin1String("1");
    if (!value(kSouborBalikuKey).isEmpty()) {
        r.balik.soubor = TextFiles::toPath(value(kSouborBalikuKey));
        // A missing or non-numeric number reads as 0 and is raised to 1, so a receipt in packages
        // always has a package number of at least 1.
        r.balik.gCisloBaliku = value(kCisloBalikuKey).toLongLong();
        if (r.balik.gCisloBaliku < 1)
            r.balik.gCisloBaliku = 1;
        r.balik.gSumaUlozenych = Currency::fromUnits(value(kSumaVseKey).toLongLong());
    }
    // Reads NezauctovanoN or its hex form from 1 up and stops at the first number with neither.
    for (int i = 1;; ++i) {
        const auto kept = unbookedText(section, i);
        if (!kept)
            break;
        r.nezauctovane << *kept;
    }
    r.gDatumPrijmu = value(kDatumKey);
    r.gSM = value(kSmKey);
    r.gOperator = value(kOperatorKey);
    r.gPoradi = value(kPoradiKey);
    r.gDatumOdvodu = QDate::fromString(value(kDatumOdvoduKey), Qt::ISODate);
    r.gDepo = value(kDepoKey);
    r.gIdentObalky = value(kIdentObalkyKey);
    r.gIdentFA = value(kIdentFaKey);
    r.zakaznik.gZakCislo = value(kZakKeys[0]);
    r.zakaznik.gZakIC = value(kZakKeys[1]);
    r.zakaznik.gZakNazev = value(kZakKeys[2]);
    r.zakaznik.gZakAdresa = value(kZakKeys[3]);
    r.zakaznik.gZakOdpovida = value(kZakKeys[4]);
    r.zakaznik.gZakTelefon = value(kZakKeys[5]);
    for (int k = 1; k <= 8; ++k)
        r.zakaznik.gZakCisloSpol[size_t(k)] = value(kZakSpolKey + QString::number(k));
    return r;
}

// Vytvoren is written only when `created` has a value, so read gives back nullopt for an entry
// that never knew it.
QStringList entryLines(const Entry& entry, qsizetype number) {
    QStringList lines{u'[' + kReceiptSection + QString::number(number) + u']',
                      line(kFileKey, TextFiles::toQString(entry.file))};
    if (entry.kind == Kind::SafeBag)
        lines << line(kKindKey, kSafeBagKind);
    if (entry.created)
        lines << line(kCreatedKey, *entry.created ? QStringLiteral("1") : QStringLiteral("0"));
    if (!entry.before.empty())
        lines << line(kBeforeKey, TextFiles::toQString(entry.before));
    receiptLines(lines, entry.receipt);
    // Outputs are numbered from 1; read takes them up to the first gap.
    for (qsizetype i = 0; i < entry.outputs.size(); ++i)
        lines << line(kOutputKey + QString::number(i + 1), entry.outputs[i]);
    if (entry.afterCutShortSave)
        lines << line(kAfterSaveKey, QStringLiteral("1"));
    return lines;
}

Status failed(const Status& status) {
    return Status::fail(QStringLiteral("Záznam o rozpracovaném příjmu nelze zapsat: ") + status.message());
}

// The whole record, replaced at once; no entry left, no record.
// UTF-8: a path may hold any character, and the profile reader takes UTF-8 first.
Status write(const std::filesystem::path& programFolder, const std::vector<Entry>& entries) {
    // With no entries the record file is removed, and a record already missing counts as success.
    const std::filesystem::path file = recordFile(programFolder);
    if (entries.empty()) {
        const Status removed = TextFiles::exists(file) ? TextFiles::remove(file) : Status::success();
        return removed.ok() ? removed : failed(removed);
    }
    QStringList lines;
    for (size_t i = 0; i < entries.size(); ++i)
        lines << entryLines(entries[i], static_cast<qsizetype>(i) + 1);
    // The whole record is rewritten in UTF-8 on each call.
    const Status written = TextFiles::writeLines(file, lines, TextEncoding::Utf8);
    return written.ok() ? written : failed(written);
}

// A copy no entry names any more; a copy that cannot be removed only takes room.
void dropCopy(const std::filesystem::path& copy, const std::vector<Entry>& entries) {
    // The copy stays while any remaining entry's `before` is the same file. An empty list
    // therefore always lets it go.
    if (copy.empty() || !TextFiles::exists(copy))
        return;
    if (std::any_of(entries.begin(), entries.end(), [&](const Entry& e) { return TextFiles::sameFile(e.before, copy); }))
        return;
    (void)TextFiles::remove(copy);
}

// The first free number from 1: with _1 and _2 present it returns _3. Numbers freed by dropCopy
// are reused.
std::filesystem::path freeCopyName(const std::filesystem::path& programFolder) {
    for (int n = 1;; ++n) {
        const std::filesystem::path copy =
            programFolder / TextFiles::toPath(QStringLiteral("NeulozenyPrijem_%1.puvodni").arg(n));
        if (!TextFiles::exists(copy))
            return copy;
    }
}

} // namespace

std::filesystem::path recordFile(const std::filesystem::path& programFolder) {
    return programFolder / TextFiles::toPath(kFileName);
}

// A missing record and one that cannot be loaded both give no entries.
std::vector<Entry> read(const std::filesystem::path& programFolder) {
    std::vector<Entry> entries;
    const std::filesystem::path file = recordFile(programFolder);
    if (!TextFiles::exists(file))
        return entries;
    const Result<IniDocument> doc = IniDocument::load(file);
    if (!doc.ok())
        return entries;
    std::vector<Entry> oldSaves;
    for (const QString& name : doc.value().sectionNames()) {
        const bool oldSave = name.compare(kOldSaveSection, Qt::CaseInsensitive) == 0;
        if (!oldSave && !name.startsWith(kReceiptSection, Qt::CaseInsensitive))
            continue;
        const IniDocument::SectionView section = doc.value().section(name);
        const auto value = [&](const QString& key) { return section.value(key).value_or(QString()); };
        Entry entry;
        // A section without a file name is skipped.
        if (value(kFileKey).isEmpty())
            continue;
        entry.file = TextFiles::toPath(value(kFileKey));
        entry.kind = value(kKindKey).compare(kSafeBagKind, Qt::CaseInsensitive) == 0 ? Kind::SafeBag : Kind::DayFile;
        if (const auto created = section.value(kCreatedKey))
            entry.created = *created == QLatin1String("1");
        if (!value(kBeforeKey).isEmpty())
            entry.before = TextFiles::toPath(value(kBeforeKey));
        entry.receipt = readReceipt(section, entry);
        for (int i = 1;; ++i) {
            const auto output = section.value(kOutputKey + QString::number(i));
            if (!output)
                break;
            entry.outputs << *output;
        }
        entry.afterCutShortSave = value(kAfterSaveKey) == QLatin1String("1");
        (oldSave ? oldSaves : entries).push_back(std::move(entry));
    }
    // The cut-short save of such a record belongs to the receipt of its file, which it then tells together.
    for (Entry& save : oldSaves) {
        const auto same = std::find_if(entries.begin(), entries.end(),
                                       [&](const Entry& entry) { return TextFiles::sameFile(entry.file, save.file); });
        // An old save with no entry of its file becomes an entry itself; otherwise only its
        // outputs pass to that entry.
        if (same == entries.end())
            entries.push_back(std::move(save));
        else
            same->outputs = save.outputs;
    }
    return entries;
}

// The first entry whose file is the same file as `file`, compared through sameFile rather than by
// path text.
std::optional<Entry> find(const std::filesystem::path& programFolder, const std::filesystem::path& file) {
    for (Entry& entry : read(programFolder))
        if (TextFiles::sameFile(entry.file, file))
            return std::move(entry);
    return std::nullopt;
}

// A receipt without a file is not recorded. An entry of the same file is replaced, otherwise the
// new one is appended.
Status put(const std::filesystem::path& programFolder, const Entry& entry) {
    if (entry.file.empty())
        return Status::success();
    std::vector<Entry> entries = read(programFolder);
    std::filesystem::path replacedCopy;
    const auto same =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return TextFiles::sameFile(e.file, entry.file); });
    if (same != entries.end()) {
        replacedCopy = same->before;
        *same = entry;
    } else {
        entries.push_back(entry);
    }
    const Status written = write(programFolder, entries);
    // The replaced entry's copy goes only after the record no longer names it, and only if the new
    // entry does not name it too.
    if (written.ok())
        dropCopy(replacedCopy, entries);
    return written;
}

// Any `before` given by the caller is ignored. A copy is made only when `created` is exactly
// false, not nullopt, and the file held something.
Status receiptStarted(const std::filesystem::path& programFolder, Entry entry, const QByteArray& earlier) {
    if (entry.file.empty())
        return Status::success();
    entry.before.clear();
    if (entry.created == false && !earlier.isEmpty()) {
        // Kept before the entry names it: a record never points at a copy that is not whole.
        entry.before = freeCopyName(programFolder);
        if (const Status kept = TextFiles::writeBytes(entry.before, earlier); !kept)
            return failed(kept);
    }
    const Status written = put(programFolder, entry);
    // The record was not written, so no entry names the new copy: an empty list lets dropCopy
    // remove it.
    if (!written.ok())
        dropCopy(entry.before, {});
    return written;
}

Status saveStarted(const std::filesystem::path& programFolder, const std::filesystem::path& dayFile,
                   const Receipt& receipt, const QStringList& outputs) {
    // The receipt stays unsaved until the save ends: a kill in the middle leaves both told. What its file was
    // before the receipt stays with it.
    Entry entry = find(programFolder, dayFile).value_or(Entry{dayFile, Kind::DayFile, {}, std::nullopt, {}, {}});
    // An existing entry keeps its `before` copy and `created`; only the receipt and outputs are
    // replaced.
    entry.receipt = receipt;
    entry.outputs = outputs;
    // This save's outputs will hold what the file holds now: a discard after it is cut short keeps that.
    entry.afterCutShortSave = false;
    return put(programFolder, entry);
}

// Unknown files are a success with nothing written. The copy is removed only after the record
// without the entry has been written.
Status ended(const std::filesystem::path& programFolder, const std::filesystem::path& file) {
    std::vector<Entry> entries = read(programFolder);
    const auto same =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return TextFiles::sameFile(e.file, file); });
    if (same == entries.end())
        return Status::success();
    const std::filesystem::path copy = same->before;
    entries.erase(same);
    const Status written = write(programFolder, entries);
    if (written.ok())
        dropCopy(copy, entries);
    return written;
}

// Called by ReceiptFileSet::move after the files are renamed; a failure here makes move take the
// renames back.
Status renamed(const std::filesystem::path& programFolder, const std::filesystem::path& from,
               const std::filesystem::path& to, const QString& newSm) {
    std::vector<Entry> entries = read(programFolder);
    const auto same =
        std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return TextFiles::sameFile(e.file, from); });
    if (same == entries.end())
        return Status::success();
    same->file = to;
    // The receipt's file follows only when it was the renamed file; a receipt into another file
    // keeps its path.
    if (TextFiles::sameFile(same->receipt.soubor, from))
        same->receipt.soubor = to;
    same->receipt.gSM = newSm;
    // An entry the record still had of the new name tells of a file that was not there: one entry per file, however
    // each names its folder.
    std::vector<std::filesystem::path> copies;
    // Compared by address, because the entries are moved into `kept` one by one.
    const Entry* moved = &*same;
    std::vector<Entry> kept;
    for (Entry& e : entries) {
        // Any other entry of the new name is dropped along with its copy, so one file keeps only
        // one entry.
        if (&e != moved && TextFiles::sameFile(e.file, to)) {
            copies.push_back(e.before);
            continue;
        }
        kept.push_back(std::move(e));
    }
    const Status written = write(programFolder, kept);
    if (written.ok())
        for (const std::filesystem::path& copy : copies)
            dropCopy(copy, kept);
    return written;
}

// No copy means the file held nothing before the receipt, so every code in it counts as the
// receipt's.
Result<QByteArray> earlierBytes(const Entry& entry) {
    if (entry.before.empty())
        return QByteArray();
    return TextFiles::readBytes(entry.before);
}

// The stamp has one-second resolution. When SafeBag_<stamp>.kody exists, _2, _3 and so on are
// tried until a name is free.
std::filesystem::path safeBagFile(const std::filesystem::path& programFolder, const QDateTime& now) {
    const QString stamp = now.toString(QStringLiteral("yyMMddHHmmss"));
    std::filesystem::path file = programFolder / TextFiles::toPath(QStringLiteral("SafeBag_%1.kody").arg(stamp));
    // Two receipts started within one second each keep their own codes.
    for (int n = 2; TextFiles::exists(file); ++n)
        file = programFolder / TextFiles::toPath(QStringLiteral("SafeBag_%1_%2.kody").arg(stamp).arg(n));
    return file;
}

// Blank lines are skipped, but kept lines are not trimmed, so "A " and "A" count as different
// codes.
QStringList codes(const QByteArray& bytes) {
    QStringList found;
    const QString text = decodeText(bytes).text;
    TextFiles::forEachLine(QStringView(text), [&](QStringView l) {
        if (!l.trimmed().isEmpty())
            found << l.toString();
    });
    return found;
}

// Counts as a multiset: before {A, A, B} and codes {A, B, B, C} leave A once unmatched, match B
// once, and count the second B and C as added, giving 2.
qsizetype codesNotIn(const QStringList& codes, const QStringList& before) {
    QHash<QString, qsizetype> left;
    for (const QString& code : before)
        ++left[code];
    qsizetype added = 0;
    for (const QString& code : codes) {
        const auto it = left.find(code);
        if (it != left.end() && *it > 0)
            --*it;
        else
            ++added;
    }
    return added;
}

// An unreadable file counts 0. An unreadable copy counts as empty, so every code in the file is
// then taken as the receipt's.
qsizetype receiptCodeCount(const Entry& entry) {
    const Result<QByteArray> now = TextFiles::readBytes(entry.file);
    if (!now.ok())
        return 0;
    const Result<QByteArray> earlier = earlierBytes(entry);
    return codesNotIn(codes(now.value()), earlier.ok() ? codes(earlier.value()) : QStringList());
}

// Counts the non-blank lines; an unreadable file counts 0.
qsizetype codeCount(const std::filesystem::path& file) {
    const Result<QStringList> lines = TextFiles::readLines(file);
    if (!lines.ok())
        return 0;
    return std::count_if(lines.value().begin(), lines.value().end(),
                         [](const QString& l) { return !l.trimmed().isEmpty(); });
}

// Returns the path where the codes were kept, or an empty path when the file had none.
Result<std::filesystem::path> keepAndEmptyBarcode(const std::filesystem::path& barcodeFile, const QDateTime& now,
                                                  BarcodeCodes whose) {
    std::filesystem::path kept;
    if (codeCount(barcodeFile) > 0) {
        const std::filesystem::path folder = barcodeFile.parent_path();
        const QString stamp = now.toString(QStringLiteral("yyyyMMdd_HHmmss"));
        // `taken` checks every member of the set, so a free name leaves room for the statement
        // file, summary and kind as well.
        kept = folder / TextFiles::toPath(QStringLiteral("Barcode_%1.txt").arg(stamp));
        // Two starts within one second must not put one kept set over another.
        for (int n = 2; ReceiptFileSet::taken(kept); ++n)
            kept = folder / TextFiles::toPath(QStringLiteral("Barcode_%1_%2.txt").arg(stamp).arg(n));
        // The codes go with their whole set (statement file, summary, kind): a receipt started into the file must
        // not take the kind of codes no longer in it, nor a save of it replace their statement file.
        if (const Status moved = ReceiptFileSet::putAside(barcodeFile, kept); !moved)
            return moved.error();
    } else if (!SavedReceiptKind::heldByPackages(barcodeFile)) {
        // No codes to keep: a kind left by them would value the next receipt into the file; the packages beside it
        // share it and keep theirs.
        if (const Status gone = SavedReceiptKind::removed(barcodeFile); !gone)
            return gone.error();
    }
    // The codes are safe in the kept file whatever fails below: the operator must learn where they are.
    const auto failed = [&](const Status& status) -> Error {
        if (kept.empty())
            return status.error();
        return Error{status.error().number,
                     status.message() + QStringLiteral("\r\n") + keptBarcodeText(barcodeFile, kept, whose)};
    };
    // After putAside the file is gone, and this creates it again empty; in the other case it is
    // truncated.
    if (const Status emptied = TextFiles::writeAll(barcodeFile, QString()); !emptied)
        return failed(emptied);
    return kept;
}

// The count is read back from the kept file, so it shows what was really kept there.
QString keptBarcodeText(const std::filesystem::path& barcodeFile, const std::filesystem::path& kept,
                        BarcodeCodes whose) {
    const QString name = TextFiles::toQString(barcodeFile.filename());
    QString codes;
    switch (whose) {
    case BarcodeCodes::Unfinished:
        codes = QStringLiteral("kódy nedokončeného příjmu");
        break;
    case BarcodeCodes::OpenPackage:
        // Names the package file beside the Barcode file, into which the open package was not
        // saved.
        codes = QStringLiteral("kódy otevřeného balíčku, který se neuložil do souboru %1")
                    .arg(TextFiles::toQString(packageFileBeside(barcodeFile).filename()));
        break;
    case BarcodeCodes::LastReceipt:
        codes = QStringLiteral("kódy posledního příjmu");
        break;
    }
    return QStringLiteral("Soubor %1 obsahoval %2 (počet kódů: %3); byl uschován jako %4 a pro nový příjem se "
                          "vyprázdnil.")
        .arg(name, codes)
        .arg(codeCount(kept))
        .arg(TextFiles::toQString(kept));
}

} // namespace trv::ReceiptRecord
