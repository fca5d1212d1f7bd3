/*
 * Asks whether the current order line is to be back-ordered and writes a note into the order's
 * history when the user overrides that. bkodmess builds the dialog on the current line, shows it
 * and turns its answer into a bool. Item and description are copied once at construction, while
 * activate reads the stock figures again whenever they may have changed. The answer changes only
 * in yes and no, and no needs a second confirmation first.
 */
#include "order_dialogs/back_order_warning.h"

#include <cstdio>

#include "core/session.h"
#include "order_dialogs/refund_reasons.h"
#include "order_entry/order_lines.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::order_dialogs {

using platform::Value;

std::string historyDateTime(const platform::DateTime& when) {
    if (when.isEmpty()) {
        return {};
    }
    // Hours 0 and 12 both give 0 here and are written as 12: 00:05:09 becomes 12:05:09 AM and
    // 13:05:09 becomes 01:05:09 PM.
    int hour = when.hour() % 12;
    if (hour == 0) {
        hour = 12;
    }
    const platform::Date day = when.date();
    char moment[40];
    std::snprintf(moment, sizeof moment, "%02d/%02d/%04d %02d:%02d:%02d %s", day.month(), day.day(),
                  day.year(), hour, when.minute(), when.second(), when.hour() < 12 ? "AM" : "PM");
    return moment;
}

BackOrderWarning::BackOrderWarning(core::Session& session, order_entry::OrderState& order)
    : m_session(session), m_order(order) {
    platform::Table& lines = order_entry::lineTable(session);
    if (!lines.eof()) {
        const std::string item = platform::textOf(lines.get("item"));
        m_item = platform::rtrim(item);
        const platform::FieldDef* field = lines.schema().field("item");
        // Padding to the field's width puts the "By:" of the history note at the same column for
        // short and long item codes.
        m_storedItem = field != nullptr ? platform::padRight(item, static_cast<size_t>(field->width))
                                        : item;
        m_description = platform::rtrim(platform::textOf(lines.get("desc")));
    }
    m_mayOverride = !currentLoginFlag(session, "no_bo_ovr");
    activate();
}

void BackOrderWarning::activate() {
    // The work record, not `skumast`: for a kit the caller has put the short component's
    // figures there.
    platform::Table* sku = m_session.area("SKU");
    // Without a stock record the figures keep their last values, which are zeros and blanks on the
    // first call.
    if (sku == nullptr || sku->eof()) {
        return;
    }
    m_onhand = platform::integerOf(sku->get("onhand"));
    m_reserved = platform::integerOf(sku->get("reserved"));
    m_safetystk = platform::integerOf(sku->get("safetystk"));
    m_onorder = platform::integerOf(sku->get("onorder"));
    const Value& expected = sku->get("expectdate");
    // A value that is not a date becomes an empty one, which expectedText shows as blank.
    m_expected = expected.isDate() ? expected.date() : platform::Date();
    m_notes = platform::textOf(sku->get("bkodrcmts"));
    m_outOfStock = platform::logicalOf(sku->get("outofstk"));
}

std::string BackOrderWarning::onOrderText() const {
    return platform::alltrim(
        order_entry::pictureNumber(platform::Decimal(m_onorder), "99,999"));
}

std::string BackOrderWarning::expectedText() const {
    return m_expected.isEmpty() ? std::string() : m_expected.toMdy();
}

std::string_view BackOrderWarning::question() const {
    return m_mayOverride ? kBackOrderQuestion : kBackOrderNoOverrideText;
}

bool BackOrderWarning::shipComplete() const {
    return m_order.flag("shpcmplt");
}

void BackOrderWarning::setShipComplete(bool ticked) {
    m_order.set("shpcmplt", Value(ticked));
}

void BackOrderWarning::yes() {
    m_mbutton = 1;
    close();
}

void BackOrderWarning::no() {
    if (!m_mayOverride) {
        return;
    }
    guarded([&] {
        // The confirmation's own answer never becomes the dialog's.
        if (!m_session.ui().yesno(std::string(kBackOrderOverrideQuestion), true)) {
            activate();
            return;
        }
        std::string history = platform::textOf(m_order.get("odrstatus"));
        // Earlier history is kept and the new note follows after one blank line; an empty history
        // gets no leading break.
        if (!history.empty()) {
            history += "\r\n\r\n";
        }
        history += std::string(kBackOrderOverrideNote) + m_storedItem + "    By: " +
                   m_session.login.lastid + "  " + historyDateTime(m_session.clock().now());
        m_order.set("odrstatus", Value(history));
        // The answer turns to 2 only once the note is stored; an exception before this line leaves
        // it at 1.
        m_mbutton = 2;
        close();
    });
}

void BackOrderWarning::inventory() {
    guarded([&] { (void)m_session.modules.run(m_session, "Call_Inventory_Form", {Value(m_item)}); });
    activate();
}

void BackOrderWarning::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

bool bkodmess(core::Session& session, order_entry::OrderState& order) {
    BackOrderWarning warning(session, order);
    session.screens().show(warning);
    // The answer starts at 1, so anything but a confirmed "No" back-orders the line.
    return warning.mbutton() == 1;
}

}  // namespace quorvane::order_dialogs
