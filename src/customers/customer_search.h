#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "customers/phone_entry.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

/// The outcome of one showing of the search, `sch_but`.
enum class SearchOutcome : int {
    EditCurrent = 1,  // the customer `cust` stands on (a number, an order found)
    Add = 2,          // a new customer from the search values
    Filtered = 3,     // the customer and order filter
    EditChosen = 4,   // the customer chosen in the list
    Leave = 5,        // back to the main menu
};

/// The notices of a force-out, where it is found, and how long each shows.
inline constexpr const char* kPassForceOutText =
    " Sorry, but Dravik Pro is being shutdown. Sorry for the inconvience ";
inline constexpr std::chrono::seconds kPassForceOutTime{5};
inline constexpr const char* kOpenForceOutText =
    " Sorry, but Dravikpro is being shutdown. Sorry for the inconvenience ";
inline constexpr std::chrono::seconds kOpenForceOutTime{10};
inline constexpr const char* kSearchForceOutText =
    " Sorry, but Dravikpro is being shutdown for maintaince. Sorry for the inconvenience ";
inline constexpr std::chrono::seconds kSearchForceOutTime{10};

inline constexpr const char* kCustomerNotFoundNotice = "Customer number was not found.";
inline constexpr std::chrono::seconds kCustomerNotFoundTime{2};
inline constexpr const char* kSearchingText = "Searching Customers...";
inline constexpr const char* kNoCustomersText = "No matching customers found!";
inline constexpr const char* kNoMatchingOrdersText = "No matching orders found!";
inline constexpr const char* kMultipleOrdersText =
    "Multiple orders found for the selected alternate order no.";
inline constexpr std::chrono::seconds kMultipleOrdersTime{2};
inline constexpr const char* kListChoiceGoneText = "Error 102 - Customer not found!";
inline constexpr const char* kOrderWithoutCustomerText =
    "ERROR: Order record was found, but couldn't find the matching customer.";
inline constexpr const char* kArchivedOrderWithoutCustomerText =
    "ERROR: Archived order record was found, but couldn't find the matching customer.";
inline constexpr const char* kCheckArchivesQuestion =
    "Order record not found.  Check the archived data?";
inline constexpr const char* kClearQuestion = " Clear Variables?";

/// The controls of the search screen that take the focus.
enum class SearchControl {
    CustNum,
    OrderNum,
    LastName,
    Company,
    Zipcode,
    Phone,
    AltOrderNum,
    Search,
    Select,
    New,
    FilteredList,
    Clear,
    Exit,
    Restore,
    Preferences,
    QuickQuote,
    List,
};

/// The tab order of the screen.
inline constexpr std::array<SearchControl, 16> kSearchTabOrder = {
    SearchControl::LastName,     SearchControl::Company,     SearchControl::Zipcode,
    SearchControl::Phone,        SearchControl::Search,      SearchControl::CustNum,
    SearchControl::OrderNum,     SearchControl::Select,      SearchControl::New,
    SearchControl::FilteredList, SearchControl::Clear,       SearchControl::Exit,
    SearchControl::Restore,      SearchControl::AltOrderNum, SearchControl::Preferences,
    SearchControl::List,
};

/// One line of the result list.
struct SearchRow {
    int64_t custnum = 0;
    std::string descline;
};

/// What the last CSearch ran.
enum class SearchKind { None, CustomerQuery, OrderSearch };

/// The Customer/Order Search screen (form "csearch"). Its boxes are the session's search
/// memvars (`ccustnum`, `cordernum`, `clastname`, `ccompany`, `cphone`, `czipcode`,
/// `c_alt_ordernum`, with `cfirstname`, `gc_city`, `gc_state`, `gc_province` beside them),
/// which the customer screen and the not-found screen read; its result table is `srchtemp`.
/// Commands that end the screen set outcome() and close it; a force-out or a login taken
/// over ends the session (SessionEnd) from open() or, kept for the host, from a command.
class CustomerSearch : public platform::ScreenModel {
public:
    explicit CustomerSearch(core::Session& session);
    ~CustomerSearch() override;
    CustomerSearch(const CustomerSearch&) = delete;
    CustomerSearch& operator=(const CustomerSearch&) = delete;

    static constexpr std::string_view kFormName = "csearch";
    std::string_view formName() const override { return kFormName; }
    static constexpr const char* kTitle = "Customer/Order Search";

    /// The opening steps: locks released and the workstation lock taken again, `last_atv`,
    /// `srchtemp` emptied, the login-time and force-out checks (either may end the session),
    /// the keys armed, the focus. Run once before the screen shows.
    void open();
    /// The screen active again after another closed over it: keys armed, `last_actv`.
    void activate();
    /// Another screen over it, or the screen closing: keys disarmed.
    void deactivate();

    bool titleBarShown() const { return m_titleBar; }
    /// "Quick Quote <F6>": only when `switches` has `quickquote` and it is true.
    bool quickQuoteShown() const { return m_quickQuote; }
    SearchControl focus() const { return m_focus; }
    void setFocus(SearchControl control) { m_focus = control; }

    // --- the boxes ---------------------------------------------------------------------
    int64_t custnum() const;
    int64_t ordernum() const;
    std::string lastname() const;
    std::string company() const;
    std::string zipcode() const;
    std::string phone() const;
    std::string altOrdernum() const;
    void setCustnum(int64_t custnum);
    void setOrdernum(int64_t ordernum);
    void setLastname(std::string_view text);  // trimmed
    void setCompany(std::string_view text);   // trimmed
    void setZipcode(std::string_view text);   // capitals, trimmed
    /// The phone as the mask lets it through: letters and other signs refused where the
    /// mask wants digits; the rest of the text as typed.
    void setPhone(std::string_view text);
    void setAltOrdernum(std::string_view text);  // trimmed
    /// Entering the phone box: an empty box is preset with the mask's fixed characters.
    void enterPhone();
    /// Leaving Customer #: a number found closes the screen (outcome 1), else the notice.
    void leaveCustnum();
    /// Leaving Order #: a number runs the order search; an empty box left by Enter or Tab
    /// moves to Last Name when `custnmfrst` is set.
    void leaveOrdernum(bool byEnterOrTab);
    /// Leaving Alt. Order #: a value runs the alternate-number search.
    void leaveAltOrdernum();
    /// Enter in Zipcode: with `shortcsrch` the focus moves to Search.
    void zipcodeEnter();

    // --- the list ----------------------------------------------------------------------
    const std::vector<SearchRow>& rows() const { return m_rows; }
    /// The highlighted row; -1 when the list is empty.
    int highlighted() const { return m_highlight; }
    void highlight(int row);

    // --- buttons and keys --------------------------------------------------------------
    /// "Search <F8>": CSearch, then the not-found screen after a customer query that found
    /// nothing (outcome 2 when the operator chose to add there).
    void search();
    /// "     Select      <F10>", Enter or a double click on the list.
    void select();
    void newCustomer();
    void filteredList();
    /// "Exit to main menu" and Esc.
    void exitSearch();
    /// The window's close box: counts as Exit.
    void closeBox();
    /// "CLEAR": after " Clear Variables?" empties the boxes and runs CSearch.
    void clear();
    /// "RESTORE <F9>": the saved search values back, and CSearch when any is not empty.
    void restore();
    /// "PREFERENCES": the user's preferences, saved in the `logins` row.
    void preferences();
    /// "Quick Quote <F6>" (`fromButton`) or F6: order entry for a quote without a customer.
    void quickQuote(bool fromButton);
    /// A key while the screen is active: "ESC" leaves; the armed function keys run their
    /// command. False when the key means nothing here.
    bool pressKey(std::string_view key);

    /// The Help items of the menu bar: the module named ("manual", "about" ...).
    void help(std::string_view module);

    /// CSearch: a search from the current values; what it ran.
    SearchKind CSearch();
    /// The outcome, `sch_but`.
    SearchOutcome outcome() const { return m_outcome; }
    /// True once a command chose the outcome (false after a close by the window's close box).
    bool decided() const { return m_decided; }
    /// Bumped each time the list is read again from `srchtemp`.
    int rowsVersion() const { return m_rowsVersion; }
    /// True when the last customer query found nothing and the not-found screen is due.
    bool notFoundDue() const { return m_notFoundDue; }
    /// The search values saved for RESTORE (texts trimmed); the loop runs it as the screen
    /// closes.
    void saveSearchValues();

    /// The result table this screen fills.
    platform::Table& srchtemp();

private:
    void run(const std::function<void()>& command);
    void arm();
    void disarm();
    /// Runs another screen over this one.
    void overlay(const std::function<void()>& screen);
    void end(SearchOutcome outcome);
    void readRows();
    void checkForceOut(const char* text, std::chrono::seconds time, bool noticeFirst);
    void loginTimeCheck();
    bool seekCustomer(int64_t custnum);
    platform::Table& cust();
    platform::Table& orders();
    void SearchOrdernum(int64_t ordernum);
    bool Search_Alt_Ordernum(const std::string& altOrdernum);
    void CollectNames();
    void doSearch();
    void doSelect();
    void doRestore();
    void doQuickQuote(bool fromButton);
    /// The archived years walked newest first for an order: true when the screen closed on
    /// a hit or the walk stopped at one (a message shown); false when no year holds it.
    bool searchArchives(std::string_view tag, const platform::Value& key, bool setsOrdernum);
    void clearBoxes();
    void tell(const std::string& text);
    [[nodiscard]] bool ask(const std::string& question);

    core::Session& m_session;
    bool m_titleBar = true;
    bool m_quickQuote = false;
    bool m_armed = false;
    SearchControl m_focus = SearchControl::LastName;
    SearchOutcome m_outcome = SearchOutcome::EditCurrent;
    bool m_decided = false;
    int m_rowsVersion = 0;
    bool m_notFoundDue = false;
    bool m_noticeStays = false;  // a notice shown without waiting is up
    std::vector<SearchRow> m_rows;
    int m_highlight = -1;
};

/// The program `csearch`: shows the search again and again and opens, by its outcome, the
/// customer screen ("EDIT" on the customer `cust` stands on, or "ADD"), the filter
/// `custfilt`, or leaves; every record lock is released after each pass. Returns 0.
int csearch(core::Session& session);

/// Registers "csearch".
void registerCustomerSearch(core::Modules& modules);

}  // namespace quorvane::customers
