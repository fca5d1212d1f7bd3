/*
 * Builds the tax by customer screen: a state filter, the Detail / Summary choice and a list of
 * catalogs to include. Typing, clicks and the two list buttons change the model through command(),
 * and refresh() shows the model's state again. The catalog list holds no state of its own beyond
 * the highlight: its lines are rebuilt from the model's catalogs on each refresh, and a click is
 * passed on as a row number.
 */
#include "reports/sales/ui/taxcstrp_view.h"

#include <string>
#include <vector>

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::reports::sales {

using platform::qtText;

TaxcstrpView::TaxcstrpView(Taxcstrp& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kTaxcstrpTitle));
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command forward = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, forward, {.heading = kTaxcstrpTitle}, this);
    layout->addWidget(m_frame);
    QVBoxLayout* body = m_frame->body();
    body->addWidget(new QLabel(qtText(kTaxcstrpNote1), this));
    body->addWidget(new QLabel(qtText(kTaxcstrpNote2), this));

    auto* stateRow = new QHBoxLayout;
    stateRow->addWidget(new QLabel(QStringLiteral("State:"), this));
    m_state = new QLineEdit(this);
    m_state->setObjectName("txtState");
    stateRow->addWidget(m_state);
    stateRow->addStretch();
    body->addLayout(stateRow);
    // textEdited fires for the user's typing but not for setText(), so text placed in the field by
    // code does not come back as input. The model is updated at each edit, not when the field is
    // left.
    connect(m_state, &QLineEdit::textEdited, this, [this](const QString& text) {
        command([this, text] { m_model.setStateparm(platform::stdText(text)); });
    });

    auto* modeBox = new QGroupBox(this);
    auto* modeRow = new QHBoxLayout(modeBox);
    m_detail = new QRadioButton(QStringLiteral("Detail"), modeBox);
    m_detail->setObjectName("optDetail");
    m_summary = new QRadioButton(QStringLiteral("Summary"), modeBox);
    m_summary->setObjectName("optSummary");
    modeRow->addWidget(m_detail);
    modeRow->addWidget(m_summary);
    body->addWidget(modeBox);
    connect(m_detail, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setSummary(false); }); });
    connect(m_summary, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setSummary(true); }); });

    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("Catalogs"), this));
    heading->addStretch();
    heading->addWidget(new QLabel(QStringLiteral("Include?"), this));
    body->addLayout(heading);
    m_catalogs = platform::fixedList(this, "lstCatalogs", 52);
    body->addWidget(m_catalogs);
    connect(m_catalogs, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        // The row number doubles as the index into the model's catalogs. That holds because
        // refresh() adds one line per catalog in the same order, so sorting or filtering the list
        // here would toggle the wrong catalog.
        const int row = m_catalogs->row(item);
        command([this, row] { m_model.toggleCatalog(static_cast<size_t>(row)); });
    });
    auto* yes = platform::button(this, "cmdAllYes", QStringLiteral("All Yes"));
    auto* no = platform::button(this, "cmdAllNo", QStringLiteral("All No"));
    platform::addButtonRow(*body, {yes, no});
    connectCommand(yes, m_model, &Taxcstrp::allYes);
    connectCommand(no, m_model, &Taxcstrp::allNo);
    // Runs after the widgets exist, since refresh() uses the frame, the state field, both option
    // buttons and the list.
    refresh();
}

void TaxcstrpView::refresh() {
    m_frame->refresh();
    platform::showText(*m_state, m_model.stateparm());
    for (QRadioButton* option : {m_detail, m_summary}) {
        const QSignalBlocker block(option);
        // With summary() false, Detail gives false == false and is checked, while Summary gives
        // true == false and is cleared.
        option->setChecked((option == m_summary) == m_model.summary());
    }
    std::vector<std::string> lines;
    for (const TaxCatalog& row : m_model.catalogs()) {
        lines.push_back(row.line());
    }
    // The current row is read as an argument, before the list is filled, so it is the highlight of
    // the old contents.
    platform::fillList(*m_catalogs, lines, m_catalogs->currentRow());
}

}  // namespace quorvane::reports::sales
