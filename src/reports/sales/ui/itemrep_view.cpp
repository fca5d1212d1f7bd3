/*
 * Stacks the shared report frame, the source-key criteria and a grouping row into one screen over
 * an ItemrepScreen. The checkbox and the character count reach the model through command(); the
 * criteria widget gets the same route as a callback, though its sales ID box writes to the model
 * directly. refresh() runs the other way, from the model into the frame, the criteria and this
 * view's own controls.
 */
#include "reports/sales/ui/itemrep_view.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/sales/ui/keyed_criteria_widgets.h"

namespace quorvane::reports::sales {

ItemrepView::ItemrepView(ItemrepScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(platform::qtText(kItemrepCaption));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command forward = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, forward, {.heading = kItemrepTitle}, this);
    layout->addWidget(m_frame);
    // The true argument asks for the Sales ID row, which the widget otherwise leaves out.
    m_criteria = new KeyedCriteriaWidgets(model, forward, true, this);
    m_frame->body()->addWidget(m_criteria);
    auto* group = new QHBoxLayout;
    m_group = new QCheckBox(QStringLiteral("Group by First"), this);
    m_group->setObjectName("chkGroupByFirst");
    m_characters = new QSpinBox(this);
    m_characters->setObjectName("txtNumCharacters");
    m_characters->setRange(0, static_cast<int>(kItemrepMaxCharacters));
    group->addWidget(m_group);
    group->addWidget(m_characters);
    group->addWidget(new QLabel(QStringLiteral("Characters of Source Key"), this));
    group->addStretch();
    m_frame->body()->addLayout(group);
    connect(m_group, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setGroupByFirst(on); }); });
    connect(m_characters, &QSpinBox::valueChanged, this, [this](int value) {
        command([this, value] { (void)m_model.setNumCharacters(value); });
    });
    refresh();
}

void ItemrepView::refresh() {
    m_frame->refresh();
    m_criteria->refresh();
    const QSignalBlocker blockGroup(m_group);
    m_group->setChecked(m_model.groupByFirst());
    // QSpinBox emits valueChanged for setValue() as well as for user input, so without this
    // blocker a refresh that alters the number would start another setNumCharacters command.
    const QSignalBlocker blockCharacters(m_characters);
    m_characters->setValue(static_cast<int>(m_model.numCharacters()));
}

void registerItemrepView(platform::QtScreens& screens) {
    screens.addView<ItemrepScreen, ItemrepView>(ItemrepScreen::kFormName);
}

}  // namespace quorvane::reports::sales
