#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/date.h"
#include "shipping/carrier_files.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::shipping {

/// PowerShip takes the orders of this ship method number, whatever its carrier.
inline constexpr int64_t kPowerShipMethod = 4;
inline constexpr std::string_view kPowerShipFile = "TRANS.IN";
inline constexpr std::string_view kPowerShipTestFile = "fedxtest.txt";

/// A row of `shiptemp` in its PowerShip form: the shared fields only.
using PowerShipRow = ShiptempOrder;

/// The rows of the selected orders after the ship-to step.
[[nodiscard]] std::vector<PowerShipRow> powerShipRows(core::Session& session,
                                                      const std::vector<SelectedOrder>& orders);

/// The 15 tagged lines of one transaction, each preceded by CR LF.
[[nodiscard]] std::string powerShipTransaction(const PowerShipRow& row);

/// The test confirmation file `fedxtest.txt`.
[[nodiscard]] std::string powerShipTestFile(const std::vector<PowerShipRow>& rows,
                                            platform::Date today);

/// `CreateFedExFile`: selects method 4, writes the test file when asked and the transaction
/// file under the retry rule. Returns 0.
int CreateFedExFile(core::Session& session, const ShipFilesState& state, WriterResult& result);

}  // namespace quorvane::shipping
