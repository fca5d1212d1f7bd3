#pragma once

// The sixteen check boxes of the store export's settings screen: their values, which are
// enabled, and the fulfilment box that forces the grouped criteria on.

#include <array>
#include <string_view>

#include "exports/store_to_main_site/export_criteria.h"

namespace quorvane::exports {

class SettingsBoxes {
public:
    /// The boxes in the order of the criteria row.
    enum Box {
        RemoveCards,   // rmvccfmexp "Remove Credit Card Information?"
        Authorized,    // exp_procss "Authorized?"
        Settled,       // exp_settld "Settled?"
        Fulfilment,    // exp_fulfil "Export Orders to Fulfillment?"
        NotCancelled,  // not_canx
        NotPending,    // not_pend
        NotOnHold,     // not_onhold
        NoRefunds,     // no_refunds
        NotHistorical, // not_hist
        NotShipped,    // not_shippd
        NotShipHold,   // not_shphld
        NoPsPrtDate,   // no_psprtdt
        NoPsBatchNo,   // no_psbchno
        NoPackSlipDt,  // no_psdt
        NoPackSlipId,  // no_psid
        NotCompleted,  // not_compl
        kCount
    };

    /// "NEW" edits the criteria (boxes enabled but for the fulfilment rule); "OLD" shows
    /// a batch's stored flags, every box disabled.
    SettingsBoxes(const ExportCriteria& flags, bool oldBatch);

    static std::string_view caption(Box box);
    bool value(Box box) const { return m_values[box]; }
    bool enabled(Box box) const;
    /// A click on a box (nothing when it is disabled).
    void click(Box box);
    /// The boxes written over `flags` (eff_inv_eo kept).
    ExportCriteria applied(ExportCriteria flags) const;
    /// True when a box differs from `flags`.
    bool differsFrom(const ExportCriteria& flags) const;

private:
    std::array<bool, kCount> m_values{};
    bool m_old = false;
};

}  // namespace quorvane::exports
