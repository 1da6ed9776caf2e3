#include "receipt/PackageNumbering.h"

#include "platform/ProfileFile.h"
#include "platform/tests/TempFolderTest.h"
#include "receipt/tests/ReceiptFixture.h"

using namespace trv;

namespace {

// Twenty voucher types, as many as the sample's definitions have: more than the seventeen digits a package
// string used to be limited to.
class PackageNumberingTest : public test::ReceiptFixture {
protected:
    void SetUp() override {
        ReceiptFixture::SetUp();
        for (int i = 0; i < 20; ++i)
            addType(QStringLiteral("Typ%1").arg(i + 1), 6, 0);
        ASSERT_TRUE(state.gColStrav->UlozINI().ok());
        state.sw.gFBalikyTyden = true;
        setConfig(QStringLiteral("Data"), QStringLiteral("MaxVycetkaDatumBaliku1"), QStringLiteral("241201"));
    }

    QString stored() const {
        return ProfileFile::read(state.config.gIniSoubor(), QStringLiteral("Data"),
                                 QStringLiteral("MaxVycetkaPoslBalik"), QStringLiteral("(chybí)"));
    }
};

} // namespace

// A package digit for every type: all ones for all of them, and a type past the end of a shorter stored string
// gets its digit at its own place, the types between starting at package 1.
TEST_F(PackageNumberingTest, EveryTypeHasItsOwnDigitHoweverManyTypes) {
    PackageNumbering numbering(state, prompts, clock, host);
    numbering.nactiNastaveni();
    EXPECT_EQ(state.gMaxVycetkaPoslBalik, QString(20, u'1'));

    const QString seventeen(17, u'1');
    const struct {
        const char* what;
        int index;
        QString balik;
    } cases[] = {
        {"the last type", 19, QString(19, u'1') + u'3'},
        {"a type inside", 2, QStringLiteral("113") + QString(17, u'1')},
        {"past a shorter string", 18, seventeen + QStringLiteral("13")},
        {"right after a shorter string", 17, seventeen + u'3'},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString before = c.index >= 17 ? seventeen : QString(20, u'1');
        const Result<QString> balik = numbering.zmenBalik(before, c.index, 3, true);
        ASSERT_TRUE(balik.ok()) << balik.message().toStdString();
        EXPECT_EQ(balik.value(), c.balik);
        EXPECT_EQ(stored(), c.balik);
    }

    const auto tyden = numbering.zmenTyden(2, false);
    ASSERT_TRUE(tyden.ok());
    EXPECT_EQ(stored(), QString(20, u'1'));
}

// A change of week writes its three keys (the packages all at one, the week's date, the week) as one change: a file
// with no room for them keeps all three as they were, and so does the program.
TEST_F(PackageNumberingTest, ANewWeekTheFileCannotTakeWholeChangesNothing) {
    PackageNumbering numbering(state, prompts, clock, host);
    numbering.nactiNastaveni();
    state.gMaxVycetkaPoslBalik = QStringLiteral("3") + QString(19, u'1');
    const QByteArray before = TextFiles::readBytes(state.config.gIniSoubor()).value();
    Result<std::optional<PackageNumbering::Tyden>> tyden = std::optional<PackageNumbering::Tyden>();
    {
        // Room for the packages' key, not for the week's after it.
        const test::SmallFileSizeLimit limit(before.size() + 45);
        ASSERT_TRUE(limit.set());
        tyden = numbering.zmenTyden(5, false);
    }
    ASSERT_FALSE(tyden.ok());
    EXPECT_TRUE(tyden.message().contains(TextFiles::toQString(state.config.gIniSoubor())))
        << tyden.message().toStdString();
    EXPECT_EQ(TextFiles::readBytes(state.config.gIniSoubor()).value(), before);
    EXPECT_EQ(state.gMaxVycetkaPoslBalik, QStringLiteral("3") + QString(19, u'1'));
    EXPECT_EQ(state.gMaxVycetkaTyden, 1);

    tyden = numbering.zmenTyden(5, false);
    ASSERT_TRUE(tyden.ok());
    const QByteArray after = TextFiles::readBytes(state.config.gIniSoubor()).value();
    EXPECT_TRUE(after.contains("MaxVycetkaPoslBalik=" + QByteArray(20, '1') + "\r\n"));
    EXPECT_TRUE(after.contains("MaxVycetkaTyden=5\r\n"));
    EXPECT_EQ(state.gMaxVycetkaTyden, 5);
}
