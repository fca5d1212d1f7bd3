#pragma once

class QWidget;

namespace quorvane::platform {

/// Installs on the application, once, what every window of the program shares:
/// - Return (and Enter) presses the push button that has the focus; fields keep the key;
/// - the widget that has the focus carries a plain two-pixel frame;
/// - a window opens centred on its owner (on the screen when it has none) and keeps its
///   place when it is shown again;
/// - a window comes to the front with the focus when it is shown (unless it is shown
///   without activating), and its owner gets the focus back when it closes;
/// - the second click of a fast double-click that opened a window is not taken by it.
/// QtUi, QtScreens and FormView install it; calling it again does nothing.
void installWindowConventions();

/// The window a message or form opened now belongs to: the top modal window, else the
/// program's active window; null when no window of the program is active.
[[nodiscard]] QWidget* activeOwner();

/// Moves a window that is about to be shown to the centre of its owner's window (of the
/// screen's free area when it has no visible owner, or a full-screen one), kept on the screen.
void centreWindow(QWidget& window);

/// Gives `window` a title bar of its own without a close box: the window manager draws no
/// decorations, and a strip at the top shows the window title (object name "titleStrip").
/// Dragging the strip moves the window when `movable`; `minimisable` adds a button that
/// minimises it (object name "cmdMinimise").
void useTitleStripWithoutCloseBox(QWidget& window, bool movable = true, bool minimisable = false);

/// Puts the window's look on the screen at once, for a caller that goes straight on with
/// long work: waits briefly until the window system shows the window, then paints it.
void paintNow(QWidget& window);

/// Chains the tab order of the focusable widgets of `window` as they are laid out: rows from
/// top to bottom, each row from left to right. Hidden widgets are left out.
void sortTabOrderByPosition(QWidget& window);

}  // namespace quorvane::platform
