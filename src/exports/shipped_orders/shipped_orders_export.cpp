/*
 * Writes shipped orders into three text files named by the day (orders, items, tracking numbers)
 * and records them as a numbered batch. `offeredShippedOrders` or `shippedBatchOrders` supplies
 * the rows, the caller marks them `selected`, and `exportShippedOrders` turns the marked ones into
 * files and table changes. The files are first written under pending names, then the database
 * commit stores those names in the batch row's `pendfiles`, and after that the files get their
 * final names. If a run stops in between, `recoverShippedOrderBatches` uses `pendfiles` to finish
 * a committed batch and drops the leftovers of one that did not commit.
 */
#include "exports/shipped_orders/shipped_orders_export.h"

#include <algorithm>
#include <memory>
#include <set>
#include <unordered_map>

#include "core/next_numbers.h"
#include "core/table_open.h"
#include "exports/accounting/export_run_lock.h"
#include "order_entry/order_services.h"
#include "platform/crash_point.h"
#include "platform/files/atomic_file.h"
#include "platform/store/database.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::exports {

using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::Table;
using platform::Value;

namespace {

// Besides naming the batch table, this is handed to the run lock and to the batch number counter,
// so a change affects all three uses.
constexpr std::string_view kBatches = "export_shipped_orders_batches";
constexpr std::string_view kExported = "exported_shipped_orders";
constexpr std::string_view kAborted = "Export aborted.";

// Gives the caller a table object of its own, ordered by `tag` when one is given. It throws
// instead of returning null, which is why the callers use the result without a check.
std::unique_ptr<Table> apart(core::Session& session, std::string_view name,
                             std::string_view tag = {}) {
    std::unique_ptr<Table> table = core::openDataSetApart(session, name, "_shpexp", tag);
    if (!table) {
        throw std::runtime_error("Cannot open " + std::string(name) + " for the shipped-orders export");
    }
    return table;
}

/// The data set's settings row, opened in the session when no screen opened it yet.
platform::Table* datacfg(core::Session& session) {
    if (session.area("datacfg") == nullptr) {
        core::OPENTABLE(session, "datacfg", session.dataSet.datadir);
    }
    platform::Table* t = session.area("datacfg");
    // A cursor left past the end would yield no settings, so it goes back to the first row. An
    // empty table stays at its end, which `recoverShippedOrderBatches` tests for.
    if (t != nullptr && t->eof()) {
        t->goTop();
    }
    return t;
}

Date dateOf(const Value& v) { return v.isDate() ? v.date() : Date(); }

/// A text value as the files write it: trimmed, a line break as a blank (one row, one line).
std::string text(std::string_view value) {
    // Line breaks at either end become blanks in the loop, so the result is trimmed a second time.
    // "Oak" followed by a line break gives "Oak", while a carriage return and line feed inside the
    // text leave two blanks.
    std::string out = platform::alltrim(value);
    for (char& c : out) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }
    return platform::alltrim(out);
}

// Makes one row: values in double quotes, commas between them, a carriage return and line feed at
// the end. The values A1 and 1002 give "A1","1002". Table texts go through `text` first, so that a
// line break in a field cannot split the row.
std::string quoted(std::initializer_list<std::string> values) {
    std::string line;
    bool first = true;
    for (const std::string& v : values) {
        if (!first) {
            line += ',';
        }
        first = false;
        line += '"';
        line += v;
        line += '"';
    }
    line += "\r\n";
    return line;
}

// An order without a date gets an empty field, which keeps the number of fields in the row the
// same.
std::string mdy(Date d) { return d.isEmpty() ? std::string() : d.toMdy(); }

std::string whole(Decimal n) { return n.round(0).toString(0); }

// Pads on the left with blanks so that numbers compare correctly as text: 999 sorts before 1000
// here, whereas the bare strings would sort the other way round. A number of 10 or more characters
// is returned as it is.
std::string rightIn10(int64_t n) {
    std::string s = std::to_string(n);
    return s.size() >= 10 ? s : std::string(10 - s.size(), ' ') + s;
}

/// The pick rows of `orders` rows that have their customer and ship method.
std::vector<ShippedOrder> withCustomerAndMethod(core::Session& session, std::vector<Record> rows) {
    std::unique_ptr<Table> cust = apart(session, "cust", "custnum");
    std::unique_ptr<Table> shipmeth = apart(session, "shipmeth", "smnum");
    const platform::FieldDef* othDef =
        session.store().registry().get("orders").field("oth_odrnum");
    std::vector<ShippedOrder> out;
    for (const Record& o : rows) {
        ShippedOrder s;
        s.custnum = platform::integerOf(o.get("custnum"));
        s.shipvia = platform::integerOf(o.get("shipvia"));
        // An order whose customer or ship method is not found is left out without a message, so
        // the result can be shorter than `rows`. This holds for a repeated batch as well as for
        // the offered orders.
        if (!cust->seek(Value(s.custnum), platform::SeekMode::Exact) ||
            !shipmeth->seek(Value(s.shipvia), platform::SeekMode::Exact)) {
            continue;
        }
        s.ordernum = platform::integerOf(o.get("ordernum"));
        const std::string oth = platform::textOf(o.get("oth_odrnum"));
        s.othOdrnum = text(oth);
        // The sort key keeps leading blanks and is filled up to the field's width, unlike the
        // trimmed `othOdrnum` that is printed. With a fixed width, the order number that
        // `buildShippedFiles` appends starts at the same position in the keys.
        s.othKey = platform::rtrim(oth);
        if (othDef != nullptr && s.othKey.size() < static_cast<size_t>(othDef->width)) {
            s.othKey.resize(static_cast<size_t>(othDef->width), ' ');
        }
        s.lastname = text(platform::textOf(cust->get("lastname")));
        s.firstname = text(platform::textOf(cust->get("firstname")));
        s.phone = text(platform::textOf(cust->get("phone")));
        s.odrDate = dateOf(o.get("odr_date"));
        s.odrTotal = platform::decimalOf(o.get("odr_total"));
        s.fxshipdate = dateOf(o.get("fxshipdate"));
        s.smname = text(platform::textOf(shipmeth->get("smname")));
        s.shiptrack = text(platform::textOf(o.get("shiptrack")));
        s.shipcost = platform::decimalOf(o.get("shipcost"));
        out.push_back(std::move(s));
    }
    // This is the order of the list handed to the caller; `buildShippedFiles` sorts again by
    // `othKey` for the files.
    std::sort(out.begin(), out.end(),
              [](const ShippedOrder& a, const ShippedOrder& b) { return a.ordernum < b.ordernum; });
    return out;
}

std::set<int64_t> exportedOrders(core::Session& session) {
    std::set<int64_t> done;
    for (const Record& r : apart(session, kExported)->readAll()) {
        done.insert(platform::integerOf(r.get("ordernum")));
    }
    return done;
}

/// The day's three names as (pending, target) pairs: the pending name of a file written, an
/// empty one for a name this run leaves empty (its old file goes after the commit).
using PendingList = std::vector<std::pair<std::filesystem::path, std::filesystem::path>>;

// Meant for the time after the commit, since it replaces or deletes the day's existing files. The
// `error_code` form of `remove` keeps a target that cannot be deleted from throwing once the batch
// is already recorded.
void finish(const PendingList& files) {
    for (const auto& [pending, target] : files) {
        if (pending.empty()) {
            std::error_code ec;
            std::filesystem::remove(target, ec);
        } else {
            (void)platform::AtomicFile::publish(pending, target);
        }
    }
}

// The counterpart of `finish` for a run that is given up: it deletes the pending files and leaves
// the targets alone, including those that `finish` would have removed.
void discard(const PendingList& files) {
    for (const auto& [pending, target] : files) {
        if (!pending.empty()) {
            std::error_code ec;
            std::filesystem::remove(pending, ec);
        }
    }
}

}  // namespace

// Keeps as many decimals as fit into 5 characters. 12.34 stays "12.34"; 123.46 would take 6
// characters and becomes "123.5"; 1234.56 is too long with two and with one decimal and becomes
// "1235". A whole number is returned however long it is.
std::string shippedCost(Decimal cost) {
    for (int places = 2; places > 0; --places) {
        std::string s = cost.round(places).toString(places);
        if (s.size() <= 5) {
            return s;
        }
    }
    return cost.round(0).toString(0);
}

std::vector<ShippedOrder> offeredShippedOrders(core::Session& session) {
    // Read once into a set, so that the test of each order below is a lookup and not another pass
    // over the table.
    const std::set<int64_t> done = exportedOrders(session);
    std::vector<Record> rows;
    for (Record& o : apart(session, "orders")->readAll()) {
        // An order is offered when it has a ship date, is neither pending nor historical, has no
        // `holduntil` date, does not have status "D" and is in no earlier batch.
        if (o.get("fxshipdate").isEmpty() || platform::logicalOf(o.get("pending")) ||
            platform::logicalOf(o.get("historical")) || !o.get("holduntil").isEmpty() ||
            platform::textOf(o.get("odr_status")) == "D" ||
            done.count(platform::integerOf(o.get("ordernum"))) != 0) {
            continue;
        }
        rows.push_back(std::move(o));
    }
    return withCustomerAndMethod(session, std::move(rows));
}

// Rebuilds the rows of an earlier batch from its order numbers. Values come from the tables as
// they are now, not as they were at the first export, and an order no longer in `orders` is
// skipped. The conditions of `offeredShippedOrders` are not applied again.
std::vector<ShippedOrder> shippedBatchOrders(core::Session& session, int64_t expnum) {
    std::unique_ptr<Table> orders = apart(session, "orders", "ordernum");
    std::vector<Record> rows;
    for (const Record& r : apart(session, kExported)->readAll(
             {{"expnum", platform::Comparison::Equal, Value(expnum)}})) {
        if (orders->seek(r.get("ordernum"), platform::SeekMode::Exact)) {
            rows.push_back(orders->record());
        }
    }
    return withCustomerAndMethod(session, std::move(rows));
}

// Builds the three texts in memory and writes nothing, so a failure here leaves the folder and the
// tables unchanged. `chosen` points into `list`, which must stay unchanged meanwhile.
ShippedFiles buildShippedFiles(core::Session& session, const std::vector<ShippedOrder>& list) {
    std::vector<const ShippedOrder*> chosen;
    for (const ShippedOrder& o : list) {
        if (o.selected) {
            chosen.push_back(&o);
        }
    }
    std::stable_sort(chosen.begin(), chosen.end(), [](const ShippedOrder* a, const ShippedOrder* b) {
        if (a->othKey != b->othKey) {
            return a->othKey < b->othKey;
        }
        return a->ordernum < b->ordernum;
    });
    ShippedFiles files;
    std::unique_ptr<Table> items = apart(session, "items", "ordernum");
    std::unique_ptr<Table> tracks = apart(session, "fdxtknos", "fd_orderno");
    std::vector<std::pair<std::string, std::string>> tracking;  // sort key, line
    for (const ShippedOrder* o : chosen) {
        const std::string num = std::to_string(o->ordernum);
        files.orders += quoted({o->othOdrnum, num, mdy(o->fxshipdate), o->smname, o->lastname,
                                o->firstname});
        // The `ordernum` tag keeps the items of an order together: the seek finds the first and
        // the loop steps on until the number changes. An order without items adds no line to the
        // items file.
        if (items->seek(Value(o->ordernum), platform::SeekMode::Exact)) {
            while (!items->eof() && platform::integerOf(items->get("ordernum")) == o->ordernum) {
                files.items += quoted({o->othOdrnum, num, text(platform::textOf(items->get("item"))),
                                       whole(platform::decimalOf(items->get("quanto")))});
                items->skip();
            }
        }
        // The sort key is made of the padded other order number, the order number in 10 places and
        // then the tracking number, so the lines of one order stay together and are sorted by
        // tracking number.
        const std::string key = o->othKey + rightIn10(o->ordernum);
        if (tracks->seek(Value(o->ordernum), platform::SeekMode::Exact)) {
            while (!tracks->eof() && platform::integerOf(tracks->get("fd_orderno")) == o->ordernum) {
                const std::string trackno = text(platform::textOf(tracks->get("fd_trackno")));
                tracking.emplace_back(key + trackno,
                                      quoted({o->othOdrnum, num, trackno,
                                              shippedCost(platform::decimalOf(tracks->get("fd_shpcost")))}));
                tracks->skip();
            }
        }
        // The order row may carry a tracking number of its own, which becomes a further line next
        // to those from `fdxtknos`.
        if (!o->shiptrack.empty()) {
            tracking.emplace_back(key + o->shiptrack,
                                  quoted({o->othOdrnum, num, o->shiptrack, shippedCost(o->shipcost)}));
        }
    }
    // Sorting waits until both sources have been collected. Lines with equal keys keep the order
    // in which they were added, the one from `fdxtknos` first.
    std::stable_sort(tracking.begin(), tracking.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& t : tracking) {
        files.tracking += t.second;
    }
    return files;
}

// The sequence orders, items, tracking must match `bodies` in `exportShippedOrders`, which pairs
// them by index, and the three prefixes are repeated in `recoverShippedOrderBatches`. A second run
// on the same day gets the same names.
std::vector<std::filesystem::path> shippedFileNames(const std::filesystem::path& folder, Date day) {
    const std::string ymd = day.toDtos();
    return {folder / ("Shipped_Orders_Exported_" + ymd + ".TXT"),
            folder / ("Shipped_Items_Exported_" + ymd + ".TXT"),
            folder / ("Shipped_Tracking_Numbers_Exported_" + ymd + ".TXT")};
}

// An `expnum` of 0 starts a new batch; another number writes the files of that batch again.
// Returns the number of orders, or -1 when the run was refused or given up.
int exportShippedOrders(core::Session& session, const std::vector<ShippedOrder>& list,
                        int64_t expnum) {
    platform::Ui& ui = session.ui();
    const bool isNew = expnum == 0;
    ExportRunLock lock(session, kBatches, 1);
    if (!lock.held()) {
        ui.message(platform::MessageKind::Message,
                   "Another workstation is exporting shipped orders now.  Please try again later.");
        return -1;
    }
    // 1. The export folder.
    if (datacfg(session) == nullptr || !order_entry::Validate_Directory(session, "DATACFG", "EXPSHPDIR")) {
        ui.message(platform::MessageKind::Message, std::string(kAborted));
        return -1;
    }
    const std::filesystem::path folder =
        platform::alltrim(platform::textOf(datacfg(session)->get("expshpdir")));
    // A run of this screen that broke off before: finish or drop its files first.
    (void)recoverShippedOrderBatches(session);

    // 2. The day's names; existing files stay until this run has committed.
    const Date today = session.clock().today();
    const std::vector<std::filesystem::path> names = shippedFileNames(folder, today);
    bool exists = false;
    for (const auto& n : names) {
        exists = exists || std::filesystem::exists(n);
    }
    if (exists && !ui.yesno("One or more of the export files still exist in the export directory.  "
                            "These files will be overwritten.  Continue?")) {
        ui.message(platform::MessageKind::Message, std::string(kAborted));
        return -1;
    }
    // 3. The batch number.
    if (isNew) {
        // Drawn after the overwrite question, so that answering no does not take a number.
        expnum = core::GetRecNo(session, kBatches, "expnum");
        if (expnum <= 0) {
            ui.message(platform::MessageKind::Message,
                       "ERROR: Unable to get a unique batch no.  Export aborted.");
            return -1;
        }
    }
    // 4. The three files, whole, under pending names.
    ui.showWait(" Gathering data... ");
    const ShippedFiles built = buildShippedFiles(session, list);
    ui.clearWait();
    ui.showWait(" Exporting data... ");
    PendingList files;
    try {
        const std::string* bodies[] = {&built.orders, &built.items, &built.tracking};
        for (size_t i = 0; i < names.size(); ++i) {
            // A text without rows is entered with an empty pending name, which makes `finish`
            // delete the day's old file. Without it, a run with no tracking numbers would leave an
            // earlier run's tracking file beside the new orders file.
            if (bodies[i]->empty()) {
                files.emplace_back(std::filesystem::path(), names[i]);
                continue;
            }
            platform::AtomicFile file(names[i]);
            file.write(*bodies[i]);
            files.emplace_back(file.prepare(), names[i]);
        }
    } catch (const std::exception&) {
        ui.clearWait();
        discard(files);
        ui.message(platform::MessageKind::Message,
                   "Unable to write the export files in " + folder.string() + ".  Export aborted.");
        return -1;
    }
    ui.clearWait();

    // 5-8. Notes, the order list and the batch row in one transaction.
    std::vector<const ShippedOrder*> chosen;
    for (const ShippedOrder& o : list) {
        if (o.selected) {
            chosen.push_back(&o);
        }
    }
    std::unique_ptr<Table> orders = apart(session, "orders", "ordernum");
    std::unique_ptr<Table> exported = apart(session, kExported, "ordernum");
    std::unique_ptr<Table> batches = apart(session, kBatches, "expnum");
    const platform::DateTime now = session.clock().now();
    int count = 0;
    // A stop here leaves pending files that no batch row mentions; the next recovery drops them,
    // and the orders can still be exported.
    platform::crashPoint("shipped_before_commit");
    {
        // The transaction belongs to the connection of `orders`, so `exported` and `batches` have
        // to share that connection for the commit to cover them.
        platform::Transaction transaction(orders->database().connection());
        if (isNew) {
            Decimal sales;
            int64_t firstOnum = 0;
            int64_t lastOnum = 0;
            Date firstDate;
            Date lastDate;
            const std::string note = "Exported shipped order information by " + session.login.lastid +
                                     " Date:  " + today.toMdy() + " Time:  " + now.timeText();
            for (const ShippedOrder* o : chosen) {
                // The list was read before the run lock was taken, so each order is checked again.
                // One that is already exported, missing or cannot be locked ends the run: the
                // function returns before the commit and the pending files are deleted.
                if (exported->seek(Value(o->ordernum), platform::SeekMode::Exact) ||
                    !orders->seek(Value(o->ordernum), platform::SeekMode::Exact) || !orders->lock()) {
                    // Exported meanwhile by another run: the whole batch is refused.
                    orders->unlockAll();
                    discard(files);
                    ui.message(platform::MessageKind::Message,
                               "Order " + std::to_string(o->ordernum) +
                                   " was exported meanwhile by another workstation.  Export aborted.");
                    return -1;
                }
                // Read after the lock is held, so the note is added to the current text. Existing
                // text is followed by a carriage return and the note; an empty memo gets the note
                // alone.
                std::string memo = platform::textOf(orders->get("odrstatus"));
                memo += memo.empty() ? note : "\r" + note;
                orders->replace("odrstatus", Value(memo));
                Record row(exported->schema());
                row.set("expnum", Value(expnum));
                row.set("ordernum", Value(o->ordernum));
                (void)exported->append(row);
                sales = sales + o->odrTotal;
                // The first order sets the minimum, since the starting 0 would otherwise win.
                // Orders 1005 and 1002 give 1005, then 1002, while `lastOnum` stays 1005.
                firstOnum = count == 0 ? o->ordernum : std::min(firstOnum, o->ordernum);
                lastOnum = std::max(lastOnum, o->ordernum);
                // Orders without a date are passed over, so they do not turn the batch's first
                // date into an empty one.
                if (!o->odrDate.isEmpty()) {
                    firstDate = firstDate.isEmpty() ? o->odrDate : std::min(firstDate, o->odrDate);
                    lastDate = std::max(lastDate, o->odrDate);
                }
                ++count;
            }
            Record row(batches->schema());
            row.set("expnum", Value(expnum));
            row.set("expdate", Value(today));
            row.set("exptime", Value(now.timeText()));
            row.set("exp_status", Value("COMPLETED"));
            row.set("salestotal", Value(sales));
            row.set("nooforders", Value(int64_t{count}));
            row.set("firstonum", Value(firstOnum));
            row.set("lastonum", Value(lastOnum));
            row.set("firstodate", Value(firstDate));
            row.set("lastodate", Value(lastDate));
            // Stored in the same transaction as the order rows, so a committed batch always
            // carries the list needed to finish its files.
            row.set("pendfiles", Value(platform::AtomicFile::encodePending(files)));
            (void)batches->append(row);
        } else {
            // Repeating a batch adds no notes and no order rows. The count reported at the end is
            // the stored `nooforders`, not the number of rows written this time.
            if (!batches->seek(Value(expnum), platform::SeekMode::Exact)) {
                discard(files);
                ui.message(platform::MessageKind::Message, std::string(kAborted));
                return -1;
            }
            count = static_cast<int>(platform::integerOf(batches->get("nooforders")));
            batches->replace({{"exp_status", Value("COMPLETED")},
                              {"pendfiles", Value(platform::AtomicFile::encodePending(files))}});
        }
        transaction.commit();
    }
    // The order locks are kept until the commit is done, so no one else can lock an order while
    // its new note is still uncommitted.
    orders->unlockAll();
    platform::crashPoint("shipped_after_commit");
    finish(files);
    platform::crashPoint("shipped_after_rename");
    // Cleared last: as long as `pendfiles` is filled, a recovery will run `finish` for this batch
    // again.
    if (batches->seek(Value(expnum), platform::SeekMode::Exact)) {
        batches->replace("pendfiles", Value(std::string()));
    }
    ui.message(platform::MessageKind::Message, std::to_string(count) + " orders were exported.");
    return count;
}

// Returns how many batches were finished. `exportShippedOrders` calls it before preparing its own
// files, because the clean-up at the end goes by file name prefix and would take those too.
int recoverShippedOrderBatches(core::Session& session) {
    std::unique_ptr<Table> batches = apart(session, kBatches);
    int finished = 0;
    for (batches->goTop(); !batches->eof(); batches->skip()) {
        const std::string pending = platform::textOf(batches->get("pendfiles"));
        if (pending.empty()) {
            continue;
        }
        // The files come first and the clearing second; the other way round, a stop between the
        // two would lose the list of names.
        finish(platform::AtomicFile::decodePending(pending));
        batches->replace("pendfiles", Value(std::string()));
        ++finished;
    }
    // Has to follow the loop, since the files of committed batches bear pending names until
    // `finish` has handled them. Without a settings row or an existing folder, this clean-up is
    // skipped.
    if (platform::Table* settings = datacfg(session); settings != nullptr && !settings->eof()) {
        const std::string folder = platform::alltrim(platform::textOf(settings->get("expshpdir")));
        if (!folder.empty() && std::filesystem::is_directory(folder)) {
            for (const char* prefix : {"Shipped_Orders_Exported_", "Shipped_Items_Exported_",
                                       "Shipped_Tracking_Numbers_Exported_"}) {
                (void)platform::AtomicFile::discardPending(folder, prefix);
            }
        }
    }
    return finished;
}

}  // namespace quorvane::exports
