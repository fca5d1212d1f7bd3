/*
 * Turns one month's batch of club orders into work-order rows, lets the user preview them, and
 * prints them after a second yes. Rows are gathered in the work table `ocwotmp`, where order,
 * line, customer and ship-to data are flattened into one record per printed line. The numbers of
 * the orders that gave rows are kept beside it and decide which orders are stamped as printed. The
 * stamps are committed after the preview and before the print dialog, and the month's own print
 * date follows in a transaction of its own.
 */
#include "clubs/month_club_work_orders.h"

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "clubs/month_club_support.h"
#include "core/session.h"
#include "order_entry/stored_lookups.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/table_filter.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::clubs {

using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kCustomerFields[] = {
    "custnum", "lastname", "firstname", "salutation", "company", "title", "addr",    "addr2",
    "city",    "state",    "zipcode",   "country",    "phone",   "fax",   "sales_id"};
constexpr const char* kOrderFields[] = {"odr_date",     "odr_comm", "advert",   "holduntil",
                                        "holdreason",   "mop",      "cardnum",  "exp",
                                        "cardtype",     "shipping", "subtotal", "odr_total",
                                        "approval",     "printed",  "print_dt", "print_tm",
                                        "shiptocust",   "taxstate", "posstore", "cardnum_first6",
                                        "cardnum_last4"};
/// Ship-to column and the customer field it is copied from.
constexpr std::pair<const char*, const char*> kShipTo[] = {
    {"shfirstname", "firstname"}, {"shlastname", "lastname"}, {"shsalutation", "salutation"},
    {"shcompany", "company"},     {"shaddr", "addr"},         {"shaddr2", "addr2"},
    {"shcity", "city"},           {"shstate", "state"},       {"shzipcode", "zipcode"},
    {"shphone", "phone"},         {"shfax", "fax"},           {"shcountry", "country"}};

/// A value set into a work-table column of another kind as that column holds it.
void setAs(Record& row, std::string_view field, const Value& value) {
    // Lets the callers pass fixed field lists: a name the work table has no column for is skipped
    // instead of set.
    if (!row.has(field)) {
        return;
    }
    const platform::FieldDef& def =
        row.schema().fields()[static_cast<size_t>(row.schema().fieldIndex(field))];
    // A character column takes text, so other kinds are converted first. A decimal is written with
    // two places, so 12.5 goes in as "12.50"; the rest goes through textOf.
    if (def.type == 'C' && !value.isText()) {
        row.set(field, Value(value.isDecimal() ? platform::decimalOf(value).toString(2)
                                               : platform::textOf(value)));
        return;
    }
    row.set(field, value);
}

// Asks `abship` first and `upsship` second, and the first table with a row for the order decides,
// even when its `groupfile` is blank. An order in neither gives an empty string, which
// shipGroupCaption turns into an "Unknown - " caption.
std::string groupOfOrder(core::Session& s, int64_t ordernum) {
    for (const char* table : {"abship", "upsship"}) {
        const auto rows =
            order_entry::storedRows(s, table, {{"ordernum", Value(ordernum)}}, {"groupfile"}, 1);
        if (!rows.empty()) {
            return trimmed(rows[0][0]);
        }
    }
    return {};
}

}  // namespace

std::string shipGroupCaption(std::string_view code) {
    // The transparent comparator std::less<> lets find() take the string_view as it is, without
    // building a std::string for the look-up.
    static const std::map<std::string, std::string, std::less<>> captions = {
        {"AO", "Airborne - Off Shore"},  {"AG", "Airborne - Gift Member"},
        {"AN", "Airborne - New Member"}, {"AS", "Airborne - Standard"},
        {"UO", "UPS - Off Shore"},       {"UG", "UPS - Gift Member"},
        {"UN", "UPS - New Member"},      {"US", "UPS - Standard"}};
    const auto found = captions.find(code);
    // An unlisted code stays visible in the caption: "XX" gives "Unknown - XX". The ship-type
    // filter in ocprtwo tests how this text begins, so a change of wording here changes which
    // orders are printed.
    return found != captions.end() ? found->second : "Unknown - " + std::string(code);
}

int ocprtwo(core::Session& session, const ClubMonth& month, int64_t batch, int shipType) {
    platform::Ui& ui = session.ui();
    const std::string phrase = shipType == 2   ? "who are using UPS "
                               : shipType == 3 ? "who are using Airborne "
                                               : "";
    const std::string question =
        std::string(batch == 1 ? "Print Work Orders for each member of this club "
                               : "Print Work Orders for each NEW member of this club ") +
        phrase + "?";
    if (!ui.yesno(question)) {
        ui.message(std::string(kWorkOrdersNotPrintedText));
        return 0;
    }
    (void)session.closeArea("ocwotmp");
    // The work table is created anew for this run, after an `ocwotmp` left open by an earlier one
    // has been closed, so the rows come from this batch alone.
    Table& work = session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout("ocwotmp"), "ocwotmp"));
    const std::string orvllist = platform::alltrim(month.orvlname) + " - " +
                                 platform::alltrim(month.ocmonth) + "-" +
                                 std::to_string(month.ocyear);

    Table& orders = requiredTable(session, "orders", "ordernum");
    Table& items = requiredTable(session, "items", "");
    Table& cust = requiredTable(session, "cust", "custnum");
    // Orders that put at least one row in the work table. The stamping below goes through this
    // list, so an order that was filtered out or had no usable line is not marked as printed.
    std::vector<int64_t> shown;
    for (const Record& order :
         orders.readAll({{"ocordernum", platform::Comparison::Equal, Value(month.ocordernum)},
                         {"ocbatchnum", platform::Comparison::Equal, Value(batch)}})) {
        const int64_t ordernum = platform::integerOf(order.get("ordernum"));
        const std::string caption = shipGroupCaption(groupOfOrder(session, ordernum));
        // The filter reads the caption, not the code. UPS is tested with two letters because
        // "Unknown - " also begins with "U"; "UPS - Standard" passes for ship type 2 and "Unknown
        // - XX" does not. Ship type 1 lets both carriers and the unknown groups through.
        if ((shipType == 2 && caption.rfind("UP", 0) != 0) ||
            (shipType == 3 && caption.rfind("A", 0) != 0)) {
            continue;
        }
        const int64_t custnum = platform::integerOf(order.get("custnum"));
        const bool haveCustomer = cust.seek(Value(custnum), SeekMode::Exact);
        // The customer's record is taken now because the ship-to seek below moves the same `cust`
        // table to another row.
        const Record customer = cust.record();
        const int64_t shipto = platform::integerOf(order.get("shiptocust"));
        std::optional<Record> shipCustomer;
        // A ship-to number of zero or less means the order has no separate ship-to customer, and
        // the ship-to columns are then left blank.
        if (shipto > 0) {
            if (cust.seek(Value(shipto), SeekMode::Exact)) {
                shipCustomer = cust.record();
            }
        }
        bool rowsMade = false;
        for (const Record& line :
             items.readAll({{"ordernum", platform::Comparison::Equal, Value(ordernum)}})) {
            const auto sku =
                order_entry::storedRows(session, "skus", {{"item", line.get("item")}}, {"desc"}, 1);
            // A line whose item has no `skus` row gets no work-order row. When this holds for
            // every line of an order, the order stays out of `shown` too.
            if (sku.empty()) {
                continue;
            }
            if (shipto > 0 && !shipCustomer) {
                ui.message(" Warning!  Ship-To Customer not found!  Custnum = " +
                           numbered10(shipto));
            }
            Record row(work.schema());
            // The line's own values go in first. Customer and order fields are set after them, so
            // where a column name occurs in more than one source, the later one wins.
            platform::copyShared(line, row);
            if (haveCustomer) {
                for (const char* field : kCustomerFields) {
                    setAs(row, field, customer.get(field));
                }
            }
            for (const char* field : kOrderFields) {
                setAs(row, field, order.get(field));
            }
            for (const auto& [to, from] : kShipTo) {
                if (shipto > 0) {
                    // A ship-to customer not found leaves the customer's own data.
                    const Record& source = shipCustomer ? *shipCustomer : customer;
                    setAs(row, to, source.get(from));
                } else {
                    row.set(to, Value(std::string()));
                }
            }
            // Line total from the quantity and the line's unit amount, multiplied as decimals: 3
            // at 9.95 gives 29.85.
            row.set("itemtotal", Value(platform::Decimal(platform::integerOf(line.get("quanto"))) *
                                       platform::decimalOf(line.get("it_unlist"))));
            row.set("desc", sku[0][0]);
            // `printed` is the flag as it stood when the order was read, before the stamping
            // below. A first printing therefore has a blank here, and an order stamped by an
            // earlier run shows "REVISED".
            row.set("revised",
                    Value(std::string(platform::logicalOf(order.get("printed")) ? "REVISED" : "")));
            row.set("shipfile", Value(caption));
            (void)work.append(row);
            rowsMade = true;
        }
        if (rowsMade) {
            shown.push_back(ordernum);
        }
    }
    (void)work.setOrder("ordernum");
    work.goTop();

    platform::ReportService* reports = session.context().reports();
    // Used for the preview and for the printing, over the same rows. It goes back to the top each
    // time, so the second run does not depend on where the first left the table.
    const auto report = [&](platform::ReportRequest::Output output) {
        if (reports == nullptr) {
            return;
        }
        work.goTop();
        platform::ReportRequest request;
        request.layout = std::string(kWorkOrdersLayout);
        request.rows = &work;
        request.values = {{"orvllist", Value(orvllist)}};
        request.output = output;
        (void)reports->run(request);
    };
    report(platform::ReportRequest::Output::Preview);
    // No ends the run after the preview: the orders keep their old print stamps and the month's
    // `prtwo` is not touched.
    if (!ui.yesno(std::string(kPrintWorkOrdersQuestion))) {
        return 0;
    }
    {
        platform::Transaction tx(orders.database().connection());
        // The clock is read once, so the date and time belong to the same moment, even around
        // midnight, and the orders of one run carry the same stamp.
        const platform::DateTime now = session.clock().now();
        for (int64_t ordernum : shown) {
            if (orders.seek(Value(ordernum), SeekMode::Exact)) {
                orders.replace({{"print_dt", Value(now.date())},
                                {"print_tm", Value(now.timeText())},
                                {"printed", Value(true)}});
            }
        }
        // The stamps are committed, and the block closed, before the print dialog opens, so the
        // transaction is not held while the user decides there.
        tx.commit();
    }
    report(platform::ReportRequest::Output::PrintDialog);
    Table& months = requiredTable(session, "ocords", "ocordernum");
    platform::Transaction tx(months.database().connection());
    // `prtwo` takes the date of the latest confirmed run, replacing an earlier one. A month that
    // is no longer found is passed over.
    if (months.seek(Value(month.ocordernum), SeekMode::Exact)) {
        months.replace("prtwo", Value(session.clock().today()));
    }
    tx.commit();
    return 0;
}

}  // namespace quorvane::clubs
