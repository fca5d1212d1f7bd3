/*
 * Turns the marked rows of `srchtemp` into address labels and runs a label layout over them.
 * `prtlabs` drives it: it counts the marks, shows the `SkipLabs` dialog, then has `orderLabels` or
 * `customerLabels` build the rows in memory. Country lines, second copies and blank rows are added
 * to that vector before it is written to the work table `TClabtmp`. The sort order is chosen last,
 * and the custom-code hook or `runLabels` then reads the finished table.
 */
#include "printing/labels.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/custom_code.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/report_service.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::printing {

using platform::Record;
using platform::ReportRequest;
using platform::Table;
using platform::Value;

namespace {

/// The ship-to columns of a label and the `cust` fields they are filled from.
constexpr std::pair<const char*, const char*> kShipToColumns[] = {
    {"shlastname", "lastname"}, {"shfirstnam", "firstname"}, {"shcompany", "company"},
    {"shaddr", "addr"},         {"shaddr2", "addr2"},        {"shcity", "city"},
    {"shstate", "state"},       {"shzipcode", "zipcode"},    {"shphone", "phone"},
    {"shfax", "fax"},           {"shcountry", "country"},    {"shprov", "province"},
};

// Every listed column is overwritten, blank fields included. `orderLabels` relies on this when it
// calls it twice on a label: no second address line of the buyer can stay under the receiver's
// address.
void setShipTo(Record& label, const Record& customer) {
    for (const auto& [column, field] : kShipToColumns) {
        label.set(column, customer.get(field));
    }
}

// Seeks in whatever order the table already has, so the caller must have opened it on the key it
// passes. A null table, a key of 0 or below and an unknown key all give nullopt, which lets
// callers pass the result of an open without testing it.
std::optional<Record> seekRow(Table* table, int64_t key) {
    if (table == nullptr || key <= 0 || !table->seek(Value(key), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return table->record();
}

bool isMarked(const Table& srchtemp) {
    return platform::alltrim(platform::textOf(srchtemp.get("selected"))) == "Yes";
}

/// The label rows of the marked orders: the buyer's fields, the ship-to customer's address
/// where the order names one that exists (a missing one is reported and the buyer's stays).
std::vector<Record> orderLabels(core::Session& session, Table& srchtemp, const Table& labels) {
    std::unique_ptr<Table> orders =
        core::openDataSetApart(session, "orders", "_labels", "ordernum");
    std::unique_ptr<Table> cust = core::openDataSetApart(session, "cust", "_labels", "custnum");
    std::vector<Record> rows;
    // An order that is not found, or whose buyer is not found, gets no label and no message.
    for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
        if (!isMarked(srchtemp)) {
            continue;
        }
        const int64_t ordernum = platform::integerOf(srchtemp.get("ordernum"));
        std::optional<Record> order = seekRow(orders.get(), ordernum);
        std::optional<Record> buyer =
            order ? seekRow(cust.get(), platform::integerOf(order->get("custnum"))) : std::nullopt;
        if (!buyer) {
            continue;
        }
        Record label(labels.schema());
        platform::copyShared(*buyer, label);
        setShipTo(label, *buyer);
        label.set("ordernum", Value(ordernum));
        label.set("shiptocust", order->get("shiptocust"));
        rows.push_back(std::move(label));
    }
    // The buyer's address is already in place here, so a `shiptocust` of 0 or below needs no work.
    // A positive one replaces the ship-to columns only; the other fields copied from the buyer
    // remain.
    for (Record& label : rows) {
        const int64_t shipto = platform::integerOf(label.get("shiptocust"));
        if (shipto <= 0) {
            continue;
        }
        if (std::optional<Record> receiver = seekRow(cust.get(), shipto)) {
            setShipTo(label, *receiver);
        } else {
            // The number is right-aligned in ten places: customer 1234 appears after six extra
            // blanks.
            session.ui().message(std::string(kShipToMissingText) + fmt::format("{:>10}", shipto));
        }
    }
    return rows;
}

/// The label rows of the marked customers who may be mailed to, addressed to themselves.
std::vector<Record> customerLabels(core::Session& session, Table& srchtemp, const Table& labels) {
    std::unique_ptr<Table> cust = core::openDataSetApart(session, "cust", "_labels", "custnum");
    std::vector<Record> rows;
    for (srchtemp.goTop(); !srchtemp.eof(); srchtemp.skip()) {
        if (!isMarked(srchtemp)) {
            continue;
        }
        std::optional<Record> customer =
            seekRow(cust.get(), platform::integerOf(srchtemp.get("custnum")));
        // These two flags are tested for customer labels only; `orderLabels` prints an order's
        // label whatever they say.
        if (!customer || platform::logicalOf(customer->get("donotmail")) ||
            platform::logicalOf(customer->get("badaddr"))) {
            continue;
        }
        Record label(labels.schema());
        platform::copyShared(*customer, label);
        setShipTo(label, *customer);
        label.set("ordernum", Value(int64_t{0}));
        rows.push_back(std::move(label));
    }
    return rows;
}

/// The country line of every label: the country's name, or the code itself when the code
/// has no `country` row.
void setCountryLines(core::Session& session, std::vector<Record>& rows) {
    std::unique_ptr<Table> country =
        core::openDataSetApart(session, "country", "_labels", "countrycd");
    for (Record& label : rows) {
        // A blank code gives a blank line without a search. When the code is found, `countrynm` is
        // used as it stands, even if it is blank.
        const std::string code = platform::alltrim(platform::textOf(label.get("shcountry")));
        std::string line = code;
        if (country != nullptr && !code.empty() &&
            country->seek(Value(code), platform::SeekMode::Exact)) {
            line = platform::alltrim(platform::textOf(country->get("countrynm")));
        }
        label.set("cntryline", Value(line));
    }
}

// Rewinds `labels` before the run, since appending rows or an earlier preview may have left it
// elsewhere. The request holds only a pointer to the table, so the table must stay open until the
// run returns.
platform::ReportOutcome runLabels(core::Session& session, const std::string& layout, Table& labels,
                                  ReportRequest::Output output) {
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return platform::ReportOutcome::Failed;
    }
    ReportRequest request;
    request.layout = layout;
    request.rows = &labels;
    request.output = output;
    labels.goTop();
    return reports->run(request);
}

}  // namespace

// Keeps `m_sheet` and `m_labform` in step. Index 0 gives "odr5160"; index 6 is past the six sheets
// and changes neither.
void SkipLabs::chooseSheet(size_t index) {
    if (index >= kLabelSheets.size()) {
        return;
    }
    m_sheet = index;
    m_labform = std::string(kLabelSheets[index].layout);
}

// The flag is set before `close()`, so `cancelpressed()` already answers correctly once the form
// is closing.
void SkipLabs::print() {
    m_printed = true;
    close();
}

// `m_printed` also starts as false, so a dialog closed by neither button counts as cancelled too.
void SkipLabs::cancel() {
    m_printed = false;
    close();
}

int prtlabs(core::Session& session) {
    Table* srchtemp = session.area("srchtemp");
    int64_t marked = 0;
    if (srchtemp != nullptr) {
        // Counting first keeps the dialog from opening when there is nothing to print. A missing
        // `srchtemp` counts as no marks, which also guarantees the pointer is valid when it is
        // dereferenced below.
        for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
            marked += isMarked(*srchtemp) ? 1 : 0;
        }
    }
    if (marked == 0) {
        session.ui().message(std::string(kNoLabelsMarkedText));
        return 0;
    }
    SkipLabs dialog;
    session.screens().show(dialog);
    if (dialog.cancelpressed()) {
        return 0;
    }

    const Value* mode = session.memvar("prospectsororders");
    // A missing variable or any other text selects customer labels. The comparison is
    // case-sensitive, so "orders" does not select order labels.
    const bool orderMode =
        mode != nullptr && platform::alltrim(platform::textOf(*mode)) == kOrdersMode;
    session.closeArea("TClabtmp");
    Table& labels = session.addArea(platform::WorkTable::create(
        session.store().work(), session.store().registry().layout("TClabtmp"), "TClabtmp"));
    std::vector<Record> rows = orderMode ? orderLabels(session, *srchtemp, labels)
                                         : customerLabels(session, *srchtemp, labels);
    // Must come before the doubling, so that the second copies carry the country line as well.
    setCountryLines(session, rows);
    // Both copies of an address share its key, so they print side by side.
    if (dialog.printtwolabels()) {
        // The size is fixed before the loop because the vector grows inside it; testing
        // `rows.size()` instead would never end.
        const size_t once = rows.size();
        for (size_t i = 0; i < once; ++i) {
            rows.push_back(rows[i]);
        }
    }
    // Blank rows (order number 0, no name) sort before every label: the used positions.
    for (int i = 0; i < dialog.numtoskip(); ++i) {
        Record blank(labels.schema());
        blank.set("ordernum", Value(int64_t{0}));
        rows.push_back(std::move(blank));
    }
    for (const Record& row : rows) {
        (void)labels.append(row);
    }
    (void)labels.setOrder(orderMode ? "ordernum" : "nameodr");
    session.select("TClabtmp");

    // The hook runs once the table is filled and sorted, and receives the layout name and the
    // preview choice. When it returns true, the preview and the question below are skipped.
    if (core::Check_For_Custom_Code(session, kLabelPrintHook, session.startup.versioncode,
                                    {Value(dialog.labform()), Value(dialog.previewfirst())})) {
        session.select("TClabtmp");
        return 0;
    }
    // The outcome of the preview is not looked at: the question follows even if the preview failed
    // or was closed.
    if (dialog.previewfirst()) {
        (void)runLabels(session, dialog.labform(), labels,
                        ReportRequest::Output::PreviewPrintDialog);
    }
    if (session.ui().yesno(std::string(kSendLabelsQuestion))) {
        (void)runLabels(session, dialog.labform(), labels, ReportRequest::Output::PrintDialog);
    }
    session.select("TClabtmp");
    return 0;
}

}  // namespace quorvane::printing
