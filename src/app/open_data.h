#pragma once

#include "core/session.h"

namespace quorvane::app {

/// Opens the session's data set: re-takes the session row of `local_cfg`, opens the
/// installation tables, the data set's settings row and business tables (shared, under
/// their own names), creates the settings and log tables an older data set lacks, fills the
/// source-key work table and the lookup arrays, takes the daily inventory snapshot when
/// `cfg.saveinvday` asks for it and runs the structure sweep when `gl_check_data` is set.
/// Leaves the work folder current and `cust` selected. A cancelled data-set
/// choice, a third session or an open failure the user gives up on end the session
/// (SessionEnd).
void opendata(core::Session& session);

/// Rebuilds `cpt_arr` from the undeleted `customer_purchase_types` rows in `purch_type`
/// order, with the last row "None", 0.
void Create_Customer_Purchase_Types_Array(core::Session& session);

/// Takes the daily inventory snapshot of the data set: one batch row and one row per active
/// `skumast` row, unless a batch of today exists already. Leaves the work folder current.
void SaveInventorySnapShot(core::Session& session);

}  // namespace quorvane::app
