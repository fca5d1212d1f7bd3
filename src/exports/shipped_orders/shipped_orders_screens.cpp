#include "exports/shipped_orders/shipped_orders_screens.h"

#include <algorithm>

#include "core/table_open.h"
#include "exports/accounting/export_run_lock.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::exports {

using platform::Date;
using platform::Value;

ExportShippedOrdersPick::ExportShippedOrdersPick(core::Session& session, std::string mode,
                                                 int64_t expnum, std::vector<ShippedOrder> rows)
    : m_session(session), m_mode(std::move(mode)), m_expnum(expnum), m_rows(std::move(rows)) {
    for (ShippedOrder& o : m_rows) {
        o.selected = true;
    }
}

int ExportShippedOrdersPick::selectedCount() const {
    return static_cast<int>(std::count_if(m_rows.begin(), m_rows.end(),
                                          [](const ShippedOrder& o) { return o.selected; }));
}

std::string ExportShippedOrdersPick::countText() const {
    return "Number of Orders Selected: " + std::to_string(selectedCount()) + " of " +
           std::to_string(m_rows.size());
}

void ExportShippedOrdersPick::toggle(int row) {
    if (isNew() && row >= 0 && row < static_cast<int>(m_rows.size())) {
        m_rows[static_cast<size_t>(row)].selected = !m_rows[static_cast<size_t>(row)].selected;
    }
}

void ExportShippedOrdersPick::allYes() {
    for (ShippedOrder& o : m_rows) {
        o.selected = o.selected || isNew();
    }
}

void ExportShippedOrdersPick::allNo() {
    if (isNew()) {
        for (ShippedOrder& o : m_rows) {
            o.selected = false;
        }
    }
}

std::string ExportShippedOrdersPick::folderText() const {
    platform::Table* datacfg = m_session.area("datacfg");
    if (datacfg == nullptr || datacfg->eof()) {
        return {};
    }
    return platform::upper(platform::alltrim(platform::textOf(datacfg->get("expshpdir"))));
}

void ExportShippedOrdersPick::changeFolder() {
    guarded([&] {
        platform::Table* datacfg = m_session.area("datacfg");
        if (datacfg == nullptr) {
            core::OPENTABLE(m_session, "datacfg", m_session.dataSet.datadir);
            datacfg = m_session.area("datacfg");
        }
        if (datacfg == nullptr || datacfg->eof()) {
            return;
        }
        const std::optional<std::string> folder = m_session.ui().chooseFolder(
            "Export Directory:", platform::alltrim(platform::textOf(datacfg->get("expshpdir"))));
        if (folder && !folder->empty()) {
            datacfg->replace("expshpdir", Value(*folder));
        }
    });
}

void ExportShippedOrdersPick::exportOrders() {
    guarded([&] {
        if (!m_session.ui().yesno("Export selected orders?")) {
            return;
        }
        if (selectedCount() == 0) {
            m_session.ui().message(platform::MessageKind::Message,
                                   "You must select at least one order to be included in an export.");
            return;
        }
        m_exported = exportShippedOrders(m_session, m_rows, isNew() ? 0 : m_expnum);
        close();
    });
}

ExportShippedOrdersBatches::ExportShippedOrdersBatches(core::Session& session) : m_session(session) {
    m_end = session.clock().today();
    m_beg = m_end.addDays(-10);
    {
        ExportRunLock lock(session, "export_shipped_orders_batches", 1);
        if (lock.held()) {
            (void)recoverShippedOrderBatches(session);
        }
    }
    rebuild();
}

void ExportShippedOrdersBatches::setBegDate(Date d) {
    m_beg = d;
    m_choice = "Custom";
    rebuild();
}

void ExportShippedOrdersBatches::setEndDate(Date d) {
    m_end = d;
    m_choice = "Custom";
    rebuild();
}

void ExportShippedOrdersBatches::setSortByDate(bool byDate) {
    m_byDate = byDate;
    rebuild();
}

void ExportShippedOrdersBatches::rebuild() {
    m_list.clear();
    std::unique_ptr<platform::Table> batches =
        core::openDataSetApart(m_session, "export_shipped_orders_batches", "_shphist");
    if (!batches) {
        return;
    }
    for (const platform::Record& r : batches->readAll()) {
        Batch b;
        b.expnum = platform::integerOf(r.get("expnum"));
        b.expdate = r.get("expdate").isDate() ? r.get("expdate").date() : Date();
        if ((!m_beg.isEmpty() && b.expdate < m_beg) || (!m_end.isEmpty() && b.expdate > m_end)) {
            continue;
        }
        b.exptime = platform::alltrim(platform::textOf(r.get("exptime")));
        b.nooforders = platform::integerOf(r.get("nooforders"));
        b.salestotal = platform::decimalOf(r.get("salestotal"));
        m_list.push_back(std::move(b));
    }
    std::stable_sort(m_list.begin(), m_list.end(), [&](const Batch& a, const Batch& b) {
        if (m_byDate && a.expdate != b.expdate) {
            return a.expdate < b.expdate;
        }
        return a.expnum < b.expnum;
    });
}

void ExportShippedOrdersBatches::newBatch() {
    guarded([&] {
        ExportShippedOrdersPick pick(m_session, "NEW", 0, offeredShippedOrders(m_session));
        m_session.screens().show(pick);
        rebuild();
    });
}

void ExportShippedOrdersBatches::chooseBatch(int row) {
    guarded([&] {
        if (row < 0 || row >= static_cast<int>(m_list.size())) {
            return;
        }
        const int64_t expnum = m_list[static_cast<size_t>(row)].expnum;
        ExportShippedOrdersPick pick(m_session, "OLD", expnum, shippedBatchOrders(m_session, expnum));
        m_session.screens().show(pick);
        rebuild();
    });
}

void registerShippedOrdersModules(core::Modules& modules) {
    modules.add("export_shipped_orders_batches",
                [](core::Session& session, const std::vector<platform::Value>&) {
                    ExportShippedOrdersBatches screen(session);
                    session.screens().show(screen);
                });
}

}  // namespace quorvane::exports
