/*
 * Works out what the period window's load does to its controls and fields, given the customer
 * switches and the working mode. nastaveniObdobi starts from the design state and applies each
 * switch in turn through a local setter that changes only the visibility or enablement it is
 * given, so a later step overrides an earlier one on the same control. It also fills the dates and
 * the report type range, and with the CBA export switch it reads the batch values from
 * configuration and builds the export file name from them. The visible and enabled queries answer
 * true for any control the map lacks.
 */
#include "summaries/PeriodWindowSetup.h"

#include "core/AppState.h"
#include "core/CColStrav.h"
#include "platform/Conventions.h"
#include "summaries/PeriodState.h"

namespace trv {

namespace {

// The design state of the controls the load may change.
std::map<QString, PeriodWindowSetup::Control> designState() {
    std::map<QString, PeriodWindowSetup::Control> c;
    // Each control in this list starts shown and enabled; the next list starts hidden but enabled.
    for (const char* name :
         {"Label3",         "txtSM",       "Label5",      "dtDek",     "cmdPrintSM",  "chkBalik",   "lblTyden",
          "txtTyden",       "tydenUpDown", "lblBalik",    "txtBalik",  "balikUpDown", "frameVerex", "lblPoradiDavky",
          "txtPoradiDavky", "lblMesic",    "txtMesic",    "lblRok",    "txtRok",      "lblExpFile", "lblCD",
          "txtCD",          "lblPoznOper", "txtPoznOper", "cmdExport", "dt1",         "dt2"})
        c[QString::fromLatin1(name)] = {};
    for (const char* hidden : {"optDatumNacitani", "optDatumVyc", "chkGroupByDay", "chkNespojovatSM", "cmdExportDel"})
        c[QString::fromLatin1(hidden)] = {false, true};
    // Both overrides keep the control shown but disabled; cmdExport's entry from the first list is
    // replaced here.
    c[QStringLiteral("cmbZobrPrehleduSm")] = {true, false};
    c[QStringLiteral("cmdExport")] = {true, false};
    return c;
}

QString batchValue(const AppState& state, const char* key, const char* fallback) {
    const QString value = state.config.CtiKonfig(QStringLiteral("CBA_EXPORT_VEREX"), QString::fromLatin1(key),
                                                 QStringLiteral("hodnota nenalezena"));
    // A stored value is used as it stands unless its first 18 characters equal the not-found
    // default, in which case the fallback applies; a missing PoradiDavky, for example, gives "1".
    return value.left(18) == QLatin1String("hodnota nenalezena") ? QString::fromLatin1(fallback) : value;
}

} // namespace

bool PeriodWindowSetup::visible(const QString& name) const {
    const auto it = controls.find(name);
    // A name missing from the map counts as visible, matching the header's rule that untouched
    // controls keep their design state.
    return it == controls.end() || it->second.visible;
}

bool PeriodWindowSetup::enabled(const QString& name) const {
    const auto it = controls.find(name);
    return it == controls.end() || it->second.enabled;
}

QString nazevExportuCba(const QString& poradi, const QString& rok, const QString& mesic) {
    // For example, a batch order of " 3", a year of "5" and a month of "11" give "ZLO27D03.511".
    return QStringLiteral("ZLO27D") + right(u'0' + poradi.trimmed(), 2) + u'.' + rok.trimmed() +
           right(u'0' + mesic.trimmed(), 2);
}

QStringList popiskyObdobi() {
    return {QStringLiteral("Label1"),          QStringLiteral("Label2"),          QStringLiteral("lblStrav"),
            QStringLiteral("cmdVyp"),          QStringLiteral("cmbDuplicity"),    QStringLiteral("cmdPrint"),
            QStringLiteral("chkGroupByDay"),   QStringLiteral("chkNespojovatSM"), QStringLiteral("optDatumNacitani"),
            QStringLiteral("optDatumVyc"),     QStringLiteral("cmdPrintSM"),      QStringLiteral("cmbZobrPrehleduSm"),
            QStringLiteral("Label3"),          QStringLiteral("Label4"),          QStringLiteral("Label6"),
            QStringLiteral("Label7"),          QStringLiteral("chkBalik"),        QStringLiteral("lblTyden"),
            QStringLiteral("lblBalik"),        QStringLiteral("frameVerex"),      QStringLiteral("lblPoradiDavky"),
            QStringLiteral("lblMesic"),        QStringLiteral("lblRok"),          QStringLiteral("lblPoznOper"),
            QStringLiteral("cmdExport"),       QStringLiteral("cmdExportDel"),    QStringLiteral("cmdEnd"),
            QStringLiteral("cmdSaveTicketsAs")};
}

PeriodWindowSetup nastaveniObdobi(const AppState& state, const QDate& today, const PeriodCollection& col) {
    const CustomerSwitches& sw = state.sw;
    PeriodWindowSetup s;
    s.controls = designState();
    // An empty optional leaves that attribute as earlier steps set it, which is why the order of
    // the steps below decides the result.
    auto set = [&s](std::initializer_list<const char*> names, std::optional<bool> visible,
                    std::optional<bool> enabled) {
        for (const char* n : names) {
            auto& c = s.controls[QString::fromLatin1(n)];
            if (visible)
                c.visible = *visible;
            if (enabled)
                c.enabled = *enabled;
        }
    };
    s.dt1 = s.dt2 = today;
    s.dtDek = vypocitejPerioduDelvity(today);
    if (sw.gFVycetky)
        set({"cmdExportDel", "chkNespojovatSM"}, true, std::nullopt);
    else
        set({"Label3", "txtSM", "cmdPrintSM"}, std::nullopt, false);
    if (sw.gFVycBezData) {
        set({"Label5", "dtDek"}, false, std::nullopt);
        s.dtDek = today;
    }
    // With no loaded type list the count is 0.
    const int types = col.typStrav ? col.typStrav->pocetSpolecnosti() : 0;
    s.tiskTypOd = QStringLiteral("1");
    // The type range is capped at 4: seven types give "1" to "4", three types give "1" to "3", and
    // no types give "1" to "0".
    s.tiskTypDo = types >= 5 ? QStringLiteral("4") : QString::number(types);
    set({"cmbZobrPrehleduSm"}, std::nullopt, true);
    // This step comes after the enabling on the line above and after the gFVycetky branch, so it
    // overrides both.
    if (sw.gF17) {
        set({"Label3", "txtSM", "cmdPrintSM", "cmbZobrPrehleduSm"}, std::nullopt, false);
        set({"cmdExportDel", "chkNespojovatSM"}, false, std::nullopt);
    }
    // This runs after gF17, so it re-enables only these two controls and leaves cmdPrintSM
    // disabled.
    if (sw.gF17b)
        set({"Label3", "txtSM"}, std::nullopt, true);
    if (!sw.gFBalikyTyden)
        set({"chkBalik", "lblTyden", "txtTyden", "tydenUpDown", "lblBalik", "txtBalik", "balikUpDown"}, false,
            std::nullopt);
    if (sw.gFExportCBA) {
        s.txtPoradiDavky = batchValue(state, "PoradiDavky", "1");
        s.txtMesic = batchValue(state, "MesicDavky", "1");
        s.txtRok = batchValue(state, "RokDavky", "0");
        s.lblExpFile = nazevExportuCba(s.txtPoradiDavky, s.txtRok, s.txtMesic);
    } else {
        set({"frameVerex", "lblPoradiDavky", "txtPoradiDavky", "lblMesic", "txtMesic", "lblRok", "txtRok", "lblExpFile",
             "lblCD", "txtCD", "lblPoznOper", "txtPoznOper"},
            false, std::nullopt);
    }
    set({"chkGroupByDay"}, true, std::nullopt);
    if (sw.gFDatumOdvodu)
        set({"optDatumNacitani", "optDatumVyc"}, true, std::nullopt);
    // This step comes after the gFVycetky branch, so cmdExportDel stays hidden even where that
    // branch showed it.
    if (state.gDennySafeBag)
        set({"cmdExport", "cmdExportDel"}, false, std::nullopt);
    // In safe-bag mode both dates stay fixed at today, the value set at the start.
    if (state.gSafeBag)
        set({"dt1", "dt2"}, std::nullopt, false);
    return s;
}

} // namespace trv
