#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::card_batches {

/// The row of a one-row settings table the card batches read: `cfg` and `switches` (the
/// client's row) of the program folder, `datacfg` and `settings_ccbatch` of the data set,
/// opened when they are not. nullptr when the table cannot be opened or holds no row.
[[nodiscard]] platform::Table* settingsRow(core::Session& session, std::string_view table);
/// A field of that row; blank when there is no row or no such field.
[[nodiscard]] platform::Value settingValue(core::Session& session, std::string_view table,
                                           std::string_view field);
[[nodiscard]] bool settingFlag(core::Session& session, std::string_view table,
                               std::string_view field);

/// The processor codes of PC Charge, in the order the preferences list them.
inline constexpr std::array<std::string_view, 19> kPcChargeProcessorCodes = {
    "ADSI", "BPAS", "CCRD", "ECHO", "FDC", "FDCN", "NB",   "CES",  "FHAW", "FTMS",
    "NDC",  "MAPP", "LYNK", "MVRK", "NPC", "NOVA", "GSAR", "RBOC", "VISA",
};

inline constexpr std::string_view kNoAddrfulWarning =
    " Warning! Field CC_ADDRFUL is not in DATACFG table. 'Send Entire Address' checkbox has "
    "been disabled. ";
inline constexpr std::string_view kNoAdd3FldsWarning =
    " Warning! Field ADD_3_FLDS is not in SETTINGS_CCBATCH table.  'Add order no...' checkbox "
    "has been disabled. ";
/// How long each of the two warnings stays.
inline constexpr int kWarningMilliseconds = 4000;
inline constexpr std::string_view kIcverifyName = "ICVerify";
inline constexpr std::string_view kPcChargeName = "PC Charge";

/// The preferences screen `payment_processing_prefrences` over the `datacfg` and
/// `settings_ccbatch` rows: most controls write their field as soon as they change; the
/// address box, the processor and the request-file box are written at Exit, each only when
/// its field exists. No close box: Exit is the only way out.
class PaymentProcessingPreferences : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "payment_processing_prefrences";
    static constexpr int64_t kMaxSpin = 999'999;

    explicit PaymentProcessingPreferences(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    /// The opening: the values from the rows, the two warnings for missing fields.
    void open();

    bool applyPoa() const { return m_applyPoa; }
    void setApplyPoa(bool on);
    int64_t batchSize() const { return m_batchSize; }
    void setBatchSize(int64_t size);
    bool sendEntireAddress() const { return m_sendEntireAddress; }
    bool sendEntireAddressEnabled() const { return m_hasAddrful; }
    void setSendEntireAddress(bool on);
    int64_t holdDays() const { return m_holdDays; }
    void setHoldDays(int64_t days);
    bool removeNonCard() const { return m_removeNonCard; }
    void setRemoveNonCard(bool on);

    /// The names of "Create a file for:" (`ccprocess_arr`).
    const std::vector<std::string>& processors() const { return m_processors; }
    const std::string& processor() const { return m_processor; }
    void setProcessor(std::string_view name);
    bool icverifyGroupVisible() const { return m_processor == kIcverifyName; }
    bool pcChargeGroupVisible() const { return m_processor == kPcChargeName; }

    bool addOrderFields() const { return m_addOrderFields; }
    bool addOrderFieldsEnabled() const { return m_hasAdd3Flds; }
    void setAddOrderFields(bool on);

    const std::string& merchantId() const { return m_merchantId; }
    void setMerchantId(std::string_view id);
    const std::string& pcChargeProcessor() const { return m_pcChargeProcessor; }
    void setPcChargeProcessor(std::string_view code);
    const std::string& pcChargeFolder() const { return m_pcChargeFolder; }
    /// "Directory:": the folder picker from the current folder; a chosen folder is stored,
    /// a cancelled picker keeps the old one.
    void chooseDirectory();

    /// Exit: the fields stored at Exit, then the screen closes.
    void exit();
    /// True once exit() ran.
    bool exited() const { return m_exited; }

private:
    /// Writes one field of a settings row now; a row held by another session is reported
    /// and the value shown stays what it was.
    bool store(std::string_view table, std::string_view field, const platform::Value& value);

    core::Session& m_session;
    bool m_applyPoa = false;
    int64_t m_batchSize = 0;
    bool m_sendEntireAddress = false;
    bool m_hasAddrful = false;
    int64_t m_holdDays = 0;
    bool m_removeNonCard = false;
    std::vector<std::string> m_processors;
    std::string m_processor;
    bool m_hasProcessorField = false;
    bool m_addOrderFields = false;
    bool m_hasAdd3Flds = false;
    std::string m_merchantId;
    std::string m_pcChargeProcessor;
    std::string m_pcChargeFolder;
    bool m_exited = false;
};

/// Shows the preferences screen until its Exit.
void payment_processing_prefrences(core::Session& session);

}  // namespace quorvane::card_batches
