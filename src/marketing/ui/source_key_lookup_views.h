#pragma once

#include "marketing/source_key_lookup.h"
#include "marketing/source_key_prices.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLineEdit;
class QListView;
class QPushButton;

namespace quorvane::marketing {

class SourceKeyLines;

/// "Source Key Lookup": the general menu bar, the "Exclude Expired Source Keys" box, the
/// list of keys (read a page at a time), Select, Cancel and "Browse Data"; no close box.
class SourceKeyLookupView : public platform::FormView {
public:
    SourceKeyLookupView(SourceKeyLookup& model, QWidget* parent = nullptr);
    ~SourceKeyLookupView() override;
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override {}

private:
    SourceKeyLookup& m_model;
    QCheckBox* m_exclude = nullptr;
    QListView* m_list = nullptr;
    SourceKeyLines* m_lines = nullptr;
    QPushButton* m_browse = nullptr;
};

/// "Select Sku": the item box with "Select Item" and "Duplicate", the SKU, description and
/// list price shown, the new price, Save and Exit.
class AdvertSkuAeView : public platform::FormView {
public:
    AdvertSkuAeView(AdvertSkuAe& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void takeFocus();

    AdvertSkuAe& m_model;
    QLineEdit* m_item = nullptr;
    QLineEdit* m_sku = nullptr;
    QLineEdit* m_desc = nullptr;
    QLineEdit* m_listPrice = nullptr;
    QLineEdit* m_newPrice = nullptr;
    QPushButton* m_selectItem = nullptr;
    QPushButton* m_duplicate = nullptr;
    bool m_itemTyped = false;
};

}  // namespace quorvane::marketing
