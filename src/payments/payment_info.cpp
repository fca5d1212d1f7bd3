/*
 * Copies the stored columns of one payment into the current row of another table with the same
 * column names. The column list is the fixed field table widened by the safe-form columns that the
 * `payments` schema has. The copy checks the target against that list, finds the payment by the
 * row's `paynum`, gathers the values, and puts the `payments` cursor back before it writes to the
 * target.
 */
#include "payments/payment_info.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/table_open.h"
#include "platform/store/value.h"

namespace quorvane::payments {

using platform::Table;
using platform::Value;

namespace {

constexpr std::array<std::string_view, 51> kPaymentInfoFields = {
    "paymop",     "payapprov",  "paysettlap", "paycctype",  "payccnum",   "payccexp",
    "payprocdt",  "paysettldt", "payothdesc", "payothmop",  "payothamt",  "payvalidcc",
    "settlecc",   "icvsettled", "giftcertno", "giftcertn1", "collected",  "refunddue",
    "icvamount",  "icvcode",    "icvstatus",  "payaccover", "payaccproc", "prime_amt",
    "forcesettl", "ovpyrefdt",  "ovpyrefchk", "ovpyrefamt", "deposit",    "cctype_2",
    "ccnum_2",    "ccexp_2",    "process_1",  "process_2",  "proc_dt_1",  "proc_dt_2",
    "procappr_2", "settl_dt_1", "settl_dt_2", "settled_2",  "settappr_2", "settled_1",
    "icvcode_2",  "bank_id",    "ccprocess",  "fedblue_id", "paycvv2",    "chargeback",
    "nchrg_id",   "ccvalidoff", "merch_id",
};

// The columns beside a card field that hold its safe forms (ARCHITECTURE.md, secrets).
constexpr std::array<std::string_view, 4> kSafeFormSuffixes = {"_enc", "_hmac", "_first6",
                                                               "_last4"};

}  // namespace

std::span<const std::string_view> paymentInfoFields() {
    return kPaymentInfoFields;
}

std::vector<std::string> paymentInfoColumns(const platform::TableSchema& payments) {
    std::vector<std::string> columns;
    for (std::string_view field : kPaymentInfoFields) {
        columns.emplace_back(field);
        for (std::string_view suffix : kSafeFormSuffixes) {
            // Each field is tried with the four suffixes and the schema decides which stay, so
            // `paycvv2` gains only `paycvv2_enc` and a plain field gains nothing.
            std::string safe = std::string(field) + std::string(suffix);
            if (payments.field(safe) != nullptr) {
                columns.push_back(std::move(safe));
            }
        }
    }
    return columns;
}

void Fill_Payment_Info(core::Session& session, Table& table) {
    const platform::TableSchema& payments = session.store().registry().get("payments");
    const std::vector<std::string> columns = paymentInfoColumns(payments);
    std::string missing;
    // The names are all gathered before the throw, so one exception lists the whole shortfall. The
    // check comes before the end-of-table test, so a table of the wrong shape throws even when it
    // stands on no row.
    for (const std::string& column : columns) {
        if (table.schema().field(column) == nullptr) {
            missing += (missing.empty() ? "" : ", ") + column;
        }
    }
    if (table.schema().field("paynum") == nullptr) {
        // `paynum` is the lookup key and not one of the copied columns, so it is tested apart and
        // put in front: "paymop, deposit" becomes "paynum, paymop, deposit".
        missing = "paynum" + std::string(missing.empty() ? "" : ", ") + missing;
    }
    if (!missing.empty()) {
        throw std::invalid_argument("Fill_Payment_Info: " + table.alias() + " lacks " + missing);
    }
    if (table.eof()) {
        return;
    }
    const int64_t paynum = platform::integerOf(table.get("paynum"));
    if (paynum == 0) {
        return;
    }
    Table* paid = core::openedTable(session, "payments", session.dataSet.datadir,
                                    core::ModeClause::Default, {}, "FILL_PAYMENT_INFO");
    if (paid == nullptr) {
        return;
    }
    // Order and row are both noted before the seek changes them; afterwards the order goes back
    // first, then the row.
    const std::string order = paid->order();
    const Table::Position here = paid->position();
    std::vector<std::pair<std::string, Value>> values;
    // When the order cannot be set or the number is not found, `values` stays empty and the write
    // below is skipped.
    if (paid->setOrder("paynum") && paid->seek(Value(paynum), platform::SeekMode::Exact)) {
        values.reserve(columns.size());
        for (const std::string& column : columns) {
            values.emplace_back(column, paid->get(column));
        }
    }
    (void)paid->setOrder(order);
    paid->restore(here);
    if (!values.empty()) {
        table.replace(values);
    }
}

}  // namespace quorvane::payments
