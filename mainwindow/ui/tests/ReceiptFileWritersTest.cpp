/*
 * Runs each writer on the receipt-file guard's list against one file held in three ways: by the
 * running receipt, by an unsaved receipt in the record, and by nobody. It then checks what the
 * file holds and what the program told. drives() maps each Writer to a function that takes a fresh
 * Installation and returns the target file and a run closure. The test fills the target with known
 * codes, sets up the holder, queues any answers, and only then runs. Each pass builds its own
 * Installation, so no prompts, records or files carry over from one case to the next.
 */
#include "reports/tests/ReportsFixture.h"

#include "closing/ClosingExports.h"
#include "closing/ui/frmTiskUloz.h"
#include "core/ReceiptFileGuard.h"
#include "core/ReceiptRecord.h"
#include "datafiles/DataFileOps.h"
#include "datafiles/ui/frmSouboryOt.h"
#include "exports/CbaBatch.h"
#include "exports/CompanyExportDispatch.h"
#include "exports/IssuerLists.h"
#include "exports/SmExports.h"
#include "platform/Shell.h"
#include "summaries/Deductions.h"
#include "testsupport/GuiTestHelpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>

using namespace trv;
using trv::test::child;

namespace {

// The language texts the program ships.
const QString kTexts = QStringLiteral(TRV_TEST_DATA "/../../../../sample/langCS.ini");

using Writer = ReceiptFileGuard::Writer;
namespace fs = std::filesystem;

// What a writer's window or operation is about to write, and how to make it write.
struct Drive {
    // The test fills this file with its codes before the run and compares its bytes afterwards, so
    // each case must point it at the exact file that writer would touch.
    fs::path target;
    // Runs the writer as its window does, answering what it asks before it writes; what it returned, if anything.
    std::function<QString()> run;
    // The answers the writer asks for once it goes on to a file that exists ("Přepsat?").
    int yesWhenItGoesOn = 0;
};

// The installation, with the folders of the exports per company and of the AS400 files.
struct Installation : test::ReportsEnv {
    // Built over the shipped language texts, because the refusal wording the test searches for is
    // Czech.
    Installation() : ReportsEnv(kTexts) {
        for (const char* sub : {"expspol", "as400"})
            fs::create_directory(folder / sub);
        // Points ExpSpolDir at the expspol folder made above, which is why the period company
        // export and the issuer lists have their targets under folder/"expspol".
        setConfig(QStringLiteral("ExpSpolDir=%1\r\n").arg(TextFiles::toQString(folder / "expspol")));
    }
    fs::path data() const { return folder / "data"; }
    // Gives the exports the installation's state, prompts, recording shell and clock in one
    // bundle. The shell and printer are members because the run closures capture the Installation
    // by reference and use them later.
    ExportContext context() { return ExportContext{state, prompts, shell, clock}; }
    // January 2024 is the period the Tesco export, the counts per SM, the merged statements and
    // the CBA batch work over.
    SmSumsRequest january() const {
        SmSumsRequest r;
        r.dt1 = QDate(2024, 1, 1);
        r.dt2 = QDate(2024, 1, 31);
        return r;
    }

    RecordingShell shell;
    Printer printer;
};

// The delete, change of SM, editor and company export all target this day file under the data
// folder.
const QString kDay = QStringLiteral("240120_101_NOV_1.txt");

// Every writer that asks the guard, as its window drives it, onto the file it then writes.
std::map<Writer, std::function<Drive(Installation&)>> drives() {
    // Each closure captures e by reference, so a Drive must run while its Installation lives, as
    // the test does within one loop pass.
    std::map<Writer, std::function<Drive(Installation&)>> d;
    d[Writer::DataFileDelete] = [](Installation& e) {
        const fs::path file = e.data() / kDay.toStdU16String();
        // The guard is built from e.state only when run() is called, after the test has set the
        // holder, so it sees the case under test.
        return Drive{file, [&e, file] { return DataFileOps::smaz(file, ReceiptFileGuard(e.state)).message(); }};
    };
    d[Writer::DataFileChangeSm] = [](Installation& e) {
        return Drive{e.data() / kDay.toStdU16String(), [&e] {
                         return DataFileOps::zmenSM(e.data(), kDay, QStringLiteral("105"), QStringLiteral(";"), 2,
                                                    ReceiptFileGuard(e.state))
                             .message();
                     }};
    };
    // Save-as copies a separate source onto the target. Only the target is the guarded file, and
    // the source gets one code line so there is something to copy.
    d[Writer::DataFileSaveAs] = [](Installation& e) {
        const fs::path source = e.data() / "240121_101_NOV_1.txt";
        EXPECT_TRUE(TextFiles::writeBytes(source, "1000000017\r\n").ok());
        // The target's name is whatever ulozJakoNazev makes of "777", so the test follows that
        // naming as it stands.
        const fs::path target = e.data() / DataFileOps::ulozJakoNazev(QStringLiteral("777")).toStdU16String();
        return Drive{target, [&e, source, target] {
                         return DataFileOps::ulozJako(source, target, ReceiptFileGuard(e.state)).message();
                     }};
    };
    d[Writer::DataFileEditor] = [](Installation& e) {
        const fs::path file = e.data() / kDay.toStdU16String();
        return Drive{file,
                     [&e, file] {
                         frmSouboryOt editor(e.state, e.prompts, file);
                         EXPECT_TRUE(editor.Form_Load());
                         editor.show();
                         auto* view = child<QListView>(&editor, "rtbEdit");
                         view->setCurrentIndex(view->model()->index(0, 0));
                         // Typing 9 on the selected first row edits it, so the save has new
                         // content; with nobody holding the file, the bytes must then differ from
                         // the codes.
                         QTest::keyClick(view, Qt::Key_9);
                         for (auto* line : view->viewport()->findChildren<QLineEdit*>())
                             if (line->isVisible())
                                 QTest::keyClick(line, Qt::Key_Escape); // leaves the line's edit, keeping it
                         child<QPushButton>(&editor, "btnUloz")->click();
                         // The editor tells only through prompts, so the returned string is empty
                         // and told is made of the prompt texts alone.
                         return QString();
                     },
                     1};
    };
    // With file output checked and named "dupl", the output is dupl.txt in the data folder. The
    // trailing 1 answers its overwrite question when nobody holds the file.
    d[Writer::DuplicateOutput] = [](Installation& e) {
        return Drive{e.data() / "dupl.txt",
                     [&e] {
                         frmTiskUloz dialog(e.state, e.prompts, e.printer, {QStringLiteral("240101001_1.400 - 1")});
                         dialog.show();
                         child<QCheckBox>(&dialog, "chkS")->setChecked(true);
                         child<QLineEdit>(&dialog, "txtNazevS")->setText(QStringLiteral("dupl"));
                         child<QPushButton>(&dialog, "btnOK")->click();
                         return QString();
                     },
                     1};
    };
    d[Writer::CompanyExport] = [](Installation& e) {
        // A company whose export folder is the data folder, with the day files' extension.
        auto type = std::make_shared<CStrav>();
        type->Nazev = QStringLiteral("Sodexo");
        type->ExpTyp = QStringLiteral("SODEXHO");
        type->Cesta = TextFiles::toQString(e.data());
        type->Pripona = QStringLiteral("txt");
        const fs::path dayFile = e.data() / kDay.toStdU16String();
        // With Cesta set to the data folder and Pripona to txt, the export's output for the day
        // file is the day file itself, the collision the guard has to refuse.
        return Drive{dayFile, [&e, type, dayFile] {
                         return exportujSpolecnost(*type, dayFile, e.state.gNoRead, e.state.config, e.prompts,
                                                   ReceiptFileGuard(e.state))
                             .message();
                     }};
    };
    d[Writer::As400Export] = [](Installation& e) {
        const fs::path dayFile = e.data() / "240122_101_NOV_1.txt";
        // The target is the AS400 name souboryAS400 derives for this day file, not the day file,
        // so the guard is tried on the output the export would overwrite.
        return Drive{souboryAS400(dayFile, e.folder / "as400").as400, [&e, dayFile] {
                         return exportujAS400(dayFile, e.folder / "as400", *e.state.gColStrav, e.state.gNoRead,
                                              ReceiptFileGuard(e.state))
                             .message();
                     }};
    };
    d[Writer::TicketList] = [](Installation& e) {
        // Held in a shared_ptr so the run closure keeps the Deductions alive after this lambda
        // returns. The target is whatever ticketsFile() names.
        auto deductions = std::make_shared<Deductions>(e.services(), e.shell);
        return Drive{deductions->ticketsFile(), [deductions] {
                         PeriodChoice january;
                         january.datumOd = QDate(2024, 1, 1);
                         january.datumDo = QDate(2024, 1, 31);
                         return deductions->pripravOdvody(january, TypeChoice{}, true).message();
                     }};
    };
    d[Writer::PeriodCompanyExport] = [](Installation& e) {
        const QString alfa = QStringLiteral("Alfa Stravenka");
        const QDate from(2024, 1, 1), to(2024, 1, 31);
        // The target is the name nazevSouboruSpolecnosti gives Alfa Stravenka over January, plus
        // ".txt", in the expspol folder.
        return Drive{e.folder / "expspol" /
                         (nazevSouboruSpolecnosti(alfa, from, to, false) + QStringLiteral(".txt")).toStdU16String(),
                     [&e, alfa, from, to] {
                         ExportContext ctx = e.context();
                         return cmdExport(ctx, e.state.gColStrav.get(), ExportTypeChoice{alfa, 1}, from, to).message();
                     }};
    };
    d[Writer::IssuerLists] = [](Installation& e) {
        return Drive{e.folder / "expspol" / "supiska-DOXX.csv", [&e] {
                         ExportContext ctx = e.context();
                         // One list, for the Doxx issuer alone, which lands as supiska-DOXX.csv.
                         return exportujSupiskuCsv(ctx, *e.state.gColStrav, ExportTypeChoice{QStringLiteral("x"), 0},
                                                   Issuer::Doxx)
                             .message();
                     }};
    };
    d[Writer::TescoExport] = [](Installation& e) {
        return Drive{e.data() / "20150121strav.txt", [&e] {
                         ExportContext ctx = e.context();
                         return exportTesco(ctx, e.january()).message();
                     }};
    };
    d[Writer::SmCountExport] = [](Installation& e) {
        return Drive{e.folder / "export" / "20150121.exp", [&e] {
                         ExportContext ctx = e.context();
                         return exportPocetSM(ctx, e.january()).message();
                     }};
    };
    d[Writer::MergedStatements] = [](Installation& e) {
        return Drive{e.data() / "240205.vyc", [&e] {
                         ExportContext ctx = e.context();
                         return exportSlouceneVycetky(ctx, e.january(), QDate(2024, 2, 5)).message();
                     }};
    };
    d[Writer::CbaBatch] = [](Installation& e) {
        return Drive{e.data() / "ZLO27D01.501", [&e] {
                         ExportContext ctx = e.context();
                         PeriodExportRequest request;
                         request.period = e.january();
                         request.dtDek = QDate(2024, 2, 5);
                         request.txtCD = QStringLiteral("7");
                         request.txtPoradiDavky = QStringLiteral("1");
                         request.txtMesic = QStringLiteral("1");
                         request.txtRok = QStringLiteral("4");
                         // lblExpFile is the same name as the target, so the batch writes exactly
                         // onto the guarded file.
                         request.lblExpFile = QStringLiteral("ZLO27D01.501");
                         return exportCbaVerex(ctx, request).message();
                     }};
    };
    d[Writer::AccountingExport] = [](Installation& e) {
        return Drive{e.folder / "uct" / "240205.uct", [&e] {
                         // Queued inside run(), so it is in place whichever holder was set up.
                         // yesWhenItGoesOn stays 0 for this writer.
                         e.prompts.queueAnswer(Prompts::Answer::Yes); // the accounting file is wanted
                         Printer printer;
                         (void)SmReports(e.services()).tiskniObdobiSM(printer, e.choice());
                         return QString();
                     }};
    };
    return d;
}

// The writers' names, for the test's messages.
const std::map<Writer, const char*> kNames = {
    {Writer::DataFileDelete, "the browser's delete"},
    {Writer::DataFileChangeSm, "the browser's change of SM"},
    {Writer::DataFileSaveAs, "the browser's save-as"},
    {Writer::DataFileEditor, "the editor's save"},
    {Writer::DuplicateOutput, "the duplicate search's output"},
    {Writer::CompanyExport, "the closing export per company"},
    {Writer::As400Export, "the closing AS400 file"},
    {Writer::TicketList, "the ticket list of the deductions"},
    {Writer::PeriodCompanyExport, "the period export per company"},
    {Writer::IssuerLists, "the issuer lists"},
    {Writer::TescoExport, "the Tesco export"},
    {Writer::SmCountExport, "the counts per SM"},
    {Writer::MergedStatements, "the merged statements"},
    {Writer::CbaBatch, "the CBA batch"},
    {Writer::AccountingExport, "the accounting file"},
};

// What the refusal says the writer would have done to the file.
const std::map<ReceiptFileGuard::Change, const char*> kVerbs = {
    {ReceiptFileGuard::Change::Delete, "smazat"},
    {ReceiptFileGuard::Change::Rename, "přejmenovat"},
    {ReceiptFileGuard::Change::Rewrite, "přepsat"},
};

} // namespace

// Every writer of a file that the operator names or that is named after a receipt, taken from the guard's own list:
// driven onto a file of the running receipt, it leaves the file as the receipt has it and says whose it is; onto the
// file of a receipt a kill left unsaved, a writer that asks nothing leaves it to that receipt; onto the same file
// with neither, it writes it. A writer added to the list without a case here fails the test.
TEST(ReceiptFileWriters, EveryWriterKeepsOffTheRunningReceiptsFiles) {
    // Built once; each case still gets its Drive from the fresh Installation of its own pass.
    const auto cases = drives();
    // Two code lines, which the unsaved-receipt refusal is expected to count as 2.
    const QByteArray codes = "0123456789\r\n1000000017\r\n";
    enum class Holder { RunningReceipt, UnsavedReceipt, Nobody };
    for (const ReceiptFileGuard::Rule& rule : ReceiptFileGuard::writers()) {
        ASSERT_EQ(cases.count(rule.writer), 1u) << "a writer of the guard's list without a case here";
        SCOPED_TRACE(kNames.at(rule.writer));
        for (const Holder holder : {Holder::RunningReceipt, Holder::UnsavedReceipt, Holder::Nobody}) {
            // Only writers whose rule refuses on an unsaved receipt are tried against one. The
            // others face only the running receipt and nobody.
            if (holder == Holder::UnsavedReceipt && rule.unsaved != ReceiptFileGuard::Unsaved::Refuses)
                continue;
            SCOPED_TRACE(holder == Holder::RunningReceipt   ? "the running receipt's file"
                         : holder == Holder::UnsavedReceipt ? "an unsaved receipt's file"
                                                            : "nobody's file");
            Installation e;
            const Drive drive = cases.at(rule.writer)(e);
            // Filling the target first makes keeping off show as unchanged bytes and writing as
            // changed ones. It also makes the file exist, which the "Přepsat?" question depends
            // on.
            ASSERT_TRUE(TextFiles::writeBytes(drive.target, codes).ok());
            Receipt running;
            running.start = Receipt::Start::CashDesk;
            running.gSM = QStringLiteral("101");
            // Cash desk 101 on the target file; the running-receipt refusal is expected to name
            // that cash desk.
            running.soubor = drive.target;
            if (holder == Holder::RunningReceipt)
                e.state.runningReceipt = [&running]() -> const Receipt* { return &running; };
            if (holder == Holder::UnsavedReceipt) {
                ReceiptRecord::Entry entry;
                entry.file = drive.target;
                entry.created = true;
                entry.receipt = running;
                // Leaves a created, started receipt on the target in the record under e.folder, as
                // a kill would. The refusal must keep this entry, as checked below.
                ASSERT_TRUE(ReceiptRecord::receiptStarted(e.folder, entry, {}).ok());
            }
            // Yes answers are queued only when nobody holds the file, since the refusing cases
            // must not reach the overwrite question.
            if (holder == Holder::Nobody)
                for (int i = 0; i < drive.yesWhenItGoesOn; ++i)
                    e.prompts.queueAnswer(Prompts::Answer::Yes);

            const QString returned = drive.run();
            // Every prompt text is joined with the returned message, so a refusal is found
            // whichever way the writer told it.
            const QString told = (e.prompts.texts() << returned).join(u'\n');
            const QString name = TextFiles::toQString(drive.target.filename());
            switch (holder) {
            case Holder::RunningReceipt:
                EXPECT_EQ(e.bytes(drive.target), codes);
                // The verb is looked up by the rule's change, so the message must say what this
                // particular writer would have done to the file.
                EXPECT_TRUE(told.contains(QStringLiteral("patří běžícímu příjmu (pokladna 101): %1 jej nelze. Nejdříve "
                                                         "příjem ukončete.")
                                              .arg(QString::fromUtf8(kVerbs.at(rule.change)))))
                    << told.toStdString();
                EXPECT_TRUE(told.contains(name)) << told.toStdString();
                break;
            case Holder::UnsavedReceipt:
                EXPECT_EQ(e.bytes(drive.target), codes);
                // The count is the two code lines written into the target before the run.
                EXPECT_TRUE(told.contains(QStringLiteral("patří příjmu, který nebyl uložen (počet neuložených kódů: 2)")))
                    << told.toStdString();
                // The refusal must leave the record's entry in place, so that receipt can still be
                // taken up.
                EXPECT_TRUE(ReceiptRecord::find(e.folder, drive.target).has_value());
                break;
            case Holder::Nobody:
                // Changed bytes show the writer wrote. No mention of "příjmu" shows that nothing
                // was refused on a receipt's behalf.
                EXPECT_NE(e.bytes(drive.target), codes) << told.toStdString();
                EXPECT_FALSE(told.contains(QStringLiteral("příjmu"))) << told.toStdString();
                break;
            }
        }
    }
}
