#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/schema.h"
#include "platform/ui/screens.h"

namespace quorvane::shipping {

// --- the texts of the shipping-rates screen -------------------------------------------------
inline constexpr std::string_view kChargeBandsTitle = "Add / Edit Shipping Rates";
/// Followed by the title of the catalog whose bands are shown.
inline constexpr std::string_view kChargeBandsFallbackNote =
    "This catalog does not have shipping rates set.  It uses the rates from highest number "
    "catalog:  ";
inline constexpr std::string_view kChargeBandsDeleteQuestion = "Delete shipping rate entry?";
inline constexpr std::string_view kChargeBandsSaveQuestion = " Save your changes?";
inline constexpr std::string_view kChargeBandsCancelQuestion = "Cancel Changes?";
/// Followed by the band's number as a ten-character text.
inline constexpr std::string_view kChargeBandsZoneNotFoundText = " Error: Zone record not found! ";
inline constexpr std::string_view kChargeBandsAddRatesCaption = "Add New Rates to current Catalog";
inline constexpr std::string_view kChargeBandsDeleteCaption = "Delete";
inline constexpr std::string_view kChargeBandsSaveTip = "Save changes and close screen.";
inline constexpr std::string_view kChargeBandsCancelTip = "Close screen.";
/// Shown when another workstation holds `shipzone` or one of its bands for every try;
/// nothing was written and the screen stays open.
inline constexpr std::string_view kChargeBandsBusyText =
    "The shipping rates are being changed at another workstation.  Nothing was saved.  "
    "Please try again.";
/// Shown when a new band could get no number; nothing was written.
inline constexpr std::string_view kChargeBandsNumberText =
    "A new shipping rate could not be given a number, so nothing was saved.  Please try again.";
/// Shown when the data set has no `shipzone`; nothing was written.
inline constexpr std::string_view kChargeBandsMissingText =
    "The shipping rates table could not be opened.  Nothing was saved.";

/// The work table of the screen (declared as `Cat_Ship_Rates`; names are case-blind).
inline constexpr std::string_view kCatShipRates = "cat_ship_rates";

/// One column of the grid: the field, its heading, whether it is typed into, whether it
/// holds a number.
struct ChargeBandColumn {
    std::string_view field;
    std::string_view heading;
    bool editable = false;
    bool number = false;
};

/// The eight columns of the grid, in order.
inline constexpr std::array<ChargeBandColumn, 8> kChargeBandColumns = {{
    {"zonemin", "Min $", true, true},
    {"zonemax", "Max$", true, true},
    {"desc", "Description", true, false},
    {"standard", "Standard", true, true},
    {"secondday", "2nd Day", true, true},
    {"overnight", "Overnight", true, true},
    {"catnum", "Catalog #", false, true},
    {"cattitle", "Catalog  Title", false, false},
}};

/// The shipping-rates screen "shippingrates_ae" ("Add / Edit Shipping Rates") of one
/// catalog, the current catalog: a grid over the work table `cat_ship_rates`, a copy of the
/// catalog's `shipzone` bands or, when it has none, of the bands of the highest catalog
/// number that has some (with kChargeBandsFallbackNote and that catalog's title). The
/// grid's edits reach the copy at once and `shipzone` only through Save or "Add New Rates
/// to current Catalog", each in one transaction that lands whole or not at all. The current
/// catalog number never changes, whatever catalog's bands are shown.
class ChargeBands : public platform::ScreenModel {
public:
    /// Opens on the catalog `catnum` titled `cattitle` (shown only) and builds the copy.
    ChargeBands(core::Session& session, int64_t catnum, std::string cattitle);
    ~ChargeBands() override;

    static constexpr std::string_view kFormName = "shippingrates_ae";
    std::string_view formName() const override { return kFormName; }

    /// The current catalog: the one the screen was opened for.
    [[nodiscard]] int64_t catnum() const { return m_catnum; }
    [[nodiscard]] const std::string& catalogTitle() const { return m_cattitle; }
    /// The catalog whose bands were copied (the current one, the fallback, or 0 when
    /// `shipzone` has no bands at all).
    [[nodiscard]] int64_t shownCatalog() const { return m_shownCatalog; }
    /// Empty when the current catalog has bands (or no catalog has any), else
    /// kChargeBandsFallbackNote and the title of the catalog shown.
    [[nodiscard]] const std::string& note() const { return m_note; }

    [[nodiscard]] size_t rowCount() const { return m_rows.size(); }
    /// A row's values as the work table holds them (`zonenum` 0 for a row added here).
    [[nodiscard]] const platform::Record& row(size_t at) const { return m_rows.at(at).values; }
    /// A cell as the grid shows it: numbers with their decimals (the catalog number
    /// plainly), texts without trailing blanks; empty out of range.
    [[nodiscard]] std::string cellText(size_t at, size_t column) const;
    /// Typing into a cell. Refused (false, nothing changed) out of range, for a column that
    /// is not edited, for text past the field's width, and for a money cell that is no
    /// number (letters) or does not fit its field (sign and point counted); an empty money
    /// cell is 0. Overlapping bands and Min above Max are taken as typed.
    bool setCell(size_t at, size_t column, std::string_view typed);

    /// The highlighted row; -1 when the grid is empty.
    [[nodiscard]] int current() const { return m_current; }
    void setCurrent(int at);

    /// A row added at the end of the grid (zonenum 0, limits 0), highlighted.
    void addRow();
    /// "Delete": asks kChargeBandsDeleteQuestion; Yes removes the highlighted row from the
    /// grid (its band, when it has a number, is deleted by the next Save). True when removed.
    bool deleteRow();
    /// "Add New Rates to current Catalog": asks kChargeBandsSaveQuestion; Yes appends every
    /// row of the grid to `shipzone` as a new band of the current catalog, each with a new
    /// `zonenum` and the current catalog's title, in one transaction. The grid and the note
    /// stay and the screen stays open. True when the bands were stored.
    bool addNewRates();
    /// Save: asks kChargeBandsSaveQuestion (No: nothing written, the screen open). Yes, in
    /// grid order and in one transaction: a row with a `zonenum` is written over its band,
    /// or shows kChargeBandsZoneNotFoundText and its number after the commit when the band
    /// is gone (the other rows are still written); a row without one and with a limit above
    /// 0 becomes a new band of the catalog of the last existing row written before it (the
    /// current catalog when there was none); a row with both limits 0 is dropped; the bands
    /// of rows removed by Delete are deleted. Then the screen closes. A band held by another
    /// workstation, a table kept busy or a new band that gets no number writes nothing,
    /// with a message, and the screen stays open. True when stored.
    bool save();
    /// Cancel: asks kChargeBandsCancelQuestion; Yes closes without writing.
    void cancel();

private:
    struct GridRow {
        platform::Record values;
        int64_t workRecno = 0;
    };

    platform::Table* workTable() const;
    void load();
    /// Runs `write` over `shipzone` in one serial write; false after the message when the
    /// table is missing, busy, or a new number could not be taken.
    bool writeBands(const std::function<void(platform::Table&)>& write);

    core::Session& m_session;
    int64_t m_catnum = 0;
    std::string m_cattitle;
    int64_t m_shownCatalog = 0;
    std::string m_note;
    std::shared_ptr<const platform::TableSchema> m_layout;
    std::vector<GridRow> m_rows;
    std::vector<int64_t> m_deletedZones;
    int m_current = -1;
};

/// What the charge bands give an order (see shipZoneCharge).
struct ZoneCharge {
    /// The charge at cents; 0 when no band applied.
    platform::Decimal charge;
    /// True when a band of `shipzone` gave the charge.
    bool applied = false;
};

/// The shipping charge of an order by the charge bands, for order entry's totals: only on
/// a data set whose `datasets.shipcharge` (the session's current `datasets` row) is "Value"
/// (case and surrounding blanks aside) or empty, otherwise nothing applies. The bands are
/// those of `catnum`, or of the highest catalog number that has bands when it has none. A
/// merchandise `value` up to
/// `datacfg.shipcalcmx` (included) takes the first band (record order) whose `zonemin` ..
/// `zonemax` holds it, limits included, and its amount; above it, the first band whose
/// `zonemin` is `shipcalcmx` + 0.01 or whose `percentage` is set, and `value` × its figure /
/// 100, rounded to cents. The figure is `overnight` when `methodType` (GetSMType of the
/// order's ship method) is "O" or `overnight` (the order's flag) is set, `secondday` for
/// "S", else `standard` (an unknown or empty type counts as ground). With
/// `flaggedPercentBands` false, only the band starting at `shipcalcmx` + 0.01 serves above
/// the ceiling (the batch totals' rule). Reads `shipzone` apart from the work areas, so no
/// table moves.
[[nodiscard]] ZoneCharge shipZoneCharge(core::Session& session, int64_t catnum,
                                        platform::Decimal value, std::string_view methodType,
                                        bool overnight, bool flaggedPercentBands = true);

/// The launcher `shippingrates_ae`: arguments (catalog number, title); without a title it
/// is looked up in `catalogs`, without a number the memory variable `catnum` is taken.
/// Shows the screen modally and returns when it closes.
void shippingrates_ae(core::Session& session, const std::vector<platform::Value>& arguments);

/// Registers the module "shippingrates_ae".
void registerChargeBandModules(core::Modules& modules);

}  // namespace quorvane::shipping
