#pragma once

#include <QCheckBox>

#include "importers/import_wizard_data.h"
#include "platform/ui/qt/qt_screens.h"

namespace quorvane::importers {

/// "Import Wizard Data ": four check boxes (the second always disabled), the four texts and
/// the three buttons; no close box, a fixed size.
class ImportWizardDataView : public platform::FormView {
public:
    ImportWizardDataView(ImportWizardData& model, QWidget* parent = nullptr);
    void refresh() override;

private:
    ImportWizardData& m_model;
    QCheckBox* m_products = nullptr;
    QCheckBox* m_duplicates = nullptr;
    QCheckBox* m_resume = nullptr;
    QCheckBox* m_matchAll = nullptr;
};

/// Registers the Wizard conversion's screen.
void registerWizardViews(platform::QtScreens& screens);

}  // namespace quorvane::importers
