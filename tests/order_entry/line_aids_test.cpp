/*
 * Exercises the helpers around order lines: removing a mistyped line, opening item notes, offering
 * daily specials at save, and listing and editing tracking numbers. Each test builds an
 * OrderScreen whose order state holds the totals and flags, while the lines sit in a table reached
 * through the session. The row on which that table stands decides what a removal or a notes call
 * acts on. Forms are scripted: a handler is registered first, then the call under test opens the
 * form and the handler drives it.
 */
#include "order_entry/line_aids.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/table_open.h"
#include "inventory/item_notes.h"
#include "order_dialogs/daily_specials.h"
#include "order_entry/order_commands.h"
#include "order_entry/order_line_entry.h"
#include "order_entry/order_save.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "order_entry/screen_order_dialogs.h"
#include "platform/store/date.h"
#include "platform/store/work_table.h"
#include "platform/ui/scripted_ui.h"
#include "shipping/tracking_numbers.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderScreen;
using platform::Date;
using platform::Value;

class LineAidsTest : public OrderFixtureTest {
protected:
    core::Session& start() {
        core::Session& s = startSession();
        // The session needs cfg open as a work area, because the daily specials test refreshes it
        // there after changing the row.
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        return s;
    }

    std::unique_ptr<OrderScreen> screenOn(core::Session& s, char type = 'S') {
        auto screen = std::make_unique<OrderScreen>(s, "ADD", type, -1, 0, 'O');
        // Replaces the order that the screen was built with, so that each test starts from the
        // same plain customer and the requested type.
        screen->order() = newOrder(s, kPlainCustomer, type);
        return screen;
    }

    // The quantity is 1, so the subtotal is simply the sum of the prices. The new line becomes the
    // current one, which the item notes test relies on.
    void line(core::Session& s, const char* item, int64_t sortorder, const char* price) {
        (void)addLine(s, {{"item", text(item)},
                          {"quanto", whole(1)},
                          {"it_unlist", money(price)},
                          {"sortorder", whole(sortorder)}});
    }

    // Writes through a second opening of cfg under its own alias, and adds the row if the table is
    // empty. The session's own area has to be refreshed before it is sure to see the change.
    void setCfg(const Fields& fields) {
        auto cfg = store().installation().open(*m_registry.find("cfg"), "cfg_fix");
        cfg->goTop();
        if (cfg->eof()) {
            (void)cfg->appendBlank();
        }
        cfg->replace(fields);
    }

    std::vector<std::string> trackingList(const OrderScreen& screen) {
        std::vector<std::string> rows;
        // Each row holds the number and then the weight. A weight of 2.50 is shown as 2.5, so OWN1
        // comes out as "OWN1|2.5".
        for (const auto& row : screen.trknoarr) {
            // The empty list's one entry keeps its blanks.
            const std::string number = row[0].isText() ? row[0].text() : std::string();
            rows.push_back((platform::alltrim(number).empty() ? number : shown(row[0])) + "|" +
                           shown(row[1]));
        }
        return rows;
    }
};

// Removal works on the current line and returns -1 with a message when the table stands before the
// first line or past the last. An empty table counts as past the last.
TEST_P(LineAidsTest, ATypoRemovalLeavesNoLineAndRecomputes) {
    core::Session& s = start();
    auto screen = screenOn(s);
    platform::Table& lines = order_entry::lineTable(s);

    EXPECT_EQ(order_entry::DataEntryError(s, screen->order()), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(order_entry::kDeleteAtEndText)});

    line(s, "A100", 1, "10.00");
    line(s, "A10", 2, "9.00");
    order_entry::ReCalcTotals(s, screen->order());
    EXPECT_EQ(screen->order().number("subtotal").toString(2), "19.00");
    lines.goTop();
    // Steps back from the first row to stand before it, which is the other position where there is
    // no line to remove.
    lines.skip(-1);
    ASSERT_TRUE(lines.bof());
    ui().clear();
    EXPECT_EQ(order_entry::DataEntryError(s, screen->order()), -1);
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(order_entry::kDeleteAtStartText)});

    // Stands on A10. Removing it takes the subtotal from 19.00 to 10.00 with no recalculation by
    // the test, and leaves A100 as the selected line.
    lines.goBottom();
    EXPECT_EQ(order_entry::DataEntryError(s, screen->order()), 0);
    EXPECT_EQ(lineRows(s, {"item", "selitem"}), std::vector<std::string>{"A100|T"});
    EXPECT_EQ(screen->order().number("subtotal").toString(2), "10.00");
    EXPECT_TRUE(screen->order().flag("dirtydata"));

    // The screen's "Typo" button is the same removal, then starts the next line.
    ui().clear();
    lines.goTop();
    // Removes the last line left, so the subtotal drops to 0.00. The one row found afterwards is
    // the blank line started in its place.
    EXPECT_EQ(screen->lines().typo(), 0);
    EXPECT_EQ(lineRows(s, {"item", "selitem"}), std::vector<std::string>{"|T"});
    EXPECT_EQ(screen->order().number("subtotal").toString(2), "0.00");
    EXPECT_TRUE(messages().empty());
    finish();
}

// Each added line becomes the current one, so the three calls meet in turn no item, an item
// without a stock record, and A100. The first two each leave one message and open no form.
TEST_P(LineAidsTest, ItemNotesNeedAnItemWithAStockRecord) {
    core::Session& s = start();
    auto screen = screenOn(s);
    order_entry::OrderLineEntry& entry = screen->lines();
    line(s, "", 1, "0.00");
    entry.itemNotes();
    // Without an item the cursor goes to the "..." button.
    EXPECT_EQ(entry.focus(), order_entry::LineField::LookupButton);
    line(s, "NOSUCH", 2, "1.00");
    entry.itemNotes();
    line(s, "A100", 3, "10.00");
    std::vector<std::string> opened;
    screens().expectForm<inventory::ItemNote>([&opened](inventory::ItemNote& note) {
        opened.push_back(note.item());
        // The handler closes the form itself, so that itemNotes() can return.
        note.exit();
    });
    entry.itemNotes();
    EXPECT_EQ(messages(),
              (std::vector<std::string>{std::string(order_entry::kNoItemForNotesText),
                                        std::string(order_entry::kItemNotLocatedText)}));
    EXPECT_EQ(opened, std::vector<std::string>{"A100"});
    finish();
}

// The offer needs an order that is not a refund, at least a special or a note, and an end date
// that has not passed. An empty date sets no end.
TEST_P(LineAidsTest, DailySpecialsAreOfferedOnceWhileTheScreenIsOpen) {
    core::Session& s = start();
    order_entry::ScreenOrderDialogs dialogs;
    // Declared after dialogs, so it is destroyed first and never outlives the object it refers to.
    const order_entry::InstalledOrderDialogs installed(s, dialogs);
    struct Case {
        const char* name;
        char type;
        bool special;
        std::string notes;
        Date end;
        bool shown;
    };
    const std::vector<Case> cases = {
        {"a refund", 'R', true, "", Date(), false},
        {"neither specials nor notes", 'S', false, "", Date(), false},
        {"ended yesterday", 'S', true, "Today only", Date(2024, 3, 4), false},
        {"a standard order", 'S', true, "", Date(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        emptyTable("dailyspc");
        if (c.special) {
            appendRow(data(), "dailyspc", {{"dsitem", text("A100")}, {"quanto", whole(1)}});
        }
        setCfg({{"dsnotes", text(c.notes)}, {"dsenddate", Value(c.end)}});
        // setCfg() wrote through another opening of the table, so the session's copy is read again
        // before the save looks at it.
        s.area("cfg")->refresh();
        auto screen = screenOn(s, c.type);
        screen->order().set("noshpcost", yes());
        line(s, "A10", 1, "9.00");
        if (c.shown) {
            screens().expectForm<order_dialogs::DailySpecials>(
                [](order_dialogs::DailySpecials& offer) { offer.exit(); });
        }
        // The list of shown forms grows over all the cases, so each one compares against its own
        // starting count.
        const size_t before = screens().shown.size();
        const std::string kind(1, c.type);
        EXPECT_TRUE(order_entry::OrderIsOkToSave(s, screen->order(), -1, kind, "ADD"));
        EXPECT_EQ(screens().shown.size() - before, c.shown ? 1U : 0U);
        // Set after the first check even when nothing was offered, as in the first three cases.
        EXPECT_TRUE(screen->order().flag("skipds"));
        // The next new order of the same screen is not offered them again.
        order_entry::blankOrderFields(*screen, {"custnum"});
        screen->order().set("odr_type", text(kind));
        EXPECT_TRUE(screen->order().flag("skipds"));
        EXPECT_TRUE(order_entry::OrderIsOkToSave(s, screen->order(), -1, kind, "ADD"));
        EXPECT_EQ(screens().shown.size() - before, c.shown ? 1U : 0U);
        // The lines belong to the session and would outlast this case's screen. The cast to a
        // reference throws if the table is not a work table.
        dynamic_cast<platform::WorkTable&>(order_entry::lineTable(s)).zap();
    }
    finish();
}

// The order's own number comes from its shiptrack, weight and shipcost fields, and the other
// packages from fdxtknos rows with the same order number. With neither, the list still has one
// entry, a number of 12 blanks.
TEST_P(LineAidsTest, TheOrdersOwnTrackingNumberIsListedFirst) {
    core::Session& s = start();
    auto screen = screenOn(s);
    EXPECT_EQ(order_entry::CreateTrkArr(*screen), 0);
    EXPECT_EQ(trackingList(*screen), std::vector<std::string>{std::string(12, ' ') + "|"});

    for (const char* number : {"T2", "T3"}) {
        appendRow(data(), "fdxtknos",
                  {{"fd_orderno", whole(1000001)},
                   {"fd_trackno", text(number)},
                   {"fd_weight", money("1.25")},
                   {"fd_shpcost", money("3.00")},
                   {"fd_packer", text("PK")}});
    }
    // Belongs to another order, so X9 must not turn up in the list.
    appendRow(data(), "fdxtknos", {{"fd_orderno", whole(1000002)}, {"fd_trackno", text("X9")}});
    order_entry::OrderState& m = screen->order();
    m.set("ordernum", whole(1000001));
    m.set("shiptrack", text("OWN1"));
    m.set("weight", money("2.50"));
    m.set("shipcost", money("7.00"));
    EXPECT_EQ(order_entry::CreateTrkArr(*screen), 0);
    EXPECT_EQ(trackingList(*screen), (std::vector<std::string>{"OWN1|2.5", "T2|1.25", "T3|1.25"}));
    // The same call also fills this table. A sort value of -1 keeps the order's own number ahead
    // of the packages, which count from 1. In each text the number is padded to 18 characters,
    // followed by 7 blanks, the weight in 7, 8 blanks and the cost in 6. The packer follows after
    // two blanks, and OWN1 has none.
    platform::Table& list = *s.area("fdxtemp");
    std::vector<std::string> lines;
    for (list.goTop(); !list.eof(); list.skip()) {
        lines.push_back(shown(list.get("sort")) + ":" + shown(list.get("descline")));
    }
    EXPECT_EQ(lines,
              (std::vector<std::string>{"-1:OWN1" + std::string(14, ' ') + std::string(7, ' ') +
                                            "   2.50" + std::string(8, ' ') + "  7.00",
                                        "1:T2" + std::string(16, ' ') + std::string(7, ' ') +
                                            "   1.25" + std::string(8, ' ') + "  3.00  PK",
                                        "2:T3" + std::string(16, ' ') + std::string(7, ' ') +
                                            "   1.25" + std::string(8, ' ') + "  3.00  PK"}));
    finish();
}

// Adding the first number copies it and its weight to the order, sets the ship date to today and
// raises the flag for the next due date. Removing the last one empties shiptrack and asks whether
// to clear the date as well.
TEST_P(LineAidsTest, TheFirstTrackingNumberDatesTheShipmentAndTheLastMayClearIt) {
    core::Session& s = start();
    auto screen = screenOn(s);
    order_entry::OrderState& m = screen->order();
    EXPECT_EQ(order_entry::CreateTrkArr(*screen), 0);

    screens().expectForm<shipping::TrackingNumbers>([](shipping::TrackingNumbers& t) {
        t.add();
        t.setTrackno("1Z100");
        // A failed ASSERT leaves only this handler, so the form would not be saved and the checks
        // after EditTrkNos would fail as well.
        ASSERT_TRUE(t.setWeight("3.5"));
        t.save();
    });
    EXPECT_EQ(order_entry::EditTrkNos(*screen), 0);
    EXPECT_EQ(m.text("shiptrack"), "1Z100");
    EXPECT_EQ(m.number("weight").toString(2), "3.50");
    EXPECT_EQ(m.get("fxshipdate"), Value(s.clock().today()));
    EXPECT_TRUE(m.flag("vl_set_next_due_date"));
    EXPECT_FALSE(m.flag("vl_clear_next_due_date"));
    EXPECT_TRUE(m.flag("dirtydata"));
    EXPECT_EQ(trackingList(*screen), std::vector<std::string>{"1Z100|3.5"});

    // The pass that keeps the date has to come first. Its package is then put back on an order
    // that is already dated, which the last check in the loop depends on.
    for (const bool clear : {false, true}) {
        SCOPED_TRACE(clear);
        screens().expectForm<shipping::TrackingNumbers>([](shipping::TrackingNumbers& t) {
            while (t.liveRows() > 0) {
                t.remove();
            }
            t.save();
        });
        ui().expectYesNo(std::string(shipping::kFdxDeleteQuestion), true);
        // Asked after the deletion itself is confirmed. The answer decides between an empty date
        // and today's, and whether the flag to clear the due date is raised.
        ui().expectYesNo(std::string(order_entry::kClearShipDateQuestion), clear);
        EXPECT_EQ(order_entry::EditTrkNos(*screen), 0);
        EXPECT_EQ(m.text("shiptrack"), "");
        EXPECT_EQ(m.get("fxshipdate"), Value(clear ? Date() : s.clock().today()));
        EXPECT_EQ(m.flag("vl_clear_next_due_date"), clear);
        // The first edit raised this flag, so the removal has to lower it again whichever answer
        // is given.
        EXPECT_FALSE(m.flag("vl_set_next_due_date"));
        EXPECT_EQ(trackingList(*screen), std::vector<std::string>{std::string(12, ' ') + "|"});
        if (!clear) {
            // Put the package back for the second pass.
            screens().expectForm<shipping::TrackingNumbers>([](shipping::TrackingNumbers& t) {
                t.add();
                t.setTrackno("1Z100");
                t.save();
            });
            EXPECT_EQ(order_entry::EditTrkNos(*screen), 0);
            EXPECT_EQ(m.text("shiptrack"), "1Z100");
            // The shipment keeps the date it had.
            EXPECT_FALSE(m.flag("vl_set_next_due_date"));
        }
    }
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(LineAidsTest);

}  // namespace
}  // namespace quorvane::testing
