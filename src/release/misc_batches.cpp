/*
 * Runs the batch program around two work tables: `tmpbatch` lists the stored batches and
 * `srchtemp` holds the order lines of the batch in hand. The main loop rebuilds `tmpbatch`, shows
 * the history and acts on the choice made there: a new batch of the current kind, an existing
 * batch, or leaving. `srchtemp` has to be filled before a pick list is built over it, because the
 * screen copies the rows into memory once and from then on applies a change of selection to both
 * the copy and the table. The batch to open travels as the current record of `tmpbatch`, not as an
 * argument.
 */
#include "release/misc_batches.h"

#include <functional>
#include <memory>
#include <set>
#include <utility>

#include "core/session.h"
#include "core/work_selections.h"
#include "order_entry/view_only_order.h"
#include "platform/report/report_service.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "release/list_flags.h"
#include "release/nla_items.h"
#include "release/out_of_stock.h"
#include "release/pending_orders.h"

namespace quorvane::release {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kTmpbatch = "tmpbatch";

}  // namespace

// The SELECT text and `def.fields` are built side by side. Several columns are bare expressions
// without a name, so they can meet their field by position alone: a field added to one list needs
// its column at the same place in the other.
int64_t selectBatchLines(core::Session& session, const std::string& where,
                         const std::vector<Value>& params) {
    session.closeArea(kSrchtemp);
    Table& orders = core::storedTable(session, "orders");
    Table& items = core::storedTable(session, "items");
    Table& cust = core::storedTable(session, "cust");

    platform::TableDef def{.name = std::string(kSrchtemp),
                           .database = platform::DatabaseKind::Work};
    // Remembers the field names taken from the order. A line column with a name the order already
    // has is skipped below, so the order's value is the one the list carries and no field is
    // defined twice.
    std::set<std::string> names;
    std::string select = "SELECT ";
    const auto add = [&](const Table& table, std::string_view shortName, std::string_view field) {
        def.fields.push_back(core::fieldOf(table, field));
        names.insert(std::string(field));
        // The name goes into the set before this test, so a size of 1 marks the first column,
        // which takes no comma in front.
        select += (names.size() == 1 ? "" : ", ") + core::columnOf(table, shortName, field);
    };
    for (const platform::FieldDef& field : orders.schema().fields()) {
        add(orders, "o", field.name);
    }
    for (std::string_view field : kBatchLineColumns) {
        if (names.count(std::string(field)) == 0) {
            add(items, "i", field);
        }
    }
    // The customer is joined with LEFT JOIN, so a line whose customer is missing stays in the list
    // with null columns. COALESCE turns those nulls into the blank texts bound as the first three
    // values.
    for (std::string_view field : {"lastname", "firstname", "phone"}) {
        def.fields.push_back(core::fieldOf(cust, field));
        select += ", COALESCE(" + core::columnOf(cust, "c", field) + ", ?)";
    }
    def.fields.push_back(platform::FieldDef{"selected", 'C', 3, 0});
    def.fields.push_back(platform::FieldDef{"psprinted", 'C', 3, 0});
    def.tags = {{"ordernum", "ordernum"}};
    const std::string ordernum = core::columnOf(orders, "o", "ordernum");
    // The join to the order is an inner one, so a line without a header is left out. The CASE
    // compares `psprtdate` with the empty date: an order with no print date gets "No", one printed
    // on some day gets "Yes".
    select += ", ?, CASE WHEN " + core::columnOf(orders, "o", "psprtdate") +
              " = ? THEN ? ELSE ? END FROM " + core::sqlSource(items) + " i JOIN " +
              core::sqlSource(orders) + " o ON " + ordernum + " = " +
              core::columnOf(items, "i", "ordernum") + " LEFT JOIN " + core::sqlSource(cust) +
              " c ON " + core::columnOf(cust, "c", "custnum") + " = " +
              core::columnOf(orders, "o", "custnum") + " WHERE " + where + " ORDER BY " + ordernum +
              ", " + core::columnOf(items, "i", "itemnum");
    // Stored text carries no trailing blanks: "No " is kept as "No".
    std::vector<Value> values = {Value(""),
                                 Value(""),
                                 Value(""),
                                 Value(std::string(kYes)),
                                 Value(platform::Date()),
                                 Value("No"),
                                 Value(std::string(kYes))};
    // Placeholders are filled in the order they stand in the text: three blanks for the customer,
    // "Yes" for `selected`, then the empty date, "No" and "Yes" for the CASE. The caller's values
    // come last because WHERE follows all of these; a new placeholder in the column list must get
    // its value ahead of them.
    values.insert(values.end(), params.begin(), params.end());
    Table& srchtemp = core::selectIntoWorkTable(
        session, std::make_shared<const platform::TableSchema>(std::move(def)), select, values,
        "ordernum");
    return srchtemp.count();
}

// --- the pick list ------------------------------------------------------------------------

MiscPick::MiscPick(core::Session& session, std::string_view mode)
    : m_session(session), m_new(mode == kPickNew) {
    load();
}

// The table is looked up by name on every call, so the screen holds no reference to it between
// commands.
Table& MiscPick::srchtemp() {
    return openWorkArea(m_session, kSrchtemp, "pick list");
}

// Sets the count from the stored flags; setSelected afterwards only moves it by one for each row
// that changes.
void MiscPick::load() {
    m_rows.clear();
    m_numselected = 0;
    eachListRow(srchtemp(), [this](const Table& table) {
        MiscPickRow row = orderListRow(table);
        m_numselected += row.selected ? 1 : 0;
        m_rows.push_back(std::move(row));
    });
}

std::string MiscPick::countLine() const {
    return selectedCountLine(kSelectedCaption, m_numselected, totalrecs());
}

// Touches only rows whose flag differs from `yes`. With rows at Yes, No, No, choosing All Yes
// raises the count from 1 to 3 and writes two records. A position given twice does no harm, as the
// second pass finds the flag already set. Positions must be valid; toggle checks its row, and the
// two commands for all rows build theirs from the list's size.
void MiscPick::setSelected(const std::vector<size_t>& rows, bool yes) {
    std::vector<int64_t> recnos;
    for (size_t at : rows) {
        if (m_rows[at].selected != yes) {
            m_rows[at].selected = yes;
            m_numselected += yes ? 1 : -1;
            recnos.push_back(m_rows[at].recno);
        }
    }
    // The memory copy is already changed here; the table follows in one call, or not at all when
    // no row differed.
    if (!recnos.empty()) {
        srchtemp().replaceRows(recnos, {{"selected", Value(std::string(yes ? kYes : kNo))}});
    }
}

// A row outside the list is ignored, so the current row stays the last valid one.
void MiscPick::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

void MiscPick::toggle(int row) {
    guarded([this, row] {
        if (row < 0 || row >= static_cast<int>(m_rows.size())) {
            return;
        }
        m_current = row;
        if (m_new) {
            const auto at = static_cast<size_t>(row);
            setSelected({at}, !m_rows[at].selected);
        }
    });
}

void MiscPick::allYes() {
    guarded([this] {
        if (m_new) {
            setSelected(everyPosition(m_rows.size()), true);
        }
    });
}

void MiscPick::allNo() {
    guarded([this] {
        if (m_new) {
            setSelected(everyPosition(m_rows.size()), false);
        }
    });
}

void MiscPick::viewOrder() {
    guarded([this] {
        // The current row is 0 even when the list has no rows, so this test is what keeps the
        // index below within bounds.
        if (m_rows.empty()) {
            return;
        }
        const MiscPickRow& row = m_rows[static_cast<size_t>(m_current)];
        (void)order_entry::viewOrderReadOnly(m_session, Value(row.custnum), row.ordernum);
    });
}

void MiscPick::process() {
    guarded([this] {
        if (!m_new || !m_session.ui().yesno(std::string(kProcessQuestion))) {
            return;
        }
        // Set before closing, because this is how miscpick tells a confirmed batch from a list
        // left by the close box.
        m_processed = true;
        close();
    });
}

void MiscPick::printReport() {
    guarded([this] {
        if (m_new) {
            return;
        }
        if (!m_session.ui().yesno(std::string(kPrintQuestion))) {
            m_session.ui().message(std::string(kPrintCancelled));
            return;
        }
        printChosenRows(m_session, srchtemp(), kMiscPickLayout,
                        platform::ReportRequest::Output::PrintDefault);
    });
}

void MiscPick::exportRows() {
    guarded([this] {
        if (m_new || !m_session.ui().yesno(std::string(kExportQuestion))) {
            return;
        }
        // Rows cannot be toggled in an existing batch, so this is still the count made at loading.
        // EditBatch lists its lines at "Yes", so there the message means that the batch has no
        // lines.
        if (m_numselected == 0) {
            m_session.ui().message(std::string(kNothingToExport));
            return;
        }
        Table& table = srchtemp();
        // Holds the list's place while the export screen is open, since writing the file walks the
        // table to its end.
        const platform::KeptPlace kept(table);
        miscexpt(m_session);
    });
}

void MiscPick::exit() {
    m_session.setMemvar(kExitButtonPressed, Value(true));
    close();
}

bool miscpick(core::Session& session, std::string_view mode) {
    const bool isNew = mode == kPickNew;
    if (isNew) {
        // Exit sets the flag in either mode, so a true may be left from an earlier list. Without
        // this reset the final test would abandon a batch the user has just confirmed.
        session.setMemvar(kExitButtonPressed, Value(false));
    }
    MiscPick screen(session, mode);
    session.screens().show(screen);
    if (!isNew) {
        return false;
    }
    // Leaving by the close box abandons the batch as Exit does.
    if (!screen.processed()) {
        session.setMemvar(kExitButtonPressed, Value(true));
        return false;
    }
    // Reached only after Process. The flag is normally still false from the reset above, which
    // gives true; a flag that is not there counts as not pressed.
    const Value* pressed = session.memvar(kExitButtonPressed);
    return pressed == nullptr || !platform::logicalOf(*pressed);
}

// --- the batch history -----------------------------------------------------------------------

int64_t buildTmpbatch(core::Session& session) {
    session.closeArea(kTmpbatch);
    Table& miscbtch = core::storedTable(session, "miscbtch");
    const auto m = [&miscbtch](std::string_view field) {
        return core::columnOf(miscbtch, "m", field);
    };
    std::string select = "SELECT ";
    for (std::string_view field :
         {"batchno", "batchdate", "batchtime", "sales_id", "numorders", "item", "nla"}) {
        select += m(field) + ", ";
    }
    // The CASE column becomes the text read later as `batchtype`: "NLA" where `nla` is true and
    // "OUT" otherwise. The three bound values follow the order of its placeholders.
    select += "CASE WHEN " + m("nla") + " = ? THEN ? ELSE ? END FROM " + core::sqlSource(miscbtch) +
              " m ORDER BY " + m("batchno");
    Table& tmpbatch =
        core::selectIntoWorkTable(session, session.store().registry().layout(kTmpbatch), select,
                                  {Value(true), Value("NLA"), Value("OUT")}, "batchno");
    return tmpbatch.count();
}

MiscBatchHistory::MiscBatchHistory(core::Session& session, BatchKind kind)
    : m_session(session), m_kind(kind) {
    // Needs buildTmpbatch to have run. The rows are copied as display text, and `recno` is kept
    // with each so that chooseBatch can find the record again.
    Table& tmpbatch = openWorkArea(session, kTmpbatch, "batch history");
    const platform::KeptPlace kept(tmpbatch);
    for (tmpbatch.goTop(); !tmpbatch.eof(); tmpbatch.skip()) {
        MiscBatchRow row;
        row.recno = tmpbatch.recno();
        row.batchno = platform::integerOf(tmpbatch.get("batchno"));
        const Value& date = tmpbatch.get("batchdate");
        // A value that is not a date, or is an empty one, is shown as blank.
        row.batchdate =
            date.isDate() && !date.date().isEmpty() ? date.date().toMdy() : std::string();
        row.batchtime = trimmedText(tmpbatch, "batchtime");
        row.salesId = trimmedText(tmpbatch, "sales_id");
        // Shown without decimals: a stored 12.00 reads "12".
        row.numorders = std::to_string(platform::decimalOf(tmpbatch.get("numorders")).wholePart());
        row.item = trimmedText(tmpbatch, "item");
        row.batchtype = trimmedText(tmpbatch, "batchtype");
        m_rows.push_back(std::move(row));
    }
}

void MiscBatchHistory::setCurrent(int row) {
    if (row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_current = row;
    }
}

void MiscBatchHistory::chooseBatch(int row) {
    guarded([this, row] {
        if (row < 0 || row >= static_cast<int>(m_rows.size())) {
            return;
        }
        // The next step also puts `tmpbatch` on the chosen record. EditBatch reads the batch
        // number from there, while `m_choice` says only what to do next.
        m_current = row;
        (void)m_session.area(kTmpbatch)->go(m_rows[static_cast<size_t>(row)].recno);
        m_choice = Choice::EditBatch;
        close();
    });
}

void MiscBatchHistory::processNewBatch() {
    m_choice = Choice::NewBatch;
    close();
}

void MiscBatchHistory::exit() {
    m_choice = Choice::Exit;
    close();
}

void NewBatch(core::Session& session, BatchKind kind) {
    if (kind == BatchKind::OutOfStock) {
        outofstk(session);
    } else {
        nlaitems(session);
    }
}

void EditBatch(core::Session& session) {
    Table* tmpbatch = session.area(kTmpbatch);
    // Without a history table or a current record there is nothing to open, and control goes back
    // to the history.
    if (tmpbatch == nullptr || tmpbatch->eof()) {
        return;
    }
    const Value batchno(platform::integerOf(tmpbatch->get("batchno")));
    const Table& items = core::storedTable(session, "items");
    // Closes `srchtemp` on each way out of the function, an exception included. The history table
    // stays open, as the main loop rebuilds it.
    struct CloseList {
        core::Session& session;
        ~CloseList() { session.closeArea(kSrchtemp); }
    } closeList{session};
    (void)selectBatchLines(session, core::columnOf(items, "i", "it_batchno") + " = ?", {batchno});
    (void)miscpick(session, kPickOld);
}

// --- the batch program ----------------------------------------------------------------------

void miscbtch(core::Session& session) {
    struct CloseList {
        core::Session& session;
        ~CloseList() { session.closeArea(kTmpbatch); }
    } closeList{session};
    // Kept outside the loop so that the history opens again with the kind it was left on.
    BatchKind kind = BatchKind::OutOfStock;
    // Rebuilding the table on each round lets a batch written in the round before appear in the
    // history.
    for (;;) {
        (void)buildTmpbatch(session);
        MiscBatchHistory history(session, kind);
        session.screens().show(history);
        kind = history.kind();
        switch (history.choice()) {
            case MiscBatchHistory::Choice::NewBatch:
                NewBatch(session, kind);
                break;
            case MiscBatchHistory::Choice::EditBatch:
                EditBatch(session);
                break;
            case MiscBatchHistory::Choice::Exit:
                return;
        }
    }
}

}  // namespace quorvane::release
