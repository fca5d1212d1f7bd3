#pragma once

#include <array>

#include <QCheckBox>
#include <QRadioButton>

#include "core/ui/report_range_row.h"
#include "import/import_exceptions.h"
#include "import/importer_support.h"
#include "platform/ui/qt/qt_screens.h"

namespace quorvane::import {

/// "Import  Exceptions Orders Report": the date range, "Include Pending Orders" and the
/// report buttons; no close box.
class ImportExceptionsOrdersReportView : public platform::FormView {
public:
    ImportExceptionsOrdersReportView(ImportExceptionsOrdersReport& model,
                                     QWidget* parent = nullptr);
    void refresh() override;

private:
    ImportExceptionsOrdersReport& m_model;
    core::ReportRangeControls m_range;
    QCheckBox* m_pending = nullptr;
};

/// The file-type window: no title, four options and "Continue"; closing it answers too.
class SelectFileTypeView : public platform::FormView {
public:
    SelectFileTypeView(SelectFileType& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    SelectFileType& m_model;
    std::array<QRadioButton*, 4> m_options{};
};

/// Registers the views of the exceptions report and the file-type window (registerImportViews
/// registers them with the other import views).
void registerImportExceptionViews(platform::QtScreens& screens);

}  // namespace quorvane::import
