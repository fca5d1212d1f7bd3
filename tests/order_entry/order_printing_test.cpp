/*
 * Checks the printing of an order's documents from the order screen: work order, packing slip,
 * picking ticket and invoice. A test builds an unsaved order with its lines, scripts the
 * operator's answers, and calls PrintForm with a gate that saves the order when printing needs it.
 * The report service records requests instead of printing, so layout, values and lines can be read
 * back. The stamps a print leaves are then compared in the stored order, its payment and the order
 * in memory. One test swaps in a service that writes a PDF and searches the text of the result.
 */
#include "order_entry/order_printing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/table_open.h"
#include "order_entry/order_fixture.h"
#include "order_entry/order_save.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "platform/report/report_service.h"
#include "platform/store/date.h"
#include "platform/ui/scripted_ui.h"
#include "support/temp_dir.h"
#include "support/gui_application.h"
#include "support/outside_tools.h"
#include "support/pdf_instead.h"

namespace quorvane::testing {
namespace {

using order_entry::OrderScreen;
using platform::Date;
using platform::MessageKind;
using platform::Value;

/// An order screen on a new standard order of the plain customer with its lines; its save
/// gate saves it once (an order saved before has nothing left to save).
struct ShownOrder {
    // Held by pointer, so the screen keeps its address when a ShownOrder is returned or moved.
    std::unique_ptr<OrderScreen> screen;
    // Makes the gate fail before it touches the order, as a save that is turned down would.
    bool refuseSave = false;

    OrderScreen& operator*() { return *screen; }
    // The returned function holds this object's address, so the ShownOrder must outlive it and
    // stay where it is; the tests keep it in a local variable. It reads refuseSave when called,
    // not when created.
    order_entry::PrintSaveGate gate() {
        return [this] {
            if (refuseSave) {
                return false;
            }
            OrderScreen& s = *screen;
            // A positive number marks an order saved earlier, so a reprint passes through without
            // a second save.
            if (s.nordernum > 0) {
                return true;
            }
            // SaveRec reports success as 0; with another result the screen keeps its unsaved
            // state.
            if (order_entry::SaveRec(s.session(), s.order(), s.nordernum, s.nparentordernum,
                                     std::string(1, s.cordertype), false, s.cmode) != 0) {
                return false;
            }
            // Moves screen and order from adding to editing. Without the number here the next call
            // would save the order again as a new one.
            s.nordernum = s.order().whole("ordernum");
            s.cmode = "EDIT";
            s.order().set("aemode", Value("EDIT"));
            return true;
        };
    }
};

// Adds to the order fixture a session with the configuration tables open, an order ready to print,
// and readers for the stored order and the recorded reports.
class OrderPrintingTest : public OrderFixtureTest {
protected:
    core::Session& start() {
        core::Session& s = startSession();
        // The cfg and switches tables are opened before the client switches are selected.
        core::OPENTABLE(s, "cfg", s.dataSet.originaldir);
        core::OPENTABLE(s, "switches", s.dataSet.originaldir);
        (void)config::selectClientSwitches(s);
        setDatacfg({{"comp_crit", whole(1)}});
        // setDatacfg changes the stored row, so the session's open area is refreshed to see the
        // new value.
        s.area("datacfg")->refresh();
        return s;
    }

    /// A new order with two lines: A100 active and A10 removed at the customer's request.
    ShownOrder shown(core::Session& s, const Fields& header = {}) {
        ShownOrder order;
        order.screen = std::make_unique<OrderScreen>(s, "ADD", 'S', -1, 0, 'O');
        order.screen->order() = newOrder(s);
        // Taken after the assignment above, and refers to the order inside the screen, so the
        // settings below reach the order that is printed.
        order_entry::OrderState& m = order.screen->order();
        m.set("odr_date", Value(s.clock().today()));
        m.set("skipds", yes());
        m.set("noshpcost", yes());
        m.set("shipping", money("4.00"));
        // Applied last, so a test's own header fields win over the defaults above.
        for (const auto& [field, value] : header) {
            m.set(field, value);
        }
        addLine(s, {{"item", text("A100")},
                    {"desc", text("Blue mug")},
                    {"quanto", whole(2)},
                    {"it_unlist", money("10.00")},
                    {"sortorder", whole(1)}});
        // Status D marks the line as removed. Work order and packing slip leave it out, while the
        // invoice still shows it without counting its 9.00.
        addLine(s, {{"item", text("A10")},
                    {"desc", text("Plain cup")},
                    {"quanto", whole(1)},
                    {"it_unlist", money("9.00")},
                    {"it_status", text("D")},
                    {"sortorder", whole(2)}});
        return order;
    }

    /// The stored `orders` row of an order.
    platform::Record storedOrder(int64_t ordernum) {
        // Reads through a handle of its own, so it sees what was stored and not the copy held by
        // the screen.
        auto orders = data().open(*m_registry.find("orders"), "orders_fix");
        for (orders->goTop(); !orders->eof(); orders->skip()) {
            if (orders->get("ordernum").integer() == ordernum) {
                return orders->record();
            }
        }
        // Records a failure but lets the test go on, so the record returned here is not that of
        // the wanted order.
        ADD_FAILURE() << "no order " << ordernum;
        return orders->record();
    }

    int64_t invoiceOf(int64_t ordernum) {
        return platform::integerOf(storedOrder(ordernum).get("invoice_no"));
    }

    const std::vector<platform::RecordedReport>& reports() { return m_rig->reports.requests(); }
};

/// One invoice-number case: the data set's first number, a counter row already there (its
/// last number), and the numbers of the first order, the second, and the first reprinted.
struct InvoiceCase {
    // 0 means that the data set has no first number configured.
    int64_t begInvNo;
    // Without a value no counter row is seeded, and the first invoice has to create it.
    std::optional<int64_t> counter;
    int64_t first;
    int64_t second;
};

class OrderDocumentsTest : public OrderPrintingTest {
protected:
    // Prints one order, then a second, then the first again. The new orders take consecutive
    // numbers and the reprint keeps its own, both in the stored row and in the values sent to the
    // report.
    void invoiceNumbers(const InvoiceCase& c) {
        setDatacfg({{"beg_inv_no", whole(c.begInvNo)}});
        core::Session& s = start();
        if (c.counter) {
            // The counter is seeded before the first print, since that print would otherwise start
            // it from the configured first number.
            ASSERT_TRUE(core::SeedRecNo(s, "orders", "invoice_no", *c.counter));
        }

        ShownOrder first = shown(s);
        ui().expectYesNo("Print Invoice?", true);
        EXPECT_TRUE(order_entry::PrintForm(*first, 'I', first.gate()));
        const int64_t firstOrder = (*first).nordernum;
        EXPECT_EQ(invoiceOf(firstOrder), c.first);
        EXPECT_EQ((*first).order().whole("invoice_no"), c.first);

        ShownOrder second = shown(s);
        ui().expectYesNo("Print Invoice?", true);
        EXPECT_TRUE(order_entry::PrintForm(*second, 'I', second.gate()));
        EXPECT_EQ(invoiceOf((*second).nordernum), c.second);

        // A first number set after the counter exists changes nothing.
        setDatacfg({{"beg_inv_no", whole(9000)}});
        s.area("datacfg")->refresh();
        ui().expectYesNo("Print Invoice?", true);
        // The order was saved by its first print, so the gate returns at once and the invoice
        // number already stored is used.
        EXPECT_TRUE(order_entry::PrintForm(*first, 'I', first.gate()));
        EXPECT_EQ(invoiceOf(firstOrder), c.first);

        ASSERT_EQ(reports().size(), 3U);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(reports()[i].layout, "invoice");
            EXPECT_EQ(reports()[i].output, platform::ReportRequest::Output::PrintDialog);
            EXPECT_EQ(reports()[i].values.at("vl_use_orders_table"), Value(true));
            // These orders have no payment, so the invoice shows a collected amount of zero.
            EXPECT_EQ(reports()[i].values.at("vn_collected"), Value(std::string("0.00")));
        }
        EXPECT_EQ(platform::integerOf(reports()[0].values.at("invoice_no")), c.first);
        EXPECT_EQ(platform::integerOf(reports()[1].values.at("invoice_no")), c.second);
        EXPECT_EQ(platform::integerOf(reports()[2].values.at("invoice_no")), c.first);
        finish();
    }
};

// The first invoice takes 100 itself, not 101; only the second counts on from it.
TEST_P(OrderDocumentsTest, TheFirstNumberSeedsTheCounterOnce) {
    invoiceNumbers({.begInvNo = 100, .counter = std::nullopt, .first = 100, .second = 101});
}

// The stored counter holds the last number used, so 500 gives 501 and 502 and the configured 100
// is ignored.
TEST_P(OrderDocumentsTest, AnExistingCounterWinsOverTheFirstNumber) {
    invoiceNumbers({.begInvNo = 100, .counter = 500, .first = 501, .second = 502});
}

TEST_P(OrderDocumentsTest, WithoutAFirstNumberInvoicesCountFromOne) {
    invoiceNumbers({.begInvNo = 0, .counter = std::nullopt, .first = 1, .second = 2});
}

/// One packing-slip case: the order's state, the answers, and what follows.
struct PackingCase {
    const char* name;
    bool processed = true;
    // A non-empty tracking number makes the order count as shipped.
    std::string shiptrack;
    // Gives the order an earlier slip date, which is what brings up the duplicate question.
    bool printedBefore = false;
    std::optional<bool> printAnswer = true;  // nullopt: not asked
    std::optional<bool> againAnswer;         // the duplicate question, when asked
    // PrintForm's return value, kept apart from printed: an operator's no returns true and prints
    // nothing, while an unprocessed or shipped order returns false.
    bool result = true;
    bool printed = true;
    std::vector<std::string> messages = {};
};

// Each row names only what differs from the defaults, so FirstPrint is a processed, unshipped
// order without a slip date, printed after one yes.
const PackingCase kPackingCases[] = {
    {.name = "UnprocessedIsRefused",
     .processed = false,
     .printAnswer = std::nullopt,
     .result = false,
     .printed = false,
     .messages = {std::string(order_entry::kPackingSlipUnprocessedText)}},
    {.name = "ShippedIsRefusedEvenWhenNeverPrinted",
     .shiptrack = "1Z999",
     .printAnswer = std::nullopt,
     .result = false,
     .printed = false,
     .messages = {std::string(order_entry::kPackingSlipShippedText)}},
    {.name = "FirstPrint"},
    {.name = "NoPrintsNothing", .printAnswer = false, .printed = false},
    {.name = "ReprintDeclined",
     .printedBefore = true,
     .againAnswer = false,
     .printed = false,
     .messages = {"Warning! \n\n" + std::string(order_entry::kPackingSlipPrintedText),
                  std::string(order_entry::kPackingSlipNotPrintedText)}},
    {.name = "ReprintAccepted",
     .printedBefore = true,
     .againAnswer = true,
     .messages = {"Warning! \n\n" + std::string(order_entry::kPackingSlipPrintedText)}},
};

TEST_P(OrderDocumentsTest, PackingSlipsAreRefusedOrWarnedBeforePrinting) {
    core::Session& s = start();
    const Date earlier(2024, 2, 1);
    for (const PackingCase& c : kPackingCases) {
        SCOPED_TRACE(c.name);
        // The cases share one session, so messages, scripted answers and recorded reports of the
        // case before are dropped first.
        ui().clear();
        m_rig->reports.clear();
        Fields header = {{"processed", Value(c.processed)}, {"shiptrack", text(c.shiptrack)}};
        if (c.printedBefore) {
            header.push_back({"psprtdate", Value(earlier)});
        }
        ShownOrder order = shown(s, header);
        // An answer is scripted only for a question that should come up. One left unused shows in
        // the remaining expectations at the end of the case.
        if (c.printAnswer) {
            ui().expectYesNo("Print Packing Slip?", *c.printAnswer);
        }
        if (c.againAnswer) {
            ui().expectYesNo("Are you sure you want to print it again?", *c.againAnswer);
        }
        EXPECT_EQ(order_entry::PrintForm(*order, 'P', order.gate()), c.result);
        EXPECT_EQ(messages(), c.messages);
        ASSERT_EQ(reports().size(), c.printed ? 1U : 0U);
        // A refused case may end without a saved order, and then there is no stored row to
        // compare.
        if ((*order).nordernum > 0) {
            const platform::Record row = storedOrder((*order).nordernum);
            const Date expected =
                c.printed ? s.clock().today() : (c.printedBefore ? earlier : Date());
            EXPECT_EQ(row.get("psprtdate"), Value(expected));
            EXPECT_EQ((*order).order().get("psprtdate"), Value(expected));
            if (c.printed) {
                EXPECT_EQ(platform::textOf(row.get("packslpid")), "JOE");
            }
        }
        if (c.printed) {
            const platform::RecordedReport& run = reports()[0];
            EXPECT_EQ(run.layout, "packslp1");
            // True on a first print only; a reprint sends false.
            EXPECT_EQ(run.values.at("psprinted"), Value(!c.printedBefore));
            EXPECT_EQ(run.values.at("batchno"), Value(int64_t{-1}));
            // The printable lines: the removed line is left out.
            ASSERT_EQ(run.records.size(), 1U);
            EXPECT_EQ(platform::textOf(run.records[0].get("item")), "A100");
        }
        // Checked inside the loop, so a wrong or unasked question is reported under the name of
        // its case.
        EXPECT_EQ(ui().failures(), std::vector<std::string>{});
        EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
    }
}

// The gate refuses, so the command ends with the unsaved message and no report. No answer to a
// print question is scripted.
TEST_P(OrderDocumentsTest, AnOrderThatCannotBeSavedIsNotPrinted) {
    core::Session& s = start();
    ShownOrder order = shown(s);
    order.refuseSave = true;
    EXPECT_FALSE(order_entry::PrintForm(*order, 'W', order.gate()));
    EXPECT_EQ(messages(), std::vector<std::string>{std::string(order_entry::kUnsavedPrintText)});
    EXPECT_TRUE(reports().empty());
    finish();
}

// Only A100 of the two lines reaches the report, and the printed flag and date are stored with the
// order.
TEST_P(OrderDocumentsTest, TheWorkOrderPrintsActiveLinesAndMarksTheOrderPrinted) {
    core::Session& s = start();
    ShownOrder order = shown(s);
    ui().expectYesNo("Print Work Order?", true);
    EXPECT_TRUE(order_entry::PrintForm(*order, 'W', order.gate()));
    ASSERT_EQ(reports().size(), 1U);
    EXPECT_EQ(reports()[0].layout, "wrkorder");
    ASSERT_EQ(reports()[0].records.size(), 1U);
    EXPECT_EQ(platform::textOf(reports()[0].records[0].get("item")), "A100");
    const platform::Record row = storedOrder((*order).nordernum);
    EXPECT_EQ(row.get("printed"), Value(true));
    EXPECT_EQ(row.get("print_dt"), Value(s.clock().today()));
    EXPECT_EQ((*order).order().get("printed"), Value(true));
    // The line limit is lifted afterwards.
    EXPECT_EQ(order_entry::lineTable(s).count(), 2);
    finish();
}

// Login and debug mode are both set before the print, and together they turn the output into a
// preview.
TEST_P(OrderDocumentsTest, TheSupportLoginInDebugModePreviewsTheWorkOrder) {
    core::Session& s = start();
    s.login.lastid = "QX";
    s.login.debugmode = true;
    ShownOrder order = shown(s);
    ui().expectYesNo("Print Work Order?", true);
    EXPECT_TRUE(order_entry::PrintForm(*order, 'W', order.gate()));
    ASSERT_EQ(reports().size(), 1U);
    EXPECT_EQ(reports()[0].output, platform::ReportRequest::Output::Preview);
    finish();
}

TEST_P(OrderDocumentsTest, PickingTicketBannersFollowTheOrder) {
    core::Session& s = start();
    // The shipping method that shipvia 2 refers to in the cases below; its type S leads to the
    // second-day banner.
    appendRow(data(), "shipmeth",
              {{"smnum", whole(2)}, {"smname", text("Second day")}, {"smtype", text("S")}});
    struct Banner {
        Fields header;
        std::string special;
        std::string hold;
    };
    // The first case sets both the overnight flag and the second-day method, and the flag wins.
    // The third has only a hold date, which fills the hold banner and leaves the special one
    // empty.
    const std::vector<Banner> cases = {
        {{{"overnight", yes()}, {"shipvia", whole(2)}}, "Overnight", ""},
        {{{"shipvia", whole(2)}}, "2nd Day Air", ""},
        {{{"shphold", yes()}, {"shpholddt", Value(Date(2024, 3, 20))}},
         "",
         "HOLD UNTIL 03/20/2024"},
    };
    for (const Banner& banner : cases) {
        ShownOrder order = shown(s, banner.header);
        ui().expectYesNo("Print Picking Ticket?", true);
        EXPECT_TRUE(order_entry::PrintForm(*order, 'T', order.gate()));
        ASSERT_FALSE(reports().empty());
        // Requests pile up over the cases, so the latest one belongs to this order.
        const platform::RecordedReport& run = reports().back();
        EXPECT_EQ(run.layout, "pickticket");
        EXPECT_EQ(run.values.at("specialshippingbanner"), Value(banner.special));
        EXPECT_EQ(run.values.at("packandholdbanner"), Value(banner.hold));
        EXPECT_EQ(run.values.at("shippingcarrierbanner"), Value(std::string("UPS")));
        // The ticket stamps the same date field as the packing slip, so a slip printed after it
        // counts as a duplicate.
        EXPECT_EQ(storedOrder((*order).nordernum).get("psprtdate"), Value(s.clock().today()));
    }
    finish();
}

// The amount and the payment's invoice date need both a payment and the settled flag: payment 8
// exists but is unsettled, and the last order is settled but has no payment.
TEST_P(OrderDocumentsTest, TheInvoiceShowsTheCollectedAmountOfASettledOrderOnly) {
    core::Session& s = start();
    appendRow(data(), "payments", {{"paynum", whole(7)}, {"collected", money("24.00")}});
    appendRow(data(), "payments", {{"paynum", whole(8)}, {"collected", money("30.00")}});
    struct Collected {
        int64_t paynum;
        bool settled;
        std::string shown;
        bool dated;
    };
    for (const Collected& c : std::vector<Collected>{
             {7, true, "24.00", true}, {8, false, "0.00", false}, {0, true, "0.00", false}}) {
        SCOPED_TRACE(c.paynum);
        ShownOrder order = shown(s, {{"paynum", whole(c.paynum)}, {"settled", Value(c.settled)}});
        ui().expectYesNo("Print Invoice?", true);
        EXPECT_TRUE(order_entry::PrintForm(*order, 'I', order.gate()));
        ASSERT_FALSE(reports().empty());
        EXPECT_EQ(reports().back().values.at("vn_collected"), Value(c.shown));
        // Payment number 0 has no row whose date could be checked.
        if (c.paynum > 0) {
            auto payments = data().open(*m_registry.find("payments"), "payments_fix");
            for (payments->goTop(); !payments->eof(); payments->skip()) {
                if (payments->get("paynum").integer() == c.paynum) {
                    EXPECT_EQ(payments->get("invoice_dt"),
                              Value(c.dated ? s.clock().today() : Date()));
                }
            }
        }
    }
    finish();
}

/// One document and the stamps its print leaves once accepted, as "field=value" of the
/// stored order ("payments.invoice_dt" of its payment).
struct AcceptedCase {
    char document;
    // The question must match word for word, as the scripted answer is given to this text.
    const char* question;
    std::vector<std::string> stamps;
};

// A print the report service refuses or the operator cancels stamps nothing; only an
// accepted one leaves the print dates, the packer and the payment's invoice date.
TEST_P(OrderDocumentsTest, StampsComeOnlyOnceThePrintWasAccepted) {
    core::Session& s = start();
    appendRow(data(), "payments", {{"paynum", whole(7)}, {"collected", money("24.00")}});
    const std::string today = s.clock().today().toMdy();
    const AcceptedCase cases[] = {
        {'W', "Print Work Order?", {"print_dt=" + today, "printed=true"}},
        {'P', "Print Packing Slip?", {"psprtdate=" + today, "packslpid=JOE"}},
        {'T', "Print Picking Ticket?", {"psprtdate=" + today}},
        {'I', "Print Invoice?", {"payments.invoice_dt=" + today}},
    };
    // Reads back the fields named in the expected stamps and writes them in the same form, so the
    // two lists compare directly. An empty field gives the name with nothing after the equals
    // sign.
    const auto shownStamps = [&](int64_t ordernum, const AcceptedCase& c) {
        const platform::Record row = storedOrder(ordernum);
        std::vector<std::string> shown;
        for (const std::string& stamp : c.stamps) {
            const std::string field = stamp.substr(0, stamp.find('='));
            platform::Value value;
            if (field == "payments.invoice_dt") {
                auto payments = data().open(*m_registry.find("payments"), "payments_fix");
                for (payments->goTop(); !payments->eof(); payments->skip()) {
                    if (payments->get("paynum").integer() == 7) {
                        value = payments->get("invoice_dt");
                    }
                }
            } else {
                value = row.get(field);
            }
            // Logical values are handled first, so that an unset flag reads as false instead of
            // falling into the empty case.
            const std::string text = value.isLogical() ? (value.logical() ? "true" : "false")
                                     : value.isEmpty() ? std::string()
                                     : value.isDate()  ? value.date().toMdy()
                                                       : platform::rtrim(platform::textOf(value));
            shown.push_back(field + "=" + text);
        }
        return shown;
    };
    for (const AcceptedCase& c : cases) {
        // Done comes last on purpose: payment 7 is shared by all orders here, and once an accepted
        // invoice has dated it, a later refused one could no longer be seen to leave it empty.
        for (const platform::ReportOutcome outcome :
             {platform::ReportOutcome::Cancelled, platform::ReportOutcome::Failed,
              platform::ReportOutcome::Done}) {
            SCOPED_TRACE(std::string(1, c.document) + " " +
                         std::to_string(static_cast<int>(outcome)));
            m_rig->reports.clear();
            m_rig->reports.setOutcome(outcome);
            ShownOrder order =
                shown(s, {{"processed", yes()}, {"paynum", whole(7)}, {"settled", yes()}});
            ui().expectYesNo(c.question, true);
            // True for a cancelled or failed print as well; the outcome shows in the stamps, not
            // in the return value.
            EXPECT_TRUE(order_entry::PrintForm(*order, c.document, order.gate()));
            EXPECT_EQ(reports().size(), 1U);
            const int64_t ordernum = (*order).nordernum;
            if (outcome == platform::ReportOutcome::Done) {
                EXPECT_EQ(shownStamps(ordernum, c), c.stamps);
            } else {
                for (const std::string& stamp : shownStamps(ordernum, c)) {
                    // An unstamped field reads as empty, or as false for the printed flag.
                    EXPECT_TRUE(stamp.ends_with("=") || stamp.ends_with("=false")) << stamp;
                }
                // Nor does the memory copy keep a stamp.
                EXPECT_TRUE((*order).order().get("psprtdate").isEmpty());
                EXPECT_TRUE((*order).order().get("print_dt").isEmpty());
                EXPECT_FALSE((*order).order().flag("printed"));
            }
            if (c.document == 'I') {
                // The number is on the printed invoice: the order keeps it either way.
                EXPECT_GT(invoiceOf(ordernum), 0);
            }
            if (c.document == 'P' && outcome == platform::ReportOutcome::Done) {
                EXPECT_EQ((*order).order().get("psprtdate"), Value(s.clock().today()));
            }
        }
    }
    // Puts the recorder back to accepting prints after the last case.
    m_rig->reports.setOutcome(platform::ReportOutcome::Done);
    finish();
}

// The order screen's documents are built by the print batches' line procedure: a picking
// ticket lists a set's components, a packing slip keeps the set whole, and a set whose
// components are not defined leaves the ticket unprinted and the order unstamped.
TEST_P(OrderDocumentsTest, SetsPrintAsTheBatchesPrintThem) {
    core::Session& s = start();
    // Marked as a set but given no components, for the refusal at the end.
    stock("KIT0", "Empty kit", "5.00", {{"setsku", yes()}});
    // Adds the set as a third line behind the two of shown(), with a quantity of 2 that multiplies
    // its components on the ticket.
    const auto withSet = [&](const char* set) {
        ShownOrder order = shown(s, {{"processed", yes()}});
        addLine(s, {{"item", text(set)},
                    {"desc", text("Kit")},
                    {"quanto", whole(2)},
                    {"it_unlist", money("25.00")},
                    {"sortorder", whole(3)}});
        return order;
    };
    // Turns the lines of the latest report into item and quantity, in printed order.
    const auto items = [&] {
        std::vector<std::string> rows;
        for (const platform::Record& row : reports().back().records) {
            rows.push_back(platform::rtrim(platform::textOf(row.get("item"))) + " x" +
                           std::to_string(platform::integerOf(row.get("quanto"))));
        }
        return rows;
    };
    {
        ShownOrder order = withSet("KIT1");
        ui().expectYesNo("Print Picking Ticket?", true);
        EXPECT_TRUE(order_entry::PrintForm(*order, 'T', order.gate()));
        ASSERT_EQ(reports().size(), 1U);
        // In bin order: A100's bin BIN-7 comes after the parts without one.
        EXPECT_EQ(items(), (std::vector<std::string>{"C1 x4", "C2 x2", "A100 x2"}));
        ui().expectYesNo("Print Packing Slip?", true);
        // The ticket has just stamped the slip date, so the slip asks the duplicate question
        // although no slip was printed yet.
        ui().expectYesNo("Are you sure you want to print it again?", true);
        EXPECT_TRUE(order_entry::PrintForm(*order, 'P', order.gate()));
        ASSERT_EQ(reports().size(), 2U);
        // The slip lists KIT1 as one line of 2, where the ticket showed C1 x4 and C2 x2, that is
        // two C1 and one C2 for each set.
        EXPECT_EQ(items(), (std::vector<std::string>{"KIT1 x2", "A100 x2"}));
    }
    // Drops the reprint warning, so that the message list below holds only the refusal.
    ui().clear();
    ShownOrder undefined = withSet("KIT0");
    ui().expectYesNo("Print Picking Ticket?", true);
    EXPECT_TRUE(order_entry::PrintForm(*undefined, 'T', undefined.gate()));
    // Still the two reports from before; the undefined set added none, although PrintForm returned
    // true.
    EXPECT_EQ(reports().size(), 2U);
    EXPECT_EQ(messages(), std::vector<std::string>{"Unable to ship undefined set. Picking Ticket "
                                                   "was NOT printed."});
    EXPECT_TRUE(storedOrder((*undefined).nordernum).get("psprtdate").isEmpty());
    finish();
}

// A letter that names no document returns false without a report.
TEST_P(OrderDocumentsTest, AnUnknownDocumentEndsTheCommand) {
    core::Session& s = start();
    ShownOrder order = shown(s);
    EXPECT_FALSE(order_entry::PrintForm(*order, 'X', order.gate()));
    EXPECT_TRUE(reports().empty());
    finish();
}

TEST_P(OrderDocumentsTest, TheInvoiceReadsBackFromThePdf) {
    ensureGuiApplication();
    // Set before the session starts, so the first invoice is number 100.
    setDatacfg({{"beg_inv_no", whole(100)}});
    core::Session& s = start();
    order_entry::registerOrderPrintingLayouts(m_rig->context->reportLayouts());
    TempDir dir;
    const std::filesystem::path pdf = dir.path() / "invoice.pdf";
    PdfInstead service(m_rig->context->reportLayouts(), m_rig->ui, pdf.string());
    // Takes the place of the recorder for this print only. The service is a local object, so the
    // recorder is put back right after the print, before the service goes out of scope.
    m_rig->context->setReports(&service);
    ShownOrder order = shown(s);
    ui().expectYesNo("Print Invoice?", true);
    EXPECT_TRUE(order_entry::PrintForm(*order, 'I', order.gate()));
    m_rig->context->setReports(&m_rig->reports);
    ASSERT_TRUE(std::filesystem::exists(pdf)) << m_rig->ui.lastMessage();

    QUORVANE_REQUIRE_PDFTOTEXT();
    int status = 0;
    const std::string text = pdfText(pdf, status);
    ASSERT_EQ(status, 0);
    // Plain cup is the removed line: the invoice lists it, but the subtotal of 20.00 is just the
    // two mugs at 10.00.
    for (const char* expected : {"Invoice", "Invoice #: 100", "Pat Plain", "Blue mug", "Plain cup",
                                 "Subtotal: 20.00", "Shipping: 4.00"}) {
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    }
    // The total is taken from the order, not written as a constant, so the check compares the
    // printed figure with the one the order holds.
    const std::string total = "Total: " + (*order).order().number("odr_total").toString(2);
    EXPECT_NE(text.find(total), std::string::npos) << total << "\n" << text;
    finish();
}

// Supplies the parameters for the tests above; without it these TEST_P bodies would not run.
QUORVANE_INSTANTIATE_ENGINES(OrderDocumentsTest);

}  // namespace
}  // namespace quorvane::testing
