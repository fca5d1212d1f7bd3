/*
 * Shows an order's lines in a grid and passes scans, audit flips and back orders to the OosItems
 * model. Whether auditing is on is read once in the constructor, which builds the same widgets
 * either way and then hides the audit controls if it is off. Scans, row flips and buttons run as
 * commands on the model, and refresh() copies its rows, current row and exclude setting back to
 * the screen. Signals are blocked during that copy so that showing a value does not count as user
 * input.
 */
#include "release/ui/oos_items_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::release {

using platform::GridColumn;
using platform::qtText;

namespace {

// Columns 2 and 3, the two quantities, are marked as numbers, and no cell takes typing. The order
// must match cellText() and the headings given to the grid.
constexpr GridColumn kColumns[] = {{false, false}, {false, false}, {false, true},
                                   {false, true},  {false, false}, {false, false}};

// Quantities are converted to text, 3 becoming "3"; the other fields are text already. The sixth
// column, the audit flag, is served by default.
std::string cellText(const OosItemRow& row, size_t column) {
    switch (column) {
        case 0:
            return row.item;
        case 1:
            return row.sku;
        case 2:
            return std::to_string(row.quanto);
        case 3:
            return std::to_string(row.audit_qty);
        case 4:
            return row.desc;
        default:
            return row.audit_ok;
    }
}

}  // namespace

OosItemsView::OosItemsView(OosItems& model, QWidget* parent)
    : FormView(model, parent), m_items(model) {
    const bool auditing = model.auditing();
    setWindowTitle(qtText(model.title()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(OosItems::kHeading), "lblHeading"));

    auto* skuRow = new QHBoxLayout;
    auto* skuLabel = new QLabel(QStringLiteral("Master SKU"), this);
    skuLabel->setObjectName("lblMasterSku");
    m_masterSku = new QLineEdit(this);
    m_masterSku->setObjectName("txtMasterSku");
    m_masterSku->setMaxLength(static_cast<int>(OosItems::kScanWidth));
    m_masterSku->setStatusTip(QStringLiteral("Enter Master SKU for Auditing"));
    m_masterSku->setToolTip(QStringLiteral("Enter Master SKU for Auditing"));
    skuLabel->setBuddy(m_masterSku);
    auto* skuPrompt = new QLabel(QStringLiteral("Enter Master SKU for Auditing"), this);
    skuPrompt->setObjectName("lblMasterSkuPrompt");
    skuRow->addWidget(skuLabel);
    skuRow->addWidget(m_masterSku);
    skuRow->addWidget(skuPrompt);
    skuRow->addStretch();
    layout->addLayout(skuRow);

    // Without auditing the two audit headings are blank, but their columns remain. The grid thus
    // has six columns in both modes, and the indexes in kColumns and cellText() hold for both.
    m_grid = platform::gridWidget(
        this, "grdItems",
        {QStringLiteral("Item"), QStringLiteral("SKU"), QStringLiteral("Qty"),
         auditing ? QStringLiteral("Audit Qty") : QString(), QStringLiteral("Description"),
         auditing ? QStringLiteral("Audit OK") : QString()});
    layout->addWidget(m_grid);

    m_excludeNonMerch = new QCheckBox(QStringLiteral("Exclude Non-Merchandise?"), this);
    m_excludeNonMerch->setObjectName("chkExcludeNonMerch");
    layout->addWidget(m_excludeNonMerch);

    QPushButton* backOrder = platform::button(this, "cmdBackOrder",
                                              QStringLiteral("Set item as warehouse back ordered?"),
                                              QStringLiteral("Back order the highlighted item"));
    QPushButton* allNo = platform::button(this, "cmdAllNo", QStringLiteral("All No"),
                                          QStringLiteral("Set all audit flags to NO"));
    QPushButton* allYes = platform::button(this, "cmdAllYes", QStringLiteral("All Yes"),
                                           QStringLiteral("Set all audit flags to YES"));
    QPushButton* auditExit =
        platform::button(this, "cmdAuditExit", QStringLiteral("Audit and Exit"),
                         QStringLiteral("Click here after completing audit process"));
    QPushButton* cancel = platform::button(this, "cmdCancelAudit", QStringLiteral("Cancel Audit"));
    platform::addButtonRow(*layout, {backOrder, allNo, allYes, auditExit, cancel});
    m_status = platform::addStatusBar(*layout, this);
    m_status->showMessage(qtText(OosItems::kStatusText));

    // The list type is spelled out because the pointers are of different widget classes and no
    // common type could be deduced. The grid, the back-order button and the cancel button are left
    // out, so they stay visible in both modes.
    for (QWidget* audit : std::initializer_list<QWidget*>{
             skuLabel, m_masterSku, skuPrompt, m_excludeNonMerch, allNo, allYes, auditExit}) {
        audit->setVisible(auditing);
    }
    // The audit controls can stay in the chain when hidden, since Qt skips hidden widgets on Tab.
    platform::chainTabOrder(
        {m_masterSku, m_grid, m_excludeNonMerch, backOrder, allNo, allYes, auditExit, cancel});

    connect(m_grid, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { m_items.setCurrent(row); });
    connect(m_grid, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int) { command([this, row] { m_items.toggle(row); }); });
    connect(m_excludeNonMerch, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_items.setExcludeNonMerchandise(on); }); });
    // The text is copied before the field is cleared. Whatever scan() makes of it, the field ends
    // up empty and focused, so the next scan does not add to the last one and needs no mouse
    // click, even if a message took the focus.
    connect(m_masterSku, &QLineEdit::returnPressed, this, [this] {
        const std::string typed = platform::stdText(m_masterSku->text());
        command([this, typed] { m_items.scan(typed); });
        m_masterSku->clear();
        m_masterSku->setFocus();
    });
    connectCommand(backOrder, m_items, &OosItems::backOrder);
    connectCommand(allNo, m_items, &OosItems::allNo);
    connectCommand(allYes, m_items, &OosItems::allYes);
    connectCommand(auditExit, m_items, &OosItems::auditAndExit);
    connectCommand(cancel, m_items, &OosItems::cancelAudit);
    refresh();
    if (auditing) {
        m_masterSku->setFocus();
    } else {
        m_grid->setFocus();
    }
}

void OosItemsView::refresh() {
    const std::vector<OosItemRow>& rows = m_items.rows();
    {
        // Keeps the fill from reporting row changes to setCurrent() while the rows are being
        // replaced.
        const QSignalBlocker block(m_grid);
        platform::fillGrid(
            *m_grid, static_cast<int>(rows.size()), kColumns,
            [&rows](size_t row, size_t column) { return cellText(rows[row], column); },
            m_items.current());
    }
    // Without this block, setChecked() would emit toggled when the value differs and start
    // setExcludeNonMerchandise() as a new command from inside a refresh.
    const QSignalBlocker block(m_excludeNonMerch);
    m_excludeNonMerch->setChecked(m_items.excludeNonMerchandise());
}

// Enter flips the current row only while the grid has the focus. The focus test matters because
// Enter also ends an entry in the master SKU field, and that must not flip a row as well. at is -1
// if the grid has no current row.
void OosItemsView::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        focusWidget() == m_grid) {
        const int at = m_grid->currentRow();
        command([this, at] { m_items.toggle(at); });
        return;
    }
    FormView::keyPressEvent(event);
}

}  // namespace quorvane::release
