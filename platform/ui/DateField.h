#pragma once

class QDateEdit;
class QLabel;

namespace trv {

class Prompts;

/// Makes a date control behave as a date field does for the operator: keys typed over selected text are the
/// operator's text, shown as typed and read as a date in the usual forms ("1.12.2025", "01.12.2025", "01122025"); a
/// digit typed into a part of the date (the cursor in the day, no selection) replaces that part (the control would
/// otherwise drop a digit typed into a full day or month). The date is taken on Enter or on leaving the field, and a
/// text that is no valid date is refused with a message naming the field (the label's text) and the date in force
/// before the typing, which the field shows again, never replaced silently. Every date box of the program passes
/// through it.
void setupDateField(QDateEdit* edit, const QLabel* label, Prompts& prompts);

} // namespace trv
