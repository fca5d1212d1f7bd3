/*
 * Lists the unshipped drop-ship orders by vendor and sends them by email, by fax or through a
 * vendor's own export program. `buildshiptemp` fills two work tables, one with order lines and one
 * with a row per vendor; the screen mirrors the second and writes the user's Yes or No back into
 * it. `sendDropShipOrders` reads both tables, so they must have been built first. Email and fax
 * orders go out one by one, while vendors with a program are collected on the way and served after
 * the loop. A sent order gets a date in `expdropshp`, which keeps it off the next list unless
 * exported orders are asked for.
 */
#include "exports/drop_ship/drop_ship_files.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "config/settings.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/card_helpers.h"
#include "platform/fax/fax_sender.h"
#include "platform/net/smtp_client.h"
#include "platform/report/print_job.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "printing/print_order.h"
#include "printing/print_order_internal.h"
#include "purchasing/po_sending.h"

namespace quorvane::exports {

using platform::Date;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// --- settings and rows ------------------------------------------------------------------------

Table* datacfgTable(core::Session& session) {
    // Uses the open area if there is one and opens the table otherwise. The result can be null,
    // and a table without rows is still at its end after `goTop`, so callers that need a row test
    // for both.
    Table* datacfg = session.area("datacfg");
    if (datacfg == nullptr) {
        datacfg = core::openedTable(session, "datacfg", session.dataSet.datadir);
    }
    if (datacfg != nullptr && datacfg->eof()) {
        datacfg->goTop();
    }
    return datacfg;
}

// The call to `datacfgTable` is made for its effect: it opens the table and puts it on a row
// before the field is read. Trimming makes a field of blanks count as empty in the checks further
// down.
std::string setting(core::Session& session, std::string_view field) {
    (void)datacfgTable(session);
    return platform::alltrim(config::rowText(session, "datacfg", field));
}

bool settingOn(core::Session& session, std::string_view field) {
    (void)datacfgTable(session);
    return config::rowLogical(session, "datacfg", field);
}

// A field the row does not have reads as empty text, so rows of different layouts can be read
// without asking first. `number` does the same with 0.
std::string text(const Record& row, std::string_view field) {
    return row.has(field) ? platform::alltrim(platform::textOf(row.get(field))) : std::string();
}

int64_t number(const Record& row, std::string_view field) {
    return row.has(field) ? platform::integerOf(row.get(field)) : 0;
}

// Closes what is open under the alias, then adds an empty table. Layout and alias are separate so
// that several tables can share one layout, as the per-vendor tables do.
Table& freshArea(core::Session& session, std::string_view layout, std::string_view alias) {
    (void)session.closeArea(alias);
    platform::Store& store = session.store();
    return session.addArea(platform::WorkTable::create(
        store.work(), store.registry().layout(std::string(layout)), std::string(alias)));
}

// Copies the rows so that a caller can go through them while other code moves the table's
// position. The table itself is left at its end.
std::vector<Record> rowsOf(Table& table) {
    std::vector<Record> rows;
    for (table.goTop(); !table.eof(); table.skip()) {
        rows.push_back(table.record());
    }
    return rows;
}

// --- the vendor programs ----------------------------------------------------------------------

struct ProgramRegistry {
    // Guards `programs`; both registering and looking up take it.
    std::mutex mutex;
    std::map<std::string, VendorProgram> programs;
};

ProgramRegistry& programRegistry() {
    // Created on first use, so a program can be registered during static initialisation, whatever
    // the order in which source files are initialised.
    static ProgramRegistry registry;
    return registry;
}

// Trims and capitalises, so " acme " and "ACME" are one key. Send methods are compared in this
// form too.
std::string programKey(std::string_view name) {
    return platform::upper(platform::alltrim(name));
}

std::optional<VendorProgram> vendorProgram(std::string_view name) {
    ProgramRegistry& registry = programRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    const auto found = registry.programs.find(programKey(name));
    if (found == registry.programs.end()) {
        return std::nullopt;
    }
    // Returns a copy, so the lock is released before the program runs; a program that registers or
    // looks up another does not block itself.
    return found->second;
}

}  // namespace

void registerVendorProgram(std::string_view name, VendorProgram program) {
    ProgramRegistry& registry = programRegistry();
    const std::lock_guard<std::mutex> lock(registry.mutex);
    // A name registered again replaces the earlier program.
    registry.programs[programKey(name)] = std::move(program);
}

bool vendorProgramRegistered(std::string_view name) {
    return vendorProgram(name).has_value();
}

// Order 1234 gives "Drop_Ship_Order#1234.PDF". The name depends on the order number alone, so
// sending an order again uses the same file name.
std::string dropShipDocumentName(int64_t ordernum) {
    return "Drop_Ship_Order#" + std::to_string(ordernum) + ".PDF";
}

// Lays out fixed columns: 50 for the company, 6 blanks, 5 for the count, 2 blanks and at most 9
// for the method. With a count of up to five digits that is 72 characters, which fits the 80 that
// `storeIncludes` allows.
std::string dropShipDescline(std::string_view company, int64_t ordercnt,
                             std::string_view senddropsh) {
    std::string count = std::to_string(ordercnt);
    return platform::padRight(company.substr(0, std::min<size_t>(company.size(), 50)), 50) +
           std::string(6, ' ') + platform::padLeft(count, 5) + "  " +
           std::string(senddropsh.substr(0, std::min<size_t>(senddropsh.size(), 9)));
}

// --- buildshiptemp ----------------------------------------------------------------------------

int64_t buildshiptemp(core::Session& session, const DropShipCriteria& criteria) {
    // Works in two steps: a query puts one row per order line into the first table, then those
    // rows are grouped in memory into one row per vendor for the second.
    session.ui().showWait(std::string(kUpdatingListText));
    Table& orders = core::storedTable(session, "orders");
    Table& items = core::storedTable(session, "items");
    Table& skus = core::storedTable(session, "skus");
    Table& skumast = core::storedTable(session, "skumast");
    Table& vendor = core::storedTable(session, "vendor");
    const platform::Dialect& dialect = session.store().work().connection().dialect();
    const auto o = [&](std::string_view f) { return core::columnOf(orders, "o", f); };
    const auto i = [&](std::string_view f) { return core::columnOf(items, "i", f); };
    const auto v = [&](std::string_view f) { return core::columnOf(vendor, "v", f); };

    platform::Store& store = session.store();
    std::shared_ptr<const platform::TableSchema> layout =
        store.registry().layout(std::string(kTmpvs));
    // Layout fields named here come from the order, `item` and `quanto` from the line, and the
    // rest from the vendor. A new layout field must therefore be a vendor column or be added to
    // one of the first two cases.
    static const std::set<std::string, std::less<>> orderFields = {
        "ordernum", "custnum", "shiptocust", "odr_type", "psprtdate", "expdropshp"};
    std::string columns;
    for (const platform::FieldDef& field : layout->fields()) {
        std::string expression;
        if (orderFields.contains(field.name)) {
            expression = o(field.name);
        } else if (field.name == "item" || field.name == "quanto") {
            expression = i(field.name);
        } else {
            expression = v(field.name);
        }
        columns += (columns.empty() ? "" : ", ") + expression + " AS " + field.column();
    }
    // The values are matched to the question marks by position, so each condition and its value
    // must be added in the same order, including the optional ones.
    std::vector<Value> params;
    const Date today = session.clock().today();
    std::string where = " WHERE " + o("dropship") + " = ? AND " + o("processed") + " = ?";
    params.emplace_back(true);
    params.emplace_back(true);
    // Decides whether an order held until today is already listed: with the switch on the test is
    // `<=` today, with it off `<`. An order without a hold date passes either way.
    const bool holdTodayPassed = config::rowLogical(session, "switches", "act_hld_dt");
    where += " AND (" + o("holduntil") + " = ? OR " + o("holduntil") +
             (holdTodayPassed ? " <= ?)" : " < ?)");
    params.emplace_back(Date());
    params.emplace_back(today);
    where += " AND " + o("shiptrack") + " = '' AND " + o("fxshipdate") + " = ?";
    // An empty date matches orders without a ship date; together with the blank `shiptrack`, this
    // leaves orders that show neither sign of shipment.
    params.emplace_back(Date());
    where += " AND " + o("odr_type") + " <> 'R' AND " + o("odr_status") + " <> 'D'";
    where += " AND " + i("it_status") + " IN ('', 'A')";
    // `markSent` fills this date after a successful email or fax, so such orders drop out here
    // unless the user asks for them.
    if (!criteria.includeExported) {
        where += " AND " + o("expdropshp") + " = ?";
        params.emplace_back(Date());
    }
    // Exporting all leaves the dates out of the query altogether; otherwise both ends of the range
    // are included.
    if (!criteria.exportAll) {
        where += " AND " + o("odr_date") + " >= ? AND " + o("odr_date") + " <= ?";
        params.emplace_back(criteria.begdate);
        params.emplace_back(criteria.enddate);
    }
    // The line's SKU is the first `skus` row of its item; its stock record names the vendor.
    const std::string skuOfItem = "(SELECT " + core::columnOf(skus, "s", "sku") + " FROM " +
                                  core::sqlSource(skus) + " s WHERE " +
                                  core::columnOf(skus, "s", "item") + " = " + i("item") +
                                  " ORDER BY s._recno " + dialect.limit(1) + ")";
    // All joins are plain ones, so a line whose item has no SKU, stock record or vendor is not
    // listed. The only question marks are in `where`, which keeps the order of the values simple.
    const std::string sql =
        "SELECT " + columns + " FROM " + core::sqlSource(orders) + " o JOIN " +
        core::sqlSource(items) + " i ON " + i("ordernum") + " = " + o("ordernum") + " JOIN " +
        core::sqlSource(skumast) + " m ON " + core::columnOf(skumast, "m", "sku") + " = " +
        skuOfItem + " JOIN " + core::sqlSource(vendor) + " v ON " + v("vendornum") + " = " +
        core::columnOf(skumast, "m", "vendornum") + where + " AND " + v("vendornum") +
        " <> 0 ORDER BY " + v("vendornum") + ", " + o("ordernum") + ", i._recno";
    (void)session.closeArea(kTmpvs);
    Table& tmpvs = session.addArea(
        platform::WorkTable::fromQuery(store.work(), layout, sql, params, std::string(kTmpvs)));

    // One row per vendor, by company name, each with its distinct orders counted.
    struct Listed {
        // Empty until the vendor's first line is met, then a copy of that line; the vendor's
        // fields are taken from it.
        std::optional<Record> row;
        // A set, so an order with three lines for the vendor counts once.
        std::set<int64_t> orders;
    };
    std::map<int64_t, Listed> byVendor;
    for (tmpvs.goTop(); !tmpvs.eof(); tmpvs.skip()) {
        const int64_t vendornum = platform::integerOf(tmpvs.get("vendornum"));
        auto [entry, added] = byVendor.try_emplace(vendornum);
        if (added) {
            entry->second.row.emplace(tmpvs.record());
        }
        entry->second.orders.insert(platform::integerOf(tmpvs.get("ordernum")));
    }
    // The pointers stay valid because `byVendor` is not changed after this. It is ordered by
    // vendor number, and the stable sort keeps that order among equal company names.
    std::vector<const Listed*> listed;
    for (const auto& [vendornum, entry] : byVendor) {
        listed.push_back(&entry);
    }
    std::stable_sort(listed.begin(), listed.end(), [](const Listed* a, const Listed* b) {
        return platform::textOf(a->row->get("company")) < platform::textOf(b->row->get("company"));
    });
    Table& shipvtmp = freshArea(session, kShipvtmp, kShipvtmp);
    // The rows are added in the sorted order, and the screen later pairs them with its own list by
    // position.
    for (const Listed* entry : listed) {
        Record row(shipvtmp.schema());
        const Record& vendorRow = *entry->row;
        const std::string company = platform::textOf(vendorRow.get("company"));
        const std::string method = text(vendorRow, "senddropsh");
        const auto count = static_cast<int64_t>(entry->orders.size());
        row.set("vendornum", vendorRow.get("vendornum"));
        row.set("company", Value(company));
        row.set("senddropsh", Value(method));
        row.set("shpfiledir", vendorRow.get("shpfiledir"));
        row.set("ordercnt", Value(count));
        // Each build starts with all vendors included, so an earlier No is lost when the list is
        // built again.
        row.set("include", Value(std::string("Yes")));
        row.set("descline", Value(dropShipDescline(platform::rtrim(company), count, method)));
        (void)shipvtmp.append(row);
    }
    shipvtmp.goTop();
    tmpvs.goTop();
    session.ui().clearWait();
    // The number of vendors, not of orders.
    return static_cast<int64_t>(listed.size());
}

// The orders not exported are the difference of the two arguments: 12 attempted and 9 exported
// show 3. The numbers are padded to 7 places to line up under each other.
std::string dropShipCompletedText(int64_t exported, int64_t attempted) {
    const auto masked = [](int64_t n) { return platform::padLeft(core::withThousands(n), 7); };
    return std::string(kCompletedText) + "\r\r" + "Orders Exported:      " + masked(exported) +
           "\r" + "Orders Not Exported:  " + masked(attempted - exported) + "\r" +
           "Total Attempted:      " + masked(attempted);
}

// --- the send run -----------------------------------------------------------------------------

namespace {

// `None` stands for a blank method as well as for a text that is not recognised.
enum class Method { None, Email, Fax, Export };

Method methodOf(std::string_view senddropsh) {
    const std::string upper = programKey(senddropsh);
    if (upper == "EMAIL") {
        return Method::Email;
    }
    if (upper == "FAX") {
        return Method::Fax;
    }
    if (upper == "EXPORT") {
        return Method::Export;
    }
    return Method::None;
}

bool hasDigit(std::string_view text) {
    // Comparing with the digits themselves avoids `isdigit`, which depends on the locale and must
    // not be given a negative `char`.
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// The vendor block of the packing slip, lines separated by carriage returns.
std::string vendorInfo(const Record& row) {
    std::string out = text(row, "company");
    const std::string first = text(row, "c1frstname");
    const std::string last = text(row, "c1lastname");
    // The Attn line appears if either name is filled. Blank address lines are left out below, but
    // the city and country lines are written even when empty.
    if (!first.empty() || !last.empty()) {
        out += "\rAttn:  " + first + " " + last;
    }
    for (const char* field : {"address", "address2"}) {
        if (const std::string line = text(row, field); !line.empty()) {
            out += "\r" + line;
        }
    }
    out += "\r" + text(row, "city") + ", " + text(row, "state") + "  " + text(row, "zipcode");
    out += "\r" + text(row, "country");
    return out;
}

/// A folder the user chose, stored at once in `datacfg.dropshpdir`.
void storeFolder(core::Session& session, const std::string& folder) {
    if (Table* datacfg = datacfgTable(session); datacfg != nullptr) {
        // A table without rows gets a blank one first, since `replace` needs a row to write to. If
        // the table cannot be opened, nothing is stored.
        if (datacfg->eof()) {
            (void)datacfg->appendBlank();
        }
        datacfg->replace("dropshpdir", Value(folder));
    }
}

// Holds the state of one run: the folder, the number of orders, the slip values and the vendors
// already collected. A new run needs a new object, or vendors met before would be passed over.
class DropShipRun {
public:
    explicit DropShipRun(core::Session& session) : m_session(session) {}

    // The checks and questions come first, and nothing is sent until the last one is answered with
    // yes. Each early return leaves `ran` false, which tells the screen to show no result.
    DropShipRunResult run() {
        DropShipRunResult result;
        if (!folderReady()) {
            return result;
        }
        std::vector<Record> rows = selectedOrders();
        if (rows.empty()) {
            ui().message(std::string(kNoOrdersText));
            return result;
        }
        // Must be worked out before the next loop, which moves the kept rows out of `rows`.
        const bool anyMethod = std::any_of(rows.begin(), rows.end(), [](const Record& row) {
            return methodOf(text(row, "senddropsh")) != Method::None;
        });
        bool droppedForMethod = false;
        bool droppedForProgram = false;
        std::vector<Record> kept;
        for (Record& row : rows) {
            const Method method = methodOf(text(row, "senddropsh"));
            if (method == Method::None) {
                droppedForMethod = true;
            } else if (method == Method::Export && text(row, "export_prg").empty()) {
                droppedForProgram = true;
            } else {
                kept.push_back(std::move(row));
            }
        }
        if (!anyMethod) {
            ui().message(std::string(kNoSendMethodsText));
            return result;
        }
        // Yes to this question, or to the next one, stops the run; No goes on without the dropped
        // orders. The final question is the other way round, where Yes starts the sending.
        if (droppedForMethod && ui().yesno(std::string(kSomeWithoutMethodQuestion))) {
            return result;
        }
        if (droppedForProgram && ui().yesno(std::string(kSomeWithoutProgramQuestion))) {
            return result;
        }
        // Reached with a method present when the only orders left had the export method and no
        // program: `anyMethod` is true, yet each row was dropped.
        if (kept.empty()) {
            ui().message(std::string(kNothingLeftText));
            return result;
        }
        if (!ui().yesno(std::string(kExportQuestion))) {
            ui().message(std::string(kExportAbortedText));
            return result;
        }
        result.ran = true;
        // Holds the kept rows under an alias of its own and stays open until the vendor programs
        // have finished, so it is there while they run.
        Table& run = freshArea(m_session, kTmpvs, kTempTmpvs);
        run.appendAll(kept);
        Table& distinct = freshArea(m_session, kTempDistinctVendors, kTempDistinctVendors);
        m_total = static_cast<int64_t>(kept.size());
        result.attempted = m_total;
        int64_t index = 0;
        for (const Record& row : kept) {
            ++index;
            // True only for an email or fax that went out; orders for a vendor program return
            // false here and are counted through that program.
            if (sendOne(row, index, kept, distinct)) {
                ++result.exported;
            }
        }
        // Takes down the last progress text before the vendor programs start.
        ui().clearWait();
        runVendorPrograms(distinct, result);
        (void)m_session.closeArea(kTempTmpvs);
        return result;
    }

private:
    platform::Ui& ui() { return m_session.ui(); }

    // --- step 1: the folder
    bool folderReady() {
        m_folder = setting(m_session, "dropshpdir");
        std::error_code ec;
        // With the error code passed in, a path that cannot be examined counts as no directory and
        // does not throw.
        if (!m_folder.empty() && std::filesystem::is_directory(m_folder, ec)) {
            return true;
        }
        ui().message(std::string(m_folder.empty() ? kNoDirectoryText : kInvalidDirectoryText));
        const std::optional<std::string> chosen =
            ui().chooseFolder(std::string(kDirectoryTitle), m_folder);
        // Cancelling the dialog is treated like an empty choice. The user is asked once; a second
        // failure ends the run.
        const std::string folder = chosen ? platform::alltrim(*chosen) : std::string();
        if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
            ui().message(std::string(kNoDirectoryAbortText));
            return false;
        }
        // Stored at once, so the choice remains even if the user stops the run at a later
        // question.
        storeFolder(m_session, folder);
        m_folder = folder;
        return true;
    }

    // --- step 2: one row per order of the included vendors
    std::vector<Record> selectedOrders() {
        // The choice is read from the work table and not from the screen, so the screen must have
        // written its Yes and No there before.
        std::set<int64_t> included;
        if (Table* vendors = m_session.area(kShipvtmp)) {
            for (vendors->goTop(); !vendors->eof(); vendors->skip()) {
                if (text(vendors->record(), "include") == "Yes") {
                    included.insert(platform::integerOf(vendors->get("vendornum")));
                }
            }
        }
        std::vector<Record> rows;
        Table* tmpvs = m_session.area(kTmpvs);
        // Without the table there are no rows, and `run` then ends with its message that there are
        // no orders.
        if (tmpvs == nullptr) {
            return rows;
        }
        std::vector<Record> all = rowsOf(*tmpvs);
        // Sorts by vendor and then order, so the orders of one vendor are sent together; lines of
        // the same order keep their sequence.
        std::stable_sort(all.begin(), all.end(), [](const Record& a, const Record& b) {
            return std::pair(number(a, "vendornum"), number(a, "ordernum")) <
                   std::pair(number(b, "vendornum"), number(b, "ordernum"));
        });
        std::set<int64_t> seen;
        // Reduces the line rows to one per order: three lines of order 500 give one row. The
        // vendor is tested before the order number is noted, so a line of an excluded vendor does
        // not use up the number.
        for (Record& row : all) {
            if (included.contains(number(row, "vendornum")) &&
                seen.insert(number(row, "ordernum")).second) {
                rows.push_back(std::move(row));
            }
        }
        return rows;
    }

    // --- step 5: one order
    bool sendOne(const Record& row, int64_t index, const std::vector<Record>& kept,
                 Table& distinct) {
        // Finds the order again by its number, prepares the slip data and hands over to the
        // method's own function. An order that is gone is logged and skipped, and the run goes on
        // with the next.
        const int64_t ordernum = number(row, "ordernum");
        const Method method = methodOf(text(row, "senddropsh"));
        auto orders = core::openDataSetApart(m_session, "orders", "_dropship", "ordernum");
        if (orders == nullptr || !orders->seek(Value(ordernum), platform::SeekMode::Exact)) {
            const bool email = method == Method::Email;
            log(row, false,
                std::string(email ? "The email was unsuccessful." : "The fax was unsuccessful.") +
                    "  Order #" + std::to_string(ordernum) +
                    " was not found in the ORDERS table.  This order was skipped.",
                email);
            return false;
        }
        Record order = orders->record();
        // Has to come before the switch: `email` and `fax` both print from the `m_values` and
        // `itemp` that it sets up.
        prepare(*orders, order, row);
        switch (method) {
            case Method::Email:
                return email(row, order, index);
            case Method::Fax:
                return fax(row, order, index);
            case Method::Export:
                // Nothing is sent yet. The vendor is noted for its program, and false keeps the
                // order from being counted as exported at this point.
                addExportVendor(row, kept, distinct);
                return false;
            case Method::None:
                break;
        }
        return false;
    }

    // Collects what the packing slip of one order needs: the addresses, the lines in `itemp`, the
    // order and settings rows, and a few single values.
    void prepare(Table& orders, Record& order, const Record& row) {
        printing::OrderAddresses addresses;
        (void)printing::FillBillToShipToCursors(m_session, number(order, "custnum"),
                                                number(order, "shiptocust"), 'P', order, addresses);
        // Cleared for each order, so no value of the previous slip can show up on this one.
        m_values.clear();
        bool gwbannerflag = false;
        (void)printing::UpdateItemLotTable(m_session, order, "PACK", gwbannerflag);
        // The cast gives null both when the area is missing and when it is another kind of table;
        // the reordering is then skipped.
        if (auto* itemp = dynamic_cast<platform::WorkTable*>(m_session.area("itemp"))) {
            std::vector<Record> lines = printing::detail::rowsOf(*itemp);
            // Puts the lines that are not back-ordered first and keeps the sequence within each
            // group: A, B (back-ordered), C becomes A, C, B.
            std::stable_partition(lines.begin(), lines.end(), [](const Record& line) {
                return !platform::logicalOf(line.get("bkodritem"));
            });
            printing::detail::rewrite(*itemp, lines);
        }
        platform::addRecordValues(m_values, "orders", order);
        if (Table* datacfg = datacfgTable(m_session); datacfg != nullptr && !datacfg->eof()) {
            platform::addRecordValues(m_values, "datacfg", datacfg->record());
        }
        m_values["gc_bill_to_cust"] = Value(addresses.gc_bill_to_cust);
        m_values["gc_ship_to_cust"] = Value(addresses.gc_ship_to_cust);
        m_values["gc_billto_country"] = Value(addresses.gc_billto_country);
        m_values["gc_shipto_country"] = Value(addresses.gc_shipto_country);
        m_values["gc_vendor_info"] = Value(vendorInfo(row));
        // True when `psprtdate` holds no date. The check with `isDate` comes first so that
        // `date()` is called only on a date value.
        m_values["psprinted"] =
            Value(!order.get("psprtdate").isDate() || order.get("psprtdate").date().isEmpty());
        m_values["batchno"] = Value(int64_t{-1});
        m_values["gwbannerflag"] = Value(gwbannerflag);
        (void)printing::UpdatePSPrtVars(m_session, orders, -1, setting(m_session, "packslipfm"));
    }

    /// The packing slip over `itemp` as a PDF file; false when it was not written.
    bool writeSlip(const std::filesystem::path& path) {
        // Relies on `prepare` having run for the same order, since the rows and values are taken
        // as they stand.
        Table* itemp = m_session.area("itemp");
        if (itemp == nullptr) {
            return false;
        }
        platform::ReportRequest request;
        request.layout = std::string(kDropShipSlipLayout);
        request.values = m_values;
        request.output = platform::ReportRequest::Output::Pdf;
        request.pdfPath = path.string();
        std::error_code ec;
        // An older file of the same name is removed first. Otherwise the `exists` test at the end
        // could find the slip of an earlier send and take it for a new one.
        std::filesystem::remove(path, ec);
        const auto outcome = core::reportOverRows(m_session, std::move(request), *itemp, {});
        return outcome == platform::ReportOutcome::Done && std::filesystem::exists(path, ec);
    }

    std::string progress(int64_t index) const {
        return "[ " + std::to_string(index) + " of " + std::to_string(m_total) + " ]";
    }

    bool email(const Record& row, const Record& order, int64_t index) {
        const int64_t ordernum = number(order, "ordernum");
        // The first thing missing is the one reported, in the order of the tests. The user gets a
        // message, and the order stays unsent with no log row.
        std::string_view gap;
        if (setting(m_session, "mailserver").empty()) {
            gap = kNoMailServer;
        } else if (setting(m_session, "mailsender").empty()) {
            gap = kNoMailSender;
        } else if (text(row, "c1email").empty()) {
            gap = kNoVendorEmail;
        } else if (setting(m_session, "co_name").empty()) {
            gap = kNoCompanyName;
        }
        if (!gap.empty()) {
            ui().clearWait();
            ui().message(std::string(gap));
            return false;
        }
        const std::string order_text = std::to_string(ordernum);
        ui().showWait("Creating drop shipment order email attachment for order #" + order_text +
                      " " + progress(index) + "... ");
        const std::string name = dropShipDocumentName(ordernum);
        // The slip is written to the export folder and left there after sending, unlike the fax
        // document, which is deleted.
        const std::filesystem::path attachment = std::filesystem::path(m_folder) / name;
        if (!writeSlip(attachment)) {
            log(row, false, std::string(kAttachmentLogText), true);
            ui().clearWait();
            ui().message(std::string(kAttachmentFailedText));
            return false;
        }
        ui().showWait("Sending drop shipment order #" + order_text + " via email " +
                      progress(index) + "... ");
        platform::MailMessage mail;
        mail.server = setting(m_session, "mailserver");
        mail.senderAddress = setting(m_session, "mailsender");
        mail.senderName = setting(m_session, "co_name");
        mail.recipient = text(row, "c1email");
        mail.subject = mail.senderName + ":  Drop Shipment Order";
        mail.body = "Drop Shipment Order #" + order_text + " is attached to this email as " + name;
        mail.attachment = attachment;
        const platform::MailResult sent = purchasing::poMailSender(m_session).send(mail);
        // A failed send is logged and shown with the sender's error text. `expdropshp` is not
        // touched, so the order comes up again in the next list.
        if (!sent.ok) {
            log(row, false, "The email was unsuccessful.  " + sent.error, true);
            ui().clearWait();
            ui().message(std::string(kEmailFailedText) + "\r\r" + sent.error);
            return false;
        }
        // Called only after the sender has reported success, because the date it sets takes the
        // order off the list.
        markSent(row, ordernum, true);
        return true;
    }

    bool fax(const Record& row, const Record& order, int64_t index) {
        const int64_t ordernum = number(order, "ordernum");
        platform::FaxSender& sender = purchasing::poFaxSender(m_session);
        // Asked before anything else, so no slip is produced when there is no way to fax it.
        if (!sender.available()) {
            log(row, false, std::string(kNoFaxLogText), false);
            ui().clearWait();
            ui().message(std::string(kNoFaxText));
            return false;
        }
        ui().showWait(std::string(kInitialisingFaxText));
        std::string_view gap;
        if (setting(m_session, "commport").empty()) {
            gap = kNoCommPort;
        } else if (!hasDigit(text(row, "c1fax"))) {
            gap = kNoVendorFax;
        } else if (setting(m_session, "co_name").empty()) {
            gap = kNoCompanyName;
        }
        if (!gap.empty()) {
            ui().clearWait();
            ui().message(std::string(gap));
            return false;
        }
        const std::string order_text = std::to_string(ordernum);
        ui().showWait("Faxing drop shipment order #" + order_text + " to vendor " +
                      progress(index) + "...");
        platform::FaxJob job;
        // With `sendtorvk` set, the fax goes to the company's own number from the settings and not
        // to the vendor's.
        job.number = payments::NumbersOnly(platform::logicalOf(row.get("sendtorvk"))
                                               ? setting(m_session, "co_fax")
                                               : text(row, "c1fax"));
        job.subject = "Drop Shipment Order #" + order_text;
        job.company = setting(m_session, "co_name");
        job.to = text(row, "c1frstname") + " " + text(row, "c1lastname");
        job.coverFile = setting(m_session, "wfcover");
        job.port = setting(m_session, "commport");
        job.showProgress = settingOn(m_session, "wfstatus");
        // The document lies in a temporary folder, as it is needed only for the duration of the
        // send.
        job.document = faxFolder() / dropShipDocumentName(ordernum);
        platform::FaxResult result;
        if (writeSlip(job.document)) {
            result = sender.send(job);
        } else {
            result.error = "The fax document could not be written.";
        }
        std::error_code ignored;
        // Deleted whether or not the fax went out, but only after `send` has returned. A failure
        // to delete is ignored, so it does not change the outcome of the send.
        std::filesystem::remove(job.document, ignored);
        ui().clearWait();
        if (!result.sent()) {
            log(row, false, "Fax was unsuccessful.  " + result.error, false);
            ui().message(std::string(kFaxFailedText) +
                         (result.error.empty() ? std::string() : "\r\r" + result.error));
            return false;
        }
        markSent(row, ordernum, false);
        return true;
    }

    std::filesystem::path faxFolder() const {
        std::filesystem::path folder = m_session.dataSet.tempdir;
        std::error_code ec;
        // Falls back to the system's temporary folder when the session names none or names one
        // that does not exist.
        if (folder.empty() || !std::filesystem::is_directory(folder, ec)) {
            folder = std::filesystem::temp_directory_path(ec);
        }
        return folder;
    }

    // Collects all kept orders of a vendor the first time one of them comes up, and adds one entry
    // for the vendor program. Later orders of that vendor return at once, as they are already in
    // the table.
    void addExportVendor(const Record& row, const std::vector<Record>& kept, Table& distinct) {
        const int64_t vendornum = number(row, "vendornum");
        if (!m_exportVendors.insert(vendornum).second) {
            return;
        }
        // The vendor number is part of the alias, so vendor 12 gets TEMP_VENDOR_12 and the tables
        // of several vendors can be open side by side.
        const std::string alias = "TEMP_VENDOR_" + std::to_string(vendornum);
        Table& table = freshArea(m_session, kTmpvs, alias);
        for (const Record& other : kept) {
            if (number(other, "vendornum") == vendornum) {
                (void)table.append(other);
            }
        }
        table.goTop();
        Record entry(distinct.schema());
        entry.set("vendornum", Value(vendornum));
        entry.set("export_prg", Value(programKey(text(row, "export_prg"))));
        (void)distinct.append(entry);
    }

    // --- step 6: the vendor programs
    void runVendorPrograms(Table& distinct, DropShipRunResult& result) {
        VendorProgramCounts counts;
        // Goes through a copy of the rows, so a program that moves the position in this table does
        // not disturb the loop.
        for (const Record& entry : rowsOf(distinct)) {
            const int64_t vendornum = number(entry, "vendornum");
            const std::string name = text(entry, "export_prg");
            const std::optional<VendorProgram> program = vendorProgram(name);
            // A vendor whose program is not registered is reported by name, and the remaining
            // vendors are still served.
            if (!program) {
                ui().message("The export program " + name + " of vendor #" +
                             std::to_string(vendornum) + " is not available.");
                continue;
            }
            // The exported count starts at 0 for each program, while the total runs on. If the
            // first program raises the total to 5 and the second to 8, they add 5 and 3.
            counts.vn_export_count = 0;
            const int64_t totalBefore = counts.vn_total_count;
            (*program)(m_session, vendornum, counts);
            result.exported += counts.vn_export_count;
            // The running total is kept between programs: each adds what it counted.
            result.attempted += counts.vn_total_count - totalBefore;
        }
    }

    // --- the log and the sent date
    Record logRow(Table& table, const Record& row, bool ok, const std::string& comment,
                  bool email) {
        // Builds the log entry from the table's own schema. `email` decides whether the address or
        // the fax number is filled in; the other field is not set.
        Record entry(table.schema());
        entry.set("ordernum", Value(number(row, "ordernum")));
        entry.set("vendornum", Value(number(row, "vendornum")));
        entry.set("sent_via", Value(programKey(text(row, "senddropsh"))));
        entry.set("sent_ok", Value(ok));
        if (email) {
            entry.set("email", Value(text(row, "c1email")));
        } else {
            entry.set("fax", Value(text(row, "c1fax")));
        }
        entry.set("sent_dt_tm", Value(m_session.clock().now()));
        entry.set("comments", Value(comment));
        entry.set("sales_id", Value(m_session.login.lastid));
        return entry;
    }

    void log(const Record& row, bool ok, const std::string& comment, bool email) {
        auto table = core::openDataSetApart(m_session, kDropShipmentLog, "_dropship");
        // When the log cannot be opened the entry is dropped, and the caller carries on with its
        // message to the user.
        if (table == nullptr) {
            return;
        }
        (void)table->append(logRow(*table, row, ok, {comment}, email));
    }

    /// The sent date and the log row of a send that went through, in one transaction.
    void markSent(const Record& row, int64_t ordernum, bool email) {
        // Both tables are opened before the transaction begins; if either is not available,
        // neither the date nor the log row is written.
        auto orders = core::openDataSetApart(m_session, "orders", "_dropship_sent", "ordernum");
        auto table = core::openDataSetApart(m_session, kDropShipmentLog, "_dropship");
        if (orders == nullptr || table == nullptr) {
            return;
        }
        platform::Transaction transaction(orders->database().connection());
        // If the order can no longer be found, the log row is still written, since the send did
        // take place.
        if (orders->seek(Value(ordernum), platform::SeekMode::Exact)) {
            orders->replace("expdropshp", Value(m_session.clock().today()));
        }
        (void)table->append(logRow(*table, row, true, {}, email));
        transaction.commit();
    }

    core::Session& m_session;
    std::string m_folder;
    // The number of orders in the run, shown as the second figure in the progress text.
    int64_t m_total = 0;
    platform::ReportValues m_values;
    // Vendors whose table and entry have been made by `addExportVendor`.
    std::set<int64_t> m_exportVendors;
};

}  // namespace

// Expects the two work tables of `buildshiptemp` to be open. Without them no orders are found, and
// the result comes back with `ran` false.
DropShipRunResult sendDropShipOrders(core::Session& session) {
    DropShipRun run(session);
    return run.run();
}

// --- the screen -------------------------------------------------------------------------------

DropShipFilesScreen::DropShipFilesScreen(core::Session& session)
    : m_session(session),
      m_dates(session, core::ReportRange::All, platform::Date(1901, 1, 1)),
      m_exportDir(setting(session, "dropshpdir")) {
    // Runs last, because it reads the dates and choices held in the members; the screen thus opens
    // with its list filled.
    rebuild();
}

void DropShipFilesScreen::rebuild() {
    (void)buildshiptemp(m_session, {.exportAll = m_exportAll,
                                    .includeExported = m_includeExported,
                                    .begdate = begdate(),
                                    .enddate = enddate()});
    // The list is copied from the vendor table in table order, and that order must be kept:
    // `storeIncludes` matches the two by position.
    m_vendors.clear();
    if (Table* vendors = m_session.area(kShipvtmp)) {
        for (vendors->goTop(); !vendors->eof(); vendors->skip()) {
            const Record row = vendors->record();
            VendorRow shown;
            shown.vendornum = number(row, "vendornum");
            shown.company = text(row, "company");
            shown.senddropsh = text(row, "senddropsh");
            shown.ordercnt = number(row, "ordercnt");
            shown.include = text(row, "include") == "Yes";
            m_vendors.push_back(std::move(shown));
        }
    }
    storeIncludes();
}

// Walks the list and the vendor table in step, writing each row's choice to the table row at the
// same place. This is how a choice reaches `selectedOrders`. If the table is missing, the shown
// text is still updated.
void DropShipFilesScreen::storeIncludes() {
    Table* vendors = m_session.area(kShipvtmp);
    if (vendors != nullptr) {
        vendors->goTop();
    }
    for (VendorRow& row : m_vendors) {
        const std::string include = row.include ? "Yes" : "No";
        const std::string descline = dropShipDescline(row.company, row.ordercnt, row.senddropsh);
        // The line is padded to 80 characters and followed by two blanks, so Yes or No starts at
        // the 83rd character on each row.
        row.text =
            platform::padRight(descline.substr(0, std::min<size_t>(descline.size(), 80)), 80) +
            "  " + include;
        if (vendors != nullptr && !vendors->eof()) {
            vendors->replace({{"include", Value(include)}, {"descline", Value(descline)}});
            vendors->skip();
        }
    }
}

void DropShipFilesScreen::toggle(size_t row) {
    guarded([&] {
        // Rows count from 0 here; a number past the end is ignored.
        if (row < m_vendors.size()) {
            m_vendors[row].include = !m_vendors[row].include;
            storeIncludes();
        }
    });
}

void DropShipFilesScreen::setAll(bool on) {
    guarded([&] {
        for (VendorRow& row : m_vendors) {
            row.include = on;
        }
        storeIncludes();
    });
}

// A new range means a new query, after which all vendors are set to Yes again. The same holds for
// the other date and option setters below.
void DropShipFilesScreen::chooseRange(core::ReportRange range) {
    guarded([&] {
        m_dates.choose(range);
        rebuild();
    });
}

void DropShipFilesScreen::setBegdate(platform::Date date) {
    guarded([&] {
        m_dates.setBegin(date);
        rebuild();
    });
}

void DropShipFilesScreen::setEnddate(platform::Date date) {
    guarded([&] {
        m_dates.setEnd(date);
        rebuild();
    });
}

void DropShipFilesScreen::pickBegdate() {
    guarded([&] {
        // The list is built again after the picker returns, whether or not a new date was chosen.
        m_dates.pickBegin();
        rebuild();
    });
}

void DropShipFilesScreen::pickEnddate() {
    guarded([&] {
        m_dates.pickEnd();
        rebuild();
    });
}

void DropShipFilesScreen::setExportAll(bool on) {
    guarded([&] {
        // While this is on, the dates stay as they are but have no effect on the list.
        m_exportAll = on;
        rebuild();
    });
}

void DropShipFilesScreen::setIncludeExported(bool on) {
    guarded([&] {
        m_includeExported = on;
        rebuild();
    });
}

void DropShipFilesScreen::changeDirectory() {
    guarded([&] {
        const std::optional<std::string> chosen =
            m_session.ui().chooseFolder(std::string(kDirectoryTitle), m_exportDir);
        // A cancelled or blank choice keeps the present folder. Whether the folder exists is not
        // tested here but at the start of a send run.
        if (!chosen || platform::alltrim(*chosen).empty()) {
            return;
        }
        m_exportDir = platform::alltrim(*chosen);
        storeFolder(m_session, m_exportDir);
    });
}

void DropShipFilesScreen::exportOrders() {
    guarded([&] {
        const DropShipRunResult result = sendDropShipOrders(m_session);
        // Read again even if the run was stopped, as the run may have stored a newly chosen folder
        // before that.
        m_exportDir = setting(m_session, "dropshpdir");
        if (!result.ran) {
            return;
        }
        // Built again before the message, so orders just marked as sent are already gone from the
        // list unless exported ones are included.
        rebuild();
        m_session.ui().message(dropShipCompletedText(result.exported, result.attempted));
    });
}

void DropShipFilesScreen::printBatches() {
    guarded([&] { (void)m_session.modules.run(m_session, "batch_print_batches"); });
}

void DropShipFilesScreen::printReport() {
    // Started by its module name, which is the launcher of the vendor report, so this code needs
    // no direct call to it.
    guarded([&] { (void)m_session.modules.run(m_session, "drop_ship_by_vendor"); });
}

void drop_ship_vendor_files_creation(core::Session& session) {
    // Constructing the screen already builds both work tables, so they exist before it is shown.
    DropShipFilesScreen screen(session);
    session.screens().show(screen);
}

}  // namespace quorvane::exports
