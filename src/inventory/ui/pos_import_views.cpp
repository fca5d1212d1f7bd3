/*
 * Builds the import form as a fixed set of buttons, with captions taken from constants and clicks
 * passed through command to the Skuimp model. The form shows no model data that could change, so
 * its refresh is empty and the constructor does not call it.
 */
#include "inventory/ui/pos_import_views.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/qt/view_helpers.h"

namespace quorvane::inventory {

using platform::qtText;

SkuimpView::SkuimpView(Skuimp& model, QWidget* parent) : FormView(model, parent), m_model(model) {
    setWindowTitle(qtText(kPosImportCaption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(platform::headingLabel(this, qtText(kPosImportHeading)));

    auto* section = new QGroupBox(qtText(kPosImportSection), this);
    section->setObjectName("grpImport");
    auto* row = new QHBoxLayout(section);
    QPushButton* newSkus =
        platform::button(section, QStringLiteral("cmdNewSkus"), qtText(kPosNewSkusButton));
    QPushButton* existing = platform::button(section, QStringLiteral("cmdExistingSkus"),
                                             qtText(kPosExistingSkusButton));
    // The state is asked for once, from a static function that needs no model object. As refresh
    // does nothing in this view, the answer holds for as long as the form exists.
    existing->setEnabled(Skuimp::existingSkusEnabled());
    row->addWidget(newSkus);
    row->addWidget(existing);
    layout->addWidget(section);

    QPushButton* departments =
        platform::button(this, QStringLiteral("cmdUpdateDepts"), qtText(kPosDepartmentsButton));
    layout->addWidget(departments);
    QPushButton* exitButton = platform::button(this, QStringLiteral("cmdExit"),
                                               QStringLiteral("E&xit"), qtText(kPosExitStatus));
    platform::addButtonRow(*layout, {exitButton});
    platform::addStatusBar(*layout, this);
    // The chain goes from the new-SKU button straight to the departments button and leaves out the
    // existing-SKU one.
    platform::chainTabOrder({newSkus, departments, exitButton});

    connect(newSkus, &QPushButton::clicked, this,
            [this] { command([this] { m_model.newSkus(); }); });
    connect(departments, &QPushButton::clicked, this,
            [this] { command([this] { m_model.updateDepartments(); }); });
    connect(exitButton, &QPushButton::clicked, this,
            [this] { command([this] { m_model.exit(); }); });
}

}  // namespace quorvane::inventory
