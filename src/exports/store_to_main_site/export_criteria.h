#pragma once

// The criteria that decide which of a store's never-exported orders go to the main site:
// the flags of `settings_exp2dvp`, the judgement of one candidate and the criteria text of
// a run.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/store/date.h"
#include "platform/store/record.h"

namespace quorvane::exports {

/// The sixteen criteria flags, in the order of `settings_exp2dvp`, and `eff_inv_eo`.
struct ExportCriteria {
    bool rmvccfmexp = false;
    bool exp_procss = false;
    bool exp_settld = false;
    bool exp_fulfil = false;
    bool not_canx = false;
    bool not_pend = false;
    bool not_onhold = false;
    bool no_refunds = false;
    bool not_hist = false;
    bool not_shippd = false;
    bool not_shphld = false;
    bool no_psprtdt = false;
    bool no_psbchno = false;
    bool no_psdt = false;
    bool no_psid = false;
    bool not_compl = false;
    bool eff_inv_eo = false;

    /// The flags of a criteria row; nullopt when one of the twelve exclusion fields is
    /// missing from it (an older table). A missing `eff_inv_eo` reads as false.
    static std::optional<ExportCriteria> fromRecord(const platform::Record& row);
};

/// What the judgement of one candidate reads: the order's fields and the two lookups.
struct CandidateFacts {
    int64_t shipvia = 0;
    /// The order's ship method joined to its warehouse: found, and that warehouse external.
    bool shipMethodFound = false;
    bool warehouseExternal = false;
    /// The order has at least one line that is not deleted.
    bool hasLines = false;
    bool processed = false;
    bool settled = false;
    std::string odr_status;
    std::string odr_type;
    bool pending = false;
    platform::Date holduntil;
    bool historical = false;
    platform::Date fxshipdate;
    std::string shiptrack;
    bool shphold = false;
    platform::Date psprtdate;
    int64_t psbatchnum = 0;
    bool packslpdt = false;  // the packing-slip date and time is set
    std::string packslpid;
    bool completed = false;

    /// The order fields of a candidate row (the lookups are left for the caller).
    static CandidateFacts fromRecord(const platform::Record& row);
};

/// The outcome for one candidate: `fits_crit`, `neverexp` and `exp_cmts`.
struct CriteriaVerdict {
    bool fits = false;
    bool neverexp = false;
    std::string comments;
    std::string fitsText() const { return fits ? "Yes" : "No "; }
};

inline constexpr std::string_view kSettingsNotSetUp =
    "SETTINGS table has not been set up.  Unable to narrow list of orders using export "
    "criteria.";
inline constexpr std::string_view kPreviouslyExported = "This order was previously exported.";
inline constexpr std::string_view kFitsComment =
    "This order fits the export criteria.  This order will be exported.";
inline constexpr std::string_view kDoesNotFitComment =
    "Order does not fit the export criteria.  This order will not be exported.";
inline constexpr std::string_view kMissingFieldsMessage =
    "The SETTINGS_EXP2DVP table has missing fields.  Please update this table before "
    "continuing.";

/// Where a judgement happens: the client code, `switches.act_hld_dt` and today.
struct CriteriaContext {
    int client = 0;
    bool holdEndsOnItsDate = false;  // switches.act_hld_dt
    platform::Date today;
};

/// Judges one candidate of a new batch under the criteria, tests 1 to 17 in order.
CriteriaVerdict judgeNewCandidate(const ExportCriteria& criteria, const CandidateFacts& order,
                                  const CriteriaContext& context);

/// The criteria text of a run: one line per flag that is on, in table order, separated by
/// carriage returns.
std::string criteriaText(const ExportCriteria& criteria, bool holdEndsOnItsDate);

}  // namespace quorvane::exports
