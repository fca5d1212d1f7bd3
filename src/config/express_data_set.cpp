/*
 * Runs the start-up choice between sample data, company data and leaving, and passes the result on
 * through the session. The buttons set an answer and close the form; select_express_dataset reads
 * the answer once show has returned. The check box works apart from that and writes to `cfg` at
 * once, so its change stays even if the user then exits.
 */
#include "config/express_data_set.h"

#include "core/table_open.h"
#include "platform/store/table.h"

namespace quorvane::config {

namespace {

/// The `cfg` row, opened from the program folder when it is not open yet.
platform::Table* cfgRow(core::Session& session) {
    platform::Table* cfg =
        core::openedTable(session, "cfg", session.dataSet.originaldir, core::ModeClause::SHARED, "",
                          "SELECT_EXPRESS_DATASET");
    if (cfg != nullptr) {
        // Another session may have changed the flag: the row is read fresh.
        cfg->goTop();
    }
    return cfg;
}

}  // namespace

ExpressDataSetChoice::ExpressDataSetChoice(core::Session& session) : m_session(session) {
    // Without a row, or with a value that is not logical, the box keeps its default of false.
    if (platform::Table* cfg = cfgRow(session); cfg != nullptr && !cfg->eof()) {
        const platform::Value& flag = cfg->get("ex_datasel");
        m_displayAtStartup = flag.isLogical() && flag.logical();
    }
}

// The member changes first and regardless of the table, so the box shows the new state even when
// `cfg` has no row to write to.
void ExpressDataSetChoice::storeFlag(bool on) {
    m_displayAtStartup = on;
    if (platform::Table* cfg = cfgRow(m_session); cfg != nullptr && !cfg->eof()) {
        cfg->replace("ex_datasel", platform::Value(on));
    }
}

void ExpressDataSetChoice::setDisplayAtStartup(bool on) {
    if (on) {
        storeFlag(true);
        return;
    }
    if (!m_session.ui().yesno("If you turn feature off, Quorvane always open the 'Your "
                              "Company' database. Continue?",
                              true)) {
        // Answering No stores true again, which also brings the member behind the box back in line
        // with what the user sees.
        storeFlag(true);
        return;
    }
    storeFlag(false);
    m_session.ui().message(
        "  It will not ask you at startup again.\n"
        "To access the sample data in the future, go to 'datasets' from the 'system' menu. ");
    companyData();
}

void ExpressDataSetChoice::sampleData() {
    m_answer = std::string(kDemoData);
    close();
}

void ExpressDataSetChoice::companyData() {
    m_answer = std::string(kLiveData);
    close();
}

void ExpressDataSetChoice::exitQuorvane() {
    m_answer = std::string(kCancelChoice);
    close();
}

void select_express_dataset(core::Session& session) {
    ExpressDataSetChoice choice(session);
    session.screens().show(choice);
    // Closing the window without a button leaves the answer empty, and that counts as the company
    // data.
    const std::string answer = choice.answer().empty() ? std::string(kLiveData) : choice.answer();
    session.dataSet.express_dataset = answer;
    if (answer == kCancelChoice) {
        // Thrown here, after the form has gone, so the end never crosses the form's event
        // loop.
        session.closeAll();
        throw core::SessionEnd("Exit Quorvane", false);
    }
}

}  // namespace quorvane::config
