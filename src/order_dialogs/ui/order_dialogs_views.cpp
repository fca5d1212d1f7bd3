#include "order_dialogs/ui/order_dialogs_views.h"

#include "order_dialogs/ui/save_prompts_views.h"
#include "order_dialogs/ui/status_views.h"

namespace quorvane::order_dialogs {

void registerOrderDialogViews(platform::QtScreens& screens) {
    registerSavePromptViews(screens);
    registerStatusViews(screens);
}

}  // namespace quorvane::order_dialogs
