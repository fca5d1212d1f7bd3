/*
 * Shows one purchase order for entry: vendor and addresses, header, current line, grid of lines,
 * totals and command buttons. User actions are passed to the model, mostly through command(), and
 * refresh() copies the model's state back into the widgets. While refresh() runs, m_filling is
 * true, and the handlers that check it ignore the signals its own changes cause. After many
 * actions putFocus() moves the cursor to where the model wants it. Buttons are shared through
 * m_buttons, keyed by object name.
 */
#include "purchasing/ui/po_entry_view.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::purchasing {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// The grid's columns from left to right. The headings given to gridWidget() and the texts built in
// refresh() must keep this order; kColumns comes last and so equals the number of columns, 8.
enum Column { kItem, kUpc, kDesc, kOrdered, kReceived, kCost, kTotal, kTaxable, kColumns };

QLabel* caption(QWidget* parent, const char* text, QWidget* buddy) {
    auto* made = new QLabel(QString::fromLatin1(text), parent);
    made->setBuddy(buddy);
    return made;
}

// A read-only box for a block of text that refresh() fills. Addresses are changed through the Bill
// To and ShipTo buttons, not by typing here.
QPlainTextEdit* addressBox(QWidget* parent, const char* name) {
    auto* made = new QPlainTextEdit(parent);
    made->setObjectName(QString::fromLatin1(name));
    made->setReadOnly(true);
    made->setMaximumHeight(90);
    return made;
}

}  // namespace

// Makes an editable box whose value is stored by leave() when editing finishes, by Enter or by
// moving away. A new box made here also needs its own branch in leave(), or its text never reaches
// the model. The event filter lets F4 and F8 be caught while the box has the focus.
QLineEdit* PurchaseOrderEntryView::box(const char* name, int characters) {
    auto* made = new QLineEdit(this);
    made->setObjectName(QString::fromLatin1(name));
    platform::limitCharacters(*made, characters);
    made->installEventFilter(this);
    connect(made, &QLineEdit::editingFinished, this, [this, made] { leave(made); });
    return made;
}

PurchaseOrderEntryView::PurchaseOrderEntryView(PurchaseOrderEntry& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kPoEntryCaption));
    auto* layout = new QVBoxLayout(this);

    // The vendor and the two address blocks.
    auto* addresses = new QHBoxLayout;
    auto* vendorBox = new QVBoxLayout;
    m_vendornum = platform::displayBox(this, "txtVendornum");
    m_company = platform::displayBox(this, "txtCompany");
    auto* vendorLine = new QHBoxLayout;
    vendorLine->addWidget(caption(this, " Vendor: ", m_vendornum));
    vendorLine->addWidget(m_vendornum);
    vendorLine->addWidget(m_company, 1);
    vendorBox->addLayout(vendorLine);
    m_vendorText = addressBox(this, "edtVendorInformation");
    vendorBox->addWidget(m_vendorText);
    addresses->addLayout(vendorBox, 1);
    QPushButton* billTo =
        platform::button(this, QStringLiteral("cmdBillTo"), QStringLiteral("Bill To:"));
    QPushButton* shipTo =
        platform::button(this, QStringLiteral("cmdShipTo"), QStringLiteral("ShipTo:"));
    m_billToText = addressBox(this, "edtBillToAddress");
    m_shipToText = addressBox(this, "edtShipToAddress");
    for (auto [pushed, text] : {std::pair{billTo, m_billToText}, std::pair{shipTo, m_shipToText}}) {
        auto* column = new QVBoxLayout;
        column->addWidget(pushed);
        column->addWidget(text);
        addresses->addLayout(column, 1);
    }
    // refresh() looks buttons up by these names with operator[], which yields a null pointer for a
    // name never stored. A renamed button must be changed in both places.
    m_buttons["cmdBillTo"] = billTo;
    m_buttons["cmdShipTo"] = shipTo;
    connectCommand(billTo, [this] { m_model.billTo(); });
    connectCommand(shipTo, [this] { m_model.shipTo(); });
    layout->addLayout(addresses);

    // The header.
    m_poNumber = platform::displayBox(this, "txtPo_number");
    m_poDate = platform::displayBox(this, "txtPo_date");
    m_received = platform::displayBox(this, "txtReceived");
    m_status = platform::displayBox(this, "txtStatus");
    m_required = box("txtRequired", 10);
    m_required->setStatusTip(QStringLiteral("Press <F4> to activate DATE SELECT screen."));
    m_shipVia = new QComboBox(this);
    m_shipVia->setObjectName(QStringLiteral("cboShipvia"));
    m_closed = new QCheckBox(QStringLiteral("Closed"), this);
    m_closed->setObjectName(QStringLiteral("chkClosed"));
    m_closed->setToolTip(qtText(kPoClosedTip));
    m_closed->setStatusTip(qtText(kPoClosedTip));
    m_rvk = new QCheckBox(QStringLiteral("Send PO to R.V.K?"), this);
    m_rvk->setObjectName(QStringLiteral("chkSendtorvk"));
    auto* header = new QGridLayout;
    // Places a caption and its widget side by side. Each logical column takes two grid columns, so
    // put(1, 1, ...) puts the caption in column 2 and the widget in column 3 of row 1.
    const auto put = [&](int row, int column, const char* text, QWidget* widget) {
        header->addWidget(caption(this, text, widget), row, column * 2);
        header->addWidget(widget, row, column * 2 + 1);
    };
    put(0, 0, "Purchase Order No:", m_poNumber);
    put(0, 1, "Order Date:", m_poDate);
    put(1, 0, "Received Date:", m_received);
    put(1, 1, "Status:", m_status);
    put(2, 0, "Required Date:", m_required);
    put(2, 1, "Ship Via:", m_shipVia);
    // Columns 1 and 3 are widget columns in the scheme of put(), so the two check boxes line up
    // under the fields above them.
    header->addWidget(m_closed, 3, 1);
    header->addWidget(m_rvk, 3, 3);
    auto* comments = new QGroupBox(QStringLiteral(" Comments "), this);
    m_comment = new QPlainTextEdit(comments);
    m_comment->setObjectName(QStringLiteral("edtComment"));
    // A QPlainTextEdit has no editingFinished signal, so the filter watches for the loss of focus
    // to store the comment.
    m_comment->installEventFilter(this);
    (new QVBoxLayout(comments))->addWidget(m_comment);
    // Column 4 is the first one free after the two caption and widget pairs; the box spans all
    // four header rows.
    header->addWidget(comments, 0, 4, 4, 1);
    layout->addLayout(header);

    // The current line.
    auto* current = new QGroupBox(QStringLiteral(" Order Information: "), this);
    auto* lineLayout = new QGridLayout(current);
    m_item = box("txtItem", 18);
    platform::keepUpperCase(*m_item);
    m_upc = platform::displayBox(this, "txtUpc");
    m_descrip = platform::displayBox(this, "txtDescrip");
    m_qtyord = box("txtQtyord", 6);
    m_qtyrec = platform::displayBox(this, "txtQtyrec");
    m_cost = box("txtCost", 6);
    m_itemTotal = platform::displayBox(this, "txtItemTotal");
    m_taxable = new QCheckBox(QStringLiteral("Taxable"), this);
    m_taxable->setObjectName(QStringLiteral("chkTaxable"));
    QPushButton* lookup =
        platform::button(this, QStringLiteral("cmdItemLookup"), QStringLiteral("Item # <F8>"));
    QPushButton* add = platform::button(this, QStringLiteral("cmdAdd"), QStringLiteral("&Add"));
    QPushButton* remove =
        platform::button(this, QStringLiteral("cmdDeleteLine"), QStringLiteral("&Delete"));
    lineLayout->addWidget(caption(this, "Item", m_item), 0, 0);
    lineLayout->addWidget(lookup, 0, 1);
    lineLayout->addWidget(caption(this, "UPC Code", m_upc), 0, 2);
    lineLayout->addWidget(caption(this, "Description", m_descrip), 0, 3);
    lineLayout->addWidget(caption(this, "Order\nQty", m_qtyord), 0, 4);
    lineLayout->addWidget(caption(this, "Rcvd\nQty", m_qtyrec), 0, 5);
    lineLayout->addWidget(caption(this, "Cost", m_cost), 0, 6);
    lineLayout->addWidget(caption(this, "Item Total", m_itemTotal), 0, 7);
    // The item box spans two columns so that it sits under both its caption and the look-up
    // button.
    lineLayout->addWidget(m_item, 1, 0, 1, 2);
    lineLayout->addWidget(m_upc, 1, 2);
    lineLayout->addWidget(m_descrip, 1, 3);
    lineLayout->addWidget(m_qtyord, 1, 4);
    lineLayout->addWidget(m_qtyrec, 1, 5);
    lineLayout->addWidget(m_cost, 1, 6);
    lineLayout->addWidget(m_itemTotal, 1, 7);
    lineLayout->addWidget(m_taxable, 1, 8);
    lineLayout->addWidget(add, 1, 9);
    lineLayout->addWidget(remove, 1, 10);
    m_buttons["cmdItemLookup"] = lookup;
    m_buttons["cmdAdd"] = add;
    m_buttons["cmdDeleteLine"] = remove;
    connectCommand(lookup, [this] { m_model.lookupItem(); });
    connectCommand(add, [this] { m_model.addLine(); });
    // Lets eventFilter() see Tab leaving the button, which adds the line without a click.
    add->installEventFilter(this);
    connectCommand(remove, [this] { m_model.deleteLine(); });
    layout->addWidget(current);

    m_grid = platform::gridWidget(
        this, "grdLines",
        {QStringLiteral("Item"), QStringLiteral("UPC Code"), QStringLiteral("Description"),
         QStringLiteral("Order Qty"), QStringLiteral("Rcvd Qty"), QStringLiteral("Cost"),
         QStringLiteral("Item Total"), QStringLiteral("Taxable")});
    connect(m_grid, &QTableWidget::cellClicked, this, [this](int row, int) {
        if (m_filling) {
            return;
        }
        const std::vector<int> rows = m_model.gridRows();
        // The bounds check ignores a click on a row the model no longer lists.
        if (row >= 0 && row < static_cast<int>(rows.size())) {
            command([&] { m_model.chooseLine(rows[static_cast<size_t>(row)]); });
            putFocus();
        }
    });
    layout->addWidget(m_grid, 1);

    // The totals.
    m_subtotal = platform::displayBox(this, "txtSubtotal");
    m_taxrate = platform::displayBox(this, "txtTaxrate");
    m_tax = platform::displayBox(this, "txtTax");
    m_shipping = box("txtShipping", 6);
    m_total = platform::displayBox(this, "txtTotal");
    auto* totals = new QHBoxLayout;
    for (auto [text, widget] :
         {std::pair{"Subtotal:", m_subtotal}, std::pair{"Tax%:", m_taxrate},
          std::pair{"Tax:", m_tax}, std::pair{"Shipping:", m_shipping},
          std::pair{"Total:", m_total}}) {
        totals->addWidget(caption(this, text, widget));
        totals->addWidget(widget);
    }
    layout->addLayout(totals);

    // The buttons.
    struct Shown {
        // One button of the bottom row. A null caption makes an icon button with the tip;
        // otherwise the caption is used, and the icon and tip are ignored, which is why those
        // entries hold SP_CustomBase and an empty tip.
        const char* name;
        QStyle::StandardPixmap icon;
        const char* caption;
        const char* tip;
        std::function<void()> run;
    };
    // Alt+L deletes the whole order, while Alt+D belongs to the button that deletes the current
    // line. Mnemonics added here must not clash with those or with A, N and P.
    const std::vector<Shown> buttons = {
        {"cmdFirst", QStyle::SP_MediaSkipBackward, nullptr, "First purchase order",
         [this] { m_model.changeRecordPosition("TOP"); }},
        {"cmdPrevious", QStyle::SP_MediaSeekBackward, nullptr, "Previous purchase order",
         [this] { m_model.changeRecordPosition("BACK"); }},
        {"cmdNext", QStyle::SP_MediaSeekForward, nullptr, "Next purchase order",
         [this] { m_model.changeRecordPosition("NEXT"); }},
        {"cmdLast", QStyle::SP_MediaSkipForward, nullptr, "Last purchase order",
         [this] { m_model.changeRecordPosition("END"); }},
        {"cmdNew", QStyle::SP_CustomBase, "&New", "", [this] { m_model.newPo(); }},
        {"cmdDeletePo", QStyle::SP_CustomBase, "De&lete", "", [this] { m_model.deletePo(); }},
        {"cmdPrint", QStyle::SP_CustomBase, "&Print", "", [this] { m_model.print(); }},
        {"cmdSave", QStyle::SP_DialogSaveButton, nullptr, "Save", [this] { m_model.save(); }},
        {"cmdCancel", QStyle::SP_DialogCancelButton, nullptr, "Cancel",
         [this] { m_model.cancel(); }},
    };
    auto* row = new QHBoxLayout;
    for (const Shown& shown : buttons) {
        QPushButton* made =
            shown.caption != nullptr
                ? platform::button(this, QString::fromLatin1(shown.name),
                                   QString::fromLatin1(shown.caption))
                : platform::iconButton(this, shown.name, shown.icon, std::string_view(shown.tip));
        m_buttons[shown.name] = made;
        // The function is copied into the connection, as the list of buttons ends with the
        // constructor.
        connectCommand(made, shown.run);
        row->addWidget(made);
    }
    layout->addLayout(row);

    // This signal also fires when code changes the list. Without the m_filling check, clearing and
    // refilling the box in refresh() would send positions such as -1 and 0 to the model and lose
    // the user's choice.
    connect(m_shipVia, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling) {
            command([&] { m_model.setShipPosition(index); });
        }
    });
    // clicked fires for the user's action only, unlike toggled, which setChecked() also sets off.
    // The model decides what the tick means, and refresh() then shows closedBox(), which need not
    // equal the tick.
    connect(m_closed, &QCheckBox::clicked, this, [this](bool ticked) {
        if (!m_filling) {
            command([&] { m_model.clickClosed(ticked); });
        }
    });
    connect(m_rvk, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            command([&] { m_model.setRvk(on); });
        }
    });
    // setChecked() in refresh() sets off toggled whenever the new current line differs in this
    // flag, so the check keeps a mere change of line from being taken as an edit.
    connect(m_taxable, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            m_model.setTaxable(on);
        }
    });
    // Only widgets the user works in for an order are chained; display boxes and the bottom
    // buttons are left out.
    platform::chainTabOrder({m_required, m_shipVia, m_closed, m_rvk, m_comment, m_item, lookup,
                             m_qtyord, m_cost, m_taxable, add, remove, m_grid, m_shipping});
    // The order matters: refresh() enables the boxes, and Qt ignores setFocus() on a disabled
    // widget.
    refresh();
    putFocus();
}

// Stores the text of a box in the model, converted to the type its field needs, and then follows
// the model's wish for the focus.
void PurchaseOrderEntryView::leave(QLineEdit* edit) {
    if (m_filling) {
        return;
    }
    // The text is copied before the command starts, so a refresh that rewrites the box cannot
    // change what is stored.
    const std::string text = stdText(edit->text());
    // Numbers that cannot be parsed count as zero. The quantity is also rounded to a whole number,
    // so "2.6" is stored as 3, while cost and shipping keep their decimals.
    command([&] {
        if (edit == m_required) {
            // A blank box is a valid entry and clears the date. Text that is not a date gives no
            // value, so the model keeps its earlier date and a later refresh shows that again.
            const std::optional<platform::Date> date =
                platform::alltrim(text).empty() ? std::optional(platform::Date())
                                                : platform::Date::parseMdy(text);
            if (date) {
                (void)m_model.setRequired(*date);
            }
        } else if (edit == m_item) {
            (void)m_model.enterItem(text);
        } else if (edit == m_qtyord) {
            (void)m_model.setQtyord(platform::integerOf(platform::Value(
                platform::Decimal::parse(text).value_or(platform::Decimal()).round(0))));
        } else if (edit == m_cost) {
            (void)m_model.setCost(platform::Decimal::parse(text).value_or(platform::Decimal()));
        } else if (edit == m_shipping) {
            (void)m_model.setShipping(
                platform::Decimal::parse(text).value_or(platform::Decimal()));
        }
    });
    putFocus();
}

// Moves the cursor to the box the model names. It is called after the command, since the command
// is what may change the answer.
void PurchaseOrderEntryView::putFocus() {
    switch (m_model.focus()) {
        case PurchaseOrderEntry::Focus::Required:
            m_required->setFocus();
            break;
        case PurchaseOrderEntry::Focus::Item:
            m_item->setFocus();
            break;
        case PurchaseOrderEntry::Focus::Qtyord:
            m_qtyord->setFocus();
            break;
        // The focus stays where the user put it.
        case PurchaseOrderEntry::Focus::Stay:
            break;
    }
}

// Handles what the widgets have no signal for: leaving the comment, leaving Add with Tab, and the
// F4 and F8 keys. The focus events are passed on afterwards, so the widgets still do their own
// work; the two keys are used up here.
bool PurchaseOrderEntryView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && watched == m_comment && !m_filling) {
        const std::string text = stdText(m_comment->toPlainText());
        // Merely passing through the box must not count as an edit, so the model is called only if
        // the text differs.
        if (text != m_model.comment()) {
            command([&] { m_model.leaveComments(text); });
        }
    }
    // Leaving Add with Tab adds as a click does.
    if (event->type() == QEvent::FocusOut && watched == m_buttons["cmdAdd"] && !m_filling &&
        static_cast<QFocusEvent*>(event)->reason() == Qt::TabFocusReason) {
        // The test for the Tab reason matters: focus lost to a mouse click elsewhere or to another
        // window must not add a line.
        command([this] { m_model.addLine(); });
        putFocus();
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // F4 opens the date choice only from the required date box; elsewhere the key goes on as
        // usual.
        if (key->key() == Qt::Key_F4 && watched == m_required) {
            command([this] { m_model.chooseRequired(); });
            return true;
        }
        // F8 works from whichever watched widget has the focus, including the comment and the Add
        // button, not just the item box.
        if (key->key() == Qt::Key_F8) {
            // The look-up serves a line not yet stored only; the model says when.
            command([this] { m_model.lookupItem(); });
            putFocus();
            return true;
        }
    }
    return FormView::eventFilter(watched, event);
}

// Redraws the whole form from the model. m_filling must be true from the first change to the last;
// a return added in between would leave it set, and the form would then ignore the user's edits.
void PurchaseOrderEntryView::refresh() {
    m_filling = true;
    const PoEntryState& state = m_model.state();
    showText(*m_vendornum, std::to_string(state.vendornum));
    showText(*m_company, platform::rtrim(platform::textOf(m_model.vendor().get("company"))));
    const auto lines = [](const std::string& text) {
        std::string shown = text;
        for (char& c : shown) {
            if (c == '\r') {
                c = '\n';
            }
        }
        return qtText(shown);
    };
    m_vendorText->setPlainText(lines(m_model.vendorText()));
    m_billToText->setPlainText(lines(m_model.billToText()));
    m_shipToText->setPlainText(lines(m_model.shipToText()));
    showText(*m_poNumber, m_model.poNumberText());
    // An empty date is shown as a blank box instead of being formatted.
    showText(*m_poDate, m_model.poDate().isEmpty() ? std::string() : m_model.poDate().toMdy());
    showText(*m_received,
             m_model.received().isEmpty() ? std::string() : m_model.received().toMdy());
    showText(*m_status, m_model.status());
    // The required date, comment and shipping boxes are skipped while they have the focus, so that
    // a refresh does not wipe out text not yet stored.
    if (!m_required->hasFocus()) {
        showText(*m_required,
                 m_model.required().isEmpty() ? std::string() : m_model.required().toMdy());
    }
    // The methods are reloaded each time, as the model's list may have changed. The position is
    // set only after the items are in, because an index beyond the list would leave nothing
    // selected.
    m_shipVia->clear();
    for (const std::string& method : m_model.shipMethods()) {
        m_shipVia->addItem(qtText(method));
    }
    m_shipVia->setCurrentIndex(m_model.shipPosition());
    m_closed->setChecked(m_model.closedBox());
    // Hiding the box does not touch its value; the tick is still kept in step with the model.
    m_rvk->setVisible(m_model.rvkShown());
    m_rvk->setChecked(m_model.sendtorvk());
    if (!m_comment->hasFocus()) {
        m_comment->setPlainText(qtText(m_model.comment()));
    }
    showText(*m_subtotal, state.order_subtotal.toString(2));
    // The rate is shown with three decimals, while the amounts have two.
    showText(*m_taxrate, state.order_taxrate.toString(3));
    showText(*m_tax, state.order_tax.toString(2));
    if (!m_shipping->hasFocus()) {
        showText(*m_shipping, state.order_shipping.toString(2));
    }
    showText(*m_total, state.order_total.toString(2));

    const int currentIndex = m_model.current();
    const PoEntryLine blank;
    // A negative index means there is no current line. The boxes then show the default values of
    // blank, which is declared separately so that the reference stays valid to the end of the
    // method.
    const PoEntryLine& line = currentIndex >= 0 ? m_model.lines()[static_cast<size_t>(currentIndex)]
                                                : blank;
    showText(*m_item, line.item);
    showText(*m_upc, line.upc);
    showText(*m_descrip, line.descrip);
    showText(*m_qtyord, std::to_string(line.qtyord));
    showText(*m_qtyrec, std::to_string(line.qtyrec));
    showText(*m_cost, line.cost.toString(2));
    showText(*m_itemTotal, line.total.toString(2));
    m_taxable->setChecked(line.taxable);

    const std::vector<int> rows = m_model.gridRows();
    // Setting the count first drops surplus rows and makes room for new ones, since setItem() has
    // no effect on a row that does not exist.
    m_grid->setRowCount(static_cast<int>(rows.size()));
    for (size_t r = 0; r < rows.size(); ++r) {
        const PoEntryLine& shown = m_model.lines()[static_cast<size_t>(rows[r])];
        // Listed in the order of Column; a column added there needs its text at the same place
        // here.
        const QString texts[kColumns] = {
            qtText(shown.item),          qtText(shown.upc),
            qtText(shown.descrip),       QString::number(shown.qtyord),
            QString::number(shown.qtyrec), qtText(shown.cost.toString(2)),
            qtText(shown.total.toString(2)), shown.taxable ? QStringLiteral("Y")
                                                           : QStringLiteral("N")};
        for (int column = 0; column < kColumns; ++column) {
            auto* cell = new QTableWidgetItem(texts[column]);
            // Leaving out the editable flag keeps the cells read-only; a line is changed in the
            // boxes above the grid after it is clicked.
            cell->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
            // The table takes ownership of the new cell and deletes the one it replaces, so
            // repeated refreshes do not pile up items.
            m_grid->setItem(static_cast<int>(r), column, cell);
        }
        if (rows[r] == currentIndex) {
            m_grid->selectRow(static_cast<int>(r));
        }
    }

    // The model alone decides what is usable at the moment; the view only applies its flags. New,
    // Print and Cancel have no flag here and stay as they were built.
    const PoEntryEnabling& e = m_model.enabling();
    m_buttons["cmdFirst"]->setEnabled(e.first);
    m_buttons["cmdPrevious"]->setEnabled(e.previous);
    m_buttons["cmdNext"]->setEnabled(e.next);
    m_buttons["cmdLast"]->setEnabled(e.last);
    m_buttons["cmdDeletePo"]->setEnabled(e.deletePo);
    m_buttons["cmdDeleteLine"]->setEnabled(e.deleteLine);
    m_buttons["cmdBillTo"]->setEnabled(e.billTo);
    m_buttons["cmdShipTo"]->setEnabled(e.shipTo);
    m_buttons["cmdItemLookup"]->setEnabled(e.itemLookup);
    m_buttons["cmdAdd"]->setEnabled(e.add);
    m_buttons["cmdSave"]->setEnabled(e.save);
    m_required->setEnabled(e.required);
    m_shipVia->setEnabled(e.shipVia);
    m_item->setEnabled(e.item);
    m_qtyord->setEnabled(e.qtyord);
    m_qtyrec->setEnabled(e.qtyrec);
    m_cost->setEnabled(e.cost);
    m_taxable->setEnabled(e.taxable);
    m_rvk->setEnabled(e.rvk);
    m_comment->setEnabled(e.comments);
    m_shipping->setEnabled(e.shipping);
    m_grid->setEnabled(e.grid);
    // From here on, signals from the widgets count as the user's actions again.
    m_filling = false;
}

void registerPurchaseOrderEntryViews(platform::QtScreens& screens) {
    // Ties the model class to its view, so that the screens object can build this form for a
    // PurchaseOrderEntry.
    screens.addView<PurchaseOrderEntry, PurchaseOrderEntryView>();
}

}  // namespace quorvane::purchasing
