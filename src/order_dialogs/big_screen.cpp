/*
 * Runs the order's line entry on a screen of its own, working on the order screen's OrderLineEntry
 * and order state rather than on copies. open selects the first line and puts its own key bindings
 * over the saved ones; exit or the destructor takes them off again. Nearly every action asks
 * locked() first, then hands the work to the line entry. Only the order discount is computed here,
 * by storing it and running the three total calculations.
 */
#include "order_dialogs/big_screen.h"

#include "core/session.h"
#include "order_dialogs/order_comments.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_totals.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::order_dialogs {

using order_entry::LineField;
using platform::Decimal;
using platform::Value;

namespace {

// Serves the two date fields tested by locked(): a filled date means that the step has happened.
bool hasDate(const Value& value) {
    return !value.isEmpty();
}

}  // namespace

BigScreen::BigScreen(core::Session& session, order_entry::OrderScreen& screen)
    : m_session(session), m_screen(screen), m_lines(screen.lines()) {}

BigScreen::~BigScreen() {
    // Covers a screen destroyed without exit(). The bindings capture this, so they must not
    // outlive the object; the flag keeps the saved set from being popped twice.
    if (m_keysPushed) {
        (void)m_session.keys.pop();
    }
}

void BigScreen::open() {
    platform::Table& items = order_entry::lineTable(m_session);
    items.goTop();
    if (!items.eof()) {
        m_lines.selectlineitem(items.recno());
    }
    // A second open() selects the first line again but pushes no second set of keys, since exit()
    // pops just one.
    if (!m_keysPushed) {
        m_session.keys.push();
        m_keysPushed = true;
        (void)m_session.keys.bind("F6", [this] { itemNotes(); });
        (void)m_session.keys.bind("F7", [this] { f7(); });
        (void)m_session.keys.bind("F8", [this] { f8(); });
    }
}

void BigScreen::exit() {
    if (m_keysPushed) {
        (void)m_session.keys.pop();
        m_keysPushed = false;
    }
    close();
}

bool BigScreen::locked() const {
    const order_entry::OrderState& shown = m_screen.order();
    return shown.flag("icvsettled") || hasDate(shown.get("psprtdate")) ||
           hasDate(shown.get("fxshipdate")) || shown.flag("settled");
}

bool BigScreen::generalMenu() const {
    const Value* viewOnly = m_session.memvar("glvieworder");
    // A missing memory variable counts as not view-only.
    return viewOnly != nullptr && platform::logicalOf(*viewOnly);
}

bool BigScreen::fieldEnabled(LineField field) const {
    // The price is tested before the lock because it stays editable on a locked order, subject to
    // the line entry's own rule.
    if (field == LineField::Price) {
        return m_lines.priceEditable();
    }
    if (locked()) {
        return false;
    }
    if (field == LineField::Item) {
        return m_lines.itemFieldEnabled() && m_lines.canEnter(LineField::Item);
    }
    return m_lines.canEnter(field);
}

bool BigScreen::lookupEnabled() const {
    return !locked() && m_lines.itemFieldEnabled();
}

bool BigScreen::addEnabled() const {
    return !locked();
}

bool BigScreen::deleteEnabled() const {
    return !locked();
}

bool BigScreen::listEnabled() const {
    return !locked();
}

bool BigScreen::orderDiscountEnabled() const {
    return !locked();
}

std::vector<order_entry::LineGridRow> BigScreen::rows() const {
    std::vector<order_entry::LineGridRow> shown = m_lines.gridRows();
    platform::Table& items = order_entry::lineTable(m_session);
    // The loop moves the table's current record, which lineNotes and others take as the selected
    // line, so the place is held first.
    platform::KeptPlace keep(items);
    for (order_entry::LineGridRow& row : shown) {
        // A row whose record can't be reached keeps the mark it got from gridRows.
        if (items.go(row.recno)) {
            row.backOrdered = platform::logicalOf(items.get("backorderd")) ? "BO" : "";
        }
    }
    return shown;
}

std::string BigScreen::subtotalText() const {
    return order_entry::pictureNumber(m_screen.order().number("subtotal"), "99,999.99");
}

std::string BigScreen::taxText() const {
    return order_entry::pictureNumber(m_screen.order().number("tax"), "99,999.99");
}

std::string BigScreen::orderDiscountText() const {
    return order_entry::pictureNumber(m_screen.order().number("odr_disc"), "999.99");
}

bool BigScreen::setOrderDiscount(const std::string& text) {
    if (locked()) {
        return false;
    }
    const std::string trimmed = platform::alltrim(text);
    // A blank box means a discount of zero; text that doesn't parse gives nullopt and is refused
    // below.
    const std::optional<Decimal> typed =
        trimmed.empty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(trimmed);
    if (!typed || *typed < Decimal() || *typed > Decimal::parseOrThrow("999.99")) {
        return false;
    }
    order_entry::OrderState& shown = m_screen.order();
    // An unchanged value succeeds without marking the order dirty or recomputing anything.
    if (shown.number("odr_disc") == *typed) {
        return true;
    }
    // The discount must be stored before the calculations, which work on this same order state.
    shown.set("odr_disc", Value(typed->round(2)));
    shown.set("dirtydata", Value(true));
    order_entry::CalcSubTotal(m_session, shown);
    order_entry::CalcTax(m_session, shown);
    order_entry::CalcOdrTotal(m_session, shown);
    return true;
}

bool BigScreen::pressKey(std::string_view key) {
    bool taken = false;
    guarded([&] { taken = m_session.keys.trigger(key); });
    return taken;
}

void BigScreen::f8() {
    // A settled, completed or archived order is refused with its message by the line
    // entry; a printed or shipped one adds no line either, as "Add" is closed on it.
    const order_entry::OrderState& shown = m_screen.order();
    // An order with only a printed pick ticket returns silently here, while a settled one goes on
    // to newLineWithLookup.
    if (locked() && !shown.flag("settled") && !shown.flag("completed") && !shown.flag("archived")) {
        return;
    }
    m_lines.newLineWithLookup();
}

void BigScreen::itemNotes() {
    m_lines.itemNotes();
}

void BigScreen::f7() {
    if (locked()) {
        return;
    }
    m_lines.toggleDiscountType();
}

void BigScreen::typo() {
    if (!deleteEnabled()) {
        return;
    }
    (void)m_lines.typo();
}

void BigScreen::customerRequest() {
    if (!deleteEnabled()) {
        return;
    }
    (void)m_lines.customerRequest();
}

void BigScreen::lineNotes() {
    platform::Table& items = order_entry::lineTable(m_session);
    // The item check comes before the question, so the notes of all lines also need a current line
    // with an item.
    if (items.eof() || platform::alltrim(platform::textOf(items.get("item"))).empty()) {
        m_session.ui().message(std::string(kNoItemForLineNotesText));
        return;
    }
    if (m_session.ui().yesno(std::string(kAddEditNotesQuestion))) {
        line_notes(m_session, m_screen.order());
        return;
    }
    // The notes table has to be built before line_notes_all is called.
    CreateAllLinesNotesTable(m_session);
    line_notes_all(m_session, m_screen.order());
}

void big_screen_order_entry(core::Session& session, order_entry::OrderScreen& screen) {
    BigScreen big(session, screen);
    big.open();
    session.screens().show(big);
    if (!big.closed()) {
        // Closed from its title bar: the same as the exit button.
        big.exit();
    }
    // Rethrowing comes last, so the order screen has its key bindings back before an exception
    // leaves this function.
    big.rethrowPending();
}

}  // namespace quorvane::order_dialogs
