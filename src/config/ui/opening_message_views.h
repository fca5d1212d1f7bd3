#pragma once

#include <array>

#include "config/opening_message.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

namespace quorvane::config {

/// "Comments": the opening-screen message, its end-date box and date, with the text
/// editors' menu bar; Tab types a tab in the message.
class OpeningMessageEditorView : public platform::FormView {
public:
    OpeningMessageEditorView(OpeningMessageEditor& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    void command(const std::function<void()>& run);
    void takeDate();

    OpeningMessageEditor& m_editor;
    QPlainTextEdit* m_message = nullptr;
    QCheckBox* m_useEndDate = nullptr;
    QLineEdit* m_endDate = nullptr;
    bool m_filling = false;
};

/// "Setup": the five criteria for a completed order as one choice group.
class CompletedOrderSetupView : public platform::FormView {
public:
    CompletedOrderSetupView(CompletedOrderSetup& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CompletedOrderSetup& m_setup;
    std::array<QRadioButton*, kCompletionCriteria.size()> m_choices{};
};

}  // namespace quorvane::config
