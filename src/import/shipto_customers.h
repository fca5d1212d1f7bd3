#pragma once

#include <string_view>

#include "import/import_run.h"

namespace quorvane::import {

inline constexpr std::string_view kNewShipToText = "New ship-to customer# ";

/// Rebuilds `tmpdups` with the customers matching the row's ship-to by the process's
/// duplicate level and answers true when it holds one; false without a search for a
/// "STORE" source, a ship-to without first name, last name and address, or one that
/// repeats the bill-to (ZIP codes on their first five characters). Reads only.
[[nodiscard]] bool need_select_shipto_cust(ImportRun& run);

/// The ship-to duplicate check of prepareShipTo: the exact ship-to rule, then the search
/// and the dialog `custdups`. True when a new ship-to customer is to be made; false when an
/// existing customer was taken (`run.shipToDecision` names it). Reads and asks; no writes.
[[nodiscard]] bool Check_for_shiptoDups(ImportRun& run);

/// Decides the row's ship-to into `run.shipToDecision` (the eight cases: drop-ship origin,
/// staged numbers, store sources, the bill-to repeated, no ship-to, no duplicate check, the
/// duplicate check). Reads and asks; writes nothing.
void prepareShipTo(ImportRun& run);

/// Writes what prepareShipTo decided inside the caller's transaction: the update of a taken
/// customer or a new 'S' customer (its number drawn when the staged one is 0 or taken),
/// `run.shipToCustomer`, `run.counts.newShipToCustomers`, the log line, and the customer
/// audit line through `run.afterCommit`. 0 when done; -1 with `run.refusal` set when no number
/// could be had.
[[nodiscard]] int addshiptocust(ImportRun& run);

}  // namespace quorvane::import
