/*
 * Checks how purchase types are numbered, edited, listed, browsed and deleted, with the results
 * read back from stored rows. A test fills the tables through the fixture's helpers, starts a
 * session with begin(), and then either drives the edit and list models directly or scripts the
 * forms that a call will open. An edit of an existing type starts from working fields in the
 * session, so these must be filled before the edit model is built. finish() closes a test by
 * failing it for scripted questions or screens that were left over.
 */
#include "customers/purchase_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "customer_fixture.h"
#include "core/table_open.h"
#include "platform/context.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/scripted_ui.h"
#include "shell/settings_panel.h"
#include "support/child_processes.h"

namespace quorvane::customers {

// Has to stay in the namespace of PurchaseTypeRow: GoogleTest finds PrintTo by argument-dependent
// lookup, which would not see it inside the anonymous namespace below. It makes a failed
// comparison of list rows readable.
void PrintTo(const PurchaseTypeRow& row, std::ostream* out) {
    *out << "{" << row.typeNum << ", \"" << row.purchType << "\", \"" << row.advert << "\", \""
         << row.setAdvert << "\", \"" << row.isDefault << "\"}";
}

namespace {

using platform::MessageKind;
using platform::Value;

class PurchaseTypesTest : public testing::CustomerTest {
protected:
    // Must run before ui(), screens(), messages() or finish(), which all go through m_rig.
    // addType(), allTypes() and emptyTypes() work on the data set itself and can be called
    // earlier.
    core::Session& begin(const std::string& login = "ABC") {
        m_rig = &start(login);
        return *m_rig->session;
    }
    platform::ScriptedUi& ui() { return m_rig->ui; }
    platform::ScriptedScreens& screens() { return m_rig->screens; }
    std::vector<std::string> messages() const { return m_rig->ui.messages(MessageKind::Message); }

    /// Appends a type as another workstation would; a deleted one is marked at once.
    void addType(int64_t number, const std::string& name, const std::string& advert = "",
                 bool setAdvert = false, bool deleted = false) {
        auto types = data().open(*m_registry.find("customer_purchase_types"), "cpt_add");
        platform::Record row(types->schema());
        row.set("type_num", Value(number));
        row.set("purch_type", Value(name));
        row.set("advert", Value(advert));
        row.set("set_advert", Value(setAdvert));
        // Every added row gets the same club value, so that the edit test can prove that saving
        // leaves a field alone which the edit does not set.
        row.set("club2ship", Value(platform::Decimal::parseOrThrow("4.95")));
        (void)types->append(row);
        // Relies on the table still standing on the row just appended. The row is marked, not
        // removed, so its number still counts when the next one is given.
        if (deleted) {
            types->deleteRecord();
        }
    }

    /// Every type, deleted ones too, as "number|name|advert|set_advert|wholesale|deleted".
    std::vector<std::string> allTypes() {
        auto types = data().open(*m_registry.find("customer_purchase_types"), "cpt_all");
        // Must be set before the loop, or marked rows would be skipped. No order is chosen, and
        // the numbering test expects the newest row to come last.
        types->setShowDeleted(true);
        std::vector<std::string> out;
        for (types->goTop(); !types->eof(); types->skip()) {
            out.push_back(std::to_string(types->get("type_num").integer()) + "|" +
                          platform::rtrim(types->get("purch_type").text()) + "|" +
                          platform::rtrim(types->get("advert").text()) + "|" +
                          (types->get("set_advert").logical() ? "T" : "F") + "|" +
                          (types->get("wholesale").logical() ? "T" : "F") + "|" +
                          (types->deleted() ? "deleted" : "kept"));
        }
        return out;
    }

    // Removes the rows physically, through SQL on the table behind the name ending in __all.
    // Marking them deleted would not do between cases: a deleted type 7 would make the next case
    // start at 8 instead of 1.
    void emptyTypes() {
        platform::Database& db = data();
        db.connection().exec(
            "DELETE FROM " +
            db.qualified(db.physicalName(*m_registry.find("customer_purchase_types")) + "__all"));
    }

    /// `use_cpt_no` and `dft_cpt_no` as stored.
    std::string defaultSettings() {
        // The two fields come back joined, for example as .T.|2 when type 2 is the default in use.
        // Without a datacfg row the result is an empty string, which matches none of the expected
        // values.
        const std::vector<std::string> row = rows("datacfg", {"use_cpt_no", "dft_cpt_no"});
        return row.empty() ? std::string() : row.front();
    }

    /// The working fields the list gives the edit screen for a stored type.
    void workingFieldsOf(core::Session& s, int64_t typeNum) {
        // Stands in the place of the list, which hands over a row by copying each of its fields to
        // a memory variable with the lower-case name. The ASSERT lines leave this helper but not
        // the calling test, which goes on with whatever fields were set.
        platform::Table* types = core::openedTable(s, "customer_purchase_types", s.dataSet.datadir);
        ASSERT_NE(types, nullptr);
        ASSERT_TRUE(types->setOrder("type_num"));
        ASSERT_TRUE(types->seek(Value(typeNum), platform::SeekMode::Exact));
        for (const platform::FieldDef& field : types->schema().fields()) {
            s.setMemvar(platform::lower(field.name), types->get(field.name));
        }
    }

    void addAdvert(const std::string& key) { addDataRow("adverts", {{"advert", Value(key)}}); }

    // Looks at three things: complaints of the scripted UI, answers queued but never asked for,
    // and scripted forms that never opened. A test that skips this call would pass although an
    // expected question did not come up.
    void finish() {
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
        EXPECT_TRUE(screens().done()) << ::testing::PrintToString(screens().pending());
    }

    // Null until begin() runs; the rig itself belongs to the fixture. The test with two processes
    // never calls begin() and therefore must not call finish() either.
    testing::SessionRig* m_rig = nullptr;
};

// --- numbering ----------------------------------------------------------------------------

TEST_P(PurchaseTypesTest, ANewTypeIsNumberedAboveEveryTypeEverGiven) {
    struct Stored {
        int64_t number;
        bool deleted;
    };
    struct Case {
        const char* name;
        std::vector<Stored> stored;
        int64_t expected;
    };
    // The expected number is the highest stored one plus 1, deleted rows included: 1, 2 and a
    // deleted 3 give 4. The last case stores 4 before 2 and expects 5, so taking the number from
    // the last row would fail.
    const std::vector<Case> cases = {
        {"the first type of an empty table", {}, 1},
        {"one above the highest", {{1, false}, {2, false}, {5, false}}, 6},
        {"a deleted highest type's number is not given again",
         {{1, false}, {2, false}, {3, true}},
         4},
        {"only deleted types", {{7, true}}, 8},
        {"a deleted type below the highest", {{4, true}, {2, false}}, 5},
    };
    // One session serves all cases while the rows change beneath it. The expected number drops
    // from 6 to 4 between the second and third case, so a counter kept in the session would not
    // pass.
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTypes();
        for (const Stored& stored : c.stored) {
            addType(stored.number, "T" + std::to_string(stored.number), "", false, stored.deleted);
        }
        CustomerPurchaseTypeEdit edit(s, "ADD");
        edit.setPurchType("club");
        EXPECT_TRUE(edit.save());
        EXPECT_TRUE(edit.closed());
        EXPECT_EQ(edit.typeNum(), c.expected);
        const std::vector<std::string> all = allTypes();
        // Guards the back() below, and shows that the save added exactly one row and kept the
        // deleted ones.
        ASSERT_EQ(all.size(), c.stored.size() + 1);
        EXPECT_EQ(all.back(), std::to_string(c.expected) + "|CLUB||F|F|kept");
    }
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

// Two processes, each with its own store and session on the same data set, add types at the
// same time through the edit screen's Save.
TEST_P(PurchaseTypesTest, TwoSessionsAddingAtOnceGetDifferentNumbers) {
    constexpr int kEach = 40;
    installation();
    // A deleted type 10 is the only starting row, so the first number given must be 11.
    addType(10, "GONE", "", false, true);
    // The body runs in child processes, where a failed EXPECT would not reach this one; the
    // outcome travels as the returned number instead. 3 means that a save was refused, 4 that a
    // screen message appeared, 0 that all forty saves went through quietly.
    inChildWorkstations(2, [&](testing::ChildWorkstation& workstation, int c) {
        core::Session& s = workstation.session;
        platform::ScriptedUi& ui = workstation.ui;
        for (int i = 0; i < kEach; ++i) {
            CustomerPurchaseTypeEdit edit(s, "ADD");
            edit.setPurchType("P" + std::to_string(c) + "-" + std::to_string(i));
            if (!edit.save()) {
                return 3;
            }
        }
        return ui.shown().empty() ? 0 : 4;
    });
    std::set<int64_t> numbers;
    auto types = data().open(*m_registry.find("customer_purchase_types"), "cpt_read");
    for (types->goTop(); !types->eof(); types->skip()) {
        numbers.insert(types->get("type_num").integer());
    }
    // Together these rule out both duplicates and gaps. Two times 40 rows with 80 different
    // numbers have no duplicate, and 80 different numbers between 11 and 90 fill that range
    // completely. The deleted type 10 is not counted, because this table does not show deleted
    // rows.
    EXPECT_EQ(types->count(), 2 * kEach);
    ASSERT_EQ(numbers.size(), 2u * kEach);
    EXPECT_EQ(*numbers.begin(), 11);
    EXPECT_EQ(*numbers.rbegin(), 10 + 2 * kEach);
}

// --- the edit screen ----------------------------------------------------------------------

TEST_P(PurchaseTypesTest, SaveNeedsATypeAndAnAdvertOnlyWhenTheAdvertIsSetOnOrders) {
    struct Case {
        const char* name;
        bool setAdvert;
        std::string type;
        std::string advert;
        bool saved;
    };
    // A name of blanks counts as no name, since the texts are trimmed first. Without the tick
    // nothing is required, so even a type with an empty name and key is saved.
    const std::vector<Case> cases = {
        {"ticked without a name", true, "", "k1", false},
        {"ticked without a source key", true, "retail", "", false},
        {"ticked with blanks for a name", true, "   ", "K1", false},
        {"ticked with both", true, " retail ", " k1 ", true},
        {"unticked without either", false, "", "", true},
        {"unticked with a name only", false, "member", "", true},
    };
    // The source key must exist in adverts for the case with both texts to be saved. It is stored
    // as K1, while the case types it in lower case with blanks around it.
    addAdvert("K1");
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTypes();
        // Drops the messages of the case before, so that messages() below holds those of this case
        // alone.
        ui().clear();
        CustomerPurchaseTypeEdit edit(s, "ADD");
        edit.setPurchType(c.type);
        edit.setAdvert(c.advert);
        edit.setSetAdvertOnOrder(c.setAdvert);
        EXPECT_EQ(edit.save(), c.saved);
        EXPECT_EQ(edit.closed(), c.saved);
        if (c.saved) {
            EXPECT_EQ(messages(), std::vector<std::string>{});
            ASSERT_EQ(allTypes().size(), 1u);
            // For the case with both texts this gives 1|RETAIL|K1|T|F|kept. The number is 1 in
            // each saved case because the table was emptied just before.
            EXPECT_EQ(allTypes()[0], "1|" + platform::upper(platform::alltrim(c.type)) + "|" +
                                         platform::upper(platform::alltrim(c.advert)) + "|" +
                                         (c.setAdvert ? "T" : "F") + "|F|kept");
        } else {
            EXPECT_EQ(messages(),
                      std::vector<std::string>{std::string(kPurchaseTypeNeedsTypeAndAdvertText)});
            EXPECT_EQ(allTypes(), std::vector<std::string>{});
        }
    }
    finish();
}

// The tick shows whether the edited type is the default in use, which needs both use_cpt_no and a
// matching dft_cpt_no. Saving with the tick makes the type the default. Saving without it turns a
// default in use off and sets the number to 0, even if the default was another type.
TEST_P(PurchaseTypesTest, TheDefaultTypeFollowsTheTickOfTheTypeSaved) {
    struct Case {
        const char* name;
        bool use;
        int64_t dft;
        std::string mode;  // "EDIT" edits type 2
        bool startsTicked;
        bool tick;
        std::string after;  // use_cpt_no|dft_cpt_no as shown
    };
    // Two cases are easy to misread. With the default type 3 in use, saving type 2 unticked gives
    // .F.|0, so type 3 loses its place as well. With no default in use, the stored number 2
    // neither ticks the screen nor is cleared, and .F.|2 remains.
    const std::vector<Case> cases = {
        {"the default type kept as default", true, 2, "EDIT", true, true, ".T.|2"},
        {"the default type unticked", true, 2, "EDIT", true, false, ".F.|0"},
        {"another type unticked turns the default off", true, 3, "EDIT", false, false, ".F.|0"},
        {"ticked while no default is used", false, 3, "EDIT", false, true, ".T.|2"},
        {"unticked while no default is used", false, 2, "EDIT", false, false, ".F.|2"},
        {"a new type ticked", false, 0, "ADD", false, true, ".T.|4"},
        {"a new type while the default is zero and used", true, 0, "ADD", false, false, ".F.|0"},
    };
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTypes();
        // Three types are stored before each case, which is why the new type of the ticked ADD
        // case becomes number 4 and the setting ends as .T.|4.
        addType(1, "RETAIL");
        addType(2, "WHOLESALE");
        addType(3, "MEMBER");
        setDataCfg({{"use_cpt_no", Value(c.use)}, {"dft_cpt_no", Value(c.dft)}});
        if (c.mode == "EDIT") {
            workingFieldsOf(s, 2);
        }
        CustomerPurchaseTypeEdit edit(s, c.mode);
        EXPECT_EQ(edit.useAsDefault(), c.startsTicked);
        edit.setUseAsDefault(c.tick);
        EXPECT_TRUE(edit.save());
        EXPECT_EQ(defaultSettings(), c.after);
    }
    EXPECT_EQ(messages(), std::vector<std::string>{});
    finish();
}

TEST_P(PurchaseTypesTest, EditWritesTheShownFieldsAndKeepsTheClubFields) {
    // K2 has to be in adverts because a save checks the new key. K1, the old key of type 2, is not
    // there, and this does not matter once it is replaced.
    addAdvert("K2");
    addType(1, "RETAIL");
    addType(2, "WHOLESALE", "K1");
    core::Session& s = begin();
    // Picks type 2 rather than the first row, so a save that wrote to the top of the table would
    // change RETAIL and be noticed.
    workingFieldsOf(s, 2);
    CustomerPurchaseTypeEdit edit(s, "EDIT");
    EXPECT_EQ(edit.typeNum(), 2);
    EXPECT_EQ(edit.purchType(), "WHOLESALE");
    edit.setPurchType("trade");
    edit.setAdvert("k2");
    edit.setSetAdvertOnOrder(true);
    edit.setWholesale(true);
    EXPECT_TRUE(edit.save());
    EXPECT_EQ(allTypes(), (std::vector<std::string>{"1|RETAIL||F|F|kept", "2|TRADE|K2|T|T|kept"}));
    auto types = data().open(*m_registry.find("customer_purchase_types"), "cpt_club");
    // Both rows are checked: the edited one must keep its club value, and the other must not be
    // touched.
    for (types->goTop(); !types->eof(); types->skip()) {
        EXPECT_EQ(types->get("club2ship").decimal(), platform::Decimal::parseOrThrow("4.95"));
    }
    finish();
}

TEST_P(PurchaseTypesTest, AnEditedTypeDeletedMeanwhileIsReported) {
    addType(1, "RETAIL");
    core::Session& s = begin();
    workingFieldsOf(s, 1);
    CustomerPurchaseTypeEdit edit(s, "EDIT");
    // The row is deleted after the edit was built, so the edit still holds number 1 and its
    // values. The save has to look the row up again to notice; it then stays open, and the deleted
    // row keeps its old name.
    auto types = data().open(*m_registry.find("customer_purchase_types"), "cpt_del");
    types->goTop();
    types->deleteRecord();
    edit.setPurchType("OTHER");
    EXPECT_FALSE(edit.save());
    EXPECT_FALSE(edit.closed());
    EXPECT_EQ(messages(),
              std::vector<std::string>{
                  "Unable to locate CPT Type No. 1 in the CUSTOMER_PURCHASE_TYPES table."});
    EXPECT_EQ(allTypes(), std::vector<std::string>{"1|RETAIL||F|F|deleted"});
    finish();
}

TEST_P(PurchaseTypesTest, ASourceKeyIsCheckedAgainstTheAdvertsAsItIsLeft) {
    struct Case {
        const char* name;
        std::string typed;
        bool lookupBuilt;
        std::string chosen;  // what the look-up leaves in itemvalue
        bool passes;
        std::string advert;  // afterwards
        bool lookedUp;
    };
    // A key that is not found fails even when the look-up supplies a good one: k1x with K1 chosen
    // leaves K1 in the field, but leaveAdvert() still returns false and asks for the focus. The
    // user must leave the field once more to pass.
    const std::vector<Case> cases = {
        {"an empty key passes", "", true, "", true, "", false},
        {"a stored key passes", "k1", true, "", true, "K1", false},
        {"a longer key is no exact match", "k1x", true, "K1", false, "K1", true},
        {"an unknown key opens the look-up", "zz", true, "k1", false, "K1", true},
        {"a look-up left without a choice", "zz", true, "", false, "ZZ", true},
        {"an unavailable look-up changes nothing", "zz", false, "", false, "ZZ", false},
    };
    addAdvert("K1");
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui().clear();
        int lookups = 0;
        // This copy is put back at the end of each case. Otherwise advtlkup would still be
        // registered in the last case, which needs it absent, and its lambda would refer to a
        // counter and a case that no longer exist.
        core::Modules modules = s.modules;
        if (c.lookupBuilt) {
            s.modules.add("advtlkup", [&](core::Session& session, const std::vector<Value>&) {
                ++lookups;
                // The look-up returns its choice through itemvalue. An empty choice leaves the
                // typed key in place, so zz stays as ZZ.
                session.setMemvar("itemvalue", Value(c.chosen));
            });
        }
        CustomerPurchaseTypeEdit edit(s, "ADD");
        edit.setAdvert(c.typed);
        EXPECT_EQ(edit.leaveAdvert(), c.passes);
        EXPECT_EQ(edit.advert(), c.advert);
        EXPECT_EQ(lookups, c.lookedUp ? 1 : 0);
        // An empty string means that no focus change was asked for.
        EXPECT_EQ(edit.takeFocusRequest(), c.passes ? "" : "advert");
        if (c.passes) {
            EXPECT_EQ(messages(), std::vector<std::string>{});
        } else {
            ASSERT_FALSE(messages().empty());
            // Compares just the first message, so a further one, such as one about the look-up,
            // does not fail the case.
            EXPECT_EQ(messages().front(), std::string(kPurchaseTypeAdvertNotFoundText));
        }
        s.modules = modules;
    }
    finish();
}

TEST_P(PurchaseTypesTest, ASaveWithAnUnknownSourceKeyIsRefused) {
    // The tick for setting the advert on orders is left off here, which shows that a key that was
    // typed is checked even when none is required.
    core::Session& s = begin();
    CustomerPurchaseTypeEdit edit(s, "ADD");
    edit.setPurchType("retail");
    edit.setAdvert("nope");
    EXPECT_FALSE(edit.save());
    EXPECT_FALSE(edit.closed());
    ASSERT_FALSE(messages().empty());
    EXPECT_EQ(messages().front(), std::string(kPurchaseTypeAdvertNotFoundText));
    EXPECT_EQ(allTypes(), std::vector<std::string>{});
    finish();
}

// --- the list -----------------------------------------------------------------------------

TEST_P(PurchaseTypesTest, TheListEditsAddsAndIsBuiltAgainAfterEachChange) {
    // Stored in an order different from the one listed: the list sorts by name, so RETAIL, type 2,
    // is at index 0 and WHOLESALE, type 1, at index 1.
    addType(1, "WHOLESALE", "K1", true);
    addType(2, "RETAIL");
    addAdvert("K1");
    setDataCfg({{"use_cpt_no", Value(true)}, {"dft_cpt_no", Value(int64_t{2})}});
    core::Session& s = begin();
    ASSERT_TRUE(shell::buildPurchaseTypesWork(s));

    // Nothing in this callback runs until the module opens the list at the end of the test. Inside
    // it, each edit form is scripted just before the call that opens it, because edit() and add()
    // return after that form is done.
    screens().expectForm<CustomerPurchaseTypesDisplay>([&](CustomerPurchaseTypesDisplay& list) {
        EXPECT_EQ(list.rows(),
                  (std::vector<PurchaseTypeRow>{{2, "RETAIL", "", "No ", "Yes"},
                                                {1, "WHOLESALE", "K1", "Yes", "No "}}));
        EXPECT_EQ(list.current(), 0);
        EXPECT_FALSE(list.browseVisible());
        screens().expectForm<CustomerPurchaseTypeEdit>([&](CustomerPurchaseTypeEdit& edit) {
            EXPECT_EQ(edit.mode(), "EDIT");
            EXPECT_EQ(edit.typeNum(), 1);
            EXPECT_EQ(edit.purchType(), "WHOLESALE");
            EXPECT_EQ(edit.advert(), "K1");
            EXPECT_TRUE(edit.setAdvertOnOrder());
            EXPECT_FALSE(edit.useAsDefault());
            edit.setUseAsDefault(true);
            edit.setPurchType("ATRADE");
            EXPECT_TRUE(edit.save());
        });
        // Takes an index in the list, not a type number. The new name ATRADE sorts ahead of
        // RETAIL, so the row moves from 1 to 0 and the highlight has to move with it; the default
        // also passes from type 2 to type 1.
        list.edit(1);
        EXPECT_EQ(list.rows(), (std::vector<PurchaseTypeRow>{{1, "ATRADE", "K1", "Yes", "Yes"},
                                                             {2, "RETAIL", "", "No ", "No "}}));
        EXPECT_EQ(list.current(), 0) << "the edited type stays highlighted";

        screens().expectForm<CustomerPurchaseTypeEdit>([&](CustomerPurchaseTypeEdit& edit) {
            EXPECT_EQ(edit.mode(), "ADD");
            EXPECT_EQ(edit.purchType(), "");
            EXPECT_FALSE(edit.useAsDefault());
            edit.setPurchType("club");
            EXPECT_TRUE(edit.save());
        });
        list.add();
        ASSERT_EQ(list.rows().size(), 3u);
        // CLUB sorts between ATRADE and RETAIL and therefore lands at index 1, though it has the
        // highest number.
        EXPECT_EQ(list.rows()[1], (PurchaseTypeRow{3, "CLUB", "", "No ", "No "}));
        EXPECT_EQ(s.memvar("purch_type"), nullptr) << "the working fields end with the edit";

        // A type another user deleted meanwhile.
        auto types = data().open(*m_registry.find("customer_purchase_types"), "cpt_gone");
        // The table has no order set, so its top is type 1, the first one added. That is ATRADE,
        // at index 0 of the list as well.
        types->goTop();
        types->deleteRecord();
        // No edit form is scripted for this call, since none may open. The list reports the
        // missing row and is rebuilt without it.
        list.edit(0);
        EXPECT_EQ(messages(), std::vector<std::string>{"Unable to locate CPT Type No. 1 in the "
                                                       "CUSTOMER_PURCHASE_TYPES table."});
        ASSERT_EQ(list.rows().size(), 2u);
        EXPECT_EQ(list.rows()[0].purchType, "CLUB");
        list.exit();
    });
    EXPECT_TRUE(s.modules.run(s, "customer_purchase_types_display"));
    finish();
}

TEST_P(PurchaseTypesTest, DeleteAsksAndReportsATypeAlreadyGone) {
    struct Case {
        const char* name;
        bool answer;
        bool goneFirst;
        std::vector<std::string> messages;
        std::vector<std::string> after;
    };
    // The third case answers Yes but finds the row already marked: the user gets a message, del()
    // returns false, and the type leaves the list all the same.
    const std::vector<Case> cases = {
        {"No keeps the type", false, false, {}, {"1|MEMBER||F|F|kept", "2|RETAIL||F|F|kept"}},
        {"Yes deletes it", true, false, {}, {"1|MEMBER||F|F|deleted", "2|RETAIL||F|F|kept"}},
        {"a type another user deleted",
         true,
         true,
         {std::string(kPurchaseTypeGoneOnDeleteText)},
         {"1|MEMBER||F|F|deleted", "2|RETAIL||F|F|kept"}},
    };
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTypes();
        addType(1, "MEMBER");
        addType(2, "RETAIL");
        ui().clear();
        ASSERT_TRUE(shell::buildPurchaseTypesWork(s));
        CustomerPurchaseTypesDisplay list(s);
        list.open();
        ASSERT_EQ(list.rows().size(), 2u);
        list.setCurrent(0);
        if (c.goneFirst) {
            auto types = data().open(*m_registry.find("customer_purchase_types"), "cpt_gone");
            // The top of the table is MEMBER, which also sorts first in the list. The row removed
            // here is therefore the one selected by setCurrent(0).
            types->goTop();
            types->deleteRecord();
        }
        ui().expectYesNo("Delete [ MEMBER ] ?", c.answer);
        EXPECT_EQ(list.del(), c.answer && !c.goneFirst);
        EXPECT_EQ(messages(), c.messages);
        EXPECT_EQ(allTypes(), c.after);
        EXPECT_EQ(list.rows().size(), c.answer ? 1u : 2u);
        // The work table behind the list must agree with the rows shown, including after a delete
        // that found its row gone.
        EXPECT_EQ(s.area("temp_cpt")->count(), c.answer ? 1 : 2);
    }
    finish();
}

TEST_P(PurchaseTypesTest, BrowseIsForTheSupportLoginInDebugModeOnly) {
    struct Case {
        const char* login;
        bool debug;
        bool visible;
    };
    // Either condition alone is not enough. The visible case has to come last: it renames the type
    // to SHOP, while the hidden cases expect RETAIL to be still there.
    const std::vector<Case> cases = {
        {"QX", false, false}, {"ABC", true, false}, {"QX", true, true}};
    addType(1, "RETAIL");
    core::Session& s = begin();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.login) + (c.debug ? " debug" : ""));
        s.login.lastid = c.login;
        s.login.debugmode = c.debug;
        CustomerPurchaseTypesDisplay list(s);
        list.open();
        EXPECT_EQ(list.browseVisible(), c.visible);
        if (c.visible) {
            screens().expect(CustomerPurchaseTypesBrowse::kFormName,
                             [](platform::ScreenModel& grid) {
                                 // The cast to a reference throws if the screen is not a
                                 // TableGrid, so a wrong screen cannot pass unnoticed. The edit of
                                 // row 0, column 1 changes the name, which the list must show once
                                 // the browse is closed.
                                 auto& browse = dynamic_cast<core::TableGrid&>(grid);
                                 EXPECT_EQ(browse.rowCount(), 1u);
                                 EXPECT_TRUE(browse.edit(0, 1, "SHOP"));
                             });
        }
        // Called in the hidden cases too, where no screen is scripted and the list must stay
        // unchanged.
        list.browse();
        EXPECT_EQ(list.rows()[0].purchType, c.visible ? "SHOP" : "RETAIL");
    }
    finish();
}

// Supplies the engine parameter. Without an instantiation the TEST_P bodies above would not run.
QUORVANE_INSTANTIATE_ENGINES(PurchaseTypesTest);

}  // namespace
}  // namespace quorvane::customers
