/*
 * Gathers a customer's details, club memberships, comments and order lines into one print preview,
 * and also supplies the comments text and the report layout. PrintCustDtl is the centre: it builds
 * the texts first, then collects live and archived order lines into one vector, adds gift
 * certificate numbers, sorts the lines and stores them in a work table. The report service
 * receives that table as rows and the customer's fields and texts as named values. Those names tie
 * PrintCustDtl to registerCustomerLayouts, whose layout `custdtls` refers to them in braces and
 * column fields. The helpers share no state beyond the session and the tables handed to them.
 */
#include "customers/customer_print.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/table_open.h"
#include "customers/customer_filter.h"
#include "maintenance/archive_years.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::customers {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kLoadingArchivedText = "Loading Archived Data ...";
constexpr const char* kItemTempTable = "custdtls_itemtemp";

/// Fields of `cust` that never leave the record for a print.
bool secretField(std::string_view name) {
    // The match is on the exact field name, and PrintCustDtl passes on each field not listed here.
    // A new sensitive field in `cust` therefore reaches the report's values until its name is
    // added.
    return name == "cardnum_enc" || name == "cardnum_hmac" || name == "cvv2" || name == "cvv2_enc";
}

// A value that does not hold a date is formatted as a default Date, so callers can pass fields
// that were never filled in.
std::string dateText(const Value& value) {
    return (value.isDate() ? value.date() : platform::Date()).toMdy();
}

/// The rows of `table` whose `custnum` is the customer's, in the table's order.
template <class Visit>
void forCustomerRows(Table& table, int64_t custnum, Visit visit) {
    // The filter captures the number by value and stays on the table after the walk. Whoever reads
    // the same table later sees just this customer's rows until another filter is set.
    table.setFilter(
        [custnum](const Record& row) { return row.get("custnum").integer() == custnum; });
    for (table.goTop(); !table.eof(); table.skip()) {
        visit(table.record());
    }
}

std::string clubsText(core::Session& session, int64_t custnum) {
    std::unique_ptr<Table> orvlcust = core::openDataSetApart(session, "orvlcust", "_custdtls");
    // Opened with `orvlnum` as its order because the visitor below seeks by that number for each
    // membership.
    std::unique_ptr<Table> orvello =
        core::openDataSetApart(session, "orvello", "_custdtls", "orvlnum");
    if (orvlcust == nullptr || orvello == nullptr) {
        return {};
    }
    std::string text;
    forCustomerRows(*orvlcust, custnum, [&](const Record& membership) {
        // A membership of a club that is gone has nothing to join and is not listed.
        if (!orvello->seek(membership.get("orvlnum"), platform::SeekMode::Exact)) {
            return;
        }
        text += platform::rtrim(orvello->get("orvlname").display()) + "   " +
                dateText(membership.get("oc_start")) + "  " + dateText(membership.get("oc_end")) +
                "  " + std::to_string(membership.get("ocshiptoct").integer()) + "\n";
    });
    return text;
}

std::string printedCommentsText(core::Session& session, int64_t custnum) {
    std::unique_ptr<Table> custcmts = core::openDataSetApart(session, "custcmts", "_custdtls");
    if (custcmts == nullptr) {
        return {};
    }
    std::string text;
    forCustomerRows(*custcmts, custnum, [&](const Record& comment) {
        text += "\n" + std::string(78, '_') + " \n" +
                "ENTERED BY:  " + platform::rtrim(comment.get("sales_id").display()) +
                "      DATE ENTERED: " + dateText(comment.get("entdate")) + "\n" +
                std::string(76, '.') + "\n" + platform::rtrim(comment.get("comments").display()) +
                "\n";
    });
    return text;
}

/// The customer's order lines of one `orders` table and its `items`, each line with its
/// description from the current `skus`; lines whose item is not there are left out.
void collectLines(const Table& layoutOf, Table& orders, Table& items, Table& skus, int64_t custnum,
                  std::vector<Record>& lines) {
    // The customer's orders are copied out first, so the walk over `orders` is finished before the
    // item walks and `skus` seeks begin.
    std::vector<Record> ordersOfCustomer;
    forCustomerRows(orders, custnum,
                    [&](const Record& order) { ordersOfCustomer.push_back(order); });
    for (const Record& order : ordersOfCustomer) {
        const int64_t ordernum = order.get("ordernum").integer();
        // Each order replaces the filter of the previous one, so `items` is walked again from the
        // top for every order. With three orders there are three walks.
        items.setFilter(
            [ordernum](const Record& row) { return row.get("ordernum").integer() == ordernum; });
        for (items.goTop(); !items.eof(); items.skip()) {
            // The seek also positions `skus` on the item, and the description is read from that
            // row further down. `skus` must be open in `item` order.
            if (!skus.seek(items.get("item"), platform::SeekMode::Exact)) {
                continue;
            }
            // Live and archived lines alike take the schema of the work table, which lets them be
            // sorted together and stored in one call. Order fields are copied by matching name,
            // and fields the order lacks keep their blank value.
            Record line(layoutOf.schema());
            for (const platform::FieldDef& field : line.schema().fields()) {
                if (order.has(field.name)) {
                    line.set(field.name, order.get(field.name));
                }
            }
            // These come after the order's fields on purpose: where an order has a field of the
            // same name, the item's value replaces it.
            for (const char* field :
                 {"itemnum", "item", "it_unlist", "taxable", "discount", "quanto"}) {
                line.set(field, items.get(field));
            }
            line.set("desc", Value(platform::rtrim(skus.get("desc").display())));
            line.set("itemtotal", items.get("it_total"));
            lines.push_back(std::move(line));
        }
    }
}

platform::TextLine textLine(std::string text) {
    return platform::TextLine{.text = std::move(text)};
}

platform::ReportColumn column(std::string caption, std::string field, double width,
                              bool blankWhenZero = true) {
    platform::ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    made.format.blankWhenZero = blankWhenZero;
    return made;
}

}  // namespace

// Differs from printedCommentsText in its ruler widths and labels and in showing the title. The
// two texts are built separately, so a change to one does not reach the other.
std::string allCommentsText(core::Session& session, int64_t custnum) {
    std::unique_ptr<Table> custcmts = core::openDataSetApart(session, "custcmts", "_custdtls");
    if (custcmts == nullptr) {
        return {};
    }
    std::string text;
    forCustomerRows(*custcmts, custnum, [&](const Record& comment) {
        text += std::string(70, '_') + "\n" + "DATE ENTERED: " + dateText(comment.get("entdate")) +
                "\n" + "SALES PERSON: " + platform::rtrim(comment.get("sales_id").display()) +
                "\n" + "       TITLE: " + platform::alltrim(comment.get("title").display()) + "\n" +
                std::string(63, '.') + "\n" + platform::rtrim(comment.get("comments").display()) +
                "\n\n";
    });
    return text;
}

// A table that cannot be opened thins the print instead of stopping it: without `skus` no lines
// are collected, without `giftcert` descriptions stay as they are, and without the club or comment
// tables the text is empty.
void PrintCustDtl(core::Session& session, const Record& customer) {
    const int64_t custnum = customer.get("custnum").integer();
    platform::Store& store = session.store();

    const std::string orvlclubs = clubsText(session, custnum);

    std::unique_ptr<platform::WorkTable> tempcmts =
        platform::WorkTable::create(store.work(), store.registry().layout("tempcmts"), "tempcmts");
    const std::string custcomm = printedCommentsText(session, custnum);
    Record comments(tempcmts->schema());
    comments.set("custcomm", Value(custcomm));
    (void)tempcmts->append(comments);

    std::unique_ptr<platform::WorkTable> itemtemp = platform::WorkTable::create(
        store.work(), store.registry().layout(kItemTempTable), "itemtemp");
    std::vector<Record> lines;
    std::unique_ptr<Table> skus = core::openDataSetApart(session, "skus", "_custdtls", "item");
    if (skus != nullptr) {
        std::unique_ptr<Table> orders = core::openDataSetApart(session, "orders", "_custdtls");
        std::unique_ptr<Table> items = core::openDataSetApart(session, "items", "_custdtls");
        if (orders != nullptr && items != nullptr) {
            collectLines(*itemtemp, *orders, *items, *skus, custnum, lines);
        }
        platform::WaitNotice loading(session.ui(), kLoadingArchivedText);
        // An archived year adds lines only if both its `orders` and `items` open. Descriptions
        // still come from the current `skus`, so an archived line whose item is no longer there is
        // dropped.
        if (const auto years = maintenance::archiveYears(session)) {
            for (const maintenance::ArchiveYear& year : *years) {
                std::unique_ptr<Table> yearOrders =
                    maintenance::openArchiveTable(session, year, "orders");
                std::unique_ptr<Table> yearItems =
                    maintenance::openArchiveTable(session, year, "items");
                if (yearOrders != nullptr && yearItems != nullptr) {
                    collectLines(*itemtemp, *yearOrders, *yearItems, *skus, custnum, lines);
                }
            }
        } else {
            // The wait notice is cleared before the message is shown. The live lines already
            // collected are kept and printed.
            loading.clear();
            session.ui().message(std::string(maintenance::kOrdrhistMissingText));
        }
    }

    // A customer without lines still gets one row, holding just the customer number. Its `itemnum`
    // is zero, so the gift certificate lookup skips it.
    if (lines.empty()) {
        Record blank(itemtemp->schema());
        blank.set("custnum", Value(custnum));
        lines.push_back(std::move(blank));
    }

    if (std::unique_ptr<Table> giftcert =
            core::openDataSetApart(session, "giftcert", "_custdtls", "gc_itemnum")) {
        for (Record& line : lines) {
            if (line.get("itemnum").integer() != 0 &&
                giftcert->seek(line.get("itemnum"), platform::SeekMode::Exact)) {
                // A line described as "Gift" with certificate number 123 becomes "Gift (GC# 123)";
                // a certificate without a number gives "Gift (GC# BLANK)".
                const std::string number = platform::alltrim(giftcert->get("gc_gcnum").display());
                line.set("desc", Value(platform::rtrim(line.get("desc").display()) + " (GC# " +
                                       (number.empty() ? std::string("BLANK") : number) + ")"));
            }
        }
    }

    // Sorts by order number, then item number, mixing live and archived lines. Lines equal in both
    // keep the order of collection: live first, then the years as archiveYears lists them.
    std::stable_sort(lines.begin(), lines.end(), [](const Record& a, const Record& b) {
        const int64_t orderA = a.get("ordernum").integer();
        const int64_t orderB = b.get("ordernum").integer();
        if (orderA != orderB) {
            return orderA < orderB;
        }
        return a.get("itemnum").integer() < b.get("itemnum").integer();
    });
    itemtemp->appendAll(lines);
    itemtemp->goTop();

    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return;
    }
    platform::ReportRequest request;
    request.layout = "custdtls";
    // The request holds a plain pointer, so `itemtemp` must stay alive until run returns; it is
    // owned by this function.
    request.rows = itemtemp.get();
    request.output = platform::ReportRequest::Output::PreviewPrintDialog;
    for (const platform::FieldDef& field : customer.schema().fields()) {
        if (!secretField(field.name)) {
            request.values[field.name] = customer.get(field.name);
        }
    }
    // Set after the customer's own fields, so these two texts win over a customer field of the
    // same name.
    request.values["orvlclubs"] = Value(orvlclubs);
    request.values["custcomm"] = Value(custcomm);
    (void)reports->run(request);
}

// The column fields must be names in the `itemtemp` layout, and the names in braces must match the
// values PrintCustDtl puts in its request. The layout name must equal the one requested there.
void registerCustomerLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout details;
    details.name = "custdtls";
    details.title = {textLine("Customer Details")};
    details.pageHeader = {
        textLine("Customer No: {custnum}    {firstname} {lastname}"),
        textLine("{company}"),
        textLine("{addr} {addr2}"),
        textLine("{city} {state} {zipcode} {country}"),
        textLine("Phone: {phone}    Fax: {fax}    Email: {email}"),
        textLine(""),
    };
    details.columns = {
        column("Order #", "ordernum", 62), column("Date", "odr_date", 62, false),
        column("Item", "item", 80),        column("Description", "desc", 170),
        column("Qty", "quanto", 36),       column("Price", "it_unlist", 54),
        column("Disc", "discount", 40),    column("Total", "itemtotal", 58),
    };
    details.summary = {
        textLine(""),          textLine("Club Memberships:"), textLine("{orvlclubs}"),
        textLine("Comments:"), textLine("{custcomm}"),
    };
    catalog.add(std::move(details));
    registerCustomerFilterLayouts(catalog);
}

}  // namespace quorvane::customers
