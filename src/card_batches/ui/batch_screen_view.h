#pragma once

#include "card_batches/batch_screen.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace quorvane::card_batches {

/// The card-batch screen's view: the title in the batch kind's colour, the six counts, the
/// settle and force-settlement boxes, the processor list and the buttons, enabled as the
/// model says. No close box: the exit button or Cancel leaves it.
class CardBatchScreenView : public platform::FormView {
public:
    explicit CardBatchScreenView(CardBatchScreen& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    CardBatchScreen& m_screen;
    QLabel* m_title = nullptr;
    QLabel* m_batchNo = nullptr;
    QLabel* m_invalid = nullptr;
    QLabel* m_ready = nullptr;
    QLabel* m_nonCard = nullptr;
    QLabel* m_failed = nullptr;
    QLabel* m_succeeded = nullptr;
    QLabel* m_sent = nullptr;
    QCheckBox* m_settle = nullptr;
    QCheckBox* m_force = nullptr;
    QComboBox* m_processor = nullptr;
    QPushButton* m_createCc = nullptr;
    QPushButton* m_createReq = nullptr;
    QPushButton* m_evalAnswer = nullptr;
    QPushButton* m_hold = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_release = nullptr;
    QPushButton* m_batchReport = nullptr;
    QPushButton* m_print = nullptr;
    QPushButton* m_preview = nullptr;
    QPushButton* m_merge = nullptr;
    QPushButton* m_exit = nullptr;
};

}  // namespace quorvane::card_batches
