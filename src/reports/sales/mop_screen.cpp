/*
 * Holds what the Sales (MOP) and Profit Analysis screens have in common: the criteria the user
 * sets, the figures worked out from the selected rows, and the copies made of those rows.
 * criteria() turns the screen's state into the input of the selection, whose rows are read back
 * from the work table `tmpodrs`. makeBanner and countFigures store their results in the screen,
 * and layoutValues only reads them, so both must have run before it is called or the layouts show
 * the previous run's values.
 */
#include "reports/sales/mop_screen.h"

#include <memory>
#include <utility>

#include "core/session.h"
#include "core/two_list_picker.h"
#include "core/work_selections.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "reports/frame/report_sql.h"
#include "reports/frame/source_key_picker.h"

namespace quorvane::reports::sales {

using platform::Decimal;
using platform::Value;

namespace {

constexpr int kClientFennick = 33;

/// The money columns of both copies, as the copy declares them.
platform::FieldDef moneyField(std::string name) {
    // Used by the summary copy; the detail copy takes its field definitions from the work table
    // instead.
    return {std::move(name), 'N', 14, 2};
}

/// A copy's rows: a work table of `fields` filled by `select`, open as `temporary_summary`.
platform::Table& copyTable(core::Session& session, std::vector<platform::FieldDef> fields,
                           const std::string& select, const std::vector<Value>& params) {
    (void)session.closeArea(frame::kFrameExportRows);
    // The area was closed just above so that this copy can take over the name; only one copy,
    // summary or detail, is open at a time. The SELECT list must follow the order of `fields`.
    platform::TableDef def{.name = std::string(frame::kFrameExportRows),
                           .database = platform::DatabaseKind::Work,
                           .fields = std::move(fields)};
    return core::selectIntoWorkTable(
        session, std::make_shared<const platform::TableSchema>(std::move(def)), select, params, "");
}

}  // namespace

std::string mopBanner(bool allskeys, const std::vector<std::string>& keys) {
    if (allskeys) {
        return std::string(kMopAllBanner);
    }
    // The separator goes before every key, the first included: the one key "AB1" gives "(ASSORTED)
    // - , AB1" followed by six spaces. With no key chosen the prefix stands alone.
    std::string banner(kMopAssortedBanner);
    for (const std::string& key : keys) {
        banner += ", " + platform::padRight(key, frame::kSourceKeyWidth);
    }
    return banner;
}

MopReportScreen::MopReportScreen(core::Session& session)
    : frame::ReportScreen(session,
                          frame::FrameDates{.opening = core::ReportRange::Today,
                                            .all = core::kAllBeginEmpty}),
      m_picker(frame::BuildSKeyPickTables(session)) {}

// Defined here, where TwoListPicker is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete the picker.
MopReportScreen::~MopReportScreen() = default;

bool MopReportScreen::setSalesId(std::string_view typed) {
    if (typed.size() > kMopSalesIdWidth) {
        return false;
    }
    m_salesId = platform::upper(typed);
    return true;
}

void MopReportScreen::setAllskeys(bool on) {
    m_allskeys = on;
    if (!on) {
        selectSourceKeys();
    }
}

void MopReportScreen::selectSourceKeys() {
    guarded([this] { frame::selskeys(session(), *m_picker); });
}

int MopReportScreen::clientCode() {
    return session().startup.versioncode;
}

MopCriteria MopReportScreen::criteria(bool lines, bool paymentForm) {
    core::Session& s = session();
    MopCriteria made;
    made.names = lines ? MopNames::Profit : MopNames::Daily;
    // Needs both the client code and the settled basis; the same client on another date basis gets
    // the ordinary approval.
    made.settlementApproval = clientCode() == kClientFennick && m_basis == MopBasis::Settled;
    made.pmtmthds = core::sqlSource(core::storedTable(s, "pmtmthds"));
    made.liveOrders = core::sqlSource(core::storedTable(s, "orders"));
    made.basis = m_basis;
    made.paymentForm = paymentForm;
    made.excludeRefunds = m_excludeRefunds;
    made.salesId = m_salesId;
    made.allskeys = m_allskeys;
    made.lines = lines;
    made.cust = core::sqlSource(core::storedTable(s, "cust"));
    if (lines) {
        made.skus = core::sqlSource(core::storedTable(s, "skus"));
    }
    // Filled in even when all keys are taken, so `allskeys` has to be passed along to tell whether
    // the table counts.
    made.useditem = core::sqlSource(m_picker->selectedTable());
    return made;
}

void MopReportScreen::makeBanner() {
    m_advert = mopBanner(m_allskeys, frame::chosenSourceKeys(*m_picker));
}

void MopReportScreen::countFigures(platform::Table& rows) {
    const platform::Dialect& dialect = rows.database().connection().dialect();
    // The CASE has no ELSE, so back orders (type B) yield NULL and COUNT skips them. The sum has
    // no such condition: `odr_total` is added up over all rows, back orders included.
    auto st = rows.database().connection().prepare(
        "SELECT COUNT(CASE WHEN odr_type <> ? THEN 1 END), " +
        frame::sumCents(dialect, "odr_total") + " FROM " + core::sqlSource(rows));
    st->bindAll({Value("B")});
    // Reset before reading, so nothing of an earlier run survives, and the average keeps its
    // initial value when the count is zero.
    m_figures = MopFigures{};
    if (st->step()) {
        m_figures.numstdorders = st->columnInt(0);
        const int64_t cents = st->columnInt(1);
        m_figures.totalDollars = Decimal::fromRaw(cents * (Decimal::kScale / 100));
        const int64_t count = m_figures.numstdorders;
        // Integer arithmetic on the magnitude, with the sign put back afterwards, makes rounding
        // symmetric. For 1001 cents over 2 orders, (2002 + 2) / 4 gives 501, so 5.01; for -1001
        // cents it gives -5.01.
        if (count != 0) {
            // Whole cents, half away from zero.
            const int64_t magnitude = ((cents < 0 ? -cents : cents) * 2 + count) / (2 * count);
            m_figures.averageDollarsPerCall =
                Decimal::fromRaw((cents < 0 ? -magnitude : magnitude) * (Decimal::kScale / 100));
        }
    }
}

std::map<std::string, Value> MopReportScreen::layoutValues() const {
    // The keys are the names in braces in the layouts' text lines.
    return {
        {"advert", Value(m_advert)},
        {"sales_id", Value(m_salesId)},
        {"usedates", Value(std::string(mopBasisText(m_basis)))},
        {"detsumm", Value(int64_t{m_detsumm})},
        {"total_dollars", Value(m_figures.totalDollars)},
        {"numstdorders", Value(m_figures.numstdorders)},
        {"average_dollars_per_call", Value(m_figures.averageDollarsPerCall)},
    };
}

frame::GraphDeclaration MopReportScreen::mopGraph() {
    // The graph goes by the order's `mop`, as the summary copy does, whereas the daily layouts
    // group by the payment's `paymop`.
    return frame::GraphDeclaration{.stem = "MOP",
                                   .title = "Daily Sales (MOP) Report",
                                   .bottomAxisTitle = "Payment Method",
                                   .key = "mop",
                                   .label = "mopname",
                                   .amount = "odr_total"};
}

platform::Table& MopReportScreen::summaryCopy(core::Session& s) {
    // `tmpodrs` must be open by now, here and in detailCopy.
    platform::Table& rows = *s.area(kMopRows);
    const platform::Dialect& dialect = rows.database().connection().dialect();
    const auto sum = [&](const char* column) {
        return frame::money(dialect, frame::sumCents(dialect, column));
    };
    // Values are matched to fields by position, as the sums carry no aliases: `odr_total` lands in
    // `total` and `prorat_col` in `collected`. A new column has to go into both lists at the same
    // place.
    return copyTable(s,
                     {{"mop", 'C', 1, 0}, moneyField("subtotal"), moneyField("shipping"),
                      moneyField("tax"), moneyField("total"), moneyField("collected")},
                     "SELECT mop, " + sum("subtotal") + ", " + sum("shipping") + ", " + sum("tax") +
                         ", " + sum("odr_total") + ", " + sum("prorat_col") + " FROM " +
                         core::sqlSource(rows) + " GROUP BY mop ORDER BY mop",
                     {});
}

platform::Table& MopReportScreen::detailCopy(core::Session& s,
                                             const std::vector<std::string>& columns,
                                             const std::string& order) {
    platform::Table& rows = *s.area(kMopRows);
    std::vector<platform::FieldDef> fields;
    std::string select;
    for (const std::string& column : columns) {
        const bool collected = column == "collected";
        platform::FieldDef field = core::fieldOf(rows, collected ? "prorat_col" : column);
        field.name = column;
        // Looked up again under the work table's own name, because `field` has just been renamed
        // for the copy. For "collected" the SELECT reads `prorat_col` while the new field is
        // called `collected`.
        select += (select.empty() ? "" : ", ") +
                  core::fieldOf(rows, collected ? "prorat_col" : column).column();
        fields.push_back(std::move(field));
    }
    // `order` goes into the SQL as it stands and must name columns of the work table, so
    // `prorat_col` rather than `collected`. `columns` must not be empty, or the SELECT list would
    // be too.
    return copyTable(s, std::move(fields),
                     "SELECT " + select + " FROM " + core::sqlSource(rows) + " ORDER BY " + order,
                     {});
}

}  // namespace quorvane::reports::sales
