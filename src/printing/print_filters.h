#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "platform/ui/screens.h"

namespace quorvane::printing {

// The filter tables the pickers leave in the session's work area for the next new batch.
inline constexpr const char* kSkuFilterTable = "temp_select_skus_for_filter";
inline constexpr const char* kStateFilterTable = "temp_select_states_for_filter";
inline constexpr const char* kShipMethodFilterTable = "temp_select_shipmeths_for_filter";

// The store choice of client 33 (`vc_store20_radio_btn`).
inline constexpr const char* kStore20OnlyChoice = "Store 20 Orders Only";
inline constexpr const char* kExcludeStore20Choice = "Exclude Store 20 Orders";
inline constexpr const char* kNoStoreChoice = "No Choice";
inline constexpr const char* kStore20SourceName = "STORE 20";

inline constexpr const char* kFiltersTitle = "Filters for Batch Printing";
inline constexpr const char* kFiltersHeading = "Batch Printing Filters";

/// The texts of one two-list picker.
struct PickerTexts {
    const char* heading;
    const char* availableCaption;
    const char* chosenCaption;
    const char* useTip;
    const char* dontUseTip;
    const char* removeAllTip;
    const char* exitTip;
    bool closeBox;  // the window has a close box, which ends the picker without writing
};

/// One entry of a picker's lists: the fields of the result table's row, and the line shown.
struct PickerEntry {
    std::vector<platform::Value> fields;  // in the order of the result table's fields
    std::string key;                      // what both lists are ordered by
    std::string line;
};

/// The shared two-list picker over `allitems` (available) and `useditem` (chosen), both of
/// the result table's layout. Every opening starts with an empty chosen list and a full
/// available list; Exit writes the chosen rows as the result table, left open with its tags.
class FilterPicker : public platform::ScreenModel {
public:
    ~FilterPicker() override;

    const PickerTexts& texts() const { return m_texts; }

    /// The opening: `allitems` from the picker's source, `useditem` empty.
    void open();

    std::vector<std::string> availableLines() const;
    std::vector<std::string> chosenLines() const;
    int availableCurrent() const { return m_availableCurrent; }
    int chosenCurrent() const { return m_chosenCurrent; }
    void setAvailableCurrent(int index);
    void setChosenCurrent(int index);

    /// "Use - >" is enabled while something is left to choose (or nothing is chosen);
    /// "<- Don't Use" and "<- Remove all" while something is chosen.
    bool useEnabled() const { return !m_available.empty() || m_chosen.empty(); }
    bool dontUseEnabled() const { return !m_chosen.empty(); }
    bool removeAllEnabled() const { return !m_chosen.empty(); }

    /// "Use - >" and a double-click on an available row: the current available row moves.
    void use();
    /// "<- Don't Use" and a double-click on a chosen row: the current chosen row moves back.
    void dontUse();
    /// "<- Remove all".
    void removeAll();
    /// "Exit" and the menu's File Exit: the earlier result closed, the chosen rows written as
    /// the new result table (left open on its first tag), the work tables closed.
    void exit();
    /// The window's close box: ends the picker and writes nothing.
    void closeBox();
    /// A Help item of the picker's menu bar: its module ("manual", "osmessod", "about").
    void help(std::string_view module);

protected:
    FilterPicker(core::Session& session, const char* resultTable, PickerTexts texts);
    /// The available entries, in the order the list shows them.
    virtual std::vector<PickerEntry> source() = 0;
    core::Session& session() { return m_session; }

private:
    void moveInto(std::vector<PickerEntry>& list, PickerEntry entry);
    std::shared_ptr<const platform::TableSchema> layout() const;
    std::vector<platform::Record> rowsOf(const std::vector<PickerEntry>& entries,
                                         const platform::Table& table) const;

    core::Session& m_session;
    std::string m_resultTable;
    PickerTexts m_texts;
    std::unique_ptr<platform::WorkTable> m_allitems;
    std::unique_ptr<platform::WorkTable> m_useditem;
    std::vector<PickerEntry> m_available;
    std::vector<PickerEntry> m_chosen;
    int m_availableCurrent = -1;
    int m_chosenCurrent = -1;
};

/// `select_skus_for_filter`: every `skumast` row with a SKU, in SKU order.
class SelectSkusForFilter : public FilterPicker {
public:
    explicit SelectSkusForFilter(core::Session& session);
    static constexpr std::string_view kFormName = "select_skus_for_filter";
    std::string_view formName() const override { return kFormName; }

protected:
    std::vector<PickerEntry> source() override;
};

/// `select_states_for_filter`: the distinct states of `zipcodes`, in state order.
class SelectStatesForFilter : public FilterPicker {
public:
    explicit SelectStatesForFilter(core::Session& session);
    static constexpr std::string_view kFormName = "select_states_for_filter";
    std::string_view formName() const override { return kFormName; }

protected:
    std::vector<PickerEntry> source() override;
};

/// `select_shipmeths_for_filter`: every named, numbered `shipmeth` row, in name order.
class SelectShipmethsForFilter : public FilterPicker {
public:
    explicit SelectShipmethsForFilter(core::Session& session);
    static constexpr std::string_view kFormName = "select_shipmeths_for_filter";
    std::string_view formName() const override { return kFormName; }

protected:
    std::vector<PickerEntry> source() override;
};

/// The filters screen `batch_print_filters` over the new batch's store choice. It stores
/// nothing itself: each picker stores its choice when it is left.
class BatchPrintFilters : public platform::ScreenModel {
public:
    /// `store20Choice` is the new batch's `vc_store20_radio_btn`.
    BatchPrintFilters(core::Session& session, std::string& store20Choice);
    static constexpr std::string_view kFormName = "batch_print_filters";
    std::string_view formName() const override { return kFormName; }

    /// The store options are shown and enabled for client 33 only.
    bool storeOptionsShown() const;
    const std::string& storeChoice() const { return m_store20Choice; }
    /// One of the three store captions; others are ignored, as is any choice off client 33.
    void setStoreChoice(std::string_view caption);

    /// "Skus", "States", "Shipping Methods": the pickers, each modal.
    void skus();
    void states();
    void shippingMethods();
    /// The exit button.
    void exit() { close(); }

private:
    core::Session& m_session;
    std::string& m_store20Choice;
};

/// Runs the filters screen over the new batch's store choice.
void batch_print_filters(core::Session& session, std::string& store20Choice);

// --- what the choice means to a new batch ------------------------------------------------

/// The filter table of a kind when it is open and holds at least one row; nullptr (no filter
/// of that kind) otherwise.
[[nodiscard]] platform::Table* activeFilterTable(core::Session& session,
                                                 std::string_view filterTable);

/// A condition for the WHERE clause of a query over `orders`, with its bound values; empty
/// SQL when the filter puts no condition.
struct FilterCondition {
    std::string sql;
    std::vector<platform::Value> params;
    bool empty() const { return sql.empty(); }
};

/// The conditions the chosen filters put on the orders named `alias` in a query over the
/// table `orders` (an open `orders` of the data set). The work tables are read in the same
/// statement, so the query must run on the session's own connection.
/// - ship methods: the order's `shipvia` is a chosen `smnum`;
[[nodiscard]] FilterCondition shipMethodCondition(core::Session& session,
                                                  const platform::Table& orders,
                                                  std::string_view alias);
/// - store, client 33 only: the order's `odr_source` names (or, excluding, does not name) a
///   source whose trimmed name is "STORE 20"; an order whose source is not in `source` fails
///   either choice; "No Choice" and other clients give no condition;
[[nodiscard]] FilterCondition storeCondition(core::Session& session, const platform::Table& orders,
                                             std::string_view alias,
                                             std::string_view store20Choice);
/// - SKUs: an active line (`it_status` empty or "A") holds an item `skus` maps to a chosen
///   SKU;
[[nodiscard]] FilterCondition skuCondition(core::Session& session, const platform::Table& orders,
                                           std::string_view alias);
/// - states: the ship-to customer (`shiptocust`, else the buyer) lives in a chosen state.
[[nodiscard]] FilterCondition stateCondition(core::Session& session, const platform::Table& orders,
                                             std::string_view alias);

/// Closes the three filter tables, which removes them (the new batch does so once it has
/// built its list, whether or not it applied them).
void dropPrintFilterTables(core::Session& session);

/// Registers "batch_print_filters" (its argument, when given, is the store choice; the
/// chosen caption is left in `vc_store20_radio_btn`) and the three pickers.
void registerPrintFilterModules(core::Modules& modules);

}  // namespace quorvane::printing
