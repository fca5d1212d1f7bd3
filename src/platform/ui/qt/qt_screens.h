#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <QDialog>
#include <QPointer>
#include <QString>

#include "platform/ui/screens.h"

class QBoxLayout;
class QMainWindow;
class QPushButton;

namespace quorvane::platform {

/// What a report screen's picture buttons say when the mouse rests on them.
struct ReportButtonTips {
    QString preview = QStringLiteral("Preview");
    QString print = QStringLiteral("Print");
    QString exit = QStringLiteral("Exit");
};

/// A Qt view over one form's model. The view copies the model into its widgets in
/// refresh(), forwards the user's edits and commands to the model, and calls done() after
/// every command so the dialog closes once the model has closed.
class FormView : public QDialog {
public:
    explicit FormView(ScreenModel& model, QWidget* parent = nullptr);

    ScreenModel& model() { return m_model; }
    /// Copies the model into the widgets.
    virtual void refresh() {}
    /// Closes the dialog when the model has closed; otherwise refreshes it.
    void afterCommand();

protected:
    /// Runs a command of the view (a button, a key) and then afterCommand().
    void command(const std::function<void()>& run) {
        run();
        afterCommand();
    }
    /// A click on `pushed` runs `run` as a command.
    void connectCommand(QPushButton* pushed, std::function<void()> run);
    /// A click on `pushed` runs the model's `action` as a command.
    template <class Model>
    void connectCommand(QPushButton* pushed, Model& model, void (Model::*action)()) {
        connectCommand(pushed, [&model, action] { (model.*action)(); });
    }
    /// The row of a form's one button "cmdClose", at the right below the content: it runs
    /// `command` (the model's exit) and then afterCommand(). A form whose fields take Enter
    /// passes `autoDefault` false, so Enter in a field never closes it.
    QPushButton* addCloseButton(QBoxLayout& layout, const QString& caption,
                                std::function<void()> command, bool autoDefault = true);

    /// The row of a report screen's picture buttons "cmdPreview", "cmdPrint" and "cmdExit";
    /// each runs its action and then afterCommand(). Returns the Preview button.
    QPushButton* addReportButtons(QBoxLayout& layout, std::function<void()> preview,
                                  std::function<void()> print, std::function<void()> exit,
                                  const ReportButtonTips& tips = {});

private:
    ScreenModel& m_model;
};

/// The Screens of the program: each form name has a factory that makes its view over the
/// model; show() runs the view modally over the main window.
class QtScreens : public Screens {
public:
    using Factory = std::function<std::unique_ptr<FormView>(ScreenModel&, QWidget* parent)>;

    explicit QtScreens(QMainWindow* mainWindow = nullptr);

    /// Registers (or replaces) the view factory of a form.
    void add(std::string formName, Factory factory);
    /// As add() with the model's own type, for its form `Model::kFormName`: the factory is
    /// given the model as its type.
    template <typename Model, typename View>
    void addView() {
        addView<Model, View>(Model::kFormName);
    }
    /// As addView() for one of the forms a model of several forms declares.
    template <typename Model, typename View>
    void addView(FormNameOf<Model> formName) {
        add(std::string(formName.name()), [](ScreenModel& model, QWidget* parent) {
            return std::unique_ptr<FormView>(
                std::make_unique<View>(dynamic_cast<Model&>(model), parent));
        });
    }
    bool has(std::string_view formName) const;

    /// Applies the title, colour and size to the main window.
    void setMainWindow(const MainWindowLook& look) override;

    /// A hook run just after each view is shown, before it waits (tests grab screenshots
    /// and drive the widgets from here).
    std::function<void(FormView&)> onShown;

protected:
    /// Shows the form's view modally. Throws std::logic_error for a form without a view.
    void showForm(ScreenModel& model) override;

private:
    QPointer<QMainWindow> m_mainWindow;
    std::map<std::string, Factory, std::less<>> m_factories;
};

}  // namespace quorvane::platform
