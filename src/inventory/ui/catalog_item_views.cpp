/*
 * Builds two Qt forms, one that edits a catalog item and one that picks a component SKU and its
 * quantity. Each constructor creates the fields, lays them out, connects their signals and then
 * calls refresh(), which copies the model's values into the fields. Typed text travels the other
 * way: a signal handler passes it to a model setter, and a refusal leads back to refresh().
 * Buttons and Escape run model commands through command(). The views keep only references to their
 * models, so a model has to outlive its view.
 */
#include "inventory/ui/catalog_item_views.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>
#include <string>

#include "platform/store/decimal.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

// The buddy must exist before its label, so the constructors create the fields first and fill the
// grid afterwards. Captions are read as Latin-1; a character outside that set would be shown
// wrongly.
QLabel* labelFor(QWidget* parent, const char* name, const char* caption, QWidget* buddy) {
    auto* label = new QLabel(QString::fromLatin1(caption), parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

// Both item fields of the first form and the item field of the second come from here, so a change
// to the 18-character limit reaches all three. The width is measured for 20 W's, two more than the
// limit, so that even the widest text fits inside the frame.
QLineEdit* codeField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(name);
    platform::limitCharacters(*field, 18);
    platform::keepUpperCase(*field);
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QString(20, QLatin1Char('W'))));
    return field;
}

}  // namespace

// --- the catalog item screen ------------------------------------------------------------

SkuCatAEView::SkuCatAEView(SkuCatAE& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kSkuCatAEHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kSkuCatAEHeading)));

    m_item = codeField(this, "txtItem");
    m_item->setReadOnly(!model.itemEditable());
    // A disabled field cannot take the focus, which is why focusWhereRefused() tests isEnabled()
    // and the constructor starts in the description when the item may not be edited.
    m_item->setEnabled(model.itemEditable());
    m_desc = new QLineEdit(this);
    m_desc->setObjectName("txtDesc");
    platform::limitCharacters(*m_desc, model.descWidth());
    m_desc->setMinimumWidth(m_desc->fontMetrics().horizontalAdvance(QString(50, QLatin1Char('W'))) /
                            2);
    m_master = platform::displayBox(this, "txtSku");
    m_price = new QLineEdit(this);
    m_price->setObjectName("txtCat_unlist");
    // Every part of the pattern is optional: "12.5", "-3", an empty field and a lone "-" all pass,
    // while "1.234" and a tenth digit before the point cannot be typed. The handler of
    // editingFinished therefore still has to deal with empty text and with text that is not a
    // number.
    m_price->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,9}(\\.[0-9]{0,2})?")), m_price));
    m_price->setAlignment(Qt::AlignRight);
    m_price->setFixedWidth(m_price->fontMetrics().horizontalAdvance(QString(14, QLatin1Char('9'))));
    m_active = new QCheckBox(QStringLiteral("Active?"), this);
    m_active->setObjectName("chkActive");
    m_addtl = codeField(this, "txtItem_addtl");
    QPushButton* lookup = platform::button(this, QStringLiteral("cmdItemLookup"),
                                           QStringLiteral("Item #"));

    auto* grid = new QGridLayout;
    grid->addWidget(labelFor(this, "lblItem", "Item (SKU):", m_item), 0, 0);
    grid->addWidget(m_item, 0, 1, Qt::AlignLeft);
    grid->addWidget(labelFor(this, "lblDesc", "Description:", m_desc), 1, 0);
    grid->addWidget(m_desc, 1, 1, 1, 2);
    grid->addWidget(labelFor(this, "lblSku", "Master SKU:", m_master), 2, 0);
    grid->addWidget(m_master, 2, 1, Qt::AlignLeft);
    grid->addWidget(labelFor(this, "lblCat_unlist", "Unit Price:", m_price), 3, 0);
    grid->addWidget(m_price, 3, 1, Qt::AlignLeft);
    grid->addWidget(m_active, 4, 1);
    QLabel* addtlLabel = labelFor(this, "lblItem_addtl", "Item for Additional Orders:", m_addtl);
    grid->addWidget(addtlLabel, 5, 0);
    grid->addWidget(m_addtl, 5, 1, Qt::AlignLeft);
    grid->addWidget(lookup, 5, 2, Qt::AlignLeft);
    layout->addLayout(grid);
    // The widgets for additional orders are created in any case and merely hidden, so refresh()
    // and the tab chain can use them without a null check.
    for (QWidget* widget : {static_cast<QWidget*>(addtlLabel), static_cast<QWidget*>(m_addtl),
                            static_cast<QWidget*>(lookup)}) {
        widget->setVisible(model.addtlVisible());
    }

    QPushButton* save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, kSkuCatAEStatusText);
    QPushButton* cancel =
        platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton, kSkuCatAEStatusText);
    platform::addButtonRow(*layout, {save, cancel});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_item, m_desc, m_price, m_active, m_addtl, lookup, save, cancel});

    // Qt emits textEdited for the user's typing but not for setText(), so a field that refresh()
    // rewrites does not call its setter again.
    connect(m_item, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setItem(stdText(text))) {
            refresh();
        }
    });
    connect(m_desc, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_model.setDescription(stdText(text))) {
            refresh();
        }
    });
    // The price goes to the model when editing ends, not at each key, because a half-typed "-" is
    // not yet a price.
    connect(m_price, &QLineEdit::editingFinished, this, [this] {
        const std::string typed = stdText(m_price->text());
        // An emptied field counts as a price of 0 rather than as a failed parse.
        const std::optional<platform::Decimal> price =
            platform::Decimal::parse(typed.empty() ? std::string("0") : typed);
        if (!price || !m_model.setUnitPrice(*price)) {
            refresh();
        }
    });
    // toggled also fires when refresh() changes the box; the model then receives the value that
    // was just read from it.
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_model.setActive(on); });
    connect(m_addtl, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_addtlTyped = true;
        if (!m_model.setItemAddtl(stdText(text))) {
            refresh();
        }
    });
    // Qt emits editingFinished on Enter and on loss of focus, even when nothing was typed. The
    // flag set by textEdited limits the command to one run for each edit.
    connect(m_addtl, &QLineEdit::editingFinished, this, [this] {
        if (!m_addtlTyped) {
            return;
        }
        // Cleared before the command runs: a window opened by the command would take the focus,
        // emit editingFinished again and otherwise start the same command a second time.
        m_addtlTyped = false;
        command([this] { (void)m_model.leaveItemAddtl(); });
        focusWhereRefused();
    });
    connect(lookup, &QPushButton::clicked, this,
            [this] { command([this] { m_model.chooseItemAddtl(); }); });
    // save() does not report to the view through its result; the view asks the model afterwards
    // whether it closed and which field it wants the cursor in.
    connect(save, &QPushButton::clicked, this, [this] {
        command([this] { (void)m_model.save(); });
        focusWhereRefused();
    });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
    (model.itemEditable() ? m_item : m_desc)->setFocus();
}

// The base class's reject() is not called, so Escape alone does not close the window; that is left
// to the model's cancel().
void SkuCatAEView::reject() {
    command([this] { m_model.cancel(); });
}

// Call this after a model command, since it reads the state the command left behind. Nothing moves
// once the model is closed, when the wanted item field is disabled, or when the model names some
// other focus.
void SkuCatAEView::focusWhereRefused() {
    if (m_model.closed()) {
        return;
    }
    if (m_model.focus() == SkuCatAE::Focus::Item && m_item->isEnabled()) {
        m_item->setFocus();
    } else if (m_model.focus() == SkuCatAE::Focus::ItemAddtl) {
        m_addtl->setFocus();
    }
}

void SkuCatAEView::refresh() {
    const CatalogItem& values = m_model.values();
    showText(*m_item, values.item);
    showText(*m_desc, values.desc);
    showText(*m_master, values.sku);
    // The model learns a typed price only when editing ends. Writing the field while it has the
    // focus would replace half-typed text with the older price.
    if (!m_price->hasFocus()) {
        showText(*m_price, values.catUnlist.toString(2));
    }
    m_active->setChecked(values.active);
    showText(*m_addtl, values.itemAddtl);
}

// --- the component dialog ------------------------------------------------------------------

CompSkuAEView::CompSkuAEView(CompSkuAE& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kCompSkuAECaption));
    auto* layout = new QVBoxLayout(this);

    m_item = codeField(this, "txtItem");
    m_item->setEnabled(model.itemEditable());
    QPushButton* select =
        platform::button(this, QStringLiteral("cmdSelectItem"), QStringLiteral("Select Item"));
    select->setEnabled(model.itemEditable());
    m_sku = platform::displayBox(this, "txtSku");
    m_description = platform::displayBox(this, "txtDescription");
    m_description->setMinimumWidth(
        m_description->fontMetrics().horizontalAdvance(QString(30, QLatin1Char('W'))));
    m_quantity = new QLineEdit(this);
    m_quantity->setObjectName("txtQuantity");
    // Up to ten digits may be typed, for example 9999999999, which does not fit 32 bits; the
    // handlers therefore convert to qlonglong.
    m_quantity->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]{0,10}")), m_quantity));
    m_quantity->setAlignment(Qt::AlignRight);
    m_quantity->setFixedWidth(
        m_quantity->fontMetrics().horizontalAdvance(QString(12, QLatin1Char('9'))));

    auto* grid = new QGridLayout;
    grid->addWidget(labelFor(this, "lblItem", "Item", m_item), 0, 0);
    grid->addWidget(m_item, 0, 1, Qt::AlignLeft);
    grid->addWidget(select, 0, 2, Qt::AlignLeft);
    grid->addWidget(labelFor(this, "lblSku", "Sku", m_sku), 1, 0);
    grid->addWidget(m_sku, 1, 1, Qt::AlignLeft);
    grid->addWidget(m_description, 2, 1, 1, 2);
    grid->addWidget(labelFor(this, "lblQuantity", "Quantity", m_quantity), 3, 0);
    grid->addWidget(m_quantity, 3, 1, Qt::AlignLeft);
    layout->addLayout(grid);

    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, "Save");
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, "Exit");
    platform::addButtonRow(*layout, {save, exit});
    platform::chainTabOrder({m_item, select, m_quantity, save, exit});

    connect(m_item, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_itemTyped = true;
        if (!m_model.setItem(stdText(text))) {
            refresh();
        }
    });
    // Leaving the field resolves what was typed since it was last left.
    connect(m_item, &QLineEdit::editingFinished, this, [this] {
        if (!m_itemTyped) {
            return;
        }
        // Reset first, so that a window opened by leaveItem() cannot trigger a second run when it
        // takes the focus away.
        m_itemTyped = false;
        command([this] { m_model.leaveItem(); });
    });
    connect(select, &QPushButton::clicked, this,
            [this] { command([this] { m_model.selectItem(); }); });
    connect(m_quantity, &QLineEdit::textEdited, this, [this](const QString& text) {
        bool ok = false;
        // For empty text the conversion is skipped and ok stays false, so the test below looks at
        // ok only when there is text.
        const qlonglong quantity = text.isEmpty() ? 0 : text.toLongLong(&ok);
        // Typing -5 into an empty field passes through "-", which does not convert and leads to
        // refresh(). With a model quantity of 0, refresh() leaves the "-" standing, and the next
        // key makes -5, which reaches setQuantity().
        if ((!text.isEmpty() && !ok) || !m_model.setQuantity(quantity)) {
            refresh();
        }
    });
    connect(save, &QPushButton::clicked, this, [this] {
        command([this] { (void)m_model.save(); });
        if (!m_model.closed() && m_model.focus() == CompSkuAE::Focus::Quantity) {
            m_quantity->setFocus();
        }
    });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    refresh();
    (model.itemEditable() ? m_item : m_quantity)->setFocus();
}

// Escape runs the same command as the Exit button, and the base class's reject() is not called.
void CompSkuAEView::reject() {
    command([this] { m_model.exit(); });
}

void CompSkuAEView::refresh() {
    showText(*m_item, m_model.item());
    showText(*m_sku, m_model.sku());
    showText(*m_description, m_model.description());
    // A quantity being typed stays as typed while it stands for the model's value.
    const QString shown = m_quantity->text();
    bool number = false;
    const qlonglong typed = shown.toLongLong(&number);
    // The comparison is by value, not by text: "007" stays when the model holds 7. Empty text or
    // "-" stands for 0, so a new form with quantity 0 starts blank, while a "-" typed over a model
    // value of 5 is replaced by 5.
    const bool same = number ? typed == m_model.quantity()
                             : m_model.quantity() == 0 && (shown.isEmpty() || shown == "-");
    if (!same) {
        showText(*m_quantity, std::to_string(m_model.quantity()));
    }
}

}  // namespace quorvane::inventory
