/*
 * Runs the confirmation step for a card charge, working directly on the payment's values instead
 * of on a copy. Opening the dialog already changes those values, so the constructor first keeps
 * the three originals and cancel() writes them back. Send2ICV drives one round: build, show, then
 * read the answer, treating whatever is not an explicit Process as a cancel.
 */
#include "payments/card_confirmation.h"

#include "config/settings.h"
#include "core/session.h"
#include "order_dialogs/save_prompts.h"
#include "payments/card_exchange.h"
#include "payments/payment_values.h"
#include "platform/crypto/card_vault.h"

namespace quorvane::payments {

using platform::Value;

CardConfirmation::CardConfirmation(PaymentValues& values)
    : m_values(values),
      m_supervisor(values.session().login.g_is_supervisor),
      m_savedSettle(values.get("settlecc")),
      m_savedDuplicate(values.get("forcedup")),
      m_savedForceSettlement(values.get("forcesettl")) {
    bool settle = values.flag("settlecc");
    // The unsaved test comes first: with paynum 0 the configured default wins even when
    // processedchk is set.
    if (values.whole("paynum") == 0) {
        settle = config::rowLogical(values.session(), "cfg", "dfsettlecc");
    } else if (values.flag("processedchk")) {
        settle = true;
    }
    m_values.set("settlecc", Value(settle));
    m_values.set("forcedup", Value(false));
}

std::string CardConfirmation::cardNumberShown() const {
    return platform::maskCardNumber(m_values.text("cardnum"));
}

std::string CardConfirmation::amountShown() const {
    return platform::alltrim(
        order_dialogs::OrderTotalsDisplay::money(m_values.number("cctotalchg")));
}

bool CardConfirmation::settle() const {
    return m_values.flag("settlecc");
}

bool CardConfirmation::forceDuplicate() const {
    return m_values.flag("forcedup");
}

bool CardConfirmation::forceSettlement() const {
    return m_values.flag("forcesettl");
}

bool CardConfirmation::setSettle(bool on) {
    if (!settleEnabled()) {
        return false;
    }
    m_values.set("settlecc", Value(on));
    // setForceSettlement refuses every change while settle is off, so a tick left standing here
    // could not be removed through the dialog.
    if (!on) {
        m_values.set("forcesettl", Value(false));
    }
    return true;
}

void CardConfirmation::setForceDuplicate(bool on) {
    m_values.set("forcedup", Value(on));
}

bool CardConfirmation::setForceSettlement(bool on) {
    if (!forceSettlementEnabled()) {
        return false;
    }
    m_values.set("forcesettl", Value(on));
    return true;
}

void CardConfirmation::process() {
    m_sendit = true;
    close();
}

void CardConfirmation::cancel() {
    m_sendit = false;
    // A pressed Cancel leaves sendit false, so Send2ICV calls this a second time; the flag limits
    // the write-back to the first call.
    if (!m_restored) {
        // A cancelled confirmation leaves no trace: the save must not store a settle
        // choice the operator abandoned.
        m_values.set("settlecc", m_savedSettle);
        m_values.set("forcedup", m_savedDuplicate);
        m_values.set("forcesettl", m_savedForceSettlement);
        m_restored = true;
    }
    close();
}

bool Send2ICV(PaymentValues& values) {
    CardConfirmation dialog(values);
    values.session().screens().show(dialog);
    if (!dialog.sendit()) {
        // The dialog has no close box; a host that ends it otherwise counts as Cancel.
        dialog.cancel();
    }
    return dialog.sendit();
}

}  // namespace quorvane::payments
