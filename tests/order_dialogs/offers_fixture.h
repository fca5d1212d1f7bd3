#pragma once

// The order fixture with the offers' data: cross-sell pairs and keywords, daily specials,
// a promotion text and a few more stock records.
//
// - A100 (flag on): cross-sells B200 "Goes with mugs", A10, GHOSTX (no stock record),
//   INACT (inactive), LOW1; keywords RED MUG.
// - A10 (flag off): cross-sells A100.
// - SHIRT-RS: keywords RED SHIRT; HAT-BL "Blue hat" (list 12.00): keywords BLUE HAT.
// - LOW1 "Low stock" (list 3.00): nothing on hand.
// - AB%1 and ABC1: items whose numbers hold a LIKE wildcard, and one it would match.
// - Daily specials: A100 at 20.00 less 10.0 % (18.00), B200 at 5.00, GHOSTX at 1.00.
// - Source key PROMO "  Spring Sale " with the promotion text "Free shipping on mugs".

#include <string>
#include <vector>

#include "order_entry/order_fixture.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::testing {

class OffersTest : public OrderFixtureTest {
protected:
    void SetUp() override {
        OrderFixtureTest::SetUp();
        seedOffers();
    }

    void seedOffers() {
        stock("LOW1", "Low stock", "3.00", {{"onhand", whole(0)}});
        stock("HAT-BL", "Blue hat", "12.00");
        stock("AB%1", "Percent item", "1.00");
        stock("ABC1", "Letter item", "1.00");
        setStock("A100", {{"show_crsll", yes()}});
        for (const auto& [item, cs, memo] :
             std::vector<std::tuple<const char*, const char*, const char*>>{
                 {"A100", "B200", "Goes with mugs"},
                 {"A100", "A10", ""},
                 {"A100", "GHOSTX", ""},
                 {"A100", "INACT", ""},
                 {"A100", "LOW1", ""},
                 {"A10", "A100", ""}}) {
            appendRow(data(), "crosssll",
                      {{"cs_item", text(item)}, {"cs_csitem", text(cs)}, {"cs_memo", text(memo)}});
        }
        for (const auto& [item, word] :
             std::vector<std::pair<const char*, const char*>>{{"A100", "RED"},
                                                              {"A100", "MUG"},
                                                              {"SHIRT-RS", "RED"},
                                                              {"SHIRT-RS", "SHIRT"},
                                                              {"HAT-BL", "BLUE"},
                                                              {"HAT-BL", "HAT"}}) {
            appendRow(data(), "cskeywd", {{"csk_item", text(item)}, {"csk_keywd", text(word)}});
        }
        special("A100", "Blue mug special", "20.00", "10.0", "18.00");
        special("B200", "Zero row special", "5.00", "0.0", "5.00");
        special("GHOSTX", "Ghost special", "1.00", "0.0", "1.00");
        appendRow(data(), "adverts",
                  {{"advert", text("PROMO")},
                   {"addesc", text("  Spring Sale ")},
                   {"promomsg", text("Free shipping on mugs")}});
    }

    void special(const char* item, const char* desc, const char* price, const char* disc,
                 const char* total) {
        appendRow(data(), "dailyspc",
                  {{"dsitem", text(item)},
                   {"dsdesc", text(desc)},
                   {"quanto", whole(1)},
                   {"dsunlist", money(price)},
                   {"dsdisc", money(disc)},
                   {"itemtotal", money(total)}});
    }

    /// Writes fields into a stock record.
    void setStock(const std::string& sku, const Fields& fields) {
        auto skumast = data().open(*m_registry.find("skumast"), "skumast_offers");
        for (skumast->goTop(); !skumast->eof(); skumast->skip()) {
            if (platform::rtrim(skumast->get("sku").text()) == sku) {
                skumast->replace(fields);
            }
        }
    }

    /// The stored rows of a data-set table as "a|b" of the fields, in natural order.
    std::vector<std::string> storedRows(const char* table, const std::vector<std::string>& fields) {
        auto rows = data().open(*m_registry.find(table), std::string(table) + "_read");
        std::vector<std::string> out;
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            std::string row;
            for (size_t i = 0; i < fields.size(); ++i) {
                row += (i == 0 ? "" : "|") + shown(rows->get(fields[i]));
            }
            out.push_back(row);
        }
        return out;
    }
};

}  // namespace quorvane::testing
