#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/store/record.h"
#include "platform/store/value.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

/// The client code whose customers answer the music-buyer questionnaire `demograf` instead
/// of the standard demographics.
inline constexpr int kQuestionnaireClient = 34;
/// The pick lists of the demographics screen, and those the options screen edits.
inline constexpr int kDemographicLists = 6;
inline constexpr int kEditedDemographicLists = 4;

/// The placeholder text of "More Options".
inline constexpr std::string_view kDemographicsMoreText =
    "This form is for extra demographics customized for your business.\n\n"
    "Please call Quorvane for more information on adding demographics of your own.";
/// Shown when the demographics are asked for a customer not yet stored.
inline constexpr std::string_view kDemographicsNoCustomerText =
    "Save the customer before entering demographics.";
/// Shown when the table of answers stays locked by another workstation while a new row is
/// added.
inline constexpr std::string_view kDemographicsBusyText =
    "The demographics are being saved at another workstation. Please try again.";
/// Shown when the options row stays locked by another workstation.
inline constexpr std::string_view kDemographicOptionsInUseText =
    "The demographic options are being changed at another workstation. Please try again.";

/// The choices of a pick list as stored (`list1` ... `list6`): split at the commas, each
/// without leading and trailing blanks, empty ones left out, in their stored order.
[[nodiscard]] std::vector<std::string> demographicChoices(std::string_view list);

/// The options screen "demographic_options": the labels and choices of lists 1 to 4 on
/// working fields (the memory variables `caption1` ... `list6` the settings panel loads,
/// else the stored row). Save writes lists 1 to 4 into the single row of
/// `demographic_options`, adding it when the table has none; lists 5 and 6 are left as
/// they are stored.
class DemographicOptions : public platform::ScreenModel {
public:
    explicit DemographicOptions(core::Session& session);
    static constexpr std::string_view kFormName = "demographic_options";
    std::string_view formName() const override { return kFormName; }

    /// List `list` from 1: "Label for list N:" and "Options for list N (separate options
    /// with comma):".
    const std::string& caption(int list) const;
    const std::string& choices(int list) const;
    /// Typed text, cut to the field's width; out-of-range lists are ignored.
    void setCaption(int list, std::string_view typed);
    void setChoices(int list, std::string_view typed);
    int captionWidth() const;
    int choicesWidth() const;

    /// The save button: writes and closes; false (the screen stays) when the row stays
    /// locked elsewhere or the table cannot be opened.
    bool save();
    void cancel() { close(); }
    /// "More Options": the placeholder screen.
    void moreOptions();

private:
    core::Session& m_session;
    std::array<std::string, kDemographicLists> m_captions;
    std::array<std::string, kDemographicLists> m_lists;
};

/// The placeholder screen "demographic_option_more" ("Demographics_more", no close box).
class DemographicOptionMore : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "demographic_option_more";
    std::string_view formName() const override { return kFormName; }
    std::string_view text() const { return kDemographicsMoreText; }
    void exit() { close(); }
};

/// One pick list of the demographics screen.
struct DemographicList {
    bool visible = false;  // its caption is not empty
    std::string label;     // the caption without leading and trailing blanks
    std::vector<std::string> choices;

    friend bool operator==(const DemographicList&, const DemographicList&) = default;
};

/// The demographics screen "demographics" ("Customer Demographics") of one customer: the
/// pick lists as `demographic_options` defines them when the screen opens, the answers of
/// the customer's `demographics` row (blank when there is none), "Contact With Special
/// Offers" and the notes. Save writes the customer's row, adding it when there is none.
class Demographics : public platform::ScreenModel {
public:
    Demographics(core::Session& session, int64_t custnum);
    static constexpr std::string_view kFormName = "demographics";
    std::string_view formName() const override { return kFormName; }

    /// Reads the options row and the customer's answers.
    void open();

    int64_t custnum() const { return m_custnum; }
    /// "Customer No:" as its six-digit box shows it.
    std::string custnumText() const;
    /// List `list` from 1 to 6.
    const DemographicList& list(int list) const;
    /// The answer to a list (`option1` ... `option6`).
    const std::string& option(int list) const;
    /// What the drop-down offers: a blank for no answer, the list's choices, and a stored
    /// answer that is no longer among them (so opening and saving never loses it).
    [[nodiscard]] std::vector<std::string> pickItems(int list) const;
    /// Chooses an answer among pickItems(list); false (unchanged) for any other text.
    bool setOption(int list, std::string_view choice);
    bool contact() const { return m_contact; }
    void setContact(bool on) { m_contact = on; }
    const std::string& notes() const { return m_notes; }
    void setNotes(std::string text) { m_notes = std::move(text); }

    /// The save button: writes and closes; false (the screen stays) when the table stays
    /// locked elsewhere.
    bool save();
    void cancel() { close(); }

private:
    core::Session& m_session;
    int64_t m_custnum;
    std::array<DemographicList, kDemographicLists> m_listsShown;
    std::array<std::string, kDemographicLists> m_options;
    bool m_contact = false;
    std::string m_notes;
};

/// A choice group of the questionnaire: its field and its buttons' captions; the field
/// holds the chosen button's number from 1 (0: none).
struct QuestionnaireChoices {
    std::string_view field;
    std::string_view caption;
    std::vector<std::string_view> buttons;
};
/// A logical of the questionnaire: its field and its check box's caption.
struct QuestionnaireFlag {
    std::string_view field;
    std::string_view caption;
};

/// "Album Rating:", "Where Purchased:", "Sex" and "Sell".
[[nodiscard]] const std::vector<QuestionnaireChoices>& questionnaireChoices();
/// "Purchasing Influence:", in their order.
[[nodiscard]] const std::vector<QuestionnaireFlag>& questionnaireInfluences();
/// "Genres of Interest", in their order.
[[nodiscard]] const std::vector<QuestionnaireFlag>& questionnaireGenres();

/// The questionnaire "demograf" ("Customer Demographics", no close box) of client code 34:
/// its own row of `demograf` for the customer (blank when there is none), never the customer
/// screen's copy (its " Comments " are the questionnaire's). Save writes the row, adding it
/// when there is none.
class Demograf : public platform::ScreenModel {
public:
    Demograf(core::Session& session, int64_t custnum);
    static constexpr std::string_view kFormName = "demograf";
    std::string_view formName() const override { return kFormName; }

    /// Reads the customer's row.
    void open();

    int64_t custnum() const { return m_custnum; }
    std::string custnumText() const;
    const platform::Record& values() const { return m_values; }
    const platform::Value& value(std::string_view field) const { return m_values.get(field); }
    /// The width of a text field (0 for another field).
    int width(std::string_view field) const;

    /// A text box left: the text without leading and trailing blanks, cut to the field's
    /// width. False for a field that is not a text box.
    bool setText(std::string_view field, std::string_view typed);
    /// " Comments " and " Description ": the text as typed.
    bool setMemo(std::string_view field, std::string text);
    /// A check box of the influences or genres.
    bool setFlag(std::string_view field, bool on);
    /// A choice group: the button's number from 1, 0 for none; false for a number the group
    /// does not have.
    bool setChoice(std::string_view field, int button);
    /// "# of CDs bought in last 6 months:": up to six digits (blank is 0); false otherwise.
    bool setCds(std::string_view typed);
    /// "Date of Birth" as month, day and four-digit year (MM/DD/YYYY); blank empties it.
    /// False for a date that does not exist.
    bool setBirth(std::string_view typed);

    /// The save button ("Save data and close screen"): writes and closes; false when the
    /// table stays locked elsewhere.
    bool save();
    /// The cancel button ("Close screen without saving").
    void cancel() { close(); }

private:
    const platform::FieldDef* field(std::string_view name, platform::ValueKind kind) const;

    core::Session& m_session;
    int64_t m_custnum;
    platform::Record m_values;
};

/// The customer number a demographics module works on: its argument when given (a
/// number), else the number of the customer screen's edit copy; nullopt when there is
/// neither.
[[nodiscard]] std::optional<int64_t> demographicsCustomer(
    core::Session& session, const std::vector<platform::Value>& arguments);

/// Shows the demographics of a stored customer: the questionnaire for client code 34, the
/// standard screen for every other client code (so neither ever shows for the wrong one).
/// A number below 1 shows kDemographicsNoCustomerText instead.
void showDemographics(core::Session& session, int64_t custnum);

/// Registers "demographic_options", "demographic_option_more", "demographics" and
/// "demograf" (both with one argument, the customer number).
void registerDemographicModules(core::Modules& modules);

}  // namespace quorvane::customers
