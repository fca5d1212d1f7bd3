#include "clubs/order_holds.h"

#include <string>

#include "core/memo_lines.h"
#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/date.h"
#include "platform/store/schema.h"
#include "platform/store/table.h"
#include "platform/store/value.h"

namespace quorvane::clubs {

using platform::Table;
using platform::Value;

namespace {

int64_t settingsNumber(core::Session& session, std::string_view field) {
    Table* settings = core::openedTable(session, "settings_ccbatch", session.dataSet.datadir);
    if (settings == nullptr) {
        return 0;
    }
    if (settings->eof()) {
        settings->goTop();
    }
    return settings->eof() ? 0 : platform::integerOf(settings->get(field));
}

}  // namespace

void Place_Order_On_Hold(core::Session& session, int64_t ordernum, std::string_view holdcode,
                         std::string_view holdreason, std::string_view history) {
    if (ordernum < 1) {
        return;
    }
    const int64_t days = settingsNumber(session, "holdccdecl");
    const std::string selected = session.selected();
    Table* orders = core::openedTable(session, "orders", session.dataSet.datadir);
    if (orders == nullptr) {
        session.select(selected);
        return;
    }
    {
        const platform::KeptPlace kept(*orders);
        if (orders->setOrder("ordernum") &&
            orders->seek(Value(ordernum), platform::SeekMode::Exact)) {
            orders->replace({
                {"holduntil", Value(session.clock().today().addDays(static_cast<int>(days)))},
                {"holdcode", Value(core::fittedText(*orders, "holdcode", holdcode))},
                {"holdreason", Value(core::fittedText(*orders, "holdreason", holdreason))},
                {"odrstatus", Value(core::appendedLine(orders->get("odrstatus"), history))},
            });
        }
    }
    session.select(selected);
}

void Pend_Replenishment_Club(core::Session& session, int64_t clubnum, bool failed,
                             std::string_view reason, int64_t ordernum) {
    if (clubnum <= 0 || !failed) {
        return;
    }
    Table* settings = core::openedTable(session, "settings_ccbatch", session.dataSet.datadir);
    if (settings == nullptr || (settings->goTop(), settings->eof()) ||
        !platform::logicalOf(settings->get("dcc_pendrc"))) {
        return;
    }
    const std::string selected = session.selected();
    Table* clubs = core::openedTable(session, "clubs", session.dataSet.datadir);
    if (clubs != nullptr) {
        const platform::KeptPlace kept(*clubs);
        if (clubs->setOrder("ocnum") && clubs->seek(Value(clubnum), platform::SeekMode::Exact)) {
            const std::string why = "Card declined on order " + std::to_string(ordernum) + ": " +
                                    platform::alltrim(reason);
            clubs->replace({
                {"pending", Value(true)},
                {"hold_code", Value(core::fittedText(*clubs, "hold_code", "CC DECLINED"))},
                {"hold_reasn", Value(core::fittedText(*clubs, "hold_reasn", why))},
                {"club_cmts", Value(core::appendedLine(clubs->get("club_cmts"), why))},
            });
        }
    }
    session.select(selected);
}

}  // namespace quorvane::clubs
