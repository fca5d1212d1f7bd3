#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

inline constexpr std::string_view kCountyNotFoundText = " County not found in sales tax table. ";

/// The name of a county code; nullopt for 0 or a code not in `salestax_by_county`.
[[nodiscard]] std::optional<std::string> countyName(core::Session& session, int64_t countycode);

/// The county of a ZIP code when exactly one county code lists it (distinct codes), else 0.
/// A listed ZIP code matches the typed one over the length of the shorter of the two.
[[nodiscard]] int64_t countyOfZip(core::Session& session, std::string_view zipcode);

/// A county code with its name, as the customer screen shows them.
struct CountyValue {
    int64_t countycode = 0;
    std::string county;

    friend bool operator==(const CountyValue&, const CountyValue&) = default;
};

/// The county code box on leaving it: 0 gives {0, ""} silently; a known code its name; an
/// unknown code shows kCountyNotFoundText (information box) and gives {0, ""}.
[[nodiscard]] CountyValue checkCountyCode(core::Session& session, int64_t countycode);

/// Rebuilds the work table `countys_by_state` (a work area under that alias) from the
/// `salestax_by_county` rows of a state, in county-name order.
platform::Table& buildCountysByState(core::Session& session, std::string_view state);

/// The County button, steps 1-4: the chosen code, nullopt when cancelled or closed.
[[nodiscard]] std::optional<int64_t> chooseCounty(core::Session& session, std::string_view state,
                                                  int64_t countycode, std::string_view zipcode);

/// One line of the county choice.
struct CountyChoiceLine {
    int64_t recno = 0;  // of the `countys_by_state` row
    int64_t countycode = 0;
    std::string county;
    platform::Decimal cntytxrate;
    std::string text;  // name, code and rate in columns

    friend bool operator==(const CountyChoiceLine&, const CountyChoiceLine&) = default;
};

/// How the county choice ended.
enum class CountyChoice { None, Chosen, Cancelled };

/// The county choice (form "select_county", "Select County") over the open
/// `countys_by_state`: rows in county-name order, highlighted on the code passed in, else on
/// the row of the lowest code.
class SelectCounty : public platform::ScreenModel {
public:
    SelectCounty(core::Session& session, platform::Table& countys, int64_t countycode);

    static constexpr std::string_view kFormName = "select_county";
    std::string_view formName() const override { return kFormName; }

    const std::vector<CountyChoiceLine>& lines() const { return m_lines; }
    int current() const { return m_current; }
    void highlight(int index);

    /// OK, Enter or a double click: the highlighted code is chosen; closes. Over an empty
    /// list it closes as cancelled.
    void ok();
    /// The cancel button; closes.
    void cancel();

    /// None while open and after the close box.
    CountyChoice outcome() const { return m_outcome; }
    /// `curcountycode`: the code passed in until one is chosen.
    int64_t curcountycode() const { return m_curcountycode; }

private:
    core::Session& m_session;
    std::vector<CountyChoiceLine> m_lines;
    int m_current = -1;
    int64_t m_curcountycode = 0;
    CountyChoice m_outcome = CountyChoice::None;
};

/// Registers "select_county" (arguments: the county code and the ZIP code; over the open
/// `countys_by_state`, answering in the memvars `curcountycode` and `cancelpressed`).
void registerCountyLookup(core::Modules& modules);

}  // namespace quorvane::customers
