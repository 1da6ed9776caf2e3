#pragma once

class QLineEdit;
class QWidget;

namespace trv {

// Qt cuts the text of a line box at 32 767 characters unless the box is told otherwise, silently, when the text is
// put in. A box that shows a stored value (a line of a data file, a configuration value, a definition) must take it
// whole, or a save writes back what the box cut. Every window passes its boxes through here as soon as they are
// made, before any value is put in them; a box given a limit of its own (a date, a one-digit order) keeps it.
void takeWholeTexts(QWidget* window);
// The same for one box made in code (an item editor, an input box).
void takeWholeText(QLineEdit* box);

// Whether the box still cuts at Qt's default.
bool cutsAtQtDefault(const QLineEdit* box);

} // namespace trv
