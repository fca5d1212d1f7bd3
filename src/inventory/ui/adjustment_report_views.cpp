/*
 * Builds the Qt screens for the inventory adjustments report and for the SKU list behind it; the
 * models hold the criteria and carry out the actions. In the report screen, signals carry what is
 * typed or clicked to the model, and refresh() copies the model's state back into the widgets. The
 * two directions must not feed each other, so handlers use signals that answer to the user alone,
 * or refresh() blocks the sender while writing. Radio buttons and range rows are matched to their
 * values by position, an order the constructor and refresh() share.
 */
#include "inventory/ui/adjustment_report_views.h"

#include <string>

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/date_pickers.h"
#include "core/ui/date_boxes.h"
#include "platform/store/date.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::stdText;

namespace {

/// The date typed in a box; nullopt while it is neither a date nor empty.
std::optional<platform::Date> typedDate(const QLineEdit& box) {
    const std::string text = stdText(box.text());
    // Text without a digit counts as an emptied box: "" and bare separators such as "/  /" give a
    // default Date, which the handlers pass on so that a bound can be cleared. "12/" has digits
    // and goes to the parser.
    if (text.find_first_of("0123456789") == std::string::npos) {
        return platform::Date();
    }
    return platform::Date::parseMdy(text);
}

// Sets a name and a length limit; no validator is installed here, so the SKU box can share it. The
// parent owns the box.
QLineEdit* numberBox(QWidget* parent, const char* name, int characters) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    platform::limitCharacters(*box, characters);
    return box;
}

}  // namespace

IadjrptView::IadjrptView(Iadjrpt& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kAdjustmentReportCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kAdjustmentReportCaption)));

    auto* range = new QGroupBox(QStringLiteral("Set Effective Date Range"), this);
    range->setObjectName("grpDateRange");
    auto* rangeGrid = new QGridLayout(range);
    m_begin = core::dateBox(range, "txtBegDate");
    m_end = core::dateBox(range, "txtEndDate");
    QPushButton* start = platform::button(range, QStringLiteral("cmdStartDate"),
                                          QString::fromLatin1(core::kStartDateCaption));
    QPushButton* end = platform::button(range, QStringLiteral("cmdEndDate"),
                                        QString::fromLatin1(core::kEndDateCaption));
    rangeGrid->addWidget(start, 0, 0);
    rangeGrid->addWidget(m_begin, 0, 1);
    rangeGrid->addWidget(end, 1, 0);
    rangeGrid->addWidget(m_end, 1, 1);
    rangeGrid->addWidget(new QLabel(QStringLiteral("Automatic Date Selection"), range), 0, 2);
    // The rows are added in the order of core::kReportRanges, so a row number is also an index
    // into that array. The click handler and refresh() both count on this; sorting the list or
    // inserting a row would select the wrong range.
    m_ranges = platform::fixedList(range, "lstRanges", 18);
    for (core::ReportRange named : core::kReportRanges) {
        m_ranges->addItem(QString::fromLatin1(core::reportRangeCaption(named)));
    }
    rangeGrid->addWidget(m_ranges, 1, 2, 3, 1);
    layout->addWidget(range);

    auto* choices = new QHBoxLayout;
    auto* processing = new QGroupBox(this);
    processing->setObjectName("grpProcessing");
    auto* processingLayout = new QVBoxLayout(processing);
    // The position in these arrays fixes the enumerator a button stands for, here and in the sort
    // arrays below. The button at i = 1 gets id 2, which the handler casts straight to the enum,
    // and refresh() turns value 2 back into index 1.
    const char* processingNames[] = {"optAllAdjustments", "optProcessed", "optNonProcessed"};
    const char* processingCaptions[] = {"All Adjustments", "Processed Adjustments",
                                        "Non-Processed Adjustments"};
    auto* sort = new QGroupBox(this);
    sort->setObjectName("grpSort");
    auto* sortLayout = new QVBoxLayout(sort);
    const char* sortNames[] = {"optSortItem", "optSortSku", "optSortEffective"};
    const char* sortCaptions[] = {"Sort By Item", "Sort By SKU", "Sort By Effective Date"};
    auto* processingGroup = new QButtonGroup(this);
    auto* sortGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_processing[i] = new QRadioButton(QString::fromLatin1(processingCaptions[i]), processing);
        m_processing[i]->setObjectName(processingNames[i]);
        processingGroup->addButton(m_processing[i], i + 1);
        processingLayout->addWidget(m_processing[i]);
        m_sort[i] = new QRadioButton(QString::fromLatin1(sortCaptions[i]), sort);
        m_sort[i]->setObjectName(sortNames[i]);
        sortGroup->addButton(m_sort[i], i + 1);
        sortLayout->addWidget(m_sort[i]);
    }
    choices->addWidget(processing);
    choices->addWidget(sort);
    layout->addLayout(choices);

    m_onOrder = new QCheckBox(QStringLiteral("Include 'On Order' Transactions?"), this);
    m_onOrder->setObjectName("chkOnOrder");
    layout->addWidget(m_onOrder);

    auto* filters = new QGridLayout;
    QPushButton* skuButton = platform::button(this, QStringLiteral("cmdSku"), QStringLiteral("SKU"),
                                              qtText(kAdjustmentReportSkuButtonTip));
    m_sku = numberBox(this, "txtSku", 18);
    m_sku->setToolTip(qtText(kAdjustmentReportSkuFieldTip));
    m_vendorButton = platform::button(this, QStringLiteral("cmdVendor"), QStringLiteral("Vendor:"),
                                      qtText(kAdjustmentReportVendorTip));
    m_vendor = numberBox(this, "txtVendor", 10);
    m_vendor->setToolTip(qtText(kAdjustmentReportVendorTip));
    m_po = numberBox(this, "txtPoNumber", 10);
    m_poLabel = new QLabel(QStringLiteral("Purchase Order"), this);
    m_poLabel->setBuddy(m_po);
    m_invoice = numberBox(this, "txtInvoice", 10);
    m_invoiceLabel = new QLabel(QStringLiteral("Vendor Invoice"), this);
    m_invoiceLabel->setBuddy(m_invoice);
    filters->addWidget(skuButton, 0, 0);
    filters->addWidget(m_sku, 0, 1);
    filters->addWidget(m_vendorButton, 1, 0);
    filters->addWidget(m_vendor, 1, 1);
    filters->addWidget(m_poLabel, 2, 0);
    filters->addWidget(m_po, 2, 1);
    filters->addWidget(m_invoiceLabel, 3, 0);
    filters->addWidget(m_invoice, 3, 1);
    layout->addLayout(filters);

    QPushButton* preview =
        platform::button(this, QStringLiteral("cmdPreview"), QStringLiteral("Preview"));
    QPushButton* print =
        platform::button(this, QStringLiteral("cmdPrint"), QStringLiteral("Print"));
    QPushButton* exit = platform::button(this, QStringLiteral("cmdExit"), QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {preview, print, exit});
    platform::chainTabOrder({m_begin,   m_end,           start,           end,
                             m_ranges,  m_processing[0], m_processing[1], m_processing[2],
                             m_sort[0], m_sort[1],       m_sort[2],       m_onOrder,
                             skuButton, m_sku,           m_vendorButton,  m_vendor,
                             m_po,      m_invoice,       preview,         print,
                             exit});

    // An unreadable date is not passed on; refresh() then puts the model's date back in the box.
    // The comparison keeps setBegin() from running when the box is left with its date unchanged,
    // while a cleared box differs from a set date and does reach the model.
    connect(m_begin, &QLineEdit::editingFinished, this, [this] {
        const auto date = typedDate(*m_begin);
        if (date && *date != m_model.criteria().begin) {
            m_model.setBegin(*date);
        }
        refresh();
    });
    connect(m_end, &QLineEdit::editingFinished, this, [this] {
        const auto date = typedDate(*m_end);
        if (date && *date != m_model.criteria().end) {
            m_model.setEnd(*date);
        }
        refresh();
    });
    connect(start, &QPushButton::clicked, this,
            [this] { command([this] { m_model.startDate(); }); });
    connect(end, &QPushButton::clicked, this, [this] { command([this] { m_model.endDate(); }); });
    // itemClicked comes from the mouse alone, so moving through the list with the arrow keys, or
    // refresh() setting the current row, chooses no range.
    connect(m_ranges, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        const int row = m_ranges->row(item);
        if (row >= 0 && row < static_cast<int>(core::kReportRanges.size())) {
            command([this, row] { m_model.chooseRange(core::kReportRanges[row]); });
        }
    });
    // idClicked is sent for a user's click and not for setChecked(), which is why refresh() can
    // set the radio buttons without a signal blocker.
    connect(processingGroup, &QButtonGroup::idClicked, this,
            [this](int id) { m_model.setProcessing(static_cast<AdjustmentProcessing>(id)); });
    connect(sortGroup, &QButtonGroup::idClicked, this,
            [this](int id) { m_model.setSort(static_cast<AdjustmentReportSort>(id)); });
    // toggled is also sent when code changes the box, so refresh() has to block m_onOrder while it
    // sets the check mark.
    connect(m_onOrder, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setIncludeOnOrder(on); });
    // textEdited ignores setText(), so the write in refresh() does not come back here. The refresh
    // after setSku() shows the SKU as the model holds it, should that differ from what was typed.
    connect(m_sku, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_model.setSku(stdText(text));
        refresh();
    });
    connect(skuButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.chooseSku(); }); });
    connect(m_vendor, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setVendor(stdText(text)); });
    connect(m_vendorButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.chooseVendor(); }); });
    // Purchase order and invoice text goes one way, from the box to the model: refresh() shows or
    // hides these boxes but does not write their text.
    connect(m_po, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setPoNumber(stdText(text)); });
    connect(m_invoice, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setInvoiceNumber(stdText(text)); });
    connect(preview, &QPushButton::clicked, this,
            [this] { command([this] { m_model.preview(); }); });
    connect(print, &QPushButton::clicked, this, [this] { command([this] { m_model.print(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
}

void IadjrptView::refresh() {
    const AdjustmentReportCriteria& criteria = m_model.criteria();
    {
        const QSignalBlocker blockBegin(m_begin);
        const QSignalBlocker blockEnd(m_end);
        core::showDate(m_begin, criteria.begin);
        core::showDate(m_end, criteria.end);
    }
    {
        const QSignalBlocker block(m_ranges);
        // If no entry equals the model's range, the highlight stays on the row it had.
        for (size_t i = 0; i < core::kReportRanges.size(); ++i) {
            if (core::kReportRanges[i] == m_model.range()) {
                m_ranges->setCurrentRow(static_cast<int>(i));
            }
        }
    }
    // Both values must lie from 1 to 3, since the value less one is the array index: value 3
    // checks m_processing[2]. Checking one button clears the others through its group.
    m_processing[static_cast<int>(criteria.processing) - 1]->setChecked(true);
    m_sort[static_cast<int>(criteria.sort) - 1]->setChecked(true);
    {
        const QSignalBlocker block(m_onOrder);
        m_onOrder->setChecked(criteria.includeOnOrder);
    }
    // Written only on a difference, because setText() moves the cursor to the end. Restoring the
    // position lets typing in the middle of the SKU go on after a rewrite.
    if (m_sku->text() != qtText(criteria.sku)) {
        const int cursor = m_sku->cursorPosition();
        m_sku->setText(qtText(criteria.sku));
        m_sku->setCursorPosition(cursor);
    }
    if (m_vendor->text() != qtText(criteria.vendor)) {
        m_vendor->setText(qtText(criteria.vendor));
    }
    // The list names QWidget* because its elements have different pointer types. The SKU filter is
    // not among them and stays visible.
    for (QWidget* purchasing : std::initializer_list<QWidget*>{m_vendorButton, m_vendor, m_poLabel,
                                                               m_po, m_invoiceLabel, m_invoice}) {
        purchasing->setVisible(m_model.purchasing());
    }
    // Other focus values leave the focus alone, so an ordinary refresh while typing does not move
    // it.
    if (m_model.focus() == IadjrptFocus::EndDate) {
        m_end->setFocus();
    }
}

// --- the SKU list -----------------------------------------------------------------------------

IadjrptSkuListView::IadjrptSkuListView(IadjrptSkuList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("skumast"));
    auto* layout = new QVBoxLayout(this);
    m_table = new QTableWidget(this);
    m_table->setObjectName("grdSkus");
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_table);
    (void)addCloseButton(
        *layout, QStringLiteral("Close"), [this] { m_model.exit(); }, false);
    resize(760, 420);

    // The table is filled here once and this view does not override refresh(), so later changes to
    // the model's rows are not copied in by this class. Table and model use the same row and
    // column numbers.
    const std::vector<std::string>& fields = m_model.fields();
    // The counts come first: QTableWidget drops an item set outside its current rows and columns.
    m_table->setColumnCount(static_cast<int>(fields.size()));
    m_table->setRowCount(static_cast<int>(m_model.rowCount()));
    QStringList headers;
    for (const std::string& field : fields) {
        headers << qtText(field);
    }
    m_table->setHorizontalHeaderLabels(headers);
    for (size_t row = 0; row < m_model.rowCount(); ++row) {
        for (size_t column = 0; column < fields.size(); ++column) {
            m_table->setItem(static_cast<int>(row), static_cast<int>(column),
                             new QTableWidgetItem(qtText(m_model.cell(row, column))));
        }
    }
    // Done before the connection below, so placing the cursor on the first row does not call
    // setCurrentRow().
    if (m_model.rowCount() > 0) {
        m_table->setCurrentCell(0, 0);
    }
    connect(m_table, &QTableWidget::currentCellChanged, this, [this](int row, int, int, int) {
        // The row is -1 when the table has no current cell; cast to size_t it would become a huge
        // index.
        if (row >= 0) {
            m_model.setCurrentRow(static_cast<size_t>(row));
        }
    });
}

}  // namespace quorvane::inventory
