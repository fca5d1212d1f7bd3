/*
 * Wraps the shared order lines widget in the Big Screen window and keeps it in step with the
 * BigScreen model. The constructor hands the lines widget callbacks that ask the model which rows
 * exist and which fields and buttons are open, so those rules stay in the model. User actions run
 * through `command` into the model, and `refresh` copies the model's texts back into the boxes.
 * Function keys arrive either through the lines widget's hook or through the form's own key
 * handler, and both pass the same key names to the model.
 */
#include "order_dialogs/ui/big_screen_view.h"

#include <QCloseEvent>
#include <QEvent>
#include <QGridLayout>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShowEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include "order_entry/ui/order_lines_view.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::order_dialogs {

using platform::qtText;
using platform::stdText;

namespace {

// Relies on Qt numbering its function keys in one unbroken run: Qt::Key_F6 lies 5 above
// Qt::Key_F1, so 5 + 1 gives "F6". Any other key gives an empty string, which both callers take to
// mean "not a function key".
std::string functionKeyName(int key) {
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return "F" + std::to_string(key - Qt::Key_F1 + 1);
    }
    return {};
}

QLineEdit* amountBox(QWidget* parent, const char* name, bool readOnly) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setFixedWidth(90);
    box->setAlignment(Qt::AlignRight);
    box->setReadOnly(readOnly);
    // A box that only shows an amount is skipped by Tab and by clicks, so the cursor stays among
    // the fields that can be edited.
    if (readOnly) {
        box->setFocusPolicy(Qt::NoFocus);
    }
    return box;
}

}  // namespace

BigScreenView::BigScreenView(BigScreen& model, QWidget* parent)
    : platform::FormView(model, parent), m_model(model) {
    setObjectName("frmOrderBig");
    setWindowTitle(qtText(kBigScreenCaption));
    auto* layout = new QVBoxLayout(this);
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("order_menu"));
    layout->setMenuBar(m_menuBar);
    layout->addWidget(platform::headingLabel(this, qtText(kBigScreenHeading)));

    auto* container = new QWidget(this);
    container->setObjectName("cntOrderData");
    auto* containerLayout = new QVBoxLayout(container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    m_lines = new order_entry::OrderLinesView(model.lines(), container);
    order_entry::LinesViewOptions options;
    // The inner lambda borrows `name` by reference, so the command has to run before this hook
    // returns. F1 to F12 are reported as handled whatever the model makes of them; other keys
    // return false and stay with the lines widget.
    options.functionKey = [this](int key) {
        const std::string name = functionKeyName(key);
        if (name.empty()) {
            return false;
        }
        // A key without a binding here is suspended while the Big Screen is open.
        command([this, &name] { (void)m_model.pressKey(name); });
        return true;
    };
    // These callbacks read the model each time they are called. Copying the values here instead
    // would freeze the rows and the open or closed fields at their state when the window was
    // built.
    options.rows = [this] { return m_model.rows(); };
    options.fieldOpen = [this](order_entry::LineField field) {
        return m_model.fieldEnabled(field);
    };
    options.lookupOpen = [this] { return m_model.lookupEnabled(); };
    options.addOpen = [this] { return m_model.addEnabled(); };
    options.removalOpen = [this] { return m_model.deleteEnabled(); };
    options.listOpen = [this] { return m_model.listEnabled(); };
    options.darkList = true;
    options.bothRemovalButtons = true;
    options.gridNotes = false;
    m_lines->setOptions(std::move(options));
    // The Big Screen's own captions over the shared fields.
    if (auto* itemLabel = m_lines->findChild<QLabel*>(QStringLiteral("lblItem"))) {
        itemLabel->setText(QStringLiteral("Item #"));
    }
    if (auto* list = m_lines->findChild<QTableWidget*>(QStringLiteral("grdItemlist"))) {
        list->horizontalHeader()->hide();
    }
    if (auto* lookup = m_lines->findChild<QPushButton*>(QStringLiteral("cmgItembtn62"))) {
        lookup->setText(QStringLiteral("Item # <F8>"));
        // Lifts both width limits from the button, because the longer caption with the key name
        // needs more room than a fixed width may leave it.
        lookup->setMinimumWidth(0);
        lookup->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // A change in the lines redraws the whole window and not just the lines, since subtotal, tax
    // and discount are shown outside the lines widget.
    m_lines->setOnChanged([this] { refresh(); });
    containerLayout->addWidget(m_lines);
    layout->addWidget(container, 1);

    auto* totals = new QGridLayout;
    auto* subtotalLabel = new QLabel(QStringLiteral("Subtotal:"), this);
    subtotalLabel->setObjectName("lblSubtotal");
    m_subtotal = amountBox(this, "txtSubtotal", true);
    auto* discountLabel = new QLabel(QStringLiteral("$ Disc.:"), this);
    discountLabel->setObjectName("lblOdr_disc");
    m_orderDiscount = amountBox(this, "txtOdr_disc", false);
    // Accepts up to three digits, then an optional point with up to two decimals: "125.50" and
    // ".5" fit, while "1250", "1.255" and a minus sign are refused. Every part is optional, so an
    // empty box passes too. The validator is a child of the box and is deleted with it.
    m_orderDiscount->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}(\\.\\d{0,2})?")), m_orderDiscount));
    auto* taxLabel = new QLabel(QStringLiteral("Tax:"), this);
    taxLabel->setObjectName("lblTax");
    m_tax = amountBox(this, "txtTax", true);
    totals->addWidget(subtotalLabel, 0, 0, Qt::AlignRight);
    totals->addWidget(m_subtotal, 0, 1);
    totals->addWidget(discountLabel, 1, 0, Qt::AlignRight);
    totals->addWidget(m_orderDiscount, 1, 1);
    totals->addWidget(taxLabel, 2, 0, Qt::AlignRight);
    totals->addWidget(m_tax, 2, 1);
    totals->setColumnStretch(2, 1);

    m_itemNotes =
        platform::button(this, QStringLiteral("cmdItemNotes"), QStringLiteral("Item Notes <F6>"));
    m_lineNotes =
        platform::button(this, QStringLiteral("cmdLineNotes"), QStringLiteral("Line Notes"));
    m_exit = platform::iconButton(this, QStringLiteral("cmdExit"), QStyle::SP_DialogCloseButton,
                                  QStringLiteral("Exit"));
    // Without autoDefault, Enter in a field does not press one of these buttons. Without a focus
    // policy, a click on them leaves the cursor in the field where it was.
    for (QPushButton* button : {m_itemNotes, m_lineNotes, m_exit}) {
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
    }
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(totals);
    bottom->addStretch();
    bottom->addWidget(m_itemNotes);
    bottom->addWidget(m_lineNotes);
    bottom->addWidget(m_exit);
    layout->addLayout(bottom);

    connect(m_itemNotes, &QPushButton::clicked, this,
            [this] { command([this] { m_model.itemNotes(); }); });
    connect(m_lineNotes, &QPushButton::clicked, this,
            [this] { command([this] { m_model.lineNotes(); }); });
    connect(m_exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    // The model gets the text when editing ends and not at each keystroke, so it never sees a
    // half-typed amount such as "12." on the way to "12.50". `typed` lives in this handler and is
    // only borrowed by the command.
    connect(m_orderDiscount, &QLineEdit::editingFinished, this, [this] {
        const std::string typed = stdText(m_orderDiscount->text());
        command([this, &typed] { (void)m_model.setOrderDiscount(typed); });
    });
    // The first refresh touches the lines, the three amount boxes and their states, so it can only
    // run once all of them exist.
    refresh();
    m_lines->placeFocus();
}

void BigScreenView::refresh() {
    m_lines->refresh();
    m_subtotal->setText(qtText(m_model.subtotalText()));
    m_tax->setText(qtText(m_model.taxText()));
    // While the cursor is in the discount box its text is left alone; otherwise a refresh set off
    // by a line or a command would wipe out what is being typed. The model's own text appears at
    // the first refresh after the box has lost the focus.
    if (!m_orderDiscount->hasFocus()) {
        m_orderDiscount->setText(qtText(m_model.orderDiscountText()));
    }
    m_orderDiscount->setEnabled(m_model.orderDiscountEnabled());
}

void BigScreenView::showEvent(QShowEvent* event) {
    platform::FormView::showEvent(event);
    // The constructor placed the focus while the window was still hidden, so it is placed again at
    // each showing, after the base class has done its part.
    m_lines->placeFocus();
}

// Gets the keys that the focused child did not use up. Function keys end here and are not passed
// on; all others go to the base form.
void BigScreenView::keyPressEvent(QKeyEvent* event) {
    const std::string name = functionKeyName(event->key());
    if (!name.empty()) {
        command([this, &name] { (void)m_model.pressKey(name); });
        // The key may have led the model to close the Big Screen. In that case the focus is left
        // alone, since the window is on its way out.
        if (!m_model.closed()) {
            m_lines->placeFocus();
        }
        event->accept();
        return;
    }
    platform::FormView::keyPressEvent(event);
}

void BigScreenView::changeEvent(QEvent* event) {
    platform::FormView::changeEvent(event);
    // Qt sends ActivationChange both when the window gains and when it loses activation, and
    // isActiveWindow singles out the gain. The flag then limits the menu to one build, and a
    // closed model gets none.
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_firstMenu ||
        m_model.closed()) {
        return;
    }
    // Cleared before the menu is built, so another activation change arriving during the build
    // finds the work already claimed.
    m_firstMenu = false;
    // The order screen is not the window on top while the Big Screen is open.
    putUpOrderScreenMenu(
        *m_menuBar, m_model.orderScreen(), m_menu, [] { return false; },
        [this] { command([this] { m_model.exit(); }); });
}

void BigScreenView::closeEvent(QCloseEvent* event) {
    // Runs the exit only while the model is still open. When the model has already closed, this
    // event is just the window following it, and the exit must not run a second time.
    if (!m_model.closed()) {
        m_model.exit();
    }
    platform::FormView::closeEvent(event);
}

}  // namespace quorvane::order_dialogs
