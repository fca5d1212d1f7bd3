/*
 * Keeps the primary part's processed and settled marks in step with their dates, and opens or
 * locks the screen's controls to match. Each tick runs inside after(), sets a check box value
 * together with its stored mark and date, refreshes the combined dates, and then calls
 * DisableGets() or EnableGets(). Those two read the marks and methods from the values, so the
 * values have to be set before they are called. Opening the screen uses DisableGets() and
 * ViewDispOnly() as well.
 */
#include "payments/wexmoor_screen.h"

// The two-card payment screen's primary marks, the combined dates, the primary card's
// details and the program's lock procedures.

#include <algorithm>
#include <string>

#include "config/settings.h"
#include "core/session.h"
#include "payments/wexmoor_card_details.h"

namespace quorvane::payments::wexmoor {

using platform::Decimal;
using platform::Value;

namespace {

bool noMethod(const std::string& name) {
    return name.empty() || name == kNoMethod;
}

}  // namespace

// Derives the payment-wide dates from the two parts. With both parts marked the later date wins: 3
// May and 5 May give 5 May. With one part marked its date is taken as it is, and with neither the
// target is left alone, which is why the untick branches clear it themselves.
void OrdPay::combinedDates() {
    auto rule = [&](const char* mark1, const char* date1, const char* mark2, const char* date2,
                    const char* target) {
        const bool first = m_values.flag(mark1);
        const bool second = m_values.flag(mark2);
        const Value& d1 = m_values.get(date1);
        const Value& d2 = m_values.get(date2);
        if (first && second) {
            // A value that holds no date counts as an empty date, so date() is not called on
            // another type.
            const platform::Date a = d1.isDate() ? d1.date() : platform::Date();
            const platform::Date b = d2.isDate() ? d2.date() : platform::Date();
            m_values.set(target, Value(std::max(a, b)));
        } else if (first) {
            m_values.set(target, d1);
        } else if (second) {
            m_values.set(target, d2);
        }
    };
    rule("process_1", "proc_dt_1", "process_2", "proc_dt_2", "payprocdt");
    rule("settled_1", "settl_dt_1", "settled_2", "settl_dt_2", "paysettldt");
}

void OrdPay::tickProcessed(bool on) {
    after([&] {
        // Without a method the tick is taken back: mark, check box and date are all reset, so the
        // three cannot disagree, and the focus goes to the method list.
        if (on && noMethod(m_values.text("tmpmop"))) {
            session().ui().message(std::string(kNoMethodProcessedText));
            setFocus("cboMop");
            m_values.set("processedchk", Value(false));
            m_values.set("process_1", Value(false));
            m_values.set("proc_dt_1", Value(platform::Date()));
            return;
        }
        // With this switch on, processing a payment that is not by card settles it in the same
        // step; cards are left for a separate settlement. Unticking then clears the settled side
        // too, whatever the method.
        const bool checkSettles = config::rowLogical(session(), "switches", "chk_settle");
        if (on) {
            m_values.set("processedchk", Value(true));
            m_values.set("process_1", Value(true));
            setToday("proc_dt_1");
            if (checkSettles && m_values.text("tmpmop") != kCardMethodName) {
                m_values.set("settlechk", Value(true));
                m_values.set("settled_1", Value(true));
                setToday("settl_dt_1");
            }
            // Has to follow the marks and dates above, since it reads them.
            combinedDates();
            control("txtPrimeAmt").enabled = false;
            DisableGets();
            return;
        }
        m_values.set("processedchk", Value(false));
        m_values.set("process_1", Value(false));
        m_values.set("proc_dt_1", Value(platform::Date()));
        m_values.set("payprocdt", Value(platform::Date()));
        control("txtPrimeAmt").enabled = true;
        if (checkSettles) {
            m_values.set("settlechk", Value(false));
            m_values.set("settled_1", Value(false));
            m_values.set("settl_dt_1", Value(platform::Date()));
            m_values.set("paysettldt", Value(platform::Date()));
        }
        EnableGets();
    });
}

void OrdPay::tickSettled(bool on) {
    after([&] {
        if (on && noMethod(m_values.text("tmpmop"))) {
            session().ui().message(std::string(kNoMethodSettledText));
            setFocus("cboMop");
            m_values.set("settlechk", Value(false));
            m_values.set("settled_1", Value(false));
            m_values.set("settl_dt_1", Value(platform::Date()));
            m_values.set("paysettldt", Value(platform::Date()));
            return;
        }
        if (on) {
            m_values.set("settlechk", Value(true));
            m_values.set("settled_1", Value(true));
            // A settled amount is fixed, so the field is shut before the totals are worked out
            // again.
            control("txtPrimeAmt").enabled = false;
            setToday("settl_dt_1");
            combinedDates();
            updatepaymenttotals();
            DisableGets();
            return;
        }
        m_values.set("settlechk", Value(false));
        m_values.set("settled_1", Value(false));
        m_values.set("settl_dt_1", Value(platform::Date()));
        m_values.set("paysettldt", Value(platform::Date()));
        // Only the collected figure is zeroed; prime_amt keeps its amount, and the next
        // updatepaymenttotals() builds collected from it again.
        setDecimal("collected", Decimal());
        control("txtPaysettlap").enabled = true;
    });
}

void OrdPay::primaryDetails() {
    after([&] {
        PrimaryCardDetails details(m_values);
        session().screens().show(details);
        // Read after the dialog has returned, because it writes straight into these values. Either
        // an approval code or a date is enough to mark the part. Marks are only set here, so
        // emptying a field in the dialog does not unmark it.
        if (entered("approval") || entered("proc_dt_1")) {
            m_values.set("process_1", Value(true));
            m_values.set("processedchk", Value(true));
        }
        if (entered("paysettlap") || entered("settl_dt_1")) {
            m_values.set("settled_1", Value(true));
            m_values.set("settlechk", Value(true));
        }
    });
}

// --- locks -----------------------------------------------------------------------------

void OrdPay::DisableGets() {
    for (const char* name : {"cboMop", "cboCcType", "txtCardnum", "txtExp", "lstOrders",
                             "cmdSelectAll", "cmdUnselectAll", "txtGiftcertno", "txtGiftcertn1"}) {
        control(name).enabled = false;
    }
    // The second method stays open until its part is both processed and settled; one mark alone
    // does not lock it.
    control("cboMop2").enabled = !(m_values.flag("process_2") && m_values.flag("settled_2"));
    // While adding, both approval fields keep the state they had. On a stored payment the approval
    // is locked, and the settlement approval too unless icvsettled is set.
    if (!addMode()) {
        control("txtApproval").enabled = false;
        if (!m_values.flag("icvsettled")) {
            control("txtPaysettlap").enabled = false;
        }
    }
    control("txtPayprocdt").enabled = supervisor();
    control("txtPaysettldt").enabled = supervisor();
}

void OrdPay::EnableGets() {
    // A settled order leaves both method lists as they are; it does not lock them here.
    if (!m_values.order().flag("settled")) {
        control("cboMop").enabled = true;
        control("cboMop2").enabled = true;
    }
    const bool card = m_values.text("tmpmop") == kCardMethodName;
    for (const char* name : {"cboCcType", "txtCardnum", "txtExp"}) {
        control(name).enabled = card;
    }
    for (const char* name :
         {"txtApproval", "lstOrders", "cmdSelectAll", "cmdUnselectAll", "txtPaysettlap"}) {
        control(name).enabled = true;
    }
    control("txtGiftcertno").enabled = m_values.text("tmpmop") == kGiftCertificateMethodName;
    control("txtGiftcertn1").enabled = m_values.text("tmpothmop") == kGiftCertificateMethodName;
    // The check box follows this permission both ways, but the process button is only ever
    // switched on here, so a button that was off stays off without the permission.
    const bool mayProcess = mayProcessCards() && !m_values.order().flag("pending");
    control("chkProcessed").enabled = mayProcess;
    if (mayProcess) {
        control("cmdProcess").enabled = true;
    }
}

int OrdPay::ViewDispOnly() {
    for (const char* name :
         {"cboMop", "cboMop2", "cboCcType", "txtApproval", "txtCardnum", "txtExp", "txtPayothamt",
          "txtPayothdesc", "lstOrders", "cmdSelectAll", "cmdUnselectAll", "cmdProcess",
          "txtPaysettlap", "txtGiftcertno", "txtGiftcertn1", "cmdSave", "txtCollected"}) {
        control(name).enabled = false;
    }
    // Locking controls does not stop the function keys, so F10, F11, save() and process() test
    // this flag themselves.
    viewOnly = true;
    return 0;
}

}  // namespace quorvane::payments::wexmoor
