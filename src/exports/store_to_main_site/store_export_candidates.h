#pragma once

// The candidate list of the store-to-main-site export (`SrchTemp`), its row layout, the
// layouts of the run tables and the field lists of the two export files.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/session.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::exports {

/// Clients 85 and 86 carry the order's delivery date and time after `neverexp`.
[[nodiscard]] bool storeExportHasDelivery(int client);

/// The field under which the files carry the payment's `icvsettled`; `icvsettled` itself
/// carries the order's.
inline constexpr std::string_view kPaymentIcvSettled = "payicvsetl";

/// The candidate row, groups 1 to 7 in order (what the orders file writes of it), followed
/// by the hidden columns that keep the card numbers encrypted (`<field>_enc`), which no file
/// writes. Tags `n_onum`, `custnum`, `fc_onum`, `fits_crit`, `neverexp`, `ordernum`.
[[nodiscard]] platform::TableDef storeCandidateLayout(int client);
/// `temp_orders_exp2dvp`: the candidate row, then `sh_first` ... `sh_phone`, `shipvia_nm`,
/// `paid`, `added`, `selected`, then the hidden card columns. Tags `ordernum`, `n_onum` (the
/// main order's number alone), `n_otype`, `n_sub_onum`, `custnum`, `selected`.
[[nodiscard]] platform::TableDef storeRunOrdersLayout(int client);
/// `temp_items_exp2dvp`: every field of `items` in order, then `descrip` C(50).
[[nodiscard]] platform::TableDef storeRunItemsLayout();

/// The fields of the orders file (full: every column of `temp_orders_exp2dvp` but the hidden
/// ones; limited: the seventeen of the reduced list), as the run table declares them.
[[nodiscard]] std::vector<platform::FieldDef> storeOrdersFileFields(int client, bool limited);
/// The fields of the items file (full: every field of `items`, then `descrip`; limited:
/// `ordernum`, `item`, `descrip`, `discount`, `quanto`, `it_unlist`, `it_total`).
[[nodiscard]] std::vector<platform::FieldDef> storeItemsFileFields(bool limited);

/// The fields of the candidate row that come from the order (the order group, and for
/// clients 85 and 86 the delivery date and time).
[[nodiscard]] std::vector<std::string_view> storeOrderGroupFields(int client);

/// A card field of the run tables and the hidden column that keeps it encrypted; `customer`
/// for the copies of a customer's card (the customers' vault context).
struct StoreCardColumn {
    std::string_view field;
    std::string_view encrypted;
    bool customer = false;
};
[[nodiscard]] const std::vector<StoreCardColumn>& storeCardColumns();

/// The ship-to group of a candidate row as (field, value) from the ship-to customer's `cust`
/// row, its card number's encrypted column included.
[[nodiscard]] std::vector<std::pair<std::string, platform::Value>> shipToGroupOf(
    const platform::Record& cust);

/// A data-set table opened apart from the work areas for the store export, on `tag`; throws
/// std::runtime_error when the data set lacks it.
[[nodiscard]] std::unique_ptr<platform::Table> openStoreTable(core::Session& session,
                                                              std::string_view name,
                                                              std::string_view tag = {});

/// Builds `SrchTemp` for a new batch (`expnum` 0: every order whose `exp_batch` is empty)
/// or an existing one (every order of batch `expnum`), each joined to its bill-to customer
/// (an order without one is left out), then runs the fill step (ship-to group, payment
/// group, main order number and sub-order digits). Shows the two progress texts. The list
/// has no controlling order; `fits_crit` "No ", `neverexp` false.
[[nodiscard]] std::unique_ptr<platform::WorkTable> buildStoreCandidates(core::Session& session,
                                                                        int64_t expnum);

}  // namespace quorvane::exports
