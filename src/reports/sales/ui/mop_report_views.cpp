/*
 * Serves two report screens with one view class. The public constructors pass their model to a
 * shared private one, which builds the common criteria and adds two extra checkboxes only when it
 * also receives a Dailyrep pointer. Clicks run through command() on the model's setters, and
 * refresh() reads every shown criterion back. The m_daily pointer is the single switch between the
 * two forms, so code touching the extra boxes must test it first.
 */
#include "reports/sales/ui/mop_report_views.h"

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
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::reports::sales {

using platform::qtText;

namespace {

// Runs parallel to kMopBases: entry i names the button built for kMopBases[i], so reordering one
// without the other would put names on the wrong date bases. The length also matches the m_bases
// array.
constexpr std::array<const char*, 5> kBasisNames = {"optDateOrdered", "optDateAuthorized",
                                                    "optDateSentToPos", "optDateSettled",
                                                    "optShipDate"};

QCheckBox* checkBox(QWidget* parent, const char* name, std::string_view caption) {
    auto* made = new QCheckBox(qtText(caption), parent);
    made->setObjectName(name);
    return made;
}

}  // namespace

// The model is passed twice, once as the common MopReportScreen and once as a Dailyrep, which
// gives access to the setters the common type is not used for here.
MopReportView::MopReportView(Dailyrep& model, QWidget* parent)
    : MopReportView(model, &model, kDailyrepTitle, parent) {}

// The null pointer leaves m_excludeZero and m_accounting uncreated, so both stay null for the life
// of the view.
MopReportView::MopReportView(ProfitAnalysisReport& model, QWidget* parent)
    : MopReportView(model, nullptr, kProfitAnalysisTitle, parent) {}

MopReportView::MopReportView(MopReportScreen& model, Dailyrep* daily, std::string_view title,
                             QWidget* parent)
    : FormView(model, parent), m_model(model), m_daily(daily) {
    setWindowTitle(qtText(title));
    auto* layout = new QVBoxLayout(this);
    m_frame = new frame::ReportFrameWidget(
        model, [this](const std::function<void()>& run) { command(run); }, {.heading = title},
        this);
    layout->addWidget(m_frame);
    QVBoxLayout& body = *m_frame->body();

    auto* salesRow = new QHBoxLayout;
    auto* salesCaption = new QLabel(qtText(kMopSalesIdCaption), this);
    salesCaption->setObjectName("lblSalesId");
    m_salesId = new QLineEdit(this);
    m_salesId->setObjectName("txtSalesId");
    m_salesId->setMaxLength(static_cast<int>(kMopSalesIdWidth));
    salesCaption->setBuddy(m_salesId);
    salesRow->addWidget(salesCaption);
    salesRow->addWidget(m_salesId);
    salesRow->addStretch();
    body.addLayout(salesRow);
    // The last argument redraws the entire view, so the box comes back with the model's version of
    // the sales ID.
    platform::connectTyping(this, m_salesId, m_model, &MopReportScreen::setSalesId,
                            [this] { refresh(); });

    auto* bases = new QGroupBox(this);
    bases->setObjectName("grpUsedates");
    auto* basesLayout = new QVBoxLayout(bases);
    auto* basesGroup = new QButtonGroup(this);
    for (size_t i = 0; i < kMopBases.size(); ++i) {
        // A copy per pass lets the click handler keep its own basis after the loop has ended.
        const MopBasis basis = kMopBases[i];
        auto* option = new QRadioButton(qtText(mopBasisText(basis)), bases);
        option->setObjectName(kBasisNames[i]);
        basesGroup->addButton(option);
        basesLayout->addWidget(option);
        connect(option, &QRadioButton::clicked, this,
                [this, basis] { command([this, basis] { m_model.setUsedates(basis); }); });
        // The position in m_bases has to equal the position in kMopBases, since refresh() walks
        // both with one index.
        m_bases[i] = option;
    }
    body.addWidget(bases);

    if (m_daily != nullptr) {
        m_excludeZero = checkBox(this, "chkExcludeZero", kDailyrepZeroCaption);
        body.addWidget(m_excludeZero);
        connect(m_excludeZero, &QCheckBox::clicked, this, [this](bool on) {
            command([this, on] { m_daily->setExcludezerovalues(on); });
        });
    }
    m_excludeRefunds = checkBox(this, "chkExcludeRefunds", kMopRefundsCaption);
    body.addWidget(m_excludeRefunds);
    connect(m_excludeRefunds, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setExcluderefunds(on); }); });
    // A second test of m_daily, rather than one block for both boxes, places the refunds box
    // between the two extra ones.
    if (m_daily != nullptr) {
        m_accounting = checkBox(this, "chkAccountingFormat", kDailyrepAccountingCaption);
        body.addWidget(m_accounting);
        connect(m_accounting, &QCheckBox::clicked, this, [this](bool on) {
            command([this, on] { m_daily->setAccountingformat(on); });
        });
    }

    auto* keys = new QHBoxLayout;
    m_allKeys = checkBox(this, "chkAllKeys", kMopAllKeysCaption);
    m_selectKeys = platform::button(this, "cmdSelectKeys", qtText(kMopSelectKeysCaption));
    keys->addWidget(m_allKeys);
    keys->addWidget(m_selectKeys);
    keys->addStretch();
    body.addLayout(keys);
    connect(m_allKeys, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setAllskeys(on); }); });
    connectCommand(m_selectKeys, m_model, &MopReportScreen::selectSourceKeys);

    auto* detsumm = new QHBoxLayout;
    // The group makes Detail and Summary exclusive as a pair, whatever other radio buttons share
    // their parent. Without it Qt would treat all ungrouped siblings as one set.
    auto* detsummGroup = new QButtonGroup(this);
    m_detail = new QRadioButton(qtText(kMopDetailCaption), this);
    m_detail->setObjectName("optDetail");
    m_summary = new QRadioButton(qtText(kMopSummaryCaption), this);
    m_summary->setObjectName("optSummary");
    detsummGroup->addButton(m_detail);
    detsummGroup->addButton(m_summary);
    detsumm->addWidget(m_detail);
    detsumm->addWidget(m_summary);
    detsumm->addStretch();
    body.addLayout(detsumm);
    // The model keeps this choice as a number, 1 for Detail and 2 for Summary; refresh() tests for
    // the same two values.
    connect(m_detail, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setDetsumm(1); }); });
    connect(m_summary, &QRadioButton::clicked, this,
            [this] { command([this] { m_model.setDetsumm(2); }); });

    m_graph = platform::pictureButton(this, "cmdGraph", "Graph", "graph.bmp");
    m_graph->setToolTip(QStringLiteral("Graph report"));
    auto* graphRow = new QHBoxLayout;
    graphRow->addStretch();
    graphRow->addWidget(m_graph);
    body.addLayout(graphRow);
    connect(m_graph, &QPushButton::clicked, this,
            [this] { command([this] { m_model.graph(); }); });
    refresh();
}

void MopReportView::refresh() {
    m_frame->refresh();
    platform::showText(*m_salesId, m_model.salesId());
    for (size_t i = 0; i < kMopBases.size(); ++i) {
        // Covers one button for one pass of the loop. The button for the model's basis is checked
        // and Qt clears the one checked before.
        const QSignalBlocker block(m_bases[i]);
        m_bases[i]->setChecked(m_model.usedates() == kMopBases[i]);
    }
    // Sets the tick and the enabled state together. The default of true means a box is enabled on
    // each refresh unless the caller passes a state of its own.
    const auto show = [](QCheckBox* box, bool on, bool enabled = true) {
        const QSignalBlocker block(box);
        box->setChecked(on);
        box->setEnabled(enabled);
    };
    if (m_daily != nullptr) {
        show(m_excludeZero, m_daily->excludezerovalues());
        // The only box here whose enabled state comes from the model; it still shows its tick
        // while disabled.
        show(m_accounting, m_daily->accountingformat(), m_daily->accountingformatEnabled());
    }
    show(m_excludeRefunds, m_model.excluderefunds());
    show(m_allKeys, m_model.allskeys());
    m_selectKeys->setEnabled(m_model.selectKeysEnabled());
    // Both are silenced before either changes, as checking one unchecks the other. With a value
    // other than 1 or 2 neither gets checked, and a button already on stays on.
    const QSignalBlocker detail(m_detail);
    const QSignalBlocker summary(m_summary);
    m_detail->setChecked(m_model.detsumm() == 1);
    m_summary->setChecked(m_model.detsumm() == 2);
}

// One view class is registered for two models; the constructor overload for the model's type
// decides whether the extra boxes appear.
void registerMopReportViews(platform::QtScreens& screens) {
    screens.addView<Dailyrep, MopReportView>();
    screens.addView<ProfitAnalysisReport, MopReportView>();
}

}  // namespace quorvane::reports::sales
