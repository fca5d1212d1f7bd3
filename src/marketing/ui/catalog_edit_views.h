#pragma once

#include <functional>

#include "marketing/catalog_edit.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvane::marketing {

/// "Add/Edit Catalogs": the boxes of one catalog, its total circulation and the red banner
/// under them, the source-key and shipping-rate buttons, Save and Cancel; no close box.
class CatalogEditView : public platform::FormView {
public:
    CatalogEditView(CatalogEdit& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void connectBoxes();
    /// Runs a command and then puts the focus where the model says.
    void focusCommand(const std::function<void()>& run);

    CatalogEdit& m_model;
    QLineEdit* m_title = nullptr;
    QLineEdit* m_reldate = nullptr;
    QLineEdit* m_mailed = nullptr;
    QLineEdit* m_catcode = nullptr;
    QLineEdit* m_skeyCode = nullptr;
    QLineEdit* m_overhead = nullptr;
    QLineEdit* m_spacecost = nullptr;
    QLineEdit* m_costInt = nullptr;
    QLineEdit* m_costExt = nullptr;
    QCheckBox* m_active = nullptr;
    QLineEdit* m_circulation = nullptr;
    QLabel* m_banner = nullptr;
    QPushButton* m_newKey = nullptr;
    QPushButton* m_keyList = nullptr;
    QPushButton* m_shipRates = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_leaving = false;
};

}  // namespace quorvane::marketing
