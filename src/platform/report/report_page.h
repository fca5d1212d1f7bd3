#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorvane::platform {

// The page model: what a layout run produces and what the PDF writer, the preview and the
// printer draw. Plain values, no Qt. Lengths are points (1/72 inch); the origin is the top
// left corner of the paper (not of the margins), y grows downwards.

/// Which part of a layout produced an item of a page.
enum class BandKind {
    Title,         // first page only, above the page header
    PageHeader,    // every page
    ColumnHeader,  // the column captions under the page header
    GroupHeader,
    Detail,
    GroupFooter,  // group totals
    Summary,      // grand totals, after the last row
    PageFooter,   // every page, page numbers included
    Label,        // one line of a label
};

enum class Alignment { Left, Center, Right };

enum class PaperSize { Letter, Legal, A4, Custom };
enum class Orientation { Portrait, Landscape };

/// A font as the page model names it; the renderers turn it into a QFont of that family.
struct FontSpec {
    std::string family = "DejaVu Sans";
    double pointSize = 9.0;
    bool bold = false;
    bool italic = false;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct Margins {
    double left = 36.0;
    double top = 36.0;
    double right = 36.0;
    double bottom = 36.0;
};

/// The sheet a report or a label layout prints on.
struct PageSetup {
    PaperSize paper = PaperSize::Letter;
    Orientation orientation = Orientation::Portrait;
    /// Width and height of the paper held upright; only read for PaperSize::Custom.
    double customWidth = 612.0;
    double customHeight = 792.0;
    Margins margins;

    /// Width and height of the paper held upright (Letter 612 x 792, Legal 612 x 1008, A4
    /// 595.28 x 841.89, Custom as given).
    double portraitWidth() const;
    double portraitHeight() const;
    /// Width and height of the page as it prints, orientation applied.
    double width() const;
    double height() const;
};

/// One piece of text on a page: drawn on a single line, vertically centred in its box,
/// aligned horizontally inside it; what does not fit the box's width is clipped.
struct TextItem {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    std::string text;
    Alignment alignment = Alignment::Left;
    int font = 0;  // index into ReportDocument::fonts
    BandKind band = BandKind::Detail;
    /// Group bands: 1 for the outer group, 2 for the inner one; 0 for other bands.
    int groupLevel = 0;
    /// Group bands: the group's key as printed (trailing blanks removed).
    std::string groupKey;
    /// The layout column the text belongs to (cells, captions, totals); "" for free text.
    std::string column;
    /// Detail and label items: the record number of the row printed; 0 otherwise.
    int64_t recno = 0;
    /// Label items: the label's position on its sheet, 0-based, across then down; -1 else.
    int slot = -1;
};

/// A straight rule: under the column captions, above totals.
struct LineItem {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    double thickness = 0.5;
    BandKind band = BandKind::Detail;
};

struct Page {
    int number = 1;  // 1-based
    /// The sheet of this page when it is not the document's (a print job of several
    /// layouts).
    std::optional<PageSetup> setup;
    std::vector<TextItem> texts;
    std::vector<LineItem> lines;
};

/// The finished output of one layout run.
struct ReportDocument {
    std::string layout;  // the layout's name
    std::string title;   // the PDF title and the print job's name
    PageSetup page;
    /// Every font the items use; never empty.
    std::vector<FontSpec> fonts{FontSpec{}};
    std::vector<Page> pages;
};

/// The sheet a page of a document prints on: its own, else the document's.
[[nodiscard]] const PageSetup& pageSetupOf(const ReportDocument& document, const Page& page);

}  // namespace quorvane::platform
