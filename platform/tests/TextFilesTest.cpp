/*
 * Tests the TextFiles layer against real files: line reading under every line-end convention and
 * detected encoding, whole-file and line-by-line writes with CRLF in a chosen or remembered
 * format, appending, refusal of characters a file's encoding lacks, and copy, move, remove,
 * listing and case-insensitive lookup. Each test works in the temporary folder of the
 * TempFolderTest fixture, creates its input with writeBytes and compares raw bytes read back with
 * bytesOf, so encoding and line ends are checked exactly. Unix-only tests reach failure paths
 * ordinary files never hit: a lowered file-size limit, a FIFO, /dev/full and a forked child
 * running as another user.
 */
#include "platform/TextFiles.h"

#include "platform/IniDocument.h"
#include "platform/ProfileFile.h"
#include "platform/tests/TempFolderTest.h"

#include <QDir>

#include <functional>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#ifdef Q_OS_UNIX
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace trv;
namespace fs = std::filesystem;

namespace {

// The fixture only adds a helper for comparing folder listings; the folder, path(), writeBytes and
// bytesOf come from the base class.
class TextFilesTest : public test::TempFolderTest {
protected:
    // Keeps the vector's order, so comparing the result with an expected list also checks how
    // listFolder sorted the files.
    static QStringList namesOf(const std::vector<fs::path>& paths) {
        QStringList names;
        for (const auto& p : paths)
            names.append(TextFiles::toQString(p.filename()));
        return names;
    }
};

} // namespace

// A line ends at CR LF, at LF, or at a CR not followed by LF; a final line end adds no empty line,
// so "\r\n" alone is one empty line and an empty file has none.
TEST_F(TextFilesTest, ReadLinesEndsALineAtCrLfLfAndALoneCr) {
    struct Case {
        const char* name;
        QByteArray bytes;
        QStringList lines;
    };
    const QString a = QStringLiteral("a");
    const QString b = QStringLiteral("b");
    // Trace of the mixed case "a\n\r\rb\r\n": LF ends "a", each lone CR ends an empty line, and CR
    // LF ends "b", giving four lines. The last two cases read the same word from Windows-1250 and
    // UTF-8 bytes, so detection happens per file.
    const std::vector<Case> cases = {
        {"CR LF", "a\r\nb\r\n", {a, b}},
        {"LF", "a\nb\n", {a, b}},
        {"no final line end", "a\r\nb", {a, b}},
        {"mixed", "a\nb\r\n", {a, b}},
        {"empty lines kept", "a\r\n\r\nb\r\n\r\n", {a, QString(), b, QString()}},
        {"single line end", "\r\n", {QString()}},
        {"empty file", "", {}},
        {"lone CR", "a\rb\r", {a, b}},
        {"lone CR after LF and before CR LF", "a\n\r\rb\r\n", {a, QString(), QString(), b}},
        {"Windows-1250", "P\xF8\xEDjem\r\n", {QString::fromUtf8("Příjem")}},
        {"UTF-8", "P\xC5\x99\xC3\xADjem\n", {QString::fromUtf8("Příjem")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case rewrites the same lines.txt, so nothing from an earlier case can leak into
        // the next.
        const auto lines = TextFiles::readLines(writeBytes("lines.txt", c.bytes));
        ASSERT_TRUE(lines.ok()) << lines.message().toStdString();
        EXPECT_EQ(lines.value(), c.lines);
    }
}

TEST_F(TextFilesTest, ReadingAMissingFileOrAFolderFailsNamingIt) {
    const fs::path missing = path("missing.txt");
    const auto r = TextFiles::readLines(missing);
    ASSERT_FALSE(r.ok());
    // The failure message starts with the Czech prefix followed by the full path, so the operator
    // sees which file failed.
    EXPECT_TRUE(r.message().startsWith(QStringLiteral("Nelze číst soubor ") + TextFiles::toQString(missing)))
        << r.message().toStdString();
    // The fixture's folder exists but is a directory, and reading it as a file must fail too.
    EXPECT_FALSE(TextFiles::readAll(TextFiles::toPath(m_dir.path())).ok());
}

// Without an encoding argument writeLines uses Windows-1250; every line, the empty one and the
// last included, gets CR LF.
TEST_F(TextFilesTest, WritesCrLfInTheChosenEncoding) {
    const QStringList lines = {QString::fromUtf8("Příjem"), QString(), QStringLiteral("end")};
    const fs::path file = path("out.txt");
    ASSERT_TRUE(TextFiles::writeLines(file, lines).ok());
    EXPECT_EQ(bytesOf(file), QByteArray("P\xF8\xEDjem\r\n\r\nend\r\n"));
    ASSERT_TRUE(TextFiles::writeLines(file, lines, TextEncoding::Utf8).ok());
    EXPECT_EQ(bytesOf(file), QByteArray("P\xC5\x99\xC3\xADjem\r\n\r\nend\r\n"));
    // writeAll writes the text as given, adding no line end, so the file holds just the three
    // bytes.
    ASSERT_TRUE(TextFiles::writeAll(file, QString::fromUtf8("šek"), TextEncoding::Windows1250).ok());
    EXPECT_EQ(bytesOf(file), QByteArray("\x9A"
                                        "ek"));

    // readAll reports the encoding it detected along with the text, here Windows-1250 again.
    const auto back = TextFiles::readAll(file);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.value().text, QString::fromUtf8("šek"));
    EXPECT_EQ(back.value().encoding, TextEncoding::Windows1250);
}

// Lines made one by one are written as the list of them would be; a maker that gives up half-way (a code that cannot
// be valued) leaves the old file as it was, and nothing beside it.
TEST_F(TextFilesTest, LinesMadeOneByOneAreWrittenWholeOrNotAtAll) {
    const fs::path file = path("made.txt");
    QStringList lines;
    // 5000 lines are enough to go past one buffer of the writer, so a failure late in the stream
    // is tested after bytes were already produced.
    for (int i = 0; i < 5000; ++i) // more than one piece of the writer's buffer
        lines.append(QString::fromUtf8("řádek %1").arg(i));
    // Builds a line maker that feeds the first count lines and then returns whole; returning false
    // means the maker gave up. The inner lambda copies count and whole because it outlives this
    // call.
    const auto make = [&](qsizetype count, bool whole) {
        return [&lines, count, whole](const TextFiles::LineSink& line) {
            for (qsizetype i = 0; i < count; ++i)
                line(lines[i]);
            return whole;
        };
    };
    // list.txt is the reference: the same lines written from a list rather than one by one.
    ASSERT_TRUE(TextFiles::writeLines(path("list.txt"), lines).ok());
    ASSERT_TRUE(TextFiles::writeLines(file, make(lines.size(), true)).ok());
    EXPECT_EQ(bytesOf(file), bytesOf(path("list.txt")));

    // Zero lines, a few lines within the first buffer, and all but one line: each give-up must
    // fail, name the file, and leave the earlier content untouched.
    for (const qsizetype count : {qsizetype(0), qsizetype(3), qsizetype(4999)}) {
        const Status written = TextFiles::writeLines(file, make(count, false));
        EXPECT_FALSE(written.ok()) << count;
        EXPECT_TRUE(written.message().contains(QStringLiteral("made.txt"))) << written.message().toStdString();
        EXPECT_EQ(bytesOf(file), bytesOf(path("list.txt"))) << count;
    }
    // Only made.txt and list.txt may remain; any extra entry would be a temporary file left behind
    // by a failed write.
    std::vector<fs::path> left;
    for (const auto& e : fs::directory_iterator(path(".")))
        left.push_back(e.path());
    EXPECT_EQ(left.size(), 2u) << namesOf(left).join(u' ').toStdString();
}

// The first call creates the file; each call adds one line with CR LF in Windows-1250 by default.
// A folder that does not exist is not created, so the append fails.
TEST_F(TextFilesTest, AppendLineCreatesTheFileAndAddsCrLf) {
    const fs::path file = path("journal.txt");
    ASSERT_TRUE(TextFiles::appendLine(file, QString::fromUtf8("řádek 1")).ok());
    ASSERT_TRUE(TextFiles::appendLine(file, QStringLiteral("line 2")).ok());
    EXPECT_EQ(bytesOf(file), QByteArray("\xF8\xE1\x64\x65k 1\r\nline 2\r\n"));
    EXPECT_FALSE(TextFiles::appendLine(path("no-folder") / "x.txt", QStringLiteral("x")).ok());
}

// Every writer of text refuses a character its file cannot hold, naming the file, the character and where it stands,
// and leaves the file as it was: no '?' ever stands for a typed character. A file that holds the character takes it.
TEST_F(TextFilesTest, EveryTextWriterRefusesACharacterItsFileCannotHold) {
    // One writer under test: how it is called, and the words its message uses to say where the
    // unwritable character stands.
    struct Writer {
        const char* name;
        // The INI and profile writers ignore the format argument; their encoding comes from the
        // file they load.
        std::function<Status(const fs::path&, const QString&, TextFormat)> write;
        const char* where; // how the message says where the character stands
    };
    // The position is counted from one: the typed text is the second line for writeLines and the
    // third for the line-by-line maker, while single-text writers say only that the text holds it.
    const std::vector<Writer> writers = {
        {"writeAll", [](const fs::path& f, const QString& t, TextFormat fmt) { return TextFiles::writeAll(f, t, fmt); },
         "text obsahuje"},
        {"writeLines",
         [](const fs::path& f, const QString& t, TextFormat fmt) {
             return TextFiles::writeLines(f, {QStringLiteral("1"), t}, fmt);
         },
         "řádek 2 obsahuje"},
        {"writeLines, line by line",
         [](const fs::path& f, const QString& t, TextFormat fmt) {
             return TextFiles::writeLines(
                 f,
                 [&t](const TextFiles::LineSink& line) {
                     line(QStringLiteral("1"));
                     line(QStringLiteral("2"));
                     line(t);
                     return true;
                 },
                 fmt);
         },
         "řádek 3 obsahuje"},
        {"appendLine",
         [](const fs::path& f, const QString& t, TextFormat fmt) { return TextFiles::appendLine(f, t, fmt); },
         "text obsahuje"},
        {"INI document",
         [](const fs::path& f, const QString& t, TextFormat) {
             // Loading the existing file first means the document saves in the encoding it was
             // read in, here Windows-1250 for the first round.
             auto doc = IniDocument::load(f);
             doc.value().setValue(QStringLiteral("Typ1"), QStringLiteral("Nazev"), t);
             return doc.value().save(f);
         },
         "klíč Nazev v sekci [Typ1] obsahuje"},
        {"profile writer",
         [](const fs::path& f, const QString& t, TextFormat) {
             return ProfileFile::write(f, QStringLiteral("Typ1"), QStringLiteral("Nazev"), t);
         },
         "klíč Nazev v sekci [Typ1] obsahuje"},
    };
    // The same INI content twice, once as Windows-1250 bytes and once as UTF-8 bytes, so only the
    // file's encoding differs between the two rounds.
    const QByteArray windows1250 = "[Typ1]\r\nNazev=Alfa \xE8\xED\x73lo\r\n";
    const QByteArray utf8 = "[Typ1]\r\nNazev=Alfa \xC4\x8D\xC3\xADslo\r\n";
    // The first file's tests show Windows-1250 has no byte for 中, while both files' Czech letters
    // fit either encoding.
    const QString typed = QString::fromUtf8("Omega 中");
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        const fs::path file = writeBytes("typy.ini", windows1250);
        // The format passed matches the file's own encoding, so every writer, whether it takes the
        // format from its argument or from the file, judges against Windows-1250.
        const Status refused = w.write(file, typed, TextEncoding::Windows1250);
        ASSERT_FALSE(refused.ok());
        // appendLine uses its own prefix; every other writer says the file cannot be saved. The
        // rest is the path, the position words, the character in Czech quotes and the encoding's
        // name.
        EXPECT_EQ(refused.message(), QStringLiteral("%1 %2: %3 znak „中“, který kódování souboru (Windows-1250) nemá.")
                                         .arg(QString::fromUtf8(w.name) == QLatin1String("appendLine")
                                                  ? QStringLiteral("Nelze připsat řádek do souboru")
                                                  : QStringLiteral("Nelze uložit soubor"),
                                              TextFiles::toQString(file), QString::fromUtf8(w.where)));
        // A refused write leaves the file byte for byte as it was.
        EXPECT_EQ(bytesOf(file).toHex(), windows1250.toHex());

        // The same text into a UTF-8 file must succeed and land in the file as typed.
        const fs::path unicode = writeBytes("typy.ini", utf8);
        ASSERT_TRUE(w.write(unicode, typed, TextEncoding::Utf8).ok());
        EXPECT_TRUE(QString::fromUtf8(bytesOf(unicode)).contains(typed)) << bytesOf(unicode).toStdString();
    }
}

// A file is written back in the format it was read in, a UTF-8 file's byte-order mark included; a new file is
// Windows-1250.
TEST_F(TextFilesTest, AFileIsWrittenBackInTheFormatItWasReadIn) {
    // Each case's bytes are also the expected result: reading and writing back with the detected
    // format must reproduce them exactly.
    struct Case {
        const char* name;
        QByteArray bytes;
        TextFormat format;
    };
    // Plain ASCII cannot tell the encodings apart, so it counts as Windows-1250; the second
    // argument of the UTF-8 format records the byte-order mark.
    const std::vector<Case> cases = {
        {"Windows-1250", "\xE8\xEDslo\r\n", TextEncoding::Windows1250},
        {"UTF-8", "\xC4\x8D\xC3\xADslo\r\n", TextEncoding::Utf8},
        {"UTF-8 with its mark", "\xEF\xBB\xBF\xC4\x8D\xC3\xADslo\r\n", TextFormat(TextEncoding::Utf8, true)},
        {"UTF-16", QByteArray("\xFF\xFE\x0D\x01\xED\0s\0l\0o\0\r\0\n\0", 16), TextEncoding::Utf16LE},
        {"plain ASCII", "cislo\r\n", TextEncoding::Windows1250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = writeBytes("den.txt", c.bytes);
        // formatOf reports what reading would detect, the mark included, before any line is read.
        EXPECT_TRUE(TextFiles::formatOf(file) == c.format);
        const auto lines = TextFiles::readLines(file);
        ASSERT_TRUE(lines.ok());
        // Writing back with that format must keep the mark, the encoding and the CR LF ends.
        ASSERT_TRUE(TextFiles::writeLines(file, lines.value(), TextFiles::formatOf(file)).ok());
        EXPECT_EQ(bytesOf(file).toHex(), c.bytes.toHex());
    }
    // A file that does not exist reports Windows-1250, the format a new file gets.
    EXPECT_TRUE(TextFiles::formatOf(path("missing.txt")) == TextFormat(TextEncoding::Windows1250));
}

// A folder stands where the file should go; the save must fail naming the path and must not remove
// or replace the folder.
TEST_F(TextFilesTest, WritingOverAFolderFailsAndLeavesIt) {
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("day.txt")));
    const Status st = TextFiles::writeAll(path("day.txt"), QStringLiteral("x"));
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.message().startsWith(QStringLiteral("Nelze uložit soubor ") + TextFiles::toQString(path("day.txt"))))
        << st.message().toStdString();
    EXPECT_TRUE(fs::is_directory(path("day.txt")));
}

// Missing levels a/ and b/ are both created, and creating an existing folder again succeeds. A
// path running through a regular file cannot become a folder, and the message names the full path
// asked for.
TEST_F(TextFilesTest, CreateFolderMakesTheMissingLevelsAndNamesAFolderItCannotMake) {
    EXPECT_TRUE(TextFiles::createFolder(path("a") / "b").ok());
    EXPECT_TRUE(fs::is_directory(path("a") / "b"));
    EXPECT_TRUE(TextFiles::createFolder(path("a") / "b").ok());
    ASSERT_TRUE(TextFiles::writeAll(path("soubor"), QStringLiteral("x")).ok());
    const Status st = TextFiles::createFolder(path("soubor") / "data");
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.message().startsWith(QStringLiteral("Nelze vytvořit složku ") +
                                        TextFiles::toQString(path("soubor") / "data")))
        << st.message().toStdString();
}

#ifdef Q_OS_UNIX
// A small file-size limit makes the 5000-character writes fail part-way. The results are kept and
// checked after the guard's scope ends, so the later reads of the folder run without the limit.
TEST_F(TextFilesTest, WriteCutShortLeavesTheOldFileAndAppendLeavesNoHalfLine) {
    const fs::path file = writeBytes("day.txt", "old\r\n");
    Status written, appended, created;
    {
        const test::SmallFileSizeLimit limit;
        ASSERT_TRUE(limit.set());
        written = TextFiles::writeAll(file, QString(5000, u'n'));
        appended = TextFiles::appendLine(file, QString(5000, u'n'));
        created = TextFiles::appendLine(path("new.txt"), QString(5000, u'n'));
    }

    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(appended.ok());
    EXPECT_FALSE(created.ok());
    EXPECT_TRUE(appended.message().contains(TextFiles::toQString(file))) << appended.message().toStdString();
    // The failed whole-file write and append both left the old content, so no half line was added
    // and no partial file replaced it.
    EXPECT_EQ(bytesOf(file), QByteArray("old\r\n"));
    EXPECT_FALSE(TextFiles::exists(path("new.txt")));
    // Only day.txt remains: the failed append did not leave new.txt behind, and no temporary file
    // was left.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("day.txt")});
}
#endif

// copy's third argument allows replacing: without it an existing target is refused and kept, with
// it the target takes the source's bytes. A copy from a missing source creates nothing.
TEST_F(TextFilesTest, CopyMoveAndRemove) {
    const fs::path a = writeBytes("a.txt", "A");
    const fs::path b = writeBytes("b.txt", "B");

    EXPECT_FALSE(TextFiles::copy(a, b, false).ok());
    EXPECT_EQ(bytesOf(b), QByteArray("B"));
    ASSERT_TRUE(TextFiles::copy(a, b, true).ok());
    EXPECT_EQ(bytesOf(b), QByteArray("A"));
    ASSERT_TRUE(TextFiles::copy(a, path("c.txt"), false).ok());
    EXPECT_EQ(bytesOf(path("c.txt")), QByteArray("A"));
    EXPECT_FALSE(TextFiles::copy(path("none.txt"), path("d.txt"), true).ok());
    EXPECT_FALSE(TextFiles::exists(path("d.txt")));

    // A move never replaces a file.
    const Status refused = TextFiles::move(a, b);
    // The refused move must leave the source where it was.
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(TextFiles::exists(a));
    ASSERT_TRUE(TextFiles::move(a, path("moved.txt")).ok());
    EXPECT_FALSE(TextFiles::exists(a));
    EXPECT_EQ(bytesOf(path("moved.txt")), QByteArray("A"));
    // After the move the source is gone, so moving it again fails.
    EXPECT_FALSE(TextFiles::move(a, path("again.txt")).ok());

    ASSERT_TRUE(TextFiles::remove(b).ok());
    EXPECT_FALSE(TextFiles::exists(b));
    // Removing a file that is already gone is an error, and the message names that file.
    const Status gone = TextFiles::remove(b);
    ASSERT_FALSE(gone.ok());
    EXPECT_TRUE(gone.message().contains(TextFiles::toQString(b))) << gone.message().toStdString();
}

// Patterns match regardless of case, a folder is never listed even when its name fits, and names
// sort regardless of case, so A.txt comes before a2.txt and b.TXT.
TEST_F(TextFilesTest, ListFolderMatchesPatternsAndSortsByNameInAnyCase) {
    for (const char* name : {"b.TXT", "A.txt", "a2.txt", "c.dat", "noext", "x.txt.bak"})
        writeBytes(name, "x");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.txt")));

    struct Case {
        const char* pattern;
        QStringList names;
    };
    // "*.*" also matches noext, a name without a dot, so it selects the same files as "*".
    const std::vector<Case> cases = {
        {"*.txt", {QStringLiteral("A.txt"), QStringLiteral("a2.txt"), QStringLiteral("b.TXT")}},
        {"*.TXT", {QStringLiteral("A.txt"), QStringLiteral("a2.txt"), QStringLiteral("b.TXT")}},
        {"?.txt", {QStringLiteral("A.txt"), QStringLiteral("b.TXT")}},
        {"a*", {QStringLiteral("A.txt"), QStringLiteral("a2.txt")}},
        {"*",
         {QStringLiteral("A.txt"), QStringLiteral("a2.txt"), QStringLiteral("b.TXT"), QStringLiteral("c.dat"),
          QStringLiteral("noext"), QStringLiteral("x.txt.bak")}},
        {"*.*",
         {QStringLiteral("A.txt"), QStringLiteral("a2.txt"), QStringLiteral("b.TXT"), QStringLiteral("c.dat"),
          QStringLiteral("noext"), QStringLiteral("x.txt.bak")}},
        {"c.dat", {QStringLiteral("c.dat")}},
        {"*.pdf", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const auto files = TextFiles::listFolder(TextFiles::toPath(m_dir.path()), QString::fromUtf8(c.pattern));
        ASSERT_TRUE(files.ok()) << files.message().toStdString();
        EXPECT_EQ(namesOf(files.value()), c.names);
        // The results are full paths inside the listed folder, not bare names.
        for (const auto& f : files.value())
            EXPECT_EQ(f.parent_path(), TextFiles::toPath(m_dir.path()));
    }
    EXPECT_FALSE(TextFiles::listFolder(path("missing")).ok());
}

// The search ignores case: a name asked in any case finds the file as it is stored.
TEST_F(TextFilesTest, FindCaseInsensitive) {
    writeBytes("langcs.ini", "x");
    writeBytes("Hodnoty.TXT", "x");
    writeBytes("same.txt", "x");
    writeBytes("SAME.txt", "x");
    const fs::path folder = TextFiles::toPath(m_dir.path());

    EXPECT_EQ(TextFiles::findCaseInsensitive(folder, QStringLiteral("langCS.ini")), path("langcs.ini"));
    EXPECT_EQ(TextFiles::findCaseInsensitive(folder, QStringLiteral("hodnoty.txt")), path("Hodnoty.TXT"));
    // same.txt and SAME.txt differ only in case; both queries resolve to SAME.txt, fixing which of
    // the two is returned.
    EXPECT_EQ(TextFiles::findCaseInsensitive(folder, QStringLiteral("SAME.txt")), path("SAME.txt"));
    EXPECT_EQ(TextFiles::findCaseInsensitive(folder, QStringLiteral("Same.TXT")), path("SAME.txt"));
    EXPECT_EQ(TextFiles::findCaseInsensitive(folder, QStringLiteral("none.ini")), std::nullopt);
    // A folder that does not exist gives no match rather than an error.
    EXPECT_EQ(TextFiles::findCaseInsensitive(path("missing"), QStringLiteral("x")), std::nullopt);
}

// A file name with Czech letters must come back the same from the path conversion, and the
// uppercase pattern must match its lowercase letters, so case folding covers more than ASCII.
TEST_F(TextFilesTest, CzechFileNamesSurviveThePathConversion) {
    const QString name = QString::fromUtf8("Příjem šeků.txt");
    const fs::path file = path(name);
    EXPECT_EQ(TextFiles::toQString(file), m_dir.filePath(name));
    ASSERT_TRUE(TextFiles::writeAll(file, QStringLiteral("x")).ok());
    const auto files = TextFiles::listFolder(TextFiles::toPath(m_dir.path()), QString::fromUtf8("*ŠEKŮ*"));
    ASSERT_TRUE(files.ok());
    EXPECT_EQ(namesOf(files.value()), QStringList{name});
}

TEST_F(TextFilesTest, AnOddUtf16FileLoadedAndSavedUnchangedKeepsItsSevenBytes) {
    // Seven bytes: the big-endian mark, the units for A and LF, then one odd byte that is not a
    // whole UTF-16 unit.
    const QByteArray original("\xFE\xFF\x00\x41\x00\x0A\x42", 7);
    const fs::path file = path("odd.txt");
    ASSERT_TRUE(TextFiles::writeBytes(file, original).ok());
    const auto loaded = TextFiles::readAll(file);
    ASSERT_TRUE(loaded.ok());
    // The format loaded with the text keeps the odd byte, so saving with it restores all seven
    // bytes.
    ASSERT_TRUE(TextFiles::writeAll(file, loaded.value().text, loaded.value().format).ok());
    EXPECT_EQ(TextFiles::readBytes(file).value(), original);
}

#ifdef Q_OS_UNIX
#include <sys/stat.h>

// Opening a FIFO for reading blocks until something opens it for writing; the reader must refuse
// it instead, naming the path and saying it is not an ordinary file.
TEST_F(TextFilesTest, AFifoIsRefusedNamingItInsteadOfWaitingForAWriter) {
    const fs::path fifo = path("TRV7300.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const auto r = TextFiles::readBytes(fifo);
    ASSERT_FALSE(r.ok());
    EXPECT_TRUE(r.message().contains(TextFiles::toQString(fifo))) << r.message().toStdString();
    EXPECT_TRUE(r.message().contains(QStringLiteral("není to obyčejný soubor"))) << r.message().toStdString();
    EXPECT_FALSE(TextFiles::readLines(fifo).ok());
}
#endif

// The common causes of a failed file operation reach the operator in Czech, naming the file, with the
// system's own text after it.
TEST_F(TextFilesTest, CommonFailuresAreToldInCzechWithTheSystemsTextAsADetail) {
    // Each case is run first and only its result collected, so all failures are checked by one
    // loop.
    const fs::path missing = path("missing.txt");
    const fs::path inMissingFolder = path("nowhere") / "day.txt";
    struct Case {
        const char* name;
        bool failed;
        QString message;
        fs::path file;
        const char* czech;
    };
    const auto read = TextFiles::readLines(missing);
    const Status written = TextFiles::writeAll(inMissingFolder, QStringLiteral("x"));
    std::vector<Case> cases{
        {"read of a missing file", !read.ok(), read.message(), missing, "soubor nebo složka neexistuje ("},
        {"write into a missing folder", !written.ok(), written.message(), inMissingFolder,
         "soubor nebo složka neexistuje ("},
    };
#ifdef Q_OS_LINUX
    // On Linux every write to /dev/full fails for lack of space, which shows the Czech text
    // followed by the system's own text in parentheses.
    const Status full = TextFiles::appendLine(fs::path("/dev/full"), QStringLiteral("x"));
    cases.push_back({"append to a full disk", !full.ok(), full.message(), fs::path("/dev/full"),
                     "na disku není volné místo (No space left on device)"});
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.failed);
        EXPECT_TRUE(c.message.contains(TextFiles::toQString(c.file))) << c.message.toStdString();
        EXPECT_TRUE(c.message.contains(QString::fromUtf8(c.czech))) << c.message.toStdString();
    }
}

#ifdef Q_OS_UNIX
namespace {

// The result of `save` made by a process of the user "nobody" when the test runs as root, whom file permissions do
// not stop (a child process, its real and effective user and group changed); made here otherwise. Empty when the
// child could not become that user.
std::optional<Status> savedAsAnotherUser(const std::function<Status()>& save) {
    // A user other than root is already bound by permissions, so the save runs in this process.
    if (::geteuid() != 0)
        return save();
    // The pipe carries the child's result back to the parent.
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        ::close(pipeEnds[0]);
        const passwd* nobody = ::getpwnam("nobody");
        // Falls back to fixed ids when the password database has no such user.
        const uid_t uid = nobody ? nobody->pw_uid : 65534;
        const gid_t gid = nobody ? nobody->pw_gid : 65534;
        // Groups are dropped before the user changes, because after setuid gives up root the
        // process may no longer change its groups; exit code 2 marks a child that could not
        // switch.
        if (::setgroups(0, nullptr) != 0 || ::setgid(gid) != 0 || ::setuid(uid) != 0)
            ::_exit(2);
        const Status st = save();
        // "1" or "0" for success, then the message.
        const QByteArray told = (st.ok() ? "1" : "0") + st.message().toUtf8();
        // Exit code 3 marks a message that did not reach the pipe whole.
        const bool sent = ::write(pipeEnds[1], told.constData(), static_cast<size_t>(told.size())) == told.size();
        ::_exit(sent ? 0 : 3);
    }
    ::close(pipeEnds[1]);
    // Reads until end of file, which comes only once the child has exited and no write end is left
    // open.
    QByteArray told;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, n);
    ::close(pipeEnds[0]);
    int status = 0;
    // Any failed wait, abnormal or nonzero exit, or empty report gives no result, and the test
    // then fails on has_value.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || told.isEmpty())
        return std::nullopt;
    return told.startsWith('1') ? Status::success() : Status::fail(QString::fromUtf8(told.mid(1)));
}

} // namespace

// A whole-file save writes a new file beside the old one and renames it over it: a folder that takes no new file is
// named as the cause, although the file itself could be written. A file that refuses writing, and a folder that does
// not exist, are told as they are. Saved by a user other than root, whom permissions bind.
TEST_F(TextFilesTest, AFolderThatTakesNoNewFileIsNamedAsTheCauseOfAFailedSave) {
    // The test's folder is the owner's alone: the other user must reach into it.
    ASSERT_EQ(::chmod(m_dir.path().toLocal8Bit().constData(), 0755), 0);
    // data takes no new entry (read and search only) but holds a file anyone may write; open
    // allows everything but holds a read-only file.
    const fs::path closed = path("data");
    const fs::path open = path("open");
    fs::create_directories(closed);
    fs::create_directories(open);
    // A file that refuses writing in a folder that takes new files, and the other way round.
    const fs::path writable = writeBytes("data/261212101_2.txt", "0120012345\r\n");
    const fs::path readOnly = writeBytes("open/261212101_3.txt", "0120012345\r\n");
    using fs::perms;
    // The file in data can be overwritten in place, so only a save that writes a new file beside
    // it and renames fails there.
    fs::permissions(writable, perms::owner_read | perms::owner_write | perms::group_read | perms::group_write |
                                  perms::others_read | perms::others_write);
    fs::permissions(readOnly, perms::owner_read | perms::group_read | perms::others_read);
    fs::permissions(closed, perms::owner_read | perms::owner_exec | perms::group_read | perms::group_exec |
                                perms::others_read | perms::others_exec);
    fs::permissions(open, perms::all);

    struct Case {
        const char* name;
        fs::path file;
        QString cause;       // the words the message must hold
        bool namesTheFolder; // the cause is told as the folder's
    };
    // Only the first case may name the folder as the cause; the other two must report their plain
    // cause.
    const Case cases[] = {
        {"folder that takes no new file", writable,
         QStringLiteral(": do složky %1 nelze zapsat nový soubor, který uložení potřebuje: chybí oprávnění")
             .arg(TextFiles::toQString(closed)),
         true},
        {"file that refuses writing", readOnly, QStringLiteral(": chybí oprávnění"), false},
        {"folder that does not exist", open / "nikde" / "261212101_4.txt",
         QStringLiteral(": soubor nebo složka neexistuje"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The third case's file does not exist, so its empty snapshot skips the unchanged-content
        // check.
        const QByteArray before = TextFiles::exists(c.file) ? bytesOf(c.file) : QByteArray();
        // When the test runs as root, the save runs in the child as the other user.
        const std::optional<Status> saved = savedAsAnotherUser([&] {
            return TextFiles::writeLines(c.file, {QStringLiteral("0120012345"), QStringLiteral("0321054321")},
                                         TextEncoding::Windows1250);
        });
        ASSERT_TRUE(saved.has_value());
        ASSERT_FALSE(saved->ok());
        const QString message = saved->message();
        EXPECT_TRUE(message.startsWith(QStringLiteral("Nelze uložit soubor ") + TextFiles::toQString(c.file)))
            << message.toStdString();
        EXPECT_TRUE(message.contains(c.cause)) << message.toStdString();
        // Only the folder case may mention a folder, so a file's own refusal is never blamed on
        // its folder.
        EXPECT_EQ(message.contains(QStringLiteral("do složky")), c.namesTheFolder) << message.toStdString();
        if (!before.isEmpty()) {
            EXPECT_EQ(bytesOf(c.file), before);
        }
    }
    // Gives data its write permission back, without which a non-root user could not delete its
    // entries.
    fs::permissions(closed, perms::all);
}
#endif
