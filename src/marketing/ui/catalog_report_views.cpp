/*
 * Builds the forms of four catalog reports and registers them with the screens. Each form hands
 * its model's preview, print and exit to addReportButtons() in that order. Where a form shows
 * something that can change, its refresh() copies it from the model, and the constructor calls
 * refresh() last, when the widgets exist. registerCatalogReportViews() ties each report model to
 * its view.
 */
#include "marketing/ui/catalog_report_views.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <string>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::marketing {

using platform::qtText;

CatalogComparisonView::CatalogComparisonView(CatalogComparison& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kCompTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kCompTitle)));
    auto* line = new QHBoxLayout;
    auto* caption = new QLabel(qtText(kCompEvaluatingText), this);
    caption->setObjectName("lblEvaluating");
    // The label starts empty and gets its text from refresh(). Its stretch in the row gives a
    // growing progress line the spare width.
    m_progress = new QLabel(this);
    m_progress->setObjectName("lblRecordNumber");
    line->addWidget(caption);
    line->addWidget(m_progress, 1);
    layout->addLayout(line);
    addReportButtons(
        *layout, [this] { m_model.preview(); }, [this] { m_model.print(); },
        [this] { m_model.exit(); });
    refresh();
}

// The progress is written only here, so a new line from the model appears on the form when
// refresh() next runs.
void CatalogComparisonView::refresh() {
    m_progress->setText(qtText(m_model.progressLine()));
}

ContributionReportView::ContributionReportView(ContributionReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kContribTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kContribTitle)));
    m_suppress = new QCheckBox(qtText(kContribSuppressCaption), this);
    m_suppress->setObjectName("chkSuppress");
    layout->addWidget(m_suppress);
    // toggled fires for changes by code as well as by the user, so refresh() has to block it.
    connect(m_suppress, &QCheckBox::toggled, this,
            [this](bool on) { command([this, on] { m_model.setSuppressZero(on); }); });
    addReportButtons(
        *layout, [this] { m_model.preview(); }, [this] { m_model.print(); },
        [this] { m_model.exit(); });
    refresh();
}

void ContributionReportView::refresh() {
    // Without the blocker, showing the model's setting could run setSuppressZero() as a command
    // again from inside the refresh.
    const QSignalBlocker block(m_suppress);
    m_suppress->setChecked(m_model.suppressZero());
}

AreaReportView::AreaReportView(AreaReport& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kAreaTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kAreaTitle)));
    auto* titleRow = new QHBoxLayout;
    auto* titleLabel = new QLabel(qtText(kAreaCatalogCaption), this);
    titleLabel->setObjectName("lblCatalogTitle");
    m_title = platform::displayBox(this, "txtCatalogTitle");
    titleRow->addWidget(titleLabel);
    titleRow->addWidget(m_title, 1);
    layout->addLayout(titleRow);
    auto* headings = new QLabel(QStringLiteral("Use?          Page"), this);
    headings->setObjectName("lblHeadings");
    layout->addWidget(headings);
    m_pages = platform::fixedList(this, "lstPages", 20);
    m_pages->setStatusTip(qtText(kAreaStatusText));
    layout->addWidget(m_pages, 1);
    // Activating a line passes its index to the model. The row is checked first, because it is -1
    // when no line is current, and it is captured by value so the command keeps its line even if
    // the list is refilled.
    connect(m_pages, &QListWidget::itemActivated, this, [this] {
        const int row = m_pages->currentRow();
        if (row >= 0) {
            command([this, row] { m_model.choose(static_cast<size_t>(row)); });
        }
    });
    auto* allYes = new QPushButton(QStringLiteral("All Yes"), this);
    allYes->setObjectName("cmdAllYes");
    auto* allNo = new QPushButton(QStringLiteral("All No"), this);
    allNo->setObjectName("cmdAllNo");
    // Enter on the page list chooses the line; it never presses a button.
    allYes->setAutoDefault(false);
    allNo->setAutoDefault(false);
    // The two buttons need no argument, so they are connected to the model's member functions
    // directly, without a lambda.
    connectCommand(allYes, m_model, &AreaReport::allYes);
    connectCommand(allNo, m_model, &AreaReport::allNo);
    auto* choices = new QHBoxLayout;
    choices->addWidget(allYes);
    choices->addWidget(allNo);
    choices->addStretch();
    layout->addLayout(choices);
    addReportButtons(
        *layout, [this] { m_model.preview(); }, [this] { m_model.print(); },
        [this] { m_model.exit(); });
    platform::addStatusBar(*layout, this);
    refresh();
}

void AreaReportView::refresh() {
    m_title->setText(qtText(m_model.cattitle()));
    const int current = m_pages->currentRow();
    platform::fillList(*m_pages, m_model.lines(), current < 0 ? 0 : current);
}

// This form shows nothing that changes, so it keeps no model member and has no refresh() of its
// own. The handlers hold a reference to the model itself and not to the parameter, so they stay
// valid after the constructor returns, as long as the model outlives the view.
SquareInchReportView::SquareInchReportView(SquareInchReport& model, QWidget* parent)
    : FormView(model, parent) {
    setWindowTitle(qtText(kSquareInchTitle));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kSquareInchTitle)));
    addReportButtons(
        *layout, [&model] { model.preview(); }, [&model] { model.print(); },
        [&model] { model.exit(); });
}

// Each line pairs a model type with the view that shows it. A new report form needs its own line
// here.
void registerCatalogReportViews(platform::QtScreens& screens) {
    screens.addView<CatalogComparison, CatalogComparisonView>();
    screens.addView<ContributionReport, ContributionReportView>();
    screens.addView<AreaReport, AreaReportView>();
    screens.addView<SquareInchReport, SquareInchReportView>();
}

}  // namespace quorvane::marketing
