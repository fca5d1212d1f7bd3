/*
 * Builds the information form for one item from an ItemNote model. The constructor reads the
 * texts, figures, component rows and notes once and lays them out from top to bottom. After that,
 * refresh changes only which blocks are visible, the image button's caption and the picture, so it
 * has to run after those widgets exist. The buttons reach the model through command.
 */
#include "inventory/ui/item_note_views.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <string>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;

namespace {

// The picture label is fixed at this size and refresh scales to the label, so these two numbers
// govern both.
constexpr int kPictureWidth = 200;
constexpr int kPictureHeight = 150;

QLineEdit* shownBox(QWidget* parent, const char* name, const std::string& text,
                    bool right = false) {
    QLineEdit* box = platform::displayBox(parent, name);
    box->setText(qtText(text));
    if (right) {
        box->setAlignment(Qt::AlignRight);
    }
    return box;
}

/// A read-only text area that scrolls but takes no typing; CR separates its lines.
QPlainTextEdit* notesBox(QWidget* parent, const char* name, const std::string& text) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QString shown = qtText(text);
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    box->setPlainText(shown);
    return box;
}

}  // namespace

ItemNoteView::ItemNoteView(ItemNote& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kItemNoteHeading)));

    auto* top = new QGridLayout;
    top->addWidget(new QLabel(QStringLiteral("Item:"), this), 0, 0);
    top->addWidget(shownBox(this, "txtItem", model.item()), 0, 1);
    top->addWidget(shownBox(this, "txtDescription", model.description()), 0, 2, 1, 3);
    const struct {
        const char* caption;
        const char* name;
        std::string text;
    } figures[] = {{"Inventory:", "txtInventory", model.inventoryText()},
                   {"Safety Stock:", "txtSafety", model.safetyText()},
                   {"Reserved:", "txtReserved", model.reservedText()},
                   {"Available:", "txtAvailable", model.availableText()}};
    int row = 1;
    for (const auto& figure : figures) {
        top->addWidget(new QLabel(QString::fromLatin1(figure.caption), this), row, 0);
        top->addWidget(shownBox(this, figure.name, figure.text, true), row, 1);
        ++row;
    }
    m_picture = new QLabel(this);
    m_picture->setObjectName("imgPicture");
    m_picture->setFixedSize(kPictureWidth, kPictureHeight);
    m_picture->setAlignment(Qt::AlignCenter);
    // Rows 1 to 4 are the four figure rows, which the picture stands beside; a fifth figure would
    // need a larger row span here to keep the two level.
    top->addWidget(m_picture, 1, 3, 4, 2);
    layout->addLayout(top);

    m_kitLabel = new QLabel(qtText(kKitLabel), this);
    m_kitLabel->setObjectName("lblKit");
    layout->addWidget(m_kitLabel);
    m_components = new QGroupBox(qtText(kSetComponentsCaption), this);
    m_components->setObjectName("grpComponents");
    auto* componentsLayout = new QVBoxLayout(m_components);
    auto* list = new QTableWidget(0, 5, m_components);
    list->setObjectName("grdComponents");
    list->setHorizontalHeaderLabels({QStringLiteral("SKU"), QStringLiteral("DESCRIPTION"),
                                     QStringLiteral("QTY"), QStringLiteral("INV       RESVD"),
                                     QStringLiteral("AVAILABLE")});
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->hide();
    // The row count is set before the cells because setItem needs an existing row. An item without
    // components gives a grid with headings only.
    list->setRowCount(static_cast<int>(model.components().size()));
    int r = 0;
    for (const ItemNoteComponent& component : model.components()) {
        // The five cells match the five headings. The on-hand and reserved quantities share the
        // fourth, each padded on the left to at least eight characters: 12 and 3 give six blanks
        // and 12, a space, then seven blanks and 3. A longer number is not cut.
        const QStringList cells{
            qtText(component.compsku), qtText(component.description),
            QString::number(component.qty),
            QStringLiteral("%1 %2").arg(component.onhand, 8).arg(component.reserved, 8),
            QString::number(component.avail)};
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Columns 0 and 1 hold text and keep the default alignment; from QTY on the cells hold
            // numbers and align right.
            if (c >= 2) {
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            }
            list->setItem(r, c, item);
        }
        ++r;
    }
    // The widths are measured from the contents, so this has to follow the filling loop.
    list->resizeColumnsToContents();
    componentsLayout->addWidget(list);
    layout->addWidget(m_components);

    m_notInStock = new QGroupBox(qtText(kNotInStockText), this);
    m_notInStock->setObjectName("grpNotInStock");
    auto* stockLayout = new QGridLayout(m_notInStock);
    stockLayout->addWidget(new QLabel(QStringLiteral("Expected:"), m_notInStock), 0, 0);
    stockLayout->addWidget(
        shownBox(m_notInStock, "txtExpected",
                 model.expected().isEmpty() ? std::string() : model.expected().toMdy()),
        0, 1);
    stockLayout->addWidget(notesBox(m_notInStock, "edtBackorderNotes", model.backorderNotes()), 1,
                           0, 1, 2);
    layout->addWidget(m_notInStock);

    layout->addWidget(new QLabel(QStringLiteral("Notes:"), this));
    layout->addWidget(notesBox(this, "edtNotes", model.itemNotes()));

    m_image = platform::button(this, QStringLiteral("cmdImage"), QString());
    QPushButton* details = platform::button(this, QStringLiteral("cmdInventoryDetails"),
                                            QStringLiteral("Inventory &Details"));
    QPushButton* exit = platform::button(this, QStringLiteral("cmdExit"), QStringLiteral("Exit"));
    connect(m_image, &QPushButton::clicked, this,
            [this] { command([this] { m_model.viewEditImage(); }); });
    connect(details, &QPushButton::clicked, this,
            [this] { command([this] { m_model.inventoryDetails(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    platform::addButtonRow(*layout, {m_image, details, exit});
    refresh();
}

// Kit and stock state are independent. A kit in stock shows the label and the components, a kit
// out of stock shows the not-in-stock block as well, and a plain item in stock shows none of them.
void ItemNoteView::refresh() {
    const bool kit = m_model.kit();
    const bool inStock = m_model.inStock();
    m_kitLabel->setVisible(kit);
    m_notInStock->setVisible(!inStock);
    // For a kit in stock the component block stands where the not-in-stock block would.
    m_components->setVisible(kit);
    m_image->setText(qtText(m_model.imageButtonCaption()));
    QPixmap picture;
    // A file is loaded only when the model wants a picture shown. If loading fails, the empty
    // pixmap removes any earlier picture, but the label keeps its place because its visibility
    // depends on showsPicture alone.
    if (m_model.showsPicture() && picture.load(qtText(m_model.image()))) {
        // Scaling keeps the proportions: a 400 by 400 picture becomes 150 by 150 in the 200 by 150
        // label and is centred there, while a smaller one is enlarged.
        m_picture->setPixmap(
            picture.scaled(m_picture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    } else {
        m_picture->setPixmap(QPixmap());
    }
    m_picture->setVisible(m_model.showsPicture());
}

}  // namespace quorvane::inventory
