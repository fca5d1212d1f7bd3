#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Record;
class Table;
}  // namespace quorvane::platform

namespace quorvane::card_batches {

/// The alias the order selection of a card batch is open under.
inline constexpr std::string_view kSrchtemp = "srchtemp";
/// The layouts of that selection: the standard one and client 62's settlement selection.
/// (The customer screens use the alias for a layout of their own.)
inline constexpr std::string_view kSelectionLayout = "srchtemp_ccbatch";
inline constexpr std::string_view kWexmoorSelectionLayout = "srchtemp_ccbatch_wexmoor";
/// The most rows client 62's settlement selection keeps selected.
inline constexpr int64_t kWexmoorBatchSize = 201;

/// The order kinds of the selection (`pickodrbtn`).
enum class OrderKind { ExcludeReturns = 1, AllOrders = 2, ZeroValueOnly = 3, ReturnsOnly = 4 };

inline constexpr std::string_view kSelectTitle = "Select Orders to Process";
inline constexpr std::string_view kSelectLabel = "Process Payments for:";
inline constexpr std::string_view kAllDates = "All Dates";
inline constexpr std::string_view kNeedReturnProcessor =
    "You must select a processor for return batches.";
inline constexpr std::string_view kNoMatchingOrders = "No matching records found to process!";
inline constexpr std::string_view kIndexingText = "Indexing Temp table...";
inline constexpr std::string_view kProcessStatus = "Process using selected criteria.";
inline constexpr std::string_view kCloseStatus = "Close screen.";

/// A number right-aligned in `width` characters; a wider one is shown whole.
[[nodiscard]] std::string rightAligned(int64_t number, size_t width);
/// `descline` of a selection row: order number (10), customer number (7), "last, first" cut
/// to 17, order date, the total in whole dollars ("$1,235", 7) and the phone, with the gaps
/// between them.
[[nodiscard]] std::string selectionDescline(const platform::Record& row);
/// An amount rounded to whole dollars with a floating "$" and thousands commas ("$1,235",
/// "-$12").
[[nodiscard]] std::string wholeDollars(platform::Decimal amount);

/// An empty card-batch selection of the layout, open under `srchtemp` in place of whatever was
/// open there (a test or a fixture fills it with rows of its own).
platform::Table& newSelectionTable(core::Session& session,
                                   std::string_view layout = kSelectionLayout);

/// Builds `srchtemp` anew from the criteria of CardBatchState: one row per order that passes
/// every test, selected "Yes" up to `datacfg.ccbhmax`. Returns 0.
int procodrs(core::Session& session);
/// Client 62's settlement selection: procodrs with its differences (the payment's parts, no
/// card-type or processor filter, 201 rows selected). Returns 0.
int procodrs_wexmoor(core::Session& session);

/// The criteria screen `prosodrs` ("Select Orders to Process") over CardBatchState.
class SelectOrders : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "prosodrs";
    explicit SelectOrders(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    /// "Date range?": the range dialog; Cancel turns the range off ("All Dates"), any other
    /// close turns it on with the dates chosen.
    void dateRange();
    bool useDateRange() const;
    const std::string& dateRangeText() const;

    OrderKind orderKind() const;
    /// One of the four options; "Returns Only" enables "Filter by CC Processor" for good.
    void setOrderKind(OrderKind kind);

    bool overnightOnly() const;
    void setOvernightOnly(bool on);

    /// "Contain one of these Items?": ticking opens the item picker (the list starts empty);
    /// clearing turns the filter off.
    bool itemsOnly() const;
    void setItemsOnly(bool on);
    const std::string& itemList() const;

    bool sourceKeyOnly() const;
    void setSourceKeyOnly(bool on);
    bool sourceKeyEnabled() const { return sourceKeyOnly(); }
    const std::string& sourceKey() const;
    void setSourceKey(std::string_view key);

    /// "Filter by Credit Card Type" and the text it left.
    void filterByCardType();
    const std::string& cardTypes() const;
    /// "Filter by CC Processor" and the name it left.
    bool processorFilterEnabled() const { return m_processorEnabled; }
    void filterByProcessor();
    const std::string& processor() const;

    /// "Preferences".
    void preferences();
    /// "Process": the selection; closes with `processorders` true when it found orders.
    void process();
    /// The exit button: `processorders` false.
    void exit();

private:
    core::Session& m_session;
    bool m_processorEnabled = false;
};

/// Shows the criteria screen; it ends with `processorders` true and `srchtemp` open, or with
/// `processorders` false.
void prosodrs(core::Session& session);

}  // namespace quorvane::card_batches
