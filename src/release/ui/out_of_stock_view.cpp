#include "release/ui/out_of_stock_view.h"

#include "platform/ui/qt/qt_screens.h"

namespace quorvane::release {

void addOutOfStockViews(platform::QtScreens& screens) {
    (void)screens;
}

}  // namespace quorvane::release
