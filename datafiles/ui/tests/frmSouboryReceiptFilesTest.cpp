#define DATAFILES_SOURCE_ROOT TRV_TEST_DATA "/../../../.."
#include "datafiles/tests/DataFilesFixture.h"

#include "core/ReaderControl.h"
#include "core/Receipt.h"
#include "core/ReceiptRecord.h"
#include "datafiles/ui/frmSoubory.h"
#include "platform/Printer.h"
#include "platform/TextFiles.h"
#include "testsupport/GuiTestHelpers.h"
#include "testsupport/RecordedReceipts.h"

#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <sys/fsuid.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>

using namespace trv;
using test::child;

namespace {

// The browser and its editor with a receipt running and a record of unsaved receipts: what they may change.
enum class Op { ChangeSm, EditorSave, SaveAs, Delete };
enum class Running { None, SmReceipt, PackageFileReceipt, AppendedReceipt, BarcodeReceipt };

// Every file of the program folder, byte for byte.
using Snapshot = std::map<std::string, QByteArray>;

class ReceiptFilesInTheBrowser : public test::DataFilesFixture {
protected:
    void SetUp() override {
        DataFilesFixture::SetUp();
        writeData("150121_001_01_1.txt", "11100001\r\n22050002\r\n");
        writeData("150121_001_01_1.vyc", "10.12.2026;150121;001;1;11100001;100;01\r\n");
        writeData("261210_123_Eva_1.txt", "11100001\r\n22050002\r\n1201234567\r\n");
        writeData("261210_123_Eva_1.vyc", "10.12.2026;261210;123;1;11100001;100;Eva\r\n");
        writeData("261210_124_Eva_1.txt", "11100001\r\n");
        writeData("261210_124_Eva_1.vyc", "10.12.2026;261210;124;1;11100001;100;Eva\r\n");
        writeData("777.txt", "22050002\r\n");
        writeData("Barcode.txt", "11100001\r\n");
    }

    // The receipt the main window runs while the browser is open.
    std::optional<Receipt> receipt(Running running) const {
        Receipt r;
        r.gDatumPrijmu = QStringLiteral("261210");
        switch (running) {
        case Running::None:
            return std::nullopt;
        case Running::SmReceipt: // the statement-mode start into a day file, its 3 codes there
            r.start = Receipt::Start::Sm;
            r.soubor = data / "261210_123_Eva_1.txt";
            r.gSM = QStringLiteral("123");
            r.gOperator = QStringLiteral("Eva");
            break;
        case Running::PackageFileReceipt: // into a package file: its statement file has the name of the day file's
            r.start = Receipt::Start::Sm;
            r.soubor = data / "261210_124_Eva_1.bal";
            r.doSouboruBaliku = true;
            r.balik.soubor = r.soubor;
            r.gSM = QStringLiteral("124");
            break;
        case Running::AppendedReceipt: // a cash-desk receipt appended to a file of the browser's own naming
            r.start = Receipt::Start::CashDesk;
            r.soubor = data / "777.txt";
            r.gSM = QStringLiteral("001");
            break;
        case Running::BarcodeReceipt: // mode AUT
            r.start = Receipt::Start::Automatic;
            r.soubor = data / "Barcode.txt";
            break;
        }
        return r;
    }

    std::unique_ptr<frmSoubory> open(Running running) {
        m_running = receipt(running);
        state->runningReceipt = [this]() -> const Receipt* { return m_running ? &*m_running : nullptr; };
        auto w = std::make_unique<frmSoubory>(frmSoubory::Services{*state, prompts, clock, printer, reader, {}});
        EXPECT_TRUE(w->Form_Load());
        w->show();
        return w;
    }

    void choose(frmSoubory* w, const QString& name) {
        auto* list = child<QListView>(w, "flbSoubor");
        const auto rows = list->model()->match(list->model()->index(0, 0), Qt::DisplayRole, name, 1, Qt::MatchExactly);
        ASSERT_EQ(rows.size(), 1) << name.toStdString();
        list->setCurrentIndex(rows.front());
    }

    // Runs the operation on the chosen file as the operator does, answering "Ano" to every question it asks.
    void run(frmSoubory* w, Op op, const char* typed) {
        switch (op) {
        case Op::ChangeSm:
            child<QLineEdit>(w, "txtZmenaSM")->setText(QString::fromLatin1(typed));
            prompts.queueAnswer(Prompts::Answer::Yes);
            child<QPushButton>(w, "btnZamenSM")->click();
            break;
        case Op::Delete:
            prompts.queueAnswer(Prompts::Answer::Yes);
            child<QPushButton>(w, "btnSmaz")->click();
            break;
        case Op::SaveAs:
            test::onNextModal([&](QWidget* dialog) {
                QTest::keyClicks(child<QLineEdit>(dialog, "txtUlozJako"), QString::fromLatin1(typed));
                prompts.queueAnswer(Prompts::Answer::Yes);
                child<QPushButton>(dialog, "btnUloz")->click();
            });
            child<QPushButton>(w, "btnUlozJako")->click();
            break;
        case Op::EditorSave:
            test::onNextModal([&](QWidget* editor) {
                auto* view = child<QListView>(editor, "rtbEdit");
                view->setCurrentIndex(view->model()->index(0, 0));
                QTest::keyClick(view, Qt::Key_9);
                for (auto* line : view->viewport()->findChildren<QLineEdit*>())
                    if (line->isVisible())
                        QTest::keyClick(line, Qt::Key_Escape); // leaves the line's edit, keeping it
                prompts.queueAnswer(Prompts::Answer::Yes);
                child<QPushButton>(editor, "btnUloz")->click();
                // Refused, the editor stays open with the typing: closed without it.
                if (editor->isVisible()) {
                    prompts.queueAnswer(Prompts::Answer::Yes);
                    child<QPushButton>(editor, "btnVen")->click();
                }
            });
            child<QPushButton>(w, "btnOtevri")->click();
            break;
        }
    }

    Snapshot snapshot() const {
        Snapshot files;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(home))
            if (entry.is_regular_file())
                files[std::filesystem::relative(entry.path(), home).string()] = read(entry.path());
        return files;
    }

    QString dataPath(const char* name) const { return TextFiles::toQString(data / name); }

    NullReaderControl reader;
    Printer printer;
    std::optional<Receipt> m_running;
};

struct RunningCase {
    const char* name;
    Running running;
    Op op;
    const char* file;  // chosen in the browser
    const char* typed; // the new SM or the name saved as
    // The message of a refusal, with %1 for the data folder; nullptr: the operation goes on.
    const char* refusal;
    // Allowed: a file the operation wrote or removed, and what it holds afterwards (nullptr: it is gone).
    const char* changed = nullptr;
    const char* changedTo = nullptr;
};

void PrintTo(const RunningCase& c, std::ostream* out) {
    *out << c.name;
}

class RunningReceiptFiles : public ReceiptFilesInTheBrowser, public ::testing::WithParamInterface<RunningCase> {};

} // namespace

// Every operation of the browser and its editor that renames, rewrites or deletes a file refuses, before it asks
// and before it touches anything, when a file it would change is one of the running receipt's: the receipt's file,
// and the statement file and nominal summary of its name. The message names the receipt. Other files, and a copy
// made of the receipt's file, go on as ever.
TEST_P(RunningReceiptFiles, AreNeverChangedUnderTheRunningReceipt) {
    const RunningCase& c = GetParam();
    auto w = open(c.running);
    choose(w.get(), QString::fromLatin1(c.file));
    const Snapshot before = snapshot();
    run(w.get(), c.op, c.typed);

    if (c.refusal != nullptr) {
        EXPECT_EQ(snapshot(), before);
        // Nothing asked first; the editor keeps the typing, which its closing then asks about.
        ASSERT_EQ(prompts.records().size(), c.op == Op::EditorSave ? 2u : 1u)
            << prompts.texts().join(u'\n').toStdString();
        EXPECT_EQ(prompts.records()[0].icon, Prompts::Icon::Critical);
        EXPECT_EQ(prompts.records()[0].text, QString::fromUtf8(c.refusal).arg(TextFiles::toQString(data)));
        if (c.op == Op::EditorSave) {
            EXPECT_TRUE(prompts.records()[1].text.endsWith(QStringLiteral(" nejsou uloženy.\r\nZavřít editor a změny "
                                                                          "zahodit?")));
        }
        return;
    }
    EXPECT_FALSE(prompts.texts().join(u'\n').contains(QStringLiteral("běžícímu příjmu")));
    const Snapshot after = snapshot();
    const std::string changed = (std::filesystem::path("data") / c.changed).string();
    if (c.changedTo == nullptr) {
        EXPECT_EQ(after.count(changed), 0u);
    } else {
        ASSERT_EQ(after.count(changed), 1u);
        EXPECT_EQ(after.at(changed), QByteArray(c.changedTo));
    }
}

INSTANTIATE_TEST_SUITE_P(
    , RunningReceiptFiles,
    ::testing::Values(
        RunningCase{"ChangeSmOfTheReceiptsDayFile", Running::SmReceipt, Op::ChangeSm, "261210_123_Eva_1.txt", "005",
                    "Středisko nelze změnit.\r\nSoubor %1/261210_123_Eva_1.txt patří běžícímu příjmu (středisko 123): "
                    "přejmenovat jej nelze. Nejdříve příjem ukončete."},
        RunningCase{"EditorSaveOfTheReceiptsDayFile", Running::SmReceipt, Op::EditorSave, "261210_123_Eva_1.txt", "",
                    "Soubor %1/261210_123_Eva_1.txt patří běžícímu příjmu (středisko 123): přepsat jej nelze. Nejdříve "
                    "příjem ukončete."},
        RunningCase{"DeleteOfTheReceiptsDayFile", Running::SmReceipt, Op::Delete, "261210_123_Eva_1.txt", "",
                    "Soubor %1/261210_123_Eva_1.txt patří běžícímu příjmu (středisko 123): smazat jej nelze. Nejdříve "
                    "příjem ukončete."},
        RunningCase{"DeleteOfBarcodeTxtInModeAut", Running::BarcodeReceipt, Op::Delete, "Barcode.txt", "",
                    "Soubor %1/Barcode.txt patří běžícímu příjmu: smazat jej nelze. Nejdříve příjem ukončete."},
        RunningCase{"ChangeSmOfADayFileWhoseStatementFileIsThePackageFileReceipts", Running::PackageFileReceipt,
                    Op::ChangeSm, "261210_124_Eva_1.txt", "005",
                    "Středisko nelze změnit.\r\nSoubor %1/261210_124_Eva_1.vyc patří běžícímu příjmu do souboru "
                    "%1/261210_124_Eva_1.bal (středisko 124): přejmenovat jej nelze. Nejdříve příjem ukončete."},
        RunningCase{"DeleteOfADayFileWhoseStatementFileIsThePackageFileReceipts", Running::PackageFileReceipt,
                    Op::Delete, "261210_124_Eva_1.txt", "",
                    "Soubor %1/261210_124_Eva_1.vyc patří běžícímu příjmu do souboru %1/261210_124_Eva_1.bal "
                    "(středisko 124): smazat jej nelze. Nejdříve příjem ukončete."},
        RunningCase{"SaveAsOverTheReceiptsFile", Running::AppendedReceipt, Op::SaveAs, "150121_001_01_1.txt", "777",
                    "Soubor %1/777.txt patří běžícímu příjmu (pokladna 001): přepsat jej nelze. Nejdříve příjem "
                    "ukončete."},
        // Not the receipt's files: the operation goes on.
        RunningCase{"EditorSaveOfTheDayFileBesideThePackageFile", Running::PackageFileReceipt, Op::EditorSave,
                    "261210_124_Eva_1.txt", "", nullptr, "261210_124_Eva_1.txt", "111000019\r\n"},
        RunningCase{"SaveAsFromTheReceiptsFile", Running::AppendedReceipt, Op::SaveAs, "777.txt", "778", nullptr,
                    "778.txt", "22050002\r\n"},
        RunningCase{"ChangeSmOfAnotherFile", Running::SmReceipt, Op::ChangeSm, "150121_001_01_1.txt", "005", nullptr,
                    "150121_001_01_1.vyc"},
        RunningCase{"DeleteOfAnotherFile", Running::SmReceipt, Op::Delete, "261210_124_Eva_1.txt", "", nullptr,
                    "261210_124_Eva_1.vyc"},
        RunningCase{"SaveAsOverAnotherFile", Running::SmReceipt, Op::SaveAs, "150121_001_01_1.txt", "777", nullptr,
                    "777.txt", "11100001\r\n22050002\r\n"},
        RunningCase{"ChangeSmWithNoReceiptRunning", Running::None, Op::ChangeSm, "261210_123_Eva_1.txt", "005", nullptr,
                    "261210_005_Eva_1.txt", "11100001\r\n22050002\r\n1201234567\r\n"}),
    [](const ::testing::TestParamInfo<RunningCase>& info) { return std::string(info.param.name); });

namespace {

struct RecordCase {
    const char* name;
    Op op;
    const char* recorded; // the file the record names (a receipt into it started, read codes and was killed)
    const char* earlier;  // what the file held before that receipt
    const char* chosen;   // chosen in the browser
    const char* typed;
    // The question asked, %1 for the data folder; before it, when `unsaved` is not 0, the notice that the unsaved
    // receipt of that many codes goes with the file.
    const char* question;
    int unsaved;
    enum { Kept, Moved, Gone } entry;
};

void PrintTo(const RecordCase& c, std::ostream* out) {
    *out << c.name;
}

class RecordedFiles : public ReceiptFilesInTheBrowser, public ::testing::WithParamInterface<RecordCase> {};

} // namespace

// A file the record of an unsaved receipt names stays told at the next start through the browser's changes: a change
// of SM carries the entry to the new name and SM (the rest of it as it was), a delete or a copy over it first says
// that the unsaved receipt goes with it and then removes its entry, and an edit keeps it (the file is still the
// receipt's, which a take-up goes on in). The entry of another receipt stays as it was.
TEST_P(RecordedFiles, KeepTheRecordTrue) {
    const RecordCase& c = GetParam();
    const std::filesystem::path recorded = data / c.recorded;
    const std::filesystem::path other = data / "261210_124_Eva_1.txt";
    for (const auto& [file, sm, earlier] :
         {std::tuple{recorded, "123", QByteArray(c.earlier)}, std::tuple{other, "124", QByteArray()}}) {
        ReceiptRecord::Entry entry = test::unsavedSmReceipt(file, QString::fromLatin1(sm));
        entry.receipt.gOperator = QStringLiteral("Eva");
        entry.receipt.gDatumPrijmu = QStringLiteral("261210");
        ASSERT_TRUE(ReceiptRecord::receiptStarted(home, entry, earlier).ok());
    }
    const QByteArray recordBefore = read(home / "NeulozenyPrijem.ini");
    const QByteArray recordedPath = TextFiles::toQString(recorded).toUtf8();
    const QByteArray otherSection = "Soubor=" + TextFiles::toQString(other).toUtf8() + "\r\nVytvoren=0\r\n";
    ASSERT_TRUE(recordBefore.startsWith("[Prijem1]\r\nSoubor=" + recordedPath + "\r\nVytvoren=0\r\n"));
    ASSERT_TRUE(recordBefore.contains("\r\nSouborPrijmu=" + recordedPath + "\r\n"));
    ASSERT_TRUE(recordBefore.contains("\r\n[Prijem2]\r\n" + otherSection));
    const Snapshot copies = snapshot();

    auto w = open(Running::None);
    choose(w.get(), QString::fromLatin1(c.chosen));
    run(w.get(), c.op, c.typed);

    const QString notice = QStringLiteral("Soubor %1 patří příjmu, který nebyl uložen (počet neuložených kódů: %2); "
                                          "program jej při spuštění nabízí k dokončení. Se souborem zanikne i tento "
                                          "neuložený příjem.\r\n\r\n")
                               .arg(TextFiles::toQString(recorded))
                               .arg(c.unsaved);
    ASSERT_GE(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].text,
              (c.unsaved != 0 ? notice : QString()) + QString::fromUtf8(c.question).arg(TextFiles::toQString(data)));

    const QByteArray record = read(home / "NeulozenyPrijem.ini");
    switch (c.entry) {
    case RecordCase::Kept:
        EXPECT_EQ(record, recordBefore);
        break;
    case RecordCase::Moved: {
        const QByteArray renamedPath = TextFiles::toQString(data / "261210_005_Eva_1.txt").toUtf8();
        QByteArray expected = recordBefore;
        expected.replace("Soubor=" + recordedPath + "\r\n", "Soubor=" + renamedPath + "\r\n");
        expected.replace("SouborPrijmu=" + recordedPath + "\r\n", "SouborPrijmu=" + renamedPath + "\r\n");
        expected.replace("\r\nSM=123\r\n", "\r\nSM=005\r\n");
        EXPECT_EQ(record, expected);
        EXPECT_TRUE(std::filesystem::exists(data / "261210_005_Eva_1.txt"));
        break;
    }
    case RecordCase::Gone:
        EXPECT_TRUE(record.startsWith("[Prijem1]\r\n" + otherSection)) << record.toStdString();
        EXPECT_FALSE(record.contains(recordedPath)) << record.toStdString();
        EXPECT_FALSE(record.contains("Puvodni=")) << record.toStdString();
        break;
    }
    // The copy of what the recorded file held before its receipt stays with its entry, and goes with it.
    const auto copy = [](const Snapshot& files) {
        const auto it = files.find("NeulozenyPrijem_1.puvodni");
        return it == files.end() ? QByteArray("<none>") : it->second;
    };
    EXPECT_EQ(copy(snapshot()), c.entry == RecordCase::Gone ? QByteArray("<none>") : copy(copies));
}

INSTANTIATE_TEST_SUITE_P(
    , RecordedFiles,
    ::testing::Values(
        RecordCase{"ChangeSm", Op::ChangeSm, "261210_123_Eva_1.txt", "11100001\r\n", "261210_123_Eva_1.txt", "005",
                   "Opravdu chcete změnit středisko souboru na 005?", 0, RecordCase::Moved},
        RecordCase{"Delete", Op::Delete, "261210_123_Eva_1.txt", "11100001\r\n", "261210_123_Eva_1.txt", "",
                   "Opravdu chcete smazat soubor '261210_123_Eva_1.txt' ?", 2, RecordCase::Gone},
        RecordCase{"SaveAsOver", Op::SaveAs, "777.txt", "", "150121_001_01_1.txt", "777",
                   "Soubor tohoto jména již existuje.\r\nPřepsat jej?", 1, RecordCase::Gone},
        RecordCase{"EditorSave", Op::EditorSave, "261210_123_Eva_1.txt", "11100001\r\n", "261210_123_Eva_1.txt", "",
                   "Soubor %1/261210_123_Eva_1.txt již existuje.\r\nPřepsat jej ?", 0, RecordCase::Kept},
        RecordCase{"DeleteOfAnotherFile", Op::Delete, "261210_123_Eva_1.txt", "11100001\r\n", "150121_001_01_1.txt", "",
                   "Opravdu chcete smazat soubor '150121_001_01_1.txt' ?", 0, RecordCase::Kept}),
    [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

namespace {

const QByteArray kHolidayKind = "[Prijem]\r\nTypSeku=Dovolena\r\n";

// The browser over saved receipts whose kind is kept, beside package files that share their names and kinds.
class KindsInTheBrowser : public ReceiptFilesInTheBrowser {
protected:
    void SetUp() override {
        ReceiptFilesInTheBrowser::SetUp();
        writeData("261209_044_01_1.txt", "11100001\r\n");
        writeData("261209_044_01_1.vyc", "09.12.2026;261209;044;1;11100001;100;01\r\n");
        // Holiday packages at the name SM 011 gives the file.
        writeData("261209_011_01_1.bal", "#1\r\n22050002\r\n");
        writeData("261209_011_01_1.druh", kHolidayKind);
        // A holiday receipt, and package files of both kinds under the numbers "Uložit jako" takes.
        writeData("261211_044_01_1.txt", "22050002\r\n");
        writeData("261211_044_01_1.druh", kHolidayKind);
        writeData("261212.bal", "#1\r\n22050002\r\n");
        writeData("261212.druh", kHolidayKind);
        writeData("261213.bal", "#1\r\n11100001\r\n");
    }

    std::unique_ptr<frmSoubory> openWith(std::optional<Receipt> running) {
        m_running = std::move(running);
        state->runningReceipt = [this]() -> const Receipt* { return m_running ? &*m_running : nullptr; };
        auto w = std::make_unique<frmSoubory>(frmSoubory::Services{*state, prompts, clock, printer, reader, {}});
        EXPECT_TRUE(w->Form_Load());
        w->show();
        return w;
    }

    QByteArray kindOf(const char* name) const { return existsData(name) ? readData(name) : QByteArray("<none>"); }
};

struct KindCase {
    const char* name;
    Op op;
    const char* file;
    const char* typed;
    bool packageReceiptRunsIn261214;
    const char* refusal; // with %1 for the data folder
    const char* keptKind; // the kind file at the target, and what it still holds (nullptr: none)
    QByteArray keptBytes;
};

void PrintTo(const KindCase& c, std::ostream* out) {
    *out << c.name;
}

class KindAtTheTarget : public KindsInTheBrowser, public ::testing::WithParamInterface<KindCase> {};

} // namespace

// A saved receipt's kind and the packages beside the name it goes to share one kind file: a change of SM or a copy
// onto a name whose packages hold another kind is refused, naming both, before anything changes, and one onto the
// running receipt's name is refused as its other files are. The kind the packages hold stays theirs.
TEST_P(KindAtTheTarget, IsNeverTakenFromThePackagesThere) {
    const KindCase& c = GetParam();
    std::optional<Receipt> running;
    if (c.packageReceiptRunsIn261214) {
        writeData("261214.bal", "");
        Receipt r;
        r.start = Receipt::Start::Sm;
        r.soubor = data / "261214.bal";
        r.doSouboruBaliku = true;
        r.balik.soubor = r.soubor;
        r.gSM = QStringLiteral("044");
        running = r;
    }
    auto w = openWith(running);
    choose(w.get(), QString::fromLatin1(c.file));
    const Snapshot before = snapshot();
    run(w.get(), c.op, c.typed);

    EXPECT_EQ(snapshot(), before);
    ASSERT_GE(prompts.records().size(), 1u);
    const auto& told = prompts.records().back();
    EXPECT_EQ(told.text, QString::fromUtf8(c.refusal).arg(TextFiles::toQString(data)));
    EXPECT_EQ(kindOf(c.keptKind), c.keptBytes);
}

INSTANTIATE_TEST_SUITE_P(
    , KindAtTheTarget,
    ::testing::Values(
        KindCase{"ChangeOfSmOntoHolidayPackages", Op::ChangeSm, "261209_044_01_1.txt", "011", false,
                 "Středisko nelze změnit.\r\nZměna střediska souboru 261209_044_01_1.txt: Balíčky v souboru "
                 "%1/261209_011_01_1.bal jsou druhu Dovolena, soubor %1/261209_044_01_1.txt je druhu Faktura: pod "
                 "jménem %1/261209_011_01_1.txt by jeden z nich byl oceněn druhem druhého.",
                 "261209_011_01_1.druh", kHolidayKind},
        KindCase{"SaveAsOfAPlainFileOntoHolidayPackages", Op::SaveAs, "261209_044_01_1.txt", "261212", false,
                 "Balíčky v souboru %1/261212.bal jsou druhu Dovolena, soubor %1/261209_044_01_1.txt je druhu "
                 "Faktura: pod jménem %1/261212.txt by jeden z nich byl oceněn druhem druhého.",
                 "261212.druh", kHolidayKind},
        KindCase{"SaveAsOfAHolidayFileOntoPlainPackages", Op::SaveAs, "261211_044_01_1.txt", "261213", false,
                 "Balíčky v souboru %1/261213.bal jsou druhu Faktura, soubor %1/261211_044_01_1.txt je druhu "
                 "Dovolena: pod jménem %1/261213.txt by jeden z nich byl oceněn druhem druhého.",
                 "261213.druh", "<none>"},
        KindCase{"SaveAsOntoTheRunningPackageFileReceipt", Op::SaveAs, "261211_044_01_1.txt", "261214", true,
                 "Soubor %1/261214.druh patří běžícímu příjmu do souboru %1/261214.bal (středisko 044): přepsat jej "
                 "nelze. Nejdříve příjem ukončete.",
                 "261214.druh", "<none>"}),
    [](const ::testing::TestParamInfo<KindCase>& info) { return std::string(info.param.name); });

// A delete with a folder in the place of the kept kind refuses before the day file goes.
TEST_F(KindsInTheBrowser, ADeleteWithAFolderInTheSetRefusesBeforeAnythingGoes) {
    std::filesystem::create_directories(data / "150121_001_01_1.druh" / "x");
    auto w = openWith(std::nullopt);
    choose(w.get(), QStringLiteral("150121_001_01_1.txt"));
    const Snapshot before = snapshot();
    run(w.get(), Op::Delete, "");
    EXPECT_EQ(snapshot(), before);
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_EQ(prompts.records()[0].text,
              QStringLiteral("Na místě souboru %1 je složka.").arg(dataPath("150121_001_01_1.druh")));
}

// A change of SM whose old kept kind cannot be removed (another user's file in a shared folder) once the new set
// stands is told as made, naming that file, and the record of the unsaved receipt follows the file to its new name:
// the next start offers it.
TEST_F(KindsInTheBrowser, AChangeOfSmMadeIsToldMadeAndTheRecordFollows) {
    writeData("261209_044_01_1.druh", "[Prijem]\r\nTypSeku=Darkove\r\n");
    const std::filesystem::path oldDay = data / "261209_044_01_1.txt";
    const std::filesystem::path newDay = data / "261209_022_01_1.txt";
    ReceiptRecord::Entry entry = test::unsavedSmReceipt(oldDay, QStringLiteral("044"));
    ASSERT_TRUE(ReceiptRecord::receiptStarted(home, entry, QByteArray()).ok());
    if (geteuid() != 0)
        GTEST_SKIP() << "another user's file in a shared folder needs root to set up";
    namespace fs = std::filesystem;
    for (const auto& e : fs::recursive_directory_iterator(home)) {
        // The data folder stays root's: a shared folder whose owner is neither user.
        if (e.path().filename() != "261209_044_01_1.druh" && e.path() != data) {
            ASSERT_EQ(::chown(e.path().c_str(), 65534, 65534), 0);
        }
    }
    ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
    fs::permissions(home.parent_path(),
                    fs::perms::others_read | fs::perms::others_exec | fs::perms::group_read | fs::perms::group_exec,
                    fs::perm_options::add);
    fs::permissions(data, fs::perms::all | fs::perms::sticky_bit);

    auto w = openWith(std::nullopt);
    choose(w.get(), QStringLiteral("261209_044_01_1.txt"));
    setfsuid(65534);
    run(w.get(), Op::ChangeSm, "022");
    setfsuid(0);

    ASSERT_EQ(prompts.records().size(), 2u) << prompts.texts().join(u'\n').toStdString();
    const QString told = prompts.records()[1].text;
    EXPECT_TRUE(told.startsWith(QStringLiteral("Středisko bylo změněno.\r\nSoubor %1 je nyní %2, tento soubor však "
                                               "nelze smazat; smažte jej ručně:\r\n")
                                    .arg(TextFiles::toQString(oldDay), TextFiles::toQString(newDay))))
        << told.toStdString();
    EXPECT_TRUE(told.contains(dataPath("261209_044_01_1.druh"))) << told.toStdString();
    EXPECT_EQ(readData("261209_022_01_1.txt"), QByteArray("11100001\r\n"));
    EXPECT_EQ(readData("261209_022_01_1.vyc"), QByteArray("09.12.2026;261209;022;1;11100001;100;01\r\n"));
    EXPECT_EQ(readData("261209_022_01_1.druh"), QByteArray("[Prijem]\r\nTypSeku=Darkove\r\n"));
    EXPECT_FALSE(existsData("261209_044_01_1.txt"));
    EXPECT_FALSE(existsData("261209_044_01_1.vyc"));
    const QByteArray record = read(home / "NeulozenyPrijem.ini");
    EXPECT_TRUE(record.contains("Soubor=" + TextFiles::toQString(newDay).toUtf8() + "\r\n")) << record.toStdString();
    EXPECT_FALSE(record.contains(TextFiles::toQString(oldDay).toUtf8())) << record.toStdString();
    EXPECT_TRUE(record.contains("\r\nSM=022\r\n")) << record.toStdString();
}
