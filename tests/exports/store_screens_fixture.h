/*
 * Supplies a small, fully known store data set to the tests derived from it. SetUp runs the
 * parent's set-up, points the export folder in cfg at a temporary folder, empties the tables
 * involved and refills them through customer, order and batch. These helpers write directly to
 * data(), so a derived test can call them again for more rows once SetUp is done. A session sees
 * the configuration only after readySession has opened cfg in it.
 */
#pragma once

// A data set for the store export's screens: two customers, a main order with a back order
// that fit, an order that is not authorised, one without lines, an order of batch 7 and a
// return of an order that is not in the data set; the criteria row asks for authorised
// orders; batches 3 (January) and 7 (four days ago, holding 1004).

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "platform/store/decimal.h"
#include "support/data_set_screen_fixture.h"
#include "support/temp_dir.h"

namespace quorvane::testing {

using platform::Date;
using platform::Decimal;
using platform::Value;

class StoreScreensTest : public DataSetScreenTest {
protected:
    // The number is made of the type, a two-digit sequence and the main order padded to seven
    // digits: 1, 01, 0001001. The return below reads 2, 01, 0009001 in the same way.
    static constexpr int64_t kBackOrder = 1010001001;  // back order 01 of 1001
    static constexpr int64_t kReturn = 2010009001;     // return 01 of 9001, not here

    void SetUp() override {
        DataSetScreenTest::SetUp();
        setInstallationRow(
            "cfg", {{"export_dvp", Value(m_folder.path().string())}, {"store_num", Value("12")}});
        platform::Database& db = data();
        // Emptying comes before any append, so the rows added below are the only ones and tests
        // can expect exact lists and counts.
        emptyTables(db, {"settings_exp2dvp", "exp2dvp", "exp2dvp_exceptions", "orders", "items",
                         "cust", "payments"});
        appendRow(db, "settings_exp2dvp", {{"exp_procss", Value(true)}});
        customer(17, "Adams", "Ann", "555-0117");
        customer(22, "Baker", "Bob", "555-0122");
        order(1001, 22, "S", true, 0, Date(2024, 3, 1));
        order(1002, 17, "S", false, 0, Date(2024, 3, 2));
        order(1003, 17, "S", true, 0, Date(2024, 3, 2), false);
        order(kBackOrder, 22, "B", true, 1001, Date(2024, 3, 3));
        order(kReturn, 17, "R", true, 9001, Date(2024, 3, 4));
        // The last argument ties 1004 to batch 7, whose row below therefore counts one order; keep
        // the two in step.
        order(1004, 17, "S", true, 0, Date(2024, 2, 20), true, 7);
        batch(3, Date(2024, 1, 2), 0);
        batch(7, Date(2024, 3, 1), 1);
    }

    void readySession(core::Session& session) override {
        core::OPENTABLE(session, "cfg", session.dataSet.originaldir);
    }

    void customer(int64_t custnum, const char* last, const char* first, const char* phone) {
        appendRow(data(), "cust",
                  {{"custnum", Value(custnum)},
                   {"lastname", Value(last)},
                   {"firstname", Value(first)},
                   {"phone", Value(phone)},
                   {"custtype", Value("O")}});
    }

    // An order has at most one line, 1 piece at 25, which equals the order's total. With lines set
    // to false the orders row is still written, but nothing goes into items.
    void order(int64_t ordernum, int64_t custnum, const char* type, bool processed,
               int64_t backodrnum, Date odrDate, bool lines = true, int64_t expBatch = 0) {
        appendRow(data(), "orders",
                  {{"ordernum", Value(ordernum)},
                   {"custnum", Value(custnum)},
                   {"odr_type", Value(type)},
                   {"odr_date", Value(odrDate)},
                   {"odr_total", Value(Decimal(25))},
                   {"processed", Value(processed)},
                   {"backodrnum", Value(backodrnum)},
                   {"exp_batch", Value(expBatch)}});
        if (lines) {
            appendRow(data(), "items",
                      {{"ordernum", Value(ordernum)},
                       {"item", Value("A100")},
                       {"quanto", Value(int64_t{1})},
                       {"it_unlist", Value(Decimal(25))},
                       {"it_total", Value(Decimal(25))}});
        }
    }

    void batch(int64_t expnum, Date expdate, int64_t orders) {
        appendRow(data(), "exp2dvp",
                  {{"expnum", Value(expnum)},
                   {"expdate", Value(expdate)},
                   {"exptime", Value("10:15:00")},
                   {"exp_status", Value("COMPLETED")},
                   {"nooforders", Value(orders)},
                   {"salestotal", Value(Decimal(25 * orders))},
                   {"exp_ltd", Value(true)},
                   {"not_compl", Value(true)}});
    }

    TempDir m_folder;
};

}  // namespace quorvane::testing
