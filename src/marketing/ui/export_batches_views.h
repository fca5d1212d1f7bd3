#pragma once

#include "marketing/export_batches.h"
#include "marketing/export_file.h"
#include "platform/ui/qt/qt_screens.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quorvane::marketing {

/// The batch list: "Export Type:", the batches under their two-line headings (a double
/// click or Enter opens one), "Process New Batch" and "Exit"; no window title.
class BatchListView : public platform::FormView {
public:
    explicit BatchListView(BatchList& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    BatchList& m_list;
    QComboBox* m_events = nullptr;
    QListWidget* m_batches = nullptr;
};

/// "Select Records to Export": the date parameter, the two dates, "Process" and "Exit".
class BatchOptionsView : public platform::FormView {
public:
    explicit BatchOptionsView(BatchOptions& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    /// Hands the typed dates to the model; a date that does not read stays as it was.
    void takeTyping();

    BatchOptions& m_options;
    QLineEdit* m_begin = nullptr;
    QLineEdit* m_end = nullptr;
};

/// The pick screen: the heading line, the rows (a click or Enter flips one), the counts and
/// the buttons; no window title.
class BatchPickView : public platform::FormView {
public:
    explicit BatchPickView(BatchPick& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    BatchPick& m_pick;
    QListWidget* m_rows = nullptr;
    QLabel* m_selected = nullptr;
    QLabel* m_total = nullptr;
    QPushButton* m_export = nullptr;
    QPushButton* m_mark = nullptr;
};

/// "Export Batches": the batch's read-only fields and its four buttons.
class BatchEditView : public platform::FormView {
public:
    explicit BatchEditView(BatchEdit& model, QWidget* parent = nullptr);
};

/// "Batch Export Output": folder, file name, DBF or TXT, Browse, Export, Exit.
class BhemoputView : public platform::FormView {
public:
    explicit BhemoputView(Bhemoput& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void takeTyping();

    Bhemoput& m_output;
    QLineEdit* m_directory = nullptr;
    QLineEdit* m_fileName = nullptr;
    QRadioButton* m_dbf = nullptr;
    QRadioButton* m_txt = nullptr;
};

/// Registers the views of the export batch screens.
void registerExportBatchViews(platform::QtScreens& screens);

}  // namespace quorvane::marketing
