/*
 * Picks the writer and evaluator for a card batch from the stored processor name and the client's
 * version code. requestPair and answerPair both try client 53's own pairs first; requestPair then
 * falls back to the common table, and answerPair builds on requestPair, replacing the first listed
 * pair for client 62. The results point to constants that live as long as the program, so a caller
 * may keep them, and answerPair itself compares one by address. The lookups read the session and
 * change nothing; what a run shares with its writer and evaluator goes through batchRun.
 */
#include "card_processors/batch_contract.h"

#include <array>
#include <string>

#include "card_processors/authorize_net.h"
#include "card_processors/echonline.h"
#include "card_processors/external_processor.h"
#include "card_processors/federal_blue.h"
#include "card_processors/harrowgate.h"
#include "card_processors/icverify_batch.h"
#include "card_processors/ncharge.h"
#include "card_processors/nextday_funding.h"
#include "card_processors/pc_charge_batch.h"
#include "card_processors/pso_billing.h"
#include "card_processors/total_trans.h"
#include "card_processors/triad.h"
#include "core/session.h"
#include "platform/store/value.h"

namespace quorvane::card_processors {

namespace {

// The processors by name, in the order the names are tried. The prefix test is on the
// stored name, so no listed name may be a prefix of one listed before it.
const std::array<ProcessorPair, 11> kPairs = {
    ProcessorPair{"ICVerify", &icvreq, &icvans, ExchangeKind::AnswerAwaited, true, false},
    ProcessorPair{"PC Charge", &cc_requestfile_pc_charge, &cc_pc_charge_evaluate_ans,
                  ExchangeKind::DoneByWriter, true, false},
    ProcessorPair{"External Processor", &cc_requestfile_external_processor,
                  &cc_external_evaluate_ans, ExchangeKind::AnswerLater, true, true},
    ProcessorPair{"Federal Blue", &cc_requestfile_federal_blue, &cc_federal_blue_evaluate_ans,
                  ExchangeKind::AnswerLater, true, true},
    ProcessorPair{"Nextday Funding", &cc_requestfile_nextday_funding,
                  &cc_nextday_funding_evaluate_ans_3, ExchangeKind::AnswerLater, true, true},
    ProcessorPair{"NCharge", &cc_requestfile_ncharge, &cc_ncharge_evaluate_ans,
                  ExchangeKind::AnswerLater, true, true},
    ProcessorPair{"Echonline", &cc_requestfile_echonline, &cc_echonline_evaluate_ans,
                  ExchangeKind::AnswerLater, true, true},
    ProcessorPair{"Authorize.Net", &cc_requestfile_authorize_net, &cc_authorize_net_evaluate_ans,
                  ExchangeKind::AnswerLater, true, true},
    ProcessorPair{"PSOBilling", &cc_requestfile_psobilling, &cc_psobilling_evaluate_ans,
                  ExchangeKind::AnswerLater, true, false},
    ProcessorPair{"Triad", &cc_requestfile_triad, &cc_triad_evaluate_ans_marrowby,
                  ExchangeKind::AnswerLater, true, false},
    ProcessorPair{"Total Trans", &cc_requestfile_total_trans, &cc_total_trans_evaluate_ans_marrowby,
                  ExchangeKind::AnswerLater, true, false},
};

// Shares its name and evaluator with the billing pair below; writer and kind differ. That is why
// answerPair can return this one for a settlement batch as well.
constexpr ProcessorPair kHarrowgateRequest{"Harrowgate",
                                           &cc_requestfile_harrowgate_processor,
                                           &cc_harrowgate_evaluate_resp,
                                           ExchangeKind::AnswerLater,
                                           true,
                                           true};
constexpr ProcessorPair kHarrowgateBilling{"Harrowgate",
                                           &cc_billingfile_harrowgate_processor,
                                           &cc_harrowgate_evaluate_resp,
                                           ExchangeKind::BillingFile,
                                           true,
                                           true};
// Same writer as the first entry of kPairs; the evaluator is what differs, so the swap in
// answerPair leaves the request side alone.
constexpr ProcessorPair kWexmoorIcverify{
    "ICVerify", &icvreq, &icvans_wexmoor, ExchangeKind::AnswerAwaited, true, false};
// The writer is null. requestPair never returns this pair, so code that sends through requestPair
// does not meet the null pointer; code that takes a pair from answerPair must not call its writer.
constexpr ProcessorPair kInet{
    "INET", nullptr, &cc_inet_evaluate_ans_marrowby, ExchangeKind::AnswerLater, false, false};

// The test is case-sensitive, and substr cuts at the end of a short text: "PC Charge 2" matches
// "PC Charge", while "PC" does not.
bool startsWith(std::string_view stored, std::string_view name) {
    return stored.substr(0, name.size()) == name;
}

// The pair of a stored name before the client's own turns; nullptr for none.
const ProcessorPair* listedPair(std::string_view stored) {
    // Must come before the loop: an empty text starts with none of the listed names and would end
    // as nullptr.
    if (platform::alltrim(std::string(stored)).empty()) {
        // The default is whatever stands first in the table, so moving that entry changes what a
        // blank name means and what answerPair swaps for client 62.
        return kPairs.data();
    }
    for (const ProcessorPair& pair : kPairs) {
        if (startsWith(stored, pair.name)) {
            return &pair;
        }
    }
    return nullptr;
}

// Callers combine this with the test for client 53. For other clients "External Processor" is an
// ordinary table entry.
bool isHarrowgateName(std::string_view stored) {
    return startsWith(stored, "Harrowgate") || startsWith(stored, "External Processor");
}

}  // namespace

BatchRun& batchRun(core::Session& session) {
    return session.part<BatchRun>();
}

const ProcessorPair* requestPair(core::Session& session, std::string_view name, bool settlement) {
    // Has to precede listedPair, which would find "External Processor" in the table and return the
    // common pair.
    if (session.startup.versioncode == 53 && isHarrowgateName(name)) {
        return settlement ? &kHarrowgateBilling : &kHarrowgateRequest;
    }
    if (startsWith(name, "Harrowgate")) {
        return nullptr;
    }
    return listedPair(name);
}

const ProcessorPair* answerPair(core::Session& session, std::string_view name, bool reviewScreen) {
    // Tested here although requestPair tests it too, because this function has no settlement
    // argument. The pair's kind is therefore AnswerLater even for a batch that was sent as a
    // billing file.
    if (session.startup.versioncode == 53 && isHarrowgateName(name)) {
        return &kHarrowgateRequest;
    }
    // "INET" is known in any case.
    if (reviewScreen && startsWith(platform::upper(name), "INET")) {
        return &kInet;
    }
    // Passing false for settlement makes no difference here: it matters for client 53's own names
    // alone, and those have returned above.
    const ProcessorPair* pair = requestPair(session, name, false);
    // Comparing the address catches both ways to the first entry, a blank name and a name starting
    // with "ICVerify", without testing the text again.
    if (pair == kPairs.data() && session.startup.versioncode == 62) {
        return &kWexmoorIcverify;
    }
    return pair;
}

int cc_inet_evaluate_ans_marrowby(core::Session& session, int64_t, std::string_view) {
    session.ui().message(" CC INET EVAL NOT IN THIS RELEASE! ");
    return -1;
}

}  // namespace quorvane::card_processors
