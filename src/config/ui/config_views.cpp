#include "config/ui/config_views.h"

#include "config/ui/data_set_views.h"
#include "config/ui/datacfg_editor_view.h"
#include "core/ui/table_grid_view.h"

namespace quorvane::config {

void registerConfigViews(platform::QtScreens& screens) {
    screens.addView<DataSetChoice, DataSetChoiceView>();
    screens.addView<DataSetEditor, DataSetEditorView>();
    screens.addView<NewDataSetDialog, NewDataSetDialogView>();
    screens.addView<ExpressDataSetChoice, ExpressDataSetChoiceView>();
    // The data-set settings editor and its record editor.
    screens.addView<DatacfgEditor, DatacfgEditorView>();
    screens.addView<DatacfgBrowse, core::TableGridView>();
}

}  // namespace quorvane::config
