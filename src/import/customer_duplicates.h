#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {

/// Where the customer-duplicates dialog was opened from.
enum class CallLocation { From_grid, From_import_orders };

/// The imported values the dialog compares with each candidate. `cardnum` is shown masked;
/// the card is compared by `cardHash`.
struct DupPerson {
    std::string firstname, lastname, company, addr, addr2, city, state, zipcode, phone;
    std::string cardnum;   // masked, "" for none
    std::string cardHash;  // keyed hash of the digits, "" for none
};

/// What the caller of `custdups` prepares besides `tmpdups`.
struct CustDupsRequest {
    DupPerson imported;
    std::string tshipcust;  // the " Imported Name" line (see tshipcustLine)
    CallLocation callLocation = CallLocation::From_import_orders;
};

/// A candidate's list line: the number right-aligned in ten, two blanks, last name (15),
/// ", ", first name (10), two blanks, address (25), two blanks, city (16), two blanks,
/// state, two blanks, phone; names, address, city and state upper-cased.
[[nodiscard]] std::string dupListLine(const platform::Record& cust);
/// The imported line in the same layout: twelve blanks, then the values (no number).
[[nodiscard]] std::string tshipcustLine(std::string_view lastname, std::string_view firstname,
                                        std::string_view addr, std::string_view city,
                                        std::string_view state, std::string_view phone);

/// One value of the comparison panel: the imported text, the candidate's, and whether they
/// are the same (shown yellow) or differ (cyan).
struct ComparedValue {
    std::string imported;
    std::string existing;
    bool same = false;
};

/// The comparison panel for the highlighted candidate.
struct DupComparison {
    int64_t custnum = 0;
    ComparedValue name, company, addr, addr2, city, state, zipcode, phone, cardnum;
};

/// The customer-duplicates dialog "custdups" ("Customer Duplicates") over the candidates of
/// `tmpdups`, read into the model when it opens (the caller's `tmpdups` is not moved).
class CustDups : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "custdups";
    static constexpr std::string_view kCaption = "Customer Duplicates";
    static constexpr std::string_view kListHeading = "Existing Dravik Customer (s)";
    static constexpr std::string_view kImportedLabel = " Imported Name";
    static constexpr std::string_view kImportColumn = "Customer to Import:";
    static constexpr std::string_view kExistingColumn = "Existing Dravik Customer:";
    static constexpr std::string_view kAppendCaption = "Append Orders to this customer";
    static constexpr std::string_view kExitCaption = "Exit";
    static constexpr std::string_view kAddNewCaption = "Add as New customer";
    std::string_view formName() const override { return kFormName; }

    CustDups(core::Session& session, CustDupsRequest request);

    const std::vector<std::string>& lines() const { return m_lines; }
    const std::string& tshipcust() const { return m_request.tshipcust; }
    int current() const { return m_current; }
    void highlight(int index);
    /// The panel for the highlighted candidate (custnum 0 and empty values without one).
    DupComparison comparison() const;

    /// "Append Orders to this customer" / "Exit" from the grid.
    std::string_view firstButtonCaption() const;
    bool addAsNewVisible() const { return m_request.callLocation != CallLocation::From_grid; }

    /// The first button, a double-click or Enter on a line: takes the highlighted
    /// candidate (from the grid: only closes).
    void appendOrders();
    /// "Add as New customer" or the close box: closes without a choice.
    void addAsNew();

    bool switchcust() const { return m_switchcust; }
    /// The candidate taken; nullopt for none.
    std::optional<int64_t> chosen() const;

private:
    CustDupsRequest m_request;
    std::vector<platform::Record> m_candidates;
    std::vector<std::string> m_lines;
    int m_current = -1;
    bool m_switchcust = false;
};

/// Shows `custdups` over the current `tmpdups`; the number of the chosen candidate, nullopt
/// for "Add as New customer", the close box, or any answer from the grid. `tmpdups` is left
/// on the chosen candidate.
[[nodiscard]] std::optional<int64_t> custdups(core::Session& session,
                                              const CustDupsRequest& request);

/// The ship-to duplicates dialog "shipdups" (no caption, no close box).
class ShipDups : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "shipdups";
    static constexpr std::string_view kHeading = "SHIP TO Customer Duplicates";
    static constexpr std::string_view kSelectCaption = "Select This Customer";
    static constexpr std::string_view kSelectTip =
        "Merge the imported data into the selected existing customer record.";
    static constexpr std::string_view kContinueCaption = "Continue Adding Customer";
    static constexpr std::string_view kContinueTip =
        "Continue Adding the Imported Name as a New Customer.";
    static constexpr std::string_view kCancelCaption = "Cancel New Entry";
    static constexpr std::string_view kCancelTip = "Cancel Addition of Imported Customer Name.";
    std::string_view formName() const override { return kFormName; }

    ShipDups(core::Session& session, std::string tshipcust);

    const std::vector<std::string>& lines() const { return m_lines; }
    const std::string& tshipcust() const { return m_tshipcust; }
    int current() const { return m_current; }
    void highlight(int index);

    /// "Select This Customer" or choosing a line.
    void selectCustomer();
    /// "Continue Adding Customer".
    void continueAdding();
    /// "Cancel New Entry".
    void cancelEntry();

    bool switchcust() const { return m_switchcust; }
    bool cancelentry() const { return m_cancelentry; }
    std::optional<int64_t> chosen() const;

private:
    std::string m_tshipcust;
    std::vector<int64_t> m_numbers;
    std::vector<std::string> m_lines;
    int m_current = -1;
    bool m_switchcust = false;
    bool m_cancelentry = false;
};

/// The answer of `shipdups`.
struct ShipDupsResult {
    bool switchcust = false;
    bool cancelentry = false;
    int64_t custnum = 0;  // the chosen candidate when switchcust
};

/// Shows `shipdups` over the current `tmpdups` (left on the chosen candidate).
[[nodiscard]] ShipDupsResult shipdups(core::Session& session, std::string_view tshipcust);

}  // namespace quorvane::import
