/*
 * Builds four lookup windows: customer not found, possible duplicates, the cities of a zip code,
 * and the choice of a county. Each shows a list whose rows and highlighted row belong to a model.
 * Moving the highlight calls the model's highlight(), while keys, double clicks and buttons run
 * its actions through command(). refresh() copies the model back to the screen with the list's
 * signals blocked, so that filling a list does not move the model's highlight. List rows keep the
 * model's order, because a row's position is all that the views pass back.
 */
#include "customers/ui/lookup_views.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "config/sales_tax.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"
#include "platform/ui/qt/window_conventions.h"

namespace quorvane::customers {

using platform::qtText;
using platform::stdText;

namespace {

// Sets up a tree widget as a flat table: no branch marks and one header label per column. The
// parent owns the list, so callers keep a plain pointer.
QTreeWidget* columnList(QWidget* parent, const char* name, const QStringList& headings) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    // Lets Qt take one row's height for the whole list, which holds as long as the rows are single
    // lines in the same font.
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    list->setHeaderLabels(headings);
    list->header()->setStretchLastSection(true);
    return list;
}

/// Fills a list of rows of column texts, keeping the highlighted row; signals are blocked.
void fillColumns(QTreeWidget& list, const std::vector<QStringList>& rows, int current) {
    // Without the block, clear() and setCurrentItem() could emit currentItemChanged, and the
    // views' handlers would overwrite the model's highlight in the middle of a refresh. The item
    // model behind the list is a separate object and still signals, so the display follows the
    // changes.
    const QSignalBlocker block(&list);
    // The row counts are compared first, which also keeps the indexing below in range: with 3 rows
    // shown and 4 wanted, same starts false and no cell is read. After that the first differing
    // cell ends both loops.
    bool same = list.topLevelItemCount() == static_cast<int>(rows.size());
    for (int i = 0; same && i < list.topLevelItemCount(); ++i) {
        for (int c = 0; same && c < rows[static_cast<size_t>(i)].size(); ++c) {
            same = list.topLevelItem(i)->text(c) == rows[static_cast<size_t>(i)][c];
        }
    }
    // An unchanged list keeps its items, so a refresh that only moves the highlight leaves the
    // scroll position and the column widths alone.
    if (!same) {
        list.clear();
        for (const QStringList& row : rows) {
            // The list owns its items and clear() deletes them, so a pointer to an item must not
            // be kept across a rebuild.
            list.addTopLevelItem(new QTreeWidgetItem(row));
        }
        // Widths are measured once the new rows are in, since they depend on the contents.
        for (int c = 0; c < list.columnCount(); ++c) {
            list.resizeColumnToContents(c);
        }
    }
    // An index outside the rows, such as -1, or any index into an empty list, sets no highlight;
    // an unchanged list then keeps the one it had.
    if (current >= 0 && current < list.topLevelItemCount()) {
        list.setCurrentItem(list.topLevelItem(current));
    }
}

QLineEdit* readOnlyBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    // Read-only rather than disabled, so the text can still be selected and copied.
    box->setReadOnly(true);
    return box;
}

}  // namespace

// --- customer not found ----------------------------------------------------------------------

CustNotFoundView::CustNotFoundView(CustNotFound& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kCustNotFoundCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kCustNotFoundHeading)));
    auto* boxes = new QFormLayout;
    m_lastname = readOnlyBox(this, "txtClastname");
    m_company = readOnlyBox(this, "txtCcompany");
    m_zipcode = readOnlyBox(this, "txtCzipcode");
    m_phone = readOnlyBox(this, "txtCphone");
    m_city = readOnlyBox(this, "txtGc_city");
    m_state = readOnlyBox(this, "txtGc_state");
    m_province = readOnlyBox(this, "txtGc_province");
    boxes->addRow(QStringLiteral("Last Name"), m_lastname);
    boxes->addRow(QStringLiteral("Company"), m_company);
    boxes->addRow(QStringLiteral("Zipcode"), m_zipcode);
    boxes->addRow(QStringLiteral("Phone"), m_phone);
    boxes->addRow(QStringLiteral("City"), m_city);
    boxes->addRow(QStringLiteral("State"), m_state);
    boxes->addRow(QStringLiteral("Province"), m_province);
    layout->addLayout(boxes);
    m_list =
        columnList(this, "lstCur_zips",
                   {QStringLiteral("City"), QStringLiteral("State"), QStringLiteral("Zipcode")});
    m_list->setToolTip(qtText(kCustNotFoundHint));
    layout->addWidget(m_list, 1);
    auto* hint = new QLabel(qtText(kCustNotFoundHint), this);
    hint->setObjectName("lblHint");
    layout->addWidget(hint);
    QPushButton* add = platform::button(this, "cmdAddCustomer", QStringLiteral("Add Customer"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {add, cancel});
    platform::chainTabOrder({m_list, add, cancel});

    // The signal passes the new item first and the lambda drops the previous one. If no row is
    // current, item is null and highlight() receives -1.
    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_model.highlight(m_list->indexOfTopLevelItem(item));
    });
    // A double click chooses and adds; Enter (itemActivated without a double click) chooses.
    connect(m_list, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) {
        // The row number is worked out before doubleClick() starts, so the item pointer is no
        // longer needed if the action leads to a rebuilt list.
        command([this, item] { m_model.doubleClick(m_list->indexOfTopLevelItem(item)); });
    });
    // The filter sees key presses before the list does. That is how Enter can lead to choose() and
    // a double click to doubleClick(), where itemActivated could come from either.
    m_list->installEventFilter(this);
    connect(add, &QPushButton::clicked, this,
            [this] { command([this] { m_model.addCustomer(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
}

bool CustNotFoundView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Key_Return is the main key and Key_Enter the one on the keypad; both must be tested to
        // act alike.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // choose() is given no row: it relies on the highlight that currentItemChanged has
            // already passed to the model.
            command([this] { m_model.choose(); });
            // Returning true ends the key press here, so the list does not also activate the row.
            // Other keys fall through to the base class, and the arrow keys still move the
            // highlight.
            return true;
        }
    }
    return FormView::eventFilter(watched, event);
}

// Dismissing the window takes the same path as the Cancel button, so the model hears of it.
// FormView::reject() is not called here.
void CustNotFoundView::reject() {
    command([this] { m_model.cancel(); });
}

void CustNotFoundView::refresh() {
    m_lastname->setText(qtText(m_model.lastname()));
    m_company->setText(qtText(m_model.company()));
    m_zipcode->setText(qtText(m_model.zipcode()));
    m_phone->setText(qtText(m_model.phone()));
    m_city->setText(qtText(m_model.city()));
    m_state->setText(qtText(m_model.state()));
    m_province->setText(qtText(m_model.province()));
    // Rows are built in the order of lines(), so position n in the list is line n in the model;
    // highlight() and doubleClick() depend on that match.
    std::vector<QStringList> rows;
    for (const NotFoundZipLine& line : m_model.lines()) {
        rows.push_back({qtText(line.city), qtText(line.state), qtText(line.zipcode)});
    }
    fillColumns(*m_list, rows, m_model.current());
}

// --- duplicates found ------------------------------------------------------------------------

DupDispView::DupDispView(DupDisp& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kDupdispCaption));
    platform::useTitleStripWithoutCloseBox(*this, true, true);
    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(qtText(kDupdispHeading), this);
    heading->setObjectName("lblHeading");
    // The heading and the list lines are plain texts without real columns. The same fixed-width
    // font in both makes characters at equal positions stand under each other.
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(heading);
    m_list = new QListWidget(this);
    m_list->setObjectName("lstDupcusts");
    m_list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Half the width of 80 characters plus 24 pixels: at 8 pixels a character that is 640 / 2 + 24
    // = 344. It must follow setFont(), because the metrics are those of the list's current font.
    m_list->setMinimumWidth(m_list->fontMetrics().horizontalAdvance(QString(80, 'W')) / 2 + 24);
    layout->addWidget(m_list, 1);
    QPushButton* select =
        platform::button(this, "cmdSelect", QStringLiteral("Select This Customer"));
    QPushButton* proceed =
        platform::button(this, "cmdContinue", QStringLiteral("Continue Adding Customer"));
    QPushButton* cancel = platform::button(this, "cmdCancel", QStringLiteral("Cancel New Entry"));
    platform::addButtonRow(*layout, {select, proceed, cancel});
    platform::chainTabOrder({m_list, select, proceed, cancel});

    connect(m_list, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.highlight(row); });
    // Enter on a line and a double click take that line.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        command([this, item] {
            // selectCustomer() takes no argument, so the activated line is made the model's
            // highlight first.
            m_model.highlight(m_list->row(item));
            m_model.selectCustomer();
        });
    });
    connect(select, &QPushButton::clicked, this,
            [this] { command([this] { m_model.selectCustomer(); }); });
    connect(proceed, &QPushButton::clicked, this,
            [this] { command([this] { m_model.continueAdding(); }); });
    connect(cancel, &QPushButton::clicked, this,
            [this] { command([this] { m_model.cancelNewEntry(); }); });
    refresh();
}

void DupDispView::reject() {
    // No close box: the screen must be answered by one of its buttons.
}

void DupDispView::refresh() {
    // Both clear() and setCurrentRow() can emit currentRowChanged, which would feed a passing row
    // number back into highlight().
    const QSignalBlocker block(m_list);
    if (m_list->count() != static_cast<int>(m_model.lines().size())) {
        m_list->clear();
        for (const DupLine& line : m_model.lines()) {
            m_list->addItem(qtText(line.text));
        }
    }
    // Set at each refresh and after any refill, because clear() drops the current row.
    m_list->setCurrentRow(m_model.current());
}

// --- the city choice -------------------------------------------------------------------------

CitySelectView::CitySelectView(CitySelect& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("List of Cities for Selected Zip Code"));
    platform::useTitleStripWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    m_list = columnList(this, "lstCities", {QStringLiteral("City"), QStringLiteral("State")});
    layout->addWidget(m_list, 1);
    QPushButton* select = platform::button(this, "cmdSelect", QStringLiteral("Select"),
                                           QStringLiteral("Select highlighted city."));
    QPushButton* exit =
        platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton, QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {select, exit});

    auto* addRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Name of New City"), this);
    m_newCity = new QLineEdit(this);
    m_newCity->setObjectName("txtNewCity");
    // The limit is asked of the model, so the box follows whatever width the model gives for a new
    // city's name.
    platform::limitCharacters(*m_newCity, m_model.newCityWidth());
    platform::keepUpperCase(*m_newCity);
    label->setBuddy(m_newCity);
    QPushButton* add = platform::button(this, "cmdAdd", QStringLiteral("Add"),
                                        QStringLiteral("Add city to ZIPCODES table."));
    addRow->addWidget(label);
    addRow->addWidget(m_newCity, 1);
    addRow->addWidget(add);
    layout->addLayout(addRow);
    platform::chainTabOrder({m_list, select, exit, m_newCity, add});

    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_model.highlight(m_list->indexOfTopLevelItem(item));
    });
    // Enter and a double click mean the same here, so one signal serves both and no event filter
    // is needed. The highlight is set first because select() takes no row.
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        command([this, item] {
            m_model.highlight(m_list->indexOfTopLevelItem(item));
            m_model.select();
        });
    });
    connect(m_newCity, &QLineEdit::textEdited, this, [this](const QString& text) {
        // When the model turns the text down, refresh() puts the model's own text back into the
        // box. setText() does not emit textEdited, so this cannot call itself again.
        if (!m_model.setNewCity(stdText(text))) {
            refresh();
        }
    });
    connect(select, &QPushButton::clicked, this, [this] { command([this] { m_model.select(); }); });
    connect(exit, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exitButton(); }); });
    connect(add, &QPushButton::clicked, this, [this] {
        // The box's text is handed over once more before add(), since text set from code reaches
        // the box without textEdited. Both return values are dropped on purpose, and add() is
        // called whatever setNewCity() returns.
        command([this] {
            (void)m_model.setNewCity(stdText(m_newCity->text()));
            (void)m_model.add();
        });
    });
    refresh();
}

void CitySelectView::reject() {
    // No close box: the exit button leaves.
}

void CitySelectView::refresh() {
    std::vector<QStringList> rows;
    for (const CityLine& line : m_model.lines()) {
        rows.push_back({qtText(line.city), qtText(line.state)});
    }
    fillColumns(*m_list, rows, m_model.current());
    // Rewriting equal text would still move the cursor to the end, which would disturb someone
    // typing in the middle of the name. The box is therefore written only when it differs from the
    // model.
    if (stdText(m_newCity->text()) != m_model.newCity()) {
        m_newCity->setText(qtText(m_model.newCity()));
    }
}

// --- the county choice -----------------------------------------------------------------------

SelectCountyView::SelectCountyView(SelectCounty& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    auto* label = new QLabel(QStringLiteral("Select County"), this);
    label->setObjectName("lblSelectCounty");
    layout->addWidget(label);
    m_list = columnList(this, "lstCounties",
                        {QStringLiteral("County"), QStringLiteral("Code"), QStringLiteral("Rate")});
    layout->addWidget(m_list, 1);
    QPushButton* ok =
        platform::iconButton(this, "cmdOk", QStyle::SP_DialogOkButton, QStringLiteral("OK"));
    QPushButton* cancel = platform::iconButton(this, "cmdCancel", QStyle::SP_DialogCancelButton,
                                               QStringLiteral("Cancel"));
    platform::addButtonRow(*layout, {ok, cancel});
    platform::chainTabOrder({m_list, ok, cancel});

    connect(m_list, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        m_model.highlight(m_list->indexOfTopLevelItem(item));
    });
    connect(m_list, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        // Highlight and choice run inside one command(), in this order, because ok() takes no row
        // and works from the model's state.
        command([this, item] {
            m_model.highlight(m_list->indexOfTopLevelItem(item));
            m_model.ok();
        });
    });
    connect(ok, &QPushButton::clicked, this, [this] { command([this] { m_model.ok(); }); });
    connect(cancel, &QPushButton::clicked, this, [this] { command([this] { m_model.cancel(); }); });
    refresh();
}

void SelectCountyView::refresh() {
    std::vector<QStringList> rows;
    for (const CountyChoiceLine& line : m_model.lines()) {
        // Code and rate become text here, since fillColumns() compares and shows texts only. A
        // change in a value that leaves its text the same does not rebuild the list.
        rows.push_back({qtText(line.county), qtText(config::countyCodeText(line.countycode)),
                        qtText(line.cntytxrate.toString(3))});
    }
    fillColumns(*m_list, rows, m_model.current());
}

// Ties each model type to the view that displays it; a further lookup window needs its own line
// here.
void registerLookupViews(platform::QtScreens& screens) {
    screens.addView<CustNotFound, CustNotFoundView>();
    screens.addView<DupDisp, DupDispView>();
    screens.addView<CitySelect, CitySelectView>();
    screens.addView<SelectCounty, SelectCountyView>();
}

}  // namespace quorvane::customers
