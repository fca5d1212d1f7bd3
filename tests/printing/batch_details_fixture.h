/*
 * Supplies the data and the scripted callbacks for tests of a print batch's details. A test adds
 * customers, orders, lines and ship methods to the data set, begins a session, and opens the
 * history work table on one header row for the screen to read. The scripted run and compartment
 * callbacks print nothing; they append what they were handed to vectors that the test reads
 * afterwards. Stored orders are read back through a table handle of their own, apart from the
 * session's areas.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "printing/order_selection.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::printing::testing {

using platform::Date;
using platform::Table;
using platform::Value;

/// One order of a batch as a test puts it into `orders`.
struct BatchOrder {
    int64_t ordernum = 0;
    int64_t custnum = 0;
    int64_t psbatchnum = 0;
    int64_t psbatchseq = 0;
    // Decides whether addOrder() fills the four print stamp fields; it is not stored as a field
    // itself.
    bool printed = false;
    bool pending = false;
    std::string giftmsg;
    bool overnight = false;
    int64_t shipvia = 0;
    char psgroup = 'M';
};

/// What a scripted run was handed.
struct RunCall {
    std::string mode;
    bool summary = false;
    std::string kind;
    // The number as it stood on entry, before a new run writes its own number back to the caller.
    int64_t batchno = 0;
    BatchRunChoices choices;
    /// The order numbers of `srchtemp`'s rows at "Yes" when the run started.
    std::vector<int64_t> chosen;
};

/// A data set with customers, orders of print batches and their lines, and a session whose
/// run and compartment sheets are scripted.
class BatchDetailsTest : public quorvane::testing::DataSetScreenTest {
protected:
    /// The data set's settings row open, as the data-set opening leaves it.
    void readySession(core::Session& s) override {
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        ASSERT_NE(s.area("datacfg"), nullptr);
        // Moves the table only when it stands past its last row, so a row already selected stays
        // the current one. If it is still at the end after that, the table has no row and the
        // assertion stops the setup.
        if (s.area("datacfg")->eof()) {
            s.area("datacfg")->goTop();
        }
        ASSERT_FALSE(s.area("datacfg")->eof());
    }
    void addCustomer(int64_t custnum, const std::string& last, const std::string& first,
                     const std::string& state = "NY") {
        // City and phone are the same for all customers made here, and tests compare them
        // literally, as in the "(518) 555-0100" of a list row. Changing them means changing those
        // expectations.
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"lastname", Value(last)},
                   {"firstname", Value(first)},
                   {"city", Value(std::string("Albany"))},
                   {"state", Value(state)},
                   {"phone", Value(std::string("(518) 555-0100"))}});
    }
    void addOrder(const BatchOrder& order) {
        // Date, total and status text are fixed for all orders. The total of 1234.56 has cents so
        // that rounding shows in lists, and the status text is the start to which later status
        // lines are appended.
        std::vector<std::pair<std::string, Value>> fields = {
            {"ordernum", Value(order.ordernum)},
            {"custnum", Value(order.custnum)},
            {"psbatchnum", Value(order.psbatchnum)},
            {"psbatchseq", Value(order.psbatchseq)},
            {"psgroup", Value(std::string(1, order.psgroup))},
            {"pending", Value(order.pending)},
            {"giftmsg", Value(order.giftmsg)},
            {"overnight", Value(order.overnight)},
            {"shipvia", Value(order.shipvia)},
            {"odr_date", Value(Date(2024, 3, 1))},
            {"odr_total", Value(platform::Decimal::parseOrThrow("1234.56"))},
            {"odrstatus", Value(std::string("03/01/2024 order taken"))},
        };
        // An order not printed gets none of these fields in its row, which is how tests tell it
        // from a printed one. The date and time match those of the header row that openHistory()
        // writes.
        if (order.printed) {
            fields.emplace_back("psprtdate", Value(Date(2024, 3, 4)));
            fields.emplace_back("psprttime", Value(std::string("10:11:12")));
            fields.emplace_back("packslpid", Value(std::string("ABC")));
            fields.emplace_back("packslpdt",
                                Value(platform::DateTime(Date(2024, 3, 4), 10, 11, 12)));
        }
        appendRow(data(), "orders", fields);
    }
    void addLine(int64_t ordernum, bool gwcharge) {
        // The counter is raised in the first field and read again for the item code; a braced list
        // is evaluated from left to right, so both agree. The first line is number 1 with code
        // "I1", and numbers run on across orders.
        appendRow(data(), "items",
                  {{"itemnum", Value(++m_itemnum)},
                   {"ordernum", Value(ordernum)},
                   {"item", Value("I" + std::to_string(m_itemnum))},
                   {"gwcharge", Value(gwcharge)}});
    }
    void addShipMethod(int64_t smnum, const std::string& type) {
        appendRow(data(), "shipmeth", {{"smnum", Value(smnum)}, {"smtype", Value(type)}});
    }

    /// The session's client row of `switches` says the compact edition.
    void compactEdition(core::Session& s) {
        // The row is written before the session opens the table and selects its client row, so the
        // selection finds the new value.
        setInstallationRow("switches", {{"exp_sd_pro", Value(std::string("E"))}});
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        ASSERT_TRUE(config::selectClientSwitches(s));
    }

    /// A field of an order as stored, read as an outside party.
    Value orderField(int64_t ordernum, const std::string& field) {
        // Opened under an alias of its own, so walking through the rows does not move the current
        // row of the session's orders area.
        auto orders = data().open(*m_registry.find("orders"), "orders_read");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (orders->get("ordernum").integer() == ordernum) {
                return orders->get(field);
            }
        }
        // Reports a failure without ending the test, because the ASSERT macros cannot be used in a
        // function that returns a value. The empty Value returned next keeps the caller going.
        ADD_FAILURE() << "no order " << ordernum;
        return Value();
    }

    /// The history `pstemp` open in the session on one header row.
    void openHistory(core::Session& s, int64_t batchno) {
        Table& pstemp = s.addArea(platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("pstemp"), "pstemp"));
        // Only the batch number varies. The other values are fixed: 3 orders in the batch, 2 of
        // them printed, order numbers 1001 to 1003. Tests of the header compare against these
        // numbers.
        platform::Record row(pstemp.schema());
        row.set("psbatchnum", Value(batchno));
        row.set("prtdate", Value(Date(2024, 3, 4)));
        row.set("prttime", Value(std::string("10:11:12")));
        row.set("totalatt", Value(platform::Decimal(3)));
        row.set("totalprted", Value(platform::Decimal(2)));
        row.set("sordernum", Value(int64_t{1001}));
        row.set("eordernum", Value(int64_t{1003}));
        (void)pstemp.append(row);
        // Makes the new row the current one, which is where a screen built afterwards takes its
        // header from.
        pstemp.goTop();
    }

    /// Scripted run and compartment sheets that record what they were handed.
    BatchPrintCalls scriptedCalls(int64_t newBatch = 0) {
        BatchPrintCalls calls;
        // The callbacks hold a pointer to this fixture and write into its vectors, so the returned
        // calls must not be used after the test object is gone. The new batch number is copied
        // into the run callback.
        calls.run = [this, newBatch](core::Session& s, std::string_view mode, bool summary,
                                     std::string_view kind, int64_t& batchno,
                                     const BatchRunChoices& choices) {
            // Built before the batch number is changed further down, and copied from the string
            // views, so the record stays valid after the caller's strings have ended.
            RunCall call{std::string(mode), summary, std::string(kind), batchno, choices, {}};
            Table* srchtemp = s.area("srchtemp");
            // A check that does not return, since the ASSERT macros would need a callback without
            // a result. The test on the pointer below keeps a missing table from being
            // dereferenced.
            EXPECT_NE(srchtemp, nullptr);
            if (srchtemp != nullptr) {
                // The loop moves the table's current row, so the place is held for as long as the
                // loop runs and the screen's own position is not left at the end.
                const platform::KeptPlace kept(*srchtemp);
                for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
                    if (platform::textOf(srchtemp->get("selected")) == "Yes") {
                        call.chosen.push_back(srchtemp->get("ordernum").integer());
                    }
                }
            }
            runs.push_back(std::move(call));
            // The number goes back through the reference parameter for a new run alone; in other
            // modes the caller keeps the number it passed in.
            if (mode == kRunNew) {
                batchno = newBatch;
            }
            return 0;
        };
        calls.compartments = [this](core::Session&, std::string_view mode, int64_t batchno) {
            compartmentRuns.emplace_back(std::string(mode), batchno);
        };
        return calls;
    }

    std::vector<RunCall> runs;
    std::vector<std::pair<std::string, int64_t>> compartmentRuns;
    // Starts at 0 again for each test, because GoogleTest creates a new fixture object per test.
    int64_t m_itemnum = 0;
};

}  // namespace quorvane::printing::testing
