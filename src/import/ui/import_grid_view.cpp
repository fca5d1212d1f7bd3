/*
 * Shows the orders of an import in a grid with tick boxes and turns ticks, row moves and button
 * presses into calls on the model. The constructor lays out the widgets, wires their signals and
 * ends with refresh, which rewrites the widgets from the model. Since several of these signals
 * also fire when code changes a widget, refresh sets m_refreshing and blocks the widgets that
 * could answer, so that showing a state is not taken for user input. A small second window takes
 * the reason text for a pending hold, and the registration at the end ties models to views.
 */
#include "import/ui/import_grid_view.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QColor>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/table_grid_view.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::import {

using platform::qtText;
using platform::stdText;

namespace {

// These two positions must match the first two entries of orderHeadings; cellOf, refresh and the
// itemChanged handler use them to tell tick columns from text columns.
constexpr int kImportColumn = 0;
constexpr int kPendingColumn = 1;

const QStringList& orderHeadings() {
    static const QStringList headings{
        "Import", "Pending Hold", "Status",  "Reference #", "Date", "Name", "City",
        "State",  "Zip",          "Country", "Shipping",    "Tax",  "Total"};
    return headings;
}

// The numbers follow the order of orderHeadings, so a heading that is added or moved needs its
// case changed too: column 9 is "Country" and gives line.country. Columns 0 and 1 carry ticks,
// which refresh sets from the line's flags, and would fall to the empty default here.
std::string orderCell(const GridOrderLine& line, int column) {
    switch (column) {
        case 2:
            return line.status;
        case 3:
            return line.refno;
        case 4:
            return line.date;
        case 5:
            return line.name;
        case 6:
            return line.city;
        case 7:
            return line.state;
        case 8:
            return line.zipcode;
        case 9:
            return line.country;
        case 10:
            return line.shipping;
        case 11:
            return line.tax;
        case 12:
            return line.total;
        default:
            return {};
    }
}

// Cells are made the first time refresh reaches them and reused afterwards, so flags and alignment
// are set once, while ticks, text and colours are brought up to date on each refresh.
QTableWidgetItem* cellOf(QTableWidget& table, int row, int column) {
    QTableWidgetItem* item = table.item(row, column);
    if (item == nullptr) {
        item = new QTableWidgetItem;
        if (column == kImportColumn || column == kPendingColumn) {
            // ItemIsEditable is left out in both branches, so no cell can be typed over; the tick
            // columns differ only by ItemIsUserCheckable.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        } else {
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        }
        // Column 10 is "Shipping", so this right-aligns the three amounts up to "Total" and leaves
        // the other columns at the default.
        if (column >= 10) {
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        // setItem hands the item to the table, which deletes it when its row is removed. Callers
        // must not delete it, nor keep the pointer across a change of the row count.
        table.setItem(row, column, item);
    }
    return item;
}

}  // namespace

ImportOrdersGridView::ImportOrdersGridView(ImportOrdersGrid& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(ImportOrdersGrid::kCaption));
    auto* layout = new QVBoxLayout(this);

    m_orders = platform::gridWidget(this, "grdOrders", orderHeadings());
    layout->addWidget(m_orders, 3);
    layout->addWidget(new QLabel(QStringLiteral("Items"), this));
    m_items = platform::gridWidget(this, "grdItems",
                                   {"Item", "Description", "Order Qty", "Extended Cost"});
    layout->addWidget(m_items, 1);

    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("Pended:"), this));
    m_pended = new QLabel(this);
    m_pended->setObjectName("lblPended");
    counts->addWidget(m_pended);
    counts->addWidget(new QLabel(QStringLiteral("Orders:"), this));
    m_count = new QLabel(this);
    m_count->setObjectName("lblOrders");
    counts->addWidget(m_count);
    counts->addStretch();
    m_pendingOnly = new QCheckBox(QStringLiteral("View PENDING orders only?"), this);
    m_pendingOnly->setObjectName("chkPendingOnly");
    counts->addWidget(m_pendingOnly);
    layout->addLayout(counts);

    auto* settings = new QHBoxLayout;
    auto* caseBox = new QGroupBox(QStringLiteral("Address Format:"), this);
    caseBox->setObjectName("grpAddressCase");
    auto* caseLayout = new QHBoxLayout(caseBox);
    // Paired by index with kAddressCases: a new order there would put these object names on the
    // wrong captions.
    static constexpr const char* kCaseNames[] = {"optUpperCase", "optProperCase", "optAsIs"};
    for (int i = 0; i < 3; ++i) {
        m_cases[i] = new QRadioButton(qtText(ImportOrdersGrid::kAddressCases[i]), caseBox);
        m_cases[i]->setObjectName(QString::fromLatin1(kCaseNames[i]));
        caseLayout->addWidget(m_cases[i]);
        // clicked is not sent by setChecked, so only a press on the button reaches setAddressCase,
        // not the ticking done in refresh.
        connect(m_cases[i], &QRadioButton::clicked, this, [this, i] {
            command([this, i] { m_model.setAddressCase(ImportOrdersGrid::kAddressCases[i]); });
        });
    }
    settings->addWidget(caseBox);
    auto* dedupBox = new QGroupBox(QStringLiteral("Dedupe Customers:"), this);
    dedupBox->setObjectName("grpDedup");
    auto* dedupLayout = new QHBoxLayout(dedupBox);
    // Paired by index with kDedupChoices. These buttons have dedupBox as their parent and the
    // address buttons have caseBox, so each group keeps its own single tick.
    static constexpr const char* kDedupNames[] = {"optDedupYes", "optDedupNo"};
    for (int i = 0; i < 2; ++i) {
        m_dedup[i] = new QRadioButton(qtText(ImportOrdersGrid::kDedupChoices[i]), dedupBox);
        m_dedup[i]->setObjectName(QString::fromLatin1(kDedupNames[i]));
        dedupLayout->addWidget(m_dedup[i]);
        connect(m_dedup[i], &QRadioButton::clicked, this, [this, i] {
            command([this, i] { m_model.setDedup(ImportOrdersGrid::kDedupChoices[i]); });
        });
    }
    settings->addWidget(dedupBox);
    settings->addWidget(new QLabel(QStringLiteral("Level"), this));
    m_level = new QSpinBox(this);
    m_level->setObjectName("spnLevel");
    // Set before valueChanged is connected, so the model does not hear of it. The range also
    // limits setValue in refresh: a level of 5 would show as 3.
    m_level->setRange(0, 3);
    m_level->setToolTip(qtText(kLevelTooltip));
    settings->addWidget(m_level);
    settings->addStretch();
    layout->addLayout(settings);

    QPushButton* importAll = platform::button(this, "cmdImportAll", "Import All");
    QPushButton* importNone = platform::button(this, "cmdImportNone", "Import None");
    QPushButton* pendAll = platform::button(this, "cmdPendAll", "Pend All");
    QPushButton* pendNone = platform::button(this, "cmdPendNone", "Pend None");
    QPushButton* report = platform::button(this, "cmdPrintReport", "Print Report");
    platform::addButtonRow(*layout, {importAll, importNone, pendAll, pendNone, report});
    QPushButton* browseOrders = platform::button(this, "cmdBrowseOrders", "Browse Orders");
    QPushButton* browseItems = platform::button(this, "cmdBrowseItems", "Browse Items");
    QPushButton* dupCheck = platform::button(this, "cmdDupCheck", "Dup Check");
    // The model is asked once, while the window is built; refresh does not revisit the visibility
    // of these three buttons.
    for (QPushButton* support : {browseOrders, browseItems, dupCheck}) {
        support->setVisible(m_model.supportButtonsVisible());
    }
    QPushButton* run = platform::button(this, "cmdImport", "Import");
    QPushButton* cancel = platform::button(this, "cmdCancel", "Cancel");
    platform::addButtonRow(*layout, {browseOrders, browseItems, dupCheck, run, cancel});
    resize(1000, 640);

    // itemChanged reports a change of text, colour or tick alike, whether made by the user or by
    // code. Without the m_refreshing test, filling the grid could come back as setImport and
    // setPending calls.
    connect(m_orders, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (m_refreshing) {
            return;
        }
        // The tick and the row number are copied out first, so the commands below do not hold the
        // item itself, which a refresh with fewer rows deletes.
        const bool on = item->checkState() == Qt::Checked;
        const int row = item->row();
        if (item->column() == kImportColumn) {
            command([this, row, on] { m_model.setImport(row, on); });
        } else if (item->column() == kPendingColumn) {
            command([this, row, on] { m_model.setPending(row, on); });
        }
    });
    // The signal also carries the new column and the previous cell; the handler takes just the new
    // row. It is -1 when no cell is current, and it equals current() when the user only moves
    // sideways, say from column 2 to column 5 of row 4, so neither case calls setCurrent.
    connect(m_orders, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0 && row != m_model.current()) {
            command([this, row] { m_model.setCurrent(row); });
        }
    });
    connect(m_pendingOnly, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setPendingOnly(on); }); });
    // Unlike clicked, valueChanged also fires for setValue, so this handler needs the m_refreshing
    // test.
    connect(m_level, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_refreshing) {
            command([this, value] { m_model.setLevel(value); });
        }
    });
    connectCommand(importAll, m_model, &ImportOrdersGrid::importAll);
    connectCommand(importNone, m_model, &ImportOrdersGrid::importNone);
    connectCommand(pendAll, m_model, &ImportOrdersGrid::pendAll);
    connectCommand(pendNone, m_model, &ImportOrdersGrid::pendNone);
    connectCommand(report, m_model, &ImportOrdersGrid::printReport);
    connectCommand(browseOrders, m_model, &ImportOrdersGrid::browseOrders);
    connectCommand(browseItems, m_model, &ImportOrdersGrid::browseItems);
    connectCommand(dupCheck, m_model, &ImportOrdersGrid::dupCheck);
    connectCommand(run, m_model, &ImportOrdersGrid::importButton);
    connectCommand(cancel, m_model, &ImportOrdersGrid::cancel);
    // The three support buttons stay out of this chain; a new control has to be added here to get
    // its place in it.
    platform::chainTabOrder({m_orders, m_items, m_pendingOnly, importAll, importNone, pendAll,
                             pendNone, report, run, cancel});
    refresh();
}

void ImportOrdersGridView::refresh() {
    // Stays set until the last widget is written, so a handler reached along the way does nothing.
    // The signal blockers below cover one widget each and end with their scope.
    m_refreshing = true;
    {
        const QSignalBlocker block(m_orders);
        const std::vector<GridOrderLine>& lines = m_model.lines();
        // Growing the table leaves the new cells null until cellOf fills them; shrinking it
        // deletes the items of the surplus rows.
        m_orders->setRowCount(static_cast<int>(lines.size()));
        const QColor pending(kPendingRowRed, kPendingRowGreen, kPendingRowBlue);
        const QColor plain(Qt::white);
        for (int row = 0; row < static_cast<int>(lines.size()); ++row) {
            const GridOrderLine& line = lines[static_cast<size_t>(row)];
            // Both colours live outside the row loop, so the reference stays valid; the text
            // colour is then derived from whichever background was picked.
            const QColor& back = line.pending ? pending : plain;
            for (int column = 0; column < orderHeadings().size(); ++column) {
                QTableWidgetItem* item = cellOf(*m_orders, row, column);
                if (column == kImportColumn || column == kPendingColumn) {
                    const bool on = column == kImportColumn ? line.import : line.pending;
                    item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
                } else {
                    const QString text = qtText(orderCell(line, column));
                    // Text that already matches is left alone, so an unchanged cell is not written
                    // again.
                    if (item->text() != text) {
                        item->setText(text);
                    }
                }
                item->setBackground(back);
                item->setForeground(platform::contrastingText(back));
            }
        }
        if (m_model.current() >= 0) {
            // Keeps the user's column while moving to the model's row. currentColumn is -1 before
            // any cell is current, and max turns that into column 0. With a negative current() the
            // table's own position is left as it is.
            m_orders->setCurrentCell(m_model.current(), std::max(0, m_orders->currentColumn()));
        }
    }
    {
        const QSignalBlocker block(m_items);
        const std::vector<GridItemLine>& items = m_model.items();
        // One entry for each heading of grdItems. The lambda below goes by the same column
        // numbers, so column 3, "Extended Cost", is the one served by its default branch.
        static constexpr platform::GridColumn kItemColumns[] = {
            {false, false}, {false, false}, {false, true}, {false, true}};
        platform::fillGrid(
            *m_items, static_cast<int>(items.size()), kItemColumns,
            [&items](size_t row, size_t column) {
                const GridItemLine& line = items[row];
                switch (column) {
                    case 0:
                        return line.item;
                    case 1:
                        return line.description;
                    case 2:
                        return line.qty;
                    default:
                        return line.extCost;
                }
            },
            -1);
    }
    m_pended->setText(QString::number(m_model.pendedCount()));
    m_count->setText(QString::number(m_model.orderCount()));
    {
        const QSignalBlocker block(m_pendingOnly);
        m_pendingOnly->setChecked(m_model.pendingOnlyTicked());
    }
    const std::string addressCase = m_model.addressCase();
    for (int i = 0; i < 3; ++i) {
        const QSignalBlocker block(m_cases[i]);
        // The match is exact, so a stored setting that differs from kAddressCases even in letter
        // case ticks no button.
        m_cases[i]->setChecked(ImportOrdersGrid::kAddressCases[i] == addressCase);
    }
    const std::string dedup = m_model.dedup();
    for (int i = 0; i < 2; ++i) {
        const QSignalBlocker block(m_dedup[i]);
        m_dedup[i]->setChecked(ImportOrdersGrid::kDedupChoices[i] == dedup);
    }
    {
        const QSignalBlocker block(m_level);
        m_level->setValue(m_model.level());
    }
    // A return added above this line would leave the flag set, and ticks, row moves and level
    // changes would then be ignored.
    m_refreshing = false;
}

// --- the reason dialog ------------------------------------------------------------------------

ImportOrdersPendingReasonView::ImportOrdersPendingReasonView(ImportOrdersPendingReason& model,
                                                             QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(ImportOrdersPendingReason::kCaption));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Reason:"), this));
    m_reason = new QLineEdit(this);
    m_reason->setObjectName("txtReason");
    // The box stops typing at the model's width, so a longer reason cannot be entered by hand.
    m_reason->setMaxLength(m_model.width());
    row->addWidget(m_reason, 1);
    layout->addLayout(row);
    QPushButton* ok = platform::button(this, "cmdOk", "Ok");
    // In a dialog, Enter presses the default button, so the reason can be typed and confirmed from
    // the keyboard.
    ok->setAutoDefault(true);
    ok->setDefault(true);
    platform::addButtonRow(*layout, {ok});
    // Each edit goes straight to the model without passing through command, so the model already
    // has the full text when "Ok" runs. textEdited is not sent for text set by code, so refresh
    // does not write the reason back.
    connect(m_reason, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setReason(stdText(text)); });
    connectCommand(ok, m_model, &ImportOrdersPendingReason::ok);
    resize(460, 100);
    refresh();
}

void ImportOrdersPendingReasonView::refresh() {
    platform::showText(*m_reason, m_model.reason());
}

void registerImportGridViews(platform::QtScreens& screens) {
    screens.addView<ImportOrdersGrid, ImportOrdersGridView>();
    screens.addView<ImportOrdersPendingReason, ImportOrdersPendingReasonView>();
    // One model and one grid view serve both staged tables; the form name given here tells the two
    // registrations apart.
    screens.addView<StagedRowsBrowse, core::TableGridView>(StagedRowsBrowse::kOrdersForm);
    screens.addView<StagedRowsBrowse, core::TableGridView>(StagedRowsBrowse::kItemsForm);
}

}  // namespace quorvane::import
