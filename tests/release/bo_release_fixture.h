/*
 * Seeds back orders, stock and sets, answers the release run's screens from a script, and turns
 * the stored result into text that a test can compare. A test opens the session once, prepares
 * stock and orders as often as it needs, runs the release with scripted screens and then reads the
 * tables back. Seeding and reading share the set of item numbers, which is how lines numbered by
 * the run are told from seeded ones. The release list is noted as it was offered, before the
 * script alters it.
 */
#pragma once

// Back orders, stock and scripted screens for the back-order release run's tests.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/work_selections.h"
#include "order_entry/order_rows_fixture.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "release/bo_release.h"

namespace quorvane::testing {

using Texts = std::vector<std::string>;

/// A back order's number from its main order and sub-number.
constexpr int64_t backOrder(int64_t main, int64_t sub = 1) {
    // Main order 1000001 gives 1011000001 with sub-number 1 and 1021000001 with sub-number 2. The
    // main number has to stay below 10,000,000, or it would run into the sub-number's digits.
    return 1'000'000'000 + sub * 10'000'000 + main;
}

/// A stock record: on hand, safety stock, the out-of-stock flag, a set.
struct Stock {
    // One entry becomes two rows in prepare(), one in `skus` and one in `skumast`.
    const char* sku;
    int64_t onhand = 0;
    int64_t safetystk = 0;
    bool outofstk = false;
    bool setsku = false;
};

/// A set's component and its units per set.
struct Component {
    // Both SKUs need a Stock entry of their own if they are to have stock records; a component
    // writes only the `bom` row.
    const char* parent;
    const char* comp;
    int64_t qty = 1;
};

/// A stored line: number, item, quantity, back-ordered, price.
struct BoLine {
    // The number must be unique across the orders, since it identifies the line in storedLines().
    // The price is text and is parsed to a decimal when the line is stored.
    int64_t itemnum;
    const char* item;
    int64_t quanto = 1;
    bool backorderd = true;
    const char* price = "10.00";
    const char* status = "A";
};

/// A stored back order of customer 7.
struct BoOrder {
    int64_t ordernum;
    platform::Date odrDate;
    std::vector<BoLine> lines;
    // Extra or overriding fields of the order row. A name that store() already sets takes the
    // value given here.
    Fields more = {};
};

class BoReleaseTest : public OrderRowsTest {
protected:
    // Call once per test: each call appends another row for customer 7, and prepare() does not
    // clear `cust`.
    core::Session& open() {
        appendRow(data(), "cust",
                  {{"custnum", platform::Value(7)},
                   {"lastname", platform::Value("Baker")},
                   {"firstname", platform::Value("Ann")},
                   {"company", platform::Value("Baker & Co")}});
        core::Session& s = openOrderSession();
        setRow("cfg", {{"usebkodrs", platform::Value(true)}});
        return s;
    }

    void prepare(const std::vector<Stock>& stock, const std::vector<Component>& sets,
                 const std::vector<BoOrder>& orders) {
        // Clears orders, stock and the release log together, so prepare() can be called repeatedly
        // in one test. Customers and the error log are left as they are.
        clearTables({"orders", "items", "payments", "skus", "skumast", "bom", "bkrellog"});
        for (const Stock& st : stock) {
            appendRow(data(), "skus",
                      {{"item", platform::Value(st.sku)},
                       {"sku", platform::Value(st.sku)},
                       {"descrip", platform::Value(std::string("Item ") + st.sku)}});
            // `safetystk` comes from the entry, while `safestk` is a separate field with the same
            // value in each record.
            appendRow(data(), "skumast",
                      {{"sku", platform::Value(st.sku)},
                       {"onhand", platform::Value(st.onhand)},
                       {"safetystk", platform::Value(st.safetystk)},
                       {"safestk", platform::Value(int64_t{3})},
                       {"outofstk", platform::Value(st.outofstk)},
                       {"setsku", platform::Value(st.setsku)}});
        }
        for (const Component& c : sets) {
            appendRow(data(), "bom",
                      {{"parentsku", platform::Value(c.parent)},
                       {"compsku", platform::Value(c.comp)},
                       {"qty", platform::Value(c.qty)}});
        }
        // Numbers from an earlier preparation must not pass as seeded, so the set is emptied
        // before store() fills it again.
        m_itemnums.clear();
        for (const BoOrder& o : orders) {
            store(o);
        }
    }

    // Adds one order and its lines without clearing anything, so it can also add to what prepare()
    // stored.
    void store(const BoOrder& o) {
        Fields row = {{"ordernum", platform::Value(o.ordernum)},
                      {"backodrnum", platform::Value(o.ordernum % 10'000'000)},
                      {"custnum", platform::Value(7)},
                      {"odr_type", platform::Value("B")},
                      {"odr_status", platform::Value("A")},
                      {"odr_date", platform::Value(o.odrDate)},
                      {"mop", platform::Value("C")}};
        // Replaces a field of the same name in place and appends the others, so no field name is
        // added next to an existing one.
        for (const auto& field : o.more) {
            auto at = std::find_if(row.begin(), row.end(),
                                   [&](const auto& have) { return have.first == field.first; });
            if (at != row.end()) {
                at->second = field.second;
            } else {
                row.push_back(field);
            }
        }
        appendRow(data(), "orders", row);
        for (const BoLine& l : o.lines) {
            // Noted so that storedLines() prints this number and not "new".
            m_itemnums.insert(l.itemnum);
            // The line total is price times quantity: 3 units at 10.00 store 30.00.
            appendRow(data(), "items",
                      {{"itemnum", platform::Value(l.itemnum)},
                       {"ordernum", platform::Value(o.ordernum)},
                       {"item", platform::Value(l.item)},
                       {"quanto", platform::Value(l.quanto)},
                       {"it_unlist", platform::Value(dec(l.price))},
                       {"it_total", platform::Value(dec(l.price) * platform::Decimal(l.quanto))},
                       {"backorderd", platform::Value(l.backorderd)},
                       {"it_status", platform::Value(l.status)}});
        }
    }

    /// Screens that answer `choice`, key `skus` on the SKU list, note the release list's rows,
    /// let `change` alter the list and confirm it with `confirm`.
    release::BoReleaseScreens scripted(int choice, Texts skus = {},
                                       std::function<void(platform::Table&)> change = {},
                                       bool confirm = true) {
        // The answers are copied into the lambdas, but the release list handler also holds `this`,
        // so the screens must not outlive the fixture.
        release::BoReleaseScreens screens;
        screens.options = [choice](core::Session&) { return choice; };
        screens.skuList = [skus](core::Session& s) {
            platform::Table& list = *s.area("srchtemp");
            list.goTop();
            bool first = true;
            // The first SKU goes into the row the list already has, and each further one into a
            // row appended for it. With {"A", "C"}, "A" fills the first row and "C" a second.
            // Without SKUs the list stays as the run made it.
            for (const std::string& sku : skus) {
                if (!first) {
                    (void)list.appendBlank();
                }
                list.replace("sku", platform::Value(sku));
                first = false;
            }
            return true;
        };
        screens.releaseList = [this, change, confirm](core::Session& s) {
            platform::Table& list = *s.area("BkOdrTmp");
            // Taken before `change` runs, so m_listed shows what the run proposed and not what the
            // script made of it.
            m_listed = listRows(list);
            if (change) {
                // listRows() has moved the table past its last row, so `change` has to position it
                // before touching a row.
                change(list);
            }
            return confirm;
        };
        return screens;
    }

    /// The release list as "dispodrnum item quanto avail selrls".
    static Texts listRows(platform::Table& list) {
        Texts out;
        for (list.goTop(); !list.eof(); list.skip()) {
            out.push_back(shown(list.get("dispodrnum")) + " " + shown(list.get("item")) + " " +
                          std::to_string(list.get("quanto").integer()) + " " +
                          std::to_string(list.get("avail").integer()) + " " +
                          shown(list.get("selrls")));
        }
        return out;
    }

    /// Every stored line as "itemnum ordernum item bo schold", numbers drawn by the run
    /// shown as "new".
    Texts storedLines() {
        // A seeded line that is still back-ordered reads like "11 1011000001 A TF": the last two
        // letters are `backorderd` and `schold`, without a blank between them.
        Texts out;
        platform::Table& items = core::storedTable(session(), "items");
        (void)items.setOrder("itemnum");
        for (items.goTop(); !items.eof(); items.skip()) {
            // The run may have changed the row since this table last read it, so it is refreshed
            // before its fields are taken.
            items.refresh();
            const int64_t itemnum = items.get("itemnum").integer();
            // The run's own numbers are not predictable to a test, so a number that was not seeded
            // is shown as "new".
            out.push_back((m_itemnums.count(itemnum) != 0 ? std::to_string(itemnum) : "new") + " " +
                          std::to_string(items.get("ordernum").integer()) + " " +
                          shown(items.get("item")) + " " + shown(items.get("backorderd")) +
                          shown(items.get("schold")));
        }
        return out;
    }

    /// Every stored order as "ordernum released user2 total processed settled paynum>0".
    Texts storedOrders() {
        // An order the run has not touched reads "1011000001 F '' 0.00 FF -". The quotes make an
        // empty `user2` visible, and the last column tells only whether a payment number is set,
        // not which one.
        Texts out;
        platform::Table& orders = core::storedTable(session(), "orders");
        (void)orders.setOrder("ordernum");
        for (orders.goTop(); !orders.eof(); orders.skip()) {
            orders.refresh();
            out.push_back(std::to_string(orders.get("ordernum").integer()) + " " +
                          shown(orders.get("released")) + " '" + shown(orders.get("user2")) + "' " +
                          shown(orders.get("odr_total")) + " " + shown(orders.get("processed")) +
                          shown(orders.get("settled")) + " " +
                          (orders.get("paynum").integer() > 0 ? "paid" : "-"));
        }
        return out;
    }

    /// A stored order's field.
    platform::Value orderField(int64_t ordernum, const char* field) {
        platform::Table& orders = core::storedTable(session(), "orders");
        (void)orders.setOrder("ordernum");
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The order number is added to the failure text.
        EXPECT_TRUE(orders.seek(platform::Value(ordernum), platform::SeekMode::Exact)) << ordernum;
        orders.refresh();
        return orders.get(field);
    }

    /// Every log row as "ordernum batch released split splitbo_no" and its notes.
    Texts logRows() {
        // With no index set the rows come in natural order. For a whole release under batch 1 the
        // text starts "1011000001 1 03/05/2024 TF 0 |" and the notes follow the bar, starting with
        // a carriage return.
        Texts out;
        platform::Table& log = core::storedTable(session(), "bkrellog");
        (void)log.setOrder("");
        for (log.goTop(); !log.eof(); log.skip()) {
            log.refresh();
            out.push_back(std::to_string(log.get("ordernum").integer()) + " " +
                          std::to_string(log.get("relsbtch").integer()) + " " +
                          shown(log.get("relsdate")) + " " + shown(log.get("released")) +
                          shown(log.get("split")) + " " +
                          std::to_string(log.get("splitbo_no").integer()) + " |" +
                          platform::textOf(log.get("rels_notes")));
        }
        return out;
    }

    /// The message boxes and questions shown, in order.
    Texts boxes() {
        // Other kinds of shown entries are skipped, so the result is the sequence of boxes alone.
        Texts out;
        for (const platform::ShownEntry& entry : ui().shown()) {
            if (entry.kind == platform::ShownKind::Message ||
                entry.kind == platform::ShownKind::MessBig ||
                entry.kind == platform::ShownKind::YesNo) {
                out.push_back(entry.text);
            }
        }
        return out;
    }

    int messbigCount() {
        return static_cast<int>(ui().messages(platform::MessageKind::MessBig).size());
    }

    /// A payment's processed and settled dates, "-" for an empty one.
    std::string paymentDates(int64_t paynum) {
        // Gives the processed date first, then the settled one. An empty value is tested before
        // date() is asked for.
        platform::Table& payments = core::storedTable(session(), "payments");
        (void)payments.setOrder("paynum");
        EXPECT_TRUE(payments.seek(platform::Value(paynum), platform::SeekMode::Exact)) << paynum;
        payments.refresh();
        const auto date = [](const platform::Value& v) {
            return v.isEmpty() ? std::string("-") : v.date().toIso();
        };
        return date(payments.get("payprocdt")) + " " + date(payments.get("paysettldt"));
    }

    // prepare() empties the payments and store() writes none, so after a preparation this counts
    // the payments made since.
    int64_t paymentCount() {
        platform::Table& payments = core::storedTable(session(), "payments");
        payments.goTop();
        return payments.count();
    }

    // Messages add up over the runs of one test, because prepare() does not clear this log.
    Texts errorLogMessages() {
        Texts out;
        platform::Table& log = core::storedTable(session(), "errorlog");
        for (log.goTop(); !log.eof(); log.skip()) {
            out.push_back(platform::textOf(log.get("er_message")));
        }
        return out;
    }

    // The release list of the latest run that showed it; a run that ends before that screen leaves
    // the former content.
    Texts m_listed;
    // Item numbers written by store() since the last prepare().
    std::set<int64_t> m_itemnums;
};

// Log notes of an order of customer 7.
inline std::string note1(int64_t ordernum) {
    // Compared character by character, so wording, double blanks and the leading carriage return
    // must match what the run writes. The customer number is fixed at 7, the one store() gives
    // each order unless overridden.
    return "\rBKORELS:  After seeking and finding CORDSTMP.ORDERNUM in the ORDERS table, but "
           "before SHIP BUNDLE - ORDERS.ORDERNUM = " +
           std::to_string(ordernum) + " ORDERS.CUSTNUM = 7";
}

inline std::string note2(int64_t ordernum) {
    // Follows note1() directly in the log text, for whole and split releases alike.
    return "\rBKORELS:  After seeking and finding CORDSTMP.ORDERNUM in the ORDERS table and "
           "immediately after SHIP BUNDLE - ORDERS.ORDERNUM = " +
           std::to_string(ordernum) + " ORDERS.CUSTNUM = 7";
}

inline std::string note3(int64_t newOrder) {
    // Appears for split orders only, between note2() and kSplitNote, and names the new back order:
    // 1021000002 for a split of 1011000002.
    return "\rBKORELS:  It was determined that this order needed to be split - the SPLITORDER "
           "and GETSUBODRNUM procedures returned NSPLITBK = " +
           std::to_string(newOrder) + " as the new split back order no.";
}

// The closing note of an order released whole, placed right after note2(). `inline` lets several
// test sources include this header and share one constant.
inline const std::string kWholeNote = "\rEntire order was released.  Process completed.";
inline const std::string kSplitNote = "\rOrder split and released.  Process completed.";

}  // namespace quorvane::testing
