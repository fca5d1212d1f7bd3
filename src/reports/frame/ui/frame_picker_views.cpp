/*
 * Qt views for the SKU picker and the graph-type chooser. User actions run model methods through
 * FormView's command mechanism, and refresh() then redraws the widgets from the model, which holds
 * the real state. Plain row changes go straight to the model without a redraw. In the SKU view,
 * `m_filling` separates a redraw from a user's click, so rewriting the lists does not feed back
 * into the model.
 */
#include "reports/frame/ui/frame_picker_views.h"

#include <string>
#include <vector>

#include <QCloseEvent>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "purchasing/ui/vendor_genmenu.h"

namespace quorvane::reports::frame {

using platform::qtText;

namespace {

// The fixed-width font keeps the characters of successive lines in step. The object name is how
// the widget can be found from outside the view.
QListWidget* skuList(QWidget* parent, const char* name, const char* tip) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setMinimumSize(280, 260);
    list->setToolTip(QString::fromLatin1(tip));
    return list;
}

}  // namespace

// Creates the widgets first, then the connections, and calls refresh() last, because refresh()
// uses both lists and the three moving buttons without checking for null.
SelectSkusView::SelectSkusView(SelectSkus& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    // No caption and no close box: the heading names the window.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint);
    auto* layout = new QVBoxLayout(this);
    // The vendor screens' menu bar, as every picker of SKUs and vendors has it.
    purchasing::vendor_genmenu(
        *this, *layout, [this] { command([this] { m_model.exit(); }); },
        [this](const char* module) { command([this, module] { m_model.help(module); }); });
    layout->addWidget(platform::headingLabel(this, qtText(kSelectSkusHeading)));
    auto* lists = new QHBoxLayout;
    m_available = skuList(this, "lstAvailable", "Double-click to add to selected list");
    m_selected = skuList(this, "lstSelected", "Double-click to remove from selected list");
    // Puts a caption above a list and ties the two as buddies. The returned column has no parent
    // until addLayout takes it over.
    const auto captioned = [this](std::string_view caption, const char* name, QListWidget* list) {
        auto* column = new QVBoxLayout;
        auto* label = new QLabel(qtText(caption), this);
        label->setObjectName(name);
        label->setBuddy(list);
        column->addWidget(label);
        column->addWidget(list);
        return column;
    };
    lists->addLayout(captioned(kSelectSkusAvailable, "lblAvailable", m_available));
    auto* middle = new QVBoxLayout;
    m_use = platform::button(this, "cmdUse", QStringLiteral("Use - >"));
    m_use->setToolTip(QStringLiteral("Add sku to selected list"));
    m_dontUse = platform::button(this, "cmdDontUse", QStringLiteral("<- Don't Use"));
    m_dontUse->setToolTip(QStringLiteral("Remove sku from selected list"));
    m_removeAll = platform::button(this, "cmdRemoveAll", QStringLiteral("<- Remove all"));
    m_removeAll->setToolTip(QStringLiteral("Remove all skus from selected list"));
    middle->addStretch();
    for (QPushButton* button : {m_use, m_dontUse, m_removeAll}) {
        middle->addWidget(button);
    }
    middle->addStretch();
    lists->addLayout(middle);
    lists->addLayout(captioned(kSelectSkusSelected, "lblSelected", m_selected));
    layout->addLayout(lists);
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"));
    exit->setToolTip(QStringLiteral("Exit sku selection screen"));
    platform::addButtonRow(*layout, {exit});

    // Keeps the model's current row in step with the list, since the "Use - >" button acts on the
    // model's row, not on the widget's.
    connect(m_available, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_model.setAvailableCurrent(row);
        }
    });
    connect(m_selected, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_filling) {
            m_model.setSelectedCurrent(row);
        }
    });
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The row number is taken before the command runs: the refresh after a command clears the
        // list and deletes its items, so `item` must not be used later.
        const int row = m_available->row(item);
        command([this, row] {
            // The clicked row is made current first because selectSku() takes no index and moves
            // the current one.
            m_model.setAvailableCurrent(row);
            m_model.selectSku();
        });
    });
    connect(m_selected, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // Same order as on the left: resolve the row, make it current in the model, then move it.
        const int row = m_selected->row(item);
        command([this, row] {
            m_model.setSelectedCurrent(row);
            m_model.removeSku();
        });
    });
    connectCommand(m_use, m_model, &SelectSkus::selectSku);
    connectCommand(m_dontUse, m_model, &SelectSkus::removeSku);
    connectCommand(m_removeAll, m_model, &SelectSkus::removeAllSkus);
    connectCommand(exit, m_model, &SelectSkus::exit);
    refresh();
}

void SelectSkusView::refresh() {
    m_filling = true;
    const auto fill = [](QListWidget* list, const std::vector<std::string>& lines, int current) {
        // clear() and setCurrentRow() would otherwise signal row changes. The blocker silences the
        // list itself, while `m_filling` covers the handlers for the whole redraw.
        const QSignalBlocker block(list);
        list->clear();
        for (const std::string& line : lines) {
            list->addItem(qtText(line));
        }
        // Comes after the lines are added, as a row can be made current only once it exists; -1
        // leaves the list without a current row.
        list->setCurrentRow(current);
    };
    fill(m_available, m_model.availableLines(), m_model.availableCurrent());
    fill(m_selected, m_model.selectedLines(), m_model.selectedCurrent());
    // The buttons are set on each refresh, so a move that empties a list changes them at once.
    m_use->setEnabled(m_model.useEnabled());
    m_dontUse->setEnabled(m_model.dontUseEnabled());
    m_removeAll->setEnabled(m_model.removeAllEnabled());
    m_filling = false;
}

// Two buttons, each running one model method. The model has no changing state to show here, so the
// view's refresh() is empty.
ChartypeView::ChartypeView(Chartype& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kChartypeTitle));
    auto* layout = new QHBoxLayout(this);
    QPushButton* bar = platform::button(this, "cmdBarGraph", QStringLiteral("Bar Graph"));
    QPushButton* pie = platform::button(this, "cmdPieGraph", QStringLiteral("Pie Graph"));
    layout->addWidget(bar);
    layout->addWidget(pie);
    connectCommand(bar, m_model, &Chartype::barGraph);
    connectCommand(pie, m_model, &Chartype::pieGraph);
}

void ChartypeView::closeEvent(QCloseEvent* event) {
    // A close event can also arrive after a button has closed the model; cancelling then would
    // come on top of the choice already made. Only a window closed with the model still open
    // counts as a cancel.
    if (!m_model.closed()) {
        m_model.cancel();
    }
    FormView::closeEvent(event);
}

}  // namespace quorvane::reports::frame
