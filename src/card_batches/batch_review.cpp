#include "card_batches/batch_review.h"

#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "card_batches/batch_reports.h"
#include "card_batches/batch_send.h"
#include "card_processors/batch_contract.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/files/delimited_file.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"

namespace quorvane::card_batches {

using platform::Table;
using platform::Value;

namespace {

/// The shipping export proposes this name for a batch.
std::string shippingExportName(int64_t batchno) {
    return "Echo_Batch_" + std::to_string(batchno) + "_Shipping_Info.TXT";
}

/// The highest `ccbatchnum` of the rows; 0 without rows.
int64_t highestBatch(core::Session& session) {
    Table& batch = core::storedTable(session, "ccbatch");
    const std::optional<int64_t> highest = batch.database().connection().queryInt(
        "SELECT COALESCE(MAX(" + core::columnOf(batch, "b", "ccbatchnum") + "), 0) FROM " +
        core::sqlSource(batch) + " b");
    return highest.value_or(0);
}

/// The six counts and the latest date of a batch's rows, in one read.
std::pair<ReviewCounts, platform::Date> countRows(core::Session& session, int64_t batchno) {
    Table& batch = core::storedTable(session, "ccbatch");
    const auto c = [&](std::string_view field) { return core::columnOf(batch, "b", field); };
    const auto sum = [](const std::string& condition) {
        return "SUM(CASE WHEN " + condition + " THEN 1 ELSE 0 END)";
    };
    const std::string failed = c("failed") + " = ?";
    const std::string processed = c("processed") + " = ?";
    const std::string sent = c("senttoicv") + " = ?";
    const std::string sql =
        "SELECT " +
        sum(failed + " AND " + c("failedtype") + " <> ? AND " + processed + " AND " + sent) + ", " +
        sum(processed + " AND " + sent + " AND " + failed) + ", " +
        sum(c("failedtype") + " = ? AND " + processed) + ", " + sum(sent + " AND " + failed) +
        ", " + sum(processed) + ", " + sum(sent) + ", MAX(" + c("batchdate") + ") FROM " +
        core::sqlSource(batch) + " b WHERE " + c("ccbatchnum") + " = ?";
    const std::vector<Value> params = {Value(true),   Value("N"),   Value(false),
                                       Value(false),                               // invalid
                                       Value(false),  Value(false), Value(false),  // ready
                                       Value("N"),    Value(false),                // non-card
                                       Value(true),   Value(true),                 // failed
                                       Value(true),                                // processed
                                       Value(true),                                // sent
                                       Value(batchno)};
    std::unique_ptr<platform::Statement> statement = batch.database().connection().prepare(sql);
    statement->bindAll(params);
    ReviewCounts counts;
    platform::Date latest;
    if (statement->step()) {
        counts.invalid = statement->columnInt(0);
        counts.ready = statement->columnInt(1);
        counts.nonCard = statement->columnInt(2);
        counts.failed = statement->columnInt(3);
        counts.processed = statement->columnInt(4);
        counts.sent = statement->columnInt(5);
        const Value date = statement->column(6, platform::ValueKind::Date);
        if (date.isDate()) {
            latest = date.date();
        }
    }
    return {counts, latest};
}

/// The layout of Browse Batch: the fields it shows, as `ccbatch` declares them.
std::shared_ptr<const platform::TableSchema> browseLayout(const Table& batch) {
    platform::TableDef def{.name = std::string(kBrowseRows),
                           .database = platform::DatabaseKind::Work};
    for (std::string_view name :
         {"ordernum", "paynum", "ccbatchnum", "firstname", "lastname", "approval", "failed",
          "cardtype", "cardnum", "sales_id", "clerk"}) {
        def.fields.push_back(core::fieldOf(batch, name));
    }
    def.fields.push_back(core::fieldOf(batch, "ccbatchid"));
    return std::make_shared<const platform::TableSchema>(std::move(def));
}

/// Masks the card numbers of a work table's rows in place.
void maskCardColumn(Table& rows) {
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        const std::string stored = platform::textOf(rows.get("cardnum"));
        if (const std::string masked = maskedCardText(stored); masked != platform::rtrim(stored)) {
            rows.replace("cardnum", Value(masked));
        }
    }
    rows.goTop();
}

}  // namespace

// --- the rows the screen shows and exports -----------------------------------------------------

int64_t buildBrowseRows(core::Session& session, int64_t batchno) {
    (void)session.closeArea(kBrowseRows);
    Table& batch = core::storedTable(session, "ccbatch");
    std::shared_ptr<const platform::TableSchema> layout = browseLayout(batch);
    std::string select;
    for (const platform::FieldDef& field : layout->fields()) {
        select += (select.empty() ? "" : ", ") + core::columnOf(batch, "b", field.name);
    }
    Table& rows = session.addArea(platform::WorkTable::fromQuery(
        session.store().work(), layout,
        "SELECT " + select + " FROM " + core::sqlSource(batch) + " b WHERE " +
            core::columnOf(batch, "b", "ccbatchnum") + " = ? ORDER BY " +
            core::columnOf(batch, "b", "ordernum") + ", " + core::columnOf(batch, "b", "ccbatchid"),
        {Value(batchno)}, std::string(kBrowseRows)));
    maskCardColumn(rows);
    return rows.recordCount();
}

int64_t writeShippingExport(core::Session& session, int64_t batchno, const std::string& file) {
    Table& batch = core::storedTable(session, "ccbatch");
    Table& orders = core::storedTable(session, "orders");
    Table& cust = core::storedTable(session, "cust");
    const auto b = [&](std::string_view field) { return core::columnOf(batch, "b", field); };
    const auto o = [&](std::string_view field) { return core::columnOf(orders, "o", field); };
    const auto c = [&](std::string_view field) { return core::columnOf(cust, "c", field); };
    static constexpr std::string_view kCustomerFields[] = {
        "firstname", "lastname", "addr", "addr2", "city", "state", "zipcode", "phone"};
    std::vector<std::string> names = {"ccbatchnum", "batchdate", "ordernum",
                                      "cardnum",    "custnum",   "shiptocust"};
    std::string select = b("ccbatchnum") + ", " + b("batchdate") + ", " + b("ordernum") + ", " +
                         b("cardnum") + ", " + o("custnum") + ", " + o("shiptocust");
    std::vector<platform::ValueKind> kinds = {
        platform::ValueKind::Integer, platform::ValueKind::Date,    platform::ValueKind::Integer,
        platform::ValueKind::Text,    platform::ValueKind::Integer, platform::ValueKind::Integer};
    for (std::string_view field : kCustomerFields) {
        names.emplace_back(field);
        select += ", " + c(field);
        kinds.push_back(platform::ValueKind::Text);
    }
    // The ship-to customer, or the order's own when it has none.
    const std::string sql =
        "SELECT " + select + " FROM " + core::sqlSource(batch) + " b JOIN " +
        core::sqlSource(orders) + " o ON " + o("ordernum") + " = " + b("ordernum") + " JOIN " +
        core::sqlSource(cust) + " c ON " + c("custnum") + " = CASE WHEN " + o("shiptocust") +
        " > 0 THEN " + o("shiptocust") + " ELSE " + o("custnum") + " END WHERE " + b("ccbatchnum") +
        " = ? ORDER BY " + b("ordernum") + ", " + b("ccbatchid");
    std::unique_ptr<platform::Statement> statement = batch.database().connection().prepare(sql);
    statement->bind(1, Value(batchno));
    std::vector<std::vector<Value>> lines;
    while (statement->step()) {
        std::vector<Value> line;
        for (size_t i = 0; i < kinds.size(); ++i) {
            Value value = statement->column(static_cast<int>(i), kinds[i], 0);
            if (names[i] == "cardnum") {
                value = Value(maskedCardText(platform::textOf(value)));
            }
            line.push_back(std::move(value));
        }
        lines.push_back(std::move(line));
    }
    if (lines.empty()) {
        return 0;
    }
    platform::DelimitedFormat format = platform::DelimitedFormat::asciiCommaDelimited();
    format.header = true;
    format.values.dateStyle = platform::DateStyle::Mdy;
    platform::DelimitedWriter writer(file, format);
    bool written = writer.open() && writer.writeHeader(names);
    for (const std::vector<Value>& line : lines) {
        written = written && writer.writeValues(line);
    }
    if (!written || !writer.commit()) {
        session.ui().message(writer.error());
        return -1;
    }
    return static_cast<int64_t>(lines.size());
}

// --- the screen -------------------------------------------------------------------------------

ReviewStatus reviewStatus(const BatchHeader& header) {
    ReviewStatus status;
    status.ccprocess = header.ccprocess;
    status.btype = header.settlebtch ? "Settlement" : "Authorization";
    if (!header.exists) {
        status.bstatus = "Inactive";
        status.btype = "Authorization";
    } else if (header.canceled) {
        status.bstatus = "Cancelled";
    } else if (header.onhold) {
        status.bstatus = "On Hold";
        status.needtoreadanswer = true;
    } else if (header.createdreq && header.procans &&
               header.sentcnt - header.successcnt - header.failedcnt == 0) {
        status.bstatus = "Completed";
    } else if (header.createdreq) {
        status.bstatus = "Incomplete";
        status.needtoreadanswer = true;
    } else {
        status.bstatus = "New";
    }
    return status;
}

BatchReview::BatchReview(core::Session& session, int64_t batchno) : m_session(session) {
    (void)core::storedTable(session, "ccbatch");
    (void)core::storedTable(session, "ccbhinfo");
    m_maxbatch = highestBatch(session);
    m_batchno = batchno == -1 ? m_maxbatch : batchno;
    (void)LoadCCBhInfo();
    readCounts();
    m_releaseEnabled = releaseUnresolvedOffered(session, m_batchno);
    m_session.keys.push();
    m_keysPushed = true;
    (void)m_session.keys.bind("F7", [this] { (void)EnableICVans(); });
}

BatchReview::~BatchReview() {
    releaseKeys();
}

void BatchReview::releaseKeys() {
    if (m_keysPushed) {
        (void)m_session.keys.pop();
        m_keysPushed = false;
    }
}

std::string BatchReview::batchNumberText() const {
    return platform::padLeft(std::to_string(m_batchno), 5);
}

std::string BatchReview::batchDateText() const {
    return m_batchDate.isEmpty() ? std::string() : m_batchDate.toMdy();
}

std::string BatchReview::countText(int64_t count) {
    return platform::padLeft(core::withThousands(count), 7);
}

std::string BatchReview::processorHeading() const {
    return platform::rtrim(m_status.ccprocess) + " processing:";
}

bool BatchReview::evalAnswerEnabled() const {
    return !m_evaluated && (m_status.needtoreadanswer || m_answerAllowed);
}

bool BatchReview::holdEnabled() const {
    return !m_evaluated && m_status.needtoreadanswer;
}

bool BatchReview::cancelEnabled() const {
    return holdEnabled();
}

bool BatchReview::releaseEnabled() const {
    return m_releaseEnabled && !m_heldHere;
}

bool BatchReview::shippingExportVisible() const {
    return m_session.startup.versioncode == 64;
}

int BatchReview::LoadCCBhInfo() {
    m_status = reviewStatus(readBatchHeader(m_session, m_batchno));
    return 0;
}

void BatchReview::refresh() {
    guarded([this] { readCounts(); });
}

void BatchReview::readCounts() {
    auto [counts, latest] = countRows(m_session, m_batchno);
    m_counts = counts;
    m_batchDate = latest;
}

void BatchReview::step(int64_t batchno) {
    if (batchno != m_batchno) {
        // Another batch: the F7 permission and the success lock start again.
        m_batchno = batchno;
        m_answerAllowed = false;
        m_evaluated = false;
    }
    (void)LoadCCBhInfo();
    readCounts();
}

void BatchReview::back() {
    guarded([this] {
        if (!othersEnabled()) {
            return;
        }
        if (m_batchno <= 1) {
            m_session.ui().message(std::string(kFirstBatchText));
            step(m_batchno);
        } else {
            step(m_batchno - 1);
        }
    });
}

void BatchReview::next() {
    guarded([this] {
        if (!othersEnabled()) {
            return;
        }
        if (m_batchno >= m_maxbatch) {
            m_session.ui().message(std::string(kLastBatchText));
            step(m_batchno);
        } else {
            step(m_batchno + 1);
        }
    });
}

int BatchReview::EnableICVans() {
    guarded([this] {
        if (m_session.ui().yesno(std::string(kEnableAnswerQuestion), true)) {
            m_answerAllowed = true;
        }
    });
    return 0;
}

bool BatchReview::pressKey(std::string_view key) {
    bool taken = false;
    guarded([&] { taken = m_session.keys.trigger(key); });
    return taken;
}

void BatchReview::evalAnswer() {
    guarded([this] {
        if (!evalAnswerEnabled()) {
            return;
        }
        if (evaluateBatchAnswer(m_session, m_batchno, BatchScreenKind::Review) ==
            EvaluateOutcome::Applied) {
            m_evaluated = true;
            (void)LoadCCBhInfo();
            readCounts();
        }
    });
}

void BatchReview::putOnHold() {
    guarded([this] {
        if (!holdEnabled()) {
            return;
        }
        if (putBatchOnHold(m_session, m_batchno) == HoldOutcome::Held) {
            m_heldHere = true;
        }
        (void)LoadCCBhInfo();
        readCounts();
    });
}

void BatchReview::cancel() {
    guarded([this] {
        if (!cancelEnabled()) {
            return;
        }
        if (cancelBatch(m_session, m_batchno) == CancelOutcome::Cancelled) {
            exit();
        }
    });
}

void BatchReview::releaseUnresolved() {
    guarded([this] {
        if (!releaseEnabled()) {
            return;
        }
        (void)card_batches::releaseUnresolved(m_session, m_batchno, BatchScreenKind::Review);
        (void)LoadCCBhInfo();
        readCounts();
    });
}

void BatchReview::printBadCards() {
    guarded([this] {
        if (othersEnabled()) {
            reportFailedRows(m_session, m_batchno, "PRINT");
        }
    });
}

void BatchReview::previewBadCards() {
    guarded([this] {
        if (othersEnabled()) {
            reportFailedRows(m_session, m_batchno, "PREVIEW");
        }
    });
}

void BatchReview::batchReport() {
    guarded([this] {
        if (othersEnabled()) {
            card_processors::batchRun(m_session).batchno = m_batchno;
            ccbatch_report(m_session);
        }
    });
}

void BatchReview::browseBatch() {
    guarded([this] {
        if (!othersEnabled()) {
            return;
        }
        const std::string selected = m_session.selected();
        (void)buildBrowseRows(m_session, m_batchno);
        {
            BatchBrowse browse(m_session);
            m_session.screens().show(browse);
        }
        (void)m_session.closeArea(kBrowseRows);
        m_session.select(selected);
    });
}

void BatchReview::shippingExport() {
    guarded([this] {
        if (!shippingExportVisible() || !othersEnabled()) {
            return;
        }
        platform::Ui& ui = m_session.ui();
        if (!ui.yesno(std::string(kShippingExportQuestion), true)) {
            return;
        }
        const std::optional<std::string> file =
            ui.saveFile(std::string(kShippingExportPrompt), shippingExportName(m_batchno),
                        {{"Text files", "*.TXT"}});
        if (!file || platform::alltrim(*file).empty()) {
            return;
        }
        if (writeShippingExport(m_session, m_batchno, platform::alltrim(*file)) > 0) {
            ui.message(std::string(kShippingExportDone));
        }
    });
}

void BatchReview::exit() {
    releaseKeys();
    (void)m_session.closeArea("ccbatch");
    (void)m_session.closeArea("ccbhinfo");
    close();
}

BatchBrowse::BatchBrowse(core::Session& session)
    : core::TableGrid(session, std::string(kFormName), std::string(kBrowseRows)) {
    setRules({.hideSafeForms = true, .readOnly = true});
}

int64_t reviewBatchNumber(core::Session& session) {
    if (const Value* batchno = session.memvar("batchno");
        batchno != nullptr && batchno->isNumeric()) {
        return platform::integerOf(*batchno);
    }
    return card_processors::batchRun(session).batchno;
}

void ccbchrps(core::Session& session) {
    BatchReview screen(session, reviewBatchNumber(session));
    session.screens().show(screen);
    if (!screen.closed()) {
        screen.exit();
    }
}

}  // namespace quorvane::card_batches
