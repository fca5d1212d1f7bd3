#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "shipping/order_shipped.h"
#include "support/child_processes.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

using Fields = std::vector<std::pair<std::string, platform::Value>>;

/// A data set with the stock record P (10 on hand, 10 reserved) that every order's one line
/// takes, and helpers for customers, ship methods and orders; sessions come with `datacfg`
/// (orders complete once shipped) and `cfg` open.
class ShippingFilesTest : public DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        appendRow(data(), "skumast",
                  {{"sku", platform::Value("P")},
                   {"onhand", platform::Value(int64_t{10})},
                   {"reserved", platform::Value(int64_t{10})}});
        appendRow(data(), "skus", {{"item", platform::Value("P")}, {"sku", platform::Value("P")}});
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace({{"comp_crit", platform::Value(int64_t{1})}});
    }

    void readySession(core::Session& session) override {
        session.login.lastid = "JOE";
        core::OPENTABLE(session, "datacfg", session.dataSet.datadir);
        core::OPENTABLE(session, "cfg", session.dataSet.originaldir);
        for (const char* alias : {"datacfg", "cfg"}) {
            if (platform::Table* table = session.area(alias)) {
                table->goTop();
            }
        }
    }

    void addCustomer(int64_t custnum, const std::string& first, const std::string& last,
                     const std::string& state, const Fields& more = {}) {
        Fields fields = {{"custnum", platform::Value(custnum)},
                         {"firstname", platform::Value(first)},
                         {"lastname", platform::Value(last)},
                         {"state", platform::Value(state)}};
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(data(), "cust", fields);
    }
    void addMethod(int64_t smnum, const std::string& name, const Fields& more = {}) {
        Fields fields = {{"smnum", platform::Value(smnum)}, {"smname", platform::Value(name)}};
        fields.insert(fields.end(), more.begin(), more.end());
        appendRow(data(), "shipmeth", fields);
    }
    /// A processed, unshipped order of customer `custnum` by method `shipvia`, with one line
    /// of one P.
    void addOrder(int64_t ordernum, int64_t custnum, int64_t shipvia, const Fields& more = {}) {
        Fields fields = {{"ordernum", platform::Value(ordernum)},
                         {"custnum", platform::Value(custnum)},
                         {"shipvia", platform::Value(shipvia)},
                         {"processed", platform::Value(true)},
                         {"catnum", platform::Value(int64_t{1})}};
        for (const auto& field : more) {
            bool replaced = false;
            for (auto& have : fields) {
                if (have.first == field.first) {
                    have.second = field.second;
                    replaced = true;
                }
            }
            if (!replaced) {
                fields.push_back(field);
            }
        }
        appendRow(data(), "orders", fields);
        appendRow(data(), "items",
                  {{"itemnum", platform::Value(ordernum * 10 + 1)},
                   {"ordernum", platform::Value(ordernum)},
                   {"item", platform::Value("P")},
                   {"quanto", platform::Value(int64_t{1})}});
    }

    /// A field of an order as stored.
    platform::Value orderField(int64_t ordernum, const std::string& field) {
        auto orders = data().open(*m_registry.find("orders"), "orders_t");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (platform::integerOf(orders->get("ordernum")) == ordernum) {
                return orders->get(field);
            }
        }
        ADD_FAILURE() << "no order " << ordernum;
        return {};
    }
    std::string orderText(int64_t ordernum, const std::string& field) {
        return platform::rtrim(platform::textOf(orderField(ordernum, field)));
    }
    /// On hand and reserved of P.
    std::pair<int64_t, int64_t> stockP() {
        auto skumast = data().open(*m_registry.find("skumast"), "skumast_t");
        skumast->goTop();
        return {platform::integerOf(skumast->get("onhand")),
                platform::integerOf(skumast->get("reserved"))};
    }
    /// Every `fdxtknos` row as "order|tracking|cost|weight".
    std::vector<std::string> packages() {
        std::vector<std::string> rows;
        auto fdxtknos = data().open(*m_registry.find("fdxtknos"), "fdxtknos_t");
        for (fdxtknos->goTop(); !fdxtknos->eof(); fdxtknos->skip()) {
            rows.push_back(std::to_string(platform::integerOf(fdxtknos->get("fd_orderno"))) + "|" +
                           platform::rtrim(platform::textOf(fdxtknos->get("fd_trackno"))) + "|" +
                           platform::decimalOf(fdxtknos->get("fd_shpcost")).toString(2) + "|" +
                           platform::decimalOf(fdxtknos->get("fd_weight")).toString(2));
        }
        return rows;
    }
    /// Runs `work` on a workstation of its own in a child process killed at the recorder's
    /// `k`-th write (counted over every order the work records, from 0); the fixture's
    /// sessions and store are let go meanwhile and the store is made again afterwards. False,
    /// the test failed, when the child ended before that write.
    using Work = std::function<void(core::Session& session, platform::ScriptedUi& ui)>;
    [[nodiscard]] bool killedAtWrite(int k, const Work& work) {
        m_sessions.clear();
        m_rig = nullptr;
        m_store.reset();
        KillPoint point;
        const pid_t pid = fork();
        if (pid < 0) {
            ADD_FAILURE() << "fork failed";
            return false;
        }
        if (pid == 0) {
            ChildWorkstation workstation(m_registry, m_config,
                                         platform::DateTime(platform::Date(2024, 3, 5), 14, 7, 9),
                                         m_config.home.string() + "/data/maindata");
            readySession(workstation.session);
            int seen = 0;
            workstation.session.part<shipping::OrderShippedState>().beforeWrite = [&](int) {
                if (seen++ == k) {
                    point.reached();
                }
            };
            work(workstation.session, workstation.ui);
            ::_exit(3);  // never reached: the parent kills it first
        }
        const bool killed = point.killAt(pid);
        m_store = std::make_unique<platform::Store>(m_registry, m_config);
        return killed;
    }
    /// How many writes the recorder makes for `work` in a session of the fixture.
    int writesOf(const Work& work) {
        int writes = 0;
        core::Session& s = begin();
        s.part<shipping::OrderShippedState>().beforeWrite = [&writes](int) { ++writes; };
        work(s, ui());
        s.part<shipping::OrderShippedState>().beforeWrite = nullptr;
        return writes;
    }

    /// A table's rows as the fixture's store reads them.
    int64_t rowCount(const std::string& table) {
        return data().open(*m_registry.find(table), table + "_count")->count();
    }
};

}  // namespace quorvane::testing
