#pragma once

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include <QApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include "platform/ui/qt/qt_screens.h"
#include "support/file_support.h"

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

/// Saves a picture of a form among the test artefacts as <name>.png; true when written.
inline bool saveScreenshot(QWidget& view, const std::string& name) {
    const std::filesystem::path file = artefactFolder() / (name + ".png");
    return view.grab().save(QString::fromStdString(file.string()));
}

/// What a Qt test does on each form the real views show, by form name: installed as the
/// screens' onShown, it runs the step of the form shown, and fails the test for a form no
/// step was given for, for a step that throws, and for a form its step left open (which it
/// then closes, so the test goes on).
class FormSteps {
public:
    using Step = std::function<void(platform::FormView&)>;

    explicit FormSteps(platform::QtScreens& screens) {
        screens.onShown = [this](platform::FormView& view) { run(view); };
    }
    Step& operator[](std::string_view form) { return m_steps[std::string(form)]; }

private:
    void run(platform::FormView& view) {
        const std::string form = view.objectName().toStdString();
        auto it = m_steps.find(form);
        if (it == m_steps.end()) {
            ADD_FAILURE() << "form " << form << " was not expected";
        } else {
            try {
                it->second(view);
            } catch (const std::exception& error) {
                ADD_FAILURE() << form << ": " << error.what();
            }
        }
        if (view.isVisible()) {
            ADD_FAILURE() << "form " << form << " is still open after its step";
            view.done(0);
        }
    }

    std::map<std::string, Step, std::less<>> m_steps;
};

}  // namespace quorvane::testing
