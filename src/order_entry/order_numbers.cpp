// Placeholder bodies until this module lands; each throws.
#include "order_entry/order_numbers.h"

#include <stdexcept>

namespace quorvane::order_entry {

int64_t GetOrdernum(core::Session&, OrderState&) {
    throw std::logic_error("order_numbers.cpp: not built yet");
}

int64_t GetItemnum(core::Session&, OrderState&) {
    throw std::logic_error("order_numbers.cpp: not built yet");
}

int64_t GetItemnums(core::Session&, int64_t) {
    throw std::logic_error("order_numbers.cpp: not built yet");
}

int64_t GetSubOdrNum(core::Session&, OrderState&, SubOrderCaller) {
    throw std::logic_error("order_numbers.cpp: not built yet");
}

char kindOfOrderNumber(int64_t) {
    throw std::logic_error("order_numbers.cpp: not built yet");
}

int64_t mainOrderOf(int64_t) {
    throw std::logic_error("order_numbers.cpp: not built yet");
}

int subNumberOf(int64_t) {
    throw std::logic_error("order_numbers.cpp: not built yet");
}

std::string cmainodr(int64_t) {
    throw std::logic_error("order_numbers.cpp: not built yet");
}

std::string csubodr(int64_t) {
    throw std::logic_error("order_numbers.cpp: not built yet");
}

}  // namespace quorvane::order_entry
