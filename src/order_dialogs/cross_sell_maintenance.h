#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
class Modules;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

inline constexpr std::string_view kCrossSellItemNotFoundText = "Error ??? - Item Number not found!";
inline constexpr std::string_view kSkuNotInSkusDbfText = " SKU not found in SKUS.DBF";
inline constexpr std::string_view kSelectItemFirstText =
    "You must select an item first before selecting a cross sell item.";
inline constexpr std::string_view kDeleteHighlightedText = "Delete the highlighted item?";
inline constexpr std::string_view kNothingToDeleteText = "There are no items to delete.";
inline constexpr std::string_view kSaveQuestionText = "Save?";
inline constexpr std::string_view kExitWithoutSavingText = "Exit without saving changes?";

/// One row of the maintenance list `cslist`.
struct CrossSellListRow {
    std::string csCsitem;
    std::string memo;
    std::string desc;
    std::string descline;
};

/// "Add/Edit Cross Sell Items" (`csitemae`): the cross-sell items, their comments, the
/// keywords and the offer flag of one item at a time.
class CrossSellMaintenance : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "csitemae";
    std::string_view formName() const override { return kFormName; }

    /// Where the cursor goes after a command.
    enum class Focus { None, ItemField, SelectItem, SelectCrossSellItem, List };

    explicit CrossSellMaintenance(core::Session& session);

    const std::string& itemField() const { return m_itemField; }
    const std::string& itemDesc() const { return m_itemDesc; }
    bool crossSell() const { return m_crossSell; }
    const std::vector<CrossSellListRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    const std::string& keywords() const { return m_keywords; }
    /// `m.csmemo`: the comment of the highlighted row.
    std::string memo() const;
    Focus focus() const { return m_focus; }

    /// The cursor enters the item field: "Save?" while an item is loaded; Yes saves it.
    void enterItemField();
    void setItemField(std::string_view text);
    /// The item field left: the item in it loaded again from the tables.
    void leaveItemField();
    /// "Select Item": the SKU look-up; a chosen item is loaded.
    void selectItem();
    void setCrossSell(bool on) { m_crossSell = on; }
    void setCurrent(int row);
    /// "Comments" left: the text goes into the highlighted row.
    void setMemo(std::string_view text);
    void setKeywords(std::string_view text) { m_keywords = std::string(text); }
    /// "Select Cross Sell Item".
    void selectCrossSellItem();
    /// "Delete Cross Sell Item".
    void deleteCrossSellItem();
    /// The save button: stores the item and closes.
    void save();
    /// The cancel button: "Exit without saving changes?".
    void cancel();

private:
    /// The item field trimmed and looked up (its description, or the not-found message and
    /// the cursor on "Select Item"), then loaded.
    void lookUpItem();
    void loadItem();
    /// Writes the flag, the cross-sell rows and the keywords of the item in the field.
    void saveItem();

    core::Session& m_session;
    std::string m_itemField;
    std::string m_loadedItem;
    std::string m_itemDesc;
    bool m_crossSell = false;
    std::vector<CrossSellListRow> m_rows;
    int m_current = -1;
    std::string m_keywords;
    Focus m_focus = Focus::ItemField;
};

/// Runs `csitemae` and waits until it closes.
void csitemae(core::Session& session);

}  // namespace quorvane::order_dialogs
