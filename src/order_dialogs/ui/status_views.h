#pragma once

#include <array>
#include <map>
#include <string>

#include "order_dialogs/order_status_report.h"
#include "order_dialogs/quick_review.h"
#include "order_dialogs/status_buckets.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace quorvane::order_dialogs {

/// The quick review setup: twelve bucket boxes ("chkBucket1" ... "chkBucket12" in build
/// order), the spinners "spnDaysaged" and "spnDaysinqueue", "cmdReview" and "cmdExit".
class OrderQuickReviewSetupView : public platform::FormView {
public:
    explicit OrderQuickReviewSetupView(OrderQuickReviewSetup& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    OrderQuickReviewSetup& m_setup;
    std::array<QCheckBox*, kBucketCount> m_boxes{};
    QSpinBox* m_daysaged = nullptr;
    QSpinBox* m_daysinqueue = nullptr;
    bool m_refreshing = false;
};

/// The quick review: the order's fields and derived texts, its lines, the paging buttons
/// ("cmdTop", "cmdPrevious", "cmdNext", "cmdEnd"), "cmdBrowse", "cmdViewOrder",
/// "cmdSettings" (the colour chooser) and "cmdExit".
class OrderQuickReviewView : public platform::FormView {
public:
    explicit OrderQuickReviewView(OrderQuickReview& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    void chooseColor();
    void applyBackColor();

    OrderQuickReview& m_review;
    std::map<std::string, QLineEdit*> m_fields;
    QLabel* m_billTo = nullptr;
    QLabel* m_shipTo = nullptr;
    QLabel* m_record = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_type = nullptr;
    QLabel* m_mop = nullptr;
    QLabel* m_carrier = nullptr;
    QLabel* m_hold = nullptr;
    QLabel* m_shipping = nullptr;
    QLabel* m_payment = nullptr;
    QLabel* m_misc = nullptr;
    QTableWidget* m_lines = nullptr;
    QPushButton* m_top = nullptr;
    QPushButton* m_previous = nullptr;
    QPushButton* m_next = nullptr;
    QPushButton* m_end = nullptr;
    QPushButton* m_viewOrder = nullptr;
};

/// The Order Status report screen: the bucket boxes ("chkBucket1" ... in build order) and
/// spinners ("spnDaysold", "spnDaysqueue") bound to the settings row, "chkSummonly",
/// "chkSetsonly", "chkArchived" (disabled), "chkExporttoexcel", "cmdPreview", "cmdPrint" and
/// "cmdExit".
class OrderStatusReportView : public platform::FormView {
public:
    explicit OrderStatusReportView(OrderStatusReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    OrderStatusReport& m_report;
    std::array<QCheckBox*, kBucketCount> m_boxes{};
    QSpinBox* m_daysold = nullptr;
    QSpinBox* m_daysqueue = nullptr;
    QCheckBox* m_summonly = nullptr;
    QCheckBox* m_setsonly = nullptr;
    QCheckBox* m_export = nullptr;
    bool m_refreshing = false;
};

/// Registers the views of the setup, the quick review, its browse and the report screen.
void registerStatusViews(platform::QtScreens& screens);

}  // namespace quorvane::order_dialogs
