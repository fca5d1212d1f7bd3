/*
 * Connects the order engine's dialog interface to the actual dialogs, and controls which set of
 * dialogs a session uses. ScreenOrderDialogs keeps no state and forwards each call.
 * InstalledOrderDialogs swaps the pointer in the session's OrderEntryState and restores it on
 * destruction.
 */
#include "order_entry/screen_order_dialogs.h"

#include "core/session.h"
#include "order_dialogs/back_order_warning.h"
#include "order_dialogs/daily_specials.h"
#include "order_dialogs/item_lookups.h"
#include "order_dialogs/refund_reasons.h"
#include "order_entry/gift_certificates.h"

namespace quorvane::order_entry {

std::optional<std::string> ScreenOrderDialogs::giftCertificateNumber(core::Session& session,
                                                                     OrderState& order,
                                                                     const std::string& current) {
    return giftcert(session, order, current);
}

void ScreenOrderDialogs::noLongerAvailable(core::Session& session, const std::string& item) {
    order_dialogs::nla_message(session, item);
}

void ScreenOrderDialogs::skuNotice(core::Session& session, const std::string& sku,
                                   const std::string& warning) {
    order_dialogs::sku_message(session, sku, warning);
}

bool ScreenOrderDialogs::refundReason(core::Session& session, OrderState& order) {
    return order_dialogs::refcomm(session, order);
}

bool ScreenOrderDialogs::zeroValueReason(core::Session& session, OrderState& order) {
    return order_dialogs::zerocomm(session, order);
}

// The comparison reduces the dialog's number to a yes or no: -1 gives true, any other result
// false.
bool ScreenOrderDialogs::dailySpecials(core::Session& session, OrderState& order) {
    // Offered only on standard orders, until the specials' last day, when there are
    // specials or notes; -1 when the dialog was left other than by its Exit button.
    return order_dialogs::DisplayDS(session, order) == -1;
}

bool ScreenOrderDialogs::backOrderWarning(core::Session& session, OrderState& order) {
    return order_dialogs::bkodmess(session, order);
}

// The pointer in force is saved in the initializer list, before the body overwrites it. Only the
// address of dialogs is kept, so that object must outlive this one.
InstalledOrderDialogs::InstalledOrderDialogs(core::Session& session, OrderDialogs& dialogs)
    : m_session(session), m_previous(session.part<OrderEntryState>().dialogs) {
    session.part<OrderEntryState>().dialogs = &dialogs;
}

// Restores whatever was saved, so nested installations have to end in reverse order; ending the
// outer one first would let the inner one put back a pointer to dialogs no longer in force. The
// session must still exist here.
InstalledOrderDialogs::~InstalledOrderDialogs() {
    m_session.part<OrderEntryState>().dialogs = m_previous;
}

}  // namespace quorvane::order_entry
