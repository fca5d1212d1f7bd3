/*
 * Supports two tasks of the order screen: choosing a source key and keeping the shipment's
 * tracking numbers. CreateTrkArr rebuilds the work table fdxtemp from the order and its stored
 * rows; EditTrkNos runs the dialog on that table and copies its first row back into the order.
 * Both call fillTrackingList, which derives the screen's trknoarr from the table. The sort order
 * set by trackingTable puts the order's own row first when there is one, so the table has to be
 * reached through it.
 */
#include "order_entry/line_aids.h"

#include <memory>
#include <stdexcept>

#include "core/session.h"
#include "core/table_open.h"
#include "marketing/source_key_lookup.h"
#include "marketing/source_keys.h"
#include "order_entry/order_screen.h"
#include "order_entry/order_state.h"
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

// 12.5 in width 7 gives two blanks and 12.50; a longer amount is left whole and pushes the rest of
// the line to the right.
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
    // Leaves the table on its first row rather than past the end after the scan.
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
    // The order takes the key before the check, so a key missing from adverts stays on the order
    // after the message.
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

int CreateTrkArr(OrderScreen& screen) {
    core::Session& session = screen.session();
    const OrderState& order = screen.order();
    platform::WorkTable& list = trackingTable(session);
    // Rows of the order shown before would otherwise stay in the list.
    list.zap();
    const int64_t ordernum = order.whole("ordernum");
    if (ordernum > 0) {
        if (std::unique_ptr<Table> stored =
                core::openDataSetApart(session, "fdxtknos", "_aids", "fd_orderno")) {
            int64_t position = 0;
            // The table is opened in fd_orderno order, so the order's rows lie together: seek
            // finds the first, and the walk stops at the first row of another order.
            for (bool found = stored->seek(Value(ordernum), platform::SeekMode::Exact);
                 found && !stored->eof() &&
                 platform::integerOf(stored->get("fd_orderno")) == ordernum;
                 stored->skip()) {
                Record row(list.schema());
                for (const char* field : {"fd_trackno", "fd_orderno", "fd_weight", "fd_shpcost",
                                          "fd_packer", "fd_shipdt"}) {
                    row.set(field, stored->get(field));
                }
                // Stored rows are numbered 1, 2, 3 in reading order. descline comes last because
                // trackingLine reads the fields already set on the row.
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
        // Appended after the stored rows, but -1 sorts ahead of their 1 and up.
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
    // Both signals are reset first, so that a true value left by an earlier edit does not carry
    // over into this one.
    order.set("vl_set_next_due_date", Value(false));
    order.set("vl_clear_next_due_date", Value(false));
    shipping::fdxtknos(session);
    // Set without checking whether the dialog changed anything.
    order.set("dirtydata", Value(true));
    fillTrackingList(screen);

    Table& list = trackingTable(session);
    list.goTop();
    if (!list.eof()) {
        order.set("shiptrack", list.get("fd_trackno"));
        order.set("weight", list.get("fd_weight"));
        order.set("shipcost", list.get("fd_shpcost"));
        order.set("packer", list.get("fd_packer"));
        // Only an empty ship date is filled; a date already there is kept, and no new due date is
        // signalled.
        if (!platform::alltrim(order.text("shiptrack")).empty() &&
            order.get("fxshipdate").isEmpty()) {
            order.set("fxshipdate", Value(session.clock().today()));
            order.set("vl_set_next_due_date", Value(true));
        }
    } else {
        for (const char* field : {"shiptrack", "weight", "shipcost", "packer"}) {
            // Each field gets the blank of its own kind, as the order's schema declares it.
            order.set(field, Value::blank(order.vars.schema().field(field)->kind()));
        }
        // Answering No keeps the date and leaves the clear signal false.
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
