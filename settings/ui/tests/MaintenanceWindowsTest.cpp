/*
 * GoogleTest cases that drive the maintenance windows through their widgets, found by object name,
 * on the SettingsFixture state, prompts and configuration file. They cover the service password
 * prompt, the mode choice, the SM list, About and the export date. Answers to questions are queued
 * on the scripted prompts before the click that asks. Each check reads back the recorded prompts,
 * the state flags or the written configuration bytes. Modal dialogs are answered by a callback
 * registered before the call that opens them.
 */
#include "settings/ui/frmAbout.h"
#include "settings/ui/frmExport.h"
#include "settings/ui/frmLoginService.h"
#include "settings/ui/frmSM.h"
#include "settings/ui/frmSafeBag.h"

#include "platform/Shell.h"
#include "platform/tests/TempFolderTest.h"
#include "settings/ui/tests/SettingsFixture.h"
#include "testsupport/GuiTestHelpers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace trv;
using test::child;
using test::onNextModal;

namespace {

class PasswordTest : public test::SettingsFixture {
protected:
    // Opens the prompt as the menu does, types the text and ends it with Enter or OK.
    bool login(const QString& typed, bool enter) {
        // The callback is registered before prihlas, whose modal prompt it then fills. It sets the
        // whole text at once and ends with Return in the box or a click on Command1, so both ways
        // of confirming are covered.
        onNextModal([typed, enter](QWidget* dialog) {
            auto* box = child<QLineEdit>(dialog, "Text1");
            box->setText(typed);
            if (enter)
                QTest::keyClick(box, Qt::Key_Return);
            else
                child<QPushButton>(dialog, "Command1")->click();
        });
        return frmLoginService::prihlas(state, prompts, nullptr);
    }
};

} // namespace

TEST_F(PasswordTest, OpensOnlyForThePasswordExactly) {
    EXPECT_TRUE(login(QStringLiteral("vraskel"), false));
    // A correct password produces no message at all.
    EXPECT_TRUE(prompts.records().empty());
    EXPECT_TRUE(login(QStringLiteral("vraskel"), true));

    // Refused are an empty text, changed case, a leading or trailing space, and a text one
    // character short: the comparison is exact.
    const QString refused[] = {QString(), QStringLiteral("VRASKEL"), QStringLiteral(" vraskel"),
                               QStringLiteral("vraskel "), QStringLiteral("vraske")};
    for (const QString& typed : refused) {
        SCOPED_TRACE(typed.toStdString());
        const size_t before = prompts.records().size();
        EXPECT_FALSE(login(typed, true));
        // Each refusal adds exactly one critical message carrying the language file's
        // wrong-password text.
        ASSERT_EQ(prompts.records().size(), before + 1);
        EXPECT_EQ(prompts.records().back().text, text("frmLoginHeslo", "ChybneHeslo"));
        EXPECT_EQ(prompts.records().back().icon, Prompts::Icon::Critical);
    }
}

TEST_F(PasswordTest, ClosingThePromptAfterAnEarlierLoginRefuses) {
    EXPECT_TRUE(login(QStringLiteral("vraskel"), false));
    // Closing the prompt refuses even though the previous login succeeded, and the login flag is
    // cleared.
    onNextModal([](QWidget* dialog) { dialog->close(); });
    EXPECT_FALSE(frmLoginService::prihlas(state, prompts, nullptr));
    EXPECT_FALSE(state.gServisLogin);
}

TEST_F(PasswordTest, TheTextIsHiddenAndCaptionsComeFromTheLanguageFile) {
    frmLoginService dialog(state, prompts);
    auto* box = child<QLineEdit>(&dialog, "Text1");
    EXPECT_EQ(box->echoMode(), QLineEdit::Password);
    // Every typed character shows as a star.
    dialog.show();
    // Four typed characters show as four stars, while text() keeps what was typed.
    QTest::keyClicks(box, QStringLiteral("vr4s"));
    EXPECT_EQ(box->text(), QStringLiteral("vr4s"));
    EXPECT_EQ(box->displayText(), QStringLiteral("****"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Zadejte heslo"));
}

namespace {

class SafeBagTest : public test::SettingsFixture {
protected:
    void SetUp() override {
        SettingsFixture::SetUp();
        // Each of the three mode buttons reads one of these keys; the data folder becomes the
        // fixture folder joined with that key's value.
        setConfig(QStringLiteral("Data"), QStringLiteral("Dir"), QStringLiteral("data"));
        setConfig(QStringLiteral("Data"), QStringLiteral("DirDenSFB"), QStringLiteral("densfb"));
        setConfig(QStringLiteral("Data"), QStringLiteral("DirSFB"), QStringLiteral("sfb"));
    }
    void choose(const char* button) {
        frmSafeBag window(state, prompts);
        window.show();
        child<QPushButton>(&window, button)->click();
        // An accepted mode closes the window.
        EXPECT_FALSE(window.isVisible());
    }
};

} // namespace

TEST_F(SafeBagTest, EachModeSetsItsFlagsAndDataFolder) {
    EXPECT_EQ(frmSafeBag(state, prompts).windowTitle(), QStringLiteral("Výběr režimu"));
    // Each choice sets at most one of the two flags; cmdPokladni clears both.
    choose("cmdSafeBag");
    EXPECT_TRUE(state.gSafeBag);
    EXPECT_FALSE(state.gDennySafeBag);
    EXPECT_EQ(state.gDatovyAdresar, folder / "sfb");
    choose("cmdDennySafeBag");
    EXPECT_FALSE(state.gSafeBag);
    EXPECT_TRUE(state.gDennySafeBag);
    EXPECT_EQ(state.gDatovyAdresar, folder / "densfb");
    choose("cmdPokladni");
    EXPECT_FALSE(state.gSafeBag || state.gDennySafeBag);
    EXPECT_EQ(state.gDatovyAdresar, folder / "data");
}

TEST_F(SafeBagTest, AModeWithoutItsFolderKeyOrAClosedWindowKeepsThePreviousMode) {
    choose("cmdDennySafeBag");
    // The file is rewritten with only the Dir key, so the key cmdSafeBag needs is missing.
    ASSERT_TRUE(TextFiles::writeAll(state.config.gIniSoubor(), QStringLiteral("[Data]\r\nDir=data\r\n")).ok());
    frmSafeBag window(state, prompts);
    window.show();
    child<QPushButton>(&window, "cmdSafeBag")->click();
    // The missing key is reported once and the window stays open; closing it leaves the mode
    // chosen before, with its flags and folder.
    ASSERT_EQ(prompts.records().size(), 1u);
    EXPECT_TRUE(prompts.records()[0].text.contains(QStringLiteral("Neexistující sekce SFBDir nebo klíč.")));
    EXPECT_TRUE(window.isVisible());
    window.close();
    EXPECT_TRUE(state.gDennySafeBag);
    EXPECT_FALSE(state.gSafeBag);
    EXPECT_EQ(state.gDatovyAdresar, folder / "densfb");
}

namespace {

class SmListTest : public test::SettingsFixture {
protected:
    QStringList listed(QWidget* w) {
        QStringList entries;
        // Rows are read top to bottom, in list order.
        auto* list = child<QListWidget>(w, "lstSM");
        for (int i = 0; i < list->count(); ++i)
            entries.append(list->item(i)->text());
        return entries;
    }
};

} // namespace

TEST_F(SmListTest, ALastEntryWithoutCommaIsKeptAndTheListRoundTrips) {
    // The stored value has no trailing comma, yet both entries load.
    setConfig(QStringLiteral("Data"), QStringLiteral("SM"), QStringLiteral("1234,5678"));
    QPointer<frmSM> w = new frmSM(state.config, prompts);
    w->show();
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("1234"), QStringLiteral("5678")}));

    auto* box = child<QLineEdit>(w, "txtSM");
    // Enter adds a text of exactly four characters; other lengths stay in the box.
    for (const char* typed : {"123", "12345"}) {
        box->setText(QLatin1String(typed));
        QTest::keyClick(box, Qt::Key_Return);
        EXPECT_EQ(box->text(), QLatin1String(typed));
    }
    // With exactly four characters, Enter adds the text and empties the box.
    box->setText(QStringLiteral("9999"));
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(box->text().isEmpty());
    // The cmdAdd button takes six characters that Enter would not.
    box->setText(QStringLiteral("123456"));
    child<QPushButton>(w, "cmdAdd")->click();
    // Deleting needs a selection.
    child<QPushButton>(w, "cmdDel")->click();
    EXPECT_EQ(prompts.texts().back(), text("frmSM", "MusiteOznSmaz"));
    auto* list = child<QListWidget>(w, "lstSM");
    // With row 0 selected the first entry goes; additions follow the loaded entries in order.
    list->setCurrentRow(0);
    child<QPushButton>(w, "cmdDel")->click();
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("5678"), QStringLiteral("9999"), QStringLiteral("123456")}));

    // No keeps the file and the window's list; Yes writes the list with a comma after every entry.
    prompts.queueAnswer(Prompts::Answer::No);
    child<QPushButton>(w, "cmdCancel")->click();
    EXPECT_FALSE(w->isVisible());
    // The file still holds the value as loaded, without the trailing comma a save adds.
    EXPECT_TRUE(configBytes().contains("SM=1234,5678\r\n"));
    w->show();
    EXPECT_EQ(listed(w).size(), 3);
    prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(w, "cmdCancel")->click();
    EXPECT_TRUE(configBytes().contains("SM=5678,9999,123456,\r\n"));
    EXPECT_EQ(prompts.records().back().icon, Prompts::Icon::Exclamation);

    // The close box asks too, and releases the window.
    w->show();
    prompts.queueAnswer(Prompts::Answer::No);
    w->close();
    // QPointer turns null once the window has deleted itself after closing; the question it asked
    // carries the title checked below.
    EXPECT_TRUE(test::waitUntil([&] { return w.isNull(); }));
    EXPECT_EQ(prompts.records().back().title, QStringLiteral("Typy stravenek"));
}

TEST_F(SmListTest, AnEntryWithAnyCharacterButLettersAndDigitsIsRefusedNamingIt) {
    setConfig(QStringLiteral("Data"), QStringLiteral("SM"), QStringLiteral("1234,"));
    const QByteArray before = configBytes();
    frmSM* w = new frmSM(state.config, prompts);
    w->show();
    auto* box = child<QLineEdit>(w, "txtSM");
    struct Case {
        const char* typed;
        const char* named;
        bool byEnter;
    };
    // Each case is refused, by Enter or by cmdAdd, with a critical message naming the character;
    // the typed text stays in the box and nothing is added.
    for (const Case& c : {Case{"12 4", "mezeru", true}, Case{"12,34", "znak „,“", false},
                          Case{"A-12", "znak „-“", false}, Case{"12;4", "znak „;“", true},
                          // a letter, but none the configuration file (Windows-1250) can hold
                          Case{"12中4", "znak „中“", true}}) {
        SCOPED_TRACE(c.typed);
        box->setText(QString::fromUtf8(c.typed));
        if (c.byEnter)
            QTest::keyClick(box, Qt::Key_Return);
        else
            child<QPushButton>(w, "cmdAdd")->click();
        ASSERT_FALSE(prompts.records().empty());
        EXPECT_EQ(prompts.records().back().icon, Prompts::Icon::Critical);
        EXPECT_TRUE(prompts.records().back().text.contains(QString::fromUtf8(c.named)))
            << prompts.records().back().text.toStdString();
        EXPECT_EQ(box->text(), QString::fromUtf8(c.typed));
        EXPECT_EQ(listed(w), QStringList{QStringLiteral("1234")});
    }
    // Letters and digits, Czech ones too, are an SM.
    box->setText(QStringLiteral("Č12a"));
    child<QPushButton>(w, "cmdAdd")->click();
    EXPECT_EQ(listed(w), (QStringList{QStringLiteral("1234"), QStringLiteral("Č12a")}));
    // Nothing is written without Zpět and Yes, so the file is unchanged byte for byte.
    EXPECT_EQ(configBytes(), before);
    delete w;
}

// A list the configuration file cannot take is not saved: "Zpět" and the close box both tell why and keep the window
// open with the list, so that the operator can try again; nothing of the file changes.
TEST_F(SmListTest, AListTheFileCannotTakeKeepsTheWindowOpen) {
    setConfig(QStringLiteral("Data"), QStringLiteral("SM"), QStringLiteral("1234,"));
    const QByteArray before = configBytes();
    QPointer<frmSM> w = new frmSM(state.config, prompts);
    w->show();
    child<QLineEdit>(w, "txtSM")->setText(QStringLiteral("5678"));
    child<QPushButton>(w, "cmdAdd")->click();
    for (const char* how : {"Zpět", "close box"}) {
        SCOPED_TRACE(how);
        // A fresh prompts object per pass makes the counts start at zero: the first record is the
        // save question, the second the error.
        prompts = ScriptedPrompts();
        prompts.queueAnswer(Prompts::Answer::Yes);
        {
            // The limit, set to the file's present size, lasts only for this block, so the save
            // attempted inside it fails and the one after it succeeds.
            const test::SmallFileSizeLimit limit(before.size());
            ASSERT_TRUE(limit.set());
            if (QByteArray(how) == "Zpět")
                child<QPushButton>(w, "cmdCancel")->click();
            else
                w->close();
        }
        ASSERT_EQ(prompts.records().size(), 2u);
        EXPECT_EQ(prompts.records()[1].icon, Prompts::Icon::Critical);
        // The error names the configuration file's path.
        EXPECT_TRUE(prompts.records()[1].text.contains(TextFiles::toQString(state.config.gIniSoubor())))
            << prompts.records()[1].text.toStdString();
        ASSERT_FALSE(w.isNull());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(listed(w), (QStringList{QStringLiteral("1234"), QStringLiteral("5678")}));
        EXPECT_EQ(configBytes(), before);
    }
    // With the limit gone, the same list saves and the window hides.
    prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(w, "cmdCancel")->click();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(configBytes().contains("SM=1234,5678,\r\n"));
    delete w;
}

TEST_F(SmListTest, AMissingKeyOpensAnEmptyList) {
    // The fixture's file has no SM key, so the list opens empty and the first save writes one
    // entry with its comma.
    frmSM* w = new frmSM(state.config, prompts);
    EXPECT_TRUE(listed(w).isEmpty());
    child<QLineEdit>(w, "txtSM")->setText(QStringLiteral("1234"));
    child<QPushButton>(w, "cmdAdd")->click();
    prompts.queueAnswer(Prompts::Answer::Yes);
    child<QPushButton>(w, "cmdCancel")->click();
    EXPECT_TRUE(configBytes().contains("SM=1234,\r\n"));
    delete w;
}

namespace {
class AboutExportTest : public test::SettingsFixture {};
} // namespace

TEST_F(AboutExportTest, AboutShowsTheVersionAndOpensTheSameTargetFromLabelAndFrame) {
    RecordingShell shell;
    frmAbout w(state.config, shell);
    w.show();
    EXPECT_TRUE(child<QLabel>(&w, "Label2")->text().startsWith(QStringLiteral("Ver.: ")));
    EXPECT_EQ(child<QLabel>(&w, "Label3")->text(), text("FrmAbout", "Info"));
    // The label and the frame both ask the shell to open one URL, and the mail label asks for a
    // mailto URL: three clicks, three requests.
    QTest::mouseClick(child<QLabel>(&w, "lblWeb"), Qt::LeftButton);
    QTest::mouseClick(child<QWidget>(&w, "frmWeb"), Qt::LeftButton);
    QTest::mouseClick(child<QLabel>(&w, "lblMail"), Qt::LeftButton);
    ASSERT_EQ(shell.requests().size(), 3u);
    EXPECT_EQ(shell.requests()[0].url, shell.requests()[1].url);
    EXPECT_EQ(shell.requests()[2].url.scheme(), QStringLiteral("mailto"));
}

TEST_F(AboutExportTest, ExportDateOpensWithTheFocusOnOkAndTabsOnToCancelAndTheDate) {
    QStringList exported;
    frmExport w(state.config, prompts, clock, [&](const QString& d) {
        exported.append(d);
        return Status::success();
    });
    w.show();
    // The window must be active before its focus can be checked.
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    auto* ok = child<QPushButton>(&w, "OKButton");
    EXPECT_EQ(QApplication::focusWidget(), ok);
    // Tab goes on to Zpět, then to the date, and back to OK.
    QStringList order;
    // Three Tab presses cycle once through the three focusable controls and return to OK.
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
    }
    EXPECT_EQ(order.join(u' '), QStringLiteral("CancelButton txtDate OKButton"));
    // Enter on the focused OK exports the proposed day.
    QTest::keyClick(ok, Qt::Key_Return);
    // The box starts with the fixture clock's day in its six-digit form, and that is what is
    // exported.
    EXPECT_EQ(exported, QStringList{QStringLiteral("241209")});
    EXPECT_FALSE(w.isVisible());
}

TEST_F(AboutExportTest, ExportDateStartsTodayAndRefusesNoDate) {
    QStringList exported;
    frmExport w(state.config, prompts, clock, [&](const QString& d) {
        exported.append(d);
        return Status::success();
    });
    w.show();
    auto* box = child<QLineEdit>(&w, "txtDate");
    EXPECT_EQ(box->text(), QStringLiteral("241209"));
    // None of these three texts is a valid date in that form: each shows the format message, keeps
    // the window open and exports nothing.
    for (const char* bad : {"241309", "241200", "24a209"}) {
        box->setText(QLatin1String(bad));
        child<QPushButton>(&w, "OKButton")->click();
        EXPECT_TRUE(w.isVisible());
        EXPECT_EQ(prompts.texts().back(), text("frmExport", "ChybnyFormatDat"));
    }
    EXPECT_TRUE(exported.isEmpty());
    // A valid other day is exported as typed and closes the window.
    box->setText(QStringLiteral("241205"));
    child<QPushButton>(&w, "OKButton")->click();
    EXPECT_EQ(exported, QStringList{QStringLiteral("241205")});
    EXPECT_FALSE(w.isVisible());
}
