#pragma once

#include "core/Receipt.h"

#include <QObject>

#include <functional>

namespace trv {

// The packages of the running receipt as the package counter window follows them: the receipt holds them
// (Receipt::balik); this tells the window when they changed. While no receipt runs it shows an empty one.
class PackageState final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PackageState)

public:
    // `balik` gives the running receipt's packages at the time of the call.
    explicit PackageState(std::function<OpenPackage&()> balik, QObject* parent = nullptr);
    ~PackageState() override;

    OpenPackage& balik() { return m_balik(); }
    const OpenPackage& balik() const { return m_balik(); }

    // Tells the package counter window to show the sums (and, with `withNumber`, the package number).
    void notifyChanged(bool withNumber = true) { Q_EMIT changed(withNumber); }

Q_SIGNALS:
    void changed(bool withNumber);

private:
    std::function<OpenPackage&()> m_balik;
};

} // namespace trv
