#pragma once

#include <functional>

#include "config/sales_tax.h"
#include "config/sales_tax_county.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace quorvane::config {

/// "Sales Tax": the list of taxed states and provinces, Add, Del and the exit button.
class SalesTaxListView : public platform::FormView {
public:
    SalesTaxListView(SalesTaxList& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SalesTaxList& m_list;
    QListWidget* m_lines = nullptr;
    QPushButton* m_del = nullptr;
    bool m_filling = false;
};

/// The state or province add/edit screen, with the county list of the state code typed.
class SalesTaxEditorView : public platform::FormView {
public:
    SalesTaxEditorView(SalesTaxEditor& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void leaveCanadianRate();

    SalesTaxEditor& m_editor;
    QLineEdit* m_state = nullptr;
    QLineEdit* m_rate = nullptr;
    QCheckBox* m_byCounty = nullptr;
    QCheckBox* m_canadian = nullptr;
    QGroupBox* m_canadianGroup = nullptr;
    QLineEdit* m_province = nullptr;
    QLineEdit* m_gst = nullptr;
    QLineEdit* m_hst = nullptr;
    QLineEdit* m_pst = nullptr;
    QLineEdit* m_canadianRate = nullptr;
    QTableWidget* m_counties = nullptr;
    QPushButton* m_deleteCounty = nullptr;
    bool m_filling = false;
};

/// "Sales Tax Zipcode Range": one county, its rate and its ZIP list.
class CountyEditorView : public platform::FormView {
public:
    CountyEditorView(CountyEditor& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    CountyEditor& m_editor;
    QLineEdit* m_state = nullptr;
    QLineEdit* m_rate = nullptr;
    QLineEdit* m_code = nullptr;
    QLineEdit* m_county = nullptr;
    QTableWidget* m_zips = nullptr;
    bool m_filling = false;
};

/// "Select Zipcodes": the ZIP codes available and selected, and the moves between them.
class ZipcodeSelectionView : public platform::FormView {
public:
    ZipcodeSelectionView(ZipcodeSelection& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ZipcodeSelection& m_selection;
    QListWidget* m_available = nullptr;
    QListWidget* m_selected = nullptr;
    QLineEdit* m_match = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_moveMatching = nullptr;
    QPushButton* m_moveAll = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_removeAll = nullptr;
    bool m_filling = false;
};

}  // namespace quorvane::config
