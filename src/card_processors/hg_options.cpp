/*
 * The form's handlers only record the choice and close it; askHarrowgateOptions reads that choice
 * after show returns, so nullopt means cancelled while false means OK without FTP.
 */
#include "card_processors/hg_options.h"

#include <chrono>

#include "core/session.h"
#include "platform/ui/ui.h"

namespace quorvane::card_processors {

std::string HgOptions::question() const {
    return std::string(m_lget ? "Process" : "Create") + " Harrowgate File?";
}

void HgOptions::ok() {
    guarded([this] {
        m_lcontinue = true;
        close();
    });
}

void HgOptions::cancel() {
    guarded([this] {
        m_lcontinue = false;
        close();
    });
}

std::optional<bool> askHarrowgateOptions(core::Session& session, bool lget, bool ldisplaypgp) {
    HgOptions options(lget, ldisplaypgp, true);
    session.screens().show(options);
    // Comes before lcontinue is read, because a handler that failed may not have recorded a
    // choice.
    options.rethrowPending();
    if (!options.lcontinue()) {
        session.ui().timedNotice(" Process Aborted ", std::chrono::seconds(3));
        return std::nullopt;
    }
    return options.lftp();
}

}  // namespace quorvane::card_processors
