#pragma once

#include <map>

#include "order_dialogs/order_details.h"
#include "platform/ui/qt/qt_screens.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace quorvane::order_dialogs {

/// "Order Details" over the shown order: the secondary data, the boxes and the buttons.
class OrderDetailsView : public platform::FormView {
public:
    OrderDetailsView(OrderDetails& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    OrderDetails& m_model;
    std::map<DetailsBox, QCheckBox*> m_boxes;
    QLineEdit* m_saleDate = nullptr;
    QLineEdit* m_timeOfSale = nullptr;
    QLineEdit* m_created = nullptr;
    QLineEdit* m_salesname = nullptr;
    QLineEdit* m_impbatch = nullptr;
    QLineEdit* m_othOdrnum = nullptr;
    QLineEdit* m_weight = nullptr;
    QLineEdit* m_user1 = nullptr;
    QLineEdit* m_user2 = nullptr;
    QLineEdit* m_mop = nullptr;
    QLineEdit* m_approval = nullptr;
    QLineEdit* m_ccbatch = nullptr;
    QLineEdit* m_psprtdate = nullptr;
    QLineEdit* m_psprttime = nullptr;
    QLineEdit* m_packslpdt = nullptr;
    QLineEdit* m_packslpid = nullptr;
    QLineEdit* m_psbatch = nullptr;
    QPlainTextEdit* m_history = nullptr;
    QPushButton* m_reason = nullptr;
    QLineEdit* m_yesOrNo = nullptr;
    QPushButton* m_unPrint = nullptr;
};

/// "Historical Order Processing Dates": three date boxes and the Save picture button.
class HistDateView : public platform::FormView {
public:
    HistDateView(HistDate& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    HistDate& m_model;
    QLineEdit* m_hstdate = nullptr;
    QLineEdit* m_procdate = nullptr;
    QLineEdit* m_icvdate = nullptr;
    QLabel* m_note = nullptr;
};

/// "Order Status / Information": the status-history editor, with the comment editors' bar.
class PsStatusView : public platform::FormView {
public:
    PsStatusView(PsStatus& model, QWidget* parent = nullptr);
    void refresh() override;

protected:
    void reject() override;

private:
    PsStatus& m_model;
    QPlainTextEdit* m_text = nullptr;
};

/// Registers the three views.
void registerOrderDetailsViews(platform::QtScreens& screens);

}  // namespace quorvane::order_dialogs
