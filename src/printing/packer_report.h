#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/date_pickers.h"
#include "platform/store/date.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::printing {

inline constexpr std::string_view kPackerProdTitle = "Packer Productivity Review by Date Range";
inline constexpr std::string_view kPackerProdHeading = "Packer Productivity Report";
inline constexpr std::string_view kSetDateRangeCaption = "Set Date Range";
inline constexpr std::string_view kPackerListHeading = "Use?       ID            Name";
inline constexpr std::string_view kOnlySelectedCaption = "Only show selected items.";
inline constexpr std::string_view kTooManyPackersText = "Maximum 15 packers exceeded.";
inline constexpr std::string_view kNoPackerText = "You must select at least one packer.";
inline constexpr std::string_view kLoadingArchivedText = "Loading Archived Data ...";
inline constexpr std::string_view kNoMatchingText = "No matching records found.";
inline constexpr std::string_view kReportNotCompleteText =
    " Report is not complete.   Sorry for the inconvience... ";
/// The most packers one report counts.
inline constexpr int kMostPackers = 15;

/// A row of the packer list `packerlist`.
struct PackerRow {
    std::string packer;
    std::string packname;
    bool include = false;
    std::string selnum;  // "packer1" ... for the chosen packers of the last run
};

/// A row of `packerrpt`: a date and the count of each chosen packer's orders on it.
struct PackerReportRow {
    platform::Date packdate;
    std::array<int64_t, kMostPackers> counts{};
    friend bool operator==(const PackerReportRow&, const PackerReportRow&) = default;
};

/// The packer productivity screen `packerprod`: per chosen packer (at most fifteen) and
/// order date of a range, the number of live and archived orders the packer handled.
class PackerProd : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "packerprod";
    std::string_view formName() const override { return kFormName; }

    /// Opens `packer` and builds the list; a `packer` that cannot be opened shows its
    /// opening error and leaves the list empty.
    explicit PackerProd(core::Session& session);
    ~PackerProd() override;
    PackerProd(const PackerProd&) = delete;
    PackerProd& operator=(const PackerProd&) = delete;

    // --- the range ------------------------------------------------------------------------
    platform::Date begdate() const { return m_begin; }
    platform::Date enddate() const { return m_end; }
    core::ReportRange range() const { return m_range; }
    /// A date typed: the range becomes "Custom".
    void setBegdate(platform::Date date);
    void setEnddate(platform::Date date);
    /// A range chosen from the list.
    void chooseRange(core::ReportRange range);
    /// "Start Date" / "End Date": the date picker on the date; the range becomes "Custom".
    void pickBegdate();
    void pickEnddate();

    // --- the packer list ------------------------------------------------------------------
    /// The rows shown: every row, or only those at "Yes" while the box is checked.
    std::vector<PackerRow> shownRows() const;
    /// A shown row as the list writes it: `include`, three blanks, ID, three blanks, name.
    static std::string rowText(const PackerRow& row);
    /// Double click on a shown row: its `include` switches; a sixteenth "Yes" is refused.
    void toggle(int shownRow);
    void allYes();
    void allNo();
    bool onlySelected() const { return m_onlySelected; }
    void setOnlySelected(bool on) { m_onlySelected = on; }
    /// True when the last command sent the focus to the packer list.
    bool focusOnList() const { return m_focusList; }

    // --- the report -----------------------------------------------------------------------
    void preview() { run(); }
    void print() { run(); }
    void exit() { close(); }
    /// The column titles of the last run: "name (ID)" per chosen packer, then empty ones.
    const std::array<std::string, kMostPackers>& columnTitles() const { return m_titles; }
    /// The rows `packerrpt` held at the end of the last run, in date order.
    const std::vector<PackerReportRow>& lastReport() const { return m_report; }

private:
    void loadPackers();
    void storeRow(size_t at);
    int chosen() const;
    void run();

    core::Session& m_session;
    platform::Date m_begin;
    platform::Date m_end;
    core::ReportRange m_range = core::ReportRange::Today;
    std::vector<PackerRow> m_rows;
    std::vector<int64_t> m_recnos;  // each row's place in `packerlist`
    bool m_onlySelected = false;
    bool m_focusList = false;
    std::array<std::string, kMostPackers> m_titles;
    std::vector<PackerReportRow> m_report;
};

/// The module `packerprod`.
void packerprod(core::Session& session);

}  // namespace quorvane::printing
