#pragma once

#include <optional>
#include <string_view>

#include "core/modules.h"
#include "core/session.h"
#include "platform/ui/screens.h"

namespace quorvane::printing {

inline constexpr const char* kBatchPrintingSettingsTable = "settings_batch_printing";
inline constexpr const char* kBatchPrintingSettingsHeading = "Settings - Batch Printing";
inline constexpr const char* kSimulPrntCaption =
    "Print Picking Tickets and Packing Slips Simultaneously";
inline constexpr const char* kSimulPrntTip =
    "This will print both batches at the same time (either separately or by order)";
inline constexpr const char* kSepBatchCaption =
    "Print Picking Tickets and Packing Slips in Separate Groups";
inline constexpr const char* kSepBatchTip =
    "If picking tickets and packing slips are being printed simultaneously, this will print "
    "the entire picking ticket batch first.";
/// Shown when another workstation holds the settings row through the whole write.
inline constexpr const char* kBatchPrintingSettingsInUse =
    "The settings are being changed at another workstation. Please try again.";

/// The two settings of the data set's batch printing, read from its settings row as it is
/// stored now.
struct BatchPrintingSettings {
    bool open = false;  // the settings table is open in the session
    bool simul_prnt = false;
    bool sep_batch = false;
};

/// The settings row read afresh; both flags false when the table is not open or has no row.
[[nodiscard]] BatchPrintingSettings batchPrintingSettings(core::Session& session);

/// An optional field of the settings row that only some installations' tables have
/// (`prt_labels`, `prt_ps_bt`): nullopt when the table is not open or lacks the field, else
/// the stored value of the session's settings row.
[[nodiscard]] std::optional<bool> batchPrintingOptionalFlag(core::Session& session,
                                                            std::string_view field);

/// The settings screen `settings_batch_printing`: the two boxes edit copies taken at the
/// opening; Save writes both into the settings row and closes, Cancel closes.
class SettingsBatchPrinting : public platform::ScreenModel {
public:
    explicit SettingsBatchPrinting(core::Session& session);
    static constexpr std::string_view kFormName = "settings_batch_printing";
    std::string_view formName() const override { return kFormName; }

    /// The opening: the copies from the settings row (false without one).
    void open();
    bool simulPrnt() const { return m_simulPrnt; }
    bool sepBatch() const { return m_sepBatch; }
    void setSimulPrnt(bool on) { m_simulPrnt = on; }
    void setSepBatch(bool on) { m_sepBatch = on; }

    /// Writes both copies over the stored row under its record lock and closes. Kept open,
    /// with kBatchPrintingSettingsInUse shown and nothing written, while another session holds
    /// the row; closes without writing when the table is not open.
    void save();
    void cancel() { close(); }

private:
    core::Session& m_session;
    bool m_simulPrnt = false;
    bool m_sepBatch = false;
};

/// Shows the settings screen until Save or Cancel closes it.
void settings_batch_printing(core::Session& session);

/// The group selection's "Settings": the client's custom step at hook 16 when one is listed
/// for the client code, else the settings screen.
void batchPrintingSettingsButton(core::Session& session);

/// Registers "settings_batch_printing".
void registerBatchPrintSettingsModules(core::Modules& modules);

}  // namespace quorvane::printing
