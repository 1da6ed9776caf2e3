/*
 * Checks how ZvysCislo and SnizCislo step document numbers, and how the last file name for each
 * document kind is kept in the Data section of the state's ini file. The two stepping functions
 * are tested as plain string maps, and each downward step is also undone by the upward one. The
 * fixture gives every test a fresh AppState rooted in its own temporary directory, and its helpers
 * read and seed keys directly, so UlozPosledniSoubor and VratPosledniSoubor are judged by what
 * lands in the file.
 */
#include "core/DocumentNumbering.h"

#include "core/AppState.h"
#include "platform/ProfileFile.h"
#include "platform/TextFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace trv;

namespace {

class DocumentNumberingTest : public ::testing::Test {
protected:
    // Each test gets its own temporary directory as the state's root, so keys written by one test
    // are never seen by another.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        state = AppState(TextFiles::toPath(m_dir.path()));
    }

    // Reads the key straight from the ini file named by the config and returns the "<chybí>"
    // marker when the key is absent, so a test sees what was actually written.
    QString stored(const QString& key) const {
        return ProfileFile::read(state.config.gIniSoubor(), QStringLiteral("Data"), key, QStringLiteral("<chybí>"));
    }
    // An ASSERT inside a helper only returns from the helper, so a failed write is reported but
    // the calling test goes on.
    void store(const QString& key, const QString& value) {
        ASSERT_TRUE(state.config.zapis(QStringLiteral("Data"), key, value).ok());
    }

    QTemporaryDir m_dir;
    AppState state;
};

} // namespace

// Only the trailing run of digits steps, keeping leading zeros and widening when it carries: 0099
// gives 0100 and 999 gives 1000. A twenty-digit run still steps, so no fixed-width integer bounds
// it. Names without trailing digits, such as ABC, X_ and the empty string, come back unchanged.
TEST(DocumentNumbering, ZvysCislo) {
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("150121001_7"), QStringLiteral("150121001_8")},
        {QStringLiteral("150121001_9"), QStringLiteral("150121001_10")}, // widened: _0 would name an old document
        {QStringLiteral("ABC"), QStringLiteral("ABC")},
        {QStringLiteral("0099"), QStringLiteral("0100")},
        {QStringLiteral("X_0099"), QStringLiteral("X_0100")},
        {QStringLiteral("999"), QStringLiteral("1000")},
        {QStringLiteral("A12B999"), QStringLiteral("A12B1000")},
        {QStringLiteral("10000001"), QStringLiteral("10000002")},
        {QStringLiteral("X_2147483647"), QStringLiteral("X_2147483648")},
        {QStringLiteral("99999999999999999999"), QStringLiteral("100000000000000000000")},
        {QStringLiteral("X_"), QStringLiteral("X_")},
        {QString(), QString()},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(ZvysCislo(name), expected);
    }
}

// Stepping down keeps the run's width with leading zeros, so X_10 gives X_09 and X_1000 gives
// X_0999, and it never goes below zero: X_00 and 0 stay as they are.
TEST(DocumentNumbering, SnizCislo) {
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("150121001_8"), QStringLiteral("150121001_7")},
        {QStringLiteral("X_10"), QStringLiteral("X_09")},
        {QStringLiteral("X_1000"), QStringLiteral("X_0999")},
        {QStringLiteral("10000001"), QStringLiteral("10000000")}, // digits only: stepped like any number
        {QStringLiteral("X_00"), QStringLiteral("X_00")},         // no number below the first
        {QStringLiteral("0"), QStringLiteral("0")},
        {QStringLiteral("X_1"), QStringLiteral("X_0")},
        {QStringLiteral("ABC"), QStringLiteral("ABC")},
        {QString(), QString()},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(SnizCislo(name), expected);
        // Unchanged names are skipped here, since ZvysCislo of X_00 gives X_01, not X_00.
        if (name != expected) {
            EXPECT_EQ(ZvysCislo(expected), name); // stepping back undoes the step forward
        }
    }
}

TEST_F(DocumentNumberingTest, KeyOfTheDocumentKind) {
    struct Case {
        DocumentKind druh;
        QString key;
        QString defaultName;
    };
    const std::vector<Case> cases = {
        {DocumentKind::Faktura, QStringLiteral("LastFile"), QStringLiteral("10000001")},
        {DocumentKind::Dobropis, QStringLiteral("LastDobr"), QStringLiteral("10000001")},
        {DocumentKind::Dovolena, QStringLiteral("LastDovolena"), QStringLiteral("50000001")},
        {DocumentKind::Darkove, QStringLiteral("LastDarkove"), QStringLiteral("60000001")},
        {DocumentKind::Uni, QStringLiteral("LastUni"), QStringLiteral("70000001")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key.toStdString());
        // ciselnaRada gives each kind its own key and default name, and UlozPosledniSoubor must
        // then write under exactly that key.
        const CiselnaRada kind = ciselnaRada(c.druh);
        EXPECT_EQ(kind.key, c.key);
        EXPECT_EQ(kind.defaultName, c.defaultName);
        ASSERT_TRUE(UlozPosledniSoubor(state, c.druh, QStringLiteral("150121001_7.txt")).ok());
        EXPECT_EQ(stored(c.key), QStringLiteral("150121001_7"));
        ASSERT_TRUE(state.config.zapis(QStringLiteral("Data"), c.key, QString()).ok());
    }
}

// The stored value is the file name cut at its first dot, wherever its folders are. So
// 150121_SM1_op.2.txt stores 150121_SM1_op, a dot in a folder such as v.1 is ignored, and both
// slash styles separate folders.
TEST_F(DocumentNumberingTest, UlozPosledniSoubor) {
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("150121001_7.txt"), QStringLiteral("150121001_7")},
        {QStringLiteral("150121_SM1_op.2.txt"), QStringLiteral("150121_SM1_op")},
        {QStringLiteral("150121001_8"), QStringLiteral("150121001_8")},
        {QStringLiteral("/data/v.1/150121001_9.txt"), QStringLiteral("150121001_9")},
        {QStringLiteral("C:\\data\\150121002_1.txt"), QStringLiteral("150121002_1")},
    };
    for (const auto& [fileName, expected] : cases) {
        SCOPED_TRACE(fileName.toStdString());
        ASSERT_TRUE(UlozPosledniSoubor(state, DocumentKind::Faktura, fileName).ok());
        EXPECT_EQ(stored(QStringLiteral("LastFile")), expected);
    }
    // A name that is only an extension leaves nothing to store, so the call fails and the value
    // from the previous case stays.
    const Status empty = UlozPosledniSoubor(state, DocumentKind::Faktura, QStringLiteral(".txt"));
    EXPECT_FALSE(empty.ok());
    EXPECT_EQ(stored(QStringLiteral("LastFile")), QStringLiteral("150121002_1"));
}

TEST_F(DocumentNumberingTest, VratPosledniSoubor) {
    store(QStringLiteral("LastFile"), QStringLiteral("150121001_8"));
    // VratPosledniSoubor steps the kind's stored name back by the same rule as SnizCislo, so
    // 150121001_8 becomes 150121001_7.
    ASSERT_TRUE(VratPosledniSoubor(state, DocumentKind::Faktura).ok());
    EXPECT_EQ(stored(QStringLiteral("LastFile")), QStringLiteral("150121001_7"));

    store(QStringLiteral("LastDovolena"), QStringLiteral("X_10"));
    ASSERT_TRUE(VratPosledniSoubor(state, DocumentKind::Dovolena).ok());
    EXPECT_EQ(stored(QStringLiteral("LastDovolena")), QStringLiteral("X_09"));
    store(QStringLiteral("LastDovolena"), QStringLiteral("X_00"));
    ASSERT_TRUE(VratPosledniSoubor(state, DocumentKind::Dovolena).ok());
    EXPECT_EQ(stored(QStringLiteral("LastDovolena")), QStringLiteral("X_00"));
    // Stepping the Dovolena key left the Faktura key untouched.
    EXPECT_EQ(stored(QStringLiteral("LastFile")), QStringLiteral("150121001_7"));

    // A missing key has no number to give back: its default is written unchanged, never below the first number.
    ASSERT_TRUE(VratPosledniSoubor(state, DocumentKind::Uni).ok());
    EXPECT_EQ(stored(QStringLiteral("LastUni")), QStringLiteral("70000001"));
}

TEST_F(DocumentNumberingTest, ConfigurationThatCannotBeWritten) {
    // The root's folders do not exist, so the ini file cannot be written there; both calls fail,
    // and the save's message names TRV7300.ini.
    AppState elsewhere(TextFiles::toPath(m_dir.path()) / "chybi" / "slozka");
    const Status saved = UlozPosledniSoubor(elsewhere, DocumentKind::Faktura, QStringLiteral("150121001_7.txt"));
    ASSERT_FALSE(saved.ok());
    EXPECT_TRUE(saved.message().contains(QStringLiteral("TRV7300.ini")));
    EXPECT_FALSE(VratPosledniSoubor(elsewhere, DocumentKind::Faktura).ok());
}
