/*
 * Builds the tabbed form for one SKU and keeps it in step with its model. The page functions
 * create the widgets and connect handlers that write to the model; boxes for record fields are
 * also filed in m_texts or m_flags under the field's name. refresh walks those two maps and then
 * sets the remaining widgets one by one, so a field added through textBox, numberBox or flagBox is
 * shown without further code. All pages must be built before the first refresh, which uses widgets
 * from each of them.
 */
#include "inventory/ui/sku_master_views.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

/// The stored text of a number box.
std::string numberText(const platform::Value& value) {
    // An empty number shows as 0 and not as a blank box.
    return value.isEmpty() ? std::string("0") : value.display();
}

// The box must exist before its caption, which takes it as buddy. The page owns the label.
QLabel* caption(QWidget* page, const char* text, QWidget* buddy) {
    auto* label = new QLabel(QString::fromLatin1(text), page);
    label->setBuddy(buddy);
    return label;
}

}  // namespace

SkuMasterAddEditView::SkuMasterAddEditView(SkuMasterAddEdit& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSkuMasterHeading));
    auto* layout = new QVBoxLayout(this);
    // The menu names the help module it wants, and the name goes to the model unchanged.
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.menuExit(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kSkuMasterHeading)));
    m_pages = new QTabWidget(this);
    m_pages->setObjectName("pgfSku");
    // The order of these calls gives the pages their numbers, counted from 0: Main Information is
    // 0 and Misc is 4. The Save handler turns to pages by these numbers, so they must be changed
    // there when a page is inserted or moved.
    m_pages->addTab(mainPage(), QStringLiteral("&Main Information"));
    m_pages->addTab(notesPage(), QStringLiteral("&Detailed Item Notes"));
    m_pages->addTab(picturePage(), QStringLiteral("&Picture"));
    m_pages->addTab(backOrderPage(), QStringLiteral("&Back Order Information"));
    m_pages->addTab(miscPage(), QStringLiteral("M&isc"));
    m_pages->addTab(noticePage(), QStringLiteral("&Special Notices"));
    layout->addWidget(m_pages);

    QPushButton* save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, QStringLiteral("Save"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {save, cancel});
    connect(save, &QPushButton::clicked, this, [this] {
        command([this] {
            // After a save the model says through focus() which box needs attention. The page is
            // turned first, so that the box is on the visible page when it gets the focus: page 0
            // for the department, page 4 for the Client SKU.
            if (!m_model.save() && m_model.focus() == SkuSaveFocus::Department) {
                m_pages->setCurrentIndex(0);
                m_department->setFocus();
            } else if (m_model.focus() == SkuSaveFocus::ClientSku) {
                m_pages->setCurrentIndex(4);
                m_texts["possku"]->setFocus();
            }
        });
    });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    // Fills the form for the first time, once all the pages are there. The focus then goes to the
    // SKU box, or to the description when the SKU is not open to change, since a disabled box
    // cannot take it.
    refresh();
    (m_model.skuEnabled() ? m_texts["sku"] : m_texts["defaultdsc"])->setFocus();
}

// Makes a box whose text is written to the model at each change by the user. The box is filed
// under its field, so the name given here must be one that the model's text, setText and field
// calls understand.
QLineEdit* SkuMasterAddEditView::textBox(QWidget* page, const char* name, const char* field) {
    auto* box = new QLineEdit(page);
    box->setObjectName(QString::fromLatin1(name));
    // The handlers capture this copy by value, because they run long after the function has
    // returned.
    const std::string key(field);
    const platform::FieldDef* def = m_model.edit().master.schema().field(key);
    // The schema sets how many characters can be typed. A field it does not know gets a box
    // without a limit.
    if (def != nullptr) {
        platform::limitCharacters(*box, def->width);
    }
    connect(box, &QLineEdit::textEdited, this, [this, box, key](const QString& text) {
        // When the model refuses the text, the box goes back to what the model holds. Setting the
        // text from the program does not raise textEdited, so this does not call itself again.
        if (!m_model.setText(key, stdText(text))) {
            showText(*box, m_model.text(key));
        }
    });
    m_texts[key] = box;
    return box;
}

// Makes a box for an amount. Unlike textBox it waits for editingFinished, that is Enter or the
// loss of the focus, so a half-typed number does not reach the model.
QLineEdit* SkuMasterAddEditView::numberBox(QWidget* page, const char* name, const char* field) {
    auto* box = new QLineEdit(page);
    box->setObjectName(QString::fromLatin1(name));
    box->setAlignment(Qt::AlignRight);
    const std::string key(field);
    connect(box, &QLineEdit::editingFinished, this, [this, key] {
        command([this, key] {
            // The box is found through m_texts, which is filled at the end of the function; no
            // signal can arrive before then. Text that is not a number gives no amount, so the
            // model keeps its old one.
            const std::optional<platform::Decimal> amount =
                platform::Decimal::parse(stdText(m_texts[key]->text()));
            const platform::FieldDef* def = m_model.edit().master.schema().field(key);
            // A field with no decimals is stored as a whole number. The fraction is cut off, not
            // rounded, so 2.7 becomes 2, and any amount below zero becomes -1, so -0.5 and -30 are
            // stored alike. Other fields take the parsed amount as it is.
            const bool whole = def != nullptr && def->decimals == 0;
            if (amount) {
                (void)m_model.setNumber(
                    key, whole ? platform::Value(amount->toDouble() < 0
                                                     ? int64_t{-1}
                                                     : static_cast<int64_t>(amount->toDouble()))
                               : platform::Value(*amount));
            }
            // Leaving the price box is reported even when its text could not be read, and after
            // the new amount is stored, so that leavePrice finds it in the model.
            if (key == "unlist") {
                m_model.leavePrice();
            }
        });
    });
    m_texts[key] = box;
    return box;
}

QCheckBox* SkuMasterAddEditView::flagBox(QWidget* page, const char* name, const char* text,
                                         const char* field) {
    auto* box = new QCheckBox(QString::fromLatin1(text), page);
    box->setObjectName(QString::fromLatin1(name));
    const std::string key(field);
    // clicked is raised by the user and not by setChecked, so refresh can set the boxes without
    // writing the flags back.
    connect(box, &QCheckBox::clicked, this, [this, key](bool on) {
        command([this, key, on] {
            // The kit flag has its own call in the model; the other flags share setFlag. A box for
            // setsku made without this function would have to keep that difference.
            if (key == "setsku") {
                m_model.setKitFlag(on);
            } else {
                m_model.setFlag(key, on);
            }
        });
    });
    m_flags[key] = box;
    return box;
}

// Lays the page out in a grid whose current line is row. Each block advances row when it is done,
// so blocks can be added, moved or left out without renumbering the others.
QWidget* SkuMasterAddEditView::mainPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral(" Inventory Information: "), page), 0, 0, 1, 4);
    int row = 1;
    // Puts the caption in the given column and the box in the next one, and leaves row alone. That
    // lets two pairs share a line: Price takes columns 0 and 1, and Cost, called with column 2,
    // takes 2 and 3.
    const auto addRow = [&](const char* text, QWidget* box, int column = 0) {
        grid->addWidget(caption(page, text, box), row, column);
        grid->addWidget(box, row, column + 1);
    };
    QLineEdit* sku = textBox(page, "txtSku", "sku");
    platform::keepUpperCase(*sku);
    // Read once while the page is built; refresh does not look at skuEnabled again.
    sku->setEnabled(m_model.skuEnabled());
    connect(sku, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.leaveSku(); }); });
    addRow("Master SKU:", sku);
    ++row;
    addRow("Description:", textBox(page, "txtDefaultdsc", "defaultdsc"));
    ++row;
    addRow("Alt. Description:", textBox(page, "txtAltdesc", "altdesc"));
    ++row;
    addRow("Sur-Charge SKU:", textBox(page, "txtSurcharge", "surcharge"));
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Retail / Direct:"), page), row, 0);
    ++row;
    addRow("Price:", numberBox(page, "txtUnlist", "unlist"));
    addRow("Cost:", numberBox(page, "txtUncost", "uncost"), 2);
    ++row;
    grid->addWidget(new QLabel(QStringLiteral("Wholesale:"), page), row, 0);
    grid->addWidget(numberBox(page, "txtWs_price", "ws_price"), row, 1);
    ++row;
    // The two profits are worked out by the model and are not record fields, so they have members
    // of their own and refresh sets them apart from m_texts.
    m_retailProfit = platform::displayBox(page, "txtNetProfit");
    m_wholesaleProfit = platform::displayBox(page, "txtWsNetProfit");
    addRow("Net Profit:", m_retailProfit);
    grid->addWidget(m_wholesaleProfit, row, 2);
    ++row;
    addRow("Default Qty:", numberBox(page, "txtDefaultqty", "defaultqty"));
    ++row;
    // The location is kept beside the master record, as ilLot, so textBox would not fit: it reads
    // and writes record fields. The length limit is given by hand for the same reason.
    m_binLocation = new QLineEdit(page);
    m_binLocation->setObjectName("txtIl_lot");
    platform::limitCharacters(*m_binLocation, 12);
    connect(m_binLocation, &QLineEdit::textEdited, this,
            [this](const QString& text) { m_model.setBinLocation(stdText(text)); });
    addRow("Inventory Location:", m_binLocation);
    ++row;
    m_department = new QComboBox(page);
    m_department->setObjectName("cboDept");
    for (const std::string& choice : m_model.departmentChoices()) {
        m_department->addItem(qtText(choice));
    }
    // The model counts departments from 1 and the box from 0, so picking the third entry, index 2,
    // sends 3. refresh takes the 1 off again.
    connect(m_department, &QComboBox::activated, this,
            [this](int index) { m_model.setDepartment(static_cast<size_t>(index + 1)); });
    addRow("Department:", m_department);
    ++row;
    addRow("Vendor:", numberBox(page, "txtVendornum", "vendornum"));
    ++row;
    for (const auto& [text, name, field] :
         std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"Inventory:", "txtOnhand", "onhand"},
             {"Reserved:", "txtReserved", "reserved"},
             {"On Order:", "txtOnorder", "onorder"}}) {
        QLineEdit* shown = platform::displayBox(page, name);
        // A display box is filed too, so that refresh fills it; no handler writes it back.
        m_texts[field] = shown;
        addRow(text, shown);
        // string_view compares the characters, where a plain comparison of the two pointers would
        // not. On-hand stock gets no Review button, while the other two lines do.
        if (std::string_view(field) != "onhand") {
            QPushButton* review = platform::button(page, QString::fromLatin1(name) + "Review",
                                                   QStringLiteral("Review"));
            grid->addWidget(review, row, 2);
            // Settled while the page is built, so the handler carries a plain flag and needs no
            // field name when it runs.
            const bool reserved = std::string_view(field) == "reserved";
            connect(review, &QPushButton::clicked, this, [this, reserved] {
                command([this, reserved] {
                    reserved ? m_model.reviewReserved() : m_model.reviewOnOrder();
                });
            });
        }
        ++row;
    }
    // In the compact edition these boxes are not created and their fields are missing from
    // m_texts. refresh copes because it walks only what is there. Code that looks one up with
    // m_texts[...] would add a null entry, which the next refresh would then use.
    if (!m_model.compactEdition()) {
        for (const auto& [text, name, field] :
             std::initializer_list<std::tuple<const char*, const char*, const char*>>{
                 {"Off Site:", "txtOffsite", "offsite"},
                 {"Available:", "txtInvavail", "invavail"},
                 {"Total:", "txtInvtotal", "invtotal"}}) {
            QLineEdit* shown = platform::displayBox(page, name);
            m_texts[field] = shown;
            addRow(text, shown);
            ++row;
        }
        addRow("Reorder Level:", numberBox(page, "txtReordlevel", "reordlevel"));
        addRow("Reorder Qty:", numberBox(page, "txtReorderqty", "reorderqty"), 2);
        ++row;
    }
    QLineEdit* pounds = numberBox(page, "txtWeight_lbs", "weight_lbs");
    pounds->setToolTip(QStringLiteral("Weight in pounds"));
    QLineEdit* ounces = numberBox(page, "txtWeight_oz", "weight_oz");
    ounces->setToolTip(QStringLiteral("Weight in ounces"));
    addRow("Weight (lbs./oz.):", pounds);
    grid->addWidget(ounces, row, 2);
    ++row;
    addRow("Shipping Charge:", numberBox(page, "txtShip_cost", "ship_cost"));
    ++row;
    auto* flags = new QGridLayout;
    int flag = 0;
    for (const auto& [text, name, field] :
         std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"Non Merchandise?", "chkNonmerch", "nonmerch"},
             {"Edit Price?", "chkEditprice", "editprice"},
             {"Active?", "chkActive", "active"},
             {"Taxable?", "chkTaxable", "taxable"},
             {"Gift Certificate?", "chkGiftctflag", "giftctflag"},
             {"KIT (Parent) SKU?", "chkSetsku", "setsku"},
             {"Only sell in a KIT?", "chkSetonly", "setonly"},
             {"No Longer Available?", "chkNla", "nla"},
             {"Ignore Inventory (B/O all?)", "chkOutofstk", "outofstk"},
             {"Charge Shipping?", "chkChgship", "chgship"},
             {"Drop Ship SKU", "chkDropship", "dropship"},
             {"Ship Alone", "chkShipalone", "shipalone"},
             {"Shipping SKU?", "chkShipsku", "shipsku"}}) {
        flags->addWidget(flagBox(page, name, text, field), flag / 3, flag % 3);
        ++flag;
    }
    // Works only after the loop, which creates the box and files it under outofstk.
    m_flags["outofstk"]->setToolTip(
        QStringLiteral("Display the 'Out of Stock' warning reguardless of inventory levels"));
    flags->addWidget(new QLabel(QStringLiteral("(Was 'out of Stock' check box)"), page),
                     flag / 3 + 1, 0, 1, 3);
    grid->addLayout(flags, row, 0, 1, 4);
    ++row;
    // The model decides both whether the button exists and whether it can be pressed. Both answers
    // are read here once, so a later change in the model does not reach the button.
    if (m_model.inventoryShown()) {
        QPushButton* inventory =
            platform::button(page, QStringLiteral("cmdInventory"), QStringLiteral("Inventory"));
        inventory->setEnabled(m_model.inventoryEnabled());
        connect(inventory, &QPushButton::clicked, this,
                [this] { command([this] { m_model.inventory(); }); });
        grid->addWidget(inventory, row, 0);
    }
    return page;
}

QWidget* SkuMasterAddEditView::notesPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Item Notes:"), page));
    m_itemNotes = new QPlainTextEdit(page);
    m_itemNotes->setObjectName("edtItemnotes");
    // textChanged, unlike textEdited, is also raised when the program sets the text, so refresh
    // has to block the signal while it fills this box. Each change is written without command.
    connect(m_itemNotes, &QPlainTextEdit::textChanged, this,
            [this] { (void)m_model.setText("itemnotes", stdText(m_itemNotes->toPlainText())); });
    layout->addWidget(m_itemNotes);
    QPushButton* add =
        platform::button(page, QStringLiteral("cmdAddTemplate"), QStringLiteral("Add &Template"));
    connect(add, &QPushButton::clicked, this,
            [this] { command([this] { m_model.addTemplate(); }); });
    layout->addWidget(add);
    return page;
}

// Builds the picture area with its buttons and the choice of size. The picture itself is loaded in
// refresh.
QWidget* SkuMasterAddEditView::picturePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    m_picture = new QLabel(page);
    m_picture->setObjectName("imgPicture");
    m_picture->setMinimumSize(320, 216);
    m_picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_picture);
    QPushButton* change =
        platform::button(page, QStringLiteral("cmdChange"), QStringLiteral("Change "));
    QPushButton* remove =
        platform::button(page, QStringLiteral("cmdRemove"), QStringLiteral("Remove"));
    connect(change, &QPushButton::clicked, this,
            [this] { command([this] { m_model.changePicture(); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { command([this] { m_model.removePicture(); }); });
    platform::addButtonRow(*layout, {change, remove});
    auto* standard = new QRadioButton(QStringLiteral("Standard Size"), page);
    standard->setObjectName("optStandardSize");
    // Checked before the toggled signals are connected. Otherwise the handler would call refresh
    // at once, while the widgets of the later pages are still missing.
    standard->setChecked(true);
    auto* fit = new QRadioButton(QStringLiteral("Fit to Screen"), page);
    fit->setObjectName("optFitToScreen");
    auto* clip = new QRadioButton(QStringLiteral("Clip Image"), page);
    clip->setObjectName("optClipImage");
    // Makes the handler for one of the sizes. Picking another size raises toggled twice, for the
    // button that goes off and the one that goes on; only the second acts, so the picture is drawn
    // once. refresh is called here directly, as this handler does not go through command.
    const auto choose = [this](PictureDisplay display) {
        return [this, display](bool on) {
            if (on) {
                m_model.setPictureDisplay(display);
                refresh();
            }
        };
    };
    connect(standard, &QRadioButton::toggled, this, choose(PictureDisplay::StandardSize));
    connect(fit, &QRadioButton::toggled, this, choose(PictureDisplay::FitToScreen));
    connect(clip, &QRadioButton::toggled, this, choose(PictureDisplay::ClipImage));
    platform::addButtonRow(*layout, {standard, fit, clip});
    return page;
}

QWidget* SkuMasterAddEditView::backOrderPage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral(" Back Order Information:  "), page));
    auto* grid = new QGridLayout;
    // The expected date is only shown: refresh fills the box through m_texts, and no handler here
    // writes it back.
    QLineEdit* expected = platform::displayBox(page, "txtExpectdate");
    m_texts["expectdate"] = expected;
    grid->addWidget(caption(page, "Date expected:", expected), 0, 0);
    grid->addWidget(expected, 0, 1);
    layout->addLayout(grid);
    layout->addWidget(
        new QLabel(QStringLiteral("Comments (Shows on Packing Slip, Order Screen)"), page));
    m_backOrderComments = new QPlainTextEdit(page);
    m_backOrderComments->setObjectName("edtBkodrcmts");
    connect(m_backOrderComments, &QPlainTextEdit::textChanged, this, [this] {
        (void)m_model.setText("bkodrcmts", stdText(m_backOrderComments->toPlainText()));
    });
    layout->addWidget(m_backOrderComments);
    return page;
}

QWidget* SkuMasterAddEditView::miscPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    grid->addWidget(new QLabel(QStringLiteral(" Other SKU info: "), page), 0, 0, 1, 2);
    // The Save handler finds this box as m_texts["possku"] on page 4, so the field name and the
    // page belong together with that code.
    QLineEdit* possku = textBox(page, "txtPossku", "possku");
    grid->addWidget(caption(page, "Client SKU:", possku), 1, 0);
    grid->addWidget(possku, 1, 1);
    QLineEdit* upc = textBox(page, "txtUpc", "upc");
    grid->addWidget(caption(page, "Vendor SKU(UPC):", upc), 2, 0);
    grid->addWidget(upc, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral(" Size / Color Matrix SKU's  "), page), 3, 0, 1, 2);
    int row = 4;
    for (const auto& [text, name, field] :
         std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"Root SKU", "txtSc_rootsku", "sc_rootsku"},
             {"Size", "txtSize_sku", "size_sku"},
             {"Color", "txtColor_sku", "color_sku"},
             {"Description Extension", "txtSc_descext", "sc_descext"}}) {
        QLineEdit* shown = platform::displayBox(page, name);
        m_texts[field] = shown;
        grid->addWidget(caption(page, text, shown), row, 0);
        grid->addWidget(shown, row, 1);
        ++row;
    }
    return page;
}

// The notice is kept apart from the master record, so its widgets are members and refresh reads
// them from edit().notice instead of by field name.
QWidget* SkuMasterAddEditView::noticePage() {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel(QStringLiteral("Popup message for Specials and Warnings"), page));
    layout->addWidget(new QLabel(QStringLiteral("Message / Warning"), page));
    m_noticeText = new QPlainTextEdit(page);
    m_noticeText->setObjectName("edtWarning");
    connect(m_noticeText, &QPlainTextEdit::textChanged, this,
            [this] { m_model.setNoticeText(stdText(m_noticeText->toPlainText())); });
    // The text is stored at each change, but leaveNoticeText is to run only when the user leaves
    // the box; eventFilter watches for that.
    m_noticeText->installEventFilter(this);
    layout->addWidget(m_noticeText);
    m_noticeActive = new QCheckBox(QStringLiteral("Active?"), page);
    m_noticeActive->setObjectName("chkNoticeActive");
    connect(m_noticeActive, &QCheckBox::clicked, this,
            [this](bool on) { m_model.setNoticeActive(on); });
    layout->addWidget(m_noticeActive);
    m_noticeStart = platform::displayBox(page, "txtStart_date");
    m_noticeStop = platform::displayBox(page, "txtStop_date");
    QPushButton* start =
        platform::button(page, QStringLiteral("cmdStartDate"), QStringLiteral("Start Date"));
    QPushButton* stop =
        platform::button(page, QStringLiteral("cmdEndDate"), QStringLiteral("End Date"));
    // The dates are chosen through the model, and the display boxes beside the buttons get the
    // result in refresh.
    connect(start, &QPushButton::clicked, this,
            [this] { command([this] { m_model.chooseStartDate(); }); });
    connect(stop, &QPushButton::clicked, this,
            [this] { command([this] { m_model.chooseStopDate(); }); });
    platform::addButtonRow(*layout, {start, m_noticeStart, stop, m_noticeStop});
    return page;
}

bool SkuMasterAddEditView::eventFilter(QObject* watched, QEvent* event) {
    // The focus is also lost when the form is hidden or closed; the two tests at the end keep
    // leaveNoticeText from running then. The reason for the loss is not looked at, so a change to
    // another window counts as leaving too.
    if (watched == m_noticeText && event->type() == QEvent::FocusOut && isVisible() &&
        !m_model.closed()) {
        command([this] { m_model.leaveNoticeText(); });
    }
    return FormView::eventFilter(watched, event);
}

// Copies the model into the widgets. The calls used here do not set off the handlers that write
// back: textEdited, clicked and activated are raised by the user only, and the memo boxes are
// blocked while they are set.
void SkuMasterAddEditView::refresh() {
    for (auto& [field, box] : m_texts) {
        const platform::Value& value = m_model.field(field);
        const platform::FieldDef* def = m_model.edit().master.schema().field(field);
        // A decimal amount is shown with as many places as its field has in the schema. Everything
        // else takes the second branch: other numbers go through numberText, the rest is shown as
        // text.
        if (value.isDecimal() && def != nullptr) {
            showText(*box, value.decimal().toString(def->decimals));
        } else {
            showText(*box, value.isNumeric() ? numberText(value) : m_model.text(field));
        }
    }
    for (auto& [field, box] : m_flags) {
        const platform::Value& value = m_model.field(field);
        // A value that is not a logical one leaves the box unchecked, and logical() is asked only
        // when there is one.
        box->setChecked(value.isLogical() && value.logical());
    }
    showText(*m_retailProfit, m_model.retailProfit().toString(2));
    showText(*m_wholesaleProfit, m_model.wholesaleProfit().toString(2));
    showText(*m_binLocation, m_model.edit().ilLot);
    // The reverse of the step in mainPage: department 3 selects entry 2. Department 0 gives -1,
    // which leaves the box with nothing selected.
    m_department->setCurrentIndex(static_cast<int>(m_model.edit().department) - 1);
    const auto showMemo = [](QPlainTextEdit& edit, const std::string& text) {
        // Written only when the text differs, because setPlainText sends the cursor back to the
        // start and drops the undo steps, which would disturb the user at each refresh.
        if (stdText(edit.toPlainText()) != text) {
            // Holds back textChanged until the end of this block, so that the text is not sent
            // straight back to the model.
            const QSignalBlocker blocker(edit);
            edit.setPlainText(qtText(text));
        }
    };
    showMemo(*m_itemNotes, m_model.text("itemnotes"));
    showMemo(*m_backOrderComments, m_model.text("bkodrcmts"));
    showMemo(*m_noticeText, m_model.edit().notice.text);
    m_noticeActive->setChecked(m_model.edit().notice.active);
    showText(*m_noticeStart, m_model.edit().notice.start.toMdy());
    showText(*m_noticeStop, m_model.edit().notice.stop.toMdy());
    // The image field is used as a file name, and the file is read again at each refresh. An empty
    // name or a file that cannot be loaded gives a null picture, which clears the label.
    const QPixmap picture(qtText(m_model.text("image")));
    if (picture.isNull()) {
        m_picture->setPixmap(QPixmap());
    } else if (m_model.pictureDisplay() == PictureDisplay::StandardSize) {
        // Stretches the picture to the label's present size without keeping its shape: one of 640
        // by 216 in a label of 320 by 216 is squeezed to 320 by 216.
        m_picture->setPixmap(picture.scaled(m_picture->size(), Qt::IgnoreAspectRatio));
    } else if (m_model.pictureDisplay() == PictureDisplay::FitToScreen) {
        // Keeps the shape, so the same picture becomes 320 by 108 and leaves part of the label
        // free.
        m_picture->setPixmap(picture.scaled(m_picture->size(), Qt::KeepAspectRatio));
    } else {
        // ClipImage shows the picture in its own size, without scaling.
        m_picture->setPixmap(picture);
    }
}

}  // namespace quorvane::inventory
