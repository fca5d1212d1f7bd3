/*
 * Produces the month-end sales reports from orders whose payment settled within a date range.
 * `buildReport` drives a chain of work tables in a fixed order: `selectOrders` picks the orders
 * and sums their shipping, tax and discount, then `selectLines` turns their lines into detail
 * rows, item rows and consolidated rows. The item reports and the income report read those shared
 * tables, print through the report service and offer a text export. Group totals are gathered
 * once, before the first report, and passed to each as named values that the layouts at the end
 * look up.
 */
#include "reports/operations/month_end.h"

#include <filesystem>
#include <string>
#include <vector>

#include "config/settings.h"
#include "core/modules.h"
#include "core/session.h"
#include "core/two_list_picker.h"
#include "core/work_selections.h"
#include "payments/card_helpers.h"
#include "platform/files/atomic_file.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/decimal.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_sql.h"
#include "reports/frame/source_key_picker.h"

namespace quorvane::reports::operations {

using platform::Decimal;
using platform::Table;
using platform::Value;

namespace {

// These names serve both as session areas and as keys of the registered table layouts, so each one
// needs a layout in the store's registry.
constexpr std::string_view kOrders = "tmpOrders";
constexpr std::string_view kShiptax = "shiptax";
constexpr std::string_view kLines = "ordItems";
constexpr std::string_view kDetail = "rptDetail";
constexpr std::string_view kItems = "rptItems";
constexpr std::string_view kConsolidated = "consItem";
constexpr std::string_view kIncome = "rptOrders";

/// What each item report prints and writes.
struct ItemReport {
    const char* title;
    const char* status;
    // `defaultFile` is a bare name that gets ".TXT" in the save dialog; `shiptaxFile` is a
    // complete name, placed in the folder the user picks.
    const char* defaultFile;
    const char* shiptaxFile;
    const char* noRows;
    /// Tax state "CA" (true), not "CA" (false); nullopt: all.
    std::optional<bool> california;
    /// Method "R" (true), not "R" (false); nullopt: all.
    std::optional<bool> cards;
};

// The rows stand in the order of `MonthEndReport`, whose value is used as the index. The first
// four must set both optionals, because `runItemReport` reads them without a test for every report
// but the consolidated one.
const ItemReport kItemReports[] = {
    {"California Checks", "Preparing California Checks Report ...", "CalCheck", "CACKTXSP.TXT",
     "No matching California Checks records found.", true, false},
    {"California Credit Cards", "Preparing California Credit Cards Report ...", "CalCred",
     "CACRTXSP.TXT", "No matching California Credit Card records found.", true, true},
    {"Out of California Checks", "Preparing Out of California Checks Report ...", "OthCheck",
     "OTCKTXSP.TXT", "No matching Out of California Checks records found.", false, false},
    {"Out of California Credit Cards", "Preparing Out of California Credit Cards Report ...",
     "OthCred", "OTCRTXSP.TXT", "No matching Out of California Credit Card records found.", false,
     true},
    {"Consolidated Report", "Preparing Consolidated Report ...", "ConsRpt", "AllTXSP.TXT",
     "No matching records found.", std::nullopt, std::nullopt},
};

std::string trimmedText(const Value& value) {
    return platform::alltrim(platform::textOf(value));
}

Decimal fromCents(int64_t cents) {
    // A decimal's raw value counts 1/kScale units, so one cent is kScale / 100 of them. This is an
    // integer division and is exact only while the scale is a multiple of 100.
    return Decimal::fromRaw(cents * (Decimal::kScale / 100));
}

std::string twoDecimals(const Value& value) {
    return platform::decimalOf(value).toString(2);
}

std::string workSql(core::Session& s, Table& table) {
    return s.store().work().qualified(table.physicalName());
}

// Builds a work table from a query and opens it as a session area, closing an earlier area of that
// name first so that a report can be run again. Several selects leave their expressions without a
// name, and the rows are later read by the layout's field names, so each select list must keep the
// layout's column order.
Table& makeWorkTable(core::Session& s, std::string_view name, const std::string& select,
                     const std::vector<Value>& params) {
    (void)s.closeArea(name);
    return s.addArea(platform::WorkTable::fromQuery(
        s.store().work(), s.store().registry().layout(name), select, params));
}

/// The SKU `sku` after suffix recoding against a price and a list price (cents): a trimmed
/// SKU ending "CA" or "CD" ends "FA"/"FD" at price 0 and "PA"/"PD" at another price than the
/// list price; any other SKU is kept trimmed.
std::string recodedSku(std::string_view sku, std::string_view price, std::string_view list) {
    // The arguments are SQL expressions, not values, and are pasted in several times; one that
    // held a placeholder would need its parameter repeated. With a list price of 1000 cents,
    // "X100CA" becomes "X100FA" at 0 and "X100PA" at 900, and stays "X100CA" at 1000.
    const std::string t = "TRIM(" + std::string(sku) + ")";
    const std::string lastA = "SUBSTR(" + t + ", LENGTH(" + t + "), 1) = 'A'";
    return "(CASE WHEN SUBSTR(" + t + ", LENGTH(" + t + ") - 1, 2) IN ('CA', 'CD') THEN SUBSTR(" +
           t + ", 1, LENGTH(" + t + ") - 2) || (CASE WHEN " + std::string(price) +
           " = 0 THEN (CASE WHEN " + lastA + " THEN 'FA' ELSE 'FD' END) WHEN " +
           std::string(price) + " <> " + std::string(list) + " THEN (CASE WHEN " + lastA +
           " THEN 'PA' ELSE 'PD' END) ELSE SUBSTR(" + t + ", LENGTH(" + t +
           ") - 1, 2) END) ELSE " + t + " END)";
}

/// Rows of a detail file (sku, possku, qty, price) or of a shipping and tax file.
std::string detailText(Table& rows) {
    std::string text;
    // The walk honours the filter on the table, so the file holds the same rows as the printed
    // report. It moves the table's position and leaves it at the end.
    for (rows.goTop(); !rows.eof(); rows.skip()) {
        text += trimmedText(rows.get("sku")) + "\t" + trimmedText(rows.get("possku")) + "\t" +
                std::to_string(platform::integerOf(rows.get("qty"))) + "\t" +
                twoDecimals(rows.get("price")) + "\r\n";
    }
    return text;
}

void writeFile(const std::filesystem::path& path, const std::string& text) {
    platform::AtomicFile file(path);
    file.write(text);
    file.commit();
}

/// The save dialog of an export: the chosen path, or nullopt when declined or cancelled.
std::optional<std::string> exportPath(core::Session& s, const char* defaultName) {
    // The question comes before the dialog, so declining it opens no dialog at all.
    if (!s.ui().yesno(std::string(kMonthEndExportQuestion), true)) {
        return std::nullopt;
    }
    std::optional<std::string> file =
        s.ui().saveFile(std::string(kMonthEndExportPrompt), std::string(defaultName) + ".TXT",
                        {{"Text files", "*.TXT"}});
    // A path of blanks counts as cancelled, so callers get either a usable name or nullopt.
    if (!file || platform::alltrim(*file).empty()) {
        return std::nullopt;
    }
    return platform::alltrim(*file);
}

}  // namespace

/// The summed figures the layouts print: shipping, tax, discount and revenue per group.
struct MonthEndScreen::Totals {
    // California checks, California cards, other checks, other cards, all.
    Decimal ship[5], tax[5], disc[5], rev[5];

    // Gives 0 to 3 in the order of the arrays: California checks 0, California cards 1, other
    // checks 2, other cards 2 + 1 = 3.
    static int group(bool california, bool cards) { return (california ? 0 : 2) + (cards ? 1 : 0); }
    void add(Decimal (&to)[5], bool california, bool cards, Decimal amount) {
        to[group(california, cards)] += amount;
        // Slot 4 takes every amount as well, so it stays the sum of the other four.
        to[4] += amount;
    }
    // Writes the figures under names made of prefix and kind, such as "cacktax" or "totalrev". The
    // prefixes follow the order of `group`, and the layout summaries build the same names, so a
    // change here has to be made there too.
    void put(std::map<std::string, Value>& values) const {
        const char* prefixes[] = {"cack", "cacr", "othck", "othcr", "total"};
        for (int i = 0; i < 5; ++i) {
            const std::string p = prefixes[i];
            values[p + "ship"] = Value(ship[i]);
            values[p + "tax"] = Value(tax[i]);
            values[p + "disc"] = Value(disc[i]);
            values[p + "rev"] = Value(rev[i]);
        }
    }
};

// The picker and its tables are created together with the screen because `selectOrders` reads the
// picker's selected table even if the user never opens the picker.
MonthEndScreen::MonthEndScreen(core::Session& session)
    : ReportScreen(session, core::ReportRange::MonthToDate, frame::kAllFromEmpty, false),
      m_showsTitle(!config::rowLogical(session, "cfg", "notitles")),
      m_picker(frame::BuildSKeyPickTables(session)) {
    setPickerStyle(frame::PickerStyle::Screen);
}

// Covers the ways out of `buildReport` that do not reach its own clean-up, such as an exception.
// After a normal run the names are simply closed a second time.
MonthEndScreen::~MonthEndScreen() { closeWorkTables(); }

void MonthEndScreen::setAllKeys(bool on) {
    // Stored before the picker is opened, since `selectSourceKeys` does nothing while the flag is
    // true.
    m_allKeys = on;
    if (!on) {
        selectSourceKeys();
    }
}

void MonthEndScreen::selectSourceKeys() {
    if (m_allKeys) {
        return;
    }
    guarded([this] { frame::selskeys(session(), *m_picker); });
}

void MonthEndScreen::closeWorkTables() {
    core::Session& s = session();
    // Each table made by `makeWorkTable` is listed here; a new one has to be added or its area
    // stays open after the screen is gone.
    for (std::string_view name : {kOrders, kShiptax, kLines, kDetail, kItems, kConsolidated, kIncome}) {
        (void)s.closeArea(name);
    }
}

// Fills `tmpOrders` with one row per selected order and `shiptax` with the sums over them. The
// conditions are collected together with their parameters, so the values line up with the
// placeholders as long as both are passed in the same `add` call.
void MonthEndScreen::selectOrders() {
    core::Session& s = session();
    const std::string orders = core::sqlSource(core::storedTable(s, "orders"));
    const std::string items = core::sqlSource(core::storedTable(s, "items"));
    const std::string payments = core::sqlSource(core::storedTable(s, "payments"));
    const std::string adverts = core::sqlSource(core::storedTable(s, "adverts"));
    const std::string skus = core::sqlSource(core::storedTable(s, "skus"));
    const std::string skumast = core::sqlSource(core::storedTable(s, "skumast"));
    const std::string useditem = core::sqlSource(m_picker->selectedTable());

    // In the first condition the first four values fill the type list and the fifth, "D", fills
    // the status test. Orders with payment number 0 drop out here, before payments are looked up.
    frame::SqlConditions where;
    where.add("o.odr_type IN (?, ?, ?, ?) AND o.odr_status <> ? AND NOT o.historical AND "
              "o.paynum <> 0",
              {Value("S"), Value("R"), Value("B"), Value("Z"), Value("D")});
    // The date test is built apart so that its text can be placed inside the EXISTS and its
    // parameters handed on with it. EXISTS, unlike a join, keeps an order with two matching
    // payments to one row, so its shipping and tax are counted once.
    frame::SqlConditions settled;
    frame::addDateTest(settled, "p.paysettldt", begdate(), enddate());
    where.add("EXISTS (SELECT 1 FROM " + payments + " p WHERE p.paynum = o.paynum AND " +
                  settled.joined() + ")",
              settled.params());
    // Indexed by `m_sourceFilter` - 1, so the filter must be 1 to 4. A dropship source falls under
    // 3 only, whether it is wholesale or not, and 4 sets no condition on the kind. `kSourceTitles`
    // in `reportValues` has to keep the same order.
    static const char* const kSourceTypes[] = {
        "a.wholesale AND NOT a.dropship", "NOT a.wholesale AND NOT a.dropship", "a.dropship",
        "1 = 1"};
    where.add("EXISTS (SELECT 1 FROM " + adverts + " a WHERE a.advert = o.advert AND " +
              kSourceTypes[m_sourceFilter - 1] + ")");
    // The picker's table is read in both cases. For all keys `buildReport` has already moved every
    // key into it, and this condition then also accepts a blank key, which a picked list lets
    // through only if it contains one.
    const std::string keyIn = "o.advert IN (SELECT u.advert FROM " + useditem + " u)";
    if (m_allKeys) {
        where.add("(" + keyIn + " OR TRIM(o.advert) = ?)", {Value("")});
    } else {
        where.add(keyIn);
    }
    where.add("EXISTS (SELECT 1 FROM " + items + " i JOIN " + skus + " s ON s.item = i.item JOIN " +
                  skumast + " m ON m.sku = s.sku WHERE i.ordernum = o.ordernum AND "
                  "TRIM(i.it_status) IN (?, ?))",
              {Value("A"), Value("")});
    // Sorting by order number also fixes the record numbers of the work table, which `selectLines`
    // uses to sort the lines.
    makeWorkTable(s, kOrders,
                  "SELECT o.ordernum, o.shipping, o.tax, o.odr_disc, o.taxstate, o.mop, "
                  "o.odr_type, o.subtotal, o.odr_total, o.cardtype FROM " +
                      orders + " o" + where.where() + " ORDER BY o.ordernum",
                  where.params());

    const platform::Dialect& d = s.store().work().connection().dialect();
    const std::string tmp = workSql(s, *s.area(kOrders));
    // One row per state and method. The amounts are summed as whole cents and turned back into
    // money afterwards, which keeps fractions out of the sums: 4.95 and 5.05 add up as 495 + 505 =
    // 1000, or 10.00. The third sum, of `odr_disc`, is later read as `discount`.
    makeWorkTable(s, kShiptax,
                  "SELECT " + frame::money(d, frame::sumCents(d, "shipping")) + ", " +
                      frame::money(d, frame::sumCents(d, "tax")) + ", " +
                      frame::money(d, frame::sumCents(d, "odr_disc")) + ", taxstate, mop FROM " +
                      tmp + " GROUP BY taxstate, mop ORDER BY taxstate, mop",
                  {});
}

// Builds four tables, each from the one before: `ordItems` with net prices, `rptDetail` with sets
// split into components, `rptItems` grouped for the four split reports, and `consItem` grouped
// once more. `tmpOrders` must be open, so `selectOrders` has to run first.
void MonthEndScreen::selectLines() {
    core::Session& s = session();
    const platform::Dialect& d = s.store().work().connection().dialect();
    const std::string items = core::sqlSource(core::storedTable(s, "items"));
    const std::string skus = core::sqlSource(core::storedTable(s, "skus"));
    const std::string skumast = core::sqlSource(core::storedTable(s, "skumast"));
    const std::string bom = core::sqlSource(core::storedTable(s, "bom"));
    const std::string tmp = workSql(s, *s.area(kOrders));

    // The net unit price in cents: the unit price less a dollar discount spread over the
    // line's units, or less a percentage; rounded half away from zero. A line of no units
    // with a dollar discount keeps its unit price.
    const std::string u = frame::cents(d, "i.it_unlist");
    // Also used for a percentage: 10 percent arrives here as 1000, that is, in hundredths of a
    // percent, which is why the percentage formula divides by 10000.
    const std::string disc = frame::cents(d, "i.discount");
    // The absolute value lets a line of -3 units get the same unit price as a line of 3. With a
    // unit price of 1000 cents and a dollar discount of 100 both give (1000 * 3 - 100) / 3 =
    // 966.67, rounded to 967.
    const std::string q = "ABS(" + d.integerOf("i.quanto") + ")";
    // A discount of 0 is tested first and leaves the price alone. For 10 percent off 1000 cents
    // the last branch gives (1000 * 10000 - 1000 * 1000) / 10000 = 900.
    const std::string net = "(CASE WHEN " + disc + " = 0 THEN " + u + " WHEN i.dllrdisc THEN " +
                            "(CASE WHEN " + q + " = 0 THEN " + u + " ELSE " +
                            frame::roundedQuotient(d, u + " * " + q + " - " + disc, q) +
                            " END) ELSE " +
                            frame::roundedQuotient(d, u + " * 10000 - " + u + " * " + disc,
                                                   "10000") +
                            " END)";
    // An item can have several rows in `skus`; taking the one with the lowest record number keeps
    // an order line from appearing more than once. Orders with a total of 0 bring no lines here,
    // though their shipping, tax and discount are already in `shiptax`. The status test repeats
    // the one in `selectOrders`, which only made sure that an order has at least one such line.
    makeWorkTable(s, kLines,
                  "SELECT i.item, i.quanto, " + frame::money(d, net) +
                      ", m.sku, m.upc, m.possku, m.unlist, m.setsku, t.taxstate, t.mop FROM " +
                      tmp + " t JOIN " + items + " i ON i.ordernum = t.ordernum JOIN " + skus +
                      " s ON s.item = i.item JOIN " + skumast +
                      " m ON m.sku = s.sku WHERE " + frame::cents(d, "t.odr_total") +
                      " <> 0 AND TRIM(i.it_status) IN (?, ?) AND s._recno = (SELECT "
                      "MIN(s2._recno) FROM " +
                      skus + " s2 WHERE s2.item = i.item) ORDER BY t._recno, i._recno",
                  {Value("A"), Value("")});

    const std::string lines = workSql(s, *s.area(kLines));
    const std::string price = frame::cents(d, "oi.price");
    // All states other than CA are folded into "XX", so the grouping below gives at most two rows
    // by state and not one for each state. `shiptax` keeps the states as stored.
    const std::string state = "(CASE WHEN oi.taxstate = 'CA' THEN 'CA' ELSE 'XX' END)";
    // A plain line, or a set without components: one row as sold.
    const std::string plain =
        "SELECT oi.item AS item, (CASE WHEN oi.setsku THEN TRIM(oi.sku) ELSE " +
        recodedSku("oi.sku", price, frame::cents(d, "oi.skuprice")) +
        " END) AS sku, oi.upc AS upc, oi.possku AS possku, oi.qty AS qty, oi.price AS price, " +
        state + " AS taxstate, 'N' AS compsku, oi.mop AS mop, oi._recno AS line, 0 AS part FROM " +
        lines + " oi WHERE NOT oi.setsku OR NOT EXISTS (SELECT 1 FROM " + bom +
        " b WHERE b.parentsku = oi.sku)";
    // A set: one row per component; the priced components share the set's price by their
    // parts, the others take their own list price (0 without a SKU).
    const std::string list = frame::cents(d, "cm.unlist");
    // Counts the component units that carry a list price: a set of 2 priced pieces of one SKU, 1
    // of another and a free leaflet has 3 parts. A component without a list price must stay out of
    // the count, as it takes no share.
    const std::string parts = "(SELECT COALESCE(SUM(" + d.integerOf("b2.qty") + "), 0) FROM " +
                              bom + " b2 JOIN " + skumast +
                              " m2 ON m2.sku = b2.compsku WHERE b2.parentsku = oi.sku AND " +
                              frame::cents(d, "m2.unlist") + " > 0)";
    // With a set price of 3000 cents and 3 parts, each priced unit gets 1000. Each share is
    // rounded by itself, so 1000 cents over 3 parts gives 333 per unit.
    const std::string share = "(CASE WHEN cm.sku IS NULL THEN 0 WHEN " + list + " > 0 THEN " +
                              frame::roundedQuotient(d, price, parts) + " ELSE " + list + " END)";
    // The columns must match `plain` in number and order, since UNION ALL pairs them by position
    // and takes the names from the first select. The left join keeps a component without a SKU as
    // a row with empty texts and price 0. Quantities multiply: 2 sets with 3 pieces of a component
    // give 6. LIMIT 1 holds the item lookup to a single value when a SKU has several items.
    const std::string sets =
        "SELECT COALESCE((SELECT cs.item FROM " + skus +
        " cs WHERE cs.sku = cm.sku ORDER BY cs._recno LIMIT 1), ''), " +
        recodedSku("COALESCE(cm.sku, '')", share, "COALESCE(" + list + ", 0)") +
        ", COALESCE(cm.upc, ''), COALESCE(cm.possku, ''), " + d.integerOf("oi.qty") + " * " +
        d.integerOf("b.qty") + ", " + frame::money(d, share) + ", " + state +
        ", 'Y', oi.mop, oi._recno, b._recno FROM " + lines + " oi JOIN " + bom +
        " b ON b.parentsku = oi.sku LEFT JOIN " + skumast +
        " cm ON cm.sku = b.compsku AND EXISTS (SELECT 1 FROM " + skus +
        " cx WHERE cx.sku = b.compsku) WHERE oi.setsku";
    // `line` and `part` are used for sorting only and are not stored. They put a set's components
    // where the set was sold, in the order of `bom`, and so decide which row counts as the first
    // of a group below.
    makeWorkTable(s, kDetail,
                  "SELECT q.item, q.sku, q.upc, q.possku, q.qty, q.price, q.taxstate, q.compsku, "
                  "q.mop FROM (" +
                      plain + " UNION ALL " + sets + ") q ORDER BY q.line, q.part",
                  {});

    // One row per SKU, state, price and method (the other columns from the group's first
    // row), then per SKU and price.
    const std::string detail = workSql(s, *s.area(kDetail));
    // Grouping on whole cents compares integers, so equal prices fall together however the decimal
    // is stored.
    const std::string pc = frame::cents(d, "d.price");
    // The lowest record number marks the first row of a group, and the join back to it supplies
    // the columns that are not grouped. Two rows of one SKU in CA at 1000 cents with method R, of
    // 2 and 3 units, become one row of 5.
    makeWorkTable(s, kItems,
                  "SELECT f.item, g.sku, f.upc, f.possku, g.qty, f.price, g.taxstate, f.compsku, "
                  "g.mop FROM (SELECT d.sku AS sku, d.taxstate AS taxstate, " + pc +
                      " AS pc, d.mop AS mop, " + d.integerOf("SUM(" + d.integerOf("d.qty") + ")") +
                      " AS qty, MIN(d._recno) AS firstrow FROM " + detail +
                      " d GROUP BY d.sku, d.taxstate, " + pc + ", d.mop) g JOIN " + detail +
                      " f ON f._recno = g.firstrow ORDER BY g.sku, g.taxstate, g.pc, g.mop",
                  {});
    const std::string itemsSql = workSql(s, *s.area(kItems));
    // Reads the grouped item rows, not the detail, and drops state and method from the key: 5
    // units in CA and 1 elsewhere at the same price become 6. State and method still come from the
    // first row, so they do not describe the whole group.
    makeWorkTable(s, kConsolidated,
                  "SELECT f.item, g.sku, f.upc, f.possku, g.qty, f.price, f.taxstate, f.compsku, "
                  "f.mop FROM (SELECT d.sku AS sku, " + pc + " AS pc, " +
                      d.integerOf("SUM(" + d.integerOf("d.qty") + ")") +
                      " AS qty, MIN(d._recno) AS firstrow FROM " + itemsSql + " d GROUP BY d.sku, " +
                      pc + ") g JOIN " + itemsSql +
                      " f ON f._recno = g.firstrow ORDER BY g.sku, g.pc",
                  {});
}

// Prints the reports itself, one after another, so it returns nullopt on success too and leaves
// the report frame no run to print.
std::optional<frame::ReportRun> MonthEndScreen::buildReport(Output output) {
    if (!requireBegdate() || !requireEnddate()) {
        return std::nullopt;
    }
    core::Session& s = session();
    // Has to happen before `selectOrders`, which reads the source keys from the picker's selected
    // table.
    if (m_allKeys) {
        m_picker->moveAll();
    }
    Totals totals;
    {
        // The enclosing block ends this notice before a message or the first report's own notice
        // comes up.
        platform::WaitNotice wait(s.ui(), "Retrieving report transaction data ...");
        selectOrders();
        Table& shiptax = *s.area(kShiptax);
        for (shiptax.goTop(); !shiptax.eof(); shiptax.skip()) {
            const bool ca = trimmedText(shiptax.get("taxstate")) == "CA";
            // For the totals any method other than R counts as a check, so the four groups
            // together cover every row.
            const bool cards = trimmedText(shiptax.get("mop")) == "R";
            totals.add(totals.ship, ca, cards, platform::decimalOf(shiptax.get("shipping")));
            totals.add(totals.tax, ca, cards, platform::decimalOf(shiptax.get("tax")));
            totals.add(totals.disc, ca, cards, platform::decimalOf(shiptax.get("discount")));
        }
        selectLines();
        const platform::Dialect& d = s.store().work().connection().dialect();
        // Revenue comes from the detail rows, so it reflects net prices and split sets. It is
        // summed in cents and converted at the end: 3 units at 9.67 are 2901 cents, or 29.01.
        // State and method are tested as for the shipping rows above, so the figures land in
        // matching groups.
        auto st = s.store().work().connection().prepare(
            "SELECT taxstate, mop, COALESCE(SUM(" + d.integerOf("qty") + " * " +
            frame::cents(d, "price") + "), 0) FROM " + workSql(s, *s.area(kDetail)) +
            " GROUP BY taxstate, mop");
        while (st->step()) {
            totals.add(totals.rev, platform::alltrim(st->columnText(0)) == "CA",
                       platform::alltrim(st->columnText(1)) == "R", fromCents(st->columnInt(2)));
        }
    }
    // The consolidated rows are made from this table, so if it is empty there is nothing for any
    // item report. The income report is left out as well.
    if (s.area(kItems)->recordCount() == 0) {
        s.ui().message(std::string(kMonthEndNoRows));
        closeWorkTables();
        return std::nullopt;
    }
    // The same number picks the tick box, the enum value and the row of `kItemReports`, so all
    // three must keep one order.
    for (int r = 0; r < 5; ++r) {
        if (m_reports[r]) {
            runItemReport(static_cast<MonthEndReport>(r), output, totals);
        }
    }
    if (m_income) {
        runIncome(output, totals);
    }
    // Closed only now because the reports above share the item, shipping and order tables.
    closeWorkTables();
    return std::nullopt;
}

namespace {

// Collects the heading values common to all reports; `monthEndTitle` looks them up under these
// names. `sourceFilter` counts from 1 to 4, as in `selectOrders`.
std::map<std::string, Value> reportValues(const std::string& title, int sourceFilter,
                                          bool allKeys, platform::Date begin,
                                          platform::Date end) {
    static const char* const kSourceTitles[] = {"Wholesale Only", "Consumer Only",
                                                "Drop Ship Only",
                                                "Consumer, Wholesale and Drop Ship"};
    std::map<std::string, Value> values;
    values["rpttitle"] = Value(title);
    values["rpttitle2"] = Value(kSourceTitles[sourceFilter - 1]);
    values["vc_advert_banner"] = Value(allKeys ? "All Source Keys" : "Assorted Source Keys");
    values["begdate"] = Value(begin);
    values["enddate"] = Value(end);
    return values;
}

void printLayout(core::Session& s, const std::string& layout, Table& rows,
                 std::map<std::string, Value> values, frame::ReportOutput output) {
    platform::ReportService* reports = s.context().reports();
    // Without a report service nothing is printed, yet the caller goes on and still offers the
    // export.
    if (reports == nullptr) {
        return;
    }
    platform::ReportRequest request;
    request.layout = layout;
    request.rows = &rows;
    request.values = std::move(values);
    // Any output other than Print opens the preview.
    request.output = output == frame::ReportOutput::Print
                         ? platform::ReportRequest::Output::PrintDialog
                         : platform::ReportRequest::Output::PreviewPrintDialog;
    // Callers may leave the table anywhere; `runIncome`, for one, has just walked it to the end.
    rows.goTop();
    (void)reports->run(request);
}

}  // namespace

// Prints one item report and, if the user agrees, writes its detail file and its shipping and tax
// file. The split reports share one item table and see their part of it through a filter, which
// has to be taken off again before returning.
void MonthEndScreen::runItemReport(MonthEndReport report, Output output, const Totals& totals) {
    core::Session& s = session();
    const ItemReport& r = kItemReports[static_cast<int>(report)];
    platform::WaitNotice wait(s.ui(), r.status);
    const bool consolidated = report == MonthEndReport::Consolidated;
    Table& rows = *s.area(consolidated ? kConsolidated : kItems);
    Table& shiptax = *s.area(kShiptax);
    if (!consolidated) {
        // The optionals are set for the four split reports only, so they may be read only inside
        // this branch.
        const bool ca = *r.california;
        const bool cards = *r.cards;
        // Comparing each test with the wanted answer covers both directions: with `ca` false and
        // `cards` true, a row of state XX and method R passes.
        rows.setFilter([ca, cards](const platform::Record& row) {
            return (platform::alltrim(platform::textOf(row.get("taxstate"))) == "CA") == ca &&
                   (platform::alltrim(platform::textOf(row.get("mop"))) == "R") == cards;
        });
        // The split shipping and tax files take the card and check methods only.
        shiptax.setFilter([ca, cards](const platform::Record& row) {
            return (platform::alltrim(platform::textOf(row.get("taxstate"))) == "CA") == ca &&
                   platform::alltrim(platform::textOf(row.get("mop"))) == (cards ? "R" : "C");
        });
    }
    // Goes to the first row the filter lets through, so the end of the table here means no rows
    // for this report even though `rptItems` itself has some.
    rows.goTop();
    if (rows.eof()) {
        wait.clear();
        s.ui().message(std::string(r.noRows) + "\nReport cancelled.");
    } else {
        std::map<std::string, Value> values =
            reportValues(r.title, m_sourceFilter, m_allKeys, begdate(), enddate());
        // All five groups are passed along; the layout picks its own by the report title.
        totals.put(values);
        printLayout(s, consolidated ? "mnthend2" : "monthend", rows, std::move(values), output);
        wait.clear();
        // When the export is declined or cancelled, neither of the two files is written.
        if (const std::optional<std::string> file = exportPath(s, r.defaultFile)) {
            const std::filesystem::path detail(*file);
            writeFile(detail, detailText(rows));
            std::string text;
            for (shiptax.goTop(); !shiptax.eof(); shiptax.skip()) {
                text += twoDecimals(shiptax.get("shipping")) + "\t" +
                        twoDecimals(shiptax.get("tax")) + "\t" +
                        twoDecimals(shiptax.get("discount")) + "\t" +
                        trimmedText(shiptax.get("taxstate")) + "\t" +
                        trimmedText(shiptax.get("mop")) + "\r\n";
            }
            // The second file has a fixed name and goes beside the chosen one: if the user picks
            // june.txt in a folder, California Checks puts CACKTXSP.TXT in that same folder.
            writeFile(detail.parent_path() / r.shiptaxFile, text);
        }
    }
    // The next report uses the same two tables. The consolidated report sets no filter of its own,
    // so one left on `shiptax` would cut rows from its file.
    rows.setFilter(std::function<bool(const platform::Record&)>{});
    shiptax.setFilter(std::function<bool(const platform::Record&)>{});
}

// Groups the selected orders themselves, not their lines, so the amounts are order totals and the
// count is a number of orders.
void MonthEndScreen::runIncome(Output output, const Totals& totals) {
    core::Session& s = session();
    const platform::Dialect& d = s.store().work().connection().dialect();
    platform::WaitNotice wait(s.ui(), "Preparing Income Report ...");
    const std::string tmp = workSql(s, *s.area(kOrders));
    // Methods are reduced to R or C and type B is counted as S, so a B order and an S order with
    // the same method and card fall into one row. A null card type becomes empty text and forms a
    // group with the blank ones. The empty fourth column holds the place of `mopdesc`, which the
    // loop below fills in.
    Table& income = makeWorkTable(
        s, kIncome,
        "SELECT x.m, x.cardtype, x.t, '', " + frame::money(d, frame::sumCents(d, "x.odr_total")) +
            ", COUNT(*) FROM (SELECT CASE WHEN mop = 'R' THEN 'R' ELSE 'C' END AS m, "
            "COALESCE(TRIM(cardtype), '') AS cardtype, CASE WHEN odr_type = 'B' THEN 'S' ELSE "
            "odr_type END AS t, odr_total FROM " +
            tmp + ") x GROUP BY x.m, x.cardtype, x.t ORDER BY x.m, x.cardtype, x.t",
        {});
    // One row per method, card and type: the method names looked up row by row.
    for (income.goTop(); !income.eof(); income.skip()) {
        // A row without a card type has nothing to look up and gets "C" as its description.
        const std::string card = trimmedText(income.get("cardtype"));
        income.replace("mopdesc",
                       Value(card.empty() ? std::string("C")
                                          : payments::GetMopValue(s, "pmtmethod", card,
                                                                  "METHODKEY")));
    }
    std::map<std::string, Value> values =
        reportValues("Income Report", m_sourceFilter, m_allKeys, begdate(), enddate());
    totals.put(values);
    printLayout(s, "incrpt", income, std::move(values), output);
    wait.clear();
    if (const std::optional<std::string> file = exportPath(s, "Income")) {
        std::string text;
        // Starts from the top again because the position after printing is not known.
        for (income.goTop(); !income.eof(); income.skip()) {
            text += trimmedText(income.get("mopdesc")) + "\t" + twoDecimals(income.get("amount")) +
                    "\t" + std::to_string(platform::integerOf(income.get("orders"))) + "\r\n";
        }
        writeFile(*file, text);
    }
}

// --- module and layouts ----------------------------------------------------------------------

void rpMthEnd(core::Session& session) {
    MonthEndScreen screen(session);
    session.screens().show(screen);
}

void registerMonthEndModules(core::Modules& modules) {
    modules.add("rpMthEnd", [](core::Session& session, const std::vector<Value>&) {
        rpMthEnd(session);
    });
}

namespace {

// Makes a title or summary line that is worked out from a run's values, not fixed at registration.
platform::TextLine valuesLine(std::function<std::string(const platform::ReportValues&)> make) {
    return platform::TextLine{.compute = std::move(make)};
}

std::string valueText(const platform::ReportValues& values, const char* name) {
    const auto found = values.find(name);
    // A missing value prints as empty text, so a layout can still be shown when a name was not
    // supplied.
    if (found == values.end()) {
        return {};
    }
    // Dates are handled apart so that they print in month, day, year order.
    if (found->second.isDate()) {
        return found->second.date().toMdy();
    }
    return platform::textOf(found->second);
}

// The three lines are the report title, the source kind with the key banner, and the settlement
// dates. The income layout takes the second and third by index, so their order matters.
std::vector<platform::TextLine> monthEndTitle() {
    return {valuesLine([](const platform::ReportValues& v) { return valueText(v, "rpttitle"); }),
            valuesLine([](const platform::ReportValues& v) {
                return valueText(v, "rpttitle2") + " - " + valueText(v, "vc_advert_banner");
            }),
            valuesLine([](const platform::ReportValues& v) {
                return "Settled " + valueText(v, "begdate") + " - " + valueText(v, "enddate");
            })};
}

}  // namespace

// The names given here are the ones `runItemReport` and `runIncome` pass to `printLayout`, and the
// column fields are those of the work tables they print.
void registerMonthEndLayouts(platform::ReportCatalog& catalog) {
    const auto column = platform::fieldColumn;
    platform::ReportLayout items;
    items.name = "monthend";
    items.title = monthEndTitle();
    items.columns = {column("SKU", "sku", 110), column("POS SKU", "possku", 110),
                     column("Item", "item", 110), column("Quantity", "qty", 60),
                     column("Price", "price", 60)};
    items.totals = {{"qty", platform::Aggregate::Sum}};
    items.summary = {valuesLine([](const platform::ReportValues& v) {
        // The group is chosen by comparing the title with the texts in `kItemReports`, so a title
        // changed there must be changed here as well; any title that does not match gets the
        // "othcr" figures.
        const std::string title = valueText(v, "rpttitle");
        const char* prefix = title == "California Checks"          ? "cack"
                             : title == "California Credit Cards"  ? "cacr"
                             : title == "Out of California Checks" ? "othck"
                                                                   : "othcr";
        const auto amount = [&](const char* what) {
            // The joined name is a temporary that lives until the call has returned, so passing
            // its `c_str()` is valid. "cack" and "tax" give "cacktax", as written by
            // `Totals::put`.
            return valueText(v, (std::string(prefix) + what).c_str());
        };
        return "Shipping " + amount("ship") + "   Tax " + amount("tax") + "   Discount " +
               amount("disc") + "   Revenue " + amount("rev");
    })};
    // Copied while `items` is still intact, since it is moved into the catalog below. Title,
    // columns and totals are kept; the name and the summary are replaced, the latter by the
    // figures over all groups.
    platform::ReportLayout consolidated = items;
    consolidated.name = "mnthend2";
    consolidated.summary = {valuesLine([](const platform::ReportValues& v) {
        return "Shipping " + valueText(v, "totalship") + "   Tax " + valueText(v, "totaltax") +
               "   Discount " + valueText(v, "totaldisc") + "   Revenue " +
               valueText(v, "totalrev");
    })};
    platform::ReportLayout income;
    income.name = "incrpt";
    income.title = {platform::TextLine{.text = "Income Report"}, monthEndTitle()[1],
                    monthEndTitle()[2]};
    income.columns = {column("Payment Method", "mopdesc", 160), column("Amount", "amount", 80),
                      column("Orders", "orders", 60)};
    income.totals = {{"amount", platform::Aggregate::Sum}, {"orders", platform::Aggregate::Sum}};
    catalog.add(std::move(items));
    catalog.add(std::move(consolidated));
    catalog.add(std::move(income));
}

}  // namespace quorvane::reports::operations
