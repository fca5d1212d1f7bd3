#pragma once

#include "import/import_orders_report.h"
#include "import/import_processes.h"
#include "platform/ui/qt/qt_screens.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quorvane::import {

/// "Select Order Import Process": the heading line over the list in the fixed font; a
/// double-click runs a process.
class ImportProcessChooserView : public platform::FormView {
public:
    explicit ImportProcessChooserView(ImportProcessChooser& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ImportProcessChooser& m_model;
    QListWidget* m_list = nullptr;
};

/// "Import Orders": the history, the defaults (each edit goes straight to the model) and
/// the buttons.
class ImportBatchesView : public platform::FormView {
public:
    explicit ImportBatchesView(ImportBatches& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ImportBatches& m_model;
    QListWidget* m_history = nullptr;
    QLineEdit* m_folder = nullptr;
    QLineEdit* m_salesId = nullptr;
    QComboBox* m_catalog = nullptr;
    QComboBox* m_source = nullptr;
    QLineEdit* m_impCode = nullptr;
    QPushButton* m_itemMapping = nullptr;
};

/// "Import Orders Batch Details": the batch's values, Review, Print and exit.
class ImportBatchDetailsView : public platform::FormView {
public:
    explicit ImportBatchDetailsView(ImportBatchDetails& model, QWidget* parent = nullptr);
};

/// "Import Orders Report": the range, the three options, print, preview and exit; no close
/// box.
class ImportOrdersReportView : public platform::FormView {
public:
    explicit ImportOrdersReportView(ImportOrdersReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ImportOrdersReport& m_model;
    QComboBox* m_range = nullptr;
    QLineEdit* m_begin = nullptr;
    QLineEdit* m_end = nullptr;
    QRadioButton* m_options[3] = {nullptr, nullptr, nullptr};
};

/// Registers the views of the import screens.
void registerImportViews(platform::QtScreens& screens);

}  // namespace quorvane::import
