#pragma once

#include "exports/drop_ship/drop_ship_by_vendor.h"
#include "exports/drop_ship/drop_ship_files.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}

namespace quorvane::exports {

/// " Create Drop Ship Files": the vendor list `lstVendors` (a click toggles Include),
/// "All Yes" / "All No", the range `cboDateRange` with `txtBegdate` / `txtEnddate` and
/// "Start Date" / "End Date", the two check boxes, the export folder with "Change", and
/// "Export", the print-batch button and "Print Drop Ship Report", "Exit".
class DropShipFilesView : public platform::FormView {
public:
    DropShipFilesView(DropShipFilesScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    DropShipFilesScreen& m_model;
    QListWidget* m_vendors = nullptr;
    QComboBox* m_range = nullptr;
    QLineEdit* m_begdate = nullptr;
    QLineEdit* m_enddate = nullptr;
    QCheckBox* m_exportAll = nullptr;
    QCheckBox* m_includeExported = nullptr;
    QLineEdit* m_folder = nullptr;
};

/// "Drop Ship By Vendor Report": the frame with the "Vendor" list `cboVendor`.
class DropShipByVendorView : public platform::FormView {
public:
    DropShipByVendorView(DropShipByVendorReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    DropShipByVendorReport& m_model;
    reports::frame::ReportFrameWidget* m_frame = nullptr;
    QComboBox* m_vendor = nullptr;
};

}  // namespace quorvane::exports
