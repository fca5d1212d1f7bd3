/*
 * Marks each row of a candidate list with whether it fits the export criteria, a comment and a
 * never-export flag, then hides the flagged rows. The stored criteria and the run's context are
 * read once, ship methods are joined to their warehouses in memory where needed, and a single pass
 * writes a verdict into each row. Old batches skip the tests, and unusable criteria let the rows
 * through with a comment.
 */
#include "exports/store_to_main_site/check_export_criteria.h"

#include <map>
#include <memory>
#include <optional>

#include "config/settings.h"
#include "core/table_open.h"
#include "exports/store_to_main_site/exp2dvp_settings.h"
#include "platform/store/value.h"

namespace quorvane::exports {

using platform::integerOf;
using platform::logicalOf;
using platform::Table;
using platform::Value;

namespace {

std::unique_ptr<Table> openTable(core::Session& session, std::string_view name,
                                 std::string_view tag) {
    std::unique_ptr<Table> table = core::openDataSetApart(session, name, "_expcrit", tag);
    if (!table) {
        throw std::runtime_error("Cannot open " + std::string(name));
    }
    return table;
}

struct Warehouse {
    bool external = false;
};

}  // namespace

CriteriaCheck checkExportCriteria(core::Session& session, Table& candidates, bool oldBatch) {
    session.ui().showWait("Checking orders to see if they meet the export criteria...");
    CriteriaCheck result;
    const StoredCriteria stored = readExportCriteria(session);
    // A missing row brings no message here; either way there are no criteria and result.usable
    // turns false.
    if (stored.rowFound && !stored.criteria) {
        session.ui().message(std::string(kMissingFieldsMessage));
    }
    const std::optional<ExportCriteria>& criteria = stored.criteria;
    result.usable = criteria.has_value();

    const CriteriaContext context{
        session.startup.versioncode, config::rowLogical(session, "switches", "act_hld_dt"),
        session.clock().today()};

    // Ship methods joined to their warehouses, read once.
    std::map<int64_t, bool> methodExternal;
    if (result.usable && !oldBatch && context.client == 85) {
        std::map<int64_t, Warehouse> warehouses;
        std::unique_ptr<Table> w = openTable(session, "warehouses", {});
        for (w->goTop(); !w->eof(); w->skip()) {
            warehouses[integerOf(w->get("wareh_num"))].external = logicalOf(w->get("external"));
        }
        std::unique_ptr<Table> sm = openTable(session, "shipmeth", {});
        for (sm->goTop(); !sm->eof(); sm->skip()) {
            auto it = warehouses.find(integerOf(sm->get("wareh_num")));
            if (it != warehouses.end()) {
                // With warehouse 3 external, method 12 of warehouse 3 is stored as true; a method
                // whose warehouse is not listed is left out and later counts as not found. For a
                // repeated method number emplace keeps the first entry.
                methodExternal.emplace(integerOf(sm->get("smnum")), it->second.external);
            }
        }
    }
    std::unique_ptr<Table> items = openTable(session, "items", "ordernum");

    bool first = true;
    for (candidates.goTop(); !candidates.eof(); candidates.skip()) {
        CriteriaVerdict v;
        // Tested before oldBatch, so without usable criteria an old batch's rows get this comment
        // too.
        if (!result.usable) {
            v.fits = true;
            v.comments = std::string(kSettingsNotSetUp);
        } else if (oldBatch) {
            v.fits = true;
            v.neverexp = true;
            v.comments = std::string(kPreviouslyExported);
        } else {
            // The text is made at the first judged row, so it stays empty for an empty list or an
            // old batch.
            if (first) {
                result.text = criteriaText(*criteria, context.holdEndsOnItsDate);
                first = false;
            }
            CandidateFacts facts = CandidateFacts::fromRecord(candidates.record());
            auto method = methodExternal.find(facts.shipvia);
            facts.shipMethodFound = method != methodExternal.end();
            facts.warehouseExternal = facts.shipMethodFound && method->second;
            facts.hasLines =
                items->seek(Value(integerOf(candidates.get("ordernum"))),
                            platform::SeekMode::Exact);
            v = judgeNewCandidate(*criteria, facts, context);
        }
        candidates.replace({{"fits_crit", Value(v.fitsText())},
                            {"exp_cmts", Value(v.comments)},
                            {"neverexp", Value(v.neverexp)}});
    }
    // Set after the loop so that rows flagged on the way do not affect the walk; goTop() then
    // moves to the first row still shown.
    candidates.setFilter(
        [](const platform::Record& r) { return !logicalOf(r.get("neverexp")); });
    candidates.goTop();
    session.ui().clearWait();
    return result;
}

}  // namespace quorvane::exports
