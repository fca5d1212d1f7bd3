#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/two_list_picker.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::reports::frame {

inline constexpr std::string_view kSelskeysTitle = "Select Source Keys";
inline constexpr std::string_view kSelskeysAvailable = "Source Keys Available";
inline constexpr std::string_view kSelskeysSelected = "Source Keys Selected";
/// The width of a source key, as `adverts` declares it.
inline constexpr size_t kSourceKeyWidth = 9;

/// The list line of a source key: the key trimmed and padded to 9, a blank, the first 17
/// characters of the description padded to 17, a blank, the mail date as MM/DD/YYYY
/// ("  /  /    " when empty).
[[nodiscard]] std::string sourceKeyLine(std::string_view advert, std::string_view addesc,
                                        platform::Date admaildate);

/// BuildSKeyPickTables: the source-key pick tables of a report screen, `allitems` with one
/// row per source key of `adverts` (`advert`, `addesc`, `admaildate`, `comm_rate`,
/// `descline`) in key order, and `useditem` empty. With `commissionOnly` only keys with a
/// non-zero `comm_rate`; with `professionalOnly` only keys flagged `pro`, otherwise only
/// keys not flagged. The screen keeps what it returns while it stays open, so a choice
/// survives closing and reopening the picker.
[[nodiscard]] std::unique_ptr<core::TwoListPicker> BuildSKeyPickTables(
    core::Session& session, bool commissionOnly = false, bool professionalOnly = false);

/// The same pick tables over every source key of `adverts`, whatever its kind or rate.
[[nodiscard]] std::unique_ptr<core::TwoListPicker> BuildEverySKeyPickTables(
    core::Session& session);

/// The keys chosen in the picker's `useditem` (rows not taken off the list), trimmed, in
/// list order.
[[nodiscard]] std::vector<std::string> chosenSourceKeys(core::TwoListPicker& picker);

/// The source-key picker `selskeys` ("Select Source Keys") over the tables of
/// BuildSKeyPickTables: moves one key, all keys or the keys that begin with a typed prefix
/// to the chosen list, and back. Every button is enabled at opening; after an action the
/// moving ones need available keys and the removing ones chosen keys.
class Selskeys : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "selskeys";
    std::string_view formName() const override { return kFormName; }

    explicit Selskeys(core::TwoListPicker& picker);

    const std::vector<core::PickerLine>& availableLines() const {
        return m_picker.availableLines();
    }
    const std::vector<core::PickerLine>& selectedLines() const { return m_picker.selectedLines(); }
    int availableCurrent() const { return m_picker.availableCurrent(); }
    int selectedCurrent() const { return m_picker.selectedCurrent(); }
    void setAvailableCurrent(int index) { m_picker.setAvailableCurrent(index); }
    void setSelectedCurrent(int index) { m_picker.setSelectedCurrent(index); }

    /// The match box: upper case, cut to a key's width.
    const std::string& match() const { return m_match; }
    void setMatch(std::string_view typed);

    /// A double-click or Enter on an available line, or " Add Source Key ->".
    void chooseAvailable(int index);
    void add();
    /// "Move All That Match ->": an empty match moves nothing.
    void moveMatching();
    /// "Move all ->>".
    void moveAll();
    /// A double-click or Enter on a chosen line, or "<- Remove Source Key".
    void chooseSelected(int index);
    void remove();
    /// "<<- Remove all".
    void removeAll();
    /// The exit picture button.
    void exit() { close(); }

    bool addEnabled() const { return !m_acted || !m_picker.availableLines().empty(); }
    bool moveMatchingEnabled() const { return addEnabled(); }
    bool moveAllEnabled() const { return addEnabled(); }
    bool removeEnabled() const { return !m_acted || !m_picker.selectedLines().empty(); }
    bool removeAllEnabled() const { return removeEnabled(); }

private:
    core::TwoListPicker& m_picker;
    std::string m_match;
    bool m_acted = false;
};

/// Shows the picker over `picker`'s tables until it is closed.
void selskeys(core::Session& session, core::TwoListPicker& picker);

}  // namespace quorvane::reports::frame
