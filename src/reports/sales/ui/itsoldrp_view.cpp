/*
 * Lays out the quantity-sold criteria in the report frame's body and binds each control to an
 * Itsoldrp model. Edits and clicks become command() calls on the model's setters, and refresh()
 * copies the model's state back into the controls. The three radio sets are kept in vectors whose
 * positions stand for model values, so the loops that build them and the loops in refresh() must
 * agree on the order.
 */
#include "reports/sales/ui/itsoldrp_view.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::reports::sales {

using platform::qtText;

ItsoldrpView::ItsoldrpView(Itsoldrp& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command forward = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, forward, {.heading = kItsoldrpTitle}, this);
    layout->addWidget(m_frame);
    QVBoxLayout* body = m_frame->body();

    auto* idRow = new QHBoxLayout;
    idRow->addWidget(new QLabel(QStringLiteral("Sales ID:"), this));
    m_salesId = new QLineEdit(this);
    m_salesId->setObjectName("txtSalesId");
    m_salesId->setMaxLength(3);
    idRow->addWidget(m_salesId);
    idRow->addStretch();
    body->addLayout(idRow);
    // textEdited fires when the user edits but not on setText(), so a refresh that rewrites the
    // box does not send the text back as a new command.
    connect(m_salesId, &QLineEdit::textEdited, this, [this](const QString& text) {
        command([this, text] { m_model.setSalesId(platform::stdText(text)); });
    });

    // Each radio set sits in its own group box because Qt makes radio buttons under one parent
    // exclude each other; sort, level and orders must be chosen independently.
    auto* sortBox = new QGroupBox(QStringLiteral("Sort By:"), this);
    auto* sortRow = new QHBoxLayout(sortBox);
    // refresh() compares a button's index with the numeric value of its SoldSort, so this list has
    // to follow those values from 0 upwards. The object name ends in the same number.
    for (SoldSort sort : {SoldSort::Item, SoldSort::MasterSku, SoldSort::Department}) {
        auto* option = new QRadioButton(qtText(soldSortCaption(sort)), sortBox);
        option->setObjectName(QStringLiteral("optSort%1").arg(static_cast<int>(sort)));
        sortRow->addWidget(option);
        m_sorts.push_back(option);
        connect(option, &QRadioButton::clicked, this,
                [this, sort] { command([this, sort] { m_model.setSortbtn(sort); }); });
    }
    body->addWidget(sortBox);

    auto* levelBox = new QGroupBox(QStringLiteral("Level:"), this);
    auto* levelRow = new QHBoxLayout(levelBox);
    // Levels count from 1 and vector positions from 0: Item is level 1 at index 0, Kit is level 2
    // at index 1. refresh() adds 1 to the index to compare them.
    for (int level : {1, 2}) {
        auto* option =
            new QRadioButton(level == 1 ? QStringLiteral("Item") : QStringLiteral("Kit"), levelBox);
        option->setObjectName(QStringLiteral("optLevel%1").arg(level));
        levelRow->addWidget(option);
        m_levels.push_back(option);
        connect(option, &QRadioButton::clicked, this,
                [this, level] { command([this, level] { m_model.setLevelbtn(level); }); });
    }
    body->addWidget(levelBox);

    m_exclude = new QCheckBox(QStringLiteral("Exclude credits/returns"), this);
    m_exclude->setObjectName("chkExclude");
    body->addWidget(m_exclude);
    connect(m_exclude, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setExcludebtn(on); }); });

    auto* ordersBox = new QGroupBox(this);
    auto* ordersColumn = new QVBoxLayout(ordersBox);
    int n = 0;
    // The buttons follow the order of kSoldOrders, which refresh() indexes with the same position.
    // Names start at 1 because n is raised before use, so kSoldOrders[0] becomes optOrders1.
    for (SoldOrders orders : kSoldOrders) {
        auto* option = new QRadioButton(qtText(soldOrdersCaption(orders)), ordersBox);
        option->setObjectName(QStringLiteral("optOrders%1").arg(++n));
        option->setToolTip(qtText(soldOrdersTip(orders)));
        ordersColumn->addWidget(option);
        m_orders.push_back(option);
        connect(option, &QRadioButton::clicked, this,
                [this, orders] { command([this, orders] { m_model.setIncludeorders(orders); }); });
    }
    body->addWidget(ordersBox);

    auto* keysRow = new QHBoxLayout;
    m_allskeys = new QCheckBox(QStringLiteral("All Source Keys"), this);
    m_allskeys->setObjectName("chkAllSKeys");
    m_selectKeys = new QPushButton(QStringLiteral("Select Source Keys"), this);
    m_selectKeys->setObjectName("cmdSelectSKeys");
    keysRow->addWidget(m_allskeys);
    keysRow->addWidget(m_selectKeys);
    keysRow->addStretch();
    body->addLayout(keysRow);
    connect(m_allskeys, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setAllskeys(on); }); });
    connectCommand(m_selectKeys, m_model, &Itsoldrp::selectSourceKeys);
    refresh();
}

void ItsoldrpView::refresh() {
    m_frame->refresh();
    platform::showText(*m_salesId, m_model.salesId());
    for (size_t i = 0; i < m_sorts.size(); ++i) {
        const QSignalBlocker block(m_sorts[i]);
        // Qt ignores setChecked(false) on the checked button of an exclusive set. Going from Item
        // to Department, index 0 stays checked until the loop checks index 2, which then clears
        // it.
        m_sorts[i]->setChecked(static_cast<int>(m_model.sortbtn()) == static_cast<int>(i));
    }
    for (size_t i = 0; i < m_levels.size(); ++i) {
        const QSignalBlocker block(m_levels[i]);
        m_levels[i]->setChecked(m_model.levelbtn() == static_cast<int>(i) + 1);
    }
    for (size_t i = 0; i < m_orders.size(); ++i) {
        const QSignalBlocker block(m_orders[i]);
        m_orders[i]->setChecked(m_model.includeorders() == kSoldOrders[i]);
    }
    const QSignalBlocker blockExclude(m_exclude);
    m_exclude->setChecked(m_model.excludebtn());
    const QSignalBlocker blockKeys(m_allskeys);
    m_allskeys->setChecked(m_model.allskeys());
    // The model decides whether keys may be picked; the view does not work it out from the
    // checkbox.
    m_selectKeys->setEnabled(m_model.selectKeysEnabled());
}

}  // namespace quorvane::reports::sales
