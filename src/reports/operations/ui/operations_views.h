#pragma once

#include "platform/ui/qt/qt_screens.h"
#include "reports/operations/items_sold_analysis.h"
#include "reports/operations/month_end.h"
#include "reports/operations/soundscan.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace quorvane::reports::frame {
class ReportFrameWidget;
}  // namespace quorvane::reports::frame

namespace quorvane::reports::operations {

/// "SoundScan Report": the frame's dates, the read-only folder box `txtExportFolder` with
/// "Select Directory" (`cmdSelectDirectory`), `chkAllKeys` / `cmdSelectKeys`, and the one
/// button "Export" (`cmdExport`) in place of Preview and Print. No close box.
class SoundScanView : public platform::FormView {
public:
    explicit SoundScanView(SoundScanScreen& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override {}

private:
    SoundScanScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_selectDirectory = nullptr;
    QCheckBox* m_allKeys = nullptr;
    QPushButton* m_selectKeys = nullptr;
};

/// "Items Sold Month-to-Month Analysis": start and stop month lists (`cboStartMonth`,
/// `cboStopMonth`) and year spinners (`spnStartYear`, `spnStopYear`), `chkAllSkus` with
/// "Select SKU(s)" (`cmdSelectSkus`), and the frame's Preview, Print and Exit.
class ItemsSoldAnalysisView : public platform::FormView {
public:
    explicit ItemsSoldAnalysisView(ItemsSoldAnalysisScreen& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ItemsSoldAnalysisScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QComboBox* m_startMonth = nullptr;
    QSpinBox* m_startYear = nullptr;
    QComboBox* m_stopMonth = nullptr;
    QSpinBox* m_stopYear = nullptr;
    QCheckBox* m_allSkus = nullptr;
    QPushButton* m_selectSkus = nullptr;
};

/// "Month End Reports": the frame's dates ("Settled Date"), the six report boxes
/// (`chkCalChecks` .. `chkIncome`), the source-type options `optSourceType1` to
/// `optSourceType4`, `chkAllKeys` / `cmdSelectKeys`, Preview, Print and Exit. No close box.
class MonthEndView : public platform::FormView {
public:
    explicit MonthEndView(MonthEndScreen& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override {}

private:
    MonthEndScreen& m_model;
    frame::ReportFrameWidget* m_frame = nullptr;
    QCheckBox* m_reports[6] = {};
    QRadioButton* m_sources[4] = {};
    QCheckBox* m_allKeys = nullptr;
    QPushButton* m_selectKeys = nullptr;
};

/// The views of the operations report screens.
void registerOperationsViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::operations
