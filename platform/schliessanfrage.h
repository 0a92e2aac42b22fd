#pragma once
// Close requests of the window system (the title bar's close box; WM_DELETE_WINDOW on X11).
// Qt drops such a request while a modal window blocks the window it is meant for; the
// tester program's main window must still switch the tester off and end the program
// when the operator closes it from the title bar while a message box is showing.
class QWidget;

namespace SchliessAnfrage {

// From now on a close request of the window system for fenster reaches it (as
// QWidget::close) also while a modal window blocks it. One window is served at a time;
// requests for other windows take Qt's usual way.
void immerZustellen(QWidget *fenster);

} // namespace SchliessAnfrage
