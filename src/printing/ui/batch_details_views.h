#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "printing/batch_details.h"
#include "printing/order_reprint.h"
#include "printing/order_selection.h"

class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace quorvane::platform {
class Screens;
}  // namespace quorvane::platform

namespace quorvane::printing {

/// The batch details' view: the frozen header and the five buttons.
class BatchDetailsView : public platform::FormView {
public:
    explicit BatchDetailsView(BatchDetails& model, QWidget* parent = nullptr);

private:
    BatchDetails& m_details;
};

/// The check boxes and counters the order selection and the reprint share.
class BatchOrderListBoxes {
protected:
    void refreshBoxes(const BatchOrderList& list);

    QCheckBox* m_rush = nullptr;
    QCheckBox* m_selectedOnly = nullptr;
    QCheckBox* m_summary = nullptr;
    QCheckBox* m_secondDay = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_total = nullptr;
};

/// The order selection's view: the heading, the list in the fixed font (a double-click or
/// Enter flips a line), the boxes, counters and buttons; Esc presses the print button.
class OrderSelectionView : public platform::FormView, private BatchOrderListBoxes {
public:
    explicit OrderSelectionView(OrderSelection& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    OrderSelection& m_selection;
    QListWidget* m_list = nullptr;
    QCheckBox* m_compartments = nullptr;
};

/// The reprint's view: the grid (y, n and Enter in "Status", a double-click anywhere), the
/// show boxes, counters and buttons; Esc presses the print button.
class OrderReprintView : public platform::FormView, private BatchOrderListBoxes {
public:
    explicit OrderReprintView(OrderReprint& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    OrderReprint& m_reprint;
    QTableWidget* m_grid = nullptr;
    QCheckBox* m_showPrinted = nullptr;
};

/// Registers the views of the batch details, its browse window, the reprint and the order
/// selection.
void registerBatchDetailsViews(platform::Screens& screens);

}  // namespace quorvane::printing
