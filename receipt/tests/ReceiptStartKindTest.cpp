// Every start that goes on in a file (a day file appended to, a package file its packages go on in) does so only in
// the document kind of what the file holds: another kind is refused before anything is switched on, created or
// emptied, and the packages a package file holds count at the values their own receipts gave them.
#include "core/SavedReceiptKind.h"
#include "receipt/ReceiptStart.h"
#include "receipt/SmReceiptStart.h"

#include "receipt/tests/ReceiptFixture.h"
#include "testsupport/TestVoucherTypes.h"

#include <QFile>

#include <map>

using namespace trv;

namespace {

// A holiday cheque: 2 000 in a holiday receipt (digits 13 to 15 "002"), 200 by its value field in a plain one.
const QString kKappa = QStringLiteral("810000000000002200");

class ReceiptStartKindTest : public test::ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        addType(QStringLiteral("Ticket Dovolena"), 18, 0, test::holidayTicketLayout);
        state.gDelkaSM = 3;
    }

    // Every file of the data folder with its bytes.
    std::map<std::string, QByteArray> dataFiles() const {
        std::map<std::string, QByteArray> files;
        for (const auto& e : std::filesystem::directory_iterator(dataFolder)) {
            QFile f(TextFiles::toQString(e.path()));
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            files[e.path().filename().string()] = f.readAll();
        }
        return files;
    }

    void writeKept(const QString& name, const QString& text, DocumentKind druh) {
        writeData(name, text);
        ASSERT_TRUE(SavedReceiptKind::keep(dataFolder / name.toStdU16String(), druh).ok());
    }

    static SmReceiptInput smInput(SmReceiptInput::Mode mode, const QString& kind) {
        SmReceiptInput in;
        in.mode = mode;
        in.soubor = QStringLiteral("241209");
        in.sm = QStringLiteral("123");
        in.operator_ = QStringLiteral("AB");
        in.poradi = QStringLiteral("1");
        in.typSeku = kind;
        return in;
    }
};

struct Outcome {
    bool started = false;
    bool refused = false;
    QString message;
};

} // namespace

// Each road over a file whose codes or packages a holiday receipt saved: a plain receipt is refused, naming the file
// and both kinds, with nothing switched on and every file as it was; a holiday receipt starts.
TEST_F(ReceiptStartKindTest, EveryStartGoesOnInAFileOnlyInTheKindOfWhatItHolds) {
    struct Case {
        const char* name;
        bool packageMode;
        std::function<void()> files;
        QString named; // the file the refusal names
        std::function<Outcome(const QString& kind)> start;
    };
    const auto cashDesk = [this](ReceiptStartMode mode, QString chosen = {}) {
        return [this, mode, chosen](const QString& kind) {
            ReceiptStartInput in;
            in.mode = mode;
            in.datum = QStringLiteral("241209");
            in.pokladni = QStringLiteral("007");
            in.poradi = QStringLiteral("1");
            in.chosenFile = chosen;
            in.typSeku = kind;
            const auto outcome = ReceiptStart(state, prompts, clock, host).start(in);
            return Outcome{outcome.kind == ReceiptStart::Outcome::Kind::Started,
                           outcome.kind == ReceiptStart::Outcome::Kind::Refused, outcome.message};
        };
    };
    const auto sm = [this](SmReceiptInput::Mode mode, QString soubor = {}, QString chosen = {}) {
        return [this, mode, soubor, chosen](const QString& kind) {
            SmReceiptInput in = smInput(mode, kind);
            if (!soubor.isEmpty())
                in.soubor = soubor;
            in.chosenFile = chosen;
            const auto outcome = SmReceiptStart(state, prompts, clock, host).start(in);
            return Outcome{outcome.kind == SmReceiptStart::Outcome::Kind::Started,
                           outcome.kind == SmReceiptStart::Outcome::Kind::Refused, outcome.message};
        };
    };
    const QString packages = QStringLiteral("#1\r\n") + kKappa + QStringLiteral("\r\n");
    const QString codes = kKappa + QStringLiteral("\r\n");
    using Mode = SmReceiptInput::Mode;
    const std::vector<Case> cases{
        {"cash desk, append to a day file", false,
         [&] { writeKept(QStringLiteral("241208007_1.txt"), codes, DocumentKind::Dovolena); },
         QStringLiteral("241208007_1.txt"), cashDesk(ReceiptStartMode::Append, QStringLiteral("241208007_1.txt"))},
        {"cash desk in package mode, append to an empty day file beside its packages", true,
         [&] {
             writeData(QStringLiteral("241208007_1.txt"), QString());
             writeKept(QStringLiteral("241208007_1.bal"), packages, DocumentKind::Dovolena);
         },
         QStringLiteral("241208007_1.bal"), cashDesk(ReceiptStartMode::Append, QStringLiteral("241208007_1.txt"))},
        {"cash desk in package mode, a new day file whose package file outlived the old one", true,
         [&] { writeKept(QStringLiteral("241209007_1.bal"), packages, DocumentKind::Dovolena); },
         QStringLiteral("241209007_1.bal"), cashDesk(ReceiptStartMode::NewFile)},
        {"cash desk in package mode, Barcode.txt", true,
         [&] {
             writeData(QStringLiteral("Barcode.txt"), QString());
             writeKept(QStringLiteral("Barcode.bal"), packages, DocumentKind::Dovolena);
         },
         QStringLiteral("Barcode.bal"), cashDesk(ReceiptStartMode::Barcode)},
        {"SM, append to a day file", false,
         [&] { writeKept(QStringLiteral("241208_123_AB_1.txt"), codes, DocumentKind::Dovolena); },
         QStringLiteral("241208_123_AB_1.txt"), sm(Mode::Append, {}, QStringLiteral("241208_123_AB_1.txt"))},
        {"SM in package mode, append to a package file", true,
         [&] { writeKept(QStringLiteral("d.bal"), packages, DocumentKind::Dovolena); }, QStringLiteral("d.bal"),
         sm(Mode::Append, {}, QStringLiteral("d.bal"))},
        {"SM in package mode, a new package file of a name that exists", true,
         [&] { writeKept(QStringLiteral("d.bal"), packages, DocumentKind::Dovolena); }, QStringLiteral("d.bal"),
         sm(Mode::NewFile, QStringLiteral("d"))},
        {"SM in package mode, Barcode.txt", true,
         [&] {
             writeData(QStringLiteral("Barcode.txt"), QString());
             writeKept(QStringLiteral("Barcode.bal"), packages, DocumentKind::Dovolena);
         },
         QStringLiteral("Barcode.bal"), sm(Mode::Barcode)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dataFolder);
        std::filesystem::create_directories(dataFolder);
        state.sw.gFBalicky = c.packageMode;
        c.files();
        const auto before = dataFiles();

        host = RecordingReceiptHost();
        const Outcome plain = c.start(QStringLiteral("Faktura"));
        EXPECT_TRUE(plain.refused);
        const QString file = TextFiles::toQString(dataFolder / c.named.toStdU16String());
        EXPECT_TRUE(plain.message.startsWith(QStringLiteral("Do souboru")) && plain.message.contains(file) &&
                    plain.message.contains(QStringLiteral("druhu Faktura")) &&
                    plain.message.contains(QStringLiteral("příjmem druhu Dovolena")))
            << plain.message.toStdString();
        EXPECT_TRUE(host.calls().isEmpty()) << host.calls().join(u' ').toStdString();
        EXPECT_EQ(dataFiles(), before);

        host = RecordingReceiptHost();
        const Outcome holiday = c.start(QStringLiteral("Dovolena"));
        EXPECT_TRUE(holiday.started) << holiday.message.toStdString();
        EXPECT_EQ(host.startedReceipt().druh, DocumentKind::Dovolena);
    }
}

// A file that holds nothing valued takes a receipt of any kind: a package file without a package, a day file without
// a code.
TEST_F(ReceiptStartKindTest, AFileThatHoldsNothingValuedTakesAnyKind) {
    state.sw.gFBalicky = true;
    writeKept(QStringLiteral("d.bal"), QString(), DocumentKind::Dovolena);
    SmReceiptInput in = smInput(SmReceiptInput::Mode::Append, QStringLiteral("Faktura"));
    in.chosenFile = QStringLiteral("d.bal");
    EXPECT_EQ(SmReceiptStart(state, prompts, clock, host).start(in).kind, SmReceiptStart::Outcome::Kind::Started);

    state.sw.gFBalicky = false;
    host = RecordingReceiptHost();
    writeKept(QStringLiteral("241208007_1.txt"), QStringLiteral("\r\n"), DocumentKind::Dovolena);
    ReceiptStartInput cash;
    cash.mode = ReceiptStartMode::Append;
    cash.chosenFile = QStringLiteral("241208007_1.txt");
    cash.typSeku = QStringLiteral("Faktura");
    EXPECT_EQ(ReceiptStart(state, prompts, clock, host).start(cash).kind, ReceiptStart::Outcome::Kind::Started);
}

// The packages already in a package file count at the values their receipt gave them, whatever kind the program's
// collection was left valuing by: a holiday file's Kappa 2 000, a plain file's 200. Both roads of the SM dialog that
// go on in an existing package file.
TEST_F(ReceiptStartKindTest, PackagesInTheFileCountAtTheirOwnReceiptsValues) {
    state.sw.gFBalicky = true;
    for (const bool append : {false, true}) {
        for (const DocumentKind druh : {DocumentKind::Dovolena, DocumentKind::Faktura}) {
            SCOPED_TRACE(std::string(append ? "append, " : "new file, ") + textDruhuDokladu(druh).toStdString());
            std::filesystem::remove_all(dataFolder);
            std::filesystem::create_directories(dataFolder);
            writeKept(QStringLiteral("d.bal"), QStringLiteral("#1\r\n") + kKappa + QStringLiteral("\r\n"), druh);
            // The last receipt valued by the other kind.
            state.gColStrav->setDruhDokladu(druh == DocumentKind::Dovolena ? DocumentKind::Faktura
                                                                           : DocumentKind::Dovolena);
            host = RecordingReceiptHost();
            SmReceiptInput in =
                smInput(append ? SmReceiptInput::Mode::Append : SmReceiptInput::Mode::NewFile, textDruhuDokladu(druh));
            in.soubor = QStringLiteral("d");
            in.chosenFile = QStringLiteral("d.bal");
            const auto outcome = SmReceiptStart(state, prompts, clock, host).start(in);
            ASSERT_EQ(outcome.kind, SmReceiptStart::Outcome::Kind::Started) << outcome.message.toStdString();
            EXPECT_EQ(host.startedReceipt().balik.gSumaUlozenych,
                      Currency::fromInt(druh == DocumentKind::Dovolena ? 2000 : 200));
        }
    }
}
