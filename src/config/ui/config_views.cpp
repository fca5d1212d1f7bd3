#include "config/ui/config_views.h"

#include "config/ui/data_set_views.h"

namespace quorvane::config {

void registerConfigViews(platform::QtScreens& screens) {
    screens.addView<DataSetChoice, DataSetChoiceView>("datasel");
    screens.addView<DataSetEditor, DataSetEditorView>("dataset");
    screens.addView<NewDataSetDialog, NewDataSetDialogView>("datanew");
    screens.addView<ExpressDataSetChoice, ExpressDataSetChoiceView>("select_express_dataset");
}

}  // namespace quorvane::config
