/*
 * Tests the address texts, the address dialogs and the vendor's PO list on their objects, without
 * widgets. The text and dialog tests build records in memory with row(), while the list tests
 * append porders rows with addPo(). A dialog edits the caller's header and reports a confirmed
 * save through the caller's flag. The list passes the vendor number to its callback and leaves the
 * chosen PO as the current row of a session area. Answers and expected forms are queued before the
 * call that needs them.
 */
#include "purchasing/po_addresses.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "purchasing/purchasing_modules.h"
#include "purchasing/vendors.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::purchasing {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Value;
using Fields = std::vector<std::pair<std::string, Value>>;
using Strings = std::vector<std::string>;

// The vendor whose list is shown; a PO added under another number has to stay out of it.
constexpr int64_t kVendor = 20;

class PoAddressesTest : public testing::DataSetScreenTest {
protected:
    // Makes an unsaved record of the named table, which must be in the registry because the result
    // of find() is dereferenced unchecked. Fields that aren't listed keep the values of a new
    // record.
    Record row(const char* table, const Fields& fields) {
        Record made(*m_registry.find(table));
        for (const auto& [field, value] : fields) {
            made.set(field, value);
        }
        return made;
    }
    // Both the order date and the required date are fixed, so tests vary only what the list sorts,
    // filters or prints. Pass Date() for a PO not yet received. The total is given as text and
    // parsed as a decimal, so "3.50" doesn't pass through a binary fraction.
    void addPo(int64_t number, int64_t vendor, bool closed, Date received, const char* total) {
        appendRow(data(), "porders",
                  {{"po_number", Value(number)},
                   {"vendornum", Value(vendor)},
                   {"po_date", Value(Date(2024, 3, 1))},
                   {"required", Value(Date(2024, 3, 20))},
                   {"received", Value(received)},
                   {"closed", Value(closed)},
                   {"total", Value(Decimal::parseOrThrow(total))}});
    }
};

// --- address texts --------------------------------------------------------------------------

struct AddressCase {
    // Goes into the trace, so that a failure names its case.
    const char* name;
    // Passed on as written; one case uses "vendor" in lower case and expects the same treatment as
    // "VENDOR".
    const char* kind;
    const char* table;
    Fields fields;
    // Lines are separated by a lone carriage return, with none after the last line.
    const char* text;
};

// The blanks around the company name are deliberate input: the expected texts begin with "Tea
// Traders" trimmed.
const Fields kVendorFields = {{"company", Value(" Tea Traders ")},
                              {"address", Value("1 Leaf Road")},
                              {"address2", Value("Suite 4")},
                              {"city", Value("Portland")},
                              {"state", Value("OR")},
                              {"zipcode", Value("97201")},
                              {"country", Value("USA")},
                              {"phone", Value("(503) 555-0100")}};

// Returns a copy of the fields with some of them changed. A name already present gets the new
// value in place, and a new name is added at the end: over kBlockFields, ship_phone is replaced
// while ship_addr2 is appended. The list is taken by value, so the shared constants stay as they
// are for the next case.
Fields with(Fields fields, const Fields& more) {
    for (const auto& [field, value] : more) {
        bool replaced = false;
        for (auto& [name, old] : fields) {
            if (name == field) {
                old = value;
                replaced = true;
            }
        }
        if (!replaced) {
            fields.emplace_back(field, value);
        }
    }
    return fields;
}

// Both blocks hold the same name, address and numbers, so the Bill-To and Ship-To texts can differ
// only through the rules for their kind, which here is the fax line.
const Fields kBlockFields = {{"co_name", Value("Harrow Goods")},
                             {"co_addr", Value("9 Mill Lane")},
                             {"co_city", Value("Salem")},
                             {"co_state", Value("MA")},
                             {"co_zipcode", Value("01970")},
                             {"co_phone", Value("(978) 555-0123")},
                             {"co_fax", Value("(978) 555-0124")},
                             {"ship_name", Value("Harrow Goods")},
                             {"ship_addr", Value("9 Mill Lane")},
                             {"ship_city", Value("Salem")},
                             {"ship_state", Value("MA")},
                             {"ship_zip", Value("01970")},
                             {"ship_phone", Value("(978) 555-0123")},
                             {"ship_fax", Value("(978) 555-0124")}};

TEST_P(PoAddressesTest, AddressTexts) {
    // Each case varies one rule or a few. "USA" prints no country line, while "CAN" gets its own
    // line ahead of the phone. An empty second address line takes its " - " with it, and an empty
    // name or phone drops the whole line instead of leaving a blank one. A phone that holds just
    // the mask counts as empty. An unknown kind gives an empty text, not an error.
    const AddressCase cases[] = {
        {"VendorInTheUsa", "VENDOR", "vendor", kVendorFields,
         "Tea Traders\r1 Leaf Road - Suite 4\rPortland, OR  97201\r(503) 555-0100"},
        {"VendorInCanada", "VENDOR", "vendor",
         with(kVendorFields, {{"country", Value("CAN")}, {"address2", Value("")}}),
         "Tea Traders\r1 Leaf Road\rPortland, OR  97201\rCAN\r(503) 555-0100"},
        {"VendorWithoutAName", "vendor", "vendor",
         with(kVendorFields, {{"company", Value("")}, {"phone", Value("")}}),
         "1 Leaf Road - Suite 4\rPortland, OR  97201"},
        {"VendorPhoneOnlyItsMask", "VENDOR", "vendor",
         with(kVendorFields, {{"phone", Value("(   )    -          ")}}),
         "Tea Traders\r1 Leaf Road - Suite 4\rPortland, OR  97201"},
        {"BillToHasNoFaxLine", "BILLTO", "porders", kBlockFields,
         "Harrow Goods\r9 Mill Lane\rSalem, MA  01970\r(978) 555-0123"},
        {"ShipToHasItsFaxLine", "SHIPTO", "porders", kBlockFields,
         "Harrow Goods\r9 Mill Lane\rSalem, MA  01970\r(978) 555-0123\r(978) "
         "555-0124"},
        {"ShipToWithoutPhones", "SHIPTO", "porders",
         with(kBlockFields, {{"ship_phone", Value("")},
                             {"ship_fax", Value("(   )    -          ")},
                             {"ship_addr2", Value("Dock 2")}}),
         "Harrow Goods\r9 Mill Lane - Dock 2\rSalem, MA  01970"},
        {"OtherKind", "OTHER", "porders", kBlockFields, ""}};
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(address_information(c.kind, row(c.table, c.fields)), c.text);
    }
}

// --- the dialogs ----------------------------------------------------------------------------

TEST_P(PoAddressesTest, SaveSetsTheChangedFlagAndNoKeepsTheDialogOpen) {
    core::Session& s = begin();
    Record header = row("porders", kBlockFields);
    bool changed = false;
    // The dialog works on header and changed themselves, so both must outlive it.
    PoAddressDialog dialog(s, PoAddressBlock::ShipTo, header, changed);
    EXPECT_EQ(dialog.formName(), "purchase_order_shipto");
    EXPECT_EQ(dialog.caption(), "Ship To Address");
    EXPECT_EQ(dialog.heading(), "Ship-To");
    EXPECT_FALSE(dialog.hasCloseBox());
    // These three inputs show the clean-up of a field: outer blanks go, the state turns to upper
    // case, and the city is cut to twenty characters, ending at "A city name far long".
    dialog.setValue("ship_name", "  Harrow Annex  ");
    dialog.setValue("ship_state", "nh");
    dialog.setValue("ship_city", "A city name far longer than twenty");
    // The answer No comes first: the dialog stays open with the focus back on the name box and the
    // flag untouched, and the same dialog can then be saved.
    ui().expectYesNo("Save Changes?", false);
    dialog.save();
    EXPECT_FALSE(dialog.closed());
    EXPECT_EQ(dialog.focus(), "ship_name");
    EXPECT_FALSE(changed);
    ui().expectYesNo("Save Changes?", true);
    dialog.save();
    EXPECT_TRUE(dialog.closed());
    EXPECT_TRUE(changed);
    EXPECT_EQ(platform::textOf(header.get("ship_name")), "Harrow Annex");
    EXPECT_EQ(platform::textOf(header.get("ship_state")), "NH");
    EXPECT_EQ(platform::textOf(header.get("ship_city")), "A city name far long");
    dialog.closeBox();  // no close box: nothing happens
    finish();
}

TEST_P(PoAddressesTest, CancelPutsTheOpeningValuesBackAndKeepsTheFlag) {
    core::Session& s = begin();
    Record header = row("porders", kBlockFields);
    // Run with both starting values, because Cancel must leave the flag as it found it; a true
    // left by an earlier save has to survive. Both passes share one header, so the second relies
    // on the first having restored it.
    for (const bool flag : {false, true}) {
        bool changed = flag;
        PoAddressDialog dialog(s, PoAddressBlock::BillTo, header, changed);
        dialog.setValue("co_name", "Typed Over");
        dialog.setValue("co_phone", "");
        // After a No the header still holds the typed text. The edits live in the caller's record
        // before the dialog ends, which is why a confirmed Cancel has to put the opening values
        // back.
        ui().expectYesNo("Cancel Changes?", false);
        dialog.cancel();
        EXPECT_FALSE(dialog.closed());
        EXPECT_EQ(platform::textOf(header.get("co_name")), "Typed Over");
        ui().expectYesNo("Cancel Changes?", true);
        dialog.cancel();
        EXPECT_TRUE(dialog.closed());
        EXPECT_EQ(platform::textOf(header.get("co_name")), "Harrow Goods");
        EXPECT_EQ(platform::textOf(header.get("co_phone")), "(978) 555-0123");
        EXPECT_EQ(changed, flag);
    }
    finish();
}

TEST_P(PoAddressesTest, TheBillToCloseBoxKeepsTheEditsWithoutTheFlag) {
    core::Session& s = begin();
    Record header = row("porders", kBlockFields);
    bool changed = false;
    PoAddressDialog dialog(s, PoAddressBlock::BillTo, header, changed);
    EXPECT_EQ(dialog.formName(), "purchase_order_billto");
    EXPECT_EQ(dialog.caption(), "");
    EXPECT_EQ(dialog.heading(), "Bill-To");
    dialog.setValue("co_addr", "10 New Road");
    // No answer is queued for the close box, unlike for Save and Cancel.
    dialog.closeBox();
    EXPECT_TRUE(dialog.closed());
    EXPECT_FALSE(changed);
    EXPECT_EQ(platform::textOf(header.get("co_addr")), "10 New Road");
    finish();
}

TEST_P(PoAddressesTest, AnEmptyPhoneBoxGetsItsMaskOnEntry) {
    core::Session& s = begin();
    Record header = row("porders", with(kBlockFields, {{"ship_fax", Value("")}}));
    bool changed = false;
    PoAddressDialog dialog(s, PoAddressBlock::ShipTo, header, changed);
    // Covers an empty phone box, a filled one, which must keep its number, and a field that isn't
    // a phone. The address text below shows that ship_name didn't receive the mask.
    dialog.enterPhone("ship_fax");
    dialog.enterPhone("ship_phone");
    dialog.enterPhone("ship_name");
    // Stored text keeps no trailing blanks: the mask up to its last mark.
    EXPECT_EQ(platform::rtrim(dialog.value("ship_fax")), platform::rtrim(kEmptyPhoneMask));
    EXPECT_EQ(dialog.value("ship_phone"), "(978) 555-0123");
    // The fax now holds its bare mask, and the text still leaves the line out.
    EXPECT_EQ(address_information("SHIPTO", header),
              "Harrow Goods\r9 Mill Lane\rSalem, MA  01970\r(978) 555-0123");
}

TEST_P(PoAddressesTest, TheDialogIsShownModallyOverTheHeader) {
    core::Session& s = begin();
    Record header = row("porders", kBlockFields);
    bool changed = false;
    // The lambda plays the user while openPoAddressDialog() shows the form, so it is queued first
    // and has to close the dialog itself.
    screens().expectForm<PoAddressDialog>("purchase_order_billto", [](PoAddressDialog& d) {
        d.setValue("co_city", "Lynn");
        d.closeBox();
    });
    openPoAddressDialog(s, PoAddressBlock::BillTo, header, changed);
    EXPECT_EQ(platform::textOf(header.get("co_city")), "Lynn");
    EXPECT_FALSE(changed);
    finish();
}

// --- the PO list ----------------------------------------------------------------------------

TEST(PoHistoryLineTest, Columns) {
    // The empty received date prints as ten blanks, which keeps the total in its column.
    EXPECT_EQ(poHistoryLine(12, Date(2024, 3, 1), Date(2024, 3, 20), Date(), Decimal(25)),
              "      12      03/01/2024        03/20/2024                          "
              "    25.00");
    // An empty required date keeps its slashes, unlike an empty received date. The total is
    // rounded to two places, 123456.789 giving 123456.79, which fills all nine of its columns.
    EXPECT_EQ(poHistoryLine(123456, Date(2024, 3, 1), Date(), Date(2024, 4, 2),
                            Decimal::parseOrThrow("123456.789")),
              "  123456      03/01/2024          /  /            04/02/2024        123456.79");
}

TEST_P(PoAddressesTest, TheListShowsTheVendorsPosHighestFirstAndFilters) {
    // The vendor's POs go in as 5, 12, 9, so the expected 12, 9, 5 can come neither from the order
    // of entry nor from its reverse. PO 7 is open but belongs to vendor 99, so it would show up if
    // the vendor condition were lost under the filter.
    addPo(5, kVendor, true, Date(2024, 3, 10), "10.00");
    addPo(12, kVendor, false, Date(), "25.00");
    addPo(7, 99, false, Date(), "1.00");
    addPo(9, kVendor, false, Date(), "3.50");
    core::Session& s = begin();
    std::vector<int64_t> opened;
    PurchaseOrderHistory history(s, kVendor, std::string(kPoHistoryHeader),
                                 [&](core::Session& session, int64_t vendornum) {
                                     EXPECT_EQ(vendornum, kVendor);
                                     // The arguments name only the vendor; the PO is the row on
                                     // which the list has left this area.
                                     platform::Table* list = session.area("purchase_order_history");
                                     ASSERT_NE(list, nullptr);
                                     opened.push_back(list->get("po_number").integer());
                                 });
    EXPECT_EQ(history.numbers(), (std::vector<int64_t>{12, 9, 5}));
    EXPECT_EQ(history.lines()[0],
              poHistoryLine(12, Date(2024, 3, 1), Date(2024, 3, 20), Date(), Decimal(25)));
    EXPECT_EQ(history.current(), 0);
    history.setOpenOnly(true);
    EXPECT_EQ(history.numbers(), (std::vector<int64_t>{12, 9}));
    // The entry screen moves through the table under the same filter.
    platform::Table* list = s.area("purchase_order_history");
    ASSERT_NE(list, nullptr);
    // Counted because an empty area would pass the loop without a single check.
    int shown = 0;
    for (list->goTop(); !list->eof(); list->skip()) {
        EXPECT_FALSE(list->get("closed").logical());
        ++shown;
    }
    EXPECT_EQ(shown, 2);
    // Row 1 of the filtered list 12, 9 is PO 9; rows count from zero.
    history.setCurrent(1);
    history.choose();
    EXPECT_EQ(opened, std::vector<int64_t>{9});
    EXPECT_FALSE(history.hidden());
    // A refill keeps the filter: a PO closed meanwhile leaves the list.
    addPo(15, kVendor, true, Date(), "2.00");
    // PO 15 is already stored, but the list hasn't been refilled, so row 0 is still 12. The
    // numbers are compared once choose() has returned, with the filter still on.
    history.setCurrent(0);
    history.choose();
    EXPECT_EQ(opened, (std::vector<int64_t>{9, 12}));
    EXPECT_EQ(history.numbers(), (std::vector<int64_t>{12, 9}));
    history.setOpenOnly(false);
    // With the filter off, 15 enters at the top and 5 returns at the end.
    EXPECT_EQ(history.numbers(), (std::vector<int64_t>{15, 12, 9, 5}));
    history.exit();
    EXPECT_TRUE(history.closed());
    finish();
}

TEST_P(PoAddressesTest, TheModuleShowsTheListUnderTheVendorScreensHeader) {
    addPo(12, kVendor, false, Date(), "25.00");
    core::Session& s = begin();
    registerPurchasingModules(s.modules);
    std::vector<std::vector<platform::Value>> entryRuns;
    // Takes the place of the entry screen and merely records its arguments. It must be registered
    // before the list is shown, since choosing a row runs the module of this name.
    s.modules.add("purchase_order",
                  [&](core::Session&, const std::vector<platform::Value>& arguments) {
                      entryRuns.push_back(arguments);
                  });
    // The heading reaches the module through this memory variable, not as an argument, so it is
    // set before the run.
    s.setMemvar("lc_list_box_header", Value(std::string(kPoHistoryHeader)));
    screens().expectForm<PurchaseOrderHistory>([](PurchaseOrderHistory& list) {
        EXPECT_EQ(list.header(), std::string(kPoHistoryHeader));
        EXPECT_EQ(list.numbers(), std::vector<int64_t>{12});
        list.choose();
        list.exit();
    });
    // The queued lambda chooses and exits during this call, so the recorded runs can be checked as
    // soon as it returns.
    ASSERT_TRUE(s.modules.run(s, "purchase_order_history", {Value(kVendor)}));
    ASSERT_EQ(entryRuns.size(), 1u);
    // The entry module receives the vendor number and "EDIT"; the PO number isn't among the
    // arguments.
    EXPECT_EQ(entryRuns[0], (std::vector<platform::Value>{Value(kVendor), Value("EDIT")}));
    finish();
}

TEST_P(PoAddressesTest, AVendorWithoutPosHasAnEmptyList) {
    core::Session& s = begin();
    // The callback is left empty, so choose() has to stop before calling it when there is no row.
    PurchaseOrderHistory history(s, kVendor, std::string(kPoHistoryHeader), {});
    EXPECT_TRUE(history.lines().empty());
    // With no rows the current index is -1, not 0, so test it before using it as a position.
    EXPECT_EQ(history.current(), -1);
    history.choose();  // nothing to open
    EXPECT_FALSE(history.closed());
}

// Covers the TEST_P cases; PoHistoryLineTest is a plain TEST that uses no store and runs once.
QUORVANE_INSTANTIATE_ENGINES(PoAddressesTest);

}  // namespace
}  // namespace quorvane::purchasing
