/*
 * Checks the daily specials offer and the promotion window by running scripted steps on their form
 * objects. SpecialsDialogs leads the save check's dailySpecials hook to DisplayDS, so a save can
 * open the form and be refused by its outcome. A test starts the session, builds an order with one
 * line, registers the form step and only then saves, because the step runs inside the save. The
 * remaining tests call DisplayDS and promomsg directly to see whether a form appears.
 */
#include "order_dialogs/daily_specials.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "order_dialogs/cross_sell.h"
#include "order_dialogs/offers_fixture.h"
#include "order_entry/order_save.h"
#include "order_entry/order_state.h"
#include "platform/store/date.h"
#include "platform/store/value.h"
#include "platform/ui/scripted_ui.h"
#include "platform/ui/screens.h"

namespace quorvane::testing {
namespace {

using order_dialogs::DailySpecials;
using order_dialogs::PromotionMessage;
using order_entry::OrderState;
using platform::Date;
using platform::Value;

/// The order screen's dialogs with the daily specials of the order dialogs.
class SpecialsDialogs : public ScriptedOrderDialogs {
public:
    bool dailySpecials(core::Session& session, OrderState& order) override {
        // DisplayDS gives -1 when specials were added to the order and 0 when the save may go on;
        // true from this hook makes the save check refuse.
        return order_dialogs::DisplayDS(session, order) == -1;
    }
};

class DailySpecialsTest : public OffersTest {
protected:
    core::Session& start() {
        core::Session& s = startSession();
        // The session keeps a plain pointer to a member of the fixture, so the session must not
        // use its dialogs once the fixture is gone.
        s.part<order_entry::OrderEntryState>().dialogs = &m_specials;
        setCfg(s, {{"dsnotes", text("Mugs all week")}});
        return s;
    }
    OrderState typedOrder(core::Session& s, char type = 'S') {
        OrderState order = newOrder(s, kPlainCustomer, type);
        order.set("noshpcost", yes());
        addLine(s, {{"item", text("A10")},
                    {"sortorder", whole(1)},
                    {"quanto", whole(1)},
                    {"it_unlist", money("9.00")},
                    {"taxable", platform::Value(false)}});
        return order;
    }
    bool okToSave(core::Session& s, OrderState& order) {
        return order_entry::OrderIsOkToSave(s, order, -1, std::string(1, order.code("odr_type")),
                                            "ADD");
    }

    SpecialsDialogs m_specials;
};

TEST_P(DailySpecialsTest, AddedSpecialsRefuseTheFirstSaveOnceWithTheirPriceAndDiscount) {
    core::Session& s = start();
    OrderState order = typedOrder(s);
    screens().expectForm<DailySpecials>([](DailySpecials& screen) {
        EXPECT_EQ(screen.notes(), "Mugs all week");
        ASSERT_EQ(screen.rows().size(), 3U);
        EXPECT_EQ(screen.listLines()[0],
                  "No      A100        Blue mug special                      1    20.00  10.0     "
                  "18.00 ");
        screen.setCurrent(0);
        screen.choose();
        screen.setCurrent(1);
        screen.choose();
        // Rows 0 and 1 are chosen here: 18.00 after the discount plus 5.00 makes 23.00.
        EXPECT_EQ(screen.total().toString(2), "23.00");
        screen.setCurrent(2);
        screen.choose();
        screen.setNotes("Typed over");
        screen.addItems();
    });
    EXPECT_FALSE(okToSave(s, order));
    EXPECT_TRUE(order.flag("skipds"));
    // The specials' price and discount over the engine's fill; the ghost item adds no line.
    EXPECT_EQ(lineRows(s, {"item", "quanto", "it_unlist", "discount", "dllrdisc", "itemtotal"}),
              (std::vector<std::string>{"A10|1|9.00|0.00|F|9.00", "A100|1|20.00|10.00|F|18.00",
                                        "B200|1|5.00|0.00|F|5.00"}));
    // 9.00 for the typed A10 plus 18.00 and 5.00 for the added specials. GHOSTX has no stock
    // record, so its 1.00 is missing and the message below appears instead.
    EXPECT_EQ(order.number("subtotal").toString(2), "32.00");
    EXPECT_EQ(messages(), std::vector<std::string>{"Not a valid, active SKU.  Please re-enter."});
    // The next save goes on without a second offer; the notes were never stored.
    EXPECT_TRUE(okToSave(s, order));
    EXPECT_EQ(screens().shown.size(), 1U);
    EXPECT_EQ(storedRows("dailyspc", {"dsitem"}).size(), 3U);
    finish();
}

TEST_P(DailySpecialsTest, ExitLetsTheSaveGoOnAndNothingSelectedStaysOpen) {
    core::Session& s = start();
    OrderState order = typedOrder(s);
    screens().expectForm<DailySpecials>([](DailySpecials& screen) {
        // With nothing selected, addItems only gives a message and leaves the form open, so the
        // same step can go on.
        screen.addItems();
        EXPECT_FALSE(screen.closed());
        screen.allYes();
        // 18.00 + 5.00 + 1.00: the total counts GHOSTX too, although adding it would be refused.
        EXPECT_EQ(screen.total().toString(2), "24.00");
        screen.allNo();
        EXPECT_EQ(screen.total().toString(2), "0.00");
        screen.exit();
    });
    EXPECT_TRUE(okToSave(s, order));
    EXPECT_EQ(lineRows(s, {"item"}), std::vector<std::string>{"A10"});
    EXPECT_EQ(messages(), std::vector<std::string>{"No items have been selected."});
    finish();
}

// The defaults describe an order that gets the offer, so a table row names just what differs from
// that.
struct OfferCase {
    const char* name;
    char type = 'S';
    std::optional<Date> end;  // cfg.dsenddate
    bool notes = true;
    bool rows = true;
    bool shown = true;
};

// The session's day is 5 March 2024: an end date of that day still offers, 4 March does not.
// Either notes or rows are enough; with neither, no form opens.
const OfferCase kOfferCases[] = {
    {.name = "EndedYesterday", .end = Date(2024, 3, 4), .shown = false},
    {.name = "EndsToday", .end = Date(2024, 3, 5)},
    {.name = "NoEndDate"},
    {.name = "NotesWithoutRows", .rows = false},
    {.name = "RowsWithoutNotes", .notes = false},
    {.name = "NeitherNotesNorRows", .notes = false, .rows = false, .shown = false},
    {.name = "ZeroValueOrderUsesTheOfferUp", .type = 'Z', .shown = false},
};

TEST_P(DailySpecialsTest, OfferedOnlyOnStandardOrdersUntilTheEndDate) {
    core::Session& s = start();
    for (const OfferCase& c : kOfferCases) {
        SCOPED_TRACE(c.name);
        // The cases share one session, so both settings are written each time. A missing end date
        // is written as an empty Date, which clears the one left by an earlier case.
        setCfg(s, {{"dsnotes", text(c.notes ? "Notes" : "")},
                   {"dsenddate", c.end ? Value(*c.end) : Value(Date())}});
        if (!c.rows) {
            emptyTable("dailyspc");
        }
        OrderState order = typedOrder(s, c.type);
        if (c.shown) {
            screens().expectForm<DailySpecials>([&](DailySpecials& screen) {
                EXPECT_EQ(screen.rows().empty(), !c.rows);
                screen.exit();
            });
        }
        // The list of shown forms grows from case to case, so each case counts its own by
        // difference.
        const size_t before = screens().shown.size();
        EXPECT_EQ(order_dialogs::DisplayDS(s, order), 0);
        EXPECT_TRUE(order.flag("skipds"));
        EXPECT_EQ(screens().shown.size() - before, c.shown ? 1U : 0U);
        EXPECT_TRUE(screens().done());
        if (!c.rows) {
            // Puts back one row, because the next case needs a table that is not empty.
            special("A100", "Blue mug special", "20.00", "10.0", "18.00");
        }
    }
}

TEST_P(DailySpecialsTest, PromotionWindowIsTitledByTheKeysDescription) {
    core::Session& s = start();
    OrderState order = newOrder(s, kPlainCustomer, 'S', 5, "PROMO");
    screens().expectForm<PromotionMessage>([](PromotionMessage& window) {
        // The stored description "  Spring Sale " loses its outer blanks before " Promotion"
        // follows.
        EXPECT_EQ(window.title(), "Spring Sale Promotion");
        EXPECT_EQ(window.text(), "Free shipping on mugs");
        window.proceed();
    });
    order_dialogs::promomsg(s, order);
    // A key without a promotion text shows nothing.
    order.set("advert", text("KEY5"));
    order_dialogs::promomsg(s, order);
    EXPECT_EQ(screens().shown, std::vector<std::string>{"promomsg"});
    finish();
}

QUORVANE_INSTANTIATE_ENGINES(DailySpecialsTest);

}  // namespace
}  // namespace quorvane::testing
