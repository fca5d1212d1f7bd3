#include <filesystem>
#include <map>
#include <optional>
#include <system_error>

#include "card_processors/batch_contract.h"
#include "card_processors/carried_files.h"
#include "card_processors/outside_requests.h"
#include "card_processors/triad.h"
#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "payments/icverify_exchange.h"
#include "platform/store/database.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace fs = std::filesystem;
using core::Session;
using platform::Table;
using platform::Value;

namespace {

constexpr const char* kResultsTable = "TRIAD_RESULTS";

/// The answer's columns: the fields of `TRIAD_RESULTS` in their order, at their widths.
const AnswerLayout& answerLayout() {
    static const AnswerLayout layout{
        '\t',
        true,
        {
            {1, "transid", 20},
            {2, "ordernum", 40},
            {3, "respcode", 10, ColumnKind::Number},
            {4, "authcode", 16},
            {5, "addverify", 150},
            {6, "cardnum", 40},
            {7, "exp", 5},
        },
    };
    return layout;
}

std::string lastFourMasked(std::string_view card) {
    std::string digits;
    for (char c : card) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    if (digits.size() <= 4) {
        return digits;
    }
    return std::string(digits.size() - 4, 'X') + digits.substr(digits.size() - 4);
}

}  // namespace

bool TriadLine::title() const {
    return transid.compare(0, 14, "Transaction ID") == 0;
}

TriadLine readTriadLine(std::string_view text, int64_t lineNumber) {
    const AnswerRecord record = readAnswerColumns(text, answerLayout());
    TriadLine line;
    line.lineNumber = lineNumber;
    line.transid = record.trimmed("transid");
    std::string digits;
    for (char c : record.text("ordernum")) {
        if (c >= '0' && c <= '9') {
            digits += c;
        }
    }
    line.ordernum = !digits.empty() && digits.size() <= 11 ? std::stoll(digits) : 0;
    line.respcode = record.whole("respcode");
    line.authcode = platform::rtrim(record.text("authcode"));
    line.addverify = record.trimmed("addverify");
    line.maskedCard = lastFourMasked(record.text("cardnum"));
    line.exp = record.trimmed("exp");
    return line;
}

AnswerCode triadOutcome(int64_t respcode) {
    return respcode == 2 || respcode == 3 ? AnswerCode::Declined : AnswerCode::Approved;
}

namespace {

/// `TRIAD_RESULTS` held by this session alone for the time of the evaluation.
class ResultsTable {
public:
    explicit ResultsTable(Session& session) : m_session(session) {
        const platform::TableSchema* schema = session.store().registry().find(kResultsTable);
        platform::Database* data = core::folderDatabase(session, session.dataSet.datadir);
        if (schema == nullptr || data == nullptr) {
            return;
        }
        if (!data->hasTable(*schema)) {
            data->createTable(*schema);
        }
        session.closeArea(kResultsTable);
        const std::string path = (fs::path(session.dataSet.datadir) / kResultsTable).string();
        m_table = core::Open_Exclusive(session, path, kResultsTable) ? session.area(kResultsTable)
                                                                     : nullptr;
    }
    ~ResultsTable() {
        if (m_table != nullptr) {
            core::closedbf(m_session, kResultsTable);
        }
    }
    ResultsTable(const ResultsTable&) = delete;
    ResultsTable& operator=(const ResultsTable&) = delete;

    [[nodiscard]] Table* get() const { return m_table; }

    /// The table emptied and filled with the answer's lines, card numbers masked.
    void load(const std::vector<TriadLine>& lines) {
        platform::Database& database = m_table->database();
        database.connection().exec("DELETE FROM " +
                                   database.qualified(m_table->hasDeletedMarks()
                                                          ? m_table->physicalName() + "__all"
                                                          : m_table->physicalName()));
        std::vector<platform::Record> rows;
        rows.reserve(lines.size());
        for (const TriadLine& line : lines) {
            platform::Record row(m_table->schema());
            row.set("transid", Value(core::fittedText(*m_table, "transid", line.transid)));
            row.set("ordernum", Value(line.ordernum));
            row.set("respcode", Value(line.respcode.value_or(0)));
            row.set("authcode", Value(core::fittedText(*m_table, "authcode", line.authcode)));
            row.set("addverify", Value(core::fittedText(*m_table, "addverify", line.addverify)));
            row.set("cardnum", Value(core::fittedText(*m_table, "cardnum", line.maskedCard)));
            row.set("cardnum_last4", Value(line.maskedCard.size() >= 4
                                               ? line.maskedCard.substr(line.maskedCard.size() - 4)
                                               : line.maskedCard));
            row.set("exp", Value(core::fittedText(*m_table, "exp", line.exp)));
            rows.push_back(std::move(row));
        }
        m_table->appendAll(rows);
    }

private:
    Session& m_session;
    Table* m_table = nullptr;
};

std::string tenWide(int64_t number) {
    return platform::padLeft(std::to_string(number), 10);
}

}  // namespace

int cc_triad_evaluate_ans_marrowby(Session& session, int64_t batchno,
                                   std::string_view procsetlfield) {
    platform::Ui& ui = session.ui();
    const std::string external =
        platform::alltrim(platform::textOf(batchSetting(session, "datacfg", "ext_cc_dir")));
    fs::path picked;
    const std::optional<std::vector<RawPair>> raw =
        pickCarriedAnswer(session, "Open Triad CC Answer file:", external,
                          " Answer file does not exsist. Process aborted. ", picked);
    if (!raw) {
        return -1;
    }
    ResultsTable results(session);
    if (results.get() == nullptr) {
        ui.message(
            "The table TRIAD_RESULTS is in use by another workstation, so the Triad "
            "answer cannot be evaluated now.  Nothing was changed; try again once that "
            "evaluation is done.");
        return -1;
    }
    std::vector<TriadLine> lines;
    lines.reserve(raw->size());
    for (const RawPair& line : *raw) {
        lines.push_back(readTriadLine(line.line1, line.lineNumber));
    }
    results.load(lines);

    // `Current_ccbatch`: the first row of each order of the batch.
    const auto byOrder = batchRowsBy(session, batchno, "ordernum");
    std::vector<RawPair> pairs;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].title()) {
            pairs.push_back({std::to_string(i), "", lines[i].lineNumber});
        }
    }
    const auto lineOf = [&lines](const RawPair& pair) -> const TriadLine& {
        return lines[static_cast<size_t>(std::stoll(pair.line1))];
    };
    PairRules rules;
    rules.style = &triadStyle();
    rules.decode = [&](Session&, const RawPair& pair, AnswerPair& answer,
                       std::vector<std::string>& messages) {
        const TriadLine& line = lineOf(pair);
        if (!line.respcode) {
            messages.push_back("The Triad answer on line " + std::to_string(line.lineNumber) +
                               " for order " + std::to_string(line.ordernum) +
                               " has no numeric response code, so it was not applied.");
            return false;
        }
        const auto row = byOrder.find(line.ordernum);
        answer.paynum = row != byOrder.end() ? row->second.paynum : 0;
        answer.code = triadOutcome(*line.respcode);
        answer.resultText = line.authcode;
        answer.text = line.authcode;
        answer.amount = platform::Decimal();
        return true;
    };
    rules.locate = [&](Session&, int64_t, const AnswerPair& answer,
                       std::vector<std::string>& messages) -> std::optional<int64_t> {
        const TriadLine& line = lineOf(answer.raw);
        const auto row = byOrder.find(line.ordernum);
        if (row == byOrder.end()) {
            messages.push_back(
                "ERROR 240: Unable to locate CCBATCH record.  Looking for ordernum: " +
                tenWide(line.ordernum));
            return std::nullopt;
        }
        return row->second.recno;
    };
    rules.apply = [](PairUnit& unit) { applyHeldFileAnswer(unit, {}, false); };
    rules.keyText = [&](const AnswerPair& answer) {
        return "of order " + std::to_string(lineOf(answer.raw).ordernum);
    };
    const std::optional<AnswerCounts> counts =
        evaluateCarriedAnswer(session, batchno, procsetlfield, "Triad", pairs, rules);
    if (!counts) {
        return -1;
    }

    // The picked answer stays where it is, and so does the guard file. An external-processor
    // answer of the batch is moved aside; the request (card data) goes once every row it sent
    // has its answer.
    const std::string company =
        platform::alltrim(platform::textOf(batchSetting(session, "datacfg", "co_name")));
    if (!external.empty() && !company.empty() &&
        payments::safeFileNamePart(session, company, "The company name")) {
        const fs::path externalAnswer =
            fs::path(external) / (company + "_cc_batchno-" + std::to_string(batchno) + ".ans");
        std::error_code ec;
        if (fs::exists(externalAnswer, ec) && externalAnswer != picked) {
            (void)fileAnswerAside(session, externalAnswer, batchno);
        }
    }
    const std::string folder =
        platform::alltrim(platform::textOf(batchSetting(session, "settings_ccbatch", "triad_dir")));
    if (!folder.empty() && !company.empty()) {
        retireAnsweredRequests(session, {batchno}, [&](int64_t batch) {
            return fs::path(folder) / triadRequestName(company, batch);
        });
    }
    // An answer without a line leaves out the completion message; the closing steps run.
    closeCarriedAnswer(session, batchno, triadStyle(), !lines.empty());
    return 0;
}

}  // namespace quorvane::card_processors
