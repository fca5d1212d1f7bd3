/*
 * Declares the Qt views for the print-batch history and for the choices of a new batch, plus the
 * function that registers them. Both views hold a reference to their model and pointers to the
 * widgets that refresh() updates; the constructors fill those pointers before the first refresh().
 */
#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "printing/group_selection.h"
#include "printing/print_batches.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace quorvane::platform {
class Screens;
}  // namespace quorvane::platform

namespace quorvane::printing {

/// The print-batch history `batch_print_batches`.
class BatchPrintBatchesView : public platform::FormView {
public:
    explicit BatchPrintBatchesView(BatchPrintBatches& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    // Hands a finished date entry to the model; begin is true for the start box and false for the
    // end box.
    void typeDate(QLineEdit* box, bool begin);

    // Not owned: the model has to live longer than the view.
    BatchPrintBatches& m_model;
    QLabel* m_heading = nullptr;
    QLabel* m_listHeading = nullptr;
    QListWidget* m_rows = nullptr;
    QComboBox* m_range = nullptr;
    QLineEdit* m_start = nullptr;
    QLineEdit* m_end = nullptr;
};

/// The group selection `batch_print_group_selection`.
class BatchPrintGroupSelectionView : public platform::FormView {
public:
    explicit BatchPrintGroupSelectionView(BatchPrintGroupSelection& model,
                                          QWidget* parent = nullptr);
    void refresh() override;

private:
    BatchPrintGroupSelection& m_model;
    // These pointers are private, so a derived view reaches the widgets through their object names
    // instead. The widgets are owned by their Qt parents.
    QCheckBox* m_overnight = nullptr;
    QCheckBox* m_backorders = nullptr;
    QCheckBox* m_gifts = nullptr;
    QCheckBox* m_multiples = nullptr;
    QCheckBox* m_singles = nullptr;
    QCheckBox* m_web = nullptr;
    QRadioButton* m_openOrders = nullptr;
    QRadioButton* m_packAndHold = nullptr;
    QCheckBox* m_dropShipments = nullptr;
    QPushButton* m_dropShipmentsOnly = nullptr;
    QPushButton* m_filters = nullptr;
    QCheckBox* m_useFilters = nullptr;
    QCheckBox* m_sortByOrder = nullptr;
    QRadioButton* m_domestic = nullptr;
    QRadioButton* m_international = nullptr;
    QRadioButton* m_both = nullptr;
    QPushButton* m_settings = nullptr;
    QPushButton* m_byDept = nullptr;
};

/// Registers the Qt views of the print-batch history and the group selection.
void registerPrintBatchesViews(platform::Screens& screens);

}  // namespace quorvane::printing
