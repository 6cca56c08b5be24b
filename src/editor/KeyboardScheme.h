#pragma once

// The main window's two keyboard schemes: the controller tool's own keys (the
// default: Ctrl+S saves, Ctrl+X exits, Ctrl+letter opens a parameter window)
// or the desktop's standard ones (Ctrl+N/O/S/P/Q, Ctrl+Z and Ctrl+Shift+Z),
// where the parameter windows move to Ctrl+Shift+letter so that Ctrl+C,
// Ctrl+V, Ctrl+A and the others stay with the text boxes.

#include <QKeySequence>
#include <QString>

#include <string_view>

class QWidget;

namespace px3 {

enum class KeyboardScheme { Controller, Desktop };

// The shortcut of a menu item (by object name) in a scheme; empty when it has none.
QKeySequence menuShortcut(std::string_view objectName, KeyboardScheme scheme);

// Gives every action of the window that the caption table names its
// shortcut in the scheme; the menus show them.
void applyKeyboardScheme(QWidget *window, KeyboardScheme scheme);

} // namespace px3
