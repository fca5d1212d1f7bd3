/*
 * Turns a layout, the rows of a table and a set of named values into a document of pages that hold
 * placed text items and rule lines, either as a banded report or as sheets of labels. The report
 * path first resolves columns, groups and totals, then makes a single pass over the rows, filling
 * cells, totals and bands as it goes. Groups break where a key differs from that of the row
 * before, so rows must arrive ordered by the group keys if a key is to form one group. Body bands
 * share one vertical position and ask for space before they are placed, which may start a page.
 * Texts that show the page count are completed after the last page exists. Both paths move the
 * caller's table and put its position back at the end.
 */
#include "platform/report/report_engine.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/store/table.h"

namespace quorvane::platform {

namespace {

constexpr const char* kPageToken = "{page}";
constexpr const char* kPagesToken = "{pages}";

// Leaves the table where the caller had it, also when a layout's callback throws.
class PositionGuard {
public:
    // A null table is accepted and makes both ends of the guard do nothing, so layouts that print
    // without rows go through the same code.
    explicit PositionGuard(Table* table) : m_table(table) {
        if (m_table != nullptr) {
            m_position = m_table->position();
        }
    }
    ~PositionGuard() {
        if (m_table != nullptr) {
            m_table->restore(m_position);
        }
    }
    // A copy would restore the position a second time when it is destroyed.
    PositionGuard(const PositionGuard&) = delete;
    PositionGuard& operator=(const PositionGuard&) = delete;

private:
    Table* m_table;
    Table::Position m_position;
};

// The search goes on behind the inserted text, so a replacement that itself contains the token is
// not replaced again. The token must not be empty, because an empty one matches everywhere and the
// loop would not end.
void replaceAll(std::string& text, std::string_view from, std::string_view to) {
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        at += to.size();
    }
}

// The lines of a text of several lines (a memo, an address block), without their carriage
// returns; one line for a text without line breaks.
std::vector<std::string> splitLines(const std::string& text) {
    // The result has at least one element: an empty text gives one empty line, and a text that
    // ends in a line break gives an empty last line. Callers that count lines for heights rely on
    // this.
    std::vector<std::string> lines;
    size_t start = 0;
    while (true) {
        const size_t end = text.find('\n', start);
        std::string piece = text.substr(start, end == std::string::npos ? end : end - start);
        if (!piece.empty() && piece.back() == '\r') {
            piece.pop_back();
        }
        lines.push_back(std::move(piece));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// Expects a non-empty plain number with an optional leading minus and a point before the decimals.
// For -1234567.50 the whole part is the seven digits 1234567; commas go in before the digits at
// index 1 and 4, where 6 and 3 digits remain, which gives -1,234,567.50.
std::string groupThousands(const std::string& number) {
    size_t start = number[0] == '-' ? 1 : 0;
    size_t end = number.find('.');
    if (end == std::string::npos) {
        end = number.size();
    }
    std::string out = number.substr(0, start);
    std::string whole = number.substr(start, end - start);
    for (size_t i = 0; i < whole.size(); ++i) {
        if (i > 0 && (whole.size() - i) % 3 == 0) {
            out += ',';
        }
        out += whole[i];
    }
    return out + number.substr(end);
}

// Walks the pattern and replaces YYYY, YY, MM and DD in capitals; other characters are copied as
// they are. 7 March 2024 with the pattern MM/DD/YY gives 03/07/24. An empty date gives an empty
// text, without the separators of the pattern.
std::string formatDate(Date date, const std::string& pattern) {
    if (date.isEmpty()) {
        return {};
    }
    auto two = [](int n) { return std::string(1, char('0' + n / 10 % 10)) + char('0' + n % 10); };
    std::string year = std::to_string(date.year());
    // Padding to four digits also guarantees that the substr(2) for YY below has enough
    // characters.
    while (year.size() < 4) {
        year.insert(year.begin(), '0');
    }
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        std::string_view rest(pattern.data() + i, pattern.size() - i);
        // The long form has to be tested before YY, or YYYY would match as two short years.
        if (rest.starts_with("YYYY")) {
            out += year;
            i += 4;
        } else if (rest.starts_with("YY")) {
            out += year.substr(2);
            i += 2;
        } else if (rest.starts_with("MM")) {
            out += two(date.month());
            i += 2;
        } else if (rest.starts_with("DD")) {
            out += two(date.day());
            i += 2;
        } else {
            out += pattern[i];
            ++i;
        }
    }
    return out;
}

// The text of a value in free text and group keys: trimmed text, plain numbers, dates as
// MM/DD/YYYY, an empty date as nothing.
std::string plainText(const Value& value) {
    if (value.isText()) {
        return rtrim(value.text());
    }
    if (value.isDate() && value.date().isEmpty()) {
        return {};
    }
    if (value.isDateTime() && value.dateTime().isEmpty()) {
        return {};
    }
    return value.display();
}

// An exact name wins; otherwise the first entry that matches without regard to case is taken. The
// result points into the values, so it must not be used after they change, and null means that no
// entry fits.
const Value* findValue(const ReportValues& values, const std::string& name) {
    if (auto it = values.find(name); it != values.end()) {
        return &it->second;
    }
    std::string wanted = upper(name);
    for (const auto& [key, value] : values) {
        if (upper(key) == wanted) {
            return &value;
        }
    }
    return nullptr;
}

// The format's own setting goes first, then the decimals of the table field, then a default by
// value: none for an integer, two for the rest. A negative number means not set at either of the
// first two levels. totalText repeats this order for sums, so a change here belongs there too.
int decimalsOf(const ValueFormat& format, int fieldDecimals, const Value& value) {
    if (format.decimals >= 0) {
        return format.decimals;
    }
    if (fieldDecimals >= 0) {
        return fieldDecimals;
    }
    return value.isInteger() ? 0 : 2;
}

// A column of the layout with its place on the page worked out. The x and width are those of the
// text inside the cell padding, so a column 60 wide with a padding of 2 has a text width of 56.
// The def pointer refers into the layout, which has to outlive the plan.
struct ColumnPlan {
    const ReportColumn* def = nullptr;
    std::string name;
    double x = 0.0;
    double width = 0.0;
    Alignment alignment = Alignment::Left;
    // Stays -1 for a computed column and when there is no table, so it may index a row only when
    // the column has no expression.
    int fieldIndex = -1;
    int fieldDecimals = -1;  // -1 for computed columns
};

// One running total. A group's totals are reset each time the group opens, while the grand totals
// run through the whole report.
struct TotalPlan {
    Aggregate aggregate = Aggregate::Sum;
    size_t column = 0;
    int line = 0;  // totals of one column stack on lines below each other
    Decimal sum;
    int64_t count = 0;
    std::set<std::string> distinct;
    // Tells whether a decimal value went into the sum, which settles the number of decimals when
    // neither format nor field does.
    bool sawDecimal = false;

    void reset() {
        sum = Decimal();
        count = 0;
        distinct.clear();
        sawDecimal = false;
    }
};

struct TotalsPlan {
    std::vector<TotalPlan> totals;
    // Height of the stacked totals in lines, which is the largest number of totals that any one
    // column carries.
    int lines = 0;
};

// The state of one group level during the pass over the rows. The key is compared with that of the
// next row, and keyText keeps its printed form for the footer, which is written after the table
// has moved on.
struct GroupPlan {
    const GroupLevel* def = nullptr;
    int level = 0;
    int fieldIndex = -1;
    TotalsPlan totals;
    bool open = false;
    Value key;
    std::string keyText;
    // Counts how often this level has opened, so that a page break per group can leave out the
    // first one.
    int started = 0;
};

class ReportBuilder {
public:
    ReportBuilder(const ReportLayout& layout, Table* rows, const ReportValues& values,
                  bool summaryOnly)
        : m_layout(layout), m_rows(rows), m_values(values), m_summaryOnly(summaryOnly) {}

    ReportDocument build() {
        // Has to stand before plan(), which already moves the table to its first row.
        PositionGuard guard(m_rows);
        m_doc.layout = m_layout.name;
        m_doc.title = m_layout.name;
        m_doc.page = m_layout.page;
        m_doc.fonts.clear();
        // Fills m_columns, which startPage() needs for the column headings, and m_groups, on which
        // the loop below depends.
        plan();
        // The footer's height is taken off the body here once, since the footer has the same
        // number of lines on each page.
        m_bottom = m_layout.page.height() - m_layout.page.margins.bottom - footerHeight();
        startPage();

        // A break shows up on the first row of the next group, when the table has already left the
        // last row of the old one. That last row is therefore kept as a copy for the footer
        // callbacks, and the copying is skipped when no group has such a callback.
        std::optional<Record> previous;
        bool needPrevious = std::any_of(m_groups.begin(), m_groups.end(),
                                        [](const GroupPlan& g) { return bool(g.def->footer); });
        std::vector<Value> keys(m_groups.size());
        if (m_rows != nullptr) {
            for (m_rows->goTop(); !m_rows->eof(); m_rows->skip()) {
                const Record& row = m_rows->record();
                // The index of the outermost level that changed; the number of groups stands for
                // no break. The keys are computed for all levels even after a break is found,
                // because openGroups() needs the inner ones as well.
                size_t breakAt = m_groups.size();
                for (size_t i = 0; i < m_groups.size(); ++i) {
                    keys[i] = keyOf(m_groups[i], row);
                    // An inner group restarts with its outer group even if its own key is
                    // unchanged. Going from keys A, 1 to B, 1 gives a break at level 0, so both
                    // levels close and open again.
                    if (breakAt == m_groups.size() &&
                        (!m_groups[i].open || !(keys[i] == m_groups[i].key))) {
                        breakAt = i;
                    }
                }
                if (breakAt < m_groups.size()) {
                    // The old groups must close before the new ones open, since opening clears the
                    // totals that the footers print. On the first row nothing is open, so the
                    // fallback to the current row is not read.
                    closeGroups(breakAt, previous ? &*previous : &row);
                    openGroups(breakAt, keys, row);
                }
                cells(row);
                // Runs after openGroups(), so that the first row of a group counts in the new
                // totals and not in the old ones, and after cells(), whose values it adds up.
                accumulate();
                if (!m_summaryOnly) {
                    detail(row);
                }
                if (needPrevious) {
                    previous = row;
                }
            }
        }
        // The last groups have no following row to close them. The record passed when there is no
        // previous row goes unread, because in that case no group has a footer callback.
        if (!m_groups.empty() && m_groups[0].open) {
            closeGroups(0, previous ? &*previous : &m_rows->record());
        }
        summary();
        // Comes last because it prints the number of pages, so no page may be started after it.
        finishPages();
        if (m_doc.fonts.empty()) {
            m_doc.fonts.push_back(FontSpec{});
        }
        // The document is moved out of the member, so a builder can be used for one build() only.
        return std::move(m_doc);
    }

private:
    // Reports a layout that does not agree with itself or with the table. It throws, so code after
    // a call can rely on the checked condition.
    [[noreturn]] void misfit(const std::string& what) const {
        throw std::logic_error("report layout " + m_layout.name + ": " + what);
    }

    // Needs a table, so callers check m_rows first. The second argument names the part of the
    // layout that asks, for the error text.
    int fieldIndex(const std::string& field, const std::string& what) const {
        int index = m_rows->schema().fieldIndex(field);
        if (index < 0) {
            misfit(what + " names the field " + field + ", which " + m_rows->alias() + " lacks");
        }
        return index;
    }

    // Resolves the layout once, so that errors in names surface before the first page is laid out.
    // Columns come first, because planTotals() looks up its targets among them.
    void plan() {
        if (m_layout.groups.size() > 2) {
            misfit("more than two group levels");
        }
        const Record* first = nullptr;
        if (m_rows != nullptr) {
            m_rows->goTop();
            if (!m_rows->eof()) {
                first = &m_rows->record();
            }
        }
        double x = m_layout.page.margins.left;
        for (const ReportColumn& column : m_layout.columns) {
            ColumnPlan c;
            c.def = &column;
            c.name = column.name.empty() ? column.field : column.name;
            c.x = x + m_layout.cellPadding;
            // A column narrower than its two paddings gets a width of zero instead of a negative
            // one.
            c.width = std::max(0.0, column.width - 2.0 * m_layout.cellPadding);
            x += column.width;
            bool numeric = false;
            if (!column.expression && m_rows != nullptr) {
                c.fieldIndex = fieldIndex(column.field, "column " + c.name);
                const FieldDef& field =
                    m_rows->schema().fields()[static_cast<size_t>(c.fieldIndex)];
                ValueKind kind = field.kind();
                numeric = kind == ValueKind::Integer || kind == ValueKind::Number;
                c.fieldDecimals = field.decimals;
            } else if (column.expression && first != nullptr) {
                // A computed column has no declared type, so its expression is run once on the
                // first row to see whether it yields a number. The callback therefore runs once
                // more than there are rows, and with an empty table the column counts as not
                // numeric.
                numeric = column.expression(*first, m_values).isNumeric();
            }
            // The layout's own choice wins; without one, numbers go to the right and the rest to
            // the left.
            c.alignment = column.alignment.value_or(numeric ? Alignment::Right : Alignment::Left);
            m_columns.push_back(std::move(c));
        }
        m_cells.resize(m_columns.size());
        for (size_t i = 0; i < m_layout.groups.size(); ++i) {
            GroupPlan g;
            g.def = &m_layout.groups[i];
            g.level = static_cast<int>(i) + 1;
            // A key callback takes precedence over a field name, in keyOf() too, and one of the
            // two must be given.
            if (!g.def->key) {
                if (g.def->field.empty()) {
                    misfit("a group without a key");
                }
                if (m_rows != nullptr) {
                    g.fieldIndex = fieldIndex(g.def->field, "a group");
                }
            }
            g.totals = planTotals(g.def->totals);
            m_groups.push_back(std::move(g));
        }
        m_grand = planTotals(m_layout.totals);
    }

    TotalsPlan planTotals(const std::vector<TotalSpec>& specs) const {
        TotalsPlan plan;
        std::vector<int> perColumn(m_columns.size(), 0);
        for (const TotalSpec& total : specs) {
            auto it = std::find_if(m_columns.begin(), m_columns.end(), [&](const ColumnPlan& c) {
                return upper(c.name) == upper(total.column);
            });
            if (it == m_columns.end()) {
                misfit("a total of the unknown column " + total.column);
            }
            TotalPlan t;
            t.aggregate = total.aggregate;
            t.column = static_cast<size_t>(it - m_columns.begin());
            t.line = perColumn[t.column]++;
            plan.lines = std::max(plan.lines, t.line + 1);
            plan.totals.push_back(std::move(t));
        }
        return plan;
    }

    Value keyOf(const GroupPlan& group, const Record& row) const {
        if (group.def->key) {
            return group.def->key(row, m_values);
        }
        return row.at(group.fieldIndex);
    }

    // Returns the index of the font in the document and adds the font on first use, so equal fonts
    // share one entry. Entries are not removed or moved, which keeps indexes already stored in
    // items valid.
    int font(const FontSpec& fontSpec) {
        for (size_t i = 0; i < m_doc.fonts.size(); ++i) {
            if (m_doc.fonts[i] == fontSpec) {
                return static_cast<int>(i);
            }
        }
        m_doc.fonts.push_back(fontSpec);
        return static_cast<int>(m_doc.fonts.size()) - 1;
    }

    double lineHeight(const FontSpec& fontSpec) const {
        return fontSpec.pointSize * m_layout.lineSpacing;
    }
    double printableWidth() const {
        const PageSetup& p = m_layout.page;
        return p.width() - p.margins.left - p.margins.right;
    }

    // Counts the footer lines plus one line for page numbers if they are on. Two lines with
    // numbers, a font of 8 and a spacing of 1.25 take 3 * 10 = 30. finishPages() starts its footer
    // at this same height, so both must count alike.
    double footerHeight() const {
        size_t lines =
            m_layout.pageFooter.size() + (m_layout.pageNumbers == PageNumbering::None ? 0 : 1);
        return static_cast<double>(lines) * lineHeight(m_layout.fonts.footer);
    }

    // The reference is good only until the next startPage(), which may move the pages in memory,
    // so ask again after each call that can break the page.
    Page& page() { return m_doc.pages.back(); }

    void addText(TextItem item) {
        if (!item.text.empty()) {
            page().texts.push_back(std::move(item));
        }
    }

    // A free line across the printable width; page tokens are filled in here ({page}) or
    // once the page count is known ({pages}).
    void textLine(const TextLine& line, BandKind band, const FontSpec& bandFont, double& y,
                  int groupLevel = 0) {
        const FontSpec& fontSpec = line.font ? *line.font : bandFont;
        std::string text =
            line.compute ? line.compute(m_values) : expandPlaceholders(line.text, m_values);
        // The longer token {pages} is not touched by this, since its brace does not follow
        // directly after the word page.
        replaceAll(text, kPageToken, std::to_string(page().number));
        double h = lineHeight(fontSpec);
        // A value of several lines (an address block) prints as that many lines.
        for (std::string& piece : splitLines(text)) {
            TextItem item;
            item.x = m_layout.page.margins.left;
            item.y = y;
            item.width = printableWidth();
            item.height = h;
            item.alignment = line.alignment;
            item.font = font(fontSpec);
            item.band = band;
            item.groupLevel = groupLevel;
            item.text = std::move(piece);
            // Moves on for an empty line as well, so blank lines keep their height although
            // addText() drops them.
            y += h;
            // Notes the page and the index the item is about to get, so this must come before
            // addText(). The item contains the token and is thus not empty, which means it will be
            // added and the index holds.
            if (item.text.find(kPagesToken) != std::string::npos) {
                m_pending.emplace_back(m_doc.pages.size() - 1, page().texts.size());
            }
            addText(std::move(item));
        }
    }

    // Adds a page, prints its fixed top bands and leaves m_y at the first position of the body.
    // The title appears on the first page alone.
    void startPage() {
        Page next;
        next.number = static_cast<int>(m_doc.pages.size()) + 1;
        m_doc.pages.push_back(std::move(next));
        const PageSetup& p = m_layout.page;
        m_y = p.margins.top;
        if (m_doc.pages.size() == 1 && !m_layout.title.empty()) {
            for (const TextLine& line : m_layout.title) {
                textLine(line, BandKind::Title, m_layout.fonts.title, m_y);
            }
            m_y += lineHeight(m_layout.fonts.header) / 2.0;
        }
        for (const TextLine& line : m_layout.pageHeader) {
            textLine(line, BandKind::PageHeader, m_layout.fonts.header, m_y);
        }
        if (!m_layout.pageHeader.empty()) {
            m_y += lineHeight(m_layout.fonts.header) / 2.0;
        }
        if (!m_columns.empty()) {
            double h = lineHeight(m_layout.fonts.columnHeader);
            int f = font(m_layout.fonts.columnHeader);
            for (const ColumnPlan& c : m_columns) {
                TextItem item;
                item.x = c.x;
                item.y = m_y;
                item.width = c.width;
                item.height = h;
                item.text = c.def->caption;
                item.alignment = c.alignment;
                item.font = f;
                item.band = BandKind::ColumnHeader;
                item.column = c.name;
                addText(std::move(item));
            }
            m_y += h + 1.0;
            const ColumnPlan& last = m_columns.back();
            page().lines.push_back(LineItem{m_layout.page.margins.left, m_y,
                                            last.x + last.width + m_layout.cellPadding, m_y, 0.5,
                                            BandKind::ColumnHeader});
            m_y += 2.0;
        }
        // Everything above this point repeats or belongs to the top of the page. ensureSpace()
        // compares with it to tell a fresh page from a used one.
        m_bodyTop = m_y;
        m_bodyStarted = false;
    }

    // Starts a new page when the band does not fit; a band taller than a whole page is
    // placed on the fresh page all the same rather than looping.
    void ensureSpace(double height) {
        if (m_y + height > m_bottom && m_y > m_bodyTop) {
            startPage();
        }
        m_bodyStarted = true;
    }

    // Goes from the innermost level outwards, so inner footers stand above the outer ones. A level
    // that is not open is passed over, as on the first row.
    void closeGroups(size_t from, const Record* last) {
        for (size_t i = m_groups.size(); i-- > from;) {
            GroupPlan& g = m_groups[i];
            if (!g.open) {
                continue;
            }
            // Without a footer callback the label is built from the stored key text, so the last
            // row is not needed.
            std::string label = g.def->footer && last != nullptr ? g.def->footer(*last, m_values)
                                                                 : "Total " + g.keyText;
            totalsBand(BandKind::GroupFooter, g.level, g.keyText, label, g.totals,
                       m_layout.fonts.group);
            g.open = false;
        }
    }

    void openGroups(size_t from, const std::vector<Value>& keys, const Record& row) {
        for (size_t i = from; i < m_groups.size(); ++i) {
            GroupPlan& g = m_groups[i];
            // The first group stays on the page where the report starts, and a page without any
            // body content is not left behind.
            if (g.def->newPage && g.started > 0 && m_bodyStarted) {
                startPage();
            }
            g.open = true;
            g.key = keys[i];
            g.keyText = plainText(g.key);
            ++g.started;
            for (TotalPlan& t : g.totals.totals) {
                t.reset();
            }
            // The key and the totals are set up above this point because a summary without headers
            // still breaks on keys and prints totals in its footers.
            if (m_summaryOnly && !g.def->headerInSummary) {
                continue;
            }
            std::string text;
            if (g.def->header) {
                text = g.def->header(row, m_values);
            } else {
                text = g.def->caption.empty() ? g.keyText : g.def->caption + " " + g.keyText;
            }
            const FontSpec& fontSpec = m_layout.fonts.group;
            double h = lineHeight(fontSpec);
            // A header keeps at least one line below it on its page.
            ensureSpace(h + lineHeight(m_layout.fonts.detail));
            TextItem item;
            item.x = m_layout.page.margins.left;
            item.y = m_y;
            item.width = printableWidth();
            item.height = h;
            item.text = std::move(text);
            item.font = font(fontSpec);
            item.band = BandKind::GroupHeader;
            item.groupLevel = g.level;
            item.groupKey = g.keyText;
            addText(std::move(item));
            m_y += h;
        }
    }

    void cells(const Record& row) {
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const ColumnPlan& c = m_columns[i];
            m_cells[i] =
                c.def->expression ? c.def->expression(row, m_values) : row.at(c.fieldIndex);
        }
    }

    // Adds the current cells to each total of one plan, so cells() must have run for the row.
    // Values that are not numbers add nothing to a sum.
    void accumulateInto(TotalsPlan& plan) {
        for (TotalPlan& t : plan.totals) {
            const Value& v = m_cells[t.column];
            switch (t.aggregate) {
                case Aggregate::Sum:
                    if (v.isNumeric()) {
                        const ColumnPlan& c = m_columns[t.column];
                        // Each line is summed as printed, so the total agrees with the lines.
                        t.sum += v.decimal().round(decimalsOf(c.def->format, c.fieldDecimals, v));
                        // Example of the rounding above: three lines of 1.004 with two decimals
                        // print as 1.00 each and total 3.00, while the unrounded sum of 3.012
                        // would print as 3.01.
                        t.sawDecimal = t.sawDecimal || v.isDecimal();
                    }
                    break;
                case Aggregate::Count:
                    // Counts rows, whatever the cell holds, even when it is empty.
                    ++t.count;
                    break;
                case Aggregate::DistinctCount:
                    // Values are compared by their plain text, so trailing blanks make no
                    // difference and all empty values together count as one.
                    t.distinct.insert(plainText(v));
                    break;
            }
        }
    }

    void accumulate() {
        for (GroupPlan& g : m_groups) {
            accumulateInto(g.totals);
        }
        accumulateInto(m_grand);
    }

    void detail(const Record& row) {
        const FontSpec& fontSpec = m_layout.fonts.detail;
        double h = lineHeight(fontSpec);
        // A cell of several lines (a memo, a description block) makes the row that many
        // lines high; the row stays whole on one page.
        std::vector<std::vector<std::string>> texts(m_columns.size());
        size_t lines = 1;
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const ColumnPlan& c = m_columns[i];
            texts[i] = splitLines(formatValue(m_cells[i], c.def->format, c.fieldDecimals));
            // Blank lines at the end of a cell are dropped so that they don't make the row higher.
            // The first line stays, so an empty cell still has one.
            while (texts[i].size() > 1 && rtrim(texts[i].back()).empty()) {
                texts[i].pop_back();
            }
            lines = std::max(lines, texts[i].size());
        }
        // The whole height is requested before the first cell is placed; a request per line could
        // split the row over two pages.
        ensureSpace(h * static_cast<double>(lines));
        int f = font(fontSpec);
        for (size_t i = 0; i < m_columns.size(); ++i) {
            const ColumnPlan& c = m_columns[i];
            for (size_t k = 0; k < texts[i].size(); ++k) {
                TextItem item;
                item.text = rtrim(texts[i][k]);
                // A blank line inside a cell yields no item but keeps its place, because y is
                // computed from k and not counted up.
                if (item.text.empty()) {
                    continue;
                }
                item.x = c.x;
                item.y = m_y + h * static_cast<double>(k);
                item.width = c.width;
                item.height = h;
                item.alignment = c.alignment;
                item.font = f;
                item.band = BandKind::Detail;
                item.column = c.name;
                item.recno = row.recno();
                page().texts.push_back(std::move(item));
            }
        }
        m_y += h * static_cast<double>(lines);
    }

    std::string totalText(const TotalPlan& t) const {
        switch (t.aggregate) {
            case Aggregate::Sum: {
                const ColumnPlan& c = m_columns[t.column];
                // The order of decimalsOf(), with sawDecimal in place of a single value: a
                // computed column of integers totals without decimals, and one decimal value among
                // them brings two.
                int decimals = c.def->format.decimals >= 0 ? c.def->format.decimals
                               : c.fieldDecimals >= 0      ? c.fieldDecimals
                               : t.sawDecimal              ? 2
                                                           : 0;
                ValueFormat format = c.def->format;
                // A total of zero is printed, also in columns whose lines leave zeros blank.
                format.blankWhenZero = false;
                format.decimals = decimals;
                return formatValue(Value(t.sum.round(decimals)), format, decimals);
            }
            case Aggregate::Count:
                return std::to_string(t.count);
            case Aggregate::DistinctCount:
                return std::to_string(t.distinct.size());
        }
        return {};
    }

    // Prints a label and the stacked totals under their columns, for group footers and for the
    // grand totals at the end.
    void totalsBand(BandKind band, int level, const std::string& groupKey, const std::string& label,
                    const TotalsPlan& plan, const FontSpec& fontSpec) {
        double h = lineHeight(fontSpec);
        int f = font(fontSpec);
        const double left = m_layout.page.margins.left;
        double firstTotal = left + printableWidth();
        for (const TotalPlan& t : plan.totals) {
            firstTotal = std::min(firstTotal, m_columns[t.column].x);
        }
        // The label stands left of the first total, or on a line of its own when the first
        // column carries a total.
        bool labelLine = !label.empty() && firstTotal - left < 2.0 * fontSpec.pointSize;
        int lines = plan.lines + (labelLine ? 1 : 0);
        // A footer without totals still needs one line for its label.
        if (lines == 0 && !label.empty()) {
            lines = 1;
        }
        // The half line is the gap below the band, added to m_y at the end, so both places must
        // use the same height.
        ensureSpace(lines * h + h / 2.0);
        if (!label.empty()) {
            TextItem item;
            item.x = left;
            item.y = m_y;
            item.width = labelLine || plan.totals.empty() ? printableWidth() : firstTotal - left;
            item.height = h;
            item.text = label;
            item.font = f;
            item.band = band;
            item.groupLevel = level;
            item.groupKey = groupKey;
            addText(std::move(item));
        }
        // The totals start one line lower when the label has taken the first line for itself.
        double totalsTop = m_y + (labelLine ? h : 0.0);
        for (const TotalPlan& t : plan.totals) {
            const ColumnPlan& c = m_columns[t.column];
            double y = totalsTop + t.line * h;
            // A rule is drawn above the first total of a column, and only for sums, not for
            // counts.
            if (t.line == 0 && t.aggregate == Aggregate::Sum) {
                page().lines.push_back(LineItem{c.x, y, c.x + c.width, y, 0.5, band});
            }
            TextItem item;
            item.x = c.x;
            item.y = y;
            item.width = c.width;
            item.height = h;
            item.text = totalText(t);
            item.alignment = Alignment::Right;
            item.font = f;
            item.band = band;
            item.groupLevel = level;
            item.groupKey = groupKey;
            item.column = c.name;
            addText(std::move(item));
        }
        m_y += lines * h + h / 2.0;
    }

    void summary() {
        if (!m_layout.totals.empty()) {
            totalsBand(BandKind::Summary, 0, {}, m_layout.totalsLabel, m_grand,
                       m_layout.fonts.group);
        }
        for (const TextLine& line : m_layout.summary) {
            const FontSpec& fontSpec = line.font ? *line.font : m_layout.fonts.detail;
            const std::string text =
                line.compute ? line.compute(m_values) : expandPlaceholders(line.text, m_values);
            // A value of several lines (a memo's text) prints as that many summary lines,
            // each moving to a new page when it no longer fits.
            size_t start = 0;
            // Runs at least once, so an empty text still takes one blank line.
            do {
                const size_t end = text.find('\n', start);
                std::string piece =
                    text.substr(start, end == std::string::npos ? end : end - start);
                if (!piece.empty() && piece.back() == '\r') {
                    piece.pop_back();
                }
                TextLine one = line;
                // The piece replaces the line's own text through compute, which textLine()
                // prefers, so placeholders are not expanded a second time. {page} is still filled
                // in there, after a possible page break, and thus shows the page on which the
                // piece lands.
                one.compute = [piece](const ReportValues&) { return piece; };
                ensureSpace(lineHeight(fontSpec));
                textLine(one, BandKind::Summary, m_layout.fonts.detail, m_y);
                // The end marker of find() is carried over into start and ends the loop.
                start = end == std::string::npos ? end : end + 1;
            } while (start != std::string::npos);
        }
    }

    void finishPages() {
        const int count = static_cast<int>(m_doc.pages.size());
        const PageSetup& p = m_layout.page;
        for (size_t i = 0; i < m_doc.pages.size(); ++i) {
            Page& pg = m_doc.pages[i];
            // The footer begins where the body ends, at the same height as m_bottom.
            double y = p.height() - p.margins.bottom - footerHeight();
            const FontSpec& fontSpec = m_layout.fonts.footer;
            double h = lineHeight(fontSpec);
            int f = font(fontSpec);
            // Here the page count is known, so both tokens can be filled in at once and nothing
            // has to be noted in m_pending.
            auto place = [&](std::string text, Alignment alignment) {
                replaceAll(text, kPageToken, std::to_string(pg.number));
                replaceAll(text, kPagesToken, std::to_string(count));
                TextItem item;
                item.x = p.margins.left;
                item.y = y;
                item.width = printableWidth();
                item.height = h;
                item.text = std::move(text);
                item.alignment = alignment;
                item.font = f;
                item.band = BandKind::PageFooter;
                if (!item.text.empty()) {
                    pg.texts.push_back(std::move(item));
                }
                y += h;
            };
            for (const TextLine& line : m_layout.pageFooter) {
                place(
                    line.compute ? line.compute(m_values) : expandPlaceholders(line.text, m_values),
                    line.alignment);
            }
            if (m_layout.pageNumbers == PageNumbering::Page) {
                place("Page " + std::to_string(pg.number), Alignment::Right);
            } else if (m_layout.pageNumbers == PageNumbering::PageOfPages) {
                place("Page " + std::to_string(pg.number) + " of " + std::to_string(count),
                      Alignment::Right);
            }
        }
        // The noted indexes still fit, because items are only ever appended to a page, the footers
        // above included.
        for (const auto& [pageIndex, itemIndex] : m_pending) {
            replaceAll(m_doc.pages[pageIndex].texts[itemIndex].text, kPagesToken,
                       std::to_string(count));
        }
    }

    // The layout, the table and the values are held by reference or pointer and must live until
    // build() returns.
    const ReportLayout& m_layout;
    Table* m_rows;
    const ReportValues& m_values;
    bool m_summaryOnly;
    ReportDocument m_doc;
    std::vector<ColumnPlan> m_columns;
    // The values of the current row, one per column, written by cells() and read by both the
    // totals and the detail line.
    std::vector<Value> m_cells;
    std::vector<GroupPlan> m_groups;
    TotalsPlan m_grand;
    std::vector<std::pair<size_t, size_t>> m_pending;  // items waiting for {pages}
    // The next free position, counted downwards from the top edge of the page.
    double m_y = 0.0;
    double m_bottom = 0.0;
    double m_bodyTop = 0.0;
    // Tells whether a band has asked for space since the page began, so a group that wants a new
    // page does not leave an empty one.
    bool m_bodyStarted = false;
};

}  // namespace

// Picks the form by the kind of the value; whatever is not text, logical, date or date and time is
// treated as a number.
std::string formatValue(const Value& value, const ValueFormat& format, int fieldDecimals) {
    if (value.isText()) {
        return rtrim(value.text());
    }
    if (value.isLogical()) {
        return value.logical() ? format.trueText : format.falseText;
    }
    if (value.isDate()) {
        return formatDate(value.date(), format.dateFormat);
    }
    if (value.isDateTime()) {
        DateTime t = value.dateTime();
        return t.isEmpty() ? std::string()
                           : formatDate(t.date(), format.dateFormat) + " " + t.timeText();
    }
    int decimals = decimalsOf(format, fieldDecimals, value);
    Decimal number = value.decimal().round(decimals);
    // Zero is tested after rounding, so 0.004 with two decimals is left blank as well.
    if (format.blankWhenZero && number.isZero()) {
        return {};
    }
    std::string text = number.toString(decimals);
    // Grouping comes before the prefix, because groupThousands() looks for the sign and the digits
    // at the start of the text.
    if (format.thousands) {
        text = groupThousands(text);
    }
    if (!format.prefix.empty()) {
        // The prefix goes between the sign and the digits: -1234.5 with two decimals, thousands
        // and the prefix $ gives -$1,234.50.
        bool negative = text[0] == '-';
        text = (negative ? "-" : "") + format.prefix + text.substr(negative ? 1 : 0);
    }
    return text;
}

// Replaces {name} with the plain text of the value and keeps unknown names with their braces, so
// they stay visible in print. "For {name}, {page}" with the name "Ann" becomes "For Ann, {page}".
// A brace that is never closed ends the search, and the rest is copied unchanged.
std::string expandPlaceholders(const std::string& text, const ReportValues& values) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('{', i);
        if (open == std::string::npos) {
            break;
        }
        size_t close = text.find('}', open + 1);
        if (close == std::string::npos) {
            break;
        }
        out.append(text, i, open - i);
        std::string name = text.substr(open + 1, close - open - 1);
        // The two page tokens are left alone even if a value has that name, since they are filled
        // in when the page is known.
        const Value* value = name == "page" || name == "pages" ? nullptr : findValue(values, name);
        if (value != nullptr) {
            out += plainText(*value);
        } else {
            out.append(text, open, close - open + 1);
        }
        // Continues behind the placeholder in the source text, so braces inside an inserted value
        // are not looked up.
        i = close + 1;
    }
    out.append(text, i, std::string::npos);
    return out;
}

ReportDocument runReport(const ReportLayout& layout, Table* rows, const ReportValues& values,
                         bool summaryOnly) {
    return ReportBuilder(layout, rows, values, summaryOnly).build();
}

ReportDocument runLabels(const LabelLayout& layout, Table* rows, const ReportValues& values,
                         const LabelOptions& options) {
    // Checked before any work because the position of a label is found by dividing by the number
    // of labels across.
    if (layout.across < 1 || layout.down < 1 || !layout.lines) {
        throw std::logic_error("label layout " + layout.name + " has no positions or no lines");
    }
    PositionGuard guard(rows);
    ReportDocument doc;
    doc.layout = layout.name;
    doc.title = layout.name;
    doc.page = layout.page;
    doc.fonts = {layout.font};
    const int perSheet = layout.perSheet();
    // A number of copies below one still prints each label once.
    const int copies = std::max(1, options.copies);
    const double h = layout.font.pointSize * layout.lineSpacing;
    // Skipped positions are left empty, as blank labels before the first one would be.
    int64_t position = std::max(0, options.skip);
    // Creates all sheets up to the one asked for. With 30 labels to a sheet and 65 skipped
    // positions, the first label falls on the third sheet at slot 5, and two empty sheets come
    // before it. The reference holds until the next call, which may add a page.
    auto pageFor = [&](int64_t at) -> Page& {
        size_t sheet = static_cast<size_t>(at / perSheet);
        while (doc.pages.size() <= sheet) {
            Page next;
            next.number = static_cast<int>(doc.pages.size()) + 1;
            doc.pages.push_back(std::move(next));
        }
        return doc.pages[sheet];
    };
    if (rows != nullptr) {
        for (rows->goTop(); !rows->eof(); rows->skip()) {
            const Record& row = rows->record();
            // The callback runs once per row, and all copies of the label share its lines.
            std::vector<std::string> lines = layout.lines(row, values);
            if (layout.dropEmptyLines) {
                std::erase_if(lines, [](const std::string& l) { return alltrim(l).empty(); });
            }
            for (int copy = 0; copy < copies; ++copy, ++position) {
                Page& page = pageFor(position);
                // Slots run from left to right and then down: with three labels across, slot 7
                // lies in column 1 of row 2, both counted from 0.
                int slot = static_cast<int>(position % perSheet);
                double left = layout.page.margins.left +
                              (slot % layout.across) * (layout.labelWidth + layout.gapX);
                double top = layout.page.margins.top +
                             (slot / layout.across) * (layout.labelHeight + layout.gapY);
                double y = top + layout.padding;
                for (const std::string& line : lines) {
                    // Lines below the label's lower edge would print on the next label.
                    if (y + h > top + layout.labelHeight + 0.01) {
                        break;
                    }
                    TextItem item;
                    item.x = left + layout.padding;
                    item.y = y;
                    item.width = layout.labelWidth - 2.0 * layout.padding;
                    item.height = h;
                    item.text = rtrim(line);
                    item.band = BandKind::Label;
                    item.recno = row.recno();
                    item.slot = slot;
                    // Advances before the check for an empty text, so a blank line that was not
                    // dropped keeps its space on the label.
                    y += h;
                    if (!item.text.empty()) {
                        page.texts.push_back(std::move(item));
                    }
                }
            }
        }
    }
    // Without any rows the document still gets one empty page, and skipped positions add no
    // further ones.
    if (doc.pages.empty()) {
        (void)pageFor(0);
    }
    return doc;
}

}  // namespace quorvane::platform
