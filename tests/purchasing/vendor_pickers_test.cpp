/*
 * Checks the logic behind the vendor chooser and the vendor look-up without widgets, by scripting
 * the form objects directly. A test queues a step for the form it expects, calls the function that
 * opens it, and then compares the result, the session's work table or its variables. The chooser
 * leaves its selection as rows of `useditem`, which are read back by SQL as well as through the
 * picker's own function. The look-up returns an optional number and also leaves its answer in
 * `itemvalue`. The table of move cases runs through one shared loop, each case in a newly opened
 * chooser.
 */
#include "purchasing/vendor_pickers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::purchasing {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;

/// The three move buttons: enabled or not.
struct Buttons {
    bool use, dontUse, removeAll;
    // Comparing the whole struct lets a case state its three flags as one value, such as {true,
    // false, false} when nothing has been chosen.
    friend bool operator==(const Buttons&, const Buttons&) = default;
    // gtest uses this operator to print a mismatch with the flag names instead of raw bytes.
    friend std::ostream& operator<<(std::ostream& out, const Buttons& b) {
        return out << "use " << b.use << " dontUse " << b.dontUse << " removeAll " << b.removeAll;
    }
};

Buttons buttonsOf(const VendorPicker& p) {
    return {p.useEnabled(), p.dontUseEnabled(), p.removeAllEnabled()};
}

// The vendors are stored in the order 3, 1, 2, 4, which is neither number nor company order, so
// lists in the right order must have been sorted. Vendor 2 is inactive and vendor 4 is deleted,
// which leaves three to choose from.
class VendorPickersTest : public testing::DataSetScreenTest {
protected:
    void SetUp() override {
        DataSetScreenTest::SetUp();
        emptyTable("vendor");
        addVendor(3, "Cobalt Supply", "Denver", "80202-1111", "(303) 555-0100");
        addVendor(1, "Acme Tools", "Albany", "12207", "(518) 555-0199 x12");
        addVendor(2, "Birch & Sons", "Boston", "02108", "", false);
        addVendor(4, "Dune Imports", "Dallas", "75201", "");
        // A deleted vendor is offered by neither picker.
        auto vendor = data().open(*m_registry.find("vendor"), "vendor_deleting");
        // The row is found by scanning, and the loop stops at the single vendor 4. Deleting marks
        // that record after it was stored normally, so the tests meet a deleted row and not just a
        // missing one.
        for (vendor->goTop(); !vendor->eof(); vendor->skip()) {
            if (vendor->get("vendornum") == Value(int64_t{4})) {
                vendor->deleteRecord();
                break;
            }
        }
    }

    void readySession(core::Session& session) override {
        registerVendorPickerModules(session.modules);
    }

    void addVendor(int64_t number, const std::string& company, const std::string& city,
                   const std::string& zip, const std::string& phone, bool active = true) {
        appendRow(data(), "vendor",
                  {{"vendornum", Value(number)},
                   {"company", Value(company)},
                   {"city", Value(city)},
                   {"zipcode", Value(zip)},
                   {"phone", Value(phone)},
                   {"activevend", Value(active)}});
    }

    /// The vendor numbers of `useditem` as a report's query reads them: every row of the
    /// work table, by SQL on the session's connection.
    static std::vector<int64_t> usedByQuery(core::Session& s) {
        // The answer -1 is no vendor's number here, so a work table that is not open fails
        // differently from one that is open but empty.
        platform::Table* used = s.area("useditem");
        if (used == nullptr) {
            return {-1};
        }
        // The query names its columns and source through the core helpers and sorts by number, so
        // expected results are written in number order whatever the order of the moves.
        auto statement = used->database().connection().prepare(
            "SELECT " + core::columnOf(*used, "u", "vendornum") + " FROM " +
            core::sqlSource(*used) + " u ORDER BY " + core::columnOf(*used, "u", "vendornum"));
        std::vector<int64_t> out;
        while (statement->step()) {
            out.push_back(statement->columnInt(0));
        }
        return out;
    }

    /// Runs the chooser: `act` on it, then Exit.
    void runChooser(core::Session& s, std::function<void(SelectVendors&)> act) {
        // The step must be queued before select_vendors opens the form. It holds its own copy of
        // `act` and adds the Exit itself, so `act` should leave the chooser open.
        screens().expectForm<SelectVendors>([act](SelectVendors& p) {
            act(p);
            p.exit_form();
        });
        select_vendors(s);
    }
};

// Both openings start with nothing selected and every vendor not deleted in company order,
// active or not; the texts are the chooser's own.
TEST_P(VendorPickersTest, TheChooserStartsEmptyEveryTime) {
    core::Session& s = begin();
    runChooser(s, [](SelectVendors& p) {
        EXPECT_EQ(p.title(), "Select Vendors to Use on Report");
        EXPECT_EQ(p.texts().removeAllTip, "Remove alll from selected list");
        EXPECT_EQ(p.texts().useTip, "Add to selected list");
        EXPECT_EQ(p.texts().exitTip, "Exit selection screen");
        EXPECT_EQ(p.texts().availableCaption, "List of Vendors Available:");
        EXPECT_EQ(p.texts().chosenCaption, "List of Vendors Selected:");
        EXPECT_FALSE(p.texts().closeBox);
        EXPECT_EQ(p.availableLines(), (Strings{"Acme Tools", "Birch & Sons", "Cobalt Supply"}));
        EXPECT_EQ(p.chosenLines(), Strings{});
        // An empty list has the highlight -1, while the filled available list starts on its first
        // row, 0.
        EXPECT_EQ(p.chosenCurrent(), -1);
        EXPECT_EQ(p.availableCurrent(), 0);
        EXPECT_EQ(p.mover(), PickerMove::Use);
        // Row 2 in company order is Cobalt Supply, vendor number 3, which is the number both
        // checks after the run expect.
        p.setAvailableCurrent(2);
        p.use();
    });
    EXPECT_EQ(usedByQuery(s), std::vector<int64_t>{3});
    EXPECT_EQ(selectedVendorNumbers(s), std::vector<int64_t>{3});
    // The previous run left vendor 3 in `useditem`. This opening must not show it, and leaving
    // without a move must empty the table.
    runChooser(s, [](SelectVendors& p) {
        EXPECT_EQ(p.chosenLines(), Strings{});
        EXPECT_EQ(p.allcnt(), 3);
        EXPECT_EQ(p.usrcnt(), 0);
    });
    EXPECT_EQ(usedByQuery(s), std::vector<int64_t>{});
    // Opened by its module name as the reports call it (any case).
    runChooser(s, [](SelectVendors& p) { p.use(); });
    // The step is queued by hand because runChooser would call select_vendors itself, and this
    // opening goes through the module name. The run before it chose Acme Tools, so an empty chosen
    // list here shows that this way in clears the old selection too.
    screens().expectForm<SelectVendors>([](SelectVendors& p) {
        EXPECT_EQ(p.chosenLines(), Strings{});
        p.use();
        p.exit_form();
    });
    ASSERT_TRUE(s.modules.run(s, "Select_Vendors"));
    EXPECT_EQ(usedByQuery(s), std::vector<int64_t>{1});
    finish();
}

/// One sequence of moves in the chooser and what the lists and buttons show after it.
struct MoveCase {
    std::string name;
    // The moves take the VendorPicker base, so a case uses nothing that is particular to the
    // chooser.
    std::function<void(VendorPicker&)> moves;
    Strings available;
    Strings chosen;
    Buttons buttons;
    // Both highlights are row indexes from 0, or -1 when their list is empty.
    int availableCurrent;
    int chosenCurrent;
    // The last move asked for, even if it moved nothing: don't use over an empty selection still
    // reports DontUse.
    PickerMove mover;
    std::vector<int64_t> result;  // useditem after Exit
};

const std::vector<MoveCase> kMoveCases = {
    {"nothing moved: only Use",
     [](VendorPicker&) {},
     {"Acme Tools", "Birch & Sons", "Cobalt Supply"},
     {},
     {true, false, false},
     0,
     -1,
     PickerMove::Use,
     {}},
    {"use keeps the available highlight where it was",
     [](VendorPicker& p) {
         // Taking Birch & Sons from row 1 leaves two rows, and the highlight stays at 1, now on
         // Cobalt Supply.
         p.setAvailableCurrent(1);
         p.use();
     },
     {"Acme Tools", "Cobalt Supply"},
     {"Birch & Sons"},
     {true, true, true},
     1,
     0,
     PickerMove::Use,
     {2}},
    {"use of the last entry highlights the new last one",
     [](VendorPicker& p) {
         // Row 2 no longer exists once two vendors are left, so the highlight drops to 1.
         p.setAvailableCurrent(2);
         p.use();
     },
     {"Acme Tools", "Birch & Sons"},
     {"Cobalt Supply"},
     {true, true, true},
     1,
     0,
     PickerMove::Use,
     {3}},
    {"three chosen and one moved back leave two",
     [](VendorPicker& p) {
         // The highlight stays at row 0 as the list shrinks, so three calls in a row take Acme,
         // Birch and Cobalt.
         p.use();
         p.use();
         p.use();
         // Row 0 is Acme Tools. Moving it back leaves two chosen vendors, and the chosen highlight
         // goes to the last of them, row 1.
         p.setChosenCurrent(0);
         p.dontUse();
     },
     {"Acme Tools"},
     {"Birch & Sons", "Cobalt Supply"},
     {true, true, true},
     0,
     1,
     PickerMove::DontUse,
     {2, 3}},
    {"every vendor chosen: Use disabled",
     [](VendorPicker& p) {
         // Nothing is left to highlight after the third move, so the available side goes to -1,
         // while the chosen highlight stays on row 0 and does not follow the newest entry.
         p.use();
         p.use();
         p.use();
     },
     {},
     {"Acme Tools", "Birch & Sons", "Cobalt Supply"},
     {false, true, true},
     -1,
     0,
     PickerMove::Use,
     {1, 2, 3}},
    {"remove all after choosing every vendor enables Use again",
     [](VendorPicker& p) {
         p.use();
         p.use();
         p.use();
         // All three vendors return to the available list, whose highlight goes from -1 back to
         // row 0.
         p.removeAll();
     },
     {"Acme Tools", "Birch & Sons", "Cobalt Supply"},
     {},
     {true, false, false},
     0,
     -1,
     PickerMove::RemoveAll,
     {}},
    {"after remove all, using one by one until none is left disables Use",
     [](VendorPicker& p) {
         p.use();
         p.removeAll();
         p.use();
         p.use();
         // Two of the three vendors are used at this point, so Use must still be enabled; the next
         // call takes the last one and disables it.
         EXPECT_TRUE(p.useEnabled());
         p.use();
     },
     {},
     {"Acme Tools", "Birch & Sons", "Cobalt Supply"},
     {false, true, true},
     -1,
     0,
     PickerMove::Use,
     {1, 2, 3}},
    {"don't use highlights the last selected entry; a moved back one keeps company order",
     [](VendorPicker& p) {
         p.use();
         p.use();
         p.use();
         // Row 1 is Birch & Sons, the middle one, so the case shows the highlight going to the
         // last entry, Cobalt Supply, and not to the top.
         p.setChosenCurrent(1);
         p.dontUse();
     },
     {"Birch & Sons"},
     {"Acme Tools", "Cobalt Supply"},
     {true, true, true},
     0,
     1,
     PickerMove::DontUse,
     {1, 3}},
    {"don't use over an empty selection moves nothing",
     [](VendorPicker& p) { p.dontUse(); },
     {"Acme Tools", "Birch & Sons", "Cobalt Supply"},
     {},
     {true, false, false},
     0,
     -1,
     PickerMove::DontUse,
     {}},
};

// The moves of the two-list picker, one opening of the chooser per case.
TEST_P(VendorPickersTest, MovesSetTheListsTheButtonsAndTheResult) {
    core::Session& s = begin();
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(c.name);
        runChooser(s, [&c](SelectVendors& p) {
            // The moves come first and the checks follow while the chooser is still open, since
            // runChooser exits it as soon as this step returns.
            c.moves(p);
            EXPECT_EQ(p.availableLines(), c.available);
            EXPECT_EQ(p.chosenLines(), c.chosen);
            EXPECT_EQ(buttonsOf(p), c.buttons);
            EXPECT_EQ(p.availableCurrent(), c.availableCurrent);
            EXPECT_EQ(p.chosenCurrent(), c.chosenCurrent);
            EXPECT_EQ(p.allcnt(), static_cast<int>(c.available.size()));
            EXPECT_EQ(p.usrcnt(), static_cast<int>(c.chosen.size()));
            EXPECT_EQ(p.mover(), c.mover);
        });
        // This is read after Exit, so it covers what a report would find and not just what the
        // lists showed.
        EXPECT_EQ(usedByQuery(s), c.result);
    }
    finish();
}

// --- the vendor look-up -------------------------------------------------------------------

/// One vendor row and its look-up line.
struct LineCase {
    std::string name;
    int64_t vendornum;
    std::string company, city, zipcode, phone;
    std::string vinfo;
};

// The line is built from a number right-aligned in 8 places, the company in 25, the city in 20 and
// the ZIP code in 5, then the phone, with one blank between them and none left at the end. "The
// Very Long Company Name Incorporated" is therefore cut after "Nam", and 14604-2233 shows as
// 14604. The nine digits of 123456789 don't fit in 8 places and become eight asterisks.
TEST(VendorLookupLineTest, NumberCompanyCityZipAndPhoneInTheirPositions) {
    const std::vector<LineCase> cases = {
        {"short fields are padded", 7, "Acme", "Albany", "12207", "(518) 555-0199",
         "       7 Acme                      Albany               12207 (518) 555-0199"},
        {"long company and ZIP are cut", 1234, "The Very Long Company Name Incorporated",
         "Rochester", "14604-2233", "",
         "    1234 The Very Long Company Nam Rochester            14604"},
        {"a number wider than eight shows asterisks", 123456789, "Wide", "", "", "",
         "******** Wide"},
        {"an empty row is the number alone", 0, "", "", "", "", "       0"},
    };
    for (const LineCase& c : cases) {
        // The row is built on a schema made here, so this test needs no database and is a plain
        // TEST. The company and ZIP fields are wider than their places in the line, which lets the
        // long values reach the cut.
        platform::TableDef def{.name = "vendor", .database = platform::DatabaseKind::DataSet};
        def.fields = {{"vendornum", 'N', 10, 0},
                      {"company", 'C', 40, 0},
                      {"city", 'C', 20, 0},
                      {"zipcode", 'C', 10, 0},
                      {"phone", 'C', 20, 0}};
        platform::TableSchema schema(def);
        platform::Record row(schema);
        row.set("vendornum", Value(c.vendornum));
        row.set("company", Value(c.company));
        row.set("city", Value(c.city));
        row.set("zipcode", Value(c.zipcode));
        row.set("phone", Value(c.phone));
        EXPECT_EQ(vendorLookupLine(row), c.vinfo) << c.name;
    }
}

// Every vendor but the deleted one, in number order; the highlight chooses, Select returns it
// and leaves it in `itemvalue`; the caller's vendor table keeps its order and position.
TEST_P(VendorPickersTest, TheLookUpReturnsTheHighlightedVendor) {
    core::Session& s = begin();
    platform::Table* vendor = core::dataSetTable(s, "vendor", "company");
    ASSERT_NE(vendor, nullptr);
    // The caller's table is put on Birch & Sons in company order, away from the vendor chosen
    // below, so a look-up that moved or reordered it would be noticed.
    ASSERT_TRUE(vendor->seek(Value("Birch"), platform::SeekMode::Prefix));
    const int64_t at = vendor->recno();
    screens().expectForm<VendorLookup>([](VendorLookup& l) {
        EXPECT_EQ(l.lines(),
                  (Strings{"       1 Acme Tools                Albany               12207 (518) "
                           "555-0199 x12",
                           "       2 Birch & Sons              Boston               02108",
                           "       3 Cobalt Supply             Denver               80202 (303) "
                           "555-0100"}));
        EXPECT_EQ(l.current(), 0);
        l.highlight(2);
        EXPECT_EQ(l.current(), 2);
        // Three rows have the indexes 0 to 2, so 3 is out of range and the highlight stays where
        // it was.
        l.highlight(3);
        EXPECT_EQ(l.current(), 2);
        // Highlighting alone gives no result; the number is set by the select call that follows.
        EXPECT_EQ(l.result(), std::nullopt);
        l.select();
    });
    EXPECT_EQ(vendor_lookup(s), std::optional<int64_t>(3));
    EXPECT_EQ(*s.memvar("itemvalue"), Value(int64_t{3}));
    EXPECT_EQ(vendor->order(), "company");
    EXPECT_EQ(vendor->recno(), at);
    finish();
}

// Cancel and the close box both give the blank answer, which leaves a caller's filter as
// it was; an empty vendor table gives it too.
TEST_P(VendorPickersTest, CancelAndTheCloseBoxGiveNoVendor) {
    core::Session& s = begin();
    int64_t filter = 2;
    // Acts as a caller would: it replaces its filter when a number comes back and leaves it alone
    // when none does.
    const auto apply = [&filter](std::optional<int64_t> chosen) {
        if (chosen) {
            filter = *chosen;
        }
    };
    screens().expectForm<VendorLookup>([](VendorLookup& l) {
        l.highlight(1);
        l.cancel();
    });
    apply(vendor_lookup(s));
    EXPECT_EQ(filter, 2);
    EXPECT_EQ(*s.memvar("itemvalue"), Value(std::string()));
    // A step that leaves the look-up open is its close box.
    screens().expectForm<VendorLookup>([](VendorLookup& l) { l.highlight(2); });
    // Row 2 is vendor 3, so a filter still at 2 shows that the highlighted vendor was not taken.
    apply(vendor_lookup(s));
    EXPECT_EQ(filter, 2);
    screens().expectForm<VendorLookup>([](VendorLookup& l) { l.closeBox(); });
    EXPECT_EQ(vendor_lookup(s), std::nullopt);

    // With no vendors the highlight is -1, and even select has no row to return, so the answer is
    // the same as for Cancel.
    emptyTable("vendor");
    screens().expectForm<VendorLookup>([](VendorLookup& l) {
        EXPECT_EQ(l.lines(), Strings{});
        EXPECT_EQ(l.current(), -1);
        l.select();
    });
    EXPECT_EQ(vendor_lookup(s), std::nullopt);
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(VendorPickersTest);

}  // namespace
}  // namespace quorvane::purchasing
