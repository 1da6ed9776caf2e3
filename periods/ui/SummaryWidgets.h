#pragma once

#include "summaries/PeriodState.h"

#include <QComboBox>
#include <QSignalBlocker>
#include <QString>

#include <functional>
#include <vector>

class QPlainTextEdit;
class QWidget;

namespace trv {

class Config;

// Small helpers shared by the summary windows.
namespace periodsui {

// The language text under the control's name replaces its design caption; a missing text (a blank) keeps it.
void setCaption(QWidget* control, const Config& config, const QString& section);
// The result box: fixed pitch, so that the columns of the tables line up, never wrapping a line.
void setupResultBox(QPlainTextEdit* box);
// The text's CR LF line ends shown as lines.
void showText(QPlainTextEdit* box, const QString& text);
// Refills a type combo box without firing its handlers and selects the first entry.
void fillTypes(QComboBox* combo, const std::vector<TypeEntry>& entries);
// Wires an editable type box as the operator uses it: `onChoice` runs for an entry chosen from the list (a click,
// by mouse or by the arrow keys), `onTyped` for a text typed into the box; only typed text is a change of the text.
// Either may be empty. The box completes nothing: what the operator types is the text.
void connectTypeBox(QComboBox* combo, QObject* context, std::function<void()> onChoice, std::function<void()> onTyped);
// The item data of the entry whose text the box shows; -1 for a typed text that is no entry.
int shownEntryData(const QComboBox* combo);
// The types the box's text chooses: the entry of item data 0 is all of them; any other text, an entry's or a typed
// one, names the types of that name.
TypeChoice chosenTypes(const QComboBox* combo);
// What the progress window of a ticket list says while the codes are written, %1 of %2.
inline QString stepTextCodesWritten() {
    return QStringLiteral("Zapsáno %1 z %2 stravenek");
}

} // namespace periodsui
} // namespace trv
