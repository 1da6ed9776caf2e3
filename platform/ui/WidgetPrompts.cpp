/*
 * Puts the Prompts interface on Qt's standard dialogs, each run modally with exec() over parent(),
 * which falls back to the active window when no parent was given or the given one has been
 * deleted. A message turns the abstract button set into a list of Choice entries, each pairing a
 * Qt standard button with the answer it returns and its Czech caption. That one list decides the
 * Escape and Enter buttons and maps the clicked button back to an answer. When a message's
 * displayed text differs from the given text, its logged form also goes to the full-text sink, or
 * waits in m_pendingFullTexts until setFullTextSink supplies one. The file dialogs share one set
 * of Czech labels and one way of taking the chosen path.
 */
#include "platform/ui/WidgetPrompts.h"

#include "platform/LongText.h"
#include "platform/ui/TextBoxes.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

#include <algorithm>
#include <utility>
#include <vector>

namespace trv {

namespace {

// One button of a message box: the Qt button that is added, the answer returned when it is
// clicked, and the Czech caption put on it in place of Qt's own.
struct Choice {
    QMessageBox::StandardButton button;
    Prompts::Answer answer;
    QString text;
};

// Lists a set's buttons in the order they are added; the first entry is where Enter falls back,
// and Escape too in sets with neither Cancel nor No.
std::vector<Choice> choicesFor(Prompts::Buttons buttons) {
    using A = Prompts::Answer;
    const Choice ok{QMessageBox::Ok, A::Ok, QStringLiteral("OK")};
    const Choice cancel{QMessageBox::Cancel, A::Cancel, QStringLiteral("Storno")};
    const Choice yes{QMessageBox::Yes, A::Yes, QStringLiteral("Ano")};
    const Choice no{QMessageBox::No, A::No, QStringLiteral("Ne")};
    const Choice retry{QMessageBox::Retry, A::Retry, QStringLiteral("Opakovat")};
    const Choice abort{QMessageBox::Abort, A::Abort, QStringLiteral("Přerušit")};
    const Choice ignore{QMessageBox::Ignore, A::Ignore, QStringLiteral("Ignorovat")};
    switch (buttons) {
    case Prompts::Buttons::Ok:
        return {ok};
    case Prompts::Buttons::OkCancel:
        return {ok, cancel};
    case Prompts::Buttons::YesNo:
        return {yes, no};
    case Prompts::Buttons::YesNoCancel:
        return {yes, no, cancel};
    case Prompts::Buttons::RetryCancel:
        return {retry, cancel};
    case Prompts::Buttons::AbortRetryIgnore:
        return {abort, retry, ignore};
    }
    // A value outside the enumerators gets a single OK button, so the list is never empty and the
    // front() calls in closedAnswer and showMessage stay valid.
    return {ok};
}

// The answer of a box closed with Escape or the title bar: Cancel where there is one, else No, else the
// first button (OK, or Abort of abort/retry/ignore).
Prompts::Answer closedAnswer(const std::vector<Choice>& choices) {
    for (const Choice& c : choices) {
        if (c.answer == Prompts::Answer::Cancel) {
            return c.answer;
        }
    }
    for (const Choice& c : choices) {
        if (c.answer == Prompts::Answer::No) {
            return c.answer;
        }
    }
    // choices is never empty here, since choicesFor returns at least one entry for any input.
    return choices.front().answer;
}

// Exclamation maps to Qt's Warning icon; an unknown value shows no icon.
QMessageBox::Icon toQt(Prompts::Icon icon) {
    switch (icon) {
    case Prompts::Icon::None:
        return QMessageBox::NoIcon;
    case Prompts::Icon::Critical:
        return QMessageBox::Critical;
    case Prompts::Icon::Question:
        return QMessageBox::Question;
    case Prompts::Icon::Exclamation:
        return QMessageBox::Warning;
    case Prompts::Icon::Information:
        return QMessageBox::Information;
    }
    return QMessageBox::NoIcon;
}

// message() passes its title through here, so an empty one shows the application's display name;
// messageWithoutTitle skips this and keeps the window title empty.
QString titleOr(const QString& title) {
    return title.isEmpty() ? QGuiApplication::applicationDisplayName() : title;
}

// Converts through UTF-16, so folder names with Czech letters come through whatever the narrow
// local encoding is.
QString toQString(const std::filesystem::path& p) {
    return QString::fromStdU16String(p.u16string());
}

// accept is the caption of the confirming button, which each caller sets for itself (Otevřít,
// Uložit, Vybrat); the other labels are the same for every file dialog.
void setCzechLabels(QFileDialog& dialog, const QString& accept) {
    dialog.setLabelText(QFileDialog::Accept, accept);
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Storno"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Hledat v:"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Název:"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Typ souborů:"));
}

// Returns no path when the dialog is cancelled, or when it is accepted with no selection or an
// empty first entry. Only the first selected entry counts, and every caller sets a single-file or
// directory mode.
std::optional<std::filesystem::path> runFileDialog(QFileDialog& dialog) {
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList selected = dialog.selectedFiles();
    if (selected.isEmpty() || selected.first().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(selected.first().toStdU16String());
}

} // namespace

QWidget* WidgetPrompts::parent() const {
    // m_parent is a QPointer and reads as null once its widget is deleted. The active window may
    // be null too, and then the dialog is a top-level window.
    return m_parent ? m_parent.data() : QApplication::activeWindow();
}

// An empty sink only clears the current one, and queued texts keep waiting. A real sink gets the
// queued texts in order; std::exchange empties the queue before the calls, so each text is handed
// over once.
void WidgetPrompts::setFullTextSink(FullTextSink sink) {
    m_fullTextSink = std::move(sink);
    if (!m_fullTextSink)
        return;
    const QStringList pending = std::exchange(m_pendingFullTexts, {});
    for (const QString& text : pending)
        m_fullTextSink(text);
}

Prompts::Answer WidgetPrompts::message(const QString& text, Buttons buttons, Icon icon, const QString& title,
                                       std::optional<Answer> defaultButton) {
    // With no default given, firstButton(buttons) picks one. showMessage still checks that it is
    // among the offered buttons.
    return showMessage(text, buttons, icon, titleOr(title), defaultButton.value_or(firstButton(buttons)));
}

Prompts::Answer WidgetPrompts::messageWithoutTitle(const QString& text, Buttons buttons, Icon icon) {
    // Passes an empty window title instead of the application name that message() would put in.
    return showMessage(text, buttons, icon, QString(), firstButton(buttons));
}

Prompts::Answer WidgetPrompts::showMessage(const QString& text, Buttons buttons, Icon icon, const QString& windowTitle,
                                           Answer defaultButton) {
    const QString shown = shownText(text);
    // Any difference between the shown text and the given text counts as a cut and sends the whole
    // text on.
    if (shown.size() != text.size() || shown != text) {
        // The operator reads the beginning in the box and the rest in the log, whose lines are cut only where a
        // megabyte of one line would stop the program laying it out.
        const QString logged = LongText::logged(text);
        if (m_fullTextSink)
            m_fullTextSink(logged);
        else
            m_pendingFullTexts.append(logged);
    }
    QMessageBox box(parent());
    box.setObjectName(QStringLiteral("promptMessage"));
    box.setWindowTitle(windowTitle);
    // Plain text keeps characters in the message that look like markup from being read as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    box.setText(shown);
    box.setIcon(toQt(icon));
    const std::vector<Choice> choices = choicesFor(buttons);
    // Escape and the title bar give this answer. It is also returned when the clicked button
    // matches no Choice.
    const Answer closed = closedAnswer(choices);
    // A default that is not one of the buttons leaves Enter on the first.
    const bool offered =
        std::any_of(choices.begin(), choices.end(), [&](const Choice& c) { return c.answer == defaultButton; });
    const Answer enter = offered ? defaultButton : choices.front().answer;
    for (const Choice& c : choices) {
        // addButton with a standard button lets standardButton() map the clicked button back
        // later; setText only changes the caption.
        QPushButton* button = box.addButton(c.button);
        button->setText(c.text);
        if (c.answer == closed) {
            box.setEscapeButton(button);
        }
        if (c.answer == enter) {
            box.setDefaultButton(button);
        }
    }
    box.exec();
    // Maps the pressed button back to its Choice by its standard button, since all the captions
    // were replaced.
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const Choice& c : choices) {
        if (c.button == clicked) {
            return c.answer;
        }
    }
    return closed;
}

std::optional<QString> WidgetPrompts::input(const QString& prompt, const QString& title, const QString& defaultText) {
    QInputDialog dialog(parent());
    dialog.setObjectName(QStringLiteral("promptInput"));
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setWindowTitle(titleOr(title));
    dialog.setLabelText(prompt);
    // Runs before setTextValue, so a default text longer than QLineEdit's 32 767-character limit
    // goes in whole. Storno or Escape gives no value, while OK on an empty box gives an empty
    // string.
    takeWholeTexts(&dialog);
    dialog.setTextValue(defaultText);
    dialog.setOkButtonText(QStringLiteral("OK"));
    dialog.setCancelButtonText(QStringLiteral("Storno"));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}

std::optional<std::filesystem::path> WidgetPrompts::openFile(const QString& title, const std::filesystem::path& folder,
                                                             const QString& filter) {
    QFileDialog dialog(parent(), title, toQString(folder), filter);
    dialog.setObjectName(QStringLiteral("promptOpenFile"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the dialog accept only a file that already exists.
    dialog.setFileMode(QFileDialog::ExistingFile);
    setCzechLabels(dialog, QStringLiteral("Otevřít"));
    return runFileDialog(dialog);
}

std::optional<std::filesystem::path>
WidgetPrompts::saveFile(const QString& title, const std::filesystem::path& suggested, const QString& filter) {
    // Opens in the folder of the suggested path and preselects its file name. A suggestion with no
    // file name, such as one ending in a separator, only sets the folder.
    QFileDialog dialog(parent(), title, toQString(suggested.parent_path()), filter);
    dialog.setObjectName(QStringLiteral("promptSaveFile"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (suggested.has_filename()) {
        dialog.selectFile(toQString(suggested.filename()));
    }
    setCzechLabels(dialog, QStringLiteral("Uložit"));
    return runFileDialog(dialog);
}

std::optional<std::filesystem::path> WidgetPrompts::chooseFolder(const QString& title,
                                                                 const std::filesystem::path& folder) {
    QFileDialog dialog(parent(), title, toQString(folder));
    dialog.setObjectName(QStringLiteral("promptFolder"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    // Directory mode returns the chosen folder as the first selected entry, and ShowDirsOnly hides
    // files while browsing.
    dialog.setOption(QFileDialog::ShowDirsOnly);
    setCzechLabels(dialog, QStringLiteral("Vybrat"));
    return runFileDialog(dialog);
}

// copies is read and written. A value below 1 starts the dialog at one copy, and the value changes
// only on acceptance, so a cancelled dialog leaves the caller's number as it was.
bool WidgetPrompts::printDialog(int& copies) {
    QPrinter printer;
    printer.setCopyCount(std::max(1, copies));
    QPrintDialog dialog(&printer, parent());
    dialog.setObjectName(QStringLiteral("promptPrint"));
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    copies = printer.copyCount();
    return true;
}

} // namespace trv
