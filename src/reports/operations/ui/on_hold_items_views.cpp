/*
 * Shows the options of the on-hold items report: a hold date range, a sales ID and a summary
 * switch. The range can be set by list entry, by typing or by the date buttons, and all of these
 * go to the model as commands. The sales ID takes a shorter path, straight to the model at each
 * edit. refresh() writes the model's values back to the widgets and moves the focus to a date box
 * when the model asks for it.
 */
#include "reports/operations/ui/on_hold_items_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "core/ui/report_range_row.h"
#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"
#include "reports/sales/keyed_report_screen.h"

namespace quorvane::reports::operations {

using platform::qtText;

OnHoldItemsView::OnHoldItemsView(OnHoldItemsScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    platform::frameWithoutCloseBox(*this, true);
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command viaView = [this](const std::function<void()>& run) {
        this->command(run);
    };
    // The frame's own dates are off, since the hold dates below have their own list, boxes and
    // model calls.
    m_frame = new frame::ReportFrameWidget(model, viaView,
                                           {.heading = kOnHoldTitle, .dates = false}, this);
    layout->addWidget(m_frame);

    m_range = new QComboBox(this);
    m_range->setObjectName("cboDateRange");
    // The position of a caption is later cast to HoldRange, so the captions must keep the order of
    // the enum's values: the first entry stands for value 0, the second for value 1.
    for (std::string_view caption : holdRangeCaptions()) {
        m_range->addItem(qtText(caption));
    }
    m_begin = core::dateBox(this, "txtBegDate");
    m_end = core::dateBox(this, "txtEndDate");
    QPushButton* pickBegin = platform::button(this, "cmdStartDate", QStringLiteral("Start Date"));
    QPushButton* pickEnd = platform::button(this, "cmdEndDate", QStringLiteral("End Date"));
    auto* dates = new QGridLayout;
    dates->addWidget(new QLabel(QStringLiteral("Set Date Range"), this), 0, 0);
    dates->addWidget(m_range, 1, 0);
    dates->addWidget(new QLabel(QStringLiteral("Hold Date"), this), 0, 1, 1, 2);
    dates->addWidget(pickBegin, 1, 1);
    dates->addWidget(m_begin, 1, 2);
    dates->addWidget(pickEnd, 2, 1);
    dates->addWidget(m_end, 2, 2);
    m_frame->body()->addLayout(dates);

    m_salesId = new QLineEdit(this);
    m_salesId->setObjectName("txtSalesId");
    m_salesId->setMaxLength(static_cast<int>(sales::kSalesIdWidth));
    auto* salesRow = new QHBoxLayout;
    salesRow->addWidget(new QLabel(QStringLiteral("Sales ID:"), this));
    salesRow->addWidget(m_salesId);
    salesRow->addStretch();
    m_frame->body()->addLayout(salesRow);
    m_sumonly = platform::namedCheckBox(this, "chkSumOnly", "Summary Only?");
    m_frame->body()->addWidget(m_sumonly);

    // Unlike currentIndexChanged, activated comes from the user's choice and not from
    // setCurrentIndex(), and it also comes when the entry already shown is chosen again.
    connect(m_range, &QComboBox::activated, this, [this](int index) {
        command([this, index] { m_model.chooseHoldRange(static_cast<HoldRange>(index)); });
    });
    // The comparison uses the parsed date, but the model receives the raw text and does its own
    // reading of it. An edit that leaves the date equal to the model's runs no command.
    connect(m_begin, &QLineEdit::editingFinished, this, [this] {
        if (core::typedDate(*m_begin) != m_model.begdate()) {
            command([this] { (void)m_model.typeHoldBegdate(platform::stdText(m_begin->text())); });
        }
    });
    connect(m_end, &QLineEdit::editingFinished, this, [this] {
        if (core::typedDate(*m_end) != m_model.enddate()) {
            command([this] { (void)m_model.typeHoldEnddate(platform::stdText(m_end->text())); });
        }
    });
    connectCommand(pickBegin, m_model, &OnHoldItemsScreen::pickHoldBegdate);
    connectCommand(pickEnd, m_model, &OnHoldItemsScreen::pickHoldEnddate);
    // textEdited is not emitted by setText(), so the refresh() in this handler can rewrite the box
    // without calling the handler again.
    connect(m_salesId, &QLineEdit::textEdited, this, [this](const QString& text) {
        // Shown upper case at once.
        (void)m_model.setSalesId(platform::stdText(text));
        refresh();
    });
    connect(m_sumonly, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setSumonly(on); }); });
    refresh();
}

void OnHoldItemsView::refresh() {
    m_frame->refresh();
    {
        // The blockers last until the end of this block, so the list and both date boxes stay
        // silent while the model's values are written and can signal again afterwards.
        const QSignalBlocker blockRange(m_range);
        const QSignalBlocker blockBegin(m_begin);
        const QSignalBlocker blockEnd(m_end);
        // Custom is no entry of the list: it then shows none.
        m_range->setCurrentIndex(m_model.holdRange() == HoldRange::Custom
                                     ? -1
                                     : static_cast<int>(m_model.holdRange()));
        m_begin->setText(core::dateText(m_model.begdate()));
        m_end->setText(core::dateText(m_model.enddate()));
    }
    platform::showText(*m_salesId, m_model.salesId());
    platform::setCheckedQuietly(*m_sumonly, m_model.sumonly());
    // This follows the writing of the dates for a reason: moving the focus can make the box that
    // loses it emit editingFinished, and its handler compares the box with the model. With any
    // other holdFocus() value the focus stays where it is.
    if (m_model.holdFocus() == frame::FrameFocus::BeginDate) {
        m_begin->setFocus();
    } else if (m_model.holdFocus() == frame::FrameFocus::EndDate) {
        m_end->setFocus();
    }
}

void registerOnHoldItemsViews(platform::QtScreens& screens) {
    screens.addView<OnHoldItemsScreen, OnHoldItemsView>(OnHoldItemsScreen::kFormName);
}

}  // namespace quorvane::reports::operations
