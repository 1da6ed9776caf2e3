/*
 * Turns a window into an unfocusable tool window shown without activating.
 */
#include "receipt/ui/CounterWindowKind.h"

#include <QWidget>

namespace trv {

void makeCounterWindow(QWidget& window) {
    window.setWindowFlags(Qt::Tool | Qt::WindowDoesNotAcceptFocus);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
}

} // namespace trv
