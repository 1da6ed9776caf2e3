// Every reader of the program's text files reads one file's bytes as one text: the configuration and the files
// read as it is (type definitions, value tables, the language file, the record of unsaved work, kept kinds), the
// day and package files, the statement files read whole or a piece at a time, the codes of a receipt's file and the
// data-file browser. Bytes that some editor or a cut copy leaves are the cases: a UTF-8 mark before Windows-1250
// text (no text of its own), a UTF-16 file that ends in half a unit (that byte is no text), and a NUL among the text
// (a character like any other).
#include "core/ConfigAccess.h"
#include "core/ReceiptRecord.h"
#include "core/StatementLine.h"
#include "core/TypeDefinitions.h"
#include "core/ValueTable.h"
#include "datafiles/DataFileText.h"
#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"
#include "platform/TextCodec.h"
#include "platform/TextFiles.h"
#include "platform/tests/TempFolderTest.h"

#include <functional>

using namespace trv;

namespace {

class TextReadersTest : public trv::test::TempFolderTest {};

// A value table, which every reader reads: the lines as it sees them, keys with the values it finds.
QString fileText(const QString& value) {
    return QStringLiteral("[Hodnoty]\r\nPocet=1\r\nHodnota1=") + value + QStringLiteral(":5\r\n");
}

QStringList seen(const QString& pocet, const QString& hodnota) {
    return {QStringLiteral("[Hodnoty]"), QStringLiteral("Pocet=") + pocet, QStringLiteral("Hodnota1=") + hodnota};
}

QStringList linesOf(const QString& text) {
    QStringList lines;
    TextFiles::forEachLine(QStringView(text), [&](QStringView l) { lines << l.toString(); });
    return lines;
}

} // namespace

TEST_F(TextReadersTest, EveryReaderReadsAFilesBytesAsOneText) {
    const QString czech = QStringLiteral("Příliš žluťoučký kůň");
    const QString withNul = QStringLiteral("Žluť") + QChar(u'\0') + QStringLiteral("oučký");
    struct Case {
        const char* name;
        QString value;
        QByteArray bytes;
    };
    const std::vector<Case> cases = {
        {"UTF-8 mark before Windows-1250", czech,
         "\xEF\xBB\xBF" + encodeText(fileText(czech), TextEncoding::Windows1250)},
        {"UTF-16 with an odd last byte", czech, encodeText(fileText(czech), TextEncoding::Utf16LE) + "A"},
        {"NUL", withNul, encodeText(fileText(withNul), TextEncoding::Windows1250)},
    };
    const auto missing = QStringLiteral("<none>");
    // A reader of the text of one value reads it as the profile functions' buffer takes it: up to a NUL.
    const auto value = [](const QString& read) { return read.left(read.indexOf(QChar(u'\0'))); };
    struct Reader {
        const char* name;
        std::function<QStringList(const std::filesystem::path&)> read;
        bool aValue = false; // reads the text of one value
    };
    const std::vector<Reader> readers = {
        {"configuration (ProfileFile: TRV7300.ini, kept kinds)",
         [&](const std::filesystem::path& f) {
             return seen(ProfileFile::read(f, QStringLiteral("Hodnoty"), QStringLiteral("Pocet"), missing),
                         ProfileFile::read(f, QStringLiteral("Hodnoty"), QStringLiteral("Hodnota1"), missing));
         }},
        {"document (IniDocument: record, type definitions written back)",
         [&](const std::filesystem::path& f) {
             const auto doc = IniDocument::load(f);
             if (!doc.ok())
                 return QStringList{doc.message()};
             return seen(doc.value().value(QStringLiteral("Hodnoty"), QStringLiteral("Pocet")).value_or(missing),
                         doc.value().value(QStringLiteral("Hodnoty"), QStringLiteral("Hodnota1")).value_or(missing));
         }},
        {"type definitions (IniSections)",
         [&](const std::filesystem::path& f) {
             const auto sections = IniSections::load(f);
             if (!sections.ok())
                 return QStringList{sections.message()};
             const auto values = sections.value()->values(
                 QStringLiteral("Hodnoty"), IniKeys({QStringLiteral("Pocet"), QStringLiteral("Hodnota1")}));
             const IniDocument section = sections.value()->section(QStringLiteral("Hodnoty"));
             EXPECT_EQ(section.value(QStringLiteral("Hodnoty"), QStringLiteral("Hodnota1")), values[1]);
             return seen(values[0].value_or(missing), values[1].value_or(missing));
         }},
        {"value table",
         [&](const std::filesystem::path& f) {
             ValueTable table;
             if (const Status loaded = TypeDefinitions::loadValueTable(f, table); !loaded)
                 return QStringList{loaded.message()};
             if (table.count() != 1)
                 return QStringList{QString::number(table.count())};
             return seen(QString::number(table.count()),
                         table.entries()[0].first + u':' + table.entries()[0].second);
         }},
        {"language file",
         [&](const std::filesystem::path& f) {
             const Config config(path("none.ini"), f);
             return seen(config.DejText(QStringLiteral("Hodnoty"), QStringLiteral("Pocet")),
                         config.DejText(QStringLiteral("Hodnoty"), QStringLiteral("Hodnota1")));
         },
         true},
        {"day and package files (readLines)",
         [](const std::filesystem::path& f) {
             const auto lines = TextFiles::readLines(f);
             return lines.ok() ? lines.value() : QStringList{lines.message()};
         }},
        {"statement file whole",
         [](const std::filesystem::path& f) {
             const auto utf8 = StatementLine::readUtf8(f);
             return utf8.ok() ? linesOf(QString::fromUtf8(utf8.value())) : QStringList{utf8.message()};
         }},
        {"statement file in pieces",
         [](const std::filesystem::path& f) {
             QStringList lines;
             const Status read = StatementLine::forEachLineOf(
                 f, [&](std::string_view l) { lines << QString::fromUtf8(l.data(), qsizetype(l.size())); }, {}, 8);
             return read.ok() ? lines : QStringList{read.message()};
         }},
        {"codes of a receipt's file",
         [](const std::filesystem::path& f) { return ReceiptRecord::codes(TextFiles::readBytes(f).value()); }},
        {"data-file browser",
         [](const std::filesystem::path& f) {
             const auto text = DataFileText::load(f);
             if (!text.ok())
                 return QStringList{text.message()};
             QStringList lines;
             for (qsizetype i = 0; i < text.value().lineCount(); ++i)
                 lines << text.value().line(i);
             if (!lines.isEmpty() && lines.back().isEmpty())
                 lines.removeLast(); // the line after the last line end, which the browser shows empty
             return lines;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = writeBytes("file.txt", c.bytes);
        for (const Reader& r : readers) {
            SCOPED_TRACE(r.name);
            const QString hodnota = c.value + QStringLiteral(":5");
            EXPECT_EQ(r.read(file), seen(QStringLiteral("1"), r.aValue ? value(hodnota) : hodnota));
        }
    }
}

// A key written into such a file keeps what the file's bytes were but the value: the UTF-8 mark before Windows-1250
// text and the byte that makes no UTF-16 unit, which stays last.
TEST_F(TextReadersTest, AKeyWrittenBackKeepsTheMarkAndTheOddByte) {
    const QString czech = QStringLiteral("Příliš žluťoučký kůň");
    const auto text = [](const QString& pocet) {
        return QStringLiteral("[Hodnoty]\r\nPocet=") + pocet +
               QStringLiteral("\r\nNazev=Příliš žluťoučký kůň\r\n");
    };
    struct Case {
        const char* name;
        std::function<QByteArray(const QString&)> bytes;
    };
    const std::vector<Case> cases = {
        {"UTF-8 mark before Windows-1250",
         [](const QString& t) { return "\xEF\xBB\xBF" + encodeText(t, TextEncoding::Windows1250); }},
        {"UTF-16 with an odd last byte", [](const QString& t) { return encodeText(t, TextEncoding::Utf16LE) + "A"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = writeBytes("TRV7300.ini", c.bytes(text(QStringLiteral("1"))));
        ASSERT_TRUE(
            ProfileFile::write(file, QStringLiteral("Hodnoty"), QStringLiteral("Pocet"), QStringLiteral("2")).ok());
        EXPECT_EQ(bytesOf(file).toHex().toStdString(), c.bytes(text(QStringLiteral("2"))).toHex().toStdString());
        EXPECT_EQ(ProfileFile::read(file, QStringLiteral("Hodnoty"), QStringLiteral("Nazev"), QString()), czech);
    }
}
