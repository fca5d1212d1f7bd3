#pragma once

namespace quorvane::platform {
class Screens;
}  // namespace quorvane::platform

namespace quorvane::card_batches {

/// Registers the Qt views of the card-batch screens.
void registerCardBatchViews(platform::Screens& screens);

}  // namespace quorvane::card_batches
