#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/report/report_page.h"
#include "platform/store/record.h"
#include "platform/store/value.h"

namespace quorvane::platform {

/// The named values a run hands to its layout (banners, dates, company name ...).
using ReportValues = std::map<std::string, Value>;

/// A value computed from the row being printed and the run's values.
using RowExpression = std::function<Value(const Record& row, const ReportValues& values)>;
/// A text computed from a row (the first row of a group for its header, the last for its
/// footer) and the run's values.
using RowText = std::function<std::string(const Record& row, const ReportValues& values)>;
/// A text computed from the run's values alone.
using ValuesText = std::function<std::string(const ReportValues& values)>;

/// How a value is written into a cell or a total.
struct ValueFormat {
    /// Decimals of numbers; -1 takes the field's decimals (2 for a computed decimal value,
    /// 0 for a computed integer).
    int decimals = -1;
    /// Groups the whole part by thousands with commas ("1,234.50").
    bool thousands = false;
    /// Written before a number ("$").
    std::string prefix;
    /// Zero is written as an empty cell.
    bool blankWhenZero = false;
    /// Dates: "MM", "DD", "YYYY" and "YY" are replaced by the date's parts; an empty date is
    /// an empty cell. Date-times add " HH:MM:SS".
    std::string dateFormat = "MM/DD/YYYY";
    /// Logicals.
    std::string trueText = "Y";
    std::string falseText = "N";
};

/// One column: its caption, what it shows (a field of the row or an expression), its
/// width and how its values are written. Columns stand side by side from the left margin.
struct ReportColumn {
    /// The column's name in totals and in the page model; defaults to the field.
    std::string name;
    std::string caption;
    /// The row's field; ignored when `expression` is set.
    std::string field;
    RowExpression expression;
    double width = 72.0;
    /// Numbers right, everything else left unless given.
    std::optional<Alignment> alignment;
    ValueFormat format;
};

/// A column showing a field of the row under a caption.
inline ReportColumn fieldColumn(std::string caption, std::string field, double width) {
    ReportColumn made;
    made.caption = std::move(caption);
    made.field = std::move(field);
    made.width = width;
    return made;
}

/// Line `n` (from 0) of the named value when it holds lines joined by carriage returns (an
/// address block, say), without the value's trailing blanks; empty past its last line or
/// when the value is not given.
std::string blockLine(const ReportValues& values, const std::string& name, size_t n);

enum class Aggregate { Sum, Count, DistinctCount };

/// A total of a group footer or of the summary band, printed under its column.
struct TotalSpec {
    std::string column;
    Aggregate aggregate = Aggregate::Sum;
};

/// One group level: rows with the same key are one group, with a header band before its
/// first row and a footer band of totals after its last. The work table must be in the
/// groups' order; a key that comes back later starts a new group.
struct GroupLevel {
    /// The key: a field of the row, or an expression when given.
    std::string field;
    RowExpression key;
    /// Header text from the group's first row; when empty: `caption`, a blank and the key.
    RowText header;
    std::string caption;
    /// Label of the totals line from the group's last row; when empty: "Total " and the
    /// key.
    RowText footer;
    std::vector<TotalSpec> totals;
    /// Whether summary runs print the header as well as the footer.
    bool headerInSummary = true;
    /// Each group (after the first) starts on a new page.
    bool newPage = false;
};

/// A line of free text in the title, page header, page footer or summary band. `text` may
/// name values as {name}; {page} and {pages} are the page number and the page count.
struct TextLine {
    std::string text;
    /// Used instead of `text` when set.
    ValuesText compute;
    Alignment alignment = Alignment::Left;
    /// The band's font when not given.
    std::optional<FontSpec> font;
};

enum class PageNumbering { None, Page, PageOfPages };

/// The fonts of a report's bands.
struct ReportFonts {
    FontSpec title{"DejaVu Sans", 14.0, true, false};
    FontSpec header{"DejaVu Sans", 9.0, false, false};
    FontSpec columnHeader{"DejaVu Sans", 9.0, true, false};
    FontSpec detail{"DejaVu Sans", 9.0, false, false};
    FontSpec group{"DejaVu Sans", 9.0, true, false};
    FontSpec footer{"DejaVu Sans", 8.0, false, false};
};

/// A report layout declared in C++: bands, columns, groups and totals.
struct ReportLayout {
    std::string name;
    PageSetup page;
    ReportFonts fonts;
    /// Above the page header of the first page.
    std::vector<TextLine> title;
    /// At the top of every page (after the title on the first).
    std::vector<TextLine> pageHeader;
    /// The detail band and the captions above it on every page.
    std::vector<ReportColumn> columns;
    /// Outermost first; at most two.
    std::vector<GroupLevel> groups;
    /// Grand totals after the last row; no totals line when empty.
    std::vector<TotalSpec> totals;
    std::string totalsLabel = "Grand Total";
    /// Free lines of the summary band, after the grand totals.
    std::vector<TextLine> summary;
    /// At the bottom of every page, above the page number.
    std::vector<TextLine> pageFooter;
    PageNumbering pageNumbers = PageNumbering::PageOfPages;
    /// Space between lines as a share of the font size.
    double lineSpacing = 1.3;
    /// Space kept free at each side inside a column, so neighbouring cells do not touch.
    double cellPadding = 3.0;
};

/// A label sheet: rows by columns of labels of one size, filled across then down.
struct LabelLayout {
    std::string name;
    /// The sheet; its left and top margins place the first label.
    PageSetup page;
    int across = 3;
    int down = 10;
    double labelWidth = 189.0;
    double labelHeight = 72.0;
    /// Space between two labels side by side and between two rows of labels.
    double gapX = 9.0;
    double gapY = 0.0;
    /// Space inside a label before its first line and its left edge.
    double padding = 6.0;
    FontSpec font{"DejaVu Sans", 9.0, false, false};
    double lineSpacing = 1.2;
    /// The lines of one row's label.
    std::function<std::vector<std::string>(const Record& row, const ReportValues& values)> lines;
    /// Empty lines are left out, so the lines below move up.
    bool dropEmptyLines = true;

    int perSheet() const { return across * down; }
};

/// The layouts of the system by name (case-insensitive), registered by the subsystems at
/// start-up and held by the session's context.
class ReportCatalog {
public:
    /// Throws std::logic_error for a duplicate or empty name, more than two group levels,
    /// a total of a column the layout lacks, or a label sheet without positions or lines
    /// (programmer errors).
    const ReportLayout& add(ReportLayout layout);
    const LabelLayout& add(LabelLayout layout);

    /// nullptr when no such layout is registered.
    const ReportLayout* report(std::string_view name) const;
    const LabelLayout* labels(std::string_view name) const;
    bool contains(std::string_view name) const;
    std::vector<std::string> names() const;

private:
    void checkName(const std::string& name) const;

    std::map<std::string, std::unique_ptr<ReportLayout>, std::less<>> m_reports;
    std::map<std::string, std::unique_ptr<LabelLayout>, std::less<>> m_labels;
};

}  // namespace quorvane::platform
