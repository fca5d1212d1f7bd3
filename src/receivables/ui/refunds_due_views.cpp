#include "receivables/ui/refunds_due_views.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "release/ui/order_list_grid.h"

namespace quorvane::receivables {

using platform::qtText;
using platform::stdText;

ReviewRefundsDueView::ReviewRefundsDueView(ReviewRefundsDue& model, QWidget* parent)
    : FormView(model, parent), m_review(model) {
    setWindowTitle(qtText(ReviewRefundsDue::kCaption));
    auto* layout = new QVBoxLayout(this);
    QStringList headings;
    for (std::string_view heading : ReviewRefundsDue::kHeadings) {
        headings << qtText(heading);
    }
    m_grid = platform::gridWidget(this, "grdRefunds", headings);
    layout->addWidget(m_grid);
    m_count = new QLabel(this);
    m_count->setObjectName("lblSelected");
    layout->addWidget(m_count);

    QPushButton* allYes = platform::button(this, "cmdAllYes", "All Yes");
    QPushButton* allNo = platform::button(this, "cmdAllNo", "All No");
    QPushButton* view = platform::button(this, "cmdViewOrder", "View Order");
    QPushButton* mark = platform::button(this, "cmdMarkRefunded", "Mark Refunded",
                                         qtText(ReviewRefundsDue::kMarkTip));
    QPushButton* enter = platform::button(this, "cmdEnterRefundData", "Enter Refund Payment Data",
                                          qtText(ReviewRefundsDue::kEnterDataTip));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Close screen."));
    platform::addButtonRow(*layout, {allYes, allNo, view, mark, enter, exit});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_grid, allYes, allNo, view, mark, enter, exit});

    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { m_review.setCurrent(row); });
    connect(m_grid, &QTableWidget::cellClicked, this,
            [this](int row, int) { command([this, row] { m_review.toggle(row); }); });
    connectCommand(allYes, m_review, &ReviewRefundsDue::allYes);
    connectCommand(allNo, m_review, &ReviewRefundsDue::allNo);
    connectCommand(view, m_review, &ReviewRefundsDue::viewOrder);
    connectCommand(mark, m_review, &ReviewRefundsDue::markRefunded);
    connectCommand(enter, m_review, &ReviewRefundsDue::enterRefundData);
    connectCommand(exit, m_review, &ReviewRefundsDue::exit);
    refresh();
}

void ReviewRefundsDueView::refresh() {
    release::showOrderList(*m_grid, m_review.rows(), m_review.current());
    m_count->setText(qtText(m_review.countLine()));
}

void ReviewRefundsDueView::keyPressEvent(QKeyEvent* event) {
    if (release::isEnterKey(*event) && m_grid->hasFocus()) {
        const int at = m_grid->currentRow();
        command([this, at] { m_review.toggle(at); });
        return;
    }
    FormView::keyPressEvent(event);
}

OverpaymentRefundsView::OverpaymentRefundsView(OverpaymentRefunds& model, QWidget* parent)
    : FormView(model, parent), m_data(model) {
    setWindowTitle(qtText(OverpaymentRefunds::kCaption));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_paynum = platform::displayBox(this, "txtPaynum");
    m_check = new QLineEdit(this);
    m_check->setObjectName("txtOvpyrefchk");
    m_check->setMaxLength(static_cast<int>(OverpaymentRefunds::kCheckWidth));
    m_date = new QLineEdit(this);
    m_date->setObjectName("txtOvpyrefdt");
    m_amount = new QLineEdit(this);
    m_amount->setObjectName("txtOvpyrefamt");
    form->addRow(QStringLiteral("Payment No."), m_paynum);
    form->addRow(QStringLiteral("Check No. / Payment ID"), m_check);
    form->addRow(QStringLiteral("Refund Payment Date"), m_date);
    form->addRow(QStringLiteral("Payment Amount"), m_amount);
    layout->addLayout(form);

    QPushButton* save = platform::button(this, "cmdSave", "Save");
    QPushButton* cancel = platform::button(this, "cmdCancel", "Cancel");
    QPushButton* skip = platform::button(this, "cmdSaveAndSkip", "Save and Skip Remaining");
    platform::addButtonRow(*layout, {save, cancel, skip});
    platform::chainTabOrder({m_check, m_date, m_amount, save, cancel, skip});

    platform::connectTyping(this, m_check, m_data, &OverpaymentRefunds::setCheckNo,
                            [this] { refresh(); });
    // A date or amount is judged once the box is left: half a date is no date yet.
    connect(m_date, &QLineEdit::editingFinished, this, [this] {
        const std::string typed = stdText(m_date->text());
        command([this, typed] { (void)m_data.setRefundDateText(typed); });
    });
    connect(m_amount, &QLineEdit::editingFinished, this, [this] {
        const std::string typed = stdText(m_amount->text());
        command([this, typed] { (void)m_data.setAmountText(typed); });
    });
    // The boxes are read before each button so what is being typed counts.
    const auto take = [this] {
        (void)m_data.setRefundDateText(stdText(m_date->text()));
        (void)m_data.setAmountText(stdText(m_amount->text()));
    };
    const auto dateFirst = [this] {
        if (!m_data.closed() && m_data.focus() == OverpaymentRefunds::Box::RefundDate) {
            m_date->setFocus();
        }
    };
    connectCommand(save, [this, take, dateFirst] {
        take();
        m_data.save();
        dateFirst();
    });
    connectCommand(skip, [this, take, dateFirst] {
        take();
        m_data.saveAndSkipRemaining();
        dateFirst();
    });
    connectCommand(cancel, m_data, &OverpaymentRefunds::cancel);
    refresh();
}

void OverpaymentRefundsView::refresh() {
    platform::showText(*m_paynum, std::to_string(m_data.paynum()));
    platform::showText(*m_check, m_data.checkNo());
    platform::showText(*m_date,
                       m_data.refundDate().isEmpty() ? std::string() : m_data.refundDate().toMdy());
    platform::showText(*m_amount, m_data.amountText());
}

}  // namespace quorvane::receivables
