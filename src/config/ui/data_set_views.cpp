/*
 * Lays out four data-set forms and connects them to their models: the list of sets, the editor of
 * one set, the dialog that names a new folder, and the express choice at start-up. Each
 * constructor builds the widgets and wires them so that edits and button presses reach the model,
 * while refresh() goes the other way and writes the model's state into the widgets. Setting a
 * widget can fire the same signals as a user's edit, so refresh() raises m_filling, which the
 * handlers test, or blocks the widget's signals. In the editor, the typed charges are also
 * gathered into the model before a command runs.
 */
#include "config/ui/data_set_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::config {

using platform::addButtonRow;
using platform::limitCharacters;
using platform::qtText;
using platform::stdText;

namespace {

QPushButton* button(const QString& caption, const char* objectName, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(objectName);
    return b;
}

// Builds a charge field whose validator limits what can be typed to three digits, then optionally
// a point and up to two decimals. "125.50", ".5" and an empty field pass; the fourth digit of
// "1000" is refused, and so is a minus sign. The validator is a child of the field and is deleted
// with it.
QLineEdit* moneyField(const char* objectName, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}(\\.\\d{0,2})?")), edit));
    edit->setMaximumWidth(90);
    edit->setAlignment(Qt::AlignRight);
    return edit;
}

// Reads a charge field as a number. Text that Decimal::parse yields no value for counts as 0, so
// the caller has no failure to handle.
platform::Decimal decimalOf(const QLineEdit* edit) {
    return platform::Decimal::parse(stdText(edit->text())).value_or(platform::Decimal(0));
}

}  // namespace

// --- the choice screen ----------------------------------------------------------------------

DataSetChoiceView::DataSetChoiceView(DataSetChoice& model, QWidget* parent)
    : FormView(model, parent), m_choice(model) {
    setWindowTitle(QStringLiteral("Select Data "));
    // No close box: the form is left by a choice or by Cancel only.
    platform::useTitleStripWithoutCloseBox(*this);

    auto* layout = new QVBoxLayout(this);
    QLabel* title = platform::headingLabel(this, QStringLiteral("Select Quorvane Data Set"));
    title->setObjectName("lblHeading");
    layout->addWidget(title);

    auto* listLabel = new QLabel(QStringLiteral("Data Set(s):"), this);
    listLabel->setObjectName("lblDataSets");
    layout->addWidget(listLabel);
    m_list = new QListWidget(this);
    m_list->setObjectName("lstDataSets");
    m_list->setToolTip(QStringLiteral("Double-click to save as current data directory"));
    m_list->setMinimumWidth(320);
    listLabel->setBuddy(m_list);
    layout->addWidget(m_list);

    auto* below =
        new QLabel(QStringLiteral("Description and location of selected data set."), this);
    below->setObjectName("lblDescription");
    layout->addWidget(below);
    m_desc = new QPlainTextEdit(this);
    m_desc->setObjectName("edtDesc");
    m_desc->setReadOnly(true);
    m_desc->setMaximumHeight(60);
    layout->addWidget(m_desc);
    m_directory = new QLineEdit(this);
    m_directory->setObjectName("txtDirectory");
    m_directory->setReadOnly(true);
    layout->addWidget(m_directory);

    auto* buttons = new QHBoxLayout;
    QPushButton* select = platform::iconButton(
        this, "cmdSelect", QStyle::SP_DialogApplyButton,
        QStringLiteral("Saves highlighted directory as current data directory"));
    m_add = button(QStringLiteral("&Add"), "cmdAdd", this);
    m_add->setToolTip(QStringLiteral("Add new data directory"));
    m_edit = button(QStringLiteral("&Edit"), "cmdEdit", this);
    m_edit->setToolTip(QStringLiteral("Edit highlighted data directory"));
    m_del = button(QStringLiteral("Del"), "cmdDel", this);
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Cancel"));
    buttons->addWidget(select);
    buttons->addWidget(m_add);
    buttons->addWidget(m_edit);
    buttons->addWidget(m_del);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    setTabOrder(m_list, select);
    setTabOrder(select, m_add);
    setTabOrder(m_add, m_edit);
    setTabOrder(m_edit, m_del);
    setTabOrder(m_del, cancel);

    // Moving to another row tells the model first and then refreshes, because the description, the
    // folder and the buttons are read back from the model for the highlighted set. The m_filling
    // test keeps a row change made by refresh() from being taken as the user's choice and from
    // calling refresh() again.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_choice.highlight(row);
            refresh();
        }
    });
    // A double-click does the same as the select button. No row needs passing: the first press has
    // already made the row current, so highlight() has run by the time saveset() is called.
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this] { command([this] { (void)m_choice.saveset(); }); });
    connect(select, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_choice.saveset(); }); });
    connect(m_add, &QPushButton::clicked, this, [this] { command([this] { m_choice.add(); }); });
    connect(m_edit, &QPushButton::clicked, this, [this] { command([this] { m_choice.edit(); }); });
    connect(m_del, &QPushButton::clicked, this, [this] { command([this] { m_choice.del(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_choice.cancel(); }); });
    m_list->setFocus();
}

void DataSetChoiceView::reject() {
    // Escape does not leave the form; only Cancel does.
}

// Shows the model's list, highlight and details. Signals of the list are blocked until the method
// returns, since clear(), addItem() and setCurrentRow() can each move the current row; heard by
// the handler, such a move would overwrite the model's highlight before it is read below.
void DataSetChoiceView::refresh() {
    m_filling = true;
    const QSignalBlocker block(m_list);
    // The list is rebuilt only when the number of sets has changed. With an equal count the
    // existing items stay and just their texts are rewritten, which also covers a renamed set.
    // This matters because the row-change handler calls refresh() while the list is still
    // reporting the move, and the items are then left in place.
    if (m_list->count() != static_cast<int>(m_choice.rows().size())) {
        m_list->clear();
        for (const DataSetEntry& entry : m_choice.rows()) {
            m_list->addItem(qtText(entry.setname));
        }
    } else {
        for (int i = 0; i < m_list->count(); ++i) {
            m_list->item(i)->setText(qtText(m_choice.rows()[static_cast<size_t>(i)].setname));
        }
    }
    // The highlight is restored after the rows exist, as a rebuild loses the current row. The
    // model's index is the row number, since the items are added in the order of rows().
    m_list->setCurrentRow(m_choice.highlighted());
    m_filling = false;
    m_desc->setPlainText(qtText(m_choice.description()));
    m_directory->setText(qtText(m_choice.directory()));
    // Add and Edit follow one permission of the model and Del follows another, so Del can be
    // hidden while the other two show, or the reverse.
    m_add->setVisible(m_choice.canAddEdit());
    m_add->setEnabled(m_choice.canAddEdit());
    m_edit->setVisible(m_choice.canAddEdit());
    m_edit->setEnabled(m_choice.canAddEdit());
    m_del->setVisible(m_choice.canDelete());
}

// --- the add/edit screen ------------------------------------------------------------------

DataSetEditorView::DataSetEditorView(DataSetEditor& model, QWidget* parent)
    : FormView(model, parent), m_editor(model) {
    setWindowTitle(QStringLiteral("Add/Edit Data Set"));
    auto* layout = new QVBoxLayout(this);
    QLabel* title = platform::headingLabel(this, QStringLiteral("Dravik Data Set"));
    title->setObjectName("lblHeading");
    layout->addWidget(title);

    auto* form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName("txtSetname");
    limitCharacters(*m_name, 50);
    platform::keepUpperCase(*m_name);
    form->addRow(QStringLiteral("Data Set &Name:"), m_name);
    m_desc = new QPlainTextEdit(this);
    m_desc->setObjectName("edtDesc");
    // Without this, Tab would insert a tab character into the description and the keyboard could
    // not move on to the directory button.
    m_desc->setTabChangesFocus(true);
    m_desc->setMaximumHeight(70);
    form->addRow(QStringLiteral("Description:"), m_desc);
    auto* folderRow = new QHBoxLayout;
    QPushButton* chooseFolder = button(QStringLiteral("&Directory:"), "cmdDirectory", this);
    m_directory = new QLineEdit(this);
    m_directory->setObjectName("txtDirectory");
    limitCharacters(*m_directory, 150);
    folderRow->addWidget(chooseFolder);
    folderRow->addWidget(m_directory, 1);
    form->addRow(folderRow);
    m_active = new QCheckBox(QStringLiteral("Active?"), this);
    m_active->setObjectName("chkActive");
    m_active->setToolTip(QStringLiteral("only active data seta are useable"));
    m_maindir = new QCheckBox(QStringLiteral("Main Directory"), this);
    m_maindir->setObjectName("chkMaindir");
    auto* flags = new QHBoxLayout;
    flags->addWidget(m_active);
    flags->addWidget(m_maindir);
    flags->addStretch();
    form->addRow(flags);
    layout->addLayout(form);

    auto* create = new QGroupBox(QStringLiteral("Create Dataset Database"), this);
    create->setObjectName("grpCreate");
    auto* createLayout = new QHBoxLayout(create);
    createLayout->addWidget(new QLabel(QStringLiteral("For DVP Version:"), create));
    m_version = new QSpinBox(create);
    m_version->setObjectName("spnForversn");
    // refresh() clamps the stored version to these same limits, so the two places must be changed
    // together.
    m_version->setRange(1, 20);
    createLayout->addWidget(m_version);
    m_empty = button(QStringLiteral("Empty"), "cmdEmpty", create);
    m_populated = button(QStringLiteral("Populated"), "cmdPopulated", create);
    createLayout->addWidget(m_empty);
    createLayout->addWidget(m_populated);
    layout->addWidget(create);

    auto* shipping =
        new QGroupBox(QStringLiteral("Select method for calculating shipping charges:"), this);
    shipping->setObjectName("grpShipcharge");
    auto* shipLayout = new QGridLayout(shipping);
    // The three captions are the model's own constants and serve as values too: the toggled
    // handler sends the button's text to setShipCharge(), and refresh() compares the model's
    // method with the same constants. A caption altered here alone, for instance by adding a
    // mnemonic "&", would no longer match.
    m_itemCount = new QRadioButton(qtText(kItemCount), shipping);
    m_itemCount->setObjectName("optItemCount");
    m_value = new QRadioButton(qtText(kValue), shipping);
    m_value->setObjectName("optValue");
    m_itemCharge = new QRadioButton(qtText(kItemCharge), shipping);
    m_itemCharge->setObjectName("optItemCharge");
    auto* group = new QButtonGroup(shipping);
    group->addButton(m_itemCount);
    group->addButton(m_value);
    group->addButton(m_itemCharge);
    shipLayout->addWidget(m_itemCount, 0, 0);
    shipLayout->addWidget(m_value, 1, 0);
    shipLayout->addWidget(m_itemCharge, 2, 0);
    // The first pair holds the charges inside the US, per order and per item, and the second pair
    // those outside it. The grid below shows them as two rows in that order.
    m_usOrder = moneyField("txtUsordchg", shipping);
    m_usItem = moneyField("txtUsitmchg", shipping);
    m_order = moneyField("txtOrdchg", shipping);
    m_item = moneyField("txtItmchg", shipping);
    shipLayout->addWidget(new QLabel(QStringLiteral("Inside US Per Order Charge:"), shipping), 0,
                          1);
    shipLayout->addWidget(m_usOrder, 0, 2);
    shipLayout->addWidget(new QLabel(QStringLiteral("Per Item Charge:"), shipping), 0, 3);
    shipLayout->addWidget(m_usItem, 0, 4);
    shipLayout->addWidget(new QLabel(QStringLiteral("Outside US Per Order Charge:"), shipping), 1,
                          1);
    shipLayout->addWidget(m_order, 1, 2);
    shipLayout->addWidget(new QLabel(QStringLiteral("Per Item Charge:"), shipping), 1, 3);
    shipLayout->addWidget(m_item, 1, 4);
    layout->addWidget(shipping);

    auto* colourRow = new QHBoxLayout;
    auto* colourLabel = new QLabel(QStringLiteral("Background Color"), this);
    m_backColor = new QLineEdit(this);
    m_backColor->setObjectName("txtBackcolor");
    m_backColor->setToolTip(QStringLiteral("Select from the Windows palette of colors"));
    // Accepts either up to eight digits or the word "Blue" and nothing else. An empty field also
    // passes, because the digits may number zero.
    m_backColor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,8}|Blue")), this));
    colourLabel->setBuddy(m_backColor);
    colourRow->addWidget(colourLabel);
    colourRow->addWidget(m_backColor);
    colourRow->addStretch();
    layout->addLayout(colourRow);

    auto* buttons = new QHBoxLayout;
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             QStringLiteral("Save changes and close screen."));
    QPushButton* add = button(QStringLiteral("&Add"), "cmdAdd", this);
    QPushButton* remove = button(QStringLiteral("Delete"), "cmdDelete", this);
    remove->setStatusTip(QStringLiteral("Delete data set from list of available  data sets."));
    remove->setToolTip(remove->statusTip());
    QPushButton* current =
        button(QStringLiteral("&Use As Current Data Set"), "cmdUseCurrent", this);
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Close screen."));
    buttons->addWidget(save);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    buttons->addWidget(current);
    buttons->addStretch();
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // The chain spells out the keyboard order, since Qt would otherwise follow the order in which
    // the widgets were created. A widget added to the form should get its place here as well.
    platform::chainTabOrder({m_name,    m_desc,       chooseFolder, m_directory, m_active,
                             m_maindir, m_version,    m_empty,      m_populated, m_itemCount,
                             m_value,   m_itemCharge, m_usOrder,    m_usItem,    m_order,
                             m_item,    m_backColor,  save,         add,         remove,
                             current,   cancel});

    // The name, description and directory go to the model at each change of the text, so a button
    // press finds them up to date without collecting them first. The charges below work
    // differently.
    connect(m_name, &QLineEdit::textChanged, this, [this](const QString& value) {
        if (!m_filling) {
            m_editor.setName(stdText(value));
        }
    });
    connect(m_desc, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_filling) {
            m_editor.setDescription(stdText(m_desc->toPlainText()));
        }
    });
    connect(m_directory, &QLineEdit::textChanged, this, [this](const QString& value) {
        if (!m_filling) {
            m_editor.setDirectory(stdText(value));
        }
    });
    connect(m_active, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            m_editor.setActive(on);
        }
    });
    connect(m_maindir, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            m_editor.setMainDirectory(on);
        }
    });
    connect(m_version, &QSpinBox::valueChanged, this, [this](int value) {
        if (!m_filling) {
            m_editor.setVersion(value);
        }
    });
    // Choosing another method fires toggled twice, once for the button switched off and once for
    // the one switched on. Testing "on" lets just the new choice through. The refresh() afterwards
    // is needed because chargesEnabled() can give another answer for the new method.
    for (QRadioButton* option : {m_itemCount, m_value, m_itemCharge}) {
        connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
            if (!m_filling && on) {
                m_editor.setShipCharge(stdText(option->text()));
                refresh();
            }
        });
    }
    // A charge is taken when its field is left or Enter is pressed, not at each key, so half-typed
    // amounts stay out of the model. Leaving one field passes on all four, as setCharges() takes
    // them together.
    for (QLineEdit* charge : {m_usOrder, m_usItem, m_order, m_item}) {
        connect(charge, &QLineEdit::editingFinished, this, [this] {
            if (!m_filling) {
                takeCharges();
            }
        });
    }
    // The signal comes only when the text satisfies the validator, so an unfinished "Bl" is not
    // passed on. Unlike the plain text fields this goes through command(), which takes the charges
    // and ends in afterCommand().
    connect(m_backColor, &QLineEdit::editingFinished, this, [this] {
        if (!m_filling) {
            command([this] { m_editor.chooseBackColor(stdText(m_backColor->text())); });
        }
    });
    connect(chooseFolder, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.chooseDirectory(); }); });
    connect(m_empty, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.createEmpty(); }); });
    connect(m_populated, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.createPopulated(); }); });
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_editor.save(); }); });
    // After starting another entry the focus returns to the name, the first field to fill in,
    // instead of staying on the button.
    connect(add, &QPushButton::clicked, this, [this] {
        command([this] { m_editor.addAnother(); });
        m_name->setFocus();
    });
    connect(remove, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.remove(); }); });
    connect(current, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.useAsCurrent(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.cancel(); }); });
    m_name->setFocus();
}

// Runs a button's action between two fixed steps. The charges must come first: a button pressed by
// its mnemonic, such as Alt+A, can act while a charge field still has the focus and has not
// reported its text, and the action would then work with the old amount. Handlers that need this
// order must call this method and not the model directly.
void DataSetEditorView::command(const std::function<void()>& run) {
    takeCharges();
    run();
    afterCommand();
}

// The arguments go by position: US per order, US per item, outside per order, outside per item.
// All four are plain decimals, so the compiler would not notice a swapped pair.
void DataSetEditorView::takeCharges() {
    m_editor.setCharges(decimalOf(m_usOrder), decimalOf(m_usItem), decimalOf(m_order),
                        decimalOf(m_item));
}

// Copies the model's entry into the widgets with m_filling raised, so that none of the handlers
// writes a value back while the form is half filled. The flag must be lowered at the end, or later
// edits by the user would be ignored.
void DataSetEditorView::refresh() {
    m_filling = true;
    const DataSetEntry& entry = m_editor.entry();
    // The three text fields are rewritten only if they differ from the model. Setting the text of
    // a field moves its cursor, so an unconditional write would disturb someone typing in the
    // middle of a word.
    if (stdText(m_name->text()) != entry.setname) {
        m_name->setText(qtText(entry.setname));
    }
    if (stdText(m_desc->toPlainText()) != entry.desc) {
        m_desc->setPlainText(qtText(entry.desc));
    }
    if (stdText(m_directory->text()) != entry.directory) {
        m_directory->setText(qtText(entry.directory));
    }
    m_active->setChecked(entry.active);
    m_maindir->setChecked(entry.maindir);
    // The stored version is brought into the spin box's range before it is narrowed to int: 0
    // shows as 1 and 35 shows as 20. Because m_filling is set, the adjusted number is not sent to
    // setVersion(), and the entry keeps its own value until the user changes the box.
    m_version->setValue(static_cast<int>(std::clamp<int64_t>(entry.forversn, 1, 20)));
    const std::string method = m_editor.shipChargeShown();
    m_itemCount->setChecked(method == kItemCount);
    m_value->setChecked(method == kValue);
    m_itemCharge->setChecked(method == kItemCharge);
    m_usOrder->setText(qtText(entry.usordchg.toString(2)));
    m_usItem->setText(qtText(entry.usitmchg.toString(2)));
    m_order->setText(qtText(entry.ordchg.toString(2)));
    m_item->setText(qtText(entry.itmchg.toString(2)));
    // The four charge fields are opened or closed together, by the model's answer for the current
    // shipping method. Their amounts stay visible when closed.
    for (QLineEdit* charge : {m_usOrder, m_usItem, m_order, m_item}) {
        charge->setEnabled(m_editor.chargesEnabled());
    }
    m_backColor->setText(qtText(entry.backcolor));
    m_empty->setEnabled(m_editor.canCreateDataSets());
    m_populated->setEnabled(m_editor.canCreateDataSets());
    m_filling = false;
}

// --- the new-folder dialog ------------------------------------------------------------------

NewDataSetDialogView::NewDataSetDialogView(NewDataSetDialog& model, QWidget* parent)
    : FormView(model, parent), m_dialog(model) {
    setWindowTitle(QStringLiteral("New Data Set"));
    auto* layout = new QVBoxLayout(this);
    QLabel* title = platform::headingLabel(this, QStringLiteral("Create New Data Set Directory"));
    title->setObjectName("lblHeading");
    layout->addWidget(title);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("New &Directory name:"), this);
    m_name = new QLineEdit(this);
    m_name->setObjectName("txtNewdir");
    // The limit is taken from the model's constant, so the field and the model cannot drift apart
    // on the longest name.
    limitCharacters(*m_name, static_cast<int>(NewDataSetDialog::kMaxName));
    platform::keepUpperCase(*m_name);
    label->setBuddy(m_name);
    row->addWidget(label);
    row->addWidget(m_name);
    layout->addLayout(row);
    QPushButton* save = platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton,
                                             QStringLiteral("Save changes and close screen."));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Close screen."));
    addButtonRow(*layout, {save, cancel});
    setTabOrder(m_name, save);
    setTabOrder(save, cancel);

    // No m_filling test is needed here, because refresh() blocks the field's signals around its
    // own setText().
    connect(m_name, &QLineEdit::textChanged, this,
            [this](const QString& value) { m_dialog.setName(stdText(value)); });
    connect(save, &QPushButton::clicked, this, [this] {
        m_dialog.save();
        afterCommand();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_dialog.cancel();
        afterCommand();
    });
    m_name->setFocus();
}

void NewDataSetDialogView::refresh() {
    // Writing only on a difference keeps the cursor where it is while the user types, as the model
    // then already holds the same text. The blocker stops a value that came from the model from
    // being sent back through setName().
    if (stdText(m_name->text()) != m_dialog.name()) {
        const QSignalBlocker block(m_name);
        m_name->setText(qtText(m_dialog.name()));
    }
}

// --- the express choice ---------------------------------------------------------------------

ExpressDataSetChoiceView::ExpressDataSetChoiceView(ExpressDataSetChoice& model, QWidget* parent)
    : FormView(model, parent), m_choice(model) {
    // The window has no caption; the heading label below carries the wording instead.
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    QLabel* title = platform::headingLabel(this, QStringLiteral("Open Quorvane With:"));
    title->setObjectName("lblOpenWith");
    layout->addWidget(title);
    QPushButton* sample = button(QStringLiteral("&Sample Data"), "cmdSampleData", this);
    QPushButton* company = button(QStringLiteral("&Your Company Data"), "cmdCompanyData", this);
    QPushButton* exit = button(QStringLiteral("E&xit Quorvane"), "cmdExit", this);
    // The three choices are stacked at one height and, from here on, in the order they are reached
    // by Tab, with the check box last.
    for (QPushButton* b : {sample, company, exit}) {
        b->setMinimumHeight(36);
        layout->addWidget(b);
    }
    m_display = new QCheckBox(QStringLiteral("Display this message at startup?"), this);
    m_display->setObjectName("chkExDatasel");
    layout->addWidget(m_display);
    setTabOrder(sample, company);
    setTabOrder(company, exit);
    setTabOrder(exit, m_display);

    connect(sample, &QPushButton::clicked, this, [this] {
        m_choice.sampleData();
        afterCommand();
    });
    connect(company, &QPushButton::clicked, this, [this] {
        m_choice.companyData();
        afterCommand();
    });
    connect(exit, &QPushButton::clicked, this, [this] {
        m_choice.exitQuorvane();
        afterCommand();
    });
    // clicked, not toggled: only the user's click edits the flag.
    connect(m_display, &QCheckBox::clicked, this, [this](bool on) {
        m_choice.setDisplayAtStartup(on);
        afterCommand();
    });
    // The focus starts on the company data, the second button, so the space bar picks that one at
    // first rather than the sample data above it.
    company->setFocus();
}

void ExpressDataSetChoiceView::refresh() {
    // The click handler would not hear setChecked() anyway; the blocker silences the box's other
    // signals, such as toggled, while the model's flag is shown.
    const QSignalBlocker block(m_display);
    m_display->setChecked(m_choice.displayAtStartup());
}

}  // namespace quorvane::config
