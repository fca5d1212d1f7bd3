#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/work_table.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

inline constexpr const char* kAddccschHeading = "Add Credit Card Search Criteria";
inline constexpr const char* kAddccschCancelQuestion = "Cancel?";
inline constexpr const char* kSeladvHeading = "  Select Source Keys:  ";
inline constexpr const char* kSeladvHint =
    "Add all the Source Keys you want to include in the list, seperated by spaces or commas.";
inline constexpr const char* kItemPickerTitle = "Select Items For Filter";

/// The card-number dialog `addccsch` over the filter's `srchcardnum` (a secret session
/// value): Save keeps the number as typed (upper case), Cancel after "Cancel?" empties it.
class AddCcSearch : public platform::ScreenModel {
public:
    explicit AddCcSearch(core::Session& session);
    static constexpr std::string_view kFormName = "addccsch";
    std::string_view formName() const override { return kFormName; }

    const std::string& number() const { return m_number; }
    void setNumber(std::string_view text);
    /// Save and the window's close box.
    void save();
    void cancel();
    /// True once Save or Cancel closed the dialog.
    bool answered() const { return m_answered; }

private:
    core::Session& m_session;
    std::string m_number;
    bool m_answered = false;
};

/// The source-key list dialog `seladv` over the filter's `advlist`.
class SelectSourceKeys : public platform::ScreenModel {
public:
    explicit SelectSourceKeys(core::Session& session);
    static constexpr std::string_view kFormName = "seladv";
    std::string_view formName() const override { return kFormName; }

    const std::string& list() const { return m_list; }
    void setList(std::string_view text) { m_list = std::string(text); }
    /// "Add S. K.": the look-up `advtlkup`; a key chosen (in `itemvalue`) is appended to the
    /// trimmed list after a blank.
    void addKey();
    void save();
    /// The list back as it was when the dialog opened.
    void cancel();

private:
    core::Session& m_session;
    std::string m_original;
    std::string m_list;
};

/// One row of a list of the item picker.
struct PickedItem {
    std::string sku;
    std::string defaultdsc;
    bool hidden = false;  // `l_filter`: hidden by the filter boxes
    std::string line() const;
};

/// The item picker `select_items_for_filter`: the items of `skus` in `allitems`, the chosen
/// ones in `useditem`; Exit writes `temp_select_items_for_filter` and `itemlist`.
class SelectItemsForFilter : public platform::ScreenModel {
public:
    explicit SelectItemsForFilter(core::Session& session);
    ~SelectItemsForFilter() override;
    static constexpr std::string_view kFormName = "select_items_for_filter";
    std::string_view formName() const override { return kFormName; }

    /// The opening: `allitems` from every `skus` row with an item number, `useditem` empty.
    void open();

    /// The lines shown: the available rows not hidden, and the selected rows.
    std::vector<std::string> availableLines() const;
    std::vector<std::string> selectedLines() const;
    int availableCurrent() const { return m_availableCurrent; }
    int selectedCurrent() const { return m_selectedCurrent; }
    void setAvailableCurrent(int index);
    void setSelectedCurrent(int index);

    bool useEnabled() const;
    bool dontUseEnabled() const;
    bool removeAllEnabled() const { return dontUseEnabled(); }

    /// "Use - >" (and a double click on an available row).
    void use();
    /// "<- Don't Use" (and a double click on a selected row).
    void dontUse();
    /// "<- Remove all".
    void removeAll();

    const std::string& itemFilter() const { return m_itemFilter; }
    const std::string& descriptionFilter() const { return m_descriptionFilter; }
    void setItemFilter(std::string_view text) { m_itemFilter = std::string(text); }
    void setDescriptionFilter(std::string_view text) { m_descriptionFilter = std::string(text); }
    /// Either filter box left: the available rows tested again.
    void applyFilters();
    /// "Clear Filters": both boxes empty, every available row shown, the cursor in the
    /// item-number box (focusItemFilter()).
    void clearFilters();
    bool focusItemFilter() const { return m_focusItemFilter; }

    /// "Exit": the result written, the work tables closed.
    void exit();

private:
    std::vector<size_t> visibleAvailable() const;
    void addAvailable(PickedItem item);

    core::Session& m_session;
    std::unique_ptr<platform::WorkTable> m_allitems;
    std::unique_ptr<platform::WorkTable> m_useditem;
    std::vector<PickedItem> m_available;  // in item-number order
    std::vector<PickedItem> m_selected;   // in item-number order
    int m_availableCurrent = -1;
    int m_selectedCurrent = -1;
    std::string m_itemFilter;
    std::string m_descriptionFilter;
    bool m_focusItemFilter = false;
};

/// Registers "addccsch", "seladv" and "select_items_for_filter".
void registerFilterDialogs(core::Modules& modules);

}  // namespace quorvane::customers
