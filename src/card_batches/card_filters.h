#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::card_batches {

inline constexpr std::string_view kAllCardTypes = "All CC Types";
inline constexpr std::string_view kNoCardTypes = "None";
/// Client 53's own store card, exclusive in the card-type choice.
inline constexpr std::string_view kStoreCardKey = "S";

inline constexpr std::string_view kCardTypeTitle =
    "Select Credit Card Types to Include in CC Batch";
inline constexpr std::string_view kProcessorTitle = "Select Processor to Include in CC Batch";
inline constexpr std::string_view kToggleTip = "Double click to toggle selection";
inline constexpr std::string_view kOneProcessorOnly = "You must select only 1 processor per batch.";
inline constexpr std::string_view kNoProcessorChosen =
    "You must select a processor for this batch.";

/// True when the card-type filter `vc_cc_types` leaves an order out: a card order (`mop` "R")
/// with a card type under "None", or one whose card-type letter does not occur in the list
/// text (a blank type counts as a blank, which a list of two or more types holds). "All CC
/// Types" and orders not paid by card are never left out.
[[nodiscard]] bool cardTypeFilterDrops(std::string_view vcCcTypes, std::string_view mop,
                                       std::string_view cardType);

/// One line of a filter dialog.
struct FilterRow {
    std::string key;   // the method key, or the processor name
    std::string name;  // the name shown
    bool yes = false;
};

/// The card-type dialog `filter_by_cc_type` over the card rows of `pmtmthds` in their list
/// order; its result goes into `vc_cc_types` when it closes.
class FilterByCardType : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "filter_by_cc_type";
    explicit FilterByCardType(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    /// The opening: the rows, marked from `vc_cc_types`.
    void open();
    const std::vector<FilterRow>& rows() const { return m_rows; }
    /// A double click: "Yes" becomes "No"; "No" becomes "Yes", the store card "S" exclusive.
    void toggle(size_t row);
    /// Every row but "S" to "Yes" ("S" untouched).
    void allYes();
    void allNo();
    /// The text the rows make: the "Yes" keys joined by ", ", "None" without one, "All CC
    /// Types" when every row is "Yes".
    [[nodiscard]] std::string result() const;
    /// Exit (and the close box): `vc_cc_types` takes the result and the dialog closes.
    void exit();
    /// True once exit() ran.
    bool answered() const { return m_answered; }

private:
    core::Session& m_session;
    std::vector<FilterRow> m_rows;
    bool m_answered = false;
};

/// Opens the card-type dialog and leaves its result in `vc_cc_types`.
void filter_by_cc_type(core::Session& session);

/// The processor dialog `filter_by_cc_processor` over the names of `cc_processors`, every row
/// "No"; Exit takes exactly one into `vc_cc_processor`.
class FilterByCcProcessor : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "filter_by_cc_processor";
    explicit FilterByCcProcessor(core::Session& session);
    std::string_view formName() const override { return kFormName; }

    void open();
    const std::vector<FilterRow>& rows() const { return m_rows; }
    void toggle(size_t row);
    /// Exit: with exactly one "Yes" row `vc_cc_processor` takes it and the dialog closes;
    /// otherwise its message, and the dialog stays.
    void exit();
    /// The close box: closes without a choice.
    void closeBox() { close(); }

private:
    core::Session& m_session;
    std::vector<FilterRow> m_rows;
};

/// Opens the processor dialog; `vc_cc_processor` changes only when one was chosen.
void filter_by_cc_processor(core::Session& session);

}  // namespace quorvane::card_batches
