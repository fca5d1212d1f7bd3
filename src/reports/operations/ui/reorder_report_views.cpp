/*
 * Builds the reorder report form: a report frame, a group of order types, the vendor selection and
 * three further check boxes. Each option click runs a model setter through command, and refresh
 * sets the controls from the model's getters. The order type is held in the model as an entry of
 * kReOrderOrderTypes, not as a button number.
 */
#include "reports/operations/ui/reorder_report_views.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"
#include "reports/frame/ui/report_frame_widget.h"

namespace quorvane::reports::operations {

using platform::qtText;

ReOrderView::ReOrderView(ReOrderScreen& model, QWidget* parent)
    : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kReOrderTitle));
    auto* layout = new QVBoxLayout(this);
    m_frame = new frame::ReportFrameWidget(
        model, [this](const std::function<void()>& run) { command(run); },
        {.heading = kReOrderTitle, .dates = true}, this);
    layout->addWidget(m_frame);
    m_frame->body()->addWidget(new QLabel(QStringLiteral("(Order Date)"), this));
    auto* group = new QGroupBox(QStringLiteral("Type of Orders to Use for Report"), this);
    group->setObjectName("grpTypeOfOrders");
    auto* options = new QVBoxLayout(group);
    // The number of buttons comes from m_types, so kReOrderOrderTypes needs at least that many
    // entries. Names count from 1: i = 0 gives optTypeOfOrders1.
    for (size_t i = 0; i < m_types.size(); ++i) {
        const std::string name = "optTypeOfOrders" + std::to_string(i + 1);
        // The group box is passed as parent, not the view. Qt makes radio buttons with the same
        // parent exclusive, so this set stays independent of radio buttons placed elsewhere on the
        // form.
        m_types[i] = platform::namedOptionButton(group, name.c_str(), kReOrderOrderTypes[i]);
        options->addWidget(m_types[i]);
        // Capturing i by value is enough, because the table entry is looked up again when the
        // click arrives.
        connect(m_types[i], &QRadioButton::clicked, this, [this, i] {
            command([this, i] { m_model.setTypeOfOrders(kReOrderOrderTypes[i]); });
        });
    }
    m_frame->body()->addWidget(group);
    auto* note = new QLabel(qtText(kReOrderNote), this);
    note->setObjectName("lblNote");
    // Lets the note break over several lines; on one line, its full length would set the minimum
    // width of the form.
    note->setWordWrap(true);
    m_frame->body()->addWidget(note);
    m_allVendors = platform::namedCheckBox(this, "chkAllVendors", "All Vendors");
    m_selectVendors = platform::button(this, "cmdSelectVendors", QStringLiteral("Select Vendors"));
    auto* vendors = new QHBoxLayout;
    vendors->addWidget(m_allVendors);
    vendors->addWidget(m_selectVendors);
    vendors->addStretch();
    m_frame->body()->addLayout(vendors);
    m_excludeReturns =
        platform::namedCheckBox(this, "chkExcludeReturns", "Exclude Credits/Returns");
    m_onlyReorderLevel = platform::namedCheckBox(this, "chkOnlyReorderLevel",
                                                 "Only inclue items with re-order levels?");
    m_exportToAccess = platform::namedCheckBox(this, "chkExportToAccess", "Export to MS Access");
    // The boxes appear from top to bottom in the order of this list, so changing the order here
    // changes the form.
    for (QCheckBox* box : {m_excludeReturns, m_onlyReorderLevel, m_exportToAccess}) {
        m_frame->body()->addWidget(box);
    }

    // These boxes are connected to clicked, not toggled. Qt emits clicked for user actions but not
    // when code sets the state, so showing the model's values in refresh does not run the setters
    // again.
    connect(m_allVendors, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setAllVendors(on); }); });
    connectCommand(m_selectVendors, m_model, &ReOrderScreen::selectVendors);
    connect(m_excludeReturns, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setExcludeReturns(on); }); });
    connect(m_onlyReorderLevel, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setOnlyReorderLevelItems(on); }); });
    connect(m_exportToAccess, &QCheckBox::clicked, this,
            [this](bool on) { command([this, on] { m_model.setExportToAccess(on); }); });
    // The first refresh replaces Qt's default unchecked states with the model's values. It needs
    // the widgets above, as it dereferences their pointers without checking them.
    refresh();
}

void ReOrderView::refresh() {
    m_frame->refresh();
    for (size_t i = 0; i < m_types.size(); ++i) {
        // Compares with the same table entry the click handler stores, so only the button for the
        // stored type is set. A value that is not in the table matches none of them.
        platform::setCheckedQuietly(*m_types[i], m_model.typeOfOrders() == kReOrderOrderTypes[i]);
    }
    platform::setCheckedQuietly(*m_allVendors, m_model.allVendors());
    // The button's state is asked from the model, not worked out here from the All Vendors box, so
    // that rule stays in one place.
    m_selectVendors->setEnabled(m_model.selectVendorsEnabled());
    platform::setCheckedQuietly(*m_excludeReturns, m_model.excludeReturns());
    platform::setCheckedQuietly(*m_onlyReorderLevel, m_model.onlyReorderLevelItems());
    platform::setCheckedQuietly(*m_exportToAccess, m_model.exportToAccess());
}

void registerReOrderViews(platform::QtScreens& screens) {
    screens.addView<ReOrderScreen, ReOrderView>();
}

}  // namespace quorvane::reports::operations
