#pragma once

#include "core/file_dialogs.h"
#include "platform/ui/qt/qt_screens.h"

class QEvent;
class QLabel;
class QLineEdit;
class QObject;
class QPushButton;

namespace quorvane::core {

/// Registers the views of the spreadsheet-export dialogs ("namefile", "nmfilsel").
void registerFileDialogViews(platform::QtScreens& screens);

/// The export question without a title: the question, "Yes" and "No".
class NamefileView : public platform::FormView {
public:
    NamefileView(NamefileForm& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    NamefileForm& m_namefile;
    QLabel* m_question = nullptr;
};

/// The file-name dialog: the name and the directory, checked as the focus leaves each, a
/// "Select" button that stays disabled and "OK".
class NmfilselView : public platform::FormView {
public:
    NmfilselView(NmfilselForm& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    /// Runs the model's check of the field the focus left; a refusal sends the focus back.
    void left(QLineEdit* field);
    QLineEdit* fieldOf(NmfilselField field) const;

    NmfilselForm& m_nmfilsel;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_directory = nullptr;
};

}  // namespace quorvane::core
