#pragma once

#include <functional>

#include "platform/ui/qt/qt_screens.h"
#include "shipping/ship_methods.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvane::shipping {

/// "Shipping Methods": the general menu bar, the title, the column heading over the list of
/// methods, "Add" and the exit button.
class ShipMethodListView : public platform::FormView {
public:
    ShipMethodListView(ShipMethodList& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ShipMethodList& m_model;
    QListWidget* m_list = nullptr;
    bool m_filling = false;
};

/// "Add/Edit Shipping Methods": the nine boxes of one method with their labels and hints,
/// Save and Cancel; no close box.
class ShipMethodEditView : public platform::FormView {
public:
    ShipMethodEditView(ShipMethodEdit& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void connectBoxes();

    ShipMethodEdit& m_model;
    QLineEdit* m_smnum = nullptr;
    QLineEdit* m_smname = nullptr;
    QLineEdit* m_smphone = nullptr;
    QLineEdit* m_smwebpage = nullptr;
    QLineEdit* m_hcode = nullptr;
    QLineEdit* m_smtype = nullptr;
    QLineEdit* m_smCode = nullptr;
    QLineEdit* m_hcarrier = nullptr;
    QLineEdit* m_sortorder = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_leaving = false;
};

}  // namespace quorvane::shipping
