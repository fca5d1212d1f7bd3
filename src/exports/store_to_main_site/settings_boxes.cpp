/*
 * Holds the box values as an array indexed by Box and maps them to and from the named flags of
 * ExportCriteria. Clicks change only this array; the caller gets the result through applied().
 */
#include "exports/store_to_main_site/settings_boxes.h"

namespace quorvane::exports {

namespace {

// The order must match the Box enum, because the array is indexed by it; a swapped pair would
// silently exchange two criteria. The pointers refer into `c` and are valid only while it lives.
std::array<bool*, SettingsBoxes::kCount> fieldsOf(ExportCriteria& c) {
    return {&c.rmvccfmexp, &c.exp_procss, &c.exp_settld, &c.exp_fulfil, &c.not_canx,
            &c.not_pend,   &c.not_onhold, &c.no_refunds, &c.not_hist,   &c.not_shippd,
            &c.not_shphld, &c.no_psprtdt, &c.no_psbchno, &c.no_psdt,    &c.no_psid,
            &c.not_compl};
}

}  // namespace

SettingsBoxes::SettingsBoxes(const ExportCriteria& flags, bool oldBatch) : m_old(oldBatch) {
    // fieldsOf needs a modifiable object, so the const flags are copied first.
    ExportCriteria copy = flags;
    const auto fields = fieldsOf(copy);
    for (int i = 0; i < kCount; ++i) {
        m_values[i] = *fields[i];
    }
}

std::string_view SettingsBoxes::caption(Box box) {
    static constexpr std::array<std::string_view, kCount> captions = {
        "Remove Credit Card Information?", "Authorized?", "Settled?",
        "Export Orders to Fulfillment?", "Not Cancelled?", "Not Pending?", "Not On Hold?",
        "Exclude Refunds?", "Exclude Historical?", "Exclude Shipped?", "Exclude Ship Holds?",
        "No PSPRTDATE?", "No PSBATCHNUM?", "No PACKSLPDT?", "No PACKSLPID?", "Not Completed?"};
    return captions[box];
}

bool SettingsBoxes::enabled(Box box) const {
    if (m_old) {
        return false;
    }
    if (box == RemoveCards || box == Fulfilment) {
        return true;
    }
    // While the fulfilment box is on, the criteria are locked, "Settled?" included.
    return !m_values[Fulfilment];
}

void SettingsBoxes::click(Box box) {
    if (!enabled(box)) {
        return;
    }
    m_values[box] = !m_values[box];
    // Only switching on forces values. Switching off unlocks the boxes but leaves them ticked, as
    // their earlier values are not kept.
    if (box == Fulfilment && m_values[box]) {
        // The grouped criteria: every criterion but "Settled?", which keeps its value.
        for (Box b : {NoPsPrtDate, NoPsBatchNo, NoPackSlipDt, NoPackSlipId, NotShipped,
                      Authorized, NotCancelled, NoRefunds, NotOnHold, NotShipHold,
                      NotHistorical, NotPending, NotCompleted}) {
            m_values[b] = true;
        }
    }
}

ExportCriteria SettingsBoxes::applied(ExportCriteria flags) const {
    const auto fields = fieldsOf(flags);
    for (int i = 0; i < kCount; ++i) {
        *fields[i] = m_values[i];
    }
    return flags;
}

// Compares the sixteen boxes only, so eff_inv_eo plays no part.
bool SettingsBoxes::differsFrom(const ExportCriteria& flags) const {
    ExportCriteria copy = flags;
    const auto fields = fieldsOf(copy);
    for (int i = 0; i < kCount; ++i) {
        if (*fields[i] != m_values[i]) {
            return true;
        }
    }
    return false;
}

}  // namespace quorvane::exports
