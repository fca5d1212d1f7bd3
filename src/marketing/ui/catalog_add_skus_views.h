#pragma once

#include "marketing/catalog_add_skus.h"
#include "platform/ui/qt/qt_screens.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace quorvane::marketing {

/// The add-SKUs screen: the catalog's title, the list of items available and the list of
/// the catalog's items with the buttons between them, the import file with "Get File" and
/// "Import", and OK and Cancel.
class CatalogAddSkusView : public platform::FormView {
public:
    CatalogAddSkusView(CatalogAddSkus& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    /// The close box and Escape ask as Cancel does.
    void reject() override;

private:
    CatalogAddSkus& m_model;
    QLineEdit* m_catalog = nullptr;
    QLineEdit* m_importFile = nullptr;
    QListWidget* m_available = nullptr;
    QListWidget* m_used = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_removeAll = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::marketing
