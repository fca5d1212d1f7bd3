#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "data_set_plan.h"
#include "platform/store/database.h"
#include "platform/store/store.h"

namespace quorvane::bench {

/// What a generated data set holds and how it is written.
struct DataSetOptions {
    int64_t customers = 1'000'000;
    /// SKUs of the catalogue made when the data set has none.
    int skus = 3'000;
    uint64_t seed = 1;
    /// Adds to a data set that holds rows already (numbers go on from its highest ones);
    /// without it such a data set is refused.
    bool add = false;
    /// How widely names, ZIP codes and order counts spread; the defaults give the usual rows.
    Spread spread;
    /// Writes the order lines and payments of the orders (and the orders' payment numbers);
    /// without them only customers, orders and the catalogue are made.
    bool linesAndPayments = true;
    /// Rows to one appendAll and one transaction.
    int batchRows = 10'000;
    /// Where progress lines go (rows written and their rate); nullptr for none.
    std::FILE* progress = nullptr;
    /// Time between two progress lines.
    std::chrono::seconds progressEvery{2};
};

/// Rows written, by table.
struct DataSetCounts {
    int64_t customers = 0;  // cust
    int64_t orders = 0;     // orders
    int64_t lines = 0;      // items, the order lines
    int64_t payments = 0;   // payments
    int64_t skus = 0;       // skumast, and its item numbers in skus

    int64_t total() const { return customers + orders + lines + payments + 2 * skus; }
};

struct DataSetResult {
    /// False when the data set was refused (nothing written) or options are out of range.
    bool ok = false;
    std::string message;
    DataSetCounts written;
    double seconds = 0;
};

/// The data set `code` of the store, created when missing, with every declared data-set
/// table made (or upgraded) as a new data set has them.
platform::Database& openDataSet(platform::Store& store, std::string_view code);

/// The tables the generator fills, in the order it fills them.
const std::vector<std::string>& generatedTables();

/// Fills a data set with customers, their orders with two to five lines and a payment each
/// (orders alone without `linesAndPayments`), and a catalogue of SKUs the lines are drawn from,
/// through Table::appendAll in batches of `batchRows`, one transaction a batch. The rows follow
/// from the seed alone (and, when adding, from the highest numbers already there). Refuses a data
/// set whose generated tables hold rows unless `add`; when adding to a data set with a catalogue,
/// lines are drawn from that catalogue. The data set's next numbers of customers, orders, lines and
/// payments are raised to the highest numbers written. Store failures are thrown.
[[nodiscard]] DataSetResult generateDataSet(platform::Database& dataSet,
                                            const DataSetOptions& options);

}  // namespace quorvane::bench
