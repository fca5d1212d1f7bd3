#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/record.h"
#include "platform/store/schema.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::printing {

/// The layouts of the pick summary and the compartment pick sheets.
inline constexpr std::string_view kSumPsLayout = "SumPs";
inline constexpr std::string_view kPickBinsLayout = "bprt_pickbins_details";

/// The compartments of one pick.
inline constexpr int kPickCompartments = 6;

inline constexpr std::string_view kPickBatchNotFound =
    "Error!  Batch number not found in Print Batch header file!  Aborting.";
inline constexpr std::string_view kPrintingPickSheets = " Printing Component pick sheets ";
inline constexpr std::string_view kNoOrdersInBatch = "No matching records found.";
inline constexpr std::string_view kNoBinLocation = "Unknown";
inline constexpr std::string_view kSetComponentPrefix = "{SET} ";

/// Fills the work table `BatchItems` with the active lines (status empty or "A") of the
/// orders of the run's `bchpstmp`, in its order and then by line number, set lines replaced
/// by their components (`ReplaceSetSkus`). Lines the summary cannot list (an item without
/// `skus` or `skumast` row, a set without components) are left out before the explosion,
/// so it never stops half way. Returns the number of rows.
int64_t BatchItems(core::Session& session);

/// Fills the work table `SumPs` from `BatchItems`: one row per item number with its SKU, the
/// SKU's bin location (12 blanks when it has none), the summed quantity and the item's
/// description, ordered by location and then SKU; lines whose item has no `skus` or
/// `skumast` row are left out. Returns the number of rows.
int64_t fillSumPs(core::Session& session);

/// The pick summary of the run's orders (`bchpstmp`): `SumPs` printed through the print
/// dialog (previewed first in debug mode) with `bdate` = today; `BatchItems` is erased
/// afterwards. 0 when printed (or nothing to print), -1 when the print was cancelled or
/// failed.
[[nodiscard]] int prtsumps(core::Session& session);

/// The compartment pick sheets of print batch `batchno` (above 0). Mode "NEW" makes the
/// picks of six orders (in `psbatchseq` order; one header row each, numbered from the
/// `recnos` counter of `bpch_id` in one block, all written in one transaction) and prints; any
/// other mode prints from the picks made before. 0 when printed or the batch has no orders (with
/// its message), -1 when a reprinted batch has no picks ("Error!  Batch number not found ..."), a
/// pick number cannot be taken (after `GetRecNo`'s message; no pick is written), the print failed,
/// the batch number is not above 0, or the compact edition asks (it does not offer the sheets). The
/// sheets print through the print dialog as one job, a pick a page or more (previewed first for the
/// support login in debug mode). The selected work area is restored.
[[nodiscard]] int batch_print_pick_compartments(core::Session& session, std::string_view mode,
                                                int64_t batchno);

/// The order numbers of a print batch in `psbatchseq` order, printed or not.
[[nodiscard]] std::vector<int64_t> pickBatchOrders(core::Session& session, int64_t batchno);

/// Adds one order's quantities to compartment `bin` (1 to 6) of the pick in `details` (rows
/// of `bprt_pickbins_details` of `schema`; a row per pick and SKU, added when new): its lines of
/// status other than "N" and "D" whose item and SKU are found, each set line as its components
/// (quantity per set times the line's quantity, described "{SET} " + the component's
/// description).
void AddItems(core::Session& session, int64_t ordernum, int bin, const platform::Record& pick,
              const platform::TableSchema& schema, std::vector<platform::Record>& details);

}  // namespace quorvane::printing
