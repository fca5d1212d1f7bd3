/*
 * Fills a data set with orders before each test and gives the tests helpers to run the export and
 * read back what it left. SetUp enters the rows through order, line and track; readySession points
 * a session's datacfg row at m_folder, the temporary folder that file and folderFiles look into.
 * newBatch takes the offered list, sets the selection and exports it. inChild gives up the
 * sessions and the store, lets a child process work with a store of its own, and then opens the
 * store again. Session references obtained before inChild are dead afterwards, so call begin
 * again.
 */
#pragma once

// A data set for the shipped-orders export: two customers, two ship methods and twelve
// orders of which a new batch is offered 2001, 2002, 2003 and 2012; the export folder in
// `datacfg`, scripted sessions and child workstations that die at a crash point.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exports/shipped_orders/shipped_orders_export.h"
#include "core/table_open.h"
#include "support/child_processes.h"
#include "support/data_set_screen_fixture.h"
#include "support/temp_dir.h"

namespace quorvane::testing {

namespace fs = std::filesystem;
using platform::Date;
using platform::Decimal;
using platform::Value;

inline Decimal D(const char* text) { return Decimal::parseOrThrow(text); }

class ShippedOrdersTest : public DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        platform::Database& db = data();
        appendRow(db, "cust", {{"custnum", Value(int64_t{17})}, {"lastname", Value("Adams")},
                               {"firstname", Value("Ann")}, {"phone", Value("555-0101")}});
        appendRow(db, "cust", {{"custnum", Value(int64_t{22})}, {"lastname", Value("O'Neil, Jr")},
                               {"firstname", Value("Pat")}, {"phone", Value("555-0202")}});
        appendRow(db, "shipmeth", {{"smnum", Value(int64_t{1})}, {"smname", Value("UPS Ground")}});
        appendRow(db, "shipmeth", {{"smnum", Value(int64_t{2})}, {"smname", Value("FedEx, 2nd Day")}});
        const Date shipped(2024, 3, 2);
        // 2002 and 2003 share W-100 while 2001 has W-900, so files sorted by oth_odrnum list 2001
        // last.
        order(2001, 17, "W-900", Date(2024, 3, 2), 1, "1Z001", D("12.5"), Decimal(40));
        order(2002, 22, "W-100", Date(2024, 3, 3), 2, "", Decimal(0), Decimal(60));
        order(2003, 17, "W-100", Date(2024, 3, 4), 1, "1Z003", D("7.25"), Decimal(10));
        // Orders 2004 to 2011 each carry a reason to be left out of the offer. Here it is a hold
        // date, which counts although 03/01 lies before the export day, 03/05.
        order(2004, 17, "W-200", shipped, 1, "", Decimal(0), Decimal(5), {{"holduntil", Value(Date(2024, 3, 1))}});
        order(2005, 17, "W-201", Date(), 1, "1Z005", Decimal(1), Decimal(5));
        order(2006, 17, "W-202", shipped, 1, "", Decimal(0), Decimal(5));
        order(2007, 17, "W-203", shipped, 1, "", Decimal(0), Decimal(5), {{"odr_status", Value("D")}});
        // There is no cust row 99 and, for the next order, no shipmeth row 9.
        order(2008, 99, "W-204", shipped, 1, "", Decimal(0), Decimal(5));
        order(2009, 17, "W-205", shipped, 9, "", Decimal(0), Decimal(5));
        order(2010, 17, "W-206", shipped, 1, "", Decimal(0), Decimal(5), {{"pending", Value(true)}});
        order(2011, 17, "W-207", shipped, 1, "", Decimal(0), Decimal(5), {{"historical", Value(true)}});
        order(2012, 17, "W-500", shipped, 1, "", Decimal(0), Decimal(7));
        appendRow(db, "exported_shipped_orders", {{"expnum", Value(int64_t{3})}, {"ordernum", Value(int64_t{2006})}});
        line(2001, "A100", 2);
        line(2001, "B200", 1);
        line(2002, "C300", 3);
        line(2003, "A100", 1);
        line(2012, "Z9", 1);
        // TRK-B goes in before TRK-A, so the tracking file shows sorting and not the order of
        // entry.
        track(2002, "TRK-B", Decimal(150));
        track(2002, "TRK-A", Decimal(1500));
        track(2003, "1Z003B", D("0.5"));
    }

    void readySession(core::Session& s) override {
        s.login.lastid = "ABC";
        if (s.area("datacfg") == nullptr) {
            core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
        }
        platform::Table* datacfg = s.area("datacfg");
        ASSERT_NE(datacfg, nullptr);
        datacfg->goTop();
        // The folder is written into the current record, so an empty table needs a blank row
        // first.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace("expshpdir", Value(m_folder.path().string()));
    }

    void order(int64_t ordernum, int64_t custnum, const char* oth, Date shipdate, int64_t shipvia,
               const char* shiptrack, Decimal shipcost, Decimal total,
               std::vector<std::pair<std::string, Value>> more = {}) {
        // The order date is taken from the number: 2001 gives 02/01/2024 and 2012 gives
        // 02/12/2024. Numbers must therefore stay within 2001 to 2029, the days of that February.
        std::vector<std::pair<std::string, Value>> fields = {
            {"ordernum", Value(ordernum)},   {"custnum", Value(custnum)},
            {"oth_odrnum", Value(oth)},      {"fxshipdate", Value(shipdate)},
            {"shipvia", Value(shipvia)},     {"shiptrack", Value(shiptrack)},
            {"shipcost", Value(shipcost)},   {"odr_total", Value(total)},
            {"odr_date", Value(Date(2024, 2, static_cast<int>(ordernum - 2000)))}};
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(data(), "orders", fields);
    }
    void line(int64_t ordernum, const char* item, int64_t quanto) {
        appendRow(data(), "items", {{"ordernum", Value(ordernum)}, {"item", Value(item)},
                                    {"quanto", Value(quanto)}});
    }
    void track(int64_t ordernum, const char* trackno, Decimal cost) {
        appendRow(data(), "fdxtknos", {{"fd_orderno", Value(ordernum)}, {"fd_trackno", Value(trackno)},
                                       {"fd_shpcost", Value(cost)}});
    }

    static std::vector<int64_t> numbers(const std::vector<exports::ShippedOrder>& list) {
        std::vector<int64_t> out;
        for (const exports::ShippedOrder& o : list) {
            out.push_back(o.ordernum);
        }
        return out;
    }

    /// A new batch of the offered orders, 2012 left at "No".
    int newBatch(core::Session& s) {
        std::vector<exports::ShippedOrder> list = exports::offeredShippedOrders(s);
        for (exports::ShippedOrder& o : list) {
            o.selected = o.ordernum != 2012;
        }
        // The 0 asks for a new batch. The result is the number of orders exported, or -1 when the
        // run was refused.
        return exports::exportShippedOrders(s, list, 0);
    }

    std::vector<std::string> folderFiles() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(m_folder.path())) {
            names.push_back(e.path().filename().string());
        }
        // A directory is listed in no fixed order; sorting makes the result comparable with
        // kDayFiles.
        std::sort(names.begin(), names.end());
        return names;
    }
    fs::path file(const char* prefix) { return m_folder.path() / (std::string(prefix) + "_20240305.TXT"); }

    /// Runs `work` on a session of a child workstation that dies at `crashAt`.
    int inChild(const std::string& crashAt, const std::function<int(core::Session&)>& work) {
        // Sessions work on the store, so they go before it, and the parent holds neither while the
        // child runs.
        m_sessions.clear();
        m_rig = nullptr;
        m_store.reset();
        // If the work finishes, its own status comes back, 0 for success in the callers; a child
        // killed on the way gives platform::kKilledAtCrashPoint and never reaches closeAll.
        const int outcome = runChildUntilCrashPoint(crashAt, [&] {
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            core::Session& s = begin();
            const int status = work(s);
            s.closeAll();
            return status;
        });
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        return outcome;
    }

    TempDir m_folder;
};

// Kept in sorted order, as folderFiles returns it; tests also pick entries by position, with items
// at 0 and orders at 1. The date must match the one in file().
inline const std::vector<std::string> kDayFiles = {"Shipped_Items_Exported_20240305.TXT",
                                                   "Shipped_Orders_Exported_20240305.TXT",
                                                   "Shipped_Tracking_Numbers_Exported_20240305.TXT"};

}  // namespace quorvane::testing
