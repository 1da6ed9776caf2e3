/*
 * Dispatches the period export chosen by the operator. cmdExport matches the uppercased name of
 * the chosen type against issuer words, runs each matching list export and, outside list mode,
 * also writes the per-company text file. Every failure is shown as it happens, and the first one
 * is returned. nazevSouboruSpolecnosti builds the name of that text file from the type name and
 * the period dates.
 */
#include "exports/CompanyExportDispatch.h"

#include "core/CColStrav.h"
#include "core/CompanyExport.h"
#include "core/ReceiptFileGuard.h"
#include "core/SettingsLoader.h"
#include "platform/Conventions.h"
#include "platform/Prompts.h"
#include "platform/TextFiles.h"

namespace trv {

// The short form has one year digit, then month and day of dt1, the day of dt2 and the first
// letter of the type. That is 8 characters when the type name is not empty. The long form uses the
// full dateYYMMDD of dt1, the day of dt2 and up to three letters of the type.
QString nazevSouboruSpolecnosti(const QString& typeText, const QDate& dt1, const QDate& dt2, bool zkraceny) {
    const QString prefix = left(typeText, 3);
    const QString day2 = dt2.toString(QStringLiteral("dd"));
    if (zkraceny)
        return right(dt1.toString(QStringLiteral("yy")), 1) + dt1.toString(QStringLiteral("MMdd")) + day2 +
               left(prefix, 1);
    return dateYYMMDD(dt1) + day2 + prefix;
}

namespace {

Status perCompanyTextFile(ExportContext& ctx, const CColStrav& period, const QString& typeText, const QDate& dt1,
                          const QDate& dt2) {
    // A failure to find the company export folder carries its own number, with text that names the
    // folder.
    auto folder = DejCestuExpSpol(ctx.state.config);
    if (!folder.ok())
        return Status(
            Error{folder.error().number, folderErrorText(ctx.state.config, DataFolder::ExpSpol, folder.error())});
    const std::filesystem::path file =
        folder.value() /
        (nazevSouboruSpolecnosti(typeText, dt1, dt2, ctx.state.gExpSpolZkraceny) + QStringLiteral(".txt"))
            .toStdU16String();
    // The guard runs before writing, so a file of the running receipt is never overwritten by this
    // export.
    if (Status free = ReceiptFileGuard(ctx.state).check(ReceiptFileGuard::Writer::PeriodCompanyExport, file); !free.ok())
        return free;
    // The codes are grouped under the first three letters of the type name, the same prefix that
    // ends the file name.
    if (Status written = TextFiles::writeLines(file, ExportProSpolecnosti(left(typeText, 3), period)); !written.ok())
        return written;
    ctx.prompts.message(ctx.text("Soubor") + TextFiles::toQString(file) + ctx.text("BylUlozen"));
    return Status::success();
}

} // namespace

Status cmdExport(ExportContext& ctx, const CColStrav* period, const ExportTypeChoice& choice, const QDate& dt1,
                 const QDate& dt2) {
    if (period == nullptr) {
        // Writing the codes of a period nobody computed would give an empty file reported as saved.
        ctx.prompts.message(ctx.text("ObdobiNespocitano"), Prompts::Buttons::Ok, Prompts::Icon::Exclamation);
        return Status::fail(ctx.text("ObdobiNespocitano"));
    }
    const CustomerSwitches& sw = ctx.state.sw;
    const QString name = choice.text.toUpper();
    // Matching is by substring on the uppercased name, so one name can select several issuers and
    // each of them runs.
    const auto holds = [&](const char* word) { return name.contains(QLatin1String(word)); };
    const auto list = [&](Issuer issuer) -> Status {
        return sw.gFExportHtml ? exportujSupiskuHtml(ctx, *period, choice, issuer)
                               : exportujSupiskuCsv(ctx, *period, choice, issuer);
    };
    // Each selected export runs even when an earlier one failed: the operator hears of every failure.
    Status result;
    const auto run = [&](const Status& s) {
        if (!s.ok()) {
            ctx.prompts.error(s.message());
            if (result.ok())
                result = s;
        }
    };
    // List mode writes issuer lists only and returns without the per-company text file. Only this
    // mode writes the cheque list, and it matches Edenred and Sodexo on longer words than the
    // other mode.
    if (sw.gFExportSeznamu) {
        if (holds("CHE"))
            run(exportujSupiskuCheque(ctx, *period, choice));
        if (sw.gFExpVasa && holds("VAS"))
            run(list(Issuer::Vasa));
        if (sw.gFExpDoxx && holds("DOXX"))
            run(list(Issuer::Doxx));
        if (sw.gFExpEdenred && (holds("EDENRED") || holds("TICKET")))
            run(list(Issuer::Edenred));
        if (sw.gFExpSodexo && holds("SODEX"))
            run(list(Issuer::Sodexo));
        return result;
    }
    if (sw.gFExpVasa && holds("VAS"))
        run(list(Issuer::Vasa));
    if (sw.gFExpDoxx && holds("DOXX"))
        run(list(Issuer::Doxx));
    if (sw.gFExpEdenred && (holds("RED") || holds("TICKET")))
        run(list(Issuer::Edenred));
    if (sw.gFExpSodexo && holds("SODE"))
        run(list(Issuer::Sodexo));
    // Outside list mode the per-company text file is written in every case, after whichever issuer
    // lists matched.
    run(perCompanyTextFile(ctx, *period, choice.text, dt1, dt2));
    return result;
}

} // namespace trv
