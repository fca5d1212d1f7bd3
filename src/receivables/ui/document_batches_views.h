#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "receivables/document_batches.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace quorvane::receivables {

/// The batch list of a member ("Invoice Batches"): the date filter, the batches, the gift box
/// where the member has it, "New Print Batch" and "Exit".
class DocumentBatchesView : public platform::FormView {
public:
    explicit DocumentBatchesView(DocumentBatches& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    DocumentBatches& m_model;
    QComboBox* m_range = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
    QCheckBox* m_gift = nullptr;
    QTableWidget* m_grid = nullptr;
};

/// "Batch Print Details" of one batch.
class DocumentBatchesDetailsView : public platform::FormView {
public:
    explicit DocumentBatchesDetailsView(DocumentBatchesDetails& model, QWidget* parent = nullptr);
};

/// The print selection of a member ("Batch Invoice Printing").
class DocumentPrintSelectionView : public platform::FormView {
public:
    explicit DocumentPrintSelectionView(DocumentPrintSelection& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    DocumentPrintSelection& m_model;
    QListWidget* m_list = nullptr;
    QCheckBox* m_selectedOnly = nullptr;
    QLabel* m_selected = nullptr;
    QLabel* m_total = nullptr;
    QPushButton* m_report = nullptr;
    QPushButton* m_print = nullptr;
};

/// Registers the views of the batch screens for every member's forms.
void registerDocumentBatchViews(platform::QtScreens& screens);

}  // namespace quorvane::receivables
