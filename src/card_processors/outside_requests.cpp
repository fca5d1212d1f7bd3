#include "card_processors/outside_requests.h"

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <system_error>

#include "card_processors/batch_contract.h"
#include "card_processors/request_staging.h"
#include "core/folders.h"
#include "core/memo_lines.h"
#include "core/next_numbers.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/icverify_exchange.h"
#include "platform/crash_point.h"
#include "platform/files/atomic_file.h"
#include "platform/files/code_page.h"
#include "platform/files/delimited_file.h"
#include "platform/store/database.h"
#include "platform/store/store_error.h"
#include "platform/store/table.h"
#include "platform/store/transaction.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Table;
using platform::Value;

namespace {

/// The row flag a batch sets, as a column name ("processed" or "settled").
std::string flagColumn(std::string_view procsetlfield) {
    return platform::lower(platform::alltrim(procsetlfield)) == "settled" ? "settled" : "processed";
}

Table& table(Session& session, std::string_view name, std::string_view tag = {}) {
    Table* opened = core::dataSetTable(session, name, tag);
    if (opened == nullptr) {
        throw std::runtime_error("the data set's table " + std::string(name) + " cannot be opened");
    }
    return *opened;
}

std::vector<int64_t> recnosWhere(Table& rows, const std::string& where,
                                 const std::vector<Value>& params) {
    std::vector<int64_t> recnos;
    platform::Statement& st =
        rows.database().connection().cached("SELECT _recno FROM " + core::sqlSource(rows) + where);
    st.reset();
    st.bindAll(params);
    while (st.step()) {
        recnos.push_back(st.columnInt(0));
    }
    st.reset();
    return recnos;
}

std::optional<platform::Record> customerRecord(Table& customers, int64_t custnum) {
    if (custnum <= 0 || !customers.seek(Value(custnum), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return customers.record();
}

bool isSaleCode(std::string_view code) {
    return code == "C1" || code == "CO" || code == "C5";
}

std::string ordersNamed(const std::vector<RequestRow>& rows) {
    std::string named;
    std::set<int64_t> seen;
    for (const RequestRow& row : rows) {
        if (seen.insert(row.ordernum()).second) {
            named += (named.empty() ? "" : ", ") + std::to_string(row.ordernum());
        }
    }
    return named;
}

}  // namespace

// --- the processor ---------------------------------------------------------------------------

std::string sentHistoryLine(Session& session, const OutsideProcessor& processor,
                            std::string_view procsetlfield, int64_t batchno) {
    const std::string head = processor.historyHead.empty()
                                 ? " This order has be sent to: " + std::string(processor.name) +
                                       " for cc "
                                 : std::string(processor.historyHead);
    return head + std::string(procsetlfield) + std::string(processor.batchWords) +
           std::to_string(batchno) + " Sent on " + historyStampNow(session).dateTime +
           " by: " + session.login.lastid;
}

// --- the rows of a request -------------------------------------------------------------------

int64_t RequestRow::ccbatchid() const {
    return platform::integerOf(row.get("ccbatchid"));
}
int64_t RequestRow::ordernum() const {
    return platform::integerOf(row.get("ordernum"));
}
std::string RequestRow::code() const {
    return platform::upper(platform::alltrim(platform::textOf(row.get("firstfield"))));
}

int64_t RequestRows::openCount() const {
    return static_cast<int64_t>(rows.size() + noCustomer.size() + notSendable.size());
}

RequestRows requestRows(Session& session, int64_t batchno, std::string_view procsetlfield,
                        const std::function<bool(const RequestRow&)>& sendable) {
    RequestRows result;
    Table& rows = table(session, "ccbatch");
    Table& customers = table(session, "cust", "custnum");
    const platform::KeptPlace keptRows(rows);
    const platform::KeptPlace keptCustomers(customers);
    const std::string flag = flagColumn(procsetlfield);
    for (int64_t recno : recnosWhere(rows,
                                     " WHERE ccbatchnum = ? AND failed = ? AND " + flag +
                                         " = ? ORDER BY ordernum, ccbatchid",
                                     {Value(batchno), Value(false), Value(false)})) {
        if (!rows.go(recno)) {
            continue;
        }
        if (platform::logicalOf(rows.get("senttoicv"))) {
            ++result.alreadySent;
            continue;
        }
        RequestRow row{recno, rows.record(), std::nullopt, std::nullopt};
        row.customer = customerRecord(customers, platform::integerOf(row.row.get("custnum")));
        row.shipTo = customerRecord(customers, platform::integerOf(row.row.get("shiptocust")));
        if (sendable && !sendable(row)) {
            result.notSendable.push_back(std::move(row));
        } else if (!row.customer) {
            result.noCustomer.push_back(std::move(row));
        } else {
            result.rows.push_back(std::move(row));
        }
    }
    return result;
}

std::string leftOpenNote(const RequestRows& rows, std::string_view processorName) {
    std::string note;
    if (!rows.noCustomer.empty()) {
        note += "Not sent, left open in the batch (no customer record): order # " +
                ordersNamed(rows.noCustomer) + ".";
    }
    if (!rows.notSendable.empty()) {
        note += std::string(note.empty() ? "" : "\r") +
                "Not sent, left open in the batch (a transaction " + std::string(processorName) +
                " does not take): order # " + ordersNamed(rows.notSendable) + ".";
    }
    return note;
}

bool setTransactionTypes(Session& session, int64_t batchno,
                         const std::function<std::string(std::string_view code)>& typeOf) {
    Table& rows = table(session, "ccbatch");
    std::map<std::string, std::vector<int64_t>> byType;
    platform::Statement& st = rows.database().connection().cached(
        "SELECT _recno, firstfield FROM " + core::sqlSource(rows) + " WHERE ccbatchnum = ?");
    st.reset();
    st.bind(1, Value(batchno));
    while (st.step()) {
        const std::string type = typeOf(platform::upper(platform::alltrim(st.columnText(1))));
        if (!type.empty()) {
            byType[type].push_back(st.columnInt(0));
        }
    }
    st.reset();
    const bool written = platform::unlessRecordLocked([&] {
        platform::Transaction transaction(rows.database().connection());
        for (const auto& [type, recnos] : byType) {
            rows.replaceRows(recnos, {{"transtype", Value(type)}});
        }
        transaction.commit();
    });
    if (!written) {
        session.ui().message("A row of batch " + std::to_string(batchno) +
                             " is in use by another user, so no request was made.  Try again.");
    }
    return written;
}

std::string mixedCaseTransactionType(std::string_view code) {
    if (isSaleCode(code)) {
        return "Sales";
    }
    if (code == "C3") {
        return "Credit";
    }
    if (code == "C4" || code == "C6") {
        return "Authorize";
    }
    return {};
}

std::string upperCaseTransactionType(std::string_view code) {
    if (isSaleCode(code)) {
        return "SALES";
    }
    return code == "C3" ? "CREDIT" : "";
}

std::string requestFileValue(std::string_view value) {
    std::string clean;
    clean.reserve(value.size());
    for (char c : value) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            clean += c;
        }
    }
    return clean;
}

std::string mmyyFromYymm(std::string_view yymm) {
    const std::string value = platform::alltrim(yymm);
    if (value.size() != 4) {
        return value;
    }
    return value.substr(2, 2) + value.substr(0, 2);
}

// --- amounts -----------------------------------------------------------------------------------

bool amountFits(const platform::Decimal& amount, int width, int decimals, bool signed_) {
    const platform::Decimal absolute = signed_ ? amount : amount.abs();
    return static_cast<int>(absolute.toString(decimals).size()) <= width;
}

std::string amountTooLargeText(std::string_view processor) {
    return "Amount too large for the " + std::string(processor) + " file.";
}

// --- credit split --------------------------------------------------------------------------------

std::optional<CreditSplit> splitCredits(Session& session, int64_t batchno,
                                        std::string_view saleType, std::string_view creditType) {
    Table& rows = table(session, "ccbatch");
    Table& headers = table(session, "ccbhinfo", "ccbatchno");
    std::vector<int64_t> sales;
    std::vector<int64_t> credits;
    platform::Statement& st = rows.database().connection().cached(
        "SELECT _recno, firstfield FROM " + core::sqlSource(rows) + " WHERE ccbatchnum = ?");
    st.reset();
    st.bind(1, Value(batchno));
    while (st.step()) {
        const std::string code = platform::upper(platform::alltrim(st.columnText(1)));
        if (isSaleCode(code)) {
            sales.push_back(st.columnInt(0));
        } else if (code == "C3") {
            credits.push_back(st.columnInt(0));
        }
    }
    st.reset();
    CreditSplit split;
    split.saleCount = static_cast<int64_t>(sales.size());
    split.creditCount = static_cast<int64_t>(credits.size());
    split.creditsBatchno = batchno;
    const std::string inUse = "A row of batch " + std::to_string(batchno) +
                              " is in use by another user, so no request was made.  Try again.";
    const bool separate = !sales.empty() && !credits.empty();
    if (!platform::unlessRecordLocked([&] {
            platform::Transaction transaction(rows.database().connection());
            rows.replaceRows(sales, {{"transtype", Value(std::string(saleType))}});
            if (!separate) {
                rows.replaceRows(credits, {{"transtype", Value(std::string(creditType))}});
            }
            transaction.commit();
        })) {
        session.ui().message(inUse);
        return std::nullopt;
    }
    BatchRun& run = batchRun(session);
    run.ll_separate_credits_batch = false;
    run.ln_credits_batchno = batchno;
    if (!separate) {
        return split;
    }
    // The number is taken outside the transaction: it commits on a connection of its own.
    const int64_t creditsBatchno = core::GetRecNo(session, "ccbatch", "ccbatchnum");
    if (creditsBatchno < 0) {
        session.ui().message("ERROR: Unable to get a unique batch number for credits!");
        return std::nullopt;
    }
    const platform::DateTime now = session.clock().now();
    const bool moved = platform::unlessRecordLocked([&] {
        platform::Transaction transaction(rows.database().connection());
        rows.replaceRows(credits, {{"ccbatchnum", Value(creditsBatchno)},
                                   {"transtype", Value(std::string(creditType))}});
        const platform::KeptPlace kept(headers);
        platform::Record header(headers.schema());
        if (headers.seek(Value(batchno), platform::SeekMode::Exact)) {
            for (const char* field : {"settlebtch", "forcesettl", "ccprocess", "comments"}) {
                header.set(field, headers.get(field));
            }
        } else {
            header.set("settlebtch", Value(run.procsetlfield == "settled"));
            header.set("forcesettl", Value(run.forcesettl));
            header.set("ccprocess", Value(core::fittedText(headers, "ccprocess", run.ccprocess)));
        }
        header.set("ccbatchno", Value(creditsBatchno));
        header.set("batchdate", Value(now.date()));
        header.set("batchtime", Value(now.timeText()));
        header.set("createdreq", Value(false));
        header.set("procans", Value(false));
        header.set("onhold", Value(true));
        (void)headers.append(header);
        transaction.commit();
    });
    if (!moved) {
        session.ui().message(inUse);
        return std::nullopt;
    }
    platform::crashPoint("outside.split");
    split.separate = true;
    split.creditsBatchno = creditsBatchno;
    run.ll_separate_credits_batch = true;
    run.ln_credits_batchno = creditsBatchno;
    return split;
}

// --- sending -------------------------------------------------------------------------------------

std::optional<SentMarks> markRowsSent(Session& session, const OutsideProcessor& processor,
                                      int64_t batchno, std::string_view procsetlfield,
                                      const std::vector<int64_t>& rowRecnos,
                                      const std::vector<RowFailure>& failures, int64_t sentcnt,
                                      std::string_view crashPoint) {
    Table& rows = table(session, "ccbatch");
    Table& orders = table(session, "orders", "ordernum");
    SentMarks marks;
    marks.batchno = batchno;
    marks.rowRecnos = rowRecnos;
    MarkExtras extras;
    extras.crashPoint = crashPoint;
    extras.inTransaction = [&] {
        marks.orders.clear();
        marks.failures.clear();
        const platform::KeptPlace keptRows(rows);
        const platform::KeptPlace keptOrders(orders);
        (void)orders.setOrder("ordernum");
        for (const RowFailure& failure : failures) {
            if (!rows.go(failure.recno)) {
                continue;
            }
            marks.failures.push_back(RowFailure{failure.recno,
                                                platform::textOf(rows.get("failreas")),
                                                platform::textOf(rows.get("failedtype"))});
            rows.replace({{"failed", Value(true)},
                          {"failreas", Value(core::fittedText(rows, "failreas", failure.reason))},
                          {"failedtype", Value(failure.failedtype)}});
        }
        if (!processor.holdOrders) {
            return;
        }
        std::set<int64_t> held;
        const std::string reason =
            std::string(processor.holdReasonHead) + std::string(procsetlfield) + " Batch ";
        const std::string line = sentHistoryLine(session, processor, procsetlfield, batchno);
        for (int64_t recno : rowRecnos) {
            if (!rows.go(recno)) {
                continue;
            }
            const int64_t ordernum = platform::integerOf(rows.get("ordernum"));
            if (!held.insert(ordernum).second ||
                !orders.seek(Value(ordernum), platform::SeekMode::Exact)) {
                continue;  // an order that is gone is passed over, as the screens do
            }
            SentMarks::OrderBefore before;
            before.recno = orders.recno();
            before.pending = platform::logicalOf(orders.get("pending"));
            before.holdcode = platform::textOf(orders.get("holdcode"));
            before.holdreason = platform::textOf(orders.get("holdreason"));
            before.odrstatus = platform::textOf(orders.get("odrstatus"));
            const std::string history = platform::rtrim(before.odrstatus);
            orders.replace(
                {{"pending", Value(true)},
                 {"holdcode", Value(core::fittedText(orders, "holdcode", processor.holdCode))},
                 {"holdreason", Value(core::fittedText(orders, "holdreason", reason))},
                 {"odrstatus",
                  Value(history + (history.empty() ? "" : std::string(processor.historyBreak)) +
                        line)}});
            marks.orders.push_back(std::move(before));
        }
    };
    const int64_t count = sentcnt < 0 ? static_cast<int64_t>(rowRecnos.size()) : sentcnt;
    if (!markRequestSent(session, batchno, rowRecnos, count, extras)) {
        return std::nullopt;
    }
    return marks;
}

bool undoRowsSent(Session& session, const SentMarks& marks) {
    Table& rows = table(session, "ccbatch");
    Table& orders = table(session, "orders");
    const bool undone = platform::unlessRecordLocked([&] {
        platform::Transaction transaction(rows.database().connection());
        const platform::KeptPlace keptRows(rows);
        const platform::KeptPlace keptOrders(orders);
        rows.replaceRows(marks.rowRecnos, {{"senttoicv", Value(false)}});
        for (const RowFailure& failure : marks.failures) {
            if (rows.go(failure.recno)) {
                rows.replace({{"failed", Value(false)},
                              {"failreas", Value(failure.reason)},
                              {"failedtype", Value(failure.failedtype)}});
            }
        }
        for (const SentMarks::OrderBefore& before : marks.orders) {
            if (orders.go(before.recno)) {
                orders.replace({{"pending", Value(before.pending)},
                                {"holdcode", Value(before.holdcode)},
                                {"holdreason", Value(before.holdreason)},
                                {"odrstatus", Value(before.odrstatus)}});
            }
        }
        transaction.commit();
    });
    if (!undone) {
        session.ui().message("A row or order of batch " + std::to_string(marks.batchno) +
                             " is in use by another user, so its rows stay marked sent.");
    }
    return undone;
}

PostOutcome sendAfterMarks(Session& session, const OutsideProcessor& processor, int64_t batchno,
                           std::string_view procsetlfield, const std::vector<int64_t>& rowRecnos,
                           const std::vector<RowFailure>& failures, int64_t sentcnt,
                           const std::function<bool()>& send, const std::function<bool()>& giveUp) {
    const std::optional<SentMarks> marks =
        markRowsSent(session, processor, batchno, procsetlfield, rowRecnos, failures, sentcnt);
    if (!marks) {
        return PostOutcome::Refused;
    }
    if (send()) {
        platform::crashPoint("outside.sent");
        return PostOutcome::Sent;
    }
    if ((!giveUp || giveUp()) && undoRowsSent(session, *marks)) {
        return PostOutcome::GivenUp;
    }
    return PostOutcome::MarkedNotSent;
}

bool batchAwaitsAnswers(Session& session, int64_t batchno) {
    return lostRowCount(session, batchno) > 0;
}

SendOutcome sendRequestFile(Session& session, const OutsideProcessor& processor, int64_t batchno,
                            std::string_view procsetlfield, const FileRequest& request) {
    platform::Ui& ui = session.ui();
    if (request.rowRecnos.empty() && request.failures.empty()) {
        return SendOutcome::Refused;
    }
    (void)recoverStagedRequests(session, request.target, batchno);
    std::error_code ec;
    if (fs::exists(request.target, ec)) {
        if (batchAwaitsAnswers(session, batchno)) {
            ui.message("The request file " + request.target.string() + " of batch " +
                       std::to_string(batchno) +
                       " still holds orders waiting for their answer.  It is never replaced or "
                       "extended: evaluate its answer first.");
            return SendOutcome::Refused;
        }
        // Every row it held is answered: it is only card data left behind.
        fs::remove(request.target, ec);
    }
    if (request.rowRecnos.empty()) {
        return markRowsSent(session, processor, batchno, procsetlfield, {}, request.failures,
                            request.sentcnt)
                   ? SendOutcome::Sent
                   : SendOutcome::Refused;
    }
    Table& rows = table(session, "ccbatch");
    int64_t firstRowId = 0;
    {
        const platform::KeptPlace kept(rows);
        if (!rows.go(request.rowRecnos.front())) {
            return SendOutcome::Refused;
        }
        firstRowId = platform::integerOf(rows.get("ccbatchid"));
    }
    const StagedRequest staged = stagedRequestFor(request.target, batchno, firstRowId);
    std::string error;
    if (!stageRequest(staged, request.bytes, error)) {
        ui.message("Cannot create request file!   Check disk space, WRITE permissions, and the " +
                   std::string(processor.name) + " folder setting.  " + error);
        return SendOutcome::Refused;
    }
    platform::crashPoint("outside.staged");
    if (!markRowsSent(session, processor, batchno, procsetlfield, request.rowRecnos,
                      request.failures, request.sentcnt)) {
        fs::remove(staged.staged, ec);
        return SendOutcome::Refused;
    }
    if (!publishRequest(staged, error)) {
        ui.message("The request of batch " + std::to_string(batchno) +
                   " is marked sent but could not be put in place: " + error +
                   "  It is put in place at the next request of the batch.");
        return SendOutcome::MarkedNotPublished;
    }
    platform::crashPoint("outside.published");
    return SendOutcome::Sent;
}

int recoverRequestFile(Session& session, const fs::path& target, int64_t batchno) {
    const StagingRecovery recovery = recoverStagedRequests(session, target, batchno);
    if (recovery.published > 0) {
        session.ui().message(
            "The request file of batch " + std::to_string(batchno) +
            ", marked sent before the program stopped, is now in place: " + target.string());
    } else if (recovery.blocked > 0) {
        session.ui().message("The request of batch " + std::to_string(batchno) +
                             " was marked sent but cannot be put in place, because " +
                             target.string() + " still waits.");
    }
    return recovery.published;
}

bool retireRequestFile(Session& session, const fs::path& target,
                       const std::optional<fs::path>& backup) {
    return retireRequestFile(session, target, backup, BackupMask{});
}

bool retireRequestFile(Session& session, const fs::path& target,
                       const std::optional<fs::path>& backup, const BackupMask& mask) {
    std::error_code ec;
    if (!fs::exists(target, ec)) {
        return true;
    }
    if (backup) {
        std::string error;
        if (!writeMaskedBackup(target, *backup, mask, error)) {
            session.ui().message("The request file " + target.string() +
                                 " could not be backed up: " + error + "  It stays in place.");
            return false;
        }
        return true;
    }
    fs::remove(target, ec);
    return true;
}

// --- answers -------------------------------------------------------------------------------------

bool answerableRow(Session& session, int64_t batchno, const platform::Record& row,
                   std::string_view processorName) {
    const int64_t rowBatch = platform::integerOf(row.get("ccbatchnum"));
    if (rowBatch == batchno) {
        return true;
    }
    const RowAnswerState state = rowAnswerState(row);
    if (state != RowAnswerState::Open && state != RowAnswerState::Released) {
        return false;
    }
    Table& headers = table(session, "ccbhinfo", "ccbatchno");
    const platform::KeptPlace kept(headers);
    if (!headers.seek(Value(rowBatch), platform::SeekMode::Exact)) {
        return false;
    }
    const std::string stored = platform::textOf(headers.get("ccprocess"));
    return !processorName.empty() && stored.compare(0, processorName.size(), processorName) == 0;
}

std::optional<int64_t> locateAnswerRow(Session& session, int64_t batchno, int64_t ccbatchid,
                                       std::string_view processorName) {
    Table& rows = table(session, "ccbatch");
    // This batch's row first, should an id ever stand in two batches.
    std::vector<int64_t> found =
        recnosWhere(rows,
                    " WHERE ccbatchid = ? ORDER BY CASE WHEN ccbatchnum = ? THEN 0 ELSE 1 "
                    "END, _recno",
                    {Value(ccbatchid), Value(batchno)});
    const platform::KeptPlace kept(rows);
    for (int64_t recno : found) {
        if (rows.go(recno) && answerableRow(session, batchno, rows.record(), processorName)) {
            return recno;
        }
    }
    return std::nullopt;
}

const std::string& AnswerRecord::text(std::string_view name) const {
    static const std::string kEmpty;
    for (const auto& [column, value] : m_values) {
        if (column == name) {
            return value;
        }
    }
    return kEmpty;
}

std::string AnswerRecord::trimmed(std::string_view name) const {
    return platform::alltrim(text(name));
}

std::optional<int64_t> AnswerRecord::whole(std::string_view name) const {
    const std::string value = trimmed(name);
    if (value.empty() || value.size() > 18) {
        return std::nullopt;
    }
    const size_t digits = value[0] == '-' || value[0] == '+' ? 1 : 0;
    if (digits == value.size() ||
        value.find_first_not_of("0123456789", digits) != std::string::npos) {
        return std::nullopt;
    }
    return std::stoll(value);
}

std::optional<platform::Decimal> AnswerRecord::amount(std::string_view name) const {
    const std::string value = trimmed(name);
    if (value.empty()) {
        return std::nullopt;
    }
    return platform::Decimal::parse(value);
}

AnswerRecord readAnswerColumns(std::string_view line, const AnswerLayout& layout) {
    std::vector<std::string> values;
    bool read = false;
    if (layout.quotes) {
        platform::DelimitedFormat format;
        format.separator = layout.separator;
        format.quoting = platform::Quoting::WhenNeeded;
        format.strictQuotes = false;
        format.skipBlankLines = false;
        platform::DelimitedReader reader =
            platform::DelimitedReader::fromBytes(std::string(line), "answer", format);
        platform::DelimitedRecord record;
        if (reader.open() && reader.next(record) == platform::DelimitedReader::Result::Record) {
            values = record.fields();
            read = true;
        }
    }
    if (!read) {
        // No quotes, or a quote left open: the separators alone split the line.
        size_t start = 0;
        while (true) {
            const size_t end = line.find(layout.separator, start);
            std::string value(
                line.substr(start, end == std::string_view::npos ? end : end - start));
            if (layout.quotes) {
                value.erase(std::remove(value.begin(), value.end(), '"'), value.end());
            }
            values.push_back(std::move(value));
            if (end == std::string_view::npos) {
                break;
            }
            start = end + 1;
        }
    }
    AnswerRecord answer;
    answer.m_valueCount = values.size();
    for (const AnswerColumn& column : layout.columns) {
        const size_t index = static_cast<size_t>(column.position - 1);
        std::string value = column.position >= 1 && index < values.size() ? values[index] : "";
        if (column.width > 0) {
            value = platform::cutToWidth(value, static_cast<size_t>(column.width));
        }
        answer.m_values.emplace_back(std::string(column.name), std::move(value));
    }
    return answer;
}

std::optional<std::vector<RawPair>> readAnswerLines(const std::string& file, std::string& text,
                                                    std::string& error) {
    std::optional<std::vector<std::string>> lines = readAnswerFileLines(file, text, error);
    if (!lines) {
        return std::nullopt;
    }
    std::vector<RawPair> pairs;
    pairs.reserve(lines->size());
    for (size_t i = 0; i < lines->size(); ++i) {
        if (!platform::alltrim((*lines)[i]).empty()) {
            pairs.push_back(RawPair{std::move((*lines)[i]), {}, static_cast<int64_t>(i) + 1});
        }
    }
    return pairs;
}

AnswerStyle outsideAnswerStyle(std::string_view processorName, std::string_view historyName,
                               std::string_view completeText) {
    // The evaluators whose writer held the orders, with the tries step on authorisations
    // only and the declined order left pending.
    AnswerStyle style = heldOrdersStyle();
    style.triesRule = AnswerStyle::TriesRule::AuthorizationOnly;
    style.unpendDeclined = false;
    style.verifyAddress = false;
    style.processorName = processorName;
    if (!historyName.empty()) {
        style.historyName = historyName;
        style.sentTo = processorName;
    }
    if (!completeText.empty()) {
        style.completeText = completeText;
    }
    return style;
}

PairRules rowIdAnswerRules(const AnswerStyle& style, const AnswerLayout& layout,
                           std::string idColumn, std::string processorName,
                           std::function<std::string(const AnswerRecord&)> notFound,
                           std::function<void(const AnswerRecord&, AnswerPair&)> judge) {
    struct Shared {
        AnswerLayout layout;
        std::string idColumn;
        std::string processorName;
        std::function<std::string(const AnswerRecord&)> notFound;
        std::function<void(const AnswerRecord&, AnswerPair&)> judge;

        std::optional<int64_t> row(Session& session, int64_t batchno,
                                   const AnswerRecord& answer) const {
            const std::optional<int64_t> id = answer.whole(idColumn);
            return id ? locateAnswerRow(session, batchno, *id, processorName) : std::nullopt;
        }
    };
    auto shared =
        std::make_shared<const Shared>(Shared{layout, std::move(idColumn), std::move(processorName),
                                              std::move(notFound), std::move(judge)});
    PairRules rules;
    rules.style = &style;
    rules.decode = [shared](Session& session, const RawPair& raw, AnswerPair& pair,
                            std::vector<std::string>& messages) {
        const AnswerRecord answer = readAnswerColumns(raw.line1, shared->layout);
        const std::optional<int64_t> recno =
            shared->row(session, batchRun(session).batchno, answer);
        Table& rows = table(session, "ccbatch");
        const platform::KeptPlace kept(rows);
        if (!recno || !rows.go(*recno)) {
            messages.push_back(shared->notFound(answer));
            return false;
        }
        pair.paynum = platform::integerOf(rows.get("paynum"));
        shared->judge(answer, pair);
        return true;
    };
    rules.locate = [shared](Session& session, int64_t batchno, const AnswerPair& pair,
                            std::vector<std::string>& messages) -> std::optional<int64_t> {
        const AnswerRecord answer = readAnswerColumns(pair.raw.line1, shared->layout);
        std::optional<int64_t> recno = shared->row(session, batchno, answer);
        if (!recno) {
            messages.push_back(shared->notFound(answer));
        }
        return recno;
    };
    return rules;
}

int evaluateOutsideAnswer(Session& session, int64_t batchno, const fs::path& answer,
                          const PairRules& rules, bool header,
                          const std::function<void()>& dispose) {
    std::string text;
    std::string error;
    std::optional<std::vector<RawPair>> lines = readAnswerLines(answer.string(), text, error);
    if (!lines) {
        session.ui().message(error);
        return -1;
    }
    const bool anyLine = !lines->empty();
    // The header is the file's first line, whatever it holds.
    if (header && anyLine && lines->front().lineNumber == 1) {
        lines->erase(lines->begin());
    }
    BatchRun& run = batchRun(session);
    const int64_t before = run.batchno;
    run.batchno = batchno;
    const std::optional<AnswerCounts> counts = evaluateAnswerPairs(session, batchno, *lines, rules);
    run.batchno = before;
    if (!counts) {
        return -1;
    }
    if (dispose) {
        dispose();
    }
    const AnswerStyle& style = rules.style != nullptr ? *rules.style : icverifyStyle();
    if (anyLine) {
        showProcessingComplete(session, batchno, style);
    }
    offerFailedRows(session, batchno, style);
    reportLostAnswers(session, batchno, style);
    return 0;
}

// --- backups ------------------------------------------------------------------------------------

fs::path freeBackupName(const fs::path& wanted) {
    std::error_code ec;
    if (!fs::exists(wanted, ec)) {
        return wanted;
    }
    const std::string stem = wanted.stem().string();
    const std::string extension = wanted.extension().string();
    for (int n = 2;; ++n) {
        fs::path candidate = wanted.parent_path() / (stem + "_" + std::to_string(n) + extension);
        if (!fs::exists(candidate, ec)) {
            return candidate;
        }
    }
}

std::string maskedBackupText(std::string_view text, const BackupMask& mask) {
    const std::string masked = payments::maskCardDigits(text);
    if (mask.separator == '\0' || mask.blankPositions.empty()) {
        return masked;
    }
    std::string out;
    out.reserve(masked.size());
    int position = 1;
    bool blanking = std::find(mask.blankPositions.begin(), mask.blankPositions.end(), 1) !=
                    mask.blankPositions.end();
    for (char c : masked) {
        if (c == '\r' || c == '\n') {
            position = 1;
        } else if (c == mask.separator) {
            ++position;
        } else if (blanking) {
            continue;
        }
        if (c == '\r' || c == '\n' || c == mask.separator) {
            blanking = std::find(mask.blankPositions.begin(), mask.blankPositions.end(),
                                 position) != mask.blankPositions.end();
        }
        out += c;
    }
    return out;
}

std::optional<fs::path> writeMaskedBackup(const fs::path& source, const fs::path& wanted,
                                          const BackupMask& mask, std::string& error) {
    std::string bytes;
    if (!platform::readFileBytes(source, bytes)) {
        error = "cannot read " + source.string();
        return std::nullopt;
    }
    const fs::path target = freeBackupName(wanted);
    try {
        platform::AtomicFile file(target);
        file.write(maskedBackupText(bytes, mask));
        file.commit(true);
    } catch (const std::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
    std::error_code ec;
    fs::remove(source, ec);
    return target;
}

bool fileAnswerAside(Session& session, const fs::path& answer, int64_t batchno,
                     std::string_view extension) {
    std::error_code ec;
    if (!fs::exists(answer, ec)) {
        return true;
    }
    const std::string clerk = platform::textOf(batchSetting(session, "datacfg", "icvclerk"));
    const fs::path wanted =
        answer.parent_path() / filedAnswerName(session, batchno, clerk, extension);
    std::string error;
    if (!writeMaskedBackup(answer, wanted, BackupMask{}, error)) {
        session.ui().message("The answer file was applied but could not be filed as " +
                             wanted.filename().string() + ": " + error +
                             "  It stays in the folder; evaluating it again applies nothing "
                             "twice.");
        return false;
    }
    platform::crashPoint("eval.filed");
    return true;
}

std::optional<fs::path> pickAnswerFile(Session& session, const std::string& folder,
                                       std::string_view notPicked, std::string_view missing) {
    std::error_code ec;
    const std::string start = !folder.empty() && fs::is_directory(folder, ec) ? folder : "";
    const std::optional<std::string> picked = session.ui().openFile(
        "Open CC Answer file:", start, {platform::FileFilter{"Text files", "*.txt"}});
    if (!picked || platform::alltrim(*picked).empty()) {
        session.ui().message(std::string(notPicked.empty() ? missing : notPicked));
        return std::nullopt;
    }
    if (!fs::is_regular_file(*picked, ec)) {
        session.ui().message(std::string(missing));
        return std::nullopt;
    }
    return fs::path(*picked);
}

std::optional<fs::path> outsideFolder(Session& session, std::string_view table,
                                      std::string_view setting, std::string_view message) {
    const std::string folder =
        platform::alltrim(platform::textOf(batchSetting(session, table, setting)));
    bool climbs = false;
    for (const fs::path& part : fs::path(folder)) {
        climbs = climbs || part == "..";
    }
    const std::string local = folder.empty() ? folder : core::localFolder(session, folder);
    std::error_code ec;
    if (folder.empty() || climbs || !fs::is_directory(local, ec)) {
        if (!message.empty()) {
            session.ui().message(std::string(message));
        }
        return std::nullopt;
    }
    return fs::path(local);
}

}  // namespace quorvane::card_processors
