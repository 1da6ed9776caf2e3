/*
 * Tests how a document kind is read from its text and which numbering series each kind uses. Also
 * tests how SavedReceiptKind keeps a receipt's kind in a ".druh" file beside its day file: keep
 * writes the file, of reads it back, and removed deletes it. A missing file means the plain
 * Faktura kind. A file that exists but cannot be read is an error naming the file and the cause.
 */
#include "core/DocumentKind.h"

#include "core/DocumentNumbering.h"
#include "core/SavedReceiptKind.h"

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace trv;

// Only the exact text selects a kind. Other letter case, a trailing space or an empty text all
// fall back to the LastFile series, the same as Faktura.
TEST(DocumentKindTest, EachKindTakesItsSeriesOnlyForTheExactText) {
    const struct {
        const char* text;
        const char* key;
    } cases[] = {
        {"Faktura", "LastFile"},    {"Dobropis", "LastDobr"}, {"Dovolena", "LastDovolena"},
        {"Dárkové", "LastDarkove"}, {"Uni", "LastUni"},       {"uni", "LastFile"},
        {"Uni ", "LastFile"},       {"DOBROPIS", "LastFile"}, {"", "LastFile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DocumentKind kind = druhDokladuZTextu(QString::fromUtf8(c.text));
        EXPECT_EQ(ciselnaRada(kind).key, QString::fromLatin1(c.key));
        // The kind's own text reads back as the kind: the record of an unsaved receipt keeps it so.
        EXPECT_EQ(druhDokladuZTextu(textDruhuDokladu(kind)), kind);
    }
}

TEST(SavedReceiptKindTest, TheKindTravelsBesideTheReceiptsFilesAndThePlainKindKeepsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    const auto day = folder / "261212101_1.txt";
    const auto renamedDay = folder / "261212005_1.txt";

    // Every file of the receipt shares the kept kind; a file without one is plain.
    EXPECT_EQ(SavedReceiptKind::of(day).value(), DocumentKind::Faktura);
    // For each kind other than Faktura, keep stores it, and of reads it back from the day file and
    // from its .vyc and .bal siblings that share the stem.
    for (const DocumentKind kind : {DocumentKind::Dovolena, DocumentKind::Darkove, DocumentKind::Uni,
                                    DocumentKind::Dobropis}) {
        SCOPED_TRACE(textDruhuDokladu(kind).toStdString());
        ASSERT_TRUE(SavedReceiptKind::keep(day, kind).ok());
        EXPECT_EQ(SavedReceiptKind::of(day).value(), kind);
        EXPECT_EQ(SavedReceiptKind::of(folder / "261212101_1.vyc").value(), kind);
        EXPECT_EQ(SavedReceiptKind::of(folder / "261212101_1.bal").value(), kind);
    }
    // After the loop, the last kept kind, Dobropis, is in stem + ".druh" as section Prijem, key
    // TypSeku, with CRLF line ends.
    QFile kept(QString::fromStdString((folder / "261212101_1.druh").string()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("[Prijem]\r\nTypSeku=Dobropis\r\n"));
    kept.close();

    // Keeping the plain kind writes no file at all.
    ASSERT_TRUE(SavedReceiptKind::keep(renamedDay, DocumentKind::Faktura).ok());
    EXPECT_FALSE(std::filesystem::exists(folder / "261212005_1.druh"));
    ASSERT_TRUE(SavedReceiptKind::keep(renamedDay, DocumentKind::Dovolena).ok());
    ASSERT_TRUE(SavedReceiptKind::removed(renamedDay).ok());
    EXPECT_FALSE(std::filesystem::exists(folder / "261212005_1.druh"));
    // Removing a kind that is no longer kept still succeeds.
    EXPECT_TRUE(SavedReceiptKind::removed(renamedDay).ok());
    // The extension is matched without regard to letter case, and a day file is not a kept file.
    EXPECT_TRUE(SavedReceiptKind::isKeptFile(folder / "X.DRUH"));
    EXPECT_FALSE(SavedReceiptKind::isKeptFile(day));
}

// Only a kind that is not kept at all is the plain kind: a kept kind that cannot be read is an error naming its file
// and the cause, never a guess that values the receipt's codes plain.
TEST(SavedReceiptKindTest, AKeptKindThatCannotBeReadIsAnErrorNamingTheFileAndTheCause) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    const auto day = folder / "261212101_1.txt";
    const auto kept = SavedReceiptKind::keptFile(day);
    // An ASSERT inside this lambda returns only from the lambda, so a failed write leaves the case
    // to fail on its read check.
    const auto write = [&](const QByteArray& bytes) {
        QFile file(QString::fromStdString(kept.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    };
    struct Case {
        const char* name;
        std::function<void()> make;
        // A non-null cause means the read must fail with a message containing both the file's path
        // and this text.
        const char* cause; // nullptr: read, as `druh`
        DocumentKind druh;
    };
    // In the NUL case, the length 26 takes exactly "[Prijem]\r\nTypSeku=Dovolena" before the
    // appended zero byte. The directory case puts a folder where the kept file would be.
    const std::vector<Case> cases = {
        {"no kept kind", [] {}, nullptr, DocumentKind::Faktura},
        {"a holiday kind", [&] { write("[Prijem]\r\nTypSeku=Dovolena\r\n"); }, nullptr, DocumentKind::Dovolena},
        {"a folder of that name", [&] { std::filesystem::create_directory(kept); }, "složka", DocumentKind::Faktura},
        {"an unknown kind", [&] { write("[Prijem]\r\nTypSeku=XYZ\r\n"); }, "XYZ", DocumentKind::Faktura},
        {"a NUL", [&] { write(QByteArray("[Prijem]\r\nTypSeku=Dovolena", 26) + QByteArray(1, '\0') + "\r\n"); },
         "NUL", DocumentKind::Faktura},
        {"no kind in it", [&] { write("[Prijem]\r\n"); }, "TypSeku", DocumentKind::Faktura},
        {"an empty file", [&] { write(""); }, "TypSeku", DocumentKind::Faktura},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        // The error_code form tolerates nothing left over from the previous case. Clearing before
        // each case keeps the cases independent.
        std::filesystem::remove_all(kept, ec);
        c.make();
        const Result<DocumentKind> read = SavedReceiptKind::of(day);
        if (!c.cause) {
            ASSERT_TRUE(read.ok()) << read.message().toStdString();
            EXPECT_EQ(read.value(), c.druh);
            continue;
        }
        ASSERT_FALSE(read.ok());
        EXPECT_TRUE(read.message().contains(QString::fromStdString(kept.string()))) << read.message().toStdString();
        EXPECT_TRUE(read.message().contains(QString::fromUtf8(c.cause))) << read.message().toStdString();
    }
    // A kind the program may not read: only as another user than root, whom no mode keeps out.
    if (::geteuid() != 0) {
        std::error_code ec;
        std::filesystem::remove_all(kept, ec);
        write("[Prijem]\r\nTypSeku=Dovolena\r\n");
        // With no permissions the file exists but cannot be opened, so of must fail rather than
        // fall back to Faktura.
        std::filesystem::permissions(kept, std::filesystem::perms::none);
        const Result<DocumentKind> read = SavedReceiptKind::of(day);
        // Permissions are restored before the asserts, so a failing ASSERT still leaves a file the
        // temporary directory can delete.
        std::filesystem::permissions(kept, std::filesystem::perms::owner_all);
        ASSERT_FALSE(read.ok());
        EXPECT_TRUE(read.message().contains(QString::fromStdString(kept.string()))) << read.message().toStdString();
    }
}
