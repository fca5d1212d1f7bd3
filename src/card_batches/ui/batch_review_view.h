#pragma once

#include <array>

#include "card_batches/batch_reports.h"
#include "card_batches/batch_review.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QKeyEvent;
class QLabel;
class QPushButton;

namespace quorvane::card_batches {

/// The review screen `ccbchrps`: status, counts, the processor's actions, the reports and
/// the picture buttons back, next and exit; F7 goes to the model's key binding.
class BatchReviewView : public platform::FormView {
public:
    explicit BatchReviewView(BatchReview& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    BatchReview& m_review;
    QLabel* m_batch = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_status = nullptr;
    QLabel* m_type = nullptr;
    QLabel* m_processor = nullptr;
    std::array<QLabel*, 6> m_counts{};
    QPushButton* m_evalAnswer = nullptr;
    QPushButton* m_hold = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_release = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_merge = nullptr;
    QPushButton* m_report = nullptr;
    QPushButton* m_browse = nullptr;
    QPushButton* m_shipping = nullptr;
    QPushButton* m_back = nullptr;
    QPushButton* m_next = nullptr;
};

/// The batch report screen `ccbatch_report`: its three options and Preview, Print, Exit.
class BatchReportView : public platform::FormView {
public:
    explicit BatchReportView(BatchReport& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    BatchReport& m_report;
    QCheckBox* m_sentOnly = nullptr;
    QCheckBox* m_extended = nullptr;
    QCheckBox* m_export = nullptr;
    bool m_refreshing = false;
};

/// Registers the views of the review screen, its browse and the batch report screen.
void registerBatchReviewViews(platform::QtScreens& screens);

}  // namespace quorvane::card_batches
