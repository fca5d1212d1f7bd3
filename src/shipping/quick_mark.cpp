/*
 * Lets the user look through the quick mark batches, view or print the documents of one, and start
 * a new run for chosen ship methods. Quick_Mark_Open shows the batch list; from there choose()
 * opens one batch, while newBatch() opens the method selection, which hands its
 * ShipMethodCondition to QuickMarkRun. The list, batch and run screens load in their constructors,
 * and the caller asks opened() before showing them. A batch's documents reach the grid and the
 * report through a work table under one fixed area name, filled anew for each view or print and
 * closed afterwards.
 */
#include "shipping/quick_mark.h"

#include <fmt/format.h>

#include <memory>

#include "core/session.h"
#include "core/table_open.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "shipping/quick_mark_run.h"
#include "shipping/shipping_text.h"

namespace quorvane::shipping {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Area name shared by details(), the browse grid and the closeArea calls; they find the same work
// table only through this name.
constexpr std::string_view kDetailsTable = "qmrk_batch_details";
constexpr const char* kMonthNames[] = {"January",   "February", "March",    "April",
                                       "May",       "June",     "July",     "August",
                                       "September", "October",  "November", "December"};

}  // namespace

// Needs the data folder's database, a registered schema and the table itself; if one is missing
// the answer is false. The table is not opened by this check.
bool quickMarkTableThere(core::Session& session, std::string_view name) {
    platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
    const platform::TableSchema* schema = session.store().registry().find(std::string(name));
    return data != nullptr && schema != nullptr && data->hasTable(*schema);
}

// --- the ship-method condition --------------------------------------------------------------

size_t shipMethodTestCount(size_t methods) {
    // Rounds up, so a partly filled last test still counts: with a limit of 10, 21 methods give
    // (21 + 9) / 10 = 3 tests, and 0 methods give 0.
    return (methods + kMethodsPerTest - 1) / kMethodsPerTest;
}

ShipMethodCondition::ShipMethodCondition(const std::vector<int64_t>& smnums) {
    for (size_t at = 0; at < smnums.size(); ++at) {
        // True at index 0 and at each multiple of the limit, so a list exists before back() is
        // first used. An empty input leaves no tests at all.
        if (at % kMethodsPerTest == 0) {
            m_tests.emplace_back();
        }
        m_tests.back().push_back(smnums[at]);
    }
}

bool ShipMethodCondition::holds(int64_t shipvia) const {
    for (const std::vector<int64_t>& test : m_tests) {
        for (int64_t smnum : test) {
            if (smnum == shipvia) {
                return true;
            }
        }
    }
    return false;
}

// Appends one parameter per question mark, in the same sequence, after whatever params already
// holds; the caller must therefore place the text in its statement in the order of its calls. With
// a limit of 2, methods 4, 7 and 9 on column shipvia give (shipvia IN (?, ?) OR shipvia IN (?)).
// An empty condition gives empty text and no parameters, so it cannot follow a bare AND.
std::string ShipMethodCondition::sql(const std::string& column, std::vector<Value>& params) const {
    std::string joined;
    for (const std::vector<int64_t>& test : m_tests) {
        std::string marks;
        for (int64_t smnum : test) {
            marks += marks.empty() ? "?" : ", ?";
            params.emplace_back(smnum);
        }
        joined += (joined.empty() ? "" : " OR ") + column + " IN (" + marks + ")";
    }
    // The outer parentheses keep the OR together when the caller joins the text to other
    // conditions with AND, which binds tighter. A single IN test needs none.
    return m_tests.size() > 1 ? "(" + joined + ")" : joined;
}

// --- quick_mark_open ------------------------------------------------------------------------

QuickMarkOpen::QuickMarkOpen(core::Session& session) : m_session(session) {
    if (!quickMarkTableThere(session, "qmrkbtch")) {
        session.ui().message(std::string(kQmrkbtchMissingText));
        close();
        return;
    }
    // Set before the list is read, so a table that exists but cannot be opened gives a screen with
    // an empty list.
    m_opened = true;
    reload();
}

void QuickMarkOpen::reload() {
    // Emptied first, so a failed open shows no rows from an earlier load.
    m_batches.clear();
    Table* qmrkbtch = core::openedTable(m_session, "qmrkbtch", m_session.dataSet.datadir);
    if (qmrkbtch == nullptr) {
        return;
    }
    // Taken before the order and the current record change below; it must stay ahead of setOrder.
    const platform::KeptPlace kept(*qmrkbtch);
    (void)qmrkbtch->setOrder("");
    for (qmrkbtch->goTop(); !qmrkbtch->eof(); qmrkbtch->skip()) {
        QuickMarkBatchRow row;
        row.qmbatchnum = platform::integerOf(qmrkbtch->get("qmbatchnum"));
        const Value& when = qmrkbtch->get("qmdatetime");
        // A field that holds no date-time leaves a default DateTime instead of having dateTime()
        // called on it.
        row.qmdatetime = when.isDateTime() ? when.dateTime() : platform::DateTime();
        row.printedby = fieldText(*qmrkbtch, "printedby");
        row.btch_count = platform::integerOf(qmrkbtch->get("btch_count"));
        row.batch_comm = fieldText(*qmrkbtch, "batch_comm");
        m_batches.push_back(std::move(row));
    }
}

void QuickMarkOpen::choose(size_t row) {
    guarded([this, row] {
        // An index past the list, as with an empty one, is ignored. The batch screen is a local
        // object, so it lives only until show() returns.
        if (row >= m_batches.size()) {
            return;
        }
        QuickMarkBatch batch(m_session, m_batches[row].qmbatchnum);
        if (batch.opened()) {
            m_session.screens().show(batch);
        }
    });
}

void QuickMarkOpen::newBatch() {
    guarded([this] {
        QuickMarkSelect select(m_session);
        m_session.screens().show(select);
        // Runs after the selection screen closes, whether or not a run took place, so batches
        // added meanwhile appear in the list.
        reload();
    });
}

// --- quick_mark_select ----------------------------------------------------------------------

QuickMarkSelect::QuickMarkSelect(core::Session& session) : m_session(session) {
    Table* shipmeth = core::openedTable(session, "shipmeth", session.dataSet.datadir);
    if (shipmeth == nullptr) {
        return;
    }
    const platform::KeptPlace kept(*shipmeth);
    // Without the smname order the methods are still listed, just not by that order.
    if (!shipmeth->setOrder("smname")) {
        (void)shipmeth->setOrder("");
    }
    for (shipmeth->goTop(); !shipmeth->eof(); shipmeth->skip()) {
        m_methods.push_back(ShipMethodChoice{platform::integerOf(shipmeth->get("smnum")),
                                             fieldText(*shipmeth, "smname"),
                                             fieldText(*shipmeth, "smtype"), false});
    }
}

std::string QuickMarkSelect::includeText(const ShipMethodChoice& method) {
    // The blank after "No" keeps both texts three characters wide.
    return method.selected ? "Yes" : "No ";
}

void QuickMarkSelect::toggle(size_t row) {
    // A disabled list ignores the change, as it does in allYes() and allNo(); an index past the
    // end is ignored too.
    if (listEnabled() && row < m_methods.size()) {
        m_methods[row].selected = !m_methods[row].selected;
    }
}

void QuickMarkSelect::allYes() {
    if (listEnabled()) {
        for (ShipMethodChoice& method : m_methods) {
            method.selected = true;
        }
    }
}

void QuickMarkSelect::allNo() {
    if (listEnabled()) {
        for (ShipMethodChoice& method : m_methods) {
            method.selected = false;
        }
    }
}

ShipMethodCondition QuickMarkSelect::condition() const {
    // An empty screen overrides the marks without clearing them: the condition comes back empty
    // even when methods are selected.
    if (m_emptyScreen) {
        return {};
    }
    std::vector<int64_t> chosen;
    for (const ShipMethodChoice& method : m_methods) {
        if (method.selected) {
            chosen.push_back(method.smnum);
        }
    }
    return ShipMethodCondition(chosen);
}

void QuickMarkSelect::continueRun() {
    guarded([this] {
        const ShipMethodCondition chosen = condition();
        // The question comes only when the screen is not empty and no method is marked. Answering
        // no returns to the selection; answering yes starts the run with an empty condition.
        if (!m_emptyScreen && chosen.empty() &&
            !m_session.ui().yesno(std::string(kNoMethodsQuestion))) {
            return;
        }
        QuickMarkRun run(m_session, chosen, -1, m_printedOnly);
        if (run.opened()) {
            m_session.screens().show(run);
        }
    });
}

// --- quick_mark_batch -----------------------------------------------------------------------

QuickMarkBatch::QuickMarkBatch(core::Session& session, int64_t qmbatchnum) : m_session(session) {
    m_batch.qmbatchnum = qmbatchnum;
    // Closed up front, so each early return below leaves the screen closed. Only a batch whose
    // master record was found reaches reopen().
    close();
    // Both tables are checked before anything is read, although the document list is first used in
    // details(); its absence is thus reported on opening.
    for (const char* name : {"qmrkbtch", "qmrk_batch_doc_list"}) {
        if (!quickMarkTableThere(session, name)) {
            const std::string shown =
                std::string(name) == "qmrkbtch" ? "QMRKBTCH" : "Qmrk_batch_doc_list";
            session.ui().message(std::string(kBatchTableMissingText) + "'" + shown +
                                 "' was not found.");
            return;
        }
    }
    Table* qmrkbtch = core::openedTable(session, "qmrkbtch", session.dataSet.datadir);
    if (qmrkbtch == nullptr) {
        return;
    }
    const platform::KeptPlace kept(*qmrkbtch);
    // The seek depends on the qmbatchnum order, so it is skipped when that order cannot be set;
    // both cases end in the same message.
    if (!qmrkbtch->setOrder("qmbatchnum") ||
        !qmrkbtch->seek(Value(qmbatchnum), platform::SeekMode::Exact)) {
        session.ui().message("A master record for batch " + std::to_string(qmbatchnum) +
                             "was not found in the master table, QMRKBTCH.  Please notify "
                             "system support.");
        return;
    }
    const Value& when = qmrkbtch->get("qmdatetime");
    m_batch.qmdatetime = when.isDateTime() ? when.dateTime() : platform::DateTime();
    m_batch.printedby = fieldText(*qmrkbtch, "printedby");
    m_batch.btch_count = platform::integerOf(qmrkbtch->get("btch_count"));
    m_batch.batch_comm = platform::textOf(qmrkbtch->get("batch_comm"));
    m_opened = true;
    reopen();
}

// Gives text such as "March 5, 2024": month 3 picks entry 2 of the names. An empty date returns
// early, before its month could be used as an index.
std::string QuickMarkBatch::batchDate() const {
    const platform::Date day = m_batch.qmdatetime.date();
    if (day.isEmpty()) {
        return {};
    }
    return fmt::format("{} {}, {}", kMonthNames[day.month() - 1], day.day(), day.year());
}

std::string QuickMarkBatch::batchTime() const {
    // The date decides whether there is a time, so midnight on a real day still shows as 00:00:00.
    if (m_batch.qmdatetime.date().isEmpty()) {
        return {};
    }
    return fmt::format("{:02}:{:02}:{:02}", m_batch.qmdatetime.hour(), m_batch.qmdatetime.minute(),
                       m_batch.qmdatetime.second());
}

std::string QuickMarkBatch::comment() const {
    return platform::alltrim(m_batch.batch_comm);
}

// Copies this batch's rows of the document list into a work table with the same schema. The result
// is null when the list cannot be opened; otherwise the caller closes the area when done and must
// not use the pointer after that.
Table* QuickMarkBatch::details() {
    Table* doclist = core::openedTable(m_session, "qmrk_batch_doc_list", m_session.dataSet.datadir);
    if (doclist == nullptr) {
        return nullptr;
    }
    // Removes a work table left from an earlier call, for instance after an exception in a viewer,
    // before one of the same name is added.
    m_session.closeArea(kDetailsTable);
    platform::Store& store = m_session.store();
    Table& work = m_session.addArea(platform::WorkTable::create(
        store.work(), std::make_shared<const platform::TableSchema>(doclist->schema()),
        std::string(kDetailsTable)));
    const platform::KeptPlace kept(*doclist);
    (void)doclist->setOrder("");
    for (doclist->goTop(); !doclist->eof(); doclist->skip()) {
        // The whole list is scanned and filtered here, so the time taken grows with all batches,
        // not just this one.
        if (platform::integerOf(doclist->get("qmbatchnum")) == m_batch.qmbatchnum) {
            (void)work.append(doclist->record());
        }
    }
    work.goTop();
    return &work;
}

void QuickMarkBatch::viewDetails() {
    guarded([this] {
        if (details() == nullptr) {
            return;
        }
        // The grid finds its rows by area name, so details() must have run before, and the area
        // may close only after show() returns.
        QuickMarkDetailsBrowse browse(m_session);
        m_session.screens().show(browse);
        m_session.closeArea(kDetailsTable);
    });
}

void QuickMarkBatch::printDetails() {
    guarded([this] {
        Table* rows = details();
        if (rows == nullptr) {
            return;
        }
        // A batch without documents gets a message instead of a blank report, and its work area is
        // closed on this path too.
        if (rows->count() == 0) {
            m_session.ui().message(std::string(kNoDetailText));
            m_session.closeArea(kDetailsTable);
            return;
        }
        platform::ReportRequest request;
        request.layout = std::string(kQuickMarkBatchLayout);
        request.rows = rows;
        // These names fill the placeholders in braces of the batch layout in
        // registerQuickMarkLayouts; renaming one means changing both places.
        request.values = {
            {"batchnum", Value(std::to_string(m_batch.qmbatchnum))},
            {"batchdate", Value(batchDate())},
            {"batchtime", Value(batchTime())},
            {"documents", Value(m_batch.btch_count)},
            {"batchcomm", Value(comment())},
        };
        request.output = platform::ReportRequest::Output::PreviewPrintDialog;
        (void)m_session.context().reports()->run(request);
        // The request points at the work table's rows, so the area must stay open until the report
        // has run.
        m_session.closeArea(kDetailsTable);
    });
}

void QuickMarkBatch::exit() {
    m_session.closeArea("qmrk_batch_doc_list");
    close();
}

QuickMarkDetailsBrowse::QuickMarkDetailsBrowse(core::Session& session)
    : TableGrid(session, std::string(kFormName), std::string(kDetailsTable)) {
    core::TableGridRules rules;
    // The rows are copies in a work table, so an edit in the grid would not reach
    // qmrk_batch_doc_list.
    rules.readOnly = true;
    setRules(std::move(rules));
}

// --- the module and the layouts -------------------------------------------------------------

void Quick_Mark_Open(core::Session& session) {
    QuickMarkOpen screen(session);
    if (screen.opened()) {
        session.screens().show(screen);
    }
    // Reached on both paths, so the area is closed even when the screen did not open.
    session.closeArea("qmrkbtch");
}

void registerQuickMarkLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout batch;
    batch.name = std::string(kQuickMarkBatchLayout);
    batch.title = {platform::TextLine{.text = "Quick Mark Batch {batchnum}"},
                   platform::TextLine{.text = "{batchdate}  {batchtime}"}};
    batch.pageHeader = {platform::TextLine{.text = "Documents: {documents}   {batchcomm}"}};
    // Built apart from the other columns because it needs its own Yes and No texts before it is
    // moved into the list.
    platform::ReportColumn marked = layoutColumn("Marked", "marked", 44);
    marked.format.trueText = "Yes";
    marked.format.falseText = "No";
    batch.columns = {layoutColumn("Order", "ordernum", 70),
                     layoutColumn("Cust", "custnum", 60),
                     layoutColumn("Last Name", "lastname", 100),
                     layoutColumn("First Name", "firstname", 90),
                     layoutColumn("State", "state", 40),
                     layoutColumn("Ship Via", "smname", 100),
                     std::move(marked),
                     layoutColumn("Reason", "mrk_comm", 220)};
    batch.page.orientation = platform::Orientation::Landscape;
    // Counting ordernum gives the number of detail rows, printed under the label "Documents".
    batch.totals = {{"ordernum", platform::Aggregate::Count}};
    batch.totalsLabel = "Documents";
    catalog.add(std::move(batch));

    platform::ReportLayout run;
    run.name = std::string(kQuickMarkRunLayout);
    run.title = {platform::TextLine{.text = "Quick Mark As Shipped"},
                 platform::TextLine{.text = "Orders: {count}   {batchcomm}"}};
    run.columns = {
        layoutColumn("Order", "ordernum", 70),      layoutColumn("Cust", "custnum", 60),
        layoutColumn("Last Name", "lastname", 110), layoutColumn("First Name", "firstname", 100),
        layoutColumn("State", "state", 40),         layoutColumn("Ship Via", "smname", 110),
        layoutColumn("Select", "selected", 40)};
    run.totals = {{"ordernum", platform::Aggregate::Count}};
    run.totalsLabel = "Orders";
    catalog.add(std::move(run));
}

void registerQuickMarkModules(core::Modules& modules) {
    // The module takes no arguments; whatever the caller passes is ignored.
    modules.add("Quick_Mark_Open", [](core::Session& session, const std::vector<Value>&) {
        Quick_Mark_Open(session);
    });
}

}  // namespace quorvane::shipping
