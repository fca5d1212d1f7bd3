#include "shell/batch_processing_panel.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "shell/panels.h"
#include "config/settings.h"
#include "core/date_pickers.h"
#include "core/modules.h"
#include "core/record_locks.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "receivables/refunds_due.h"
#include "release/pending_orders.h"
#include "platform/store/schema.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/work_table.h"

namespace quorvane::shell {

namespace {

using platform::FieldDef;
using platform::Table;
using platform::TableSchema;
using platform::Value;

/// A batch screen's list: every row of its header table copied into the work table, in the
/// order of `tag` as the work table declares it.
void buildBatchList(core::Session& session, std::string_view workName, std::string_view header,
                    std::string_view tag) {
    session.closeArea(workName);
    Table& source = core::storedTable(session, header);
    std::shared_ptr<const TableSchema> layout = session.store().registry().layout(workName);
    std::string columns;
    for (const FieldDef& field : layout->fields()) {
        columns += (columns.empty() ? "" : ", ") + field.column();
    }
    (void)core::selectIntoWorkTable(
        session, std::move(layout),
        "SELECT " + columns + " FROM " + core::sqlSource(source) + " ORDER BY _recno", {}, tag);
}

int clientCode(core::Session& session) {
    const Value code = config::rowValue(session, "switches", "clinum");
    return code.isText() ? 0 : static_cast<int>(code.integer());
}

/// The module of a choice a panel left; any other choice runs nothing.
void processPanelChoice(core::Session& session, ProcMenuState& state) {
    const std::string choice = platform::rtrim(state.btnpressed);
    const auto run = [&session](std::string_view module) {
        (void)session.modules.run(session, module);
    };
    if (choice == kClubChoice) {
        const bool continuity = config::rowLogical(session, "switches", "cont_club");
        const bool replenishment = config::rowLogical(session, "switches", "repl_club");
        if (continuity && replenishment) {
            state.retval.clear();
            {
                // The chooser answers in the memory variable `retval`.
                core::PrivateMemvars answer(session);
                answer.set("retval", Value(std::string()));
                run("ProcClubPick");
                const Value* picked = session.memvar("retval");
                state.retval = picked != nullptr && picked->isText()
                                   ? platform::upper(platform::alltrim(picked->text()))
                                   : std::string();
            }
            if (state.retval == "C") {
                run("clubpros");
            } else if (state.retval == "R") {
                run("clublist");
            }
        } else if (continuity) {
            run("clubpros");
        } else if (replenishment) {
            run("clublist");
        }
    } else if (choice == kBackorderNoticeChoice) {
        run("bonotice");
    } else if (choice == kBackorderReleaseChoice) {
        run("Bkorels");
    } else if (choice == kEmailChoice) {
        run("bhemlist");
    }
}

}  // namespace

BatchProcessingPanel::BatchProcessingPanel(core::Session& session, ProcMenuState& state)
    : ButtonPanel(session, std::string(kFormName), std::string(kProcessBatchesTitle)),
      m_state(state) {
    titleBarFromSettings();
    PanelWindow& window = windowSettings();
    window.caption.clear();
    window.closeBox = window.titleBar;
    window.toolTips = false;
    window.background = "dravik_default_background_steel.jpg";
    window.icon = "dvp.ico";
    window.installsGenmenu = false;

    const auto picture = [](std::string name, std::string file, std::string label,
                            std::function<void()> action, bool hides = false) {
        PanelButton button;
        button.name = std::move(name);
        button.picture = std::move(file);
        button.label = std::move(label);
        button.hidesPanel = hides;
        button.action = std::move(action);
        return button;
    };
    add(picture(
        "cmdReviewBatch", "revbats.bmp", "Card Batch Review", [this] { reviewCardBatch(); }, true));
    add(picture(
        "cmdCardBatches", "proccess.bmp", "Card Batches", [this] { cardBatches(); }, true));
    add(picture("cmdReleasePending", "release_pending_orders.bmp", "Release Pending Orders",
                [this] { releasePendingOrders(); }));
    add(picture("cmdReviewRefunds", "review_refunds.bmp", "Review Refunds Due",
                [this] { reviewRefundsDue(); }));
    add(picture("cmdQuickReview", "review_orders.bmp", "Quick Order Review",
                starts("Order_Quick_Review_Setup")));
    add(picture("cmdBackorderRelease", "bkodrprc.bmp", "Back-Order Release",
                [this] { leaveChoice(kBackorderReleaseChoice); }));
    add(picture("cmdInvoiceBatches", "invoice.bmp", "Invoice Batches",
                [this] { invoiceBatches(); }));
    add(picture("cmdPoBatches", "po.bmp", "Purchase Order Batches",
                [this] { purchaseOrderBatches(); }));
    add(picture("cmdRefundLetters", "refund_letter.bmp", "Refund Letter Batches",
                [this] { refundLetterBatches(); }));
    PanelButton notUsed;
    notUsed.name = "cmdNotUsed";
    notUsed.caption = std::string(kNotUsedCaption);
    notUsed.enabled = false;
    add(std::move(notUsed));
    add(picture("cmdClubs", "clubs.bmp", "Club Processing", [this] { leaveChoice(kClubChoice); }));
    add(picture("cmdBackorderNotices", "bkord.bmp", "Back-Order Notices",
                [this] { leaveChoice(kBackorderNoticeChoice); }));
    add(picture("cmdEmail", "emailprc.bmp", "E-mail Processing",
                [this] { leaveChoice(kEmailChoice); }));
    add(picture("cmdExit", "exit2.bmp", "Exit", [this] { exitPanel(); }));

    // The settings of this instance; a fresh panel reads them again.
    at("cmdClubs").enabled = config::rowLogical(session, "switches", "cont_club") ||
                             config::rowLogical(session, "switches", "repl_club");
    const bool refundLetters = clientCode(session) == kRefundLetterClient;
    at("cmdRefundLetters").visible = refundLetters;
    at("cmdNotUsed").visible = !refundLetters;
    if (config::isCompactEdition(session)) {
        // The view closes up behind hidden buttons, so the ones after them move up.
        for (std::string_view name :
             {"cmdBackorderRelease", "cmdClubs", "cmdPoBatches", "cmdNotUsed"}) {
            at(name).visible = false;
        }
    }
}

void BatchProcessingPanel::closeBoxPressed() {
    // Closing the window ends the panel as Exit does: a close with no choice would run the
    // last deferred module again.
    if (window().titleBar && window().closeBox && !closed()) {
        exitPanel();
    }
}

void BatchProcessingPanel::reviewCardBatch() {
    core::PrivateMemvars values(session());
    values.set("batchno", Value(-1));
    runModule("ccbchrps");
}

void BatchProcessingPanel::cardBatches() {
    core::Session& s = session();
    {
        const platform::Date today = s.clock().today();
        core::PrivateMemvars criteria(s);
        criteria.set("prospectsororders", Value("Orders"));
        for (std::string_view name :
             {"activeonly", "unprocessedonly", "onhold", "excludereturns"}) {
            criteria.set(name, Value(true));
        }
        for (std::string_view name : {"overnightonly", "notshipped", "usedaterange", "selitems",
                                      "seladv", "usesourcekey", "processorders"}) {
            criteria.set(name, Value(false));
        }
        for (std::string_view name : {"itemlist", "advlist", "advertlist"}) {
            criteria.set(name, Value(std::string()));
        }
        criteria.set("drangedisplay", Value("All Dates"));
        const core::DateRange month = core::presetRange(core::DatePreset::MonthToDate, today, {});
        criteria.set("daterange", Value(core::presetCaption(core::DatePreset::MonthToDate)));
        criteria.set("begdate", Value(month.begin));
        criteria.set("enddate", Value(month.end));
        runModule("ccbatch_mainline");
    }
    core::QX_Unlock_All(s);
    s.closeArea(release::kSrchtemp);
}

void BatchProcessingPanel::releasePendingOrders() {
    if (release::selectPendingOrders(session()) > 0) {
        runModule("Release_Pending_Orders", {Value("NEW")});
    } else {
        session().ui().message(std::string(kNoPendingOrdersText));
    }
}

void BatchProcessingPanel::reviewRefundsDue() {
    if (receivables::selectRefundsDue(session()) > 0) {
        runModule("review_refunds_due");
    } else {
        session().ui().message(std::string(kNoRefundsDueText));
    }
}

void BatchProcessingPanel::invoiceBatches() {
    buildBatchList(session(), "temp_invoice_batches", "invoice_batches_info", "invbatchno");
    runModule("Invoice_Batches");
}

void BatchProcessingPanel::purchaseOrderBatches() {
    buildBatchList(session(), "temp_po_batches", "purchase_order_batches_info", "pobatchnum");
    runModule("Purchase_Order_Batches");
}

void BatchProcessingPanel::refundLetterBatches() {
    core::Session& s = session();
    // Each opening is tried; the ones that worked stay open.
    int failures = 0;
    failures += core::Opendbf(s, "refund_letter_batches_info", s.dataSet.datadir) != 0 ? 1 : 0;
    failures += core::Opendbf(s, "refund_letter_batches", s.dataSet.datadir) != 0 ? 1 : 0;
    failures += core::Opendbf(s, "requested_refund_letters", s.dataSet.datadir,
                              core::ModeClause::SHARED) != 0
                    ? 1
                    : 0;
    if (failures > 0) {
        s.ui().message(std::string(kRefundLetterTablesText));
        return;
    }
    buildBatchList(s, "temp_refund_letter_batches", "refund_letter_batches_info", "ltrbatchno");
    runModule("Refund_Letter_Batches");
}

void BatchProcessingPanel::leaveChoice(std::string_view choice) {
    m_state.btnpressed = std::string(choice);
    close();
}

void BatchProcessingPanel::exitPanel() {
    m_state.pmexitpressed = true;
    leaveChoice(kExitChoice);
}

void procmenu(core::Session& session) {
    ProcMenuState state;
    for (;;) {
        // A new instance each time, so the settings are read again.
        BatchProcessingPanel panel(session, state);
        session.screens().show(panel);
        if (state.pmexitpressed) {
            return;
        }
        processPanelChoice(session, state);
    }
}

void registerBatchProcessingPanel(core::Modules& modules) {
    modules.add("procmenu",
                [](core::Session& session, const std::vector<Value>&) { procmenu(session); });
}

}  // namespace quorvane::shell
