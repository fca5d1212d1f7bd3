/*
 * Runs the processing steps for one batch of a club month: adding orders, marking card rows,
 * shipping files, work orders, the summary and the deletion of a batch. Almost every query is
 * keyed by the pair `ocordernum` and `ocbatchnum`, and the counts and step flags the screen holds
 * are read back from the tables by `refresh()` after a step has run. Steps that change several
 * tables first take the locks of the card batches involved, then write inside one transaction. The
 * options are loaded from `ocbatch` when the screen is built and written back once orders have
 * been added. Control enters through `ocpross`, directly or by its registered module name.
 */
#include "clubs/club_month_processing.h"

#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "card_batches/batch_lock.h"
#include "clubs/month_club_ccbatch.h"
#include "clubs/month_club_ship_files.h"
#include "clubs/month_club_support.h"
#include "clubs/month_club_work_orders.h"
#include "core/modules.h"
#include "core/session.h"
#include "order_entry/stored_lookups.h"
#include "payments/payment_values.h"
#include "platform/files/atomic_file.h"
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

namespace fs = std::filesystem;
using platform::Date;
using platform::Decimal;
using platform::Record;
using platform::SeekMode;
using platform::Table;
using platform::Value;

/// The lock of one card batch held while a step changes the batch's orders.
class CardBatchHold {
public:
    // The lock is requested as the hold is built and may be refused, so a caller must test
    // `held()` before changing anything.
    CardBatchHold(core::Session& session, int64_t batchno) : m_lock(session, batchno) {}
    bool held() const { return m_lock.held(); }

private:
    card_batches::BatchLock m_lock;
};

namespace {

// Both conditions are needed: batch numbers restart for each month, so batch 1 alone would match
// rows of many months.
std::vector<platform::FieldCondition> ofBatch(int64_t ocordernum, int64_t batch) {
    return {{"ocordernum", platform::Comparison::Equal, Value(ocordernum)},
            {"ocbatchnum", platform::Comparison::Equal, Value(batch)}};
}

std::string quoted(const std::string& text) {
    return "\"" + text + "\"";
}

/// The void file's name when it stays in the folder it names: no "." or ".." step, a plain
/// file name, not a link. Empty otherwise.
fs::path checkedVoidFile(const std::string& chosen) {
    // The path must be absolute and end in a file name; a bare folder such as `/out/` has no file
    // name and is refused.
    const fs::path path(chosen);
    if (!path.is_absolute() || !path.has_filename()) {
        return {};
    }
    // A dot step anywhere in the path refuses the whole choice, before the folder is resolved,
    // because resolving it would hide such steps.
    for (const fs::path& part : path) {
        if (part == "." || part == "..") {
            return {};
        }
    }
    // `canonical` needs an existing folder, so a missing one sets `ec` and is refused. `ec` is
    // tested before `is_symlink` reuses it, and its later value is not looked at, so a file that
    // does not exist yet still passes.
    std::error_code ec;
    const fs::path folder = fs::canonical(path.parent_path(), ec);
    if (ec || fs::is_symlink(path, ec)) {
        return {};
    }
    // The result is built on the resolved folder, so links among the parent folders are already
    // followed in the path that gets written and shown.
    return folder / path.filename();
}

}  // namespace

// Counts the batch's orders whose status is not "D", ignoring case and surrounding blanks:
// statuses "", "d" and "O" give 2. `delOrders` sets "D", so the count is zero straight after a
// deletion although the order rows remain.
int64_t FindNumOrders(core::Session& session, int64_t ocordernum, int64_t batch) {
    int64_t count = 0;
    for (const auto& row : order_entry::storedRows(
             session, "orders", {{"ocordernum", Value(ocordernum)}, {"ocbatchnum", Value(batch)}},
             {"odr_status"})) {
        count += platform::upper(trimmed(row[0])) != "D" ? 1 : 0;
    }
    return count;
}

// Counts card rows that are not flagged failed, whether or not they have been processed yet; three
// rows with one failed give 2.
int64_t FindNumCCProc(core::Session& session, int64_t ocordernum, int64_t batch) {
    int64_t count = 0;
    for (const auto& row : order_entry::storedRows(
             session, "ccbatch", {{"ocordernum", Value(ocordernum)}, {"ocbatchnum", Value(batch)}},
             {"failed"})) {
        count += platform::logicalOf(row[0]) ? 0 : 1;
    }
    return count;
}

// Every `upsship` row of the batch counts, with no status test; the one column requested serves
// only to give the rows something to carry.
int64_t FindNumUPSExp(core::Session& session, int64_t ocordernum, int64_t batch) {
    return static_cast<int64_t>(
        order_entry::storedRows(session, "upsship",
                                {{"ocordernum", Value(ocordernum)}, {"ocbatchnum", Value(batch)}},
                                {"ordernum"})
            .size());
}

int64_t FindNumABExp(core::Session& session, int64_t ocordernum, int64_t batch) {
    return static_cast<int64_t>(
        order_entry::storedRows(session, "abship",
                                {{"ocordernum", Value(ocordernum)}, {"ocbatchnum", Value(batch)}},
                                {"ordernum"})
            .size());
}

// The first flag set wins, in the order `exclflma`, `onlyfl`, `onlyma`, so with several set only
// one is named. With none set, stores "6" and "3" give "ALL STATES - FL STORE 006  OTHERS STORE
// 003"; the "00" is fixed text in front of whatever the store field holds.
std::string statestoreText(const BatchOptions& options) {
    if (options.exclflma) {
        return "EXCLUDE FL/MA - STORE 00" + options.otposstore;
    }
    if (options.onlyfl) {
        return "FLORIDA ONLY - STORE 00" + options.flposstore;
    }
    if (options.onlyma) {
        return "MASSACHUSETTS ONLY - STORE 00" + options.otposstore;
    }
    return "ALL STATES - FL STORE 00" + options.flposstore + "  OTHERS STORE 00" +
           options.otposstore;
}

// Builds one line of seven quoted fields separated by commas and ended by CR LF. The card number
// is obtained in clear through `clearCardNumber`, so the returned text must be handled as card
// data by whoever holds it.
std::string voidFileLine(core::Session& session, const Record& row) {
    const std::string card = payments::clearCardNumber(session, row, "cardnum");
    return quoted("C3") + "," + quoted(trimmed(row.get("sales_id"))) + "," +
           quoted(trimmed(row.get("paynumch"))) + "," + quoted(card) + "," +
           quoted(trimmed(row.get("exp"))) + "," + quoted(platform::textOf(row.get("codr_total"))) +
           "," + quoted(trimmed(row.get("approval"))) + "\r\n";
}

// Building the screen can write to the store: a batch without an `ocbatch` row gets one here. That
// matters later, because `writeOptions` replaces existing rows and never appends.
ClubMonthProcessing::ClubMonthProcessing(core::Session& session, ClubMonth month, int64_t batch)
    : m_session(session), m_month(std::move(month)), m_batch(batch) {
    Table& batches = requiredTable(session, "ocbatch", "");
    const std::vector<Record> rows = batches.readAll(ofBatch(m_month.ocordernum, m_batch));
    if (!rows.empty()) {
        const Record& row = rows.front();
        m_options.exclflma = platform::logicalOf(row.get("exclflma"));
        m_options.onlyfl = platform::logicalOf(row.get("onlyfl"));
        m_options.onlyma = platform::logicalOf(row.get("onlyma"));
        m_options.excludega = platform::logicalOf(row.get("excludega"));
        const std::string fl = trimmed(row.get("flposstore"));
        const std::string other = trimmed(row.get("otposstore"));
        // A blank stored store number falls back to "6" for Florida and "3" for the others, so
        // these two options are not blank after loading from a stored row.
        m_options.flposstore = fl.empty() ? "6" : fl;
        m_options.otposstore = other.empty() ? "3" : other;
    } else {
        // The new row carries only its three keys; `m_options` keeps its initial values, and the
        // option columns are filled when `writeOptions` runs.
        Record row(batches.schema());
        row.set("ocordernum", Value(m_month.ocordernum));
        row.set("ocbatchnum", Value(m_batch));
        row.set("orvlnum", Value(m_month.orvlnum));
        platform::Transaction tx(batches.database().connection());
        (void)batches.append(row);
        tx.commit();
    }
    refresh();
}

std::string ClubMonthProcessing::headerLine() const {
    return " Club / Month / Year / Batch: " + m_month.orvlname + " / " + m_month.ocmonth + " / " +
           std::to_string(m_month.ocyear) + " / " + std::to_string(m_batch);
}

// Reads everything again instead of adjusting the old numbers, since the steps and modules change
// the tables on their own. The four counts belong to this batch.
void ClubMonthProcessing::refresh() {
    m_orders = FindNumOrders(m_session, m_month.ocordernum, m_batch);
    m_cardRows = FindNumCCProc(m_session, m_month.ocordernum, m_batch);
    m_ups = FindNumUPSExp(m_session, m_month.ocordernum, m_batch);
    m_airborne = FindNumABExp(m_session, m_month.ocordernum, m_batch);
    const auto rows =
        order_entry::storedRows(m_session, "ocords", {{"ocordernum", Value(m_month.ocordernum)}},
                                {"addorders", "proc_cc", "ctshipfile"}, 1);
    // The three step flags come from dates on the month's row, not the batch's, so every batch of
    // the month sees the same flags. A month row that is not found leaves all three false.
    m_addorders = !rows.empty() && !dateOf(rows[0][0]).isEmpty();
    m_proccc = !rows.empty() && !dateOf(rows[0][1]).isEmpty();
    m_shipfile = !rows.empty() && !dateOf(rows[0][2]).isEmpty();
}

void ClubMonthProcessing::writeOptions() {
    Table& batches = requiredTable(m_session, "ocbatch", "");
    platform::Transaction tx(batches.database().connection());
    // The rows are read first and then revisited by record number, as `replace` works on the
    // table's current record. A record that can no longer be reached is skipped.
    for (const Record& row : batches.readAll(ofBatch(m_month.ocordernum, m_batch))) {
        if (batches.go(row.recno())) {
            batches.replace({{"exclflma", Value(m_options.exclflma)},
                             {"onlyfl", Value(m_options.onlyfl)},
                             {"onlyma", Value(m_options.onlyma)},
                             {"excludega", Value(m_options.excludega)},
                             {"flposstore", Value(m_options.flposstore)},
                             {"otposstore", Value(m_options.otposstore)}});
        }
    }
    tx.commit();
}

// Takes the locks of all card batches that this club batch touches, or none. On true the caller
// owns the holds through `held` and must keep that vector alive until its changes are committed;
// on false it must change nothing.
bool ClubMonthProcessing::lockCardBatches(std::vector<std::unique_ptr<CardBatchHold>>& held) {
    // Card batch numbers are gathered from both the card rows and the orders, as either table may
    // name one the other lacks. The set drops duplicates and sorts: card rows with 12, 0 and 7 and
    // orders with 12 lead to locks on 7 and then 12.
    std::set<int64_t> batches;
    for (const auto& row : order_entry::storedRows(
             m_session, "ccbatch",
             {{"ocordernum", Value(m_month.ocordernum)}, {"ocbatchnum", Value(m_batch)}},
             {"ccbatchnum"})) {
        batches.insert(platform::integerOf(row[0]));
    }
    for (const auto& row : order_entry::storedRows(
             m_session, "orders",
             {{"ocordernum", Value(m_month.ocordernum)}, {"ocbatchnum", Value(m_batch)}},
             {"ccbatchnum"})) {
        batches.insert(platform::integerOf(row[0]));
    }
    // Rows whose `ccbatchnum` reads as 0 ask for no lock. If nothing else was gathered the loop is
    // skipped and the result is true with no holds.
    batches.erase(0);
    for (int64_t batchno : batches) {
        auto hold = std::make_unique<CardBatchHold>(m_session, batchno);
        if (!hold->held()) {
            // One refusal drops the holds already taken, so a half-locked set is not left with the
            // caller.
            held.clear();
            return false;
        }
        held.push_back(std::move(hold));
    }
    return true;
}

// The list is opened on this batch only when it has orders that are not deleted; otherwise the
// module receives 0 in place of a batch number.
void ClubMonthProcessing::viewMembersList() {
    guarded([this] {
        (void)m_session.modules.run(m_session, "occusts",
                                    {Value(m_orders > 0 ? m_batch : int64_t{0})});
        refresh();
    });
}

void ClubMonthProcessing::addOrders() {
    guarded([this] {
        const auto rows = order_entry::storedRows(
            m_session, "ocords", {{"ocordernum", Value(m_month.ocordernum)}}, {"ocbatchcnt"}, 1);
        // `ocbatchcnt` is the number of batches the month already has. With a count of 2, batch 2
        // asks for confirmation while batch 3 goes straight on; a month row that is not found
        // counts as 0.
        const int64_t count = rows.empty() ? 0 : platform::integerOf(rows[0][0]);
        if (m_batch <= count && !m_session.ui().yesno(std::string(kAlreadyAddedQuestion))) {
            return;
        }
        (void)addorder(m_session, m_month, m_batch, m_options);
        refresh();
        // The options are saved only after `refresh()` has found the month's `addorders` date, so
        // the flag tested here is the one just read and not the one from before the step. Saving
        // before the refresh would test a stale flag.
        if (m_addorders) {
            writeOptions();
        }
    });
}

// The module is given neither month nor batch, so its effect on this batch is known only from the
// counts read afterwards.
void ClubMonthProcessing::ccBatch() {
    guarded([this] {
        (void)m_session.modules.run(m_session, "ccbatch");
        refresh();
    });
}

// Marks the batch as handled by writing "AUTO" as the approval on its card rows, orders and
// payments. The second question appears only after a yes to the first, and a no to either leaves
// everything unchanged.
void ClubMonthProcessing::autoProcess() {
    guarded([this] {
        platform::Ui& ui = m_session.ui();
        if (!ui.yesno(std::string(kAutoProcessQuestion)) ||
            !ui.yesno(std::string(kNoMoneyQuestion))) {
            return;
        }
        // Declared outside the inner block so that the card batch locks outlast the commit; moving
        // it inside would tie their release to the end of the transaction's own scope.
        std::vector<std::unique_ptr<CardBatchHold>> held;
        if (!lockCardBatches(held)) {
            return;
        }
        // Messages are collected while the transaction is open and shown after it, so that no
        // dialog waits for the user while the changes are uncommitted.
        std::vector<std::string> notices;
        {
            platform::WaitNotice wait(ui, std::string(kBuildingCardRowsText));
            Table& ccbatch = requiredTable(m_session, "ccbatch", "");
            Table& orders = requiredTable(m_session, "orders", "");
            Table& payments = requiredTable(m_session, "payments", "paynum");
            Table& months = requiredTable(m_session, "ocords", "ocordernum");
            // The rows, the orders, the payments and the month's step date land together.
            platform::Transaction tx(ccbatch.database().connection());
            // The card rows have to be built before the loop below reads them, otherwise newly
            // built rows would miss their "AUTO" marks. It runs after the transaction has begun,
            // so its writes are committed with the rest.
            buildClubCardRows(m_session, m_month.ocordernum, m_batch, notices);
            notices.emplace_back(kCardRowsUpdatedText);
            for (const Record& row : ccbatch.readAll(ofBatch(m_month.ocordernum, m_batch))) {
                // A card batch's own rows keep the record of what the processor answered.
                if (isClubBuiltRow(row) && ccbatch.go(row.recno())) {
                    ccbatch.replace({{"approval", Value(std::string("AUTO"))},
                                     {"processed", Value(true)},
                                     {"failed", Value(false)}});
                }
            }
            const Date today = m_session.clock().today();
            for (const Record& order : orders.readAll(ofBatch(m_month.ocordernum, m_batch))) {
                if (orders.go(order.recno())) {
                    orders.replace(
                        {{"processed", Value(true)}, {"approval", Value(std::string("AUTO"))}});
                }
                // Each order leads to its payment through `paynum`, which is why `payments` was
                // opened in `paynum` order: the exact seek depends on it. A payment that cannot be
                // found adds a notice but stops nothing, so that order keeps its "AUTO" mark and
                // the commit still goes ahead.
                const int64_t paynum = platform::integerOf(order.get("paynum"));
                if (payments.seek(Value(paynum), SeekMode::Exact)) {
                    payments.replace(
                        {{"payapprov", Value(std::string("AUTO"))}, {"payprocdt", Value(today)}});
                } else {
                    notices.push_back("ERROR -247: Unable to locate PAYMENT record for order #" +
                                      std::to_string(platform::integerOf(order.get("ordernum"))) +
                                      ".");
                }
            }
            // `proc_cc` is the date `refresh()` turns into the card step's flag, so this write is
            // what makes the step show as done, for the whole month.
            if (months.seek(Value(m_month.ocordernum), SeekMode::Exact)) {
                months.replace({{"proc_cc", Value(today)}, {"ccprocd", Value(true)}});
            }
            tx.commit();
        }
        for (const std::string& text : notices) {
            ui.message(text);
        }
        refresh();
    });
}

void ClubMonthProcessing::shipFile() {
    guarded([this] {
        (void)ocshfile(m_session, m_month, m_batch);
        refresh();
    });
}

// The ship type chosen on the screen is passed as a plain integer, so the numeric values of its
// enumeration must agree with what `ocprtwo` expects.
void ClubMonthProcessing::printWo() {
    guarded([this] {
        (void)ocprtwo(m_session, m_month, m_batch, static_cast<int>(m_shipType));
        refresh();
    });
}

// Fills a one-row work table with counts and amounts of the batch and hands it to the report
// service. The rows it summarises are only read, not changed.
void ClubMonthProcessing::summaryReport() {
    guarded([this] {
        Table& batches = requiredTable(m_session, "ocbatch", "");
        const std::vector<Record> rows = batches.readAll(ofBatch(m_month.ocordernum, m_batch));
        std::string statestore;
        if (!rows.empty()) {
            // The heading is built from the stored options and not from `m_options`, so choices
            // made on the screen but not yet saved do not appear in the report.
            BatchOptions stored;
            const Record& row = rows.front();
            stored.exclflma = platform::logicalOf(row.get("exclflma"));
            stored.onlyfl = platform::logicalOf(row.get("onlyfl"));
            stored.onlyma = platform::logicalOf(row.get("onlyma"));
            stored.excludega = platform::logicalOf(row.get("excludega"));
            stored.flposstore = trimmed(row.get("flposstore"));
            stored.otposstore = trimmed(row.get("otposstore"));
            statestore = statestoreText(stored);
        } else {
            // Without an `ocbatch` row the user may stop here, before the work table is touched,
            // or go on with the heading "UNKNOWN".
            if (!m_session.ui().yesno("WARNING: Unable to determine Ship-To State and Export "
                                      "Store.  OC # " +
                                      numbered10(m_month.ocordernum) + " Batch # " +
                                      numbered10(m_batch) + "  Continue?")) {
                return;
            }
            statestore = "UNKNOWN";
        }
        (void)m_session.closeArea("ocsumm");
        // The area of an earlier run is closed just above, so each run starts with a fresh table
        // under the same name.
        Table& summary = m_session.addArea(platform::WorkTable::create(
            m_session.store().work(), m_session.store().registry().layout("ocsumm"), "ocsumm"));
        Record sums(summary.schema());
        // Every field starts at zero because `bump` adds to what is there. The number of decimals
        // tells amounts from counts, so a new amount field in the layout needs decimals to receive
        // the right kind of zero.
        for (const platform::FieldDef& field : summary.schema().fields()) {
            sums.set(field.name, field.decimals > 0 ? Value(Decimal()) : Value(int64_t{0}));
        }
        // Adds one to a count and, unless `amount` is null, the total to its amount: a count of 2
        // with 40.00 and a row of 15.50 become 3 and 55.50. The names must match fields of the
        // `ocsumm` layout.
        const auto bump = [&sums](const char* count, const char* amount, const Decimal& total) {
            sums.set(count, Value(platform::integerOf(sums.get(count)) + 1));
            if (amount != nullptr) {
                sums.set(amount, Value(platform::decimalOf(sums.get(amount)) + total));
            }
        };
        for (const auto& row : order_entry::storedRows(
                 m_session, "ccbatch",
                 {{"ocordernum", Value(m_month.ocordernum)}, {"ocbatchnum", Value(m_batch)}},
                 {"mop", "processed", "failed", "failedtype", "odr_total", "instate"})) {
            const std::string mop = platform::upper(trimmed(row[0]));
            const bool failed = platform::logicalOf(row[2]);
            const std::string type = platform::upper(trimmed(row[3]));
            const Decimal total = platform::decimalOf(row[4]);
            // A row enters the processed figures only with `mop` "R", `processed` set and `failed`
            // clear, so this test and the failure branches below cannot both count one row.
            if (mop == "R" && platform::logicalOf(row[1]) && !failed) {
                bump("ccproccnt", "ccprocamt", total);
            }
            // Failed rows are split by `failedtype`, and type "N" further by `mop`. A combination
            // not listed, such as "N" with "R", adds to no failure figure but is still counted by
            // state below.
            if (failed) {
                if (type == "R") {
                    bump("ccfailcnt", "ccfailamt", total);
                } else if (type == "C") {
                    bump("badcardcnt", "badcardamt", total);
                } else if (type == "E") {
                    bump("badexpcnt", "badexpamt", total);
                } else if (type == "Z") {
                    bump("badamtcnt", "badamtamt", total);
                } else if (type == "N" && mop == "C") {
                    bump("checkcnt", "checkamt", total);
                } else if (type == "N" && mop == "M") {
                    bump("mocnt", "moamt", total);
                } else if (type == "N" && mop == "P") {
                    bump("pocnt", "poamt", total);
                }
            }
            // Runs for each card row whatever its outcome, so the two state counts together equal
            // the number of card rows read.
            bump(platform::logicalOf(row[5]) ? "instatecnt" : "outstatecnt", nullptr, Decimal());
        }
        for (const char* table : {"upsship", "abship"}) {
            // The prefix is itself the name of the table's total count, and a one-letter suffix
            // gives the name of a group count, for example `upscnt` and `upscnts`.
            const std::string prefix = std::string(table) == "upsship" ? "upscnt" : "abcnt";
            for (const auto& row : order_entry::storedRows(
                     m_session, table,
                     {{"ocordernum", Value(m_month.ocordernum)}, {"ocbatchnum", Value(m_batch)}},
                     {"shstate", "giftmember", "newmember"})) {
                bump(prefix.c_str(), nullptr, Decimal());
                const std::string state = platform::upper(trimmed(row[0]));
                // Each shipment falls in exactly one group and the first match wins: a gift
                // membership shipped to "HI" counts under "o", not "g". The four group counts
                // therefore add up to the total raised above.
                const char* group = (state == "AK" || state == "HI") ? "o"
                                    : platform::logicalOf(row[1])    ? "g"
                                    : platform::logicalOf(row[2])    ? "n"
                                                                     : "s";
                bump((prefix + group).c_str(), nullptr, Decimal());
            }
        }
        sums.set("ocbatchnum", Value(m_batch));
        (void)summary.append(sums);
        // The report receives the table itself, so it is placed on its single row first.
        summary.goTop();
        // With no report service nothing is printed, and the filled `ocsumm` area stays open in
        // the session.
        if (platform::ReportService* reports = m_session.context().reports()) {
            platform::ReportRequest request;
            request.layout = std::string(kSummaryLayout);
            // The request only points to the work table, which has to stay open until `run`
            // returns; the session's area keeps it alive beyond this function's local variables.
            request.rows = &summary;
            request.values = {{"statestore", Value(statestore)},
                              {"orvlname", Value(m_month.orvlname)},
                              {"ocmonth", Value(m_month.ocmonth)},
                              {"ocyear", Value(m_month.ocyear)}};
            request.output = m_output == SummaryOutput::Preview
                                 ? platform::ReportRequest::Output::Preview
                                 : platform::ReportRequest::Output::PrintDialog;
            (void)reports->run(request);
        }
        refresh();
    });
}

// Marks the batch's orders "D", moves its card rows to `ccbatdel` and, when cards were already
// sent, writes a void file for them. The order matters: confirmation, locks, file name, file, then
// the database changes in one transaction.
void ClubMonthProcessing::delOrders() {
    guarded([this] {
        platform::Ui& ui = m_session.ui();
        if (!ui.yesno(std::string(kDelOrdersQuestion))) {
            ui.message(std::string(kDelCanceledText));
            return;
        }
        std::vector<std::unique_ptr<CardBatchHold>> held;
        if (!lockCardBatches(held)) {
            return;
        }
        Table& ccbatch = requiredTable(m_session, "ccbatch", "");
        // This one reading decides both what is copied and what is deleted later, so the two loops
        // cover the same rows. It is made after the locks are held.
        const std::vector<Record> cardRows = ccbatch.readAll(ofBatch(m_month.ocordernum, m_batch));
        // Holds pointers into `cardRows`, which must therefore stay unchanged and in scope until
        // the void file's text is built. Rows flagged failed are left out even if they were sent.
        std::vector<const Record*> sent;
        for (const Record& row : cardRows) {
            if (platform::logicalOf(row.get("senttoicv")) &&
                !platform::logicalOf(row.get("failed"))) {
                sent.push_back(&row);
            }
        }
        // The file's name is settled first: a cancelled dialog changes nothing.
        fs::path voidFile;
        // The dialog appears only if there is something to void; otherwise `voidFile` stays empty
        // and no file is written.
        if (!sent.empty()) {
            const std::optional<std::string> chosen = ui.saveFile(
                std::string(kVoidFileTitle), std::string(kVoidFileName), {{"Text", "*.TXT"}});
            if (!chosen || chosen->empty()) {
                ui.message(std::string(kDelCanceledText));
                return;
            }
            voidFile = checkedVoidFile(*chosen);
            if (voidFile.empty()) {
                ui.message(std::string(kVoidNameRefusedText));
                return;
            }
        }
        // Counted before the orders are marked, since `FindNumOrders` leaves out status "D" and
        // would give 0 afterwards. Orders already deleted earlier are not part of the number
        // reported.
        const int64_t count = FindNumOrders(m_session, m_month.ocordernum, m_batch);
        // The file is written before any row changes, so an exception while writing it leaves the
        // orders and card rows as they were.
        if (!sent.empty()) {
            std::string text;
            for (const Record* row : sent) {
                text += voidFileLine(m_session, *row);
            }
            // Owner-only from its first byte: the card numbers are in clear.
            platform::AtomicFile file(voidFile);
            ::chmod(file.temporary().c_str(), S_IRUSR | S_IWUSR);
            file.write(text);
            file.commit(true);
        }
        {
            Table& orders = requiredTable(m_session, "orders", "");
            Table& deleted = requiredTable(m_session, "ccbatdel", "");
            platform::Transaction tx(orders.database().connection());
            for (const Record& order : orders.readAll(ofBatch(m_month.ocordernum, m_batch))) {
                if (orders.go(order.recno())) {
                    orders.replace("odr_status", Value(std::string("D")));
                }
            }
            // The copies go into `ccbatdel` before the originals are deleted, under the same
            // transaction, so a card row is not lost between the two tables.
            for (const Record& row : cardRows) {
                Record copy(deleted.schema());
                platform::copyShared(row, copy);
                (void)deleted.append(copy);
            }
            const Date today = m_session.clock().today();
            for (const Record& row : deleted.readAll(ofBatch(m_month.ocordernum, m_batch))) {
                if (deleted.go(row.recno())) {
                    deleted.replace("deletedate", Value(today));
                }
            }
            for (const Record& row : cardRows) {
                if (ccbatch.go(row.recno())) {
                    ccbatch.deleteRecord();
                }
            }
            tx.commit();
        }
        if (!sent.empty()) {
            ui.message(voidFile.string() + std::string(kVoidFileTail));
        } else {
            ui.message(std::string(kNothingSentText));
        }
        ui.message(numbered10(count) + std::string(kMarkedInactiveTail));
        refresh();
    });
}

// Opens the processing screen for one batch and returns 0 in every case, so a caller cannot tell
// from the result whether the month was found.
int ocpross(core::Session& session, int64_t batch, int64_t ocordernum, Date cutoff) {
    ClubMonth month = readClubMonth(session, ocordernum);
    // An `ocordernum` of 0 in the returned month is the sign that it was not found; the screen is
    // then not built, so no `ocbatch` row is created for it.
    if (month.ocordernum == 0) {
        session.ui().message(" Month not found error 221!  Call Corvelle ");
        return 0;
    }
    // A cut-off date that is passed in replaces the month's own for this screen; an empty one
    // leaves it alone.
    if (!cutoff.isEmpty()) {
        month.cutoff = cutoff;
    }
    // The screen is a local object shown by reference, so it must not be used after `show` has
    // returned.
    ClubMonthProcessing screen(session, std::move(month), batch);
    session.screens().show(screen);
    return 0;
}

void registerClubMonthProcessingModules(core::Modules& modules) {
    modules.add("ocpross", [](core::Session& session, const std::vector<Value>& arguments) {
        // Missing arguments have defaults: batch 1, month 0 and an empty cut-off. Arguments 2 and
        // 145 open batch 2 of month 145 with the month's own cut-off.
        const int64_t batch = arguments.size() > 0 ? platform::integerOf(arguments[0]) : 1;
        const int64_t month = arguments.size() > 1 ? platform::integerOf(arguments[1]) : 0;
        // The type is tested before `date()` is called, so a third argument that is not a date
        // counts as no cut-off.
        const Date cutoff =
            arguments.size() > 2 && arguments[2].isDate() ? arguments[2].date() : Date();
        (void)ocpross(session, batch, month, cutoff);
    });
}

}  // namespace quorvane::clubs
