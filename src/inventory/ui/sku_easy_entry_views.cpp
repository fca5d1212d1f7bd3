/*
 * Builds the form from two tables, kBoxes and kFlags, and links its widgets to a SkuEasyEntry,
 * which holds the values. Typing goes straight to the model field by field, while check boxes,
 * buttons, the department choice and leaving the SKU box run through command(). refresh() carries
 * the values the other way, from the model into the widgets. The string in a table's field column
 * ties a widget to its model value, so the same key must serve in m_boxes or m_flags and in the
 * model calls.
 */
#include "inventory/ui/sku_easy_entry_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

/// A box of the form: its field, caption, object name and tip.
struct Box {
    const char* field;
    const char* caption;
    const char* name;
    const char* tip;
};
// The order here is the order down the form, and two places in it matter. "weight_oz" must come
// after "weight_lbs", which creates the row it joins, and the department list is put in right
// after "il_lot". Object names need a three-letter prefix, because the label's name is made by
// cutting it off.
constexpr Box kBoxes[] = {
    {"sku", "Master SKU:", "txtSku", ""},
    {"defaultdsc", "Description:", "txtDefaultdsc", ""},
    {"surcharge", "Sur Charge SKU:", "txtSurcharge", ""},
    {"unlist", "List Price:", "txtUnlist", ""},
    {"uncost", "List Cost:", "txtUncost", ""},
    {"il_lot", "Main Inv Location:", "txtIl_lot", ""},
    {"vendornum", "Vendor:", "txtVendornum", ""},
    {"onhand", "Inventory:", "txtOnhand", ""},
    {"weight_lbs", "Weight (lbs./oz.):", "txtWeight_lbs", "Weight in pounds"},
    {"weight_oz", "", "txtWeight_oz", "Weight in ounces"},
    {"ship_cost", "Shipping Charge:", "txtShip_cost", ""},
};

struct Flag {
    const char* field;
    const char* caption;
    const char* name;
};
// The order fills two columns from left to right: "nonmerch" and "active" share the first row,
// "taxable" and "giftctflag" the second.
constexpr Flag kFlags[] = {
    {"nonmerch", "Non Merchandise?", "chkNonmerch"},
    {"active", "Active?", "chkActive"},
    {"taxable", "Taxable?", "chkTaxable"},
    {"giftctflag", "Gift Certificate?", "chkGiftctflag"},
    {"setsku", "SET (Parent) SKU?", "chkSetsku"},
    {"setonly", "Only sell in a SET?", "chkSetonly"},
    {"chgship", "Charge Shipping?", "chkChgship"},
    {"dropship", "Drop Ship SKU", "chkDropship"},
    {"shipalone", "Ship Alone", "chkShipalone"},
    {"shipsku", "Shipping SKU?", "chkShipsku"},
};

QLabel* caption(QWidget* parent, const char* text, const QString& name, QWidget* buddy) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(name);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

SkuEasyEntryView::SkuEasyEntryView(SkuEasyEntry& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSkuEasyHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kSkuEasyHeading)));

    auto* section = new QGroupBox(qtText(kSkuEasySection), this);
    section->setObjectName("grpInventory");
    auto* grid = new QGridLayout(section);
    int row = 0;
    // Stays null until the loop reaches "weight_lbs"; the ounces box then uses it without a check.
    QHBoxLayout* weightRow = nullptr;
    for (const Box& box : kBoxes) {
        auto* field = new QLineEdit(section);
        field->setObjectName(box.name);
        // The model's width limits what can be typed, while the visible width stops growing at 30
        // characters. A width of 10 gives a box 12 letters W wide, a width of 50 one of 32, and
        // the longer text scrolls inside it.
        const int width = model.width(box.field);
        platform::limitCharacters(*field, width);
        field->setFixedWidth(field->fontMetrics().horizontalAdvance(
            QString(std::min(width, 30) + 2, QLatin1Char('W'))));
        if (*box.tip != '\0') {
            field->setToolTip(QString::fromLatin1(box.tip));
            field->setStatusTip(QString::fromLatin1(box.tip));
        }
        m_boxes[box.field] = field;
        // The handler runs long after the loop has ended, so it captures its own copy of the name.
        const std::string fieldName = box.field;
        // textEdited comes from the user's typing and not from setText(), so filling the box in
        // refresh() does not come back here. When the model turns the text down, refresh() puts
        // the model's own text back in the box.
        connect(field, &QLineEdit::textEdited, this, [this, fieldName](const QString& text) {
            if (!m_model.setText(fieldName, stdText(text))) {
                refresh();
            }
        });
        if (std::string_view(box.field) == "weight_oz") {
            // The ounces stand beside the pounds on one row.
            weightRow->addWidget(field);
            weightRow->addStretch();
            // Skips the caption and the row count, so the ounces take no grid row of their own.
            continue;
        }
        // The + 3 steps over "txt", so "txtSku" gives the label name "lblSku".
        grid->addWidget(caption(section, box.caption,
                                QStringLiteral("lbl") + QString::fromLatin1(box.name + 3), field),
                        row, 0);
        if (std::string_view(box.field) == "weight_lbs") {
            weightRow = new QHBoxLayout;
            weightRow->addWidget(field);
            grid->addLayout(weightRow, row, 1, 1, 2);
        } else {
            grid->addWidget(field, row, 1, Qt::AlignLeft);
        }
        ++row;
        if (std::string_view(box.field) == "il_lot") {
            m_department = new QComboBox(section);
            m_department->setObjectName("cboDepartment");
            // Items go in just as the model lists them, because the item's index is later passed
            // to chooseDepartment() and departmentRow() is used as an index here.
            for (const std::string& name : model.departmentNames()) {
                m_department->addItem(qtText(name));
            }
            grid->addWidget(caption(section, "Department:", QStringLiteral("lblDepartment"),
                                    m_department),
                            row, 0);
            grid->addWidget(m_department, row, 1, 1, 2, Qt::AlignLeft);
            ++row;
        }
    }
    platform::keepUpperCase(*m_boxes["sku"]);
    m_boxes["sku"]->setReadOnly(!model.skuEditable());
    m_boxes["sku"]->setEnabled(model.skuEditable());

    m_image = platform::displayBox(section, "txtImage");
    m_imageButton = platform::button(section, QStringLiteral("cmdImage"), QString());
    grid->addWidget(caption(section, "Image:", QStringLiteral("lblImage"), m_image), row, 0);
    grid->addWidget(m_image, row, 1);
    grid->addWidget(m_imageButton, row, 2, Qt::AlignLeft);
    ++row;

    m_notes = new QPlainTextEdit(section);
    m_notes->setObjectName("edtItemnotes");
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(m_notes->fontMetrics().height() * 5);
    QPushButton* notesButton = platform::button(section, QStringLiteral("cmdEditNotes"),
                                                QStringLiteral("Edit"));
    grid->addWidget(caption(section, "  Item Notes:  ", QStringLiteral("lblItemnotes"), m_notes),
                    row, 0, Qt::AlignTop);
    grid->addWidget(m_notes, row, 1, 1, 2);
    grid->addWidget(notesButton, row, 3, Qt::AlignTop);
    ++row;

    auto* flags = new QGridLayout;
    int index = 0;
    for (const Flag& flag : kFlags) {
        auto* box = new QCheckBox(QString::fromLatin1(flag.caption), section);
        box->setObjectName(flag.name);
        m_flags[flag.field] = box;
        const std::string fieldName = flag.field;
        // Only a click counts: setting the box from the model sends no click.
        connect(box, &QCheckBox::clicked, this, [this, fieldName](bool ticked) {
            command([this, fieldName, ticked] { m_model.clickFlag(fieldName, ticked); });
        });
        // Whole division gives the row and the remainder the column: index 5, "setonly", lands in
        // row 2, column 1.
        flags->addWidget(box, index / 2, index % 2);
        ++index;
    }
    // By now row is the number of grid rows used on the left: ten for the boxes, then department,
    // image and notes, 13 in all. The check boxes span that height in column 4, so this has to
    // come after the last ++row.
    grid->addLayout(flags, 0, 4, row, 1, Qt::AlignTop);
    layout->addWidget(section);

    QPushButton* save = platform::iconButton(this, QStringLiteral("cmdSave"),
                                             QStyle::SP_DialogSaveButton, qtText(kSkuEasyStatusText));
    QPushButton* cancel =
        platform::iconButton(this, QStringLiteral("cmdCancel"), QStyle::SP_DialogCancelButton,
                             qtText(kSkuEasyStatusText));
    platform::addButtonRow(*layout, {save, cancel});
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_boxes["sku"], m_boxes["defaultdsc"], m_boxes["surcharge"],
                             m_boxes["unlist"], m_boxes["uncost"], m_boxes["il_lot"],
                             m_department, m_boxes["vendornum"], m_boxes["onhand"],
                             m_boxes["weight_lbs"], m_boxes["weight_oz"], m_boxes["ship_cost"],
                             m_imageButton, m_notes, notesButton, save, cancel});

    // editingFinished comes on Enter and on loss of focus, whether or not the text changed. The
    // model hears of it only while the SKU may be edited.
    connect(m_boxes["sku"], &QLineEdit::editingFinished, this, [this] {
        if (m_model.skuEditable()) {
            command([this] { m_model.leaveSku(); });
        }
    });
    // activated reports a choice by the user only, so setCurrentIndex() in refresh() does not
    // choose a department again.
    connect(m_department, &QComboBox::activated, this,
            [this](int index) { command([this, index] {
                if (index >= 0) {
                    m_model.chooseDepartment(static_cast<size_t>(index));
                }
            }); });
    // Unlike textEdited on the line boxes, textChanged also fires when code sets the text, which
    // is why refresh() blocks it around setPlainText().
    connect(m_notes, &QPlainTextEdit::textChanged, this,
            [this] { (void)m_model.setText("itemnotes", stdText(m_notes->toPlainText())); });
    connect(m_imageButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.image(); }); });
    connect(notesButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.editNotes(); }); });
    connect(save, &QPushButton::clicked, this, [this] {
        command([this] {
            if (m_model.save()) {
                return;
            }
            // A refused save puts the cursor where the refusal points.
            if (m_model.focus() == SkuSaveFocus::MasterSku) {
                m_boxes["sku"]->setFocus();
            } else if (m_model.focus() == SkuSaveFocus::Department) {
                m_department->setFocus();
            }
        });
    });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
    (model.skuEditable() ? m_boxes["sku"] : m_boxes["defaultdsc"])->setFocus();
}

// Copies the whole model state into the widgets, and is also how a rejected edit is undone. It
// must not cause edits itself: the signals connected here are either ones that Qt raises only for
// user actions or, for the notes, blocked.
void SkuEasyEntryView::refresh() {
    for (auto& [field, box] : m_boxes) {
        showText(*box, m_model.text(field));
    }
    m_boxes["onhand"]->setEnabled(m_model.inventoryEnabled());
    for (auto& [field, box] : m_flags) {
        box->setChecked(m_model.flag(field));
    }
    const std::optional<size_t> row = m_model.departmentRow();
    // With no department chosen, -1 leaves the combo box without a current item instead of showing
    // the first name.
    m_department->setCurrentIndex(row ? static_cast<int>(*row) : -1);
    showText(*m_image, m_model.imageFileName());
    m_imageButton->setText(qtText(m_model.imageButtonCaption()));
    const QString notes = qtText(m_model.text("itemnotes"));
    // setPlainText() moves the cursor to the start and clears the undo history, so the notes are
    // replaced only when they differ from the model's.
    if (m_notes->toPlainText() != notes) {
        const QSignalBlocker quiet(m_notes);
        m_notes->setPlainText(notes);
    }
}

}  // namespace quorvane::inventory
