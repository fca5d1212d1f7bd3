/*
 * Finds customers whose email address lacks a "." or an "@", lists them in the work table
 * `emailtmp`, blanks the addresses and prints the list. One SQL query picks the candidates, and
 * `emailFaults` judges each again from the row itself, before and after the lock.
 * `EmailMaintenance` keeps the list between its two commands: the clearing pass fills it, and the
 * report reads it and drops it once printed. The report therefore needs a pass to have run first.
 */
#include "marketing/email_cleanup.h"

#include <utility>
#include <vector>

#include "core/record_locks.h"
#include "core/session.h"
#include "core/work_selections.h"
#include "platform/report/report_layout.h"
#include "platform/report/report_service.h"
#include "platform/store/connection.h"
#include "platform/store/database.h"
#include "platform/store/dialect.h"
#include "platform/store/store.h"
#include "platform/store/table.h"
#include "platform/store/value.h"
#include "platform/store/work_table.h"

namespace quorvane::marketing {

using platform::Table;
using platform::Value;

namespace {

constexpr std::string_view kEmailtmp = "emailtmp";
constexpr size_t kEmailErrorWidth = 8;

/// The record numbers of the customers whose address fails a test, in customer-number order.
std::vector<int64_t> suspectCustomers(Table& cust) {
    const platform::Dialect& dialect = cust.database().connection().dialect();
    const std::string email = core::columnOf(cust, "c", "email");
    // The placeholders are filled in the order they stand in the text: 1 is the empty address to
    // leave out, 2 the period and 3 the at sign. A position of 0 means the character is nowhere in
    // the address.
    platform::Statement& st = cust.database().connection().cached(
        "SELECT c._recno FROM " + core::sqlSource(cust) + " c WHERE " + email + " <> ? AND (" +
        dialect.positionOf(email, "?") + " = 0 OR " + dialect.positionOf(email, "?") +
        " = 0) ORDER BY " + core::columnOf(cust, "c", "custnum") + ", c._recno");
    st.bind(1, Value(""));
    st.bind(2, Value("."));
    st.bind(3, Value("@"));
    // The numbers are collected in full before the caller changes a row, so blanking an address
    // cannot disturb a query still reading the same table.
    std::vector<int64_t> recnos;
    while (st.step()) {
        recnos.push_back(st.columnInt(0));
    }
    st.reset();
    return recnos;
}

}  // namespace

EmailFaults emailFaults(std::string_view email) {
    EmailFaults faults;
    // Blanks only give no faults. "bob" fails both tests, "bob@home" only the period test, and
    // "a.b@c" passes, since the period may stand on either side of the "@".
    if (platform::alltrim(email).empty()) {
        return faults;
    }
    faults.badperiod = email.find('.') == std::string_view::npos;
    faults.badatsign = email.find('@') == std::string_view::npos;
    return faults;
}

std::unique_ptr<platform::WorkTable> clearBadEmails(core::Session& session) {
    std::unique_ptr<platform::WorkTable> list = platform::WorkTable::create(
        session.store().work(), session.store().registry().layout(kEmailtmp));
    Table& cust = core::storedTable(session, "cust");
    // Held for the whole function because the loop below moves the current record of `cust`.
    const platform::KeptPlace kept(cust);
    for (int64_t recno : suspectCustomers(cust)) {
        if (!cust.go(recno)) {
            continue;
        }
        const std::string email = platform::textOf(cust.get("email"));
        const EmailFaults faults = emailFaults(email);
        // The query result may be out of date by now, so the row just read decides whether the
        // customer is listed.
        if (!faults.bad()) {
            continue;
        }
        platform::Record row = list->record();
        row.set("custnum", cust.get("custnum"));
        row.set("lastname", cust.get("lastname"));
        row.set("badperiod", Value(faults.badperiod));
        row.set("badatsign", Value(faults.badatsign));
        // Keeps a trace of the address that is about to go: "bob.example" is listed as "bob.exam".
        row.set("emailerror", Value(platform::cutToWidth(email, kEmailErrorWidth)));
        (void)list->append(row);
        if (!core::Locked(session, cust, kEmailLockTries)) {
            continue;
        }
        // The lock read the row again: an address put right meanwhile is kept.
        if (emailFaults(platform::textOf(cust.get("email"))).bad()) {
            cust.replace("email", Value(""));
        }
        // Reached whether the address was blanked or found corrected, so the lock does not outlast
        // this customer's turn.
        cust.unlock();
    }
    list->goTop();
    return list;
}

EmailMaintenance::EmailMaintenance(core::Session& session) : m_session(session) {}

// Defined here because the header only declares `WorkTable`, and destroying `m_list` needs the
// complete type.
EmailMaintenance::~EmailMaintenance() = default;

void EmailMaintenance::clearBadEmailFields() {
    guarded([this] {
        m_list.reset();
        m_cleared = true;
        m_list = clearBadEmails(m_session);
        m_nothingFound = m_list->count() == 0;
        m_session.ui().message(std::string(m_nothingFound ? kNoEmailsToClear : kEmailsCleared));
    });
}

void EmailMaintenance::runCorrectionReport() {
    guarded([this] {
        if (!m_cleared) {
            m_session.ui().message(std::string(kClearFirst));
            return;
        }
        // The flag covers a pass that listed nobody; the null test covers a list already dropped,
        // as after a printed report.
        if (m_nothingFound || m_list == nullptr) {
            m_session.ui().message(std::string(kNoEmailErrors));
            return;
        }
        platform::ReportService* service = m_session.context().reports();
        if (service == nullptr) {
            return;
        }
        platform::ReportRequest request;
        request.layout = std::string(kEmailErrorsLayout);
        request.output = platform::ReportRequest::Output::PrintDefault;
        m_list->goTop();
        // The request only borrows the list, so `m_list` must stay alive until `run` returns; it
        // is reset after that.
        request.rows = m_list.get();
        // A print that failed has shown its message: the list stays for another try.
        if (service->run(request) != platform::ReportOutcome::Done) {
            return;
        }
        m_session.ui().message(std::string(kEmailReportPrinted));
        m_list.reset();
        close();
    });
}

void registerEmailCleanupLayouts(platform::ReportCatalog& catalog) {
    platform::ReportLayout layout;
    layout.name = std::string(kEmailErrorsLayout);
    layout.title = {platform::TextLine{.text = "Email Address Errors"}};
    platform::ReportColumn period = platform::fieldColumn("No \".\"", "badperiod", 50);
    // A failed test prints as "Yes" and a passed one leaves the cell empty, so only the faults
    // stand out.
    period.format.trueText = "Yes";
    period.format.falseText = "";
    platform::ReportColumn atsign = platform::fieldColumn("No \"@\"", "badatsign", 50);
    atsign.format.trueText = "Yes";
    atsign.format.falseText = "";
    layout.columns = {platform::fieldColumn("Cust #", "custnum", 70),
                      platform::fieldColumn("Last Name", "lastname", 180), period, atsign,
                      platform::fieldColumn("Email Cleared", "emailerror", 90)};
    layout.totals = {{.column = "custnum", .aggregate = platform::Aggregate::Count}};
    layout.totalsLabel = "Addresses cleared";
    catalog.add(std::move(layout));
}

void registerEmailCleanupModules(core::Modules& modules) {
    modules.add("email", [](core::Session& session, const std::vector<Value>&) {
        // The screen and the list it owns last only for this call, so each opening starts with no
        // pass run.
        EmailMaintenance screen(session);
        session.screens().show(screen);
    });
}

}  // namespace quorvane::marketing
