#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Table;
}  // namespace quorvane::platform

namespace quorvane::reports::frame {

inline constexpr std::string_view kSelectSkusHeading = "Select Skus";
inline constexpr std::string_view kSelectSkusAvailable = "List of SKUs Available:";
inline constexpr std::string_view kSelectSkusSelected = "List of SKUs Selected:";

/// The SKU picker `select_skus` over the work tables `allitems` and `useditem` (`sku`,
/// `defaultdsc`, both on a tag of `sku`), rebuilt on every opening: `allitems` holds every
/// `skumast` row with a non-empty SKU, `useditem` starts empty. A move deletes the row from
/// one table and inserts it into the other, so each table holds exactly its list, in SKU
/// order; the choice stays in `useditem` after Exit.
class SelectSkus : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "select_skus";
    std::string_view formName() const override { return kFormName; }

    /// Builds both tables (replacing earlier ones) and leaves them open in the work areas
    /// `allitems` and `useditem`.
    explicit SelectSkus(core::Session& session);

    /// The list lines: the SKU followed by its description.
    std::vector<std::string> availableLines() const;
    std::vector<std::string> selectedLines() const;
    int availableCurrent() const { return m_availableCurrent; }
    int selectedCurrent() const { return m_selectedCurrent; }
    void setAvailableCurrent(int index);
    void setSelectedCurrent(int index);

    /// "Use - >" or a double-click on a left row (`select_sku`): the current left row moves to
    /// the right; the left list keeps its position, or its last row past the end.
    void selectSku();
    /// "<- Don't Use" or a double-click on a right row (`remove_sku`): the current right row
    /// moves back (added to `allitems` when missing there); the right list goes to its last row.
    void removeSku();
    /// "<- Remove all" (`remove_all_skus`).
    void removeAllSkus();
    /// "Exit".
    void exit() { close(); }
    /// A help entry of the picker's menu bar: the module of its name ("manual", "osmessod",
    /// "about").
    void help(std::string_view module);

    /// The three-state rule: nothing chosen: only "Use - >"; nothing left to choose: only the
    /// two removing buttons; otherwise all three.
    bool useEnabled() const;
    bool dontUseEnabled() const;
    bool removeAllEnabled() const;

    /// The SKUs chosen, in SKU order.
    std::vector<std::string> chosenSkus() const;

private:
    struct Line {
        std::string sku;
        std::string defaultdsc;
    };
    void reload();

    core::Session& m_session;
    std::vector<Line> m_available;
    std::vector<Line> m_selected;
    int m_availableCurrent = -1;
    int m_selectedCurrent = -1;
};

/// Opens `select_skus` modally (with the vendor screens' menu bar) until it is closed.
void select_skus(core::Session& session);

}  // namespace quorvane::reports::frame
