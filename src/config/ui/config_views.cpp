#include "config/ui/config_views.h"

#include "config/ui/data_set_views.h"

namespace quorvane::config {

void registerConfigViews(platform::QtScreens& screens) {
    screens.addView<DataSetChoice, DataSetChoiceView>();
    screens.addView<DataSetEditor, DataSetEditorView>();
    screens.addView<NewDataSetDialog, NewDataSetDialogView>();
    screens.addView<ExpressDataSetChoice, ExpressDataSetChoiceView>();
}

}  // namespace quorvane::config
