/*
 * Runs one card batch from an operator's screen: it settles which batch is worked on, builds its
 * rows, sends the request, takes in the answer, and handles hold, cancel and release. open() must
 * succeed before the screen is shown, since it fixes the batch number, flag and processor that
 * every command uses. The batch number, processor and forced settlement are also written to the
 * session's shared BatchRun, so screen and run have to change together. Commands first test their
 * own enabled rule, pass the work to batch functions, then turn the outcome into button flags and
 * usually recount the rows.
 */
#include "card_batches/batch_screen.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "card_batches/batch_codes.h"
#include "card_batches/batch_loop.h"
#include "card_batches/batch_reports.h"
#include "card_batches/batch_state.h"
#include "card_processors/batch_contract.h"
#include "card_processors/request_staging.h"
#include "config/settings.h"
#include "core/next_numbers.h"
#include "core/report_services.h"
#include "core/session.h"
#include "core/table_open.h"
#include "core/work_selections.h"
#include "platform/store/value.h"

namespace quorvane::card_batches {

using platform::Table;
using platform::Value;

namespace {

/// The data set's processor, "ICVerify" stored first when it has none.
std::string dataSetProcessor(core::Session& session) {
    // An empty result means the table could not be opened or holds no record. open() then falls
    // back to the default name without storing it.
    Table* datacfg = core::openedTable(session, "datacfg", session.dataSet.datadir);
    if (datacfg == nullptr) {
        return {};
    }
    // A pointer left past the last record is moved to the first one; otherwise the current record
    // is read again, so the processor is not taken from an outdated copy. Still being at the end
    // after that means the table is empty.
    if (datacfg->eof()) {
        datacfg->goTop();
    } else {
        datacfg->refresh();
    }
    if (datacfg->eof()) {
        return {};
    }
    std::string processor = platform::alltrim(platform::textOf(datacfg->get("ccprocess")));
    if (processor.empty()) {
        processor = "ICVerify";
        datacfg->replace("ccprocess", Value(processor));
    }
    return processor;
}

std::vector<std::string> processorNames(core::Session& session) {
    std::vector<std::string> names;
    Table& processors = core::storedTable(session, "cc_processors");
    const platform::KeptPlace kept(processors);
    for (processors.goTop(); !processors.eof(); processors.skip()) {
        std::string name = platform::rtrim(platform::textOf(processors.get("ccprocess")));
        // Blank names are dropped and repeats kept once. The search is linear because the list is
        // sorted only after the loop; names differing in case or leading spaces count as
        // different.
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) {
            names.push_back(std::move(name));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace

// The member is a string_view, so it is pointed at one of the class constants and never at the
// caller's text, which may not live as long as the screen. Any name other than the Wexmoor one
// gives the standard form.
CardBatchScreen::CardBatchScreen(core::Session& session, std::string_view formName,
                                 int (*builder)(core::Session&))
    : m_session(session), m_formName(formName == kWexmoorForm ? kWexmoorForm : kStandardForm) {
    m_inputs.builder = builder;
}

bool CardBatchScreen::open() {
    const std::string dataSetName = dataSetProcessor(m_session);
    const CardBatchState& state = cardBatchState(m_session);
    m_inputs.settlementBatch = state.settlebatch;
    m_inputs.cardTypes = state.vc_cc_types;
    m_inputs.forcesettl = false;
    m_inputs.forcedups = false;

    // A batch still waiting for its answer takes precedence over a new one, and a new number is
    // drawn only when there is none. If that draw gives a negative number, open() returns false
    // before the shared run is touched.
    m_batchno = lastIncompleteBatch(m_session);
    if (m_batchno > 0) {
        m_session.ui().message(std::string(kIncompleteWarning));
        m_session.ui().message(std::string(kIncompleteAnswerAdvice));
        m_session.ui().message(std::string(kIncompleteCancelAdvice));
        m_waiting = true;
    } else {
        m_batchno = core::GetRecNo(m_session, "ccbatch", "ccbatchnum");
        if (m_batchno < 0) {
            m_session.ui().message(std::string(kNoBatchNumber));
            return false;
        }
    }
    card_processors::BatchRun& run = card_processors::batchRun(m_session);
    // The run is reset before it is filled, so nothing from an earlier batch carries over, such as
    // its forced settlement.
    run = card_processors::BatchRun{};
    run.batchno = m_batchno;
    run.waitingforicv = m_waiting;
    m_flag = batchFlagName(m_session, m_inputs.settlementBatch);
    run.procsetlfield = m_flag;
    m_settles = batchSettles(m_session, m_inputs.settlementBatch);

    const std::string chosen = platform::alltrim(state.vc_cc_processor);
    // First match wins: the fixed name for this client when the card types begin with "S", then
    // the processor chosen in the state, then the data set's, then the default. With client 53 and
    // card types "SV", a chosen processor is therefore ignored. An empty card type text is
    // harmless, as substr(0, 1) gives an empty string.
    if (m_session.startup.versioncode == 53 && m_inputs.cardTypes.substr(0, 1) == "S") {
        m_inputs.processor = "Harrowgate";
    } else if (!chosen.empty()) {
        m_inputs.processor = chosen;
    } else if (!dataSetName.empty()) {
        m_inputs.processor = dataSetName;
    } else {
        m_inputs.processor = "ICVerify";
    }
    run.ccprocess = m_inputs.processor;
    m_processors = processorNames(m_session);

    // A request staged by a workstation that stopped before publishing it is finished or
    // dropped before anything is shown of the batch.
    (void)card_processors::recoverBatchRequest(m_session, m_batchno);
    // Asked after the recovery above, which can change the batch's rows.
    m_release = releaseUnresolvedOffered(m_session, m_batchno);
    // Rows sent and still open: a request already carries them.
    m_createReqFile = !hasUnresolvedRows(m_session, m_batchno);
    refresh();
    return true;
}

std::string CardBatchScreen::batchNumberText() const {
    char text[16];
    // Pads to five places without cutting longer numbers: 42 becomes three spaces and "42", while
    // 123456 keeps all six digits.
    std::snprintf(text, sizeof text, "%5lld", static_cast<long long>(m_batchno));
    return text;
}

std::string CardBatchScreen::countText(int64_t count) {
    return core::withThousands(count);
}

void CardBatchScreen::refresh() {
    // Counts against m_flag, so open() sets the flag before its first refresh.
    m_counts = countBatchRows(m_session, m_batchno, m_flag);
}

void CardBatchScreen::setForceSettlement(bool on) {
    if (forceSettlementEnabled()) {
        m_inputs.forcesettl = on;
        card_processors::batchRun(m_session).forcesettl = on;
    }
}

void CardBatchScreen::setProcessor(std::string_view name) {
    if (processorListEnabled()) {
        // The inputs feed building and requesting on this screen, while the run is what other code
        // reads; both get the same name.
        m_inputs.processor = std::string(name);
        card_processors::batchRun(m_session).ccprocess = m_inputs.processor;
    }
}

void CardBatchScreen::createCcFile() {
    guarded([this] {
        if (!createCcFileEnabled()) {
            return;
        }
        // Zero means success. Another result leaves m_built as it was, and the counts are read
        // again either way.
        if (buildBatch(m_session, m_batchno, m_inputs) == 0) {
            m_built = true;
        }
        refresh();
    });
}

void CardBatchScreen::createReqFile() {
    guarded([this] {
        if (!createReqFileEnabled()) {
            return;
        }
        applyRequestOutcome(createRequestFile(m_session, m_batchno, m_inputs, m_built));
        // A request can change which rows are unresolved, so the offer is worked out afresh
        // whatever the outcome.
        m_release = releaseUnresolvedOffered(m_session, m_batchno);
        refresh();
    });
}

void CardBatchScreen::applyRequestOutcome(RequestOutcome outcome) {
    switch (outcome) {
        case RequestOutcome::Refused:
        // Nothing was sent, so the buttons stay as they were and the operator can try again.
        case RequestOutcome::NotCreated:
            return;
        case RequestOutcome::Waiting:
            m_createReqFile = false;
            m_waiting = true;
            return;
        case RequestOutcome::OnHold:
            m_createReqFile = false;
            m_createCcFile = false;
            return;
        case RequestOutcome::Answered:
            answered();
            return;
    }
}

// Ends the batch's work on this screen, whether the answer came with the request or through
// evalAnswer(). Clearing m_waiting also lets exit() leave without its question. Release and the
// reports are not switched off here.
void CardBatchScreen::answered() {
    m_waiting = false;
    m_createReqFile = false;
    m_createCcFile = false;
    m_evalAnswer = false;
    m_putOnHold = false;
    m_cancel = false;
}

void CardBatchScreen::evalAnswer() {
    guarded([this] {
        if (!evalAnswerEnabled()) {
            return;
        }
        // Any outcome but Applied keeps the buttons, so the evaluation can be repeated.
        if (evaluateBatchAnswer(m_session, m_batchno, BatchScreenKind::Batch) ==
            EvaluateOutcome::Applied) {
            answered();
        }
        refresh();
    });
}

void CardBatchScreen::putOnHold() {
    guarded([this] {
        if (!putOnHoldEnabled()) {
            return;
        }
        if (putBatchOnHold(m_session, m_batchno) == HoldOutcome::Held) {
            // Overrides the single button flags through the enabled rules, leaving the reports and
            // the exit usable.
            m_exitOnly = true;
        }
        refresh();
    });
}

void CardBatchScreen::cancel() {
    guarded([this] {
        if (!cancelEnabled()) {
            return;
        }
        // Unless the batch was really cancelled, the screen stays open and unchanged. After a
        // cancel, the record locks are released while the tables are still open, and then the
        // screen closes without asking the exit question.
        if (cancelBatch(m_session, m_batchno) == CancelOutcome::Cancelled) {
            m_exitOnly = true;
            releaseBatchRecordLocks(m_session);
            m_session.closeArea("ccbhinfo");
            m_session.closeArea("ccbatch");
            close();
        }
    });
}

void CardBatchScreen::releaseUnresolvedRows() {
    guarded([this] {
        if (!releaseUnresolvedEnabled()) {
            return;
        }
        (void)releaseUnresolved(m_session, m_batchno, BatchScreenKind::Batch);
        // The result of the release is not used; whether the button stays is decided by testing
        // the batch again.
        m_release = releaseUnresolvedOffered(m_session, m_batchno);
        refresh();
    });
}

void CardBatchScreen::batchReport() {
    guarded([this] {
        const bool print = m_session.ui().yesno(std::string(kPrintQuestion));
        reportBatchRows(m_session, m_batchno, print ? "PRINT" : "PREVIEW");
    });
}

void CardBatchScreen::printBadCards() {
    guarded([this] { reportFailedRows(m_session, m_batchno, "PRINT"); });
}

void CardBatchScreen::previewBadCards() {
    guarded([this] { reportFailedRows(m_session, m_batchno, "PREVIEW"); });
}

void CardBatchScreen::exit() {
    guarded([this] {
        // The question appears only while an answer is outstanding, and No keeps the screen, its
        // locks and its tables as they are.
        if (m_waiting && !m_session.ui().yesno(std::string(kExitWhileWaiting))) {
            return;
        }
        // The batch number stays taken even when the batch kept no rows: a number given back
        // could name a batch another workstation has begun meanwhile.
        releaseBatchRecordLocks(m_session);
        m_session.closeArea("ccbhinfo");
        m_session.closeArea("ccbatch");
        close();
    });
}

void ccbatch(core::Session& session) {
    CardBatchScreen screen(session, CardBatchScreen::kStandardForm);
    if (screen.open()) {
        session.screens().show(screen);
    }
}

// Differs from ccbatch() only in the form name and in the builder, which reaches buildBatch() and
// createRequestFile() through the inputs.
void ccbatch_wexmoor(core::Session& session, int (*builder)(core::Session&)) {
    CardBatchScreen screen(session, CardBatchScreen::kWexmoorForm, builder);
    if (screen.open()) {
        session.screens().show(screen);
    }
}

}  // namespace quorvane::card_batches
