/*
 * Creates a `maindata` data set, fills it with stock, item, vendor and configuration rows, and
 * opens a session for purchasing code to work in. The readers open their own table handles through
 * `data()` instead of using the session's, so a test compares what was stored. `SetUp` has to run
 * before any helper touches the data set, and `openSession` before `rig()`.
 */
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/installation_fixture.h"

namespace quorvane::testing {

/// A data set for purchase orders: stock records with their alias items, vendors, and
/// readers of the stock records, the adjustment rows and the stored purchase orders as an
/// outside party sees them. The session's clock stands at 03/05/2024.
class PoStoreTest : public InstallationTest {
protected:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    // The base setup comes first, since the installation is created on top of what it prepares.
    void SetUp() override {
        InstallationTest::SetUp();
        createInstallation({"maindata"});
    }

    // Dereferences the lookup unchecked, so it is valid only once `SetUp` has created the data
    // set.
    platform::Database& data() { return *store().dataSet("maindata"); }

    static platform::Decimal dec(const char* text) { return platform::Decimal::parseOrThrow(text); }
    static platform::Date today() { return platform::Date(2024, 3, 5); }

    /// A stock record and its alias item (`skus.item` = `sku`).
    void addStock(const std::string& sku, int64_t onorder, int64_t vendornum = 0,
                  const std::string& bkodrcmts = {}, Fields more = {}) {
        // Descriptive fields are derived from the sku: `addStock("A", 3)` stores "Desc A", "VA"
        // and "UA", with a cost of 2.50 and 3 on order. Fields in `more` are appended after these
        // defaults.
        Fields fields = {{"sku", platform::Value(sku)},
                         {"defaultdsc", platform::Value("Desc " + sku)},
                         {"possku", platform::Value("V" + sku)},
                         {"upc", platform::Value("U" + sku)},
                         {"uncost", platform::Value(dec("2.50"))},
                         {"onorder", platform::Value(onorder)},
                         {"vendornum", platform::Value(vendornum)},
                         {"bkodrcmts", platform::Value(bkodrcmts)},
                         {"active", platform::Value(true)}};
        for (auto& f : more) {
            fields.push_back(std::move(f));
        }
        appendRow(data(), "skumast", fields);
        // The item carries the sku's own name; a further alias needs a separate `addItem` call
        // with the same sku.
        addItem(sku, sku);
    }
    void addItem(const std::string& item, const std::string& sku) {
        appendRow(data(), "skus",
                  {{"item", platform::Value(item)},
                   {"sku", platform::Value(sku)},
                   {"active", platform::Value(true)}});
    }
    void addVendor(int64_t vendornum, int64_t deliveravg, const std::string& state = "NY",
                   bool sendtorvk = false, const std::string& sendpo = "Print Only") {
        appendRow(data(), "vendor",
                  {{"vendornum", platform::Value(vendornum)},
                   {"company", platform::Value("Vendor " + std::to_string(vendornum))},
                   {"state", platform::Value(state)},
                   {"deliveravg", platform::Value(deliveravg)},
                   {"sendtorvk", platform::Value(sendtorvk)},
                   {"sendpo", platform::Value(sendpo)}});
    }
    // Works on the first row only, adding a blank one when the table is empty. Repeated calls
    // therefore update the same row instead of piling up new ones.
    void setDatacfg(const Fields& fields) {
        auto datacfg = data().open(*m_registry.find("datacfg"), "datacfg");
        datacfg->goTop();
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace(fields);
    }

    /// A session on the data set with the tables purchasing reads open.
    core::Session& openSession() {
        SessionRig& rig = newDataSetSession();
        // Remembered for `rig()`; a second call makes `rig()` refer to the newer session.
        m_rig = &rig;
        core::Session& s = *rig.session;
        s.login.lastid = "JOE";
        // Opened up front under their plain names, from the session's own data directory.
        for (const char* name : {"skus", "skumast", "porders", "poitems", "vendor"}) {
            core::OPENTABLE(s, name, s.dataSet.datadir);
        }
        return s;
    }
    // Valid only after `openSession`, because the pointer is null until then.
    SessionRig& rig() { return *m_rig; }

    /// A field of the stock record as stored.
    platform::Value stockField(const std::string& sku, const std::string& field) {
        // Scans from the top and returns the field from the first record whose sku matches.
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            if (platform::textOf(skumast->get("sku")) == sku) {
                return skumast->get(field);
            }
        }
        // The failure doesn't stop the test: the caller goes on with an empty value.
        ADD_FAILURE() << "no stock record " << sku;
        return {};
    }
    void setStockField(const std::string& sku, const std::string& field,
                       const platform::Value& value) {
        auto skumast = data().open(*m_registry.find("skumast"), "skumast");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            if (platform::textOf(skumast->get("sku")) == sku) {
                // Only the first matching record is changed, as the return ends the scan; an
                // unknown sku writes nothing and records a failure.
                skumast->replace(field, value);
                return;
            }
        }
        ADD_FAILURE() << "no stock record " << sku;
    }
    int64_t onorder(const std::string& sku) { return stockField(sku, "onorder").integer(); }

    /// The adjustment rows in number order: item|sku|desc|qty|type|vendor|po|comments, the
    /// three dates checked to be today.
    std::vector<std::string> adjustments() {
        // Each row becomes one string, so a test can compare whole lists. Item and sku A with
        // quantity -3, type 2, vendor 0 and PO 7 would read `A|A|Desc A|-3|2|0|7|` followed by the
        // comments.
        std::vector<std::string> rows;
        auto invadj = data().open(*m_registry.find("invadj"), "invadj");
        (void)invadj->setOrder("invadjnum");
        for (invadj->goTop(); !invadj->eof(); invadj->skip()) {
            for (const char* date : {"entdate", "effectdate", "datedone"}) {
                // A wrong date is reported under its field name, yet the row is still listed, so
                // the text comparison runs too.
                EXPECT_EQ(invadj->get(date).date(), today()) << date;
            }
            // Reads from whichever row the loop stands on, so it must be called before the skip.
            auto n = [&](const char* f) { return std::to_string(invadj->get(f).integer()); };
            rows.push_back(platform::textOf(invadj->get("item")) + "|" +
                           platform::textOf(invadj->get("sku")) + "|" +
                           platform::textOf(invadj->get("desc")) + "|" + n("qty") + "|" +
                           n("transtype") + "|" + n("vendornum") + "|" + n("po_number") + "|" +
                           invadj->get("comments").text());
        }
        return rows;
    }

    /// Every stored row of a data-set table, in record order.
    std::vector<platform::Record> rows(const std::string& table, const std::string& tag = {}) {
        // A non-empty `tag` switches the listing from record order to that index order. An empty
        // table gives an empty list.
        auto t = data().open(*m_registry.find(table), table);
        if (!tag.empty()) {
            (void)t->setOrder(tag);
        }
        std::vector<platform::Record> all;
        for (t->goTop(); !t->eof(); t->skip()) {
            all.push_back(t->record());
        }
        return all;
    }

    // Points at the rig obtained in `openSession`; this fixture doesn't delete it.
    SessionRig* m_rig = nullptr;
};

}  // namespace quorvane::testing
