#include "platform/ui/TextBoxes.h"

#include <QAbstractSpinBox>
#include <QLineEdit>

#include <limits>

namespace trv {

namespace {

// QLineEdit's own maximum when none is set.
constexpr int kQtDefaultMaxLength = 32767;

} // namespace

bool cutsAtQtDefault(const QLineEdit* box) {
    return box->maxLength() == kQtDefaultMaxLength;
}

void takeWholeText(QLineEdit* box) {
    if (box != nullptr && cutsAtQtDefault(box))
        box->setMaxLength(std::numeric_limits<int>::max());
}

void takeWholeTexts(QWidget* window) {
    // The line box of an editable combo box is a child too. A spin box's (a number, a date) holds no stored text and
    // reads its own form.
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        if (qobject_cast<QAbstractSpinBox*>(box->parentWidget()) == nullptr)
            takeWholeText(box);
    }
}

} // namespace trv
