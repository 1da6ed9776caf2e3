// Profile files: any bytes as a configuration file, both as decoded text and as a file on disk, read the ways the
// program reads them (IniDocument::load with its encodings, the odd last byte of a UTF-16 file and the UTF-8
// mark; IniSections::load, section by section as the definitions loader reads them; ProfileFile::read), a key
// written through ProfileFile::write as the settings are written, and read back. Stated:
//  - a Windows-1250 or UTF-16 text encodes back to its bytes;
//  - what is written reads back with the value just set;
//  - a section of IniSections reads as in the document of the whole file;
//  - a key written to the file reads back as written, every other key of the file reads as before (both read in
//    the encoding the file was read and written in), and the odd last byte of a UTF-16 file stays its last byte.
#include "FuzzFolder.h"
#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"
#include "platform/TextCodec.h"

#include <cstddef>
#include <cstdint>

using namespace trv;

namespace {

const QString kFirma = QStringLiteral("Firma");
const QString kFirmaId = QStringLiteral("FirmaID");

void fromText(const QByteArray& bytes) {
    const DecodedText decoded = decodeText(bytes);
    // A file loaded and saved unchanged keeps every byte (UTF-8 is written without the mark the caller keeps), but
    // for a UTF-8 mark before Windows-1250 text and the odd last byte of UTF-16: neither is part of the text.
    if (decoded.encoding != TextEncoding::Utf8) {
        const FoundEncoding found = findEncoding(bytes);
        const qsizetype mark = decoded.encoding == TextEncoding::Windows1250 ? found.bomSize : 0;
        TRV_FUZZ_ASSERT(encodeText(decoded.text, decoded.encoding) ==
                        bytes.mid(mark, bytes.size() - mark - (found.trailingByte ? 1 : 0)));
    }
    IniDocument doc = IniDocument::fromText(decoded.text, decoded.encoding);
    for (const QString& section : doc.sectionNames()) {
        for (const QString& key : doc.keyNames(section))
            (void)doc.value(section, key);
    }
    (void)doc.value(QStringLiteral("Data"), QStringLiteral("Dir"));
    doc.setValue(kFirma, kFirmaId, QStringLiteral("0000000000"));
    const QString written = doc.toText();
    const IniDocument again = IniDocument::fromText(written, doc.encoding());
    TRV_FUZZ_ASSERT(again.value(kFirma, kFirmaId) == QStringLiteral("0000000000"));
    (void)encodeText(written, doc.encoding());
}

// Every (section, key) of the document with its value, the first of duplicate sections and keys as it is read.
std::vector<std::tuple<QString, QString, std::optional<QString>>> everyValue(const IniDocument& doc) {
    std::vector<std::tuple<QString, QString, std::optional<QString>>> all;
    for (const QString& section : doc.sectionNames()) {
        for (const QString& key : doc.keyNames(section))
            all.emplace_back(section, key, doc.value(section, key));
    }
    return all;
}

void fromFile(const QByteArray& bytes, const uint8_t* data, size_t size) {
    const std::filesystem::path file = fuzz::writeFile(fuzz::folder() / "TRV7300.ini", bytes);
    const auto doc = IniDocument::load(file);
    TRV_FUZZ_ASSERT(doc.ok());
    const auto sections = IniSections::load(file);
    TRV_FUZZ_ASSERT(sections.ok());
    const auto before = everyValue(doc.value());
    for (const QString& name : doc.value().sectionNames()) {
        const IniDocument alone = sections.value()->section(name);
        const QStringList keys = doc.value().keyNames(name);
        const auto values = sections.value()->values(name, IniKeys(keys));
        TRV_FUZZ_ASSERT(values.size() == size_t(keys.size()));
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const auto expected = doc.value().value(name, keys[i]);
            TRV_FUZZ_ASSERT(alone.value(name, keys[i]) == expected);
            TRV_FUZZ_ASSERT(values[size_t(i)] == expected);
        }
    }
    (void)ProfileFile::read(file, QStringLiteral("Data"), QStringLiteral("Dir"));

    // A switch string of the input's own, as the settings window writes one.
    QString value;
    for (size_t i = 0; i < size && i < 44; ++i)
        value += QChar(u'0' + (data[i] & 1));
    if (value.isEmpty())
        value = QStringLiteral("0");
    if (!ProfileFile::write(file, kFirma, kFirmaId, value).ok())
        return;
    const QByteArray written = fuzz::fileBytes(file);
    const TextEncoding encoding = doc.value().encoding();
    const FoundEncoding found = findEncoding(bytes);
    if ((found.encoding == TextEncoding::Utf16LE || found.encoding == TextEncoding::Utf16BE) && bytes.size() % 2 == 1)
        TRV_FUZZ_ASSERT(!written.isEmpty() && written.back() == bytes.back());
    // The file is written in the encoding it was read in. Windows-1250 bytes whose only bytes that are no UTF-8 stood
    // in the value replaced may form UTF-8 afterwards, and every reader then reads them so: a matter of the encoding
    // rule, not of the write. The values are compared as read in the file's encoding.
    const auto reread = IniDocument::load(file);
    TRV_FUZZ_ASSERT(reread.ok());
    const bool flipped = reread.value().encoding() != encoding;
    TRV_FUZZ_ASSERT(!flipped || encoding == TextEncoding::Windows1250);
    const IniDocument after =
        flipped ? IniDocument::fromWindows1250(textBytes(written, findEncoding(written))) : reread.value();
    if (!flipped)
        TRV_FUZZ_ASSERT(ProfileFile::read(file, kFirma, kFirmaId) == value);
    TRV_FUZZ_ASSERT(after.value(kFirma, kFirmaId) == value);
    for (const auto& [section, key, was] : before) {
        if (section.compare(kFirma, Qt::CaseInsensitive) == 0 && key.trimmed().compare(kFirmaId, Qt::CaseInsensitive) == 0)
            continue;
        TRV_FUZZ_ASSERT(after.value(section, key) == was);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    fromText(bytes);
    fromFile(bytes, data, size);
    return 0;
}
