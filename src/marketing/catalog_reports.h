#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/report/report_layout.h"
#include "platform/store/decimal.h"
#include "platform/ui/screens.h"

namespace quorvane::core {
class Modules;
class Session;
}  // namespace quorvane::core

namespace quorvane::marketing {

// --- texts ----------------------------------------------------------------------------------

inline constexpr std::string_view kCompTitle = "Catalog (SKU) Comparision Report";
inline constexpr std::string_view kCompEvaluatingText = "Evaluating Item record number:";
inline constexpr std::string_view kCompScanningText =
    "Scanning items sold to get sales totals, please wait...";
inline constexpr std::string_view kCompArchiveText = "Loading Archived Data ...";
inline constexpr std::string_view kCompDoneText = "Done!";
inline constexpr std::string_view kReportCanceledText = "Report canceled.";

inline constexpr std::string_view kContribTitle = "Catalog / SKU Contribution Report";
inline constexpr std::string_view kContribSuppressCaption = "Suppress items with zero quantity?";
inline constexpr std::string_view kContribGatheringText =
    "Gathering the Sales, Quantity sold, and cost totals... ";
inline constexpr std::string_view kContribArchiveText = "Loading Archived Data...";
inline constexpr std::string_view kNothingToReportText = "There is nothing to report.";
inline constexpr std::string_view kProxyGatheringText = "Gathering data...";

inline constexpr std::string_view kAreaTitle = "Area Report";
inline constexpr std::string_view kAreaCatalogCaption = "Catalog title:";
inline constexpr std::string_view kAreaStatusText =
    "Double click (or highlight entry and press <ENTER>) on entry to select page number for "
    "report.";
inline constexpr std::string_view kSquareInchTitle = "Catalog Square Inch Analysis Report";
inline constexpr std::string_view kSquareInchGatheringText = "Gathering data for report...";

inline constexpr std::string_view kDescriptionNotFound = "Description Not Found";
inline constexpr std::string_view kScDescriptionNotFound = "Desc Not Found (S/C Item)";

// The layouts the reports print.
inline constexpr std::string_view kCompLayout = "CScmprp";
inline constexpr std::string_view kContribLayout = "CatSrank";
inline constexpr std::string_view kProxyLayout = "proxysku";
inline constexpr std::string_view kAreaLayout = "arearep";
inline constexpr std::string_view kSquareInchLayout = "square_inch_report";

/// The numeric value of a page text as xBase VAL reads it: leading blanks skipped, an
/// optional sign, digits and a fraction (rounded to a whole page); no digits gives 0.
[[nodiscard]] int64_t pageNumberOf(std::string_view text);

// --- the catalog comparison ----------------------------------------------------------------

/// `cscmprp`: every item of every catalog with the quantity, sales at unit price and cost at
/// the SKU's present unit cost of the order lines placed under that catalog, live and in
/// every archived year. Reads only.
class CatalogComparison : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "cscmprp";
    std::string_view formName() const override { return kFormName; }

    enum class Output { Preview, Print };

    explicit CatalogComparison(core::Session& session);

    /// The live order lines counted when the screen opened.
    int64_t lineCount() const { return m_lineCount; }
    /// The screen's progress line as it stands.
    const std::string& progressLine() const { return m_progressLine; }
    /// The highest catalog number of the last run (the layout reads it as `maxcatnum`).
    int64_t maxcatnum() const { return m_maxcatnum; }
    /// The catalog items that sold in the last run (catqty above 0).
    int64_t soldRows() const { return m_soldRows; }
    /// Set when ESC stopped the last run.
    bool quitrep() const { return m_quitrep; }
    /// Order lines read between two progress updates (and ESC checks).
    void setLinesPerStep(int64_t lines) { m_linesPerStep = lines < 1 ? 1 : lines; }

    void preview() { runreport(Output::Preview); }
    void print() { runreport(Output::Print); }
    void exit() { close(); }
    /// One run; false when it was cancelled.
    bool runreport(Output output);

private:
    core::Session& m_session;
    int64_t m_lineCount = 0;
    int64_t m_maxcatnum = 0;
    int64_t m_soldRows = 0;
    int64_t m_linesPerStep = 200'000;
    bool m_quitrep = false;
    std::string m_progressLine;
};

// --- the contribution report ----------------------------------------------------------------

/// `csrnkrep`: fills `catsrank` for the catalog of the catalog screens' working copy and opens
/// `catsrp` over it; "There is nothing to report." for a catalog without items.
void csrnkrep(core::Session& session);

/// `catsrp`: previews or prints `CatSrank` over the open `catsrank` in ranking order.
class ContributionReport : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "catsrp";
    std::string_view formName() const override { return kFormName; }

    explicit ContributionReport(core::Session& session) : m_session(session) {}

    bool suppressZero() const { return m_suppressZero; }
    void setSuppressZero(bool on) { m_suppressZero = on; }
    void preview();
    void print();
    void exit() { close(); }

private:
    void run(bool toPrinter);

    core::Session& m_session;
    bool m_suppressZero = true;
};

/// `proxysku`: `skurep` of the working copy's catalog, previewed first for the support
/// login, then printed with the print prompt.
void proxysku(core::Session& session);

// --- the area report -------------------------------------------------------------------------

/// `arearep`: the catalog's pages to choose and the items on the pages chosen.
class AreaReport : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "arearep";
    std::string_view formName() const override { return kFormName; }

    struct Page {
        int64_t pagenum = 0;
        bool use = true;
    };

    /// Builds the page list of the working copy's catalog.
    explicit AreaReport(core::Session& session);
    ~AreaReport() override;

    const std::string& cattitle() const { return m_cattitle; }
    const std::vector<Page>& pages() const { return m_pages; }
    /// A line of the page list: "Yes" or "No", ten blanks, the page right-aligned in four or
    /// "N/A" for page 0.
    std::vector<std::string> lines() const;
    /// Choosing a line turns its page on or off.
    void choose(size_t line);
    void allYes();
    void allNo();
    void preview() { CreatRep(false); }
    void print() { CreatRep(true); }
    void exit() { close(); }

private:
    void CreatRep(bool toPrinter);

    core::Session& m_session;
    int64_t m_catnum = 0;
    std::string m_cattitle;
    std::vector<Page> m_pages;
};

// --- the square-inch analysis --------------------------------------------------------------

class SquareInchReport : public platform::ScreenModel {
public:
    static constexpr std::string_view kFormName = "square_inch_report";
    std::string_view formName() const override { return kFormName; }

    SquareInchReport(core::Session& session, int64_t catnum)
        : m_session(session), m_catnum(catnum) {}

    int64_t catnum() const { return m_catnum; }
    void preview() { run(false); }
    void print() { run(true); }
    void exit() { close(); }

private:
    void run(bool toPrinter);

    core::Session& m_session;
    int64_t m_catnum = 0;
};

/// Registers `cscmprp`, `csrnkrep`, `proxysku`, `arearep` and `square_inch_report` (with the
/// catalog number).
void registerCatalogReportModules(core::Modules& modules);
/// The layouts `CScmprp`, `CatSrank`, `proxysku`, `arearep` and `square_inch_report`.
void registerCatalogReportLayouts(platform::ReportCatalog& catalog);

}  // namespace quorvane::marketing
