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
    QObject::connect(item, &QAction::triggered, item, [action] {
        if (action) {
            action();
        }
    });
    return item;
}

/// The standard editing command of the widget that has the focus (line edits and text
/// areas have them as slots); nothing for a widget without it.
MenuAction onFocusWidget(const char* command) {
    return [command] {
        if (QWidget* focus = QApplication::focusWidget(); focus != nullptr) {
            (void)QMetaObject::invokeMethod(focus, command);
        }
    };
}

/// Help > Table of Contents and About, the last pad of every shared bar.
void addHelpPad(QMenuBar& bar, const MenuAction& manual, const MenuAction* osmessod,
                const MenuAction& about) {
    QMenu* help = addPad(bar, "&Help", "padHelp");
    addItem(*help, "&Table of Contents", "itmTableOfContents", manual);
    if (osmessod != nullptr) {
        addItem(*help, "&Info / Special Offers", "itmInfoSpecialOffers", *osmessod);
    }
    addItem(*help, "&About", "itmAbout", about);
}

/// Removes the pads a previous screen put up, and the Alt+E shortcut of the general bar.
/// They are deleted later: the bar may be put up again from one of their own items.
void clearBar(QMenuBar& bar) {
    bar.clear();
    for (QMenu* pad : bar.findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        pad->setParent(nullptr);
        pad->deleteLater();
    }
    for (QShortcut* shortcut :
         bar.findChildren<QShortcut*>(QString(), Qt::FindDirectChildrenOnly)) {
        shortcut->setEnabled(false);
        shortcut->deleteLater();
    }
}

}  // namespace

void genmenu(QMenuBar& bar, const GenMenuActions& actions) {
    clearBar(bar);
    QMenu* file = addPad(bar, "&File", "padFile");
    addItem(*file, "E&xit", "itmExit", actions.exit);

    // The Edit pad has no underlined letter; Alt+E still opens it.
    QMenu* edit = addPad(bar, "Edit", "padEdit");
    addItem(*edit, "Cu&t", "itmCut", onFocusWidget("cut"));
    addItem(*edit, "&Copy", "itmCopy", onFocusWidget("copy"));
    addItem(*edit, "&Paste", "itmPaste", onFocusWidget("paste"));
    auto* openEdit = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_E), &bar);
    openEdit->setObjectName("keyOpenEdit");
    openEdit->setContext(Qt::WindowShortcut);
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
    addItem(*edit, "&Undo", "itmUndo", onFocusWidget("undo"), QKeySequence(Qt::CTRL | Qt::Key_Z));
    addItem(*edit, "&Redo", "itmRedo", onFocusWidget("redo"), QKeySequence(Qt::CTRL | Qt::Key_R));
    edit->addSeparator();
    addItem(*edit, "Cu&t", "itmCut", onFocusWidget("cut"), QKeySequence(Qt::CTRL | Qt::Key_X));
    addItem(*edit, "&Copy", "itmCopy", onFocusWidget("copy"), QKeySequence(Qt::CTRL | Qt::Key_C));
    addItem(*edit, "&Paste", "itmPaste", onFocusWidget("paste"),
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
