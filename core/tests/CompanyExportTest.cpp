/*
 * Tests the export of booked voucher codes for one company, picked by a prefix of the type names.
 * The `exported` helper runs the export into an in-memory buffer and returns its bytes. The tests
 * compare those bytes with the expected lines, and also check how a failed write or a character
 * that cannot be encoded is reported.
 */
#include "core/CompanyExport.h"

#include "VoucherFixture.h"

#include <QBuffer>
#include <QFile>

#include <cerrno>
#include <system_error>

using namespace trv;

namespace {

class CompanyExportTest : public test::VoucherFixture {
protected:
    // Uses EXPECT rather than ASSERT, so a failed open or a failed export is recorded and the test
    // goes on to compare whatever bytes were written.
    QByteArray exported(const QString& prefix) {
        QBuffer out;
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        const Status st = ExportProSpolecnosti(prefix, out, *types);
        EXPECT_TRUE(st.ok()) << st.message().toStdString();
        return out.data();
    }
};

} // namespace

// "CHE" and "che" both match "CHEQUE Dárek" and "cheque Gastro", so the prefix match ignores
// letter case. "Jiny" matches no prefix that is asked for.
TEST_F(CompanyExportTest, ChequeLayoutAndOtherIssuers) {
    // c1..c24 = "ABCDEFGHIJKLMNOPQRSTUVWX" shows which characters land where.
    auto che = addType(QStringLiteral("CHEQUE Dárek"), 24, 22);
    auto che2 = addType(QStringLiteral("cheque Gastro"), 22, 0);
    auto sod = addType(QStringLiteral("Sodik"), 14, 0);
    addType(QStringLiteral("Jiny"), 10, 0);
    book(che, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWX"))->TypNacteni = 1;
    book(che, QStringLiteral("012345678901234567890123"))->TypNacteni = 2;
    book(che2, QStringLiteral("0123456789"))->TypNacteni = 1; // short: the missing parts are empty
    book(sod, QStringLiteral("11112222333344"))->TypNacteni = 1;
    book(sod, QStringLiteral("NOREAD"));
    book(sod, QStringLiteral("55556666777788"));

    // Traced from the first code, each cheque line holds characters 2–12, then 13–19 followed by
    // 21–22, then 2–10, with the code's TypNacteni at the end. Each part ends with '<', and each
    // line ends with CRLF.
    const QByteArray cheLines = "BCDEFGHIJKL<MNOPQRSUV<BCDEFGHIJ<1\r\n"
                                "12345678901<234567801<123456789<2\r\n"
                                "123456789<<123456789<1\r\n";
    EXPECT_EQ(exported(QStringLiteral("CHE")), cheLines);
    EXPECT_EQ(exported(QStringLiteral("che")), cheLines);
    // SOD codes are written unchanged, one per CRLF line. This includes NOREAD and the one code
    // with no TypNacteni set.
    EXPECT_EQ(exported(QStringLiteral("SOD")), QByteArray("11112222333344\r\nNOREAD\r\n55556666777788\r\n"));
    // A prefix that matches no type gives empty output, not an error.
    EXPECT_EQ(exported(QStringLiteral("TIC")), QByteArray());
    // The overload without a device returns the same lines as a list, without line endings.
    EXPECT_EQ(
        ExportProSpolecnosti(QStringLiteral("Sod"), *types),
        (QStringList{QStringLiteral("11112222333344"), QStringLiteral("NOREAD"), QStringLiteral("55556666777788")}));
}

TEST_F(CompanyExportTest, FailedWriteIsReported) {
    auto sod = addType(QStringLiteral("SOD"), 14, 0);
    book(sod, QStringLiteral("11112222333344"));
    const QString path = TextFiles::toQString(folder / "export.txt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close(); // a closed file takes nothing
    // Writing to a closed file must fail, and the message must name the file's path.
    const Status st = ExportProSpolecnosti(QStringLiteral("SOD"), file, *types);
    ASSERT_FALSE(st.ok());
    EXPECT_TRUE(st.message().contains(path)) << st.message().toStdString();

    // A code the export's encoding cannot hold is refused, naming it, never written as '?'.
    book(sod, QString::fromUtf8("1111中222333344"));
    QBuffer buffer;
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    const Status refused = ExportProSpolecnosti(QStringLiteral("SOD"), buffer, *types);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.message().contains(QString::fromUtf8("znak „中“"))) << refused.message().toStdString();
    EXPECT_FALSE(buffer.data().contains('?'));
    // Drops the code just booked, so the /dev/full run below has only encodable codes to write.
    sod->Polozky->Remove(2);

    // Nothing to write is no error, even on a device that takes nothing.
    EXPECT_TRUE(ExportProSpolecnosti(QStringLiteral("CHE"), file, *types).ok());

#ifdef Q_OS_LINUX
    // A full disk: the cause in Czech, the system's text once after it.
    QFile full(QStringLiteral("/dev/full"));
    // Unbuffered makes the write reach the device inside the export, so the export sees the ENOSPC
    // failure itself rather than at a later flush.
    ASSERT_TRUE(full.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const Status onFull = ExportProSpolecnosti(QStringLiteral("SOD"), full, *types);
    ASSERT_FALSE(onFull.ok());
    // The expected message is a Czech cause followed by the system's own ENOSPC text in
    // parentheses, shown once.
    const QString systemText = QString::fromLocal8Bit(std::generic_category().message(ENOSPC));
    EXPECT_EQ(onFull.message(), QStringLiteral("Nelze zapsat export pro společnost SOD do souboru /dev/full: "
                                               "na disku není volné místo (") +
                                    systemText + u')');
#endif
}
