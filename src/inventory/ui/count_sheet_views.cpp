/*
 * Builds the option forms of two inventory reports, the count sheet and the warehouse receiving
 * report. Each constructor creates its fields, has addOutputButtons() append the shared button
 * row, and passes the resulting pointers to its own connectOutput(). Changes in the fields go to
 * the model as they happen, so the report commands need nothing from the view but the kind of
 * output. refresh() carries the model's criteria back into the fields and runs last in each
 * constructor, since it needs every field to exist.
 */
#include "inventory/ui/count_sheet_views.h"

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

#include <vector>

namespace quorvane::inventory {

using platform::qtText;
using platform::showText;
using platform::stdText;

// The header declares this type and uses it in the signatures of connectOutput(), so the
// definition has to stay outside the unnamed namespace; inside, it would be a different type. It
// only carries pointers from addOutputButtons() to connectOutput() and can be dropped afterwards.
struct OutputButtons {
    QPushButton* preview = nullptr;
    QPushButton* print = nullptr;
    QPushButton* exit = nullptr;
};

namespace {

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption) {
    auto* made = new QCheckBox(QString::fromLatin1(caption), parent);
    made->setObjectName(QString::fromLatin1(name));
    return made;
}

// Both ends of the location range use this, so they share the model's character limit. The
// measured width allows two W's more than that limit, leaving room for the frame.
QLineEdit* locationField(QWidget* parent, const char* name) {
    auto* made = new QLineEdit(parent);
    made->setObjectName(QString::fromLatin1(name));
    platform::limitCharacters(*made, InventoryCountSheet::kLocationWidth);
    made->setFixedWidth(made->fontMetrics().horizontalAdvance(
        QString(InventoryCountSheet::kLocationWidth + 2, QLatin1Char('W'))));
    return made;
}

/// Preview, Print and Exit in a row below the fields, after them in the tab order.
OutputButtons addOutputButtons(QWidget& view, QBoxLayout& layout,
                               std::initializer_list<QWidget*> before) {
    OutputButtons made;
    made.preview = platform::button(&view, "cmdPreview", QStringLiteral("Preview"));
    made.print = platform::button(&view, "cmdPrint", QStringLiteral("Print"));
    made.exit = platform::button(&view, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(layout, {made.preview, made.print, made.exit});
    // The caller's list has to be in the wanted tab order, because the buttons are simply appended
    // to it.
    std::vector<QWidget*> order(before);
    order.insert(order.end(), {made.preview, made.print, made.exit});
    // Qt builds a tab chain from neighbouring pairs, linked from front to back. For fields A and B
    // the calls are A to B, B to Preview, Preview to Print and Print to Exit. Starting at 1 gives
    // each step a predecessor, also when the caller's list is empty.
    for (size_t i = 1; i < order.size(); ++i) {
        QWidget::setTabOrder(order[i - 1], order[i]);
    }
    return made;
}

}  // namespace

InventoryCountSheetView::InventoryCountSheetView(InventoryCountSheet& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kCountSheetHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kCountSheetHeading)));

    m_active = checkBox(this, "chkActive", "Active SKUs Only?");
    // Qt makes radio buttons with the same parent exclude each other. Both sort buttons have the
    // form as parent, so a further, unrelated pair of radio buttons would need a parent or button
    // group of its own.
    m_bySku = new QRadioButton(QStringLiteral("Sort by SKU"), this);
    m_bySku->setObjectName("optSortSku");
    m_byLocation = new QRadioButton(QStringLiteral("Sort by Location"), this);
    m_byLocation->setObjectName("optSortLocation");
    m_from = locationField(this, "txtLocationFrom");
    m_to = locationField(this, "txtLocationTo");
    m_showInventory = checkBox(this, "chkShowInventory", "Show Inventory?");

    layout->addWidget(m_active);
    auto* sorts = new QHBoxLayout;
    sorts->addWidget(m_bySku);
    sorts->addWidget(m_byLocation);
    sorts->addStretch();
    layout->addLayout(sorts);
    auto* range = new QHBoxLayout;
    auto* fromLabel = new QLabel(QStringLiteral("Location:"), this);
    fromLabel->setObjectName("lblLocation");
    fromLabel->setBuddy(m_from);
    range->addWidget(fromLabel);
    range->addWidget(m_from);
    range->addWidget(new QLabel(QStringLiteral("to"), this));
    range->addWidget(m_to);
    range->addStretch();
    layout->addLayout(range);
    layout->addWidget(m_showInventory);
    const OutputButtons buttons = addOutputButtons(
        *this, *layout, {m_active, m_bySku, m_byLocation, m_from, m_to, m_showInventory});
    connectOutput(buttons);

    connect(m_active, &QCheckBox::toggled, this, [this](bool on) { m_model.setActiveOnly(on); });
    // Only this button of the pair is connected. Since the two exclude each other, its being
    // switched off means that the location order was chosen.
    connect(m_bySku, &QRadioButton::toggled, this, [this](bool on) {
        m_model.setSort(on ? CountSheetSort::Sku : CountSheetSort::Location);
    });
    // textEdited reports typing only, so the text that refresh() puts into the range fields is not
    // sent back to the model.
    connect(m_from, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setLocationFrom(stdText(text)); });
    connect(m_to, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setLocationTo(stdText(text)); });
    connect(m_showInventory, &QCheckBox::toggled, this,
            [this](bool on) { m_model.setShowInventory(on); });
    refresh();
}

// Preview and Print run the same model command and differ only in the argument.
void InventoryCountSheetView::connectOutput(const OutputButtons& buttons) {
    connect(buttons.preview, &QPushButton::clicked, this,
            [this] { command([this] { m_model.runreport(WorksheetOutput::Preview); }); });
    connect(buttons.print, &QPushButton::clicked, this,
            [this] { command([this] { m_model.runreport(WorksheetOutput::Print); }); });
    connect(buttons.exit, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exit(); }); });
}

void InventoryCountSheetView::refresh() {
    const CountSheetCriteria& criteria = m_model.criteria();
    m_active->setChecked(criteria.activeOnly);
    m_bySku->setChecked(criteria.sort == CountSheetSort::Sku);
    // Both lines are needed. Qt will not uncheck the checked button of an exclusive pair, so in a
    // change from SKU to Location the line above has no effect, and checking this button is what
    // clears the other.
    m_byLocation->setChecked(criteria.sort == CountSheetSort::Location);
    showText(*m_from, criteria.locationFrom);
    showText(*m_to, criteria.locationTo);
    // This value comes from the model itself and is not part of the criteria.
    m_showInventory->setChecked(m_model.showInventory());
}

WarehouseReceivingView::WarehouseReceivingView(WarehouseReceiving& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kReceivingHeading));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kReceivingHeading)));

    m_allVendors = checkBox(this, "chkAllVendors", "All Vendors");
    m_selectVendors = platform::button(this, "cmdSelectVendors", QStringLiteral("Select Vendors"));
    auto* vendors = new QHBoxLayout;
    vendors->addWidget(m_allVendors);
    vendors->addWidget(m_selectVendors);
    vendors->addStretch();
    layout->addLayout(vendors);

    m_poNumber = new QLineEdit(this);
    m_poNumber->setObjectName("txtPoNumber");
    // Ten digits can exceed 32 bits, so the text is converted with toLongLong(). The pattern also
    // accepts an empty field.
    m_poNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,10}")), this));
    m_poNumber->setFixedWidth(m_poNumber->fontMetrics().horizontalAdvance(QString(12, '9')));
    auto* number = new QHBoxLayout;
    auto* numberLabel = new QLabel(QStringLiteral("PO Number:"), this);
    numberLabel->setObjectName("lblPoNumber");
    numberLabel->setBuddy(m_poNumber);
    number->addWidget(numberLabel);
    number->addWidget(m_poNumber);
    number->addStretch();
    layout->addLayout(number);
    connectOutput(addOutputButtons(*this, *layout, {m_allVendors, m_selectVendors, m_poNumber}));

    // clicked is emitted for the user's action but not for setChecked(). With toggled, refresh()
    // would run this command whenever it changed the box.
    connect(m_allVendors, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setAllVendors(on); }); });
    connect(m_selectVendors, &QPushButton::clicked, this,
            [this] { command([this] { m_model.selectVendors(); }); });
    // toLongLong() returns 0 for empty text, so clearing the field passes 0 to the model.
    connect(m_poNumber, &QLineEdit::textEdited, this,
            [this](const QString& text) { (void)m_model.setPoNumber(text.toLongLong()); });
    refresh();
}

void WarehouseReceivingView::connectOutput(const OutputButtons& buttons) {
    connect(buttons.preview, &QPushButton::clicked, this,
            [this] { command([this] { m_model.runreport(WorksheetOutput::Preview); }); });
    connect(buttons.print, &QPushButton::clicked, this,
            [this] { command([this] { m_model.runreport(WorksheetOutput::Print); }); });
    connect(buttons.exit, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exit(); }); });
}

void WarehouseReceivingView::refresh() {
    const ReceivingCriteria& criteria = m_model.criteria();
    m_allVendors->setChecked(criteria.allVendors);
    // The button's enabled state is set only here, so a change of "All Vendors" shows on it once
    // refresh() has run.
    m_selectVendors->setEnabled(m_model.selectVendorsEnabled());
    // While the user types, the field is left alone. Otherwise a refresh just after the field was
    // emptied would put a number back under the cursor.
    if (!m_poNumber->hasFocus()) {
        m_poNumber->setText(QString::number(criteria.poNumber));
    }
}

}  // namespace quorvane::inventory
