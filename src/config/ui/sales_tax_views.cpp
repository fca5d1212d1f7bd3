/*
 * Builds four Qt forms for keeping sales tax data: a list of states, an editor for one state or
 * province, an editor for one county, and a picker that moves ZIP codes between two lists. The
 * forms keep no tax data themselves: each holds a reference to its model, hands input over to it,
 * and draws itself again from it in refresh(). Button presses go through command(), while typing
 * and row changes call the model directly. The m_filling flag is up while refresh() writes into
 * the widgets, so that handlers testing it do not take those writes for user input. Each model
 * must outlive its form.
 */
#include "config/ui/sales_tax_views.h"

#include <QCheckBox>
#include <QFont>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/field_input.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::config {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

QLabel* label(const QString& caption, const char* objectName, QWidget* parent) {
    auto* made = new QLabel(caption, parent);
    made->setObjectName(objectName);
    return made;
}

/// A number field of a mask of three whole digits and `decimals` decimals: the field
/// refuses any other key, so a value beyond the mask is never typed in.
QLineEdit* numberField(const char* objectName, int decimals, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    // For decimals = 2 the pattern lets 123.45 through, while 1234 and 1.234 are refused at the
    // key that breaks it. Whole digits, point and decimals are all optional, so an emptied box is
    // still acceptable input. That matters because QLineEdit sends editingFinished only when its
    // validator accepts the text. The field is the validator's parent and deletes it.
    edit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("\\d{0,3}(\\.\\d{0,%1})?").arg(decimals)), edit));
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(90);
    return edit;
}

QLineEdit* textField(const char* objectName, int characters, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(objectName);
    platform::limitCharacters(*edit, characters);
    return edit;
}

/// Shows a number in its field, unless the user is typing the same value there.
void showNumber(QLineEdit* edit, platform::Decimal value, int decimals) {
    if (edit->hasFocus()) {
        // setText() puts the cursor at the end, so a focused field is left alone while its text
        // already means the model's value. With 8 in the model, 8.0 typed on the way to 8.05 stays
        // as it is. A text that gives no number, or a different one, is overwritten even while the
        // user is in the field. The three decimals asked for here also cover the two-decimal
        // fields.
        const std::optional<platform::Decimal> typed =
            core::maskedNumber(stdText(edit->text()), 3, 3);
        if (typed && *typed == value) {
            return;
        }
    }
    edit->setText(qtText(SalesTaxEditor::shown(value, decimals)));
}

// The item is made without an owner. The table that receives it through setItem() takes it over
// and deletes it when the cell gets another item or its row goes away.
QTableWidgetItem* cell(const std::string& text, bool right = false) {
    auto* item = new QTableWidgetItem(qtText(text));
    if (right) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    return item;
}

QFont fixedFont() {
    return QFontDatabase::systemFont(QFontDatabase::FixedFont);
}

}  // namespace

// --- the list -----------------------------------------------------------------------------

SalesTaxListView::SalesTaxListView(SalesTaxList& model, QWidget* parent)
    : FormView(model, parent), m_list(model) {
    setWindowTitle(QStringLiteral("Sales Tax"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Sales Tax States")));

    // The captions stand outside the list widget, so the fixed spacings of 12 and 60 are what
    // places them over the text of the lines. A change to the list font or to the layout of the
    // line text calls for new values here.
    auto* columns = new QHBoxLayout;
    QLabel* code = label(QStringLiteral("State Code"), "lblStateCode", this);
    QLabel* rate = label(QStringLiteral("Sales Tax %"), "lblSalesTaxPct", this);
    columns->addSpacing(12);
    columns->addWidget(code);
    columns->addSpacing(60);
    columns->addWidget(rate);
    columns->addStretch();
    layout->addLayout(columns);

    m_lines = new QListWidget(this);
    m_lines->setObjectName("lstSalesTax");
    m_lines->setFont(fixedFont());
    m_lines->setMinimumSize(340, 240);
    code->setBuddy(m_lines);
    layout->addWidget(m_lines);

    QPushButton* add = platform::button(this, "cmdAdd", QStringLiteral("&Add"));
    m_del = platform::button(this, "cmdDel", QStringLiteral("&Del"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             QStringLiteral("Close screen"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(add);
    buttons->addWidget(m_del);
    buttons->addStretch();
    buttons->addWidget(exit);
    layout->addLayout(buttons);

    setTabOrder(m_lines, add);
    setTabOrder(add, m_del);
    setTabOrder(m_del, exit);

    // A row change only moves the model's current line. refresh() reads that line back to restore
    // the highlight and to decide whether Del is enabled, so the two must not drift apart.
    connect(m_lines, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_list.setCurrent(row);
        }
    });
    connect(m_lines, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The item is turned into a row number before the command starts. refresh() clears the
        // list and deletes its items, so the pointer must not be carried into work that may redraw
        // the form; the number is copied into the lambda instead.
        const int row = m_lines->row(item);
        command([this, row] { m_list.choose(row); });
    });
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_list.add(); }); });
    connect(m_del, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_list.del(); }); });
    connect(exit, &QPushButton::clicked, this,
            [this] { command([this] { m_list.exitButton(); }); });
    m_lines->setFocus();
}

// Rebuilds the whole list from the model. Clearing a list with a current row reports a change of
// row, and without the blocker and the flag the handler would write that into the model before
// current() is read below. A current() of -1 highlights no row and greys Del.
void SalesTaxListView::refresh() {
    m_filling = true;
    const QSignalBlocker block(m_lines);
    m_lines->clear();
    for (const SalesTaxLine& line : m_list.lines()) {
        m_lines->addItem(qtText(line.text));
    }
    m_lines->setCurrentRow(m_list.current());
    m_del->setEnabled(m_list.current() >= 0);
    m_filling = false;
}

// --- the state screen ---------------------------------------------------------------------

SalesTaxEditorView::SalesTaxEditorView(SalesTaxEditor& model, QWidget* parent)
    : FormView(model, parent), m_editor(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(
        this, QStringLiteral("Add/Edit Sales Tax State / Province information")));

    auto* top = new QGridLayout;
    m_state = textField("txtState", 2, this);
    m_state->setMaximumWidth(50);
    platform::keepUpperCase(*m_state);
    QLabel* stateLabel = label(QStringLiteral("State:"), "lblState", this);
    stateLabel->setBuddy(m_state);
    top->addWidget(stateLabel, 0, 0);
    top->addWidget(m_state, 0, 1);
    top->addWidget(label(QStringLiteral("Default State Tax:"), "lblDefaultTax", this), 1, 0, 1, 2);
    m_rate = numberField("txtRate", 3, this);
    QLabel* rateLabel = label(QStringLiteral("Rate:"), "lblRate", this);
    rateLabel->setBuddy(m_rate);
    top->addWidget(rateLabel, 2, 0);
    top->addWidget(m_rate, 2, 1);
    m_byCounty = new QCheckBox(QStringLiteral("Tax by County?"), this);
    m_byCounty->setObjectName("chkTaxByCounty");
    top->addWidget(m_byCounty, 3, 0, 1, 2);
    m_canadian = new QCheckBox(QStringLiteral("Canadian?"), this);
    m_canadian->setObjectName("chkCanadian");
    top->addWidget(m_canadian, 4, 0, 1, 2);
    top->setRowStretch(5, 1);

    m_canadianGroup = new QGroupBox(QStringLiteral("Canadian Rates:"), this);
    m_canadianGroup->setObjectName("grpCanadian");
    auto* canadian = new QFormLayout(m_canadianGroup);
    m_province = textField("txtProvince", 50, m_canadianGroup);
    // These three take two decimals, where the state rate takes three, matching the counts that
    // refresh() passes to showNumber(). Change both places together: a number shown with more
    // decimals than the validator admits leaves a text it rejects, and the field then sends no
    // editingFinished.
    m_gst = numberField("txtGst", 2, m_canadianGroup);
    m_hst = numberField("txtHst", 2, m_canadianGroup);
    m_pst = numberField("txtPst", 2, m_canadianGroup);
    // Shows the same m_editor.rate() that m_rate edits, but with two decimals instead of three. It
    // is read-only and has no signal connected, so refresh() is the one place that changes it.
    m_canadianRate = new QLineEdit(m_canadianGroup);
    m_canadianRate->setObjectName("txtCanadianRate");
    m_canadianRate->setReadOnly(true);
    m_canadianRate->setAlignment(Qt::AlignRight);
    m_canadianRate->setMaximumWidth(90);
    canadian->addRow(QStringLiteral("Province:"), m_province);
    canadian->addRow(QStringLiteral("GST:"), m_gst);
    canadian->addRow(QStringLiteral("HST:"), m_hst);
    canadian->addRow(QStringLiteral("PST:"), m_pst);
    canadian->addRow(QStringLiteral("Rate:"), m_canadianRate);

    auto* upper = new QHBoxLayout;
    upper->addLayout(top);
    upper->addWidget(m_canadianGroup);
    layout->addLayout(upper);

    auto* countyGroup = new QGroupBox(QStringLiteral("Tax by County and Zipcode:"), this);
    countyGroup->setObjectName("grpCounties");
    auto* counties = new QVBoxLayout(countyGroup);
    m_counties = platform::gridWidget(
        countyGroup, "grdCounties",
        {QStringLiteral("Code"), QStringLiteral("County"), QStringLiteral("Rate")});
    m_counties->setMinimumSize(360, 160);
    counties->addWidget(m_counties);
    QPushButton* addCounty = platform::button(countyGroup, "cmdAddCounty", QStringLiteral("&Add"));
    m_deleteCounty = platform::button(countyGroup, "cmdDeleteCounty", QStringLiteral("&Delete"));
    platform::addButtonRow(*counties, {addCounty, m_deleteCounty});
    layout->addWidget(countyGroup);

    QPushButton* save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, QStringLiteral("Save"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {save, cancel});

    // Each call puts its second widget right after its first, so the pairs form one chain and must
    // stay in this order. A new field has to be linked on both sides, or the Tab key will leave
    // the intended path at that point.
    setTabOrder(m_state, m_rate);
    setTabOrder(m_rate, m_byCounty);
    setTabOrder(m_byCounty, m_canadian);
    setTabOrder(m_canadian, m_province);
    setTabOrder(m_province, m_gst);
    setTabOrder(m_gst, m_hst);
    setTabOrder(m_hst, m_pst);
    setTabOrder(m_pst, m_counties);
    setTabOrder(m_counties, addCounty);
    setTabOrder(addCounty, m_deleteCounty);
    setTabOrder(m_deleteCounty, save);
    setTabOrder(save, cancel);

    // textEdited comes from the user's typing and not from setText(), so the refresh() inside the
    // handler cannot start the handler again. The whole form is redrawn after each key because the
    // county list goes with the state code typed, and the box then shows what the model holds.
    connect(m_state, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_filling) {
            (void)m_editor.setState(stdText(text));
            refresh();
        }
    });
    // The redraw also brings the read-only Canadian rate up to date, since both boxes show the
    // same number. The box being typed in keeps its text as long as showNumber() finds the model's
    // value in it.
    connect(m_rate, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_filling) {
            (void)m_editor.setRate(stdText(text));
            refresh();
        }
    });
    connect(m_province, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_filling) {
            (void)m_editor.setProvince(stdText(text));
            refresh();
        }
    });
    // Wires GST, HST and PST alike, with the member pointer choosing the setter. The inner handler
    // captures that pointer by value because the parameter is gone once this helper returns. A key
    // press only stores the number; the redraw waits until Enter is pressed or the field is left,
    // so the read-only rate does not follow each digit.
    auto rateField = [this](QLineEdit* edit, bool (SalesTaxEditor::*set)(std::string_view)) {
        connect(edit, &QLineEdit::textEdited, this, [this, set](const QString& text) {
            if (!m_filling) {
                (void)(m_editor.*set)(stdText(text));
            }
        });
        connect(edit, &QLineEdit::editingFinished, this, [this] { leaveCanadianRate(); });
    };
    rateField(m_gst, &SalesTaxEditor::setGst);
    rateField(m_hst, &SalesTaxEditor::setHst);
    rateField(m_pst, &SalesTaxEditor::setPst);
    // setChecked() in refresh() emits toggled just as a click does, so this test is what keeps a
    // redraw from being written back to the model.
    connect(m_byCounty, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_filling) {
            m_editor.setTaxByCounty(on);
        }
    });
    connect(m_canadian, &QCheckBox::toggled, this, [this](bool on) {
        if (m_filling) {
            return;
        }
        m_editor.setCanadian(on);
        // The redraw has to come before the focus change. It enables the province fields when the
        // model allows them, and Qt ignores setFocus() on a disabled widget, so with the order
        // turned round the cursor would not reach the province box.
        refresh();
        (m_editor.focus() == SalesTaxField::Province ? m_province : m_state)->setFocus();
    });
    // The signal carries the new and the old cell, and the handler takes just the first number,
    // the new row. It is -1 when the table has no current cell, which the model receives as it
    // stands.
    connect(m_counties, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (!m_filling) {
            m_editor.setCurrentCounty(row);
        }
    });
    connect(m_counties, &QTableWidget::cellActivated, this,
            [this](int row) { command([this, row] { m_editor.chooseCounty(row); }); });
    connect(addCounty, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.addCounty(); }); });
    connect(m_deleteCounty, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_editor.deleteCounty(); }); });
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_editor.save(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.cancel(); }); });
    m_state->setFocus();
}

// Runs when GST, HST or PST is finished with Enter or loses the focus. The model acts first, so
// that the redraw shows the state it is left in, including the rate that appears in two boxes.
void SalesTaxEditorView::leaveCanadianRate() {
    m_editor.leaveCanadianRate();
    refresh();
}

// Draws the whole editor from the model. The flag goes up before anything else because the two
// setChecked() calls emit toggled, and the handler of the Canadian box would otherwise call
// refresh() again from inside this one and move the focus.
void SalesTaxEditorView::refresh() {
    m_filling = true;
    showText(*m_state, m_editor.state());
    showNumber(m_rate, m_editor.rate(), 3);
    m_byCounty->setChecked(m_editor.taxByCounty());
    m_canadian->setChecked(m_editor.canadian());
    showText(*m_province, m_editor.province());
    showNumber(m_gst, m_editor.gst(), 2);
    showNumber(m_hst, m_editor.hst(), 2);
    showNumber(m_pst, m_editor.pst(), 2);
    m_canadianRate->setText(qtText(SalesTaxEditor::shown(m_editor.rate(), 2)));
    // Only the four input fields follow canadianEnabled(). The group box and its read-only rate
    // stay enabled, so the rate remains readable for a state that is not Canadian.
    for (QWidget* field : {static_cast<QWidget*>(m_province), static_cast<QWidget*>(m_gst),
                           static_cast<QWidget*>(m_hst), static_cast<QWidget*>(m_pst)}) {
        field->setEnabled(m_editor.canadianEnabled());
    }

    // Keeps the table silent until the function returns. Shrinking the row count can move the
    // current cell, and setCurrentCell() below moves it too; neither is a choice made by the user.
    const QSignalBlocker block(m_counties);
    const auto& counties = m_editor.counties();
    m_counties->setRowCount(static_cast<int>(counties.size()));
    for (std::size_t i = 0; i < counties.size(); ++i) {
        const int row = static_cast<int>(i);
        // Each redraw makes new items, and setItem() deletes the ones they replace, so nothing
        // piles up. The county name is left-aligned, the code and the rate are right-aligned.
        m_counties->setItem(row, 0, cell(countyCodeText(counties[i].countycode), true));
        m_counties->setItem(row, 1, cell(counties[i].county));
        m_counties->setItem(row, 2, cell(SalesTaxEditor::shown(counties[i].rate, 3), true));
    }
    // A negative index means that no county is current. The table's own current cell is then left
    // where it is, and Delete is greyed by the model's index rather than by what the table shows.
    if (m_editor.currentCounty() >= 0) {
        m_counties->setCurrentCell(m_editor.currentCounty(), 0);
    }
    m_deleteCounty->setEnabled(m_editor.currentCounty() >= 0);
    m_filling = false;
}

// --- the county screen --------------------------------------------------------------------

CountyEditorView::CountyEditorView(CountyEditor& model, QWidget* parent)
    : FormView(model, parent), m_editor(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Sales Tax Zipcode Range")));

    auto* group = new QGroupBox(QStringLiteral("Tax by County and Zipcode:"), this);
    group->setObjectName("grpCounty");
    auto* inside = new QVBoxLayout(group);
    auto* fields = new QGridLayout;
    // The state and the county code are read-only here and have no handlers: refresh() fills them
    // from the model. Rate and county name are the two values that can be typed on this form.
    m_state = new QLineEdit(group);
    m_state->setObjectName("txtState");
    m_state->setReadOnly(true);
    m_state->setMaximumWidth(50);
    fields->addWidget(label(QStringLiteral("State:"), "lblState", group), 0, 0);
    fields->addWidget(m_state, 0, 1);
    fields->addWidget(label(QStringLiteral("County Tax:"), "lblCountyTax", group), 1, 0, 1, 2);
    m_rate = numberField("txtRate", 3, group);
    QLabel* rateLabel = label(QStringLiteral("Rate:"), "lblRate", group);
    rateLabel->setBuddy(m_rate);
    fields->addWidget(rateLabel, 2, 0);
    fields->addWidget(m_rate, 2, 1);
    m_code = new QLineEdit(group);
    m_code->setObjectName("txtCountyCode");
    m_code->setReadOnly(true);
    m_code->setAlignment(Qt::AlignRight);
    m_code->setMaximumWidth(70);
    fields->addWidget(label(QStringLiteral("County code:"), "lblCountyCode", group), 3, 0);
    fields->addWidget(m_code, 3, 1);
    m_county = textField("txtCounty", 15, group);
    QLabel* countyLabel = label(QStringLiteral("County:"), "lblCounty", group);
    countyLabel->setBuddy(m_county);
    fields->addWidget(countyLabel, 4, 0);
    fields->addWidget(m_county, 4, 1);
    inside->addLayout(fields);
    m_zips = platform::gridWidget(group, "grdZipcodes",
                                  {QStringLiteral("Zip Code"), QStringLiteral("City")});
    m_zips->setMinimumSize(340, 180);
    inside->addWidget(m_zips);
    QPushButton* modify = platform::button(group, "cmdModifyList", QStringLiteral("Modify List"));
    platform::addButtonRow(*inside, {modify});
    layout->addWidget(group);

    QPushButton* save =
        platform::iconButton(this, "cmdSave", QStyle::SP_DialogSaveButton, QStringLiteral("Save"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {save, cancel});

    setTabOrder(m_rate, m_county);
    setTabOrder(m_county, m_zips);
    setTabOrder(m_zips, modify);
    setTabOrder(modify, save);
    setTabOrder(save, cancel);

    // Stores each key and redraws at once, as the state editor does. The result of the setter is
    // dropped, because the redraw shows whatever the model holds afterwards.
    connect(m_rate, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_filling) {
            (void)m_editor.setRate(stdText(text));
            refresh();
        }
    });
    connect(m_county, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_filling) {
            (void)m_editor.setCounty(stdText(text));
            refresh();
        }
    });
    // The ZIP grid has none of its signals connected in this form, so the list changes by way of
    // modifyList() and not through its cells.
    connect(modify, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.modifyList(); }); });
    connect(save, &QPushButton::clicked, this, [this] { command([this] { m_editor.save(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_editor.cancel(); }); });
    m_rate->setFocus();
}

// The grid needs no signal blocker because the constructor connects none of its signals. The row
// count must be set before the cells are filled, since setItem() ignores a row that the table does
// not have. With no ZIP codes the grid is simply left without rows.
void CountyEditorView::refresh() {
    m_filling = true;
    showText(*m_state, m_editor.state());
    showNumber(m_rate, m_editor.rate(), 3);
    showText(*m_code, m_editor.countycodeShown());
    showText(*m_county, m_editor.county());
    const auto& zips = m_editor.zipLines();
    m_zips->setRowCount(static_cast<int>(zips.size()));
    for (std::size_t i = 0; i < zips.size(); ++i) {
        m_zips->setItem(static_cast<int>(i), 0, cell(zips[i].zipcode));
        m_zips->setItem(static_cast<int>(i), 1, cell(zips[i].city));
    }
    m_filling = false;
}

// --- the ZIP-code picker ------------------------------------------------------------------

ZipcodeSelectionView::ZipcodeSelectionView(ZipcodeSelection& model, QWidget* parent)
    : FormView(model, parent), m_selection(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, QStringLiteral("Select Zipcodes")));

    auto* lists = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    QLabel* availableLabel = label(QStringLiteral("Zipcodes Available"), "lblAvailable", this);
    m_available = new QListWidget(this);
    m_available->setObjectName("lstAvailable");
    m_available->setFont(fixedFont());
    m_available->setMinimumSize(300, 280);
    availableLabel->setBuddy(m_available);
    left->addWidget(availableLabel);
    left->addWidget(m_available);
    lists->addLayout(left);

    auto* middle = new QVBoxLayout;
    m_add = platform::button(this, "cmdAdd", QStringLiteral(" Add ->"));
    m_match = textField("txtMatch", 15, this);
    platform::keepUpperCase(*m_match);
    m_moveMatching =
        platform::button(this, "cmdMoveMatching", QStringLiteral("Move All That Match ->"));
    m_moveAll = platform::button(this, "cmdMoveAll", QStringLiteral("Move all ->>"));
    m_remove = platform::button(this, "cmdRemove", QStringLiteral("<- Remove "));
    m_removeAll = platform::button(this, "cmdRemoveAll", QStringLiteral("<<- Remove all"));
    middle->addStretch();
    middle->addWidget(m_add);
    middle->addSpacing(12);
    middle->addWidget(m_match);
    middle->addWidget(m_moveMatching);
    middle->addSpacing(12);
    middle->addWidget(m_moveAll);
    middle->addSpacing(24);
    middle->addWidget(m_remove);
    middle->addWidget(m_removeAll);
    middle->addStretch();
    lists->addLayout(middle);

    auto* right = new QVBoxLayout;
    QLabel* selectedLabel = label(QStringLiteral("Zipcodes Selected"), "lblSelected", this);
    m_selected = new QListWidget(this);
    m_selected->setObjectName("lstSelected");
    m_selected->setFont(fixedFont());
    m_selected->setMinimumSize(300, 280);
    selectedLabel->setBuddy(m_selected);
    right->addWidget(selectedLabel);
    right->addWidget(m_selected);
    lists->addLayout(right);
    layout->addLayout(lists);

    QPushButton* exit =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {exit});

    setTabOrder(m_available, m_add);
    setTabOrder(m_add, m_match);
    setTabOrder(m_match, m_moveMatching);
    setTabOrder(m_moveMatching, m_moveAll);
    setTabOrder(m_moveAll, m_remove);
    setTabOrder(m_remove, m_removeAll);
    setTabOrder(m_removeAll, m_selected);
    setTabOrder(m_selected, exit);

    // The two row handlers keep referring to this picker after the constructor has ended. The
    // model must therefore live as long as the form and go on using the same picker object.
    core::TwoListPicker& picker = m_selection.picker();
    connect(m_available, &QListWidget::currentRowChanged, this, [this, &picker](int row) {
        if (!m_filling) {
            picker.setAvailableCurrent(row);
        }
    });
    connect(m_selected, &QListWidget::currentRowChanged, this, [this, &picker](int row) {
        if (!m_filling) {
            picker.setSelectedCurrent(row);
        }
    });
    // As in the state list, the row is looked up before the command runs, because a redraw deletes
    // the items of both lists.
    connect(m_available, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_available->row(item);
        command([this, row] { m_selection.chooseAvailable(row); });
    });
    connect(m_selected, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_selected->row(item);
        command([this, row] { m_selection.chooseSelected(row); });
    });
    // The match text is stored with each key, because moveMatching() takes no argument and has to
    // find the text in the model when its button is pressed.
    connect(m_match, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (!m_filling) {
            m_selection.setMatch(stdText(text));
        }
    });
    connect(m_add, &QPushButton::clicked, this, [this] { command([this] { m_selection.add(); }); });
    connect(m_moveMatching, &QPushButton::clicked, this,
            [this] { command([this] { m_selection.moveMatching(); }); });
    connect(m_moveAll, &QPushButton::clicked, this,
            [this] { command([this] { m_selection.moveAll(); }); });
    connect(m_remove, &QPushButton::clicked, this,
            [this] { command([this] { m_selection.remove(); }); });
    connect(m_removeAll, &QPushButton::clicked, this,
            [this] { command([this] { m_selection.removeAll(); }); });
    connect(exit, &QPushButton::clicked, this,
            [this] { command([this] { m_selection.exitButton(); }); });
    m_available->setFocus();
}

void ZipcodeSelectionView::refresh() {
    m_filling = true;
    const core::TwoListPicker& picker = m_selection.picker();
    // Fills one list and silences just that list while it works. Without the blocker, clear()
    // would report a lost row. The current row is set last, as a row can only be highlighted once
    // its line exists.
    auto fill = [](QListWidget* list, const std::vector<core::PickerLine>& lines, int current) {
        const QSignalBlocker block(list);
        list->clear();
        for (const core::PickerLine& line : lines) {
            list->addItem(qtText(line.text));
        }
        list->setCurrentRow(current);
    };
    fill(m_available, picker.availableLines(), picker.availableCurrent());
    fill(m_selected, picker.selectedLines(), picker.selectedCurrent());
    showText(*m_match, m_selection.match());
    // The form decides nothing about the moves itself: each of the five buttons has its own test
    // in the picker. They are read after every redraw, since one move can empty a list or take
    // away its current line.
    m_add->setEnabled(picker.moveOneEnabled());
    m_moveMatching->setEnabled(picker.moveMatchingEnabled());
    m_moveAll->setEnabled(picker.moveAllEnabled());
    m_remove->setEnabled(picker.removeOneEnabled());
    m_removeAll->setEnabled(picker.removeAllEnabled());
    m_filling = false;
}

}  // namespace quorvane::config
