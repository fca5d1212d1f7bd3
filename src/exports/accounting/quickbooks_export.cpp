/*
 * Turns stored orders into candidates for a QuickBooks file, writes the chosen ones, and repairs
 * runs that were interrupted. Selection filters orders, joins each with its customers, lines,
 * payment and ship method, and sorts the result; above 500 rows it reads whole tables instead of
 * seeking. The export of a new run spans a file and the database: the file is prepared under a
 * pending name, the commit records that name, and the rename follows. Recovery relies on this
 * order, since a recorded pending name means the batch counts and an unrecorded one means it does
 * not.
 */
#include "exports/accounting/quickbooks_export.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>

#include <fmt/format.h>

#include "core/next_numbers.h"
#include "core/table_open.h"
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

/// A stored text padded back to the width the registry declares ("as stored").
class Padder {
public:
    // Holds a reference into the session's registry, so a Padder must not outlive the session.
    Padder(core::Session& session, std::string_view table)
        : m_schema(session.store().registry().get(std::string(table))) {}
    std::string operator()(const Record& row, std::string_view field) const {
        std::string text = platform::textOf(row.get(field));
        const platform::FieldDef* def = m_schema.field(field);
        // Pads but does not cut: with a width of 10, "ACME" gains six spaces, while text already
        // at or over the width, or a field the schema lacks, comes back as read.
        if (def != nullptr && text.size() < static_cast<size_t>(def->width)) {
            text.resize(static_cast<size_t>(def->width), ' ');
        }
        return text;
    }

private:
    const platform::TableSchema& m_schema;
};

// Throws instead of returning null, which is why the callers below use the table without testing
// it.
std::unique_ptr<Table> apart(core::Session& session, std::string_view name,
                             std::string_view tag = {}) {
    std::unique_ptr<Table> table = core::openDataSetApart(session, name, "_qbexp", tag);
    if (!table) {
        throw std::runtime_error("Cannot open " + std::string(name) + " for the QuickBooks export");
    }
    return table;
}

QbAddress address(const Padder& pad, const Record& c) {
    QbAddress a;
    // Marks an address that came from a customer row, as opposed to a QbAddress left as
    // constructed.
    a.found = true;
    a.company = pad(c, "company");
    a.firstname = pad(c, "firstname");
    a.lastname = pad(c, "lastname");
    a.addr = pad(c, "addr");
    a.addr2 = pad(c, "addr2");
    a.city = pad(c, "city");
    a.state = pad(c, "state");
    a.zipcode = pad(c, "zipcode");
    a.province = pad(c, "province");
    a.country = pad(c, "country");
    return a;
}

/// The position of a field in the rows of a table, looked up once for the many rows read.
int fieldAt(const Table& table, std::string_view field) {
    const int index = table.schema().fieldIndex(field);
    // Stops here with the table and field named, because the positions are later passed straight
    // to Record::at for each row.
    if (index < 0) {
        throw std::out_of_range("table " + table.schema().name() + " has no field " +
                                std::string(field));
    }
    return index;
}

// Text at or over the width is returned whole, so a long value pushes the following columns right
// instead of losing characters. "42" in width 8 aligned left becomes "42" and six spaces.
std::string fit(std::string text, size_t width, bool right) {
    if (text.size() >= width) {
        return text;
    }
    return right ? std::string(width - text.size(), ' ') + text
                 : text + std::string(width - text.size(), ' ');
}

}  // namespace

std::string qbOrderList(int64_t custnum, const std::string& company, const std::string& lastname,
                        const std::string& firstname, int64_t ordernum, Date odrDate,
                        Decimal odrTotal) {
    // A company that is not blank is used with its padding. Otherwise "Smith   " and "Ann" give
    // "Smith,Ann"; the last name is trimmed so the comma follows it directly.
    std::string name = !platform::alltrim(company).empty()
                           ? company
                           : platform::alltrim(lastname) + "," + firstname;
    // This cuts but does not fill up, so the columns after the name line up when the caller passes
    // padded text.
    name = name.substr(0, 25);
    // A total of 1234.5 becomes "1234.50" and gets two spaces in front to fill nine places.
    return fit(std::to_string(custnum), 8, false) + " " + name + " " +
           fit(std::to_string(ordernum), 10, false) + " " + odrDate.toMdy() + " " +
           fit(odrTotal.round(2).toString(2), 9, true);
}

QbAccounts loadQuickBooksAccounts(core::Session& session) {
    std::unique_ptr<Table> qb = apart(session, "quickbooks_accounts");
    qb->goTop();
    const Record& r = qb->record();
    Padder pad(session, "quickbooks_accounts");
    // The pairs are matched to QbAccounts by position, so their order here must follow the order
    // of its members.
    return {
        {pad(r, "qb_arname"), pad(r, "qb_ardesc")},   {pad(r, "qb_caname"), pad(r, "qb_cadesc")},
        {pad(r, "qb_slsname"), pad(r, "qb_slsdesc")}, {pad(r, "qb_shpname"), pad(r, "qb_shpdesc")},
        {pad(r, "qb_taxname"), pad(r, "qb_taxdesc")}, {pad(r, "qb_dscname"), pad(r, "qb_dscdesc")}};
}

// The name depends on the folder and batch number alone, so a re-export of batch 12 lands on the
// same file, ending in "12.IIF", and replaces it. Recovery looks for pending files by the same
// prefix.
std::filesystem::path quickBooksFile(const QbRun& run, int64_t batch) {
    return std::filesystem::path(run.exportdir) /
           (std::string(kQuickBooksFilePrefix) + std::to_string(batch) + ".IIF");
}

std::vector<QbCandidate> selectQuickBooksOrders(core::Session& session, const QbRun& run) {
    const std::string code = platform::upper(platform::alltrim(run.prgcode));
    std::unique_ptr<Table> methods = apart(session, "pmtmthds");
    std::map<std::string, bool> include;  // methodkey -> qbinclude reads YES
    for (const Record& m : methods->readAll()) {
        include[platform::textOf(m.get("methodkey"))] =
            platform::upper(platform::alltrim(platform::textOf(m.get("qbinclude")))) == "YES";
    }
    std::unique_ptr<Table> orders = apart(session, "orders");
    std::vector<platform::FieldCondition> where;
    // A re-export finds its orders by the day they were stamped, a new run by order date up to and
    // including the end date.
    if (run.redo) {
        where.push_back({"exportedon", platform::Comparison::Equal, Value(run.redoDay)});
    } else {
        where.push_back({"odr_date", platform::Comparison::LessOrEqual, Value(run.enddate)});
        // The orders this process stamped drop out in the engine already (a stamp in
        // another case is still caught below).
        where.push_back(
            {"exportedto", platform::Comparison::NotEqual, Value(platform::alltrim(run.prgcode))});
    }
    std::vector<Record> picked;
    for (Record& o : orders->readAll(where)) {
        auto method = include.find(platform::textOf(o.get("mop")));
        // An order whose payment method has no row is left out in both modes; the method's YES
        // setting is tested for new runs alone.
        if (method == include.end()) {
            continue;
        }
        const bool ours =
            platform::upper(platform::alltrim(platform::textOf(o.get("exportedto")))) == code;
        // Other processes may have stamped orders on the same day, so a re-export still compares
        // the process code. The tests on type, hold, pending and settlement are not repeated for
        // it.
        if (run.redo) {
            if (!ours) {
                continue;
            }
        } else {
            const std::string type = platform::textOf(o.get("odr_type"));
            // A new run needs all of these to hold: an included payment method, no stamp of this
            // process, type S, R or B, not historical, no hold date, not pending, status other
            // than D, and settled when the run asks for it.
            if (!method->second || ours || (type != "S" && type != "R" && type != "B") ||
                platform::logicalOf(o.get("historical")) || !o.get("holduntil").isEmpty() ||
                platform::logicalOf(o.get("pending")) ||
                platform::textOf(o.get("odr_status")) == "D" ||
                (run.settledOnly && !platform::logicalOf(o.get("settled")))) {
                continue;
            }
        }
        picked.push_back(std::move(o));
    }
    std::unique_ptr<Table> cust = apart(session, "cust", "custnum");
    Padder custPad(session, "cust");
    // Pointers to these records are kept in Kept and used as keys for the addresses. An
    // unordered_map keeps its elements in place when it grows, so later insertions do not disturb
    // them.
    std::unordered_map<int64_t, Record> customers;
    // 500 picked orders still seek customer by customer; 501 read the table once.
    const bool allCustomers = picked.size() > 500;
    if (allCustomers) {
        // Many orders: every customer in one pass rather than a seek each.
        for (Record& c : cust->readAll()) {
            const int64_t custnum = platform::integerOf(c.get("custnum"));
            customers.emplace(custnum, std::move(c));
        }
    }
    auto customer = [&](int64_t custnum) -> const Record* {
        auto it = customers.find(custnum);
        if (it == customers.end()) {
            // After the full read a missing number cannot be found by seeking either, so the seek
            // is skipped. Number 0 is not sought.
            if (allCustomers || custnum == 0 ||
                !cust->seek(Value(custnum), platform::SeekMode::Exact)) {
                return nullptr;
            }
            it = customers.emplace(custnum, cust->record()).first;
        }
        return &it->second;
    };
    // By customer number and order number, the two read once an order.
    struct Kept {
        int64_t custnum;
        int64_t ordernum;
        // Points into picked, which must not grow or be reordered once these entries exist.
        Record* order;
        const Record* customer;
    };
    std::vector<Kept> kept;
    kept.reserve(picked.size());
    for (Record& o : picked) {
        const int64_t custnum = platform::integerOf(o.get("custnum"));
        // An order whose customer row is missing drops out here, in both modes.
        if (const Record* c = customer(custnum)) {
            kept.push_back({custnum, platform::integerOf(o.get("ordernum")), &o, c});
        }
    }
    // Sorts small entries instead of whole records. Customer and order pairs (7, 20), (3, 50), (7,
    // 11) come out as (3, 50), (7, 11), (7, 20).
    std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) {
        if (a.custnum != b.custnum) {
            return a.custnum < b.custnum;
        }
        return a.ordernum < b.ordernum;
    });

    std::unique_ptr<Table> items = apart(session, "items", "ordernum");
    std::unique_ptr<Table> skus = apart(session, "skus", "item");
    std::unique_ptr<Table> payments = apart(session, "payments", "paynum");
    std::unique_ptr<Table> shipmeth = apart(session, "shipmeth", "smnum");
    Padder orderPad(session, "orders");
    Padder shipPad(session, "shipmeth");
    std::map<std::string, std::string> descrips;
    std::map<int64_t, std::string> shipNames;

    // Many candidates: the lines and payments are read in one pass each rather than sought
    // order by order.
    const bool bulk = kept.size() > 500;
    // Owns the records that linesOf points to, so it must stay unchanged after the index is built.
    std::vector<Record> allLines;
    std::unordered_multimap<int64_t, const Record*> linesOf;
    std::unordered_map<int64_t, Record> paymentOf;
    if (bulk) {
        (void)items->setOrder("");
        allLines = items->readAll();
        linesOf.reserve(allLines.size());
        for (const Record& it : allLines) {
            linesOf.emplace(platform::integerOf(it.get("ordernum")), &it);
        }
        for (Record& p : payments->readAll()) {
            const int64_t paynum = platform::integerOf(p.get("paynum"));
            paymentOf.emplace(paynum, std::move(p));
        }
    }
    // A customer's address, padded once however many orders name it.
    std::unordered_map<const Record*, QbAddress> addresses;
    auto addressOf = [&](const Record* c) -> const QbAddress& {
        auto it = addresses.find(c);
        if (it == addresses.end()) {
            it = addresses.emplace(c, address(custPad, *c)).first;
        }
        return it->second;
    };
    // The positions are filled in by order of declaration, and since they are all ints, a swapped
    // pair would compile and read the wrong field. Change both lists together.
    struct {
        int odrType, odrDate, fxshipdate, odrTotal, odrDisc, shipping, tax, taxrate, taxstate,
            processed, shiptocust, shipvia, paynum;
    } const of{fieldAt(*orders, "odr_type"),   fieldAt(*orders, "odr_date"),
               fieldAt(*orders, "fxshipdate"), fieldAt(*orders, "odr_total"),
               fieldAt(*orders, "odr_disc"),   fieldAt(*orders, "shipping"),
               fieldAt(*orders, "tax"),        fieldAt(*orders, "taxrate"),
               fieldAt(*orders, "taxstate"),   fieldAt(*orders, "processed"),
               fieldAt(*orders, "shiptocust"), fieldAt(*orders, "shipvia"),
               fieldAt(*orders, "paynum")};
    // The same pairing by position applies to the line fields.
    struct {
        int item, quanto, itUnlist, itTotal, discount, dllrdisc, taxable;
    } const lf{fieldAt(*items, "item"),      fieldAt(*items, "quanto"),
               fieldAt(*items, "it_unlist"), fieldAt(*items, "it_total"),
               fieldAt(*items, "discount"),  fieldAt(*items, "dllrdisc"),
               fieldAt(*items, "taxable")};
    std::vector<QbCandidate> out;
    out.reserve(kept.size());
    for (const Kept& k : kept) {
        const Record& o = *k.order;
        const Record* c = k.customer;
        QbCandidate cand;
        QbOrder& q = cand.order;
        q.recno = o.recno();
        q.ordernum = k.ordernum;
        q.custnum = k.custnum;
        const std::string type = platform::textOf(o.at(of.odrType));
        // An empty type counts as S. This matters for re-exports, as a new run has already
        // required S, R or B.
        q.odrType = type.empty() ? 'S' : type[0];
        q.odrDate = o.at(of.odrDate).isDate() ? o.at(of.odrDate).date() : Date();
        q.fxshipdate = o.at(of.fxshipdate).isDate() ? o.at(of.fxshipdate).date() : Date();
        q.odrTotal = platform::decimalOf(o.at(of.odrTotal));
        q.odrDisc = platform::decimalOf(o.at(of.odrDisc));
        q.shipping = platform::decimalOf(o.at(of.shipping));
        q.tax = platform::decimalOf(o.at(of.tax));
        q.taxrate = platform::decimalOf(o.at(of.taxrate));
        q.taxstate = platform::textOf(o.at(of.taxstate));
        q.termsdesc = orderPad(o, "termsdesc");
        q.salesId = orderPad(o, "sales_id");
        q.processed = platform::logicalOf(o.at(of.processed));
        q.billTo = addressOf(c);
        // When the ship-to number finds no customer, shipTo stays as constructed; the order itself
        // is kept, unlike one without a billing customer.
        if (const Record* s = customer(platform::integerOf(o.at(of.shiptocust)))) {
            q.shipTo = addressOf(s);
        }
        const int64_t smnum = platform::integerOf(o.at(of.shipvia));
        auto sm = shipNames.find(smnum);
        if (sm == shipNames.end()) {
            // "~" stands in for a ship method without a row. It is cached like a real name, so
            // each number is sought once at most.
            std::string name = "~";
            if (shipmeth->seek(Value(smnum), platform::SeekMode::Exact)) {
                name = shipPad(shipmeth->record(), "smname");
            }
            sm = shipNames.emplace(smnum, name).first;
        }
        q.shipviaName = sm->second;
        auto addLine = [&](const Record& it) {
            QbLine line;
            line.item = platform::textOf(it.at(lf.item));
            // Descriptions are cached by item across orders, including the empty text of an item
            // that has no SKU row.
            auto d = descrips.find(line.item);
            if (d == descrips.end()) {
                std::string text;
                if (skus->seek(Value(line.item), platform::SeekMode::Exact)) {
                    text = platform::textOf(skus->get("descrip"));
                }
                d = descrips.emplace(line.item, text).first;
            }
            line.descrip = d->second;
            line.quanto = platform::integerOf(it.at(lf.quanto));
            line.itUnlist = platform::decimalOf(it.at(lf.itUnlist));
            line.itTotal = platform::decimalOf(it.at(lf.itTotal));
            line.discount = platform::decimalOf(it.at(lf.discount));
            line.dllrdisc = platform::logicalOf(it.at(lf.dllrdisc));
            line.taxable = platform::logicalOf(it.at(lf.taxable));
            q.lines.push_back(std::move(line));
        };
        if (bulk) {
            auto range = linesOf.equal_range(q.ordernum);
            q.lines.reserve(static_cast<size_t>(std::distance(range.first, range.second)));
            for (auto it = range.first; it != range.second; ++it) {
                addLine(*it->second);
            }
        } else if (items->seek(Value(q.ordernum), platform::SeekMode::Exact)) {
            // The table is open in order-number order, so the lines of one order are adjacent and
            // the walk can stop at the first different number.
            while (!items->eof() && platform::integerOf(items->get("ordernum")) == q.ordernum) {
                addLine(items->record());
                items->skip();
            }
        }
        q.paynum = platform::integerOf(o.at(of.paynum));
        const Record* payment = nullptr;
        if (q.paynum != 0) {
            if (bulk) {
                auto p = paymentOf.find(q.paynum);
                payment = p == paymentOf.end() ? nullptr : &p->second;
            } else if (payments->seek(Value(q.paynum), platform::SeekMode::Exact)) {
                // Refers to the table's current row, so it must be read before the next seek moves
                // that row; the block below does so at once.
                payment = &payments->record();
            }
        }
        if (payment != nullptr) {
            q.collected = platform::decimalOf(payment->get("collected"));
            const Value& settled = payment->get("paysettldt");
            q.paysettldt = settled.isDate() ? settled.date() : Date();
        } else {
            // A payment number without a row is cleared, so the order then looks the same as one
            // without a payment.
            q.paynum = 0;
        }
        cand.orderlist =
            qbOrderList(q.custnum, q.billTo.company, platform::textOf(c->get("lastname")),
                        q.billTo.firstname, q.ordernum, q.odrDate, q.odrTotal);
        out.push_back(std::move(cand));
    }
    return out;
}

int exportQuickBooksOrders(core::Session& session, const QbRun& run,
                           const std::vector<QbOrder>& chosen, int64_t batch) {
    platform::Ui& ui = session.ui();
    // Taken once, so the order stamps and the batch date agree even if the run passes midnight. A
    // re-export finds its orders by comparing these days.
    const Date today = session.clock().today();
    const std::filesystem::path target = quickBooksFile(run, batch);
    ui.showWait("Establishing default QuickBooks accounts ...");
    QbRunTotals totals;
    // The whole file is built in memory before the target is touched, and the totals for the batch
    // row are gathered in the same pass.
    const std::string bytes =
        buildQuickBooksIif(loadQuickBooksAccounts(session), chosen, run.detail, today, &totals);
    std::filesystem::path pending;
    try {
        platform::AtomicFile file(target);
        file.write(bytes);
        if (run.redo) {
            file.commit();
        } else {
            // The content is on disk under the pending name, but the target name has to wait for
            // the commit. A re-export has no batch to record and goes straight to the target.
            pending = file.prepare();
        }
    } catch (const std::exception& e) {
        ui.clearWait();
        ui.message(platform::MessageKind::Message,
                   "Unable to create " + target.string() + ". Export cancelled.");
        return -1;
    }
    ui.clearWait();

    std::unique_ptr<Table> programs = apart(session, "export_orders_programs");
    // Leaves the table on the row it finds, which the updates after it then change. If no row
    // matches, those updates are skipped and the export still counts.
    auto findProcess = [&] {
        programs->goTop();
        while (!programs->eof() &&
               platform::alltrim(platform::textOf(programs->get("process"))) != run.process) {
            programs->skip();
        }
        return !programs->eof();
    };
    if (run.redo) {
        if (findProcess()) {
            programs->replace("lastrun", Value(session.clock().now()));
        }
        return static_cast<int>(totals.count);
    }

    const std::string code = platform::alltrim(run.prgcode);
    std::unique_ptr<Table> orders = apart(session, "orders");
    std::unique_ptr<Table> batches = apart(session, "export_orders_batches");
    {
        // Opened before the check for other stamps, so that the check and the stamping belong to
        // one transaction.
        platform::Transaction transaction(orders->database().connection());
        // Refused whole when one of them was stamped for this process meanwhile.
        std::set<int64_t> chosenRecnos;
        // A set drops repeated record numbers, so an order listed twice is stamped once.
        for (const QbOrder& o : chosen) {
            chosenRecnos.insert(o.recno);
        }
        for (const Record& done :
             orders->readAll({{"exportedto", platform::Comparison::Equal, Value(code)}})) {
            if (chosenRecnos.count(done.recno()) != 0) {
                // The error code keeps a failed removal from throwing, so the message still
                // appears. A file left behind has no batch row naming it and is discarded by
                // recoverQuickBooksBatches.
                std::error_code ec;
                std::filesystem::remove(pending, ec);
                ui.message(platform::MessageKind::Message,
                           "Order " + std::to_string(platform::integerOf(done.get("ordernum"))) +
                               " was exported meanwhile by another workstation. Export cancelled.");
                return -1;
            }
        }
        const std::vector<int64_t> recnos(chosenRecnos.begin(), chosenRecnos.end());
        orders->replaceRows(recnos, {{"exportedto", Value(code)},
                                     {"exportedon", Value(today)},
                                     {"completed", Value(true)}});
        Record row(batches->schema());
        row.set("batchnum", Value(batch));
        row.set("prgcode", Value(code));
        row.set("expdate", Value(platform::DateTime(today, 0, 0, 0)));
        row.set("exported", Value(totals.count));
        row.set("amount", Value(totals.amount));
        row.set("first_odr", Value(totals.firstOdr));
        row.set("last_odr", Value(totals.lastOdr));
        row.set("enddate", Value(run.enddate));
        // Stored in the same transaction as the stamps, so a committed batch carries what is
        // needed to finish its rename.
        row.set("pendfiles", Value(platform::AtomicFile::encodePending({{pending, target}})));
        (void)batches->append(row);
        if (findProcess()) {
            // Count and amount are added to the running figures, while lastrun is overwritten.
            programs->add({{"orders", Value(totals.count)}, {"amount", Value(totals.amount)}});
            programs->replace("lastrun", Value(session.clock().now()));
        }
        // A stop here leaves a pending file that no batch row names, and orders without a stamp,
        // so the run can be repeated.
        platform::crashPoint("quickbooks_before_commit");
        transaction.commit();
    }
    // From here the batch stands. A stop before the rename leaves pendfiles filled, and recovery
    // does the rename.
    platform::crashPoint("quickbooks_after_commit");
    (void)platform::AtomicFile::publish(pending, target);
    platform::crashPoint("quickbooks_after_rename");
    // Cleared last: doing it before the rename would, after a stop in between, leave a pending
    // file that recovery takes for an uncommitted one and discards.
    batches->replace("pendfiles", Value(std::string()));
    return static_cast<int>(totals.count);
}

int recoverQuickBooksBatches(core::Session& session, const QbRun& run) {
    std::unique_ptr<Table> batches = apart(session, "export_orders_batches");
    int published = 0;
    batches->goTop();
    while (!batches->eof()) {
        const std::string files = platform::textOf(batches->get("pendfiles"));
        if (!files.empty()) {
            for (const auto& [pending, target] : platform::AtomicFile::decodePending(files)) {
                // Counts files still waiting. If the earlier run stopped after its rename, the
                // pending file is gone and just the leftover entry is cleared.
                if (std::filesystem::exists(pending)) {
                    ++published;
                }
                (void)platform::AtomicFile::publish(pending, target);
            }
            batches->replace("pendfiles", Value(std::string()));
        }
        batches->skip();
    }
    // Must follow the loop, because until then the folder may hold pending files of committed
    // batches. Without an export folder there is nowhere to look, so the step is skipped.
    if (!run.exportdir.empty()) {
        (void)platform::AtomicFile::discardPending(run.exportdir, kQuickBooksFilePrefix);
    }
    return published;
}

}  // namespace quorvane::exports
