/*
 * Shows one order line for entry above a grid of the order's lines and passes what the operator
 * does to the line entry model. Key presses and focus changes reach eventFilter, and clicks reach
 * the lambdas connected in the constructor. Both lead to run, which executes the model command,
 * copies the model back into the widgets, places the focus and reports the change. The refresh
 * overwrites the fields, so typed text must be read before run is called. m_placing marks focus
 * moves made by the code, which eventFilter must not take for the operator's.
 */
#include "order_entry/ui/order_lines_view.h"

#include <utility>

#include <QCheckBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::order_entry {

using platform::qtText;
using platform::stdText;

namespace {

// The object name is more than a label: the order screen looks these widgets up by it, so renaming
// one here breaks that lookup.
QLineEdit* lineEdit(QWidget* parent, const char* name, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedWidth(width);
    return edit;
}

// Read-only and without focus, so that neither Tab nor a click puts the cursor into a value the
// model supplies.
QLineEdit* display(QWidget* parent, const char* name, int width) {
    QLineEdit* edit = lineEdit(parent, name, width);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

QLabel* label(QWidget* parent, const char* name, const char* text) {
    auto* shown = new QLabel(qtText(text), parent);
    shown->setObjectName(name);
    return shown;
}

// Takes red from the high byte, so 0xFF8000 gives 255, 128, 0. The order screen view's colour
// numbers carry red in the low byte, so the two conversions are not interchangeable.
QColor rgb(uint32_t colour) {
    return QColor(static_cast<int>((colour >> 16) & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>(colour & 0xFF));
}

// The header captions in the constructor and the cell array in fillGrid list the columns in the
// same order, and both must have this many entries.
constexpr int kGridColumns = 10;

// The dark line list: green lines on black, the current one on blue.
const QColor kDarkListText(0, 255, 0);
const QColor kDarkListBack(0, 0, 0);
const QColor kDarkListCurrent(0, 0, 255);

}  // namespace

// Builds the widgets first, then the field map, then the filters and connections, and refreshes
// last, when everything refresh touches exists. The options still have their defaults at that
// point.
OrderLinesView::OrderLinesView(OrderLineEntry& model, QWidget* parent)
    : QWidget(parent), m_model(model) {
    setObjectName("OrderLinesView");
    auto* fields = new QGridLayout;
    fields->addWidget(label(this, "lblItem", "Item"), 0, 0);
    fields->addWidget(label(this, "lblDescript13", "Description"), 0, 2);
    fields->addWidget(label(this, "lblQty14", "Qty"), 0, 3);
    fields->addWidget(label(this, "lblPrice15", "Price"), 0, 4);
    fields->addWidget(label(this, "lbl_f7_43", "<F7>"), 0, 6);
    fields->addWidget(label(this, "lblGift_wra37", " Gift\nWrap?"), 0, 7);
    m_boLabel = label(this, "lblB_o_39", "B/O");
    fields->addWidget(m_boLabel, 0, 8);
    m_scHoldLabel = label(this, "lblSCH_o_39", "SC hold");
    fields->addWidget(m_scHoldLabel, 0, 9);
    fields->addWidget(label(this, "lblItem_tot16", "Item Total"), 0, 10);
    fields->addWidget(label(this, "lblTaxable30", "Taxable"), 0, 11);

    m_item = lineEdit(this, "txtItem46", 140);
    m_item->setToolTip(qtText(kItemFieldTip));
    m_item->setMaxLength(18);
    m_lookup = new QPushButton(QStringLiteral("..."), this);
    m_lookup->setObjectName("cmgItembtn62");
    // A click does not take the focus, so the cursor stays in its line field until the model's
    // command moves it.
    m_lookup->setFocusPolicy(Qt::NoFocus);
    m_lookup->setFixedWidth(28);
    m_desc = display(this, "txtItemtemp69", 220);
    m_quantity = lineEdit(this, "txtQuanto47", 50);
    // Accepts up to four digits with an optional minus: -12 passes and 12345 does not. Empty text
    // passes too, so a blank quantity reaches leaveField.
    m_quantity->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?\\d{0,4}")), this));
    m_price = lineEdit(this, "txtIt_unlist48", 70);
    // -1234.56 fits; a fifth digit before the point or a third after it is refused as it is typed.
    m_price->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?\\d{0,4}(\\.\\d{0,2})?")), this));
    m_discount = lineEdit(this, "txtDiscount49", 60);
    m_discount->setStatusTip(qtText(kDiscountStatusText));
    // No sign here, unlike the price: 100 and 12.5 pass, -5 does not.
    m_discount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}(\\.\\d{0,2})?")), this));
    m_discountType = display(this, "txtIif_item113", 60);
    m_giftwrap = lineEdit(this, "txtGiftwrap50", 30);
    m_giftwrap->setMaxLength(1);
    m_giftwrap->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z]?")), this));
    m_backOrder = new QCheckBox(this);
    m_backOrder->setObjectName("chkBackorderd96");
    m_backOrder->setFocusPolicy(Qt::NoFocus);
    m_total = display(this, "txtItemtemp70", 80);
    m_taxable = new QCheckBox(this);
    m_taxable->setObjectName("txtItemtemp79");
    m_taxable->setEnabled(false);
    m_taxable->setFocusPolicy(Qt::NoFocus);

    fields->addWidget(m_item, 1, 0);
    fields->addWidget(m_lookup, 1, 1);
    fields->addWidget(m_desc, 1, 2);
    fields->addWidget(m_quantity, 1, 3);
    fields->addWidget(m_price, 1, 4);
    fields->addWidget(m_discount, 1, 5);
    fields->addWidget(m_discountType, 1, 6);
    fields->addWidget(m_giftwrap, 1, 7);
    fields->addWidget(m_backOrder, 1, 8);
    fields->addWidget(m_total, 1, 10);
    fields->addWidget(m_taxable, 1, 11);

    m_add = new QPushButton(QStringLiteral("&Add"), this);
    m_add->setObjectName("cmdAddLineItem");
    m_add->setAutoDefault(false);
    m_deleteGroup = new QWidget(this);
    m_deleteGroup->setObjectName("cmgDeleteitembutton64");
    auto* deleteRow = new QHBoxLayout(m_deleteGroup);
    deleteRow->setContentsMargins(0, 0, 0, 0);
    deleteRow->addWidget(label(m_deleteGroup, "Label1", "Delete"));
    m_typo = new QPushButton(QStringLiteral("Typo"), m_deleteGroup);
    m_typo->setObjectName("Command1");
    m_typo->setFocusPolicy(Qt::NoFocus);
    m_customerRequest = new QPushButton(QStringLiteral("Customer Request"), m_deleteGroup);
    m_customerRequest->setObjectName("Command2");
    m_customerRequest->setFocusPolicy(Qt::NoFocus);
    deleteRow->addWidget(m_typo);
    deleteRow->addWidget(m_customerRequest);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_add);
    buttons->addWidget(m_deleteGroup);
    buttons->addStretch();

    m_grid = new QTableWidget(0, kGridColumns, this);
    m_grid->setObjectName("grdItemlist");
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_grid->verticalHeader()->hide();
    m_grid->setHorizontalHeaderLabels(
        {"Item", "Description", "Qty", "Price", "Disc.", "GW", "BO", "Total", "Tax", "St"});
    m_grid->setFocusPolicy(Qt::ClickFocus);
    // A right click opens the item notes of the current line.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);

    // Add and the look-up button are left out because they hold no text. fieldWidget returns null
    // for them, fieldOf matches Add by itself, and placeFocus handles both.
    m_fields = {{LineField::Item, m_item},
                {LineField::Quantity, m_quantity},
                {LineField::Price, m_price},
                {LineField::Discount, m_discount},
                {LineField::GiftWrap, m_giftwrap}};
    for (const auto& [field, edit] : m_fields) {
        (void)field;
        edit->installEventFilter(this);
    }
    m_add->installEventFilter(this);
    // The grid is filtered for the function keys. fieldOf has no field for it, so its Tab and
    // Enter keep Qt's behaviour.
    m_grid->installEventFilter(this);

    // textEdited fires for typing but not for setText, so the rewrite does not call itself.
    // setText moves the cursor to the end; putting it back lets the operator correct a character
    // in the middle.
    connect(m_item, &QLineEdit::textEdited, this, [this](const QString& text) {
        const int cursor = m_item->cursorPosition();
        m_item->setText(text.toUpper());
        m_item->setCursorPosition(cursor);
    });
    connect(m_giftwrap, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_giftwrap->setText(text.toUpper()); });
    connect(m_lookup, &QPushButton::clicked, this,
            [this] { run([this] { m_model.lookupitem(); }); });
    connect(m_add, &QPushButton::clicked, this, [this] { run([this] { m_model.addButton(); }); });
    connect(m_typo, &QPushButton::clicked, this, [this] { run([this] { (void)m_model.typo(); }); });
    connect(m_customerRequest, &QPushButton::clicked, this,
            [this] { run([this] { (void)m_model.customerRequest(); }); });
    connect(m_backOrder, &QCheckBox::clicked, this,
            [this](bool checked) { run([this, checked] { m_model.backOrderClicked(checked); }); });
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) {
        // fillGrid stores the line's record number in its cells, so column 0 identifies the line
        // whichever column was clicked.
        QTableWidgetItem* cell = m_grid->item(row, 0);
        if (cell == nullptr) {
            return;
        }
        const int64_t recno = cell->data(Qt::UserRole).toLongLong();
        run([this, recno] { m_model.selectlineitem(recno); });
    });
    connect(m_grid, &QTableWidget::customContextMenuRequested, this, [this](const QPoint&) {
        if (m_options.gridNotes) {
            run([this] { m_model.itemNotes(); });
        }
    });
    refresh();
}

void OrderLinesView::setOptions(LinesViewOptions options) {
    m_options = std::move(options);
    // The palette colours the empty part of the grid and the selection, while fillGrid colours the
    // cells from the same flag, so a change of colours has to be made in both places.
    if (m_options.darkList) {
        QPalette palette = m_grid->palette();
        palette.setColor(QPalette::Base, kDarkListBack);
        palette.setColor(QPalette::Window, kDarkListBack);
        palette.setColor(QPalette::Text, kDarkListText);
        palette.setColor(QPalette::Highlight, kDarkListCurrent);
        palette.setColor(QPalette::HighlightedText, kDarkListText);
        m_grid->setPalette(palette);
    }
    refresh();
}

// Null means that the field has no line edit, as with AddButton and LookupButton, so callers must
// test for it.
QLineEdit* OrderLinesView::fieldWidget(LineField field) const {
    const auto found = m_fields.find(field);
    return found == m_fields.end() ? nullptr : found->second;
}

// The map runs from field to widget, so this direction is a search by address. A widget that is
// neither a line field nor Add gives nullopt.
std::optional<LineField> OrderLinesView::fieldOf(const QObject* widget) const {
    for (const auto& [field, edit] : m_fields) {
        if (edit == widget) {
            return field;
        }
    }
    if (widget == m_add) {
        return LineField::AddButton;
    }
    return std::nullopt;
}

// The order matters: refresh opens and closes fields, and placeFocus skips a disabled target, so
// the focus is placed after it. The callback comes last, when the widgets already agree with the
// model.
void OrderLinesView::run(const std::function<void()>& command) {
    command();
    refresh();
    placeFocus();
    if (m_changed) {
        m_changed();
    }
}

// Add has no line edit, so it is left with empty text. The result of leaveField is not needed,
// because run places the cursor from the model afterwards.
void OrderLinesView::leave(LineField field, int key) {
    QLineEdit* edit = fieldWidget(field);
    const std::string text = edit == nullptr ? std::string() : stdText(edit->text());
    run([&] { (void)m_model.leaveField(field, text, key); });
}

void OrderLinesView::refresh() {
    for (const auto& [field, edit] : m_fields) {
        const QString shown = qtText(m_model.fieldText(field));
        // setText moves the cursor to the end and drops the selection, so a field whose text has
        // not changed is left alone.
        if (edit->text() != shown) {
            edit->setText(shown);
        }
    }
    // These are the model's own settings; applyOpenings runs further down so that the options'
    // hooks can override them.
    const bool enabled = m_model.itemFieldEnabled();
    m_item->setEnabled(enabled);
    m_lookup->setEnabled(enabled);
    QPalette palette = m_price->palette();
    const FieldColours colours = m_model.priceColours();
    palette.setColor(QPalette::Base, rgb(colours.background));
    palette.setColor(QPalette::Text, rgb(colours.foreground));
    m_price->setPalette(palette);
    m_discountType->setText(qtText(m_model.discountCaption()));
    m_backOrder->setChecked(m_model.backOrdered());
    m_backOrder->setEnabled(m_model.backOrderBoxEnabled());
    m_boLabel->setVisible(m_model.boLabelVisible());
    m_scHoldLabel->setVisible(m_model.scHoldLabelVisible());
    m_typo->setEnabled(m_model.deleteButtonsEnabled());
    m_customerRequest->setEnabled(m_model.deleteButtonsEnabled());
    // The Refund(s) tab has one button, captioned "Delete".
    const bool oneRemoval = m_model.tab() == 'R' && !m_options.bothRemovalButtons;
    // With one removal button, m_typo is retitled and still runs typo(), while the customer
    // request button is hidden.
    m_typo->setText(oneRemoval ? QStringLiteral("Delete") : QStringLiteral("Typo"));
    m_customerRequest->setVisible(!oneRemoval);
    applyOpenings();
    fillGrid();
    // The displays beside the fields are read from the model's rows even when the rows hook
    // supplies others for the grid. With a current record number of 0 they are blanked.
    const int64_t current = m_model.currentRecno();
    for (const LineGridRow& row : m_model.gridRows()) {
        if (row.recno == current) {
            m_desc->setText(qtText(row.desc));
            m_total->setText(qtText(row.total));
            m_taxable->setChecked(row.taxable);
        }
    }
    if (current == 0) {
        m_desc->clear();
        m_total->clear();
        m_taxable->setChecked(false);
    }
}

void OrderLinesView::applyOpenings() {
    // A field closed while it holds the keyboard focus sends the focus on; that is not an
    // entry into the next field.
    const bool placing = std::exchange(m_placing, true);
    // An empty std::function tests false, so a hook that is not set leaves what refresh took from
    // the model. A fieldOpen hook also replaces the model's answer for the item field.
    if (m_options.fieldOpen) {
        for (const auto& [field, edit] : m_fields) {
            edit->setEnabled(m_options.fieldOpen(field));
        }
        m_discountType->setEnabled(m_options.fieldOpen(LineField::Discount));
    }
    if (m_options.lookupOpen) {
        m_lookup->setEnabled(m_options.lookupOpen());
    }
    if (m_options.addOpen) {
        m_add->setEnabled(m_options.addOpen());
    }
    if (m_options.removalOpen) {
        // Here the model and the hook must both agree, whereas the other hooks decide alone.
        const bool open = m_model.deleteButtonsEnabled() && m_options.removalOpen();
        m_typo->setEnabled(open);
        m_customerRequest->setEnabled(open);
    }
    if (m_options.listOpen) {
        m_grid->setEnabled(m_options.listOpen());
    }
    // Goes back to the value found on entry instead of to false, so that a call made while a focus
    // placement is under way would not end its protection.
    m_placing = placing;
}

void OrderLinesView::fillGrid() {
    const std::vector<LineGridRow> rows = m_options.rows ? m_options.rows() : m_model.gridRows();
    // Filling the grid and moving its current cell must not look like an operator's action to
    // anything connected to the grid.
    const QSignalBlocker block(m_grid);
    m_grid->setRowCount(static_cast<int>(rows.size()));
    int currentRow = -1;
    for (size_t r = 0; r < rows.size(); ++r) {
        const LineGridRow& line = rows[r];
        const std::string cells[kGridColumns] = {
            line.item,        line.desc,     line.quantity,
            line.price,       line.discount, line.giftwrap,
            line.backOrdered, line.total,    line.taxable ? "Y" : "N",
            line.status};
        for (int c = 0; c < kGridColumns; ++c) {
            // setRowCount keeps the cells of the rows that remain, so an item is created just
            // where the slot is empty. A reused cell may have shown another line, so whatever
            // depends on the line is set again.
            QTableWidgetItem* cell = m_grid->item(static_cast<int>(r), c);
            if (cell == nullptr) {
                cell = new QTableWidgetItem;
                m_grid->setItem(static_cast<int>(r), c, cell);
            }
            cell->setText(qtText(cells[c]));
            cell->setData(Qt::UserRole, QVariant::fromValue<qlonglong>(line.recno));
            QFont font = cell->font();
            font.setItalic(!line.active);
            cell->setFont(font);
            const QColor activeText = m_options.darkList ? kDarkListText : QColor(Qt::black);
            cell->setForeground(line.active ? activeText : QColor(128, 128, 128));
            if (m_options.darkList) {
                cell->setBackground(line.current ? kDarkListCurrent : kDarkListBack);
            }
            // Right-aligns columns 2, 3, 4 and 7: quantity, price, discount and total. Columns 5
            // and 6, gift wrap and back order, stay left-aligned.
            if (c >= 2 && c <= 7 && c != 5 && c != 6) {
                cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
        }
        if (line.current) {
            currentRow = static_cast<int>(r);
        }
    }
    if (currentRow >= 0) {
        m_grid->setCurrentCell(currentRow, 0);
    }
}

void OrderLinesView::placeFocus() {
    // setFocus delivers FocusIn before it returns, so the flag is up around the call and
    // eventFilter sees a placement, not an entry by the operator.
    m_placing = true;
    QWidget* target = m_model.focus() == LineField::AddButton      ? static_cast<QWidget*>(m_add)
                      : m_model.focus() == LineField::LookupButton ? static_cast<QWidget*>(m_lookup)
                                                                   : fieldWidget(m_model.focus());
    // A closed target leaves the focus where it is. Selecting the text lets the next keystroke
    // replace the value.
    if (target != nullptr && target->isEnabled()) {
        target->setFocus(Qt::OtherFocusReason);
        if (auto* edit = qobject_cast<QLineEdit*>(target)) {
            edit->selectAll();
        }
    }
    m_placing = false;
}

bool OrderLinesView::functionKey(int key) {
    // A hook replaces the whole key set, so the built-in keys below are not tried when it declines
    // one. When it takes a key, the empty run redisplays what it changed.
    if (m_options.functionKey) {
        if (!m_options.functionKey(key)) {
            return false;
        }
        run([] {});
        return true;
    }
    switch (key) {
        case Qt::Key_F6:
            run([this] { m_model.itemNotes(); });
            return true;
        case Qt::Key_F7:
            run([this] { m_model.toggleDiscountType(); });
            return true;
        case Qt::Key_F8:
            run([this] { m_model.newLineWithLookup(); });
            return true;
        case Qt::Key_F12:
            run([this] { m_model.orderTotals(); });
            return true;
        default:
            return false;
    }
}

// Returning true swallows the event: a Tab the model has handled must not reach Qt, which would
// move the focus a second time. The focus branches return false so that the widget still finishes
// gaining the focus.
bool OrderLinesView::eventFilter(QObject* watched, QEvent* event) {
    const std::optional<LineField> field = fieldOf(watched);
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (functionKey(key->key())) {
            return true;
        }
        if (field) {
            // Shift+Tab arrives as Key_Backtab and is not caught here. Qt moves the focus itself,
            // and the FocusIn branch below sees the result.
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Enter moves on as Tab does; the model records which of the two it was.
            if (enter || key->key() == Qt::Key_Tab) {
                leave(*field, enter ? kEnterKey : kTabKey);
                return true;
            }
        }
    }
    if (event->type() == QEvent::FocusIn && field && !m_placing) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Tabbing in from the screen's other fields: the field may send the cursor on.
        if (reason == Qt::TabFocusReason) {
            const LineField to = *field;
            run([&] { (void)m_model.enterField(to); });
            return false;
        }
    }
    if (event->type() == QEvent::FocusIn && field && !m_placing && *field != m_model.focus()) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // A click or Shift+Tab into another field leaves the field the model holds first.
        if (reason == Qt::MouseFocusReason || reason == Qt::BacktabFocusReason) {
            // Key 0 stands for neither Tab nor Enter. A click from quantity into price calls
            // leaveField with the quantity's text, then enterField for the price if that was
            // accepted. If it was refused, enterField is skipped and run puts the cursor where the
            // model holds it.
            const LineField from = m_model.focus();
            QLineEdit* edit = fieldWidget(from);
            const std::string text = edit == nullptr ? std::string() : stdText(edit->text());
            const LineField to = *field;
            run([&] {
                if (m_model.leaveField(from, text, 0).accepted) {
                    (void)m_model.enterField(to);
                }
            });
            return false;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace quorvane::order_entry
