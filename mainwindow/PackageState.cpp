/*
 * Works out the open package's value and code count on each call from the voucher types, never
 * caching them. gSumaBalik and pocetKodu both go through obsah and fall back to zero when it
 * reports an error.
 */
#include "mainwindow/PackageState.h"

#include "core/AppState.h"

namespace trv {

PackageState::PackageState(std::function<Receipt&()> receipt, const AppState& state, QObject* parent)
    : QObject(parent), m_receipt(std::move(receipt)), m_state(state) {}

PackageState::~PackageState() = default;

Result<OpenPackageContents> PackageState::obsah() const {
    // With no package file (the receipt is not read in packages) or no voucher types, the package
    // counts as empty rather than failing.
    if (balik().soubor.empty() || !m_state.gColStrav)
        return OpenPackageContents{};
    return obsahBaliku(*m_state.gColStrav, m_state.gNoRead);
}

Currency PackageState::gSumaBalik() const {
    const Result<OpenPackageContents> contents = obsah();
    return contents ? contents.value().hodnota : Currency();
}

Currency PackageState::gSumaVse() const {
    return balik().gSumaUlozenych + gSumaBalik();
}

qsizetype PackageState::pocetKodu() const {
    const Result<OpenPackageContents> contents = obsah();
    return contents ? contents.value().kody.size() : 0;
}

} // namespace trv
