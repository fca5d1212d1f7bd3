/*
 * Builds a two-list picker for source keys inside a report frame: available keys on the left, keys
 * for the report on the right, and the move buttons and match box between them. The lists are only
 * pictures of the model's two line lists. Selecting a row records its number in the model, a
 * button or an activated row asks the model to move keys, and refresh refills both lists from the
 * result.
 */
#include "reports/operations/ui/order_type_summary_views.h"

#include <string>
#include <vector>

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::reports::operations {

using platform::qtText;

namespace {

// Keeps one text for each line, in the same order, because the row numbers sent back to the model
// count these entries: row 2 on screen is the third line of the model's list. An empty input gives
// an empty list.
std::vector<std::string> textsOf(const std::vector<core::PickerLine>& lines) {
    std::vector<std::string> texts;
    texts.reserve(lines.size());
    for (const core::PickerLine& line : lines) {
        texts.push_back(line.text);
    }
    return texts;
}

}  // namespace

OrderTypeView::OrderTypeView(OrderTypeScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    platform::frameWithoutCloseBox(*this);
    setWindowTitle(qtText(kOrderTypeTitle));
    auto* layout = new QVBoxLayout(this);
    m_frame = new frame::ReportFrameWidget(
        model, [this](const std::function<void()>& run) { command(run); },
        {.heading = kOrderTypeTitle, .dates = true}, this);
    layout->addWidget(m_frame);
    auto* lists = new QGridLayout;
    // Column 0 holds the available keys, column 1 the move buttons and column 2 the chosen keys;
    // row 0 is kept for the two headings.
    lists->addWidget(new QLabel(QStringLiteral("Source Keys Available"), this), 0, 0);
    lists->addWidget(new QLabel(QStringLiteral("Source Keys for Report"), this), 0, 2);
    m_available = platform::fixedList(this, "lstAllitems", 40);
    m_chosen = platform::fixedList(this, "lstUseditem", 40);
    lists->addWidget(m_available, 1, 0);
    lists->addWidget(m_chosen, 1, 2);
    m_add = platform::button(this, "cmdAdd", QStringLiteral("Add Source Key ->"));
    m_remove = platform::button(this, "cmdRemove", QStringLiteral("<- Remove Source Key"));
    m_removeAll = platform::button(this, "cmdRemoveAll", QStringLiteral("<- Remove all"));
    m_match = new QLineEdit(this);
    m_match->setObjectName("txtMatch");
    auto* matchButton = platform::button(this, "cmdMatch", QStringLiteral("Match ->"));
    auto* moves = new QVBoxLayout;
    moves->addStretch();
    moves->addWidget(m_add);
    moves->addWidget(m_remove);
    moves->addWidget(m_removeAll);
    moves->addWidget(m_match);
    moves->addWidget(matchButton);
    moves->addStretch();
    lists->addLayout(moves, 1, 1);
    // The stretch factor of 1 lets the lists take the spare height of the frame's body.
    m_frame->body()->addLayout(lists, 1);

    // Writes straight to the model without command, as it only records which row is current. Qt
    // reports -1 when no row is current, so the model's setter receives that value too.
    connect(m_available, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.setAvailableCurrent(row); });
    connect(m_chosen, &QListWidget::currentRowChanged, this,
            [this](int row) { m_model.setSelectedCurrent(row); });
    connect(m_available, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The row number is read before the command starts, and only that number is captured.
        // Moving a key changes the lists, and a refill can delete the item the pointer refers to.
        const int row = m_available->row(item);
        command([this, row] { m_model.chooseAvailable(row); });
    });
    connect(m_chosen, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int row = m_chosen->row(item);
        command([this, row] { m_model.chooseSelected(row); });
    });
    connect(m_match, &QLineEdit::textEdited, this,
            [this](const QString& text) { command([this, text] { m_model.setMatch(platform::stdText(text)); }); });
    connectCommand(m_add, m_model, &OrderTypeScreen::MoveAllItem);
    connectCommand(m_remove, m_model, &OrderTypeScreen::RemoveItem);
    connectCommand(m_removeAll, m_model, &OrderTypeScreen::removeAll);
    connectCommand(matchButton, m_model, &OrderTypeScreen::MoveMatching);
    refresh();
}

void OrderTypeView::refresh() {
    m_frame->refresh();
    // Texts and current row are passed together, so the highlighted row follows the model after a
    // move has shifted the entries.
    platform::fillList(*m_available, textsOf(m_model.availableLines()), m_model.availableCurrent());
    platform::fillList(*m_chosen, textsOf(m_model.selectedLines()), m_model.selectedCurrent());
    m_available->setEnabled(m_model.availableEnabled());
    m_add->setEnabled(m_model.addEnabled());
    m_remove->setEnabled(m_model.removeEnabled());
    m_removeAll->setEnabled(m_model.removeAllEnabled());
    platform::showText(*m_match, m_model.match());
    // Comes after the enabled states are set and only on the model's request, so an ordinary
    // refresh leaves the focus where the user has it.
    if (m_model.focusOnMatch()) {
        m_match->setFocus();
    }
}

void registerOrderTypeViews(platform::QtScreens& screens) {
    screens.addView<OrderTypeScreen, OrderTypeView>();
}

}  // namespace quorvane::reports::operations
