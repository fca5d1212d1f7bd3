/*
 * Answers both out-of-stock entry points with the unavailable notice; outofstock also sets the
 * session's `crashed` flag, so its caller sees an early end, while outofstk leaves it untouched.
 */
#include "release/out_of_stock.h"

#include "core/session.h"

namespace quorvane::release {

OutOfStockState& outOfStockState(core::Session& session) {
    return session.part<OutOfStockState>();
}

void outofstock(core::Session& session, std::string_view calledby, std::string_view sku,
                int64_t ordernum) {
    (void)calledby;
    (void)sku;
    (void)ordernum;
    session.ui().unavail();
    outOfStockState(session).crashed = true;
}

void outofstk(core::Session& session) {
    session.ui().unavail();
}

}  // namespace quorvane::release
