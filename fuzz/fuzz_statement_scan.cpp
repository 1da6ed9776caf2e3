// Statement files and the period exports: any bytes as the files of the data folder, each part of the input one file
// under the name its first line gives (FuzzInput), so that the SM, the operator, the order and the dates are read
// from the names by position. The statement files of the period are summed by every variant the period exports and
// the reports per SM use (per voucher type by the value field and by the code's own value, the type recognised
// through the summaries' cached booking with whole-code recognition; three and five fixed issuers), read in pieces
// of a few bytes so that lines and line ends are cut between pieces, summed per SM into the scratch table
// (data.dbf), and exported by the period window's export button: the merged statement file, the accounting batch
// (a file named export_empty.dbf among the input's is its template, opened for writing), the TESCO file or the
// counts per SM. The switches (the record layout with 11 and 28, 14, 21, 27, 34) and the state come from the
// input's settings; the target's byte gives
//   bits 0-3  the size of the pieces, 4 to 64 bytes
//   bits 4-5  the export: merged statements, accounting batch, TESCO, counts per SM
//   bit 6     the period: every date, else March 2026
//   bit 7     SM filter "101", the files dated by their hand-over date (with switch 34) and the sums kept per
//             SM, operator and order
// A value field that is no amount, or a sum that leaves the money type's range or the table's column, must end as a
// skipped line or an error, never as undefined behaviour. Stated: the merged statement file holds the non-blank
// lines of the period's statement files, trimmed, in name order.
#include "SampleInstallation.h"
#include "core/StatementLine.h"
#include "exports/SmExports.h"
#include "exports/SmScan.h"
#include "exports/SmSums.h"
#include "platform/Conventions.h"
#include "platform/FolderListing.h"
#include "platform/Shell.h"
#include "platform/TextCodec.h"

using namespace trv;

namespace {

struct Installation : fuzz::SampleInstallation {
    Installation() : fuzz::SampleInstallation("statements") {}
    RecordingShell shell;
};

// The lines a merge of the period's statement files must hold: each file's non-blank lines, trimmed, in name order,
// as the Windows-1250 bytes the merged file holds.
QList<QByteArray> expectedMerge(const std::filesystem::path& folder, const QString& from, const QString& to) {
    QList<QByteArray> lines;
    const auto listed = FolderListing::list(folder, QStringLiteral("*.vyc"));
    if (!listed.ok())
        return {"<listing failed>"};
    for (const auto& entry : listed.value()) {
        const QString& name = entry.name;
        if (name.size() <= 10 || !name.endsWith(QLatin1String(".vyc")) || name.left(6) < from || name.left(6) > to)
            continue;
        const auto bytes = StatementLine::readUtf8(entry.path());
        if (!bytes.ok())
            return {"<unreadable>"};
        StatementLine::forEachLine(std::string_view(bytes.value().constData(), size_t(bytes.value().size())),
                                   [&](std::string_view line) {
                                       const std::string_view trimmed = StatementLine::trimmed(line);
                                       if (!trimmed.empty())
                                           lines.append(encodeText(
                                               QString::fromUtf8(trimmed.data(), qsizetype(trimmed.size())),
                                               TextEncoding::Windows1250));
                                   });
    }
    return lines;
}

// The lines of a file written with CR LF after each.
QList<QByteArray> linesOf(const std::filesystem::path& file) {
    QList<QByteArray> lines = fuzz::fileBytes(file).split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines) {
        if (!line.endsWith('\r'))
            return {"<line without CR LF>"};
        line.chop(1);
    }
    return lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Installation inst;
    const auto in = fuzz::FuzzInput::parse(data, size);
    const std::filesystem::path folder = inst.beginInEmptyFolder(in);
    for (const QByteArrayView part : in.parts) {
        const auto named = fuzz::NamedFile::of(part);
        fuzz::writeFile(folder / named.name.toStdString(), named.content);
    }
    const uint8_t choose = in.settings[3];
    const qsizetype pieceSize = 4 + 4 * (choose & 15);
    const bool everyDate = choose & 64;
    const QDate from = everyDate ? QDate(2000, 1, 1) : QDate(2026, 3, 1);
    const QDate to = everyDate ? QDate(2099, 12, 31) : QDate(2026, 3, 31);
    const QString sm = choose & 128 ? QStringLiteral("101") : QString();

    using V = SmScanVariant;
    const bool customer = inst.state.sw.gFZakaznik;
    const V variants[] = {
        {V::Columns::PerType, customer, false},
        {V::Columns::PerType, false, false},
        {V::Columns::PerType, false, true},
        {V::Columns::Three, false, false},
        {V::Columns::Five, false, false},
    };
    SmScanRequest request{from, to, sm, {}, bool(choose & 128), nullptr};
    request.pieceSize = pieceSize;
    for (const V& variant : variants) {
        const int columns = variant.columns == V::Columns::Three  ? 3
                            : variant.columns == V::Columns::Five ? 5
                                                                  : inst.types->pocetSpolecnosti();
        const auto scanned = scanStatementFiles(inst.state, inst.prompts, inst.types.get(), columns, request, variant);
        if (scanned.ok())
            tellLeftOut(inst.state, inst.prompts, scanned.value());
    }

    inst.state.sw.gFExportCBA = ((choose >> 4) & 3) == 1;
    inst.state.sw.gFExportTesco = ((choose >> 4) & 3) == 2;
    inst.state.sw.gFExportExp = ((choose >> 4) & 3) == 3;
    ExportContext ctx{inst.state, inst.prompts, inst.shell, inst.clock, nullptr};
    PeriodExportRequest exportRequest;
    exportRequest.period = SmSumsRequest{from, to, sm, bool(choose & 128), bool(choose & 128)};
    exportRequest.period.pieceSize = pieceSize;
    exportRequest.dtDek = QDate(2026, 3, 20);
    exportRequest.txtCD = QStringLiteral("12");
    exportRequest.txtPoznOper = QStringLiteral("fuzz");
    exportRequest.txtPoradiDavky = QStringLiteral("1");
    exportRequest.txtMesic = QStringLiteral("3");
    exportRequest.txtRok = QStringLiteral("2026");
    exportRequest.lblExpFile = QStringLiteral("ZLO26D01.501");
    (void)sumPeriodPerSm(ctx, exportRequest.period, SmSumsVariant::Counts);
    const std::filesystem::path merged = folder / "260320.vyc";
    std::error_code ec;
    std::filesystem::remove(merged, ec); // a merge never reads a merge back: an input's own file of that name goes
    const QList<QByteArray> expected = expectedMerge(folder, dateYYMMDD(from), dateYYMMDD(to));
    const Status exported = cmdExportDel(ctx, exportRequest);
    if (exported.ok() && !inst.state.sw.gFExportCBA && !inst.state.sw.gFExportTesco && !inst.state.sw.gFExportExp &&
        !(inst.state.sw.gFDatumOdvodu && exportRequest.period.optDatumVyc))
        TRV_FUZZ_ASSERT(linesOf(merged) == expected);
    return 0;
}
