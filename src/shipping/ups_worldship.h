#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/files/dbf_file.h"
#include "platform/store/value.h"
#include "shipping/carrier_files.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::shipping {

inline constexpr std::string_view kUpsCsvQuestion = "Ready to create UPS CSV file?";
inline constexpr std::string_view kUpsTestFile = "Demo_UPS2DVP_file.csv";
inline constexpr std::string_view kUpsTestTrack = "TEST TRACK # 123489";

/// A row of `shiptemp` in its UPS WorldShip form: the shared fields and UPS's own.
struct UpsRow : ShiptempOrder {
    std::string attention;
    std::string ordernumch;
    std::string hcode;
    std::string ship_code;
    std::string email;  // the ordering customer's
    bool business = false;
    std::string residentl;
    std::string ok2email;
};

/// The order-number prefix: `datacfg.data_code` without blanks, or "*".
[[nodiscard]] std::string upsOrderPrefix(core::Session& session);

/// The rows of the selected orders after the ship-to step.
[[nodiscard]] std::vector<UpsRow> upsRows(core::Session& session,
                                          const std::vector<SelectedOrder>& orders);

/// The 18 fields of the UPS table file, at the widths of the `cust` and `shipmeth` fields.
[[nodiscard]] std::vector<platform::FieldDef> upsTableFields(core::Session& session);

/// The finished values of one record of the table file: the prefixed order numbers and the
/// filled `name`, in field order.
[[nodiscard]] std::vector<platform::Value> upsTableValues(
    const std::vector<platform::FieldDef>& fields, const UpsRow& row, std::string_view prefix);

/// The CSV copy of the finished records: the header line, then one line per record.
[[nodiscard]] std::string upsCsvCopy(const std::vector<platform::FieldDef>& fields,
                                     const std::vector<std::vector<platform::Value>>& records);

/// The test confirmation file: "*" and the order number, and the test tracking text.
[[nodiscard]] std::string upsTestFile(const std::vector<UpsRow>& rows);

/// Appends one `upsship` row per row of the selection, in one transaction. False (with a
/// message) when the table cannot be opened or stays locked.
bool appendUpsship(core::Session& session, const std::vector<UpsRow>& rows);

/// `CreateUPSFile`: the table file under the retry rule, the CSV copy after its question, the
/// `upsship` rows whatever the outcome and the test file when asked. Returns 0.
int CreateUPSFile(core::Session& session, const ShipFilesState& state, WriterResult& result);

}  // namespace quorvane::shipping
