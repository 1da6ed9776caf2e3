// The receipt box shows what the receipt received, every source by one rule, and it is a display only: mode AUT's
// Barcode.txt holds the codes the receipt booked, whatever the box shows. The whole program over a copy of the
// sample installation, its windows answered as an operator answers them.
#include "core/AppState.h"
#include "core/CColStrav.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/ui/tests/ReceiptDriving.h"
#include "mainwindow/ui/tests/SampleProgram.h"
#include "mainwindow/ui/tests/WholeProgramFixture.h"
#include "platform/SimulatedScanner.h"
#include "platform/TextFiles.h"
#include "testsupport/GuiTestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>
#include <ostream>

using namespace trv;
using namespace trv::test::driving;
using trv::test::child;
using trv::test::fileBytes;
using trv::test::linesOf;
using trv::test::waitUntil;

namespace {

using namespace trv::test::sample;

class ReceiptBoxTest : public ::testing::Test, public trv::test::SampleProgram {
public:
    // The program goes before the scanner it was given.
    ~ReceiptBoxTest() override { kill(); }

    // A program folder afresh in mode AUT with the cheque scanner (26) and the NOREAD of a DSR drop (35), over a
    // simulated scanner whose one cheque bears `cheque`.
    void startAutomatic(const QString& cheque) {
        freshFolder();
        switches({26, 35});
        set(QStringLiteral("User"), QStringLiteral("Mode"), QStringLiteral("AUT"));
        m_device = std::make_unique<QTemporaryDir>();
        const std::filesystem::path device = TextFiles::toPath(m_device->path());
        std::filesystem::create_directories(device / "1");
        ASSERT_TRUE(TextFiles::writeBytes(device / "1" / "barcode.txt", cheque.toLatin1() + "\r\n").ok());
        m_scanner = std::make_unique<scanner::SimulatedScanner>(device);
        scannerDriver = m_scanner.get();
        ASSERT_TRUE(start());
        ASSERT_TRUE(logic().receipt().receiving());
    }

    void deliver(const QByteArray& bytes) const { program->port.deliver(bytes); }
    QStringList booked() const { return program->state.gColStrav->kodyVsechTypu(); }
    // The lines the box shows, in order.
    QStringList boxLines() const { return logic().rtbStrav().text().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); }

    void scan() const {
        auto* button = child<QPushButton>(&window(), "btnScan");
        button->click();
        ASSERT_TRUE(waitUntil([button] { return button->isEnabled(); }));
    }
    void type(const QStringList& codes) {
        modals.on(QStringLiteral("frmRucne"), typeCodes(codes));
        child<QAction>(&window(), "mnuRucne")->trigger();
    }

    ModalDriver modals;

private:
    std::unique_ptr<QTemporaryDir> m_device;
    std::unique_ptr<scanner::SimulatedScanner> m_scanner;
};

struct Source {
    const char* name;
    QString code; // what the source books
    std::function<void(ReceiptBoxTest&)> deliver;
    // The reader's next chunk: the rest of the line it had begun.
    QByteArray rest = "000755\r\n";
};

} // namespace

// The reader has begun a line (Delta's first digits, no CR LF yet) when another source delivers a code: the box shows
// each booked code once and whole, in the order they are booked, and the close writes Barcode.txt with the codes the
// receipt booked, not with what the box shows.
TEST_F(ReceiptBoxTest, EverySourceBooksIntoTheBoxAndBarcodeTxtOnceAndWholeBesideABegunReaderLine) {
    const std::vector<Source> sources = {
        {"reader", kAlfa, [](ReceiptBoxTest& t) { t.deliver("000755\r\n" + kAlfa.toLatin1() + "\r\n"); }, ""},
        {"scanner", kAlfa, [](ReceiptBoxTest& t) { ASSERT_NO_FATAL_FAILURE(t.scan()); }},
        {"typed entry", kAlfa, [](ReceiptBoxTest& t) { t.type({kAlfa}); }},
        {"NOREAD of a DSR drop", QStringLiteral("NOREAD"), [](ReceiptBoxTest& t) { t.program->port.setDsr(false); }},
    };
    for (const Source& source : sources) {
        SCOPED_TRACE(source.name);
        ASSERT_NO_FATAL_FAILURE(startAutomatic(kAlfa));
        program->port.setDsr(true);
        deliver("4000000");
        ASSERT_NO_FATAL_FAILURE(source.deliver(*this));
        deliver(source.rest);
        ASSERT_TRUE(waitUntil([&] { return booked().contains(kDelta); }));

        QStringList codes = booked();
        const QStringList inBookingOrder = source.rest.isEmpty() ? QStringList{kDelta, source.code}
                                                                 : QStringList{source.code, kDelta};
        QStringList expected = inBookingOrder;
        codes.sort();
        expected.sort();
        ASSERT_EQ(codes, expected);
        EXPECT_EQ(boxLines(), inBookingOrder) << logic().rtbStrav().text().toStdString();

        window().close();
        EXPECT_FALSE(window().isVisible());
        EXPECT_EQ(fileBytes(dataFolder / "Barcode.txt"), linesOf(program->state.gColStrav->kodyVsechTypu()));
        QStringList written = QString::fromLatin1(fileBytes(dataFolder / "Barcode.txt"))
                                  .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        written.sort();
        EXPECT_EQ(written, expected);
        kill();
    }
}

// A line the reader refused (50 000 digits) and one it dropped (NUL bytes before Delta) are no codes of the receipt:
// the close writes the two codes it booked, and the next start keeps and counts those two.
TEST_F(ReceiptBoxTest, LinesTheReaderRefusedOrDroppedStayOutOfBarcodeTxtAndItsCount) {
    ASSERT_NO_FATAL_FAILURE(startAutomatic(kAlfa));
    deliver(kAlfa.toLatin1() + "\r\n");
    deliver(QByteArray(50000, '1') + "\r\n");
    deliver(QByteArray(1000, '\0') + kDelta.toLatin1() + "\r\n");
    deliver(kGama.toLatin1() + "\r\n");
    ASSERT_TRUE(waitUntil([&] { return booked().contains(kGama); }));
    QStringList codes = booked();
    codes.sort();
    ASSERT_EQ(codes, (QStringList{kAlfa, kGama}));
    window().close();
    const QByteArray written = linesOf(program->state.gColStrav->kodyVsechTypu());
    EXPECT_EQ(fileBytes(dataFolder / "Barcode.txt"), written);
    kill();

    ASSERT_TRUE(start());
    const QString told = prompts().texts().join(u'\n');
    EXPECT_TRUE(told.contains(QStringLiteral("obsahoval kódy posledního příjmu (počet kódů: 2)"))) << told.toStdString();
    EXPECT_EQ(fileBytes(dataFolder / "Barcode_20261210_090503.txt"), written);
}

// In package mode a typed code that fills the package opens the package dialog, whose "Tisk výčetky balíku" refills
// the box from the package's codes: after "Zpět" and "Další balík" the typed code stands in the box once, as a read
// one does.
TEST_F(ReceiptBoxTest, ATypedCodeWhosePackageWasPrintedStandsInTheBoxOnce) {
    switches({25});
    modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("1")));
    modals.on(QStringLiteral("frmKontrVyc"), [](QWidget* check) { child<QPushButton>(check, "cmdZpet")->click(); });
    int dialogs = 0;
    modals.on(QStringLiteral("dlgNextPackage"), [&dialogs](QWidget* dialog) {
        ++dialogs;
        // Once the driver has returned, so that it answers the statement the print opens.
        QTimer::singleShot(0, dialog, [dialog] {
            child<QPushButton>(dialog, "cmbPrint")->click();
            child<QPushButton>(dialog, "OKButton")->click();
        });
    });
    ASSERT_TRUE(start());
    read({kAlfa, kDelta}); // 175
    type({kEpsilon});      // 265: the package dialog
    ASSERT_TRUE(waitUntil([&] { return dialogs == 1 && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(modals.seen.contains(QStringLiteral("frmKontrVyc"))) << modals.seen.join(u' ').toStdString();
    EXPECT_EQ(fileBytes(dataFolder / "261210101_1.bal"), "#1\r\n" + linesOf({kAlfa, kDelta, kEpsilon}));
    EXPECT_EQ(boxLines(), (QStringList{kAlfa, kDelta, kEpsilon})) << logic().rtbStrav().text().toStdString();
}
