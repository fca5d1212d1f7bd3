/*
 * Lays out the order form from the model's list of control names and keeps the widgets in step
 * with the model. The constructor takes each control from the embedded lines widget or makes it,
 * files it in m_widgets under its name, and arranges the rows from the name tables. Buttons,
 * lists, boxes, keys and header fields lead to act, which runs a command on the model and then its
 * changed(). refresh copies control states, values and linked lines the other way, and
 * m_refreshing keeps handlers from taking those updates for the operator's input.
 */
#include "order_entry/ui/order_screen_view.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <QCheckBox>
#include <QColor>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/session.h"
#include "order_dialogs/big_screen.h"
#include "order_dialogs/order_comments.h"
#include "order_dialogs/order_details.h"
#include "order_dialogs/order_menu.h"
#include "order_dialogs/ui/order_menu_view.h"
#include "order_entry/order_buttons.h"
#include "order_entry/order_commands.h"
#include "order_entry/order_display.h"
#include "order_entry/order_header_fields.h"
#include "order_entry/order_line_entry.h"
#include "order_entry/order_launcher.h"
#include "order_entry/order_lines.h"
#include "order_entry/ui/order_lines_view.h"
#include "platform/store/table.h"

namespace quorvane::order_entry {

namespace {

// Passes the length along because a string_view need not end in a null character. The bytes are
// read as UTF-8.
QString qs(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// substr shortens its result when the name is shorter than the prefix, so "ch" against "chk"
// compares unequal and needs no length test.
bool startsWith(std::string_view name, std::string_view prefix) {
    return name.substr(0, prefix.size()) == prefix;
}

/// What kind of widget a control of the form is, by its object name.
enum class Kind { Field, Memo, List, Check, Button, Label, Frame, Grid, Area, Tabs, Page };

// Exact names are tested before prefixes, and names that break the prefix habit, such as
// "Command3" or "Shipping_label", are listed beside the prefix they belong with. A name that
// matches nothing becomes a Field, so a new control with an unlisted name turns into a line edit.
// make and refresh both rely on this answer, and the constructor's casts do too.
Kind kindOf(std::string_view name) {
    if (name == "cntOrderData") {
        return Kind::Area;
    }
    if (name == "pgfrmOrderType") {
        return Kind::Tabs;
    }
    if (name == "pgOrder" || name == "pgBackorder" || name == "pgReturn") {
        return Kind::Page;
    }
    if (startsWith(name, "grd")) {
        return Kind::Grid;
    }
    if (startsWith(name, "edt")) {
        return Kind::Memo;
    }
    if (startsWith(name, "cbo")) {
        return Kind::List;
    }
    if (startsWith(name, "chk") || name == "Tax_chk") {
        return Kind::Check;
    }
    if (startsWith(name, "cmg") || startsWith(name, "cmd") || name == "Command3" ||
        name == "Line_Notes") {
        return Kind::Button;
    }
    if (startsWith(name, "lbl") || startsWith(name, "Label") || name == "Shipping_label" ||
        name == "coupon_lbl" || name == "E_order_label") {
        return Kind::Label;
    }
    if (name.find("_shape") != std::string_view::npos || name == "Container1") {
        return Kind::Frame;
    }
    return Kind::Field;
}

/// The fields that show a value and take none from the keyboard here. The order date and
/// the sales ID are shown only: the date changes through the order details.
bool readOnlyField(std::string_view name) {
    static const std::vector<std::string_view> names = {
        "txtOdr_date",    "txtM_sales",    "txtM_tmp_st",   "txtM_tmp_type",
        "txtItemtemp69",  "txtM_fxship60", "txtM_tax52",    "txtM_taxrat66",
        "txtIif__m_o68",  "txtlif__m_o69", "Custnum",       "Custname",
        "txtCordstmp108", "txtTotalord74", "txtM_subtot71", "txtM_odr_to72"};
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Red is the low byte and blue the high one: 8421631 gives 255, 128, 128. showLinkedLines splits
// its colours in the same way.
QString colourSheet(int colour) {
    return QStringLiteral("background-color: rgb(%1, %2, %3);")
        .arg(colour % 256)
        .arg(colour / 256 % 256)
        .arg(colour / 65536 % 256);
}

// Turns a field into display text by its stored type: an empty date gives an empty string, a
// decimal has two places, and a type not handled here, such as a logical, gives an empty string.
std::string fieldText(const OrderState& order, std::string_view field) {
    const platform::Value& value = order.get(field);
    if (value.isDate()) {
        return value.isEmpty() ? std::string() : value.date().toMdy();
    }
    if (value.isDecimal()) {
        return value.decimal().toString(2);
    }
    if (value.isInteger()) {
        return std::to_string(value.integer());
    }
    if (value.isText()) {
        std::string text = platform::rtrim(value.text());
        // A memo widget returns its line breaks as '\n'. With '\r' left in the text, the
        // comparison in showValues would find a difference on each refresh and rewrite the memo.
        for (char& c : text) {
            if (c == '\r') {
                c = '\n';
            }
        }
        return text;
    }
    return {};
}

/// The header, shipping, customer and totals rows: each a list of control names laid out
/// left to right.
const std::vector<std::vector<std::string_view>> kHeaderRows = {
    {"lblOrder_in10"},
    {"cmgAdvertbtn61", "txtAdvert44", "lblSource_28", "cboSrcptr45", "lblOrder_date", "txtOdr_date",
     "lblSales_id", "txtM_sales"},
    {"lblStatus", "txtM_tmp_st", "lblType", "txtM_tmp_type", "coupon_lbl", "CouponCode_txt",
     "lblOrder_no", "txtIif__m_o68", "txtlif__m_o69", "Custnum", "Custname"},
};
// In these tables the outer index is the grid row and the inner index the column, so inserting a
// name shifts the ones after it to the right. A name must also be in OrderScreen::controlNames(),
// or the constructor's at() throws.
const std::vector<std::vector<std::string_view>> kAddressRows = {
    {"edtTmpcustinfo115"},
    {"Label3", "cmgShiptobtn", "edtTmpshipcustinfo", "ship_to_shape"},
    {"cmgGiftmessgbtn", "edtGiftmsg", "cmgCommbtn65", "edtOdr_comm99"},
};
const std::vector<std::vector<std::string_view>> kShippingRows = {
    {"Shipping_label", "cboShipptr53", "chkNoshpcost56", "ship_shape"},
    {"lblShipping36", "cboCatptr54", "ship_cat_shape"},
    {"lblShip_dat18", "txtM_fxship60", "cmgFdxnosbtn110", "cboTrknoptr111", "Container1"},
};
/// The line controls the lines widget holds under other object names (the delete group's
/// buttons inside it).
const std::vector<std::pair<std::string_view, std::string_view>> kLineWidgetNames = {
    {"lblItem12", "lblItem"},
    {"cmgDeleteitembutton64.Command1", "Command1"},
    {"cmgDeleteitembutton64.Command2", "Command2"},
};
/// The line buttons beside the lines widget.
const std::vector<std::string_view> kLineButtons = {"Line_Notes", "cmgGcnumbtn112", "cmgCsbtn114"};

// "lblTaxable30" is also the object name of a label in the lines widget. The constructor therefore
// leaves it there, column 2 of its row stays empty, and "Tax_chk" still goes to column 3.
const std::vector<std::vector<std::string_view>> kTotalsRows = {
    {"lblSubtotal", "txtM_subtot71"},
    {"lblOdr_disc", "txtOdr_disc109", "Percent_Discount"},
    {"lblTax", "txtM_tax52"},
    {"lblTaxrate", "txtM_taxrat66", "lblTaxable30", "Tax_chk"},
    {"lblShipping", "txtShipping57"},
    {"lblTotal", "txtM_odr_to72"},
    {"cmgProcessbtn58"},
};
const std::vector<std::string_view> kButtonRow = {
    "lblRecord_24",  "txtCordstmp108",       "lblOf_41",     "txtTotalord74", "cmgTop_btn83",
    "cmgPrev_btn84", "cmgNext_btn85",        "cmgEnd_btn86", "cmgAddbtn87",   "cmgCopybtn98",
    "cmgHoldbtn88",  "cmgCancelodrbtn89",    "cmgSavebtn90", "cmgUndobtn91",  "cmgNewcallbtn92",
    "cmgCustbtn93",  "cmgLargescreenbtn105", "cmdDetails",   "Command3"};

/// The fields of the memory copy the view shows, by control.
const std::vector<std::pair<std::string_view, std::string_view>> kShownFields = {
    {"txtAdvert44", "advert"},
    {"txtOdr_date", "odr_date"},
    {"txtM_sales", "sales_id"},
    {"txtM_tmp_st", "tmp_status"},
    {"txtM_tmp_type", "tmp_type"},
    {"CouponCode_txt", "couponcode"},
    {"edtTmpcustinfo115", "tmpcustinfo"},
    {"edtTmpshipcustinfo", "tmpshipcustinfo"},
    {"edtGiftmsg", "giftmsg"},
    {"edtOdr_comm99", "odr_comm"},
    {"txtM_fxship60", "fxshipdate"},
    {"txtM_subtot71", "subtotal"},
    {"txtOdr_disc109", "odr_disc"},
    {"Percent_Discount", "odr_prdisc"},
    {"txtM_tax52", "tax"},
    {"txtM_taxrat66", "taxrate"},
    {"txtShipping57", "shipping"},
    {"txtM_odr_to72", "odr_total"},
    {"Custnum", "custnum"},
    {"txtTotalord74", "totalorders"},
};

/// The header fields typed into, with the order field each writes and what leaving it runs
/// (Stay keeps the cursor in the field).
struct HeaderField {
    std::string_view control;
    std::string_view field;
    // Applies to text fields; a decimal field is parsed instead and ignores it.
    bool upperCase;
    // Runs after the typed value has been stored in the order, so the function can read the new
    // value from there.
    FieldExit (*left)(OrderScreen&);
};
// The shipping and discount functions are wrapped so that they fit the pointer type, and their
// wrappers let the cursor go on. Just the source key and coupon functions can answer Stay. Both
// discount fields run the same function.
const HeaderField kHeaderFields[] = {
    {"txtAdvert44", "advert", true, advertLeft},
    {"CouponCode_txt", "couponcode", true, couponLeft},
    {"txtShipping57", "shipping", false,
     [](OrderScreen& screen) {
         shippingLeft(screen);
         return FieldExit::Leave;
     }},
    {"txtOdr_disc109", "odr_disc", false,
     [](OrderScreen& screen) {
         orderDiscountLeft(screen);
         return FieldExit::Leave;
     }},
    {"Percent_Discount", "odr_prdisc", false,
     [](OrderScreen& screen) {
         orderDiscountLeft(screen);
         return FieldExit::Leave;
     }},
};

/// The index in kHeaderFields of a widget; std::size(kHeaderFields) for none.
size_t headerFieldOf(const QObject* widget) {
    // Compares object names, which make gives each control. The size of the table is the answer
    // for no match, so a caller must test for it before using the result as an index.
    size_t at = 0;
    while (at < std::size(kHeaderFields) && widget->objectName() != qs(kHeaderFields[at].control)) {
        ++at;
    }
    return at;
}

}  // namespace

// The steps depend on each other: the lines widget must exist before controls are looked up in it,
// m_widgets must be full before the layouts and the tab order read it, and the lines widget's
// controls are renamed after the last lookup by their old names. Signals are connected once the
// tabs are in place, so that adding the pages runs no tabClick.
OrderScreenView::OrderScreenView(OrderScreen& model, QWidget* parent)
    : FormView(model, parent), m_screen(model) {
    setObjectName(QStringLiteral("frmOrder"));
    setWindowTitle(qs(kOrderScreenCaption));
    // No close box: the screen ends through its buttons and its menu only.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                   ~Qt::WindowCloseButtonHint);
    m_linesView = new OrderLinesView(m_screen.lines(), this);
    // The lines widget runs its commands on the line model directly and not through act, so
    // changed() and the refresh of totals and header have to be called here.
    m_linesView->setOnChanged([this] {
        m_screen.changed();
        refresh();
    });
    // Each control ends up in m_widgets exactly under its form name, whoever owns the widget. The
    // rest of the class finds controls there.
    for (std::string_view name : OrderScreen::controlNames()) {
        QWidget* own = lineWidget(name);
        m_widgets.emplace(std::string(name), own != nullptr ? own : make(name));
    }

    auto* root = new QVBoxLayout(this);
    m_menu = new QMenuBar(this);
    m_menu->setObjectName(QStringLiteral("order_menu"));
    root->setMenuBar(m_menu);

    // The cast relies on kindOf giving Tabs for this name, for which make creates a QTabWidget.
    m_tabs = static_cast<QTabWidget*>(m_widgets.at("pgfrmOrderType"));
    // The order of the pages fixes the numbering: index 0 is the model's tab 1, index 1 its tab 2
    // and index 2 its tab 3.
    for (std::string_view page : {"pgOrder", "pgBackorder", "pgReturn"}) {
        QWidget* widget = m_widgets.at(std::string(page));
        m_tabs->addTab(widget, qs(m_screen.control(page).caption));
    }
    // The pages are empty, because all tabs share the order area below, so just the height of the
    // tab bar is kept.
    m_tabs->setMaximumHeight(m_tabs->tabBar()->sizeHint().height() + 4);
    root->addWidget(m_tabs);

    QWidget* area = m_widgets.at("cntOrderData");
    auto* areaLayout = new QVBoxLayout(area);
    // Turns a table of names into a grid layout, one table row to a grid row. The column comes
    // from the position in the table, so a skipped control leaves a gap and does not pull the next
    // ones to the left.
    auto rows = [&](const std::vector<std::vector<std::string_view>>& lines) {
        auto* grid = new QGridLayout;
        for (size_t r = 0; r < lines.size(); ++r) {
            for (size_t c = 0; c < lines[r].size(); ++c) {
                // A control the lines widget holds stays in it.
                if (lineWidget(lines[r][c]) == nullptr) {
                    grid->addWidget(m_widgets.at(std::string(lines[r][c])), static_cast<int>(r),
                                    static_cast<int>(c));
                }
            }
        }
        return grid;
    };
    areaLayout->addLayout(rows(kHeaderRows));
    auto* middle = new QHBoxLayout;
    middle->addLayout(rows(kAddressRows), 3);
    middle->addLayout(rows(kShippingRows), 2);
    areaLayout->addLayout(middle);
    // The line entry: the lines widget with its grid, the line buttons, the linked lines.
    auto* linesPlace = new QFrame(area);
    linesPlace->setObjectName(QStringLiteral("orderLinesPlace"));
    auto* linesLayout = new QVBoxLayout(linesPlace);
    linesLayout->setContentsMargins(0, 0, 0, 0);
    linesLayout->addWidget(m_linesView, 3);
    auto* lineButtons = new QHBoxLayout;
    for (std::string_view name : kLineButtons) {
        lineButtons->addWidget(m_widgets.at(std::string(name)));
    }
    lineButtons->addStretch();
    linesLayout->addLayout(lineButtons);
    m_linked = static_cast<QTableWidget*>(m_widgets.at("grdLinkItem"));
    linesLayout->addWidget(m_linked, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(linesPlace, 4);
    bottom->addLayout(rows(kTotalsRows), 1);
    areaLayout->addLayout(bottom);
    areaLayout->addWidget(m_widgets.at("E_order_label"));
    root->addWidget(area);

    auto* buttons = new QHBoxLayout;
    for (std::string_view name : kButtonRow) {
        buttons->addWidget(m_widgets.at(std::string(name)));
    }
    root->addLayout(buttons);

    // The tab order follows the form's controls.
    QWidget* previous = nullptr;
    // Chains the controls in the order of the model's list. Widgets without a focus policy are
    // passed over, so the chain links the controls on either side of them directly.
    for (std::string_view name : OrderScreen::controlNames()) {
        QWidget* widget = m_widgets.at(std::string(name));
        if (widget->focusPolicy() == Qt::NoFocus) {
            continue;
        }
        if (previous != nullptr) {
            setTabOrder(previous, widget);
        }
        previous = widget;
    }

    // A new order is keyed from the source key straight into its first line.
    setTabOrder(m_widgets.at("txtAdvert44"), m_widgets.at("txtItem46"));
    for (const HeaderField& header : kHeaderFields) {
        m_widgets.at(std::string(header.control))->installEventFilter(this);
    }
    // An access key presses its button at once, so that the keys typed after it reach the
    // field the button's command leaves the cursor in.
    for (auto* button : findChildren<QPushButton*>()) {
        if (button->text().contains(QLatin1Char('&'))) {
            button->installEventFilter(this);
        }
    }

    // The line controls the lines widget holds under its own names answer to the form's.
    for (const auto& [control, widgetName] : kLineWidgetNames) {
        (void)widgetName;
        // From here on lineWidget no longer finds these controls, because it searches for their
        // old names. Code that runs after the constructor must take them from m_widgets.
        m_widgets.at(std::string(control))->setObjectName(qs(control));
    }

    bindKeys();
    connectButtons();
    refresh();
}

OrderScreenView::~OrderScreenView() = default;

// Translates a form name into the lines widget's own name where the two differ, then searches at
// any depth, which also reaches the buttons inside the delete group. Null means that the lines
// widget does not hold the control.
QWidget* OrderScreenView::lineWidget(std::string_view name) const {
    std::string_view own = name;
    for (const auto& [control, widgetName] : kLineWidgetNames) {
        if (control == name) {
            own = widgetName;
        }
    }
    return m_linesView->findChild<QWidget*>(qs(own));
}

// Answers for visibility or for enabling, depending on the flag. refresh combines the answer with
// the control's state, so a line control needs the consent of both; without it, the control's
// state would undo what the lines widget had just set. For example, "Command2" of the delete group
// stays hidden on tab 'R' even when its state says visible.
bool OrderScreenView::linesAllow(std::string_view name, bool visibility) const {
    const OrderLineEntry& lines = m_screen.lines();
    if (visibility) {
        if (name == "lblB_o_39") {
            return lines.boLabelVisible();
        }
        if (name == "lblSCH_o_39") {
            return lines.scHoldLabelVisible();
        }
        if (name == "cmgDeleteitembutton64.Command2") {
            return lines.tab() != 'R';
        }
        return true;
    }
    if (name == "txtItem46" || name == "cmgItembtn62") {
        return lines.itemFieldEnabled();
    }
    if (name == "chkBackorderd96") {
        return lines.backOrderBoxEnabled();
    }
    if (name == "cmgDeleteitembutton64.Command1" || name == "cmgDeleteitembutton64.Command2") {
        return lines.deleteButtonsEnabled();
    }
    return true;
}

void OrderScreenView::connectButtons() {
    // Wraps each action in act, so a button needs no refresh code of its own. A control that is no
    // push button is passed over without an error.
    auto button = [this](std::string_view name, std::function<void()> action) {
        auto* widget = qobject_cast<QPushButton*>(m_widgets.at(std::string(name)));
        if (widget != nullptr) {
            connect(widget, &QPushButton::clicked, this,
                    [this, action = std::move(action)] { act(action); });
        }
    };
    // The lambdas below refer to the screen model itself and not to this local name, so they
    // remain valid after the method returns, for as long as the model lives.
    OrderScreen& s = m_screen;
    button("cmgSavebtn90", [&s] { (void)saveButton(s); });
    button("cmgNewcallbtn92", [&s] { (void)saveNewCallButton(s); });
    button("cmgCustbtn93", [&s] { (void)saveExitButton(s); });
    button("cmgAddbtn87", [&s] { (void)newButton(s); });
    button("cmgCopybtn98", [&s] { (void)copyButton(s); });
    button("cmgCancelodrbtn89", [&s] { (void)cancelButton(s); });
    button("cmgHoldbtn88", [&s] { holdButton(s); });
    // Process Payments runs as the Process pad's bar does: an order with a payment goes only
    // once its payment row is found.
    button("cmgProcessbtn58", [&s] {
        // The || stops early: with paynum 0 the payment runs at once and PayRec is not called;
        // with any other number PayRec must succeed first.
        if (s.order().whole("paynum") == 0 || PayRec(s)) {
            (void)ProcessPayments(s);
        }
    });
    button("cmgUndobtn91", [&s] { (void)undoButton(s); });
    button("Command3", [&s] { (void)undoExitButton(s); });
    button("cmgTop_btn83", [&s] { (void)navigationButton(s, NavigationButton::Top); });
    button("cmgPrev_btn84", [&s] { (void)navigationButton(s, NavigationButton::Previous); });
    button("cmgNext_btn85", [&s] { (void)navigationButton(s, NavigationButton::Next); });
    button("cmgEnd_btn86", [&s] { (void)navigationButton(s, NavigationButton::End); });
    // The big screen works on the same order, so updatedisplay() brings the model's display state
    // up to date before act reports the change.
    button("cmgLargescreenbtn105", [&s] {
        order_dialogs::big_screen_order_entry(s.session(), s);
        s.updatedisplay();
    });
    button("cmdDetails", [&s] { (void)order_dialogs::order_details(s.session(), s.order()); });
    button("cmgGiftmessgbtn", [&s] { order_dialogs::odrgiftm(s.session(), s.order()); });
    button("cmgCommbtn65", [&s] { order_dialogs::odrcomm(s.session(), s.order()); });
    button("Line_Notes", [&s] { order_dialogs::line_notes(s.session(), s.order()); });
    button("cmgCsbtn114", [&s] { s.lines().crossSell(true); });
    // The source, ship method and catalog lists and the two boxes run their choice as the operator
    // makes it (a row set by the display runs nothing).
    auto list = [this](std::string_view name, void (*chosen)(OrderScreen&, int)) {
        auto* box = static_cast<QComboBox*>(m_widgets.at(std::string(name)));
        connect(box, &QComboBox::activated, this, [this, chosen](int index) {
            act([this, chosen, index] { chosen(m_screen, index + 1); });
        });
    };
    list("cboSrcptr45", sourceChosen);
    list("cboShipptr53", shipMethodChosen);
    list("cboCatptr54", catalogChosen);
    auto box = [this](std::string_view name, void (*changed)(OrderScreen&, bool)) {
        auto* check = static_cast<QCheckBox*>(m_widgets.at(std::string(name)));
        // clicked fires for the operator but not for setChecked, so showValues can set the box
        // without running the command.
        connect(check, &QCheckBox::clicked, this,
                [this, changed](bool on) { act([this, changed, on] { changed(m_screen, on); }); });
    };
    box("chkNoshpcost56", noShipCalcChanged);
    box("Tax_chk", noTaxChanged);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // currentChanged also fires when code changes the tab, unlike the list and box signals
        // above, so a change made by refresh has to be kept out here.
        if (!m_refreshing) {
            act([this, index] { (void)tabClick(m_screen, index + 1); });
        }
    });
}

// Creates the widget for a control that the lines widget does not hold. The caption comes from the
// model's control state, and the object name is set at the end for all kinds, since headerFieldOf
// identifies its fields by it.
QWidget* OrderScreenView::make(std::string_view name) {
    QWidget* widget = nullptr;
    const QString caption = qs(m_screen.control(name).caption);
    switch (kindOf(name)) {
        case Kind::Field: {
            auto* edit = new QLineEdit(this);
            edit->setReadOnly(readOnlyField(name));
            widget = edit;
            break;
        }
        case Kind::Memo: {
            auto* memo = new QPlainTextEdit(this);
            // Of the memos just the order comments can be typed into; the others show text that is
            // changed elsewhere.
            memo->setReadOnly(name != "edtOdr_comm99");
            memo->setMaximumHeight(72);
            widget = memo;
            break;
        }
        case Kind::List:
            widget = new QComboBox(this);
            break;
        case Kind::Check:
            widget = new QCheckBox(caption, this);
            break;
        case Kind::Button: {
            auto* button = new QPushButton(caption, this);
            // In a Qt dialog an auto-default button is pressed by Enter. Here Enter has to move
            // from field to field as Tab does.
            button->setAutoDefault(false);
            widget = button;
            break;
        }
        case Kind::Label: {
            auto* label = new QLabel(caption, this);
            label->setWordWrap(name == "E_order_label");
            widget = label;
            break;
        }
        case Kind::Frame: {
            auto* frame = new QFrame(this);
            frame->setFrameShape(QFrame::StyledPanel);
            frame->setFixedSize(4, 4);
            widget = frame;
            break;
        }
        case Kind::Grid: {
            auto* grid = new QTableWidget(this);
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            grid->setSelectionBehavior(QAbstractItemView::SelectRows);
            grid->verticalHeader()->setVisible(false);
            if (name == "grdLinkItem") {
                grid->horizontalHeader()->setVisible(false);
                // The linked lines are for display, and without a focus policy the grid is also
                // left out of the tab order.
                grid->setFocusPolicy(Qt::NoFocus);
            }
            widget = grid;
            break;
        }
        case Kind::Area:
            widget = new QWidget(this);
            break;
        case Kind::Tabs:
            widget = new QTabWidget(this);
            break;
        case Kind::Page:
            widget = new QWidget(this);
            widget->setFocusPolicy(Qt::NoFocus);
            break;
    }
    // The constructor leaves NoFocus widgets out of the tab order, which keeps labels and frames
    // from becoming stops.
    if (kindOf(name) == Kind::Label || kindOf(name) == Kind::Frame) {
        widget->setFocusPolicy(Qt::NoFocus);
    }
    widget->setObjectName(qs(name));
    return widget;
}

// The common path for operator commands on the order. changed() runs after the action and inside
// the same FormView command, so it sees the order as the action left it.
void OrderScreenView::act(const std::function<void()>& action) {
    command([&] {
        action();
        m_screen.changed();
    });
}

void OrderScreenView::bindKeys() {
    // The launcher's bindings, run while this form is the active window.
    for (std::string_view key : kOrderScreenKeys) {
        auto* shortcut = new QShortcut(QKeySequence(qs(key)), this);
        shortcut->setObjectName(QStringLiteral("key") + qs(key));
        shortcut->setContext(Qt::WindowShortcut);
        // The handler runs long after this loop, so it keeps its own string and not a view of the
        // key.
        const std::string name(key);
        connect(shortcut, &QShortcut::activated, this, [this, name] {
            act([this, name] { (void)m_screen.pressKey(name); });
            // The keys work on the current line: the cursor goes where its entry
            // left it.
            if (!m_screen.closed()) {
                m_linesView->placeFocus();
            }
        });
    }
}

bool OrderScreenView::eventFilter(QObject* watched, QEvent* event) {
    // isAmbiguous() is true when several widgets claim the same access key; that event goes on to
    // the base class. A disabled or hidden button swallows its key without acting.
    if (event->type() == QEvent::Shortcut) {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button != nullptr && !static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
            if (button->isEnabled() && button->isVisible()) {
                button->click();
            }
            return true;
        }
    }
    // While refresh runs, focus changes come from the code, so they must not count as leaving a
    // field and store its text.
    const size_t header = headerFieldOf(watched);
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (header == std::size(kHeaderFields) || edit == nullptr || m_refreshing) {
        return FormView::eventFilter(watched, event);
    }
    const bool key = event->type() == QEvent::KeyPress;
    const int code = key ? static_cast<QKeyEvent*>(event)->key() : 0;
    // Enter moves on as Tab does.
    const bool leaving = key && (code == Qt::Key_Tab || code == Qt::Key_Return ||
                                 code == Qt::Key_Enter || code == Qt::Key_Backtab);
    // Leaving by key is handled at the key press, and the focus change that follows carries a tab
    // reason. Testing for the mouse reason therefore keeps the field from being left twice.
    const bool clickedAway = event->type() == QEvent::FocusOut &&
                             static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
    if (!leaving && !clickedAway) {
        return FormView::eventFilter(watched, event);
    }
    // The direction is 1 for Tab and Enter, -1 for Shift+Tab and 0 for a click, where the mouse
    // has already chosen the next widget. A key is swallowed so that Qt does not move the focus as
    // well, while the focus event still goes on to the line edit.
    leaveHeaderField(*edit, header, leaving ? (code == Qt::Key_Backtab ? -1 : 1) : 0);
    return leaving;
}

// Stores the typed text in the order, runs the field's exit function and then moves the cursor.
// The text is copied before act, since a refresh rewrites the field from the order.
void OrderScreenView::leaveHeaderField(QLineEdit& edit, size_t at, int direction) {
    const HeaderField& header = kHeaderFields[at];
    FieldExit exit = FieldExit::Leave;
    const std::string typed = platform::alltrim(edit.text().toStdString());
    act([&] {
        OrderState& order = m_screen.order();
        // The type of the stored value decides how the text is read. In a decimal field " 12.5 "
        // is trimmed and stored as 12.5, empty text counts as 0, and text that does not parse
        // leaves the old amount in place. In an upper-case text field "ab1" is stored as "AB1".
        if (order.get(header.field).isDecimal()) {
            const std::optional<platform::Decimal> amount =
                platform::Decimal::parse(typed.empty() ? std::string("0") : typed);
            if (amount) {
                order.set(header.field, platform::Value(*amount));
            }
        } else {
            order.set(header.field,
                      platform::Value(header.upperCase ? platform::upper(typed) : typed));
        }
        exit = header.left(m_screen);
    });
    // A refused field gets the cursor back with its text selected for retyping. Otherwise the move
    // follows the tab order, so going forward from the source key arrives in the item field with a
    // tab reason, which the lines widget treats as entering the line.
    if (exit == FieldExit::Stay || m_screen.closed()) {
        edit.setFocus(Qt::OtherFocusReason);
        edit.selectAll();
    } else if (direction != 0) {
        (void)focusNextPrevChild(direction > 0);
    }
}

// The menu is put up again on each activation of the window. activate() runs from here or from
// showEvent, whichever event finds lfirsttime set, and a closed screen gets neither.
void OrderScreenView::changeEvent(QEvent* event) {
    FormView::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || m_screen.closed()) {
        return;
    }
    if (!isActiveWindow()) {
        // Another window on top: only Help opens.
        if (m_installedMenu.view != nullptr) {
            m_installedMenu.view->updatePads();
        }
        return;
    }
    installMenu();
    if (m_screen.lfirsttime) {
        act([this] { m_screen.activate(); });
    }
}

void OrderScreenView::installMenu() {
    // The first callback tells the menu whether this form is the active window. The second goes
    // through act, so a release from the menu updates the form like any other command.
    order_dialogs::putUpOrderScreenMenu(
        *m_menu, m_screen, m_installedMenu, [this] { return isActiveWindow(); },
        [this] { act([this] { m_screen.release(); }); });
    if (m_installedMenu.view != nullptr) {
        // A command chosen from the menu changes the order as a button does.
        m_installedMenu.view->afterCommand = [this] {
            afterCommand();
            refreshMenu();
        };
    }
    // Forgetting the remembered captions makes the next refreshMenu rebuild the new menu as soon
    // as its Process pad has a bar.
    m_menuBarsShown.clear();
}

// Rebuilding the menu on each refresh would be wasteful, so the captions of the Process pad are
// joined into one string and the view is rebuilt when that string differs from the last one shown.
// The menu model must be refreshed first, or the comparison would use old captions. A view-only or
// closed screen is left alone.
void OrderScreenView::refreshMenu() {
    order_dialogs::OrderMenu* menu = m_installedMenu.menu.get();
    if (menu == nullptr || m_installedMenu.view == nullptr || m_screen.viewOnly() ||
        m_screen.closed()) {
        return;
    }
    menu->refresh();
    std::string bars;
    for (const order_dialogs::OrderMenuBar& bar : menu->pad("Process")->bars) {
        bars += order_dialogs::markedCaption(bar.caption, bar.access) + '\n';
    }
    if (bars != m_menuBarsShown) {
        m_installedMenu.view->rebuild();
        m_menuBarsShown = std::move(bars);
    }
}

void OrderScreenView::showEvent(QShowEvent* event) {
    FormView::showEvent(event);
    if (m_screen.lfirsttime && !m_screen.closed()) {
        act([this] { m_screen.activate(); });
    }
}

// Escape in a Qt dialog calls reject(). It is ignored until the model reports the screen closed,
// so the form cannot vanish while its order is still open.
void OrderScreenView::reject() {
    if (m_screen.closed()) {
        FormView::reject();
    }
}

// Copies the model into the widgets in a fixed order: the lines widget, the control states, the
// tabs, the values, the menu and the focus. The guard at the top stops a nested call that one of
// these updates might set off.
void OrderScreenView::refresh() {
    if (m_refreshing) {
        return;
    }
    m_refreshing = true;
    // Comes before the loop, which then has the last word on the visibility and enabling of the
    // line controls.
    m_linesView->refresh();
    for (std::string_view name : OrderScreen::controlNames()) {
        const ControlState& state = m_screen.control(name);
        QWidget* widget = m_widgets.at(std::string(name));
        const Kind kind = kindOf(name);
        // The tab widget shows and hides its pages itself; setting their visibility here would
        // interfere with that.
        if (kind == Kind::Page) {
            continue;
        }
        const bool lines = widget->parentWidget() != this && m_linesView->isAncestorOf(widget);
        if (kind != Kind::Tabs && kind != Kind::Area) {
            widget->setVisible(state.visible && (!lines || linesAllow(name, true)));
        }
        widget->setEnabled(state.enabled && (!lines || linesAllow(name, false)));
        widget->setToolTip(qs(state.toolTip));
        // Buttons are let through, so the line buttons take their captions from the form's control
        // states, while the lines widget keeps its own labels and fields.
        if (lines && kind != Kind::Button) {
            continue;  // the lines widget writes its own texts
        }
        const QString caption = qs(state.caption);
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            button->setText(caption);
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            check->setText(caption);
        } else if (auto* label = qobject_cast<QLabel*>(widget)) {
            label->setText(caption);
        }
    }
    {
        // Disabling the current tab can make Qt select another one, so the signals are blocked for
        // both steps. ncurtab counts from 1: a value of 2 selects index 1, the back-order page.
        const QSignalBlocker block(m_tabs);
        const bool enabled[] = {m_screen.ltab1enabled, m_screen.ltab2enabled,
                                m_screen.ltab3enabled};
        for (int page = 0; page < 3; ++page) {
            m_tabs->setTabEnabled(page, enabled[page]);
        }
        m_tabs->setCurrentIndex(m_screen.ncurtab - 1);
    }
    showValues();
    showLinkedLines();
    refreshMenu();
    // The focus comes last, because a widget has to be visible and enabled to receive it.
    // m_refreshing is still set, so the header field losing the cursor is not taken for left. A
    // name that matches no control is ignored.
    const std::string focus = m_screen.takeFocus();
    if (!focus.empty()) {
        auto it = m_widgets.find(focus);
        if (it != m_widgets.end()) {
            it->second->setFocus();
        }
    }
    m_refreshing = false;
}

void OrderScreenView::showValues() {
    const OrderState& order = m_screen.order();
    for (const auto& [name, field] : kShownFields) {
        const QString text = qs(fieldText(order, field));
        QWidget* widget = m_widgets.at(std::string(name));
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            // Writing equal text would still move the cursor and drop the selection, so just a
            // difference is written.
            if (edit->text() != text) {
                edit->setText(text);
            }
        } else if (auto* memo = qobject_cast<QPlainTextEdit*>(widget)) {
            if (memo->toPlainText() != text) {
                memo->setPlainText(text);
            }
        }
    }
    static_cast<QLineEdit*>(m_widgets.at("txtM_tmp_st"))
        ->setStyleSheet(colourSheet(m_screen.statusBackColour));
    static_cast<QLineEdit*>(m_widgets.at("txtIif__m_o68"))->setText(qs(m_screen.mainNumberText()));
    static_cast<QLineEdit*>(m_widgets.at("txtlif__m_o69"))->setText(qs(m_screen.subNumberText()));
    static_cast<QLineEdit*>(m_widgets.at("Custname"))
        ->setText(qs(order.text("firstname") + " " + order.text("lastname")));
    static_cast<QLineEdit*>(m_widgets.at("txtCordstmp108"))
        ->setText(QString::number(m_screen.recordPosition()));
    static_cast<QCheckBox*>(m_widgets.at("chkNoshpcost56"))->setChecked(order.flag("noshpcost"));
    static_cast<QCheckBox*>(m_widgets.at("Tax_chk"))->setChecked(order.flag("notaxcalc"));
    core::Session& s = m_screen.session();
    const std::pair<std::string_view, const core::Session::LookupArrays::Rows*> lists[] = {
        {"cboSrcptr45", &s.arrays.srcarr},
        {"cboShipptr53", &s.arrays.shiparr},
        {"cboCatptr54", &s.arrays.catarr}};
    // Runs parallel to the lists above: entry i names the order field that holds the chosen row of
    // list i. Rows count from 1, so 3 selects index 2, and 0 gives -1, which is no selection.
    const std::string_view pointers[] = {"srcptr", "shipptr", "catptr"};
    for (size_t i = 0; i < std::size(lists); ++i) {
        auto* box = static_cast<QComboBox*>(m_widgets.at(std::string(lists[i].first)));
        const QSignalBlocker block(box);
        // The entries are rebuilt when the number of rows differs. An empty row still adds a blank
        // entry, because skipping it would shift the rows after it away from their pointers.
        if (box->count() != static_cast<int>(lists[i].second->size())) {
            box->clear();
            for (const auto& row : *lists[i].second) {
                box->addItem(row.empty() ? QString()
                                         : qs(platform::rtrim(platform::textOf(row[0]))));
            }
        }
        // A value that is not in its list shows no entry.
        box->setCurrentIndex(static_cast<int>(order.whole(pointers[i])) - 1);
    }
}

// Rebuilds the grid from the linked-lines work table each time. Without that table the grid keeps
// its columns and shows no rows.
void OrderScreenView::showLinkedLines() {
    platform::Table* linked = m_screen.session().area(kLinkedLinesWorkTable);
    m_linked->clear();
    static const std::vector<std::string_view> columns = {
        "item",     "desc",       "quanto",    "it_unlist", "discount",
        "giftwrap", "backorderd", "itemtotal", "taxable",   "odrtype"};
    m_linked->setColumnCount(static_cast<int>(columns.size()));
    if (linked == nullptr) {
        m_linked->setRowCount(0);
        return;
    }
    // The loop moves the table's record pointer, which other users of the same work area depend
    // on, so the position is kept here and restored at the end.
    const platform::Table::Position kept = linked->position();
    int row = 0;
    m_linked->setRowCount(0);
    for (linked->goTop(); !linked->eof(); linked->skip(), ++row) {
        m_linked->insertRow(row);
        const LinkedLineLook look = linkedLineLook(linked->record());
        for (size_t c = 0; c < columns.size(); ++c) {
            const platform::Value& value = linked->get(columns[c]);
            QString text;
            // Tested before the general logical case, since this column shows "BO" or nothing
            // where other logical columns show "Yes" or "No".
            if (columns[c] == "backorderd") {
                text = platform::logicalOf(value) ? QStringLiteral("BO") : QString();
            } else if (value.isLogical()) {
                text = value.logical() ? QStringLiteral("Yes") : QStringLiteral("No");
            } else if (value.isDecimal()) {
                text = qs(value.decimal().toString(2));
            } else if (value.isInteger()) {
                text = QString::number(value.integer());
            } else if (value.isText()) {
                text = qs(platform::rtrim(value.text()));
            }
            auto* cell = new QTableWidgetItem(text);
            cell->setForeground(
                QColor(look.colour % 256, look.colour / 256 % 256, look.colour / 65536 % 256));
            QFont font = cell->font();
            font.setItalic(look.italic);
            cell->setFont(font);
            m_linked->setItem(row, static_cast<int>(c), cell);
        }
    }
    linked->restore(kept);
}

// Ties the view to its model by type, so that an OrderScreen is shown by an OrderScreenView.
void registerOrderScreenView(platform::QtScreens& screens) {
    screens.addView<OrderScreen, OrderScreenView>();
}

}  // namespace quorvane::order_entry
