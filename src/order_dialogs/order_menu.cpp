/*
 * Holds the order screen's menu as data, pads with numbered bars, and turns a picked bar into
 * calls on the screen. The starting captions and commands are built first, refresh then overwrites
 * some Process bars from the state of the order shown, and choose checks availability before it
 * passes the bar's command to run. Saving, moving between orders and leaving go through
 * OrderMenuCommands, which ScreenCommands implements on the live screen; printing forms and help
 * are called directly. The bar number ties caption, command and availability together, so the
 * numbering must stay consistent across these steps.
 */
#include "order_dialogs/order_menu.h"

#include <cctype>
#include <utility>

#include "config/settings.h"
#include "core/message_of_day.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "order_dialogs/quick_review.h"
#include "order_entry/order_buttons.h"
#include "order_entry/order_commands.h"
#include "order_entry/order_navigation.h"
#include "order_entry/order_printing.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_services.h"
#include "order_entry/order_state.h"
#include "order_entry/refund_zero.h"
#include "order_entry/sales_tax.h"
#include "platform/store/value.h"

namespace quorvane::order_dialogs {

using order_entry::OrderScreen;
using platform::Value;
using Command = OrderMenuCommand;

namespace {

// These numbers must match the Process pad in build() and the positions in the `bars` that
// processPadOf returns. Renumbering a bar means changing both sides.
constexpr int kCancelBar = 2;
constexpr int kHoldBar = 3;
constexpr int kRefundBar = 4;
constexpr int kZeroValueBar = 5;
constexpr int kPaymentsBar = 7;
constexpr int kWorkOrderBar = 8;
constexpr int kInvoiceBar = 9;
constexpr int kPackingBar = 10;

OrderMenuBar makeBar(int number, std::string caption, char access, Command command,
                     std::string shortcut = {}) {
    return OrderMenuBar{.number = number,
                        .caption = std::move(caption),
                        .access = access,
                        .shortcut = std::move(shortcut),
                        .command = command};
}

// A separator takes a number of its own, so the bars after it keep number and position in step. It
// carries no command and barAvailable refuses it.
OrderMenuBar separator(int number) {
    return OrderMenuBar{.number = number};
}

/// What a redefined Process bar runs; bar 10 prints `bar10Kind`.
Command barCommand(int number, char bar10Kind) {
    switch (number) {
        case kCancelBar:
            return Command::CancelOrder;
        case kHoldBar:
            return Command::PutOnHold;
        case kPaymentsBar:
            return Command::ProcessPayments;
        case kWorkOrderBar:
            return Command::PrintWorkOrder;
        case kInvoiceBar:
            return Command::PrintInvoice;
        // Of the bars that refresh passes in, just bar 10 lands here: 'T' makes it the picking
        // ticket, another kind the packing document.
        default:
            return bar10Kind == 'T' ? Command::PrintPickingTicket : Command::PrintPackingDocument;
    }
}

// An order type can be unset in two ways, as a zero character or as a blank; both count as no
// type.
bool blankType(char type) {
    return type == '\0' || type == ' ';
}

/// The launcher's procedures on the screen shown.
class ScreenCommands : public OrderMenuCommands {
public:
    // Holds a reference to the screen and does not own it, so the screen must outlive this object.
    explicit ScreenCommands(OrderScreen& screen) : m_screen(screen) {}

    void saveChanges() override { (void)order_entry::saveButton(m_screen); }
    bool undoChanges() override { return order_entry::UndoChanges(m_screen); }
    bool okToExit() override { return order_entry::OkToExit(m_screen); }
    bool newCall() override { return order_entry::NewCall(m_screen); }
    bool returnToCust() override { return order_entry::ReturnToCust(m_screen); }
    bool clearShipTo() override {
        return order_entry::ClearShipTo(m_screen.session(), m_screen.order());
    }
    bool firstRec() override { return order_entry::FirstRec(m_screen); }
    bool prevRec() override { return order_entry::PrevRec(m_screen); }
    bool nextRec() override { return order_entry::NextRec(m_screen); }
    bool lastRec() override { return order_entry::LastRec(m_screen); }
    bool addOrder() override { return order_entry::showNewOrder(m_screen); }
    bool cancelOrder() override { return order_entry::CancelOrder(m_screen); }
    void putOnHold() override { order_entry::holdButton(m_screen); }
    void issueRefund() override { (void)order_entry::IssueRefund(m_screen); }
    void zeroValueOrder() override { (void)order_entry::ZeroValueOrder(m_screen); }
    bool payRec() override { return order_entry::PayRec(m_screen); }
    bool processPayments() override {
        const bool done = order_entry::ProcessPayments(m_screen);
        // The screen is redrawn only after payments went through; the result is still passed back
        // to the caller.
        if (done) {
            m_screen.updatedisplay();
        }
        return done;
    }
    bool verifyAndSave() override { return order_entry::VerifyAndSaveRec(m_screen); }
    void browseRecord() override {
        browseOrderRecord(m_screen.session(), m_screen.order().whole("ordernum"));
    }
    void closeScreen() override { m_screen.release(); }

private:
    OrderScreen& m_screen;
};

}  // namespace

// The caller owns the returned object and must drop it before the screen goes away, as it refers
// to that screen.
std::unique_ptr<OrderMenuCommands> orderScreenCommands(OrderScreen& screen) {
    return std::make_unique<ScreenCommands>(screen);
}

// Puts "&" before the access letter: "Exit" with 'x' becomes "E&xit". Without an access letter, or
// when the caption does not contain it, the text comes back unchanged.
std::string markedCaption(std::string_view caption, char access) {
    std::string text(caption);
    if (access == '\0') {
        return text;
    }
    // The exact case is tried first, so 'T' in "Print Picking Ticket" marks the capital of
    // "Ticket" and not the "t" that ends "Print".
    size_t at = text.find(access);
    if (at == std::string::npos) {
        // The cast to unsigned char is needed because tolower is undefined for negative character
        // values, which accented letters can have.
        const auto lower = static_cast<char>(std::tolower(static_cast<unsigned char>(access)));
        for (size_t i = 0; i < text.size(); ++i) {
            if (std::tolower(static_cast<unsigned char>(text[i])) == lower) {
                at = i;
                break;
            }
        }
    }
    if (at == std::string::npos) {
        return text;
    }
    std::string marked;
    marked.reserve(text.size() + 1);
    marked.append(text, 0, at);
    marked.push_back('&');
    marked.append(text, at, std::string::npos);
    return marked;
}

OrderMenu::OrderMenu(OrderScreen& screen, OrderMenuCommands& commands)
    : m_screen(screen), m_commands(commands) {
    // Just the starting menu is set up here; until refresh runs, the Process bars keep their
    // built-in captions and follow the rules in skipped.
    install();
}

void OrderMenu::build() {
    // Numbers run from 1 without gaps in a pad, separators included. On the Process pad this is a
    // requirement, since the availability state is found at number - 1; a bar added in the middle
    // shifts the ones after it and the constants above. A zero access character means no access
    // letter.
    m_pads = {
        OrderMenuPad{.name = "File",
                     .caption = "File",
                     .access = 'F',
                     .bars = {makeBar(1, "Save Changes", 'S', Command::SaveChanges),
                              makeBar(2, "Undo Changes", 'U', Command::UndoChanges), separator(3),
                              makeBar(4, "New Call", 'N', Command::NewCall),
                              makeBar(5, "Exit", 'x', Command::Exit, "F10")}},
        OrderMenuPad{.name = "Edit",
                     .caption = "Edit",
                     .access = 'E',
                     .bars = {makeBar(1, "Undo", 'U', Command::EditUndo, "Ctrl+Z"),
                              makeBar(2, "Redo", 'R', Command::EditRedo, "Ctrl+R"), separator(3),
                              makeBar(4, "Cut", 't', Command::EditCut, "Ctrl+X"),
                              makeBar(5, "Copy", 'C', Command::EditCopy, "Ctrl+C"),
                              makeBar(6, "Paste", 'P', Command::EditPaste, "Ctrl+V"), separator(7),
                              makeBar(8, "Clear Ship-To", 'S', Command::ClearShipTo)}},
        OrderMenuPad{.name = "Record",
                     .caption = "Record",
                     .access = 'R',
                     .bars = {makeBar(1, "First", 'F', Command::FirstRecord),
                              makeBar(2, "Previous", 'P', Command::PreviousRecord),
                              makeBar(3, "Next", 'N', Command::NextRecord),
                              makeBar(4, "Last", 'L', Command::LastRecord)}},
        OrderMenuPad{
            .name = "Process",
            .caption = "Process",
            .access = 'P',
            .bars = {makeBar(1, "Add New Order", 'A', Command::AddNewOrder),
                     makeBar(2, "Cancel Current Order", 'C', Command::CancelOrder),
                     makeBar(3, "Put Order on Hold", 'H', Command::PutOnHold),
                     makeBar(4, "Issue Refund", 'R', Command::IssueRefund),
                     makeBar(5, "Zero Value Order", 'Z', Command::ZeroValueOrder), separator(6),
                     makeBar(7, "Process Payments", 'P', Command::ProcessPayments),
                     makeBar(8, "Print Work Order", 'W', Command::PrintWorkOrder),
                     makeBar(9, "Print Invoice", 'I', Command::PrintInvoice),
                     makeBar(10, "Print Picking Ticket", 'T', Command::PrintPickingTicket),
                     makeBar(11, "Print Packing Slip", 'S', Command::PrintPackingSlip),
                     makeBar(12, "Print Label", 'L', Command::PrintLabel),
                     makeBar(13, "Review History", 'y', Command::ReviewHistory),
                     makeBar(14, "Browse Record", '\0', Command::BrowseRecord)}},
        OrderMenuPad{.name = "Help",
                     .caption = "Help",
                     .access = 'H',
                     .onlyOnOrderScreen = false,
                     .bars = {makeBar(1, "Help File", '\0', Command::HelpFile),
                              makeBar(2, "Info / Special Offers", 'I', Command::InfoSpecialOffers),
                              makeBar(3, "About", 'A', Command::About)}},
    };
}

void OrderMenu::install() {
    build();
    // One state per Process bar, separators included, all set back to not redefined, so a new
    // install forgets what refresh had set. The pad can be used without a null check because
    // build() has just made it.
    m_process.assign(pad("Process")->bars.size(), BarState{});
}

// The pointer leads into `m_pads` and is good until build() replaces the pads.
OrderMenuBar* OrderMenu::processBar(int number) {
    for (OrderMenuPad& p : m_pads) {
        if (p.name == "Process") {
            for (OrderMenuBar& b : p.bars) {
                if (b.number == number) {
                    return &b;
                }
            }
        }
    }
    return nullptr;
}

void OrderMenu::redefine(int number, std::string caption, char access, bool available,
                         Command command) {
    OrderMenuBar* b = processBar(number);
    if (b == nullptr) {
        return;
    }
    b->caption = std::move(caption);
    b->access = access;
    b->command = command;
    // The lookup above has shown that the number exists, so number - 1 is within the list: bar 10
    // uses index 9. From here on barAvailable takes this state instead of the rules in skipped.
    m_process[static_cast<size_t>(number - 1)] =
        BarState{.redefined = true, .available = available};
}

void OrderMenu::refresh() {
    const order_entry::ProcessPad pad =
        order_entry::processPadOf(m_screen.session(), m_screen.order());
    // Refund and zero-value bars are not in this list; their availability is worked out when asked
    // for, from the order's type at that moment.
    for (int number :
         {kCancelBar, kHoldBar, kPaymentsBar, kWorkOrderBar, kInvoiceBar, kPackingBar}) {
        // These bars are indexed by the number itself, unlike `m_process`, which starts at number
        // - 1.
        const order_entry::ProcessBar& shown = pad.bars[static_cast<size_t>(number)];
        // No caption means nothing to change: the bar keeps its present text, command and
        // availability, also those from an earlier refresh.
        if (shown.caption.empty()) {
            continue;
        }
        // The caption's "&" marks the bar's access letter.
        std::string caption = shown.caption;
        char access = '\0';
        const size_t at = caption.find('&');
        // "Print &Invoice" gives access letter 'I' and caption "Print Invoice". The mark is
        // removed because captions are stored plain and markedCaption puts it back. A "&" at the
        // very end has no letter after it and stays in the text.
        if (at != std::string::npos && at + 1 < caption.size()) {
            access = caption[at + 1];
            caption.erase(at, 1);
        }
        redefine(number, std::move(caption), access, shown.enabled,
                 barCommand(number, pad.bar10Kind));
    }
}

// Names are matched exactly, case included; an unknown one gives null, which the callers in bar
// and padAvailable check for.
const OrderMenuPad* OrderMenu::pad(std::string_view name) const {
    for (const OrderMenuPad& p : m_pads) {
        if (p.name == name) {
            return &p;
        }
    }
    return nullptr;
}

const OrderMenuBar* OrderMenu::bar(std::string_view padName, int number) const {
    const OrderMenuPad* p = pad(padName);
    if (p == nullptr) {
        return nullptr;
    }
    for (const OrderMenuBar& b : p->bars) {
        if (b.number == number) {
            return &b;
        }
    }
    return nullptr;
}

bool OrderMenu::padAvailable(std::string_view padName, bool orderScreenOnTop) const {
    const OrderMenuPad* p = pad(padName);
    // The Help pad is the one built with `onlyOnOrderScreen` false, so it stays available while
    // another window is on top.
    return p != nullptr && (!p->onlyOnOrderScreen || orderScreenOnTop);
}

// Availability of a Process bar that refresh has not redefined. The numbers are those of the
// Process pad, so it must not be asked about another pad, where bar 2 or 4 is something else.
bool OrderMenu::skipped(const OrderMenuBar& b) const {
    const char type = m_screen.cordertype;
    switch (b.number) {
        case kCancelBar:
            return m_screen.order().flag("processed");
        case kRefundBar:
            // No refund without an order type, nor on an empty parent, a refund or a zero-value
            // order. A back order is barred only when it is flagged as zero value.
            return blankType(type) || type == order_entry::kEmptyParent ||
                   type == order_entry::kRefundOrder || type == order_entry::kZeroValueOrder ||
                   (type == order_entry::kBackOrder && m_screen.order().flag("zerovalue"));
        // The same four types are barred here, but a back order is let through whatever its
        // `zerovalue` flag says.
        case kZeroValueBar:
            return blankType(type) || type == order_entry::kEmptyParent ||
                   type == order_entry::kZeroValueOrder || type == order_entry::kRefundOrder;
        default:
            return false;
    }
}

bool OrderMenu::barAvailable(std::string_view padName, int number) const {
    const OrderMenuBar* b = bar(padName, number);
    if (b == nullptr || b->separator()) {
        return false;
    }
    // Bars of the other pads have no conditions of their own; whether the pad as a whole can be
    // used is a separate question to padAvailable.
    if (padName != "Process") {
        return true;
    }
    const BarState& state = m_process[static_cast<size_t>(number - 1)];
    // A redefined state replaces the rule in skipped and is not combined with it: if refresh
    // enabled bar 2, it stays enabled until the next refresh even if the order becomes processed
    // meanwhile.
    return state.redefined ? state.available : !skipped(*b);
}

bool OrderMenu::choose(std::string_view padName, int number) {
    if (!barAvailable(padName, number)) {
        return false;
    }
    // The lookup cannot be null here, since barAvailable has already found the bar.
    const Command command = bar(padName, number)->command;
    switch (command) {
        case Command::EditUndo:
        case Command::EditRedo:
        case Command::EditCut:
        case Command::EditCopy:
        case Command::EditPaste:
            // Text editing is not carried out here. The false result tells the caller that nothing
            // was run, just as for a bar that is not available.
            return false;
        default:
            run(command);
            return true;
    }
}

void OrderMenu::f10() {
    // Takes the same path as the Exit bar, including the check on unsaved work, but without asking
    // whether the bar is available.
    run(Command::Exit);
}

bool OrderMenu::print(char document) {
    // Saving is handed over as a callback, so a save during printing goes through `m_commands`
    // like the other bars and a replaced command object sees it too.
    return order_entry::PrintForm(m_screen, document,
                                  [this] { return m_commands.verifyAndSave(); });
}

void OrderMenu::run(Command command) {
    core::Session& session = m_screen.session();
    order_entry::OrderState& order = m_screen.order();
    // Shared by the four record moves: the move is made only when okToExit agrees. The member
    // pointer still calls the virtual function, so the implementation in use decides what a move
    // does.
    auto record = [&](bool (OrderMenuCommands::*move)()) {
        if (m_commands.okToExit()) {
            (void)(m_commands.*move)();
        }
    };
    switch (command) {
        case Command::SaveChanges:
            m_commands.saveChanges();
            break;
        case Command::UndoChanges:
            // True closes the screen; false keeps it open, and the redraw shows the values as they
            // stand after the undo.
            if (m_commands.undoChanges()) {
                m_commands.closeScreen();
            } else {
                m_screen.updatedisplay();
            }
            break;
        case Command::NewCall:
            // The order of the two calls matters: newCall is not tried when leaving is refused,
            // and the screen closes only when both agree.
            if (m_commands.okToExit() && m_commands.newCall()) {
                m_commands.closeScreen();
            }
            break;
        case Command::Exit:
            // Same pattern as a new call: if the return to the customer fails, the order screen
            // stays open.
            if (m_commands.okToExit() && m_commands.returnToCust()) {
                m_commands.closeScreen();
            }
            break;
        case Command::ClearShipTo:
            if (m_commands.clearShipTo()) {
                m_screen.updatedisplay();
            }
            break;
        case Command::FirstRecord:
            record(&OrderMenuCommands::firstRec);
            break;
        case Command::PreviousRecord:
            record(&OrderMenuCommands::prevRec);
            break;
        case Command::NextRecord:
            record(&OrderMenuCommands::nextRec);
            break;
        case Command::LastRecord:
            record(&OrderMenuCommands::lastRec);
            break;
        case Command::AddNewOrder:
            if (m_commands.okToExit()) {
                (void)m_commands.addOrder();
            }
            break;
        case Command::CancelOrder:
            if (m_commands.cancelOrder()) {
                // Marks the order as changed before the redraw, so the cancellation counts as an
                // unsaved change. A refused cancellation leaves the mark as it was.
                order.set("dirtydata", Value(true));
                m_screen.updatedisplay();
            }
            break;
        case Command::PutOnHold:
            m_commands.putOnHold();
            break;
        case Command::IssueRefund:
            m_commands.issueRefund();
            break;
        case Command::ZeroValueOrder:
            m_commands.zeroValueOrder();
            break;
        case Command::ProcessPayments:
            // With `paynum` 0 payRec is skipped and processing starts at once. With a payment
            // number payRec is called first, and false from it stops the command.
            if (order.whole("paynum") == 0 || m_commands.payRec()) {
                (void)m_commands.processPayments();
            }
            break;
        case Command::PrintWorkOrder:
            (void)print(order_entry::kWorkOrderDocument);
            break;
        case Command::PrintInvoice:
            (void)print(order_entry::kInvoiceDocument);
            break;
        case Command::PrintPickingTicket:
            (void)print(order_entry::kPickingTicketDocument);
            break;
        // Reached through bar 10 when refresh has set it to the packing document. It prints
        // through PrintForm, so it does not take the same route as bar 11 below.
        case Command::PrintPackingDocument:
            (void)print(order_entry::kPackingSlipDocument);
            break;
        case Command::PrintPackingSlip:
            // The single-order slip program, with its own checks, questions and stamps.
            (void)session.modules.run(session, "Print_Packing_Slip",
                                      {Value(order.whole("ordernum"))});
            break;
        case Command::PrintLabel: {
            const int64_t shipto = order.whole("shiptocust");
            // The label goes to the ship-to customer when there is one: `shiptocust` 52 with
            // `custnum` 10 prints for 52, while 0 or a negative number falls back to 10.
            order_entry::Print_Label(session, shipto > 0 ? shipto : order.whole("custnum"));
            break;
        }
        case Command::ReviewHistory:
            (void)session.modules.run(session, "review_orders_for_current_customer");
            break;
        case Command::BrowseRecord:
            m_commands.browseRecord();
            break;
        case Command::HelpFile:
            (void)session.modules.run(session, "manual", {Value(int64_t{17})});
            break;
        case Command::InfoSpecialOffers:
            core::osmessod(session);
            break;
        case Command::About:
            (void)session.modules.run(session, "about");
            break;
        // Editing commands and a bar without a command end here and do nothing; choose has already
        // turned the editing ones away.
        default:
            break;
    }
}

}  // namespace quorvane::order_dialogs
