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

/// The FedEx Ground client code with its own layout.
inline constexpr int kFedexOwnLayoutClient = 33;

inline constexpr std::string_view kFedexTestQuestion =
    "Create test file using Fedex Ground format?";
inline constexpr std::string_view kFedexFormatTestFile = "fdx_gnd_format_test_file.txt";
inline constexpr std::string_view kFedexOldTestFile = "fdxgndtest.txt";

/// A row of `shiptemp` in its FedEx Ground (and "All") form, after the ship-to step.
struct FedexGroundRow {
    int64_t shiptocust = 0;
    int64_t ordernum = 0;
    int64_t shipvia = 0;
    std::string pkgid;
    std::string custname;
    std::string shcompany;
    std::string contact;
    std::string shaddr;
    std::string shaddr2;
    std::string citystate;
    std::string shcity;
    std::string shstate;
    std::string shphone;
    std::string shzipcode;
    std::string shcountry;
    std::string filler = " ";
    std::string fxshipvia;
    int64_t account = 1;
    std::string commdesc = "   ";
    std::string email;
    std::string email_flag;
};

/// The FedEx Ground name: first name, one blank, last name, trimmed and in capitals; the first
/// name keeps at most 29 characters less the last name's length (none when that is not above
/// 0); cut to 30.
[[nodiscard]] std::string fedexGroundName(std::string_view firstname, std::string_view lastname);

/// The rows of the selected orders with the FedEx Ground treatment and the ship-to step (a
/// missing ship-to customer shows its warning). `dateRange`: the run uses a date range, so
/// the method code keeps 18 characters rather than 17.
[[nodiscard]] std::vector<FedexGroundRow> fedexGroundRows(core::Session& session,
                                                          const std::vector<SelectedOrder>& orders,
                                                          bool dateRange);

/// One line of the delimited file (CR LF included): 14 values, or 12 for client code 33.
[[nodiscard]] std::string fedexGroundLine(const FedexGroundRow& row, bool client33);

/// The test file in the FedEx Ground confirmation layout of `shipinfo` (its declared widths).
[[nodiscard]] std::string fedexFormatTestFile(core::Session& session,
                                              const std::vector<FedexGroundRow>& rows,
                                              platform::Date today);
/// The older fixed-layout test file; the order column takes the width of the first record.
[[nodiscard]] std::string fedexOldTestFile(const std::vector<FedexGroundRow>& rows,
                                           platform::Date today);

/// `CreateFedexGroundFile`: selects (every carrier when `allCarriers`), writes the test file
/// when asked and the delimited file under the retry rule. Returns 0.
int CreateFedexGroundFile(core::Session& session, const ShipFilesState& state, bool allCarriers,
                          WriterResult& result);

}  // namespace quorvane::shipping
