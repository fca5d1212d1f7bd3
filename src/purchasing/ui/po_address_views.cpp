/*
 * Shows two kinds of purchase order form with Qt widgets: an editor for one address block and a
 * pick list of a vendor's orders. The widgets hold no data of their own: edits go to the model as
 * they happen, and refresh() copies the model's values back. Each constructor therefore builds and
 * connects its widgets first and calls refresh() last. Enter, phone box focus and the close box
 * reach the model through eventFilter() and reject().
 */
#include "purchasing/ui/po_address_views.h"

#include <cctype>

#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::purchasing {

namespace {

using platform::qtText;
using platform::stdText;

QLabel* caption(QWidget* parent, const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromUtf8(text), parent);
    label->setBuddy(buddy);
    return label;
}

/// "co_name" -> "txtCo_name", the object names of the form's boxes.
std::string boxName(std::string_view field) {
    std::string name = "txt" + std::string(field);
    // Index 3 is the first character after "txt", so "zip" gives "txtZip". The cast to unsigned
    // char is needed because toupper is undefined for negative char values.
    name[3] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[3])));
    return name;
}

}  // namespace

// --- the address dialogs -------------------------------------------------------------------

PoAddressDialogView::PoAddressDialogView(PoAddressDialog& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    if (!m_model.hasCloseBox()) {
        platform::frameWithoutCloseBox(*this);
    }
    setWindowTitle(qtText(m_model.caption()));
    // The fields are taken by position: 0 company, 1 and 2 street lines, 3 city, 4 state, 5 zip, 6
    // phone, 7 fax. A block whose list had another order would put its values under the wrong
    // captions, and one with fewer than eight fields would be read past its end.
    const auto& fields = poAddressFields(m_model.block());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(m_model.heading())));

    auto* address = new QGroupBox(QStringLiteral(" Address: "), this);
    address->setObjectName(QStringLiteral("grpAddress"));
    auto* grid = new QGridLayout(address);
    QLineEdit* company = box(std::string(fields[0]), nullptr);
    QLineEdit* street = box(std::string(fields[1]), nullptr);
    QLineEdit* street2 = box(std::string(fields[2]), nullptr);
    QLineEdit* city = box(std::string(fields[3]), nullptr);
    QLineEdit* state = box(std::string(fields[4]), nullptr);
    platform::keepUpperCase(*state);
    QLineEdit* zip = box(std::string(fields[5]), nullptr);
    grid->addWidget(caption(address, "Company:", company), 0, 0);
    grid->addWidget(company, 0, 1, 1, 3);
    grid->addWidget(caption(address, "Address:", street), 1, 0);
    grid->addWidget(street, 1, 1, 1, 3);
    grid->addWidget(street2, 2, 1, 1, 3);
    grid->addWidget(caption(address, "City/ST/Zip:", city), 3, 0);
    grid->addWidget(city, 3, 1);
    grid->addWidget(state, 3, 2);
    grid->addWidget(zip, 3, 3);
    layout->addWidget(address);

    auto* phones = new QGroupBox(QStringLiteral(" Phone Numbers: "), this);
    phones->setObjectName(QStringLiteral("grpPhones"));
    auto* phoneGrid = new QGridLayout(phones);
    QLineEdit* phone = box(std::string(fields[6]), nullptr);
    QLineEdit* fax = box(std::string(fields[7]), nullptr);
    for (QLineEdit* masked : {phone, fax}) {
        // The placeholder is a hint that shows while the box is empty; it does not restrict what
        // can be typed. The event filter is what tells the model that a phone box was entered.
        masked->setPlaceholderText(qtText(kPhoneInputMask));
        masked->installEventFilter(this);
    }
    phoneGrid->addWidget(caption(phones, "Phone:", phone), 0, 0);
    phoneGrid->addWidget(phone, 0, 1);
    phoneGrid->addWidget(caption(phones, "Fax:", fax), 1, 0);
    phoneGrid->addWidget(fax, 1, 1);
    layout->addWidget(phones);

    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             std::string_view("Save"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               std::string_view("Cancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connectCommand(save, m_model, &PoAddressDialog::save);
    connectCommand(cancel, m_model, &PoAddressDialog::cancel);
    // The state box sits between city and zip here as on the grid, and the second street line has
    // no caption but still takes its turn.
    platform::chainTabOrder({company, street, street2, city, state, zip, phone, fax, save, cancel});
    refresh();
}

// Makes the box for one field and files it in m_boxes under the field's name, which is how
// refresh() and eventFilter() find it. The same name gives the width limit and the model value, so
// it must be one the model knows.
QLineEdit* PoAddressDialogView::box(const std::string& field, const char*) {
    auto* made = new QLineEdit(this);
    made->setObjectName(qtText(boxName(field)));
    platform::limitCharacters(*made, static_cast<int>(PoAddressDialog::fieldWidth(field)));
    // textEdited fires for typing but not for setText, so the model follows each keystroke without
    // refresh() feeding its own text back. The field is captured by value because the connection
    // outlives this call.
    connect(made, &QLineEdit::textEdited, this,
            [this, field](const QString& text) { m_model.setValue(field, stdText(text)); });
    // The model trims what is typed; the box shows it so once the cursor leaves.
    connect(made, &QLineEdit::editingFinished, this, [this] { refresh(); });
    m_boxes[field] = made;
    return made;
}

// Copies the model's values into the boxes, then moves the focus if the model asks for it.
void PoAddressDialogView::refresh() {
    for (const auto& [field, shown] : m_boxes) {
        // The box being typed in is skipped, since rewriting it would change the text under the
        // cursor.
        if (!shown->hasFocus()) {
            platform::showText(*shown, m_model.value(field));
        }
    }
    if (!m_model.focus().empty()) {
        // A field without a box here is ignored; find() also avoids adding a null entry, as
        // operator[] would.
        if (const auto it = m_boxes.find(m_model.focus()); it != m_boxes.end()) {
            it->second->setFocus();
        }
    }
}

// Only the phone and fax boxes have this filter installed, so the search through m_boxes matches
// one of those two.
bool PoAddressDialogView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        for (const auto& [field, shown] : m_boxes) {
            if (shown == watched) {
                m_model.enterPhone(field);
                // The text is shown directly because refresh() passes over a box that has the
                // focus. The event still goes on to the base class, so the box handles its focus
                // as usual.
                platform::showText(*shown, m_model.value(field));
            }
        }
    }
    return FormView::eventFilter(watched, event);
}

void PoAddressDialogView::reject() {
    // Without a close box the request is dropped, and the dialog stays open until Save or Cancel
    // closes it.
    if (m_model.hasCloseBox()) {
        command([this] { m_model.closeBox(); });
    }
}

// --- the PO list -------------------------------------------------------------------------------

PurchaseOrderHistoryView::PurchaseOrderHistoryView(PurchaseOrderHistory& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(PurchaseOrderHistory::kCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(PurchaseOrderHistory::kHeading)));
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Filter By:"), this));
    m_openOnly = new QCheckBox(QStringLiteral("Show open POs only?"), this);
    m_openOnly->setObjectName(QStringLiteral("chkOpenOnly"));
    filter->addWidget(m_openOnly);
    filter->addStretch(1);
    layout->addLayout(filter);
    auto* header = new QLabel(qtText(m_model.header()), this);
    header->setObjectName(QStringLiteral("lblHeader"));
    // The header is a single line of text, so its column spacing holds only in a fixed-pitch font.
    header->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(header);
    m_list = platform::fixedList(this, "lstPurchaseOrders", 80);
    m_list->setToolTip(qtText(PurchaseOrderHistory::kTip));
    m_list->setStatusTip(qtText(PurchaseOrderHistory::kTip));
    m_list->installEventFilter(this);
    layout->addWidget(m_list, 1);
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             std::string_view("Exit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connectCommand(exit, m_model, &PurchaseOrderHistory::exit);
    connect(m_openOnly, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setOpenOnly(on); }); });
    // The row goes straight to the model, so choose() needs no row of its own. Qt reports -1 when
    // no row is current.
    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.setCurrent(row); });
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
    refresh();
}

void PurchaseOrderHistoryView::refresh() {
    platform::fillList(*m_list, m_model.lines(), m_model.current());
    // setChecked() emits toggled when the state changes, which would run setOpenOnly() again from
    // inside a refresh. The blocker silences the box until this method returns.
    const QSignalBlocker block(m_openOnly);
    m_openOnly->setChecked(m_model.openOnly());
}

// Double-click and Enter both end here; the model opens the row it last received through
// setCurrent().
void PurchaseOrderHistoryView::choose() {
    // The list stays out of sight while the entry screen is open over it.
    hide();
    command([this] { m_model.choose(); });
    // The choice may have closed the model, and then the list must stay hidden.
    if (!m_model.closed()) {
        show();
    }
}

bool PurchaseOrderHistoryView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Qt gives the main Enter key and the keypad one different codes. Returning true stops the
        // key here, so it cannot also press a default button of the dialog.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            choose();
            return true;
        }
    }
    return FormView::eventFilter(watched, event);
}

void PurchaseOrderHistoryView::reject() {
    // Closing the window takes the same path as the Exit button, so the model learns of it either
    // way.
    command([this] { m_model.exit(); });
}

void registerPoAddressViews(platform::QtScreens& screens) {
    // One view class serves both address forms; the model passed to it supplies the caption, the
    // block and whether there is a close box.
    screens.addView<PoAddressDialog, PoAddressDialogView>(PoAddressDialog::kBillToForm);
    screens.addView<PoAddressDialog, PoAddressDialogView>(PoAddressDialog::kShipToForm);
    screens.addView<PurchaseOrderHistory, PurchaseOrderHistoryView>();
}

}  // namespace quorvane::purchasing
