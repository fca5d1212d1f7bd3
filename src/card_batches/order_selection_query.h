#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

/// One order the selection's statement found, as a row of the selection's layout (its
/// `selected`, `descline` and `ccprocess` still to be set) and what the drops after it read.
struct SelectedOrder {
    platform::Record row;
    /// A row of the order in the batch its `ccbatchnum` names was sent and is neither
    /// processed nor failed.
    bool openInEarlierBatch = false;
    /// The same for the row of the payment's first or second card (client 62).
    bool openFirstPart = false;
    bool openSecondPart = false;
    /// The processor of the refund's parent payment; empty when the parent order, its
    /// payment number or its payment is missing (only read for a refund batch by processor).
    std::string parentProcessor;
};

/// The statement of the order selection: every test on the order, its customer, its lines
/// and its ship method in one SELECT whose values are all bound, in ascending order number.
class SelectionQuery {
public:
    enum class Variant { Standard, Wexmoor };
    SelectionQuery(core::Session& session, Variant variant);

    [[nodiscard]] std::vector<SelectedOrder> run();

    const std::string& sql() const { return m_sql; }
    const std::vector<platform::Value>& params() const { return m_params; }

private:
    void build();
    /// Appends SQL text and the values its `?` take, in order.
    void add(const std::string& text, std::initializer_list<platform::Value> values = {});

    core::Session& m_session;
    Variant m_variant;
    std::string m_sql;
    std::vector<platform::Value> m_params;
    int m_fieldCount = 0;
};

/// Writes the rows kept into a new `srchtemp` of the layout, the first `batchSize` selected
/// (all when it is 0) and the rest "No ", with no controlling order.
void fillSelection(core::Session& session, std::string_view layout,
                   std::vector<platform::Record>& rows, int64_t batchSize);

}  // namespace quorvane::card_batches
