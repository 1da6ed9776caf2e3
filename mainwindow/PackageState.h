#pragma once

#include "core/Receipt.h"
#include "platform/Result.h"

#include <QObject>

#include <functional>

namespace trv {

struct AppState;

// The packages of the running receipt as the package counter window and the package dialog follow them: the
// receipt holds its package file, number and saved value (Receipt::balik), the voucher types hold the open
// package's codes, and the open package's count and value are worked out from those codes whenever they are asked
// for. This tells the window when they changed. While no receipt runs, or the running one is not read in packages,
// the open package is empty.
class PackageState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PackageState)

public:
    // `receipt` gives the running receipt (an empty one while none runs) at the time of the call; `state` holds the
    // voucher types.
    PackageState(std::function<Receipt&()> receipt, const AppState& state, QObject* parent = nullptr);
    ~PackageState() override;

    Receipt& receipt() { return m_receipt(); }
    const Receipt& receipt() const { return m_receipt(); }
    OpenPackage& balik() { return m_receipt().balik; }
    const OpenPackage& balik() const { return m_receipt().balik; }

    // The open package as its codes make it; an error names a code that cannot be valued.
    Result<OpenPackageContents> obsah() const;
    // Its value (gSumaBalik) and the value of all the receipt's packages (gSumaVse); the open package shows no value
    // while one of its codes cannot be valued (the booking refuses such a code; the check statement names it).
    Currency gSumaBalik() const;
    Currency gSumaVse() const;
    // How many codes it holds (a code read twice counts twice, as the package file gets it).
    qsizetype pocetKodu() const;

    // Tells the package counter window to show the sums (and, with `withNumber`, the package number).
    void notifyChanged(bool withNumber = true) { Q_EMIT changed(withNumber); }

Q_SIGNALS:
    void changed(bool withNumber);

private:
    std::function<Receipt&()> m_receipt;
    const AppState& m_state;
};

} // namespace trv
