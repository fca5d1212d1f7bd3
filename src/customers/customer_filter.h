#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/session.h"
#include "platform/report/report_layout.h"
#include "platform/store/date.h"
#include "platform/store/table.h"
#include "platform/ui/screens.h"

namespace quorvane::customers {

/// The vault context the card number of `orders` is encrypted under.
inline constexpr std::string_view kOrderCardContext = "orders.cardnum";

inline constexpr const char* kFilterTitle = "Filter Customers and Orders";
inline constexpr const char* kFilterFrame = "  Items to filter customers by:  ";
inline constexpr const char* kNotNarrowedQuestion =
    "You did not narrow the list of customers.  This will display ALL customers. Continue? ";
inline constexpr const char* kFilterCanceledText = "Filter process canceled.";
inline constexpr const char* kNoMatchesText = " No matching records found.";
inline constexpr const char* kQueryingText = " Querying ... ";
inline constexpr const char* kPrintQuestion = "Print report of customers / orders listed?";
inline constexpr const char* kOrderHeadings =
    " Customer #    Order #          ID   Type   Date-Time                    Customer          "
    "              City State";
inline constexpr const char* kProspectHeadings =
    " Customer #    Name                               City  State                       Sales "
    "ID ";
/// The report layout of an order list.
inline constexpr const char* kCustOdrsLayout = "CustOdrs";
/// The custom-code hook that replaces the filter.
inline constexpr int kFilterHook = 8;

/// The criteria of the filter, named as the screen's variables, with the values a new
/// opening does not set itself (see defaultFilterCriteria).
struct FilterCriteria {
    bool activeonly = true;
    bool prospectsonly = false;
    bool usedaterange = false;
    platform::Date begdate;
    platform::Date enddate;
    std::string daterange = "Month To Date";
    bool unprocessedonly = false;
    bool notshipped = true;
    bool onhold = false;
    bool backordered = false;
    bool returnsonly = false;
    bool usesalesid = false;
    std::string filtsalesid;
    bool useccnum = false;
    std::string srchcardnum;
    bool seladv = false;
    std::string advlist;
    bool selitems = false;
    std::string itemlist;
    bool usepaynum = false;
    int64_t filtpaynum = 0;
    bool tracknum = false;
    std::string srchtrckno;
    bool inclarchdata = false;
    bool pendingorders = false;
    bool lSelectAltOrderNums = false;
    std::string cAlternateOdrNum;
    bool lSelectAltCustNums = false;
    std::string cAlternateCustNum;
    /// Set only by a hook-8 program: orders whose `saveodr` is `cOldOdrNum`.
    bool cselectoldordernums = false;
    std::string cOldOdrNum;
};

/// The criteria of a new opening: the defaults above, the dates from the first day of the
/// current month to today and the login's ID as the sales ID.
[[nodiscard]] FilterCriteria defaultFilterCriteria(core::Session& session);

/// True when one of the eight criteria that narrow the list is on: active customers,
/// unprocessed orders, date range, items, source keys, prospects only, back-ordered, card.
[[nodiscard]] bool narrowsList(const FilterCriteria& criteria);

/// What `filttemp` lists.
enum class FilterListKind { None, Orders, Prospects };

/// `filttemp` as the session holds it open; made (empty) when it is not open.
platform::Table& filterTable(core::Session& session);

/// The selection program `custfilt`: `filttemp` emptied and filled with the prospects (with
/// "Prospects Only?") or the orders of the live year, and of the archived years with
/// "Include Archived Data", that pass the criteria; one INSERT ... SELECT per table set,
/// every value bound. `filttemp` is left in its list order (`uppboth` or `ordernum`) on its
/// first row. Returns 0.
int custfilt(core::Session& session, const FilterCriteria& criteria);

/// One line of the filter's list.
struct FilterRow {
    int64_t custnum = 0;
    int64_t ordernum = 0;
    std::string listbox;
};

/// The check boxes of the screen.
enum class FilterCheck {
    Active,
    Prospects,
    DateRange,
    Unprocessed,
    NotShipped,
    OnHold,
    Backordered,
    Returns,
    SalesId,
    CardNum,
    SourceKeys,
    Items,
    PayNum,
    TrackNum,
    Archived,
    Pending,
    AltOrderNum,
    AltCustNum,
};

/// The text boxes of the screen, each beside its check box.
enum class FilterBox { SalesId, PayNum, TrackNum, AltOrderNum, AltCustNum };

/// The screen "Filter Customers and Orders" (form `custfilt`): the criteria, the list of
/// `filttemp` and Find, Print and Exit. Opening a row opens the customer screen or order
/// entry over it.
class CustomerFilter : public platform::ScreenModel {
public:
    explicit CustomerFilter(core::Session& session);
    static constexpr std::string_view kFormName = "custfilt";
    std::string_view formName() const override { return kFormName; }

    /// The opening: the default criteria and an empty `filttemp`.
    void open();

    const FilterCriteria& criteria() const { return m_criteria; }
    bool checked(FilterCheck check) const;
    bool enabled(FilterCheck check) const;
    /// A click on a check box that leaves it `on` (the dialogs of the date range, the card
    /// number, the source keys and the items run from here).
    void setChecked(FilterCheck check, bool on);
    std::string box(FilterBox box) const;
    void setBox(FilterBox box, std::string_view text);
    /// The box the cursor was put in by the last click; nullopt when none.
    std::optional<FilterBox> focusBox() const { return m_focus; }
    /// The card number the card criterion searches for (the read-only box).
    const std::string& cardNumber() const { return m_criteria.srchcardnum; }

    const std::string& titlebar() const { return m_titlebar; }
    const std::vector<FilterRow>& rows() const { return m_rows; }
    FilterListKind listKind() const { return m_kind; }
    int highlighted() const { return m_highlight; }
    void highlight(int row);

    /// Find: the narrowing question, the selection, the list.
    void find();
    /// Print: the question, then the `CustOdrs` preview of an order list.
    void print();
    /// Enter or a double click: opens the highlighted row by the kind of the list shown.
    void openRow();
    /// Exit.
    void exit();

private:
    void doFind();
    void doOpenRow();
    void readRows();
    void dateRangeClicked();
    void cardClicked();

    core::Session& m_session;
    FilterCriteria m_criteria;
    bool m_prospectsLock = false;  // the five order-only boxes disabled
    std::optional<FilterBox> m_focus;
    std::string m_titlebar = " ";
    std::vector<FilterRow> m_rows;
    FilterListKind m_kind = FilterListKind::None;
    int m_highlight = -1;
};

/// The module `custfilt`: hook 8 first (a client program replaces the screen), else the
/// screen, with `srchtemp` closed as it opens and as it closes.
void runCustomerFilter(core::Session& session);

/// Registers "custfilt".
void registerCustomerFilter(core::Modules& modules);

/// Adds the filter's report layout `CustOdrs` to the catalog.
void registerCustomerFilterLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::customers
