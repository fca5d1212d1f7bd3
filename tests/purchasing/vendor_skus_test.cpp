#include "purchasing/vendor_skus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "purchasing/vendor_pickers.h"
#include "purchasing/vendors.h"
#include "support/data_set_screen_fixture.h"
#include "support/write_hook.h"

namespace quorvane::purchasing {
namespace {

using platform::Decimal;
using platform::Value;
using Strings = std::vector<std::string>;
/// "SKU=vendor number" of every stock record, in natural order.
using Owners = Strings;

class VendorSkusTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        emptyTable("vendor");
        appendRow(data(), "vendor", {{"vendornum", Value(7)}, {"company", Value("Seven")}});
        appendRow(data(), "vendor", {{"vendornum", Value(5)}, {"company", Value("Five")}});
        seedSkus();
    }

    void readySession(core::Session& session) override {
        registerVendorPickerModules(session.modules);
    }

    void addSku(const std::string& sku, int64_t vendornum, const std::string& desc) {
        appendRow(
            data(), "skumast",
            {{"sku", Value(sku)}, {"vendornum", Value(vendornum)}, {"defaultdsc", Value(desc)}});
    }

    Owners owners() {
        Owners out;
        auto t = data().open(*m_registry.find("skumast"), "skumast_owners");
        for (t->goTop(); !t->eof(); t->skip()) {
            out.push_back(platform::rtrim(t->get("sku").text()) + "=" +
                          std::to_string(t->get("vendornum").integer()));
        }
        return out;
    }

    /// The records as they started, those of the SKUs named with the vendor given.
    Owners startWith(const std::map<std::string, int64_t>& changed) const {
        Owners out;
        for (const std::string& owner : kStart) {
            const std::string sku = owner.substr(0, owner.find('='));
            auto found = changed.find(sku);
            out.push_back(found == changed.end() ? owner
                                                 : sku + "=" + std::to_string(found->second));
        }
        return out;
    }

    void seedSkus() {
        emptyTable("skumast");
        addSku("B-200", 7, "Blue bowl");
        addSku("A-100", 7, "Amber vase");
        addSku("C-300", 0, "Clay pot");
        addSku("D-400", 5, "Dune lamp");
        addSku("E-500", 0, "Elm board");
        // A SKU one record gives vendor 5 is not offered, though another record has none.
        addSku("F-600", 5, "Fig jar");
        addSku("F-600", 0, "Fig jar (second record)");
        // A record without a SKU is never offered.
        addSku("", 0, "No sku");
    }

    /// Sets the vendor of every record of a SKU as another workstation would.
    void assignElsewhere(const std::string& sku, int64_t vendornum) {
        auto t = data().open(*m_registry.find("skumast"), "skumast_elsewhere");
        for (t->goTop(); !t->eof(); t->skip()) {
            if (platform::rtrim(t->get("sku").text()) == sku) {
                t->replace("vendornum", Value(vendornum));
            }
        }
    }

    /// Runs vendor 7's picker: `act` on it, then Exit answered `save`.
    void runPicker(core::Session& s, int64_t vendornum, std::function<void(VendorSkuPicker&)> act,
                   bool save) {
        ui().expectYesNo("Save changes to vendor sku list?", save);
        screens().expectForm<VendorSkuPicker>([act](VendorSkuPicker& p) {
            act(p);
            p.exit_form();
            EXPECT_TRUE(p.closed());
        });
        vendor_sku_picker(s, vendornum);
    }

    const Owners kStart = {"B-200=7", "A-100=7", "C-300=0", "D-400=5",
                           "E-500=0", "F-600=5", "F-600=0", "=0"};
};

// --- the display line ---------------------------------------------------------------------

struct DesclineCase {
    std::string name;
    std::string sku, possku, defaultdsc;
    Decimal uncost;
    int64_t onhand, reordlevel, reorderqty;
    std::string descline;
};

TEST_P(VendorSkusTest, TheListLineHasTheWidthsOfItsColumns) {
    const std::vector<DesclineCase> cases = {
        {"every column filled", "WIDGET-1", "0123456789", "A widget of some kind",
         Decimal::parseOrThrow("12.05"), 40, 10, 25,
         "WIDGET-1            0123456789          A widget of some kind         12.05        40  "
         "      10       25"},
        {"a long description is cut to 24 and full-width SKUs keep their columns",
         "ABCDEFGHIJKLMNOPQR", "RQPONMLKJIHGFEDCBA", "Description longer than twenty-four",
         Decimal::parseOrThrow("9999.99"), 12345678, 99999999, 87654321,
         "ABCDEFGHIJKLMNOPQR  RQPONMLKJIHGFEDCBA  Description longer than     9999.99  12345678  "
         "99999999 87654321"},
        {"negative stock and a number too wide for its positions", "N", "", "", Decimal(0), -3,
         123456789, 0,
         "N                                                                      0.00        -3  "
         "********        0"},
    };
    emptyTable("skumast");
    for (const DesclineCase& c : cases) {
        appendRow(data(), "skumast",
                  {{"sku", Value(c.sku)},
                   {"possku", Value(c.possku)},
                   {"defaultdsc", Value(c.defaultdsc)},
                   {"uncost", Value(c.uncost)},
                   {"onhand", Value(c.onhand)},
                   {"reordlevel", Value(c.reordlevel)},
                   {"reorderqty", Value(c.reorderqty)},
                   {"vendornum", Value(9)}});
    }
    core::Session& s = begin();
    // The lines as the cursor `vendor_skus` holds them, so its width keeps every column.
    std::unique_ptr<platform::WorkTable> cursor = buildVendorSkus(s, 9);
    std::map<std::string, std::string> stored;
    for (cursor->goTop(); !cursor->eof(); cursor->skip()) {
        EXPECT_EQ(cursor->get("vendornum"), Value(int64_t{9}));
        stored[platform::rtrim(cursor->get("sku").text())] =
            platform::rtrim(cursor->get("descline").text());
    }
    for (const DesclineCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(stored[c.sku], c.descline);
    }
    finish();
}

// The list holds the vendor's records in SKU order under its title and heading; "Edit
// List" runs the picker and the list is built again from what it saved.
TEST_P(VendorSkusTest, TheListShowsTheVendorsSkusAndIsRebuiltAfterThePicker) {
    core::Session& s = begin();
    ui().expectYesNo("Save changes to vendor sku list?", true);
    screens().expectForm<VendorSkuList>([this](VendorSkuList& l) {
        ASSERT_EQ(l.lines().size(), 2U);
        EXPECT_EQ(l.lines()[0].substr(0, 5), "A-100");
        EXPECT_EQ(l.lines()[1].substr(0, 5), "B-200");
        EXPECT_EQ(l.current(), 0);
        screens().expectForm<VendorSkuPicker>([](VendorSkuPicker& p) {
            p.setAvailableCurrent(0);  // C-300
            p.select_sku();
            p.exit_form();
        });
        l.editList();
        ASSERT_EQ(l.lines().size(), 3U);
        EXPECT_EQ(l.lines()[2].substr(0, 5), "C-300");
        l.exit_form();
    });
    // As the vendor screen's "SKUs List" opens it: by its module name with the number.
    ASSERT_TRUE(s.modules.run(s, "vendor_skus", {Value(int64_t{7})}));
    EXPECT_EQ(std::string(kVendorSkusTitle), "SKUs list for Vendor: ");
    EXPECT_EQ(owners(), startWith({{"C-300", 7}}));
    finish();
}

// --- the picker ---------------------------------------------------------------------------

// The selected list holds the vendor's records; on offer are the SKUs no record gives a
// vendor, never an empty SKU; the texts are the picker's own.
TEST_P(VendorSkusTest, ThePickerOffersOnlySkusOfNoVendor) {
    core::Session& s = begin();
    screens().expectForm<VendorSkuPicker>([](VendorSkuPicker& p) {
        EXPECT_EQ(p.title(), "Select SKUs for Vendor: 7");
        EXPECT_EQ(p.texts().heading, "Vendor / SKU selection");
        EXPECT_EQ(p.texts().availableCaption, "List of SKUs availiable:");
        EXPECT_EQ(p.texts().chosenCaption, "List of SKUs selected for this vendor:");
        EXPECT_EQ(p.texts().availableListTip, "Double-click to add sku to selected list");
        EXPECT_EQ(p.texts().chosenListTip, "Double-click to remove sku from selected list");
        EXPECT_EQ(p.texts().exitTip, "Exit sku selection screen");
        EXPECT_TRUE(p.texts().closeBox);
        EXPECT_EQ(p.chosenLines(),
                  (Strings{"A-100               Amber vase", "B-200               Blue bowl"}));
        EXPECT_EQ(p.availableLines(),
                  (Strings{"C-300               Clay pot", "E-500               Elm board"}));
        p.closeBox();
    });
    vendor_sku_picker(s, 7);
    // Vendor 5's SKUs are offered to nobody else until vendor 5 gives them back.
    ui().expectYesNo("Save changes", true);
    screens().expectForm<VendorSkuPicker>([](VendorSkuPicker& p) {
        EXPECT_EQ(p.chosenLines(),
                  (Strings{"D-400               Dune lamp", "F-600               Fig jar"}));
        p.setChosenCurrent(0);
        p.remove_sku();
        p.exit_form();
    });
    vendor_sku_picker(s, 5);
    screens().expectForm<VendorSkuPicker>([](VendorSkuPicker& p) {
        EXPECT_EQ(p.availableLines(),
                  (Strings{"C-300               Clay pot", "D-400               Dune lamp",
                           "E-500               Elm board"}));
    });
    vendor_sku_picker(s, 7);
    finish();
}

/// One run of vendor 7's picker and the vendors of the stock records afterwards.
struct PickerCase {
    std::string name;
    std::function<void(VendorSkuPicker&)> act;
    bool save;
    std::map<std::string, int64_t> changed;  // the SKUs whose records differ from the start
};

TEST_P(VendorSkusTest, ExitSavesOnlyOnYes) {
    const std::vector<PickerCase> cases = {
        {"No changes no record",
         [](VendorSkuPicker& p) {
             p.select_sku();
             p.remove_all_skus();
         },
         false,
         {}},
        {"Yes with nothing moved changes no record", [](VendorSkuPicker&) {}, true, {}},
        {"a SKU used and one moved back",
         [](VendorSkuPicker& p) {
             p.setAvailableCurrent(1);  // E-500
             p.select_sku();
             p.setChosenCurrent(0);
             p.remove_sku();
         },
         true,
         {{"E-500", 7}, {"A-100", 0}}},
        {"every SKU moved back is released",
         [](VendorSkuPicker& p) {
             p.remove_all_skus();
             EXPECT_EQ(p.availableLines().size(), 4U);
         },
         true,
         {{"A-100", 0}, {"B-200", 0}}},
        {"a SKU moved back can be used again",
         [](VendorSkuPicker& p) {
             p.setChosenCurrent(1);  // B-200
             p.remove_sku();
             EXPECT_EQ(p.availableLines(),
                       (Strings{"B-200               Blue bowl", "C-300               Clay pot",
                                "E-500               Elm board"}));
             p.setAvailableCurrent(0);
             p.select_sku();
             EXPECT_EQ(p.chosenLines(), (Strings{"A-100               Amber vase",
                                                 "B-200               Blue bowl"}));
         },
         true,
         {}},
    };
    for (const PickerCase& c : cases) {
        SCOPED_TRACE(c.name);
        seedSkus();
        core::Session& s = begin();
        runPicker(s, 7, c.act, c.save);
        EXPECT_EQ(owners(), startWith(c.changed));
        EXPECT_EQ(messages(), Strings{});
        const platform::ShownEntry saving{platform::ShownKind::Wait,
                                          std::string(kSavingVendorSkusWait)};
        EXPECT_EQ(std::count(ui().shown().begin(), ui().shown().end(), saving), c.save ? 1 : 0);
        finish();
    }
}

// A vendor without SKUs starts with an empty selected list; only "Use - >" is enabled.
TEST_P(VendorSkusTest, AVendorWithoutSkusHasOnlyUseEnabled) {
    core::Session& s = begin();
    screens().expectForm<VendorSkuPicker>([](VendorSkuPicker& p) {
        EXPECT_EQ(p.chosenLines(), Strings{});
        EXPECT_EQ(p.chosenCurrent(), -1);
        EXPECT_TRUE(p.useEnabled());
        EXPECT_FALSE(p.dontUseEnabled());
        EXPECT_FALSE(p.removeAllEnabled());
        p.closeBox();
    });
    vendor_sku_picker(s, 12);
    EXPECT_EQ(owners(), kStart);
    finish();
}

// Two pickers offered the same SKU: the later save does not take it from the vendor that
// saved first, nor a SKU of its own that another vendor took meanwhile.
TEST_P(VendorSkusTest, TheSaveNeverTakesAnotherVendorsSku) {
    core::Session& s = begin();
    ui().expectYesNo("Save changes", true);
    screens().expectForm<VendorSkuPicker>([this](VendorSkuPicker& p) {
        p.setAvailableCurrent(0);  // C-300
        p.select_sku();
        p.select_sku();  // E-500
        p.setChosenCurrent(0);
        p.remove_sku();
        assignElsewhere("C-300", 5);
        assignElsewhere("A-100", 9);
        p.exit_form();
    });
    vendor_sku_picker(s, 7);
    EXPECT_EQ(owners(), startWith({{"C-300", 5}, {"A-100", 9}, {"E-500", 7}}));
    finish();
}

// A record the save must change held by another workstation: nothing is written, the
// picker says so and stays open with its lists; its close box then leaves.
TEST_P(VendorSkusTest, ARecordHeldElsewhereStopsTheWholeSave) {
    core::Session& other = *newDataSetSession().session;
    std::unique_ptr<platform::Table> held =
        core::openDataSetApart(other, "skumast", "_held", "sku");
    ASSERT_TRUE(held);
    ASSERT_TRUE(held->seek(Value("E-500"), platform::SeekMode::Exact));
    ASSERT_TRUE(held->lock(platform::LockRetry{.attempts = 1}));

    core::Session& s = begin();
    ui().expectYesNo("Save changes", true);
    screens().expectForm<VendorSkuPicker>([](VendorSkuPicker& p) {
        p.setAvailableCurrent(0);
        p.select_sku();  // C-300
        p.select_sku();  // E-500, held
        p.setChosenCurrent(0);
        p.remove_sku();
        p.exit_form();
        EXPECT_FALSE(p.closed());
        EXPECT_EQ(p.chosenLines().size(), 3U);
        p.closeBox();
    });
    vendor_sku_picker(s, 7);
    EXPECT_EQ(owners(), kStart);
    EXPECT_EQ(messages(), Strings{std::string(kVendorSkusBusyText)});
    EXPECT_EQ(s.locks().recordLockCount(), 0);
    held->unlock();
    finish();
}

// The save writes through conditional updates of its own: a direct call with the records'
// numbers as they stand.
TEST_P(VendorSkusTest, SaveVendorSkuListTouchesOnlyRecordsOfNoVendorOrOfThisVendor) {
    core::Session& s = begin();
    // A vendor not saved yet has no number to give.
    EXPECT_FALSE(saveVendorSkuList(s, -1, {"C-300"}));
    EXPECT_FALSE(saveVendorSkuList(s, 0, {"C-300"}));
    EXPECT_EQ(owners(), kStart);
    // An empty SKU in the list gives the record without a SKU no vendor.
    ASSERT_TRUE(saveVendorSkuList(s, 7, {"", "B-200", "D-400", "C-300", "NOT-THERE"}));
    EXPECT_EQ(owners(), startWith({{"A-100", 0}, {"C-300", 7}}));
    ASSERT_TRUE(saveVendorSkuList(s, 5, {}));
    // Both records of F-600 carry no vendor now.
    EXPECT_EQ(owners(), (Owners{"B-200=7", "A-100=0", "C-300=7", "D-400=0", "E-500=0", "F-600=0",
                                "F-600=0", "=0"}));
    finish();
}

// A record whose vendor changes between the save's reading and its writing (a writer that
// takes no record lock) keeps the vendor it was given: the updates are conditional on the
// vendor number as it stands when they run.
TEST_P(VendorSkusTest, ARecordTakenDuringTheSaveStaysWithItsVendor) {
    core::Session& s = begin();
    platform::Table& skumast = core::storedTable(s, "skumast");
    platform::Connection& connection = skumast.database().connection();
    bool taken = false;
    {
        const testing::BeforeEachWrite hook(s, "maindata", [&] {
            if (taken) {
                return;
            }
            taken = true;
            auto take = connection.prepare(
                "UPDATE " + skumast.database().qualified(skumast.physicalName() + "__all") +
                " SET " + core::fieldOf(skumast, "vendornum").column() + " = ? WHERE " +
                core::fieldOf(skumast, "sku").column() + " = ?");
            take->bindAll({Value(int64_t{5}), Value("C-300")});
            (void)take->step();
        });
        ASSERT_TRUE(saveVendorSkuList(s, 7, {"A-100", "B-200", "C-300", "E-500"}));
    }
    EXPECT_TRUE(taken);
    EXPECT_EQ(owners(), startWith({{"C-300", 5}, {"E-500", 7}}));
    finish();
}

// --- the export data dialog ---------------------------------------------------------------

TEST_P(VendorSkusTest, TheExportDataDialogEditsOnlyTheMemoryCopy) {
    core::Session& s = begin();
    platform::Record vendor(*m_registry.find("vendor"));
    vendor.set("vendornum", Value(7));
    vendor.set("exp_format", Value("OLD"));
    screens().expectForm<VendorExportData>([](VendorExportData& d) {
        EXPECT_EQ(d.exp_format(), "OLD");
        EXPECT_TRUE(d.setExpFormat("FORMAT-ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
        EXPECT_EQ(d.exp_format(), "FORMAT-ABCDEFGHIJKLM");
        EXPECT_TRUE(d.setExportPrg("dropship_exp.prg"));
        EXPECT_EQ(d.export_prg(), "DROPSHIP_EXP.PRG");
        EXPECT_FALSE(d.setExportPrg("bad\tname"));
        EXPECT_EQ(d.export_prg(), "DROPSHIP_EXP.PRG");
        d.exit();
    });
    // The vendor screen opens it by its module name over the copy it lends.
    s.part<VendorMemory>().vendor = &vendor;
    ASSERT_TRUE(s.modules.run(s, "vendor_export_data"));
    s.part<VendorMemory>().vendor = nullptr;
    EXPECT_EQ(vendor.get("exp_format"), Value("FORMAT-ABCDEFGHIJKLM"));
    EXPECT_EQ(vendor.get("export_prg"), Value("DROPSHIP_EXP.PRG"));
    auto stored = data().open(*m_registry.find("vendor"), "vendor_export_check");
    for (stored->goTop(); !stored->eof(); stored->skip()) {
        EXPECT_EQ(stored->get("exp_format"), Value(""));
        EXPECT_EQ(stored->get("export_prg"), Value(""));
    }
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(VendorSkusTest);

}  // namespace
}  // namespace quorvane::purchasing
