// The customer screen's actions: new orders, order look-up and history, comments, details,
// printing, e-mail, Add and Delete.

#include <chrono>

#include "core/passwords.h"
#include "core/record_locks.h"
#include "customers/customer_mail.h"
#include "customers/customer_orders.h"
#include "customers/customer_print.h"
#include "customers/customer_record.h"
#include "customers/customer_screen.h"
#include "customers/customer_screen_support.h"
#include "order_entry/order_services.h"

namespace quorvane::customers {

using platform::Table;
using platform::Value;
using screen_detail::memInteger;
using screen_detail::memLogical;

namespace {

bool isActive(const platform::Record& copy) {
    return platform::logicalOf(copy.get("active"));
}

}  // namespace

// --- orders -----------------------------------------------------------------------------

bool CustomerScreen::runOrderEntry(const std::string& mode, int64_t ordernum) {
    // Without the order module nothing below runs and false comes back, so the callers skip their
    // recalculation and closing check. True means just that the module was called, since run's own
    // result is dropped.
    if (!m_session.modules.has("order1")) {
        m_session.ui().unavail();
        return false;
    }
    (void)standOnShown();
    m_session.setMemvar("custnum", Value(platform::integerOf(m_edit->copy.get("custnum"))));
    // Set ahead of the run and read by the callers after it, so the screen closes afterwards
    // unless something during the run sets the memvar to false.
    m_session.setMemvar("autoexit", Value(true));
    (void)m_session.modules.run(m_session, "order1", {Value(mode), Value(ordernum)});
    showMenuBar();
    return true;
}

void CustomerScreen::recalcTotals() {
    Table* table = cust();
    // The totals need the table standing on the shown customer. If it cannot stand there they are
    // left as they are, but the screen is still redrawn.
    if (table != nullptr && standOnShown()) {
        (void)CalcCustTotals(m_session, *table, *m_edit);
    }
    redraw();
}

// The order of the steps matters: privilege and the inactive question come before the save, and
// the save before order entry, so a refusal at one step leaves the later ones undone.
void CustomerScreen::newOrder(char kind) {
    command([&] {
        if (!core::CheckPrivLevel(m_session, 3)) {
            return;
        }
        if (!isActive(m_edit->copy)) {
            if (!m_session.ui().yesno(std::string(kInactiveNewOrderText))) {
                return;
            }
            // This changes the screen's copy and not the table, so it has to come before
            // saveSteps() below.
            m_edit->copy.set("active", Value(true));
        }
        if (saveSteps() != 0) {
            return;
        }
        // 'Z' gives "ZERO", 'R' gives "REFUND" and any other letter "ADD". The order number passed
        // with it is 0, as no order exists yet.
        const char* mode = kind == 'Z' ? "ZERO" : kind == 'R' ? "REFUND" : "ADD";
        if (!runOrderEntry(mode, 0)) {
            return;
        }
        recalcTotals();
        if (memLogical(m_session, "autoexit")) {
            closeScreen();
        }
    });
}

void CustomerScreen::orderLkup() {
    command([&] {
        if (!core::CheckPrivLevel(m_session, 3)) {
            return;
        }
        const int64_t custnum = platform::integerOf(m_edit->copy.get("custnum"));
        // A choice list makes sense from two orders up. With none or one, the history steps take
        // over, including their offer to search the archives.
        if (CountOrders(m_session, custnum).count < 2) {
            // Calls the steps and not orderHist(), because this code already runs inside command()
            // and orderHist() would enter it a second time.
            orderHistSteps();
            return;
        }
        // Unlike in newOrder(), a "no" does not stop the action: the customer stays inactive and
        // the orders can still be opened.
        if (!isActive(m_edit->copy) && m_session.ui().yesno(std::string(kInactiveText))) {
            m_edit->copy.set("active", Value(true));
        }
        if (saveSteps() != 0) {
            return;
        }
        // After an order is closed the list comes up again, until the user leaves it, it has no
        // row to offer, a module cannot be run or the screen is closed.
        while (!closed()) {
            m_session.setMemvar("custnum", Value(custnum));
            // Reset on each pass, so that a true left over from an earlier run of the list does
            // not end the loop.
            m_session.setMemvar("odrselexitpressed", Value(false));
            if (!m_session.modules.run(m_session, "order_history")) {
                return;
            }
            Table* picked = m_session.area("custords");
            // Leaving the list, or a list without a current row, ends the look-up, with the totals
            // worked out once more.
            if (memLogical(m_session, "odrselexitpressed") || picked == nullptr ||
                picked->eof()) {
                recalcTotals();
                return;
            }
            const int64_t ordernum = mainOrderOf(platform::integerOf(picked->get("ordernum")));
            if (!runOrderEntry("EDIT", ordernum)) {
                return;
            }
            recalcTotals();
            if (memLogical(m_session, "autoexit")) {
                closeScreen();
            }
        }
    });
}

void CustomerScreen::orderHist() {
    command([&] { orderHistSteps(); });
}

// Expects to be called inside a command() already, as orderHist() and orderLkup() do.
void CustomerScreen::orderHistSteps() {
    const int64_t custnum = platform::integerOf(m_edit->copy.get("custnum"));
    OrderCount counted = CountOrders(m_session, custnum);
    // The archives are offered when no order is found, they are not shown yet and `ord_freq` says
    // the customer has ordered. With a count of 0, an `ord_freq` of 3 brings the question, while 0
    // leads straight to the message.
    if (counted.count == 0 && !showArchived(m_session) &&
        platform::integerOf(m_edit->copy.get("ord_freq")) > 0 &&
        m_session.ui().yesno(std::string(kSearchArchivesText))) {
        // The setting is not switched back here, so it stays on even when the second count is 0
        // again.
        setShowArchived(m_session, true);
        counted = CountOrders(m_session, custnum);
    }
    if (counted.count == 0) {
        m_session.ui().message(std::string(kNoOrdersText));
        return;
    }
    if (!isActive(m_edit->copy) && m_session.ui().yesno(std::string(kInactiveText))) {
        m_edit->copy.set("active", Value(true));
    }
    if (saveSteps() != 0) {
        return;
    }
    const int64_t ordernum = historyOrderToOpen(m_session, custnum, counted.inclarchived);
    // A number of 0 means there is no order to open. The customer has been saved by then, and that
    // save stands.
    if (ordernum == 0) {
        m_session.ui().message(std::string(kNoOrdersText));
        return;
    }
    if (!runOrderEntry("EDIT", ordernum)) {
        return;
    }
    recalcTotals();
    if (memLogical(m_session, "autoexit")) {
        closeScreen();
    }
}

// --- comments and details ---------------------------------------------------------------

void CustomerScreen::withCommentsText(const std::string& text,
                                      const std::vector<Value>& arguments) {
    // The pop-up edits the copy's own comments; what is typed there is not kept.
    const Value kept = m_edit->copy.get("comments");
    // The `cstnotes` module reads its text from this field of the active screen's copy and writes
    // the edited text back there, so the text to show has to be in place before the run.
    m_edit->copy.set("comments", Value(text));
    try {
        (void)m_session.modules.run(m_session, "cstnotes", arguments);
    } catch (...) {
        // The customer's own comments go back on a failure too; otherwise a later save could store
        // the pop-up's text as the customer's comments.
        m_edit->copy.set("comments", kept);
        throw;
    }
    m_edit->copy.set("comments", kept);
}

void CustomerScreen::viewAll() {
    command([&] {
        const int64_t custnum = platform::integerOf(m_edit->copy.get("custnum"));
        // With no arguments the note gets comment number 0, so its show-again choice is not
        // written to any stored comment.
        withCommentsText(allCommentsText(m_session, custnum), {});
    });
}

void CustomerScreen::comments() {
    command([&] {
        // Saving comes first because readBackAfterComments() overwrites the copy from the table,
        // which would lose unsaved entries.
        if (saveSteps() != 0) {
            return;
        }
        m_session.setMemvar("custnum", Value(platform::integerOf(m_edit->copy.get("custnum"))));
        if (!m_session.modules.run(m_session, "custcmts", {Value(std::string(kCallerName))})) {
            return;
        }
        readBackAfterComments();
    });
}

void CustomerScreen::readBackAfterComments() {
    Table* table = cust();
    if (table == nullptr || !standOnShown()) {
        return;
    }
    table->refresh();
    platform::Record& copy = m_edit->copy;
    const platform::Record& row = table->record();
    for (int i = 0; i < copy.size(); ++i) {
        const std::string& name = copy.schema().fields()[static_cast<size_t>(i)].name;
        // The customer number stays as shown, and the comments are left to rebuildComments()
        // below.
        if (name != "custnum" && name != "comments") {
            // Copy and table row are read by the same index, so both must have the same fields in
            // the same order.
            copy.setAt(i, row.at(i));
        }
    }
    // Copy and loaded row are renewed from the same table row, so values just read back do not
    // differ between the two.
    m_edit->loaded = row;
    rebuildComments();
    redraw();
}

void CustomerScreen::details() {
    command([&] {
        (void)m_session.modules.run(m_session, "customer_details");
        redraw();
    });
}

void CustomerScreen::customInfo() {
    command([&] {
        m_session.ui().timedNotice(std::string(kCustomFormText), std::chrono::seconds(2));
    });
}

void CustomerScreen::lookAndFeel() {
    command([&] {
        (void)m_session.modules.run(m_session, "set_forms_look_and_feel");
        applyLook();
        redraw();
    });
}

void CustomerScreen::help(std::string_view module) {
    command([&] {
        // The manual alone gets an argument, the number 4. The name is compared in lower case, so
        // "MANUAL" gets it as well.
        if (platform::lower(module) == "manual") {
            (void)m_session.modules.run(m_session, module, {Value(4)});
        } else {
            (void)m_session.modules.run(m_session, module);
        }
    });
}

// --- printing and e-mail ----------------------------------------------------------------

void CustomerScreen::email() {
    command([&] { emailCustomer(m_session, platform::alltrim(m_edit->copy.get("email").text())); });
}

void CustomerScreen::printCustDtl() {
    command([&] { PrintCustDtl(m_session, m_edit->copy); });
}

void CustomerScreen::printLabel() {
    command([&] {
        order_entry::Print_Label(m_session, platform::integerOf(m_edit->copy.get("custnum")));
    });
}

// --- Add and Delete ---------------------------------------------------------------------

bool CustomerScreen::addCust() {
    bool added = false;
    command([&] {
        if (saveSteps() != 0) {
            return;
        }
        if (Table* table = cust()) {
            // Lets go of the record shown so far, as the blank entry that follows does not belong
            // to it. This comes after the save, so a save that fails leaves the old customer on
            // the screen.
            screen_detail::releaseRecord(m_session, *table, m_shownRecno);
        }
        clearCallCard();
        blankEntry(false);
        PrepareDisplay();
        setFocus("firstname");
        added = true;
    });
    return added;
}

// Leaves the screen as addCust() does, but without its save, since the customer that was shown is
// gone.
void CustomerScreen::blankAfterDelete() {
    clearCallCard();
    blankEntry(false);
    PrepareDisplay();
    setFocus("firstname");
}

bool CustomerScreen::delCust() {
    bool done = false;
    command([&] {
        if (!m_session.ui().yesno(std::string(kDeleteEntryText))) {
            return;
        }
        Table* table = cust();
        if (table == nullptr) {
            return;
        }
        // The row to show afterwards: the one before the current row in the sort order,
        // else the first one left.
        int64_t before = 0;
        // In EDIT mode a stored customer is deleted. In another mode there is no stored row to
        // delete, and the entry is just dropped for a neighbouring row.
        if (m_edit->aemode == "EDIT") {
            const int64_t custnum = platform::integerOf(m_edit->copy.get("custnum"));
            if (!customerMayBeDeleted(m_session, custnum) || !standOnShown()) {
                return;
            }
            // The step back only serves to note the neighbour's record number. The table must
            // stand on the customer again before deleteCustomer(), which is given the table and no
            // customer number.
            table->skip(-1);
            // With records 12, 7 and 30 in sort order, deleting 7 notes 12. Deleting 12 runs into
            // the beginning of the table and notes 0, which leads to goTop() below.
            before = table->bof() || table->eof() ? 0 : table->recno();
            (void)standOnShown();
            if (!deleteCustomer(m_session, *table)) {
                return;
            }
            screen_detail::releaseRecord(m_session, *table, m_shownRecno);
            // The number belonged to the deleted row and must not be used to stand on or release a
            // record any more.
            m_shownRecno = 0;
        } else if (!table->eof()) {
            table->skip(-1);
            before = table->bof() || table->eof() ? 0 : table->recno();
        }
        // Set before the next row is looked for, so the result is true even when the screen ends
        // up blank.
        done = true;
        if (before == 0 || !table->go(before)) {
            table->goTop();
        }
        if (table->eof() || !core::LockRec(m_session, *table)) {
            // Nothing to show, or the row is in use: a blank new entry, so nothing of the
            // deleted customer reaches another row.
            blankAfterDelete();
            return;
        }
        showRow();
    });
    return done;
}

}  // namespace quorvane::customers
