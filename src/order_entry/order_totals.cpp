// Placeholder bodies until this module lands; each throws.
#include "order_entry/order_totals.h"

#include <stdexcept>

namespace quorvane::order_entry {

void Calc1ItemTotal(core::Session&, OrderState&) {
    throw std::logic_error("order_totals.cpp: not built yet");
}

void CalcItemTotals(core::Session&, OrderState&) {
    throw std::logic_error("order_totals.cpp: not built yet");
}

void CalcSubTotal(core::Session&, OrderState&) {
    throw std::logic_error("order_totals.cpp: not built yet");
}

void CalcTax(core::Session&, OrderState&) {
    throw std::logic_error("order_totals.cpp: not built yet");
}

void CalcOdrTotal(core::Session&, OrderState&) {
    throw std::logic_error("order_totals.cpp: not built yet");
}

void ReCalcTotals(core::Session&, OrderState&) {
    throw std::logic_error("order_totals.cpp: not built yet");
}

void setgwchargeflag(core::Session&, OrderState&) {
    throw std::logic_error("order_totals.cpp: not built yet");
}

void DiscType(core::Session&, OrderState&) {
    throw std::logic_error("order_totals.cpp: not built yet");
}

void Get_Item_Totals_From_Related_Orders(core::Session&, OrderState&, int64_t) {
    throw std::logic_error("order_totals.cpp: not built yet");
}

}  // namespace quorvane::order_entry
