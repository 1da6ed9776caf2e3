#include "mainwindow/MainWindowLogic.h"
#include "mainwindow/ReceiptControl.h"
#include "mainwindow/ui/VerticalMenu.h"
#include "mainwindow/ui/tests/WholeProgramFixture.h"
#include "platform/ProfileFile.h"
#include "testsupport/GuiTestHelpers.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

using namespace trv;
using trv::test::child;
using trv::test::fileBytes;
using trv::test::kSampleCodes;
using trv::test::linesOf;
using trv::test::onNextModal;

namespace {

class ClosingRoad : public trv::test::WholeProgramTest {
protected:
    ClosingRoad() { dataFolder = folder / "data"; }

    void set(const char* section, const char* key, const QString& value) const {
        ASSERT_TRUE(ProfileFile::write(folder / "TRV7300.ini", QString::fromLatin1(section), QString::fromLatin1(key),
                                       value)
                        .ok());
    }
    void clickMenu(int item) const { child<VerticalMenu>(window.get(), "vmnNab")->itemButton(item)->click(); }

    // Every file under the program folder, by its path there.
    QStringList files() const {
        QStringList names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            if (entry.is_regular_file())
                names << TextFiles::toQString(std::filesystem::relative(entry.path(), folder));
        names.sort();
        return names;
    }

    std::filesystem::path dataFolder;
};

} // namespace

// AS400 mode, the second receipt of cash desk 101 with three codes: the duplicate search finds the first receipt's
// AS400 file, and its output saved under the name of the running receipt's day file is refused, naming the receipt;
// the day file keeps every code, and "Ulož pro AS400" then exports the receipt whole.
TEST_F(ClosingRoad, TheDuplicateSearchsOutputNeverReplacesTheRunningReceiptsDayFile) {
    set("User", "AS400", QStringLiteral("True"));
    // The first receipt's AS400 file, holding the code part of the sample's code of the first type.
    ASSERT_TRUE(TextFiles::writeBytes(dataFolder / "261210101_1.400", "01234260100<5<012342601<0101_11\r\n").ok());
    onNextModal([](QWidget* start) {
        child<QLineEdit>(start, "txtPokladni")->setText(QStringLiteral("101"));
        child<QLineEdit>(start, "txtPoradi")->setText(QStringLiteral("2"));
        child<QPushButton>(start, "btnPrijem")->click();
    });
    ASSERT_TRUE(startProgram());
    const std::filesystem::path dayFile = dataFolder / "261210101_2.txt";
    ASSERT_EQ(window->logic().prijem().soubor, dayFile);
    port.deliver(linesOf(kSampleCodes));
    ASSERT_TRUE(trv::test::waitUntil([&] { return fileBytes(dayFile) == linesOf(kSampleCodes); }));

    // The receipt's codes as its file holds them when the closing window opens, in the order of their types.
    const QByteArray held = linesOf({kSampleCodes[2], kSampleCodes[0], kSampleCodes[1]});
    onNextModal([&](QWidget* statement) {
        onNextModal([&](QWidget* closing) {
            EXPECT_EQ(fileBytes(dayFile), held);
            onNextModal([&](QWidget* search) {
                child<QPushButton>(search, "cmdSelAll")->click();
                prompts.queueAnswer(Prompts::Answer::Yes);
                child<QPushButton>(search, "btnHled")->click();
                onNextModal([&](QWidget* output) {
                    child<QCheckBox>(output, "chkS")->setChecked(true);
                    child<QLineEdit>(output, "txtNazevS")->setText(QStringLiteral("261210101_2"));
                    child<QPushButton>(output, "btnOK")->click();
                    EXPECT_TRUE(output->isVisible());
                    child<QPushButton>(output, "btnVen")->click();
                });
                child<QPushButton>(search, "btnVolba")->click();
                child<QPushButton>(search, "btnVen")->click();
            });
            child<QPushButton>(closing, "btnHlVse")->click();
            EXPECT_EQ(fileBytes(dayFile), held);
            child<QPushButton>(closing, "btnAS400")->click();
        });
        child<QPushButton>(statement, "cmdUkonci")->click();
    });
    clickMenu(3);

    EXPECT_TRUE(prompts.texts().contains(QStringLiteral("Došlo k chybě při ukládání souboru.\r\nSoubor %1 patří běžícímu "
                                                        "příjmu (pokladna 101): přepsat jej nelze. Nejdříve příjem "
                                                        "ukončete.")
                                             .arg(TextFiles::toQString(dayFile))))
        << prompts.texts().join(u'\n').toStdString();
    EXPECT_FALSE(window->logic().receipt().receiving());
    EXPECT_EQ(fileBytes(dayFile), held);
    EXPECT_EQ(fileBytes(dataFolder / "261210101_2.400"), QByteArray("01234260100<5<012342601<0101_21\r\n"));
}

// A safe-bag receipt in AS400 mode: its list is written when the closing window opens, and "Ulož pro AS400" is off
// from then on, so that nothing writes the receipt's own file (removed with the list) or files named after it again.
TEST_F(ClosingRoad, ASafeBagReceiptsListIsNotSavedAgainForAs400) {
    set("User", "AS400", QStringLiteral("True"));
    set("Firma", "FirmaID", QString(43, u'0') + u'1');
    onNextModal([](QWidget* mode) { child<QPushButton>(mode, "cmdSafeBag")->click(); });
    ASSERT_TRUE(startProgram());
    ASSERT_TRUE(state.gSafeBag);
    const std::filesystem::path codesFile = window->logic().journal().file();
    port.deliver(linesOf(kSampleCodes));
    ASSERT_TRUE(trv::test::waitUntil([&] { return fileBytes(codesFile) == linesOf(kSampleCodes); }));
    QStringList expected = files();
    expected.removeOne(TextFiles::toQString(codesFile.filename()));
    expected.removeOne(QStringLiteral("NeulozenyPrijem.ini"));
    expected << QStringLiteral("data/sfb/261210090503.sfb");
    expected.sort();

    bool as400Enabled = true;
    onNextModal([&](QWidget* closing) {
        auto* as400 = child<QPushButton>(closing, "btnAS400");
        as400Enabled = as400->isEnabled();
        as400->click();
        if (closing->isVisible())
            child<QPushButton>(closing, "btnVen")->click();
    });
    clickMenu(4);

    EXPECT_FALSE(as400Enabled);
    EXPECT_FALSE(window->logic().receipt().receiving());
    EXPECT_EQ(files(), expected);
}
