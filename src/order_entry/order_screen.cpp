#include "order_entry/order_screen.h"

#include <utility>

#include "order_entry/order_line_entry.h"

namespace quorvane::order_entry {

OrderScreen::OrderScreen(core::Session& session, std::string cmode_, char cordertype_,
                         int64_t nordernum_, int64_t nparentordernum_, char ctab_)
    : nordernum(nordernum_),
      nparentordernum(nparentordernum_),
      cmode(std::move(cmode_)),
      cordertype(cordertype_),
      ctab(ctab_),
      m_session(session),
      m_order(session),
      m_lines(std::make_unique<OrderLineEntry>(session, m_order)) {}

OrderScreen::~OrderScreen() = default;

OrderLineEntry& OrderScreen::lines() {
    return *m_lines;
}

bool OrderScreen::loadorder(int64_t ordernum) {
    return ordernum > 0;
}

void OrderScreen::loaddata(int64_t) {}

void OrderScreen::updatedisplay() {}

void OrderScreen::displayactive() {}

void OrderScreen::displaycancelled() {}

void OrderScreen::setfilteron_cordstmp(int64_t, char) {}

}  // namespace quorvane::order_entry
