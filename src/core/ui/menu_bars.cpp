/*
 * Fills a QMenuBar with pads, either from plain data or from the fixed lists of the shared bars.
 * Each fill starts by clearing the bar, so the same widget can serve one screen after another. The
 * items keep their own copies of the callbacks they run, while the editing items look up their
 * target at the moment they are chosen. Sub-menus are built by recursion, and the general bar can
 * also be created and attached to a form's layout in one call.
 */
#include "core/ui/menu_bars.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QLayout>
#include <QMenuBar>
#include <QMetaObject>
#include <QShortcut>
#include <QWidget>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::core {

using platform::qtText;

namespace {

/// A pad of the bar: `title` carries its access key ("&File"), which Qt also opens with Alt.
QMenu* addPad(QMenuBar& bar, const char* title, const char* objectName) {
    // addMenu() makes the pad a direct child of the bar, which is how clearBar() finds it again.
    QMenu* pad = bar.addMenu(qtText(title));
    pad->setObjectName(qtText(objectName));
    return pad;
}

QAction* addItem(QMenu& pad, const char* text, const char* objectName, const MenuAction& action,
                 const QKeySequence& shortcut = {}) {
    QAction* item = pad.addAction(qtText(text));
    item->setObjectName(qtText(objectName));
    if (!shortcut.isEmpty()) {
        item->setShortcut(shortcut);
    }
    // The callback is captured by value, so the caller's action struct may be a temporary, as in
    // putUpGenmenu(). The test is needed because calling an empty std::function throws.
    QObject::connect(item, &QAction::triggered, item, [action] {
        if (action) {
            action();
        }
    });
    return item;
}

/// Help > Table of Contents and About, the last pad of every shared bar.
void addHelpPad(QMenuBar& bar, const MenuAction& manual, const MenuAction* osmessod,
                const MenuAction& about) {
    QMenu* help = addPad(bar, "&Help", "padHelp");
    addItem(*help, "&Table of Contents", "itmTableOfContents", manual);
    // A null pointer leaves the item out altogether, while a pointer to an empty action still
    // shows it and makes it do nothing.
    if (osmessod != nullptr) {
        addItem(*help, "&Info / Special Offers", "itmInfoSpecialOffers", *osmessod);
    }
    addItem(*help, "&About", "itmAbout", about);
}

/// Removes the pads a previous screen put up, and the Alt+E shortcut of the general bar.
/// They are deleted later: the bar may be put up again from one of their own items.
void clearBar(QMenuBar& bar) {
    // Takes the entries off the bar at once but does not delete the menus behind them; the loop
    // does that.
    bar.clear();
    for (QMenu* pad : bar.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        // Detached right away, so that a search of the bar by name, say for "padFile", finds the
        // new pad and not one still waiting for deletion.
        pad->setParent(nullptr);
        pad->deleteLater();
    }
    for (QShortcut* shortcut :
         bar.findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly)) {
        // The shortcut lives on until the event loop deletes it. Left enabled, it would clash with
        // a new Alt+E, and Qt reports an ambiguous key instead of activating either.
        shortcut->setEnabled(false);
        shortcut->deleteLater();
    }
}

void addBars(QMenu& pad, const std::vector<MenuBar>& bars) {
    for (const MenuBar& bar : bars) {
        // The order of the tests matters: an empty text gives a separator whatever else is set,
        // and an entry with bars becomes a sub-menu whose own action and tick are not used.
        if (bar.text.empty()) {
            pad.addSeparator();
        } else if (!bar.bars.empty()) {
            QMenu* sub = pad.addMenu(qtText(bar.text));
            sub->setObjectName(qtText(bar.objectName));
            sub->menuAction()->setObjectName(qtText(bar.objectName));
            addBars(*sub, bar.bars);
        } else {
            QAction* item = addItem(pad, bar.text.c_str(), bar.objectName.c_str(), bar.action);
            // Qt flips the tick of a checkable item before it emits triggered, so the action runs
            // with the new state already showing.
            item->setCheckable(bar.checkable);
        }
    }
}

}  // namespace

// Just the pointer is captured, so the name must outlive the action, as a string literal does. The
// slot is looked up by name at run time, so a misspelled command still compiles.
MenuAction focusWidgetCommand(const char* command) {
    // Line edits and text areas have the editing commands as slots.
    return [command] {
        if (QWidget* focus = QApplication::focusWidget(); focus != nullptr) {
            (void)QMetaObject::invokeMethod(focus, command);
        }
    };
}

void putUpMenuBar(QMenuBar& bar, const std::vector<MenuPad>& pads) {
    clearBar(bar);
    for (const MenuPad& described : pads) {
        QMenu* pad = addPad(bar, described.title.c_str(), described.objectName.c_str());
        addBars(*pad, described.bars);
    }
}

void genmenu(QMenuBar& bar, const GenMenuActions& actions) {
    clearBar(bar);
    QMenu* file = addPad(bar, "&File", "padFile");
    addItem(*file, "E&xit", "itmExit", actions.exit);

    // The Edit pad has no underlined letter; Alt+E still opens it.
    QMenu* edit = addPad(bar, "Edit", "padEdit");
    addItem(*edit, "Cu&t", "itmCut", focusWidgetCommand("cut"));
    addItem(*edit, "&Copy", "itmCopy", focusWidgetCommand("copy"));
    addItem(*edit, "&Paste", "itmPaste", focusWidgetCommand("paste"));
    // Being a child of the bar lets clearBar() find and retire the shortcut together with the
    // pads.
    auto* openEdit = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_E), &bar);
    openEdit->setObjectName("keyOpenEdit");
    openEdit->setContext(Qt::WindowShortcut);
    // The pad is held as a bare pointer; this works because clearBar() disables the shortcut in
    // the same call that gives up the pad.
    QObject::connect(openEdit, &QShortcut::activated, &bar,
                     [&bar, edit] { bar.setActiveAction(edit->menuAction()); });

    addHelpPad(bar, actions.manual, &actions.osmessod, actions.about);
}

void comscrns(QMenuBar& bar, const ComscrnsActions& actions) {
    clearBar(bar);
    QMenu* file = addPad(bar, "&File", "padFile");
    addItem(*file, "&Save Changes", "itmSaveChanges", actions.saveAndExit);
    addItem(*file, "E&xit", "itmExit", actions.cancelAndExit);

    QMenu* edit = addPad(bar, "&Edit", "padEdit");
    addItem(*edit, "&Undo", "itmUndo", focusWidgetCommand("undo"),
            QKeySequence(Qt::CTRL | Qt::Key_Z));
    addItem(*edit, "&Redo", "itmRedo", focusWidgetCommand("redo"),
            QKeySequence(Qt::CTRL | Qt::Key_R));
    edit->addSeparator();
    addItem(*edit, "Cu&t", "itmCut", focusWidgetCommand("cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    addItem(*edit, "&Copy", "itmCopy", focusWidgetCommand("copy"),
            QKeySequence(Qt::CTRL | Qt::Key_C));
    addItem(*edit, "&Paste", "itmPaste", focusWidgetCommand("paste"),
            QKeySequence(Qt::CTRL | Qt::Key_V));

    addHelpPad(bar, actions.manual, nullptr, actions.about);
}

void dsmenu(QMenuBar& bar, const DsMenuActions& actions) {
    clearBar(bar);
    QMenu* file = addPad(bar, "&File", "padFile");
    addItem(*file, "E&xit", "itmExit", actions.exit);
    addHelpPad(bar, actions.manual, nullptr, actions.about);
}

void basic_menu(QMenuBar& bar, const BasicMenuActions& actions) {
    clearBar(bar);
    addHelpPad(bar, actions.manual, nullptr, actions.about);
}

// The form owns the new bar, and the returned pointer is for the caller's use alone. `help` must
// not be empty: it is wrapped in lambdas, which addItem()'s test for an empty action does not see
// through.
QMenuBar* putUpGenmenu(QWidget& form, QLayout& layout, MenuAction exit,
                       const std::function<void(const char* module)>& help) {
    auto* bar = new QMenuBar(&form);
    bar->setObjectName("genmenu");
    genmenu(*bar, GenMenuActions{
                      .exit = std::move(exit),
                      .manual = [help] { help("manual"); },
                      .osmessod = [help] { help("osmessod"); },
                      .about = [help] { help("about"); },
                  });
    layout.setMenuBar(bar);
    return bar;
}

}  // namespace quorvane::core
