#include "platform/ui/DateField.h"

#include "platform/Conventions.h"
#include "platform/Prompts.h"

#include <QCoreApplication>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>

#include <algorithm>
#include <optional>

namespace trv {

namespace {

// A date as the operator types it: "1.12.2025", "01.12.2025" or "01122025".
std::optional<QDate> typedDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.size() == 8 && std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c.isDigit(); }))
        return parseDate(QStringView(t).left(2).toString() + u'.' + QStringView(t).mid(2, 2).toString() + u'.' +
                         QStringView(t).mid(4).toString());
    return parseDate(t);
}

bool isPrintable(const QKeyEvent& key) {
    if (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return key.text().size() == 1 && key.text().front().isPrint();
}

// Keys that move within the box (Tab steps through its parts), out of it, or change its date: typed text in the box
// is taken (or refused) first.
bool movesOrSteps(int key) {
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Delete:
        return true;
    default:
        return false;
    }
}

class DateFieldFilter final : public QObject {
public:
    DateFieldFilter(QDateEdit* edit, const QLabel* label, Prompts& prompts)
        : QObject(edit), m_box(edit), m_edit(edit), m_label(label), m_prompts(prompts), m_inForce(edit->date()) {
        // A date set from elsewhere (the calendar, the window) ends what was being typed; a date the box comes to show
        // while nothing is typed over its text (the arrows, the calendar, a digit in one part) is the date in force.
        QObject::connect(edit, &QDateEdit::dateChanged, this, [this] {
            if (!m_inside)
                m_typing = false;
            if (!m_typing)
                m_inForce = m_edit->date();
        });
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != m_box || m_inside || !alive(watched))
            return false;
        if (event->type() == QEvent::FocusIn) {
            m_windowType = m_edit->window()->metaObject();
            if (!m_typing)
                m_inForce = m_edit->date();
        }
        if (event->type() == QEvent::KeyPress)
            return keyPress(*static_cast<QKeyEvent*>(event));
        if (event->type() == QEvent::FocusOut && windowStands())
            taken();
        return false;
    }

private:
    // A box whose destruction has begun is no date box any more: QWidget's destructor takes the focus from it after
    // the date box's own destructors have run, and nothing of the box may be read then, nor the operator asked
    // about a date in a window that is going away. The object tells its type as far as it still stands; it is asked
    // as the QObject it still is, never through the date box it was.
    static bool alive(QObject* box) { return qobject_cast<QDateEdit*>(box) != nullptr; }
    // The same of the box's window: its end takes the focus from the box (the window is no longer active) once the
    // window's own class is gone, while the box still stands. What was typed then goes with the window, unasked.
    bool windowStands() const { return !m_windowType || m_edit->window()->metaObject() == m_windowType; }

    QLineEdit* line() const { return m_edit->findChild<QLineEdit*>(); }

    bool keyPress(const QKeyEvent& key) {
        if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
            return !taken();
        if (isPrintable(key) && (m_typing || line()->hasSelectedText())) {
            typeOver(key.text());
            return true;
        }
        if (m_typing) {
            if (key.key() == Qt::Key_Backspace) {
                m_typed.chop(1);
                show();
                return true;
            }
            if (key.key() == Qt::Key_Escape) {
                // What was typed is dropped; the date in force stays.
                restore();
                return false;
            }
            if (movesOrSteps(key.key()))
                return !taken();
            return false;
        }
        if (key.text().size() == 1 && key.text().front().isDigit()) {
            typeDigit(key);
            return true;
        }
        return false;
    }

    void send(const QKeyEvent& key) {
        QKeyEvent copy(QEvent::KeyPress, key.key(), key.modifiers(), key.text());
        m_inside = true;
        QCoreApplication::sendEvent(m_edit, &copy);
        m_inside = false;
    }

    // The control takes a digit only where its section has room; where it has none, the digit starts the
    // section anew.
    void typeDigit(const QKeyEvent& key) {
        const QString before = line()->text();
        send(key);
        if (line()->text() != before)
            return;
        m_edit->setSelectedSection(m_edit->currentSection());
        send(key);
    }

    // Keys typed over selected text are a text of the operator's, not steps of the control's sections (which would
    // read "01.12.2025" typed over the whole text as day, year and a stray year digit): the box shows them as typed
    // and takes them as a date on Enter or on leaving. Typed over one part (the day the Tab selects), digits that fit
    // the part stand in its place, so that a day typed alone changes only the day.
    void typeOver(const QString& key) {
        if (!m_typing) {
            const QString text = line()->text();
            const int start = line()->selectionStart();
            const int length = static_cast<int>(line()->selectedText().size());
            m_before = text.left(start);
            m_after = text.mid(start + length);
            m_partLength = length;
            m_typed.clear();
            m_typing = true;
        }
        m_typed += key;
        show();
    }

    bool inPart() const {
        return m_typed.size() <= m_partLength &&
               std::all_of(m_typed.cbegin(), m_typed.cend(), [](QChar c) { return c.isDigit(); });
    }
    QString shown() const { return inPart() ? m_before + m_typed + m_after : m_typed; }

    // The control is kept from reading the text while it is typed: it would take a part of it as its date.
    void show() {
        const QString text = shown();
        const QSignalBlocker blocker(line());
        line()->setText(text);
        line()->setCursorPosition(static_cast<int>(inPart() ? m_before.size() + m_typed.size() : m_typed.size()));
    }

    void setDate(const QDate& date) {
        m_typing = false;
        m_inside = true;
        m_edit->setDate(date);
        m_inside = false;
        // Set even when the date stays: the box shows it in its own form again.
        const QSignalBlocker blocker(line());
        line()->setText(date.toString(m_edit->displayFormat()));
    }

    void restore() { setDate(m_inForce); }

    // Whether the text is a date the control can take; if not, the operator is told and sees the date that was in
    // force before the typing, which stays.
    bool taken() {
        const QString text = m_typing ? shown() : line()->text();
        const std::optional<QDate> date =
            m_typing ? typedDate(text) : std::optional<QDate>(QDate::fromString(text, m_edit->displayFormat()));
        if (date && date->isValid() && *date >= m_edit->minimumDate() && *date <= m_edit->maximumDate()) {
            if (m_typing)
                setDate(*date);
            m_inForce = *date;
            return true;
        }
        QString field = m_label ? m_label->text() : QString();
        field.remove(u':');
        field = field.trimmed();
        if (field.isEmpty())
            field = m_edit->objectName();
        restore();
        m_prompts.error(QStringLiteral("%1: „%2“ není platné datum, platí dál %3.")
                            .arg(field, text, m_inForce.toString(m_edit->displayFormat())));
        return false;
    }

    QObject* m_box; // the box as the events name it
    QDateEdit* m_edit;
    QPointer<const QLabel> m_label;
    const QMetaObject* m_windowType = nullptr; // the class of the box's window as it told it when the box took focus
    Prompts& m_prompts;
    bool m_inside = false;
    // The date the box held when the operator began to change it.
    QDate m_inForce;
    // Typing over selected text: what stood before and after the selection, its length, and the keys typed.
    bool m_typing = false;
    QString m_before;
    QString m_after;
    qsizetype m_partLength = 0;
    QString m_typed;
};

} // namespace

void setupDateField(QDateEdit* edit, const QLabel* label, Prompts& prompts) {
    edit->installEventFilter(new DateFieldFilter(edit, label, prompts));
}

} // namespace trv
