/*
 * Gives `Cursors` its defaulted destructor, defined out of line here.
 */
#include "core/sku_cursors.h"

namespace quorvane::core {

Cursors::~Cursors() = default;

}  // namespace quorvane::core
