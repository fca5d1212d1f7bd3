/*
 * Builds the SKU grid screen in its constructor and then keeps it in step with a
 * CatalogSkuMaintenance model that holds the data. What the user does (a typed filter, an edited
 * cell, a button) goes to the model through command(), and refresh() copies the model's state back
 * into the widgets. Because refresh() changes the same widgets whose signals report edits,
 * m_refreshing marks that time so the handlers ignore it. The constructor must create the widgets
 * and fill the members before it connects signals and calls refresh() for the first time.
 */
#include "marketing/ui/catalog_skus_views.h"

#include <algorithm>

#include <QAbstractItemView>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "marketing/catalogs.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::qtText;
using platform::stdText;

namespace {

// The count comes from the model's column table, which fixes the size of kColumnCharacters. A
// column added there without a width here gets 0 characters and so a column 0 pixels wide, while a
// surplus width does not compile.
constexpr int kColumns = static_cast<int>(kCatalogSkuColumns.size());

/// Characters each column is laid out for.
constexpr int kColumnCharacters[kColumns] = {14, 26, 10, 6, 6, 6, 4, 4, 4, 8, 10};

/// The labels above the grid: the first line (a label over several columns where it
/// spans them) and the second.
struct ColumnLabel {
    // Becomes the label's object name; text is the caption shown.
    const char* name;
    const char* text;
    // First grid column the label stands over; span counts the columns it covers. AD with 3 and 3
    // covers columns 3 to 5, where the second line puts Width, Height and Area.
    int column;
    int span;
};
constexpr ColumnLabel kFirstLine[] = {
    {"lblSku", "SKU", 0, 1},
    {"lblDescription", "DESCRIPTION", 1, 1},
    {"lblDepictCode", "DEPICT CODE", 2, 1},
    {"lblAd", "AD", 3, 3},
    {"lblPage", "PAGE", 6, 3},
    {"lblPosition", "POSITION", 9, 1},
    {"lblCatalogPrice", "CATALOG PRICE", 10, 1},
};
constexpr ColumnLabel kSecondLine[] = {
    {"lblWidth", "Width", 3, 1}, {"lblHeight", "Height", 4, 1}, {"lblArea", "Area", 5, 1},
    {"lbl1st", "1st", 6, 1},     {"lbl2nd", "2nd", 7, 1},       {"lbl3rd", "3rd", 8, 1},
};

// Makes a button whose hint appears in the status bar when the pointer is over it, so the view
// needs the status bar added near the end of the constructor.
QPushButton* statusButton(QWidget* parent, const char* name, const char* caption,
                          std::string_view status) {
    QPushButton* made = platform::button(parent, QString::fromLatin1(name), qtText(caption));
    made->setStatusTip(qtText(status));
    return made;
}

}  // namespace

CatalogSkusView::CatalogSkusView(CatalogSkuMaintenance& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kCatalogSkusTitle));
    auto* layout = new QVBoxLayout(this);
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.closeScreen(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kCatalogSkusTitle)));
    m_title = new QLabel(this);
    m_title->setObjectName("lblCatTitle");
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title);

    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("Filter"), this);
    filterLabel->setObjectName("lblFilter");
    m_filter = new QLineEdit(this);
    m_filter->setObjectName("txtSkuFilter");
    // The filter takes no more characters than an item number is wide.
    platform::limitCharacters(*m_filter, static_cast<int>(kCatalogItemWidth));
    filterLabel->setBuddy(m_filter);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(m_filter);
    filterRow->addStretch();
    layout->addLayout(filterRow);

    m_grid = new QTableWidget(0, kColumns, this);
    m_grid->setObjectName("grdSkus");
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectItems);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // With all triggers on, a cell opens its editor as soon as it becomes current, without a
    // double click or a key press.
    m_grid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // W is about the widest letter, so text of the stated length fits in a proportional font as
    // well. If W is 10 pixels, the 98 characters of the columns take 980, width ends at 1004 and
    // the window opens 1044 wide.
    const int charWidth = m_grid->fontMetrics().horizontalAdvance(QLatin1Char('W'));
    int columnWidths[kColumns] = {};
    int width = 24;  // the vertical scroll bar
    for (int column = 0; column < kColumns; ++column) {
        columnWidths[column] = kColumnCharacters[column] * charWidth;
        m_grid->setColumnWidth(column, columnWidths[column]);
        width += columnWidths[column];
    }

    // The grid has no heading row of its own: two lines of labels stand over its columns.
    auto* labels = new QGridLayout;
    labels->setHorizontalSpacing(0);
    // The grid's cells begin inside its frame, so the labels are moved in by the same amount to
    // stand exactly over them.
    labels->setContentsMargins(m_grid->frameWidth(), 0, 0, 0);
    for (int column = 0; column < kColumns; ++column) {
        labels->setColumnMinimumWidth(column, columnWidths[column]);
    }
    // An empty column after the last label takes the spare width when the window is wider than the
    // grid's columns. Otherwise the layout would spread the labels and they would drift from their
    // columns.
    labels->setColumnStretch(kColumns, 1);
    const auto place = [&](const ColumnLabel& shown, int line) {
        auto* label = new QLabel(QString::fromLatin1(shown.text), this);
        label->setObjectName(QString::fromLatin1(shown.name));
        label->setAlignment(Qt::AlignCenter);
        labels->addWidget(label, line, shown.column, 1, shown.span);
    };
    for (const ColumnLabel& shown : kFirstLine) {
        place(shown, 0);
    }
    for (const ColumnLabel& shown : kSecondLine) {
        place(shown, 1);
    }
    layout->addLayout(labels);
    layout->addWidget(m_grid, 1);

    QPushButton* addSkus = platform::button(this, "cmdAddSkus", QStringLiteral("Add SKUs"));
    // Kept as a member, unlike the other buttons, because refresh() enables and disables it.
    m_delete = platform::button(this, "cmdDeleteSku", QStringLiteral("Delete SKU"));
    QPushButton* browse = platform::button(this, "cmdBrowse", QStringLiteral("Browse"));
    QPushButton* counts =
        statusButton(this, "cmdUpdateCounts", "Update Counts", kUpdateCountsStatusText);
    QPushButton* clearPrices = platform::button(
        this, "cmdClearPrices", QStringLiteral("Clear Prices"), qtText(kClearPricesTip));
    QPushButton* updatePrices = platform::button(
        this, "cmdUpdatePrices", QStringLiteral("Update Prices"), qtText(kUpdatePricesTip));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* made : {addSkus, m_delete, browse, counts, clearPrices, updatePrices}) {
        buttons->addWidget(made);
    }
    buttons->addStretch();
    layout->addLayout(buttons);

    auto* reports = new QGroupBox(qtText(kReportsFrameCaption), this);
    reports->setObjectName("fraReports");
    auto* reportRow = new QHBoxLayout(reports);
    QPushButton* catSku = statusButton(this, "cmdCatSku", "Cat./SKU", kCatSkuStatusText);
    QPushButton* contribution =
        statusButton(this, "cmdContribution", "Contribution", kContributionStatusText);
    QPushButton* countReport = statusButton(this, "cmdCounts", "Counts", kCountsStatusText);
    QPushButton* proxy = statusButton(this, "cmdProxy", "Proxy", kProxyStatusText);
    QPushButton* area = platform::button(this, "cmdArea", QStringLiteral("Area"));
    QPushButton* squareInch =
        platform::button(this, "cmdSquareInch", QStringLiteral("Square Inch"));
    for (QPushButton* made : {catSku, contribution, countReport, proxy, area, squareInch}) {
        reportRow->addWidget(made);
    }
    QPushButton* close = platform::iconButton(this, "cmdClose", QStyle::SP_DialogCloseButton,
                                              kCloseScreenStatusText);
    auto* foot = new QHBoxLayout;
    foot->addWidget(reports);
    foot->addStretch();
    foot->addWidget(close);
    layout->addLayout(foot);
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_filter, m_grid, addSkus, m_delete, browse, counts, clearPrices,
                             updatePrices, catSku, contribution, countReport, proxy, area,
                             squareInch, close});
    // The horizontal scroll bar is off, so the window opens wide enough for the full set of
    // columns, and not below 900 pixels.
    resize(std::max(width + 40, 900), 560);

    // Qt sends this on Enter and again when the box loses focus. The second call does no harm,
    // since leaveFilter() compares the text first.
    connect(m_filter, &QLineEdit::editingFinished, this, [this] { leaveFilter(); });
    // itemChanged is sent for changes made by code as well as by the user, hence the test.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_refreshing) {
            cellEdited(item->row(), item->column());
        }
    });
    // The row is -1 when the grid has no current cell, and it is passed on as it is.
    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int /*column*/, int /*previousRow*/, int /*previousColumn*/) {
                if (!m_refreshing) {
                    m_model.setCurrent(row);
                }
            });
    // Connects a button to a model method. The filter is handed over first because a button can be
    // pressed without the box losing focus, for instance where buttons take no focus on a click,
    // and the action would then run on the old filter.
    const auto on = [this](QPushButton* made, void (CatalogSkuMaintenance::*run)()) {
        connect(made, &QPushButton::clicked, this, [this, run] {
            leaveFilter();
            command([this, run] { (m_model.*run)(); });
        });
    };
    on(addSkus, &CatalogSkuMaintenance::addSkus);
    on(m_delete, &CatalogSkuMaintenance::deleteSku);
    on(browse, &CatalogSkuMaintenance::browse);
    on(counts, &CatalogSkuMaintenance::updateCounts);
    on(clearPrices, &CatalogSkuMaintenance::clearPrices);
    on(updatePrices, &CatalogSkuMaintenance::updatePrices);
    on(catSku, &CatalogSkuMaintenance::catSkuReport);
    on(contribution, &CatalogSkuMaintenance::contributionReport);
    on(countReport, &CatalogSkuMaintenance::countsReport);
    on(proxy, &CatalogSkuMaintenance::proxyReport);
    on(area, &CatalogSkuMaintenance::areaReport);
    on(squareInch, &CatalogSkuMaintenance::squareInchReport);
    on(close, &CatalogSkuMaintenance::closeScreen);
    refresh();
}

// Escape arrives here. The base reject() is not called, so whether the screen closes is left to
// the model.
void CatalogSkusView::reject() {
    command([this] { m_model.closeScreen(); });
}

void CatalogSkusView::leaveFilter() {
    if (m_refreshing) {
        return;
    }
    // The lambda holds its own copy of the text, so a later change to the box cannot alter what
    // the model receives.
    const std::string typed = stdText(m_filter->text());
    if (typed != m_model.filterText()) {
        command([this, typed] { m_model.setFilter(typed); });
    }
}

// Reads the cell by position when the command runs. Row and column come from an item that sits in
// the grid, so they are not negative and the casts to size_t hold.
void CatalogSkusView::cellEdited(int row, int column) {
    command([&] {
        if (QTableWidgetItem* item = m_grid->item(row, column)) {
            // A refused entry shows the cell as it was again (refresh).
            (void)m_model.setCell(static_cast<size_t>(row), static_cast<size_t>(column),
                                  stdText(item->text()));
        }
    });
}

// Two guards work here: the blocker silences the grid's own signals, and the flag covers the
// filter box, which the blocker does not. An early return added before the last line would leave
// the flag set and the screen deaf to edits.
void CatalogSkusView::refresh() {
    m_refreshing = true;
    const QSignalBlocker block(m_grid);
    m_title->setText(qtText(m_model.catalogTitle()));
    // Written just when it differs, because setText moves the cursor to the end and drops the
    // selection.
    if (stdText(m_filter->text()) != m_model.filterText()) {
        m_filter->setText(qtText(m_model.filterText()));
    }
    platform::fillGrid(
        *m_grid, static_cast<int>(m_model.rowCount()), kCatalogSkuColumns,
        [this](size_t row, size_t column) { return m_model.cellText(row, column); },
        m_model.current());
    m_delete->setEnabled(m_model.deleteEnabled());
    m_refreshing = false;
}

}  // namespace quorvane::marketing
