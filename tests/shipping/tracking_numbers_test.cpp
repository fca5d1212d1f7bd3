/*
 * Checks the tracking number rules as plain functions, then drives the TrackingNumbers screen on
 * the engines named at the end. A screen test goes one way: begin() gives a session, fill() lays
 * rows in the work table fdxtemp, expectForm queues what the user does, the module "fdxtknos" is
 * run, and fdxtemp is read back as text. The form callback must be queued before the run, since
 * the run is what calls it. The last tests check that the order and tracking number key finds
 * stored packages and that long numbers survive in the orders table.
 */
#include "shipping/tracking_numbers.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/session.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "shipping/shipping_modules.h"
#include "support/data_set_screen_fixture.h"

namespace quorvane::shipping {
namespace {

using platform::Date;
using platform::Decimal;
using platform::Value;

// A malformed figure in a case throws, so a typing slip stops the test and is not taken for some
// other amount.
Decimal dec(const char* text) {
    return Decimal::parseOrThrow(text);
}

// --- the rules ------------------------------------------------------------------------------

TEST(TrackingNumberRules, TheListLineLaysOutTrackingWeightCostAndPacker) {
    struct Case {
        const char* name;
        std::string trackno;
        const char* weight;
        const char* cost;
        std::string packer;
        std::string line;
    };
    // Weight and cost are right-aligned and turn to stars when they do not fit: 12345.00 needs
    // eight characters where the weight has seven, and 1000.00 needs seven where the cost has six.
    // 105.10 just fits.
    const std::vector<Case> cases = {
        {"a short number", "1Z999", "2.5", "7.25", "JD",
         "1Z999                       2.50         7.25  JD"},
        {"a FedEx number is cut to 18 in the line", "12345678901234567890123", "12.00", "105.10",
         "ABCD", "123456789012345678         12.00       105.10  ABCD"},
        {"figures past the pictures", "X", "12345.00", "1000.00", "",
         "X                        *******       ******  "},
        {"an empty row", "", "0", "0", "", "                            0.00         0.00  "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(trackingDescline(c.trackno, dec(c.weight), dec(c.cost), c.packer), c.line);
    }
}

TEST(TrackingNumberRules, TrackingNumbersCompareTrimmedAndKeyOnTheOrderNumberInTen) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // Blanks at either end do not count, so an empty number equals three blanks. Nothing is cut
    // before comparing: the two long numbers share their first 21 digits and still differ,
    // although a list line would show them alike.
    const std::vector<Case> cases = {
        {"1Z999", "1Z999", true},
        {"1Z999   ", "1Z999", true},
        {"  1Z999", "1Z999 ", true},
        {"1Z9990", "1Z999", false},
        {"123456789012345678901", "123456789012345678901234", false},
        {"", "   ", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " against " + c.b);
        EXPECT_EQ(sameTrackingNumber(c.a, c.b), c.same);
    }
    // The order number is right-aligned in ten places: 1234567 gets three leading blanks,
    // 1011234567 none. The tracking number follows with its outer blanks removed, so a package has
    // one key however its number was typed.
    EXPECT_EQ(odrnotknoKey(1234567, "1Z999"), "   12345671Z999");
    EXPECT_EQ(odrnotknoKey(1234567, " 1Z999  "), "   12345671Z999");
    EXPECT_EQ(odrnotknoKey(1011234567, "9"), "10112345679");
}

// --- the screen on both engines ------------------------------------------------------------------

/// A row of `fdxtemp`: tracking number, weight, cost, packer, sort, ship date.
struct Row {
    std::string trackno;
    const char* weight = "0";
    const char* cost = "0";
    std::string packer;
    // The value -1 marks the order's own package; the other loaded rows carry their record number.
    // Rows are read back in this order, so the own package comes first.
    int64_t sort = 0;
    // Left out in a case, this is the empty date, which shown() prints as nothing.
    Date shipdt;
};

/// A row as the test reads it back: "trackno|order|weight|cost|packer|sort|shipdt".
std::string shown(const platform::Record& row) {
    // A value that is no date and a date that is empty both end the text in a bare bar, as in
    // "1ZOWN|1234567|2.00|8.50|JD|-1|". The kind is asked first, so date() is read only from a
    // value that holds one.
    const Value& date = row.get("fd_shipdt");
    return platform::textOf(row.get("fd_trackno")) + "|" +
           std::to_string(platform::integerOf(row.get("fd_orderno"))) + "|" +
           platform::decimalOf(row.get("fd_weight")).toString(2) + "|" +
           platform::decimalOf(row.get("fd_shpcost")).toString(2) + "|" +
           platform::textOf(row.get("fd_packer")) + "|" +
           std::to_string(platform::integerOf(row.get("sort"))) + "|" +
           (date.isDate() && !date.date().isEmpty() ? date.date().toMdy() : "");
}

// Seven digits, so a key made from it starts with three blanks.
constexpr int64_t kOrder = 1234567;

/// The order's own package and two further packages (record numbers 3 and 7), the further
/// ones with their ship dates.
std::vector<Row> threePackages() {
    // Listed by ascending sort, so a row's place here is also its index on the screen: 1ZOWN is 0,
    // 1ZSECOND 1 and 1ZTHIRD 2.
    return {
        {"1ZOWN", "2.00", "8.50", "JD", -1, Date()},
        {"1ZSECOND", "1.50", "4.25", "JD", 3, Date(2024, 3, 1)},
        {"1ZTHIRD", "3.00", "6.00", "AB", 7, Date(2024, 3, 2)},
    };
}

class TrackingNumbersTest : public testing::DataSetScreenTest {
protected:
    // The tests start the screen by its module name, so the shipping modules have to be registered
    // before run() is called.
    void readySession(core::Session& session) override { registerShippingModules(session.modules); }

    /// Fills the order screen's `fdxtemp` as the order screen leaves it for the screen.
    void fill(core::Session& s, const std::vector<Row>& rows) {
        platform::Store& st = s.store();
        (void)s.closeArea("fdxtemp");
        // The columns come from the registry's layout and not from a list kept in the test, so a
        // change to the declared layout reaches these tests too.
        platform::Table& work = s.addArea(
            platform::WorkTable::create(st.work(), st.registry().layout("fdxtemp"), "fdxtemp"));
        // One record serves for all rows. The loop sets the same eight fields each time, so
        // nothing is carried over from the row before.
        platform::Record record(work.schema());
        for (const Row& r : rows) {
            record.set("fd_trackno", Value(r.trackno));
            // Loaded rows all belong to kOrder. A row added on the screen ends with 1234567 if
            // loaded rows were handed over, and with 0 if the list started empty.
            record.set("fd_orderno", Value(kOrder));
            record.set("fd_weight", Value(dec(r.weight)));
            record.set("fd_shpcost", Value(dec(r.cost)));
            record.set("fd_packer", Value(r.packer));
            record.set("sort", Value(r.sort));
            record.set("fd_shipdt", Value(r.shipdt));
            // The lines expected from m.lines() differ from this text, so a screen that showed the
            // stored line without building it anew would fail the first case.
            record.set("descline", Value("stale"));
            (void)work.append(record);
        }
    }

    /// `fdxtemp` in `sort` order.
    std::vector<std::string> fdxtemp(core::Session& s) {
        std::vector<std::string> out;
        platform::Table* work = s.area("fdxtemp");
        // A missing area is recorded as a failure and an empty list returned, so the null pointer
        // is not used and the caller's comparison still runs.
        if (work == nullptr) {
            ADD_FAILURE() << "fdxtemp is not open";
            return out;
        }
        // Set before goTop(), so rows come by sort value and not as they were appended. A new own
        // package therefore reads first even if it stood last on the screen.
        EXPECT_TRUE(work->setOrder("sort"));
        for (work->goTop(); !work->eof(); work->skip()) {
            out.push_back(shown(work->record()));
        }
        return out;
    }
};

/// One case: the rows the order screen hands over, what the user does on the screen, the
/// rows `fdxtemp` holds after it and the messages shown.
struct ScreenCase {
    const char* name;
    std::vector<Row> rows;
    // Runs while the form is open. It gets the scripted UI so that it can queue the answer to a
    // question just before the step that asks it.
    std::function<void(TrackingNumbers&, platform::ScriptedUi&)> act;
    std::vector<std::string> after;
    // Compared whole and in order. Yes/no questions are not among them: a case that only answers
    // questions expects an empty list.
    std::vector<std::string> messages;
};

TEST_P(TrackingNumbersTest, TheScreenEditsTheCopyAndSaveHandsItBack) {
    const std::vector<ScreenCase> cases = {
        {"three lines, the order's own stays the order's own",
         threePackages(),
         [](TrackingNumbers& m, platform::ScriptedUi&) {
             EXPECT_EQ(m.lines(), (std::vector<std::string>{
                                      "1ZOWN                       2.00         8.50  JD",
                                      "1ZSECOND                    1.50         4.25  JD",
                                      "1ZTHIRD                     3.00         6.00  AB",
                                  }));
             EXPECT_EQ(m.current(), 0);
             EXPECT_EQ(m.liveRows(), 3);
             EXPECT_EQ(m.currentPackage().sort, -1);
             m.save();
         },
         {"1ZOWN|1234567|2.00|8.50|JD|-1|", "1ZSECOND|1234567|1.50|4.25|JD|3|03/01/2024",
          "1ZTHIRD|1234567|3.00|6.00|AB|7|03/02/2024"},
         {}},
        {"the own line deleted and a new one added: the new one becomes the order's",
         threePackages(),
         [](TrackingNumbers& m, platform::ScriptedUi& ui) {
             ui.expectYesNo("Delete highlighted tracking number?", true);
             m.remove();
             EXPECT_EQ(m.liveRows(), 2);
             m.add();
             EXPECT_EQ(m.focus(), TrackingNumbers::Focus::Trackno);
             // Positions count live rows only: after the deletion two are left, at 0 and 1, so the
             // added row is at 2.
             EXPECT_EQ(m.current(), 2);
             // Of the 33 characters typed 30 are kept: the saved row lacks "XYZ", and the list
             // line shows only the first 18.
             m.setTrackno("123456789012345678901234567890XYZ");
             m.leaveField(TrackingNumbers::Field::Trackno);
             EXPECT_EQ(m.focus(), TrackingNumbers::Focus::None);
             EXPECT_TRUE(m.setWeight("4.5"));
             // A refused figure returns false and leaves the last good one in place, so the saved
             // weight is 4.50.
             EXPECT_FALSE(m.setWeight("4.5kg"));
             m.leaveField(TrackingNumbers::Field::Weight);
             EXPECT_TRUE(m.setCost("11.75"));
             // Cut to four characters, MKLO, both in the list line and in the saved row.
             m.setPacker("MKLONG");
             m.leaveField(TrackingNumbers::Field::Packer);
             EXPECT_EQ(m.lines().back(), "123456789012345678          4.50        11.75  MKLO");
             // With 1ZOWN gone no row has sort -1, so save() gives it to the added row, ahead of 3
             // and 7.
             m.save();
         },
         {"123456789012345678901234567890|1234567|4.50|11.75|MKLO|-1|",
          "1ZSECOND|1234567|1.50|4.25|JD|3|03/01/2024",
          "1ZTHIRD|1234567|3.00|6.00|AB|7|03/02/2024"},
         {}},
        {"every line deleted: nothing left for the order",
         threePackages(),
         [](TrackingNumbers& m, platform::ScriptedUi& ui) {
             // Nothing is selected between the removals: while a row is left, one stays current,
             // and after the third there is none, which current() tells as -1.
             for (int i = 0; i < 3; ++i) {
                 ui.expectYesNo("Delete highlighted tracking number?", true);
                 m.remove();
             }
             EXPECT_EQ(m.current(), -1);
             // No answer is queued, because without a row remove() asks nothing and only shows its
             // message.
             m.remove();
             m.save();
         },
         {},
         {"There are no tracking numbers to delete."}},
        {"a line left without a tracking number is dropped whatever it carries",
         threePackages(),
         [](TrackingNumbers& m, platform::ScriptedUi&) {
             m.select(2);
             m.add();
             EXPECT_TRUE(m.setWeight("9.00"));
             // Leaving the weight while the tracking number is empty shows the message and sends
             // the focus to the number. Leaving the cost shows it again, hence two messages;
             // save() then drops the row without a third.
             m.leaveField(TrackingNumbers::Field::Weight);
             EXPECT_EQ(m.focus(), TrackingNumbers::Focus::Trackno);
             EXPECT_TRUE(m.setCost("3.00"));
             m.leaveField(TrackingNumbers::Field::Cost);
             m.save();
         },
         {"1ZOWN|1234567|2.00|8.50|JD|-1|", "1ZSECOND|1234567|1.50|4.25|JD|3|03/01/2024",
          "1ZTHIRD|1234567|3.00|6.00|AB|7|03/02/2024"},
         {"The tracking no. must be filled in before saving this record.",
          "The tracking no. must be filled in before saving this record."}},
        {"add on an empty row is refused; add on an empty list is allowed",
         {},
         [](TrackingNumbers& m, platform::ScriptedUi&) {
             EXPECT_EQ(m.current(), -1);
             m.add();
             EXPECT_EQ(m.liveRows(), 1);
             // Refused because the current row has no number yet, so the count stays at 1. The
             // same call succeeds once setTrackno() has filled it.
             m.add();
             EXPECT_EQ(m.liveRows(), 1);
             EXPECT_EQ(m.focus(), TrackingNumbers::Focus::Trackno);
             m.setTrackno("1ZNEW");
             m.add();
             EXPECT_EQ(m.liveRows(), 2);
             m.setTrackno("1ZNEWER");
             m.save();
         },
         {"1ZNEW|0|0.00|0.00||-1|", "1ZNEWER|0|0.00|0.00||0|"},
         {"You must enter a tracking no. before trying to add another record."}},
        {"cancel after changes leaves the list as it was",
         threePackages(),
         [](TrackingNumbers& m, platform::ScriptedUi& ui) {
             ui.expectYesNo("Delete highlighted tracking number?", true);
             m.remove();
             m.setTrackno("CHANGED");
             // A no keeps the screen open with its changes pending, so the next cancel() asks
             // again. Only the yes closes it, and fdxtemp then still reads as it was filled.
             ui.expectYesNo("Exit without saving changes?", false);
             m.cancel();
             EXPECT_FALSE(m.closed());
             ui.expectYesNo("Exit without saving changes?", true);
             m.cancel();
             EXPECT_FALSE(m.saved());
         },
         {"1ZOWN|1234567|2.00|8.50|JD|-1|", "1ZSECOND|1234567|1.50|4.25|JD|3|03/01/2024",
          "1ZTHIRD|1234567|3.00|6.00|AB|7|03/02/2024"},
         {}},
        {"ship dates stay with their packages through edits and a new first package",
         threePackages(),
         [](TrackingNumbers& m, platform::ScriptedUi& ui) {
             m.select(1);
             EXPECT_TRUE(m.setWeight("1.75"));
             m.leaveField(TrackingNumbers::Field::Weight);
             m.select(0);
             ui.expectYesNo("Delete highlighted tracking number?", true);
             m.remove();
             // 1ZSECOND goes from sort 3 to -1 but keeps its ship date 03/01/2024 and the new
             // weight 1.75: the date follows the package, not its place in the list.
             m.save();
         },
         {"1ZSECOND|1234567|1.75|4.25|JD|-1|03/01/2024",
          "1ZTHIRD|1234567|3.00|6.00|AB|7|03/02/2024"},
         {}},
    };
    for (const ScreenCase& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        fill(s, c.rows);
        // The act of each case ends in save() or cancel(), so the form is finished when the lambda
        // returns.
        screens().expectForm<TrackingNumbers>("fdxtknos",
                                              [&](TrackingNumbers& m) { c.act(m, ui()); });
        EXPECT_TRUE(s.modules.run(s, "fdxtknos"));
        EXPECT_EQ(fdxtemp(s), c.after);
        EXPECT_EQ(messages(), c.messages);
        // The area "ftntemp" must not stay open in the session after the screen, whether it ended
        // by save or by cancel.
        EXPECT_EQ(s.area("ftntemp"), nullptr);
        finish();
    }
}

/// Save gives the order's own package to the first row in `sort` order when none is it: a
/// row added here before the rows read, the first added among them.
TEST_P(TrackingNumbersTest, SaveMakesTheFirstInSortOrderTheOrdersOwnPackage) {
    struct Case {
        const char* name;
        std::vector<Row> rows;
        std::vector<std::string> added;  // tracking numbers typed into added rows ("" none)
        std::string own;                 // the row that ends with sort -1 ("" none)
    };
    // In the first case R7 is loaded before R3, yet R3 becomes the own package because 3 is below
    // 7: the order of loading does not count.
    const std::vector<Case> cases = {
        {"rows read only: the lowest record number",
         {{"R7", "0", "0", "", 7}, {"R3", "0", "0", "", 3}},
         {},
         "R3"},
        {"an added row before the rows read", {{"R3", "0", "0", "", 3}}, {"A1"}, "A1"},
        {"the first added among those added", {{"R3", "0", "0", "", 3}}, {"A1", "A2"}, "A1"},
        {"an added row dropped for its empty number gives way to the next added",
         {{"R3", "0", "0", "", 3}},
         {"", "A2"},
         "A2"},
        {"a row of its own already there keeps it",
         {{"R3", "0", "0", "", 3}, {"OWN", "0", "0", "", -1}},
         {"A1"},
         "OWN"},
        {"no rows: nothing", {}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::Session& s = begin();
        fill(s, c.rows);
        screens().expectForm<TrackingNumbers>("fdxtknos", [&](TrackingNumbers& m) {
            // Add takes a row only after one with a number: the rows to be left empty are
            // emptied once every row is in.
            for (const std::string& trackno : c.added) {
                m.add();
                m.setTrackno(trackno.empty() ? "TEMP" : trackno);
            }
            for (size_t i = 0; i < c.added.size(); ++i) {
                if (c.added[i].empty()) {
                    // Added rows stand after the loaded ones. With one loaded row and {"", "A2"}
                    // added, the row to empty is at 1 + 0 = 1.
                    m.select(static_cast<int>(c.rows.size() + i));
                    m.setTrackno("");
                }
            }
            // An emptied row still counts as live here; it goes only at save().
            EXPECT_EQ(m.liveRows(), static_cast<int>(c.rows.size() + c.added.size()));
            m.save();
        });
        EXPECT_TRUE(s.modules.run(s, "fdxtknos"));
        std::vector<std::string> own;
        for (const std::string& row : fdxtemp(s)) {
            // Gathers each row whose sort is -1, so two own packages fail the comparison just as
            // none would.
            if (row.find("|-1|") != std::string::npos) {
                own.push_back(row.substr(0, row.find('|')));
            }
        }
        EXPECT_EQ(own,
                  c.own.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.own});
        finish();
    }
}

// --- the declarations --------------------------------------------------------------------------

TEST_P(TrackingNumbersTest, ImportsFindAPackageByOrderAndTrackingNumber) {
    platform::Database& db = data();
    // Two orders share the number 1ZAAA, so the tracking number alone could not tell their
    // packages apart.
    appendRow(db, "fdxtknos",
              {{"fd_orderno", Value(kOrder)},
               {"fd_trackno", Value("1ZAAA")},
               {"fd_shipdt", Value(Date(2024, 3, 1))}});
    appendRow(db, "fdxtknos",
              {{"fd_orderno", Value(int64_t{7654321})}, {"fd_trackno", Value("1ZAAA")}});
    appendRow(db, "fdxtknos", {{"fd_orderno", Value(kOrder)}, {"fd_trackno", Value("1ZBBB")}});
    auto table = db.open(*m_registry.find("fdxtknos"), "fdxtknos_read");
    // The seeks below look through this order, so the test stops here if it cannot be set.
    ASSERT_TRUE(table->setOrder("odrnotkno"));
    EXPECT_TRUE(table->seek(Value(odrnotknoKey(kOrder, "1ZBBB")), platform::SeekMode::Exact));
    EXPECT_EQ(platform::textOf(table->get("fd_trackno")), "1ZBBB");
    // The ship date shows which of the two 1ZAAA rows was found, since only the one of kOrder has
    // a date.
    EXPECT_TRUE(table->seek(Value(odrnotknoKey(kOrder, "1ZAAA")), platform::SeekMode::Exact));
    EXPECT_EQ(table->get("fd_shipdt").date(), Date(2024, 3, 1));
    // Both halves of the key must match: first a known order with an unknown number, then a known
    // number under an unknown order.
    EXPECT_FALSE(table->seek(Value(odrnotknoKey(kOrder, "1ZCCC")), platform::SeekMode::Exact));
    EXPECT_FALSE(table->seek(Value(odrnotknoKey(1111111, "1ZAAA")), platform::SeekMode::Exact));
}

TEST_P(TrackingNumbersTest, AFedExNumberOfTheScreenIsKeptWholeInTheOrder) {
    // With 23 and 22 characters both numbers are longer than the 18 a list line shows and shorter
    // than the 30 a row keeps.
    const std::string fedex = "12345678901234567890123";
    const std::string manifest = "9400111899223344556677";
    core::Session& s = begin();
    fill(s, {});
    screens().expectForm<TrackingNumbers>("fdxtknos", [&](TrackingNumbers& m) {
        m.add();
        m.setTrackno(fedex);
        m.add();
        m.setTrackno(manifest);
        m.save();
    });
    EXPECT_TRUE(s.modules.run(s, "fdxtknos"));
    ASSERT_EQ(fdxtemp(s).size(), 2U);
    platform::Table* work = s.area("fdxtemp");
    ASSERT_TRUE(work->setOrder("sort"));
    // The top row in sort order is the own package, here the first one added, and its number is
    // what goes into the order below.
    work->goTop();
    const std::string first = platform::textOf(work->get("fd_trackno"));
    EXPECT_EQ(first, fedex);
    // Typed and never left, the row still has its line (stored without its trailing blanks).
    EXPECT_EQ(platform::textOf(work->get("descline")),
              "123456789012345678          0.00         0.00");

    // The order screen takes the first package into the order; the order keeps it whole.
    platform::Database& db = data();
    appendRow(db, "orders", {{"ordernum", Value(kOrder)}, {"shiptrack", Value(first)}});
    // 22 and 12 characters make 34, of which the order keeps 30: the manifest number and
    // "12345678".
    appendRow(db, "orders",
              {{"ordernum", Value(kOrder + 1)}, {"shiptrack", Value(manifest + "123456789XYZ")}});
    auto orders = db.open(*m_registry.find("orders"), "orders_read");
    ASSERT_TRUE(orders->setOrder("ordernum"));
    ASSERT_TRUE(orders->seek(Value(kOrder), platform::SeekMode::Exact));
    EXPECT_EQ(platform::textOf(orders->get("shiptrack")), fedex);
    EXPECT_TRUE(sameTrackingNumber(platform::textOf(orders->get("shiptrack")), fedex + "  "));
    ASSERT_TRUE(orders->seek(Value(kOrder + 1), platform::SeekMode::Exact));
    EXPECT_EQ(platform::textOf(orders->get("shiptrack")), manifest + "12345678");
    finish();
}

// The TEST_P cases run only through this line; the plain TESTs at the top need no engine.
QUORVANE_INSTANTIATE_ENGINES(TrackingNumbersTest);

}  // namespace
}  // namespace quorvane::shipping
