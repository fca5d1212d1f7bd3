#pragma once

#include "marketing/catalog_copy.h"
#include "platform/ui/qt/qt_screens.h"

class QLineEdit;
class QListWidget;
class QRadioButton;

namespace quorvane::marketing {

/// "Copy Catalog": the source, the destination title, the list of catalogs, the two
/// options, Copy and Exit, with the status texts of the list and the buttons.
class CatalogCopyView : public platform::FormView {
public:
    CatalogCopyView(CatalogCopy& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    CatalogCopy& m_model;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    QListWidget* m_list = nullptr;
    QRadioButton* m_all = nullptr;
    QRadioButton* m_existing = nullptr;
    int m_focusSeen = 0;
    bool m_filling = false;
};

}  // namespace quorvane::marketing
