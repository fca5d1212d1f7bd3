#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "purchasing/purchasing_modules.h"
#include "purchasing/vendors.h"
#include "platform/store/database.h"
#include "platform/store/date.h"
#include "platform/store/decimal.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::testing {

/// What the vendor screen handed to the screens it opens, in call order: "skus 7",
/// "po 7 ADD", "history 7", "export".
struct VendorLinkCalls {
    std::vector<std::string> calls;
    int64_t historyPo = 0;  // the current row of `purchase_order_history` at a PO "EDIT"
};

/// A data set with vendors, their purchase orders and stock records, and sessions whose
/// vendor screen links record what they were asked to open.
class VendorTest : public DataSetScreenTest {
protected:
    using Fields = std::vector<std::pair<std::string, platform::Value>>;

    void readySession(core::Session& session) override {
        purchasing::registerPurchasingModules(session.modules);
        session.lockRetry =
            platform::LockRetry{.attempts = 3, .pause = std::chrono::milliseconds(1)};
        auto& links = session.part<purchasing::VendorScreenLinks>();
        links.vendorSkus = [this](core::Session&, int64_t n) {
            m_links.calls.push_back("skus " + std::to_string(n));
        };
        links.exportData = [this](core::Session&) { m_links.calls.push_back("export"); };
        links.purchaseOrder = [this](core::Session& s, int64_t n, std::string_view mode) {
            m_links.calls.push_back("po " + std::to_string(n) + " " + std::string(mode));
            if (platform::Table* history = s.area("purchase_order_history")) {
                m_links.historyPo = platform::integerOf(history->get("po_number"));
            }
        };
        links.purchaseOrderHistory = [this](core::Session&, int64_t n) {
            m_links.calls.push_back("history " + std::to_string(n));
        };
        links.installedPrinters = [this] { return m_printers; };
    }

    void addVendor(int64_t number, const std::string& company, Fields more = {}) {
        Fields fields = {{"vendornum", platform::Value(number)},
                         {"company", platform::Value(company)},
                         {"activevend", platform::Value(true)}};
        for (auto& field : more) {
            fields.push_back(std::move(field));
        }
        appendRow(data(), "vendor", fields);
    }
    void addPo(int64_t po, int64_t vendornum, Fields more = {}) {
        Fields fields = {{"po_number", platform::Value(po)},
                         {"vendornum", platform::Value(vendornum)},
                         {"po_date", platform::Value(platform::Date(2024, 2, 1))}};
        for (auto& field : more) {
            fields.push_back(std::move(field));
        }
        appendRow(data(), "porders", fields);
    }
    void addPoLine(int64_t line, int64_t po, const std::string& item, bool closed = false) {
        appendRow(data(), "poitems",
                  {{"po_itemnum", platform::Value(line)},
                   {"po_number", platform::Value(po)},
                   {"item", platform::Value(item)},
                   {"qtyord", platform::Value(int64_t{5})},
                   {"closed", platform::Value(closed)}});
    }
    void addSku(const std::string& sku, int64_t vendornum) {
        appendRow(data(), "skumast",
                  {{"sku", platform::Value(sku)}, {"vendornum", platform::Value(vendornum)}});
    }

    /// A field of the stored vendor (deleted ones too), read as an outside party.
    platform::Value vendorField(int64_t number, const std::string& field) {
        auto t = data().open(*m_registry.find("vendor"), "vendor_check");
        t->setShowDeleted(true);
        for (t->goTop(); !t->eof(); t->skip()) {
            if (platform::integerOf(t->get("vendornum")) == number) {
                return t->get(field);
            }
        }
        ADD_FAILURE() << "no vendor " << number;
        return {};
    }
    bool vendorDeleted(int64_t number) {
        auto t = data().open(*m_registry.find("vendor"), "vendor_check");
        t->setShowDeleted(true);
        for (t->goTop(); !t->eof(); t->skip()) {
            if (platform::integerOf(t->get("vendornum")) == number) {
                return t->deleted();
            }
        }
        return false;
    }

    /// The session's `vendor` table standing on a vendor, its record locked as the search
    /// leaves it before the screen opens in "EDIT" mode.
    platform::Record lockedVendor(core::Session& s, int64_t number) {
        platform::Table& vendor = purchasing::vendorTable(s, "vendornum");
        EXPECT_TRUE(vendor.seek(platform::Value(number), platform::SeekMode::Exact));
        EXPECT_TRUE(vendor.lock());
        return vendor.record();
    }

    /// Another workstation's session holding the record lock of a vendor.
    core::Session& holdVendor(int64_t number) {
        SessionRig& other = newDataSetSession();
        core::Session& s = *other.session;
        platform::Table& vendor = purchasing::vendorTable(s, "vendornum");
        EXPECT_TRUE(vendor.seek(platform::Value(number), platform::SeekMode::Exact));
        EXPECT_TRUE(vendor.lock());
        return s;
    }

    VendorLinkCalls m_links;
    std::vector<std::string> m_printers;
};

}  // namespace quorvane::testing
