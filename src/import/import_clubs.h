#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "import/import_run.h"
#include "platform/store/record.h"

namespace quorvane::import {

/// The client whose imports refuse a second import of a club, price club lines from the SKU
/// tables, add kit components and charge the club's fixed shipping.
inline constexpr int kClubClient = 64;

/// The staged call reasons that ask for a club (compared trimmed, whole).
inline constexpr std::string_view kRepClubOrderReason = "REP CLUB ORDER";
inline constexpr std::string_view kClubPlusOrderReason = "CLUB+ORDER";

/// What the run makes of a staged row by its trimmed `callreason`: a club only, an order and
/// a club, or no club at all (an order, or a customer only).
enum class ClubCall { None, ClubOnly, OrderAndClub };
[[nodiscard]] ClubCall clubCallOf(const platform::Record& stagedRow);

/// A club's frequency: `freq_weeks` and `freq_unit`.
struct ClubFrequency {
    int64_t weeks = 0;
    std::string unit;
};
/// The frequency of a staged row: "2 WEEKS" to "8 WEEKS" (compared from the start) give 2 to
/// 8, any other text 4, an empty text `freqQty`; the unit is `freqUnit`, "M" when empty.
[[nodiscard]] ClubFrequency clubFrequency(std::string_view frequency, int64_t freqQty,
                                          std::string_view freqUnit);

/// The refusals of a row whose club cannot be written whole (its `holdreason`).
inline constexpr std::string_view kNoClubNumberText = "Club number could not be drawn.";
inline constexpr std::string_view kNoClubLineNumberText = "Club line number could not be drawn.";

/// The second-time check of client 64, run for a club row before its club and order: when a
/// staged line's `item` is in an open club (not cancelled, no end date or one after today) of
/// the customer whose card is the staged card, the row repeats that club. The card holder's
/// comments and a `custcmts` row record it, the log says so, and the row's `import` is
/// cleared. True when the row was refused that way: the run makes nothing else for it.
/// Writes: call it inside the row's transaction. False for every other client and row.
[[nodiscard]] bool Update_existing_replishment_clubs(ImportRun& run);

/// Makes the club of the current staged row (`clubs`), its lines (Add_replishment_club_Items)
/// and links the row's order and back order to it (`orders.rpclubnum`); counts the club and
/// its number as the run's last number. For client 64 a 'CLUB+ORDER' row whose staged
/// `custnum` already has a club (of any status) makes none. 0; -1 with `run.refusal` set
/// when the club or one of its line numbers cannot be drawn (the run rolls the row back).
/// Writes inside the row's transaction; asks nothing.
[[nodiscard]] int Add_replishment_club_orders(ImportRun& run);

/// Makes the `clubitem` rows of club `clubnum` from the staged lines of the current row
/// (client 64: the lines with `add2rclub`, priced from the SKU tables, the components of a kit
/// SKU's `bom` added, and the client's `get_shipping_from_item_mapping` run with "CLUB" for
/// each line when it is built in; others: the staged price). 0; -1 when a line number cannot
/// be drawn.
[[nodiscard]] int Add_replishment_club_Items(ImportRun& run, int64_t clubnum);

}  // namespace quorvane::import
