#include "purchasing/vendors.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/table_open.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "purchasing/vendor_fixture.h"

namespace quorvane::purchasing {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;

class VendorScreenTest : public testing::VendorTest {
protected:
    void TearDown() override {
        m_screen.reset();  // before the sessions it works on
        VendorTest::TearDown();
    }
    void SetUp() override {
        VendorTest::SetUp();
        addVendor(5, "Mango Imports", {{"city", Value("Reno")}, {"deliveravg", Value(int64_t{4})}});
        addVendor(7, "Acme Paper");
        addVendor(9, "Zenith Tools");
    }

    /// The screen open in "EDIT" mode on a vendor, as the search opens it.
    VendorScreen& editing(core::Session& s, int64_t number) {
        m_screen = std::make_unique<VendorScreen>(s, kEditMode, lockedVendor(s, number));
        m_screen->open();
        return *m_screen;
    }
    VendorScreen& adding(core::Session& s) {
        m_screen = std::make_unique<VendorScreen>(s, kAddMode, blankVendor(s), false);
        m_screen->open();
        return *m_screen;
    }

    std::unique_ptr<VendorScreen> m_screen;
};

// A new vendor takes the next number at its first save, with its entry date and one audit
// line; an edit then writes no audit line. An empty company is refused with nothing written.
TEST_P(VendorScreenTest, AddingSavesTheNextNumberWithItsAuditLineOnly) {
    const std::filesystem::path logs = m_dir.path() / "vendorlogs";
    std::filesystem::create_directories(logs);
    appendRow(store().installation(), "logins",
              {{"sales_id", Value("ABC")}, {"logdir", Value(logs.string())}});
    core::Session& s = begin();
    s.login.lastid = "ABC";
    ASSERT_NE(core::openedTable(s, "logins", s.dataSet.originaldir, core::ModeClause::Default,
                                "sales_id"),
              nullptr);
    VendorScreen& screen = adding(s);
    EXPECT_EQ(screen.mode(), kAddMode);
    EXPECT_EQ(screen.text("phone"), "(   )    -");
    EXPECT_TRUE(screen.logical("activevend"));
    EXPECT_FALSE(screen.save_vendor());
    EXPECT_EQ(messages(), Strings{std::string(kCompanyRequiredText)});
    EXPECT_EQ(boxRows("vendor", {"vendornum"}).size(), 3u);

    ASSERT_TRUE(screen.setText("company", "Brightline Supply"));
    ASSERT_TRUE(screen.setText("city", "Ely"));
    EXPECT_FALSE(screen.setText("state", "NEV"));  // past the field's width
    EXPECT_TRUE(screen.save_vendor());
    EXPECT_EQ(screen.mode(), kEditMode);
    EXPECT_EQ(screen.vendorNumberText(), "10");
    EXPECT_EQ(vendorField(10, "entered").date(), platform::Date(2024, 3, 5));
    EXPECT_EQ(vendorField(10, "sendpo").text(), "");
    EXPECT_EQ(vendorField(10, "senddropsh").text(), "");

    auto read = [&] {
        std::filesystem::path file;
        for (const auto& entry : std::filesystem::directory_iterator(logs)) {
            if (entry.path().string().ends_with("__VENDORLOG.TXT")) {
                file = entry.path();
            }
        }
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string line = read();
    EXPECT_NE(line.find("\"10\",\"Brightline Supply\""), std::string::npos) << line;
    ASSERT_TRUE(screen.setText("city", "Elko"));
    EXPECT_TRUE(screen.save_vendor());
    EXPECT_EQ(read(), line);
    EXPECT_EQ(vendorField(10, "city").text(), "Elko");
    EXPECT_EQ(vendorField(10, "revised").date(), platform::Date(2024, 3, 5));
    screen.exit_form("CANCEL");
    EXPECT_TRUE(screen.closed());
    finish();
}

// A save writes only what changed on the screen: a delivery average a receipt stored while
// the vendor was shown survives, and an unchanged field keeps another session's value.
TEST_P(VendorScreenTest, ASaveKeepsTheDeliveryAverageAReceiptWrote) {
    core::Session& s = begin();
    VendorScreen& screen = editing(s, 5);
    ASSERT_TRUE(screen.setText("terms", "Net 30"));
    // A receipt's average written as a bare update, as another session's would land.
    platform::Database& db = data();
    db.connection().exec("UPDATE " +
                         db.qualified(db.physicalName(*m_registry.find("vendor")) + "__all") +
                         " SET deliveravg = 11 WHERE vendornum = 5");
    EXPECT_TRUE(screen.save_vendor());
    EXPECT_EQ(vendorField(5, "terms").text(), "Net 30");
    EXPECT_EQ(platform::integerOf(vendorField(5, "deliveravg")), 11);
    EXPECT_EQ(screen.text("deliveravg"), "11");
    EXPECT_EQ(vendorField(5, "city").text(), "Reno");
    screen.exit_form("CANCEL");
    finish();
}

// Delete: refused while any purchase order, closed or received, carries the vendor; else
// the previous vendor in company order is shown, or the first, or the first one that can
// be locked; with none lockable a new vendor. The deleted copy is written nowhere.
TEST_P(VendorScreenTest, DeleteShowsTheFirstNeighbourItCanLock) {
    struct Case {
        const char* name;
        int64_t shown;
        std::vector<int64_t> lockedElsewhere;
        std::string po;  // "closed", "received" or "" for none
        std::string expectMode;
        int64_t expectShown;  // -1: a new vendor
    };
    const std::vector<Case> cases = {
        {"the middle vendor: the previous one", 5, {}, "", "EDIT", 7},
        {"the first vendor: the new first", 7, {}, "", "EDIT", 5},
        {"the previous vendor locked elsewhere: the first lockable", 9, {5}, "", "EDIT", 7},
        {"every other vendor locked: a new vendor", 5, {7, 9}, "", "ADD", -1},
        {"a closed purchase order refuses", 5, {}, "closed", "EDIT", 5},
        {"a received purchase order refuses", 5, {}, "received", "EDIT", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("vendor");
        emptyTable("porders");
        addVendor(5, "Mango Imports", {{"city", Value("Reno")}});
        addVendor(7, "Acme Paper", {{"city", Value("Ely")}});
        addVendor(9, "Zenith Tools", {{"city", Value("Elko")}});
        if (c.po == "closed") {
            addPo(100, 5, {{"closed", Value(true)}});
        } else if (c.po == "received") {
            addPo(100, 5,
                  {{"status", Value("RECEIVED")}, {"received", Value(platform::Date(2024, 2, 9))}});
        }
        core::Session& s = begin();
        std::vector<core::Session*> holders;
        for (int64_t other : c.lockedElsewhere) {
            holders.push_back(&holdVendor(other));
        }
        VendorScreen& screen = editing(s, c.shown);
        ASSERT_TRUE(screen.setText("city", "Changed"));
        if (c.po.empty()) {
            ui().expectYesNo(std::string(kDeleteVendorQuestion), true);
        }
        screen.delete_vendor();
        EXPECT_EQ(screen.mode(), c.expectMode);
        if (c.po.empty()) {
            EXPECT_TRUE(vendorDeleted(c.shown));
            EXPECT_EQ(screen.vendorNumberText(),
                      c.expectShown < 0 ? "" : std::to_string(c.expectShown));
            EXPECT_EQ(messages(), Strings{});
        } else {
            EXPECT_FALSE(vendorDeleted(c.shown));
            EXPECT_EQ(messages(), Strings{std::string(kHasPurchaseOrdersText)});
        }
        // No neighbour took the deleted vendor's changed city.
        EXPECT_EQ(boxRows("vendor", {"vendornum", "city"}).size() + (c.po.empty() ? 1u : 0u), 3u);
        for (const std::string& row : boxRows("vendor", {"city"})) {
            EXPECT_NE(row, "Changed");
        }
        m_screen.reset();
        for (core::Session* holder : holders) {
            holder->locks().releaseAll();
        }
        finish();
    }
}

// Moving runs in company order, saves first, and after two refused tries stays on the
// vendor shown with its lock; with fewer than two records, deleted ones counted, the
// moves are disabled.
TEST_P(VendorScreenTest, MovesInCompanyOrderWithTwoLockTries) {
    core::Session& s = begin();
    VendorScreen& screen = editing(s, 5);  // Acme 7, Mango 5, Zenith 9
    EXPECT_TRUE(screen.buttons().top);
    EXPECT_TRUE(screen.buttons().next);
    screen.change_record_position("NEXT");
    EXPECT_EQ(screen.vendorNumberText(), "9");
    EXPECT_FALSE(screen.buttons().next);
    EXPECT_FALSE(screen.buttons().end);
    EXPECT_TRUE(screen.buttons().back);
    screen.change_record_position("NEXT");
    EXPECT_EQ(screen.vendorNumberText(), "9");
    screen.change_record_position("TOP");
    EXPECT_EQ(screen.vendorNumberText(), "7");
    EXPECT_FALSE(screen.buttons().top);
    screen.change_record_position("BACK");
    EXPECT_EQ(screen.vendorNumberText(), "7");
    EXPECT_EQ(vendorField(7, "revised").date(), platform::Date(2024, 3, 5));

    (void)holdVendor(9);
    ui().clear();
    screen.change_record_position("END");
    EXPECT_EQ(screen.vendorNumberText(), "7");
    const Strings shown = messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_NE(shown[0].find("Record is locked by another user."), std::string::npos);
    EXPECT_NE(shown[1].find("Record is locked by another user."), std::string::npos);
    EXPECT_EQ(shown[2], std::string(kVendorLockedText));
    // The vendor shown is still held: another session cannot lock it.
    core::Session& third = *newDataSetSession().session;
    platform::Table& v3 = vendorTable(third, "vendornum");
    ASSERT_TRUE(v3.seek(Value(int64_t{7}), platform::SeekMode::Exact));
    EXPECT_FALSE(v3.lock(platform::LockRetry{.attempts = 1}));
    screen.exit_form("CANCEL");
    finish();
}

TEST_P(VendorScreenTest, OneRecordDisablesTheMovesAndDeletedRecordsCount) {
    struct Case {
        const char* name;
        bool deletedSecond;
        const char* total;
    };
    for (const Case& c :
         std::vector<Case>{{"a single vendor", false, "      1"},
                           {"a single vendor and a deleted one", true, "      2"}}) {
        SCOPED_TRACE(c.name);
        emptyTable("vendor");
        addVendor(5, "Mango Imports");
        if (c.deletedSecond) {
            addVendor(6, "Gone Ltd");
            auto t = data().open(*m_registry.find("vendor"), "vendor_gone");
            ASSERT_TRUE(t->setOrder("vendornum"));
            ASSERT_TRUE(t->seek(Value(int64_t{6}), platform::SeekMode::Exact));
            t->deleteRecord();
        }
        core::Session& s = begin();
        VendorScreen& screen = editing(s, 5);
        const VendorButtons& b = screen.buttons();
        EXPECT_FALSE(b.top || b.back || b.next || b.end);
        EXPECT_TRUE(b.add && b.del && b.skus && b.newPo && b.save && b.exit);
        EXPECT_FALSE(b.poHistory);
        EXPECT_EQ(screen.totalVendorsText(), c.total);
        m_screen.reset();
        finish();
    }
}

// The ZIP code fills city and state only while the city is empty, and an empty ZIP code
// fills nothing.
TEST_P(VendorScreenTest, ZipCodeFillsCityAndStateOnlyWhileTheCityIsEmpty) {
    appendRow(store().installation(), "zipcodes",
              {{"zipcode", Value("89501")}, {"city", Value("Reno")}, {"state", Value("NV")}});
    appendRow(store().installation(), "zipcodes",
              {{"zipcode", Value("00501")}, {"city", Value("Holtsville")}, {"state", Value("NY")}});
    struct Case {
        const char* name;
        std::string zipcode, city;
        std::string expectCity, expectState;
    };
    const std::vector<Case> cases = {
        {"an empty city is filled", " 8950", "", "Reno", "NV"},
        {"a filled city stays", "89501", "Sparks", "Sparks", ""},
        {"an empty ZIP code fills nothing", "", "", "", ""},
        {"an unknown ZIP code fills nothing", "99999", "", "", ""},
    };
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VendorScreen& screen = adding(s);
        ASSERT_TRUE(screen.setText("zipcode", c.zipcode));
        ASSERT_TRUE(screen.setText("city", c.city));
        screen.leaveZipcode();
        EXPECT_EQ(screen.text("city"), c.expectCity);
        EXPECT_EQ(screen.text("state"), c.expectState);
    }
    m_screen.reset();
    finish();
}

// The country code is validated on leaving; an unknown code is cleared with its message.
TEST_P(VendorScreenTest, CountryCodesAreValidatedOnLeaving) {
    appendRow(data(), "country", {{"countrycd", Value("CAN")}, {"countrynm", Value("Canada")}});
    core::Session& s = begin();
    VendorScreen& screen = adding(s);
    screen.enterCountry();
    EXPECT_EQ(screen.status(), std::string(kCountryStatusText));
    ASSERT_TRUE(screen.setText("country", "can"));
    EXPECT_TRUE(screen.leaveCountry());
    EXPECT_EQ(screen.countryName(), "Canada");
    EXPECT_EQ(screen.text("country"), "CAN");
    EXPECT_EQ(screen.status(), "");
    screen.enterCountry();
    ASSERT_TRUE(screen.setText("country", "XX'"));
    EXPECT_FALSE(screen.leaveCountry());
    EXPECT_EQ(screen.text("country"), "");
    EXPECT_EQ(screen.countryName(), "");
    EXPECT_EQ(screen.focus(), "country");
    EXPECT_EQ(messages(), Strings{std::string(kInvalidCountryCodeText)});
    m_screen.reset();
    finish();
}

// "Fax" warns without a WinFax printer, and is saved either way.
TEST_P(VendorScreenTest, FaxWarnsWithoutAWinFaxPrinter) {
    struct Case {
        const char* name;
        std::vector<std::string> printers;
        std::string sendpo;
        bool warned;
    };
    const std::vector<Case> cases = {
        {"no printer", {}, "Fax", true},
        {"WinFax among the printers", {"HP LaserJet", "WinFax"}, "Fax", false},
        {"e-mail needs no fax", {}, "Email", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_printers = c.printers;
        core::Session& s = begin();
        VendorScreen& screen = editing(s, 7);
        screen.setSendPo(c.sendpo);
        EXPECT_TRUE(screen.save_vendor());
        EXPECT_EQ(messages(), c.warned ? Strings{std::string(kWinFaxMissingText)} : Strings{});
        EXPECT_EQ(vendorField(7, "sendpo").text(), c.sendpo);
        m_screen.reset();
        finish();
    }
}

// SKUs List and New PO need a saved vendor: in add mode "Save Changes?" Yes saves first,
// No stops with a message; a failed save stops too.
TEST_P(VendorScreenTest, SkusListAndNewPoNeedASavedVendor) {
    core::Session& s = begin();
    VendorScreen& screen = adding(s);
    ui().expectYesNo(std::string(kSaveChangesQuestion), false);
    screen.skusList();
    EXPECT_EQ(messages(), Strings{std::string(kSaveVendorFirstText)});
    ui().expectYesNo(std::string(kSaveChangesQuestion), true);
    screen.newPo();  // no company: the save is refused
    EXPECT_EQ(messages().back(), std::string(kCompanyRequiredText));
    EXPECT_EQ(m_links.calls, Strings{});
    ASSERT_TRUE(screen.setText("company", "Quill Co"));
    ui().expectYesNo(std::string(kSaveChangesQuestion), true);
    screen.skusList();
    screen.newPo();  // saved now and unchanged: nothing asked
    screen.exportData();
    EXPECT_EQ(m_links.calls, (Strings{"skus 10", "po 10 ADD", "export"}));
    ASSERT_TRUE(s.part<VendorMemory>().purchaseOrder.has_value());
    EXPECT_EQ(platform::integerOf(s.part<VendorMemory>().purchaseOrder->get("vendornum")), 10);
    EXPECT_EQ(screen.mode(), kEditMode);
    screen.exit_form("CANCEL");
    finish();
}

// Answering Yes to "Save Changes?" of Add with an empty company keeps the vendor shown.
TEST_P(VendorScreenTest, AddAfterAFailedSaveKeepsTheVendor) {
    core::Session& s = begin();
    VendorScreen& screen = editing(s, 5);
    ASSERT_TRUE(screen.setText("company", ""));
    ui().expectYesNo(std::string(kSaveChangesQuestion), true);
    screen.add();
    EXPECT_EQ(screen.mode(), kEditMode);
    EXPECT_EQ(screen.vendorNumberText(), "5");
    EXPECT_EQ(messages(), Strings{std::string(kCompanyRequiredText)});
    ui().expectYesNo(std::string(kCancelChangesQuestion), true);
    screen.exit_form("CANCEL");
    EXPECT_TRUE(screen.closed());
    EXPECT_EQ(vendorField(5, "company").text(), "Mango Imports");
    finish();
}

// A purchase-order number handed over opens that purchase order before the screen shows,
// on its row of `purchase_order_history`; PO History then lists the same vendor's orders.
TEST_P(VendorScreenTest, APurchaseOrderNumberOpensThePurchaseOrderAtOnce) {
    addPo(41, 5);
    addPo(44, 5);
    addPo(50, 7);
    core::Session& s = begin();
    s.part<VendorMemory>().po_number = 44;
    VendorScreen& screen = editing(s, 5);
    EXPECT_EQ(m_links.calls, Strings{"po 5 EDIT"});
    EXPECT_EQ(m_links.historyPo, 44);
    EXPECT_EQ(s.area("purchase_order_history"), nullptr);
    EXPECT_TRUE(screen.buttons().poHistory);
    screen.poHistory();
    EXPECT_EQ(m_links.calls, (Strings{"po 5 EDIT", "history 5"}));
    EXPECT_EQ(s.memvar("lc_list_box_header")->text(), std::string(kPoHistoryHeader));
    screen.exit_form("CANCEL");

    s.part<VendorMemory>().po_number = 50;  // another vendor's order opens nothing
    VendorScreen& other = editing(s, 5);
    EXPECT_EQ(m_links.calls.size(), 2u);
    other.exit_form("CANCEL");
    finish();
}

// "Export Data" follows the drop-ship choice; "Send POs to R.V.K?" is for client 34 only.
TEST_P(VendorScreenTest, ExportDataFollowsTheDropShipChoiceAndRvkIsForClient34) {
    struct Case {
        const char* option;
        bool exportData;
    };
    core::Session& s = begin();
    VendorScreen& screen = editing(s, 7);
    EXPECT_TRUE(screen.buttons().exportData);
    EXPECT_FALSE(screen.rvkShown());
    for (const Case& c : std::vector<Case>{{"Email", false}, {"Export", true}, {"Fax", false}}) {
        SCOPED_TRACE(c.option);
        screen.setSendDropShip(c.option);
        EXPECT_EQ(screen.buttons().exportData, c.exportData);
        screen.set_navigation_buttons();
        EXPECT_EQ(screen.buttons().exportData, c.exportData);
    }
    EXPECT_TRUE(screen.save_vendor());
    EXPECT_EQ(vendorField(7, "senddropsh").text(), "Fax");
    s.startup.versioncode = kRvkClientCode;
    EXPECT_TRUE(screen.rvkShown());
    screen.exit_form("CANCEL");
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(VendorScreenTest);

}  // namespace
}  // namespace quorvane::purchasing
