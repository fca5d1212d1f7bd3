#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

inline constexpr std::string_view kCustNotFoundCaption =
    "Customer Was Not Found Using The Selected Criteria";
inline constexpr std::string_view kCustNotFoundHeading = "Add a New Customer";
inline constexpr std::string_view kCustNotFoundHint = "Double click on city to select.";

/// Text in the address case of `datacfg.caddrcase`: "UPPER", "PROPER"; any other value
/// leaves it as it is.
[[nodiscard]] std::string addressCase(std::string_view text, std::string_view caddrcase);

/// One line of the not-found screen's list, from `cur_zips`.
struct NotFoundZipLine {
    std::string city;
    std::string state;
    std::string zipcode;
    std::string province;

    friend bool operator==(const NotFoundZipLine&, const NotFoundZipLine&) = default;
};

/// The not-found screen (form "cust_not_found") over the search memvars `clastname`,
/// `ccompany`, `czipcode`, `cphone`, `gc_city`, `gc_state`, `gc_province`. The work table
/// `cur_zips` lives as long as the model.
class CustNotFound : public platform::ScreenModel {
public:
    explicit CustNotFound(core::Session& session);
    ~CustNotFound() override;

    static constexpr std::string_view kFormName = "cust_not_found";
    std::string_view formName() const override { return kFormName; }

    /// The opening: the names in the address case, `cur_zips` for the searched ZIP code, and
    /// the first row as the start values unless a city is set.
    void open();

    /// The read-only boxes, as the memvars hold them.
    std::string lastname() const;
    std::string company() const;
    std::string zipcode() const;
    std::string phone() const;
    std::string city() const;
    std::string state() const;
    std::string province() const;

    const std::vector<NotFoundZipLine>& lines() const { return m_lines; }
    /// The highlighted line; -1 over an empty list. Highlighting changes no value.
    int current() const { return m_current; }
    void highlight(int index);

    /// Enter on a line: city (address case), state (capitals), the full ZIP code into
    /// `czipcode`, and province from it.
    void choose();
    /// A double click on a line: chosen as by Enter, then closes as "Add Customer".
    void doubleClick(int index);
    /// "Add Customer": the flag true; closes.
    void addCustomer();
    /// The cancel button and the close box: the flag false; closes.
    void cancel();

    /// `vl_go_to_cust_screen_with_add`.
    bool goToCustScreenWithAdd() const { return m_add; }

private:
    std::string text(std::string_view memvar) const;
    std::string caddrcase();

    core::Session& m_session;
    std::unique_ptr<platform::Table> m_curZips;
    std::vector<NotFoundZipLine> m_lines;
    int m_current = -1;
    bool m_add = false;
};

/// cust_not_found over the search memvars; true when the operator chose to add (also left in
/// the memvar `vl_go_to_cust_screen_with_add`).
[[nodiscard]] bool cust_not_found(core::Session& session);

/// Registers "cust_not_found".
void registerCustNotFound(core::Modules& modules);

}  // namespace quorvane::customers
