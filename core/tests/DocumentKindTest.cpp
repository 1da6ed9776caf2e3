#include "core/DocumentKind.h"

#include "core/DocumentNumbering.h"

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
