#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::order_dialogs {

/// One row of the pick lists `sc_skus` and `items_temp`.
struct ItemPickRow {
    std::string item;
    std::string descrip;
    int64_t onhand = 0;
    int64_t reserved = 0;
    friend bool operator==(const ItemPickRow&, const ItemPickRow&) = default;
};

/// `sc_skus` for a typed text: one row per active stock record whose size/colour root is
/// the text (whole value, trailing blanks aside), with its catalog item, in item order.
[[nodiscard]] std::vector<ItemPickRow> sizeColorRows(core::Session& session,
                                                     std::string_view typed);
/// `items_temp` for a typed text: one row per catalog item beginning with the text whose
/// stock record is active, in item order. "%", "_" and "\" in the text match themselves.
[[nodiscard]] std::vector<ItemPickRow> similarItemRows(core::Session& session,
                                                       std::string_view typed);

/// The two pick lists of line entry: `size_color_lookup` ("Size\Color Lookup") and
/// `item_lookup` ("Item was not found: Similar Items"). The result starts as the text
/// passed in, which the form returns when it is closed from its title bar.
class ItemPickList : public platform::ScreenModel {
public:
    static constexpr std::string_view kSizeColorForm = "size_color_lookup";
    static constexpr std::string_view kSimilarItemsForm = "item_lookup";
    static constexpr std::array<std::string_view, 2> kFormNames = {kSizeColorForm,
                                                                   kSimilarItemsForm};
    std::string_view formName() const override { return m_form; }

    /// How the form was left.
    enum class Ending { TitleBar, Select, Cancel };

    ItemPickList(std::string_view form, std::string typed, std::vector<ItemPickRow> rows);

    std::string heading() const;
    std::array<std::string, 4> columnHeadings() const;
    const std::vector<ItemPickRow>& rows() const { return m_rows; }
    int current() const { return m_current; }
    void setCurrent(int row);

    /// The select button and a double-click: the highlighted row's item.
    void select();
    /// The cancel button: an empty text.
    void cancel();

    /// `curscroot` / `curitemroot`.
    const std::string& result() const { return m_result; }
    Ending ending() const { return m_ending; }

private:
    std::string_view m_form;
    std::vector<ItemPickRow> m_rows;
    int m_current = -1;
    std::string m_result;
    Ending m_ending = Ending::TitleBar;
};

/// The size and colour list `size_color_lookup` of a root item (the list of sizeColorRows):
/// the chosen item, "" on Cancel, the text passed in when it was closed from its title bar.
[[nodiscard]] std::string size_color_lookup(core::Session& session, const std::string& item);
/// The item list `item_lookup` for a typed text (the list of similarItemRows): the chosen
/// item, "" on Cancel, nullopt when it was closed from its title bar (the typed text then
/// stays).
[[nodiscard]] std::optional<std::string> item_lookup(core::Session& session,
                                                     const std::string& typed);

/// The no-longer-available notice of client 75 over `tmp_nla_item`, the stock record of an
/// item: the heading by its expected date, and its back-order notes with that date when it
/// has notes.
class NlaNotice : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "nla_message";
    std::string_view formName() const override { return kFormName; }

    NlaNotice(std::string notes, platform::Date expected, platform::Date today);

    std::string heading() const;
    /// The notes, the label "Date Expected:" and the date are shown only with notes.
    bool showsNotes() const { return !platform::alltrim(m_notes).empty(); }
    const std::string& notes() const { return m_notes; }
    platform::Date expected() const { return m_expected; }
    /// OK.
    void ok() { close(); }

private:
    std::string m_notes;
    platform::Date m_expected;
    platform::Date m_today;
};

/// The SKU notice: heading "SKU Notes" and the notice text.
class SkuNotice : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "sku_message";
    std::string_view formName() const override { return kFormName; }

    SkuNotice(std::string sku, std::string warning)
        : m_sku(std::move(sku)), m_warning(std::move(warning)) {}

    const std::string& sku() const { return m_sku; }
    const std::string& warning() const { return m_warning; }
    /// The exit button.
    void exit() { close(); }

private:
    std::string m_sku;
    std::string m_warning;
};

/// The no-longer-available notice `nla_message` of an item (its stock record in
/// `tmp_nla_item` while it is shown).
void nla_message(core::Session& session, const std::string& item);
/// The SKU notice `sku_message` with the stock record's warning text.
void sku_message(core::Session& session, const std::string& sku, const std::string& warning);

}  // namespace quorvane::order_dialogs
