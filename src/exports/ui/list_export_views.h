#pragma once

#include <vector>

#include "core/ui/report_range_row.h"
#include "exports/lists/catalog_item_export_screen.h"
#include "exports/lists/mailing_list_screen.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;

namespace quorvane::exports {

/// "Export Customers": the range row, the orders box `custordcheckbox`, the customer types
/// `selexportrb1`-`4`, the catalog filter `catalogrcvdrb1`-`3`, `activeonly`, `usenorent`,
/// the "SKU:" and "Source Key:" boxes `txtSku` / `sklist`, the catalog list `catptr`,
/// `tagcustcheckbox`, `giftlistcheckbox`, the file types `typefileradiobtn1`-`3`, "Save
/// Export As:" with the name `expfilename`, "Export", "Print Labels" and the exit button.
class MailingListView : public platform::FormView {
public:
    MailingListView(MailingListScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    MailingListScreen& m_model;
    core::ReportRangeControls m_range;
    QCheckBox* m_withOrders = nullptr;
    std::vector<QRadioButton*> m_types;
    std::vector<QRadioButton*> m_received;
    QCheckBox* m_activeOnly = nullptr;
    QCheckBox* m_noRent = nullptr;
    QLineEdit* m_sku = nullptr;
    QLineEdit* m_sourceKey = nullptr;
    QComboBox* m_catalog = nullptr;
    QCheckBox* m_tag = nullptr;
    QCheckBox* m_giftList = nullptr;
    std::vector<QRadioButton*> m_fileTypes;
    QLineEdit* m_file = nullptr;
};

/// "Export Catalogs SKUs": the menu bar, the catalog list `lstCatalogs` under its headings
/// (a click switches "Include in Export file?"), the folder `txtFolder` with "Select
/// Directory", the formats `optFormat1`-`4`, "Create Export File", the print and exit
/// picture buttons.
class ExportCatalogSkusView : public platform::FormView {
public:
    ExportCatalogSkusView(ExportCatalogSkus& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ExportCatalogSkus& m_model;
    QListWidget* m_catalogs = nullptr;
    QLineEdit* m_folder = nullptr;
    std::vector<QRadioButton*> m_formats;
};

}  // namespace quorvane::exports
