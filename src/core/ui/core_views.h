#pragma once

#include "core/message_of_day.h"
#include "core/session_exit.h"
#include "platform/ui/qt/qt_screens.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorvane::core {

/// Registers the views of the core's forms: "osnotes", "dispprog" and the help pages
/// ("help_viewer").
void registerCoreViews(platform::QtScreens& screens);

/// The notes form: heading, scrolling text area, "Continue", and its own File/Help bar.
class NotesFormView : public platform::FormView {
public:
    NotesFormView(NotesForm& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    NotesForm& m_notes;
    QLabel* m_heading = nullptr;
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_continue = nullptr;
};

/// "Currently you are running: " and the program's name; one captionless exit button.
class DispprogView : public platform::FormView {
public:
    DispprogView(DispprogModel& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    DispprogModel& m_dispprog;
    QLineEdit* m_program = nullptr;
};

}  // namespace quorvane::core
