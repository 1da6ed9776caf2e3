/*
 * Tests the code checks of Kontrola one by one: characters, date, length, validity year and issue,
 * and the gift-voucher lists, each against voucher types added through VoucherFixture. The fixture
 * writes the invalid-issue text into the language file and builds Kontrola over the shared state,
 * the type list, the recorded prompts and a NullReaderControl. Every case can then count the
 * prompts shown, the reader stops and the logged lines. Cases switch the state's flags before each
 * call and reset what a check sets, bNeplatnaEmise and gNehlasitDarkove, so each result is judged
 * on its own.
 */
#include "core/Kontrola.h"

#include "VoucherFixture.h"
#include "core/CheckDigits.h"
#include "core/ReaderControl.h"
#include "testsupport/TestVoucherTypes.h"

using namespace trv;

namespace {

// Written into the language file by SetUp; the invalid-issue prompt and log line are expected to
// carry exactly this text.
const QString kInvalidIssue = QStringLiteral("Neplatná emise stravenky");
const QString kBlocked = QStringLiteral("Tento dárkový šek je blokován!");

class KontrolaTest : public test::VoucherFixture {
protected:
    void SetUp() override {
        VoucherFixture::SetUp();
        writeFile(QStringLiteral("langCS.ini"),
                  QStringLiteral("[kontrola]\r\nneplatnEmise=") + kInvalidIssue + QStringLiteral("\r\n"));
        kontrola = std::make_unique<Kontrola>(state, *types, prompts, reader);
    }

    // A type of 12-character codes with a one-digit year at position 5.
    std::shared_ptr<CStrav> yearType(const std::function<void(CStrav&)>& configure = {}) {
        // PozRok counts from 1, so 5 is the fifth character, the one codeWithYear fills. The
        // configure callback runs after these settings, so it can change them.
        return addType(QStringLiteral("TEST"), 12, 0, [&](CStrav& t) {
            t.PozRok = 5;
            t.delkaRok = 1;
            if (configure)
                configure(t);
        });
    }

    static QString codeWithYear(const QString& year) {
        // A 12-character code with the given character at the year position: codeWithYear("5") is
        // 123450000000.
        return QStringLiteral("1234") + year + QStringLiteral("0000000");
    }

    // Counts stops and keeps logged lines instead of driving a reader; cases call clear() first so
    // they count only their own.
    NullReaderControl reader;
    std::unique_ptr<Kontrola> kontrola;
};

} // namespace

TEST_F(KontrolaTest, OverZnaky) {
    // Only ASCII 0 to 9 pass, plus the word NOREAD in capitals. The empty string passes and length
    // plays no part, so 10000 digits pass while one letter after 9999 digits fails.
    const std::vector<std::pair<QString, bool>> cases = {
        {QString(), true},
        {QStringLiteral("0123456789"), true},
        {QStringLiteral("12 3"), false},
        {QStringLiteral("12a3"), false},
        {QStringLiteral("123\t"), false},
        {QStringLiteral("12\x01"
                        "3"),
         false},
        {QStringLiteral("１２３"), false}, // digits of another script are not the reader's digits
        {QStringLiteral("NOREAD"), true},
        {QStringLiteral("noread"), false},
        {QString(10000, u'7'), true},
        {QString(9999, u'7') + u'x', false},
    };
    for (const auto& [kod, expected] : cases) {
        SCOPED_TRACE(kod.left(20).toStdString());
        EXPECT_EQ(kontrola->OverZnaky(kod), expected);
    }
    // Refusing characters shows no prompt and stops no reader.
    EXPECT_TRUE(prompts.records().empty());
    EXPECT_EQ(reader.stops(), 0);
}

TEST_F(KontrolaTest, OverDatumWantsSixDigitsOfARealDay) {
    // Exactly six ASCII digits, read as YYMMDD, must name a real day. 240229 passes because 2024
    // is a leap year, while 260229 and 990230 fail, as do day 32, month 00 or 13, any other
    // length, and a space or a letter.
    const std::vector<std::pair<QString, bool>> cases = {
        {QStringLiteral("991231"), true},   {QStringLiteral("151231"), true},
        {QStringLiteral("240229"), true},   {QStringLiteral("151232"), false},
        {QStringLiteral("150031"), false},  {QStringLiteral("151300"), false},
        {QStringLiteral("990230"), false},  {QStringLiteral("260229"), false},
        {QStringLiteral("9912"), false},    {QStringLiteral("0101"), false},
        {QStringLiteral("1512311"), false}, {QStringLiteral(" 51231"), false},
        {QStringLiteral("15123a"), false},  {QString(), false},
    };
    for (const auto& [datum, expected] : cases) {
        SCOPED_TRACE(datum.toStdString());
        EXPECT_EQ(kontrola->OverDatum(datum), expected);
    }
}

TEST_F(KontrolaTest, OverDelku) {
    addType(QStringLiteral("A"), 14, 14);
    addType(QStringLiteral("B"), 24, 26);
    // 14, 24 and 26 characters pass, the lengths given to the two types, while 13, empty and 10000
    // fail; NOREAD passes whatever the types.
    const std::vector<std::pair<QString, bool>> cases = {
        {QString(14, u'1'), true},        {QString(24, u'1'), true}, {QString(26, u'1'), true},
        {QString(13, u'1'), false},       {QString(), false},        {QString(10000, u'1'), false},
        {QStringLiteral("NOREAD"), true},
    };
    for (const auto& [kod, expected] : cases) {
        SCOPED_TRACE(kod.size());
        EXPECT_EQ(kontrola->OverDelku(kod), expected);
    }
    // OverRozsah passes a three-digit code that matches no added type.
    EXPECT_TRUE(kontrola->OverRozsah(QStringLiteral("123")));
}

// The code processor's order: the first failing check rejects the code; bad input ends at a check, never in a
// crash, and only the checks that report their own failures show anything.
TEST_F(KontrolaTest, BadInputStopsAtTheFirstFailingCheck) {
    yearType();
    // Gift checking is switched on so OverDarkove takes part in the chain.
    state.sw.gFDarkove = true;
    const std::vector<std::pair<QString, QString>> cases = {
        {QStringLiteral("12a4"), QStringLiteral("OverZnaky")}, {QStringLiteral("1234 "), QStringLiteral("OverZnaky")},
        {QStringLiteral("\r\n"), QStringLiteral("OverZnaky")}, {QString(), QStringLiteral("OverDelku")},
        {QString(10000, u'5'), QStringLiteral("OverDelku")},   {codeWithYear(QStringLiteral("4")), QString()},
    };
    for (const auto& [kod, failing] : cases) {
        SCOPED_TRACE(kod.left(20).toStdString());
        QString failed;
        // The else-if chain stops at the first failure, as the processor does. 12a4 never reaches
        // the length check, an empty code passes OverZnaky and OverInterleave and stops at
        // OverDelku, and the year-4 code passes every check.
        if (!kontrola->OverZnaky(kod))
            failed = QStringLiteral("OverZnaky");
        else if (!OverInterleave(*types, kod))
            failed = QStringLiteral("OverInterleave");
        else if (!kontrola->OverDelku(kod))
            failed = QStringLiteral("OverDelku");
        else if (!kontrola->OverPlatnost(kod))
            failed = QStringLiteral("OverPlatnost");
        else if (!kontrola->OverDarkove(kod))
            failed = QStringLiteral("OverDarkove");
        EXPECT_EQ(failed, failing);
    }
    // None of these refusals shows a prompt.
    EXPECT_TRUE(prompts.records().empty());
}

TEST_F(KontrolaTest, GiftListsCompareWholeEntries) {
    // The list is split at commas, each entry is trimmed and then compared whole. So 2345 and
    // 34567 do not match inside 234567, spaces around an entry do not matter, an empty list holds
    // nothing, and an empty number does not match the empty entry in 1,,2.
    const std::vector<std::tuple<QString, QString, bool>> cases = {
        {QStringLiteral("123456,234567"), QStringLiteral("2345"), false},
        {QStringLiteral("123456,234567"), QStringLiteral("234567"), true},
        {QStringLiteral("123456, 234567 "), QStringLiteral("234567"), true},
        {QStringLiteral("123456,234567"), QStringLiteral("34567"), false},
        {QString(), QStringLiteral("1"), false},
        {QStringLiteral("1,,2"), QString(), false},
    };
    for (const auto& [list, number, expected] : cases) {
        SCOPED_TRACE((list + u'|' + number).toStdString());
        EXPECT_EQ(jeVSeznamu(list, number), expected);
    }
}

TEST_F(KontrolaTest, OverDarkove) {
    // Gift number: the first four characters of a 10-character code, the first six of a 12-character one.
    addType(QStringLiteral("DARKY"), 10, 12, [](CStrav& t) {
        // RCDarkove lists the gift numbers and RCBlokovaneDarkove the blocked ones for
        // 10-character codes; the fields ending in 2 do the same for 12-character codes.
        t.pozRCDarkove = 1;
        t.delkaRCDarkove = 4;
        t.RCDarkove = QStringLiteral("1111,2222");
        t.RCBlokovaneDarkove = QStringLiteral("123456,234567,3333");
        t.pozRCDarkove2 = 1;
        t.delkaRCDarkove2 = 6;
        t.RCDarkove2 = QStringLiteral("777777");
        t.RCBlokovaneDarkove2 = QStringLiteral("234567");
    });
    struct Case {
        bool gFDarkove;
        bool gPovDarkove;
        QString kod;
        bool expected;
        bool reported; // the blocked-gift message, a reader stop and gNehlasitDarkove
    };
    // With gPovDarkove off, a listed gift number is refused without a word. With it on, only a
    // blocked number is refused, and that refusal shows the prompt, stops the reader and sets
    // gNehlasitDarkove.
    const std::vector<Case> cases = {
        {false, false, QStringLiteral("1111000000"), true, false}, // check off
        {true, false, QStringLiteral("1111000000"), false, false}, // gift vouchers not taken: refused silently
        {true, false, QStringLiteral("2345000000"), true, false},
        {true, false, QStringLiteral("777777000000"), false, false},
        {true, false, QStringLiteral("111100000000"), true, false}, // second length: second list only
        {true, true, QStringLiteral("1111000000"), true, false},    // gift vouchers taken
        {true, true, QStringLiteral("2345000000"), true, false},    // inside "234567", but not an entry
        {true, true, QStringLiteral("3333000000"), false, true},
        {true, true, QStringLiteral("234567000000"), false, true},
        {true, true, QStringLiteral("NOREAD"), true, false},
        {true, true, QStringLiteral("33330"), true, false}, // no type of that length
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kod.toStdString());
        state.sw.gFDarkove = c.gFDarkove;
        state.gPovDarkove = c.gPovDarkove;
        // Reset for each case so a flag or count left by an earlier case cannot satisfy this one.
        state.gNehlasitDarkove = false;
        reader.clear();
        const size_t shown = prompts.records().size();
        EXPECT_EQ(kontrola->OverDarkove(c.kod), c.expected);
        EXPECT_EQ(state.gNehlasitDarkove, c.reported);
        EXPECT_EQ(reader.stops(), c.reported ? 1 : 0);
        // ASSERT rather than EXPECT, since back() below needs the prompt to exist.
        ASSERT_EQ(prompts.records().size(), shown + (c.reported ? 1 : 0));
        if (c.reported) {
            const auto& r = prompts.records().back();
            EXPECT_EQ(r.text, kBlocked);
            EXPECT_EQ(r.icon, Prompts::Icon::Critical);
            EXPECT_TRUE(r.title.isEmpty());
        }
    }
}

// The issuer mark in the name counts in any letter case, as in recognition and valuation.
class KontrolaCheNameTest : public KontrolaTest, public ::testing::WithParamInterface<const char*> {};

// Both spellings of the name carry the issuer mark, and the expectations are the same for each.
INSTANTIATE_TEST_SUITE_P(AnyLetterCase, KontrolaCheNameTest, ::testing::Values("CHEQUE", "Cheque"));

TEST_P(KontrolaCheNameTest, OverDarkoveCheLayoutChoosesListsByFirstCharacter) {
    state.sw.gFDarkove = true;
    state.gPovDarkove = true;
    addType(QString::fromLatin1(GetParam()), 10, 10, [](CStrav& t) {
        // Recognised by the leading "0" (first layout) or by length alone (second layout).
        t.ObsahujeRC = 1;
        t.delka1PoziceRC1 = 1;
        t.pozRCDarkove = 2;
        t.delkaRCDarkove = 3;
        t.RCBlokovaneDarkove = QStringLiteral("111");
        t.pozRCDarkove2 = 1;
        t.delkaRCDarkove2 = 3;
        t.RCBlokovaneDarkove2 = QStringLiteral("222");
    });
    // A leading 0 picks the first layout, digits 2 to 4, and any other first digit picks the
    // second, digits 1 to 3. So 0111000000 reads 111, which is blocked in the first list;
    // 0222000000 reads 222, not in that list; 2220000000 reads 222, blocked in the second; and
    // 1110000000 reads 111, not in the second. The two refusals give two prompts.
    EXPECT_FALSE(kontrola->OverDarkove(QStringLiteral("0111000000")));
    EXPECT_TRUE(kontrola->OverDarkove(QStringLiteral("0222000000")));
    EXPECT_FALSE(kontrola->OverDarkove(QStringLiteral("2220000000")));
    EXPECT_TRUE(kontrola->OverDarkove(QStringLiteral("1110000000")));
    EXPECT_EQ(prompts.records().size(), 2u);
}

TEST_F(KontrolaTest, OverPlatnostIssueAndValidity) {
    // The first entry's validity ends on 1.1.2004, so with gKontrolovat on a year-4 code fails
    // silently as expired, and with it off the same code passes.
    state.gPovolitRok = {2004, 2005, 2005, 2005, 2005};
    state.gPovolitDo = {QDate(2004, 1, 1), QDate(2026, 12, 31), QDate(2026, 12, 31), QDate(2026, 12, 31),
                        QDate(2026, 12, 31)};
    yearType([](CStrav& t) {
        t.pozRCDarkove = 1;
        t.delkaRCDarkove = 4;
        t.RCDarkove = QStringLiteral("9999");
    });
    struct Case {
        QString kod;
        bool kontrolovat;
        bool expected;
        bool invalidIssue;
    };
    // Digit 3 or x is an invalid issue whatever gKontrolovat says, refused with the prompt and one
    // reader stop. A code with the listed gift number 9999 raises no invalid issue: with
    // gKontrolovat off it passes even with digit 3, and with it on digit 3 fails silently while
    // digit 4 passes.
    const std::vector<Case> cases = {
        {codeWithYear(QStringLiteral("5")), true, true, false},
        {codeWithYear(QStringLiteral("4")), true, false, false}, // 2004 ended on 1.1.2004: expired, no message
        {codeWithYear(QStringLiteral("4")), false, true, false},
        {codeWithYear(QStringLiteral("3")), false, false, true}, // only the issues of 2014 and 2015
        {codeWithYear(QStringLiteral("x")), false, false, true},
        {QStringLiteral("9999") + QStringLiteral("3") + QStringLiteral("0000000"), false, true, false}, // gift
        {QStringLiteral("9999") + QStringLiteral("3") + QStringLiteral("0000000"), true, false, false}, // no year
        {QStringLiteral("9999") + QStringLiteral("4") + QStringLiteral("0000000"), true, true, false},  // gift
        {QStringLiteral("NOREAD"), true, true, false},
        {QStringLiteral("12345"), true, true, false}, // no type
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kod.toStdString());
        state.gKontrolovat = c.kontrolovat;
        state.bNeplatnaEmise = false;
        reader.clear();
        const size_t shown = prompts.records().size();
        EXPECT_EQ(kontrola->OverPlatnost(c.kod), c.expected);
        EXPECT_EQ(state.bNeplatnaEmise, c.invalidIssue);
        EXPECT_EQ(reader.stops(), c.invalidIssue ? 1 : 0);
        ASSERT_EQ(prompts.records().size(), shown + (c.invalidIssue ? 1 : 0));
        if (c.invalidIssue) {
            EXPECT_EQ(prompts.records().back().text, kInvalidIssue);
            EXPECT_EQ(prompts.records().back().icon, Prompts::Icon::Critical);
        }
    }

    // Ctrl+E switched the check off: everything passes.
    state.gKontrolaPlatnostiZap = false;
    // With gKontrolaPlatnostiZap off even digit 3 passes, though gKontrolovat is still on from the
    // last case.
    EXPECT_TRUE(kontrola->OverPlatnost(codeWithYear(QStringLiteral("3"))));
    EXPECT_TRUE(kontrola->OverPlatnost(codeWithYear(QStringLiteral("4"))));
}

TEST_F(KontrolaTest, OverPlatnostInvalidIssueToTheErrorLog) {
    // gFChybyDoOkna sends the invalid-issue message to the reader's log as the code, a space and
    // the text, instead of a prompt; the reader still stops once.
    state.sw.gFChybyDoOkna = true;
    yearType();
    const QString kod = codeWithYear(QStringLiteral("3"));
    EXPECT_FALSE(kontrola->OverPlatnost(kod));
    EXPECT_TRUE(state.bNeplatnaEmise);
    EXPECT_EQ(reader.stops(), 1);
    EXPECT_EQ(reader.logged(), QStringList{kod + QStringLiteral(" ") + kInvalidIssue});
    EXPECT_TRUE(prompts.records().empty());
}

TEST_F(KontrolaTest, OverPlatnostTypeWithoutYearField) {
    state.gKontrolovat = true;
    // PozRok left at 0 gives BEZROKU no year to read, and the poukaz flag exempts POUKAZ although
    // its fifth character holds an invalid 3. Neither reports anything.
    addType(QStringLiteral("BEZROKU"), 12, 12, [](CStrav& t) { t.delkaRok = 1; });
    auto poukaz = addType(QStringLiteral("POUKAZ"), 13, 13, [](CStrav& t) {
        t.PozRok = 5;
        t.delkaRok = 1;
        t.poukaz = true;
    });
    EXPECT_TRUE(kontrola->OverPlatnost(codeWithYear(QStringLiteral("3"))));
    EXPECT_TRUE(kontrola->OverPlatnost(QStringLiteral("1234300000000")));
    EXPECT_TRUE(prompts.records().empty());
    EXPECT_EQ(reader.stops(), 0);
}

TEST_F(KontrolaTest, OverPlatnostYearMappings) {
    // Types of 14 characters print the year in reverse; "AVE" of 13 characters one higher (12 for itself + 1).
    addType(QStringLiteral("STRAV14"), 14, 14, [](CStrav& t) {
        t.PozRok = 1;
        t.delkaRok = 1;
    });
    addType(QStringLiteral("AVE"), 13, 13, [](CStrav& t) {
        t.PozRok = 1;
        t.delkaRok = 2;
    });
    const std::vector<std::pair<QString, bool>> cases = {
        {QStringLiteral("6") + QString(13, u'0'), true},  // 6 -> 4
        {QStringLiteral("5") + QString(13, u'0'), true},  // stays 5
        {QStringLiteral("4") + QString(13, u'0'), true},  // not mapped
        {QStringLiteral("1") + QString(13, u'0'), false}, // 1 -> 0
        {QStringLiteral("9") + QString(13, u'0'), false}, // 9 -> 1
        {QStringLiteral("15") + QString(11, u'0'), true},  {QStringLiteral("16") + QString(11, u'0'), true}, // 16 -> 15
        {QStringLiteral("12") + QString(11, u'0'), false},                                                   // 12 -> 13
        {QStringLiteral("17") + QString(11, u'0'), false},                                                   // 17 -> 16
    };
    // Every failure here is an invalid issue, so bNeplatnaEmise follows the result; it is cleared
    // before the next code.
    for (const auto& [kod, expected] : cases) {
        SCOPED_TRACE(kod.toStdString());
        EXPECT_EQ(kontrola->OverPlatnost(kod), expected);
        EXPECT_EQ(state.bNeplatnaEmise, !expected);
        state.bNeplatnaEmise = false;
    }
}

TEST_F(KontrolaTest, OverPlatnostLongCodesOfYearFourInTheRangeOfYearFive) {
    state.gKontrolovat = true;
    state.gPovolitRok = {2004, 2005, 2005, 2005, 2005};
    state.gPovolitDo = {QDate(2004, 1, 1), QDate(2026, 12, 31), QDate(2026, 12, 31), QDate(2026, 12, 31),
                        QDate(2026, 12, 31)};
    addType(QStringLiteral("DLOUHY"), 32, 32, [](CStrav& t) {
        t.PozRok = 1;
        t.delkaRok = 1;
    });
    // Four characters, a nine-digit number and 19 zeros make 32 characters, with year 4 at
    // position 1.
    const auto code = [](const QString& number) { return QStringLiteral("4000") + number + QString(19, u'0'); };
    // The bounds 004662501 and 004752500 pass and the numbers just outside them fail. The failures
    // count as expiry, not invalid issue, so no flag is set.
    EXPECT_TRUE(kontrola->OverPlatnost(code(QStringLiteral("004662501"))));
    EXPECT_TRUE(kontrola->OverPlatnost(code(QStringLiteral("004752500"))));
    EXPECT_FALSE(kontrola->OverPlatnost(code(QStringLiteral("004752501"))));
    EXPECT_FALSE(kontrola->OverPlatnost(code(QStringLiteral("004662500"))));
    EXPECT_FALSE(state.bNeplatnaEmise);
}

TEST_F(KontrolaTest, OverPlatnostOwnYearsAndGiftExemption) {
    state.gKontrolovat = true;
    // The configuration's years would accept 2015; the type's own years replace them.
    state.gPovolitRok = {2015, 2015, 2015, 2015, 2015};
    state.gPovolitDo = {QDate(2030, 1, 1), QDate(2030, 1, 1), QDate(2030, 1, 1), QDate(2030, 1, 1), QDate(2030, 1, 1)};
    const auto own = [](CStrav& t) {
        t.pRok1 = 2014;
        t.pPovolitDo1 = QDate(2026, 3, 14);
        t.pRok2 = 2015;
        t.pPovolitDo2 = QDate(2026, 3, 13);
        t.pozRCDarkove = 1;
        t.delkaRCDarkove = 4;
        t.RCDarkove = QStringLiteral("9999");
    };
    auto t = yearType(own);
    // The type's pRok1 and pRok2, with their dates, replace gPovolitRok and gPovolitDo, so digit 5
    // fails although the configuration's years would accept 2015.
    EXPECT_TRUE(kontrola->OverPlatnost(codeWithYear(QStringLiteral("4"))));  // valid through today
    EXPECT_FALSE(kontrola->OverPlatnost(codeWithYear(QStringLiteral("5")))); // ended yesterday
    EXPECT_TRUE(kontrola->OverPlatnost(QStringLiteral("999950000000")));     // gift voucher
    t->vydavatel = QStringLiteral("CHE");
    EXPECT_FALSE(kontrola->OverPlatnost(QStringLiteral("999950000000"))); // a cheque issuer's gift counts
}

TEST_F(KontrolaTest, OverPlatnostSecondLengthBorrowsTheYearField) {
    state.gKontrolovat = true;
    state.gPovolitRok = {2015, 2015, 2015, 2015, 2015};
    state.gPovolitDo = {QDate(2030, 1, 1), QDate(2030, 1, 1), QDate(2030, 1, 1), QDate(2030, 1, 1), QDate(2030, 1, 1)};
    auto t = addType(QStringLiteral("DVE"), 10, 11, [](CStrav& s) {
        s.PozRok = 3;
        s.delkaRok = 1;
    });
    // The 11-character second length has no year field, so the first field, position 3, is read
    // and copied onto the type, as the two expectations after it show.
    EXPECT_TRUE(kontrola->OverPlatnost(QStringLiteral("00500000000")));
    EXPECT_EQ(t->PozRok2, 3);
    EXPECT_EQ(t->delkaRok2, 1);

    // Cheques whose two lengths are equal: a code beginning with "0" has its year in the first field.
    addType(QStringLiteral("CHEQ"), 12, 12, [](CStrav& s) {
        s.PozRok = 2;
        s.delkaRok = 1;
        s.PozRok2 = 3;
        s.delkaRok2 = 1;
    });
    // With equal lengths, a leading 0 reads the year at position 2 and any other first digit at
    // position 3. So 053000000000 and 135000000000 both read 5, while 035000000000 reads 3 and
    // fails.
    EXPECT_TRUE(kontrola->OverPlatnost(QStringLiteral("053000000000")));
    EXPECT_TRUE(kontrola->OverPlatnost(QStringLiteral("135000000000")));
    EXPECT_FALSE(kontrola->OverPlatnost(QStringLiteral("035000000000")));
}

TEST_F(KontrolaTest, OverPlatnostWithdrawnEuroIssue) {
    // The euro rate is in place before any cheque is checked in EUR mode; a later test shows the
    // refusal when it is missing.
    writeFile(QStringLiteral("TRV7300.ini"), QStringLiteral("[Data]\r\nkurzEuro=25\r\n"));
    state.sw.gFEuro = true;
    addType(QStringLiteral("CHQ PAPER"), 12, 0, test::euroChequeLayout);
    EXPECT_FALSE(kontrola->OverPlatnost(QStringLiteral("330121000000")));
    EXPECT_FALSE(state.bNeplatnaEmise); // reported by the processor as expired
    EXPECT_TRUE(prompts.records().empty());
    EXPECT_TRUE(kontrola->OverPlatnost(QStringLiteral("330152000000"))); // year 15
    EXPECT_TRUE(kontrola->OverPlatnost(QStringLiteral("331141000000"))); // not 3,30
}

TEST_F(KontrolaTest, OverPlatnostSecondLengthWithItsOwnYearFieldOnly) {
    // No year field for 12-character codes, one of its own for 14-character codes (digit 3); allowed years of
    // the configuration long over: only the issue check applies, the validity years are skipped (PozRok 0).
    state.gKontrolovat = true;
    // Kept so the end can check that the first length did not borrow the second length's year
    // field.
    const auto t = addType(QStringLiteral("DRUHA"), 12, 14, [](CStrav& s) {
        s.delkaRok = 1;
        s.PozRok2 = 3;
        s.delkaRok2 = 1;
    });
    addType(QStringLiteral("BEZ ROKU"), 13, 15, [](CStrav& s) { s.delkaRok = 1; });
    struct Case {
        const char* code;
        bool passes;
        bool invalidIssue;
    };
    const std::vector<Case> cases = {
        {"123000000000", true, false},    // first length: no year check
        {"12400000000000", true, false},  // second length, issue 2014
        {"12500000000000", true, false},  // issue 2015
        {"12300000000000", false, true},  // issue 2013: invalid, reported by the check
        {"1230000000000", true, false},   // a type without any year field
        {"123000000000000", true, false}, // its second length too
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        state.bNeplatnaEmise = false;
        const size_t shown = prompts.records().size();
        // A refusal here is always an invalid issue, so the flag and one new prompt go together.
        EXPECT_EQ(kontrola->OverPlatnost(QString::fromLatin1(c.code)), c.passes);
        EXPECT_EQ(state.bNeplatnaEmise, c.invalidIssue);
        EXPECT_EQ(prompts.records().size(), shown + (c.invalidIssue ? 1 : 0));
    }
    EXPECT_EQ(t->PozRok, 0); // nothing borrowed the other way
}

TEST_F(KontrolaTest, OverPlatnostValuesEuroChequesSilently) {
    // A value-table cheque type whose table lacks the code's part: the check values it without a word, so the
    // booking's refusal is the one message the operator sees.
    writeFile(QStringLiteral("TRV7300.ini"), QStringLiteral("[Data]\r\nkurzEuro=25\r\n"));
    state.sw.gFEuro = true;
    addType(QStringLiteral("CHQ TABLE"), 12, 0, [](CStrav& t) {
        t.PozCastka = 1;
        t.DelkaCastka = 3;
        t.PozRok = 4;
        t.delkaRok = 2;
        t.TabulkaHodnot = QStringLiteral("tabulka.ini");
        // An empty table holds no part for any code, so the cheque cannot be valued from it, yet
        // the check passes it without a prompt.
        t.TabulkaHodnotDict = std::make_shared<ValueTable>();
    });
    EXPECT_TRUE(kontrola->OverPlatnost(QStringLiteral("330152000000")));
    EXPECT_TRUE(prompts.records().empty());

    // Valued later for the operator, the code is reported once all the same.
    CPolozka code;
    code.Kod = QStringLiteral("330152000000");
    code.setTypS(types->Item(1));
    // Valuing the item as the booking does still returns ok, but it shows the one prompt.
    ASSERT_TRUE(code.DejHodnotu().ok());
    EXPECT_EQ(prompts.records().size(), 1u);
}

TEST_F(KontrolaTest, OverPlatnostRefusesAEuroChequeWhoseValueCannotBeWorkedOut) {
    // EUR mode without [Data] kurzEuro: a cheque of the withdrawn-issue layout has no value, so neither the
    // withdrawn issue nor its worth can be told. The check refuses it as it is read, naming the missing key, and
    // stops the reader; the processor then adds no message of its own.
    state.sw.gFEuro = true;
    addType(QStringLiteral("CHQ PAPER"), 12, 0, test::euroChequeLayout);
    const QString told = QStringLiteral("Kód %1 nebyl zpracován: V konfiguraci chybí klíč kurzEuro v sekci Data.");
    // Both codes are refused in both output modes with the same text naming the missing key, the
    // flag set and one reader stop.
    for (const char* kod : {"330121000000", "330152000000"}) {
        for (const bool errorLog : {false, true}) {
            SCOPED_TRACE(std::string(kod) + (errorLog ? " to the error log" : " in a box"));
            state.sw.gFChybyDoOkna = errorLog;
            state.bNeplatnaEmise = false;
            reader.clear();
            const size_t shown = prompts.records().size();
            EXPECT_FALSE(kontrola->OverPlatnost(QString::fromLatin1(kod)));
            EXPECT_TRUE(state.bNeplatnaEmise);
            EXPECT_EQ(reader.stops(), 1);
            const QString text = told.arg(QString::fromLatin1(kod));
            // In error-log mode the line is the code, a space and the text, and no prompt is
            // shown.
            if (errorLog) {
                EXPECT_EQ(reader.logged(), QStringList{QString::fromLatin1(kod) + u' ' + text});
                EXPECT_EQ(prompts.records().size(), shown);
            } else {
                ASSERT_EQ(prompts.records().size(), shown + 1);
                EXPECT_EQ(prompts.records().back().text, text);
                EXPECT_EQ(prompts.records().back().icon, Prompts::Icon::Critical);
            }
        }
    }

    // With the key configured the same code is valued and taken.
    writeFile(QStringLiteral("TRV7300.ini"), QStringLiteral("[Data]\r\nkurzEuro=25\r\n"));
    state.bNeplatnaEmise = false;
    // The key, written after Kontrola was built, still takes effect, so the rate is looked up at
    // check time.
    EXPECT_TRUE(kontrola->OverPlatnost(QStringLiteral("330152000000")));
    EXPECT_FALSE(state.bNeplatnaEmise);
}
