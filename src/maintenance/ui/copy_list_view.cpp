/*
 * Builds the table list and the set row that the copy screens share, and ties them to the list
 * model. A derived view calls addTableList() once while it builds its layout and
 * refreshTableList() after that, since the widgets do not exist before. `m_shown` links the two:
 * it maps each visible line to its row in the model's full list.
 */
#include "maintenance/ui/copy_list_view.h"

#include <string>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::maintenance {

CopyListView::CopyListView(CopyListScreen& model, QWidget* parent)
    : FormView(model, parent), m_listModel(model) {}

void CopyListView::addTableList(QVBoxLayout& layout, std::string_view selectText, int height,
                                std::initializer_list<QWidget*> extras) {
    layout.addWidget(new QLabel(platform::qtText(selectText), this));
    auto* headings = new QHBoxLayout;
    for (const char* heading : {"Table", "Size", "Last Modifed", "Action?"}) {
        headings->addWidget(new QLabel(QString::fromLatin1(heading), this));
    }
    layout.addLayout(headings);
    m_tables = platform::fixedList(this, "lstTables", height);
    layout.addWidget(m_tables);

    auto* setRow = new QHBoxLayout;
    setRow->addWidget(new QLabel(QStringLiteral("Set tables to copy:"), this));
    QPushButton* full = platform::button(this, "cmdAllFull", QStringLiteral("All Full"));
    QPushButton* empty = platform::button(this, "cmdAllEmpty", QStringLiteral("All Empty"));
    m_includedOnly = platform::namedCheckBox(this, "chkIncludedOnly", "View Included Only");
    setRow->addWidget(full);
    setRow->addWidget(empty);
    setRow->addWidget(m_includedOnly);
    for (QWidget* extra : extras) {
        setRow->addWidget(extra);
    }
    setRow->addStretch();
    layout.addLayout(setRow);

    connect(m_tables, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        const int shown = m_tables->row(item);
        if (shown >= 0 && static_cast<size_t>(shown) < m_shown.size()) {
            const size_t row = m_shown[static_cast<size_t>(shown)];
            // The row number is captured by value, as the command may lead to a refresh that
            // replaces `m_shown`.
            command([this, row] { m_listModel.choose(row); });
        }
    });
    connect(m_includedOnly, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_listModel.setViewIncludedOnly(on); }); });
    connectCommand(full, m_listModel, &CopyListScreen::allFull);
    connectCommand(empty, m_listModel, &CopyListScreen::allEmpty);
}

void CopyListView::refreshTableList() {
    // Kept in step with the lines built below: entry i of `m_shown` must belong to line i of the
    // list.
    m_shown = m_listModel.shownRows();
    std::vector<std::string> lines;
    for (size_t row : m_shown) {
        lines.push_back(m_listModel.list()->row(row).descline);
    }
    // -1 selects nothing when no row is shown; otherwise the first line becomes the current one.
    platform::fillList(*m_tables, lines, lines.empty() ? -1 : 0);
    // Set quietly, because a `toggled` signal from here would send the model's own value back to
    // it as a new command.
    platform::setCheckedQuietly(*m_includedOnly, m_listModel.viewIncludedOnly());
}

}  // namespace quorvane::maintenance
