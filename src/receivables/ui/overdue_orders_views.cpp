/*
 * Builds the views of two order reports around a shared report frame, whose body receives the
 * input rows. Both reports use the same sales ID and source key row, made by addKeys and filled by
 * showKeys; the overdue report adds two pairs of radio buttons and three check boxes below it.
 * User input reaches the model through the view's command, and refresh writes the model's values
 * back, the frame first. The frame must exist before the rows are added, and refresh may run only
 * when the widgets it fills have been made.
 */
#include "receivables/ui/overdue_orders_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::receivables {

using platform::qtText;
using platform::stdText;

namespace {

/// The keys row, its edits handed to the model through `command`.
OrderReportKeys addKeys(QWidget* parent, QVBoxLayout& body, OrderReportScreen& model,
                        const std::function<void(const std::function<void()>&)>& command) {
    // The struct holds plain pointers for later use by showKeys; the widgets belong to their Qt
    // parent, so nobody deletes them through it.
    OrderReportKeys keys;
    auto* grid = new QGridLayout;
    auto* salesLabel = new QLabel(qtText(OrderReportScreen::kSalesIdCaption), parent);
    salesLabel->setObjectName("lblSalesId");
    keys.salesId = new QLineEdit(parent);
    keys.salesId->setObjectName("txtSalesId");
    platform::limitCharacters(*keys.salesId, OrderReportScreen::kSalesIdWidth);
    salesLabel->setBuddy(keys.salesId);
    keys.lookup =
        platform::button(parent, "cmdSourceKey", qtText(OrderReportScreen::kSourceKeyCaption));
    keys.advert = new QLineEdit(parent);
    keys.advert->setObjectName("txtAdvert");
    platform::limitCharacters(*keys.advert, OrderReportScreen::kSourceKeyWidth);
    grid->addWidget(salesLabel, 0, 0);
    grid->addWidget(keys.salesId, 0, 1, Qt::AlignLeft);
    grid->addWidget(keys.lookup, 1, 0);
    grid->addWidget(keys.advert, 1, 1, Qt::AlignLeft);
    body.addLayout(grid);
    // textEdited comes only from typing, so texts set by showKeys do not return to the model as
    // input. The handlers keep their own copy of `command`, because the reference passed in ends
    // with the constructor that made it, while the model is held by reference and has to outlive
    // the view.
    QObject::connect(keys.salesId, &QLineEdit::textEdited, parent,
                     [&model, command](const QString& text) {
                         command([&model, text] { model.setSalesId(stdText(text)); });
                     });
    QObject::connect(keys.advert, &QLineEdit::textEdited, parent,
                     [&model, command](const QString& text) {
                         command([&model, text] { model.setAdvert(stdText(text)); });
                     });
    QObject::connect(keys.lookup, &QPushButton::clicked, parent,
                     [&model, command] { command([&model] { model.sourceKeyLookup(); }); });
    return keys;
}

void showKeys(const OrderReportKeys& keys, const OrderReportScreen& model) {
    // Both refresh methods call this, so a source key that a lookup has put into the model appears
    // in the box at the next refresh.
    platform::showText(*keys.salesId, model.salesId());
    platform::showText(*keys.advert, model.advert());
}

QRadioButton* radio(QWidget* parent, const char* name, std::string_view caption) {
    auto* made = new QRadioButton(qtText(caption), parent);
    made->setObjectName(name);
    return made;
}

QCheckBox* checkBox(QWidget* parent, const char* name, std::string_view caption) {
    auto* made = new QCheckBox(qtText(caption), parent);
    made->setObjectName(name);
    return made;
}

/// Two choices side by side in a group of their own.
void addPair(QWidget* parent, QVBoxLayout& body, QRadioButton* first, QRadioButton* second) {
    auto* row = new QHBoxLayout;
    row->addWidget(first);
    row->addWidget(second);
    row->addStretch(1);
    // Radio buttons under one parent exclude one another by default. Without a group per pair, all
    // four would form a single choice, and picking a date basis would clear the sort order.
    auto* group = new QButtonGroup(parent);
    group->addButton(first);
    group->addButton(second);
    body.addLayout(row);
}

void setChecked(QAbstractButton* button, bool on) {
    // The blocker ends with this call, so the button signals normally again once its state has
    // been set.
    const QSignalBlocker block(button);
    button->setChecked(on);
}

}  // namespace

OverdueOrdersReportView::OverdueOrdersReportView(OverdueOrdersReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(OverdueOrdersReport::kTitle));
    if (model.notitles()) {
        platform::frameWithoutCloseBox(*this, false);
    }
    // Gives the frame and the free function addKeys a way to run their steps through this view's
    // command.
    const auto run = [this](const std::function<void()>& step) { command(step); };
    auto* layout = new QVBoxLayout(this);
    m_frame = new reports::frame::ReportFrameWidget(
        model, run, {.heading = OverdueOrdersReport::kHeading}, this);
    layout->addWidget(m_frame);
    QVBoxLayout& body = *m_frame->body();
    m_keys = addKeys(this, body, model, run);
    m_shipDate = radio(this, "optShipDate", OverdueOrdersReport::kShipDateCaption);
    m_orderDate = radio(this, "optOrderDate", OverdueOrdersReport::kOrderDateCaption);
    addPair(this, body, m_shipDate, m_orderDate);
    m_byDate = radio(this, "optOrderByDate", OverdueOrdersReport::kByDateCaption);
    m_byTerms = radio(this, "optOrderByTerms", OverdueOrdersReport::kByTermsCaption);
    addPair(this, body, m_byDate, m_byTerms);
    m_shippedOnly = checkBox(this, "chkShippedOnly", OverdueOrdersReport::kShippedOnlyCaption);
    m_overdueOnly = checkBox(this, "chkOverdueOnly", OverdueOrdersReport::kOverdueOnlyCaption);
    m_tallipay = checkBox(this, "chkTallipayOnly", OverdueOrdersReport::kTallipayCaption);
    // The box is made even when it is not shown, so the connection and refresh need no null test.
    // An explicitly hidden widget stays hidden when it is added to a layout.
    m_tallipay->setVisible(model.tallipayShown());
    for (QWidget* box : {static_cast<QWidget*>(m_shippedOnly), static_cast<QWidget*>(m_overdueOnly),
                         static_cast<QWidget*>(m_tallipay)}) {
        body.addWidget(box);
    }
    // Each button of a pair sets a fixed value, true for the first and false for the second, so
    // clicking a button that is already chosen merely repeats the value.
    connect(m_shipDate, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setShipDateBasis(true); }); });
    connect(m_orderDate, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setShipDateBasis(false); }); });
    connect(m_byDate, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setOrderByDate(true); }); });
    connect(m_byTerms, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setOrderByDate(false); }); });
    connect(m_shippedOnly, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setShippedOnly(on); }); });
    connect(m_overdueOnly, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setOverdueOnly(on); }); });
    connect(m_tallipay, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setTallipayOnly(on); }); });
    refresh();
}

void OverdueOrdersReportView::refresh() {
    m_frame->refresh();
    showKeys(m_keys, m_model);
    // Qt does not let the checked button of an exclusive group be unchecked directly. When the
    // basis changes from ship date to order date, the first call therefore has no effect, and the
    // second checks the order date, which clears the ship date. Both calls are needed to cover the
    // two directions.
    setChecked(m_shipDate, m_model.shipDateBasis());
    setChecked(m_orderDate, !m_model.shipDateBasis());
    setChecked(m_byDate, m_model.orderByDate());
    setChecked(m_byTerms, !m_model.orderByDate());
    setChecked(m_shippedOnly, m_model.shippedOnly());
    setChecked(m_overdueOnly, m_model.overdueOnly());
    setChecked(m_tallipay, m_model.tallipayOnly());
}

TallipayOrdersReportView::TallipayOrdersReportView(TallipayOrdersReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(TallipayOrdersReport::kTitle));
    if (model.notitles()) {
        platform::frameWithoutCloseBox(*this, false);
    }
    const auto run = [this](const std::function<void()>& step) { command(step); };
    auto* layout = new QVBoxLayout(this);
    m_frame = new reports::frame::ReportFrameWidget(
        model, run, {.heading = TallipayOrdersReport::kHeading}, this);
    layout->addWidget(m_frame);
    // This report has no choices beyond the keys, so the row goes into the frame's body by itself.
    m_keys = addKeys(this, *m_frame->body(), model, run);
    refresh();
}

void TallipayOrdersReportView::refresh() {
    m_frame->refresh();
    showKeys(m_keys, m_model);
}

}  // namespace quorvane::receivables
