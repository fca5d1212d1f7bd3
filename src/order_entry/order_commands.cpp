/*
 * Carries out the order commands behind the screen: save when changed, leave, undo, add, copy,
 * cancel, hold and pay. The work is done on the order's memory copy, which is compared with and
 * refreshed from the orders work table, while the lines live in a work table of their own.
 * Leaving, adding, copying and paying pass through `VerifyAndSaveRec` and stop when it returns
 * false, because the steps after it overwrite or reload the memory copy. The mode, "ADD" or
 * "EDIT", decides whether an order counts as changed and how it is saved and undone, and it is set
 * through `setOrderMode` so that both of its copies agree.
 */
#include "order_entry/order_commands.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/modules.h"
#include "core/record_locks.h"
#include "core/session.h"
#include "core/table_open.h"
#include "maintenance/archive_years.h"
#include "order_dialogs/save_prompts.h"
#include "order_entry/discount_sources.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_navigation.h"
#include "order_entry/order_save.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "order_entry/sales_tax.h"
#include "order_entry/stored_lookups.h"
#include "payments/card_helpers.h"
#include "payments/payment_helpers.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::order_entry {

using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

Table& cordsTmp(OrderScreen& screen) {
    return orderWorkTable(screen.session(), kOrdersWorkTable);
}

// A memvar that is absent or not logical counts as false.
bool memvarFlag(core::Session& session, std::string_view name) {
    const Value* value = session.memvar(name);
    return value != nullptr && value->isLogical() && value->logical();
}

// The area and the field are checked before the row is read, so a settings table that is not open,
// or lacks the field, yields false.
bool settingFlag(core::Session& session, std::string_view alias, std::string_view field) {
    return session.area(alias) != nullptr && core::Field_Exsists(session, alias, field) &&
           config::rowLogical(session, alias, field);
}

/// An order that is neither cancelled nor an empty parent nor a refund.
bool unpaidLiveOrder(const OrderState& order) {
    // The payment number must be 0 as well. The completed and historical flags are not looked at
    // here, unlike in leaveOrder's warning.
    const char type = order.code("odr_type");
    return order.whole("paynum") == 0 && order.code("odr_status") != kCancelled &&
           type != kEmptyParent && type != kRefundOrder;
}

bool emptyParent(const OrderState& order) {
    return order.code("odr_type") == kEmptyParent || order.code("odr_status") == kEmptyStatus;
}

// Empties the area when it is a work table. An area that is not open, or is another kind of table,
// fails the cast and is left alone.
void emptyWorkTable(core::Session& session, std::string_view alias) {
    if (auto* work = dynamic_cast<platform::WorkTable*>(session.area(alias))) {
        work->zap();
    }
}

/// Reads the customer's `cust` row into the memory copy (all but the order's own fields).
void reloadCustomer(OrderScreen& screen) {
    core::Session& session = screen.session();
    Table* cust = core::openedTable(session, "cust", session.dataSet.datadir,
                                    core::ModeClause::Default, "custnum");
    if (cust == nullptr) {
        return;
    }
    platform::KeptPlace place(*cust);
    // The row is found by the memory copy's `custnum`, which therefore has to be set beforehand.
    // Without a match the customer fields keep their values.
    if (cust->seek(Value(screen.order().whole("custnum")), platform::SeekMode::Exact)) {
        screen.order().readCustomer(cust->record());
    }
}

/// The leaving step of ReturnToCust and NewCall.
bool leaveOrder(OrderScreen& screen, bool newCall) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    const bool noPayment = order.whole("paynum") == 0;
    const bool pending = order.flag("pending");
    const bool viewOnly = memvarFlag(session, "glvieworder");
    // View-only mode cancels just the "changed" reason; a pending or unpaid order still enters the
    // block. VerifyAndSaveRec then returns true without saving in that mode.
    const bool decide = (orderChanged(screen) && !viewOnly) || pending || noPayment;
    bool result = true;
    if (decide) {
        // Pending leads to the warning for a new call but not for a return to the customer. A paid
        // pending order is therefore asked about on NewCall, while ReturnToCust goes straight to
        // the save check.
        const bool warn = (noPayment || (newCall && pending)) &&
                          order.code("odr_status") != kCancelled && !emptyParent(order) &&
                          !order.flag("completed") && !order.flag("historical");
        if (warn) {
            // A no to the question skips the save and makes the result false, so the order stays
            // open with its changes.
            result = order_dialogs::save_order_no_payment_yesno(session, order) &&
                     VerifyAndSaveRec(screen);
        } else {
            result = VerifyAndSaveRec(screen);
        }
    }
    if (result) {
        // The customer screen takes over: the list of the customer's orders is whole again.
        UnSetTableRelations(screen);
        reloadCustomer(screen);
        // Tells the two ways of leaving apart: true after NewCall, false after ReturnToCust. A
        // refused leave does not touch it.
        session.setMemvar("autoexit", Value(newCall));
    }
    return result;
}

/// The row of a session list (1-based), or nullptr past its end.
const std::vector<Value>* listRow(const core::Session::LookupArrays::Rows& rows, int64_t row) {
    // Row 0 and rows past the end give nullptr. The pointer returned refers into `rows` and holds
    // just as long as that list is unchanged.
    if (row < 1 || row > static_cast<int64_t>(rows.size())) {
        return nullptr;
    }
    return &rows[static_cast<size_t>(row - 1)];
}

// Rows count from 1 but columns from 0: row 2, column 1 reads `rows[1][1]`. A row out of range or
// too short gives 0.
int64_t listNumber(const core::Session::LookupArrays::Rows& rows, int64_t row, size_t column) {
    const std::vector<Value>* found = listRow(rows, row);
    if (found == nullptr || found->size() <= column) {
        return 0;
    }
    return platform::integerOf((*found)[column]);
}

/// The source key's discount and catalog of a new order (the key of the customer's
/// purchase type or the last one chosen; a copy keeps its own), and its tax exemption.
void settleSourceKey(OrderScreen& screen, bool keepKey) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    if (!keepKey) {
        Fill_Advert_For_Customer_Purchase_Type(session, order);
    } else if (const std::string advert = platform::alltrim(order.text("advert"));
               !advert.empty()) {
        // The kept key's percent is looked up afresh. When no stored key matches, the discount
        // already in the memory copy stays and goes into the next step.
        const auto rows =
            storedRows(session, "adverts", {{"advert", Value(advert)}}, {"discpct"}, 1);
        if (!rows.empty()) {
            order.set("advtdiscount", Value(platform::decimalOf(rows[0][0])));
        }
    }
    // Takes the discount settled above as its input, so it has to follow both branches.
    order.set("advtdiscount",
              Value(Get_Customer_Advert_Discount(session, order, order.number("advtdiscount"))));
    (void)UpdateCatalog(session, order);
    Check_For_Tax_Exempt_Status(session, order);
}

/// The fields a new order starts with (the copy's too, without the time of sale).
void newOrderValues(OrderScreen& screen, bool timeOfSale) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    // One reading of the clock serves both dates and the time, so they cannot fall on different
    // sides of midnight.
    const platform::DateTime now = session.clock().now();
    // -1 marks an order that has no number yet; AddOrder loads its lines with the same value.
    order.set("ordernum", Value(int64_t{-1}));
    order.set("backodrnum", Value(int64_t{0}));
    order.set("oth_odrnum", Value(std::string()));
    order.set("archived", Value(false));
    order.set("odr_date", Value(now.date()));
    order.set("createdate", Value(now.date()));
    if (timeOfSale) {
        order.set("timeofsale", Value(now.timeText()));
    }
    order.set("odr_status", Value(std::string(1, kActive)));
    order.set("odr_type", Value(std::string(1, kStandardOrder)));
    order.set("shiptocust", Value(int64_t{0}));
    order.set("noshpcost", Value(settingFlag(session, "datacfg", "dft_noshca")));
    order.set("historical", Value(false));
    order.set("processed", Value(false));
    order.set("printed", Value(false));
    order.set("prtdollars", Value(true));
    // Without an open `cfg` area the wrap charge and the shipping method keep the values they had.
    if (session.area("cfg") != nullptr) {
        order.set("gftwrapchg",
                  Value(platform::decimalOf(config::rowValue(session, "cfg", "gftwrapchg"))));
        order.set("shipvia",
                  Value(platform::integerOf(config::rowValue(session, "cfg", "dftshipvia"))));
    }
    order.set("sales_id", Value(session.login.lastid));
    order.set("odr_source", Value(int64_t{99}));
}

}  // namespace

// Runs the cheap tests first: an order in mode "ADD" or flagged dirty is changed without a
// comparison. Otherwise the memory copy is compared with the work table's current row, so that row
// must be the shown order.
bool orderChanged(OrderScreen& screen) {
    OrderState& order = screen.order();
    if (order.flag("dirtydata") || order.text("aemode") == "ADD") {
        return true;
    }
    Table& tab = cordsTmp(screen);
    // Without a row there is nothing to compare with, and the order counts as changed.
    if (tab.eof()) {
        return true;
    }
    return core::DirtyData(screen.session(), kOrdersWorkTable, order.vars);
}

// True means the caller may go on, not that a save took place: an unchanged order and view-only
// mode return true as well. False comes from a bad mode or a refused save.
bool VerifyAndSaveRec(OrderScreen& screen, bool fromSaveButton, std::string_view mode) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    if (mode != "ADD" && mode != "EDIT") {
        session.ui().message(std::string(kVerifyBadModeText));
        return false;
    }
    const bool noPay = settingFlag(session, "datacfg", "set_no_pay");
    bool changed = orderChanged(screen);
    // With this setting an unpaid live order is saved even when unchanged, which also brings up
    // the payment question further down.
    if (noPay && unpaidLiveOrder(order)) {
        changed = true;
    }
    if (!changed || memvarFlag(session, "glvieworder")) {
        return true;
    }
    int64_t ordernum = order.whole("ordernum");
    int64_t parent = order.whole("backodrnum");
    std::string kind = order.text("odr_type");
    Table& tab = cordsTmp(screen);
    // For a stored order the number, parent and type come from the work table row rather than the
    // memory copy. In mode "ADD" the memory copy's values stand, with -1 as the number of a new
    // order.
    if (mode == "EDIT" && !tab.eof()) {
        ordernum = platform::integerOf(tab.get("ordernum"));
        parent = platform::integerOf(tab.get("backodrnum"));
        kind = platform::rtrim(platform::textOf(tab.get("odr_type")));
    }
    // Anything but 0 is a refusal. Mode and dirty flag are then left as they are, so the order
    // still counts as changed if it did before.
    if (SaveRec(session, order, ordernum, parent, kind, fromSaveButton, mode) != 0) {
        return false;
    }
    setOrderMode(screen, "EDIT");
    order.set("dirtydata", Value(false));
    // Tested again after the save, on the memory copy as it is now. Declining the question, or a
    // payment that cannot be created, does not change the result, because the order itself is
    // stored.
    if (noPay && unpaidLiveOrder(order) &&
        session.ui().yesno(std::string(kAddNoPayPaymentQuestion), true)) {
        const int64_t saved = order.whole("ordernum");
        if (payments::Auto_Create_Payment_Record(session, "U", true, true, saved)) {
            // The payment row and the order's stamps are stored; the memory copy and the
            // customer's order list show them.
            if (Table* orders = session.area("orders");
                orders != nullptr && !orders->eof() &&
                platform::integerOf(orders->get("ordernum")) == saved) {
                order.readFrom(orders->record());
                // The row is written back only when the list stands on the same order; otherwise
                // the values would land on another order's row.
                if (!tab.eof() && platform::integerOf(tab.get("ordernum")) == saved) {
                    Record row = tab.record();
                    order.writeTo(row);
                    tab.gather(row);
                }
            }
        }
    }
    return true;
}

bool VerifyAndSaveRec(OrderScreen& screen) {
    // Any mode text other than "ADD" is saved as "EDIT", so this form cannot run into the bad-mode
    // message.
    return VerifyAndSaveRec(screen, false, screen.order().text("aemode") == "ADD" ? "ADD" : "EDIT");
}

bool ReturnToCust(OrderScreen& screen) {
    return leaveOrder(screen, false);
}

bool NewCall(OrderScreen& screen) {
    return leaveOrder(screen, true);
}

// Turns the list positions picked on the screen back into the values the order stores. A position
// outside its list becomes 0.
void UnPrepareDisplay(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    // An empty payment choice leaves the order's `mop` as it is.
    if (order.has("tmpmop") && !order.text("tmpmop").empty()) {
        order.set("mop", Value(payments::GetMopValue(session, "methodkey", order.text("tmpmop"),
                                                     "PMTMETHOD")));
    }
    const auto& arrays = session.arrays;
    // The pointer is a 1-based row and the value is in the second column: `srcptr` 3 stores the
    // second value of the third source row.
    order.set("odr_source", Value(listNumber(arrays.srcarr, order.whole("srcptr"), 1)));
    order.set("shipvia", Value(listNumber(arrays.shiparr, order.whole("shipptr"), 1)));
    order.set("catnum", Value(order.whole("catptr") == 0
                                  ? int64_t{0}
                                  : listNumber(arrays.catarr, order.whole("catptr"), 1)));
}

void giveBackUnsavedGiftNumbers(OrderScreen& screen) {
    core::Session& session = screen.session();
    Table& lines = lineTable(session);
    platform::KeptPlace place(lines);
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        const std::string number = platform::alltrim(platform::textOf(lines.get("it_gcnum")));
        // An item number of 0 or less marks a line that is not stored yet. Numbers on stored lines
        // stay in use and are passed over.
        if (!number.empty() && platform::integerOf(lines.get("itemnum")) <= 0) {
            payments::SaveUnusedGCNumbers(session, number);
        }
    }
}

// Returns true only when a new order is dropped and the screen can be released. An existing order
// is restored in place and gives false, just like a declined question.
bool UndoChanges(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    UnPrepareDisplay(screen);
    if (!session.ui().yesno(std::string(kUndoQuestion), true)) {
        return false;
    }
    if (order.text("aemode") == "EDIT") {
        // Numbers drawn for lines added since the last save are never stored with them.
        giveBackUnsavedGiftNumbers(screen);
        Table& tab = cordsTmp(screen);
        if (!tab.eof()) {
            // Puts the work table row's values over the typed ones. The status and order number
            // used below are read after this, so they are the restored ones.
            order.readFrom(tab.record());
        }
        order.set("dirtydata", Value(false));
        if (order.code("odr_status") == kCancelled) {
            screen.displaycancelled();
        } else {
            screen.displayactive();
        }
        const Value ordernum(order.whole("ordernum"));
        (void)LoadItems(session, order, ordernum);
        // Works on the lines just reloaded, so it has to come after LoadItems; before it, the
        // totals would be those of the undone lines.
        CalcItemTotals(session, order);
        (void)LoadLinkItems(session, order, ordernum);
        resetCouponMinimum(session, order);
        screen.updatedisplay();
        return false;
    }
    // Reached for an order not in mode "EDIT". The gift numbers are read from the line table, so
    // they go back while its lines are still there.
    giveBackUnsavedGiftNumbers(screen);
    UnSetTableRelations(screen);
    screen.displayactive();
    reloadCustomer(screen);
    session.setMemvar("autoexit", Value(false));
    return true;
}

bool OkToExit(OrderScreen& screen) {
    OrderState& order = screen.order();
    // `newandsaved` keeps an order fresh after its first save has turned the mode to "EDIT".
    const bool fresh = order.text("aemode") == "ADD" || order.flag("newandsaved");
    // Asks only for a fresh standard order with a total other than zero and no payment number.
    // Nothing is saved here; the answer alone decides whether the caller goes on.
    if (fresh && !order.flag("historical") && order.code("odr_type") == kStandardOrder &&
        order.number("odr_total") != Decimal() && order.whole("paynum") == 0) {
        return screen.session().ui().yesno(std::string(kPaymentNotEstablishedQuestion), true);
    }
    return true;
}

// The mode lives on the screen and in the memory copy. saveButton passes the first to SaveRec
// while orderChanged reads the second, so setting just one would make them disagree.
void setOrderMode(OrderScreen& screen, std::string_view mode) {
    screen.cmode = std::string(mode);
    screen.order().set("aemode", Value(std::string(mode)));
}

void blankOrderFields(OrderScreen& screen, std::initializer_list<std::string_view> keep) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    const platform::TableSchema& orders = session.store().registry().get("orders");
    // Walks the registered `orders` schema, so a field added there is blanked too unless it is
    // named in `keep`. Names must match exactly.
    for (const platform::FieldDef& field : orders.fields()) {
        bool kept = false;
        for (std::string_view name : keep) {
            kept = kept || field.name == name;
        }
        if (!kept && order.has(field.name)) {
            order.set(field.name, Value::blank(field.kind()));
        }
    }
    // These names are blanked whatever `keep` says. Otherwise coupon amounts, the dirty flag and
    // tab data of the previous order would carry over into the new one.
    for (const char* name :
         {"vc_old_couponcode", "vn_coupon_min_purch", "vn_coupon_item_disc_pct",
          "vn_coupon_item_disc_dllr", "vn_coupon_ship_cost", "vl_coupon_free_ship", "gl_min_purch",
          "vn_coupon_disc_applied", "dirtydata", "subtaxable", "odr_weight", "recnum", "odrtype",
          "origodr", "cmainodr", "csubodr", "itemlist"}) {
        if (order.has(name)) {
            // The blank value takes its kind from the memory copy's own schema. The `has` test
            // comes first because the field pointer is used without a null check.
            order.set(name, Value::blank(order.vars.schema().field(name)->kind()));
        }
    }
}

bool AddOrder(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    // The shown order is saved first, since the steps below blank its memory copy and empty its
    // lines.
    if (!VerifyAndSaveRec(screen)) {
        return false;
    }
    // `custnum` is kept because the reload on the next line finds the customer by it.
    blankOrderFields(screen, {"custnum"});
    reloadCustomer(screen);
    newOrderValues(screen, true);
    settleSourceKey(screen, false);
    if (session.startup.versioncode == 53) {
        Table* types = core::openedTable(session, "customer_purchase_types",
                                         session.dataSet.datadir, core::ModeClause::Default);
        if (types != nullptr) {
            platform::KeptPlace place(*types);
            for (types->goTop(); !types->eof(); types->skip()) {
                // The first row that matches the customer's purchase type and has `club2` set
                // supplies the shipping charge, and the search ends there. Without such a row the
                // values set above remain.
                if (platform::integerOf(types->get("type_num")) == order.whole("cp_type_no") &&
                    platform::logicalOf(types->get("club2"))) {
                    order.set("shipping", Value(platform::decimalOf(types->get("club2ship"))));
                    order.set("noshpcost", Value(true));
                    break;
                }
            }
        }
    }
    emptyWorkTable(session, "fdxtemp");
    (void)GetSalesTaxRate(session, order);
    // The previous order's lines go before the list is loaded for -1, the number of an order not
    // yet stored.
    emptyWorkTable(session, kLinesWorkTable);
    (void)LoadItems(session, order, Value(int64_t{-1}));
    emptyWorkTable(session, kLinkedLinesWorkTable);
    order.set("lallowrefund", Value(false));
    order.set("lallowzero", Value(false));
    // Set after the fields are filled. A return at the save check above leaves the old mode in
    // place.
    setOrderMode(screen, "ADD");
    resetCouponMinimum(session, order);
    return true;
}

bool CopyOrder(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    if (!VerifyAndSaveRec(screen)) {
        return false;
    }
    // The source key is kept because settleSourceKey, called with true, looks up its discount
    // instead of choosing a new key.
    blankOrderFields(screen, {"custnum", "advert", "shipvia", "catnum"});
    newOrderValues(screen, false);
    order.set("tmpshipcustinfo", Value(std::string()));
    settleSourceKey(screen, true);
    order.set("shphold", Value(false));
    order.set("shpholddt", Value(platform::Date()));
    Table& lines = lineTable(session);
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        // The lines stay in the work table and become the copy's lines. With item number 0 they
        // count as not yet stored instead of pointing at the original order's rows.
        lines.replace("itemnum", Value(int64_t{0}));
    }
    lines.goTop();
    emptyWorkTable(session, "fdxtemp");
    (void)GetSalesTaxRate(session, order);
    // The order fields were blanked above, so the totals are worked out again here, after the tax
    // rate has been set.
    ReCalcTotals(session, order);
    setOrderMode(screen, "ADD");
    resetCouponMinimum(session, order);
    return true;
}

// Works as a toggle on the memory copy and stores nothing; cancelButton sets the dirty flag
// afterwards. Reactivating sets the status to active, whatever it was before the cancellation.
bool CancelOrder(OrderScreen& screen) {
    OrderState& order = screen.order();
    platform::Ui& ui = screen.session().ui();
    if (order.code("odr_status") == kCancelled) {
        if (!ui.yesno(std::string(kReactivateQuestion), true)) {
            return false;
        }
        order.set("odr_status", Value(std::string(1, kActive)));
        return true;
    }
    if (!ui.yesno(std::string(kCancelOrderQuestion), true)) {
        return false;
    }
    order.set("odr_status", Value(std::string(1, kCancelled)));
    return true;
}

void PutOnHold(OrderScreen& screen) {
    order_dialogs::hold(screen.session(), screen.order());
    // Set after the dialog whatever was chosen there, so the order is saved on the next check even
    // if the hold did not change.
    screen.order().set("dirtydata", Value(true));
}

// Looks in the live payments or, for an archived order, in the folder of the order's year. Returns
// the table standing on the payment, or nullptr after a message. The session's selected area is
// put back on each path.
platform::Table* findOrderPayment(core::Session& session, const OrderState& order) {
    const std::string selected = session.selected();
    const Value paynum(order.whole("paynum"));
    Table* found = nullptr;
    if (!order.flag("archived")) {
        Table* payments = core::openedTable(session, "payments", session.dataSet.datadir,
                                            core::ModeClause::Default, "paynum");
        // The three conditions run in order, so the seek happens only on an open table with its
        // order set. A failure of any of them shows the same message.
        if (payments != nullptr && payments->setOrder("paynum") &&
            payments->seek(paynum, platform::SeekMode::Exact)) {
            found = payments;
        } else {
            session.ui().message(std::string(kPaymentMissingText));
        }
    } else {
        session.ui().showWait(std::string(kLoadingArchivedPaymentText));
        // An `odr_date` that is not a date gives year 0, which normally matches no folder and ends
        // in the history message.
        const int year = order.get("odr_date").isDate() ? order.get("odr_date").date().year() : 0;
        std::optional<maintenance::ArchiveYear> folder;
        if (auto years = maintenance::archiveYears(session)) {
            for (const maintenance::ArchiveYear& candidate : *years) {
                if (candidate.year == year) {
                    folder = candidate;
                }
            }
        }
        session.ui().clearWait();
        if (!folder) {
            session.ui().message(std::string(kArchiveHistoryMissingText));
        } else {
            // Frees the alias before the archive is opened under it again, so a table returned by
            // an earlier archived lookup must not be used after this call.
            session.closeArea(kArchivedPaymentsAlias);
            std::unique_ptr<Table> archived = core::openApart(session, folder->folder, "payments",
                                                              kArchivedPaymentsAlias, "paynum");
            if (archived != nullptr && archived->seek(paynum, platform::SeekMode::Exact)) {
                // Ownership moves to the session, which keeps the table open for the caller. When
                // the seek fails, the local pointer closes it instead.
                found = &session.addArea(std::move(archived));
            } else {
                session.ui().message(std::string(kArchivedPaymentMissingText));
            }
        }
    }
    session.select(selected);
    return found;
}

bool PayRec(OrderScreen& screen) {
    // Not a silent test: when no payment is found, the lookup has already shown its message.
    return findOrderPayment(screen.session(), screen.order()) != nullptr;
}

bool ProcessPayments(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    // The payment step works from the stored order, so a refused save ends here.
    if (!VerifyAndSaveRec(screen)) {
        session.ui().message(std::string(kNotSavedNotProcessedText));
        return false;
    }
    // Outside a back order, a single line marked `backorderd` stops the payment. The lines of a
    // back order are not checked.
    if (order.code("odr_type") != kBackOrder) {
        Table& lines = lineTable(session);
        platform::KeptPlace place(lines);
        for (lines.goTop(); !lines.eof(); lines.skip()) {
            if (platform::logicalOf(lines.get("backorderd"))) {
                session.ui().message(platform::MessageKind::MessBig,
                                     std::string(kBackOrderedLinesOnRegularText));
                return false;
            }
        }
    }
    Table& tab = cordsTmp(screen);
    // Mode, index order, row and customer number are noted before the payment module runs and are
    // put back afterwards.
    const std::string mode = order.text("aemode");
    const std::string tag = tab.order();
    const int64_t ordernum = tab.eof() ? 0 : platform::integerOf(tab.get("ordernum"));
    const int64_t custnum = order.whole("custnum");
    // An empty function lifts the tab's filter for the payment module; OrderFilter sets it again
    // below.
    tab.setFilter(std::function<bool(const Record&)>());
    // An order that has a payment number opens that payment for editing, one with 0 starts a new
    // payment. The module's result is ignored, so true is returned even if no payment was made.
    const std::string paymentMode = order.whole("paynum") > 0 ? "EDIT" : "ADD";
    (void)session.modules.run(session,
                              session.startup.versioncode == 62 ? "payment_wexmoor" : "payment",
                              {Value(paymentMode), Value(order.text("odr_type"))});
    setOrderMode(screen, mode);
    // When the list had no row beforehand, the screen's own order number is used for the filter.
    OrderFilter(screen, ordernum > 0 ? ordernum : screen.nordernum, std::string(1, screen.ctab));
    (void)tab.setOrder(tag);
    // The index order is restored before the seek, and a failed seek falls back to the first row
    // of the list.
    const bool onRow = ordernum > 0 && tab.seek(Value(ordernum), platform::SeekMode::Exact);
    if (!onRow) {
        tab.goTop();
    }
    if (!tab.eof()) {
        order.readFrom(tab.record());
        // Reading the row replaces the memory copy's values, so the customer number noted earlier
        // is put back.
        order.set("custnum", Value(custnum));
    }
    screen.updatedisplay();
    return true;
}

void SetTableRelations(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    Table* cust = session.area("cust");
    // A quote, an order flagged `no_cust_quote`, or a customer table without a current row gets
    // blank customer fields; the order's customer number is saved around that step.
    if (order.code("odr_type") == kQuote || order.flag("no_cust_quote") || cust == nullptr ||
        cust->eof()) {
        const int64_t custnum = order.whole("custnum");
        order.readCustomer(
            Record(cust != nullptr ? cust->schema() : session.store().registry().get("cust")));
        order.set("custnum", Value(custnum));
        return;
    }
    // Uses the row the customer table stands on without a seek, so the caller must have placed it
    // on the order's customer.
    order.readCustomer(cust->record());
}

void UnSetTableRelations(OrderScreen& screen) {
    // Lifts the filter of whichever table is selected at the moment, then that of the orders list,
    // so the outcome depends on the caller's selection.
    if (Table* table = screen.session().selectedTable()) {
        table->setFilter(std::function<bool(const Record&)>());
    }
    // The list of the customer's orders is the one the screen limits to a tab.
    cordsTmp(screen).setFilter(std::function<bool(const Record&)>());
}

}  // namespace quorvane::order_entry
