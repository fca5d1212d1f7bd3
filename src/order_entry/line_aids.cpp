#include "order_entry/line_aids.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "config/settings.h"
#include "core/session.h"
#include "core/table_open.h"
#include "marketing/source_key_lookup.h"
#include "marketing/source_keys.h"
#include "order_dialogs/cross_sell.h"
#include "order_dialogs/daily_specials.h"
#include "order_entry/order_lines.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
#include "order_entry/order_totals.h"
#include "platform/store/decimal.h"
#include "platform/store/record.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"
#include "shipping/tracking_numbers.h"

namespace quorvane::order_entry {

using platform::Record;
using platform::Table;
using platform::Value;

namespace {

std::string lineItem(core::Session& session) {
    Table& lines = lineTable(session);
    if (lines.eof() || lines.bof()) {
        return {};
    }
    return platform::alltrim(platform::textOf(lines.get("item")));
}

/// The stock record (`skumast`) of an item, through its `skus` row.
std::optional<Record> stockRecord(core::Session& session, const std::string& item) {
    if (item.empty()) {
        return std::nullopt;
    }
    std::unique_ptr<Table> skus = core::openDataSetApart(session, "skus", "_aids", "item");
    if (skus == nullptr || !skus->seek(Value(item), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    const std::string sku = platform::alltrim(platform::textOf(skus->get("sku")));
    std::unique_ptr<Table> skumast = core::openDataSetApart(session, "skumast", "_aids", "sku");
    if (skumast == nullptr || sku.empty() ||
        !skumast->seek(Value(sku), platform::SeekMode::Exact)) {
        return std::nullopt;
    }
    return skumast->record();
}

/// The totals chain after lines were added by a side dialog.
void afterLinesAdded(OrderScreen& screen) {
    core::Session& session = screen.session();
    ReCalcTotals(session, screen.order());
    (void)SelItemList(session, screen.order());
    screen.updatedisplay();
}

std::string money(const Value& value, int width) {
    std::string text = platform::decimalOf(value).toString(2);
    if (static_cast<int>(text.size()) < width) {
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    }
    return text;
}

std::string padded(std::string text, size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

/// The list text of a tracking row; the order's own row has no packer part.
std::string trackingLine(const Record& row, bool own) {
    std::string line = padded(platform::rtrim(platform::textOf(row.get("fd_trackno"))), 18) +
                       std::string(7, ' ') + money(row.get("fd_weight"), 7) + std::string(8, ' ') +
                       money(row.get("fd_shpcost"), 6);
    if (!own) {
        line += "  " + platform::rtrim(platform::textOf(row.get("fd_packer")));
    }
    return line;
}

platform::WorkTable& trackingTable(core::Session& session) {
    auto* work = dynamic_cast<platform::WorkTable*>(&orderWorkTable(session, "fdxtemp"));
    if (work == nullptr) {
        throw std::logic_error("fdxtemp is not a work table");
    }
    (void)work->setOrder("sort");
    return *work;
}

void fillTrackingList(OrderScreen& screen) {
    screen.trknoarr.clear();
    Table& list = trackingTable(screen.session());
    for (list.goTop(); !list.eof(); list.skip()) {
        screen.trknoarr.push_back({list.get("fd_trackno"), list.get("fd_weight")});
    }
    list.goTop();
    if (screen.trknoarr.empty()) {
        screen.trknoarr.push_back({Value(std::string(kNoTrackingEntry)), Value(std::string())});
    }
}

}  // namespace

std::string sourceKeyNotFoundText(std::string_view key) {
    return "Selected source key:  " + std::string(key) + " was not found in the ADVERTS table.";
}

std::string chooseSourceKey(OrderScreen& screen) {
    core::Session& session = screen.session();
    const std::string chosen = platform::alltrim(marketing::advtlkup(session));
    if (chosen.empty()) {
        return {};
    }
    screen.order().set("advert", Value(chosen));
    if (!marketing::findSourceKey(session, chosen)) {
        session.ui().message(sourceKeyNotFoundText(chosen));
        if (Table* adverts = session.area("adverts")) {
            adverts->goTop();
        }
    }
    return chosen;
}

int LookupSourceKey(OrderScreen& screen) {
    (void)chooseSourceKey(screen);
    return 0;
}

int DataEntryError(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    Table& lines = lineTable(session);
    if (lines.eof()) {
        session.ui().message(std::string(kLineEofText));
        return -1;
    }
    if (lines.bof()) {
        session.ui().message(std::string(kLineBofText));
        return -1;
    }
    // A work table has no deleted marks: the line goes by writing the others back.
    const int64_t removed = lines.recno();
    std::vector<Record> kept;
    for (lines.goTop(); !lines.eof(); lines.skip()) {
        if (lines.recno() != removed) {
            Record row = lines.record();
            row.set("selitem", Value(kept.empty()));
            kept.push_back(std::move(row));
        }
    }
    auto* work = dynamic_cast<platform::WorkTable*>(&lines);
    if (work == nullptr) {
        throw std::logic_error("ItemTemp is not a work table");
    }
    work->zap();
    for (const Record& row : kept) {
        (void)work->append(row);
    }
    lines.goTop();
    CalcSubTotal(session, order);
    CalcTax(session, order);
    CalcOdrTotal(session, order);
    (void)SelItemList(session, order);
    order.set("dirtydata", Value(true));
    screen.updatedisplay();
    return 0;
}

int ItemNotes(OrderScreen& screen) {
    core::Session& session = screen.session();
    const std::string item = lineItem(session);
    if (item.empty()) {
        session.ui().message(std::string(kSelectItemFirstText));
        return 0;
    }
    if (!stockRecord(session, item)) {
        session.ui().message(std::string(kItemNotFoundText));
        return 0;
    }
    (void)session.modules.run(session, "itemnote", {Value(item)});
    return 0;
}

int DisplayDS(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    if (screen.skipds) {
        order.set("skipds", Value(true));
        return 0;
    }
    screen.skipds = true;
    order.set("skipds", Value(true));
    int64_t specials = 0;
    if (std::unique_ptr<Table> table = core::openDataSetApart(session, "dailyspc", "_aids")) {
        specials = table->count();
    }
    const std::string notes = platform::alltrim(config::rowText(session, "cfg", "dsnotes"));
    const platform::Date today = session.clock().today();
    const Value end = config::rowValue(session, "cfg", "dsenddate");
    const platform::Date lastDay = end.isDate() && !end.isEmpty() ? end.date() : today;
    if (order.code("odr_type") != kStandardOrder || (notes.empty() && specials == 0) ||
        lastDay < today) {
        return 0;
    }
    const order_dialogs::DailySpecialsResult result = order_dialogs::dailyspc(session, order);
    order.set("dsexit", Value(result.dsexit));
    return result.dsexit ? 0 : -1;
}

int ProcessDS(OrderScreen& screen) {
    afterLinesAdded(screen);
    return 0;
}

int GetCrossSell(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    const std::string item = lineItem(session);
    const bool pressed = order.flag("csbtnprssd");
    order.set("csbtnprssd", Value(false));
    const std::optional<Record> stock = stockRecord(session, item);
    const bool showByItself = stock && platform::logicalOf(stock->get("show_crsll"));
    bool hasRows = false;
    if (!item.empty()) {
        if (std::unique_ptr<Table> rows =
                core::openDataSetApart(session, "crosssll", "_aids", "cs_item")) {
            hasRows = rows->seek(Value(item), platform::SeekMode::Exact);
        }
    }
    if (!(hasRows && showByItself) && !pressed) {
        return 0;
    }
    const bool csexit = order_dialogs::crosssll(session, order, item);
    order.set("csexit", Value(csexit));
    if (!csexit) {
        (void)ProcessCS(screen);
    }
    return 0;
}

int ProcessCS(OrderScreen& screen) {
    afterLinesAdded(screen);
    return 0;
}

int CreateTrkArr(OrderScreen& screen) {
    core::Session& session = screen.session();
    const OrderState& order = screen.order();
    platform::WorkTable& list = trackingTable(session);
    list.zap();
    const int64_t ordernum = order.whole("ordernum");
    if (ordernum > 0) {
        if (std::unique_ptr<Table> stored =
                core::openDataSetApart(session, "fdxtknos", "_aids", "fd_orderno")) {
            int64_t position = 0;
            for (bool found = stored->seek(Value(ordernum), platform::SeekMode::Exact);
                 found && !stored->eof() &&
                 platform::integerOf(stored->get("fd_orderno")) == ordernum;
                 stored->skip()) {
                Record row(list.schema());
                for (const char* field : {"fd_trackno", "fd_orderno", "fd_weight", "fd_shpcost",
                                          "fd_packer", "fd_shipdt"}) {
                    row.set(field, stored->get(field));
                }
                row.set("sort", Value(++position));
                row.set("descline", Value(trackingLine(row, false)));
                (void)list.append(row);
            }
        }
    }
    if (!platform::alltrim(order.text("shiptrack")).empty()) {
        Record own(list.schema());
        own.set("fd_trackno", order.get("shiptrack"));
        own.set("fd_orderno", Value(ordernum));
        own.set("fd_weight", order.get("weight"));
        own.set("fd_shpcost", order.get("shipcost"));
        own.set("fd_packer", order.get("packer"));
        own.set("sort", Value(int64_t{-1}));
        own.set("descline", Value(trackingLine(own, true)));
        (void)list.append(own);
    }
    fillTrackingList(screen);
    return 0;
}

int EditTrkNos(OrderScreen& screen) {
    core::Session& session = screen.session();
    OrderState& order = screen.order();
    order.set("vl_set_next_due_date", Value(false));
    order.set("vl_clear_next_due_date", Value(false));
    shipping::fdxtknos(session);
    order.set("dirtydata", Value(true));
    fillTrackingList(screen);

    Table& list = trackingTable(session);
    list.goTop();
    if (!list.eof()) {
        order.set("shiptrack", list.get("fd_trackno"));
        order.set("weight", list.get("fd_weight"));
        order.set("shipcost", list.get("fd_shpcost"));
        order.set("packer", list.get("fd_packer"));
        if (!platform::alltrim(order.text("shiptrack")).empty() &&
            order.get("fxshipdate").isEmpty()) {
            order.set("fxshipdate", Value(session.clock().today()));
            order.set("vl_set_next_due_date", Value(true));
        }
    } else {
        for (const char* field : {"shiptrack", "weight", "shipcost", "packer"}) {
            order.set(field, Value::blank(order.vars.schema().field(field)->kind()));
        }
        if (!order.get("fxshipdate").isEmpty() &&
            session.ui().yesno(std::string(kClearShipDateQuestion))) {
            order.set("fxshipdate", Value(platform::Date()));
            order.set("vl_clear_next_due_date", Value(true));
        }
    }
    screen.updatedisplay();
    return 0;
}

}  // namespace quorvane::order_entry
