#include "marketing/ui/marketing_views.h"

#include "core/ui/table_grid_view.h"
#include "marketing/ui/source_key_lookup_views.h"

namespace quorvane::marketing {

void registerMarketingViews(platform::QtScreens& screens) {
    // Each form of the marketing masters adds its view here, one block each.
    (void)screens;
    // The source-key lookup with its browse window, and the SKU price screen.
    screens.addView<SourceKeyLookup, SourceKeyLookupView>();
    screens.addView<SourceKeyBrowse, core::TableGridView>();
    screens.addView<AdvertSkuAe, AdvertSkuAeView>();
}

}  // namespace quorvane::marketing
