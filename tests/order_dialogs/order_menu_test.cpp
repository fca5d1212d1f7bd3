#include "order_dialogs/order_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "order_dialogs/quick_review.h"
#include "order_dialogs/status_buckets.h"
#include "order_entry/order_commands.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "platform/store/value.h"

namespace quorvane::testing {
namespace {

using order_dialogs::OrderMenu;
using order_dialogs::OrderMenuCommand;
using order_entry::OrderScreen;
using platform::Value;

/// The order screen's commands as a test scripts them: each call is logged by name and
/// answers from the flags.
class LoggedCommands : public order_dialogs::OrderMenuCommands {
public:
    // Names in call order. Tests that use one menu twice clear it in between.
    std::vector<std::string> log;
    bool okToExitAnswer = true;
    bool returnAnswer = true;
    bool newCallAnswer = true;
    // The answer of undo, separate from the others because it tells whether the order was dropped,
    // not whether the call may go on.
    bool undoDropsOrder = false;
    bool cancelSwitches = true;
    bool paymentFound = true;

    void saveChanges() override { log.push_back("save"); }
    bool undoChanges() override { return logged("undo", undoDropsOrder); }
    bool okToExit() override { return logged("okToExit", okToExitAnswer); }
    bool newCall() override { return logged("newCall", newCallAnswer); }
    bool returnToCust() override { return logged("returnToCust", returnAnswer); }
    bool clearShipTo() override { return logged("clearShipTo", true); }
    bool firstRec() override { return logged("first", true); }
    bool prevRec() override { return logged("previous", true); }
    bool nextRec() override { return logged("next", true); }
    bool lastRec() override { return logged("last", true); }
    bool addOrder() override { return logged("addOrder", true); }
    bool cancelOrder() override { return logged("cancelOrder", cancelSwitches); }
    void putOnHold() override { log.push_back("hold"); }
    void issueRefund() override { log.push_back("refund"); }
    void zeroValueOrder() override { log.push_back("zeroValue"); }
    bool payRec() override { return logged("payRec", paymentFound); }
    bool processPayments() override { return logged("processPayments", true); }
    // Answers false, so a print bar that verifies first stops there and the log holds this one
    // name.
    bool verifyAndSave() override { return logged("verifyAndSave", false); }
    void browseRecord() override { log.push_back("browse"); }
    void closeScreen() override { log.push_back("close"); }

private:
    bool logged(const char* name, bool answer) {
        log.push_back(name);
        return answer;
    }
};

class OrderMenuTest : public OrderFixtureTest {
protected:
    // The menu refers to the screen and the commands, so it is declared last: members are
    // destroyed in reverse order and the menu goes before what it uses.
    struct Menu {
        std::unique_ptr<OrderScreen> screen;
        LoggedCommands commands;
        std::unique_ptr<OrderMenu> menu;
    };

    // Returns the set on the heap because the menu keeps a reference to the commands inside it,
    // and their address must not change when the set is handed to the test.
    std::unique_ptr<Menu> menuOn(core::Session& s, char cordertype, const Fields& fields = {}) {
        auto m = std::make_unique<Menu>();
        m->screen = std::make_unique<OrderScreen>(s, "EDIT", cordertype, 1000001, 0, 'O');
        // A blank type stays on the screen but cannot make an order, so the order itself is built
        // as S. The extra fields are set after this, because the assignment replaces the whole
        // order.
        m->screen->order() = newOrder(s, kPlainCustomer, cordertype == ' ' ? 'S' : cordertype);
        for (const auto& [field, value] : fields) {
            m->screen->order().set(field, value);
        }
        m->menu = std::make_unique<OrderMenu>(*m->screen, m->commands);
        return m;
    }

    /// A bar as "caption with its access letter marked|available".
    static std::string shownBar(const OrderMenu& menu, const char* pad, int number) {
        const order_dialogs::OrderMenuBar* bar = menu.bar(pad, number);
        if (bar == nullptr) {
            // A word rather than a failure, so an absent bar shows up in the compared text next to
            // its neighbours.
            return "missing";
        }
        return order_dialogs::markedCaption(bar->caption, bar->access) + "|" +
               (menu.barAvailable(pad, number) ? "on" : "off");
    }
};

// Flattens the whole menu to text, which pins captions, access letters, shortcuts and positions
// together. Bars without an access letter, such as Help File, come out unmarked.
TEST_P(OrderMenuTest, PadsAndBarsCarryTheirCaptionsAccessLettersAndShortcuts) {
    core::Session& s = startSession();
    auto m = menuOn(s, 'S');
    std::vector<std::string> pads;
    for (const order_dialogs::OrderMenuPad& pad : m->menu->pads()) {
        std::string bars;
        for (const order_dialogs::OrderMenuBar& bar : pad.bars) {
            // Separators keep their place in the list and take a number. In File the dash is bar
            // 3, so New Call is 4 and Exit is 5, the numbers that the tests below pass to choose.
            bars += bar.separator() ? std::string("-")
                                    : order_dialogs::markedCaption(bar.caption, bar.access);
            bars += bar.shortcut.empty() ? "" : " (" + bar.shortcut + ")";
            bars += ";";
        }
        pads.push_back(order_dialogs::markedCaption(pad.caption, pad.access) + ": " + bars);
    }
    EXPECT_EQ(pads, (std::vector<std::string>{
                        "&File: &Save Changes;&Undo Changes;-;&New Call;E&xit (F10);",
                        "&Edit: &Undo (Ctrl+Z);&Redo (Ctrl+R);-;Cu&t (Ctrl+X);&Copy (Ctrl+C);"
                        "&Paste (Ctrl+V);-;Clear &Ship-To;",
                        "&Record: &First;&Previous;&Next;&Last;",
                        "&Process: &Add New Order;&Cancel Current Order;Put Order on &Hold;"
                        "Issue &Refund;&Zero Value Order;-;&Process Payments;Print &Work Order;"
                        "Print &Invoice;Print Picking &Ticket;Print Packing &Slip;Print &Label;"
                        "Review Histor&y;Browse Record;",
                        "&Help: Help File;&Info / Special Offers;&About;",
                    }));
}

TEST_P(OrderMenuTest, OnlyHelpOpensWhileAnotherWindowIsOnTop) {
    core::Session& s = startSession();
    auto m = menuOn(s, 'S');
    for (const char* pad : {"File", "Edit", "Record", "Process"}) {
        // The second argument tells whether the screen's own window is on top. With false only
        // Help stays open.
        EXPECT_TRUE(m->menu->padAvailable(pad, true)) << pad;
        EXPECT_FALSE(m->menu->padAvailable(pad, false)) << pad;
    }
    EXPECT_TRUE(m->menu->padAvailable("Help", true));
    EXPECT_TRUE(m->menu->padAvailable("Help", false));
}

/// The installed skip rules: the screen's order type, the zero-value flag and the
/// processed flag against bars 2 (cancel), 4 (refund) and 5 (zero value).
struct SkipCase {
    const char* name;
    char cordertype;
    // The defaults describe a plain order with the three bars available, so a case names only what
    // departs from that.
    bool zerovalue = false;
    bool processed = false;
    bool cancel = true;
    bool refund = true;
    bool zeroValue = true;
};

// Three separate rules show here. Cancel is barred by the processed flag alone, zero value needs
// type S or B, and refund needs the same types and no zero-value flag. The zero-value back order
// therefore loses refund but keeps zero value.
const SkipCase kSkipCases[] = {
    {.name = "standard", .cordertype = 'S'},
    {.name = "processed standard", .cordertype = 'S', .processed = true, .cancel = false},
    {.name = "refund", .cordertype = 'R', .refund = false, .zeroValue = false},
    {.name = "zero value", .cordertype = 'Z', .refund = false, .zeroValue = false},
    {.name = "empty parent", .cordertype = 'E', .refund = false, .zeroValue = false},
    {.name = "back order", .cordertype = 'B'},
    {.name = "zero-value back order", .cordertype = 'B', .zerovalue = true, .refund = false},
    {.name = "no order type", .cordertype = ' ', .refund = false, .zeroValue = false},
};

TEST_P(OrderMenuTest, InstalledSkipRulesFollowTheOrderAsItStands) {
    core::Session& s = startSession();
    for (const SkipCase& c : kSkipCases) {
        SCOPED_TRACE(c.name);
        // The type goes to the screen and the two flags to the order, because the rules draw on
        // both.
        auto m = menuOn(s, c.cordertype,
                        {{"zerovalue", Value(c.zerovalue)}, {"processed", Value(c.processed)}});
        EXPECT_EQ(m->menu->barAvailable("Process", 2), c.cancel);
        EXPECT_EQ(m->menu->barAvailable("Process", 4), c.refund);
        EXPECT_EQ(m->menu->barAvailable("Process", 5), c.zeroValue);
        EXPECT_TRUE(m->menu->barAvailable("Process", 3));
        EXPECT_FALSE(m->menu->barAvailable("Process", 6));  // the separator
        // The rule is read when the pad opens: a cancelled choice changes nothing.
        m->commands.log.clear();
        // A barred choice returns false and calls nothing, so "refund" is logged exactly in the
        // cases where the bar is available.
        EXPECT_EQ(m->menu->choose("Process", 4), c.refund);
        EXPECT_EQ(m->commands.log,
                  c.refund ? std::vector<std::string>{"refund"} : std::vector<std::string>{});
    }
}

/// The redefined Process bars after a refresh, by order state.
struct RefreshCase {
    const char* name;
    // Set over a new S order on a screen of type S, so a case turns the order into a refund
    // through the ordertype field while the screen's own type stays S.
    std::vector<std::pair<std::string, platform::Value>> order;
    std::string packingSetting;
    std::vector<std::string> bars;  // bars 2, 3, 7, 8, 9, 10 as shownBar writes them
    OrderMenuCommand bar10;
};

// Refresh picks captions as well as availability. Status D turns Cancel into Reactivate and shuts
// bars 3, 7, 8 and 9. A payment number turns Process into Reprocess, and type R turns Payments
// into Refund, so both together read Reprocess Refund. Bar 10 follows the pckslptype setting: PICK
// in either letter case gives the picking ticket, PACK the packing slip.
TEST_P(OrderMenuTest, ARefreshRedefinesSixProcessBarsByTheOrdersState) {
    const std::vector<RefreshCase> cases = {
        {"cancelled",
         {{"odr_status", text("D")}},
         "PICK",
         {"Rea&ctivate Current Order|on", "Put Order on &Hold|off", "&Process Payments|off",
          "Print &Work Order|off", "Print &Invoice|off", "Print Picking &Ticket|on"},
         OrderMenuCommand::PrintPickingTicket},
        {"settled card payment",
         {{"icvsettled", yes()}, {"paynum", whole(5)}},
         "PACK",
         {"&Cancel Current Order|off", "Put Order on &Hold|on", "Re&process Payments|on",
          "Print &Work Order|on", "Print &Invoice|on", "Print Packing &Slip|on"},
         OrderMenuCommand::PrintPackingDocument},
        {"refund with a payment",
         {{"paynum", whole(5)}, {"ordertype", text("R")}},
         "",
         {"&Cancel Current Order|on", "Put Order on &Hold|on", "Re&process Refund|on",
          "Print &Work Order|on", "Print &Invoice|on", "Print Packing &Slip|on"},
         OrderMenuCommand::PrintPackingDocument},
        {"no payment",
         {},
         "pick",
         {"&Cancel Current Order|on", "Put Order on &Hold|on", "&Process Payments|on",
          "Print &Work Order|on", "Print &Invoice|on", "Print Picking &Ticket|on"},
         OrderMenuCommand::PrintPickingTicket},
        {"refund without payment",
         {{"ordertype", text("R")}},
         "PICK",
         {"&Cancel Current Order|on", "Put Order on &Hold|on", "&Process Refund|on",
          "Print &Work Order|on", "Print &Invoice|on", "Print Picking &Ticket|on"},
         OrderMenuCommand::PrintPickingTicket},
        // Processed orders that are not settled can be cancelled once the screen refreshed.
        {"processed, not settled",
         {{"processed", yes()}},
         "",
         {"&Cancel Current Order|on", "Put Order on &Hold|on", "&Process Payments|on",
          "Print &Work Order|on", "Print &Invoice|on", "Print Packing &Slip|on"},
         OrderMenuCommand::PrintPackingDocument},
    };
    core::Session& s = startSession();
    for (const RefreshCase& c : cases) {
        SCOPED_TRACE(c.name);
        setDatacfg({{"pckslptype", text(c.packingSetting)}});
        // The session already has this area open, so it is refreshed to show the setting just
        // written before the menu reads it.
        s.area("datacfg")->refresh();
        auto m = menuOn(s, 'S', c.order);
        m->menu->refresh();
        std::vector<std::string> bars;
        // The six bars that refresh redefines, in the order in which RefreshCase lists them.
        for (int number : {2, 3, 7, 8, 9, 10}) {
            bars.push_back(shownBar(*m->menu, "Process", number));
        }
        EXPECT_EQ(bars, c.bars);
        // The command is checked apart from the caption, since a bar could show one document and
        // print the other.
        EXPECT_EQ(m->menu->bar("Process", 10)->command, c.bar10);
        // Installing again brings back the installed bars and their skip rules.
        m->menu->install();
        // The installed rule looks at the processed flag and not at settlement. The settled card
        // case therefore goes from off after the refresh to on, and the processed case goes from
        // on to off.
        EXPECT_EQ(shownBar(*m->menu, "Process", 2), m->screen->order().flag("processed")
                                                        ? "&Cancel Current Order|off"
                                                        : "&Cancel Current Order|on");
        EXPECT_EQ(shownBar(*m->menu, "Process", 7), "&Process Payments|on");
        // The installed bar prints the picking ticket whatever the setting says, so with PACK the
        // bar has the packing slip only after a refresh.
        EXPECT_EQ(m->menu->bar("Process", 10)->command, OrderMenuCommand::PrintPickingTicket);
    }
}

/// F10 and the File bars: which procedures run and whether the screen closes.
struct ExitCase {
    const char* name;
    bool okToExit;
    bool returnToCust;
    // The calls in order. A list that ends without "close" means the screen stayed open.
    std::vector<std::string> log;
};

// The two questions are asked in turn: a no to okToExit means returnToCust is never called, and
// only two yes answers lead to close.
TEST_P(OrderMenuTest, F10ClosesOnlyWhenBothProceduresAgree) {
    const std::vector<ExitCase> cases = {
        {"both agree", true, true, {"okToExit", "returnToCust", "close"}},
        {"payment question declined", false, true, {"okToExit"}},
        {"return refused", true, false, {"okToExit", "returnToCust"}},
    };
    core::Session& s = startSession();
    for (const ExitCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto m = menuOn(s, 'S');
        m->commands.okToExitAnswer = c.okToExit;
        m->commands.returnAnswer = c.returnToCust;
        m->menu->f10();
        EXPECT_EQ(m->commands.log, c.log);
        m->commands.log.clear();
        // The Exit bar takes the same path as the key. It returns true even when the screen stays
        // open, because the result says that the bar ran and not that the screen closed.
        EXPECT_TRUE(m->menu->choose("File", 5));
        EXPECT_EQ(m->commands.log, c.log);
    }
}

// The log shows what a bar asks before it acts: moving between records, adding an order and
// starting a new call begin with okToExit, while Save and Hold run directly.
TEST_P(OrderMenuTest, BarsRunTheirProcedures) {
    core::Session& s = startSession();
    struct Run {
        const char* pad;
        int bar;
        // Fields set on the order before the choice. Only the payment runs need them: with paynum
        // 5 bar 7 looks the payment up by payRec first, and without a payment number it goes
        // straight to processPayments.
        Fields order;
        // The answer of payRec. With false the run ends there and no payment is processed.
        bool paymentFound;
        std::vector<std::string> log;
    };
    const std::vector<Run> runs = {
        {"File", 1, {}, true, {"save"}},
        {"File", 2, {}, true, {"undo"}},
        {"File", 4, {}, true, {"okToExit", "newCall", "close"}},
        {"Edit", 8, {}, true, {"clearShipTo"}},
        {"Record", 1, {}, true, {"okToExit", "first"}},
        {"Record", 4, {}, true, {"okToExit", "last"}},
        {"Process", 1, {}, true, {"okToExit", "addOrder"}},
        {"Process", 2, {}, true, {"cancelOrder"}},
        {"Process", 3, {}, true, {"hold"}},
        {"Process", 7, {}, true, {"processPayments"}},
        {"Process", 7, {{"paynum", whole(5)}}, true, {"payRec", "processPayments"}},
        {"Process", 7, {{"paynum", whole(5)}}, false, {"payRec"}},
        {"Process", 8, {}, true, {"verifyAndSave"}},
        {"Process", 14, {}, true, {"browse"}},
    };
    for (const Run& run : runs) {
        SCOPED_TRACE(std::string(run.pad) + " " + std::to_string(run.bar));
        // A new screen and menu for each run, so that neither the log nor a changed flag reaches
        // the next one. The session is shared.
        auto m = menuOn(s, 'S', run.order);
        m->commands.paymentFound = run.paymentFound;
        EXPECT_TRUE(m->menu->choose(run.pad, run.bar));
        EXPECT_EQ(m->commands.log, run.log);
        // The logging cancel never touches the order, so the dirty flag found here was set by the
        // menu itself after cancelOrder answered true.
        if (std::string(run.pad) == "Process" && run.bar == 2) {
            EXPECT_TRUE(m->screen->order().flag("dirtydata"));
        }
    }
    // The editing bars are the focused widget's own commands, which the view carries out.
    auto m = menuOn(s, 'S');
    // Returns false to tell the view that the menu has not handled the choice, and nothing is
    // logged.
    EXPECT_FALSE(m->menu->choose("Edit", 1));
    EXPECT_EQ(m->commands.log, std::vector<std::string>{});
}

// Print Packing Slip runs the single-order slip program with the order's number.
TEST_P(OrderMenuTest, PrintPackingSlipRunsTheSlipProgramWithTheOrderNumber) {
    core::Session& s = startSession();
    std::vector<std::vector<platform::Value>> runs;
    // Registers a recorder under the program's name, so the test sees the arguments without
    // printing anything. It holds a reference to runs, which must outlive the choice below.
    s.modules.add("Print_Packing_Slip",
                  [&runs](core::Session&, const std::vector<platform::Value>& arguments) {
                      runs.push_back(arguments);
                  });
    auto m = menuOn(s, 'S', {{"ordernum", whole(1000001)}});
    EXPECT_TRUE(m->menu->choose("Process", 11));
    // Both sizes are asserted before the value is read, because indexing an empty vector is
    // undefined.
    ASSERT_EQ(runs.size(), 1U);
    ASSERT_EQ(runs[0].size(), 1U);
    EXPECT_EQ(platform::integerOf(runs[0][0]), 1000001);
    // The bar goes to the module directly, without verifying or saving through the order screen's
    // commands.
    EXPECT_EQ(m->commands.log, std::vector<std::string>{});
}

// Uses the real commands of the order screen in place of the log, so the menu, the dialogs and the
// screen's state are tested together.
TEST_P(OrderMenuTest, TheOrderScreensOwnProceduresRunBehindTheBars) {
    core::Session& s = startSession();
    auto m = menuOn(s, 'S');
    (void)order_entry::CreateOdrTempFile(s, m->screen->order());
    std::unique_ptr<order_dialogs::OrderMenuCommands> commands =
        order_dialogs::orderScreenCommands(*m->screen);
    // A second menu on the same screen. The one inside m still holds the logging commands, so
    // choices have to go through this one.
    OrderMenu menu(*m->screen, *commands);
    // Put Order on Hold: the hold dialog, and the order counts as changed.
    m->screen->order().set("dirtydata", platform::Value(false));
    bool held = false;
    // The script closes the dialog without entering anything, and the order still counts as
    // changed.
    screens().expect("hold", [&](platform::ScreenModel& model) {
        held = true;
        model.close();
    });
    EXPECT_TRUE(menu.choose("Process", 3));
    EXPECT_TRUE(held);
    EXPECT_TRUE(m->screen->order().flag("dirtydata"));
    // Undo Changes declined keeps the screen; on a new order Yes drops it and closes it.
    order_entry::setOrderMode(*m->screen, "ADD");
    ui().expectYesNo("Undo Changes?", false);
    // True although the user declined: the bar ran, and only closed() tells whether the order was
    // dropped.
    EXPECT_TRUE(menu.choose("File", 2));
    EXPECT_FALSE(m->screen->closed());
    ui().expectYesNo("Undo Changes?", true);
    EXPECT_TRUE(menu.choose("File", 2));
    EXPECT_TRUE(m->screen->closed());
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
}

TEST_P(OrderMenuTest, BrowseRecordShowsTheStoredRowReadOnlyWithoutItsCardColumns) {
    // The grid shows a stored row, and the order that menuOn builds is only in memory, so the row
    // is written here under the same number. It fills cardnum_last4 so that there is a card value
    // to leave out.
    appendRow(data(), "orders",
              {{"ordernum", whole(1000001)},
               {"custnum", whole(kPlainCustomer)},
               {"odr_type", text("S")},
               {"odr_status", text("A")},
               {"cardnum_last4", text("1111")}});
    core::Session& s = startSession();
    auto m = menuOn(s, 'S', {{"ordernum", whole(1000001)}});
    std::unique_ptr<order_dialogs::OrderMenuCommands> commands =
        order_dialogs::orderScreenCommands(*m->screen);
    OrderMenu menu(*m->screen, *commands);
    bool shown = false;
    screens().expectForm<order_dialogs::OrderRecordBrowse>(
        [&](order_dialogs::OrderRecordBrowse& grid) {
            shown = true;
            EXPECT_TRUE(grid.readOnly());
            ASSERT_EQ(grid.rowCount(), 1U);
            const std::vector<std::string>& fields = grid.fields();
            for (const std::string& field : fields) {
                EXPECT_FALSE(order_dialogs::isCardColumn(field)) << field;
            }
            // The position comes from the field list, because columns may be left out or
            // reordered. A missing field gives the list's size, which the next check catches
            // before the cell is read.
            const auto at = static_cast<size_t>(
                std::find(fields.begin(), fields.end(), "ordernum") - fields.begin());
            ASSERT_LT(at, fields.size());
            EXPECT_EQ(grid.cell(0, at), "1000001");
            // The refused edit shows that read-only holds when a value is really written, beyond
            // what the flag reports.
            EXPECT_FALSE(grid.edit(0, at, "7"));
            grid.exit();
        });
    EXPECT_TRUE(menu.choose("Process", 14));
    // The checks above sit in a script that runs only when the form opens, so without this line a
    // form that never opened could go unnoticed here.
    EXPECT_TRUE(shown);
    EXPECT_TRUE(screens().done());
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
}

// Supplies the parameters for which the TEST_P bodies above are run.
QUORVANE_INSTANTIATE_ENGINES(OrderMenuTest);

}  // namespace
}  // namespace quorvane::testing
