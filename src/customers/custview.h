#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/date.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

/// The card type words of the customer view ("Unknown" for a code not listed).
[[nodiscard]] std::string cardTypeText(std::string_view cardtype);

/// The order count of the customer view: live orders not cancelled, plus each archived
/// year not before the year of `entdate` (every year when it is empty). A missing
/// `ordrhist` shows its message and gives the live count.
[[nodiscard]] int64_t custviewOrderCount(core::Session& session, int64_t custnum,
                                         const platform::Date& entdate);

/// The customer view `custview`: one customer's record on one page, nothing saved. The
/// check boxes, the type choice, the notes and the source key may be changed on screen;
/// the changes are dropped when the view closes.
class CustomerView : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "custview";
    static constexpr std::string_view kCaption = "Customer View";
    static constexpr std::string_view kNoClubsText = "This customer has no club memberships.";

    /// Copies `row` (a `cust` row) into the memory copies and runs PrepareDisplay.
    CustomerView(core::Session& session, const platform::Record& row);
    std::string_view formName() const override { return kFormName; }

    /// Customer type, card type text, country name, club caption and the order count.
    void PrepareDisplay();

    /// A memory copy of a field of `cust`.
    [[nodiscard]] platform::Value value(std::string_view field) const;
    /// Changes one of the editable boxes (`active`, `donotmail`, `badaddr`, `custtype`,
    /// `comments`, `custadvert`) in the memory copy only; other fields are refused (false).
    bool setValue(std::string_view field, const platform::Value& value);

    /// "999,999" of the customer number.
    [[nodiscard]] std::string customerNumberText() const;
    /// The card number on file, masked but its last four digits (empty without one).
    [[nodiscard]] std::string cardText() const;
    /// Gross sales with two decimals.
    [[nodiscard]] std::string grossText() const;
    /// A phone or fax field in the mask "(###) ###-#### ########".
    [[nodiscard]] std::string phoneText(std::string_view field) const;
    /// The expiry in the form "##/##".
    [[nodiscard]] std::string expiryText() const;
    [[nodiscard]] int64_t orderCount() const { return m_orderCount; }
    [[nodiscard]] const std::string& cardTypeWords() const { return m_cardTypeText; }
    [[nodiscard]] const std::string& countryName() const { return m_countryName; }
    /// 1 "Prospect", 2 "Ordered", 3 "Ship-to", 0 none of the three.
    [[nodiscard]] int customerTypeChoice() const;
    /// "Member" or "Not Member".
    [[nodiscard]] const std::string& clubCaption() const { return m_clubCaption; }

    /// The Clubs button: `orvlview` for the customer when any membership exists, else the
    /// message; then PrepareDisplay.
    void clubs();
    /// The Exit button.
    void exitView();

private:
    core::Session& m_session;
    platform::Record m_row;
    int64_t m_orderCount = 0;
    std::string m_cardTypeText;
    std::string m_countryName;
    std::string m_clubCaption;
};

/// Registers the module `custview` (no arguments: the view on the current `cust` row).
void registerCustomerViewModule(core::Modules& modules);

}  // namespace quorvane::customers
