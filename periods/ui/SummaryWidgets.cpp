#include "periods/ui/SummaryWidgets.h"

#include "core/ConfigAccess.h"
#include "platform/ui/ControlText.h"

#include <QAbstractButton>
#include <QFont>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace trv::periodsui {

void setCaption(QWidget* control, const Config& config, const QString& section) {
    setCaptionText(control, config.DejText(section, control->objectName()));
}

void setupResultBox(QPlainTextEdit* box) {
    const QFont font = fixedPitchFont();
    box->setFont(font);
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
}

void showText(QPlainTextEdit* box, const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    box->setPlainText(shown);
}

void fillTypes(QComboBox* combo, const std::vector<TypeEntry>& entries) {
    const QSignalBlocker blocker(combo);
    combo->clear();
    for (const auto& e : entries)
        combo->addItem(e.text, e.itemData);
    combo->setCurrentIndex(entries.empty() ? -1 : 0);
}

void connectTypeBox(QComboBox* combo, QObject* context, std::function<void()> onChoice, std::function<void()> onTyped) {
    if (onChoice)
        QObject::connect(combo, &QComboBox::activated, context, [onChoice = std::move(onChoice)] { onChoice(); });
    combo->setCompleter(nullptr);
    QObject::connect(combo->lineEdit(), &QLineEdit::textEdited, context, [combo, onTyped = std::move(onTyped)] {
        // A typed entry's name stands on that entry at once: leaving the box then is no choice from the list,
        // which the box would otherwise report as one.
        const int entry = combo->findText(combo->currentText());
        if (entry >= 0 && entry != combo->currentIndex()) {
            const QSignalBlocker blocker(combo);
            combo->setCurrentIndex(entry);
        }
        if (onTyped)
            onTyped();
    });
}

int shownEntryData(const QComboBox* combo) {
    // An editable box keeps its last chosen entry while the operator types: the text, not the index, is the choice.
    const int entry = combo->findText(combo->currentText());
    return entry < 0 ? -1 : combo->itemData(entry).toInt();
}

TypeChoice chosenTypes(const QComboBox* combo) {
    if (combo->count() == 0 || shownEntryData(combo) == 0)
        return {};
    return {false, combo->currentText()};
}

} // namespace trv::periodsui
