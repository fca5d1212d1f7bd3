/*
 * Builds the reorder selection form and keeps it in step with its model. The constructor lays out
 * a fixed-width list under a computed heading line, fills the ship method box and wires the
 * buttons. User actions go to the model, and refresh() reads rows and ship position back into the
 * widgets. The heading line is assembled by character position, so it depends on the column layout
 * of the row texts that the model supplies.
 */
#include "purchasing/ui/reorder_selection_views.h"

#include <algorithm>
#include <string>
#include <vector>

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::purchasing {

using platform::qtText;

namespace {

/// The headings over the list's columns: the SKU and the description where their texts
/// begin, each figure's heading ending where its figure ends (never running into the heading
/// before it), and "Reorder?" over the Yes/No.
QString headingLine() {
    struct Place {
        std::string_view text;
        // The column just past the heading's last character, for headings aligned to the right.
        size_t end;  // 0: starts at `start`
        size_t start;
    };
    const Place places[] = {{kReorderHeadings[0], 0, 0},  {kReorderHeadings[1], 0, 19},
                            {kReorderHeadings[2], 53, 0}, {kReorderHeadings[3], 62, 0},
                            {kReorderHeadings[4], 73, 0}, {kReorderHeadings[5], 84, 0},
                            {kReorderHeadings[6], 93, 0}, {kReorderHeadings[7], 0, 96}};
    std::string line;
    for (const Place& p : places) {
        // A right-aligned heading of 7 characters with end 53 starts at 53 - 7 = 46. Taking the
        // smaller of the two values keeps the unsigned subtraction from wrapping when a text is
        // longer than its end column; it then starts at 0.
        size_t start = p.end == 0 ? p.start : p.end - std::min(p.end, p.text.size());
        if (!line.empty()) {
            // Leaves at least one blank after the previous heading. With 50 characters written and
            // a wanted start of 48, the heading moves to 51 and so ends further right than its
            // column.
            start = std::max(start, line.size() + 1);
        }
        line.resize(start, ' ');
        line += p.text;
    }
    return qtText(line);
}

}  // namespace

ReorderSelectionView::ReorderSelectionView(ReorderSelection& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kReorderSelectionCaption));
    platform::frameWithoutCloseBox(*this);
    auto* layout = new QVBoxLayout(this);
    auto* headings = new QLabel(headingLine(), this);
    headings->setObjectName("lblHeadings");
    headings->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    layout->addWidget(headings);
    m_list = platform::fixedList(this, "lstItems", 104);
    m_list->setMinimumHeight(300);
    layout->addWidget(m_list);

    QPushButton* allNo = platform::button(this, "cmdAllNo", QStringLiteral("All No"));
    QPushButton* allYes = platform::button(this, "cmdAllYes", QStringLiteral("All Yes"));
    auto* shipLabel = new QLabel(qtText(kReorderShipViaCaption), this);
    m_shipVia = new QComboBox(this);
    m_shipVia->setObjectName("cboShipvia");
    shipLabel->setBuddy(m_shipVia);
    // The names are added before the index signal is connected below. Qt makes the first added
    // item current by itself, and that change must not reach the model as if the user had chosen
    // it.
    for (const std::string& name : m_model.shipMethods()) {
        m_shipVia->addItem(qtText(name));
    }
    QPushButton* create =
        platform::button(this, "cmdCreate", QStringLiteral("Create Purchase Orders"));
    QPushButton* exit = platform::iconButton(this, "cmdExit", QStyle::SP_DialogCloseButton,
                                             QStringLiteral("Exit"), "exit");
    auto* row = new QHBoxLayout;
    row->addWidget(allNo);
    row->addWidget(allYes);
    row->addSpacing(20);
    row->addWidget(shipLabel);
    row->addWidget(m_shipVia);
    row->addStretch();
    row->addWidget(create);
    row->addWidget(exit);
    layout->addLayout(row);
    platform::addStatusBar(*layout, this);
    platform::chainTabOrder({m_list, allNo, allYes, m_shipVia, create, exit});

    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        // The row number is taken before the command runs, so the item pointer is not needed again
        // should the list be refilled. The same number then puts the highlight back on the toggled
        // row.
        const int at = m_list->row(item);
        command([this, at] { m_model.toggle(static_cast<size_t>(at)); });
        m_list->setCurrentRow(at);
    });
    connectCommand(allNo, m_model, &ReorderSelection::allNo);
    connectCommand(allYes, m_model, &ReorderSelection::allYes);
    connect(m_shipVia, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_model.setShipPosition(index); });
    connect(create, &QPushButton::clicked, this, [this] {
        command([this] { m_model.createPurchaseOrders(); });
        m_list->setFocus();
    });
    connectCommand(exit, m_model, &ReorderSelection::exitScreen);
    refresh();
    m_list->setFocus();
}

void ReorderSelectionView::refresh() {
    std::vector<std::string> lines;
    for (const ReorderSelection::Row& row : m_model.rows()) {
        lines.push_back(row.line);
    }
    // Keeps the highlight where it was if that row still exists. With row 7 current and only 5
    // lines left the result is -1, no current row; an earlier -1 stays -1.
    const int current =
        m_list->currentRow() < static_cast<int>(lines.size()) ? m_list->currentRow() : -1;
    platform::fillList(*m_list, lines, current);
    // Setting the index in code also emits currentIndexChanged, so signals stay blocked until the
    // function returns and the model does not get its own position back as a choice.
    const QSignalBlocker block(m_shipVia);
    m_shipVia->setCurrentIndex(m_model.shipPosition());
}

void registerReorderSelectionViews(platform::QtScreens& screens) {
    screens.addView<ReorderSelection, ReorderSelectionView>();
}

}  // namespace quorvane::purchasing
