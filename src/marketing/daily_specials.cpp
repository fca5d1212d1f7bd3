/*
 * Edits the daily specials, which are a message and an end date in the settings row plus a list of
 * discounted items, and decides whether they are offered on a given day. Opening loads everything
 * into memory and remembers the stored message and date; the screen's actions then change only the
 * memory. A save compares against the remembered values, replaces the whole list and writes the
 * settings row last, inside the same transaction. The offer rule reads the tables itself and does
 * not depend on an open screen.
 */
#include "marketing/daily_specials.h"

#include <algorithm>
#include <utility>

#include "core/field_input.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "inventory/item_tables.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::marketing {

using platform::Date;
using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kProgram = "DSMESS";
constexpr const char* kSpecialsTable = "dailyspc";

// The widths of the list line's item and description columns.
constexpr size_t kItemColumn = 11;
// With the item and description inside their columns a list line is 71 characters: 11 + 2 + 32 + 2
// + 8 + 2 + 5 + 1 + 8, where the 8, 5 and 8 are the price, discount and total.
constexpr size_t kDescColumn = 32;

/// Raised inside the save's transaction when the settings row cannot be written, so the
/// list written so far is rolled back with it.
struct SettingsNotWritten {};

std::string memoText(const Value& value) {
    return value.isText() ? value.text() : std::string();
}

// A date-time loses its time of day, so end dates compare by whole days whichever way the column
// is stored. Any other kind of value counts as no end date.
Date dateOf(const Value& value) {
    if (value.isDate()) {
        return value.date();
    }
    return value.isDateTime() ? value.dateTime().date() : Date();
}

/// Empty as xBase empty() reads a memo: nothing but blanks, tabs and line ends.
bool blankText(std::string_view text) {
    // An empty text passes too, since there is no character to fail the test.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; });
}

// May return null when the table cannot be opened. Reading callers then go on with no items, while
// writeSpecials gives up.
Table* specialsTable(core::Session& session) {
    return core::openedTable(session, kSpecialsTable, session.dataSet.datadir,
                             core::ModeClause::SHARED, "", kProgram);
}

DailySpecial specialOf(const platform::Record& row) {
    DailySpecial special;
    special.dsitem = platform::textOf(row.get("dsitem"));
    special.dsdesc = platform::textOf(row.get("dsdesc"));
    special.quanto = platform::integerOf(row.get("quanto"));
    special.dsunlist = platform::decimalOf(row.get("dsunlist"));
    special.dsdisc = platform::decimalOf(row.get("dsdisc"));
    special.itemtotal = platform::decimalOf(row.get("itemtotal"));
    return special;
}

}  // namespace

// --- the rule order entry applies --------------------------------------------------------------

bool dailySpecialsOffered(std::string_view message, bool hasItems, Date endDate, Date day) {
    if (blankText(message) && !hasItems) {
        return false;
    }
    // No end date means no limit: the day itself stands in for it, so the comparison below always
    // holds. A set end date is still a day of the offer, so one of June 30 offers on June 30 and
    // not on July 1.
    const Date last = endDate.isEmpty() ? day : endDate;
    return last >= day;
}

bool dailySpecialsOffered(core::Session& session, Date day) {
    Table* cfg = session.area("cfg");
    if (cfg == nullptr) {
        return false;
    }
    // The settings table may have been left past its end by earlier use. Going to the top finds
    // its row again, and the second test catches a table that has no rows.
    if (cfg->eof()) {
        cfg->goTop();
    }
    if (cfg->eof()) {
        return false;
    }
    // Another workstation may have saved the specials since this session read the row.
    cfg->refresh();
    // Tested once more because the refresh may find that the row is gone.
    if (cfg->eof()) {
        return false;
    }
    const std::string message = memoText(cfg->get("dsnotes"));
    const Date endDate = dateOf(cfg->get("dsenddate"));
    Table* specials = specialsTable(session);
    const bool hasItems = specials != nullptr && specials->count() > 0;
    return dailySpecialsOffered(message, hasItems, endDate, day);
}

// --- the list line ----------------------------------------------------------------------------

std::string pictureNumber(Decimal value, int whole, int places) {
    // The point takes one place of its own: 5 whole digits and 2 decimals give a width of 8, and
    // no decimals give just the whole digits.
    const auto width = static_cast<size_t>(whole + (places > 0 ? places + 1 : 0));
    const std::string text = value.round(places).toString(places);
    // A number too wide for its column shows as asterisks instead of being cut to a wrong amount.
    // 123456.78 needs 9 characters against 8, and so does -12345.67, as the sign counts too.
    if (text.size() > width) {
        return std::string(width, '*');
    }
    return platform::padLeft(text, width);
}

Decimal specialPrice(Decimal price, Decimal discount) {
    // Rounded once, at the end. A price of 19.99 with 15 percent off is 19.99 - 2.9985 = 16.9915,
    // which gives 16.99.
    return (price - price * discount / Decimal(100)).round(2);
}

std::string descline(const DailySpecial& special) {
    return platform::padRight(special.dsitem, kItemColumn) + "  " +
           platform::padRight(special.dsdesc, kDescColumn) + "  " +
           pictureNumber(special.dsunlist, 5, 2) + "  " + pictureNumber(special.dsdisc, 3, 1) +
           " " + pictureNumber(special.itemtotal, 5, 2);
}

// --- the screen -------------------------------------------------------------------------------

DailySpecials::DailySpecials(core::Session& session) : m_session(session), m_cfg(session, "cfg") {}

bool DailySpecials::open() {
    // The settings table must be open before take() can read its row. If either step fails the
    // result is false, and dsmess returns without showing the screen.
    if (core::openedTable(m_session, "cfg", m_session.dataSet.originaldir, core::ModeClause::SHARED,
                          "", kProgram) == nullptr ||
        !m_cfg.take()) {
        return false;
    }
    // The stored values are kept beside the edited ones. settingsChanged and writeSpecials compare
    // the two pairs to tell what the user altered.
    m_storedMessage = memoText(m_cfg.get("dsnotes"));
    m_storedEndDate = dateOf(m_cfg.get("dsenddate"));
    m_message = m_storedMessage;
    m_endDate = m_storedEndDate;
    m_useEndDate = !m_endDate.isEmpty();

    m_specials.clear();
    if (Table* table = specialsTable(m_session); table != nullptr) {
        // Reading the list moves the shared table, so its place is put back when this block ends.
        platform::KeptPlace kept(*table);
        (void)table->setOrder("");
        for (table->goTop(); !table->eof(); table->skip()) {
            m_specials.push_back(specialOf(table->record()));
        }
    }
    m_current = m_specials.empty() ? -1 : 0;
    m_focus = Focus::List;
    m_added = 0;
    m_deleted = 0;
    return true;
}

void DailySpecials::setUseEndDate(bool on) {
    m_useEndDate = on;
    // Switching on starts from today's date, even if another date was set before; switching off
    // empties it, which is how "no end date" is stored.
    m_endDate = on ? m_session.clock().today() : Date();
}

void DailySpecials::setEndDate(Date date) {
    // Ignored while the end date is switched off, so a date cannot be saved that the screen shows
    // as unused.
    if (m_useEndDate) {
        m_endDate = date;
    }
}

std::vector<std::string> DailySpecials::lines() const {
    std::vector<std::string> out;
    out.reserve(m_specials.size());
    for (const DailySpecial& special : m_specials) {
        out.push_back(descline(special));
    }
    return out;
}

void DailySpecials::select(int row) {
    if (row >= 0 && row < static_cast<int>(m_specials.size())) {
        m_current = row;
    }
}

// Differs from select in that it also moves the focus to the discount, ready for typing.
void DailySpecials::choose(int row) {
    if (row >= 0 && row < static_cast<int>(m_specials.size())) {
        m_current = row;
        m_focus = Focus::Discount;
    }
}

bool DailySpecials::setDiscount(std::string_view typed) {
    if (m_current < 0) {
        return false;
    }
    const std::optional<Decimal> discount =
        core::maskedNumber(typed, kDsDiscountWhole, kDsDiscountDecimals);
    if (!discount) {
        return false;
    }
    // Only the discount changes here. The total in the list keeps its old value until
    // leaveDiscount works it out from the price.
    m_specials[static_cast<size_t>(m_current)].dsdisc = *discount;
    return true;
}

void DailySpecials::leaveDiscount() {
    if (m_current < 0) {
        return;
    }
    DailySpecial& special = m_specials[static_cast<size_t>(m_current)];
    special.itemtotal = specialPrice(special.dsunlist, special.dsdisc);
}

void DailySpecials::selectItem() {
    guarded([&] {
        // The lookup hands its choice back through this session variable. It is emptied first, so
        // a lookup left without a choice is not taken for an earlier item.
        m_session.setMemvar("itemvalue", Value(std::string()));
        if (!m_session.modules.run(m_session, "skulkup")) {
            return;
        }
        const Value* chosen = m_session.memvar("itemvalue");
        const std::string item =
            chosen != nullptr ? platform::alltrim(platform::textOf(*chosen)) : std::string();
        if (item.empty()) {
            return;
        }
        const std::optional<std::string> code = inventory::itemCode(item);
        Table* skus = inventory::itemMap(m_session);
        std::vector<std::vector<Value>> itemRows;
        if (code && skus != nullptr) {
            itemRows = inventory::rowsByKey(*skus, "item", *code, {"sku", "desc", "active"}, 1);
        }
        // A malformed item, an unavailable table, an unknown item and an inactive one all end in
        // this message. Index 2 is `active`, following the order of the columns asked for above.
        if (itemRows.empty() || !platform::logicalOf(itemRows[0][2])) {
            m_session.ui().message(std::string(kDsItemNotInSkusText));
            m_focus = Focus::SelectItem;
            return;
        }
        // The item leads to its `sku`, and that leads to the stock record with the list price.
        // Both records must be active before the item may join the list.
        const std::string sku = platform::textOf(itemRows[0][0]);
        Table* skumast = inventory::stockRecords(m_session);
        std::vector<std::vector<Value>> stockRows;
        if (skumast != nullptr && inventory::itemCode(sku)) {
            stockRows = inventory::rowsByKey(*skumast, "sku", sku, {"unlist", "active"}, 1);
        }
        if (stockRows.empty() || !platform::logicalOf(stockRows[0][1])) {
            m_session.ui().message(std::string(kDsSkuNotInSkumastText));
            m_focus = Focus::SelectItem;
            return;
        }
        DailySpecial special;
        // The code is certain to be present, because without one no rows were looked up and the
        // method has already returned.
        special.dsitem = *code;
        special.dsdesc = platform::textOf(itemRows[0][1]);
        special.quanto = 1;
        special.dsunlist = platform::decimalOf(stockRows[0][0]);
        m_specials.push_back(std::move(special));
        m_current = static_cast<int>(m_specials.size()) - 1;
        ++m_added;
    });
}

void DailySpecials::deleteItem() {
    guarded([&] {
        if (m_specials.empty()) {
            m_session.ui().message(std::string(kDsNothingToDeleteText));
            return;
        }
        if (!m_session.ui().yesno(std::string(kDsDeleteQuestion), true)) {
            return;
        }
        if (m_current < 0) {
            m_current = 0;
        }
        m_specials.erase(m_specials.begin() + m_current);
        ++m_deleted;
        // The index now points at the row that moved up, unless the last row went. Deleting index
        // 2 of three steps back to 1, and deleting the only row gives -1, the mark for an empty
        // list.
        if (m_current >= static_cast<int>(m_specials.size())) {
            m_current = static_cast<int>(m_specials.size()) - 1;
        }
        m_focus = Focus::List;
    });
}

void DailySpecials::clearText() {
    guarded([&] {
        if (!m_session.ui().yesno(std::string(kDsClearQuestion), true)) {
            return;
        }
        // Clears the message and the list in memory but leaves the end date alone. The stored
        // specials stay until a save.
        m_message.clear();
        m_specials.clear();
        m_current = -1;
    });
}

bool DailySpecials::settingsChanged() const {
    return m_message != m_storedMessage || m_endDate != m_storedEndDate;
}

bool DailySpecials::writeSpecials() {
    Table* table = specialsTable(m_session);
    if (table == nullptr) {
        return false;
    }
    // Only a field that differs goes into the copy, so a field the installation settings
    // screen wrote meanwhile keeps its value unless this screen changed it too.
    if (m_message != m_storedMessage) {
        m_cfg.set("dsnotes", Value(m_message));
    }
    if (m_endDate != m_storedEndDate) {
        m_cfg.set("dsenddate", Value(m_endDate));
    }
    platform::KeptPlace kept(*table);
    bool settingsWritten = true;
    bool serialRan = false;
    bool ran = false;
    try {
        ran = core::writeOrSayBusy(m_session, kDsBusyText, [&] {
            serialRan = platform::runSerialWrite(*table, [&] {
                (void)table->setOrder("");
                // The record numbers are collected before anything is deleted, so the deletions
                // cannot disturb the walk through the table.
                std::vector<int64_t> stored;
                for (table->goTop(); !table->eof(); table->skip()) {
                    stored.push_back(table->recno());
                }
                for (int64_t recno : stored) {
                    if (table->go(recno)) {
                        table->deleteRecord();
                    }
                }
                // One record is reused for the whole list. That works because all six fields are
                // set for each special, so none carries over a value from the one before.
                platform::Record row(table->schema());
                for (const DailySpecial& special : m_specials) {
                    row.set("dsitem", Value(special.dsitem));
                    row.set("dsdesc", Value(special.dsdesc));
                    row.set("quanto", Value(special.quanto));
                    row.set("dsunlist", Value(special.dsunlist));
                    row.set("dsdisc", Value(special.dsdisc));
                    row.set("itemtotal", Value(special.itemtotal));
                    (void)table->append(row);
                }
                // The settings last, while the list is still uncommitted: a settings row
                // that cannot be written takes the new list back with it.
                if (!m_cfg.write()) {
                    throw SettingsNotWritten{};
                }
            });
        });
        // The outer call can finish although the serial write did not commit. That counts as busy
        // too, so the message is shown and the save is treated as failed.
        if (ran && !serialRan) {
            m_session.ui().message(std::string(kDsBusyText));
            ran = false;
        }
    } catch (const SettingsNotWritten&) {
        settingsWritten = false;
    }
    // The user's message and end date are left as edited; only the remembered stored values are
    // read again. The next save thus compares the edits with what the row holds now.
    if (!ran || !settingsWritten) {
        // The copy goes back to what is stored, so a later save writes the changes again.
        (void)m_cfg.take();
        m_storedMessage = memoText(m_cfg.get("dsnotes"));
        m_storedEndDate = dateOf(m_cfg.get("dsenddate"));
        return false;
    }
    return true;
}

bool DailySpecials::save() {
    bool written = false;
    guarded([&] {
        // Without a settings row there is nothing to write to, so the screen closes and the result
        // is false.
        if (!m_cfg.taken()) {
            close();
            return;
        }
        written = writeSpecials();
        if (written) {
            // Set before closing, and only after a successful write. A failed save leaves the
            // screen open with its list, so the user can try again.
            m_saved = true;
            close();
        }
    });
    return written;
}

void DailySpecials::cancel() {
    guarded([&] {
        const bool changed = settingsChanged() || m_added > 0 || m_deleted > 0;
        // The question comes only when a change was found, and answering No keeps the screen open
        // with its edits.
        if (!changed || m_session.ui().yesno(std::string(kDsCancelQuestion), true)) {
            close();
        }
    });
}

void DailySpecials::help(std::string_view module) {
    (void)m_session.modules.run(m_session, module);
}

// --- the launcher -----------------------------------------------------------------------------

void dsmess(core::Session& session) {
    DailySpecials screen(session);
    // A failed open ends here, so show() gets only a screen whose settings and list have been
    // loaded.
    if (!screen.open()) {
        return;
    }
    session.screens().show(screen);
}

void registerDailySpecialsModules(core::Modules& modules) {
    modules.add("dsmess",
                [](core::Session& session, const std::vector<Value>&) { dsmess(session); });
}

}  // namespace quorvane::marketing
