/*
 * Builds the purchase orders report screen, where the user sets a date range, an item, a vendor
 * and the kind of report, then previews or prints it. Entries and clicks are passed to the report
 * model, and refresh writes the model's state back and moves the focus where the model wants it.
 * The two pairs of radio buttons stand for the numbers 1 and 2 in the model, and both directions
 * of that mapping are kept here. Constructor and refresh must therefore agree on which button has
 * which number.
 */
#include "purchasing/ui/po_report_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::purchasing {

using platform::qtText;
using platform::stdText;

namespace {

// Puts two existing radio buttons side by side in a titled frame. Adding them to the frame's
// layout also makes the frame their parent, whatever parent they were created with.
QGroupBox* choiceBox(QWidget* parent, const QString& title, const char* name, QRadioButton* first,
                     QRadioButton* second) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    auto* row = new QHBoxLayout(box);
    row->addWidget(first);
    row->addWidget(second);
    // Makes the two buttons exclude each other. The group belongs to the frame, but it doesn't own
    // the buttons.
    auto* group = new QButtonGroup(box);
    group->addButton(first);
    group->addButton(second);
    return box;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& caption) {
    auto* made = new QRadioButton(caption, parent);
    made->setObjectName(name);
    return made;
}

}  // namespace

PurchaseOrdersReportView::PurchaseOrdersReportView(PurchaseOrdersReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kPoReportTitle));
    setMinimumWidth(720);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kPoReportTitle)));
    m_range = core::addRangeRow(this, *layout, m_model,
                                [this](const std::function<void()>& run) { command(run); });
    // The casts give the braced list a single element type, without which the loop can't deduce
    // it. All five widgets of the range row get the same tip.
    for (QWidget* widget :
         {static_cast<QWidget*>(m_range.range), static_cast<QWidget*>(m_range.begin),
          static_cast<QWidget*>(m_range.end), m_range.pickBegin, m_range.pickEnd}) {
        widget->setToolTip(qtText(kPoReportDateTip));
        widget->setStatusTip(qtText(kPoReportDateTip));
    }
    auto* filters = new QHBoxLayout;
    QPushButton* item =
        platform::button(this, "cmdItem", QStringLiteral("Item:"), qtText(kPoReportItemTip));
    m_item = new QLineEdit(this);
    m_item->setObjectName("txtItem");
    // Caps what can be typed or pasted at the width the report model defines. The Qt call takes an
    // int, hence the cast.
    m_item->setMaxLength(static_cast<int>(kPoReportItemWidth));
    m_item->setToolTip(qtText(kPoReportItemTip));
    QPushButton* vendor =
        platform::button(this, "cmdVendor", QStringLiteral("Vendor:"), qtText(kPoReportVendorTip));
    m_vendor = new QLineEdit(this);
    m_vendor->setObjectName("txtVendor");
    m_vendor->setMaxLength(static_cast<int>(kPoReportVendorWidth));
    m_vendor->setToolTip(qtText(kPoReportVendorTip));
    for (QWidget* widget : {static_cast<QWidget*>(item), static_cast<QWidget*>(m_item),
                            static_cast<QWidget*>(vendor), static_cast<QWidget*>(m_vendor)}) {
        filters->addWidget(widget);
    }
    layout->addLayout(filters);
    m_allPos = radio(this, "optAllPos", QStringLiteral("All POs"));
    m_openPos = radio(this, "optOpenPos", QStringLiteral("Open POs"));
    m_detail = radio(this, "optDetail", QStringLiteral("Detail"));
    m_summary = radio(this, "optSummary", QStringLiteral("Summary"));
    auto* choices = new QHBoxLayout;
    choices->addWidget(
        choiceBox(this, QStringLiteral(" Select POs"), "grpSelectPos", m_allPos, m_openPos));
    choices->addWidget(choiceBox(this, QStringLiteral(" Detail / Summary: "), "grpDetailSummary",
                                 m_detail, m_summary));
    layout->addLayout(choices);
    m_export = new QCheckBox(QStringLiteral("Export Report to Excel?"), this);
    m_export->setObjectName("chkExportToExcel");
    layout->addWidget(m_export);
    (void)addReportButtons(
        *layout, [this] { m_model.preview(); }, [this] { m_model.print(); },
        [this] { m_model.exit(); },
        {QStringLiteral("Display report"), QStringLiteral("Print report"),
         QStringLiteral("Exit Purchase Orders report")});

    // editingFinished comes on Enter or when the box loses the focus, so the model gets the
    // finished text and not each keystroke.
    connect(m_item, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.setItem(stdText(m_item->text())); }); });
    connect(m_vendor, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.setVendor(stdText(m_vendor->text())); }); });
    connectCommand(item, m_model, &PurchaseOrdersReport::itemButton);
    connectCommand(vendor, m_model, &PurchaseOrdersReport::vendorButton);
    // 1 stands for all orders and 2 for open orders. The signal has to be clicked: refresh sets
    // these buttons without blocking signals, and toggled would send its changes back to the
    // model.
    connect(m_allPos, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setOrders(1); }); });
    connect(m_openPos, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setOrders(2); }); });
    // Here 1 is the detail layout and 2 the summary, the same numbers refresh tests for.
    connect(m_detail, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setLayout(1); }); });
    connect(m_summary, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setLayout(2); }); });
    connect(m_export, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setExporttoexcel(on); }); });
    refresh();
}

// For both choices 2 picks the second button and any other value the first, so one button of a
// pair is always on. Checking it clears its partner through the button group.
void PurchaseOrdersReportView::refresh() {
    core::showRange(m_range, m_model);
    platform::showText(*m_item, m_model.item());
    platform::showText(*m_vendor, m_model.vendor());
    (m_model.orders() == 2 ? m_openPos : m_allPos)->setChecked(true);
    (m_model.layout() == 2 ? m_summary : m_detail)->setChecked(true);
    const QSignalBlocker block(m_export);
    m_export->setChecked(m_model.exporttoexcel());
    // Moving the focus comes last, so the boxes already show the model's values if the one losing
    // the focus raises editingFinished. Stay leaves the user where they are.
    switch (m_model.focus()) {
        case PurchaseOrdersReport::Focus::EndDate:
            m_range.end->setFocus();
            break;
        case PurchaseOrdersReport::Focus::Item:
            m_item->setFocus();
            break;
        case PurchaseOrdersReport::Focus::Vendor:
            m_vendor->setFocus();
            break;
        case PurchaseOrdersReport::Focus::Stay:
            break;
    }
}

// registerPoBatchViews calls this as well, so a caller of that function needn't.
void registerPoReportViews(platform::QtScreens& screens) {
    screens.addView<PurchaseOrdersReport, PurchaseOrdersReportView>();
}

}  // namespace quorvane::purchasing
