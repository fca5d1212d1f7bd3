#include "inventory/ui/inventory_views.h"

#include "inventory/departments.h"
#include "inventory/ui/department_views.h"

namespace quorvane::inventory {

void registerInventoryViews(platform::QtScreens& screens) {
    // Each form of the item master adds its view here, one block each.
    (void)screens;
    // The department screen.
    screens.addView<SkuDept, SkuDeptView>();
}

}  // namespace quorvane::inventory
