/*
 * Builds the two screens for receiving goods: a list of open purchase orders, which can be
 * filtered by item and quantity, and the screen where quantities received are entered line by
 * line. On the second screen the user works in a strip of boxes above the grid, and the grid shows
 * the result. Input goes to the model through command; refresh copies the model back, and
 * placeFocus then moves to the field the model names next. That order matters, because refresh
 * enables or disables boxes that placeFocus may have to enter. Boxes filled by refresh need their
 * signals blocked wherever a change made by code would look like input.
 */
#include "purchasing/ui/receive_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/ui/date_boxes.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::purchasing {

using platform::qtText;
using platform::stdText;

namespace {

// A read-only box can still take the focus by Tab or click. NoFocus keeps the address blocks out
// of the way of keyboard entry.
QPlainTextEdit* addressBox(QWidget* parent, const char* name) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    box->setMaximumHeight(90);
    return box;
}

/// The address blocks keep their lines apart by carriage returns.
QString blockText(const std::string& block) {
    QString text = qtText(block);
    // A block such as "Name\rStreet" becomes two lines separated by a line feed, the same form in
    // which toPlainText returns text.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// Writes the text only if it differs, because setPlainText resets the cursor and scroll position.
// The comparison uses the converted text; the raw block with its carriage returns would never
// match what the box returns.
void showBlock(QPlainTextEdit& box, const std::string& block) {
    const QString text = blockText(block);
    if (box.toPlainText() != text) {
        box.setPlainText(text);
    }
}

// Reads a whole number, ignoring blanks around it: " 12 " gives 12. Empty text, text that isn't a
// number and values too large for the type give 0.
int64_t typedNumber(const QLineEdit& box) {
    bool ok = false;
    const long long value = box.text().trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

}  // namespace

// --- the selection screen -----------------------------------------------------------------

SelectPurchaseOrderView::SelectPurchaseOrderView(SelectPurchaseOrder& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSelectPoCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kOpenPoTitle)));
    auto* heading = new QLabel(qtText(kOpenPoHeading), this);
    heading->setObjectName(QStringLiteral("lblColumns"));
    // The heading is one string laid out by character position, so it needs a fixed-width font to
    // stand over the columns of the list.
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(heading);
    m_list = platform::fixedList(this, "lstOpenPOs", 80);
    m_list->setStatusTip(qtText(kOpenPoTip));
    m_list->setToolTip(qtText(kOpenPoTip));
    layout->addWidget(m_list);

    auto* filterBox = new QGroupBox(QStringLiteral("Filter by Item"), this);
    auto* filter = new QHBoxLayout(filterBox);
    m_filter = new QCheckBox(QStringLiteral("Purchase orders containing item(s)"), filterBox);
    m_filter->setObjectName(QStringLiteral("chkItemFilter"));
    m_itemLabel = new QLabel(QStringLiteral("Item"), filterBox);
    m_item = new QLineEdit(filterBox);
    m_item->setObjectName(QStringLiteral("txtItem"));
    m_item->setMaxLength(18);
    m_qtyLabel = new QLabel(QStringLiteral("Qty"), filterBox);
    m_qty = new QLineEdit(filterBox);
    m_qty->setObjectName(QStringLiteral("txtQty"));
    m_qty->setMaxLength(5);
    // Besides limiting the range, the validator decides when input counts as finished. Qt doesn't
    // raise editingFinished while the text is unacceptable, so an emptied box leaves the model's
    // quantity as it was; for zero the user types 0.
    m_qty->setValidator(new QIntValidator(0, 99999, m_qty));
    filter->addWidget(m_filter);
    filter->addWidget(m_itemLabel);
    filter->addWidget(m_item);
    filter->addWidget(m_qtyLabel);
    filter->addWidget(m_qty);
    layout->addWidget(filterBox);

    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    platform::addButtonRow(*layout, {exit});
    platform::addStatusBar(*layout, this);
    // The item and quantity boxes are part of the chain even though the filter can hide them,
    // since Qt passes over hidden widgets when tabbing.
    platform::chainTabOrder({m_list, m_filter, m_item, m_qty, exit});

    // toggled also fires when code changes the box, which is why refresh blocks its signals before
    // setting it.
    connect(m_filter, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setItemFilter(on); }); });
    // Turns the item into capitals while it is typed, so "ab1" shows as "AB1". textEdited comes
    // from the user's editing and not from setText, so the handler doesn't trigger itself; the
    // blocker also holds back textChanged.
    connect(m_item, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QSignalBlocker block(m_item);
        m_item->setText(text.toUpper());
    });
    connect(m_item, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.setItem(stdText(m_item->text())); }); });
    connect(m_qty, &QLineEdit::editingFinished, this,
            [this] { command([this] { (void)m_model.setQty(typedNumber(*m_qty)); }); });
    // Activation already includes the Enter key, so the list needs no shortcut of its own. The row
    // is taken from the item first, so the pointer isn't used inside the command.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_list->row(item);
        command([this, row] {
            // The list is out of sight while choose runs and comes back as soon as it returns. The
            // focus is set after show, so that the next order can be picked from the keyboard.
            hide();
            m_model.choose(static_cast<size_t>(row));
            show();
            m_list->setFocus();
        });
    });
    connectCommand(exit, m_model, &SelectPurchaseOrder::exit);
    refresh();
}

void SelectPurchaseOrderView::refresh() {
    std::vector<std::string> lines;
    for (const OpenPoLine& line : m_model.lines()) {
        lines.push_back(line.text);
    }
    // An empty list gets -1, no current row, whatever index the model reports.
    platform::fillList(*m_list, lines,
                       m_model.lines().empty() ? -1 : static_cast<int>(m_model.current()));
    {
        // Without the blocker, a changed tick mark would raise toggled and call setItemFilter from
        // inside refresh. The extra braces end the blocking right after the box is set.
        const QSignalBlocker block(m_filter);
        m_filter->setChecked(m_model.itemFilter());
    }
    // Labels and boxes of the filter appear and vanish together with the tick mark. Their values
    // are written below even while hidden, so they are up to date when shown. The list type is
    // spelled out because labels and line edits have different pointer types.
    for (QWidget* widget :
         std::initializer_list<QWidget*>{m_itemLabel, m_item, m_qtyLabel, m_qty}) {
        widget->setVisible(m_model.itemFilter());
    }
    platform::showText(*m_item, m_model.item());
    platform::showText(*m_qty, std::to_string(m_model.qty()));
}

// --- the receive screen -------------------------------------------------------------------

ReceivePurchaseOrderView::ReceivePurchaseOrderView(ReceivePurchaseOrder& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kReceivePoCaption));
    auto* layout = new QVBoxLayout(this);

    auto* top = new QGridLayout;
    // The order's own data goes into display boxes. What the user enters here is the received
    // date, the invoice, the item code, the quantity and the close mark.
    m_number = platform::displayBox(this, "txtPoNumber");
    m_orderDate = platform::displayBox(this, "txtPoDate");
    m_required = platform::displayBox(this, "txtRequired");
    m_status = platform::displayBox(this, "txtStatus");
    m_receivedDate = core::dateBox(this, "txtReceived");
    m_invoice = new QLineEdit(this);
    m_invoice->setObjectName(QStringLiteral("txtInvoice"));
    m_invoice->setMaxLength(10);
    top->addWidget(new QLabel(QStringLiteral("Purchase Order No:"), this), 0, 0);
    top->addWidget(m_number, 0, 1);
    top->addWidget(new QLabel(QStringLiteral("Order Date:"), this), 1, 0);
    top->addWidget(m_orderDate, 1, 1);
    top->addWidget(new QLabel(QStringLiteral("Required Date:"), this), 2, 0);
    top->addWidget(m_required, 2, 1);
    top->addWidget(new QLabel(QStringLiteral("Status:"), this), 3, 0);
    top->addWidget(m_status, 3, 1);
    top->addWidget(new QLabel(QStringLiteral("Received Date:"), this), 0, 2);
    top->addWidget(m_receivedDate, 0, 3);
    top->addWidget(new QLabel(QStringLiteral("Invoice #:"), this), 1, 2);
    top->addWidget(m_invoice, 1, 3);
    layout->addLayout(top);

    auto* blocks = new QHBoxLayout;
    auto* vendorBox = new QGroupBox(QStringLiteral(" Vendor: "), this);
    auto* vendorLayout = new QVBoxLayout(vendorBox);
    m_vendornum = platform::displayBox(vendorBox, "txtVendorNum");
    m_vendor = addressBox(vendorBox, "edtVendor");
    vendorLayout->addWidget(m_vendornum);
    vendorLayout->addWidget(m_vendor);
    auto* billBox = new QGroupBox(QStringLiteral(" Bill To: "), this);
    auto* billLayout = new QVBoxLayout(billBox);
    m_billTo = addressBox(billBox, "edtBillTo");
    billLayout->addWidget(m_billTo);
    auto* shipBox = new QGroupBox(QStringLiteral(" ShipTo: "), this);
    auto* shipLayout = new QVBoxLayout(shipBox);
    m_shipTo = addressBox(shipBox, "edtShipTo");
    shipLayout->addWidget(m_shipTo);
    blocks->addWidget(vendorBox);
    blocks->addWidget(billBox);
    blocks->addWidget(shipBox);
    layout->addLayout(blocks);

    auto* lines = new QGroupBox(QStringLiteral(" Order Information: "), this);
    auto* linesLayout = new QVBoxLayout(lines);
    auto* strip = new QGridLayout;
    const QStringList headings = {QStringLiteral("SKU/UPC"),    QStringLiteral("Description"),
                                  QStringLiteral("Order\nQty"), QStringLiteral("Open\nQty"),
                                  QStringLiteral("Rcvd\nQty"),  QStringLiteral("Close?\n(Y/N)")};
    // Captions stand in row 0 and the boxes are added to row 1 below, so the caption list and the
    // column numbers of the boxes have to stay in step.
    for (int column = 0; column < headings.size(); ++column) {
        strip->addWidget(new QLabel(headings[column], lines), 0, column);
    }
    m_code = new QLineEdit(lines);
    m_code->setObjectName(QStringLiteral("txtSkuUpc"));
    m_code->setMaxLength(18);
    m_description = platform::displayBox(lines, "txtDescrip");
    m_ordered = platform::displayBox(lines, "txtOrderQty");
    m_open = platform::displayBox(lines, "txtOpenQty");
    m_received = new QLineEdit(lines);
    m_received->setObjectName(QStringLiteral("txtRcvdQty"));
    m_received->setMaxLength(5);
    // Qt doesn't raise returnPressed while the validator finds the text unacceptable. Enter in an
    // emptied box therefore does nothing, and receiving none of a line takes a typed 0.
    m_received->setValidator(new QIntValidator(0, 99999, m_received));
    m_close = new QLineEdit(lines);
    m_close->setObjectName(QStringLiteral("txtClose"));
    // Holds a single character, matching the Y/N in the caption.
    m_close->setMaxLength(1);
    strip->addWidget(m_code, 1, 0);
    strip->addWidget(m_description, 1, 1);
    strip->addWidget(m_ordered, 1, 2);
    strip->addWidget(m_open, 1, 3);
    strip->addWidget(m_received, 1, 4);
    strip->addWidget(m_close, 1, 5);
    linesLayout->addLayout(strip);
    m_grid = platform::gridWidget(
        lines, "grdItems",
        {QStringLiteral("Item"), QStringLiteral("Description"), QStringLiteral("Ordered"),
         QStringLiteral("Open"), QStringLiteral("Receiving"), QStringLiteral("Close")});
    m_grid->setMinimumHeight(160);
    linesLayout->addWidget(m_grid);
    layout->addWidget(lines);

    auto* totals = new QHBoxLayout;
    m_totalOrdered = platform::displayBox(this, "txtTotalOrdered");
    m_totalReceived = platform::displayBox(this, "txtTotalReceived");
    totals->addWidget(new QLabel(QStringLiteral("Total Ordered:"), this));
    totals->addWidget(m_totalOrdered);
    totals->addWidget(new QLabel(QStringLiteral("Total Received:"), this));
    totals->addWidget(m_totalReceived);
    layout->addLayout(totals);

    QPushButton* inFull =
        platform::button(this, "cmdReceiveInFull", QStringLiteral("Receive In Full"));
    QPushButton* closeAll =
        platform::button(this, "cmdCloseAllOpen", QStringLiteral("Close All Open Qty"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               std::string_view("Cancel"));
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             std::string_view("Save"));
    platform::addButtonRow(*layout, {inFull, closeAll, cancel, save});
    platform::addStatusBar(*layout, this);
    // Tab follows the order of work: receipt data, the strip for one line, the grid, then the
    // buttons. Display boxes are left out of the chain.
    platform::chainTabOrder({m_receivedDate, m_invoice, m_code, m_received, m_close, m_grid, inFull,
                             closeAll, cancel, save});

    connect(m_receivedDate, &QLineEdit::editingFinished, this, [this] {
        command([this] {
            // Text that doesn't parse as a date is passed on as a default Date, so the model hears
            // about the failed entry and doesn't go on with the previous date unnoticed.
            m_model.setReceiptDate(platform::Date::parseMdy(stdText(m_receivedDate->text()))
                                       .value_or(platform::Date()));
        });
    });
    // Same handling as the item filter: capitals appear during typing, and the model gets the text
    // when editing ends.
    connect(m_invoice, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QSignalBlocker block(m_invoice);
        m_invoice->setText(text.toUpper());
    });
    connect(m_invoice, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.setInvoice(stdText(m_invoice->text())); }); });
    connect(m_code, &QLineEdit::textEdited, this, [this](const QString& text) {
        const QSignalBlocker block(m_code);
        m_code->setText(text.toUpper());
    });
    // The code is entered with Enter alone. returnPressed is used and not editingFinished, so
    // leaving the box by Tab or mouse doesn't look up a line.
    connect(m_code, &QLineEdit::returnPressed, this, [this] {
        command([this] { m_model.enterCode(stdText(m_code->text())); });
        placeFocus();
    });
    // The return value of setReceived is dropped, because the next field is taken from the model's
    // focus whether or not the quantity was accepted.
    connect(m_received, &QLineEdit::returnPressed, this, [this] {
        command([this] { (void)m_model.setReceived(typedNumber(*m_received)); });
        placeFocus();
    });
    connect(m_close, &QLineEdit::returnPressed, this, [this] {
        command([this] { m_model.setCloseFlag(stdText(m_close->text())); });
        placeFocus();
    });
    // A click selects by row, whichever column is hit. The focus then goes where the model says,
    // which need not be the grid that was clicked.
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) {
        command([this, row] { m_model.clickRow(static_cast<size_t>(row)); });
        placeFocus();
    });
    connectCommand(inFull, m_model, &ReceivePurchaseOrder::receiveInFull);
    connectCommand(closeAll, m_model, &ReceivePurchaseOrder::closeAllOpen);
    connectCommand(cancel, m_model, &ReceivePurchaseOrder::cancel);
    connectCommand(save, m_model, &ReceivePurchaseOrder::save);
    refresh();
    // Must follow refresh: the quantity and close boxes are enabled there, and Qt gives no focus
    // to a disabled widget.
    placeFocus();
}

// Carries out the model's choice of the next field. The handlers call it after command has
// returned, when the model has dealt with the entry.
void ReceivePurchaseOrderView::placeFocus() {
    switch (m_model.focus()) {
        case ReceiveFocus::ReceivedDate:
            m_receivedDate->setFocus();
            break;
        case ReceiveFocus::Code:
            m_code->setFocus();
            break;
        case ReceiveFocus::Quantity:
            m_received->setFocus();
            // Selects the old quantity so that typing replaces it: with 12 shown, typing 5 gives 5
            // and not 125.
            m_received->selectAll();
            break;
        case ReceiveFocus::Close:
            m_close->setFocus();
            m_close->selectAll();
            break;
        case ReceiveFocus::Grid:
            m_grid->setFocus();
            break;
    }
}

void ReceivePurchaseOrderView::refresh() {
    // Without an order there is no receipt to read, so the boxes keep what they had, which is
    // blank on a new screen.
    if (!m_model.found()) {
        return;
    }
    const Receipt& receipt = m_model.receipt();
    const ReceiptOrder& order = receipt.order();
    platform::showText(*m_number, std::to_string(order.po_number));
    platform::showText(*m_orderDate, order.po_date.toMdy());
    platform::showText(*m_required, order.required.toMdy());
    platform::showText(*m_status, m_model.statusText());
    platform::showText(*m_vendornum,
                       std::to_string(m_model.vendornum()) + "  " + m_model.company());
    showBlock(*m_vendor, m_model.vendorBlock());
    showBlock(*m_billTo, m_model.billToBlock());
    showBlock(*m_shipTo, m_model.shipToBlock());
    platform::showText(*m_totalOrdered, receipt.orderTotal().toString(2));
    platform::showText(*m_totalReceived, receipt.receivedTotal().toString(2));
    // Leaves the date alone while the user is in the box, so a refresh can't overwrite a
    // half-typed date. The model's form of the date appears at the first refresh after the focus
    // has moved on.
    if (!m_receivedDate->hasFocus()) {
        platform::showText(*m_receivedDate, receipt.receiptDate.toMdy());
    }
    platform::showText(*m_invoice, receipt.invoicenum);
    platform::showText(*m_code, m_model.code());

    const std::vector<ReceiptRow>& rows = m_model.rows();
    // Tests the index before using it, so an empty list or an index past the end is never read. A
    // blank row counts as no row at all.
    const bool onRow = m_model.current() < rows.size() && !rows[m_model.current()].blank();
    // An empty row to stand in when there is no current line. It is a named local because row
    // refers to it for the rest of the function.
    const ReceiptRow none;
    const ReceiptRow& row = onRow ? rows[m_model.current()] : none;
    platform::showText(*m_description, row.descrip);
    platform::showText(*m_ordered, onRow ? std::to_string(row.qtyord) : std::string());
    platform::showText(*m_open, onRow ? std::to_string(row.openqty) : std::string());
    platform::showText(*m_received, onRow ? std::to_string(row.currcv) : std::string());
    platform::showText(*m_close, onRow ? row.close : std::string());
    // Both boxes follow the current line's state, so quantity and close mark can't be typed when
    // the model doesn't allow changes to it.
    m_received->setEnabled(m_model.rowEditable());
    m_close->setEnabled(m_model.rowEditable());

    struct Column {
        bool editable = false;
        bool number = false;
    };
    // The flags are editable and number, in that order. Columns 2 to 4 (ordered, open, receiving)
    // are numbers, and no column is editable because entry happens in the strip above the grid.
    const std::vector<Column> columns = {{}, {}, {false, true}, {false, true}, {false, true}, {}};
    // Stays in force to the end of refresh, so it covers both the filling and the font changes,
    // which would otherwise raise itemChanged.
    const QSignalBlocker block(m_grid);
    platform::fillGrid(
        *m_grid, static_cast<int>(rows.size()), columns,
        [&rows](size_t r, size_t c) -> std::string {
            const ReceiptRow& shown = rows[r];
            // Blank rows give empty text in all six columns; without this test the number columns
            // would show figures for a line that isn't there.
            if (shown.blank()) {
                return {};
            }
            switch (c) {
                case 0:
                    return shown.item;
                case 1:
                    return shown.descrip;
                case 2:
                    return std::to_string(shown.qtyord);
                case 3:
                    return std::to_string(shown.openqty);
                case 4:
                    return std::to_string(shown.currcv);
                default:
                    return shown.close;
            }
        },
        onRow ? static_cast<int>(m_model.current()) : -1);
    // Runs after the grid is filled, as it changes the font of items that must already exist. Bold
    // is set both on and off, so a row that is no longer selected goes back to normal.
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < m_grid->columnCount(); ++c) {
            // A cell may have no item, in which case Qt returns null and there is no font to
            // change.
            if (QTableWidgetItem* item = m_grid->item(r, c)) {
                QFont font = item->font();
                font.setBold(rows[static_cast<size_t>(r)].selected);
                item->setFont(font);
            }
        }
    }
}

// Pairs both receiving models with their views. Opening either model through these screens depends
// on its pair being registered here.
void registerReceivingViews(platform::QtScreens& screens) {
    screens.addView<SelectPurchaseOrder, SelectPurchaseOrderView>();
    screens.addView<ReceivePurchaseOrder, ReceivePurchaseOrderView>();
}

}  // namespace quorvane::purchasing
