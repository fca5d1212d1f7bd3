#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "shipping/charge_bands.h"

class QEvent;
class QLineEdit;
class QLabel;
class QTableWidget;

namespace quorvane::shipping {

/// "Add / Edit Shipping Rates": the current catalog's title and number (read-only), the
/// fallback note, the grid of bands in its eight columns (the last two read-only; Down on
/// the last row adds a row at the end), "Add New Rates to current Catalog", "Delete", and
/// the save and cancel picture buttons. Esc cancels.
class ChargeBandsView : public platform::FormView {
public:
    ChargeBandsView(ChargeBands& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cellEdited(int row, int column);

    ChargeBands& m_model;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_number = nullptr;
    QLabel* m_note = nullptr;
    QTableWidget* m_grid = nullptr;
    bool m_refreshing = false;
};

}  // namespace quorvane::shipping
