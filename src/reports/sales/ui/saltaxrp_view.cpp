/*
 * Builds the sales tax screen and mirrors the model in its option buttons and check boxes. A click
 * runs a setter of the model through command(); refresh() reads the values back and sets the
 * widgets with their signals blocked. The date basis buttons are created from kTaxBases, and their
 * position in m_bases is what links a button to its basis.
 */
#include "reports/sales/ui/saltaxrp_view.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::reports::sales {

using platform::qtText;

SaltaxrpView::SaltaxrpView(Saltaxrp& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kSaltaxrpTitle));
    auto* layout = new QVBoxLayout(this);
    const frame::ReportFrameWidget::Command forward = [this](const std::function<void()>& run) {
        this->command(run);
    };
    m_frame = new frame::ReportFrameWidget(model, forward, {.heading = kSaltaxrpTitle}, this);
    layout->addWidget(m_frame);
    QVBoxLayout* body = m_frame->body();

    // Qt makes radio buttons with the same parent exclusive, so each group box as parent keeps
    // Detail / Summary independent of the date bases below.
    auto* modeBox = new QGroupBox(this);
    auto* modeRow = new QHBoxLayout(modeBox);
    m_detail = new QRadioButton(QStringLiteral("Detail"), modeBox);
    m_detail->setObjectName("optDetail");
    m_summary = new QRadioButton(QStringLiteral("Summary"), modeBox);
    m_summary->setObjectName("optSummary");
    modeRow->addWidget(m_detail);
    modeRow->addWidget(m_summary);
    body->addWidget(modeBox);
    // clicked is used here and below because setChecked() does not emit it, so refresh() cannot
    // trigger a setter.
    connect(m_detail, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setSummary(false); }); });
    connect(m_summary, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setSummary(true); }); });

    m_returns = new QCheckBox(QStringLiteral("Include Returns?"), this);
    m_returns->setObjectName("chkIncludeReturns");
    body->addWidget(m_returns);
    connect(m_returns, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setIncludereturns(on); }); });

    auto* basisBox = new QGroupBox(this);
    auto* basisColumn = new QVBoxLayout(basisBox);
    int n = 0;
    for (TaxBasis basis : kTaxBases) {
        auto* option = new QRadioButton(qtText(taxBasisCaption(basis)), basisBox);
        // The counter is raised before use, so the object names start at optUseDates1 for the
        // first entry of kTaxBases.
        option->setObjectName(QStringLiteral("optUseDates%1").arg(++n));
        basisColumn->addWidget(option);
        // The push order must follow kTaxBases, because refresh() compares m_bases[i] with
        // kTaxBases[i].
        m_bases.push_back(option);
        connect(option, &QRadioButton::clicked, this,
                [this, basis] { command([this, basis] { m_model.setUsedates(basis); }); });
    }
    body->addWidget(basisBox);

    m_taxOnly = new QCheckBox(QStringLiteral("Only include months with Tax?"), this);
    m_taxOnly->setObjectName("chkTaxMonthsOnly");
    body->addWidget(m_taxOnly);
    connect(m_taxOnly, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setTaxmonthsonly(on); }); });

    m_export = new QCheckBox(qtText(frame::kFrameExportCaption), this);
    m_export->setObjectName("chkExportToExcel");
    body->addWidget(m_export);
    connect(m_export, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setExportBox(on); }); });
    refresh();
}

void SaltaxrpView::refresh() {
    m_frame->refresh();
    for (QRadioButton* option : {m_detail, m_summary}) {
        const QSignalBlocker block(option);
        // One expression serves both buttons. With summary() true, Detail gives false == true and
        // goes off, while Summary gives true == true and goes on; with summary() false the results
        // swap.
        option->setChecked((option == m_summary) == m_model.summary());
    }
    for (size_t i = 0; i < m_bases.size(); ++i) {
        const QSignalBlocker block(m_bases[i]);
        // Qt ignores setChecked(false) on the checked button of an exclusive group. The old choice
        // goes off when the loop checks the new one.
        m_bases[i]->setChecked(m_model.usedates() == kTaxBases[i]);
    }
    for (auto [box, on] : {std::pair{m_returns, m_model.includereturns()},
                           std::pair{m_taxOnly, m_model.taxmonthsonly()},
                           std::pair{m_export, m_model.exportBox()}}) {
        const QSignalBlocker block(box);
        box->setChecked(on);
    }
}

}  // namespace quorvane::reports::sales
