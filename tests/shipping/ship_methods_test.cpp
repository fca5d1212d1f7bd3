/*
 * Tests the shipping method screens through their classes ShipMethodEdit and ShipMethodList,
 * without widgets. A test seeds the table "shipmeth", begins a session, drives a screen and
 * compares the rows read back, the messages shown or the session's shiparr. Some tests construct a
 * screen directly; others queue a handler with expectForm, which runs when the list or the module
 * opens that form, so handlers must be queued beforehand in the order of opening. Further tests
 * cover the carrier tag, GetSMType, two workstations adding at once and a table without the sort
 * order tag.
 */
#include "shipping/ship_methods.h"

#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/schema_catalog.h"
#include "core/session.h"
#include "payments/payment_helpers.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "shipping/shipping_modules.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::shipping {
namespace {

using platform::Value;
using Strings = std::vector<std::string>;
using Fields = std::vector<std::pair<std::string, Value>>;

/// The fields of a stored method as the tests compare them.
const Strings kMethodFields = {"smnum",     "smname",    "sortorder", "smtype",
                               "hcarrier",  "hcode",     "sm_code",   "ship_code",
                               "wareh_num", "wt_oz_min", "wt_oz_max"};

class ShipMethodsTest : public testing::DataSetScreenTest {
protected:
    // Without this registration a session could not start "shipmeth" by name, as the list test
    // does.
    void readySession(core::Session& s) override { registerShippingModules(s.modules); }

    // Takes the extra fields by value and adds the three standard ones to that copy. They should
    // not also be given in the extra fields, or the row would name them twice. Fields left out
    // read back as empty text or 0.
    void addMethod(int64_t smnum, const std::string& name, int64_t sortorder, Fields more = {}) {
        more.emplace_back("smnum", Value(smnum));
        more.emplace_back("smname", Value(name));
        more.emplace_back("sortorder", Value(sortorder));
        appendRow(data(), "shipmeth", more);
    }
    /// Marks the stored method of a number deleted.
    void removeMethod(int64_t smnum) {
        // The table is opened under an alias of its own, as in the other helpers, and walked from
        // the top. The walk ends at the first match, so one call removes one record even if a
        // number were stored twice.
        auto t = data().open(*m_registry.find("shipmeth"), "shipmeth_remove");
        for (t->goTop(); !t->eof(); t->skip()) {
            if (t->get("smnum").integer() == smnum) {
                t->deleteRecord();
                return;
            }
        }
    }
    /// Every undeleted method in record order, "field|field|...".
    Strings stored() {
        auto t = data().open(*m_registry.find("shipmeth"), "shipmeth_read");
        Strings out;
        for (t->goTop(); !t->eof(); t->skip()) {
            std::string line;
            for (const std::string& field : kMethodFields) {
                const Value& v = t->get(field);
                // The separator is left out while the line is still empty. This works because
                // smnum comes first in kMethodFields and never prints as empty text; a first field
                // that could be empty would lose its bar. Text is trimmed of padding, while
                // numbers print as they display, so an unset weight shows as 0.
                line += (line.empty() ? "" : "|") +
                        (v.isText() ? platform::rtrim(v.text()) : v.display());
            }
            out.push_back(line);
        }
        return out;
    }
    // Reduces each row to "name|number": the name is in column 0, padded, and the number in column
    // 1.
    static Strings shiparr(core::Session& s) {
        Strings out;
        for (const auto& row : s.arrays.shiparr) {
            out.push_back(platform::rtrim(platform::textOf(row[0])) + "|" + row[1].display());
        }
        return out;
    }
    static Strings lines(const ShipMethodList& list) {
        Strings out;
        for (const ShipMethodEntry& e : list.lines()) {
            out.push_back(e.line);
        }
        return out;
    }
};

// The number a new method is proposed and stored under.
TEST_P(ShipMethodsTest, ANewMethodTakesTheHighestNumberPlusOne) {
    struct Case {
        const char* name;
        std::vector<int64_t> numbers;     // stored before
        std::vector<int64_t> removed;     // of those, marked deleted
        std::function<void()> meanwhile;  // between opening and saving
        int64_t proposed;
        bool saved;
        int64_t storedAs;
        Strings messages;
    };
    // The proposal is the highest number plus one: 3, 7 and 12 give 13, and the gaps are not
    // filled. Deleted records still count, so 4 and a removed 20 give 21. With 999 in use the
    // screen still opens and shows 1000; the refusal comes at Save.
    const std::vector<Case> cases = {
        {"an empty table starts at 1", {}, {}, {}, 1, true, 1, {}},
        {"13 after 12, lower numbers missing", {12, 3, 7}, {}, {}, 13, true, 13, {}},
        {"a removed highest number is not given again", {4, 20}, {20}, {}, 21, true, 21, {}},
        {"999 is the last number", {998}, {}, {}, 999, true, 999, {}},
        {"above 999 is refused and nothing is stored",
         {999},
         {},
         {},
         1000,
         false,
         0,
         {std::string(kShipMethodNumbersUsedText)}},
        {"a number taken meanwhile: the next one, and the number stored is shown",
         {12},
         {},
         [this] { addMethod(13, "OTHER WORKSTATION", 1); },
         13,
         true,
         14,
         {std::string(kShipMethodRenumberedText) + "14."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one table, so rows left by the case before would change the highest
        // number.
        emptyTable("shipmeth");
        for (int64_t n : c.numbers) {
            addMethod(n, "M" + std::to_string(n), 1);
        }
        for (int64_t n : c.removed) {
            removeMethod(n);
        }
        core::Session& s = begin();
        // The number is worked out here, so the stored and removed rows must be in place before
        // the screen is constructed.
        ShipMethodEdit screen(s, ShipMethodMode::Add);
        EXPECT_EQ(screen.text("smnum"), std::to_string(c.proposed));
        EXPECT_TRUE(screen.setName("NEW METHOD"));
        if (c.meanwhile) {
            // Runs after 13 has been proposed and before Save, so the proposal is out of date by
            // then. Save must take 14, tell the user so and show 14 in the box.
            c.meanwhile();
        }
        EXPECT_EQ(screen.save(), c.saved);
        // A refused Save leaves the screen open.
        EXPECT_EQ(screen.closed(), c.saved);
        EXPECT_EQ(messages(), c.messages);
        // Stays 0 when no row carries the new name, which matches storedAs in the refused case.
        // The bars in the search text make it match the whole name field.
        int64_t found = 0;
        for (const std::string& row : stored()) {
            if (row.find("|NEW METHOD|") != std::string::npos) {
                found = std::stoll(row.substr(0, row.find('|')));
            }
        }
        EXPECT_EQ(found, c.storedAs);
        if (c.saved) {
            EXPECT_EQ(screen.text("smnum"), std::to_string(c.storedAs));
        }
    }
}

// The type box: capitals, the test on leaving it and its message.
TEST_P(ShipMethodsTest, TheTypeIsKeptInCapitalsAndTestedOnLeaving) {
    const std::string message =
        "Valid Shipping type entries are: \r\r"
        "      \"G\" for Ground\r"
        "      \"O\" for Overnight\r"
        "      \"S\" for Second day\r";
    // Stops the test here if the text differs, since the cases below count messages by comparing
    // with this copy.
    ASSERT_EQ(std::string(kShipMethodTypeText), message);
    struct Case {
        const char* name;
        std::vector<std::string> typed;  // each typed, then the box left
        bool valid;                      // the last leave
        size_t shown;                    // type messages shown
        std::string stored;              // after Save; "-" when Save is refused
    };
    // An empty list of entries and a list holding one empty entry differ: the first never leaves
    // the box, so nothing is tested and the method is saved without a type; the second leaves it
    // empty and is refused. "OG" is not taken by setType, so leaving then fails as well.
    const std::vector<Case> cases = {
        {"\"o\" stores \"O\"", {"o"}, true, 0, "O"},
        {"\"g\" stores \"G\"", {"g"}, true, 0, "G"},
        {"\"S\" stays", {"S"}, true, 0, "S"},
        {"\"x\" keeps the cursor and Save is refused", {"x"}, false, 1, "-"},
        {"an emptied box left is refused", {""}, false, 1, "-"},
        {"a bad entry mended before Save", {"X", "s"}, true, 1, "S"},
        {"a box never visited is saved empty", {}, true, 0, ""},
        {"two characters are not taken", {"OG"}, false, 1, "-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("shipmeth");
        core::Session& s = begin();
        ShipMethodEdit screen(s, ShipMethodMode::Add);
        EXPECT_TRUE(screen.setName("METHOD"));
        bool valid = true;
        for (const std::string& typed : c.typed) {
            (void)screen.setType(typed);
            // Overwritten on each pass, so only the last leave counts: "X" followed by "s" ends as
            // valid, with one message from the first leave.
            valid = screen.leaveType();
        }
        EXPECT_EQ(valid, c.valid);
        EXPECT_EQ(screen.focus(), c.valid ? ShipMethodFocus::None : ShipMethodFocus::Type);
        // Expects exactly the given number of copies of the message, none for 0. The comparison
        // stands before Save, so anything a refused Save shows is not counted.
        EXPECT_EQ(messages(), Strings(c.shown, message));
        const bool saved = screen.save();
        EXPECT_EQ(saved, c.stored != "-");
        const Strings rows = stored();
        if (c.stored == "-") {
            EXPECT_EQ(rows, Strings{});
        } else {
            // In the emptied table the method gets number 1, and its sort order, never entered, is
            // 0.
            EXPECT_EQ(rows, (Strings{"1|METHOD|0|" + c.stored + "|||||0|0|0"}));
        }
    }
}

// Edit writes the screen's fields only; an empty name and a duplicate sort order are saved.
TEST_P(ShipMethodsTest, EditKeepsTheFieldsNotOnTheScreen) {
    addMethod(4, "UPS GROUND", 2,
              {{"smtype", Value("G")},
               {"hcarrier", Value("UPS")},
               {"hcode", Value("GND")},
               {"ship_code", Value("03")},
               {"wareh_num", Value(2)},
               {"wt_oz_min", Value(1)},
               {"wt_oz_max", Value(160)}});
    // Its sort order 3 is the one the edit below gives to method 4, which makes the duplicate.
    addMethod(5, "FEDEX 2DAY", 3, {{"smtype", Value("S")}});
    core::Session& s = begin();
    // Only queued here; the body runs inside list.activate(0) further down.
    screens().expectForm<ShipMethodEdit>("shipmeae", [&](ShipMethodEdit& m) {
        EXPECT_FALSE(m.adding());
        EXPECT_EQ(m.text("smname"), "UPS GROUND");
        EXPECT_EQ(m.text("smnum"), "4");
        // Another workstation writes a field this screen does not show meanwhile.
        auto t = data().open(*m_registry.find("shipmeth"), "shipmeth_other");
        t->goTop();
        // The screen was opened while the field held "03". If Save wrote back the whole row as
        // read at opening, this "93" would be lost.
        t->replace("ship_code", Value("93"));
        EXPECT_TRUE(m.setName(""));
        EXPECT_TRUE(m.setSortOrder("3"));
        // Each refused entry follows an accepted one, so the stored row also shows that a refusal
        // keeps the earlier value: sort order 3, not 1000, and carrier FEDEX, not the 11-letter
        // name that exceeds the field's width of 10.
        EXPECT_FALSE(m.setSortOrder("1000"));
        EXPECT_FALSE(m.setSortOrder("ab"));
        EXPECT_TRUE(m.setCarrier("FEDEX"));
        EXPECT_FALSE(m.setCarrier("FEDEXGROUND"));
        EXPECT_TRUE(m.save());
    });
    ShipMethodList list(s);
    // Row 0 is method 4, because its sort order 2 comes before 3.
    list.activate(0);
    EXPECT_EQ(stored(), (Strings{"4||3|G|FEDEX|GND||93|2|1|160", "5|FEDEX 2DAY|3|S|||||0|0|0"}));
    finish();
}

TEST_P(ShipMethodsTest, CancelAsksAndWritesNothing) {
    addMethod(1, "UPS", 1);
    // Answering no leaves the screen open with its entry, answering yes closes it; in both rounds
    // the table must still hold just the seeded row.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        core::Session& s = begin();
        ShipMethodEdit screen(s, ShipMethodMode::Add);
        EXPECT_TRUE(screen.setName("NEW"));
        ui().expectYesNo(std::string(kShipMethodCancelQuestion), yes);
        screen.cancel();
        EXPECT_EQ(screen.closed(), yes);
        EXPECT_EQ(stored(), (Strings{"1|UPS|1||||||0|0|0"}));
        // An empty list proves that the question was really asked; a cancel that closed without
        // asking would leave it waiting.
        EXPECT_EQ(ui().remainingExpectations(), Strings{});
    }
}

// The list: its lines in sort order, Enter opens the method, Add highlights the new one, and
// the exit rebuilds shiparr with the method added at its sort-order place.
TEST_P(ShipMethodsTest, TheListShowsItsLinesAndItsExitRebuildsShiparr) {
    addMethod(12, "UPS GROUND", 2,
              {{"hcarrier", Value("UPS")}, {"smwebpage", Value("www.ups.com")}});
    addMethod(3, "FEDEX OVERNIGHT", 1, {{"hcarrier", Value("FEDEX")}, {"smtype", Value("O")}});
    addMethod(7, "USPS PRIORITY", 3, {{"hcarrier", Value("USPS")}});
    // Pads the name to 50 characters, the width of the name column in a list line.
    const std::string name50 = [](std::string name) {
        name.resize(50, ' ');
        return name;
    }("FEDEX OVERNIGHT");
    struct Line {
        const char* name;
        size_t row;
        std::string line;
    };
    // After the padded name come two blanks and the carrier, filled up to 12 characters, then the
    // web page. UPS GROUND has 10 letters, hence the 40 blanks; without a web page the line ends
    // in the carrier's padding.
    const std::vector<Line> expected = {
        {"the first by sort order", 0, "  3     1         " + name50 + "  FEDEX       "},
        {"with a web page", 1,
         " 12     2         " + std::string("UPS GROUND") + std::string(40, ' ') +
             "  UPS         www.ups.com"},
    };
    core::Session& s = begin();
    // Emptied so that the rows compared at the end must come from the list's exit.
    s.arrays.shiparr.clear();
    std::vector<int64_t> edited;
    screens().expectForm<ShipMethodList>("shipmeth", [&](ShipMethodList& list) {
        for (const Line& l : expected) {
            SCOPED_TRACE(l.name);
            ASSERT_LT(l.row, list.lines().size());
            EXPECT_EQ(list.lines()[l.row].line, l.line);
        }
        EXPECT_EQ(list.lines().size(), 3U);
        EXPECT_EQ(list.selected(), 0U);
        // Row 2 is number 7, the method with the highest sort order. This call uses up the first
        // queued edit form and add() the second, so swapping the two calls would hand each the
        // wrong handler.
        list.activate(2);
        list.add();
        EXPECT_EQ(lines(list).size(), 4U);
        // The highest number is 12, so the new method is 13, and the selection must point at its
        // line wherever sorting put it.
        EXPECT_EQ(list.lines()[list.selected()].smnum, 13);
        list.exit();
    });
    screens().expectForm<ShipMethodEdit>("shipmeae", [&](ShipMethodEdit& m) {
        edited.push_back(m.row().get("smnum").integer());
        // Closes without saving, so method 7 comes out unchanged in shiparr.
        m.close();
    });
    screens().expectForm<ShipMethodEdit>("shipmeae", [&](ShipMethodEdit& m) {
        EXPECT_TRUE(m.adding());
        EXPECT_TRUE(m.setName("DHL"));
        EXPECT_TRUE(m.setSortOrder("2"));
        EXPECT_TRUE(m.save());
    });
    EXPECT_TRUE(s.modules.run(s, "shipmeth"));
    EXPECT_EQ(edited, (std::vector<int64_t>{7}));
    // DHL's sort order equals UPS GROUND's: it follows it, as stored later.
    EXPECT_EQ(shiparr(s),
              (Strings{"FEDEX OVERNIGHT|3", "UPS GROUND|12", "DHL|13", "USPS PRIORITY|7"}));
    finish();
}

// The tag `hcarrier` finds a method by carrier and service, each trimmed, joined by "@@", as
// the CPS import seeks it (the first key that begins with the text).
TEST_P(ShipMethodsTest, TheCarrierTagJoinsCarrierAndService) {
    addMethod(1, "UPS GROUND", 1, {{"hcarrier", Value("UPS")}, {"hcode", Value("GND")}});
    addMethod(2, "UPS 2ND DAY", 2, {{"hcarrier", Value("UPS")}, {"hcode", Value("2DA")}});
    addMethod(3, "FEDEX GROUND", 3, {{"hcarrier", Value("FEDEX")}, {"hcode", Value("GND")}});
    struct Case {
        std::string key;
        int64_t found;  // 0: none
    };
    // Both halves of "FEDEX@@2DA" exist, but in different rows, so it finds nothing; "UPS GND"
    // fails because the key is joined by "@@" and not by a blank.
    const std::vector<Case> cases = {
        {"UPS@@GND", 1}, {"UPS@@2DA", 2}, {"FEDEX@@GND", 3}, {"FEDEX@@2DA", 0}, {"UPS GND", 0}};
    auto t = data().open(*m_registry.find("shipmeth"), "shipmeth_tag");
    // A seek uses the order in force, so the tag has to be selected first.
    ASSERT_TRUE(t->setOrder("hcarrier"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const bool found = t->seek(Value(c.key), platform::SeekMode::Prefix);
        // The record is read only after a hit, since a failed seek leaves no matching one to read;
        // 0 stands for none.
        EXPECT_EQ(found ? t->get("smnum").integer() : 0, c.found);
    }
    EXPECT_EQ(m_registry.find("shipmeth")->field("hcarrier")->width, 10);
}

// A method stored by the screen is read back by GetSMType; a method with no type and a number
// no method has read as empty text, which the callers take for ground.
TEST_P(ShipMethodsTest, GetSMTypeReadsWhatTheScreenStored) {
    addMethod(1, "UPS GROUND", 1, {{"smtype", Value("G")}});
    addMethod(2, "NO TYPE", 2);
    core::Session& s = begin();
    // With 1 and 2 stored, this method becomes number 3, the number looked up below.
    ShipMethodEdit screen(s, ShipMethodMode::Add);
    ASSERT_TRUE(screen.setName("OVERNIGHT"));
    ASSERT_TRUE(screen.setType("o"));
    ASSERT_TRUE(screen.leaveType());
    ASSERT_TRUE(screen.save());
    struct Case {
        int64_t smnum;
        std::string type;
    };
    for (const Case& c : {Case{1, "G"}, Case{2, ""}, Case{3, "O"}, Case{77, ""}}) {
        SCOPED_TRACE(c.smnum);
        EXPECT_EQ(payments::GetSMType(s, c.smnum), c.type);
    }
}

// Two workstations adding methods at the same moment each get numbers of their own.
TEST_P(ShipMethodsTest, TwoWorkstationsAddingAtOnceGetDistinctNumbers) {
    constexpr int kEach = 15;
    emptyTable("shipmeth");
    addMethod(12, "EXISTING", 1);
    // Both workstations run this body, each with its own session and its index c in the names. The
    // outcome is read from the table afterwards.
    inChildWorkstations(2, [&](testing::ChildWorkstation& w, int c) {
        for (int i = 0; i < kEach; ++i) {
            // A new screen for each method, so that the proposal is worked out afresh each time.
            // It may be taken by the other workstation before Save, which then has to move on to a
            // free number.
            ShipMethodEdit screen(w.session, ShipMethodMode::Add);
            // The checks run from left to right and stop at the first refusal, so Save is reached
            // only with a name and a tested type. A refusal ends this workstation with 3 instead
            // of 0.
            if (!screen.setName("W" + std::to_string(c) + "-" + std::to_string(i)) ||
                !screen.setType("g") || !screen.leaveType() || !screen.save()) {
                return 3;
            }
        }
        return 0;
    });
    std::set<int64_t> numbers;
    const Strings rows = stored();
    for (const std::string& row : rows) {
        numbers.insert(std::stoll(row.substr(0, row.find('|'))));
    }
    EXPECT_EQ(rows.size(), 1U + 2 * kEach);
    // The set drops duplicates, so equal sizes mean that no number was given twice.
    EXPECT_EQ(numbers.size(), 1U + 2 * kEach);
    EXPECT_EQ(*numbers.begin(), 12);
    // One seeded row and 2 times 15 added ones make 31 rows. As 31 distinct numbers between 12 and
    // 42 fill that range completely, no number was skipped either.
    EXPECT_EQ(*numbers.rbegin(), 12 + 2 * kEach);
}

QUORVANE_INSTANTIATE_ENGINES(ShipMethodsTest);

/// An older data set whose `shipmeth` lacks the SORTORDER tag.
class ShipMethodsWithoutSortOrderTest : public ShipMethodsTest {
protected:
    // Registers the full set of tables, with one tag missing from one of them. Each definition is
    // copied before it is changed, and names are compared in lower case, so their spelling in the
    // catalog does not matter. The field sortorder itself remains, so addMethod can still write
    // it.
    void declare(platform::SchemaRegistry& registry) override {
        platform::SchemaRegistry all;
        app::registerAllTables(all);
        for (const platform::TableSchema* table : all.tables()) {
            platform::TableDef def = table->def();
            if (platform::lower(def.name) == "shipmeth") {
                std::erase_if(def.tags, [](const platform::TagDef& tag) {
                    return platform::lower(tag.name) == "sortorder";
                });
            }
            registry.add(std::move(def));
        }
    }
};

// The sort orders 3, 1, 2 would give the numbers 2, 3, 1 if they were used, so 1, 2, 3 can only be
// record order.
TEST_P(ShipMethodsWithoutSortOrderTest, TheListAndShiparrStayInRecordOrder) {
    addMethod(1, "UPS", 3);
    addMethod(2, "FEDEX", 1);
    addMethod(3, "USPS", 2);
    core::Session& s = begin();
    ShipMethodList list(s);
    Strings numbers;
    for (const ShipMethodEntry& e : list.lines()) {
        numbers.push_back(std::to_string(e.smnum));
    }
    EXPECT_EQ(numbers, (Strings{"1", "2", "3"}));
    // The exit must cope with the missing tag too: shiparr is rebuilt here in the same order as
    // the lines.
    list.exit();
    EXPECT_EQ(shiparr(s), (Strings{"UPS|1", "FEDEX|2", "USPS|3"}));
}

// The derived fixture is a suite of its own and needs its own instantiation; the tests written for
// ShipMethodsTest are not repeated on it.
QUORVANE_INSTANTIATE_ENGINES(ShipMethodsWithoutSortOrderTest);

}  // namespace
}  // namespace quorvane::shipping
