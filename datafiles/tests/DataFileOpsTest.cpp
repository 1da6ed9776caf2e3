#include "datafiles/DataFileOps.h"

#include "core/CustomerSwitches.h"
#include "core/ReceiptRecord.h"
#include "core/ReceiptFileGuard.h"
#include "datafiles/tests/DataFilesFixture.h"
#include "platform/TextCodec.h"
#include "platform/TextFiles.h"
#include "testsupport/RecordedReceipts.h"

#include <sys/fsuid.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>

using namespace trv;

namespace {

class DataFileOpsTest : public test::DataFilesFixture {
protected:
    static constexpr const char* kDay = "150121_001_02_1.txt";
    static constexpr const char* kVyc = "150121_001_02_1.vyc";
    static constexpr const char* kNewDay = "150121_005_02_1.txt";
    static constexpr const char* kNewVyc = "150121_005_02_1.vyc";
    const QByteArray dayBytes = "12345678\r\n1234567890\r\n";
};

} // namespace

TEST_F(DataFileOpsTest, MezeryGivesBlanksUpToThirtyNine) {
    EXPECT_EQ(DataFileOps::mezery(0), QString());
    EXPECT_EQ(DataFileOps::mezery(5), QStringLiteral("     "));
    EXPECT_EQ(DataFileOps::mezery(60), QString(39, u' '));
    EXPECT_EQ(DataFileOps::mezery(-1), QString());
}

TEST_F(DataFileOpsTest, DeleteTakesTheStatementFileAndTheNominalSummaryAlong) {
    writeData(kDay, dayBytes);
    writeData(kVyc, "a;b;001\r\n");
    writeData("150121_001_02_1.TXT", "150121_001_02_1;00001;100\r\n");
    writeData("150121_001_03_1.txt", dayBytes);
    ASSERT_TRUE(DataFileOps::smaz(data / kDay).ok());
    EXPECT_FALSE(existsData(kDay));
    EXPECT_FALSE(existsData(kVyc));
    EXPECT_FALSE(existsData("150121_001_02_1.TXT"));
    EXPECT_TRUE(existsData("150121_001_03_1.txt"));

    // Without a statement file the day file goes alone.
    ASSERT_TRUE(DataFileOps::smaz(data / "150121_001_03_1.txt").ok());
    EXPECT_FALSE(existsData("150121_001_03_1.txt"));
    // A file that is gone already is an error naming it.
    const auto again = DataFileOps::smaz(data / kDay);
    ASSERT_FALSE(again.ok());
    EXPECT_TRUE(again.message().contains(QString::fromLatin1(kDay)));
}

TEST_F(DataFileOpsTest, ChangeOfSmRenamesTheFileAndRewritesTheSmFieldOfEachLayout) {
    struct Case {
        const char* layout;
        bool vycBezData;
        bool depo;
        QString separator;
        QByteArray before;
        QByteArray after;
    };
    const std::vector<Case> cases{
        {"default", false, false, QStringLiteral(";"),
         "  10.12.2026;150121;001;1;12345678;100;01  \r\n\r\n10.12.2026;150121;001;2;1234567890;123;01\r\n",
         "10.12.2026;150121;005;1;12345678;100;01\r\n10.12.2026;150121;005;2;1234567890;123;01\r\n"},
        {"without date", true, false, QStringLiteral(";"), "150121;001;1;12345678;100;01\n",
         "150121;005;1;12345678;100;01\r\n"},
        {"lone CR line ends", false, false, QStringLiteral(";"),
         "10.12.2026;150121;001;1;12345678;100;01\r\r10.12.2026;150121;001;2;1234567890;123;01\r",
         "10.12.2026;150121;005;1;12345678;100;01\r\n10.12.2026;150121;005;2;1234567890;123;01\r\n"},
        {"depot first", true, true, QStringLiteral(";"), "D1;150121;E7;001;1;12345678;100;01\r\n",
         "D1;150121;E7;005;1;12345678;100;01\r\n"},
        {"configured separator", false, false, QStringLiteral("|"), "10.12.2026|150121|001|1|12345678|100|01\r\n",
         "10.12.2026|150121|005|1|12345678|100|01\r\n"},
        // The blank separator with no depot typed: the empty first field and an empty last field are fields.
        {"blank separator, empty fields", true, true, QStringLiteral(" "),
         " 150121 E7 001 1 1234567890 50.00 OP\r\n 150121 E7 001 1 1234567890 50.00 \r\n",
         " 150121 E7 005 1 1234567890 50.00 OP\r\n 150121 E7 005 1 1234567890 50.00 \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layout);
        writeData(kDay, dayBytes);
        writeData(kVyc, c.before);
        CustomerSwitches sw;
        sw.gFVycBezData = c.vycBezData;
        sw.gFDepo = c.depo;
        const auto renamed = DataFileOps::zmenSM(data, QString::fromLatin1(kDay), QStringLiteral("005"), c.separator,
                                                 DataFileOps::smField(sw));
        ASSERT_TRUE(renamed.ok()) << renamed.message().toStdString();
        EXPECT_EQ(renamed.value(), QString::fromLatin1(kNewDay));
        EXPECT_FALSE(existsData(kDay));
        EXPECT_FALSE(existsData(kVyc));
        EXPECT_EQ(readData(kNewDay), dayBytes);
        EXPECT_EQ(readData(kNewVyc), c.after);
        std::filesystem::remove(data / kNewDay);
        std::filesystem::remove(data / kNewVyc);
    }
    // Without a statement file only the day file is renamed.
    writeData(kDay, dayBytes);
    ASSERT_TRUE(
        DataFileOps::zmenSM(data, QString::fromLatin1(kDay), QStringLiteral("005"), QStringLiteral(";"), 2).ok());
    EXPECT_EQ(readData(kNewDay), dayBytes);
    EXPECT_FALSE(existsData(kNewVyc));
    // No temporary file is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), {}), 1);
}

TEST_F(DataFileOpsTest, ChangeOfSmRefusalsLeaveBothFilesAsTheyWere) {
    const QByteArray vyc = "10.12.2026;150121;001;1;12345678;100;01\r\n";
    struct Case {
        const char* why;
        QString name;
        QString sm;
        QByteArray vycBytes;
        const char* occupied; // a file of the target name already there
        const char* inMessage;
    };
    const std::vector<Case> cases{
        {"no selection", QString(), QStringLiteral("005"), vyc, nullptr, "není vybrán"},
        {"empty SM", QString::fromLatin1(kDay), QString(), vyc, nullptr, "není zadáno"},
        {"blank around", QString::fromLatin1(kDay), QStringLiteral(" 005"), vyc, nullptr, "mezerou"},
        {"slash", QString::fromLatin1(kDay), QStringLiteral("0/5"), vyc, nullptr, "lomítko"},
        {"backslash", QString::fromLatin1(kDay), QStringLiteral("0\\5"), vyc, nullptr, "lomítko"},
        {"underscore", QString::fromLatin1(kDay), QStringLiteral("0_5"), vyc, nullptr, "„_“"},
        {"separator", QString::fromLatin1(kDay), QStringLiteral("0;5"), vyc, nullptr, "oddělovač"},
        {"control", QString::fromLatin1(kDay), QStringLiteral("0\t5"), vyc, nullptr, "řídicí"},
        {"one underscore", QStringLiteral("150121001_1.txt"), QStringLiteral("005"), vyc, nullptr, "neobsahuje"},
        {"the same SM", QString::fromLatin1(kDay), QStringLiteral("001"), vyc, nullptr, "středisko se nemění"},
        {"short record", QString::fromLatin1(kDay), QStringLiteral("005"), vyc + "10.12.2026;150121\r\n", nullptr,
         "záznam 2"},
        {"short record after a lone CR", QString::fromLatin1(kDay), QStringLiteral("005"),
         "10.12.2026;150121;001;1;12345678;100;01\r10.12.2026;150121\r", nullptr, "záznam 2"},
        // Rewritten line by line, the last byte of a UTF-16 file cut in a character would shift the line end after it.
        {"UTF-16 cut in a character", QString::fromLatin1(kDay), QStringLiteral("005"),
         encodeText(QStringLiteral("10.12.2026;150121;001;1;12345678;100;01\r\n"), TextEncoding::Utf16LE) + 'x',
         nullptr, "polovinou znaku"},
        {"day file exists", QString::fromLatin1(kDay), QStringLiteral("005"), vyc, kNewDay, "již existuje"},
        {"statement file exists", QString::fromLatin1(kDay), QStringLiteral("005"), vyc, kNewVyc, "již existuje"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        writeData(kDay, dayBytes);
        writeData(kVyc, c.vycBytes);
        writeData("150121001_1.txt", dayBytes);
        writeData("150121001_1.vyc", c.vycBytes);
        if (c.occupied != nullptr)
            writeData(c.occupied, "obsazeno");
        const auto files = std::distance(std::filesystem::directory_iterator(data), {});

        const auto renamed = DataFileOps::zmenSM(data, c.name, c.sm, QStringLiteral(";"), 2);
        ASSERT_FALSE(renamed.ok());
        EXPECT_TRUE(renamed.message().contains(QString::fromUtf8(c.inMessage))) << renamed.message().toStdString();
        EXPECT_EQ(readData(kDay), dayBytes);
        EXPECT_EQ(readData(kVyc), c.vycBytes);
        EXPECT_EQ(readData("150121001_1.txt"), dayBytes);
        if (c.occupied != nullptr) {
            EXPECT_EQ(readData(c.occupied), "obsazeno");
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), {}), files);
    }
}

TEST_F(DataFileOpsTest, ANewStatementFileThatCannotBeWrittenLeavesBothFilesAsTheyWere) {
    const QByteArray vyc = "10.12.2026;150121;001;1;12345678;100;01\r\n";
    writeData(kDay, dayBytes);
    writeData(kVyc, vyc);
    // The staging file's place is taken by a folder: the new statement file cannot be written.
    std::filesystem::create_directories(data / "~150121_005_02_1.vyc.tmp");
    const auto renamed = DataFileOps::zmenSM(data, QString::fromLatin1(kDay), QStringLiteral("005"),
                                             QStringLiteral(";"), 2);
    ASSERT_FALSE(renamed.ok());
    EXPECT_EQ(readData(kDay), dayBytes);
    EXPECT_EQ(readData(kVyc), vyc);
    EXPECT_FALSE(existsData(kNewDay));
    EXPECT_FALSE(existsData(kNewVyc));
}

// A file whose name another machine wrote in Windows-1250 stops nothing: the change of SM of another file works
// beside it; its own change of SM, which would rewrite its name, is refused naming it; delete removes it and its
// statement file by their own bytes.
TEST_F(DataFileOpsTest, AFileNamedInAnotherEncodingStopsNothing) {
    writeData(kDay, dayBytes);
    writeData("150121_001_\xE9_1.txt", dayBytes);
    writeData("150121_001_\xE9_1.vyc", "a;b;001\r\n");
    ASSERT_TRUE(DataFileOps::zmenSM(data, QString::fromLatin1(kDay), QStringLiteral("005"), QStringLiteral(";"), 2).ok());
    EXPECT_TRUE(existsData(kNewDay));

    const QString shown = QString::fromUtf8("150121_001_\xEF\xBF\xBD_1.txt");
    const auto refused = DataFileOps::zmenSM(data, shown, QStringLiteral("005"), QStringLiteral(";"), 2);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(shown)) << refused.message().toStdString();
    EXPECT_TRUE(existsData("150121_001_\xE9_1.txt"));

    ASSERT_TRUE(DataFileOps::smaz(data / "150121_001_\xE9_1.txt").ok());
    EXPECT_FALSE(existsData("150121_001_\xE9_1.txt"));
    EXPECT_FALSE(existsData("150121_001_\xE9_1.vyc"));
    trv::test::removeOddNames(data);
}

TEST_F(DataFileOpsTest, ChangeOfSmTakesANameOfNoKnownFormAndTheNominalSummaryAlong) {
    // Every name form with an SM, a package name of the first week and a name of no known form among them, carries
    // it between its first two "_".
    for (const char* name : {"150121_001_X_1_2.txt", "150121_001_X.txt", "150121-150125_001_X_1.txt",
                             "150121_001_X_1_2_3.txt", "20150121_001_X_1.txt"}) {
        SCOPED_TRACE(name);
        writeData(name, dayBytes);
        const auto renamed =
            DataFileOps::zmenSM(data, QString::fromLatin1(name), QStringLiteral("005"), QStringLiteral(";"), 2);
        ASSERT_TRUE(renamed.ok()) << renamed.message().toStdString();
        EXPECT_EQ(renamed.value(), QString::fromLatin1(name).replace(QStringLiteral("_001_"), QStringLiteral("_005_")));
        EXPECT_EQ(read(data / renamed.value().toStdString()), dayBytes);
    }

    writeData(kDay, dayBytes);
    writeData(kVyc, "10.12.2026;150121;001;1;12345678;100;01\r\n");
    writeData("150121_001_02_1.TXT", "150121_001_02_1;00001;100\r\n150121_001_02_1;00002;50\r\n");
    // A staged file a killed change left behind goes with the next change.
    writeData("~150121_007_02_1.vyc.tmp", "x");
    const auto renamed =
        DataFileOps::zmenSM(data, QString::fromLatin1(kDay), QStringLiteral("005"), QStringLiteral(";"), 2);
    ASSERT_TRUE(renamed.ok()) << renamed.message().toStdString();
    EXPECT_FALSE(existsData("150121_001_02_1.TXT"));
    EXPECT_EQ(readData("150121_005_02_1.TXT"), "150121_005_02_1;00001;100\r\n150121_005_02_1;00002;50\r\n");
    EXPECT_EQ(readData(kNewVyc), "10.12.2026;150121;005;1;12345678;100;01\r\n");
    EXPECT_FALSE(existsData("~150121_007_02_1.vyc.tmp"));
}

TEST_F(DataFileOpsTest, ASummaryThatCannotBeStagedOrIsInTheWayLeavesEveryFileAsItWas) {
    const QByteArray vyc = "10.12.2026;150121;001;1;12345678;100;01\r\n";
    const QByteArray summary = "150121_001_02_1;00001;100\r\n";
    for (const char* blocker : {"~150121_005_02_1.TXT.tmp", "150121_005_02_1.TXT"}) {
        SCOPED_TRACE(blocker);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data / blocker);
        writeData(kDay, dayBytes);
        writeData(kVyc, vyc);
        writeData("150121_001_02_1.TXT", summary);
        const auto renamed =
            DataFileOps::zmenSM(data, QString::fromLatin1(kDay), QStringLiteral("005"), QStringLiteral(";"), 2);
        ASSERT_FALSE(renamed.ok());
        EXPECT_EQ(readData(kDay), dayBytes);
        EXPECT_EQ(readData(kVyc), vyc);
        EXPECT_EQ(readData("150121_001_02_1.TXT"), summary);
        EXPECT_FALSE(existsData(kNewDay));
        EXPECT_FALSE(existsData(kNewVyc));
        EXPECT_FALSE(existsData("~150121_005_02_1.vyc.tmp"));
    }
}

// The records and the nominal summary must carry the SM the name carries: an SM with a letter the file's encoding
// lacks (Windows-1250 would write it as "?") is refused before anything is written; one it holds goes through.
TEST_F(DataFileOpsTest, AnSmTheStoredFilesCannotHoldIsRefused) {
    const QByteArray vyc = "10.12.2026;150121;001;1;12345678;100;01\r\n";
    const QByteArray summary = "150121_001_02_1;00001;100\r\n";
    struct Case {
        const char* why;
        QString sm;
        QByteArray vycBytes; // empty: no statement file
        QByteArray summaryBytes;
        const char* refusedIn; // the file the message names, or nullptr when the change goes through
    };
    const std::vector<Case> cases{
        {"Windows-1250 statement file", QStringLiteral("Ж05"), vyc, {}, kVyc},
        {"Windows-1250 nominal summary", QStringLiteral("Ж05"), {}, summary, "150121_001_02_1.TXT"},
        {"Czech letters fit Windows-1250", QStringLiteral("Č05"), vyc, summary, nullptr},
        {"UTF-8 holds every letter", QStringLiteral("Ж05"), QByteArray("ř;150121;001;1;12345678;100;01\r\n"), {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        std::filesystem::remove_all(data);
        std::filesystem::create_directories(data);
        writeData(kDay, dayBytes);
        if (!c.vycBytes.isEmpty())
            writeData(kVyc, c.vycBytes);
        if (!c.summaryBytes.isEmpty())
            writeData("150121_001_02_1.TXT", c.summaryBytes);
        const auto files = std::distance(std::filesystem::directory_iterator(data), {});

        const auto renamed = DataFileOps::zmenSM(data, QString::fromLatin1(kDay), c.sm, QStringLiteral(";"), 2);
        if (c.refusedIn == nullptr) {
            ASSERT_TRUE(renamed.ok()) << renamed.message().toStdString();
            const QString stem = QStringLiteral("150121_") + c.sm + QStringLiteral("_02_1");
            if (!c.vycBytes.isEmpty()) {
                const QByteArray written = read(data / (stem + QStringLiteral(".vyc")).toStdU16String());
                const QByteArray smBytes = c.vycBytes.startsWith("ř") ? c.sm.toUtf8()
                                                                       : encodeText(c.sm, TextEncoding::Windows1250);
                EXPECT_TRUE(written.contains(";" + smBytes + ";")) << written.toStdString();
            }
            continue;
        }
        ASSERT_FALSE(renamed.ok());
        EXPECT_TRUE(renamed.message().contains(c.sm)) << renamed.message().toStdString();
        EXPECT_TRUE(renamed.message().contains(QString::fromLatin1(c.refusedIn))) << renamed.message().toStdString();
        EXPECT_EQ(readData(kDay), dayBytes);
        if (!c.vycBytes.isEmpty()) {
            EXPECT_EQ(readData(kVyc), c.vycBytes);
        }
        if (!c.summaryBytes.isEmpty()) {
            EXPECT_EQ(readData("150121_001_02_1.TXT"), c.summaryBytes);
        }
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data), {}), files);
    }
}

// The record of an unsaved receipt names its file as the receipt's start spelled the data folder (here through a
// link): a change of SM finds the entry all the same and carries it to the new name, with the new SM and the copy of
// what the file held before. An entry the record still had of the new name (its file was not there) is one entry too
// many for that file: it goes, with its copy.
TEST_F(DataFileOpsTest, ChangeOfSmCarriesTheRecordOfTheFilesUnsavedReceipt) {
    writeData(kDay, dayBytes);
    writeData(kVyc, "10.12.2026;150121;001;1;12345678;100;01\r\n");
    std::filesystem::create_directory_symlink(data, home / "odkaz");
    const std::filesystem::path recorded = home / "odkaz" / kDay;
    const auto start = [&](const std::filesystem::path& file, const char* sm, const QByteArray& earlier) {
        ASSERT_TRUE(
            ReceiptRecord::receiptStarted(home, test::unsavedSmReceipt(file, QString::fromLatin1(sm)), earlier).ok());
    };
    start(recorded, "001", "12345678\r\n");
    start(data / kNewDay, "005", "stale\r\n");
    const QByteArray path = TextFiles::toQString(recorded).toUtf8();
    const QByteArray before = read(home / "NeulozenyPrijem.ini");
    ASSERT_EQ(before,
              "[Prijem1]\r\nSoubor=" + path +
                  "\r\nVytvoren=0\r\nPuvodni=" + TextFiles::toQString(home / "NeulozenyPrijem_1.puvodni").toUtf8() +
                  "\r\nZahajeni=SM\r\nRezim=Pokladni\r\nUkonceni=STD\r\nTypSeku=Faktura\r\nSouborPrijmu=" + path +
                  "\r\nNovySoubor=0\r\nNemazatSoubor=0\r\nDoSouboruBaliku=0\r\nSM=001\r\n" +
                  before.mid(before.indexOf("[Prijem2]")));

    const ReceiptFileGuard receipts([]() -> const Receipt* { return nullptr; }, home);
    const auto renamed =
        DataFileOps::zmenSM(data, QString::fromLatin1(kDay), QStringLiteral("005"), QStringLiteral(";"), 2, receipts);
    ASSERT_TRUE(renamed.ok()) << renamed.message().toStdString();
    const QByteArray newPath = TextFiles::toQString(home / "odkaz" / kNewDay).toUtf8();
    QByteArray expected = before.left(before.indexOf("[Prijem2]"));
    expected.replace("Soubor=" + path, "Soubor=" + newPath);
    expected.replace("SouborPrijmu=" + path, "SouborPrijmu=" + newPath);
    expected.replace("\r\nSM=001\r\n", "\r\nSM=005\r\n");
    EXPECT_EQ(read(home / "NeulozenyPrijem.ini"), expected);
    EXPECT_EQ(read(home / "NeulozenyPrijem_1.puvodni"), QByteArray("12345678\r\n"));
    EXPECT_FALSE(std::filesystem::exists(home / "NeulozenyPrijem_2.puvodni"));
    EXPECT_EQ(readData(kNewDay), dayBytes);
}

namespace {

// Every file under a folder, byte for byte.
std::map<std::string, QByteArray> snapshot(const std::filesystem::path& folder) {
    std::map<std::string, QByteArray> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[std::filesystem::relative(entry.path(), folder).string()] = test::readFile(entry.path());
    return files;
}

// Runs `operation` with `folder` read-only as a user other than root meets it: root's rights pass over permissions,
// so for root the thread's file-system rights are those of an ordinary user for the call.
void withReadOnlyFolder(const std::filesystem::path& folder, const std::function<void()>& operation) {
    namespace fs = std::filesystem;
    const fs::perms before = fs::status(folder).permissions();
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    const bool root = geteuid() == 0;
    if (root)
        setfsuid(65534);
    operation();
    if (root)
        setfsuid(0);
    fs::permissions(folder, before);
}

enum class Change { Delete, ChangeSm, SaveAsOver };

struct UnwritableCase {
    const char* name;
    Change change;
    bool recordFolderReadOnly; // else the data folder
};

void PrintTo(const UnwritableCase& c, std::ostream* out) {
    *out << c.name;
}

class UnsavedReceiptsFile : public DataFileOpsTest, public ::testing::WithParamInterface<UnwritableCase> {};

} // namespace

// The file of a receipt a kill left unsaved, told by the record at each start: a delete, a change of SM or a copy over
// it whose record cannot be written changes no file, and one whose files cannot be changed leaves the record as it
// was. Either way the record names the file while the file holds the receipt, and nothing else.
TEST_P(UnsavedReceiptsFile, StaysAsItWasWithItsRecordWhenEitherCannotBeWritten) {
    const UnwritableCase& c = GetParam();
    writeData(kDay, dayBytes);
    writeData(kVyc, "10.12.2026;150121;001;1;12345678;100;01\r\n");
    writeData("150121_001_02_1.druh", "[Prijem]\r\nTypSeku=Dovolena\r\n");
    writeData("777.txt", "1234567890\r\n");
    ASSERT_TRUE(
        ReceiptRecord::receiptStarted(home, test::unsavedSmReceipt(data / kDay, QStringLiteral("001")), "12345678\r\n")
            .ok());
    // An ordinary user reaches the program folder and may write into the data folder.
    namespace fs = std::filesystem;
    fs::permissions(home, fs::perms::others_read | fs::perms::others_exec | fs::perms::group_read |
                              fs::perms::group_exec,
                    fs::perm_options::add);
    fs::permissions(data, fs::perms::all);
    const auto before = snapshot(home);
    ASSERT_EQ(before.count("NeulozenyPrijem_1.puvodni"), 1u);

    const ReceiptFileGuard receipts([]() -> const Receipt* { return nullptr; }, home);
    QString message;
    withReadOnlyFolder(c.recordFolderReadOnly ? home : data, [&] {
        switch (c.change) {
        case Change::Delete:
            message = DataFileOps::smaz(data / kDay, receipts).message();
            break;
        case Change::ChangeSm:
            message = DataFileOps::zmenSM(data, QString::fromLatin1(kDay), QStringLiteral("005"), QStringLiteral(";"),
                                          2, receipts)
                          .message();
            break;
        case Change::SaveAsOver:
            message = DataFileOps::ulozJako(data / "777.txt", data / kDay, receipts).message();
            break;
        }
    });

    EXPECT_FALSE(message.isEmpty());
    EXPECT_EQ(snapshot(home), before) << message.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, UnsavedReceiptsFile,
                         ::testing::Values(UnwritableCase{"DeleteWithTheRecordUnwritable", Change::Delete, true},
                                           UnwritableCase{"DeleteInAReadOnlyDataFolder", Change::Delete, false},
                                           UnwritableCase{"ChangeSmWithTheRecordUnwritable", Change::ChangeSm, true},
                                           UnwritableCase{"CopyOverWithTheRecordUnwritable", Change::SaveAsOver, true},
                                           UnwritableCase{"CopyOverInAReadOnlyDataFolder", Change::SaveAsOver, false}),
                         [](const ::testing::TestParamInfo<UnwritableCase>& info) {
                             return std::string(info.param.name);
                         });

namespace {

struct KindCase {
    const char* name;
    Change change;
    QByteArray sourceKind; // what "150121_001_02_1.druh" holds; empty: no file
    QByteArray targetKind; // what the kind of the other name holds before; empty: no file
    QByteArray sourceAfter;
    QByteArray targetAfter;
    bool packagesBeside = false; // the package file beside the day file holds a package, which shares its kind
};

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

class KeptKind : public DataFileOpsTest, public ::testing::WithParamInterface<KindCase> {};

const QByteArray kHoliday = "[Prijem]\r\nTypSeku=Dovolena\r\n";
const QByteArray kGift = "[Prijem]\r\nTypSeku=Darkove\r\n";

} // namespace

// The document kind kept beside a saved receipt's files goes where they go: a delete takes it, a change of SM carries
// it to the new name, and a copy gets the kind of the file it copies (a plain one none), so that every reader values
// the codes as they were saved. A kind left at a name whose files are gone never values the files that come there;
// the packages of the package file beside the day file, which share its kind, keep it.
TEST_P(KeptKind, FollowsTheDayFile) {
    const KindCase& c = GetParam();
    const char* source = "150121_001_02_1.druh";
    const char* target = c.change == Change::SaveAsOver ? "777.druh" : "150121_005_02_1.druh";
    writeData(kDay, dayBytes);
    writeData(kVyc, "10.12.2026;150121;001;1;12345678;100;01\r\n");
    if (!c.sourceKind.isEmpty())
        writeData(source, c.sourceKind);
    if (!c.targetKind.isEmpty())
        writeData(target, c.targetKind);
    if (c.change == Change::SaveAsOver)
        writeData("777.txt", "1234567890\r\n");
    if (c.packagesBeside)
        writeData("150121_001_02_1.bal", "#1\r\n12345678\r\n");

    const ReceiptFileGuard receipts([]() -> const Receipt* { return nullptr; }, home);
    Status done;
    switch (c.change) {
    case Change::Delete:
        done = Status::from(DataFileOps::smaz(data / kDay, receipts));
        break;
    case Change::ChangeSm:
        done = Status::from(DataFileOps::zmenSM(data, QString::fromLatin1(kDay), QStringLiteral("005"),
                                                QStringLiteral(";"), 2, receipts));
        break;
    case Change::SaveAsOver:
        done = Status::from(DataFileOps::ulozJako(data / kDay, data / "777.txt", receipts));
        break;
    }
    ASSERT_TRUE(done.ok()) << done.message().toStdString();
    const auto kind = [&](const char* name) { return existsData(name) ? readData(name) : QByteArray("<none>"); };
    EXPECT_EQ(kind(source), c.sourceAfter.isEmpty() ? QByteArray("<none>") : c.sourceAfter);
    EXPECT_EQ(kind(target), c.targetAfter.isEmpty() ? QByteArray("<none>") : c.targetAfter);
    for (const auto& entry : std::filesystem::directory_iterator(data))
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
}

INSTANTIATE_TEST_SUITE_P(
    , KeptKind,
    ::testing::Values(KindCase{"DeleteTakesIt", Change::Delete, kHoliday, {}, {}, {}},
                      KindCase{"ChangeOfSmCarriesIt", Change::ChangeSm, kHoliday, {}, {}, kHoliday},
                      KindCase{"ChangeOfSmReplacesAStaleOne", Change::ChangeSm, kHoliday, kGift, {}, kHoliday},
                      KindCase{"ChangeOfSmOfAPlainFileDropsAStaleOne", Change::ChangeSm, {}, kGift, {}, {}},
                      KindCase{"ACopyGetsIt", Change::SaveAsOver, kHoliday, kGift, kHoliday, kHoliday},
                      KindCase{"ACopyOfAPlainFileKeepsNone", Change::SaveAsOver, {}, kGift, {}, {}},
                      KindCase{"DeleteLeavesItToThePackagesBeside", Change::Delete, kHoliday, {}, kHoliday, {}, true},
                      KindCase{"ChangeOfSmLeavesItToThePackagesBesideAndCarriesIt", Change::ChangeSm, kHoliday, {},
                               kHoliday, kHoliday, true}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });
