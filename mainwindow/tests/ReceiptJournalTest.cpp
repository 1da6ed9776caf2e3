#include "ReaderRig.h"

#include "core/Booking.h"
#include "core/ReceiptRecord.h"
#include "core/SavedReceiptKind.h"
#include "mainwindow/ReceiptJournal.h"

#include <QDir>
#include <QFileInfo>

#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace trv::test {
namespace {

QByteArray bytesOf(const std::filesystem::path& file) {
    QFile f(TextFiles::toQString(file));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A cash-desk receipt of the day file `file`, ended by a save.
Receipt intoFile(const std::filesystem::path& file, bool created) {
    Receipt receipt;
    receipt.soubor = file;
    receipt.vytvorenNovy = created;
    return receipt;
}

class ReceiptJournalTest : public ::testing::Test {
protected:
    std::shared_ptr<CPolozka> book(const QString& code) { return book(journal, code); }
    std::shared_ptr<CPolozka> book(ReceiptJournal& into, const QString& code) {
        Booking booking(rig.state, *rig.state.gColStrav, rig.prompts, rig.stop);
        return into.PridejKod(booking, code, 1);
    }

    ReaderRig rig;
    ReceiptJournal journal{rig.state, rig.prompts};
    std::filesystem::path file = rig.root / "261210001_1.txt";
};

TEST_F(ReceiptJournalTest, BookedCodesAreOnDiskAsTheyAreBookedAndLeaveItWithMemory) {
    ASSERT_TRUE(TextFiles::writeAll(file, QString()).ok());
    ASSERT_TRUE(journal.begin(intoFile(file, true)).ok());
    ASSERT_TRUE(book(alfa(100)));
    ASSERT_TRUE(book(alfa(200, 22222)));
    // A code booking refuses (no such type) is not written.
    EXPECT_FALSE(book(QStringLiteral("1234567")));
    EXPECT_EQ(bytesOf(file),
              (alfa(100) + QStringLiteral("\r\n") + alfa(200, 22222) + QStringLiteral("\r\n")).toLatin1());

    // The check statement deleted the first code: the file follows memory.
    rig.state.gColStrav->Item(1)->Polozky->Remove(1);
    journal.obnov(*rig.state.gColStrav);
    EXPECT_EQ(bytesOf(file), (alfa(200, 22222) + QStringLiteral("\r\n")).toLatin1());

    // Ended: nothing more is written.
    journal.end();
    ASSERT_TRUE(book(alfa(300, 33333)));
    EXPECT_EQ(bytesOf(file), (alfa(200, 22222) + QStringLiteral("\r\n")).toLatin1());
    // Only the refusal was told: every write succeeded.
    EXPECT_EQ(rig.messages().size(), 1);
}

TEST_F(ReceiptJournalTest, StornoRemovesACreatedFileAndPutsAnAppendedOneBack) {
    // Created by this receipt.
    ASSERT_TRUE(TextFiles::writeAll(file, QString()).ok());
    ASSERT_TRUE(journal.begin(intoFile(file, true)).ok());
    ASSERT_TRUE(book(alfa(100)));
    EXPECT_TRUE(journal.zahod().ok());
    EXPECT_FALSE(TextFiles::exists(file));
    EXPECT_FALSE(journal.active());

    // Appended to: an earlier receipt whose last line has no line end.
    const QByteArray earlier = "0120012345\r\n0321054321";
    QFile f(TextFiles::toQString(file));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(earlier);
    f.close();
    ASSERT_TRUE(journal.begin(intoFile(file, false)).ok());
    ASSERT_TRUE(book(alfa(100)));
    EXPECT_EQ(bytesOf(file), earlier + "\r\n" + alfa(100).toLatin1() + "\r\n");
    EXPECT_TRUE(journal.zahod().ok());
    EXPECT_EQ(bytesOf(file), earlier);

    // An empty file that was there before the receipt is appended to, not created: it is put back empty.
    ASSERT_TRUE(TextFiles::writeBytes(file, QByteArray()).ok());
    ASSERT_TRUE(journal.begin(intoFile(file, false)).ok());
    ASSERT_TRUE(book(alfa(100)));
    EXPECT_EQ(journal.zahozeni().fate, ReceiptRecord::Discard::Fate::PutBack);
    EXPECT_TRUE(journal.zahod().ok());
    EXPECT_EQ(bytesOf(file), QByteArray());
}

// The receipt's document kind stands beside its file from the receipt's start, whatever later ends it: a kind kept
// at the name by files that went goes, the discard of a file the start made takes the kind with it (unless packages
// beside it share that kind), and a file put back keeps the kind its codes were valued by. A kind that cannot be kept
// starts nothing and names its file; the empty file the start made goes.
TEST_F(ReceiptJournalTest, TheReceiptsKindStandsBesideItsFileFromItsStartToItsDiscard) {
    const auto kept = SavedReceiptKind::keptFile(file);
    const auto kindOnDisk = [&]() -> std::optional<DocumentKind> {
        if (!TextFiles::exists(kept))
            return std::nullopt;
        return SavedReceiptKind::of(file).value();
    };
    struct Case {
        const char* name;
        QByteArray before;                 // the day file; "<none>": the start makes it
        std::optional<DocumentKind> stale; // a kind at the name before the start
        QByteArray packages;               // the package file beside it
        DocumentKind druh;                 // the receipt's
        std::optional<DocumentKind> afterStorno;
    };
    const std::vector<Case> cases = {
        {"a new holiday file", "<none>", std::nullopt, {}, DocumentKind::Dovolena, std::nullopt},
        {"a new plain file where a holiday kind was left", "<none>", DocumentKind::Dovolena, {}, DocumentKind::Faktura,
         std::nullopt},
        {"a new holiday file where a gift kind was left", "<none>", DocumentKind::Darkove, {}, DocumentKind::Dovolena,
         std::nullopt},
        {"holiday codes appended to", "0120012345\r\n", DocumentKind::Dovolena, {}, DocumentKind::Dovolena,
         DocumentKind::Dovolena},
        {"a new file beside holiday packages", "<none>", DocumentKind::Dovolena, "#1\r\n0120012345\r\n",
         DocumentKind::Dovolena, DocumentKind::Dovolena},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::error_code ec;
        for (const auto& f : {file, kept, packageFileBeside(file)})
            std::filesystem::remove(f, ec);
        const bool created = c.before == "<none>";
        ASSERT_TRUE(TextFiles::writeBytes(file, created ? QByteArray() : c.before).ok());
        if (c.stale) {
            ASSERT_TRUE(SavedReceiptKind::keep(file, *c.stale).ok());
        }
        if (!c.packages.isEmpty()) {
            ASSERT_TRUE(TextFiles::writeBytes(packageFileBeside(file), c.packages).ok());
        }
        Receipt receipt = intoFile(file, created);
        receipt.druh = c.druh;
        ASSERT_TRUE(journal.begin(receipt).ok());
        EXPECT_EQ(kindOnDisk(), c.druh == DocumentKind::Faktura ? std::nullopt : std::optional(c.druh));
        ASSERT_TRUE(book(alfa(100)));
        EXPECT_TRUE(journal.zahod().ok());
        EXPECT_EQ(TextFiles::exists(file), !created);
        EXPECT_EQ(kindOnDisk(), c.afterStorno);
    }

    std::error_code ec;
    for (const auto& f : {kept, packageFileBeside(file)})
        std::filesystem::remove(f, ec);
    ASSERT_TRUE(TextFiles::writeAll(file, QString()).ok());
    std::filesystem::create_directory(kept);
    Receipt receipt = intoFile(file, true);
    receipt.druh = DocumentKind::Dovolena;
    const Status begun = journal.begin(receipt);
    ASSERT_FALSE(begun.ok());
    EXPECT_TRUE(begun.message().contains(TextFiles::toQString(kept))) << begun.message().toStdString();
    EXPECT_FALSE(journal.running());
    EXPECT_FALSE(journal.active());
    EXPECT_FALSE(TextFiles::exists(file));
    EXPECT_FALSE(TextFiles::exists(ReceiptRecord::recordFile(rig.root)));

    // A plain receipt into a new file beside holiday packages: their kind stays, and nothing starts.
    std::filesystem::remove(kept, ec);
    ASSERT_TRUE(TextFiles::writeAll(file, QString()).ok());
    ASSERT_TRUE(TextFiles::writeBytes(packageFileBeside(file), "#1\r\n0120012345\r\n").ok());
    ASSERT_TRUE(SavedReceiptKind::keep(file, DocumentKind::Dovolena).ok());
    const Status refused = journal.begin(intoFile(file, true));
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(TextFiles::toQString(packageFileBeside(file)))) << refused.message().toStdString();
    EXPECT_FALSE(journal.running());
    EXPECT_FALSE(TextFiles::exists(file));
    EXPECT_EQ(SavedReceiptKind::of(file).value(), DocumentKind::Dovolena);
}

// A receipt whose record cannot be written would lose its codes to a crash without a word: it does not start, and
// what its start made goes again; an appended file keeps what it held.
TEST_F(ReceiptJournalTest, AReceiptWhoseRecordCannotBeWrittenDoesNotStart) {
    std::filesystem::create_directory(ReceiptRecord::recordFile(rig.root));
    for (const bool created : {true, false}) {
        SCOPED_TRACE(created ? "a new file" : "an appended file");
        const QByteArray before = created ? QByteArray() : QByteArray("1012342601005\r\n");
        ASSERT_TRUE(TextFiles::writeBytes(file, before).ok());
        Receipt receipt = intoFile(file, created);
        receipt.druh = DocumentKind::Dovolena;
        const Status begun = journal.begin(receipt);
        ASSERT_FALSE(begun.ok());
        EXPECT_TRUE(begun.message().contains(TextFiles::toQString(file))) << begun.message().toStdString();
        EXPECT_FALSE(journal.running());
        EXPECT_FALSE(journal.active());
        EXPECT_EQ(TextFiles::exists(file), !created);
        if (!created)
            EXPECT_EQ(bytesOf(file), before);
        EXPECT_EQ(TextFiles::exists(SavedReceiptKind::keptFile(file)), !created);
        EXPECT_TRUE(rig.messages().isEmpty());
    }
}

// A receipt a kill cut short, taken up again (its file rewritten whole, in type order, as when codes leave memory)
// and cut short again, then discarded: the file is put back as it was before the receipt first began, removed when
// that receipt created it, its earlier bytes when it appended to it, and the receipt's record goes.
TEST_F(ReceiptJournalTest, AResumedReceiptDiscardedPutsTheFileBackAsItWasBeforeItFirstBegan) {
    rig.state.gMode = QStringLiteral("STD");
    for (const QByteArray& earlier : {QByteArray(), QByteArray("0120012345\r\n0321054321")}) {
        SCOPED_TRACE(earlier.isEmpty() ? "created" : "appended to");
        ASSERT_TRUE(TextFiles::writeBytes(file, earlier).ok());
        {
            ReceiptJournal first{rig.state, rig.prompts};
            ASSERT_TRUE(first.begin(intoFile(file, earlier.isEmpty())).ok());
            ASSERT_TRUE(book(first, alfa(200, 22222)));
            ASSERT_TRUE(book(first, alfa(100)));
        }
        {
            ReceiptJournal resumed{rig.state, rig.prompts};
            ASSERT_TRUE(resumed.begin(intoFile(file, false)).ok());
            resumed.obnov(*rig.state.gColStrav);
            ASSERT_TRUE(book(resumed, alfa(300, 33333)));
        }
        ReceiptJournal last{rig.state, rig.prompts};
        ASSERT_TRUE(last.begin(intoFile(file, false)).ok());
        ASSERT_TRUE(book(last, alfa(400, 44444)));
        const ReceiptRecord::Discard discard = last.zahozeni();
        EXPECT_EQ(discard.fate,
                  earlier.isEmpty() ? ReceiptRecord::Discard::Fate::Removed : ReceiptRecord::Discard::Fate::PutBack);
        EXPECT_EQ(discard.codesBefore, ReceiptRecord::codes(earlier));
        EXPECT_TRUE(last.zahod().ok());
        if (earlier.isEmpty())
            EXPECT_FALSE(TextFiles::exists(file));
        else
            EXPECT_EQ(bytesOf(file), earlier);
        EXPECT_FALSE(TextFiles::exists(ReceiptRecord::recordFile(rig.root)));
        // No copy of the earlier bytes is left behind.
        EXPECT_EQ(QDir(TextFiles::toQString(rig.root)).entryList({QStringLiteral("*.puvodni")}), QStringList());
        Booking(rig.state, *rig.state.gColStrav, rig.prompts, rig.stop).VymazBuf();
    }
    EXPECT_TRUE(rig.messages().isEmpty()) << rig.messages().join(u'\n').toStdString();
}

// A receipt whose save was cut short is taken up again (and cut short once more) and then discarded: what that save
// wrote stays, so the file goes back to what the save left in it (only the codes read since go), and the cut-short
// save stays told. A new save of the receipt clears it.
TEST_F(ReceiptJournalTest, ADiscardAfterACutShortSaveKeepsWhatThatSaveWroteAndStaysTold) {
    rig.state.gMode = QStringLiteral("STD");
    const QStringList outputs{QStringLiteral("denní soubor ") + TextFiles::toQString(file),
                              QStringLiteral("export Alfa")};
    {
        ReceiptJournal first{rig.state, rig.prompts};
        ASSERT_TRUE(first.begin(intoFile(file, true)).ok());
        ASSERT_TRUE(book(first, alfa(200, 22222)));
        ASSERT_TRUE(book(first, alfa(100)));
        ASSERT_TRUE(ReceiptRecord::saveStarted(rig.root, file, intoFile(file, true), outputs).ok());
    }
    const QByteArray saved = bytesOf(file);
    {
        ReceiptJournal resumed{rig.state, rig.prompts};
        ASSERT_TRUE(resumed.begin(intoFile(file, false)).ok());
        ASSERT_TRUE(book(resumed, alfa(300, 33333)));
    }
    ReceiptJournal last{rig.state, rig.prompts};
    ASSERT_TRUE(last.begin(intoFile(file, false)).ok());
    ASSERT_TRUE(book(last, alfa(400, 44444)));
    const ReceiptRecord::Discard discard = last.zahozeni();
    EXPECT_EQ(discard.fate, ReceiptRecord::Discard::Fate::PutBack);
    EXPECT_TRUE(discard.backToCutShortSave);
    EXPECT_EQ(discard.codesBefore, ReceiptRecord::codes(saved));
    EXPECT_EQ(discard.outputs, outputs);

    EXPECT_TRUE(last.zahod().ok());
    EXPECT_EQ(bytesOf(file), saved);
    const auto told = ReceiptRecord::find(rig.root, file);
    ASSERT_TRUE(told);
    EXPECT_EQ(told->outputs, outputs);
    EXPECT_TRUE(rig.messages().isEmpty()) << rig.messages().join(u'\n').toStdString();

    // Taken up again and saved to the end: nothing is left to tell.
    ReceiptJournal again{rig.state, rig.prompts};
    ASSERT_TRUE(again.begin(intoFile(file, false)).ok());
    ASSERT_TRUE(ReceiptRecord::saveStarted(rig.root, file, intoFile(file, true), outputs).ok());
    EXPECT_FALSE(ReceiptRecord::read(rig.root).front().afterCutShortSave);
    again.end();
    EXPECT_FALSE(TextFiles::exists(ReceiptRecord::recordFile(rig.root)));
    EXPECT_EQ(QDir(TextFiles::toQString(rig.root)).entryList({QStringLiteral("*.puvodni")}), QStringList());
}

TEST_F(ReceiptJournalTest, ARecordOfTheEarlierFormStillTellsItsReceiptAndItsCutShortSave) {
    // Written before each receipt had an entry of its own: the receipt, and a save that did not end, of that
    // receipt's file or of another.
    const std::filesystem::path other = rig.root / "261210001_2.txt";
    const auto record = [&](const std::filesystem::path& saved) {
        EXPECT_TRUE(TextFiles::writeAll(ReceiptRecord::recordFile(rig.root),
                                        QStringLiteral("[Prijem]\r\nSoubor=%1\r\nDepo=D1\r\n"
                                                       "[Ulozeni]\r\nSoubor=%2\r\nVystup1=a.vyc\r\nVystup2=tickets\r\n")
                                            .arg(TextFiles::toQString(file), TextFiles::toQString(saved)))
                        .ok());
        return ReceiptRecord::read(rig.root);
    };
    const QStringList outputs{QStringLiteral("a.vyc"), QStringLiteral("tickets")};

    std::vector<ReceiptRecord::Entry> entries = record(file);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].file, file);
    EXPECT_EQ(entries[0].receipt.gDepo, QStringLiteral("D1"));
    EXPECT_EQ(entries[0].outputs, outputs);

    entries = record(other);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].file, file);
    EXPECT_TRUE(entries[0].outputs.isEmpty());
    EXPECT_EQ(entries[1].file, other);
    EXPECT_EQ(entries[1].outputs, outputs);
}

TEST_F(ReceiptJournalTest, AFileThatCannotBeWrittenIsToldOnceAndBookingGoesOn) {
    ASSERT_TRUE(journal.begin(intoFile(rig.root / "missing-folder" / "x.txt", true)).ok());
    ASSERT_TRUE(book(alfa(100)));
    ASSERT_TRUE(book(alfa(200, 22222)));
    EXPECT_EQ(rig.messages().size(), 1);
    EXPECT_EQ(rig.booked().size(), 2);
}

// A full disk: the reason is told in Czech from the error the write left, as the save tells it, and the codes
// stay booked for the save.
TEST_F(ReceiptJournalTest, AWriteToAFullDiskSaysTheDiskIsFull) {
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    std::filesystem::create_symlink("/dev/full", file);
    ASSERT_TRUE(journal.begin(intoFile(file, false)).ok());
    ASSERT_TRUE(book(alfa(100)));
    ASSERT_TRUE(book(alfa(200, 22222)));
    ASSERT_EQ(rig.messages().size(), 1);
    EXPECT_TRUE(rig.messages().front().contains(
        QStringLiteral("Nelze připsat řádek do souboru %1: na disku není volné místo").arg(TextFiles::toQString(file))))
        << rig.messages().front().toStdString();
    EXPECT_EQ(rig.booked().size(), 2);
}

} // namespace
} // namespace trv::test
