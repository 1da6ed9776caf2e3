#include "mainwindow/PackageState.h"

namespace trv {

PackageState::PackageState(std::function<OpenPackage&()> balik, QObject* parent)
    : QObject(parent), m_balik(std::move(balik)) {}

PackageState::~PackageState() = default;

} // namespace trv
