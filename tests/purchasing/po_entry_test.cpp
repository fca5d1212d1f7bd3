/*
 * Runs the purchase order entry screen without a display against a seeded test store and checks
 * what it shows, enables, asks and writes. SetUp seeds the company, tax, vendor and stock rows; a
 * test then adds stored orders, begins a session, builds the vendor's order list and opens the
 * screen in "ADD" or "EDIT" mode. Most tests pass in the services from fakes(), which record each
 * call in m_calls and answer as m_calls says, while a few near the end use the program's own
 * procedures. Answers to questions have to be scripted before the command that asks them, and a
 * session is closed with finish().
 */
#include "purchasing/po_entry.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "purchasing/po_addresses.h"
#include "purchasing/po_receiving.h"
#include "purchasing/purchase_orders.h"
#include "purchasing/receive_screens.h"
#include "purchasing/vendors.h"

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::purchasing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;
using Strings = std::vector<std::string>;

// The one vendor of these tests: the seeded vendor row, the orders addPo stores and the argument
// the item look-up expects share this number.
constexpr int64_t kVendor = 20;
// Also the default order date of a new entry, so the Required Date cases are built as offsets from
// it.
const Date kToday(2024, 3, 5);  // the fixture's clock

// Amounts are parsed from text so that values such as 7.25 or 4.10 are exact decimals and never
// pass through binary floating point.
Decimal money(const char* text) {
    return Decimal::parseOrThrow(text);
}

/// What the screen handed to the services, and the stand-ins' answers.
struct Calls {
    // Counts attempts, refused ones included, because the fake adds to it before looking at
    // saveResult.
    int saves = 0;
    bool saveResult = true;
    std::vector<std::string> savedModes;
    // The screen's changed flag at the moment of each save, in step with savedModes.
    std::vector<bool> savedDirty;
    std::vector<int64_t> removed;
    bool removeResult = true;
    int prints = 0;
    std::vector<std::string> dialogs;
    bool dialogSaves = true;
    // The number the fake save gives the next new order, then raised by one. Assigning a new
    // Calls{} puts it back to 500, while the line counter m_lineNumbers runs on.
    int64_t nextPo = 500;
};

class PoEntryTest : public testing::DataSetScreenTest {
protected:
    // The base class has to set up its store first, since the rows below are written into it.
    void SetUp() override {
        DataSetScreenTest::SetUp();
        // Method 7 is the second entry of the list in readySession, so a new order must show list
        // position 1, not 0.
        setInstallationRow("cfg", {{"dftshipvia", Value(int64_t{7})}});
        setDatacfg({{"co_name", Value("Quorvane Goods")},
                    {"co_city", Value("Reno")},
                    {"co_phone", Value("(775) 555-0100")},
                    {"ship_name", Value("Quorvane Dock 4")},
                    {"ship_city", Value("Sparks")}});
        // The state is stored as "CA" while the vendor row below has "ca"; the 7.25 rate is found
        // only if the comparison ignores case.
        appendRow(data(), "salestax", {{"txstate", Value("CA")}, {"txrate", Value(money("7.25"))}});
        appendRow(data(), "vendor",
                  {{"vendornum", Value(kVendor)},
                   {"company", Value("Acme Supply")},
                   {"state", Value("ca")},
                   {"sendtorvk", Value(true)}});
        // TEA and CUP are the two items that may be ordered, one with a reorder quantity and one
        // with 0. The three below each carry a single reason to be refused, so every refusal
        // message can be tested by itself.
        addSku("TEA", "Green tea", money("2.50"), 12, {});
        addSku("CUP", "Tea cup", money("4.00"), 0, {});
        addSku("KIT", "Tea kit", money("9.00"), 0, {{"setsku", Value(true)}});
        addSku("OLD", "Old mug", money("1.00"), 0, {{"active", Value(false)}});
        addSku("GONE", "Gone pot", money("1.00"), 0, {{"nla", Value(true)}});
    }

    // These values have to be in the session before a screen opens on it. Each shipping entry is a
    // name and a method number, and the screen reports the zero-based position: method 3 is
    // position 0, method 7 is position 1.
    void readySession(core::Session& s) override {
        s.login.lastid = "ABC";
        s.arrays.shiparr = {{Value("UPS GROUND"), Value(int64_t{3})},
                            {Value("FEDEX"), Value(int64_t{7})}};
    }

    // Stores one item in both tables an item check needs: skus leads from the typed item to a
    // stock number, skumast holds the stock record. A field in `more` replaces the default of the
    // same name.
    void addSku(const std::string& sku, const std::string& desc, Decimal cost, int64_t reorder,
                const Fields& more) {
        appendRow(data(), "skus", {{"item", Value(sku)}, {"sku", Value(sku)}});
        Fields row = {{"sku", Value(sku)},           {"defaultdsc", Value(desc)},
                      {"active", Value(true)},       {"uncost", Value(cost)},
                      {"reorderqty", Value(reorder)}, {"possku", Value("V-" + sku)},
                      {"upc", Value("0" + sku)}};
        for (const auto& field : more) {
            for (auto& [name, value] : row) {
                if (name == field.first) {
                    value = field.second;
                }
            }
            // These two fields are not in the default row, so the loop above finds nothing to
            // replace and they are appended here. A test that needs a further field outside the
            // default row has to extend this condition, or the field is left out without notice.
            if (field.first == "setsku" || field.first == "nla") {
                row.push_back(field);
            }
        }
        appendRow(data(), "skumast", row);
    }

    void setDatacfg(const Fields& fields) {
        // The configuration is kept as a single row: the first one is reused if it exists,
        // otherwise a blank one is added, and then just the given fields are written.
        auto t = data().open(*m_registry.find("datacfg"), "datacfg_set");
        t->goTop();
        if (t->eof()) {
            (void)t->appendBlank();
        }
        t->replace(fields);
    }

    /// A stored purchase order of the vendor with its lines (item, qtyord, qtyrec, closed).
    struct StoredLine {
        std::string item;
        int64_t qtyord;
        // A line counts as finished when this reaches qtyord or when `closed` is set, so ordered
        // 2, received 3 is finished too.
        int64_t qtyrec;
        bool closed;
    };
    // Stores a header and its lines directly, without the screen. The header's 25.00 is fixed and
    // does not follow the lines, so a test that depends on the value received sets total and
    // totalrcvd itself in `more`.
    void addPo(int64_t po, const std::vector<StoredLine>& lines, Fields more = {}) {
        Fields row = {{"po_number", Value(po)},
                      {"vendornum", Value(kVendor)},
                      {"po_date", Value(Date(2024, 2, 1))},
                      {"status", Value("ACTIVE")},
                      {"shipvia", Value(int64_t{3})},
                      {"subtotal", Value(money("25.00"))},
                      {"total", Value(money("25.00"))},
                      {"taxrate", Value(money("1.500"))}};
        // Unlike addSku, a name that is not among the defaults is always added to the row. `field`
        // is moved from only after the search has finished with its name.
        for (auto& field : more) {
            bool replaced = false;
            for (auto& [name, value] : row) {
                if (name == field.first) {
                    value = field.second;
                    replaced = true;
                }
            }
            if (!replaced) {
                row.push_back(std::move(field));
            }
        }
        appendRow(data(), "porders", row);
        for (const StoredLine& line : lines) {
            // The line key is the order number times ten plus a counter that runs through the
            // whole test. Orders 821 with two lines and 822 with one get 8211, 8212 and 8223, so
            // keys stay distinct as long as the order numbers do not go down.
            appendRow(data(), "poitems",
                      {{"po_itemnum", Value(po * 10 + ++m_lineNumbers)},
                       {"po_number", Value(po)},
                       {"item", Value(line.item)},
                       {"qtyord", Value(line.qtyord)},
                       {"qtyrec", Value(line.qtyrec)},
                       {"cost", Value(money("2.50"))},
                       {"total", Value(poLineTotal(line.qtyord, money("2.50")))},
                       {"closed", Value(line.closed)}});
        }
    }

    /// The vendor's PO list as the history screen leaves it, standing on `current`.
    void makeHistory(core::Session& s, const std::vector<int64_t>& pos, int64_t current) {
        (void)s.closeArea("purchase_order_history");
        // The old area of this name is closed first, so the list can be built again within one
        // session, as the save and delete test does.
        platform::Table& list = s.addArea(platform::WorkTable::create(
            s.store().work(), s.store().registry().layout("purchase_order_history"),
            "purchase_order_history"));
        // The order of `pos` is the order of movement: with {603, 602, 601}, "NEXT" from 603 leads
        // to 602 and "END" to 601.
        for (int64_t po : pos) {
            Record row(list.schema());
            row.set("po_number", Value(po));
            (void)list.append(row);
        }
        // The loop has no body; its condition and step move the row pointer onto `current`. With
        // an empty list or a number that is not in it, the table is left at end of file.
        for (list.goTop(); !list.eof() && list.get("po_number").integer() != current;
             list.skip(1)) {
        }
    }

    // Returns the vendor as a Record of its own, so a test can alter the state or company without
    // touching the stored row. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    Record vendorCopy() {
        auto t = data().open(*m_registry.find("vendor"), "vendor_copy");
        EXPECT_TRUE(t->setOrder("vendornum"));
        EXPECT_TRUE(t->seek(Value(kVendor), platform::SeekMode::Exact));
        return t->record();
    }

    // The lambdas keep `this` and read m_calls when they are called, not when they are made. A
    // test can therefore change saveResult or removeResult while the screen is open, but the
    // screen must not outlive the fixture.
    PoEntryServices fakes() {
        PoEntryServices services;
        services.save = [this](core::Session&, PoEntryState& state) {
            ++m_calls.saves;
            m_calls.savedModes.push_back(state.add_edit_mode);
            m_calls.savedDirty.push_back(state.dirty_data);
            // A refused save leaves before anything is written, with the attempt already recorded.
            if (!m_calls.saveResult) {
                return false;
            }
            // Only a new order is written to the store, so that the screen can read it back by
            // number. Saving an existing order is merely recorded, and its stored row stays as it
            // was.
            if (state.adding()) {
                const int64_t po = m_calls.nextPo++;
                // The number goes into the screen's own header first; without it the screen would
                // have no key for the order it has just saved.
                state.header.set("po_number", Value(po));
                Fields row = {{"po_number", Value(po)},
                              {"vendornum", Value(state.vendornum)},
                              {"po_date", Value(kToday)},
                              {"status", Value("ACTIVE")},
                              {"total", Value(state.order_total)}};
                appendRow(data(), "porders", row);
                for (const PoEntryLine& line : state.lines) {
                    // A deleted line stays in the list with its flag set, and the list commonly
                    // ends in an empty line waiting for an item. Neither may become a stored row.
                    if (!line.removed && line.hasItem()) {
                        // Cost and total are left out on purpose of the check in the print test:
                        // lines read back from here show 0.00, which tells them from the lines
                        // that were keyed.
                        appendRow(data(), "poitems",
                                  {{"po_itemnum", Value(po * 10 + ++m_lineNumbers)},
                                   {"po_number", Value(po)},
                                   {"item", Value(line.item)},
                                   {"qtyord", Value(line.qtyord)}});
                    }
                }
            }
            return true;
        };
        // The save's own procedures run in the screen's session, which holds the lock.
        services.remove = [this](core::Session& session, int64_t po) {
            m_calls.removed.push_back(po);
            // The number is recorded even when the deletion is refused, so a test that goes on to
            // a successful one clears m_calls in between.
            if (!m_calls.removeResult) {
                return false;
            }
            // The empty field list selects the deletion in changeStored. It removes the header
            // row; the order's poitems rows remain.
            changeStored(*session.store().dataSet("maindata"), po, {});
            return true;
        };
        // Printing changes the stored row and not the screen, so a screen that shows "PRINTED"
        // afterwards must have read the order again.
        services.printAndSend = [this](core::Session& session, PurchaseOrderEntry& screen) {
            ++m_calls.prints;
            changeStored(*session.store().dataSet("maindata"), screen.state().poNumber(),
                         {{"status", Value("PRINTED")}, {"printed", Value(kToday)}});
        };
        services.addressText = [](core::Session&, std::string_view kind, const Record& vendor,
                                  const Record& header) {
            // The vendor's text comes from the vendor record, the other two from the order's
            // header, where "BILLTO" means co_name and any other kind ship_name.
            if (kind == "VENDOR") {
                return platform::rtrim(platform::textOf(vendor.get("company")));
            }
            return platform::rtrim(
                platform::textOf(header.get(kind == "BILLTO" ? "co_name" : "ship_name")));
        };
        services.addressDialog = [this](core::Session&, std::string_view which, Record& header) {
            m_calls.dialogs.push_back(std::string(which));
            // The header is changed before the answer is given, whatever the answer is. This lets
            // a test tell a kept edit from a changed flag.
            header.set(which == "BILLTO" ? "co_name" : "ship_name", Value("Changed"));
            return m_calls.dialogSaves;
        };
        return services;
    }

    /// Writes fields into a stored purchase order through `db`; no fields deletes it.
    void changeStored(platform::Database& db, int64_t po, const Fields& fields) {
        // The ASSERTs below leave this helper only, so on a failure the calling test goes on with
        // the order unchanged and the failure recorded.
        auto t = db.open(*m_registry.find("porders"), "porders_other");
        ASSERT_TRUE(t->setOrder("po_number"));
        ASSERT_TRUE(t->seek(Value(po), platform::SeekMode::Exact));
        if (fields.empty()) {
            t->deleteRecord();
        } else {
            t->replace(fields);
        }
    }

    // Reads the store afresh, not the screen. An order that is not found gives the text
    // "<missing>" and no test failure, so a deletion can be checked with an ordinary comparison.
    Value stored(int64_t po, const std::string& field) {
        auto t = data().open(*m_registry.find("porders"), "porders_read");
        if (!t->setOrder("po_number") || !t->seek(Value(po), platform::SeekMode::Exact)) {
            return Value("<missing>");
        }
        return t->get(field);
    }

    // In "EDIT" mode the screen takes its order from the row the history list stands on, so
    // makeHistory has to come first. "ADD" also works without a list.
    std::unique_ptr<PurchaseOrderEntry> open(core::Session& s, const char* mode) {
        return std::make_unique<PurchaseOrderEntry>(s, vendorCopy(), mode, fakes());
    }

    /// A new purchase order with one line of the item keyed.
    std::unique_ptr<PurchaseOrderEntry> newWithItem(core::Session& s, const char* item) {
        auto screen = open(s, "ADD");
        EXPECT_TRUE(screen->enterItem(item));
        // Add is what makes the entry count as changed; keying the item alone does not. It also
        // opens a new empty line after the keyed one.
        screen->addLine();
        return screen;
    }

    // Writes each visible line as item, ordered, received, cost and total, for example
    // "TEA|5|0|2.50|12.50". gridRows gives positions in the full list, so deleted lines are
    // skipped, and an empty line reads "|0|0|0.00|0.00".
    static Strings shownLines(const PurchaseOrderEntry& screen) {
        Strings out;
        for (int i : screen.gridRows()) {
            const PoEntryLine& line = screen.lines()[static_cast<size_t>(i)];
            out.push_back(line.item + "|" + std::to_string(line.qtyord) + "|" +
                          std::to_string(line.qtyrec) + "|" + line.cost.toString(2) + "|" +
                          line.total.toString(2) + (line.closed ? "|closed" : ""));
        }
        return out;
    }

    Calls m_calls;
    // Never reset, not even with m_calls, because the keys of stored order lines are built from
    // it.
    int64_t m_lineNumbers = 0;
};

// A new purchase order: "NEW", today, the default ship method, the company's addresses, the
// vendor's R.V.K choice and the tax rate of the vendor's state.
TEST_P(PoEntryTest, ANewPurchaseOrderStartsWithTheDefaults) {
    struct Case {
        const char* name;
        const char* vendorState;
        const char* taxrate;
        int client;
        bool rvkShown;
    };
    // The first case has the stored rate 7.25 written with three decimals; in the second no tax
    // row matches "NV" and the rate falls to zero.
    const std::vector<Case> cases = {
        {"a state with a tax row, in lower case", "ca", "7.250", 0, false},
        {"a state without a row", "NV", "0.000", 34, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        // Has to be set before the screen is constructed, because nothing runs between
        // construction and the checks that could pick it up later.
        s.startup.versioncode = c.client;
        Record vendor = vendorCopy();
        // Only the copy is changed while the stored vendor keeps "ca", so the rate 0.000 for "NV"
        // shows that the screen goes by the record it was given.
        vendor.set("state", Value(c.vendorState));
        PurchaseOrderEntry screen(s, vendor, "ADD", fakes());
        EXPECT_FALSE(screen.closed());
        EXPECT_TRUE(screen.adding());
        EXPECT_EQ(screen.poNumberText(), "NEW");
        EXPECT_EQ(screen.poDate(), kToday);
        EXPECT_TRUE(screen.required().isEmpty());
        EXPECT_EQ(screen.shipPosition(), 1);  // FEDEX, method 7
        EXPECT_EQ(screen.state().header.get("shipvia").integer(), 7);
        EXPECT_EQ(screen.state().order_taxrate.toString(3), c.taxrate);
        EXPECT_EQ(screen.billToText(), "Quorvane Goods");
        EXPECT_EQ(screen.shipToText(), "Quorvane Dock 4");
        EXPECT_EQ(screen.vendorText(), "Acme Supply");
        EXPECT_EQ(platform::textOf(screen.state().header.get("co_city")), "Reno");
        EXPECT_EQ(platform::textOf(screen.state().header.get("ship_city")), "Sparks");
        // The choice itself is taken from the vendor in both cases; what differs is whether the
        // box for it is shown and enabled.
        EXPECT_TRUE(screen.sendtorvk());
        EXPECT_EQ(screen.rvkShown(), c.rvkShown);
        EXPECT_EQ(screen.enabling().rvk, c.rvkShown);
        // An entry is never without a line: it starts with one empty line, which is the current
        // one.
        EXPECT_EQ(screen.lines().size(), 1U);
        EXPECT_EQ(screen.current(), 0);
        EXPECT_FALSE(screen.dirty());
        EXPECT_EQ(screen.focus(), PurchaseOrderEntry::Focus::Required);
        const PoEntryEnabling& e = screen.enabling();
        // An order that is not stored yet has no place in the list to move from and nothing to
        // delete.
        EXPECT_FALSE(e.first || e.previous || e.next || e.last || e.deletePo);
        EXPECT_TRUE(e.item && e.itemLookup && e.add && e.save && e.qtyord);
        EXPECT_FALSE(e.cost);  // supervisors only
        EXPECT_FALSE(e.qtyrec);
        finish();
    }
}

// The item: each refusal with its message and the item cleared; an accepted one fills the
// line with its quantity rule.
TEST_P(PoEntryTest, KeyingAnItemChecksItsStockRecord) {
    struct Case {
        const char* name;
        const char* typed;
        bool accepted;
        const char* message;
        const char* line;  // item|qtyord|qtyrec|cost|total
    };
    // After a refusal the line must be fully empty again, as if nothing had been typed. " tea " is
    // accepted because blanks and case do not matter, and its total is 12 x 2.50 = 30.00.
    const std::vector<Case> cases = {
        {"unknown", "NOPE", false, "This SKU is not valid.  Please re-enter.", "|0|0|0.00|0.00"},
        {"a set", "KIT", false, "This SKU is marked as a set.  Please re-enter.",
         "|0|0|0.00|0.00"},
        {"inactive", "OLD", false, "This SKU is marked as inactive.  Please re-enter.",
         "|0|0|0.00|0.00"},
        {"no longer available", "GONE", false,
         "This SKU is marked as \"No Longer Available\".  Please re-enter.", "|0|0|0.00|0.00"},
        {"reorder quantity 12, typed in lower case", " tea ", true, "", "TEA|12|0|2.50|30.00"},
        {"reorder quantity 0 gives 1", "CUP", true, "", "CUP|1|0|4.00|4.00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        auto screen = open(s, "ADD");
        EXPECT_EQ(screen->enterItem(c.typed), c.accepted);
        EXPECT_EQ(shownLines(*screen), Strings{c.line});
        if (c.accepted) {
            EXPECT_EQ(messages(), Strings{});
            const PoEntryLine& line = screen->lines()[0];
            // addSku gave each stock record its own codes, so "V-TEA" and "0TEA" here prove that
            // both were copied from the record of the item keyed.
            EXPECT_EQ(line.possku, "V-" + line.item);
            EXPECT_EQ(line.upc, "0" + line.item);
            EXPECT_FALSE(line.taxable);
        } else {
            EXPECT_EQ(messages(), Strings{c.message});
            EXPECT_EQ(screen->focus(), PurchaseOrderEntry::Focus::Item);
        }
        finish();
    }
}

// A keyed quantity is kept; the totals follow Add, line deletes, quantity, cost and
// shipping, with tax on the taxable lines only.
TEST_P(PoEntryTest, TotalsFollowTheLines) {
    core::Session& s = begin();
    // The cost field is open to supervisors only, and the flag has to be set before the screen
    // opens, since the screen works out its enabling from it.
    s.login.g_is_supervisor = true;
    auto screen = open(s, "ADD");
    // The quantity is keyed before the item. TEA would bring its reorder quantity of 12, but a
    // quantity already on the line wins, so it stays 5.
    ASSERT_TRUE(screen->setQtyord(5));
    ASSERT_TRUE(screen->enterItem("TEA"));
    screen->setTaxable(true);
    // Filling in the current line does not yet count as a change; only Add turns the flag on.
    EXPECT_FALSE(screen->dirty());
    screen->addLine();
    EXPECT_TRUE(screen->dirty());
    EXPECT_EQ(screen->current(), 1);
    ASSERT_TRUE(screen->enterItem("CUP"));
    ASSERT_TRUE(screen->setQtyord(3));
    ASSERT_TRUE(screen->setCost(money("4.10")));
    // The second line already counts in the grid and in the totals although Add was not used on
    // it: 3 x 4.10 = 12.30.
    EXPECT_EQ(shownLines(*screen), (Strings{"TEA|5|0|2.50|12.50", "CUP|3|0|4.10|12.30"}));
    EXPECT_EQ(screen->state().order_subtotal.toString(2), "24.80");
    // The exact product is 0.90625, rounded to cents. The 12.30 of the second line carries no tax
    // because it was not marked taxable.
    EXPECT_EQ(screen->state().order_tax.toString(2), "0.91");  // 12.50 x 7.25%
    EXPECT_TRUE(screen->setShipping(money("5.00")));
    // Both refused values leave the earlier ones in place, so the total below is still 24.80 +
    // 0.91 + 5.00 = 30.71.
    EXPECT_FALSE(screen->setShipping(money("1000.00")));
    EXPECT_FALSE(screen->setCost(money("-1")));
    EXPECT_EQ(screen->state().order_total.toString(2), "30.71");
    EXPECT_EQ(screen->state().total_line_items, 2);
    screen->chooseLine(0);
    // The line is flagged and not erased, so its place in lines() remains. The new empty line
    // therefore gets position 2, though the grid shows just two rows.
    screen->deleteLine();
    EXPECT_EQ(shownLines(*screen), (Strings{"CUP|3|0|4.10|12.30", "|0|0|0.00|0.00"}));
    EXPECT_EQ(screen->current(), 2);
    EXPECT_EQ(screen->state().order_tax.toString(2), "0.00");
    // With the taxable line gone, 12.30 of goods and 5.00 of shipping are left.
    EXPECT_EQ(screen->state().order_total.toString(2), "17.30");
    EXPECT_TRUE(screen->lines()[0].removed);
    finish();
}

// Save, New and Print on a new purchase order without an item line give the item check's
// message and save nothing, also while Required Date is empty.
TEST_P(PoEntryTest, SavingWithoutAnItemIsRefused) {
    for (const char* command : {"Save", "New", "Print"}) {
        SCOPED_TRACE(command);
        core::Session& s = begin();
        auto screen = open(s, "ADD");
        // The empty date must not bring up a message of its own: the comparison below allows
        // exactly one message, the one about the missing item.
        ASSERT_TRUE(screen->setRequired(Date()));
        const std::string which = command;
        if (which == "Save") {
            screen->save();
        } else if (which == "New") {
            screen->newPo();
        } else {
            screen->print();
        }
        EXPECT_EQ(messages(), Strings{"You must enter an item in order to save order."});
        EXPECT_EQ(m_calls.saves, 0);
        EXPECT_FALSE(screen->closed());
        EXPECT_EQ(screen->focus(), PurchaseOrderEntry::Focus::Item);
        finish();
    }
}

// Required Date: before the order date refused, empty accepted, a change makes the screen
// changed.
TEST_P(PoEntryTest, RequiredDateIsNeverBeforeTheOrderDate) {
    struct Case {
        const char* name;
        Date date;
        bool accepted;
        bool dirty;
    };
    // The order date itself is the first day accepted. The empty date is accepted but is no
    // change, since the field was empty from the start.
    const std::vector<Case> cases = {
        {"the day before", kToday.addDays(-1), false, false},
        {"empty", Date(), true, false},
        {"the order date", kToday, true, true},
        {"later", kToday.addDays(10), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        auto screen = open(s, "ADD");
        EXPECT_EQ(screen->setRequired(c.date), c.accepted);
        EXPECT_EQ(screen->dirty(), c.dirty);
        EXPECT_EQ(messages(), c.accepted ? Strings{} : Strings{std::string(kRequiredTooEarlyText)});
        // A refused date is not kept; the field holds its earlier value, which is empty here.
        EXPECT_EQ(screen->required(), c.accepted ? c.date : Date());
        finish();
    }
}

// Opening a stored purchase order: fully received ones are stored closed and "RECEIVED" at
// once, writing those two fields alone.
TEST_P(PoEntryTest, OpeningAFullyReceivedPurchaseOrderStoresItReceived) {
    struct Case {
        const char* name;
        std::vector<StoredLine> lines;
        bool receivedNow;
    };
    // An order is fully received when no line is still open. Received 3 of 2 counts as finished,
    // so does a short line that is closed, and an order without lines has nothing open at all.
    const std::vector<Case> cases = {
        {"every line received", {{"TEA", 5, 5, false}, {"CUP", 2, 3, false}}, true},
        {"one short line closed", {{"TEA", 5, 5, false}, {"CUP", 2, 1, true}}, true},
        {"no line", {}, true},
        {"one line still open", {{"TEA", 5, 5, false}, {"CUP", 2, 1, false}}, false},
    };
    int64_t po = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rows stay in the store between the cases, so each case gets an order number of its own.
        ++po;
        // The 12.50 received is half the default total of 25.00, so the order is not received in
        // value and the outcome depends on its lines alone.
        addPo(po, c.lines,
              {{"status", Value("PART RCVD")},
               {"received", Value(Date(2024, 3, 1))},
               {"totalrcvd", Value(money("12.50"))}});
        core::Session& s = begin();
        makeHistory(s, {po}, po);
        auto screen = open(s, "EDIT");
        ASSERT_FALSE(screen->closed());
        EXPECT_EQ(screen->poNumberText(), std::to_string(po));
        // The store is read right after opening, with no save in between, so the new status can
        // only have been written by the opening itself.
        EXPECT_EQ(platform::textOf(stored(po, "status")),
                  c.receivedNow ? "RECEIVED" : "PART RCVD");
        EXPECT_EQ(platform::logicalOf(stored(po, "closed")), c.receivedNow);
        EXPECT_EQ(stored(po, "received"), Value(Date(2024, 3, 1)));
        EXPECT_EQ(platform::decimalOf(stored(po, "totalrcvd")).toString(2), "12.50");
        EXPECT_EQ(screen->closedBox(), c.receivedNow);
        EXPECT_EQ(screen->status(), c.receivedNow ? "RECEIVED" : "PART RCVD");
        // addPo stores method 3, the first in the list, and not the installation's default method
        // 7.
        EXPECT_EQ(screen->shipPosition(), 0);
        EXPECT_EQ(screen->state().order_taxrate.toString(3), "1.500");  // the stored rate
        // The grid is never empty: an order without lines still gets one blank line on the screen.
        EXPECT_EQ(screen->lines().size(), c.lines.empty() ? 1U : c.lines.size());
        // Storing the order as received is the program's doing, so the user must not be asked
        // about changes later.
        EXPECT_FALSE(screen->dirty());
        EXPECT_EQ(screen->enabling().readOnly, c.receivedNow);
        EXPECT_FALSE(screen->enabling().deletePo);  // it has a received date
        finish();
    }
}

// The Closed box: re-opening a closed purchase order with a short-closed line, refusing one
// whose lines are all received, and never closing an open one.
TEST_P(PoEntryTest, TheClosedBoxOnlyReopens) {
    struct Case {
        const char* name;
        std::vector<StoredLine> lines;
        bool closed;
        bool ticked;    // what the user makes of the box
        int answer;     // -1 no question, 0 No, 1 Yes
        const char* message;
        bool closedAfter;
        Strings shown;
    };
    // In the Yes case just the short line opens again: 4 ordered with 1 received loses its closed
    // mark, while 5 of 5 keeps it. The last case ticks the box of an open order and has to leave
    // it open.
    const std::vector<Case> cases = {
        {"short line, Yes",
         {{"TEA", 5, 5, true}, {"CUP", 4, 1, true}},
         true, false, 1, "", false,
         {"TEA|5|5|2.50|12.50|closed", "CUP|4|1|2.50|10.00"}},
        {"short line, No",
         {{"TEA", 5, 5, true}, {"CUP", 4, 1, true}},
         true, false, 0, "", true,
         {"TEA|5|5|2.50|12.50|closed", "CUP|4|1|2.50|10.00|closed"}},
        {"every line received",
         {{"TEA", 5, 5, true}},
         true, false, -1, kCannotReopenText.data(), true,
         {"TEA|5|5|2.50|12.50|closed"}},
        {"an open purchase order",
         {{"TEA", 5, 1, false}},
         false, true, -1, kCannotCloseText.data(), false,
         {"TEA|5|1|2.50|12.50"}},
    };
    int64_t po = 200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++po;
        addPo(po, c.lines, {{"closed", Value(c.closed)}});
        core::Session& s = begin();
        makeHistory(s, {po}, po);
        auto screen = open(s, "EDIT");
        // A question is scripted only where one is expected; the other two cases are decided by a
        // message alone.
        if (c.answer >= 0) {
            ui().expectYesNo(std::string(kReopenQuestion), c.answer == 1);
        }
        screen->clickClosed(c.ticked);
        // The box follows the order and not the click, so a refused click puts it back.
        EXPECT_EQ(screen->closedBox(), c.closedAfter);
        EXPECT_EQ(shownLines(*screen), c.shown);
        EXPECT_EQ(messages(), *c.message ? Strings{c.message} : Strings{});
        if (c.answer == 1) {
            EXPECT_TRUE(screen->dirty());
            EXPECT_EQ(screen->current(), 0);
            EXPECT_TRUE(screen->enabling().save);
            EXPECT_TRUE(screen->enabling().readOnly);  // the closed flag changed on screen
            ui().expectYesNo(std::string(kPoSaveChangesQuestion), true);
            screen->save();
            ASSERT_EQ(m_calls.savedModes.size(), 1U);
            // The two flags differ after a reopening: closed_po holds the new state,
            // l_saved_closed_flag the one the order was opened with, so the difference is visible
            // to the save.
            EXPECT_FALSE(screen->state().closed_po);
            EXPECT_TRUE(screen->state().l_saved_closed_flag);
            EXPECT_TRUE(screen->closed());
        }
        // Clears the recorded saves, so the check for exactly one save counts from zero in each
        // case.
        m_calls = Calls{};
        finish();
    }
}

// A purchase order fully received in value but open: a supervisor can still change
// quantities, cost and shipping and save; anyone else cannot.
TEST_P(PoEntryTest, SupervisorsKeepTheQuantitiesOfAPurchaseOrderReceivedInValue) {
    for (bool supervisor : {true, false}) {
        SCOPED_TRACE(supervisor ? "supervisor" : "user");
        // Received value equals the total, 25.00 each, while the line is still open at 8 of 10.
        // The screen is read-only because of the value, not because of the lines.
        addPo(supervisor ? 301 : 302, {{"TEA", 10, 8, false}},
              {{"total", Value(money("25.00"))}, {"totalrcvd", Value(money("25.00"))}});
        core::Session& s = begin();
        s.login.g_is_supervisor = supervisor;
        makeHistory(s, {supervisor ? 301 : 302}, supervisor ? 301 : 302);
        auto screen = open(s, "EDIT");
        const PoEntryEnabling& e = screen->enabling();
        // readOnly is set for both users; a supervisor gets single fields back on top of it, so
        // readOnly alone does not mean that nothing can be saved.
        EXPECT_TRUE(e.readOnly);
        EXPECT_EQ(e.qtyord, supervisor);
        EXPECT_EQ(e.cost, supervisor);
        EXPECT_EQ(e.shipping, supervisor);
        EXPECT_EQ(e.grid, supervisor);
        EXPECT_EQ(e.save, supervisor);
        // These stay off for a supervisor as well: lines can be corrected, but none can be added,
        // deleted or given another item.
        EXPECT_FALSE(e.item || e.itemLookup || e.add || e.deleteLine || e.required ||
                     e.shipVia || e.comments || e.billTo || e.shipTo || e.taxable);
        finish();
    }
}

// F8 and the item box only on a line not yet stored.
TEST_P(PoEntryTest, TheLookUpServesNewLinesOnly) {
    addPo(401, {{"TEA", 5, 0, false}});
    core::Session& s = begin();
    int lookups = 0;
    // Takes the place of the look-up module. It checks that the vendor number is the only argument
    // and hands its choice back through the session variable "itemvalue", in lower case so that
    // the screen must treat it like a typed item.
    s.modules.add("skulkup", [&](core::Session& session, const std::vector<Value>& args) {
        ++lookups;
        EXPECT_EQ(args.size(), 1U);
        EXPECT_EQ(platform::integerOf(args[0]), kVendor);
        session.setMemvar("itemvalue", Value("cup"));
    });
    makeHistory(s, {401}, 401);
    auto screen = open(s, "EDIT");
    EXPECT_FALSE(screen->enabling().itemLookup);
    EXPECT_FALSE(screen->enterItem("CUP"));
    // The command itself has to refuse as well, not just its disabled button: the current line is
    // a stored one, so the module must not run.
    screen->lookupItem();
    EXPECT_EQ(lookups, 0);
    // Moves to a new line, the kind on which an item may still be chosen.
    screen->addLine();
    EXPECT_TRUE(screen->enabling().itemLookup);
    screen->lookupItem();
    EXPECT_EQ(lookups, 1);
    // The chosen item goes through the same rules as a keyed one: CUP has a reorder quantity of 0,
    // so it gets quantity 1 at 4.00.
    EXPECT_EQ(shownLines(*screen), (Strings{"TEA|5|0|2.50|12.50", "CUP|1|0|4.00|4.00"}));
    EXPECT_EQ(screen->focus(), PurchaseOrderEntry::Focus::Qtyord);
    finish();
}

// Delete: refused with the received date; deleting the vendor's only purchase order turns
// the screen to a new entry; deleting one of two shows the other.
TEST_P(PoEntryTest, DeletingAPurchaseOrder) {
    {
        SCOPED_TRACE("received");
        addPo(501, {{"TEA", 5, 2, false}}, {{"received", Value(Date(2024, 2, 20))}});
        core::Session& s = begin();
        makeHistory(s, {501}, 501);
        auto screen = open(s, "EDIT");
        // No answer is scripted, because the refusal comes before the question about deleting. The
        // "\r" in the message separates its two lines.
        screen->deletePo();
        EXPECT_EQ(messages(),
                  Strings{"This purchase order was received on 02/20/2024\rIt cannot be deleted."});
        EXPECT_EQ(m_calls.removed, std::vector<int64_t>{});
        finish();
    }
    {
        SCOPED_TRACE("the only one");
        addPo(502, {{"TEA", 5, 0, false}});
        core::Session& s = begin();
        makeHistory(s, {502}, 502);
        auto screen = open(s, "EDIT");
        EXPECT_TRUE(screen->enabling().deletePo);
        ui().expectYesNo(std::string(kDeletePoQuestion), true);
        screen->deletePo();
        EXPECT_EQ(m_calls.removed, std::vector<int64_t>{502});
        EXPECT_TRUE(screen->adding());
        EXPECT_EQ(screen->poNumberText(), "NEW");
        // The order is also taken out of the vendor's list, and as no row is left to show, the
        // screen turns to a new entry.
        EXPECT_EQ(s.area("purchase_order_history")->count(), 0);
        EXPECT_FALSE(screen->sendtorvk());  // the choice of the purchase order last shown
        finish();
    }
    {
        SCOPED_TRACE("one of two");
        m_calls = Calls{};
        addPo(503, {{"TEA", 5, 0, false}});
        addPo(504, {{"CUP", 2, 0, false}});
        core::Session& s = begin();
        // The list runs 504, 503 and stands on its first row, so after 504 is deleted the screen
        // has to move to 503.
        makeHistory(s, {504, 503}, 504);
        auto screen = open(s, "EDIT");
        // Answering No ends the command before the service is called, so nothing is recorded.
        ui().expectYesNo(std::string(kDeletePoQuestion), false);
        screen->deletePo();
        EXPECT_EQ(m_calls.removed, std::vector<int64_t>{});
        m_calls.removeResult = false;  // the deletion refused (a record held elsewhere)
        ui().expectYesNo(std::string(kDeletePoQuestion), true);
        screen->deletePo();
        // After a refused deletion the order stays on the screen and in the list; the row may be
        // dropped only when the service reports success.
        EXPECT_EQ(screen->poNumberText(), "504");
        EXPECT_EQ(s.area("purchase_order_history")->count(), 2);
        // Forgets the refused attempt, which was recorded too, and sets removeResult back to true.
        m_calls = Calls{};
        ui().expectYesNo(std::string(kDeletePoQuestion), true);
        screen->deletePo();
        EXPECT_EQ(m_calls.removed, std::vector<int64_t>{504});
        EXPECT_EQ(s.area("purchase_order_history")->count(), 1);
        EXPECT_FALSE(screen->adding());
        EXPECT_EQ(screen->poNumberText(), "503");
        EXPECT_EQ(shownLines(*screen), Strings{"TEA|5|0|2.50|12.50"});
        finish();
    }
}

// Print on a new purchase order stores it first, then prints it; the screen shows the
// status printing gave it, in change mode and unchanged.
TEST_P(PoEntryTest, PrintStoresANewPurchaseOrderThenPrintsIt) {
    core::Session& s = begin();
    makeHistory(s, {}, 0);
    auto screen = newWithItem(s, "TEA");
    // The entry is changed at this point, yet no answer is scripted: Print saves without asking.
    screen->print();
    EXPECT_EQ(m_calls.savedModes, Strings{"ADD"});
    EXPECT_EQ(m_calls.prints, 1);
    EXPECT_FALSE(screen->adding());
    EXPECT_EQ(screen->poNumberText(), "500");
    EXPECT_EQ(screen->status(), "PRINTED");
    EXPECT_FALSE(screen->dirty());
    // The cost and total of zero show that the lines were read back from the store, where the fake
    // save wrote neither; the keyed line had 2.50 and 30.00.
    EXPECT_EQ(shownLines(*screen), Strings{"TEA|12|0|0.00|0.00"});
    finish();
}

// Navigation: the question with its leading blank; No drops the changes, Yes saves, and a
// failed save stays; the buttons at the ends of the list.
TEST_P(PoEntryTest, MovingThroughTheVendorsList) {
    addPo(601, {{"TEA", 5, 0, false}});
    addPo(602, {{"CUP", 2, 0, false}});
    addPo(603, {{"TEA", 1, 0, false}});
    core::Session& s = begin();
    // The list runs from 603 down to 601, so the first row is the highest number.
    makeHistory(s, {603, 602, 601}, 603);
    auto screen = open(s, "EDIT");
    EXPECT_FALSE(screen->enabling().first || screen->enabling().previous);
    EXPECT_TRUE(screen->enabling().next && screen->enabling().last);

    // The stored order date is 1 February 2024, so the date is accepted and leaves the screen
    // changed, which is what makes the next move ask.
    ASSERT_TRUE(screen->setRequired(kToday));
    ui().expectYesNo(std::string(kMoveSaveChangesQuestion), false);
    screen->changeRecordPosition("NEXT");
    EXPECT_EQ(screen->poNumberText(), "602");
    EXPECT_EQ(m_calls.saves, 0);
    EXPECT_TRUE(screen->enabling().first && screen->enabling().next);

    ASSERT_TRUE(screen->setRequired(kToday));
    // The failed save must cancel the move and keep the changes, so the same move can be tried
    // again below with success.
    m_calls.saveResult = false;
    ui().expectYesNo(std::string(kMoveSaveChangesQuestion), true);
    screen->changeRecordPosition("END");
    EXPECT_EQ(screen->poNumberText(), "602");
    EXPECT_TRUE(screen->dirty());
    EXPECT_EQ(m_calls.saves, 1);

    m_calls.saveResult = true;
    ui().expectYesNo(std::string(kMoveSaveChangesQuestion), true);
    screen->changeRecordPosition("END");
    // Both attempts are counted, the failed one and this one.
    EXPECT_EQ(m_calls.saves, 2);
    EXPECT_EQ(screen->poNumberText(), "601");
    // The last row has nothing after it, just as the first row had nothing before it.
    EXPECT_FALSE(screen->enabling().next || screen->enabling().last);
    screen->changeRecordPosition("NEXT");  // stays on the last row
    EXPECT_EQ(screen->poNumberText(), "601");
    screen->changeRecordPosition("TOP");
    EXPECT_EQ(screen->poNumberText(), "603");
    finish();
}

// New after a stored purchase order: saved first, then a new entry.
TEST_P(PoEntryTest, NewSavesAndStartsAnEntry) {
    // The order has false where the vendor has true, so the check after New shows which of the two
    // the new entry took.
    addPo(701, {{"TEA", 5, 0, false}}, {{"sendtorvk", Value(false)}});
    core::Session& s = begin();
    makeHistory(s, {701}, 701);
    auto screen = open(s, "EDIT");
    // An unchanged order is saved as well, and without a question: the recorded flag is false.
    screen->newPo();
    EXPECT_EQ(m_calls.savedModes, Strings{"EDIT"});
    EXPECT_EQ(m_calls.savedDirty, std::vector<bool>{false});
    EXPECT_TRUE(screen->adding());
    EXPECT_EQ(screen->poNumberText(), "NEW");
    EXPECT_FALSE(screen->sendtorvk());  // kept from the purchase order last on screen
    EXPECT_EQ(shownLines(*screen), Strings{"|0|0|0.00|0.00"});
    finish();
}

// Save and Cancel ask only when the screen is changed; No keeps it open.
TEST_P(PoEntryTest, SaveAndCancelAskWhenChanged) {
    struct Case {
        const char* name;
        bool cancel;
        bool change;
        int answer;  // -1 none asked
        const char* question;
        bool closes;
        int saves;
    };
    // Saving an unchanged entry still calls the save once, without asking. Cancelling never saves,
    // whatever the answer.
    const std::vector<Case> cases = {
        {"save unchanged", false, false, -1, "", true, 1},
        {"save changed, Yes", false, true, 1, kPoSaveEntryQuestion.data(), true, 1},
        {"save changed, No", false, true, 0, kPoSaveEntryQuestion.data(), false, 0},
        {"cancel unchanged", true, false, -1, "", true, 0},
        {"cancel changed, No", true, true, 0, kPoCancelEntryQuestion.data(), false, 0},
        {"cancel changed, Yes", true, true, 1, kPoCancelEntryQuestion.data(), true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_calls = Calls{};
        core::Session& s = begin();
        auto screen = open(s, "ADD");
        ASSERT_TRUE(screen->enterItem("CUP"));
        if (c.change) {
            // Add is what sets the changed flag here; without it the keyed item alone leaves the
            // screen unchanged and no question comes.
            screen->addLine();
        }
        if (c.answer >= 0) {
            ui().expectYesNo(c.question, c.answer == 1);
        }
        c.cancel ? screen->cancel() : screen->save();
        EXPECT_EQ(screen->closed(), c.closes);
        EXPECT_EQ(m_calls.saves, c.saves);
        finish();
    }
}

// The address dialogs: Save makes the screen changed, the close box keeps the edit without
// it; the block's text is built again either way.
TEST_P(PoEntryTest, TheAddressDialogsRebuildTheirText) {
    for (bool saves : {true, false}) {
        SCOPED_TRACE(saves ? "Save" : "close box");
        m_calls = Calls{};
        // Has to follow the reset above, which would set it back to true.
        m_calls.dialogSaves = saves;
        core::Session& s = begin();
        auto screen = open(s, "ADD");
        screen->billTo();
        EXPECT_EQ(screen->billToText(), "Changed");
        // The text changes in both cases, but only Save in the dialog counts as a change of the
        // order.
        EXPECT_EQ(screen->dirty(), saves);
        screen->shipTo();
        EXPECT_EQ(screen->shipToText(), "Changed");
        EXPECT_EQ(m_calls.dialogs, (Strings{"BILLTO", "SHIPTO"}));
        finish();
    }
}

// Change mode holds the header's record lock: another workstation holding it keeps the
// screen shut, and while the screen is open the header cannot be locked elsewhere.
TEST_P(PoEntryTest, ChangeModeHoldsThePurchaseOrdersLock) {
    addPo(801, {{"TEA", 5, 0, false}});
    // The fixture's store stands for the receive screen of another workstation.
    auto porders = data().open(*m_registry.find("porders"), "po_rx");
    ASSERT_TRUE(porders->setOrder("po_number"));
    ASSERT_TRUE(porders->seek(Value(int64_t{801}), platform::SeekMode::Exact));
    {
        // Declared inside this block so that the lock is given up at its end; the second half
        // needs the record free to open the screen.
        platform::HeldRecordLock held;
        // With one attempt the lock is either granted or refused at once, without repeated tries.
        ASSERT_TRUE(held.take(*porders, porders->recno(), {.attempts = 1}));
        core::Session& s = begin();
        makeHistory(s, {801}, 801);
        auto screen = open(s, "EDIT");
        // The screen object exists but is closed from the start, so a caller has to check closed()
        // after constructing it.
        EXPECT_TRUE(screen->closed());
        EXPECT_EQ(messages(), Strings{std::string(kPoInUseText)});
        finish();
    }
    core::Session& s = begin();
    makeHistory(s, {801}, 801);
    auto screen = open(s, "EDIT");
    ASSERT_FALSE(screen->closed());
    platform::HeldRecordLock refused;
    EXPECT_FALSE(refused.take(*porders, porders->recno(), {.attempts = 1}));
    screen->cancel();
    EXPECT_TRUE(screen->closed());
    // The screen object is still alive here, so it is cancel() that gives the lock up and not the
    // destructor.
    platform::HeldRecordLock granted;
    EXPECT_TRUE(granted.take(*porders, porders->recno(), {.attempts = 1}));
    finish();
}

// Moving onto a purchase order held elsewhere is refused with the message; the screen stays
// on the one it holds.
TEST_P(PoEntryTest, MovingOntoAPurchaseOrderHeldElsewhereStays) {
    addPo(811, {{"TEA", 5, 0, false}});
    addPo(812, {{"CUP", 2, 0, false}});
    auto porders = data().open(*m_registry.find("porders"), "po_rx");
    ASSERT_TRUE(porders->setOrder("po_number"));
    ASSERT_TRUE(porders->seek(Value(int64_t{812}), platform::SeekMode::Exact));
    // Held to the end of the test, so order 812 is out of reach for the whole life of the screen.
    platform::HeldRecordLock held;
    ASSERT_TRUE(held.take(*porders, porders->recno(), {.attempts = 1}));
    core::Session& s = begin();
    makeHistory(s, {811, 812}, 811);
    auto screen = open(s, "EDIT");
    screen->changeRecordPosition("NEXT");
    EXPECT_EQ(messages(), Strings{std::string(kPoInUseText)});
    EXPECT_EQ(screen->poNumberText(), "811");
    // The list has to go back together with the screen; if it stayed on 812, the next move would
    // start from the wrong row.
    EXPECT_EQ(s.area("purchase_order_history")->get("po_number").integer(), 811);
    EXPECT_TRUE(screen->enabling().next);
    finish();
}

// A stored line whose item no longer resolves to a stock record is not shown; a purchase
// order with no line shown gets one empty line.
TEST_P(PoEntryTest, LinesOfVanishedItemsAreNotShown) {
    // NOSKU is not seeded in either stock table, so its line cannot be matched to a stock record
    // although the order line itself is stored.
    addPo(821, {{"TEA", 5, 0, false}, {"NOSKU", 3, 0, false}});
    addPo(822, {{"NOSKU", 3, 0, false}});
    core::Session& s = begin();
    makeHistory(s, {821, 822}, 821);
    auto screen = open(s, "EDIT");
    EXPECT_EQ(shownLines(*screen), Strings{"TEA|5|0|2.50|12.50"});
    // addPo stores no description, so this text has to come from the stock record, the same one
    // that NOSKU lacks.
    EXPECT_EQ(screen->lines()[0].descrip, "Green tea");
    screen->changeRecordPosition("NEXT");
    EXPECT_EQ(shownLines(*screen), Strings{"|0|0|0.00|0.00"});
    EXPECT_EQ(screen->current(), 0);
    finish();
}

// The screen with the program's own save and delete: a new purchase order stored "ACTIVE"
// with its on-order count and adjustment row, changed ("REVISED", the receipt's fields
// untouched), then deleted.
TEST_P(PoEntryTest, TheProgramsSaveAndDelete) {
    core::Session& s = begin();
    makeHistory(s, {}, 0);
    int64_t po = 0;
    {
        // Without a services argument the screen runs the program's own save, delete and print
        // procedures.
        PurchaseOrderEntry screen(s, vendorCopy(), "ADD");
        ASSERT_TRUE(screen.enterItem("TEA"));
        screen.addLine();
        ui().expectYesNo(std::string(kPoSaveEntryQuestion), true);
        screen.save();
        ASSERT_TRUE(screen.closed());
        // The number is given out by the save, so it can be read only afterwards, and it is copied
        // before the screen is destroyed.
        po = screen.state().poNumber();
    }
    ASSERT_NE(po, 0);
    EXPECT_EQ(platform::textOf(stored(po, "status")), "ACTIVE");
    EXPECT_EQ(platform::decimalOf(stored(po, "total")).toString(2), "30.00");
    // One row is stored: the empty line that Add opened behind TEA is not written.
    EXPECT_EQ(boxRows("poitems", {"po_number", "item", "qtyord"}),
              Strings{std::to_string(po) + "|TEA|12"});
    EXPECT_EQ(boxRows("skumast", {"sku", "onorder"})[0], "TEA|12");
    EXPECT_EQ(boxRows("invadj", {"sku", "qty", "comments"}),
              Strings{"TEA|12|Item ordered on PO#" + std::to_string(po)});

    // A receipt of 2 was saved since.
    changeStored(data(), po, {{"received", Value(Date(2024, 3, 4))},
                              {"totalrcvd", Value(money("5.00"))},
                              {"status", Value("PART RCVD")}});
    {
        // The list was made empty for the new entry, so it is built again with the order's number
        // before the screen opens in change mode.
        makeHistory(s, {po}, po);
        PurchaseOrderEntry screen(s, vendorCopy(), "EDIT");
        ASSERT_FALSE(screen.closed());
        screen.chooseLine(0);
        ASSERT_TRUE(screen.setQtyord(4));
        ui().expectYesNo(std::string(kPoSaveChangesQuestion), true);
        screen.save();
        ASSERT_TRUE(screen.closed());
    }
    // The save replaces the status "PART RCVD", but it must leave the date and value of the
    // receipt, written since by someone else, as they are.
    EXPECT_EQ(platform::textOf(stored(po, "status")), "REVISED");
    EXPECT_EQ(stored(po, "received"), Value(Date(2024, 3, 4)));
    EXPECT_EQ(platform::decimalOf(stored(po, "totalrcvd")).toString(2), "5.00");
    EXPECT_EQ(platform::decimalOf(stored(po, "total")).toString(2), "10.00");
    // The on-order count follows the change of the line: 12 were on order, the line goes from 12
    // to 4, so 4 remain and not 16.
    EXPECT_EQ(boxRows("skumast", {"sku", "onorder"})[0], "TEA|4");

    // An order with a received date cannot be deleted, so the date is cleared first.
    changeStored(data(), po, {{"received", Value(Date())}});
    {
        makeHistory(s, {po}, po);
        PurchaseOrderEntry screen(s, vendorCopy(), "EDIT");
        ui().expectYesNo(std::string(kDeletePoQuestion), true);
        screen.deletePo();
        EXPECT_TRUE(screen.adding());
    }
    EXPECT_EQ(platform::textOf(stored(po, "status")), "<missing>");
    // Deleting the order takes its remaining 4 off the on-order count again.
    EXPECT_EQ(boxRows("skumast", {"sku", "onorder"})[0], "TEA|0");
    finish();
}

// The module the vendor screen runs: the screen opens on the vendor screen's memory copy of
// the vendor, in the mode given.
TEST_P(PoEntryTest, TheModuleOpensOnTheVendorScreensCopy) {
    core::Session& s = begin();
    registerPurchaseOrderEntryModules(s.modules);
    Record shown = vendorCopy();
    // Only the copy in memory gets this name, so finding it on the screen proves that the vendor
    // was not read again from the store.
    shown.set("company", Value("Acme (as keyed)"));
    // The session is given a pointer to a local variable. It has to stay valid while the module
    // runs, and it is cleared below before the variable goes away.
    s.part<VendorMemory>().vendor = &shown;
    // Scripted before the module runs, because the form is shown during the run. The callback acts
    // as the user and closes the screen with Cancel.
    screens().expectForm<PurchaseOrderEntry>([](PurchaseOrderEntry& screen) {
        EXPECT_EQ(platform::rtrim(platform::textOf(screen.vendor().get("company"))),
                  "Acme (as keyed)");
        EXPECT_TRUE(screen.adding());
        screen.cancel();
    });
    EXPECT_TRUE(s.modules.run(s, "purchase_order", {Value(kVendor), Value("ADD")}));
    s.part<VendorMemory>().vendor = nullptr;
    finish();
}

// The receive screen and this screen take the same lock: whichever holds the purchase order
// first keeps the other out, each with its message.
TEST_P(PoEntryTest, TheReceiveScreenAndThisScreenShutEachOtherOut) {
    addPo(901, {{"TEA", 5, 0, false}});
    core::Session& receiving = begin();
    // The second begin() moves the fixture on to another session, so this pointer is kept for
    // reading the receive screen's messages at the end.
    testing::SessionRig* receivingRig = m_rig;
    {
        // The receive screen lives in this block only, so its lock is free again when the second
        // half opens the entry screen.
        ReceivePurchaseOrder receive(receiving, 901);
        ASSERT_FALSE(receive.refused());
        core::Session& s = begin();
        makeHistory(s, {901}, 901);
        auto screen = open(s, "EDIT");
        EXPECT_TRUE(screen->closed());
        EXPECT_EQ(messages(), Strings{std::string(kPoInUseText)});
        finish();
    }
    core::Session& s = begin();
    makeHistory(s, {901}, 901);
    auto screen = open(s, "EDIT");
    ASSERT_FALSE(screen->closed());
    // The same meeting the other way round: now the entry screen holds the order and the receive
    // screen of the first session has to be refused.
    ReceivePurchaseOrder receive(receiving, 901);
    EXPECT_TRUE(receive.refused());
    EXPECT_EQ(receivingRig->ui.messages(platform::MessageKind::Message),
              Strings{std::string(kPurchaseOrderInUseText)});
    finish();
}

// Print with the program's own procedures on a new purchase order of a "Print Only" vendor:
// stored "ACTIVE", printed, shown "PRINTED" in change mode without a question.
TEST_P(PoEntryTest, PrintOnANewPurchaseOrderWithTheProgramsProcedures) {
    core::Session& s = begin();
    makeHistory(s, {}, 0);
    Record vendor = vendorCopy();
    vendor.set("sendpo", Value("Print Only"));
    PurchaseOrderEntry screen(s, vendor, "ADD");
    // The address texts as the address procedure builds them.
    EXPECT_EQ(screen.vendorText(), address_information("VENDOR", vendor));
    // The header passed here is the screen's own, so the two texts agree only if the screen builds
    // its block with the same procedure.
    EXPECT_EQ(screen.billToText(), address_information("BILLTO", screen.state().header));
    EXPECT_NE(screen.billToText().find("Quorvane Goods"), std::string::npos);
    ASSERT_TRUE(screen.enterItem("TEA"));
    screen.addLine();
    // The changed entry is stored and printed with no question scripted, as with the fake
    // services.
    screen.print();
    ASSERT_FALSE(screen.adding());
    const int64_t po = screen.state().poNumber();
    // Saving stores "ACTIVE" first and printing then replaces it, so this is the state after both
    // steps.
    EXPECT_EQ(platform::textOf(stored(po, "status")), "PRINTED");
    EXPECT_EQ(stored(po, "printed"), Value(kToday));
    EXPECT_EQ(screen.status(), "PRINTED");
    EXPECT_FALSE(screen.dirty());
    // The adjustment row is written by the save, and a single row shows that the order was stored
    // once and not a second time for printing.
    EXPECT_EQ(boxRows("invadj", {"comments"}),
              Strings{"Item ordered on PO#" + std::to_string(po)});
    finish();
}

// A TEST_P body runs only for the parameters it is instantiated with, so this line is what makes
// the suite run on its storage engines.
QUORVANE_INSTANTIATE_ENGINES(PoEntryTest);

}  // namespace
}  // namespace quorvane::purchasing
