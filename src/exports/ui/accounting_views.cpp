/*
 * Builds four Qt forms for exporting orders to accounting systems, each a view over a model that
 * holds the state. A constructor creates the widgets, wires their signals to model calls and then
 * calls refresh, which copies model state back into the widgets. Lists are tied to the model by
 * row number alone, so the order of the lines a model returns must match the order in which it
 * interprets row indexes. Values that a refresh does not touch, such as titles and button states,
 * are read once during construction.
 */
#include "exports/ui/accounting_views.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include "platform/ui/qt/text_limits.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::exports {

using platform::button;
using platform::qtText;
using platform::showText;
using platform::stdText;

ExportOrdersProgramsView::ExportOrdersProgramsView(ExportOrdersPrograms& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("Select Order Export Process"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        platform::headingLabel(this, QStringLiteral("Export / Post  to Accounting Systems  ")));
    auto* headings = new QLabel(QStringLiteral("Export Process                 Last Run            "
                                               "   Orders Exported Amount Exported"),
                                this);
    headings->setObjectName("lblHeadings");
    layout->addWidget(headings);
    m_list = platform::fixedList(this, "lstProcesses", 80);
    m_list->setToolTip(QStringLiteral("Double-click to run process"));
    layout->addWidget(m_list, 1);
    QPushButton* browse = button(this, "cmdBrowse", QStringLiteral("Browse "));
    // Visibility is decided here once; refresh does not revisit it, so a later change in the model
    // would not show on an open form.
    browse->setVisible(model.browseVisible());
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {browse, exit});
    // The clicked item is turned into its zero-based row, and that number is all the model
    // receives. Sorting or filtering the widget on its own would therefore run the wrong process.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        command([this, item] { m_model.choose(m_list->row(item)); });
    });
    connectCommand(browse, m_model, &ExportOrdersPrograms::browse);
    connectCommand(exit, m_model, &ExportOrdersPrograms::exit);
    // Has to come after m_list is created, because refresh dereferences it.
    refresh();
}

void ExportOrdersProgramsView::refresh() {
    // The current row is read as an argument, before the list is refilled, so the position is
    // still known at that point. An empty list gives -1.
    platform::fillList(*m_list, m_model.lines(), m_list->currentRow());
}

ExportOrdersBatchesView::ExportOrdersBatchesView(ExportOrdersBatches& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("Export Orders"));
    auto* layout = new QVBoxLayout(this);
    auto* heading = platform::headingLabel(this, qtText(model.heading()));
    heading->setObjectName("lblHeading");
    layout->addWidget(heading);
    layout->addWidget(new QLabel(QStringLiteral(" Export Batch History"), this));
    layout->addWidget(new QLabel(QStringLiteral("Batch No.  Batch Date             Orders Exported "
                                                "Amount Exported   Order Numbers: First Last"),
                                 this));
    m_list = platform::fixedList(this, "lstBatches", 100);
    layout->addWidget(m_list, 1);
    m_all = new QRadioButton(QStringLiteral("Export All Settled and Shipped"), this);
    m_all->setObjectName("optExportAll");
    m_byDate = new QRadioButton(QStringLiteral("Export By Date"), this);
    m_byDate->setObjectName("optExportByDate");
    m_range = platform::displayBox(this, "txtDateRange");
    auto* modes = new QHBoxLayout;
    modes->addWidget(m_all);
    modes->addWidget(m_byDate);
    modes->addWidget(m_range);
    layout->addLayout(modes);
    m_folder = platform::displayBox(this, "txtExportdir");
    QPushButton* location =
        button(this, "cmdExportLocation", QStringLiteral("Export File Location"));
    auto* folder = new QHBoxLayout;
    folder->addWidget(m_folder, 1);
    folder->addWidget(location);
    layout->addLayout(folder);
    QPushButton* prefs = button(this, "cmdPreferences", QStringLiteral("Preferences"));
    QPushButton* run = button(this, "cmdExportOrders", QStringLiteral("Export Orders"));
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {prefs, run, exit});
    // Activation follows the platform's convention, so the Enter key can choose a batch as well as
    // the mouse, unlike the double-click signal used by the other lists here.
    connect(m_list, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        command([this, item] { m_model.chooseBatch(m_list->row(item)); });
    });
    // Listens to clicked rather than toggled: clicked is not emitted by setChecked, so the updates
    // made in refresh do not loop back into the model.
    connect(m_all, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setByDate(false); }); });
    connect(m_byDate, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setByDate(true); }); });
    connectCommand(location, m_model, &ExportOrdersBatches::chooseFolder);
    connectCommand(prefs, m_model, &ExportOrdersBatches::preferences);
    connectCommand(run, m_model, &ExportOrdersBatches::exportOrders);
    connectCommand(exit, m_model, &ExportOrdersBatches::exit);
    refresh();
}

void ExportOrdersBatchesView::refresh() {
    // Passes -1, Qt's row number for no current item, instead of the present row, so the earlier
    // position in the history is not handed on.
    platform::fillList(*m_list, m_model.history(), -1);
    // Both buttons share this form as parent and so exclude each other. Qt ignores unchecking the
    // checked button of such a group, which is why both calls are needed: on a change to by-date,
    // the first call has no effect and the second checks m_byDate, which clears m_all.
    m_all->setChecked(!m_model.byDate());
    m_byDate->setChecked(m_model.byDate());
    showText(*m_range, m_model.rangeText());
    showText(*m_folder, m_model.exportdir());
}

OrdersToBeExportedView::OrdersToBeExportedView(OrdersToBeExported& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(model.title()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        platform::headingLabel(this, QStringLiteral("Orders to include in Accounting posting:")));
    layout->addWidget(new QLabel(QStringLiteral("Cust #   Customer Name             Order #    "
                                                "Order Date Ship Date Order Total Export"),
                                 this));
    m_list = platform::fixedList(this, "lstOrders", 72);
    layout->addWidget(m_list, 1);
    auto* batch = new QHBoxLayout;
    batch->addWidget(new QLabel(QStringLiteral("Batch Number"), this));
    QLineEdit* number = platform::displayBox(this, "txtBatchNumber");
    // The batch number is written once as text; refresh updates the order list and nothing else,
    // so this box keeps its opening value.
    showText(*number, std::to_string(model.batchNumber()));
    batch->addWidget(number);
    layout->addLayout(batch);
    QPushButton* yes = button(this, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* no = button(this, "cmdAllNo", QStringLiteral("All No"));
    QPushButton* cancel = button(this, "cmdCancel", QStringLiteral("Cancel"));
    // The caption comes from the model, so the same form serves different operations. Caption and
    // enabled state are both fixed at construction.
    QPushButton* perform = button(this, "cmdExport", qtText(model.operation()));
    perform->setEnabled(model.operationEnabled());
    platform::addButtonRow(*layout, {yes, no, cancel, perform});
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        command([this, item] { m_model.toggle(m_list->row(item)); });
    });
    connectCommand(yes, m_model, &OrdersToBeExported::allYes);
    connectCommand(no, m_model, &OrdersToBeExported::allNo);
    connectCommand(cancel, m_model, &OrdersToBeExported::cancel);
    connectCommand(perform, m_model, &OrdersToBeExported::perform);
    refresh();
}

void OrdersToBeExportedView::refresh() {
    // Hands over the row that was current before the refill, so toggling an order far down a long
    // list need not lose the user's place.
    platform::fillList(*m_list, m_model.lines(), m_list->currentRow());
}

QuickbooksSettingsView::QuickbooksSettingsView(QuickbooksSettings& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QStringLiteral("QuickBooks Settings"));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    // A bare tab bar does not own pages, it just reports an index. The stacked widget below holds
    // them, so pages must be added in the same order as the tabs.
    auto* tabs = new QTabBar(this);
    tabs->setObjectName("pgfPages");
    tabs->addTab(QStringLiteral("Export Preferences"));
    tabs->addTab(QStringLiteral("QuickBooks Accounts"));
    layout->addWidget(tabs);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages, 1);

    auto* first = new QWidget(m_pages);
    auto* firstLayout = new QVBoxLayout(first);
    m_settled = new QCheckBox(QStringLiteral("Settled Orders Only"), first);
    m_settled->setObjectName("chkSettled");
    // The two radio buttons exclude each other because they are siblings under the first page;
    // giving them different parents would let both be checked.
    m_totals = new QRadioButton(QStringLiteral("Account Totals"), first);
    m_totals->setObjectName("optAccountTotals");
    m_detail = new QRadioButton(QStringLiteral("Transction Detail"), first);
    m_detail->setObjectName("optTransactionDetail");
    firstLayout->addWidget(m_settled);
    firstLayout->addWidget(m_totals);
    firstLayout->addWidget(m_detail);
    firstLayout->addWidget(
        new QLabel(QStringLiteral("Include orders with the following methods of payment:"), first));
    m_methods = platform::fixedList(first, "lstMethods", 40);
    firstLayout->addWidget(m_methods, 1);
    QPushButton* yes = button(first, "cmdAllYes", QStringLiteral("All Yes"));
    QPushButton* no = button(first, "cmdAllNo", QStringLiteral("All No"));
    platform::addButtonRow(*firstLayout, {yes, no});
    m_pages->addWidget(first);

    auto* second = new QWidget(m_pages);
    auto* grid = new QGridLayout(second);
    // The order matters: heading i labels the model's account fields 2i (name) and 2i + 1
    // (description).
    const char* headings[] = {"Accounts Receivable Account:",
                              "Other Current Assets Account:",
                              "Sales Income Account:",
                              "Shipping Charges Income Account:",
                              "Sales Tax Payable Liability Account:",
                              "Sales Discount Expense Account:"};
    // Each account takes three grid rows: a heading across both columns, then name and
    // description. For i = 2 and j = 1, the heading "Sales Income Account:" is on row 6, the
    // description box on row 8, and the field index is 5.
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(new QLabel(QString::fromLatin1(headings[i]), second), i * 3, 0, 1, 2);
        for (int j = 0; j < 2; ++j) {
            auto* box = new QLineEdit(second);
            // The object name is built from the model's field name, so accountFields must supply
            // at least twelve entries, in heading order.
            box->setObjectName(qtText(
                "txt" + QuickbooksSettings::accountFields()[static_cast<size_t>(i * 2 + j)]));
            platform::limitCharacters(*box, 30);
            box->setReadOnly(!model.accountsEditable());
            grid->addWidget(new QLabel(j == 0 ? QStringLiteral("Account Name:")
                                              : QStringLiteral("Account Description:"),
                                       second),
                            i * 3 + 1 + j, 0);
            grid->addWidget(box, i * 3 + 1 + j, 1);
            // Captured by value, since i and j no longer exist when the user types.
            const int index = i * 2 + j;
            // textEdited reports typing but not setText, so filling a box from code does not come
            // back as an edit. The text goes to the model on every change, without a refresh.
            connect(box, &QLineEdit::textEdited, this, [this, index](const QString& text) {
                m_model.setAccount(index, stdText(text));
            });
            // The position in m_accounts equals the field index, which refresh relies on when it
            // reads the accounts back.
            m_accounts.push_back(box);
        }
    }
    m_pages->addWidget(second);
    QPushButton* exit = button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {exit});

    // The model counts pages from 1 and Qt from 0, so page 2 selects tab 1. Setting the tab before
    // connecting the signal keeps the handler from running while the form is still being built.
    tabs->setCurrentIndex(model.page() - 1);
    connect(tabs, &QTabBar::currentChanged, this, [this](int index) {
        // The page must be stored before refresh, which asks the model which page to show.
        m_model.setPage(index + 1);
        refresh();
    });
    connect(m_settled, &QCheckBox::clicked, this, [this](bool on) { m_model.setSettledOnly(on); });
    connect(m_totals, &QRadioButton::clicked, this, [this] { m_model.setPostingType(1); });
    connect(m_detail, &QRadioButton::clicked, this, [this] { m_model.setPostingType(2); });
    connect(m_methods, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        command([this, item] { m_model.toggle(m_methods->row(item)); });
    });
    connectCommand(yes, m_model, &QuickbooksSettings::allYes);
    connectCommand(no, m_model, &QuickbooksSettings::allNo);
    connectCommand(exit, m_model, &QuickbooksSettings::exit);
    refresh();
    // Runs after refresh, when the accounts page is already the current one in the stack. Opening
    // on page 2 puts the cursor in the first account name; m_accounts[0] exists because the loop
    // above always adds twelve boxes.
    if (model.page() == 2) {
        m_accounts[0]->setFocus(Qt::OtherFocusReason);
    }
}

void QuickbooksSettingsView::refresh() {
    m_pages->setCurrentIndex(m_model.page() - 1);
    m_settled->setChecked(m_model.settledOnly());
    m_totals->setChecked(m_model.postingType() == 1);
    // Any posting type other than 1 is displayed as detail, so exactly one of the two choices is
    // marked whatever number the model holds.
    m_detail->setChecked(m_model.postingType() != 1);
    std::vector<std::string> lines;
    for (const QuickbooksSettings::Method& m : m_model.methods()) {
        std::string name = m.pmtmethod;
        // Pads short names to 30 and, through the max, leaves longer ones whole, since a plain
        // resize to 30 would cut them. A 5-character name gains 25 spaces and its flag starts at
        // offset 31; a 35-character name pushes its flag to offset 36, out of line with the rest.
        name.resize(std::max<size_t>(name.size(), 30), ' ');
        lines.push_back(name + " " + m.qbinclude);
    }
    platform::fillList(*m_methods, lines, m_methods->currentRow());
    // Rewrites the boxes on both pages' refreshes, including while they are hidden, so they are
    // current when the tab changes.
    for (size_t i = 0; i < m_accounts.size(); ++i) {
        showText(*m_accounts[i], m_model.account(static_cast<int>(i)));
    }
}

}  // namespace quorvane::exports
