#pragma once

#include <string>

#include "core/session.h"
#include "exports/store_to_main_site/export_criteria.h"
#include "platform/store/table.h"

namespace quorvane::exports {

/// What a criteria check leaves: whether the criteria row could be used, and the criteria
/// text of the run.
struct CriteriaCheck {
    bool usable = false;
    std::string text;
};

/// `check_export_criteria`: judges every row of `candidates` (a candidate list with the
/// order fields, `fits_crit`, `exp_cmts` and `neverexp`) under the data set's criteria row,
/// in the list's order: an existing batch's rows all fit and are hidden for good; a new
/// batch's rows go through the tests. A criteria row that lacks a field shows its message.
CriteriaCheck checkExportCriteria(core::Session& session, platform::Table& candidates,
                                  bool oldBatch);

}  // namespace quorvane::exports
