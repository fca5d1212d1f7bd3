#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/ui/screens.h"

namespace quorvane::config {

/// The texts of the sales-tax screens.
inline constexpr std::string_view kDeleteStateQuestion =
    "Delete highlighted State and Tax percentage?";
inline constexpr std::string_view kStateInUseText =
    "The state could not be saved because another workstation is changing it. Please try "
    "again.";
inline constexpr std::string_view kStateGoneText =
    "The state was not saved: another workstation has deleted it.";
inline constexpr std::string_view kRowInUseText =
    "The row could not be deleted because another workstation is changing it. Please try "
    "again.";

/// Makes the blank memory copies of one `salestax` row and one `salestax_by_county` row:
/// a memory variable named like each field, with its empty value. The two tables share
/// `txstate`, so one variable serves both: the county screen takes the state code of the
/// state screen from it.
void blankSalesTaxCopies(core::Session& session);

/// The list line of a `salestax` row: two blanks, then the province of a Canadian row
/// (padded to fourteen characters, the width of the code column) or the state code padded
/// to two characters and twelve blanks, then six blanks and the rate with three decimals
/// and no leading blanks ("  CA            " "      8.250").
[[nodiscard]] std::string SelPtr(const platform::Record& salestaxRow);

/// `salestax` in the session's work area, opened from the data folder when it is not open;
/// nullptr when it cannot be opened.
[[nodiscard]] platform::Table* salestaxTable(core::Session& session);

/// One line of the sales-tax list.
struct SalesTaxLine {
    int64_t recno = 0;
    std::string text;  // as SelPtr builds it

    friend bool operator==(const SalesTaxLine&, const SalesTaxLine&) = default;
};

/// The sales-tax list ("Sales Tax"): every `salestax` row in `txstate` order. Choosing a
/// line edits its state, "Add" adds one, "Del" deletes the highlighted state after a
/// question (its counties stay).
class SalesTaxList : public platform::ScreenModel {
public:
    explicit SalesTaxList(core::Session& session);

    static constexpr std::string_view kFormName = "salestax";
    std::string_view formName() const override { return kFormName; }

    /// The list built in state-code order, on its first line.
    void open();
    const std::vector<SalesTaxLine>& lines() const { return m_lines; }
    /// The highlighted line; -1 when the list is empty.
    int current() const { return m_current; }
    void setCurrent(int index);

    /// Choosing a line: the state screen in "EDIT" on its row, then the list again.
    void choose(int index);
    /// "Add": the state screen in "ADD", then the list again.
    void add();
    /// "Del": asks, then deletes the highlighted row. True when it was deleted.
    bool del();
    /// The exit button ("Close screen").
    void exitButton() { close(); }

    /// Builds the lines again, keeping the highlighted row when it is still there.
    void refreshLines(int64_t keepRecno = 0);

private:
    void chooseNow(int index);
    void addNow();
    bool delNow();
    bool standOnCurrent();

    core::Session& m_session;
    std::vector<SalesTaxLine> m_lines;
    int m_current = -1;
};

enum class SalesTaxMode { Add, Edit };

/// The field the state screen wants the cursor in.
enum class SalesTaxField { State, Province };

/// One county line of the state screen.
struct CountyLine {
    int64_t recno = 0;
    int64_t countycode = 0;
    std::string county;
    platform::Decimal rate;

    friend bool operator==(const CountyLine&, const CountyLine&) = default;
};

/// A county code as the screens show it: right-aligned in four characters (mask "9999"),
/// a wider code whole.
[[nodiscard]] std::string countyCodeText(int64_t countycode);

/// The counties of a state in county-code order: the `salestax_by_county` rows whose
/// `txstate` equals the code (blanks and case aside); a blank code lists the counties stored
/// without a state.
[[nodiscard]] std::vector<CountyLine> countiesOfState(core::Session& session,
                                                      std::string_view state);

/// The state or province add/edit screen (form "salestax_ae"): works on the memory copies
/// of one `salestax` row (the session's memory variables of its field names) and writes
/// them on Save. Its county list follows the state code being typed; county changes are
/// written at once, whether or not the state is saved.
class SalesTaxEditor : public platform::ScreenModel {
public:
    /// In Edit mode the editor works on the current row of the session's `salestax`.
    SalesTaxEditor(core::Session& session, SalesTaxMode mode);

    static constexpr std::string_view kFormName = "salestax_ae";
    std::string_view formName() const override { return kFormName; }
    SalesTaxMode mode() const { return m_mode; }

    /// The opening: every copy blank in "ADD", the row's values in "EDIT".
    void open();

    std::string state() const;
    platform::Decimal rate() const;
    bool taxByCounty() const;
    bool canadian() const;
    std::string province() const;
    platform::Decimal gst() const;
    platform::Decimal hst() const;
    platform::Decimal pst() const;
    /// A number as its field shows it: the mask's decimals, no leading blanks.
    static std::string shown(platform::Decimal value, int decimals);

    /// "State:": upper case, cut to two characters; the county list follows. False (the
    /// code unchanged) for text with a control character.
    [[nodiscard]] bool setState(std::string_view typed);
    /// The rate fields; false (the value unchanged) for text their mask does not take.
    [[nodiscard]] bool setRate(std::string_view typed);
    [[nodiscard]] bool setGst(std::string_view typed);
    [[nodiscard]] bool setHst(std::string_view typed);
    [[nodiscard]] bool setPst(std::string_view typed);
    void setTaxByCounty(bool on);
    /// "Canadian?": enables the Canadian group and moves the cursor to Province, or
    /// disables it and moves the cursor to State.
    void setCanadian(bool on);
    /// "Province:": false (unchanged) for a name with a control character.
    [[nodiscard]] bool setProvince(std::string_view typed);
    /// Leaving GST, HST or PST: a non-zero HST becomes the rate and clears GST and PST;
    /// otherwise a non-zero GST or PST makes the rate their sum; all three zero leave it.
    void leaveCanadianRate();

    bool canadianEnabled() const { return canadian(); }
    SalesTaxField focus() const { return m_focus; }

    const std::vector<CountyLine>& counties() const { return m_counties; }
    int currentCounty() const { return m_currentCounty; }
    void setCurrentCounty(int index);
    /// Choosing a county: the county screen in "EDIT" on it, then the list again.
    void chooseCounty(int index);
    /// "Add": the county screen in "ADD" for the state code now typed.
    void addCounty();
    /// "Delete": deletes the highlighted county at once, without a question (its ZIP rows
    /// stay). True when it was deleted.
    bool deleteCounty();

    /// Save: writes the state when its code or province is non-blank and its rate non-zero;
    /// closes in every case.
    void save();
    /// Cancel: closes without writing the state.
    void cancel() { close(); }
    /// True once a Save wrote the row.
    bool saved() const { return m_saved; }

private:
    void chooseCountyNow(int index);
    void addCountyNow();
    bool deleteCountyNow();
    void saveNow();
    bool setNumber(std::string_view field, std::string_view typed, int whole, int decimals);
    void setCopy(std::string_view field, const platform::Value& value);
    void refreshCounties(int64_t keepRecno = 0);
    bool standOnCounty();

    core::Session& m_session;
    SalesTaxMode m_mode;
    platform::Record m_copies;
    int64_t m_editRecno = 0;
    SalesTaxField m_focus = SalesTaxField::State;
    std::vector<CountyLine> m_counties;
    int m_currentCounty = -1;
    bool m_saved = false;
};

/// The launcher: blank memory copies, then the sales-tax list until it closes.
void salestax(core::Session& session);

/// The state screen in "ADD" or "EDIT" (Edit: on the current row of the session's
/// `salestax`; nothing at its end). The caller makes the memory copies first. True when
/// the state was saved.
[[nodiscard]] bool salestax_ae(core::Session& session, std::string_view aemode);

/// Registers "salestax", "salestax_ae" and "salestax_countyae" (the mode is the first
/// argument, "ADD" or "EDIT").
void registerSalesTax(core::Modules& modules);

}  // namespace quorvane::config
