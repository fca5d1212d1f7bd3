#pragma once

#include <functional>

#include "config/data_sets.h"
#include "config/express_data_set.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quorvane::config {

/// "Select Data ": the list of data sets, the highlighted set's description and folder, the
/// select (picture), Add, Edit, Del and Cancel (picture) buttons. It has no close box.
class DataSetChoiceView : public platform::FormView {
public:
    DataSetChoiceView(DataSetChoice& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    DataSetChoice& m_choice;
    QListWidget* m_list = nullptr;
    QPlainTextEdit* m_desc = nullptr;
    QLineEdit* m_directory = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_del = nullptr;
    bool m_filling = false;
};

/// "Add/Edit Data Set": one entry of the list. The colour is typed as its colour number (the
/// platform offers no colour dialog).
class DataSetEditorView : public platform::FormView {
public:
    DataSetEditorView(DataSetEditor& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    /// Takes the typed charges into the model first.
    void command(const std::function<void()>& run);
    void takeCharges();

    DataSetEditor& m_editor;
    QLineEdit* m_name = nullptr;
    QPlainTextEdit* m_desc = nullptr;
    QLineEdit* m_directory = nullptr;
    QCheckBox* m_active = nullptr;
    QCheckBox* m_maindir = nullptr;
    QSpinBox* m_version = nullptr;
    QRadioButton* m_itemCount = nullptr;
    QRadioButton* m_value = nullptr;
    QRadioButton* m_itemCharge = nullptr;
    QLineEdit* m_usOrder = nullptr;
    QLineEdit* m_usItem = nullptr;
    QLineEdit* m_order = nullptr;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_backColor = nullptr;
    QPushButton* m_empty = nullptr;
    QPushButton* m_populated = nullptr;
    bool m_filling = false;
};

/// "New Data Set": the name of a new data-set folder.
class NewDataSetDialogView : public platform::FormView {
public:
    NewDataSetDialogView(NewDataSetDialog& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    NewDataSetDialog& m_dialog;
    QLineEdit* m_name = nullptr;
};

/// "Open Quorvane With:": sample data, company data or leaving, and the start-up box.
class ExpressDataSetChoiceView : public platform::FormView {
public:
    ExpressDataSetChoiceView(ExpressDataSetChoice& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ExpressDataSetChoice& m_choice;
    QCheckBox* m_display = nullptr;
};

}  // namespace quorvane::config
