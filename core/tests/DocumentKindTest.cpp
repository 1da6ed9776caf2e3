#include "core/DocumentKind.h"

#include "core/DocumentNumbering.h"
#include "core/SavedReceiptKind.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace trv;

TEST(DocumentKindTest, EachKindTakesItsSeriesOnlyForTheExactText) {
    const struct {
        const char* text;
        const char* key;
    } cases[] = {
        {"Faktura", "LastFile"},    {"Dobropis", "LastDobr"}, {"Dovolena", "LastDovolena"},
        {"Dárkové", "LastDarkove"}, {"Uni", "LastUni"},       {"uni", "LastFile"},
        {"Uni ", "LastFile"},       {"DOBROPIS", "LastFile"}, {"", "LastFile"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const DocumentKind kind = druhDokladuZTextu(QString::fromUtf8(c.text));
        EXPECT_EQ(ciselnaRada(kind).key, QString::fromLatin1(c.key));
        // The kind's own text reads back as the kind: the record of an unsaved receipt keeps it so.
        EXPECT_EQ(druhDokladuZTextu(textDruhuDokladu(kind)), kind);
    }
}

TEST(SavedReceiptKindTest, TheKindTravelsBesideTheReceiptsFilesAndThePlainKindKeepsNothing) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::filesystem::path folder = dir.path().toStdString();
    const auto day = folder / "261212101_1.txt";
    const auto renamedDay = folder / "261212005_1.txt";

    // Every file of the receipt shares the kept kind; a file without one is plain.
    EXPECT_EQ(SavedReceiptKind::of(day), DocumentKind::Faktura);
    for (const DocumentKind kind : {DocumentKind::Dovolena, DocumentKind::Darkove, DocumentKind::Uni,
                                    DocumentKind::Dobropis}) {
        SCOPED_TRACE(textDruhuDokladu(kind).toStdString());
        ASSERT_TRUE(SavedReceiptKind::keep(day, kind).ok());
        EXPECT_EQ(SavedReceiptKind::of(day), kind);
        EXPECT_EQ(SavedReceiptKind::of(folder / "261212101_1.vyc"), kind);
        EXPECT_EQ(SavedReceiptKind::of(folder / "261212101_1.bal"), kind);
    }
    QFile kept(QString::fromStdString((folder / "261212101_1.druh").string()));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("[Prijem]\r\nTypSeku=Dobropis\r\n"));
    kept.close();

    ASSERT_TRUE(SavedReceiptKind::keep(day, DocumentKind::Darkove).ok());
    // A kind left behind at the new name by files that went is not the renamed receipt's.
    ASSERT_TRUE(SavedReceiptKind::keep(renamedDay, DocumentKind::Uni).ok());
    ASSERT_TRUE(SavedReceiptKind::renamed(day, renamedDay).ok());
    EXPECT_EQ(SavedReceiptKind::of(day), DocumentKind::Faktura);
    EXPECT_EQ(SavedReceiptKind::of(renamedDay), DocumentKind::Darkove);

    ASSERT_TRUE(SavedReceiptKind::keep(renamedDay, DocumentKind::Faktura).ok());
    EXPECT_FALSE(std::filesystem::exists(folder / "261212005_1.druh"));
    ASSERT_TRUE(SavedReceiptKind::keep(renamedDay, DocumentKind::Dovolena).ok());
    ASSERT_TRUE(SavedReceiptKind::removed(renamedDay).ok());
    EXPECT_FALSE(std::filesystem::exists(folder / "261212005_1.druh"));
    EXPECT_TRUE(SavedReceiptKind::removed(renamedDay).ok());
    EXPECT_TRUE(SavedReceiptKind::isKeptFile(folder / "X.DRUH"));
    EXPECT_FALSE(SavedReceiptKind::isKeptFile(day));
}
