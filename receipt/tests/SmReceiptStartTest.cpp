/*
 * Tests SmReceiptStart, the step that checks a receipt's entries, builds or picks the day file and
 * either refuses, fails or starts the receipt on a recording host. Each test sets customer
 * switches on state.sw, writes files into the fixture's data folder and runs start with an input
 * made by newFile or append. It then checks the Outcome's kind, message and icon, the host's calls
 * and started receipt, the files left on disk and the codes booked. The expected messages are
 * built from the language texts written in SetUp. Tests that loop over cases renew host and
 * prompts, since both keep recording across starts.
 */
#include "receipt/SmReceiptStart.h"

#include "core/Booking.h"
#include "core/DayFileName.h"
#include "platform/Conventions.h"
#include "receipt/ReceiptStartSteps.h"
#include "receipt/tests/ReceiptFixture.h"

using namespace trv;
using Kind = SmReceiptStart::Outcome::Kind;
using Mode = SmReceiptInput::Mode;

namespace {

// The first two host calls of a started receipt, in this order: the reader is switched on and
// receiving is turned on. A refused start makes neither call.
const QStringList kReaderOn{QStringLiteral("PrepniSkener(True)"), QStringLiteral("NastavPrijem(True)")};

// Fixture with a language file and two voucher types, whose names begin Alfa and Beta. The SM
// length is 3, so "12" and "1234" are refused and "123" passes.
class SmReceiptStartTest : public test::ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        // The texts the expected messages are built from. Quoted values keep their edge spaces, so
        // CisSMMusiObsahovat, then the SM length 3, then CislicDleNast gives "SM má mít 3 číslic".
        writeLanguageFile(QStringLiteral(
            "[frmPrijemSec]\nDatumFormat=Datum RRMMDD\nCisSMMusiObsahovat=\"SM má mít \"\nCislicDleNast=\" číslic\"\n"
            "CisSMNeniPlatne=SM neplatné\nMusZadatOper=Zadejte operátora\nZvysPoradi=\" už je, zvyšte pořadí\"\n"
            "ZadejDepo=Depo?\nZadejIdObalky=Obálka?\nZadejIdFakt=Faktura?\nSoubor=\"Soubor \"\n"
            "NeobsDatOdv=\" bez data odvodu\"\nNeobsTvarNazvu=\" má neznámý tvar\"\nByloPridano=\"Přidáno \"\n"
            "Stravenek=\" stravenek\"\nSoubBalZalozen=Balíky existují\nNeexCestaKDatum=\"Chyba startu. \"\n"
            "TRVTrid=Třídění\nTRVZpracStrav=Zpracování\n[frmHlavni]\nPokusNeexPort=Port nejde otevřít\n"));
        // Alfa: six digits, worth its first three; Beta: eight digits, worth its first two. Their package
        // thresholds are the definition file's defaults.
        addType(QStringLiteral("Alfa stravenky"), 6, 0, [](CStrav& t) {
            t.PozCastka = 1;
            t.DelkaCastka = 3;
            t.KoefCastka = 1;
            defaultThresholds(t);
        });
        addType(QStringLiteral("Beta šeky"), 8, 0, [](CStrav& t) {
            t.PozCastka = 1;
            t.DelkaCastka = 2;
            t.KoefCastka = 1;
            defaultThresholds(t);
        });
        state.gDelkaSM = 3;
    }

    // Package thresholds: a warning at 450 000 and a maximum of 500 000.
    static void defaultThresholds(CStrav& t) {
        t.VarningVycetkaSum = Currency::fromInt(450000);
        t.MaxVycetkaSum = Currency::fromInt(500000);
        // The moving warning starts at the first threshold. The package-warning test below shows
        // it moving up after each warning.
        t.varningSumVycetkaPohyb = t.VarningVycetkaSum;
    }

    // A new SmReceiptStart is built for every call, so only the fixture's state, prompts, clock
    // and host carry from one start to the next.
    SmReceiptStart::Outcome start(const SmReceiptInput& input) {
        SmReceiptStart start(state, prompts, clock, host);
        return start.start(input);
    }

    // With no switches set, the defaults give the name 241209_123_AB_1.txt. Package 12 and week 3
    // join the name only under gFBalikyTyden. dtDek 2024-11-30 is the hand-over date that
    // gDatumOdvodu shows after a start.
    static SmReceiptInput newFile(const char* sm = "123", const char* op = "AB", const char* poradi = "1") {
        SmReceiptInput in;
        in.mode = Mode::NewFile;
        in.soubor = QStringLiteral("241209");
        in.sm = QString::fromUtf8(sm);
        in.operator_ = QString::fromUtf8(op);
        in.poradi = QString::fromUtf8(poradi);
        in.balik = QStringLiteral("12");
        in.tyden = QStringLiteral("3");
        in.dtDek = QDate(2024, 11, 30);
        in.typSeku = QStringLiteral("Stravenky");
        return in;
    }

    // The same entries in Append mode on an existing file. The append tests show that the SM,
    // operator and receipt date then come from the chosen file's name, not from these entries.
    static SmReceiptInput append(const QString& file) {
        SmReceiptInput in = newFile();
        in.mode = Mode::Append;
        in.chosenFile = file;
        return in;
    }

    // Sorted, so that comparisons do not depend on the order in which the folder is listed.
    QStringList dataFiles() const {
        QStringList names;
        for (const auto& e : std::filesystem::directory_iterator(dataFolder))
            names.append(TextFiles::toQString(e.path().filename()));
        names.sort();
        return names;
    }
};

} // namespace

TEST_F(SmReceiptStartTest, TheNameFollowsTheCustomerSwitchesAndParsesBackToItsParts) {
    struct Case {
        bool balikyTyden, datumOdvodu, zakaznik;
        const char* soubor;
        const char* name;
    };
    // Package/week appends "_12_3" (package, week). The hand-over switch inserts "-241130" from
    // dtDek after the date and wins over package/week in the fourth case. Customer mode lets an
    // eight-digit date through.
    const std::vector<Case> cases{
        {false, false, false, "141215", "141215_123_AB_1.txt"},
        {true, false, false, "141215", "141215_123_AB_1_12_3.txt"},
        {false, true, false, "141215", "141215-241130_123_AB_1.txt"},
        {true, true, false, "141215", "141215-241130_123_AB_1.txt"},
        {false, false, true, "20141215", "20141215_123_AB_1.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state.sw.gFBalikyTyden = c.balikyTyden;
        state.sw.gFDatumOdvodu = c.datumOdvodu;
        state.sw.gFZakaznik = c.zakaznik;
        SmReceiptInput in = newFile();
        in.soubor = QString::fromLatin1(c.soubor);
        const auto name = SmReceiptStart(state, prompts, clock, host).fileName(in);
        ASSERT_TRUE(name.ok()) << name.message().toStdString();
        EXPECT_EQ(name.value(), QString::fromLatin1(c.name));
        // Whichever switches are set, the name must parse back to the date, SM and operator it was
        // built from.
        const auto parts = DayFileName::parse(name.value());
        ASSERT_TRUE(parts);
        EXPECT_EQ(parts->datum, QString::fromLatin1(c.soubor));
        EXPECT_EQ(parts->sm, QStringLiteral("123"));
        EXPECT_EQ(parts->operator_, QStringLiteral("AB"));
    }
}

TEST_F(SmReceiptStartTest, TheHandOverDateIsTheFifteenthOrTheLastDayOfThePreviousMonth) {
    struct Case {
        QDate today, expected;
        bool switch34;
    };
    // After the 15th the result is the 15th of the same month. On or before the 15th it is the
    // last day of the previous month, going back a year in January. With switch34 the day is
    // returned unchanged.
    const std::vector<Case> cases{
        {QDate(2015, 3, 16), QDate(2015, 3, 15), false},
        {QDate(2015, 3, 15), QDate(2015, 2, 28), false},
        {QDate(2015, 5, 10), QDate(2015, 4, 30), false},
        {QDate(2015, 8, 10), QDate(2015, 7, 31), false},
        {QDate(2015, 1, 5), QDate(2014, 12, 31), false},
        // In a leap year February has 29 days.
        {QDate(2016, 3, 10), QDate(2016, 2, 29), false},
        {QDate(2016, 3, 10), QDate(2016, 3, 10), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.today.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(SmReceiptStart::VypocitejPerioduDelvity(c.today, c.switch34), c.expected);
    }
}

TEST_F(SmReceiptStartTest, ARefusedEntryStartsNothingAndCreatesNothing) {
    struct Case {
        const char* what;
        std::function<void(AppState&, SmReceiptInput&)> set;
        const char* message;
        Prompts::Icon icon;
    };
    const auto crit = Prompts::Icon::Critical;
    const std::vector<Case> cases{
        {"date", [](AppState&, SmReceiptInput& in) { in.soubor = QStringLiteral("241332"); }, "Datum RRMMDD", crit},
        {"SM length", [](AppState&, SmReceiptInput& in) { in.sm = QStringLiteral("12"); }, "SM má mít 3 číslic", crit},
        {"SM length in customer mode",
         [](AppState& s, SmReceiptInput& in) {
             s.sw.gFZakaznik = true;
             in.soubor = QStringLiteral("free");
             in.sm = QStringLiteral("1234");
         },
         "SM má mít 3 číslic", crit},
        {"SM inside an entry",
         [](AppState& s, SmReceiptInput& in) {
             s.sw.gFSeznamSM = true;
             s.gSeznamSM = QStringLiteral("1234, 456,");
             in.sm = QStringLiteral("123");
         },
         "SM neplatné", crit},
        {"no SM list",
         [](AppState& s, SmReceiptInput&) {
             s.sw.gFSeznamSM = true;
             s.gSeznamSM = QStringLiteral("X");
         },
         "SM neplatné", crit},
        {"operator", [](AppState&, SmReceiptInput& in) { in.operator_.clear(); }, "Zadejte operátora", crit},
        {"operator with an underscore", [](AppState&, SmReceiptInput& in) { in.operator_ = QStringLiteral("A_B"); },
         "Operátor „A_B“ nesmí obsahovat znak „_“.", crit},
        {"empty order", [](AppState&, SmReceiptInput& in) { in.poradi.clear(); }, "Pořadí nesmí být prázdné.", crit},
        // Named as it is on disk.
        {"existing name", [](AppState&, SmReceiptInput&) {}, "Soubor 241209_123_AB_1.TXT už je, zvyšte pořadí", crit},
        {"depot",
         [](AppState& s, SmReceiptInput& in) {
             s.sw.gFDepo = true;
             in.identObalky = QStringLiteral("O1");
         },
         "Depo?", Prompts::Icon::None},
        {"envelope",
         [](AppState& s, SmReceiptInput& in) {
             s.sw.gFDepo = true;
             in.depo = QStringLiteral("100");
         },
         "Obálka?", Prompts::Icon::None},
        {"invoice id for Barcode.txt",
         [](AppState& s, SmReceiptInput& in) {
             s.sw.gFDepo = true;
             in.mode = Mode::Barcode;
             in.depo = QStringLiteral("100");
             in.identObalky = QStringLiteral("O1");
             in.sm.clear();
         },
         "Faktura?", Prompts::Icon::None},
    };
    // A file the built name collides with. Only the existing-name case keeps order 1 and meets it.
    writeData(QStringLiteral("241209_123_AB_1.TXT"), QStringLiteral("500123\r\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Switches are reset for each case, so one case's switches do not reach the next.
        // gSeznamSM is left as it is and matters only when gFSeznamSM is set.
        state.sw = CustomerSwitches();
        SmReceiptInput in = newFile();
        // Every other case moves to order 2, so the existing file cannot refuse it first. The
        // empty-order case clears the order afterwards in its own set.
        if (QLatin1String(c.what) != QLatin1String("existing name"))
            in.poradi = in.poradi.isEmpty() ? in.poradi : QStringLiteral("2");
        c.set(state, in);
        const auto outcome = start(in);
        EXPECT_EQ(outcome.kind, Kind::Refused);
        EXPECT_EQ(outcome.message, QString::fromUtf8(c.message));
        EXPECT_EQ(outcome.icon, c.icon);
        // Only the existing-name refusal asks for the focus on the order field.
        EXPECT_EQ(outcome.focusPoradi, QLatin1String(c.what) == QLatin1String("existing name"));
    }
    // Across every refused case, the reader was never switched on and only the pre-written file is
    // left.
    EXPECT_TRUE(host.calls().isEmpty());
    EXPECT_EQ(dataFiles(), QStringList{QStringLiteral("241209_123_AB_1.TXT")});
}

TEST_F(SmReceiptStartTest, WholeEntriesOfTheSmListPass) {
    state.sw.gFSeznamSM = true;
    // Entries are split by commas and by spaces. "12A" passes against "12a", so a match ignores
    // letter case.
    state.gSeznamSM = QStringLiteral("12a, 456 789");
    for (const char* sm : {"12A", "456", "789"}) {
        SCOPED_TRACE(sm);
        const auto outcome = start(newFile(sm));
        EXPECT_EQ(outcome.kind, Kind::Started) << outcome.message.toStdString();
    }
}

TEST_F(SmReceiptStartTest, RoadANewBarcodeFileRoadBANewDayFile) {
    // Barcode mode always uses the fixed name Barcode.txt. Its old contents are emptied at the
    // start, as the next check shows.
    writeData(QStringLiteral("Barcode.txt"), QStringLiteral("old\r\n"));
    SmReceiptInput barcode = newFile();
    barcode.mode = Mode::Barcode;
    ASSERT_EQ(start(barcode).kind, Kind::Started);
    EXPECT_EQ(readData(QStringLiteral("Barcode.txt")), QString());
    EXPECT_EQ(host.fileName(), QStringLiteral("Barcode.txt"));
    EXPECT_EQ(host.calls().mid(0, 2), kReaderOn);
    EXPECT_EQ(host.startedReceipt().gDatumOdvodu, QDate(2024, 11, 30));

    // Package/week adds the package 12 and week 3 to the name, and the operator may hold letters
    // outside ASCII.
    state.sw.gFBalikyTyden = true;
    const auto outcome = start(newFile("007", "Novák", "2"));
    ASSERT_EQ(outcome.kind, Kind::Started) << outcome.message.toStdString();
    EXPECT_EQ(readData(QStringLiteral("241209_007_Novák_2_12_3.txt")), QString());
    EXPECT_EQ(host.fileName(), QStringLiteral("241209_007_Novák_2_12_3.txt"));
    EXPECT_EQ(host.folder(), dataFolder);
    EXPECT_TRUE(host.receiving());
    EXPECT_EQ(host.startedReceipt().gSM, QStringLiteral("007"));
    EXPECT_EQ(host.startedReceipt().gOperator, QStringLiteral("Novák"));
    EXPECT_EQ(host.startedReceipt().gDatumPrijmu, QStringLiteral("241209"));
    EXPECT_EQ(host.startedReceipt().gDatumOdvodu, QDate(2024, 11, 30));
    EXPECT_EQ(state.gDatumSouboru, QStringLiteral("241209"));
    // A new file gives the opposite of the append road: the file may be deleted, and it is marked
    // as newly created.
    EXPECT_FALSE(host.startedReceipt().gNemazatSoubor);
    EXPECT_TRUE(host.startedReceipt().vytvorenNovy);
}

TEST_F(SmReceiptStartTest, APortThatDoesNotOpenLeavesNoNewFile) {
    host.setPortOpens(false);
    // The port fails after the entries pass, and the day file is not left on disk.
    const auto outcome = start(newFile());
    EXPECT_EQ(outcome.kind, Kind::Failed);
    // The prefix comes from NeexCestaKDatum and the description from [frmHlavni] PokusNeexPort.
    EXPECT_EQ(outcome.message, QStringLiteral("Chyba startu. Err: 60003, Descr.: Port nejde otevřít"));
    EXPECT_TRUE(dataFiles().isEmpty());
    EXPECT_TRUE(host.fileName().isEmpty());
}

// What failed is named: the port with its device and the system's reason, or the data folder; an error without
// a number shows none.
TEST_F(SmReceiptStartTest, AFailedStartNamesThePortOrTheDataFolder) {
    host.setPortOpens(false);
    // A failure that carries the COM number, the device behind it and the system's reason.
    host.setPortFailure(RecordingReceiptHost::PortFailure{
        3, QStringLiteral("/dev/pts/7"),
        Error{0, QStringLiteral("Sériový port COM3 (/dev/pts/7) nelze otevřít: chybí oprávnění.")}});
    auto outcome = start(newFile());
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(outcome.message,
              QStringLiteral("Chyba startu. Err: 60003, Descr.: Port čtečky COM3 nelze otevřít: odpovídá mu zařízení "
                             "/dev/pts/7 (podle proměnné prostředí TRV7300_COM3). Sériový port COM3 (/dev/pts/7) nelze "
                             "otevřít: chybí oprávnění."));

    host.setPortOpens(true);
    // With the port working, a missing data folder fails with 60001 and its path.
    std::filesystem::remove_all(dataFolder);
    outcome = start(newFile());
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_EQ(outcome.message, QStringLiteral("Chyba startu. Err: 60001, Descr.: Neexistující cesta k datům: %1")
                                   .arg(TextFiles::toQString(dataFolder)));

    // Barcode.txt that the folder holds as a folder of its own cannot be emptied.
    std::filesystem::create_directories(dataFolder / "Barcode.txt" / "x");
    SmReceiptInput barcode = newFile();
    barcode.mode = Mode::Barcode;
    outcome = start(barcode);
    EXPECT_EQ(outcome.kind, Kind::Failed);
    // The emptying failure has no error number, so the message has no "Err:" part.
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("Chyba startu. Descr.: "))) << outcome.message.toStdString();
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("Barcode.txt"))) << outcome.message.toStdString();
    // The reader is not left receiving after a failed start.
    EXPECT_FALSE(host.receiving());
}

TEST_F(SmReceiptStartTest, RoadCAppendReadsTheNameByItsForm) {
    struct Case {
        const char* name;
        bool switch34;
        const char* sm; // nullptr: refused before the reader is switched on
        const char* op;
        const char* datum;
    };
    // The name forms read. Plain. A two-digit order. A five-digit SM with a package/week suffix,
    // so the SM length of 3 applies only to typed entries. A hand-over part under switch34. An
    // eight-digit date with a four-digit SM. The last two are refused: no hand-over part while
    // switch34 is on, and a name of no known form.
    const std::vector<Case> cases{
        {"141215_123_AB_1.txt", false, "123", "AB", "141215"},
        {"141215_123_Novák_12.txt", false, "123", "Novák", "141215"},
        {"141215_12345_AB_1_21_3.txt", false, "12345", "AB", "141215"},
        {"141215-141130_123_XY_1.txt", true, "123", "XY", "141215"},
        {"20141215_0815_AB_1.txt", false, "0815", "AB", "20141215"},
        {"141215_123_AB_1.txt", true, nullptr, nullptr, nullptr},
        {"Barcode.txt", false, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host and prompts for each case, so calls and records belong to that case alone.
        host = RecordingReceiptHost();
        prompts = ScriptedPrompts();
        state.sw.gFDatumOdvodu = c.switch34;
        const QString name = QString::fromUtf8(c.name);
        // Four lines, one of them empty and one repeating the first code.
        writeData(name, QStringLiteral("500123\r\n\r\n50012345\r\n500123\r\n"));
        const auto outcome = start(append(name));
        if (c.sm == nullptr) {
            EXPECT_EQ(outcome.kind, Kind::Refused);
            EXPECT_EQ(outcome.message,
                      QStringLiteral("Soubor ") + name +
                          (c.switch34 ? QStringLiteral(" bez data odvodu") : QStringLiteral(" má neznámý tvar")));
            EXPECT_TRUE(host.calls().isEmpty());
            EXPECT_FALSE(host.started());
            continue;
        }
        ASSERT_EQ(outcome.kind, Kind::Started) << outcome.message.toStdString();
        EXPECT_EQ(host.calls().mid(0, 2), kReaderOn);
        EXPECT_EQ(host.startedReceipt().gSM, QString::fromUtf8(c.sm));
        EXPECT_EQ(host.startedReceipt().gOperator, QString::fromUtf8(c.op));
        EXPECT_EQ(host.startedReceipt().gDatumPrijmu, QString::fromUtf8(c.datum));
        // The hand-over date still comes from the input's dtDek, not from the "-141130" in the
        // fourth name.
        EXPECT_EQ(host.startedReceipt().gDatumOdvodu, QDate(2024, 11, 30));
        EXPECT_TRUE(host.startedReceipt().gNemazatSoubor);
        EXPECT_FALSE(host.startedReceipt().vytvorenNovy);
        // Empty lines are skipped; a repeated code is booked again and counted.
        EXPECT_EQ(booked(),
                  (QStringList{QStringLiteral("500123/1"), QStringLiteral("500123/1"), QStringLiteral("50012345/1")}));
        // Three stravenek: the three lines that are not empty.
        EXPECT_EQ(prompts.records().back().text, QStringLiteral("Přidáno 3 stravenek"));
        EXPECT_EQ(prompts.records().back().icon, Prompts::Icon::Information);
        // The box keeps the file's codes: it is what the file becomes when the program closes.
        EXPECT_EQ(host.text(), QStringLiteral("500123\r\n50012345\r\n500123\r\n"));
        EXPECT_EQ(host.fileName(), name);
    }
}

TEST_F(SmReceiptStartTest, RoadsDAndFNumberThePackagesAfterThoseInTheFile) {
    state.sw.gFBalicky = true;
    struct Case {
        const char* what;
        const char* text; // nullptr: no such file
        qint64 cislo;
        qint64 vse;
    };
    // Alfa counts its first three digits and Beta its first two. In "two packages", 500 + 250 in
    // #1 and 50 in #2 make 800, and the next number is 3. When the file ends in an empty header
    // #3, 500 + 250 make 750 and the next number is 4. With no file or an empty one, the next
    // number is 1 and the sum is 0.
    const std::vector<Case> cases{
        {"no file", nullptr, 1, 0},
        {"two packages", "#1\r\n500123\r\n250000\r\n#2\r\n50012345\r\n", 3, 800},
        {"ending in the empty header of the end of packaging", "#1\r\n500123\r\n#2\r\n250000\r\n#3\r\n", 4, 750},
        {"empty file", "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        host = RecordingReceiptHost();
        prompts = ScriptedPrompts();
        // A different file name for each case, so no case reads another case's file.
        const QString name = QStringLiteral("balik%1").arg(c.cislo);
        if (c.text)
            writeData(name + QStringLiteral(".bal"), QString::fromLatin1(c.text));
        // The stored next number 7 is overridden by the number the file gives.
        setConfig(QStringLiteral("Balickovani"), QStringLiteral("DalsiCisloBaliku"), QStringLiteral("7"));
        SmReceiptInput in = newFile();
        in.soubor = name;
        ASSERT_EQ(start(in).kind, Kind::Started);
        EXPECT_EQ(host.calls().mid(0, 2), kReaderOn);
        // With gFBalicky the day file takes the .bal extension.
        EXPECT_EQ(host.fileName(), name + QStringLiteral(".bal"));
        EXPECT_EQ(host.startedReceipt().balik.gCisloBaliku, c.cislo);
        EXPECT_EQ(host.startedReceipt().balik.gSumaUlozenych, Currency::fromInt(c.vse));
        // Stored at once: the main window's load reads the stored number after its first receipt start.
        EXPECT_EQ(state.config.CtiKonfig(QStringLiteral("Balickovani"), QStringLiteral("DalsiCisloBaliku"), {}),
                  QString::number(c.cislo));
        if (c.text)
            EXPECT_EQ(prompts.texts(), QStringList{QStringLiteral("Balíky existují")});
        else
            EXPECT_FALSE(TextFiles::exists(dataFolder / (name + QStringLiteral(".bal")).toStdU16String()));

        if (!c.text)
            continue;
        // Appending to the same file continues after its last package, and says what it holds.
        host = RecordingReceiptHost();
        prompts = ScriptedPrompts();
        setConfig(QStringLiteral("Balickovani"), QStringLiteral("DalsiCisloBaliku"), QStringLiteral("7"));
        ASSERT_EQ(start(append(name + QStringLiteral(".bal"))).kind, Kind::Started);
        EXPECT_EQ(host.startedReceipt().balik.gCisloBaliku, c.cislo);
        EXPECT_EQ(state.config.CtiKonfig(QStringLiteral("Balickovani"), QStringLiteral("DalsiCisloBaliku"), {}),
                  QString::number(c.cislo));
        EXPECT_EQ(host.startedReceipt().balik.gSumaUlozenych, Currency::fromInt(c.vse));
        // The append reports cislo - 1 packages and the stored sum, e.g. 3 packages worth 750,00
        // Kč for the empty-header case.
        EXPECT_EQ(
            prompts.texts(),
            QStringList{
                QStringLiteral("Bylo načteno %1 balíčků v celkové hodnotě %2,00 Kč").arg(c.cislo - 1).arg(c.vse)});
    }
}

TEST_F(SmReceiptStartTest, APackageFileWithAnUnknownCodeStartsNothing) {
    state.sw.gFBalicky = true;
    // "12" matches no voucher type's length. The failure quotes it and the reader stays off.
    writeData(QStringLiteral("b.bal"), QStringLiteral("#1\r\n12\r\n"));
    SmReceiptInput in = newFile();
    in.soubor = QStringLiteral("b");
    const auto outcome = start(in);
    EXPECT_EQ(outcome.kind, Kind::Failed);
    EXPECT_TRUE(outcome.message.contains(QStringLiteral("„12“"))) << outcome.message.toStdString();
    EXPECT_TRUE(host.calls().isEmpty());
}

// A day file or a package file whose codes together pass the money type's range starts nothing: the message
// names the file.
TEST_F(SmReceiptStartTest, AnAppendedFileWhoseCodesPassTheRangeOfAmountsStartsNothing) {
    // Eleven digits, worth the first nine in millions of crowns: 600 000 000 000 000 Kč each.
    addType(QStringLiteral("Velka"), 11, 0, [](CStrav& t) {
        t.PozCastka = 1;
        t.DelkaCastka = 9;
        t.KoefCastka = 1000000;
    });
    struct Case {
        const char* file;
        bool packages;
        const char* text;
    };
    // Each code on its own, 600 000 000 000 000 Kč, fits within 922 337 203 685 477,58 Kč. Two
    // codes make 1 200 000 000 000 000 Kč, which does not.
    const std::vector<Case> cases{{"141215_123_AB_1.txt", false, "60000000001\r\n\r\n60000000002\r\n"},
                                  {"b.bal", true, "#1\r\n60000000001\r\n#2\r\n60000000002\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        host = RecordingReceiptHost();
        state.sw.gFBalicky = c.packages;
        const QString name = QString::fromUtf8(c.file);
        writeData(name, QString::fromUtf8(c.text));
        const auto outcome = start(append(name));
        EXPECT_EQ(outcome.kind, Kind::Failed);
        EXPECT_TRUE(outcome.message.endsWith(
            QStringLiteral("Kódy souboru %1 dávají součet větší než největší částka, kterou program umí sečíst "
                           "(922\u00A0337\u00A0203\u00A0685\u00A0477,58 Kč).")
                .arg(TextFiles::toQString(dataFolder / name.toStdU16String()))))
            << outcome.message.toStdString();
        // A day file is told as the cash-desk start tells it: the file first, not the start or its folder.
        if (!c.packages) {
            EXPECT_EQ(outcome.message,
                      ReceiptStartSteps::outOfRangeText(name, Error{0, Booking::souborMimoRozsahText(
                                                                             dataFolder / name.toStdU16String())}));
        }
        // The failure comes before the reader is switched on and before any code is booked.
        EXPECT_TRUE(host.calls().isEmpty());
        EXPECT_TRUE(booked().isEmpty());
    }
}

TEST_F(SmReceiptStartTest, SortingModeStartsTheReaderWithoutAFile) {
    SmReceiptInput in = newFile("", "", "");
    in.sorting = true;
    // Without switch 33 the box means nothing: the entries are checked.
    EXPECT_EQ(start(in).kind, Kind::Refused);
    EXPECT_FALSE(host.started());

    // With switch 33, sorting mode starts the reader with no file and no file on disk.
    state.sw.gF33 = true;
    ASSERT_EQ(start(in).kind, Kind::Started);
    EXPECT_EQ(host.calls().mid(0, 2), kReaderOn);
    EXPECT_TRUE(host.startedReceipt().gTrideni());
    EXPECT_TRUE(host.fileName().isEmpty());
    EXPECT_TRUE(dataFiles().isEmpty());

    // Leaving sorting mode sets the caption to the TRVZpracStrav text.
    SmReceiptStart(state, prompts, clock, host).sortingMode(false);
    EXPECT_EQ(host.caption(), QStringLiteral("Zpracování"));
}

TEST_F(SmReceiptStartTest, TheSetUpProposesTheFirstFreeSmAndTheStoredPackages) {
    // Files 001 and 002 are dated 241209, 003 only 241208. The proposal 003 is the first SM not
    // yet used on 241209.
    writeData(QStringLiteral("241209_001_1_1.txt"), QString());
    writeData(QStringLiteral("241209_002_1_1.txt"), QString());
    writeData(QStringLiteral("241208_003_1_1.txt"), QString());
    state.sw.gF17 = true;
    SmReceiptStart setUp(state, prompts, clock, host);
    auto view = setUp.load();
    ASSERT_TRUE(view.ok()) << view.message().toStdString();
    EXPECT_EQ(view.value().sm, QStringLiteral("003"));
    EXPECT_EQ(view.value().operator_, QStringLiteral("1"));
    EXPECT_EQ(view.value().files.front(), QStringLiteral("241209_002_1_1.txt"));

    // Package/week mode with nothing stored: one package 1 per voucher type, week 1, numbering from today.
    state.sw = CustomerSwitches();
    state.sw.gFVycetky = true;
    state.sw.gFBalikyTyden = true;
    // Stores the type definitions the load reads back.
    ASSERT_TRUE(state.gColStrav->UlozINI().ok());
    view = setUp.load();
    ASSERT_TRUE(view.ok()) << view.message().toStdString();
    // "11" is a package 1 for each of the two voucher types.
    EXPECT_EQ(view.value().balik, QStringLiteral("11"));
    EXPECT_EQ(view.value().tyden, QStringLiteral("1"));
    // The package types are the first word of each type's name.
    EXPECT_EQ(view.value().typyBaliku, (QStringList{QStringLiteral("Alfa"), QStringLiteral("Beta")}));
    EXPECT_EQ(state.gMaxVycetkaDatumBaliku1, QStringLiteral("241209"));
    ASSERT_TRUE(state.gColStravBalik);
    EXPECT_EQ(state.gColStravBalik->count(), 2);

    // [Data] SM is read whole, however long.
    const QString longList = QString(2000, u'9') + QStringLiteral(",123");
    setConfig(QStringLiteral("Data"), QStringLiteral("SM"), longList);
    ASSERT_TRUE(setUp.load().ok());
    EXPECT_EQ(state.gSeznamSM, longList);
}

// A stored code whose value table lacks its part was taken when it was read: it stays booked, so the save
// writes it back. A line of no known type is told once. The count tells every line handed to the booking that is
// not empty, also one of no known type and one of blanks. In package/week mode every stored code counts in its
// type's running package value.
TEST_F(SmReceiptStartTest, RoadCKeepsStoredCodesTheValueTableLacksAndCountsThemInThePackage) {
    writeLanguageFile(QStringLiteral("[frmPrijemSec]\nSoubor=\"Soubor \"\nNeobsTvarNazvu=\" má neznámý tvar\"\n"
                                     "ByloPridano=\"Přidáno \"\nStravenek=\" stravenek\"\n"
                                     "[CColStrav]\nStravCislo=\"Stravenka číslo \"\nNebylaRozp=\" nebyla rozpoznána.\"\n"));
    addType(QStringLiteral("Gama tabulka"), 5, 0, [](CStrav& t) {
        t.PozCastka = 1;
        t.DelkaCastka = 2;
        t.KoefCastka = 1;
        t.TabulkaHodnot = QStringLiteral("gama.ini");
        t.TabulkaHodnotDict = std::make_shared<ValueTable>();
    });
    state.sw.gFBalikyTyden = true;
    const QString name = QStringLiteral("141215_123_AB_1.txt");
    // Alfa 500 and 200, a five-digit Gama code, 777 of no known type and a line of blanks. That is
    // five lines that are not empty, hence "Přidáno 5 stravenek".
    writeData(name, QStringLiteral("500123\r\n12345\r\n777\r\n   \r\n200456\r\n"));
    ASSERT_EQ(start(append(name)).kind, Kind::Started);

    // The Gama code is kept though its value table is empty, and 777 is not booked.
    EXPECT_EQ(booked(), (QStringList{QStringLiteral("500123/1"), QStringLiteral("200456/1"),
                                     QStringLiteral("12345/1")}));
    EXPECT_EQ(host.nullReader().stops(), 1);
    ASSERT_EQ(prompts.records().size(), 2u);
    EXPECT_EQ(prompts.records()[0].text, QStringLiteral("Stravenka číslo 777 nebyla rozpoznána. Soubor: ") +
                                             TextFiles::toQString(dataFolder / name.toStdU16String()));
    EXPECT_EQ(prompts.records()[1].text, QStringLiteral("Přidáno 5 stravenek"));
    // The first type's running package value is 500 + 200 = 700.
    EXPECT_EQ(state.gColStrav->Item(1)->sumaStravenek, Currency::fromUnits(700 * 10000));
    // The box, and with it the saved file, keeps every line.
    EXPECT_EQ(host.text(), QStringLiteral("500123\r\n12345\r\n777\r\n   \r\n200456\r\n"));
}

// Package/week mode: the append warns while it books the stored codes, at each threshold they pass. Codes read
// live then go to the receipt without the package value and to the package collection with it, as the code
// processor books them: the package collection warns at its own thresholds.
TEST_F(SmReceiptStartTest, RoadCWarnsOfThePackageValueAtEachThresholdThePackagePasses) {
    writeLanguageFile(QStringLiteral("[frmPrijemSec]\nByloPridano=\"Přidáno \"\nStravenek=\" stravenek\"\n"));
    // Warned past 4 500, then at every further 100.
    const auto type = addType(QStringLiteral("PRVNI"), 7, 0, [](CStrav& t) {
        t.PozCastka = 1;
        t.DelkaCastka = 7;
        t.KoefCastka = 1;
        t.VarningVycetkaSum = Currency::fromInt(4500);
        t.MaxVycetkaSum = Currency::fromInt(5000);
        t.varningSumVycetkaPohyb = t.VarningVycetkaSum;
    });
    state.sw.gFBalikyTyden = true;
    const QString name = QStringLiteral("141215_123_AB_1.txt");
    // Sums 4 000, 4 600 (past 4 500), 4 650 (past 4 600), 4 670, 4 680.
    writeData(name, QStringLiteral("0004000\r\n0000600\r\n0000050\r\nNOREAD\r\n0000020\r\n0000010\r\n"));
    ASSERT_EQ(start(append(name)).kind, Kind::Started);

    // The expected warning text for a package sum.
    const auto warning = [](qint64 sum) {
        return QStringLiteral("Společnost PRVNI má v balíku načteno za ") + formatCurrency(Currency::fromInt(sum)) +
               QStringLiteral(". Mělo by se u této společnosti zvýšit číslo balíku. ");
    };
    ASSERT_EQ(prompts.records().size(), 3u);
    EXPECT_EQ(prompts.records()[0].text, warning(4600));
    EXPECT_EQ(prompts.records()[0].icon, Prompts::Icon::Exclamation);
    EXPECT_EQ(prompts.records()[1].text, warning(4650));
    // Six stravenek, counting the NOREAD line.
    EXPECT_EQ(prompts.records()[2].text, QStringLiteral("Přidáno 6 stravenek"));
    // The receipt's running value after the file: 4 000 + 600 + 50 + 20 + 10 = 4 680.
    EXPECT_EQ(type->sumaStravenek, Currency::fromInt(4680));

    // The month's packages as the dialog loaded them: 4 680 of PRVNI, its next threshold 4 700.
    state.gColStravBalik = std::make_shared<CColStrav>(state, prompts, clock);
    const auto packaged = test::makeDefinedType(QStringLiteral("PRVNI"), 7, 0, [](CStrav& t) {
        t.PozCastka = 1;
        t.DelkaCastka = 7;
        t.KoefCastka = 1;
        t.VarningVycetkaSum = Currency::fromInt(4500);
        t.MaxVycetkaSum = Currency::fromInt(5000);
        t.sumaStravenek = Currency::fromInt(4680);
        t.varningSumVycetkaPohyb = Currency::fromInt(4700);
    });
    packaged->PoradiSpolecnosti = 1;
    ASSERT_TRUE(state.gColStravBalik->Add(packaged).ok());
    // Each live code is booked into the receipt collection with false and into the package
    // collection with true. Only the package collection's value moves on, as the check after 4 710
    // shows.
    const auto readLive = [&](const QString& code) {
        ASSERT_TRUE(Booking(state, *state.gColStrav, prompts, host.reader()).PridejKod(code, 1, false));
        ASSERT_TRUE(Booking(state, *state.gColStravBalik, prompts, host.reader()).PridejKod(code, 1, true));
    };
    readLive(QStringLiteral("0000010")); // the package collection at 4 690
    EXPECT_EQ(prompts.records().size(), 3u);
    // 4 690 passes no threshold; 4 710 passes 4 700 and warns.
    readLive(QStringLiteral("0000020")); // 4 710
    ASSERT_EQ(prompts.records().size(), 4u);
    EXPECT_EQ(prompts.records()[3].text, warning(4710));
    // The receipt's running value stays what the file left.
    EXPECT_EQ(type->sumaStravenek, Currency::fromInt(4680));
    EXPECT_EQ(packaged->sumaStravenek, Currency::fromInt(4710));
}
