#include "core/AppState.h"
#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/ui/VerticalMenu.h"
#include "mainwindow/ui/tests/ReceiptDriving.h"
#include "mainwindow/ui/tests/WholeProgramFixture.h"
#include "platform/ProfileFile.h"
#include "platform/TextFiles.h"
#include "testsupport/GuiTestHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <map>

using namespace trv;
using trv::test::child;
using namespace trv::test::driving;

namespace {

// Codes of the sample's types: two of the second type (values from its table) and one of the first.
const QString kCode1 = QStringLiteral("0321054321");
const QString kCode2 = QStringLiteral("0120012345");
const QString kAlfa = QStringLiteral("1012342601005");

const QColor kSafeBagColour(192, 192, 255);

// The whole program over a copy of the sample installation with the working modes (switch 44) on.
class ReceiptModeTest : public trv::test::WholeProgramTest {
protected:
    ReceiptModeTest() {
        dataFolder = folder / "data";
        const QString firma =
            *ProfileFile::read(folder / "TRV7300.ini", QStringLiteral("Firma"), QStringLiteral("FirmaID"));
        EXPECT_TRUE(ProfileFile::write(folder / "TRV7300.ini", QStringLiteral("Firma"), QStringLiteral("FirmaID"),
                                       firma.leftJustified(43, u'0') + u'1')
                        .ok());
    }

    void clickMenu(int item) const { child<VerticalMenu>(window.get(), "vmnNab")->itemButton(item)->click(); }
    void menuCommand(const char* name) const { child<QAction>(window.get(), name)->trigger(); }

    // Reads the codes and waits until the receipt holds them.
    void read(const QStringList& codes) {
        port.deliver((codes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
        ASSERT_TRUE(trv::test::waitUntil([&] { return state.gColStrav->kodyVsechTypu().size() == codes.size(); }));
    }

    // The lines of a file as written, in sorted order; "<missing>" when there is no file.
    static QStringList sortedLines(const std::filesystem::path& file) {
        const auto bytes = TextFiles::readBytes(file);
        if (!bytes.ok())
            return {QStringLiteral("<missing>")};
        QStringList lines = QString::fromLatin1(bytes.value()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        lines.sort();
        return lines;
    }
    static QStringList sorted(QStringList codes) {
        codes.sort();
        return codes;
    }

    QStringList safeBagLists() const {
        return QDir(TextFiles::toQString(dataFolder / "sfb")).entryList({QStringLiteral("*.sfb")}, QDir::Files);
    }
    QString lastFile() const {
        return ProfileFile::read(folder / "TRV7300.ini", QStringLiteral("Data"), QStringLiteral("LastFile"))
            .value_or(QStringLiteral("<none>"));
    }
    // The colour the first voucher-type button is painted in, as the operator sees it.
    QColor firstTypeButtonColour() const {
        auto* button = child<QRadioButton>(window.get(), "optT0");
        const QImage image = button->grab().toImage();
        return image.pixelColor(image.width() - 2, image.height() / 2);
    }

    std::filesystem::path dataFolder;
    ModalDriver modals;
};

} // namespace

// "Příjem dat" while a cash-desk receipt runs offers no working mode: it tells that a receipt runs, and the receipt
// is ended as the cash-desk receipt it is, saved with its day totals and its document number.
TEST_F(ReceiptModeTest, ACashDeskReceiptRunningIsEndedAsACashDeskReceipt) {
    modals.on(QStringLiteral("frmSafeBag"), chooseMode("cmdPokladni"));
    modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("1")));
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(window->logic().receipt().receiving());
    const std::filesystem::path dayFile = dataFolder / "261210101_1.txt";
    read({kCode1, kCode2, kAlfa});

    // Were the mode window shown, the operator would choose the safe bag.
    modals.on(QStringLiteral("frmSafeBag"), chooseMode("cmdSafeBag"));
    modals.seen.clear();
    const size_t told = prompts.records().size();
    clickMenu(1);
    EXPECT_TRUE(modals.seen.isEmpty()) << modals.seen.join(u' ').toStdString();
    ASSERT_EQ(prompts.records().size(), told + 1);
    EXPECT_EQ(prompts.records().back().text, QStringLiteral("Příjem dat již probíhá."));
    EXPECT_FALSE(state.gSafeBag);

    ClosingSeen closing;
    modals.on(QStringLiteral("frmUkonceniPr"), keepTheReceipt(closing));
    clickMenu(4);
    EXPECT_EQ(closing.file, TextFiles::toQString(dayFile));
    EXPECT_TRUE(closing.saveEnabled);
    EXPECT_FALSE(window->logic().receipt().receiving());
    EXPECT_EQ(sortedLines(dayFile), sorted({kCode1, kCode2, kAlfa}));
    EXPECT_TRUE(TextFiles::exists(dataFolder / "export" / "exp_data.dbf"));
    EXPECT_EQ(lastFile(), QStringLiteral("261210101_1"));
    EXPECT_TRUE(safeBagLists().isEmpty()) << safeBagLists().join(u' ').toStdString();
}

// A cash-desk receipt a kill left unsaved, taken up at the start at the operator's word, goes on as the cash-desk
// receipt it is: the working mode is not offered (a safe bag chosen there would start instead and leave the take-up
// the operator asked for undone), and the receipt appends to its day file.
TEST_F(ReceiptModeTest, AReceiptTakenUpAtTheStartGoesOnInItsDayFileWithoutTheModeWindow) {
    const std::filesystem::path dayFile = dataFolder / "261210101_1.txt";
    ASSERT_TRUE(TextFiles::writeAll(dayFile, kAlfa + QStringLiteral("\r\n")).ok());
    ASSERT_TRUE(TextFiles::writeAll(folder / "NeulozenyPrijem.ini",
                                    QStringLiteral("[Prijem1]\r\nSoubor=%1\r\nVytvoren=1\r\n")
                                        .arg(TextFiles::toQString(dayFile)))
                    .ok());
    prompts.queueAnswer(Prompts::Answer::Yes);
    modals.on(QStringLiteral("frmSafeBag"), chooseMode("cmdSafeBag"));
    ASSERT_TRUE(startProgram());
    ASSERT_FALSE(prompts.records().empty());
    EXPECT_TRUE(prompts.records().front().text.contains(QStringLiteral("Zahájit připisování")));
    EXPECT_FALSE(modals.seen.contains(QStringLiteral("frmSafeBag"))) << modals.seen.join(u' ').toStdString();
    EXPECT_FALSE(state.gSafeBag);
    ASSERT_TRUE(window->logic().receipt().receiving());
    EXPECT_EQ(window->logic().lblSoubor(), TextFiles::toQString(dayFile));
    // A record of the earlier form names the file alone: the receipt's date, cash desk and order come from its name.
    EXPECT_EQ(window->logic().prijem().gDatumPrijmu, QStringLiteral("261210"));
    EXPECT_EQ(window->logic().prijem().gSM, QStringLiteral("101"));
    EXPECT_EQ(window->logic().prijem().gPoradi, QStringLiteral("1"));
    // The day file's own code is booked again, and the codes read join it.
    EXPECT_EQ(state.gColStrav->kodyVsechTypu().size(), 1);
    port.deliver((kAlfa + QStringLiteral("\r\n") + kCode1 + QStringLiteral("\r\n")).toLatin1());
    ASSERT_TRUE(trv::test::waitUntil([&] { return state.gColStrav->kodyVsechTypu().size() == 3; }));
    EXPECT_EQ(sortedLines(dayFile), sorted({kAlfa, kAlfa, kCode1}));
    EXPECT_NE(firstTypeButtonColour(), kSafeBagColour);
}

// A safe-bag receipt is ended as a safe bag though "Příjem dat" was chosen while it ran: its list holds its codes,
// no day file is made for it, and "Zavřít" leaves the document number of the earlier cash-desk receipt as it was.
TEST_F(ReceiptModeTest, ASafeBagReceiptRunningIsEndedAsASafeBag) {
    modals.on(QStringLiteral("frmSafeBag"), chooseMode("cmdPokladni"));
    modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("1")));
    ASSERT_TRUE(startProgram());
    read({kCode2});
    ClosingSeen first;
    modals.on(QStringLiteral("frmUkonceniPr"), keepTheReceipt(first));
    clickMenu(4);
    ASSERT_EQ(lastFile(), QStringLiteral("261210101_1"));

    modals.on(QStringLiteral("frmSafeBag"), chooseMode("cmdSafeBag"));
    clickMenu(1);
    ASSERT_TRUE(window->logic().receipt().receiving());
    ASSERT_TRUE(state.gSafeBag);
    EXPECT_EQ(firstTypeButtonColour(), kSafeBagColour);
    read({kCode1, kCode2, kAlfa});

    modals.on(QStringLiteral("frmSafeBag"), chooseMode("cmdPokladni"));
    modals.seen.clear();
    clickMenu(1);
    EXPECT_TRUE(modals.seen.isEmpty()) << modals.seen.join(u' ').toStdString();
    EXPECT_TRUE(state.gSafeBag);

    ClosingSeen closing;
    modals.on(QStringLiteral("frmUkonceniPr"), keepTheReceipt(closing));
    clickMenu(4);
    ASSERT_EQ(safeBagLists().size(), 1) << safeBagLists().join(u' ').toStdString();
    const std::filesystem::path list = dataFolder / "sfb" / TextFiles::toPath(safeBagLists().front());
    EXPECT_EQ(closing.file, TextFiles::toQString(list));
    EXPECT_FALSE(closing.saveEnabled);
    EXPECT_EQ(closing.leaveCaption, QStringLiteral("Zavřít"));
    EXPECT_FALSE(window->logic().receipt().receiving());
    EXPECT_EQ(sortedLines(list), sorted({kCode1, kCode2, kAlfa}));
    EXPECT_EQ(lastFile(), QStringLiteral("261210101_1"));
    // The only day file is the earlier receipt's, as its save wrote it.
    EXPECT_EQ(sortedLines(dataFolder / "261210101_1.txt"), QStringList{kCode2});
    EXPECT_EQ(QDir(TextFiles::toQString(dataFolder)).entryList({QStringLiteral("*.txt")}, QDir::Files),
              QStringList{QStringLiteral("261210101_1.txt")});
}

// After a safe-bag receipt the menu's "Příjem dat" starts a day-file receipt: its type buttons do not wear the
// safe-bag colour, and the menu's end saves it as a cash-desk receipt, writing no safe-bag list for it.
TEST_F(ReceiptModeTest, TheMenuStartAfterASafeBagReceiptIsACashDeskReceipt) {
    modals.on(QStringLiteral("frmSafeBag"), chooseMode("cmdSafeBag"));
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(state.gSafeBag);
    read({kCode1});
    ClosingSeen safeBag;
    modals.on(QStringLiteral("frmUkonceniPr"), keepTheReceipt(safeBag));
    clickMenu(4);
    ASSERT_EQ(safeBagLists().size(), 1);

    modals.on(QStringLiteral("frmPrijem"), startCashDesk(QStringLiteral("3")));
    menuCommand("prijem");
    ASSERT_TRUE(window->logic().receipt().receiving());
    EXPECT_NE(firstTypeButtonColour(), kSafeBagColour);
    read({kAlfa});

    ClosingSeen closing;
    modals.on(QStringLiteral("frmUkonceniPr"), keepTheReceipt(closing));
    menuCommand("konecpr");
    const std::filesystem::path dayFile = dataFolder / "261210101_3.txt";
    EXPECT_EQ(closing.file, TextFiles::toQString(dayFile));
    EXPECT_TRUE(closing.saveEnabled);
    EXPECT_FALSE(window->logic().receipt().receiving());
    EXPECT_EQ(sortedLines(dayFile), QStringList{kAlfa});
    EXPECT_TRUE(TextFiles::exists(dataFolder / "export" / "exp_data.dbf"));
    EXPECT_EQ(lastFile(), QStringLiteral("261210101_3"));
    EXPECT_EQ(safeBagLists().size(), 1) << safeBagLists().join(u' ').toStdString();
}
