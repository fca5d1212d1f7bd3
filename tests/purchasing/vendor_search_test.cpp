#include "purchasing/vendor_search.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/date_pickers.h"
#include "core/table_open.h"
#include "purchasing/report_layouts.h"
#include "purchasing/vendors.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "purchasing/vendor_fixture.h"

namespace quorvane::purchasing {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;

class VendorSearchTest : public testing::VendorTest {
protected:
    void TearDown() override {
        m_search.reset();  // before the sessions it works on
        VendorTest::TearDown();
    }
    void SetUp() override {
        VendorTest::SetUp();
        addVendor(3, "Abbott Supply",
                  {{"city", Value("Reno")},
                   {"phone", Value("(702) 555-1212")},
                   {"zipcode", Value("89501")},
                   {"c1lastname", Value("O'Neil")}});
        addVendor(4, "ABC Tools",
                  {{"city", Value("Carson City")}, {"phone", Value("(775) 555-0000")}});
        addVendor(6, "Tab Co", {{"phone", Value("(702) 123-4567")}, {"activevend", Value(false)}});
        addVendor(8, "50% Off Ltd", {{"phone", Value("(   )    -")}});
        addVendor(11, "500 Supply", {{"phone", Value("7025550000")}});
        addVendor(12, "Twelve Trading", {{"city", Value("Elko")}});
    }

    VendorSearch& opened(core::Session& s) {
        m_search = std::make_unique<VendorSearch>(s);
        m_search->open();
        return *m_search;
    }
    static Strings numbers(const VendorSearch& search) {
        Strings out;
        for (const VendorListRow& row : search.rows()) {
            out.push_back(std::to_string(row.vendornum));
        }
        return out;
    }
    /// The next vendor screen is expected on `number`, and left by Exit.
    void expectVendorScreen(int64_t number) {
        screens().expectForm<VendorScreen>([number](VendorScreen& screen) {
            EXPECT_EQ(screen.mode(), kEditMode);
            EXPECT_EQ(screen.vendorNumberText(), std::to_string(number));
            screen.exit_form("CANCEL");
        });
    }

    std::unique_ptr<VendorSearch> m_search;
};

// The text criteria compare as prefixes, letter case aside, with quotes, % and _ taken as
// they are; the phone compares its digits over the shorter length; every criterion set
// must hold.
TEST_P(VendorSearchTest, CriteriaFindTheirVendors) {
    struct Case {
        const char* name;
        std::string company, lastName, zipcode, phone;
        Strings expected;
    };
    const std::vector<Case> cases = {
        {"ab finds Abbott and ABC but not Tab", "ab", "", "", "", {"4", "3"}},
        {"a blank-padded company criterion is trimmed", "  abc ", "", "", "", {"4"}},
        {"% is no wildcard", "50%", "", "", "", {"8"}},
        {"_ is no wildcard", "A_C", "", "", "", {}},
        {"a quote is plain text", "", "o'n", "", "", {"3"}},
        {"the area code alone", "", "", "", "(702)    -", {"11", "3", "6"}},
        {"more digits than the vendor's phone", "", "", "", "(702) 555-1212 99", {"3"}},
        {"digits and a company together", "ab", "", "", "(702)", {"3"}},
        {"the ZIP code", "", "", "895", "", {"3"}},
        {"no vendor with an empty phone is found by phone", "", "", "", "(   ) 5", {}},
    };
    core::Session& s = begin();
    VendorSearch& search = opened(s);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        search.clear_search(false);
        ui().clear();
        search.setCompany(c.company);
        search.setLastName(c.lastName);
        search.setZipcode(c.zipcode);
        search.setPhone(c.phone);
        search.vendor_search();
        EXPECT_EQ(numbers(search), c.expected);
        EXPECT_EQ(messages(),
                  c.expected.empty() ? Strings{std::string(kNoMatchingRecordsText)} : Strings{});
    }
    finish();
}

// A second search adds below the first; a vendor found by both is listed twice. CLEAR
// empties the list and keeps the criteria for RESTORE, which searches again.
TEST_P(VendorSearchTest, SearchesAddUpUntilClearAndRestoreSearchesAgain) {
    core::Session& s = begin();
    VendorSearch& search = opened(s);
    search.setCompany("ab");
    search.vendor_search();
    search.setCompany("abb");
    search.vendor_search();
    EXPECT_EQ(numbers(search), (Strings{"4", "3", "3"}));
    EXPECT_EQ(search.highlighted(), 2);
    EXPECT_EQ(search.rows()[0].line,
              "       4  ABC Tools            Carson Cit (775) 555-0000                 ");
    ui().expectYesNo(std::string(kClearCriteriaQuestion), true);
    search.clear_search(true);
    EXPECT_EQ(search.rows().size(), 0u);
    EXPECT_EQ(search.company(), "");
    EXPECT_EQ(search.phone(), std::string(kEmptyPhone));
    search.restore_search();
    EXPECT_EQ(search.company(), "abb");
    EXPECT_EQ(numbers(search), Strings{"3"});
    ui().expectYesNo(std::string(kClearCriteriaQuestion), false);
    search.clear_search(true);
    EXPECT_EQ(search.company(), "abb");
    // A search without any criterion empties the list.
    search.clear_search(false);
    search.vendor_search();
    EXPECT_EQ(messages(), Strings{std::string(kNoMatchingRecordsText)});
    finish();
}

// Leaving the SKU with an SKU of vendor 12 opens vendor 12; once vendor 12 is gone the
// search says so and the vendor-number criterion stays 12. Unknown SKUs and SKUs without
// a vendor are refused where they were typed.
TEST_P(VendorSearchTest, TheSkuCriterionOpensItsVendor) {
    addSku("CANDLE-RED", 12);
    addSku("SOAP", 0);
    core::Session& s = begin();
    VendorSearch& search = opened(s);
    search.setSku("candle");
    expectVendorScreen(12);
    search.leaveSku();
    EXPECT_EQ(screens().shown, Strings{"vendor"});
    EXPECT_EQ(search.rows().size(), 0u);  // cleared on return from the vendor screen
    EXPECT_EQ(s.memvar("x" + std::string(kCriterionVendor))->integer(), 12);

    struct Case {
        const char* name;
        std::string sku;
        std::string message;
    };
    for (const Case& c :
         std::vector<Case>{{"no such SKU", "WAX", std::string(kInvalidSkuText)},
                           {"a SKU of no vendor", "SOAP", std::string(kSkuWithoutVendorText)}}) {
        SCOPED_TRACE(c.name);
        ui().clear();
        search.setSku(c.sku);
        search.leaveSku();
        EXPECT_EQ(messages(), Strings{c.message});
        EXPECT_EQ(search.focus(), "sku");
        EXPECT_EQ(search.vendorNumber(), 0);
    }

    auto t = data().open(*m_registry.find("vendor"), "vendor_gone");
    ASSERT_TRUE(t->setOrder("vendornum"));
    ASSERT_TRUE(t->seek(Value(int64_t{12}), platform::SeekMode::Exact));
    t->deleteRecord();
    ui().clear();
    search.setSku("CANDLE");
    search.leaveSku();
    EXPECT_EQ(messages(), Strings{std::string(kNoMatchingRecordsText)});
    EXPECT_EQ(search.vendorNumber(), 12);
    EXPECT_EQ(screens().shown.size(), 1u);
    finish();
}

// A purchase-order number opens its vendor and the purchase order in one step; one that
// matches nothing opens nothing, also with rows of an earlier search in the list.
TEST_P(VendorSearchTest, APurchaseOrderNumberOpensItsVendorAndOrder) {
    addPo(77, 4);
    core::Session& s = begin();
    VendorSearch& search = opened(s);
    search.setCompany("ab");
    search.vendor_search();
    ASSERT_EQ(search.rows().size(), 2u);
    search.setCompany("");
    search.setPurchaseOrderNumber(78);
    search.leavePurchaseOrderNumber();
    EXPECT_EQ(messages(), Strings{std::string(kNoMatchingRecordsText)});
    EXPECT_EQ(m_links.calls, Strings{});

    search.setPurchaseOrderNumber(77);
    screens().expectForm<VendorScreen>([](VendorScreen& screen) {
        EXPECT_EQ(screen.vendorNumberText(), "4");
        screen.exit_form("CANCEL");
    });
    search.leavePurchaseOrderNumber();
    EXPECT_EQ(m_links.calls, Strings{"po 4 EDIT"});
    EXPECT_EQ(m_links.historyPo, 77);
    EXPECT_EQ(search.purchaseOrderNumber(), 0);
    finish();
}

// The vendor number: an unknown one is refused at once, a known one opens its vendor; a
// vendor locked elsewhere is not opened.
TEST_P(VendorSearchTest, VendorNumbersAndLockedVendors) {
    core::Session& s = begin();
    VendorSearch& search = opened(s);
    search.setVendorNumber(99);
    search.leaveVendorNumber();
    EXPECT_EQ(messages(), Strings{std::string(kNoMatchingVendorsText)});
    EXPECT_EQ(search.focus(), "vendornum");

    search.setVendorNumber(3);
    expectVendorScreen(3);
    search.leaveVendorNumber();
    EXPECT_EQ(screens().shown, Strings{"vendor"});

    core::Session& other = holdVendor(4);
    (void)other;
    ui().clear();
    search.setCompany("abc");
    search.vendor_search();
    search.edit_vendor();
    const Strings shown = messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_NE(shown[0].find("Record is locked by another user."), std::string::npos);
    EXPECT_EQ(shown[1], std::string(kCannotLockVendorText));
    EXPECT_EQ(screens().shown.size(), 1u);

    search.clear_search(false);
    ui().clear();
    search.edit_vendor();
    EXPECT_EQ(messages(), Strings{std::string(kSelectVendorFirstText)});
    finish();
}

// New takes the criteria as the new vendor's defaults and empties the list on return.
TEST_P(VendorSearchTest, NewTakesTheCriteriaAsDefaults) {
    core::Session& s = begin();
    VendorSearch& search = opened(s);
    search.setCompany("Quill");
    search.setLastName("Moss");
    search.setZipcode("89501");
    search.setPhone("(702) 555-9999");
    screens().expectForm<VendorScreen>([this](VendorScreen& screen) {
        EXPECT_EQ(screen.mode(), kAddMode);
        EXPECT_EQ(screen.text("company"), "Quill");
        EXPECT_EQ(screen.text("c1lastname"), "Moss");
        EXPECT_EQ(screen.text("zipcode"), "89501");
        EXPECT_EQ(screen.text("phone"), "(702) 555-9999");
        EXPECT_TRUE(screen.save_vendor());
        screen.exit_form("CANCEL");
    });
    EXPECT_TRUE(search.pressKey("F12"));
    EXPECT_EQ(vendorField(13, "company").text(), "Quill");
    EXPECT_EQ(search.company(), "");
    search.set_hot_keys("OFF");
    EXPECT_FALSE(search.pressKey("F8"));
    finish();
}

// A user other than the support login is logged out and turned away while the
// installation is forced down.
TEST_P(VendorSearchTest, TheForcedDownInstallationTurnsTheUserAway) {
    setInstallationRow("cfg", {{"forceout", Value(true)}});
    core::Session& s = begin();
    ASSERT_NE(core::openedTable(s, "cfg", s.dataSet.originaldir), nullptr);
    VendorSearch& search = opened(s);
    EXPECT_TRUE(search.closed());
    ASSERT_FALSE(ui().shown().empty());
    EXPECT_EQ(ui().shown().back().text, std::string(kVendorForceOutText));
    finish();
}

// The filter: active vendors one row each; purchase orders with an item, open lines of
// open orders only unless closed items are included; Print hands the rows to "Vendors".
TEST_P(VendorSearchTest, TheFilterListsVendorsOrTheirPurchaseOrders) {
    addPo(20, 3);
    addPoLine(1, 20, "CANDLE");
    addPo(21, 3, {{"closed", Value(true)}});
    addPoLine(2, 21, "CANDLE");
    addPo(22, 4);
    addPoLine(3, 22, "SOAP", true);
    addPo(23, 6);  // Tab Co is inactive
    addPoLine(4, 23, "CANDLE");
    struct Case {
        const char* name;
        bool activeOnly, openPos, poItems, includeClosed;
        std::string item;
        Strings expected;  // vendor numbers, or "vendor/po"
        bool poRows;
    };
    const std::vector<Case> cases = {
        {"active vendors only", true, false, false, false, "", {"8", "11", "4", "3", "12"}, false},
        {"every vendor", false, false, false, false, "", {"8", "11", "4", "3", "6", "12"}, false},
        {"an empty item box: open lines of open orders",
         true,
         false,
         true,
         false,
         "",
         {"3/20"},
         true},
        {"inactive vendors too", false, false, true, false, "", {"3/20", "6/23"}, true},
        {"closed items included", true, false, true, true, "", {"4/22", "3/20", "3/21"}, true},
        {"an item prefix", true, false, true, true, "so", {"4/22"}, true},
        {"open purchase orders", true, true, false, false, "", {"4/22", "3/20"}, true},
        {"an item with a wildcard sign", true, false, true, true, "C%", {}, true},
    };
    core::Session& s = begin();
    VendorFilter filter(s);
    filter.open();
    EXPECT_EQ(s.memvar("daterange")->text(), "Month To Date");
    EXPECT_EQ(s.memvar("begdate")->date(), platform::Date(2024, 3, 1));
    EXPECT_FALSE(filter.itemBoxShown());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui().clear();
        filter.setActiveOnly(c.activeOnly);
        filter.setOpenPosOnly(c.openPos);
        filter.setPoItems(c.poItems);
        filter.setIncludeClosed(c.includeClosed);
        filter.setItem(c.item);
        filter.set_vendor_filter();
        Strings got;
        for (const VendorListRow& row : filter.rows()) {
            got.push_back(c.poRows
                              ? std::to_string(row.vendornum) + "/" + std::to_string(row.po_number)
                              : std::to_string(row.vendornum));
        }
        EXPECT_EQ(got, c.expected);
        EXPECT_EQ(filter.heading(), c.poRows ? kFilterPoHeading : kFilterVendorHeading);
        EXPECT_EQ(messages(),
                  c.expected.empty() ? Strings{std::string(kNoMatchingVendorsText)} : Strings{});
    }
    filter.setPoItems(true);
    filter.setItem("");
    filter.setIncludeClosed(false);
    filter.set_vendor_filter();
    ASSERT_EQ(filter.rows().size(), 1u);
    EXPECT_EQ(filter.rows()[0].line,
              "      20  02/01/2024    --           3  Abbott Supply         Reno                  "
              "(702) 555-1212");
    filter.print();
    ASSERT_EQ(m_rig->reports.requests().size(), 1u);
    const platform::RecordedReport& report = m_rig->reports.requests()[0];
    EXPECT_EQ(report.layout, std::string(kVendorsLayout));
    ASSERT_EQ(report.records.size(), 1u);
    EXPECT_EQ(platform::integerOf(report.records[0].get("po_number")), 20);
    EXPECT_EQ(report.records[0].get("company").text(), "Abbott Supply");

    filter.setPoItems(false);
    filter.setActiveOnly(true);
    filter.set_vendor_filter();
    EXPECT_EQ(filter.rows()[3].line,
              "       3      Abbott Supply               Reno                  (702) 555-1212");
    // Opening a listed vendor, then Find again on return.
    filter.highlight(3);
    expectVendorScreen(3);
    filter.edit_vendor();
    EXPECT_EQ(filter.rows().size(), 5u);
    finish();
}

// The filter's Print laid out by the layout "Vendors": a PDF holding every row listed.
TEST_P(VendorSearchTest, TheVendorsReportPrintsTheFilteredRows) {
    QUORVANE_REQUIRE_PDFTOTEXT();
    testing::ensureGuiApplication();
    core::Session& s = begin();
    registerPurchasingLayouts(m_rig->context->reportLayouts());
    const std::filesystem::path pdf = m_dir.path() / "vendors.pdf";
    testing::PdfInstead service(m_rig->context->reportLayouts(), ui(), pdf.string());
    m_rig->context->setReports(&service);
    VendorFilter filter(s);
    filter.open();
    filter.print();
    m_rig->context->setReports(&m_rig->reports);
    int status = 0;
    const std::string text = testing::pdfText(pdf, status);
    ASSERT_EQ(status, 0) << text;
    for (const char* company : {"Abbott Supply", "ABC Tools", "500 Supply", "Twelve Trading"}) {
        EXPECT_NE(text.find(company), std::string::npos) << company << "\n" << text;
    }
    EXPECT_EQ(text.find("Tab Co"), std::string::npos);  // inactive
    EXPECT_NE(text.find("Vendor (Company)"), std::string::npos);
    EXPECT_EQ(messages(), Strings{});
    finish();
}

// Ticking "Entered Date Range" asks for the range; a cancelled dialog unticks it, a chosen
// one keeps the vendors entered in it, both ends included.
TEST_P(VendorSearchTest, TheEnteredRangeNeedsItsDialog) {
    emptyTable("vendor");
    addVendor(3, "Abbott Supply", {{"entered", Value(platform::Date(2024, 3, 1))}});
    addVendor(4, "ABC Tools", {{"entered", Value(platform::Date(2024, 2, 29))}});
    addVendor(5, "Acme Paper", {{"entered", Value(platform::Date(2024, 3, 5))}});
    core::Session& s = begin();
    VendorFilter filter(s);
    filter.open();
    screens().expectForm<core::DaterngeForm>([](core::DaterngeForm& form) { form.cancel(); });
    filter.setEnteredRange(true);
    EXPECT_FALSE(filter.enteredRange());
    screens().expectForm<core::DaterngeForm>([&s](core::DaterngeForm& form) {
        s.setMemvar("begdate", Value(platform::Date(2024, 3, 1)));
        s.setMemvar("enddate", Value(platform::Date(2024, 3, 5)));
        form.save();
    });
    filter.setEnteredRange(true);
    EXPECT_TRUE(filter.enteredRange());
    filter.set_vendor_filter();
    Strings got;
    for (const VendorListRow& row : filter.rows()) {
        got.push_back(std::to_string(row.vendornum));
    }
    EXPECT_EQ(got, (Strings{"3", "5"}));
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(VendorSearchTest);

}  // namespace
}  // namespace quorvane::purchasing
