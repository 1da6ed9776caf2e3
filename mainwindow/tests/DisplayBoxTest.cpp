#include "mainwindow/DisplayBox.h"

#include "ReaderRig.h"

#include "core/CPolozka.h"

#include <gtest/gtest.h>

namespace trv {
namespace {

TEST(DisplayBoxTest, RefillShowsTheCodesHeldInMemory) {
    test::ReaderRig rig;
    rig.display.setText(QStringLiteral("old\r\n"));
    rig.display.ObnovZobrazeni(*rig.state.gColStrav);
    EXPECT_EQ(rig.display.text(), QString());

    rig.state.gColStrav->Item(2)->Polozky->Add(std::make_shared<CPolozka>());
    rig.state.gColStrav->Item(2)->Polozky->Item(1)->Kod = QStringLiteral("050123456789");
    rig.state.gColStrav->Item(1)->Polozky->Add(std::make_shared<CPolozka>());
    rig.state.gColStrav->Item(1)->Polozky->Item(1)->Kod = test::alfa(100);
    rig.display.ObnovZobrazeni(*rig.state.gColStrav);
    EXPECT_EQ(rig.display.text(), test::alfa(100) + QStringLiteral("\r\n050123456789\r\n"));

    // What waits to be booked stays after them, a line the reader has begun among it, and a whole line still goes in
    // before that line.
    rig.display.ObnovZobrazeni(*rig.state.gColStrav, QStringLiteral("1234520000\r\n40000"));
    rig.display.appendLine(test::alfa(300, 33333));
    rig.display.appendReceived(QStringLiteral("00755\r\n"));
    EXPECT_EQ(rig.display.text(), test::alfa(100) + QStringLiteral("\r\n050123456789\r\n1234520000\r\n") +
                                      test::alfa(300, 33333) + QStringLiteral("\r\n4000000755\r\n"));
}

} // namespace
} // namespace trv
