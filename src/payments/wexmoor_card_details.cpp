/*
 * Lets the two card-detail dialogs edit the payment screen's own values directly, so nothing is
 * copied back when a dialog closes. The locks are read from the marks once, in the constructors; a
 * setter whose lock is on drops its input silently. The second card's leave methods run the shared
 * entry checks, and on a refusal they return false and note a field name, which takeFocus() hands
 * out once and clears.
 */
#include "payments/wexmoor_card_details.h"

#include <utility>

#include "payments/card_entry.h"
#include "payments/card_helpers.h"

namespace quorvane::payments::wexmoor {

using platform::Value;

PrimaryCardDetails::PrimaryCardDetails(PaymentValues& values)
    : m_values(values),
      m_processedLocked(values.flag("process_1")),
      m_settledLocked(values.flag("settled_1")) {}

void PrimaryCardDetails::setProcessedDate(platform::Date date) {
    if (!m_processedLocked) {
        m_values.set("proc_dt_1", Value(date));
    }
}

void PrimaryCardDetails::setSettledDate(platform::Date date) {
    if (!m_settledLocked) {
        m_values.set("settl_dt_1", Value(date));
    }
}

// The settled mark alone also locks the processed fields, so settled_2 without process_2 still
// locks all six.
SecondCardDetails::SecondCardDetails(PaymentValues& values, const PaymentMethodLists& lists)
    : m_values(values),
      m_lists(lists),
      m_processedLocked(values.flag("process_2") || values.flag("settled_2")),
      m_settledLocked(values.flag("settled_2")) {}

void SecondCardDetails::activate() {
    core::Session& session = m_values.session();
    const std::string mask = m_lists.maskOf(m_values.text("tmpcctype2"));
    m_values.set("tmpcardnum_2", Value(ParseCCNum(session, m_values.text("ccnum_2"), mask)));
}

bool SecondCardDetails::leaveCardNumber(const std::string& typed) {
    // Locked fields report true without looking at the text, so the focus can move on.
    if (m_processedLocked) {
        return true;
    }
    core::Session& session = m_values.session();
    const CardNumberCheck check = checkCardNumber(session, typed, m_lists);
    // A refused entry stays on show as typed, while ccnum_2 keeps the last accepted number.
    m_values.set("tmpcardnum_2", Value(check.accepted ? check.shown : typed));
    if (!check.accepted) {
        m_focus = "txtCcnum2";
        return false;
    }
    m_values.set("ccnum_2", Value(check.cardnum));
    m_values.set("tmpcctype2", Value(check.cardnum.empty() ? std::string() : check.cardType));
    m_values.set("cctype_2", Value(m_lists.cardTypeKey(check.cardType)));
    return true;
}

bool SecondCardDetails::leaveExpiry(const std::string& typed) {
    if (m_processedLocked) {
        return true;
    }
    std::optional<std::string> expiry = checkExpiry(m_values.session(), typed);
    if (!expiry) {
        // Unlike a refused card number, a refused expiry does go into the stored field, so the
        // text is still there to correct.
        m_values.set("ccexp_2", Value(typed));
        m_focus = "txtCcexp2";
        return false;
    }
    m_values.set("ccexp_2", Value(*expiry));
    return true;
}

void SecondCardDetails::setProcessedDate(platform::Date date) {
    if (!m_processedLocked) {
        m_values.set("proc_dt_2", Value(date));
    }
}

void SecondCardDetails::setProcessedApproval(const std::string& code) {
    if (!m_processedLocked) {
        m_values.set("procappr_2", Value(code));
    }
}

void SecondCardDetails::setSettledDate(platform::Date date) {
    if (!m_settledLocked) {
        m_values.set("settl_dt_2", Value(date));
    }
}

void SecondCardDetails::setSettlementApproval(const std::string& code) {
    if (!m_settledLocked) {
        m_values.set("settappr_2", Value(code));
    }
}

std::string SecondCardDetails::takeFocus() {
    return std::exchange(m_focus, std::string());
}

}  // namespace quorvane::payments::wexmoor
