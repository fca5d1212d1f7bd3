#include "reports/sales/outtmrp.h"

#include <set>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/store/dialect.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/ui/ui.h"
#include "reports/frame/report_declaration.h"
#include "reports/frame/report_sql.h"
#include "reports/frame/source_key_picker.h"
#include "reports/sales/keyed_report_screen.h"
#include "reports/sales/report_outputs.h"

namespace quorvane::reports::sales {

using platform::Value;

OuttmrpScreen::OuttmrpScreen(core::Session& session)
    : frame::ReportScreen(
          session,
          frame::FrameDates{.opening = core::ReportRange::MonthToDate, .all = core::kAllBegin1980}) {}

bool OuttmrpScreen::setSalesId(std::string_view typed) {
    if (typed.size() > kSalesIdWidth) {
        return false;
    }
    m_salesId = platform::upper(typed);
    return true;
}

bool OuttmrpScreen::setAdvert(std::string_view typed) {
    if (typed.size() > frame::kSourceKeyWidth) {
        return false;
    }
    m_advert = platform::upper(typed);
    return true;
}

void OuttmrpScreen::lookUpSourceKey() {
    guarded([this] {
        core::Session& s = session();
        s.setMemvar("itemvalue", Value(std::string()));
        if (!s.modules.run(s, "advtlkup")) {
            return;
        }
        const Value* chosen = s.memvar("itemvalue");
        const std::string key =
            chosen == nullptr ? std::string() : platform::alltrim(platform::textOf(*chosen));
        if (!key.empty()) {
            m_advert = platform::upper(key).substr(0, frame::kSourceKeyWidth);
        }
    });
}

std::optional<frame::ReportRun> OuttmrpScreen::buildReport(Output) {
    core::Session& s = session();
    const platform::Dialect& dialect = s.store().work().connection().dialect();
    const platform::TableSchema& layout = *s.store().registry().layout(kOuttmrpRows);
    const platform::TableSchema& orders = *s.store().registry().layout("orders");
    const std::string cust = core::sqlSource(core::storedTable(s, "cust"));
    const std::set<std::string> fromCustomer = {"firstname", "lastname", "phone", "state",
                                                "gross"};
    const std::string key = platform::rtrim(m_advert);
    platform::WaitNotice loading(s.ui(), std::string(frame::kLoadingData));

    frame::ReportDeclaration declaration;
    declaration.workTable = std::string(kOuttmrpRows);
    // Highest gross first; equal gross in stored order.
    declaration.order = "grossord";
    declaration.debugName = "OutTm Report";
    declaration.select = [&](const frame::SelectionSource& source) {
        frame::Selection selection;
        for (const platform::FieldDef& field : layout.fields()) {
            std::string expression;
            if (fromCustomer.count(field.name) != 0) {
                expression = "c." + field.column();
            } else if (orders.field(field.name) != nullptr) {
                expression = "o." + field.column();
            } else {
                continue;
            }
            selection.columns.push_back(field.name);
            selection.select += (selection.select.empty() ? "" : ", ") + expression;
        }
        frame::SqlConditions where;
        frame::addLiveOrderTest(where, "o");
        frame::addSalesIdTest(where, dialect, "o.sales_id", m_salesId);
        if (!key.empty() && key != kAllBanner) {
            frame::addPrefixTest(where, dialect, "o.advert", key);
        }
        frame::addDateTest(where, "o.odr_date", source.begdate, source.enddate);
        selection.from = "FROM " + source.orders + " o JOIN " + cust +
                         " c ON c.custnum = o.custnum" + where.where();
        selection.params = where.params();
        orderPass(selection, "o._recno");
        return selection;
    };
    platform::Table& rows = fillWorkTable(declaration);
    loading.clear();

    frame::ReportRun run;
    run.rowsAlias = rows.alias();
    run.layout = std::string(kOuttmrpLayout);
    run.noRowsText = std::string(frame::kNoMatchingData);
    run.values["sales_id"] = Value(m_salesId);
    run.values["advert"] = Value(m_advert);
    run.printWithoutDialog = true;
    run.exportFile = "Telemarketing.XLS";
    run.exportRows = [](core::Session& session) -> platform::Table& {
        return copyColumns(session, *session.area(kOuttmrpRows),
                           {"firstname", "lastname", "phone", "state", "custnum", "gross",
                            "ordernum", "odr_date", "fxshipdate", "odr_type", "odr_total",
                            "odr_comm"});
    };
    return run;
}

void outtmrp(core::Session& session) {
    OuttmrpScreen screen(session);
    session.screens().show(screen);
}

// --- the layout ----------------------------------------------------------------------------

void registerOuttmrpLayouts(platform::ReportCatalog& catalog) {
    const auto amount = [](const char* caption, const char* field, double width) {
        platform::ReportColumn made = platform::fieldColumn(caption, field, width);
        made.format.decimals = 2;
        made.format.thousands = true;
        return made;
    };
    platform::ReportLayout layout;
    layout.name = std::string(kOuttmrpLayout);
    layout.page.orientation = platform::Orientation::Landscape;
    layout.title = {
        platform::TextLine{.text = std::string(kOuttmrpTitle)},
        platform::TextLine{.compute =
                               [](const platform::ReportValues& values) {
                                   const auto text = [&values](const char* name) {
                                       const auto found = values.find(name);
                                       if (found == values.end()) {
                                           return std::string();
                                       }
                                       return found->second.isDate()
                                                  ? found->second.date().toMdy()
                                                  : platform::rtrim(
                                                        platform::textOf(found->second));
                                   };
                                   const std::string id = text("sales_id");
                                   return "From " + text("begdate") + " To " + text("enddate") +
                                          "   Source Key: " + text("advert") +
                                          (id.empty() ? "" : "   Sales ID: " + id);
                               }},
    };
    layout.columns = {platform::fieldColumn("First Name", "firstname", 80),
                      platform::fieldColumn("Last Name", "lastname", 90),
                      platform::fieldColumn("Phone", "phone", 85),
                      platform::fieldColumn("State", "state", 35),
                      amount("Lifetime Gross", "gross", 80),
                      platform::fieldColumn("Order #", "ordernum", 60),
                      platform::fieldColumn("Date", "odr_date", 60),
                      platform::fieldColumn("Shipped", "fxshipdate", 60),
                      platform::fieldColumn("Type", "odr_type", 30),
                      amount("Order Total", "odr_total", 75),
                      platform::fieldColumn("Source Key", "advert", 60)};
    layout.totals = {{"odr_total"}};
    catalog.add(std::move(layout));
}

}  // namespace quorvane::reports::sales
