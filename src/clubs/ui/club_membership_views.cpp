/*
 * Shows a club membership, its hold and its extra details in three Qt forms whose data lives in
 * their models. Each form's constructor builds the widgets, connects their signals to model calls
 * and ends with refresh(), which copies the model back into the widgets. While refresh() runs,
 * m_filling is true, so handlers whose signals also fire on changes made by code do not write back
 * to the model. On the membership form, text goes to the model through leaveBox() when a box is
 * left, grid edits go through gridEdited(), and eventFilter() adds the F4, F8 and double click
 * lookups. The last function pairs the model types with their views.
 */
#include "clubs/ui/club_membership_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/session.h"
#include "core/ui/table_grid_view.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::clubs {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// Status text only. The key itself is handled in eventFilter(), so changing this wording does not
// change which key works.
constexpr const char* kDateTip = "Press <F4> to activate DATE SELECT screen.";

// The order must match the headings given to gridWidget() and the texts array in refresh(). That
// array has four entries, indexed by kItem to kPrice, so a new text column needs an entry there
// and must come before the check columns. kColumns is the count and has to stay last.
enum Column { kItem, kDesc, kQty, kPrice, kOnlyOnce, kGround, kColumns };

// With a buddy set, QLabel reads an ampersand in the text as a shortcut marker that moves focus to
// the widget, so a literal ampersand in a caption would have to be doubled.
QLabel* caption(QWidget* parent, const char* text, QWidget* buddy) {
    auto* made = new QLabel(QString::fromLatin1(text), parent);
    made->setBuddy(buddy);
    return made;
}

}  // namespace

// --- the membership screen -------------------------------------------------------------------

QLineEdit* ClubMembershipView::box(const char* name, const char* field, int characters,
                                   bool upperCase) {
    // The field argument is the model's own field name. It is the key in m_boxes, and refresh()
    // passes that key to text() and editable(), so a misspelt name would ask the model for the
    // wrong field.
    auto* made = new QLineEdit(this);
    made->setObjectName(QString::fromLatin1(name));
    platform::limitCharacters(*made, characters);
    if (upperCase) {
        platform::keepUpperCase(*made);
    }
    // Lets eventFilter() see focus, key and double click events of the box before the box handles
    // them.
    made->installEventFilter(this);
    // eventFilter() gets only a QObject, so it reads the field name back from this property.
    made->setProperty("field", QString::fromLatin1(field));
    m_boxes[field] = made;
    // Fires when Enter is pressed or focus leaves, not on each keystroke, so the model gets whole
    // entries. The lambda keeps its own std::string copy of the name because it runs long after
    // this call has returned.
    connect(made, &QLineEdit::editingFinished, this,
            [this, f = std::string(field)] { leaveBox(f); });
    return made;
}

ClubMembershipView::ClubMembershipView(ClubMembership& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(QStringLiteral("Add / Edit Membership"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Replenishment Clubs")));
    m_banner = new QLabel(this);
    m_banner->setObjectName(QStringLiteral("lblBanner"));
    layout->addWidget(m_banner);

    // These boxes are filled by refresh() and are not in m_boxes, so the leave handling and the F4
    // key do not apply to them.
    m_ocnum = platform::displayBox(this, "txtOcnum");
    m_customer = platform::displayBox(this, "txtCustomer");
    m_count = platform::displayBox(this, "txtCount");
    m_status = platform::displayBox(this, "txtStatus");
    m_shipToName = platform::displayBox(this, "txtShipToName");
    m_arp = platform::displayBox(this, "txtArpTotal");
    m_tax = platform::displayBox(this, "txtTaxAmt");
    m_total = platform::displayBox(this, "txtItemTotal");

    QLineEdit* su = box("txtOc_su", "oc_su", 10);
    QLineEdit* start = box("txtOc_start", "oc_start", 10);
    QLineEdit* end = box("txtOc_end", "oc_end", 10);
    QLineEdit* canceled = box("txtOccanceldt", "occanceldt", 10);
    // Two fields with similar names: ocsales_id is shown as "Entered By" and ocsalesid2 as "Sales
    // ID". Of the two, leaveBox() runs a follow-up step only for ocsalesid2.
    QLineEdit* enteredBy = box("txtOcsales_id", "ocsales_id", 3);
    QLineEdit* salesId = box("txtOcsalesid2", "ocsalesid2", 3, true);
    QLineEdit* advert = box("txtOcadvert", "ocadvert", 50, true);
    QLineEdit* frequency = box("txtFreq_weeks", "freq_weeks", 4);
    frequency->setStatusTip(QStringLiteral("Enter the frequency for this membership."));
    QLineEdit* due = box("txtNextduedat", "nextduedat", 10);
    QLineEdit* lastOrder = box("txtLastodrdt", "lastodrdt", 10);
    QLineEdit* lastShip = box("txtLastshipdt", "lastshipdt", 10);
    QLineEdit* lastPrint = box("txtLastprtdt", "lastprtdt", 10);
    QLineEdit* charge = box("txtOcshipchrg", "ocshipchrg", 7);
    for (QLineEdit* date : {start, end, due}) {
        date->setStatusTip(QString::fromLatin1(kDateTip));
    }

    // The payment and unit lists are filled before their change handlers are connected further
    // down. The first item added to an empty combo box becomes current and emits a change signal,
    // which would otherwise reach the model as if the user had chosen it.
    m_payment = new QComboBox(this);
    m_payment->setObjectName(QStringLiteral("cboOcmop"));
    for (std::string_view text : kPaymentTexts) {
        m_payment->addItem(qtText(text));
    }
    m_unit = new QComboBox(this);
    m_unit->setObjectName(QStringLiteral("cboFreq_unit"));
    m_unit->addItems({QStringLiteral("D"), QStringLiteral("W"), QStringLiteral("M")});
    m_unit->setToolTip(QStringLiteral("D = Days, W = Weeks, M = Months"));
    m_shipVia = new QComboBox(this);
    m_shipVia->setObjectName(QStringLiteral("cboOcshipvia"));
    m_forcecc = new QCheckBox(QStringLiteral("Force Duplicates?"), this);
    m_forcecc->setObjectName(QStringLiteral("chkForcecc"));

    auto* fields = new QGridLayout;
    // One logical column takes two grid columns, the caption and then the widget. For example
    // put(3, 1, ...) places the caption in grid column 2 and the widget in grid column 3 of row 3.
    const auto put = [&](int row, int column, const char* text, QWidget* widget) {
        fields->addWidget(caption(this, text, widget), row, column * 2);
        fields->addWidget(widget, row, column * 2 + 1);
    };
    put(0, 0, "Club Membership No:", m_ocnum);
    put(0, 1, "Customer: ", m_customer);
    put(1, 0, "Number of Club Memberships:", m_count);
    put(1, 1, "Status:", m_status);
    put(2, 0, "Signup  Date:", su);
    put(2, 1, "Start:", start);
    put(3, 0, "End:", end);
    put(3, 1, "Cancel Date:", canceled);
    put(4, 0, "Entered By:", enteredBy);
    put(4, 1, "Sales ID:", salesId);
    QPushButton* advertButton =
        platform::button(this, QStringLiteral("cmdAdvert"), QStringLiteral("Source Key:"));
    // Here a button stands in the caption's place, so both widgets are placed with real grid
    // columns instead of put(). Columns 0 and 1 are logical column 0, and the "Ship To:" pair
    // further down uses 2 and 3 for logical column 1.
    fields->addWidget(advertButton, 5, 0);
    fields->addWidget(advert, 5, 1);
    put(5, 1, "Method of Payment:", m_payment);
    fields->addWidget(m_forcecc, 6, 1);
    put(6, 1, "Frequency:", frequency);
    put(7, 0, "Freq. Unit:", m_unit);
    put(7, 1, "Next Due Date:", due);
    put(8, 0, "Last Order Date:", lastOrder);
    put(8, 1, "Last Ship Date:", lastShip);
    put(9, 0, "Last Print Date:", lastPrint);
    QPushButton* shipTo =
        platform::button(this, QStringLiteral("cmdShipTo"), QStringLiteral("Ship To:"));
    fields->addWidget(shipTo, 9, 2);
    fields->addWidget(m_shipToName, 9, 3);
    put(10, 0, "Shipping Method:", m_shipVia);
    put(10, 1, "Shipping Charge:", charge);
    layout->addLayout(fields);

    // The last heading comes from the model and is read once, here. refresh() does not touch the
    // headings, so a later change of groundHeading() would not show.
    m_grid = platform::gridWidget(this, "grdLines",
                                  {QStringLiteral("Item"), QStringLiteral("Desc"),
                                   QStringLiteral("Qty"), QStringLiteral("Unit Price"),
                                   QStringLiteral("Only Once?"), qtText(m_model.groundHeading())},
                                  true);
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    // cellChanged also fires when code sets a cell's text or check state, so gridEdited() depends
    // on the m_filling test to tell user edits from those of refresh().
    connect(m_grid, &QTableWidget::cellChanged, this, &ClubMembershipView::gridEdited);

    auto* totals = new QHBoxLayout;
    for (auto [text, widget] : {std::pair{"ARP Subtotal:", m_arp}, std::pair{"Sales Tax:", m_tax},
                                std::pair{"Total:", m_total}}) {
        totals->addWidget(caption(this, text, widget));
        totals->addWidget(widget);
    }
    layout->addLayout(totals);

    struct Shown {
        const char* name;
        const char* text;
        const char* tip;
        std::function<void()> run;
    };
    // The order of entries is the order of the buttons within their row. The lambdas call
    // currentRow() when the button is pressed, so they act on the line selected at that moment,
    // not on the one selected when the form was built.
    const std::vector<Shown> buttons = {
        {"cmdAdd", "Add", "", [this] { m_model.addLine(); }},
        {"cmdDelete", "Delete", "", [this] { m_model.deleteLine(currentRow()); }},
        {"cmdItem", "Item # <F8>", "", [this] { m_model.itemLookup(currentRow()); }},
        {"cmdFirst", "First", "Go to first record.", [this] { m_model.first(); }},
        {"cmdPrevious", "Previous", "Go to previous record.", [this] { m_model.previous(); }},
        {"cmdNext", "Next", "Go to next record.", [this] { m_model.next(); }},
        {"cmdLast", "Last", "Go to last record.", [this] { m_model.last(); }},
        {"cmdNew", "New", "Enter a new membership for this customer.",
         [this] { m_model.newMembership(); }},
        {"cmdCancelMembership", "Cancel Membership", "Cancel this membership.",
         [this] { m_model.cancelMembership(); }},
        {"cmdHold", "Hold", "Place this membership on hold.", [this] { m_model.hold(); }},
        {"cmdDetails", "Details", "Show additional details for this club.",
         [this] { m_model.details(); }},
        {"cmdSave", "Save", "Save changes.", [this] { m_model.save(); }},
        {"cmdSaveExit", "Save and Exit", "Return to customer screen.",
         [this] { m_model.saveAndExit(); }},
        {"cmdSaveNewCall", "Save and New Call", "Save changes and return to search screen.",
         [this] { m_model.saveAndNewCall(); }},
        {"cmdUndo", "Undo", "Undo changes.", [this] { m_model.undo(); }},
        {"cmdCancelChanges", "Cancel Changes", "", [this] { m_model.cancelChanges(); }},
    };
    auto* lineButtons = new QHBoxLayout;
    auto* stepButtons = new QHBoxLayout;
    auto* commandButtons = new QHBoxLayout;
    for (const Shown& shown : buttons) {
        QPushButton* made =
            platform::button(this, QString::fromLatin1(shown.name), QString::fromLatin1(shown.text),
                             QString::fromLatin1(shown.tip));
        // refresh() finds buttons by these names and uses the pointers without a null test, so a
        // button renamed here must be renamed there too.
        m_buttons[shown.name] = made;
        connectCommand(made, shown.run);
        // The name decides the row: the three line buttons, the four record steps, or the command
        // row. A new button whose name is not tested here lands in the command row.
        const std::string name = shown.name;
        (name == "cmdAdd" || name == "cmdDelete" || name == "cmdItem" ? lineButtons
         : name == "cmdFirst" || name == "cmdPrevious" || name == "cmdNext" || name == "cmdLast"
             ? stepButtons
             : commandButtons)
            ->addWidget(made);
    }
    layout->addLayout(lineButtons);
    layout->addLayout(stepButtons);
    layout->addLayout(commandButtons);

    // These two were created earlier because they sit among the fields. They are entered in the
    // map here so that refresh() can enable and disable them like the line buttons.
    m_buttons["cmdAdvert"] = advertButton;
    m_buttons["cmdShipTo"] = shipTo;
    connectCommand(advertButton, [this] { m_model.advertLookup(); });
    connectCommand(shipTo, [this] { m_model.shipTo(); });
    // The guard matters because refresh() sets the index to -1 when there is no payment text to
    // show, and that would otherwise send an empty text to the model.
    connect(m_payment, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_filling) {
            m_model.setPaymentText(stdText(text));
        }
    });
    connect(m_unit, &QComboBox::currentTextChanged, this, [this](const QString& text) {
        if (!m_filling) {
            (void)m_model.setField("freq_unit", platform::Value(stdText(text)));
        }
    });
    connect(m_shipVia, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_filling) {
            m_model.setShipPosition(index);
        }
    });
    connect(m_forcecc, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            (void)m_model.setField("forcecc", platform::Value(on));
        }
    });
    // Marks this one box for eventFilter(), which opens the source key lookup on a double click in
    // a widget carrying the property.
    advert->setProperty("doubleClickLookup", true);
    // A double click on an "Item" cell runs the item lookup of its line.
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this](int row, int column) {
        if (column == kItem) {
            command([this, row] { m_model.itemLookup(row); });
        }
    });
    // Must come last: refresh() uses the combo boxes, the grid, the boxes and the named buttons
    // without testing whether they exist.
    refresh();
}

// Gives -1 when the grid has no current cell, and callers pass that on to the model unchanged.
int ClubMembershipView::currentRow() const {
    return m_grid->currentRow();
}

// Stores the text of the box first and then runs the step that belongs to its field, so that step
// works on the new value. Fields not named in the chain are only stored.
void ClubMembershipView::leaveBox(const std::string& field) {
    if (m_filling) {
        return;
    }
    // The lambda captures by reference, including the field name, so it relies on command()
    // running it before returning.
    command([&] {
        QLineEdit* edited = m_boxes[field];
        // When the model refuses the text, the follow-up step is skipped and only the focus
        // handling below still runs.
        if (!m_model.setText(field, stdText(edited->text()))) {
            return;
        }
        if (field == "oc_start") {
            m_model.leaveStart();
        } else if (field == "oc_end") {
            // setText() has already replaced the stored end date, so the earlier one is taken from
            // the text eventFilter() saved when the box got focus. If the box showed one date on
            // entry and another was typed, leaveEnd() receives the first. Text that does not
            // parse, such as an empty box, becomes a default Date.
            const auto before = platform::Date::parseMdy(m_entered[field]);
            m_model.leaveEnd(before.value_or(platform::Date()));
        } else if (field == "ocsalesid2") {
            (void)m_model.leaveSalesId();
        } else if (field == "ocadvert") {
            (void)m_model.leaveAdvert();
        } else if (field == "ocshipchrg") {
            m_model.leaveShipCharge();
        }
    });
    // The model can name a field that should get the focus next. The count() test comes first
    // because operator[] would add a null entry for an unknown name, and the loop in refresh()
    // would then dereference it.
    if (!m_model.focus().empty() && m_boxes.count(m_model.focus()) != 0) {
        m_boxes[m_model.focus()]->setFocus();
    }
}

void ClubMembershipView::gridEdited(int row, int column) {
    if (m_filling) {
        return;
    }
    // The row number is used directly as an index into the model's lines, which holds because
    // refresh() gives the grid one row per line, deleted ones included.
    QTableWidgetItem* cell = m_grid->item(row, column);
    if (cell == nullptr) {
        return;
    }
    const std::string text = stdText(cell->text());
    command([&] {
        switch (column) {
            case kItem:
                // The model still holds the former item at this point, since so far only the grid
                // cell has changed. enterItem() therefore gets both the typed text and the value
                // it replaces.
                m_model.enterItem(row, text, m_model.lines()[static_cast<size_t>(row)].item);
                break;
            case kQty:
                // The quantity is parsed as a decimal and rounded to a whole number, so 2.6
                // becomes 3. Text that cannot be parsed counts as 0, and the price below falls
                // back in the same way.
                m_model.setQty(row, platform::integerOf(platform::Value(
                                        platform::Decimal::parse(text).value_or(0).round(0))));
                break;
            case kPrice:
                m_model.setPrice(row, platform::Decimal::parse(text).value_or(0));
                break;
            // The two check columns carry their value in the check state, so the cell text is not
            // used for them.
            case kOnlyOnce:
                m_model.setOnlyOnce(row, cell->checkState() == Qt::Checked);
                break;
            case kGround:
                m_model.setGround(row, cell->checkState() == Qt::Checked);
                break;
            // Reached for the description column, which refresh() leaves without the editable
            // flag.
            default:
                break;
        }
    });
}

bool ClubMembershipView::eventFilter(QObject* watched, QEvent* event) {
    // Saves the text a box had on entry, for the end date step in leaveBox(). The event is not
    // consumed, so the box still takes the focus normally.
    if (event->type() == QEvent::FocusIn) {
        if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
            m_entered[stdText(edit->property("field").toString())] = stdText(edit->text());
        }
    }
    if (event->type() == QEvent::MouseButtonDblClick &&
        watched->property("doubleClickLookup").toBool()) {
        command([this] { m_model.advertLookup(); });
        // Consuming the event keeps the box from also selecting the word under the mouse.
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Works in every box made by box(), not just those with the date tip; the model is told
        // which field it was. With the grid as the watched widget the cast gives null and the key
        // passes on.
        if (key->key() == Qt::Key_F4) {
            if (auto* edit = qobject_cast<QLineEdit*>(watched)) {
                const std::string field = stdText(edit->property("field").toString());
                command([&] { m_model.chooseDate(field); });
                return true;
            }
        }
        // Acts on the grid's current line even when the key is pressed in one of the boxes.
        if (key->key() == Qt::Key_F8) {
            command([&] { m_model.itemLookup(currentRow()); });
            return true;
        }
    }
    return FormView::eventFilter(watched, event);
}

void ClubMembershipView::refresh() {
    // Nearly every widget set below emits its change signal. Without the flag, showing a
    // membership would write its values back through the handlers, partly mixed with those of the
    // one shown before.
    m_filling = true;
    m_banner->setText(qtText(m_model.banner()));
    showText(*m_ocnum, m_model.ocnumText());
    showText(*m_customer, m_model.customerName());
    showText(*m_count, std::to_string(m_model.count()));
    showText(*m_status, m_model.statusText());
    showText(*m_shipToName,
             platform::alltrim(m_model.shipToName() + "  " + m_model.shipToCompany()));
    showText(*m_arp, m_model.totals().arptotal.toString(2));
    showText(*m_tax, m_model.totals().taxamt.toString(2));
    showText(*m_total, m_model.totals().itemtotal.toString(2));
    for (auto& [field, edit] : m_boxes) {
        // A box with the focus keeps its text, so a refresh does not wipe out what the user is
        // typing. Its enabled state is still updated below.
        if (!edit->hasFocus()) {
            showText(*edit, m_model.text(field));
        }
        edit->setEnabled(m_model.editable(field));
    }
    m_payment->setCurrentText(qtText(m_model.paymentText()));
    // setCurrentText() keeps the old choice when no item matches. Index -1 clears it, so the
    // payment of the membership shown before does not stay on screen.
    if (m_model.paymentText() == "None") {
        m_payment->setCurrentIndex(-1);
    }
    m_unit->setCurrentText(qtText(m_model.text("freq_unit")));
    // An empty unit matches none of D, W and M, so without this step the former unit would remain
    // selected.
    if (m_model.text("freq_unit").empty()) {
        m_unit->setCurrentIndex(-1);
    }
    // Refilling moves the current index to -1 and then to 0 as the first item arrives. m_filling
    // keeps those passing values from reaching setShipPosition(), and the model's real position is
    // set once the list is complete.
    m_shipVia->clear();
    // The ship methods listed when the data set was opened.
    for (const auto& method : m_model.shipMethods()) {
        m_shipVia->addItem(qtText(method));
    }
    m_shipVia->setCurrentIndex(m_model.shipPosition());
    m_forcecc->setChecked(platform::logicalOf(m_model.copy().get("forcecc")));
    const bool active = m_model.activeDisplay();
    for (QWidget* widget : {static_cast<QWidget*>(m_payment), static_cast<QWidget*>(m_unit),
                            static_cast<QWidget*>(m_shipVia), static_cast<QWidget*>(m_forcecc),
                            static_cast<QWidget*>(m_grid)}) {
        widget->setEnabled(active);
    }
    // These buttons edit the membership and follow activeDisplay(). The hold and step buttons
    // below have conditions of their own, and the remaining command buttons are left as they are.
    for (const char* name : {"cmdAdd", "cmdDelete", "cmdItem", "cmdAdvert", "cmdShipTo"}) {
        m_buttons[name]->setEnabled(active);
    }
    m_buttons["cmdHold"]->setEnabled(m_model.holdEnabled());
    m_buttons["cmdFirst"]->setEnabled(m_model.firstEnabled());
    // First and Previous share one condition, as do Next and Last, so both buttons of a pair
    // change together.
    m_buttons["cmdPrevious"]->setEnabled(m_model.firstEnabled());
    m_buttons["cmdNext"]->setEnabled(m_model.lastEnabled());
    m_buttons["cmdLast"]->setEnabled(m_model.lastEnabled());

    const auto& lines = m_model.lines();
    std::vector<int> shown;
    m_grid->setRowCount(static_cast<int>(lines.size()));
    for (size_t row = 0; row < lines.size(); ++row) {
        const ClubLine& line = lines[row];
        const QString texts[] = {qtText(line.item), qtText(line.desc), QString::number(line.qty),
                                 qtText(line.price.toString(2))};
        for (int column = 0; column < kColumns; ++column) {
            QTableWidgetItem* cell = m_grid->item(static_cast<int>(row), column);
            // Cells are created once and then reused. Only rows added since the last refresh have
            // none yet, and setItem() hands the new cell to the grid, which owns it from then on.
            if (cell == nullptr) {
                cell = new QTableWidgetItem;
                m_grid->setItem(static_cast<int>(row), column, cell);
            }
            Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
            if (column == kOnlyOnce || column == kGround) {
                const bool on = column == kOnlyOnce ? line.onlyonce : line.ground;
                cell->setCheckState(on ? Qt::Checked : Qt::Unchecked);
                if (column == kOnlyOnce || m_model.groundUsable()) {
                    flags |= Qt::ItemIsUserCheckable;
                } else {
                    // When the ground option is not usable the cell still shows its check state
                    // but is greyed and cannot be toggled.
                    flags &= ~Qt::ItemIsEnabled;
                }
            } else {
                cell->setText(texts[column]);
                // The description is the one text column that cannot be typed into.
                if (column != kDesc) {
                    flags |= Qt::ItemIsEditable;
                }
            }
            cell->setFlags(flags);
        }
        m_grid->setRowHidden(static_cast<int>(row), line.deleted);
    }
    m_filling = false;
}

// --- the hold dialog ---------------------------------------------------------------------------

ClubMembershipHoldView::ClubMembershipHoldView(ClubMembershipHold& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(QStringLiteral("Hold Details for Replenishment Club Membership "));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Hold Details")));
    QLineEdit* number = platform::displayBox(this, "txtOcnum");
    // Set once here; refresh() of this dialog does not update the number.
    number->setText(qtText(m_model.ocnumText()));
    m_code = new QLineEdit(this);
    m_code->setObjectName(QStringLiteral("txtHold_code"));
    platform::limitCharacters(*m_code, 20);
    platform::keepUpperCase(*m_code);
    m_reason = new QPlainTextEdit(this);
    m_reason->setObjectName(QStringLiteral("edtHold_reasn"));
    m_pending = new QCheckBox(QStringLiteral("Pending Hold"), this);
    m_pending->setObjectName(QStringLiteral("chkPending"));
    auto* grid = new QGridLayout;
    grid->addWidget(caption(this, "Club Membership No.", number), 0, 0);
    grid->addWidget(number, 0, 1);
    grid->addWidget(caption(this, "Hold Code:", m_code), 1, 0);
    grid->addWidget(m_code, 1, 1);
    grid->addWidget(caption(this, "Reason:", m_reason), 2, 0);
    grid->addWidget(m_reason, 2, 1);
    grid->addWidget(m_pending, 3, 1);
    layout->addLayout(grid);
    QPushButton* clear =
        platform::button(this, QStringLiteral("cmdClearHold"), QStringLiteral("&Clear Hold"));
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             std::string_view("Save"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               std::string_view("Cancel"));
    platform::addButtonRow(*layout, {clear, save, cancel});
    connectCommand(clear, m_model, &ClubMembershipHold::clearHold);
    connectCommand(save, m_model, &ClubMembershipHold::save);
    connectCommand(cancel, m_model, &ClubMembershipHold::cancel);
    // textEdited fires for typing but not for setText(), so unlike the two handlers below this one
    // needs no m_filling test.
    connect(m_code, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setHoldCode(stdText(text)); });
    // QPlainTextEdit has no signal for user edits alone: textChanged also fires when refresh()
    // sets the text, hence the test.
    connect(m_reason, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            m_model.setReason(stdText(m_reason->toPlainText()));
        }
    });
    connect(m_pending, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            command([this, on] { m_model.setPending(on); });
        }
    });
    refresh();
}

void ClubMembershipHoldView::refresh() {
    m_filling = true;
    showText(*m_code, platform::textOf(m_model.membership().get("hold_code")));
    const QString reason = qtText(platform::textOf(m_model.membership().get("hold_reasn")));
    // setPlainText() moves the cursor to the start and clears the undo history, so the text is
    // replaced only when it really differs. Otherwise a refresh while typing would disturb the
    // user.
    if (m_reason->toPlainText() != reason) {
        m_reason->setPlainText(reason);
    }
    m_pending->setChecked(platform::logicalOf(m_model.membership().get("pending")));
    m_filling = false;
}

// --- the details dialog ------------------------------------------------------------------------

ClubMembershipDetailsView::ClubMembershipDetailsView(ClubMembershipDetails& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("Replenishment Club Membership Details"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Membership Details")));
    m_comments = new QPlainTextEdit(this);
    m_comments->setObjectName(QStringLiteral("edtClub_cmts"));
    layout->addWidget(caption(this, "Comments:", m_comments));
    layout->addWidget(m_comments, 1);
    layout->addWidget(new QLabel(QStringLiteral("Reset NEXT DUE DATE Using Selected Date:"), this));
    // No button group is created. The three radio buttons exclude each other because they share
    // this parent, so another radio button placed directly on the form would join the same choice.
    m_order = new QRadioButton(QStringLiteral("Order Date"), this);
    m_order->setObjectName(QStringLiteral("optOrderDate"));
    m_print = new QRadioButton(QStringLiteral("Print Date"), this);
    m_print->setObjectName(QStringLiteral("optPrintDate"));
    m_ship = new QRadioButton(QStringLiteral("Ship Date"), this);
    m_ship->setObjectName(QStringLiteral("optShipDate"));
    auto* basis = new QHBoxLayout;
    for (QRadioButton* choice : {m_order, m_print, m_ship}) {
        basis->addWidget(choice);
    }
    layout->addLayout(basis);
    m_secondary = new QCheckBox(QStringLiteral("Use Secondary Frequency?"), this);
    m_secondary->setObjectName(QStringLiteral("chkUse_sec_fr"));
    m_secondFrequency = new QLineEdit(this);
    m_secondFrequency->setObjectName(QStringLiteral("txtFreq_secnd"));
    platform::limitCharacters(*m_secondFrequency, 3);
    m_secondFrequency->setToolTip(QStringLiteral("Frequency of orders after first order"));
    auto* secondary = new QHBoxLayout;
    secondary->addWidget(m_secondary);
    secondary->addWidget(m_secondFrequency);
    layout->addLayout(secondary);

    QPushButton* browse = platform::button(this, QStringLiteral("cmdBrowseSettings"),
                                           QStringLiteral("Browse Settings"));
    // Asked once when the dialog is built; refresh() does not change the visibility.
    browse->setVisible(m_model.browseVisible());
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    platform::addButtonRow(*layout, {browse, exit});
    connectCommand(browse, m_model, &ClubMembershipDetails::browseSettings);
    connectCommand(exit, m_model, &ClubMembershipDetails::exit);

    const auto choose = [this](QRadioButton* choice, DueBasis value) {
        // A change of choice toggles two buttons, the one going off and the one going on. Only the
        // second counts, so moving from Order Date to Ship Date calls setBasis() once, with
        // ShipDate.
        connect(choice, &QRadioButton::toggled, this, [this, value](bool on) {
            if (on && !m_filling) {
                m_model.setBasis(value);
            }
        });
    };
    choose(m_order, DueBasis::OrderDate);
    choose(m_print, DueBasis::PrintDate);
    choose(m_ship, DueBasis::ShipDate);
    connect(m_comments, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            m_model.setComments(stdText(m_comments->toPlainText()));
        }
    });
    connect(m_secondary, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            m_model.setSecondary(on);
        }
    });
    connect(m_secondFrequency, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setSecondaryFrequency(text.toLongLong()); });
    refresh();
}

void ClubMembershipDetailsView::reject() {
    // Takes the same model exit as the Exit button and does not call the base class's reject(), so
    // the model decides what happens to the dialog.
    command([this] { m_model.exit(); });
}

void ClubMembershipDetailsView::refresh() {
    m_filling = true;
    const QString comments = qtText(platform::textOf(m_model.membership().get("club_cmts")));
    if (m_comments->toPlainText() != comments) {
        m_comments->setPlainText(comments);
    }
    // Qt ignores unchecking the button that is currently checked in an exclusive set; it goes off
    // when another one is checked. The old choice is therefore replaced only because one of these
    // three calls passes true.
    m_order->setChecked(m_model.basis() == DueBasis::OrderDate);
    m_print->setChecked(m_model.basis() == DueBasis::PrintDate);
    m_ship->setChecked(m_model.basis() == DueBasis::ShipDate);
    m_secondary->setChecked(platform::logicalOf(m_model.membership().get("use_sec_fr")));
    showText(*m_secondFrequency,
             std::to_string(platform::integerOf(m_model.membership().get("freq_secnd"))));
    m_filling = false;
}

// The first three pairs use the views above, whose constructors take the model and a parent. The
// settings browse has no view class of its own and uses the general table grid.
void registerClubViews(platform::QtScreens& screens) {
    screens.addView<ClubMembership, ClubMembershipView>();
    screens.addView<ClubMembershipHold, ClubMembershipHoldView>();
    screens.addView<ClubMembershipDetails, ClubMembershipDetailsView>();
    screens.addView<ReplenishmentSettingsBrowse, core::TableGridView>();
}

}  // namespace quorvane::clubs
