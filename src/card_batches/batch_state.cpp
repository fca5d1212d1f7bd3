/*
 * Fetches the card-batch values from the session, so callers holding the same session share them.
 */
#include "card_batches/batch_state.h"

#include "core/session.h"

namespace quorvane::card_batches {

CardBatchState& cardBatchState(core::Session& session) {
    return session.part<CardBatchState>();
}

}  // namespace quorvane::card_batches
