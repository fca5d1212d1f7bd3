#include "card_batches/ui/card_batches_views.h"

#include "platform/ui/screens.h"

namespace quorvane::card_batches {

void registerCardBatchViews(platform::Screens&) {}

}  // namespace quorvane::card_batches
