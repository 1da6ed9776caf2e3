#pragma once

class QWidget;

namespace trv {

// Makes a window a counter window of its owner (the parent it was made with, the main window): a tool window the
// window system keeps above its owner while it is shown, so that a click in the main window never hides it; not
// modal; and one that takes neither the activation nor the keyboard from the main window when it is shown or
// clicked, so that codes typed or read go on to the main window. Its buttons still answer the mouse. Call it
// before the window is first shown.
void makeCounterWindow(QWidget& window);

} // namespace trv
