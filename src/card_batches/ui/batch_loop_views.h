/*
 * Declares the forms for the batch history list and the incomplete-batch warning, plus the
 * function that registers them. The history form rereads its model on refresh and when shown; the
 * warning has fixed text.
 */
#pragma once

#include "card_batches/batch_loop.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QListWidget;
class QPushButton;

namespace quorvane::card_batches {

/// The history list `ccbhlist`.
class BatchHistoryListView : public platform::FormView {
public:
    explicit BatchHistoryListView(BatchHistoryList& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    BatchHistoryList& m_list;
    // These widgets belong to the form through Qt's parent ownership, so nothing here deletes
    // them.
    QListWidget* m_rows = nullptr;
    QCheckBox* m_nonOk = nullptr;
    QPushButton* m_authorize = nullptr;
    QPushButton* m_settle = nullptr;
    QPushButton* m_browse = nullptr;
};

/// The warning `ccbatch_imcomplete_message`.
class IncompleteBatchWarningView : public platform::FormView {
public:
    explicit IncompleteBatchWarningView(IncompleteBatchWarning& model, QWidget* parent = nullptr);
};

/// Registers the views of the loop's screens.
void registerBatchLoopViews(platform::QtScreens& screens);

}  // namespace quorvane::card_batches
