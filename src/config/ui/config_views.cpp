#include "config/ui/config_views.h"

#include "config/ui/data_set_views.h"
#include "config/ui/opening_message_views.h"
#include "config/ui/reference_list_views.h"

namespace quorvane::config {

void registerConfigViews(platform::QtScreens& screens) {
    screens.addView<DataSetChoice, DataSetChoiceView>();
    screens.addView<DataSetEditor, DataSetEditorView>();
    screens.addView<NewDataSetDialog, NewDataSetDialogView>();
    screens.addView<ExpressDataSetChoice, ExpressDataSetChoiceView>();
    screens.addView<CountryList, CountryListView>();
    screens.addView<CountryLookup, CountryLookupView>();
    screens.addView<SourceList, SourceListView>();
    screens.addView<OpeningMessageEditor, OpeningMessageEditorView>();
    screens.addView<CompletedOrderSetup, CompletedOrderSetupView>();
}

}  // namespace quorvane::config
