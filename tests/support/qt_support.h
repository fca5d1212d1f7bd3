#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

namespace quorvane::testing {

/// The application object of a Qt test; a test class derives from it first, so it is made
/// before any widget and goes after them.
class QtTestApplication {
protected:
    int m_argc = 1;
    char m_name[16] = "quorvane_test";
    char* m_argv[2] = {m_name, nullptr};
    QApplication m_app{m_argc, m_argv};
};

/// A widget of a form by its object name; throws when the form has none of that name and
/// kind, so a test fails there instead of crashing later.
template <typename Widget>
Widget& child(QWidget& root, std::string_view name) {
    auto* widget = root.findChild<Widget*>(QString::fromUtf8(name.data(), name.size()));
    if (widget == nullptr) {
        throw std::logic_error("no widget " + std::string(name));
    }
    return *widget;
}

/// Puts the focus in a line edit of a form the way a click would, once the form's window is
/// active.
inline QLineEdit& focusField(QWidget& root, std::string_view name) {
    auto& field = child<QLineEdit>(root, name);
    QWidget* window = root.window();
    window->activateWindow();
    (void)QTest::qWaitForWindowActive(window);
    field.setFocus(Qt::MouseFocusReason);
    return field;
}

/// Types into a line edit as a user does: the window active, the field clicked into, its
/// text selected, then the keys.
inline void typeInto(QWidget& root, std::string_view name, const QString& text) {
    QLineEdit& field = focusField(root, name);
    field.selectAll();
    QTest::keyClicks(&field, text);
}

}  // namespace quorvane::testing
