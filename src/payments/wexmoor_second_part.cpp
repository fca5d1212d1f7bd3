/*
 * Handles input for the payment's second method, keeping its amount, card fields, marks and dates
 * in m_values and switching the controls to match. The handlers run their work in a callback
 * handed to after() and share the same named values, so what one stores steers the next. The
 * method name in tmpothmop decides whether a mark may be set, and the marks process_2 and
 * settled_2 decide in enable_disable_mop_2 what can still be edited. The amounts prime_amt and
 * payothamt are worked out against pymttotal, and updatepaymenttotals has to follow once they are
 * written.
 */
#include "payments/wexmoor_screen.h"

// The two-card payment screen's second part: its method, card type, amount, deposit, marks
// and card details, and its own lock rule.

#include <string>

#include "core/session.h"
#include "payments/card_entry.h"
#include "payments/card_helpers.h"
#include "payments/payment_dialogs.h"
#include "payments/wexmoor_card_details.h"

namespace quorvane::payments::wexmoor {

using platform::Decimal;
using platform::Value;

namespace {

constexpr std::string_view kProcess2NoMethodText =
    "You cannot mark the secondary payment as processed without selecting a method of payment.";
constexpr std::string_view kSettled2NoMethodText =
    "You cannot mark the secondary payment as settled without selecting a method of payment.";
constexpr std::string_view kSplitQuestion = "Split the payment totals in half?";

// An empty name and the kNoMethod entry both count as no method, so a value never set and one set
// back to none are treated alike.
bool noMethod(const std::string& name) {
    return name.empty() || name == kNoMethod;
}

}  // namespace

// --- the second part ------------------------------------------------------------------------

void OrdPay::emptySecondCard() {
    // The type name (tmpcctype2) and its key (cctype_2) go together. An emptied ccnum_2 also lets
    // chooseSecondMethod copy the primary card in again when the card method is next chosen.
    for (const char* field : {"tmpcctype2", "cctype_2", "ccexp_2", "tmpcardnum_2", "ccnum_2"}) {
        m_values.set(field, Value(""));
    }
}

void OrdPay::copyPrimaryCardToSecond() {
    m_values.set("ccnum_2", m_values.get("cardnum"));
    m_values.set("ccexp_2", m_values.get("exp"));
    // With no primary number the type is kNoMethod and CCTypeByNum is not asked. The key below is
    // looked up from this same name, which keeps name and key in step.
    const std::string type = m_values.text("cardnum").empty()
                                 ? std::string(kNoMethod)
                                 : std::string(CCTypeByNum(m_values.text("cardnum")));
    m_values.set("tmpcctype2", Value(type));
    m_values.set("cctype_2", Value(m_lists.methods.cardTypeKey(type)));
}

void OrdPay::adjustPrimaryQuestion() {
    // A total of 100.00 with a second amount of 30.00 leaves 70.00 for the primary part. When
    // prime_amt is 70.00 already, the comparison stops the question from being shown.
    const Decimal rest = m_values.number("pymttotal") - m_values.number("payothamt");
    if (m_values.number("prime_amt") != rest &&
        session().ui().yesno(std::string(kAdjustPrimaryQuestion))) {
        setDecimal("prime_amt", rest);
    }
    // Runs whatever the answer was. A second amount of 120.00 against a total of 100.00 leaves
    // -20.00, which a yes stores and this step raises to zero.
    if (m_values.number("prime_amt") < Decimal()) {
        setDecimal("prime_amt", Decimal());
    }
}

void OrdPay::chooseSecondMethod(const std::string& name) {
    after([&] {
        // Stored before the branches, because the check after accountProcedure reads tmpothmop
        // back.
        m_values.set("tmpothmop", Value(name));
        m_values.set("payothmop", Value(m_lists.methods.methodKey(name)));
        if (noMethod(name)) {
            setDecimal("payothamt", Decimal());
            emptySecondCard();
            for (const char* control_ :
                 {"txtPayothamt", "txtPayothdesc", "txtGiftcertn1", "cboCcType2", "chkDeposit",
                  "chkProcess2", "chkSettled2", "cmdCcDetails2"}) {
                control(control_).enabled = false;
            }
        } else if (name == kCardMethodName) {
            for (const char* control_ : {"txtPayothdesc", "cboCcType2", "chkDeposit", "chkProcess2",
                                         "chkSettled2", "cmdCcDetails2", "txtPayothamt"}) {
                control(control_).enabled = true;
            }
            control("txtGiftcertn1").enabled = false;
            // Only an empty second card is filled, so a number already entered survives choosing
            // the card method again.
            if (m_values.text("ccnum_2").empty()) {
                copyPrimaryCardToSecond();
            }
        } else {
            emptySecondCard();
            for (const char* control_ :
                 {"txtPayothamt", "txtPayothdesc", "chkProcess2", "chkSettled2"}) {
                control(control_).enabled = true;
            }
            // The gift certificate number is open for that one method and closed for the others
            // handled in this branch.
            control("txtGiftcertn1").enabled = name == kGiftCertificateMethodName;
            for (const char* control_ : {"cboCcType2", "chkDeposit", "cmdCcDetails2"}) {
                control(control_).enabled = false;
            }
            if (isAccountMethodName(name)) {
                // An amount already entered is kept; only a zero one is filled in. With a total of
                // 200.00, a primary amount of 120.00 and a balance of 50.00, the rest of 80.00 is
                // cut to 50.00; a balance of 100.00 would let the 80.00 stand.
                if (m_values.number("payothamt") == Decimal()) {
                    Decimal rest = m_values.number("pymttotal") - m_values.number("prime_amt");
                    setDecimal("payothamt", rest > balance ? balance : rest);
                }
                accountProcedure(false, m_values.number("payothamt"));
                // The name passed in is known to be a method here, so this asks whether one is
                // still set after accountProcedure.
                if (!noMethod(m_values.text("tmpothmop"))) {
                    adjustPrimaryQuestion();
                }
            } else {
                setDecimal("payothamt", paymentAmountEntry(m_values, 2, name));
                control("txtPayothamt").enabled = true;
            }
        }
        showSecondPart();
        updatepaymenttotals();
    });
}

void OrdPay::chooseCardType2(const std::string& name) {
    after([&] { chooseCard(name, true); });
}

void OrdPay::enterSecondAmount(Decimal amount) {
    after([&] {
        // An amount that does not fit is not stored: the focus goes back to the field, and the old
        // amount and totals stay.
        if (!withinPicture(amount)) {
            setFocus("txtPayothamt");
            return;
        }
        setDecimal("payothamt", amount);
        adjustPrimaryQuestion();
        updatepaymenttotals();
    });
}

void OrdPay::updateSecondTotal() {
    after([&] {
        // The reverse of adjustPrimaryQuestion: the primary amount stands and the second part
        // takes the rest without asking, so 100.00 less 65.00 gives 35.00.
        setDecimal("payothamt", m_values.number("pymttotal") - m_values.number("prime_amt"));
        updatepaymenttotals();
    });
}

void OrdPay::tickDeposit(bool on) {
    after([&] {
        // The deposit mark is kept even when the split is declined, and unticking leaves the
        // amounts alone.
        m_values.set("deposit", Value(on));
        if (on && session().ui().yesno(std::string(kSplitQuestion))) {
            const Decimal selected = m_values.number("pymttotal");
            const Decimal half = (selected / Decimal::parseOrThrow("2")).round(2);
            setDecimal("prime_amt", half);
            // Taken by subtraction, not as a second rounded half, so the parts add up exactly. For
            // 100.01, a half rounded to 50.01 leaves 50.00.
            setDecimal("payothamt", selected - half);
            updatepaymenttotals();
        }
    });
}

void OrdPay::tickProcess2(bool on) {
    after([&] {
        // Only ticking needs a method; unticking passes. A refused tick is written back as false
        // and leaves the date untouched.
        if (on && noMethod(m_values.text("tmpothmop"))) {
            session().ui().message(std::string(kProcess2NoMethodText));
            setFocus("cboMop2");
            m_values.set("process_2", Value(false));
        } else {
            m_values.set("process_2", Value(on));
            if (on) {
                setToday("proc_dt_2");
            } else {
                // The date goes with the mark, since secondDetails sets the mark from an entered
                // date.
                m_values.set("proc_dt_2", Value(platform::Date()));
            }
        }
        enable_disable_mop_2();
    });
}

void OrdPay::tickSettled2(bool on) {
    after([&] {
        if (on && noMethod(m_values.text("tmpothmop"))) {
            session().ui().message(std::string(kSettled2NoMethodText));
            setFocus("cboMop2");
            m_values.set("settled_2", Value(false));
        } else {
            m_values.set("settled_2", Value(on));
            if (on) {
                setToday("settl_dt_2");
                updatepaymenttotals();
            } else {
                m_values.set("settl_dt_2", Value(platform::Date()));
            }
        }
        enable_disable_mop_2();
    });
}

void OrdPay::secondDetails() {
    after([&] {
        SecondCardDetails details(m_values, m_lists.methods);
        session().screens().show(details);
        // An approval or a date is enough to set its mark. These steps only set marks; clearing
        // one is left to the tick handlers.
        if (entered("procappr_2") || entered("proc_dt_2")) {
            m_values.set("process_2", Value(true));
        }
        if (entered("settappr_2") || entered("settl_dt_2")) {
            m_values.set("settled_2", Value(true));
        }
    });
}

void OrdPay::enable_disable_mop_2() {
    // Either mark alone locks the method, amount and card type, so both must be off before they
    // can be edited.
    const bool locked = m_values.flag("process_2") || m_values.flag("settled_2");
    for (const char* name : {"chkDeposit", "cboCcType2", "cboMop2", "txtPayothamt", "txtPayothdesc",
                             "txtGiftcertn1"}) {
        control(name).enabled = !locked;
    }
    // The loop has just enabled the certificate field along with the rest, so it is narrowed again
    // to its own method.
    if (!locked) {
        control("txtGiftcertn1").enabled = m_values.text("tmpothmop") == kGiftCertificateMethodName;
    }
    // Once the payment is settled, only a supervisor can still change its processed mark.
    control("chkProcess2").enabled = !(m_values.flag("settled_2") && !supervisor());
}

}  // namespace quorvane::payments::wexmoor
