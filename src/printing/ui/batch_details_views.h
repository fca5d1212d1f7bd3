#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "printing/batch_details.h"
#include "printing/order_reprint.h"
#include "printing/order_selection.h"

class QBoxLayout;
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

/// What the views of the order selection and the reprint share: the counters, the rush,
/// selected-only, summary and second-day boxes, the buttons "All Yes", "All No", "Print
/// Report", "Print Labels", print and exit; Esc presses the print button.
class BatchOrderListView : public platform::FormView {
public:
    BatchOrderListView(BatchOrderList& model, QWidget* parent);

protected:
    struct Buttons {
        QPushButton* allYes = nullptr;
        QPushButton* allNo = nullptr;
        QPushButton* report = nullptr;
        QPushButton* labels = nullptr;
        QPushButton* print = nullptr;
        QPushButton* exit = nullptr;
    };
    /// The two counter lines, added to `layout`.
    void addCounters(QBoxLayout& layout);
    /// The four shared boxes, the rush box under `rushCaption`, each wired to the model.
    void makeBoxes(const char* rushCaption);
    /// The shared buttons, the print button under `printCaption`, each wired to the model.
    Buttons makeButtons(const std::string& printCaption);
    /// Copies the counters and the shared boxes from the model.
    void refreshShared();
    /// The model's print command.
    virtual void print() = 0;
    void keyPressEvent(QKeyEvent* event) override;

    BatchOrderList& m_list;
    QCheckBox* m_rush = nullptr;
    QCheckBox* m_selectedOnly = nullptr;
    QCheckBox* m_summary = nullptr;
    QCheckBox* m_secondDay = nullptr;
    QLabel* m_counts = nullptr;
    QLabel* m_total = nullptr;
};

/// The order selection's view: the heading, the list in the fixed font (a double-click or
/// Enter flips a line), the boxes, counters and buttons; no close box.
class OrderSelectionView : public BatchOrderListView {
public:
    explicit OrderSelectionView(OrderSelection& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void print() override { m_selection.print(); }
    void keyPressEvent(QKeyEvent* event) override;
    void reject() override;

private:
    OrderSelection& m_selection;
    QListWidget* m_orders = nullptr;
    QCheckBox* m_compartments = nullptr;
};

/// The reprint's view: the grid (y, n and Enter in "Status", a double-click anywhere), the
/// show boxes, counters and buttons; the close box leaves without printing.
class OrderReprintView : public BatchOrderListView {
public:
    explicit OrderReprintView(OrderReprint& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void print() override { m_reprint.print(); }
    bool eventFilter(QObject* watched, QEvent* event) override;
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
