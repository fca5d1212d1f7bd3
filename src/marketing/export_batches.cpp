/*
 * Runs the export batches of an event: lists past ones, selects rows for a new one, lets the user
 * pick, export and mark them, and views or repeats an old one. bhemlist() is the loop behind it:
 * the batch list only notes the user's choice in itself and in the shared BatchInHand, and the
 * loop then opens the next screen. bhemmktp() fills the work table `srchtemp`, which the pick
 * screen, its report and the marking read, so it has to find rows before a BatchPick is shown.
 * Marked rows go to `eventtrk`, from which the details of a past batch are later joined.
 */
#include "marketing/export_batches.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "core/table_grid.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "inventory/report_layouts.h"
#include "order_entry/view_only_order.h"
#include "platform/report/report_service.h"
#include "platform/store/database.h"
#include "platform/store/lock_manager.h"
#include "platform/store/table_filter.h"
#include "platform/store/record.h"
#include "platform/store/store.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::marketing {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kEmtemp = "emtemp";
constexpr std::string_view kTempOrd = "TempOrd";
// A new batch starts this many days before today. Both ends count, so on the 10th the dates
// offered run from the 7th to the 10th, four days.
constexpr int kDefaultDaysBack = 3;

std::string trimmed(const Value& value) {
    return platform::rtrim(platform::textOf(value));
}

Date dateOf(const Value& value) {
    return value.isDate() ? value.date() : Date();
}

/// The `events` row of an event; false when there is none.
bool findEvent(core::Session& session, int64_t eventnum, ExportEvent& event) {
    Table* events = core::dataSetTable(session, "events", "eventnum");
    // A null table counts as no event. `event` is written only on success, so the caller's copy
    // otherwise stays as it was.
    if (events == nullptr || !events->seek(Value(eventnum), platform::SeekMode::Exact)) {
        return false;
    }
    event = ExportEvent::fromRecord(events->record());
    return true;
}

void closeSelection(core::Session& session) {
    session.closeArea(kSrchtemp);
}

/// Prints `bhemsumm` over a table, with an empty `notes`.
platform::ReportOutcome printSummary(core::Session& session, Table& rows,
                                     platform::ReportRequest::Output output) {
    platform::ReportService* reports = session.context().reports();
    if (reports == nullptr) {
        return platform::ReportOutcome::Failed;
    }
    platform::ReportRequest request;
    request.layout = std::string(kBhemsummLayout);
    // Only a pointer is passed: the report reads the caller's table itself, so the caller sets any
    // filter and position first and keeps the area open until the run returns.
    request.rows = &rows;
    request.values["notes"] = Value(std::string());
    request.output = output;
    return reports->run(request);
}

}  // namespace

std::string batchListLine(int64_t embatchno, Date batchdate, std::string_view batchtime,
                          int64_t expcount, bool exported) {
    // Batch 12 of 03/05/2024 at "10:15" with 250 records gives 12 right-aligned in 6, 2 blanks,
    // the date, " - ", the time, 6 blanks, 250 right-aligned in 6, 9 blanks and the status. The
    // time is not padded, so its length sets where the count begins.
    return platform::padLeft(std::to_string(embatchno), 6) + "  " +
           (batchdate.isEmpty() ? std::string(10, ' ') : batchdate.toMdy()) + " - " +
           std::string(batchtime) + std::string(6, ' ') +
           platform::padLeft(std::to_string(expcount), 6) + " " + std::string(8, ' ') +
           (exported ? "OK " : "Incomplete");
}

int64_t markRowsExported(core::Session& session, const BatchInHand& batch) {
    // Turns the "Yes" rows of `srchtemp` into `eventtrk` rows, which later NEW selections for the
    // event skip. The result is 0 when no row is picked and also when either table is not there.
    Table* srchtemp = session.area(kSrchtemp);
    Table* eventtrk = core::dataSetTable(session, "eventtrk");
    if (srchtemp == nullptr || eventtrk == nullptr) {
        return 0;
    }
    // The rows are collected first and stored in one transaction afterwards, so either the whole
    // batch is tracked or none of it.
    std::vector<Record> rows;
    {
        const platform::KeptPlace kept(*srchtemp);
        for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
            if (trimmed(srchtemp->get("selected")) != "Yes") {
                continue;
            }
            Record row(eventtrk->schema());
            row.set("eventnum", Value(batch.eventnum));
            // runNewBatch() starts the batch number at -1. A number of 0 or less is stored as -1;
            // 17 is stored as 17.
            row.set("batchnum", Value(batch.batchnum > 0 ? batch.batchnum : int64_t{-1}));
            row.set("custnum", Value(platform::integerOf(srchtemp->get("custnum"))));
            row.set("ordernum", Value(platform::integerOf(srchtemp->get("ordernum"))));
            rows.push_back(std::move(row));
        }
    }
    platform::Transaction transaction(eventtrk->database().connection());
    eventtrk->appendAll(rows);
    transaction.commit();
    return static_cast<int64_t>(rows.size());
}

// --- the batch list -----------------------------------------------------------------------------

BatchList::BatchList(core::Session& session, BatchInHand& batch)
    : m_session(session), m_batch(batch) {
    core::ChangeDir(session, session.dataSet.tempdir, "bhemlist");
    Table& events = core::storedTable(session, "events");
    for (const Record& row : events.readAll()) {
        if (platform::logicalOf(row.get("active"))) {
            m_events.push_back(
                {trimmed(row.get("eventname")), platform::integerOf(row.get("eventnum"))});
        }
    }
    // Names are compared by character code, so capitals sort before small letters; events of the
    // same name stay in the order they were read.
    std::stable_sort(
        m_events.begin(), m_events.end(),
        [](const EventChoice& a, const EventChoice& b) { return a.eventname < b.eventname; });
    if (m_events.empty()) {
        session.ui().message(std::string(kNoEmailEvents));
        m_batch.eventnum = 0;
    } else if (currentEvent() < 0) {
        // When the event in hand is not among the active ones, as with the -1 that bhemlist()
        // starts from, the first name in the sorted list is taken. Otherwise the event chosen on
        // an earlier pass is kept.
        m_batch.eventnum = m_events.front().eventnum;
    }
    fillRows();
}

int BatchList::currentEvent() const {
    for (size_t i = 0; i < m_events.size(); ++i) {
        if (m_events[i].eventnum == m_batch.eventnum) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void BatchList::fillRows() {
    // Fills two copies of the event's batches in the same order: m_rows for the screen and the
    // work table `emtemp`. The area is closed and created anew on each call, so rows of the event
    // shown before do not remain.
    m_rows.clear();
    m_session.closeArea(kEmtemp);
    Table& emtemp = m_session.addArea(platform::WorkTable::create(
        m_session.store().work(), m_session.store().registry().layout(kEmtemp),
        std::string(kEmtemp)));
    if (m_batch.eventnum <= 0) {
        return;
    }
    Table& embhinfo = core::storedTable(m_session, "embhinfo");
    std::vector<Record> batches = embhinfo.readAll({platform::FieldCondition{
        "eventnum", platform::Comparison::Equal, Value(m_batch.eventnum)}});
    std::stable_sort(batches.begin(), batches.end(), [](const Record& a, const Record& b) {
        return platform::integerOf(a.get("embatchno")) > platform::integerOf(b.get("embatchno"));
    });
    std::vector<Record> listed;
    for (const Record& batch : batches) {
        ExportBatchRow row;
        row.embatchno = platform::integerOf(batch.get("embatchno"));
        row.eventnum = platform::integerOf(batch.get("eventnum"));
        row.begdateprm = dateOf(batch.get("begdateprm"));
        row.enddateprm = dateOf(batch.get("enddateprm"));
        row.batchdate = dateOf(batch.get("batchdate"));
        row.batchtime = trimmed(batch.get("batchtime"));
        row.exported = platform::logicalOf(batch.get("exported"));
        row.expcount = platform::integerOf(batch.get("expcount"));
        row.firstonum = platform::integerOf(batch.get("firstonum"));
        row.lastonum = platform::integerOf(batch.get("lastonum"));
        row.procstatus = row.exported ? "OK " : "Incomplete";
        row.descline =
            batchListLine(row.embatchno, row.batchdate, row.batchtime, row.expcount, row.exported);
        Record copy(emtemp.schema());
        // Copies the stored fields by name, so the `emtemp` layout needs a field for each
        // `embhinfo` field, besides `procstatus` and `descline`, which are set below.
        for (const platform::FieldDef& field : embhinfo.schema().fields()) {
            copy.set(field.name, batch.get(field.name));
        }
        copy.set("procstatus", Value(row.procstatus));
        copy.set("descline", Value(row.descline));
        listed.push_back(std::move(copy));
        // Moved last, because `procstatus` and `descline` are still read from the row above.
        m_rows.push_back(std::move(row));
    }
    emtemp.appendAll(listed);
    emtemp.goTop();
}

void BatchList::chooseEvent(size_t index) {
    guarded([this, index] {
        if (index < m_events.size()) {
            m_batch.eventnum = m_events[index].eventnum;
            fillRows();
        }
    });
}

void BatchList::processNewBatch() {
    m_choice = Choice::NewBatch;
    close();
}

void BatchList::chooseBatch(size_t index) {
    if (index >= m_rows.size()) {
        return;
    }
    // The batch number, not the line index, is handed on; bhemlist() finds the row again by it.
    m_batch.batchnum = m_rows[index].embatchno;
    m_choice = Choice::PastBatch;
    close();
}

void BatchList::exit() {
    m_choice = Choice::None;
    close();
}

// --- the options screen -------------------------------------------------------------------------

BatchOptions::BatchOptions(core::Session& session, BatchInHand& batch)
    : m_session(session), m_batch(batch) {
    Table& evdtflds = core::storedTable(session, "evdtflds");
    for (const Record& row : evdtflds.readAll()) {
        // The stored texts and the event's own are both trimmed on the right before comparing, so
        // padding does not matter; the first matching row gives the description.
        if (trimmed(row.get("datetable")) == platform::rtrim(batch.event.datetable) &&
            trimmed(row.get("datecolumn")) == platform::rtrim(batch.event.datecolumn)) {
            m_dateParameter = trimmed(row.get("desc"));
            break;
        }
    }
}

void BatchOptions::process() {
    guarded([this] {
        SelectionRequest request{.event = m_batch.event,
                                 .mode = SelectionMode::New,
                                 .batchnum = 0,
                                 .begin = m_batch.begin,
                                 .end = m_batch.end};
        // bhemmktp() gives 0 for no rows and -1 for a condition or date column it could not use;
        // both go to the message below, and the screen stays open for another try. On success
        // `srchtemp` is left open, because the pick screen reads it.
        if (bhemmktp(m_session, request) > 0) {
            m_batch.goOn = true;
            close();
            return;
        }
        m_session.ui().message(std::string(kNothingToProcess));
        closeSelection(m_session);
    });
}

void BatchOptions::exit() {
    m_batch.goOn = false;
    close();
}

// --- the pick screen ----------------------------------------------------------------------------

BatchPick::BatchPick(core::Session& session, BatchInHand& batch, SelectionMode mode)
    : m_session(session), m_batch(batch), m_mode(mode) {
    load();
}

void BatchPick::load() {
    // m_rows mirrors `srchtemp` row for row in `ordernum` order. toggle() depends on this, as it
    // finds a record by its place in the list.
    m_rows.clear();
    Table* srchtemp = m_session.area(kSrchtemp);
    if (srchtemp == nullptr) {
        return;
    }
    (void)srchtemp->setOrder("ordernum");
    for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
        m_rows.push_back({platform::integerOf(srchtemp->get("custnum")),
                          platform::integerOf(srchtemp->get("ordernum")),
                          platform::textOf(srchtemp->get("descline")),
                          trimmed(srchtemp->get("selected")) == "Yes"});
    }
    srchtemp->goTop();
    if (m_current >= m_rows.size()) {
        m_current = 0;
    }
}

std::string BatchPick::line(size_t index) const {
    const PickRow& row = m_rows.at(index);
    return platform::padRight(row.descline, 80) + (row.selected ? "Yes" : "No ");
}

int64_t BatchPick::selectedCount() const {
    return std::count_if(m_rows.begin(), m_rows.end(),
                         [](const PickRow& row) { return row.selected; });
}

void BatchPick::setCurrent(size_t index) {
    // An index past the end leaves the current line alone, unlike keepCurrent(), which goes back
    // to the first: 7 kept with 5 rows left becomes 0.
    if (index < m_rows.size()) {
        m_current = index;
    }
}

void BatchPick::keepCurrent(size_t kept) {
    m_current = kept < m_rows.size() ? kept : 0;
}

void BatchPick::toggle(size_t index) {
    guarded([this, index] {
        Table* srchtemp = m_session.area(kSrchtemp);
        if (srchtemp == nullptr || index >= m_rows.size()) {
            return;
        }
        // Index 3 is reached by going to the top and skipping 3, which is the fourth record in
        // `ordernum` order. The order set by load() must still be in force, or another row would
        // be changed.
        srchtemp->goTop();
        srchtemp->skip(static_cast<int64_t>(index));
        PickRow& row = m_rows[index];
        row.selected = !row.selected;
        srchtemp->replace("selected", Value(row.selected ? "Yes" : "No "));
        m_current = index;
    });
}

void BatchPick::setAll(bool selected) {
    guarded([this, selected] {
        Table* srchtemp = m_session.area(kSrchtemp);
        if (srchtemp == nullptr) {
            return;
        }
        // One transaction covers the whole table, and the screen's copies change only after the
        // commit, so they do not show answers that were not stored.
        platform::Transaction transaction(srchtemp->database().connection());
        for (srchtemp->goTop(); !srchtemp->eof(); srchtemp->skip()) {
            // The table is walked in `ordernum` order, so changing `selected` does not shift a row
            // within the walk.
            srchtemp->replace("selected", Value(selected ? "Yes" : "No "));
        }
        transaction.commit();
        for (PickRow& row : m_rows) {
            row.selected = selected;
        }
    });
}

void BatchPick::allYes() {
    setAll(true);
}

void BatchPick::allNo() {
    setAll(false);
}

void BatchPick::activate() {
    guarded([this] {
        const size_t kept = m_current;
        load();
        keepCurrent(kept);
    });
}

void BatchPick::printReport() {
    guarded([this] {
        platform::Ui& ui = m_session.ui();
        if (selectedCount() == 0) {
            ui.message(std::string(kSelectForReport));
            return;
        }
        if (!ui.yesno(std::string(kPrintQuestion))) {
            ui.message(std::string(kPrintCancelled));
            return;
        }
        Table& srchtemp = *m_session.area(kSrchtemp);
        const size_t kept = m_current;
        // Limits the report to the picked rows. The filter belongs to the shared work table, so it
        // is taken off again before load(), which would otherwise list the picked rows only.
        srchtemp.setFilter([](const Record& row) {
            return platform::rtrim(platform::textOf(row.get("selected"))) == "Yes";
        });
        srchtemp.goTop();
        (void)printSummary(m_session, srchtemp, platform::ReportRequest::Output::PrintDefault);
        srchtemp.setFilter(std::function<bool(const Record&)>());
        load();
        keepCurrent(kept);
    });
}

void BatchPick::viewOrder() {
    guarded([this] {
        if (m_current >= m_rows.size()) {
            return;
        }
        const PickRow row = m_rows[m_current];
        (void)order_entry::viewOrderReadOnly(m_session, Value(row.custnum), row.ordernum);
    });
}

void BatchPick::exportRecords() {
    guarded([this] {
        if (selectedCount() == 0) {
            m_session.ui().message(std::string(kSelectForExport));
            return;
        }
        const size_t kept = m_current;
        bhemoput(m_session, m_batch);
        // Only a NEW export that was not cancelled goes on to marking. A REDO works on rows that
        // are already in `eventtrk`, so marking them would store them twice.
        if (!m_batch.cancelled && m_mode == SelectionMode::New) {
            markAsExported();
        }
        load();
        keepCurrent(kept);
    });
}

void BatchPick::markAsExported() {
    guarded([this] {
        if (!markEnabled()) {
            return;
        }
        platform::Ui& ui = m_session.ui();
        if (selectedCount() == 0) {
            ui.message(std::string(kSelectForMarking));
            return;
        }
        if (!ui.yesno(std::string(kMarkQuestion))) {
            return;
        }
        const size_t kept = m_current;
        (void)markRowsExported(m_session, m_batch);
        // Once the rows are tracked, exporting and marking are switched off for this screen, so
        // the same picks are not stored again.
        m_exportEnabled = false;
        m_markEnabled = false;
        keepCurrent(kept);
    });
}

void BatchPick::exit() {
    closeSelection(m_session);
    close();
}

// --- the batch edit screen ----------------------------------------------------------------------

int64_t buildTempOrd(core::Session& session, int64_t eventnum, int64_t batchnum,
                     const std::vector<std::string_view>& orderFields) {
    Table& eventtrk = core::storedTable(session, "eventtrk");
    Table& cust = core::storedTable(session, "cust");
    Table& orders = core::storedTable(session, "orders");
    platform::TableDef def{.name = std::string(kTempOrd), .database = platform::DatabaseKind::Work};
    std::string select;
    // The table layout and the SELECT list are built side by side, customer fields first and then
    // the order fields asked for, so that query columns and table fields match in order.
    for (const platform::FieldDef& field : cust.schema().fields()) {
        def.fields.push_back(field);
        select += (select.empty() ? "" : ", ") + core::columnOf(cust, "c", field.name);
    }
    for (std::string_view name : orderFields) {
        def.fields.push_back(core::fieldOf(orders, name));
        select += ", " + core::columnOf(orders, "o", name);
    }
    def.tags.push_back({"custnum", "custnum"});
    session.closeArea(kTempOrd);
    // Both joins are inner joins: a tracked row shows up only when its customer and its order both
    // exist, and one whose order number matches no order is left out.
    const std::string sql =
        "SELECT " + select + " FROM " + core::sqlSource(eventtrk) + " e JOIN " +
        core::sqlSource(cust) + " c ON " + core::columnOf(cust, "c", "custnum") + " = " +
        core::columnOf(eventtrk, "e", "custnum") + " JOIN " + core::sqlSource(orders) + " o ON " +
        core::columnOf(orders, "o", "ordernum") + " = " +
        core::columnOf(eventtrk, "e", "ordernum") + " WHERE " +
        core::columnOf(eventtrk, "e", "batchnum") + " = ? AND " +
        core::columnOf(eventtrk, "e", "eventnum") + " = ? ORDER BY " +
        core::columnOf(cust, "c", "custnum") + ", " + core::columnOf(orders, "o", "ordernum");
    // The values fill the two `?` in order: batch number first, then event number.
    Table& tempOrd =
        core::selectIntoWorkTable(session, std::make_shared<platform::TableSchema>(def), sql,
                                  {Value(batchnum), Value(eventnum)}, "custnum");
    return tempOrd.count();
}

BatchEdit::BatchEdit(core::Session& session, BatchInHand& batch, ExportBatchRow row)
    : m_session(session), m_batch(batch), m_row(std::move(row)) {}

void BatchEdit::viewDetails() {
    guarded([this] {
        (void)buildTempOrd(m_session, m_row.eventnum, m_row.embatchno,
                           {"ordernum", "fxshipdate", "shiptrack"});
        core::TableGridRules rules;
        rules.readOnly = true;
        core::TableGrid browse(m_session, "bhemedit_details", std::string(kTempOrd));
        browse.setRules(std::move(rules));
        m_session.screens().show(browse);
        m_session.closeArea(kTempOrd);
    });
}

// The order fields asked for are the ones `bhemsumm` prints; its customer number and name columns
// come from `cust`, whose fields buildTempOrd() takes in full. The work table is closed after
// either answer to the question.
void BatchEdit::printDetails() {
    guarded([this] {
        (void)buildTempOrd(m_session, m_row.eventnum, m_row.embatchno,
                           {"ordernum", "odr_total", "overnight"});
        if (m_session.ui().yesno(std::string(kPrintDetailsQuestion))) {
            Table& tempOrd = *m_session.area(kTempOrd);
            tempOrd.goTop();
            (void)printSummary(m_session, tempOrd, platform::ReportRequest::Output::PrintDialog);
        }
        m_session.closeArea(kTempOrd);
    });
}

void BatchEdit::exportAgain() {
    guarded([this] {
        platform::Ui& ui = m_session.ui();
        if (!ui.yesno(std::string(kReExportQuestion))) {
            return;
        }
        // The shared batch is set before the pick screen opens, because bhemoput() is given
        // m_batch and not the request. The dates passed below are those of the old batch; a REDO
        // selects by batch number and does not apply them.
        m_batch.batchnum = m_row.embatchno;
        m_batch.mode = SelectionMode::Redo;
        SelectionRequest request{.event = m_batch.event,
                                 .mode = SelectionMode::Redo,
                                 .batchnum = m_row.embatchno,
                                 .begin = m_row.begdateprm,
                                 .end = m_row.enddateprm};
        if (bhemmktp(m_session, request) > 0) {
            BatchPick pick(m_session, m_batch, SelectionMode::Redo);
            m_session.screens().show(pick);
        } else {
            ui.message(std::string(kNothingToProcess));
        }
        closeSelection(m_session);
    });
}

void BatchEdit::exit() {
    close();
}

// --- the loop -----------------------------------------------------------------------------------

void runNewBatch(core::Session& session, BatchInHand& batch) {
    const Date today = session.clock().today();
    batch.batchnum = -1;
    batch.mode = SelectionMode::New;
    batch.begin = Date::fromDayNumber(today.dayNumber() - kDefaultDaysBack);
    batch.end = today;
    batch.goOn = false;
    batch.cancelled = false;
    // With a date range, BatchOptions asks for the dates and runs the selection itself; without
    // one the selection runs here. Either way goOn says whether `srchtemp` holds rows to pick
    // from.
    if (batch.event.hasDateRange()) {
        BatchOptions options(session, batch);
        session.screens().show(options);
    } else {
        SelectionRequest request{.event = batch.event, .mode = SelectionMode::New};
        if (bhemmktp(session, request) > 0) {
            batch.goOn = true;
        } else {
            session.ui().message(std::string(kNothingToProcess));
        }
    }
    if (batch.goOn) {
        BatchPick pick(session, batch, SelectionMode::New);
        session.screens().show(pick);
    }
    session.locks().releaseAll();
    closeSelection(session);
}

void bhemlist(core::Session& session) {
    BatchInHand batch;
    batch.eventnum = -1;
    batch.batchnum = -1;
    for (;;) {
        // A new list is built on each pass, so batches written since the last one appear. `batch`
        // outlives the passes and keeps the chosen event.
        BatchList list(session, batch);
        session.screens().show(list);
        const BatchList::Choice choice = list.choice();
        if (choice == BatchList::Choice::None) {
            break;
        }
        // The event is read again after each choice, so the screens work with its current row; if
        // it is gone, the list comes back.
        if (!findEvent(session, batch.eventnum, batch.event)) {
            session.ui().message(std::string(kNoEventsRecord));
            continue;
        }
        if (choice == BatchList::Choice::NewBatch) {
            runNewBatch(session, batch);
            continue;
        }
        const auto chosen = std::find_if(
            list.rows().begin(), list.rows().end(),
            [&](const ExportBatchRow& row) { return row.embatchno == batch.batchnum; });
        if (chosen != list.rows().end()) {
            BatchEdit edit(session, batch, *chosen);
            session.screens().show(edit);
        }
        // Undoes the Redo that exportAgain() may have set.
        batch.mode = SelectionMode::New;
    }
    session.closeArea(kEmtemp);
}

void registerExportBatchModules(core::Modules& modules) {
    modules.add("bhemlist",
                [](core::Session& session, const std::vector<Value>&) { bhemlist(session); });
}

void registerExportBatchLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kBhemsummLayout);
    layout.title = {inventory::reportLine("E-mail Export Batch")};
    layout.pageHeader = {inventory::reportLine("Notes: ")};
    // Each field named here has to be in both tables the layout is printed over: `srchtemp` from
    // the pick screen and `TempOrd` from printDetails().
    layout.columns = {
        inventory::reportColumn("Order #", "ordernum", 70),
        inventory::reportColumn("Cust #", "custnum", 60),
        inventory::reportColumn("Last Name", "lastname", 120),
        inventory::reportColumn("First Name", "firstname", 100),
        inventory::reportColumn("Order Total", "odr_total", 80),
        inventory::reportColumn("Overnight", "overnight", 60),
    };
    layout.totals = {{.column = "ordernum", .aggregate = platform::Aggregate::Count}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::marketing
