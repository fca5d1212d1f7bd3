/*
 * Offers the daily specials for an order and shows the promotion text of the order's advert.
 * DisplayDS decides whether the offer is due from the order type, the end date and the content,
 * then runs the dialog through dailyspc and turns its result into a return code. The dialog reads
 * its rows and notes once when it is built; choosing changes only the rows' state and the total,
 * and addItems hands the selected rows to addOfferLine. promomsg works apart from this, from the
 * advert code on the order.
 */
#include "order_dialogs/daily_specials.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "order_dialogs/cross_sell.h"
#include "order_dialogs/offer_lines.h"
#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_state.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::order_dialogs {

using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

/// The installation settings row, opened when it is not.
Table* settingsRow(core::Session& session) {
    Table* cfg = core::openedTable(session, "cfg", session.dataSet.originaldir);
    // Moves to the first row only when the table stands at its end. An empty table is still at its
    // end afterwards, so the callers test `eof` again before reading a field.
    if (cfg != nullptr && cfg->eof()) {
        cfg->goTop();
    }
    return cfg;
}

std::string notesOfSpecials(core::Session& session) {
    Table* cfg = settingsRow(session);
    return cfg == nullptr || cfg->eof() ? std::string() : platform::textOf(cfg->get("dsnotes"));
}

platform::Date endOfSpecials(core::Session& session) {
    Table* cfg = settingsRow(session);
    if (cfg == nullptr || cfg->eof() || !cfg->get("dsenddate").isDate()) {
        // An empty date stands for no usable end date; DisplayDS then puts today in its place.
        return {};
    }
    return cfg->get("dsenddate").date();
}

std::vector<DailySpecialRow> specials(core::Session& session) {
    std::vector<DailySpecialRow> rows;
    Table* table = core::openedTable(session, "dailyspc", session.dataSet.datadir);
    if (table == nullptr) {
        return rows;
    }
    // The order in force is kept and put back after the loop, because the table comes from the
    // session and other code may use it too.
    const std::string order = table->order();
    (void)table->setOrder("");
    for (table->goTop(); !table->eof(); table->skip()) {
        DailySpecialRow row;
        row.dsitem = platform::rtrim(platform::textOf(table->get("dsitem")));
        row.dsdesc = platform::rtrim(platform::textOf(table->get("dsdesc")));
        row.quanto = platform::integerOf(table->get("quanto"));
        row.dsunlist = platform::decimalOf(table->get("dsunlist"));
        row.dsdisc = platform::decimalOf(table->get("dsdisc"));
        row.itemtotal = platform::decimalOf(table->get("itemtotal"));
        // Built last, since it formats the fields read above.
        row.descline = dailySpecialLine(row);
        rows.push_back(std::move(row));
    }
    (void)table->setOrder(order);
    return rows;
}

/// The description a special's line takes: the catalog item's `desc_`.
std::string specialDescription(core::Session& session, const std::string& item) {
    Table* skus = inventory::itemMap(session);
    // The catalog may lack this field, so the schema is asked before the field is read. A missing
    // table, field or item gives an empty description.
    if (skus == nullptr || skus->schema().field("desc_") == nullptr) {
        return {};
    }
    auto rows = inventory::rowsByKey(*skus, "item", item, {"desc_"}, 1);
    return rows.empty() ? std::string() : platform::rtrim(platform::textOf(rows[0][0]));
}

}  // namespace

// Fixed widths keep the columns aligned: 11 + 1 + 32 + 3 puts the quantity after 47 characters.
// The discount needs no separator behind it because the picture of the total begins with a blank.
std::string dailySpecialLine(const DailySpecialRow& row) {
    auto cut = [](const std::string& text, size_t width) {
        std::string shown = text.substr(0, std::min(text.size(), width));
        shown.resize(width, ' ');
        return shown;
    };
    return cut(row.dsitem, 11) + " " + cut(row.dsdesc, 32) + "   " +
           order_entry::pictureNumber(Decimal(row.quanto), "9999") + " " +
           order_entry::pictureNumber(row.dsunlist, "99999.99") + " " +
           order_entry::pictureNumber(row.dsdisc, "999.9") +
           order_entry::pictureNumber(row.itemtotal, " 99,999.99 ");
}

DailySpecials::DailySpecials(core::Session& session, order_entry::OrderState& order)
    : m_session(session),
      m_order(order),
      m_rows(specials(session)),
      m_notes(notesOfSpecials(session)) {
    // -1 stands for no highlighted row; choose relies on it to do nothing on an empty list.
    m_current = m_rows.empty() ? -1 : 0;
}

std::vector<std::string> DailySpecials::listLines() const {
    std::vector<std::string> lines;
    lines.reserve(m_rows.size());
    for (const DailySpecialRow& row : m_rows) {
        // The state is put in front at each call because it changes, while `descline` is built
        // once. "Yes" and "No " are both three characters, so with the five blanks the item starts
        // at the ninth either way.
        lines.push_back(row.selstat + "     " + row.descline);
    }
    return lines;
}

void DailySpecials::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

// Sums from zero each time instead of adjusting the old total, so repeated flips cannot drift.
// With 10.00 and 5.50 selected it gives 15.50, and 5.50 once the first is turned off.
void DailySpecials::totalAgain() {
    m_total = Decimal();
    for (const DailySpecialRow& row : m_rows) {
        if (row.selected()) {
            m_total += row.itemtotal;
        }
    }
}

void DailySpecials::choose() {
    if (m_current < 0) {
        return;
    }
    DailySpecialRow& row = m_rows[static_cast<size_t>(m_current)];
    row.selstat = row.selected() ? "No " : "Yes";
    totalAgain();
}

void DailySpecials::allYes() {
    for (DailySpecialRow& row : m_rows) {
        row.selstat = "Yes";
    }
    totalAgain();
    // Unlike choose, which stays on its row, the list goes back to the first row here and in
    // allNo.
    m_current = m_rows.empty() ? -1 : 0;
}

void DailySpecials::allNo() {
    for (DailySpecialRow& row : m_rows) {
        row.selstat = "No ";
    }
    totalAgain();
    m_current = m_rows.empty() ? -1 : 0;
}

void DailySpecials::addItems() {
    guarded([&] {
        // With nothing selected the dialog stays open and its result is unchanged.
        if (std::none_of(m_rows.begin(), m_rows.end(),
                         [](const DailySpecialRow& row) { return row.selected(); })) {
            m_session.ui().message(std::string(kNothingSelectedText));
            return;
        }
        for (const DailySpecialRow& row : m_rows) {
            const std::string item = platform::alltrim(row.dsitem);
            // A selected row with a blank item passes the check above but adds no line.
            if (!row.selected() || item.empty()) {
                continue;
            }
            // The engine fills the line and checks its stock; the special then sets its own
            // price and percent discount. An item the fill refuses adds no line.
            const OfferTerms terms{.quantity = row.quanto,
                                   .price = row.dsunlist,
                                   .discountPercent = row.dsdisc,
                                   .description = specialDescription(m_session, item)};
            // A refused item does not stop the rest; `added` is set as soon as one line is
            // accepted.
            if (addOfferLine(m_session, m_order, item, terms)) {
                m_result.added = true;
            }
        }
        // Set even when no item was accepted, so DisplayDS returns -1 in that case too.
        m_result.dsexit = false;
        close();
    });
}

void DailySpecials::exit() {
    m_result.dsexit = true;
    close();
}

void DailySpecials::help(std::string_view module) {
    guarded([&] { (void)m_session.modules.run(m_session, module); });
}

DailySpecialsResult dailyspc(core::Session& session, order_entry::OrderState& order) {
    DailySpecials screen(session, order);
    session.screens().show(screen);
    // Read only after `show` has returned, when addItems or exit has filled it in.
    return screen.result();
}

int DisplayDS(core::Session& session, order_entry::OrderState& order) {
    // Set before the checks, so the order carries the mark even when no offer is shown.
    order.set("skipds", Value(true));
    const platform::Date today = session.clock().today();
    platform::Date end = endOfSpecials(session);
    if (end.isEmpty()) {
        // Without an end date the comparison below is today against today, so the specials do not
        // expire. The end date itself still counts: an end of 10 June allows the offer on the 10th
        // and stops it on the 11th.
        end = today;
    }
    if (order.code("odr_type") != order_entry::kStandardOrder || end < today) {
        return 0;
    }
    // Notes or rows alone are enough to open the dialog; notes of blanks only count as none.
    if (platform::alltrim(notesOfSpecials(session)).empty() && specials(session).empty()) {
        return 0;
    }
    const DailySpecialsResult result = dailyspc(session, order);
    // 0 means either that no offer was shown or that it was left by exit.
    return result.dsexit ? 0 : -1;
}

void promomsg(core::Session& session, order_entry::OrderState& order) {
    const std::string advert = platform::alltrim(order.text("advert"));
    Table* adverts = core::openedTable(session, "adverts", session.dataSet.datadir);
    if (advert.empty() || adverts == nullptr) {
        return;
    }
    auto rows = inventory::rowsByKey(*adverts, "advert", advert, {"addesc", "promomsg"}, 1);
    // An advert without message text opens no window, even if it has a description.
    if (rows.empty() || platform::alltrim(platform::textOf(rows[0][1])).empty()) {
        return;
    }
    // The description becomes the title: "Spring" gives "Spring Promotion". The message itself is
    // passed on untrimmed.
    PromotionMessage window(platform::alltrim(platform::textOf(rows[0][0])) + " Promotion",
                            platform::textOf(rows[0][1]));
    session.screens().show(window);
}

}  // namespace quorvane::order_dialogs
