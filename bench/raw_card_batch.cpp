/*
 * Supplies the raw SQL twin of a card-batch evaluation, plus the filling, resetting and reporting
 * around it. Table and column names come from the schema registry, reads go to a table's view and
 * updates to its "__all" relation. prepareRawEvaluation() must run on an engine before a
 * RawAnswerWriter uses it, because the writer refers to the statements by name and binds values in
 * the order they were built with. The writer adds up approvals and declines as it goes and puts
 * the totals into the batch header at the end. Between runs, undoEvaluation() empties what was
 * written and refresh() brings the tables back to a like state.
 */
#include "raw_card_batch.h"

#include <fmt/format.h>

#include <utility>

#include "platform/store/decimal.h"
#include "platform/store/table.h"

namespace quorvane::bench {

namespace {

using platform::Value;

// The field must exist in the schema, since the result of the lookup is used without a test.
std::string col(const platform::SchemaRegistry& registry, const char* table, const char* field) {
    return registry.get(table).field(field)->column();
}
/// The table with its deleted rows, as the writes name it.
std::string all(platform::Database& db, const platform::SchemaRegistry& registry,
                const char* table) {
    // The "__all" relation also holds rows marked deleted, so an update by anything but the row id
    // has to leave them out itself, as the "header" statement does.
    return db.qualified(db.physicalName(registry.get(table)) + "__all");
}
// The same physical name without the suffix; the statements that read go through it and carry no
// condition on deleted rows.
std::string view(platform::Database& db, const platform::SchemaRegistry& registry,
                 const char* table) {
    return db.qualified(db.physicalName(registry.get(table)));
}

}  // namespace

std::string CardBenchDataSet::shownText() const {
    // The qualification is needed: inside the class, the plain name finds this member, which takes
    // no argument. The same holds for col(), all() and view() below.
    return bench::shownText(m_ui);
}

// The vacuum comes first, so the open area is read again from the cleaned table. PostgreSQL
// refuses VACUUM inside a transaction block, so no transaction may be open on the data set's
// connection here.
void CardBenchDataSet::refresh(const std::vector<const char*>& tables) {
    for (const char* table : tables) {
        if (engine() == platform::Engine::Postgres) {
            dataSet().connection().exec("VACUUM ANALYZE " + all(dataSet(), table));
        }
        // A table the session has not opened has no area to refresh and is passed over.
        if (platform::Table* open = session().area(table)) {
            open->refresh();
        }
    }
}

std::string CardBenchDataSet::col(const char* table, const char* field) const {
    return bench::col(registry(), table, field);
}
std::string CardBenchDataSet::all(platform::Database& d, const char* table) const {
    return bench::all(d, registry(), table);
}
std::string CardBenchDataSet::view(platform::Database& d, const char* table) const {
    return bench::view(d, registry(), table);
}

void printFigures(const std::string& bench, const std::string& engine,
                  const std::map<std::string, Figure>& figures, double goal, int64_t count,
                  const char* unit) {
    // The map gives the figures sorted by case name, not in the order they were measured. With a
    // count of 500 and the unit "cards", a line reads "500 cards, <what>: 1.250 s, raw SQL 1.000
    // s".
    for (const auto& [name, figure] : figures) {
        printRatio(bench + " " + name, engine, figure.store, figure.raw, goal,
                   [&](double ours, double raw) {
                       return fmt::format("{} {}, {}: {:.3f} s, raw SQL {:.3f} s", count, unit,
                                          figure.what, ours, raw);
                   });
    }
}

// Joins the shown entries and then the failures with " | ": entries A and B and a failure C give
// "A | B | C".
std::string shownText(const platform::ScriptedUi& ui) {
    std::string text;
    for (const platform::ShownEntry& entry : ui.shown()) {
        text += (text.empty() ? "" : " | ") + entry.text;
    }
    for (const std::string& failure : ui.failures()) {
        text += " | " + failure;
    }
    // Keeps a failure's message readable after a long run. The limit counts bytes, and a shorter
    // text is returned whole.
    return text.substr(0, 2000);
}

// All the rows are held in memory and appended in one call, so the count should suit that. Each
// record starts blank from the table's schema, and `set` fills just the fields its benchmark
// needs.
void fillRows(platform::Database& db, const platform::SchemaRegistry& registry, const char* table,
              const std::function<void(platform::Record&, int64_t)>& set, int64_t count) {
    auto t = db.open(registry.get(table), std::string(table) + "_fill");
    std::vector<platform::Record> made;
    made.reserve(static_cast<size_t>(count));
    for (int64_t n = 1; n <= count; ++n) {
        platform::Record row(t->schema());
        set(row, n);
        made.push_back(std::move(row));
    }
    t->appendAll(made);
}

void fillCustomers(platform::Database& db, const platform::SchemaRegistry& registry,
                   int64_t count) {
    // Only the number differs between customers. Rows of other tables can therefore refer to any
    // customer from 1 to `count` and meet the same data.
    fillRows(
        db, registry, "cust",
        [](platform::Record& row, int64_t n) {
            row.set("custnum", Value(n));
            row.set("firstname", Value("ANN"));
            row.set("lastname", Value("SMITH"));
            row.set("addr", Value("12 Main Street"));
            row.set("zipcode", Value("12345"));
            row.set("state", Value("NY"));
        },
        count);
}

// The updates have no condition, so they reset every row of the four tables, deleted ones too;
// this suits a data set made for the benchmark and nothing else.
void undoEvaluation(platform::Database& db, const platform::SchemaRegistry& registry,
                    bool markSent) {
    const auto c = [&](const char* table, const char* field) {
        return col(registry, table, field);
    };
    const auto a = [&](const char* table) { return all(db, registry, table); };
    // The history in icvstatus must be emptied because RawAnswerWriter appends to what it reads.
    // Left alone, it would grow with each run and make later runs write more than earlier ones.
    // The same goes for odrstatus of the orders below.
    db.connection().exec("UPDATE " + a("payments") + " SET " + c("payments", "payapprov") +
                         " = '', " + c("payments", "payvalidcc") + " = false, " +
                         c("payments", "ccprocess") + " = '', " + c("payments", "icvstatus") +
                         " = ''");
    db.connection().exec("UPDATE " + a("orders") + " SET " + c("orders", "validcc") + " = false, " +
                         c("orders", "processed") + " = false, " + c("orders", "approval") +
                         " = '', " + c("orders", "holdcode") + " = '', " +
                         c("orders", "holdreason") + " = '', " + c("orders", "odrstatus") +
                         " = ''");
    // A failed mark left from the last run would be counted again by the "tries" and "closing"
    // statements. When `markSent` is false, senttoicv keeps whatever value it has.
    db.connection().exec("UPDATE " + a("ccbatch") + " SET " + c("ccbatch", "approval") + " = '', " +
                         c("ccbatch", "processed") + " = false, " + c("ccbatch", "failed") +
                         " = false, " + c("ccbatch", "failreas") + " = '', " +
                         c("ccbatch", "failedtype") + " = ''" +
                         (markSent ? ", " + c("ccbatch", "senttoicv") + " = true" : std::string()));
    db.connection().exec("UPDATE " + a("ccbhinfo") + " SET " + c("ccbhinfo", "successcnt") +
                         " = 0, " + c("ccbhinfo", "failedcnt") + " = 0, " +
                         c("ccbhinfo", "procans") + " = false");
}

void prepareRawEvaluation(RawEngine& raw, platform::Database& db,
                          const platform::SchemaRegistry& registry) {
    const auto c = [&](const char* table, const char* field) {
        return col(registry, table, field);
    };
    const auto v = [&](const char* table) { return view(db, registry, table); };
    // The history column is selected a second time at the end, so apply() can take it with back()
    // wherever it stands in the table. The row id is taken from the first column of v.*. The
    // "order" statement is built the same way.
    raw.prepare("payment",
                "SELECT v.*, v." + c("payments", "icvstatus") + " FROM " + v("payments") +
                    " v WHERE v." + c("payments", "paynum") + " = ?",
                1);
    raw.prepare("order",
                "SELECT v.*, v." + c("orders", "odrstatus") + " FROM " + v("orders") +
                    " v WHERE v." + c("orders", "ordernum") + " = ?",
                1);
    // Finds out whether an order of this payment still holds a security code in either column.
    // apply() runs it after every answer and ignores the result; only its cost matters.
    raw.prepare("cvv",
                "SELECT _recno FROM " + v("orders") + " WHERE " + c("orders", "paynum") +
                    " = ? AND (" + c("orders", "cvv2") + " <> '' OR " + c("orders", "cvv2_enc") +
                    " <> '')",
                1);
    // Builds an update with one parameter for each field, in the order listed, and the key as the
    // last one. "approveRow" becomes SET approval = ?, processed = ?, failed = ? WHERE _recno = ?,
    // which makes four parameters.
    const auto update = [&](const char* name, const char* table,
                            const std::vector<const char*>& fields,
                            const std::string& where = "_recno = ?") {
        std::string sets;
        for (const char* field : fields) {
            sets += (sets.empty() ? "" : ", ") + c(table, field) + " = ?";
        }
        raw.prepare(name, "UPDATE " + all(db, registry, table) + " SET " + sets + " WHERE " + where,
                    static_cast<int>(fields.size()) + 1);
    };
    // The order of the fields in these lists is the order in which apply() and writeHeader() pass
    // their values. Reordering a list without the matching call would write values into the wrong
    // columns.
    update("approveRow", "ccbatch", {"approval", "processed", "failed"});
    update("declineRow", "ccbatch", {"approval", "failed", "failreas", "failedtype"});
    update("approvePayment", "payments",
           {"payapprov", "payvalidcc", "payprocdt", "ccprocess", "icvstatus"});
    update("declinePayment", "payments", {"payapprov", "payvalidcc", "ccprocess", "icvstatus"});
    update("approveOrder", "orders", {"validcc", "processed", "approval"});
    update("declineOrder", "orders",
           {"validcc", "approval", "holduntil", "holdcode", "holdreason", "odrstatus"});
    // Found by batch number instead of row id, so deleted headers of the same number have to be
    // excluded here.
    update("header", "ccbhinfo", {"successcnt", "failedcnt", "procans", "onhold"},
           c("ccbhinfo", "ccbatchno") + " = ? AND NOT _deleted");
    raw.prepare("tries",
                "SELECT COUNT(*) FROM " + v("ccbatch") + " WHERE " + c("ccbatch", "paynum") +
                    " = ? AND " + c("ccbatch", "failed") + " = ? AND " + c("ccbatch", "senttoicv") +
                    " = ?",
                3);
    // RawAnswerWriter runs neither this statement nor "lost"; they are there for the benchmark to
    // run, with yes() and no() to bind the flags.
    raw.prepare("closing",
                "SELECT COUNT(*) FROM " + v("ccbatch") + " WHERE " + c("ccbatch", "ccbatchnum") +
                    " = ? AND " + c("ccbatch", "failed") + " = ?",
                2);
    raw.prepare("lost",
                "SELECT COUNT(*) FROM " + v("ccbatch") + " WHERE " + c("ccbatch", "ccbatchnum") +
                    " = ? AND " + c("ccbatch", "senttoicv") + " = ? AND " + c("ccbatch", "failed") +
                    " = ? AND " + c("ccbatch", "processed") + " = ?",
                4);
}

// A flag is the text "true" or "false" on PostgreSQL and the integer 1 or 0 on SQLite, so both are
// settled once here. The clock is read once too, so all rows of one writer carry the same stamp.
RawAnswerWriter::RawAnswerWriter(RawEngine& raw, core::Session& session, bool postgres,
                                 std::string ccprocess, std::string historyName)
    : m_raw(raw),
      m_yes{postgres ? "true" : "1", !postgres},
      m_no{postgres ? "false" : "0", !postgres},
      m_ccprocess(std::move(ccprocess)),
      m_historyName(std::move(historyName)),
      m_lastid(session.login.lastid) {
    const platform::DateTime now = session.clock().now();
    // The ISO form is for date columns, the month-day-year form for the history texts.
    m_today = now.date().toIso();
    m_date = now.date().toMdy();
    m_time = now.timeText();
    m_stamp = " on " + m_date + " At " + m_time + " by User: " + m_lastid;
    // Whole calendar days are added, across the end of a month as well: the 28th of a 30-day month
    // gives the 3rd of the next.
    m_holdUntil = now.date().addDays(5).toIso();
}

void RawAnswerWriter::apply(const std::vector<std::string>& row,
                            const std::vector<std::string>& payment,
                            const std::vector<std::string>& order, const std::string& paynum,
                            bool declined, const std::string& code) {
    // Works on a copy of the history as read and writes the whole text back. Lines are parted by
    // "\r", with none before the first line of an empty history. Every answer adds two lines here,
    // "answer file processed" and then "declined" or "authorized".
    std::string history = payment.back();
    history += (history.empty() ? "" : "\r") + (m_historyName + " answer file processed" + m_stamp);
    // In a decline the row is marked failed before "tries" counts the payment's failed rows, so
    // the count can include it. The count is read for its cost alone: the texts below name attempt
    // 1 whatever it gives.
    if (declined) {
        (void)m_raw.run("declineRow", {{code}, m_yes, {code}, {"R"}, {row.at(0), true}});
        (void)m_raw.first("tries", {{paynum, true}, m_yes, m_yes});
        history += "\r" + m_historyName + " declined" + m_stamp;
        (void)m_raw.run("declinePayment",
                        {{code}, m_no, {m_ccprocess}, {history}, {payment.at(0), true}});
        std::string status = order.back();
        status += (status.empty() ? "" : "\r") +
                  ("Credit Card failed:  Attempt # 1 - Date:  " + m_date + " Time:  " + m_time +
                   "   by: " + m_lastid + ".  Returned code was " + code +
                   " Order was placed ON HOLD for 5 days.");
        (void)m_raw.run("declineOrder", {m_no,
                                         {code},
                                         {m_holdUntil},
                                         {"DEC CC"},
                                         {" Failed credit card attempt # 1"},
                                         {status},
                                         {order.at(0), true}});
        // The two counters live as long as the writer and are written by writeHeader(), so each
        // call of apply() must stand for one answered row.
        ++m_failures;
    } else {
        (void)m_raw.run("approveRow", {{code}, m_yes, m_no, {row.at(0), true}});
        history += "\r" + m_historyName + " authorized" + m_stamp;
        (void)m_raw.run(
            "approvePayment",
            {{code}, m_yes, {m_today}, {m_ccprocess}, {history}, {payment.at(0), true}});
        (void)m_raw.run("approveOrder", {m_yes, m_yes, {code}, {order.at(0), true}});
        ++m_successes;
    }
    (void)m_raw.run("cvv", {{paynum, true}});
}

// inChunks() calls this before it commits the last chunk, so the counts are stored together with
// the last rows. The counters are not set back, so a new evaluation needs a new writer or its
// header would include the earlier answers.
void RawAnswerWriter::writeHeader(const std::string& batch) {
    (void)m_raw.run("header", {{std::to_string(m_successes), true},
                               {std::to_string(m_failures), true},
                               m_yes,
                               m_no,
                               {batch, true}});
}

}  // namespace quorvane::bench
