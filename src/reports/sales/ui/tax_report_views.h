#pragma once

namespace quorvane::platform {
class QtScreens;
}  // namespace quorvane::platform

namespace quorvane::reports::sales {

/// Registers the views of `itsoldrp`, `saltaxrp` and `taxcstrp`.
void registerTaxReportViews(platform::QtScreens& screens);

}  // namespace quorvane::reports::sales
