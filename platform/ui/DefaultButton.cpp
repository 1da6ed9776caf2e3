/*
 * Keeps one button of a window as its default: each listed button is watched through this object's
 * event filter, and every change to its enabled or shown state makes choose() ask chosen() for the
 * first usable button in order. That button is made the default and the others are cleared.
 * follow() parents the object to the first button's window, so it lives as long as that window.
 */
#include "platform/ui/DefaultButton.h"

#include <QEvent>
#include <QPushButton>

namespace trv {

DefaultButton* DefaultButton::follow(std::initializer_list<QPushButton*> preference) {
    // With an empty list there is no owner and no button to watch.
    QObject* owner = preference.size() > 0 ? (*preference.begin())->window() : nullptr;
    return new DefaultButton(preference, owner);
}

DefaultButton::DefaultButton(std::initializer_list<QPushButton*> preference, QObject* parent) : QObject(parent) {
    for (QPushButton* button : preference) {
        m_preference.emplace_back(button);
        button->installEventFilter(this);
    }
    // The first choice is made here, before any button changes state.
    choose();
}

QPushButton* DefaultButton::chosen() const {
    for (const QPointer<QPushButton>& button : m_preference) {
        // Hidden by its window, not merely because the window is not shown yet.
        if (button && button->isEnabled() && button->isVisibleTo(button->window()))
            return button;
    }
    return nullptr;
}

bool DefaultButton::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::EnabledChange:
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
        choose();
        break;
    default:
        break;
    }
    // The filter only watches: no event is held back from its button.
    return QObject::eventFilter(watched, event);
}

void DefaultButton::choose() {
    QPushButton* const main = chosen();
    for (const QPointer<QPushButton>& button : m_preference) {
        // Deleted buttons read as null through QPointer and are skipped.
        if (button && button != main)
            button->setDefault(false);
    }
    if (main)
        main->setDefault(true);
}

} // namespace trv
