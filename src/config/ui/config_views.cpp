/*
 * Links the configuration and data-set models to the Qt views that show them: in each addView call
 * the first template argument is the model and the second is its view. The browse forms that are
 * plain tables share core::TableGridView, while the other forms name a view class of their own. A
 * form that gets a view class of its own therefore needs two things here, the include of the
 * header declaring that class and an addView line.
 */
#include "config/ui/config_views.h"

#include "config/ui/cfg_editor_views.h"
#include "config/ui/company_setup_views.h"
#include "config/ui/data_set_views.h"
#include "config/ui/datacfg_editor_view.h"
#include "config/ui/opening_message_views.h"
#include "config/ui/reference_list_views.h"
#include "config/ui/sales_tax_views.h"
#include "config/ui/setup_wizard_views.h"
#include "core/ui/table_grid_view.h"

namespace quorvane::config {

void registerConfigViews(platform::QtScreens& screens) {
    screens.addView<DataSetChoice, DataSetChoiceView>();
    screens.addView<DataSetEditor, DataSetEditorView>();
    screens.addView<NewDataSetDialog, NewDataSetDialogView>();
    screens.addView<ExpressDataSetChoice, ExpressDataSetChoiceView>();
    // Sales tax, counties and the ZIP-code picker.
    screens.addView<SalesTaxList, SalesTaxListView>();
    screens.addView<SalesTaxEditor, SalesTaxEditorView>();
    screens.addView<CountyEditor, CountyEditorView>();
    screens.addView<ZipcodeSelection, ZipcodeSelectionView>();
    // The data-set settings editor and its record editor.
    screens.addView<DatacfgEditor, DatacfgEditorView>();
    screens.addView<DatacfgBrowse, core::TableGridView>();
    // The setup wizard.
    screens.addView<SetupWizardIntro, SetupWizardIntroView>();
    screens.addView<SetupWizard, SetupWizardView>();
    // The installation settings editor, the client code and Company Setup.
    screens.addView<CfgEditor, CfgEditorView>();
    screens.addView<LookupList, LookupListView>();
    screens.addView<CfgBrowse, core::TableGridView>();
    screens.addView<VersionCodeScreen, VersionCodeView>();
    screens.addView<SwitchesBrowse, core::TableGridView>();
    screens.addView<CompanySetup, CompanySetupView>();
    // LocalCfgBrowse is registered twice with the same grid view. The extra argument tells its
    // ordinary form from its support form, so each of the two needs its own line.
    screens.addView<LocalCfgBrowse, core::TableGridView>(LocalCfgBrowse::kOrdinaryForm);
    screens.addView<LocalCfgBrowse, core::TableGridView>(LocalCfgBrowse::kSupportForm);
    screens.addView<CountryList, CountryListView>();
    screens.addView<CountryLookup, CountryLookupView>();
    screens.addView<SourceList, SourceListView>();
    screens.addView<OpeningMessageEditor, OpeningMessageEditorView>();
    screens.addView<CompletedOrderSetup, CompletedOrderSetupView>();
}

}  // namespace quorvane::config
