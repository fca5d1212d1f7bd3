/*
 * Builds the Qt forms for the batch history list and the incomplete-batch warning and ties them to
 * their models. Clicks and toggles travel through command() to a model method, while refresh()
 * carries the model's state back into the widgets. Selecting a row is the exception: it goes
 * straight to the model. The header browse needs no form of its own and uses the shared grid view.
 */
#include "card_batches/ui/batch_loop_views.h"

#include <string>
#include <vector>

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/ui/table_grid_view.h"
#include "platform/ui/qt/view_helpers.h"

namespace quorvane::card_batches {

using platform::qtText;

// The base class and m_list refer to the same model, which must outlive the view. Widgets come
// first, then the connections, then a first refresh(), which uses the member widgets and so cannot
// run earlier.
BatchHistoryListView::BatchHistoryListView(BatchHistoryList& model, QWidget* parent)
    : FormView(model, parent), m_list(model) {
    setWindowTitle(qtText(kHistoryHeading));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kHistoryHeading)));
    auto* title = new QLabel(qtText(kHistoryTitle), this);
    title->setObjectName("lblHistoryTitle");
    layout->addWidget(title);
    auto* headings = new QHBoxLayout;
    // Incremented before use, so the labels are named lblColumn1, lblColumn2 and so on.
    int column = 0;
    for (std::string_view heading : kHistoryHeadings) {
        auto* label = new QLabel(qtText(heading), this);
        label->setObjectName(QStringLiteral("lblColumn%1").arg(++column));
        headings->addWidget(label);
    }
    layout->addLayout(headings);
    m_rows = platform::fixedList(this, "lstHistory", 82);
    layout->addWidget(m_rows);
    m_nonOk = new QCheckBox(qtText(kNonOkOnly), this);
    m_nonOk->setObjectName("chkNonOkOnly");
    layout->addWidget(m_nonOk);
    m_authorize = platform::button(this, "cmdNewBatch", qtText(model.firstButtonCaption()),
                                   qtText(kAuthorizeStatus));
    m_settle =
        platform::button(this, "cmdSettleBatch", qtText(kSettleNewBatch), qtText(kSettleStatus));
    m_browse = platform::button(this, "cmdBrowse", QStringLiteral("Browse"));
    QPushButton* exit = platform::button(this, "cmdExit", QStringLiteral("Exit"));
    platform::addButtonRow(*layout, {m_authorize, m_settle, m_browse, exit});

    // Qt reports row -1 when the list has no current item, so setCurrent() receives that value as
    // well.
    connect(m_rows, &QListWidget::currentRowChanged, this,
            [this](int row) { m_list.setCurrent(row); });
    connect(m_rows, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        // The item is turned into a row number first, so the command holds no pointer to an item
        // that refilling the list could delete.
        const int row = m_rows->row(item);
        command([this, row] { m_list.openRow(row); });
    });
    connect(m_nonOk, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_list.setNonOkOnly(on); }); });
    connect(m_authorize, &QPushButton::clicked, this,
            [this] { command([this] { m_list.authorize(); }); });
    connect(m_settle, &QPushButton::clicked, this,
            [this] { command([this] { m_list.settle(); }); });
    connect(m_browse, &QPushButton::clicked, this,
            [this] { command([this] { m_list.browse(); }); });
    connect(exit, &QPushButton::clicked, this, [this] { command([this] { m_list.exit(); }); });
    refresh();
}

void BatchHistoryListView::showEvent(QShowEvent* event) {
    // Activation precedes the refresh so that the widgets show the state it leaves. Qt can send a
    // show event more than once, for example after a minimised window is restored, and both steps
    // then run again.
    m_list.activate();
    refresh();
    FormView::showEvent(event);
}

void BatchHistoryListView::refresh() {
    std::vector<std::string> lines;
    // Lines keep the order of rows() with none skipped, because the list's row number is passed
    // back to setCurrent() and openRow() as it is.
    for (const HistoryRow& row : m_list.rows()) {
        lines.push_back(row.line);
    }
    platform::fillList(*m_rows, lines, m_list.current());
    // Without the block, setChecked() would emit toggled and send setNonOkOnly() back to the model
    // as if the user had clicked. It lasts until the function returns.
    const QSignalBlocker block(m_nonOk);
    m_nonOk->setChecked(m_list.nonOkOnly());
    m_authorize->setText(qtText(m_list.firstButtonCaption()));
    m_settle->setEnabled(m_list.settleEnabled());
    m_browse->setVisible(m_list.browseVisible());
}

IncompleteBatchWarningView::IncompleteBatchWarningView(IncompleteBatchWarning& model,
                                                       QWidget* parent)
    : FormView(model, parent) {
    setWindowTitle(QString());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kIncompleteHeading)));
    int line = 0;
    for (std::string_view text : kIncompleteTexts) {
        auto* label = new QLabel(qtText(text), this);
        label->setObjectName(QStringLiteral("lblText%1").arg(++line));
        label->setWordWrap(true);
        layout->addWidget(label);
    }
    QPushButton* close = platform::iconButton(this, "cmdClose", QStyle::SP_DialogCloseButton,
                                              std::string_view("Close"));
    platform::addButtonRow(*layout, {close});
    // The constructor parameter hides the inherited model() function, so this-> is needed to reach
    // it.
    connect(close, &QPushButton::clicked, this,
            [this] { command([this] { this->model().close(); }); });
}

void registerBatchLoopViews(platform::QtScreens& screens) {
    screens.addView<BatchHistoryList, BatchHistoryListView>();
    screens.addView<IncompleteBatchWarning, IncompleteBatchWarningView>();
    screens.addView<BatchHeaderBrowse, core::TableGridView>();
}

}  // namespace quorvane::card_batches
