#pragma once

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "shipping/fedex_import.h"
#include "shipping/order_shipped.h"
#include "support/child_processes.h"
#include "support/installation_fixture.h"

#ifndef QUORVANE_SHIPPING_PEERS
#define QUORVANE_SHIPPING_PEERS ""
#endif
#ifndef QUORVANE_SHIPPING_DATA
#define QUORVANE_SHIPPING_DATA ""
#endif

namespace quorvane::testing {

/// The further packages of orders: (order, tracking number) -> "cost/weight".
using Packages = std::map<std::pair<int64_t, std::string>, std::string>;
/// Each order's tracking number.
using Tracking = std::map<int64_t, std::string>;

/// A data set with one stock item P (100 on hand, 100 reserved) sold in catalog 1, and
/// orders of one line of P each; the carrier peer's files in the workstation folder.
class ImportTest : public InstallationTest {
protected:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
        appendRow(data(), "skumast",
                  {{"sku", platform::Value("P")},
                   {"onhand", platform::Value(int64_t{100})},
                   {"reserved", platform::Value(int64_t{100})}});
        appendRow(data(), "skus",
                  {{"item", platform::Value("P")},
                   {"sku", platform::Value("P")},
                   {"active", platform::Value(true)}});
        appendRow(data(), "catgskus",
                  {{"catnum", platform::Value(int64_t{1})}, {"item", platform::Value("P")}});
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace(
            {{"useerrdbf", platform::Value(true)}, {"comp_crit", platform::Value(int64_t{1})}});
    }

    platform::Database& data() { return *store().dataSet("maindata"); }

    /// Empties the tables the imports write and puts P back at 100 / 100; the sessions go.
    void clearData() {
        m_sessions.clear();
        m_rig = nullptr;
        for (const char* name : {"orders", "items", "fdxtknos", "errorlog", "shipinfo",
                                 "inventory_log", "Ship_import_exceptions", "cust"}) {
            auto table = data().open(*m_registry.find(name), name);
            for (table->goTop(); !table->eof(); table->skip()) {
                table->deleteRecord();
            }
        }
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        skumast->goTop();
        skumast->replace({{"onhand", platform::Value(int64_t{100})},
                          {"reserved", platform::Value(int64_t{100})}});
    }

    /// An order of customer `custnum` with one line of P.
    void addOrder(int64_t ordernum, const Fields& more = {}, int64_t custnum = 7) {
        Fields fields = {{"ordernum", platform::Value(ordernum)},
                         {"odr_type", platform::Value("S")},
                         {"catnum", platform::Value(int64_t{1})},
                         {"custnum", platform::Value(custnum)}};
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(data(), "orders", fields);
        appendRow(data(), "items",
                  {{"itemnum", platform::Value(ordernum * 10 + 1)},
                   {"ordernum", platform::Value(ordernum)},
                   {"item", platform::Value("P")},
                   {"quanto", platform::Value(int64_t{1})},
                   {"it_total", platform::Value(platform::Decimal(10))}});
    }

    /// Orders 1001 to 1005 of the carriers' answers: 1004 cancelled, 1005 packed and held
    /// ("FUTURE HOLD").
    void seedAnsweredOrders() {
        for (int64_t n : {1001, 1002, 1003}) {
            addOrder(n);
        }
        addOrder(1004, {{"odr_status", platform::Value("D")}});
        addOrder(1005, {{"shphold", platform::Value(true)},
                        {"shiptrack", platform::Value("FUTURE HOLD")}});
    }

    /// Opens what the data-set opening would for the imports.
    static void prepare(core::Session& s) {
        s.login.lastid = "JOE";
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        (void)config::selectClientSwitches(s);
        core::OPENTABLE(s, "datacfg", s.dataSet.datadir);
    }

    core::Session& openSession(int clientCode = 0) {
        if (clientCode != 0) {
            setInstallationRow("switches", {{"clinum", platform::Value(int64_t{clientCode})}});
        }
        SessionRig& rig = newDataSetSession();
        m_rig = &rig;
        rig.session->startup.versioncode = clientCode;
        prepare(*rig.session);
        return *rig.session;
    }

    std::filesystem::path workFile(const std::string& name) const {
        return m_config.workstation / name;
    }

    std::filesystem::path writeFile(const std::string& name, const std::string& bytes) const {
        const std::filesystem::path path = workFile(name);
        std::ofstream out(path, std::ios::binary);
        out << bytes;
        return path;
    }

    static std::filesystem::path sourceData(const std::string& name) {
        return std::filesystem::path(QUORVANE_SHIPPING_DATA) / name;
    }

    /// Runs the carrier peer; the test fails when it does not end with 0.
    static void runPeer(const std::string& arguments) {
        const std::string command = std::string("/usr/bin/python3 ") + QUORVANE_SHIPPING_PEERS +
                                    "/imports_peer.py " + arguments;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    /// On hand and reserved of P.
    std::pair<int64_t, int64_t> stock() {
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        skumast->goTop();
        return {platform::integerOf(skumast->get("onhand")),
                platform::integerOf(skumast->get("reserved"))};
    }

    /// Each order's tracking number.
    Tracking shipped() {
        Tracking all;
        auto orders = data().open(*m_registry.find("orders"), "orders");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            all[platform::integerOf(orders->get("ordernum"))] =
                platform::alltrim(orders->get("shiptrack").text());
        }
        return all;
    }

    /// The further packages: (order, tracking number) -> "cost/weight".
    Packages packages() {
        Packages all;
        auto table = data().open(*m_registry.find("fdxtknos"), "fdxtknos");
        for (table->goTop(); !table->eof(); table->skip()) {
            const auto key = std::make_pair(platform::integerOf(table->get("fd_orderno")),
                                            platform::alltrim(table->get("fd_trackno").text()));
            EXPECT_EQ(all.count(key), 0U) << "listed twice: " << key.first << " " << key.second;
            all[key] = platform::decimalOf(table->get("fd_shpcost")).toString(2) + "/" +
                       platform::decimalOf(table->get("fd_weight")).toString(2);
        }
        return all;
    }

    /// The error-log messages.
    std::vector<std::string> errorLog() {
        std::vector<std::string> all;
        auto table = data().open(*m_registry.find("errorlog"), "errorlog");
        for (table->goTop(); !table->eof(); table->skip()) {
            all.push_back(platform::alltrim(table->get("er_message").text()));
        }
        return all;
    }

    /// The kill test of an import: `stage` seeds the data and stages the answer; `apply`
    /// applies the staged rows on a session. A clean run counts the shipment writes; then,
    /// for every `step`th write, a workstation is killed before it and the import is run
    /// again, and `check` sees the result, which must be the clean run's.
    void killAtEachWriteThenRerun(
        const std::function<void()>& stage,
        const std::function<void(core::Session&, platform::Table&)>& apply,
        const std::function<void()>& check, int step) {
        const auto applyOn = [&](core::Session& s) {
            platform::Table* staging = shipping::openShipinfoStaging(s);
            ASSERT_NE(staging, nullptr);
            apply(s, *staging);
        };
        int writes = 0;
        stage();
        {
            core::Session& s = openSession();
            s.part<shipping::OrderShippedState>().beforeWrite = [&](int) { ++writes; };
            applyOn(s);
        }
        check();
        ASSERT_GT(writes, 5);
        const std::string datadir = m_config.home.string() + "/data/maindata";
        for (int k = 0; k < writes; k += step) {
            SCOPED_TRACE("killed before write " + std::to_string(k));
            stage();
            m_sessions.clear();
            m_rig = nullptr;
            m_store.reset();
            KillPoint point;
            const pid_t pid = fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ChildWorkstation workstation(
                    m_registry, m_config, platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9),
                    datadir);
                workstation.session.dataSet.originaldir = m_config.home.string();
                workstation.useTempdir();
                prepare(workstation.session);
                int seen = 0;
                workstation.session.part<shipping::OrderShippedState>().beforeWrite = [&](int) {
                    if (seen++ == k) {
                        point.reached();
                    }
                };
                if (platform::Table* staging = shipping::openShipinfoStaging(workstation.session)) {
                    apply(workstation.session, *staging);
                }
                ::_exit(3);  // never reached: the parent kills it first
            }
            ASSERT_TRUE(point.killAt(pid));
            m_store = std::make_unique<platform::Store>(m_registry, m_config);
            applyOn(openSession());
            check();
        }
    }

    SessionRig* m_rig = nullptr;
};

}  // namespace quorvane::testing
