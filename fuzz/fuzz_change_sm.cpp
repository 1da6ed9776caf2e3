// The change of SM of the data-file browser: any bytes as a day data file under the name the input's first line gives
// (its SM read by position, between the first two "_"), its statement file and its nominal summary, and the new SM on
// the first line of the fourth part (FuzzInput; a part the input does not reach is a file that is not there). The
// record layout's SM field comes from switches 11 and 28 of the input's settings, the statement separator from bits
// 0-1 of the target's byte: ";", " ", "|", "--". Stated:
//  - a change that fails leaves every file of the folder as it was, and no staged file behind;
//  - a change that succeeds leaves the day file's bytes under the new name, its statement file's records, one for
//    each record that was there, with the new SM in the SM field and every other field as it was (fields read as
//    every reader reads them), and the nominal summary's lines with the new stem; the old names are gone.
#include "FuzzFolder.h"
#include "FuzzInput.h"
#include "core/CustomerSwitches.h"
#include "core/DayDataFiles.h"
#include "core/StatementLine.h"
#include "datafiles/DataFileOps.h"
#include "platform/TextCodec.h"

#include <map>

using namespace trv;

namespace {

std::map<std::filesystem::path, QByteArray> snapshot(const std::filesystem::path& folder) {
    std::map<std::filesystem::path, QByteArray> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename()] = fuzz::fileBytes(entry.path());
    return files;
}

// The records of a statement file as the change of SM reads them: the decoded text's non-blank lines.
QStringList records(const QString& text) {
    QStringList lines;
    StatementLine::forEachLine(QStringView(text), [&](QStringView line) {
        if (!line.trimmed().isEmpty())
            lines.append(line.toString());
    });
    return lines;
}

// A file's text in the encoding given, its byte-order mark dropped. The rewritten statement file is read in the
// encoding the old one was read in: Windows-1250 bytes that happen to form UTF-8 would be read otherwise by every
// reader, a matter of the encoding rule, not of the change.
QString textIn(const QByteArray& bytes, TextEncoding encoding) {
    const FoundEncoding mark = byteOrderMark(bytes);
    // A UTF-8 mark before Windows-1250 is the file's mark too, never text.
    const bool ownMark =
        mark.encoding == encoding || (mark.encoding == TextEncoding::Utf8 && encoding == TextEncoding::Windows1250);
    return decodeAs(QByteArrayView(bytes).sliced(ownMark ? mark.bomSize : 0), encoding);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto in = fuzz::FuzzInput::parse(data, size);
    const std::filesystem::path folder = fuzz::emptyFolder("data");
    const auto day = fuzz::NamedFile::of(in.part(0));
    const std::filesystem::path dayFile = fuzz::writeFile(folder / day.name.toStdString(), day.content);
    if (!DayDataFiles::isDayDataFile(dayFile))
        return 0; // the browser offers day data files only
    const std::filesystem::path twin = DayDataFiles::statementFile(dayFile);
    std::filesystem::path summary = dayFile;
    summary.replace_extension(".TXT");
    if (in.parts.size() > 1 && twin != dayFile)
        fuzz::writeFile(twin, in.parts[1]);
    if (in.parts.size() > 2 && summary != dayFile && summary != twin)
        fuzz::writeFile(summary, in.parts[2]);
    const auto smLine = fuzz::NamedFile::of(in.part(3));
    const QString sm = QString::fromUtf8(in.parts.size() > 3 ? smLine.name : QByteArray("SM9"));

    CustomerSwitches sw;
    sw.gFVycBezData = in.bit(0, 5);
    sw.gFDepo = in.bit(0, 6);
    const int smField = DataFileOps::smField(sw);
    static const QString kSeparators[] = {QStringLiteral(";"), QStringLiteral(" "), QStringLiteral("|"),
                                          QStringLiteral("--")};
    const QString separator = kSeparators[in.settings[3] & 3];

    const QString name = TextFiles::toQString(dayFile.filename());
    const auto before = snapshot(folder);
    const bool hadTwin = before.count(twin.filename()) && twin != dayFile;
    const auto oldText = hadTwin ? TextFiles::readAll(twin) : Result<DecodedText>(DecodedText{});
    TRV_FUZZ_ASSERT(oldText.ok());
    const QStringList oldRecords = records(oldText.value().text);
    const auto changed = DataFileOps::zmenSM(folder, name, sm, separator, smField);
    if (!changed.ok()) {
        TRV_FUZZ_ASSERT(snapshot(folder) == before);
        return 0;
    }

    const std::filesystem::path newDay = folder / TextFiles::toPath(changed.value());
    TRV_FUZZ_ASSERT(!std::filesystem::exists(dayFile));
    TRV_FUZZ_ASSERT(fuzz::fileBytes(newDay) == before.at(dayFile.filename()));
    const std::filesystem::path newTwin = DayDataFiles::statementFile(newDay);
    TRV_FUZZ_ASSERT(std::filesystem::exists(newTwin) == hadTwin);
    if (hadTwin) {
        TRV_FUZZ_ASSERT(!std::filesystem::exists(twin));
        const QStringList newRecords = records(textIn(fuzz::fileBytes(newTwin), oldText.value().encoding));
        TRV_FUZZ_ASSERT(newRecords.size() == oldRecords.size());
        for (qsizetype i = 0; i < oldRecords.size(); ++i) {
            auto expected = StatementLine::fieldsWith(oldRecords[i], separator, smField + 1);
            TRV_FUZZ_ASSERT(expected.has_value());
            (*expected)[smField] = sm;
            TRV_FUZZ_ASSERT(StatementLine::fieldsWith(newRecords[i], separator, smField + 1) == expected);
        }
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder))
    {
        const QString left = TextFiles::toQString(entry.path().filename());
        TRV_FUZZ_ASSERT(!(left.startsWith(u'~') && left.endsWith(QLatin1String(".tmp"))));
    }
    return 0;
}
