#pragma once

#include "marketing/catalog_reports.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;

namespace quorvane::marketing {

/// "Catalog (SKU) Comparision Report": the progress line, Preview, Print and Exit.
class CatalogComparisonView : public platform::FormView {
public:
    CatalogComparisonView(CatalogComparison& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    CatalogComparison& m_model;
    QLabel* m_progress = nullptr;
};

/// "Catalog / SKU Contribution Report": the suppress box, Preview, Print and Exit.
class ContributionReportView : public platform::FormView {
public:
    ContributionReportView(ContributionReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ContributionReport& m_model;
    QCheckBox* m_suppress = nullptr;
};

/// "Area Report": the catalog's title, the page list, All Yes / All No, Preview, Print, Exit.
class AreaReportView : public platform::FormView {
public:
    AreaReportView(AreaReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    AreaReport& m_model;
    QLineEdit* m_title = nullptr;
    QListWidget* m_pages = nullptr;
};

/// "Catalog Square Inch Analysis Report": Preview, Print and Exit.
class SquareInchReportView : public platform::FormView {
public:
    SquareInchReportView(SquareInchReport& model, QWidget* parent = nullptr);
};

/// Adds the views of the catalog reports.
void registerCatalogReportViews(platform::QtScreens& screens);

}  // namespace quorvane::marketing
