#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "reports/frame/report_frame.h"

namespace quorvane::core {
class Session;
class TwoListPicker;
}  // namespace quorvane::core

namespace quorvane::reports::sales {

/// The banner of a run over the keys chosen in the picker.
inline constexpr std::string_view kAssortedBanner = "ASSORTED";
/// The banner (and the typed key) of a run over every source key.
inline constexpr std::string_view kAllBanner = "ALL";
inline constexpr std::string_view kLoadingOrders = "Loading Orders...";
/// The width of the "Sales ID:" field.
inline constexpr size_t kSalesIdWidth = 3;

/// Text typed into a field forced to upper case that takes at most `width` characters;
/// false, and nothing changed, when it is longer.
[[nodiscard]] bool typeUpper(std::string& field, std::string_view typed, size_t width);

/// The source-key lookup (`advtlkup`): a key chosen there replaces `key` (upper case, cut to
/// a key's width); Cancel leaves it as it was.
void lookUpSourceKey(core::Session& session, std::string& key);

/// A report screen with a typed sales ID and a typed source-key prefix: "Sales ID:" and the
/// source-key box ("ALL" at start, "ALL" or blank for every key) with "Source Key:", the
/// lookup. It opens on "Month To Date", "All" from 1 January 1980.
class TypedKeyReportScreen : public frame::ReportScreen {
public:
    const std::string& salesId() const { return m_salesId; }
    /// "Sales ID:": upper case; false, and nothing changed, past three characters.
    [[nodiscard]] bool setSalesId(std::string_view typed);
    /// The source-key box `advert`.
    const std::string& advert() const { return m_advert; }
    /// Typing into the box: upper case; false, and nothing changed, past nine characters.
    [[nodiscard]] bool setAdvert(std::string_view typed);
    /// "Source Key:": the source-key lookup; a key chosen there replaces the box, Cancel
    /// keeps it.
    void lookUpSourceKey();

protected:
    explicit TypedKeyReportScreen(core::Session& session);

private:
    std::string m_salesId;
    std::string m_advert = std::string(kAllBanner);
};

/// The criteria the source-key report screens share beyond the frame's dates: "Sales ID:",
/// "Only Orders Processed", "All Source Keys" with the source-key picker, and the banner
/// `advert` each run sets ("ALL" or "ASSORTED"). The pick tables are built when the screen
/// opens (every key not flagged professional), so a choice lasts while the screen is open.
class KeyedReportScreen : public frame::ReportScreen {
public:
    ~KeyedReportScreen() override;

    const std::string& salesId() const { return m_salesId; }
    /// "Sales ID:": forced to upper case; false, and nothing changed, past three characters.
    [[nodiscard]] bool setSalesId(std::string_view typed);
    bool processedonly() const { return m_processedonly; }
    void setProcessedonly(bool on) { m_processedonly = on; }

    bool allskeys() const { return m_allskeys; }
    /// "All Source Keys": clearing it opens the source-key picker at once.
    void setAllskeys(bool on);
    /// "Select Source Keys": enabled while "All Source Keys" is clear.
    bool selectKeysEnabled() const { return !m_allskeys; }
    void selectSourceKeys();
    core::TwoListPicker& picker() { return *m_picker; }

    /// The banner of the last run: "ALL" or "ASSORTED".
    const std::string& advert() const { return m_advert; }

protected:
    KeyedReportScreen(core::Session& session, bool exportBox);

    /// Sets the banner for a run and gives the SQL name of the chosen keys' table.
    std::string keysForRun();

private:
    std::string m_salesId;
    bool m_processedonly = true;
    bool m_allskeys = true;
    std::string m_advert = std::string(kAllBanner);
    std::unique_ptr<core::TwoListPicker> m_picker;
};

}  // namespace quorvane::reports::sales
