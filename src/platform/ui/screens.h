#pragma once

#include <deque>
#include <exception>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/program_stack.h"

namespace quorvane::platform {

/// The state and commands of one form, kept apart from its widgets so the logic can run
/// and be tested without Qt. Each form's model derives from this and names its form: a
/// model of one form declares `static constexpr std::string_view kFormName`, a model that
/// serves several declares each name and lists them in `kFormNames`.
class ScreenModel {
public:
    virtual ~ScreenModel() = default;
    /// The form's own name ("openning_screen_v2", "datasel"), lower case.
    virtual std::string_view formName() const = 0;
    /// True once a command of the model has ended the form; the host closes it then.
    bool closed() const { return m_closed; }
    /// Ends the form; the host's show() returns.
    void close() { m_closed = true; }
    /// Makes the model ready to be shown again (a form created anew on every showing).
    void reopen() { m_closed = false; }

    /// Throws again the exception a guarded command ended the form with (the session
    /// ending, say), once; nothing when there is none. Hosts call it after the form is gone.
    void rethrowPending();

protected:
    /// Runs a command of the form. An exception it throws closes the form and is kept for
    /// rethrowPending(), so it never unwinds through a view's event loop; while one is kept
    /// no further command runs.
    void guarded(const std::function<void()>& command);

private:
    bool m_closed = false;
    std::exception_ptr m_pending;
};

namespace detail {
/// Called only while a FormNameOf is checked at compile time: it is not constexpr, so a
/// name the model does not declare stops the build here.
inline void formNameNotDeclaredByItsModel() {}
}  // namespace detail

/// A form name that the model type `Model` declares: its `kFormName`, or for a model that
/// serves several forms one of its `kFormNames`. It is made at compile time only, from a
/// std::string_view constant (a bare literal does not convert), so code that names a form
/// the model does not declare (a misspelt name) does not build.
template <typename Model>
class FormNameOf {
public:
    consteval FormNameOf(std::string_view name) : m_name(name) {  // NOLINT: implicit on purpose
        if (!declared(name)) {
            detail::formNameNotDeclaredByItsModel();
        }
    }
    constexpr std::string_view name() const { return m_name; }

private:
    static consteval bool declared(std::string_view name) {
        if constexpr (requires { Model::kFormName; }) {
            return name == Model::kFormName;
        } else {
            for (std::string_view form : Model::kFormNames) {
                if (form == name) {
                    return true;
                }
            }
            return false;
        }
    }

    std::string_view m_name;
};

/// The application window behind every form: its title, back colour and whether it fills
/// the screen.
struct MainWindowLook {
    std::string title = "Quorvane";
    int backColor = 8388608;  // a colour number: red + 256 * green + 65536 * blue
    bool maximised = false;
};

/// Shows forms. show() is modal: it returns when the model has been closed (by one of its
/// commands) or the user closed the form, and then throws what a guarded command of the
/// model threw. A host that has no view for a form throws std::logic_error: a form without
/// a view is a fault of the program, not of the user.
class Screens {
public:
    virtual ~Screens() = default;
    /// Shows the form through showForm(), its name on the program stack meanwhile.
    void show(ScreenModel& model);

    virtual void setMainWindow(const MainWindowLook& look) { m_look = look; }
    const MainWindowLook& mainWindow() const { return m_look; }

    /// The modules and forms running now: the forms shown here, and the modules that
    /// core::Modules runs by name.
    ProgramStack& programs() { return m_programs; }
    const ProgramStack& programs() const { return m_programs; }

protected:
    /// Shows the form modally, as show() describes.
    virtual void showForm(ScreenModel& model) = 0;

private:
    MainWindowLook m_look;
    ProgramStack m_programs;
};

/// A form a script did not expect.
class ScriptedScreensError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// The forms of tests: each show() takes the next step the test queued, which must be for
/// the form being shown, and runs it on the model the way a user would (typing, pressing
/// buttons). A step that leaves the model open is treated as the user closing the form by
/// its close box. Every form shown and every window look set is recorded.
class ScriptedScreens : public Screens {
public:
    using Step = std::function<void(ScreenModel&)>;

    /// The next form shown is `formName`; `step` acts on its model.
    void expect(std::string_view formName, Step step);
    /// As expect() with the model's own type.
    template <typename Model>
    void expectForm(std::string_view formName, std::function<void(Model&)> step) {
        expect(formName, [step = std::move(step)](ScreenModel& model) {
            auto* typed = dynamic_cast<Model*>(&model);
            if (typed == nullptr) {
                throw ScriptedScreensError("form " + std::string(model.formName()) +
                                           " is not of the expected model type");
            }
            step(*typed);
        });
    }
    /// As expectForm() for the form the model declares, `Model::kFormName`.
    template <typename Model>
    void expectForm(std::function<void(Model&)> step) {
        expectForm<Model>(Model::kFormName, std::move(step));
    }
    /// True when every queued step has run.
    bool done() const { return m_steps.empty(); }
    /// The names of the queued steps not yet run.
    std::vector<std::string> pending() const;

    void setMainWindow(const MainWindowLook& look) override;

    /// Forms shown, in order.
    std::vector<std::string> shown;
    /// Every look set on the main window, in order.
    std::vector<MainWindowLook> looks;

protected:
    void showForm(ScreenModel& model) override;

private:
    std::deque<std::pair<std::string, Step>> m_steps;
};

}  // namespace quorvane::platform
