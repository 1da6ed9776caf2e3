#pragma once

#include <QObject>
#include <QPointer>

#include <initializer_list>
#include <vector>

class QPushButton;

namespace trv {

// Enter presses a dialog's default button, and does nothing at all while that button is off or hidden. A window whose
// main button can be off names its buttons in order of preference: the first of them that is enabled and not hidden
// is the default, and the choice follows every change of their state, so that a disabled button is never the
// default. With none of them usable there is no default.
class DefaultButton final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DefaultButton)

public:
    // Owned by the first button's window; the buttons all belong to that window.
    static DefaultButton* follow(std::initializer_list<QPushButton*> preference);

    // The button the rule chooses now; null when none is usable.
    QPushButton* chosen() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DefaultButton(std::initializer_list<QPushButton*> preference, QObject* parent);
    void choose();

    std::vector<QPointer<QPushButton>> m_preference;
};

} // namespace trv
