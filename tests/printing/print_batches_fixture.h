/*
 * Builds a small data set for print-batch selection and reads back what the selection left in
 * `srchtemp`. A test calls `open` first, because it empties the tables, opens the session and puts
 * the settings on known values. Customers, orders and filter tables come next, and only then the
 * selection under test. `selection` walks the resulting list, and `numbers` and `letters` reduce
 * it to one column. Locks are judged from outside, through a second session over the same data.
 */
#pragma once

// Orders, customers and filter tables for the print-batch history and new-batch tests.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "order_entry/order_rows_fixture.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/print_batches.h"

namespace quorvane::testing {

using platform::Date;
using platform::Record;
using platform::Value;
using printing::kSrchtemp;
using Strings = std::vector<std::string>;

/// The fixture's clock stands at 03/05/2024.
inline const Date kToday(2024, 3, 5);

/// An order of a case: its number, customer and fields beyond the qualifying ones.
struct Order {
    int64_t ordernum;
    int64_t custnum;
    Fields more = {};
    /// Lines: item and fields.
    std::vector<Fields> lines = {};
};

class PrintBatchesTest : public OrderRowsTest {
protected:
    // US is the local country here and CA a foreign one. `client` becomes the session's version
    // code, on which some selections depend. A test may call this again in a loop, since the
    // tables are cleared first; the loops that do so release the locks of the earlier pass
    // themselves.
    core::Session& open(int client = 0) {
        clearTables({"orders", "items", "cust", "country", "shipmeth", "skus", "psinfo", "source"});
        appendRow(data(), "country", {{"countrycd", Value("US")}, {"is_local", Value(true)}});
        appendRow(data(), "country", {{"countrycd", Value("CA")}, {"is_local", Value(false)}});
        appendRow(data(), "shipmeth", {{"smnum", Value(1)}, {"smtype", Value("G")}});
        appendRow(data(), "shipmeth", {{"smnum", Value(5)}, {"smtype", Value("O")}});
        appendRow(data(), "shipmeth", {{"smnum", Value(6)}, {"smtype", Value("S")}});
        addLogin("ABC", "pw");
        core::Session& s = openOrderSession();
        s.startup.versioncode = client;
        platform::Table* logins = core::openedTable(s, "logins", s.dataSet.originaldir);
        EXPECT_NE(logins, nullptr);
        // Leaves `logins` standing on the ABC row. The trim is there because stored text can carry
        // trailing blanks.
        for (logins->goTop(); !logins->eof(); logins->skip()) {
            if (platform::rtrim(logins->get("sales_id").text()) == "ABC") {
                break;
            }
        }
        platform::Table* switches = core::openedTable(s, "switches", s.dataSet.originaldir);
        EXPECT_NE(switches, nullptr);
        switches->goTop();
        if (switches->eof()) {
            (void)switches->appendBlank();
        }
        // With a batch size of 0 the selection falls back to a cap of 200; a test that needs
        // another cap overwrites this row after `open`.
        setRow("cfg", {{"psbatchsiz", Value(0)}, {"websalesid", Value("WEB")}});
        setRow("datacfg", {{"ps_sortodr", Value(false)}});
        printing::resetNewBatchChoices(s);
        return s;
    }

    void customer(int64_t custnum, const char* country = "US", const char* state = "NY") {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"lastname", Value("Lee")},
                   {"firstname", Value("Ann")},
                   {"country", Value(country)},
                   {"state", Value(state)},
                   {"phone", Value("(555) 123-4567")},
                   {"active", Value(true)}});
    }

    void orders(const std::vector<Order>& list) {
        // Line numbers run on across the orders of one call and start at 1 again with the next, so
        // a second call on the same data would repeat them.
        int64_t itemnum = 0;
        for (const Order& o : list) {
            Fields fields = {{"ordernum", Value(o.ordernum)},
                             {"custnum", Value(o.custnum)},
                             {"processed", Value(true)},
                             {"shipvia", Value(1)},
                             {"odr_date", Value(Date(2024, 3, 1))},
                             {"odr_total", Value(dec("1234.56"))}};
            // The case's fields follow the defaults so that a case can name a default again and
            // have its own value count, as with `processed` false or `shipvia` 6.
            fields.insert(fields.end(), o.more.begin(), o.more.end());
            appendRow(data(), "orders", fields);
            for (const Fields& line : o.lines) {
                Fields l = {{"itemnum", Value(++itemnum)}, {"ordernum", Value(o.ordernum)}};
                l.insert(l.end(), line.begin(), line.end());
                appendRow(data(), "items", l);
            }
        }
    }

    /// The `srchtemp` rows in the list order: order number, list line, selected.
    struct Row {
        int64_t ordernum;
        std::string listbox;
        std::string selected;
        int64_t group;
        int64_t itemcount;
    };
    // A missing list gives no rows, just as an empty one does, so a test that must tell them apart
    // looks at the area itself. The walk leaves the table at its end. Only trailing blanks are
    // trimmed, which keeps the group letters in the first two positions even when both are blank.
    std::vector<Row> selection() {
        std::vector<Row> rows;
        platform::Table* srchtemp = session().area(kSrchtemp);
        if (srchtemp == nullptr) {
            return rows;
        }
        for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
            rows.push_back({srchtemp->get("ordernum").integer(),
                            platform::rtrim(srchtemp->get("listbox").text()),
                            platform::rtrim(srchtemp->get("selected").text()),
                            srchtemp->get("sortgrpnum").integer(),
                            srchtemp->get("itemcount").integer()});
        }
        return rows;
    }
    std::vector<int64_t> numbers() {
        std::vector<int64_t> out;
        for (const Row& r : selection()) {
            out.push_back(r.ordernum);
        }
        return out;
    }
    /// The group letters of each row, in list order.
    Strings letters() {
        Strings out;
        for (const Row& r : selection()) {
            out.push_back(r.listbox.substr(0, 2));
        }
        return out;
    }

    /// A filter table left by the filters screen, with these values in `field`.
    void filterTable(const char* name, const char* field, const std::vector<Value>& values) {
        // The session takes ownership of the table. Fields other than `field` keep the initial
        // values of a new record.
        auto table = platform::WorkTable::create(session().store().work(),
                                                 session().store().registry().layout(name), name);
        for (const Value& v : values) {
            Record row(table->schema());
            row.set(field, v);
            (void)table->append(row);
        }
        (void)session().addArea(std::move(table));
    }

    /// Whether another workstation can lock the customer now.
    bool lockableElsewhere(int64_t custnum) {
        SessionRig& other = newDataSetSession();
        core::Session& s = *other.session;
        platform::Table* cust = core::openedTable(s, "cust", s.dataSet.datadir);
        EXPECT_NE(cust, nullptr);
        EXPECT_TRUE(cust->setOrder("custnum"));
        EXPECT_TRUE(cust->seek(Value(custnum), platform::SeekMode::Exact));
        const bool locked = core::Locked(s, *cust, 0);
        // The probe gives its lock back at once, so that asking does not itself hold the customer
        // against later steps.
        cust->unlockAll();
        return locked;
    }
};

}  // namespace quorvane::testing
