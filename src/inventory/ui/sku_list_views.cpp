/*
 * Two screens over two models: SkusFiltView sets the filters and SkuListView shows the SKUs with
 * their catalog items and set components. Both constructors build the widgets, connect them and
 * end with refresh(), which copies the model's state into the widgets. User actions go back to the
 * model, some directly and some through command(). Since check boxes and lists also signal when
 * code changes them, refresh() raises m_refreshing and their handlers do nothing while it is set.
 * List rows are passed to the models as plain indexes, so a list must keep the model's order.
 */
#include "inventory/ui/sku_list_views.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <string>
#include <vector>

#include "core/ui/menu_bars.h"
#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;
using platform::showText;
using platform::stdText;

namespace {

QCheckBox* checkBox(QWidget* parent, const char* name, const char* caption) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    return box;
}

// Both find fields share this, so they take the same 18 characters at most and the same upper-case
// handling.
QLineEdit* findField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    platform::limitCharacters(*field, 18);
    platform::keepUpperCase(*field);
    return field;
}

QLineEdit* dateField(QWidget* parent, const char* name) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(QString::fromLatin1(name));
    // Each 9 in the mask demands a digit and the slashes are fixed, so a finished entry has the
    // month, day and year form that parseMdy() is given. The mask checks digits only: 13/45/2024
    // fits it, and it is left to the parsing to judge the date.
    field->setInputMask(QStringLiteral("99/99/9999"));
    // Measured with one digit more than the mask holds, plus 12 pixels, to leave room for the
    // frame and the cursor.
    field->setFixedWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("99/99/99999")) +
                         12);
    return field;
}

/// An option group of three buttons, numbered 1 to 3 as its choices are.
QGroupBox* optionGroup(QWidget* parent, const char* name, const char* caption,
                       const char* const (&choices)[3], QButtonGroup*& group) {
    auto* box = new QGroupBox(QString::fromLatin1(caption), parent);
    box->setObjectName(QString::fromLatin1(name));
    auto* layout = new QVBoxLayout(box);
    // The group is handed back through the reference, and the box owns it as its parent.
    // QButtonGroup is exclusive by default, so checking one button clears the others.
    group = new QButtonGroup(box);
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(QString::fromLatin1(choices[i]), box);
        option->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(name)).arg(i + 1));
        // The id is the value later cast to SkuFlagFilter, and refresh() finds the button by the
        // same number. The object name follows it too: the second button of "optSets" is
        // "optSets2" with id 2.
        group->addButton(option, i + 1);
        layout->addWidget(option);
    }
    return box;
}

// An empty date becomes an empty string here, without going through Value's display form.
std::string dateText(platform::Date date) {
    return date.isEmpty() ? std::string() : platform::Value(date).display();
}

}  // namespace

// --- the filter screen ----------------------------------------------------------------------

SkusFiltView::SkusFiltView(SkusFilt& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kSkusFiltTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kSkusFiltTitle)));

    auto* columns = new QHBoxLayout;
    auto* filters = new QGroupBox(QStringLiteral("SKU Filters:"), this);
    filters->setObjectName("fraFilters");
    auto* grid = new QGridLayout(filters);
    m_skuFilter = findField(filters, "txtSkuFilter");
    m_catSkuFilter = findField(filters, "txtCatSkuFilter");
    auto* skuLabel = new QLabel(QStringLiteral("Find Master SKU:"), filters);
    skuLabel->setBuddy(m_skuFilter);
    auto* catLabel = new QLabel(QStringLiteral("Find Catalog Item:"), filters);
    catLabel->setBuddy(m_catSkuFilter);
    grid->addWidget(skuLabel, 0, 0);
    grid->addWidget(m_skuFilter, 0, 1);
    grid->addWidget(catLabel, 1, 0);
    grid->addWidget(m_catSkuFilter, 1, 1);
    m_noInventory = checkBox(filters, "chkNoInventory", "Only show SKUs without inventory?");
    m_showInactive = checkBox(filters, "chkShowInactive", "Include inactive SKUs?");
    grid->addWidget(m_noInventory, 2, 0, 1, 2);
    grid->addWidget(m_showInactive, 3, 0, 1, 2);
    auto* dateLabel = new QLabel(QStringLiteral("Filter by date added:"), filters);
    grid->addWidget(dateLabel, 4, 0, 1, 2);
    m_useDateRange = checkBox(filters, "chkUseDateRange", "Use Date Range?");
    grid->addWidget(m_useDateRange, 5, 0, 1, 2);
    m_dateRange = new QComboBox(filters);
    m_dateRange->setObjectName("cboDateRange");
    // The position in this box is later used as an index into core::kReportRanges, so the names
    // have to stand in the same order as that array.
    for (const std::string& name : SkusFilt::dateRangeNames()) {
        m_dateRange->addItem(qtText(name));
    }
    auto* rangeLabel = new QLabel(QStringLiteral("Date Range Selection:"), filters);
    rangeLabel->setBuddy(m_dateRange);
    grid->addWidget(rangeLabel, 6, 0);
    grid->addWidget(m_dateRange, 6, 1);
    m_begDate = dateField(filters, "txtBegDate");
    m_endDate = dateField(filters, "txtEndDate");
    auto* dates = new QHBoxLayout;
    dates->addWidget(m_begDate);
    dates->addWidget(m_endDate);
    grid->addLayout(dates, 7, 1);
    auto* options = new QHBoxLayout;
    // The place in each array fixes the button's id: "All" is 1, the "No" or "Non" choice 2 and
    // the "Only" choice 3. Changing the order of the captions would change what a click sends to
    // the model.
    const char* const sets[3] = {"All", "No SET SKUs", "Only SET SKUs"};
    const char* const nla[3] = {"All", "No NLA's", "Only NLA's"};
    const char* const stock[3] = {"All", "Non marked 'Out of Stock'", "Only marked 'Out of Stock'"};
    // The slot in m_groups carries meaning: 0 is sets, 1 is no longer available, 2 is out of
    // stock. The click handler and refresh() both count on it.
    options->addWidget(optionGroup(filters, "optSets", "Set's (Kits)", sets, m_groups[0]));
    options->addWidget(optionGroup(filters, "optNla", "No Longer Avail.", nla, m_groups[1]));
    options->addWidget(
        optionGroup(filters, "optOutOfStock", "Stock override flag", stock, m_groups[2]));
    grid->addLayout(options, 8, 0, 1, 2);
    m_updateLocal =
        checkBox(filters, "chkUpdateLocalCursor", "Update local SKUMAST table from Server?");
    grid->addWidget(m_updateLocal, 9, 0, 1, 2);
    columns->addWidget(filters);

    auto* department = new QGroupBox(QStringLiteral("Department"), this);
    department->setObjectName("fraDepartment");
    auto* deptLayout = new QVBoxLayout(department);
    m_viewAll = checkBox(department, "chkViewAll", "View SKUs from ALL Departments?");
    m_departments = platform::fixedList(department, "lstDepts", 30);
    m_addDept = platform::button(department, "cmdAddDept", QStringLiteral("Add"));
    m_editDept = platform::button(department, "cmdEditDept", QStringLiteral("Edit"));
    m_deleteDept = platform::button(department, "cmdDeleteDept", QStringLiteral("Delete"));
    deptLayout->addWidget(m_viewAll);
    deptLayout->addWidget(m_departments);
    platform::addButtonRow(*deptLayout, {m_addDept, m_editDept, m_deleteDept});
    columns->addWidget(department);
    layout->addLayout(columns);

    QPushButton* go = platform::button(this, "cmdAddEditSkus", QStringLiteral("Add/Edit SKUs"));
    QPushButton* import =
        platform::button(this, "cmdSkuImport", QStringLiteral("SKU/Inventory Import"));
    QPushButton* reserved =
        platform::button(this, "cmdUpdateReserved", QStringLiteral("Update Reserved Count"));
    QPushButton* sold =
        platform::button(this, "cmdUpdateItemsSold", QStringLiteral("Update Items Sold Per Month"));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {go, import, reserved, sold, exit});

    // Editing in a find field is kept as typed; leaving it with text builds the list.
    connect(m_skuFilter, &QLineEdit::textEdited, this,
            [this](const QString& text) { (void)m_model.setSkuFilter(stdText(text)); });
    connect(m_catSkuFilter, &QLineEdit::textEdited, this,
            [this](const QString& text) { (void)m_model.setCatSkuFilter(stdText(text)); });
    // editingFinished comes on Enter as well as on leaving the field, and also when the field is
    // empty, so leaveSkuFilter() is called in those cases too. By then textEdited has already
    // given the model the typed text.
    connect(m_skuFilter, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.leaveSkuFilter(); }); });
    connect(m_catSkuFilter, &QLineEdit::editingFinished, this,
            [this] { command([this] { m_model.leaveCatSkuFilter(); }); });
    // toggled fires for setChecked() as well as for a click. Without the m_refreshing test,
    // loading the state in refresh() would be sent back to the model as if the user had changed
    // it.
    connect(m_noInventory, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_model.setNoInventoryOnly(on);
        }
    });
    connect(m_showInactive, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_model.setShowInactive(on);
        }
    });
    connect(m_viewAll, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            command([this, on] { m_model.setViewAll(on); });
        }
    });
    // A list without a current row reports -1, which as a size_t would turn into a huge index. The
    // row test drops it, and m_refreshing drops the changes caused by refilling the list.
    connect(m_departments, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0) {
            m_model.chooseDepartment(static_cast<size_t>(row));
        }
    });
    connect(m_addDept, &QPushButton::clicked, this,
            [this] { command([this] { m_model.addDepartment(); }); });
    connect(m_editDept, &QPushButton::clicked, this,
            [this] { command([this] { m_model.editDepartment(); }); });
    connect(m_deleteDept, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.deleteDepartment(); }); });
    connect(m_useDateRange, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            command([this, on] { m_model.setUseDateRange(on); });
        }
    });
    // activated is raised by the user's choice alone, so m_refreshing is not needed here. The
    // upper limit keeps the index inside kReportRanges should the box ever hold more names than
    // the array has ranges.
    connect(m_dateRange, &QComboBox::activated, this, [this](int index) {
        if (index >= 0 && index < static_cast<int>(core::kReportRanges.size())) {
            command([this, index] {
                m_model.chooseDateRange(core::kReportRanges[static_cast<size_t>(index)]);
            });
        }
    });
    // Connects either date field; begin tells which end of the range it sets. The inner handler
    // captures field and begin by value, so it stays valid after this local lambda is gone.
    auto dateEdited = [this](QLineEdit* field, bool begin) {
        connect(field, &QLineEdit::editingFinished, this, [this, field, begin] {
            const std::optional<platform::Date> date =
                platform::Date::parseMdy(stdText(field->text()));
            // Text that is no date never reaches the model; refresh() shows the date the model
            // still holds. This test must stay ahead of the command, which dereferences the
            // optional.
            if (!date) {
                refresh();
                return;
            }
            command([this, date, begin] {
                if (begin) {
                    m_model.setBegDate(*date);
                } else {
                    m_model.setEndDate(*date);
                }
            });
        });
    };
    dateEdited(m_begDate, true);
    dateEdited(m_endDate, false);
    // idClicked is raised by clicks and not by setChecked(), so refresh() can check a button
    // without a guard. As an example, the second button under "No Longer Avail." arrives as g 1
    // and id 2 and ends in setNlaFilter() with the value 2.
    for (int g = 0; g < 3; ++g) {
        connect(m_groups[g], &QButtonGroup::idClicked, this, [this, g](int id) {
            const auto choice = static_cast<SkuFlagFilter>(id);
            if (g == 0) {
                m_model.setOnlySets(choice);
            } else if (g == 1) {
                m_model.setNlaFilter(choice);
            } else {
                m_model.setOutOfStockFilter(choice);
            }
        });
    }
    connect(m_updateLocal, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_refreshing) {
            m_model.setUpdateLocalCursor(on);
        }
    });
    connect(go, &QPushButton::clicked, this,
            [this] { command([this] { m_model.addEditSkus(); }); });
    connect(import, &QPushButton::clicked, this,
            [this] { command([this] { m_model.skuInventoryImport(); }); });
    connect(reserved, &QPushButton::clicked, this,
            [this] { command([this] { m_model.updateReservedCount(); }); });
    connect(sold, &QPushButton::clicked, this,
            [this] { command([this] { m_model.updateItemsSold(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_model.exit(); }); });
    // Runs after the connections are made, so even this first fill depends on m_refreshing to keep
    // the toggled and row handlers quiet.
    refresh();
}

void SkusFiltView::refresh() {
    // Raised before the first widget is touched and lowered at the very end. A return added in
    // between would leave it set, and the check boxes and the department list would then stop
    // reaching the model.
    m_refreshing = true;
    const SkuListState& state = m_model.state();
    showText(*m_skuFilter, state.skufilter);
    showText(*m_catSkuFilter, state.catskufilter);
    m_noInventory->setChecked(state.noinventoryonly);
    m_showInactive->setChecked(state.showinactive);
    m_viewAll->setChecked(state.viewall);
    platform::fillList(*m_departments, m_model.departmentNames(),
                       static_cast<int>(m_model.departmentRow()));
    // The list and its three buttons are switched together, so a department cannot be edited from
    // a list that is greyed out.
    const bool departments = m_model.departmentsEnabled();
    for (QWidget* widget :
         {static_cast<QWidget*>(m_departments), static_cast<QWidget*>(m_addDept),
          static_cast<QWidget*>(m_editDept), static_cast<QWidget*>(m_deleteDept)}) {
        widget->setEnabled(departments);
    }
    m_useDateRange->setChecked(state.usedaterange);
    const bool dates = m_model.dateRangeEnabled();
    m_dateRange->setEnabled(dates);
    m_begDate->setEnabled(dates);
    m_endDate->setEnabled(dates);
    {
        const QSignalBlocker block(m_dateRange);
        // findText() gives -1 when the state's range name is not in the box, and the box then
        // shows no choice.
        m_dateRange->setCurrentIndex(m_dateRange->findText(qtText(state.daterange)));
    }
    // setText() raises neither textEdited nor editingFinished, so the dates do not loop back to
    // the model. An empty date leaves just the mask with its slashes.
    m_begDate->setText(qtText(dateText(state.begdate)));
    m_endDate->setText(qtText(dateText(state.enddate)));
    // Same order as m_groups: sets, no longer available, out of stock.
    const SkuFlagFilter choices[3] = {state.onlysets, state.nlafilter, state.outofstockfilter};
    for (int g = 0; g < 3; ++g) {
        // button() returns null for a number that no button has. The group then keeps the button
        // it had, instead of the screen failing on a value outside 1 to 3.
        if (QAbstractButton* option = m_groups[g]->button(static_cast<int>(choices[g]))) {
            option->setChecked(true);
        }
    }
    m_updateLocal->setVisible(m_model.updateLocalCursorVisible());
    m_updateLocal->setChecked(state.updatelocalcursor);
    m_refreshing = false;
}

// --- the list screen ------------------------------------------------------------------------

SkuListView::SkuListView(SkuList& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kSkusTitle));
    auto* layout = new QVBoxLayout(this);
    // The menu gets two callbacks: leaving takes the same path as the Close button, through
    // command() to the model's exit(), while help passes the module name on directly.
    core::putUpGenmenu(
        *this, *layout, [this] { command([this] { m_model.exit(); }); },
        [this](const char* module) { m_model.help(module); });
    auto* heading = new QLabel(qtText(SkuList::heading()), this);
    heading->setObjectName("lblListHeading");
    // In a fixed-pitch font every character is equally wide, so the spacing inside the heading
    // text holds its columns in place.
    heading->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(heading);
    m_skus = platform::fixedList(this, "lstSkus", 110);
    layout->addWidget(m_skus);

    // The ampersands make A and D the keyboard shortcuts of these two buttons.
    QPushButton* add = platform::button(this, "cmdAddSku", QStringLiteral("&Add SKU"));
    QPushButton* remove = platform::button(this, "cmdDeleteSku", QStringLiteral("&Delete SKU"));
    QPushButton* report =
        platform::button(this, "cmdPrintReport", QStringLiteral("Print SKU Report"));
    QPushButton* impact =
        platform::button(this, "cmdImpactReport", QStringLiteral("Inventory Impact Report"));
    QPushButton* closeButton =
        platform::iconButton(this, QStringLiteral("cmdClose"), QStyle::SP_DialogCloseButton,
                             QStringLiteral("Close screen"));
    platform::addButtonRow(*layout, {add, remove, report, impact, closeButton});

    auto* areas = new QHBoxLayout;
    // Kept as a member because refresh() shows or hides the whole area. The component area is a
    // local variable, since only its two buttons change later.
    m_catalogArea = new QGroupBox(QStringLiteral("Catalog SKU's"), this);
    m_catalogArea->setObjectName("fraCatalog");
    auto* catalogLayout = new QVBoxLayout(m_catalogArea);
    m_catalog = platform::fixedList(m_catalogArea, "lstCatalog", 42);
    QPushButton* addCatalog =
        platform::button(m_catalogArea, "cmdAddCatalog", QStringLiteral("Add"));
    QPushButton* delCatalog =
        platform::button(m_catalogArea, "cmdDelCatalog", QStringLiteral("Del"));
    catalogLayout->addWidget(m_catalog);
    platform::addButtonRow(*catalogLayout, {addCatalog, delCatalog});
    auto* componentArea = new QGroupBox(QStringLiteral("Set (Kit) Components"), this);
    componentArea->setObjectName("fraComponents");
    auto* componentLayout = new QVBoxLayout(componentArea);
    m_components = platform::fixedList(componentArea, "lstComponents", 56);
    m_addComponent = platform::button(componentArea, "cmdAddComponent", QStringLiteral("Add"));
    m_delComponent = platform::button(componentArea, "cmdDelComponent", QStringLiteral("Del"));
    componentLayout->addWidget(m_components);
    platform::addButtonRow(*componentLayout, {m_addComponent, m_delComponent});
    areas->addWidget(m_catalogArea);
    areas->addWidget(componentArea);
    layout->addLayout(areas);

    // Moving through the list selects the SKU in the model, by mouse or by arrow keys. The guard
    // matters here: refilling the list can change its current row, and without it a refresh could
    // set off a new selection while still under way.
    connect(m_skus, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0) {
            command([this, row] { m_model.select(static_cast<size_t>(row)); });
        }
    });
    // Activation is a double click or Enter, depending on the platform, and opens the SKU for
    // editing. The signal carries an item and not a row, so the row is read from the list, and -1
    // is ignored.
    connect(m_skus, &QListWidget::itemActivated, this, [this] {
        const int row = m_skus->currentRow();
        if (row >= 0) {
            command([this, row] { m_model.editSku(static_cast<size_t>(row)); });
        }
    });
    // Only notes the row in the model, without command(), unlike the selection in the SKU list
    // above.
    connect(m_catalog, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0) {
            m_model.selectCatalog(static_cast<size_t>(row));
        }
    });
    connect(m_catalog, &QListWidget::itemActivated, this, [this] {
        const int row = m_catalog->currentRow();
        if (row >= 0) {
            command([this, row] { m_model.editCatalogItem(static_cast<size_t>(row)); });
        }
    });
    connect(m_components, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_refreshing && row >= 0) {
            m_model.selectComponent(static_cast<size_t>(row));
        }
    });
    connect(m_components, &QListWidget::itemActivated, this, [this] {
        const int row = m_components->currentRow();
        if (row >= 0) {
            command([this, row] { m_model.editComponent(static_cast<size_t>(row)); });
        }
    });
    connect(add, &QPushButton::clicked, this, [this] { command([this] { m_model.addSku(); }); });
    connect(remove, &QPushButton::clicked, this,
            [this] { command([this] { (void)m_model.deleteSku(); }); });
    connect(report, &QPushButton::clicked, this,
            [this] { command([this] { m_model.printSkuReport(); }); });
    connect(impact, &QPushButton::clicked, this,
            [this] { command([this] { m_model.inventoryImpactReport(); }); });
    connect(closeButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exit(); }); });
    connect(addCatalog, &QPushButton::clicked, this,
            [this] { command([this] { m_model.addCatalogItem(); }); });
    connect(delCatalog, &QPushButton::clicked, this,
            [this] { command([this] { m_model.deleteCatalogItem(); }); });
    connect(m_addComponent, &QPushButton::clicked, this,
            [this] { command([this] { m_model.addComponent(); }); });
    connect(m_delComponent, &QPushButton::clicked, this,
            [this] { command([this] { m_model.deleteComponent(); }); });
    refresh();
}

// Fills the three lists first and sets the areas and buttons after them, all under m_refreshing so
// that the row handlers stay silent. The selection comes from the model each time, so the
// highlight follows the model and not the last click.
void SkuListView::refresh() {
    m_refreshing = true;
    // Turns a model index into a list row, with -1 for no selection when the index lies past the
    // end. With 3 lines, index 2 gives row 2 and index 3 gives -1; an empty list gives -1 for any
    // index.
    const auto current = [](size_t row, size_t count) {
        return row < count ? static_cast<int>(row) : -1;
    };
    platform::fillList(*m_skus, m_model.lines(),
                       current(m_model.selected(), m_model.lines().size()));
    // Only the text of each line is shown. No line is left out or moved, so row n of the list is
    // still catalog line n when it is selected or edited.
    std::vector<std::string> catalog;
    for (const CatalogLine& line : m_model.catalogLines()) {
        catalog.push_back(line.text);
    }
    platform::fillList(*m_catalog, catalog, current(m_model.catalogSelected(), catalog.size()));
    std::vector<std::string> components;
    // Copied one for one like the catalog lines, because selectComponent() and editComponent() get
    // the bare row number.
    for (const ComponentLine& line : m_model.componentLines()) {
        components.push_back(line.text);
    }
    platform::fillList(*m_components, components,
                       current(m_model.componentSelected(), components.size()));
    m_catalogArea->setVisible(m_model.catalogVisible());
    m_catalogArea->setEnabled(m_model.catalogVisible());
    // Add and Del follow one flag, while the component list itself stays usable when they are
    // disabled.
    m_addComponent->setEnabled(m_model.componentButtonsEnabled());
    m_delComponent->setEnabled(m_model.componentButtonsEnabled());
    // From here on, row changes count as the user's again.
    m_refreshing = false;
}

}  // namespace quorvane::inventory
