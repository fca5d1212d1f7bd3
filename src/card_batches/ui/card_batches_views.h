#pragma once

namespace quorvane::platform {
class QtScreens;
}  // namespace quorvane::platform

namespace quorvane::card_batches {

/// Registers the Qt views of the card-batch screens.
void registerCardBatchViews(platform::QtScreens& screens);

}  // namespace quorvane::card_batches
