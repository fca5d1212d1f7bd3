#pragma once

#include "marketing/catalog_list.h"
#include "platform/ui/qt/qt_screens.h"

class QListWidget;

namespace quorvane::marketing {

/// "Catalogs": the general menu bar, the title, the two heading lines over the list of
/// catalogs, and the buttons of the list with their tool tips.
class CatalogListView : public platform::FormView {
public:
    CatalogListView(CatalogList& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    CatalogList& m_model;
    QListWidget* m_list = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::marketing
