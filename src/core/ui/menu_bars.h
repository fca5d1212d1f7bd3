#pragma once

#include <functional>
#include <string>
#include <vector>

class QLayout;
class QMenuBar;
class QWidget;

namespace quorvane::core {

using MenuAction = std::function<void()>;

/// One bar of a pad as plain data: its text with the access key marked by "&" ("E&xit"),
/// the object name of its action, and what it runs. A bar without text is a separator line;
/// a bar with `bars` is a sub-menu (its object name names the sub-menu). A checkable bar
/// shows a tick, which the screen sets again after its action has run.
struct MenuBar {
    std::string text;
    std::string objectName;
    MenuAction action;
    std::vector<MenuBar> bars;
    bool checkable = false;
};

/// A pad of a menu bar: its title with its access key ("&File"), its object name, its bars.
struct MenuPad {
    std::string title;
    std::string objectName;
    std::vector<MenuBar> bars;
};

/// A separator line between two bars of a pad.
inline MenuBar menuSeparator() {
    return MenuBar{};
}

/// The standard editing command ("undo", "redo", "cut", "copy", "paste") of the widget that
/// has the focus when the bar is chosen; nothing for a widget without it.
[[nodiscard]] MenuAction focusWidgetCommand(const char* command);

/// Fills `bar` with the pads described, replacing every pad it had (as the shared bars
/// below do). An empty action leaves its bar doing nothing.
void putUpMenuBar(QMenuBar& bar, const std::vector<MenuPad>& pads);

/// The items of the general bar that act on the screen or start a module.
struct GenMenuActions {
    MenuAction exit;      // File > Exit: sets `sch_but` to 5 and ends the screen
    MenuAction manual;    // Help > Table of Contents
    MenuAction osmessod;  // Help > Info / Special Offers
    MenuAction about;     // Help > About
};

/// The text-editing bar's items; SaveAndExit and CancelAndExit are the screen's own.
struct ComscrnsActions {
    MenuAction saveAndExit;
    MenuAction cancelAndExit;
    MenuAction manual;
    MenuAction about;
};

/// The daily-specials bar's items.
struct DsMenuActions {
    MenuAction exit;
    MenuAction manual;
    MenuAction about;
};

/// The help-only bar's items.
struct BasicMenuActions {
    MenuAction manual;
    MenuAction about;
};

/// Each fills `bar` with the pads of its shared bar, replacing every pad it had. The Edit
/// items act on the widget that has the focus (cut, copy, paste, undo, redo); an empty
/// action leaves its item doing nothing.
void genmenu(QMenuBar& bar, const GenMenuActions& actions);
/// Puts the general bar (object name "genmenu") on a form's layout: Exit runs `exit`, each
/// Help item runs `help` with its module's name ("manual", "osmessod", "about").
QMenuBar* putUpGenmenu(QWidget& form, QLayout& layout, MenuAction exit,
                       const std::function<void(const char* module)>& help);
void comscrns(QMenuBar& bar, const ComscrnsActions& actions);
void dsmenu(QMenuBar& bar, const DsMenuActions& actions);
void basic_menu(QMenuBar& bar, const BasicMenuActions& actions);

}  // namespace quorvane::core
