/*
 * Tests of the cash-desk receipt start. Each test sets up the fixture's shared state,
 * configuration, data folder, scripted prompts and recording host, then calls ReceiptStart::start
 * or load. It checks the outcome kind, the error number and message, the calls the host recorded,
 * the files in the data folder and the codes booked. Most failing or refused starts are checked to
 * leave the host without calls and the receipt text and booked codes as they were. Started ones
 * are checked for what the host was given. One test also drives SmReceiptStart, to show that both
 * starts report a reader that was not switched on in the same way.
 */
#include "receipt/ReceiptStart.h"

#include "receipt/SmReceiptStart.h"

#include "receipt/tests/ReceiptFixture.h"

#include <array>
#include <vector>

using namespace trv;
using Kind = ReceiptStart::Outcome::Kind;

namespace {

class ReceiptStartTest : public test::ReceiptFixture {
protected:
    // A new ReceiptStart over the fixture's state, prompts, clock and host on every call, so one
    // start's object carries nothing into the next; whatever carries over lives in those four.
    ReceiptStart::Outcome start(const ReceiptStartInput& input) {
        ReceiptStart receiptStart(state, prompts, clock, host);
        return receiptStart.start(input);
    }

    // A new-file input of date 241209 and kind Faktura; for example "007" and "2" make the start
    // create 241209007_2.txt in the data folder.
    static ReceiptStartInput newFile(const char* pokladni, const char* poradi) {
        ReceiptStartInput in;
        in.mode = ReceiptStartMode::NewFile;
        in.datum = QStringLiteral("241209");
        in.pokladni = QString::fromLatin1(pokladni);
        in.poradi = QString::fromLatin1(poradi);
        in.typSeku = QStringLiteral("Faktura");
        return in;
    }
};

} // namespace

// The port fails only after the host has been told to switch the scanner and receiving on, so
// those two calls are recorded; but no file name reaches the host and no day file is left behind.
TEST_F(ReceiptStartTest, APortThatDoesNotOpenLeavesNoNewFileAndNoReceiptFile) {
    host.setPortOpens(false);
    const auto outcome = start(newFile("007", "2"));
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(outcome.error.number, 60003);
    EXPECT_EQ(outcome.message, QStringLiteral("Port čtečky nelze otevřít.\n"
                                              "Číslo: 60003, popis: Pokus o otevření neexistujícího portu, "
                                              "nebo je již port otevřen."));
    // The empty file would only make the operator raise the order at the next attempt.
    EXPECT_FALSE(readData(QStringLiteral("241209007_2.txt")));
    EXPECT_EQ(host.calls(), (QStringList{QStringLiteral("PrepniSkener(True)"), QStringLiteral("NastavPrijem(True)")}));
    EXPECT_TRUE(host.fileName().isEmpty());
}

// A file the data folder does not let the start make is told as the data folder's failure, with the file and the
// reason, and without a number the error does not have.
TEST_F(ReceiptStartTest, AFileTheDataFolderCannotTakeNamesTheFolderAndTheReason) {
    // A directory already holding the name Barcode.txt keeps the start from creating that file.
    // The message then has exactly two lines: the data folder, then a "popis:" line naming the
    // file, with no "Číslo:" part.
    std::filesystem::create_directories(dataFolder / "Barcode.txt");
    ReceiptStartInput in = newFile("007", "1");
    in.mode = ReceiptStartMode::Barcode;
    const auto outcome = start(in);
    EXPECT_EQ(outcome.kind, Kind::Failed);
    const QStringList lines = outcome.message.split(u'\n');
    ASSERT_EQ(lines.size(), 2) << outcome.message.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Chyba v datovém adresáři %1").arg(TextFiles::toQString(dataFolder)));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("popis: ")) && lines[1].contains(QStringLiteral("Barcode.txt")))
        << lines[1].toStdString();
    EXPECT_TRUE(host.calls().isEmpty());
}

TEST_F(ReceiptStartTest, MissingPortSettingsStartNothing) {
    // The test uses the fixture's not-found marker as the Parity value, and the start reports it
    // as a missing key with error 60002.
    ASSERT_TRUE(ProfileFile::write(state.config.gIniSoubor(), QStringLiteral("Comm"), QStringLiteral("Parity"),
                                   QStringLiteral("hodnota nenalezena"))
                    .ok());
    // Every mode checks the port settings before it opens, reads or creates a file, so all three
    // fail alike. The chosen file is written so that Append has something it could read.
    for (ReceiptStartMode mode : {ReceiptStartMode::NewFile, ReceiptStartMode::Append, ReceiptStartMode::Barcode}) {
        SCOPED_TRACE(int(mode));
        ReceiptStartInput in = newFile("007", "1");
        in.mode = mode;
        in.chosenFile = QStringLiteral("241208007_1.txt");
        writeData(in.chosenFile, QStringLiteral("123\r\n"));
        const auto outcome = start(in);
        EXPECT_EQ(outcome.kind, Kind::Failed);
        EXPECT_EQ(outcome.error.number, 60002);
        EXPECT_TRUE(outcome.message.endsWith(QStringLiteral(
            "Číslo: 60002, popis: Chyba při načítání konfigurace portu. Neexistující sekce nebo klíč.")));
    }
    EXPECT_TRUE(host.calls().isEmpty());
    EXPECT_FALSE(readData(QStringLiteral("241209007_1.txt")));
}

// The receipt already holds code 123 of type Alfa, booked as "123/0". Appending a file that is not
// in the data folder must fail without touching that text or that booking.
TEST_F(ReceiptStartTest, AFileThatCannotBeReadLeavesTheReceiptAsItWas) {
    const auto type = addType(QStringLiteral("Alfa"), 3, 0);
    auto code = std::make_shared<CPolozka>();
    code->Kod = QStringLiteral("123");
    code->setTypS(type);
    type->Polozky->Add(code);
    host.setReceiptText(QStringLiteral("123\r\n"));

    ReceiptStartInput in;
    in.mode = ReceiptStartMode::Append;
    in.chosenFile = QStringLiteral("241201001_1.txt"); // deleted since the list was filled
    const auto outcome = start(in);
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_TRUE(host.calls().isEmpty());
    EXPECT_EQ(host.text(), QStringLiteral("123\r\n"));
    EXPECT_EQ(booked(), QStringList{QStringLiteral("123/0")});
}

// With gDennySafeBag set, both load and start work in folder/densfb rather than the usual data
// folder. The start also switches state.gDatovyAdresar to it and hands it to the host.
TEST_F(ReceiptStartTest, DailySafeBagModeWorksInItsOwnFolder) {
    const std::filesystem::path daily = folder / "densfb";
    std::filesystem::create_directories(daily);
    ASSERT_TRUE(TextFiles::writeAll(daily / "241201001_1.txt", QString()).ok());
    state.gDennySafeBag = true;

    ReceiptStart receiptStart(state, prompts, clock, host);
    const auto view = receiptStart.load();
    ASSERT_TRUE(view.ok());
    EXPECT_EQ(view.value().folder, daily);
    EXPECT_EQ(view.value().files, QStringList{QStringLiteral("241201001_1.txt")});

    EXPECT_EQ(start(newFile("001", "2")).kind, Kind::Started);
    EXPECT_TRUE(TextFiles::exists(daily / "241209001_2.txt"));
    EXPECT_EQ(state.gDatovyAdresar, daily);
    EXPECT_EQ(host.folder(), daily);
}

// A DirDenSFB key holding the not-found marker makes load fail with 60000. loadFailureText puts
// the dialog's description on the first line and the number with the key's name on the second.
TEST_F(ReceiptStartTest, AMissingFolderKeyIsReportedWithTheDialogsDescription) {
    setConfig(QStringLiteral("Data"), QStringLiteral("DirDenSFB"), QStringLiteral("hodnota nenalezena"));
    state.gDennySafeBag = true;
    ReceiptStart receiptStart(state, prompts, clock, host);
    const auto view = receiptStart.load();
    ASSERT_FALSE(view.ok());
    EXPECT_EQ(ReceiptStart::loadFailureText(view.error()),
              QStringLiteral("Neexistující cesta k datům nebo chyba v konfiguračním souboru programu.\n"
                             "Číslo: 60000, popis: Neexistující sekce DirDenSFB nebo klíč."));
}

// vytvorenNovy is false only for the append to a file that already holds a line; the barcode start
// and the new file both record true.
TEST_F(ReceiptStartTest, TheStartRecordsWhetherTheFileHoldsEarlierReadings) {
    writeData(QStringLiteral("241208001_1.txt"), QStringLiteral("NOREAD\r\n"));
    addType(QStringLiteral("Alfa"), 3, 0);

    ReceiptStartInput append;
    append.mode = ReceiptStartMode::Append;
    append.chosenFile = QStringLiteral("241208001_1.txt");
    EXPECT_EQ(start(append).kind, Kind::Started);
    EXPECT_FALSE(host.startedReceipt().vytvorenNovy);

    ReceiptStartInput barcode;
    barcode.mode = ReceiptStartMode::Barcode;
    EXPECT_EQ(start(barcode).kind, Kind::Started);
    EXPECT_TRUE(host.startedReceipt().vytvorenNovy);

    EXPECT_EQ(start(newFile("001", "1")).kind, Kind::Started);
    EXPECT_TRUE(host.startedReceipt().vytvorenNovy);
}

// An appended file takes its date, cash desk and order from its own name (241203005_3 gives
// 241203, 005, 3). A new file takes them from its input. A barcode start records 241209 and leaves
// the cash desk and order empty.
TEST_F(ReceiptStartTest, TheStartRecordsTheReceiptsDateCashDeskAndOrder) {
    addType(QStringLiteral("Alfa"), 3, 0);
    writeData(QStringLiteral("241203005_3.txt"), QStringLiteral("123\r\n"));

    ReceiptStartInput append;
    append.mode = ReceiptStartMode::Append;
    ReceiptStartInput barcode;
    barcode.mode = ReceiptStartMode::Barcode;
    struct Case {
        const char* name;
        ReceiptStartInput input;
        const char* chosenFile;
        std::array<const char*, 3> recorded; // date, cash desk, order
    };
    const std::vector<Case> cases{
        {"new file", newFile("007", "2"), "", {"241209", "007", "2"}},
        {"appended file", append, "241203005_3.txt", {"241203", "005", "3"}},
        {"barcode", barcode, "", {"241209", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReceiptStartInput in = c.input;
        in.chosenFile = QString::fromLatin1(c.chosenFile);
        ASSERT_EQ(start(in).kind, Kind::Started);
        EXPECT_EQ(host.startedReceipt().gDatumPrijmu, QLatin1String(c.recorded[0]));
        EXPECT_EQ(host.startedReceipt().gSM, QLatin1String(c.recorded[1]));
        EXPECT_EQ(host.startedReceipt().gPoradi, QLatin1String(c.recorded[2]));
    }

    // A start that fails starts no receipt.
    RecordingReceiptHost failing;
    // A host of its own, so that the failed start is checked against a host no earlier case has
    // started.
    failing.setPortOpens(false);
    ReceiptStart failed(state, prompts, clock, failing);
    EXPECT_EQ(failed.start(newFile("009", "1")).kind, Kind::Failed);
    EXPECT_FALSE(failing.started());
}

TEST_F(ReceiptStartTest, AppendingBooksStoredCodesWithoutValueTableEntryAndNamesUnknownLines) {
    // The language file supplies the two text pieces that are joined around the unrecognised code
    // in the message checked at the end.
    writeLanguageFile(
        QStringLiteral("[CColStrav]\r\nStravCislo=\"Stravenka číslo \"\r\nNebylaRozp=\" nebyla rozpoznána.\"\r\n"));
    // A value-table type whose table is missing: every stored code of it stays booked (at 0).
    addType(QStringLiteral("Tabulkova"), 5, 0, [](CStrav& t) {
        t.PozCastka = 1;
        t.DelkaCastka = 2;
        t.TabulkaHodnot = QStringLiteral("chybi.ini");
        t.TabulkaHodnotDict = std::make_shared<ValueTable>();
    });
    // Both five-digit codes match the type's length and are booked. 777 matches no type and is
    // reported. The empty line is not booked. NOREAD is booked like a code.
    writeData(QStringLiteral("241208001_1.txt"), QStringLiteral("12345\r\n54321\r\n777\r\n\r\nNOREAD\r\n"));

    ReceiptStartInput append;
    append.mode = ReceiptStartMode::Append;
    append.chosenFile = QStringLiteral("241208001_1.txt");
    ASSERT_EQ(start(append).kind, Kind::Started);
    EXPECT_EQ(booked(), (QStringList{QStringLiteral("12345/1"), QStringLiteral("54321/1"), QStringLiteral("NOREAD/1")}));
    // The receipt box mirrors the file, so the saved file keeps every line.
    EXPECT_EQ(host.text(), QStringLiteral("12345\r\n54321\r\n777\r\n\r\nNOREAD\r\n"));
    // The one line of no known type: the reader stopped once, one message naming the line and the file.
    EXPECT_EQ(host.nullReader().stops(), 1);
    EXPECT_EQ(prompts.texts(),
              QStringList{QStringLiteral("Stravenka číslo 777 nebyla rozpoznána. Soubor: ") +
                          TextFiles::toQString(dataFolder / "241208001_1.txt")});
}

// The cash-desk start books the stored lines with no package value: in package/week mode it neither counts them
// in their type's running value nor warns at its thresholds.
TEST_F(ReceiptStartTest, AppendingInPackageWeekModeBooksWithoutThePackageValue) {
    // A seven-digit type whose whole code is its amount, with warning and maximum package values,
    // used to show that the package/week bookkeeping is left alone.
    const auto type = addType(QStringLiteral("PRVNI"), 7, 0, [](CStrav& t) {
        t.PozCastka = 1;
        t.DelkaCastka = 7;
        t.KoefCastka = 1;
        t.VarningVycetkaSum = Currency::fromInt(4500);
        t.MaxVycetkaSum = Currency::fromInt(5000);
        t.varningSumVycetkaPohyb = t.VarningVycetkaSum;
    });
    state.sw.gFBalikyTyden = true;
    // Three codes, all booked, yet the type's running sum stays zero, its warning value is
    // unchanged and no prompt is raised.
    writeData(QStringLiteral("241208001_1.txt"), QStringLiteral("0004000\r\n0000600\r\n0000900\r\n"));
    ReceiptStartInput append;
    append.mode = ReceiptStartMode::Append;
    append.chosenFile = QStringLiteral("241208001_1.txt");
    ASSERT_EQ(start(append).kind, Kind::Started);
    EXPECT_EQ(booked().size(), 3);
    EXPECT_TRUE(prompts.records().empty());
    EXPECT_TRUE(type->sumaStravenek.isZero());
    EXPECT_EQ(type->varningSumVycetkaPohyb, Currency::fromInt(4500));
}

// Codes whose values together pass the money type's range would give sums stopped at its end: the start fails
// before anything is switched on or emptied, its first line naming the file (not the data folder, whose rights
// are not at fault), its second the sum.
TEST_F(ReceiptStartTest, AFileWhoseCodesPassTheRangeOfAmountsStartsNothing) {
    // Eleven digits, worth the first nine in millions of crowns: 600 000 000 000 000 Kč each.
    addType(QStringLiteral("Velka"), 11, 0, [](CStrav& t) {
        // The amount is digits 1 to 9 times 1 000 000. For 60000000001 that is 600 000 000 × 1 000
        // 000, so the file's two codes together come to 1 200 000 000 000 000 Kč. That is more
        // than the largest amount the message names, about 922 337 203 685 477 Kč.
        t.PozCastka = 1;
        t.DelkaCastka = 9;
        t.KoefCastka = 1000000;
    });
    // A code already in the receipt; after the refusal it must still be the only booked code and
    // the only line of the receipt text.
    const auto kept = std::make_shared<CPolozka>();
    kept->Kod = QStringLiteral("00000000101");
    kept->setTypS(state.gColStrav->Item(1));
    state.gColStrav->Item(1)->Polozky->Add(kept);
    host.setReceiptText(QStringLiteral("00000000101\r\n"));
    writeData(QStringLiteral("241208001_1.txt"), QStringLiteral("60000000001\r\n60000000002\r\n"));

    ReceiptStartInput append;
    append.mode = ReceiptStartMode::Append;
    append.chosenFile = QStringLiteral("241208001_1.txt");
    const auto outcome = start(append);
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(outcome.message,
              QStringLiteral("Do souboru „241208001_1.txt“ nelze pokračovat v příjmu: součet jeho kódů je příliš velký.\n"
                             "Kódy souboru %1 dávají součet větší než největší částka, kterou program umí sečíst "
                             "(922\u00A0337\u00A0203\u00A0685\u00A0477,58 Kč).")
                  .arg(TextFiles::toQString(dataFolder / "241208001_1.txt")));
    EXPECT_TRUE(host.calls().isEmpty());
    EXPECT_EQ(host.text(), QStringLiteral("00000000101\r\n"));
    EXPECT_EQ(booked(), QStringList{QStringLiteral("00000000101/0")});
}

TEST_F(ReceiptStartTest, TheFilesToAppendToAreDayFilesOnly) {
    writeData(QStringLiteral("241208001_1.txt"), QStringLiteral("12345\r\n"));
    // Both summaries are left out, whether or not a day file of the same name sits beside them. A
    // capitals-named file holding a code is listed, and the expected list also fixes the order.
    writeData(QStringLiteral("241208001_1.TXT"), QStringLiteral("241208001_1;00001;80,00\r\n")); // its summary
    writeData(QStringLiteral("241207002_1.TXT"), QStringLiteral("241207002_1;00002;80,00\r\n")); // a summary alone
    writeData(QStringLiteral("241206003_1.TXT"), QStringLiteral("12345\r\n")); // a day file named in capitals
    ReceiptStart receiptStart(state, prompts, clock, host);
    const auto view = receiptStart.load();
    ASSERT_TRUE(view.ok());
    EXPECT_EQ(view.value().files, (QStringList{QStringLiteral("241208001_1.txt"), QStringLiteral("241206003_1.TXT")}));
}

// A receipt appends only to a day file whose name tells its date, cash desk or SM and order; any other file is
// refused by name before the reader is switched on.
TEST_F(ReceiptStartTest, AppendingToAFileOfNoKnownNameStartsNothing) {
    // Barcode.txt is refused too: appending needs a name that tells a date, cash desk and order,
    // even though the barcode start writes to that file.
    for (const QString& name : {QStringLiteral("pokladna.txt"), QStringLiteral("Barcode.txt")}) {
        SCOPED_TRACE(name.toStdString());
        // A fresh host for each name, so that the empty call list and the empty file name belong
        // to this refusal alone.
        host = RecordingReceiptHost();
        writeData(name, QStringLiteral("123\r\n"));
        ReceiptStartInput in;
        in.mode = ReceiptStartMode::Append;
        in.chosenFile = name;
        const auto outcome = start(in);
        EXPECT_EQ(outcome.kind, Kind::Refused);
        EXPECT_TRUE(outcome.message.contains(QStringLiteral("„%1“").arg(name))) << outcome.message.toStdString();
        EXPECT_TRUE(host.calls().isEmpty());
        EXPECT_TRUE(host.fileName().isEmpty());
    }
}

// A switch-on command that does not reach the reader leaves the receipt started (codes can be typed) and
// tells the operator, naming the port and the reason; both starts alike.
TEST_F(ReceiptStartTest, AReaderThatIsNotSwitchedOnIsToldAndTheReceiptRuns) {
    // The language file supplies the texts of this start.
    writeLanguageFile(QStringLiteral("[frmPrijemSec]\nByloPridano=\"Přidáno \"\nStravenek=\" stravenek\"\n"));
    const QString reason = QStringLiteral("Zápis na port se nedokončil.");
    for (const bool sm : {false, true}) {
        SCOPED_TRACE(sm ? "statement start" : "cash-desk start");
        // The host and prompts are reset for each start, so that exactly one exclamation prompt is
        // counted for each.
        host = RecordingReceiptHost();
        prompts = ScriptedPrompts();
        // The switch-on command fails on port 4, which the host maps to device /dev/pts/9. The
        // message must name COM4, the device and the environment variable that maps them, then the
        // reason.
        host.setReaderSwitchFailure(RecordingReceiptHost::PortFailure{4, QStringLiteral("/dev/pts/9"), Error{0, reason}});
        bool started = false;
        if (sm) {
            state.gDelkaSM = 3;
            SmReceiptInput in;
            in.soubor = QStringLiteral("241209");
            in.sm = QStringLiteral("123");
            in.operator_ = QStringLiteral("AB");
            in.poradi = QStringLiteral("1");
            started = SmReceiptStart(state, prompts, clock, host).start(in).kind == SmReceiptStart::Outcome::Kind::Started;
        } else {
            started = start(newFile("007", "1")).kind == Kind::Started;
        }
        // The receipt still starts: receiving is on and a file name is set, while the reader stays
        // off, so codes can only be typed.
        ASSERT_TRUE(started);
        EXPECT_TRUE(host.receiving());
        EXPECT_FALSE(host.readerOn());
        EXPECT_FALSE(host.fileName().isEmpty());
        ASSERT_EQ(prompts.records().size(), 1u);
        EXPECT_EQ(prompts.records()[0].icon, Prompts::Icon::Exclamation);
        EXPECT_EQ(prompts.records()[0].text,
                  QStringLiteral("Čtečka nebyla zapnuta, příkaz nešel na port COM4 (odpovídá mu zařízení /dev/pts/9 "
                                 "(podle proměnné prostředí TRV7300_COM4)): ") +
                      reason + QStringLiteral("\nPříjem běží, kódy lze zadávat ručně."));
    }
}
