#pragma once

#include <vector>

#include "platform/store/schema.h"

namespace quorvane::core {

/// Declares the stored tables and work-table layouts of the application core.
void registerTables(platform::SchemaRegistry& registry);

/// The fields of `errorlog`, for the tables declared with all of them.
std::vector<platform::FieldDef> errorlogFields();

/// The fields of `replenishment_club_exceptions`, for the tables declared with all of them.
std::vector<platform::FieldDef> replenishmentClubExceptionsFields();

/// The index tags of `replenishment_club_exceptions`, for the tables declared with all of them.
std::vector<platform::TagDef> replenishmentClubExceptionsTags();

/// `errorlog` as a layout: its fields and tags, for the tables declared with exactly those.
platform::TableLayout errorlogLayout();

/// `reasons_for_refund_and_zv_orders` as a layout: its fields and tags, for the tables declared
/// with exactly those.
platform::TableLayout reasonsForRefundAndZvOrdersLayout();

}  // namespace quorvane::core
