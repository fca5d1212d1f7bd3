/*
 * Shows the hold code picker as two lists, available and chosen, with buttons between them that
 * move entries across. The model owns the contents of both lists and the current row in each: row
 * changes are written to it directly, while moves run as commands on it. refresh() brings the
 * lists and the enabled state of the buttons back from the model.
 */
#include "release/ui/holdcode_filter_view.h"

#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::release {

using platform::qtText;
using Picker = SelectHoldCodeFilter;

SelectHoldCodeFilterView::SelectHoldCodeFilterView(SelectHoldCodeFilter& model, QWidget* parent)
    : FormView(model, parent), m_picker(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(Picker::kHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(Picker::kHeading), "lblTitle"));
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(qtText(Picker::kAvailableCaption), this), 0, 0);
    grid->addWidget(new QLabel(qtText(Picker::kChosenCaption), this), 0, 2);
    m_available = new QListWidget(this);
    m_available->setObjectName("lstAvailable");
    m_available->setToolTip(qtText(Picker::kAvailableTip));
    m_chosen = new QListWidget(this);
    m_chosen->setObjectName("lstChosen");
    m_chosen->setToolTip(qtText(Picker::kChosenTip));
    grid->addWidget(m_available, 1, 0);
    grid->addWidget(m_chosen, 1, 2);
    auto* moves = new QVBoxLayout;
    m_use = platform::button(this, "cmdUse", qtText(Picker::kUseCaption), qtText(Picker::kUseTip));
    m_dontUse = platform::button(this, "cmdDontUse", qtText(Picker::kDontUseCaption),
                                 qtText(Picker::kDontUseTip));
    m_removeAll = platform::button(this, "cmdRemoveAll", qtText(Picker::kRemoveAllCaption),
                                   qtText(Picker::kRemoveAllTip));
    // The captions and lists use grid columns 0 and 2, which leaves column 1 beside the lists for
    // these buttons. The stretches above and below keep them centred as the window grows.
    moves->addStretch();
    moves->addWidget(m_use);
    moves->addWidget(m_dontUse);
    moves->addWidget(m_removeAll);
    moves->addStretch();
    grid->addLayout(moves, 1, 1);
    layout->addLayout(grid);
    QPushButton* exit =
        platform::button(this, "cmdExit", qtText(Picker::kExitCaption), qtText(Picker::kExitTip));
    platform::addButtonRow(*layout, {exit});
    platform::addStatusBar(*layout, this);

    connect(m_available, &QListWidget::currentRowChanged, this,
            [this](int row) { m_picker.setCurrentAvailable(row); });
    connect(m_chosen, &QListWidget::currentRowChanged, this,
            [this](int row) { m_picker.setCurrentChosen(row); });
    // The clicked row is looked up before the command runs and made current inside it, so use()
    // acts on the entry that was double-clicked, whatever the model's current row was. The chosen
    // list does the same with dontUse().
    connect(m_available, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int at = m_available->row(item);
        command([this, at] {
            m_picker.setCurrentAvailable(at);
            m_picker.use();
        });
    });
    connect(m_chosen, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        const int at = m_chosen->row(item);
        command([this, at] {
            m_picker.setCurrentChosen(at);
            m_picker.dontUse();
        });
    });
    connectCommand(m_use, m_picker, &Picker::use);
    connectCommand(m_dontUse, m_picker, &Picker::dontUse);
    connectCommand(m_removeAll, m_picker, &Picker::removeAll);
    connectCommand(exit, m_picker, &Picker::exit);
    refresh();
}

// Each list is filled with its signals blocked. Otherwise currentRowChanged could fire during the
// fill and write a passing row, such as -1 for an emptied list, into the model. The three buttons
// follow the model's own conditions for a move.
void SelectHoldCodeFilterView::refresh() {
    {
        const QSignalBlocker block(m_available);
        platform::fillList(*m_available, m_picker.available(), m_picker.currentAvailable());
    }
    {
        const QSignalBlocker block(m_chosen);
        platform::fillList(*m_chosen, m_picker.chosen(), m_picker.currentChosen());
    }
    m_use->setEnabled(m_picker.useEnabled());
    m_dontUse->setEnabled(m_picker.dontUseEnabled());
    m_removeAll->setEnabled(m_picker.removeAllEnabled());
}

void SelectHoldCodeFilterView::reject() {
    // No close box and no Escape: Exit leaves the picker.
}

}  // namespace quorvane::release
