#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/record.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::import {

/// The counters of a run that the steps add to. The run keeps a copy from before each
/// staged row and puts it back when the row's write is rolled back, so a refused row counts
/// nothing; what a written row added is kept with the row (its outcome columns).
struct RunCounts {
    int64_t processed = 0;         // rows that passed validation, both passes
    int64_t newCustomers = 0;      // customer step
    int64_t newShipToCustomers = 0;
    int64_t newOrders = 0;         // order step
    int64_t newBackOrders = 0;
    int64_t newItems = 0;
    int64_t pendingOrders = 0;
    int64_t newClubs = 0;          // club step
    int64_t firstNumber = 0;       // first and last order (or club) number made in the run
    int64_t lastNumber = 0;

    /// Records a number made by the run as the last one, and as the first when none is yet.
    void madeNumber(int64_t number) {
        if (firstNumber == 0) firstNumber = number;
        lastNumber = number;
    }
};

/// What the customer step decided for the row before its write: an existing customer to
/// take (with or without the update the matching rule asks for), or a new one. Filled by
/// prepareCustomer, used by addcust; reset for every row.
struct CustomerDecision {
    bool decided = false;      // prepareCustomer ran for this row
    int64_t custnum = 0;       // the customer taken; 0 = a new customer is made
    bool update = false;       // the taken customer's fields are brought up to the row's
    bool candidate = false;    // a duplicate candidate was taken: its fields follow the row
    std::string refusal;       // set: the row is refused with this text (addcust gives -1)
};

/// The same for the ship-to customer (filled by prepareShipTo, used by addshiptocust).
struct ShipToDecision {
    bool decided = false;
    bool none = false;         // the row has no ship-to customer
    int64_t custnum = 0;       // the ship-to customer taken; 0 = a new one is made
    bool update = false;
    bool chosen = false;       // picked in the dialog: its sales id and a log line follow too
    bool keepStaged = false;   // updated, yet the order keeps the staged `shiptocust` itself
};

/// The reason of a staged order without first name, last name and company, given by the
/// review grid's evaluation and by the run.
inline constexpr std::string_view kInsufficientCustomerText = "Insufficient customer information.";

/// The client whose orders keep the process's import code in front of their other-order
/// number.
inline constexpr int kImportCodeInOrderNumberClient = 34;

/// The other-order number (`orders.oth_odrnum`) an order made from a staged row is stored
/// under: `refno` trimmed, or the staged `ordernum` as text when `refno` is empty, with the
/// process's `impCode` (trimmed) in front for client 34. The duplicate-order checks of the
/// run and of the review grid compare an order's `oth_odrnum` with this form, so an order
/// imported once is found again whatever the client.
[[nodiscard]] std::string storedOtherOrderNumber(int versioncode, std::string_view impCode,
                                                 std::string_view refno, int64_t ordernum);

/// The state of one run of the import engine, visible to every step it calls. The current
/// staged row is `row`, a memory copy of the `import_orders` row: steps read it and set its
/// fields (`custadded`, `dvpcustnum`, `pending`, `holdreason`, `import` ...); the run
/// writes it back inside the row's transaction, so a rolled-back row keeps its staged
/// values. Steps never show a question or a dialog while the row's transaction is open:
/// what needs the user is asked by the prepare steps before it.
struct ImportRun {
    ImportRun(core::Session& session, std::string sourceCode, int64_t batchNumber,
              std::filesystem::path logFile)
        : session(session),
          sourceCode(std::move(sourceCode)),
          batchNumber(batchNumber),
          logFile(std::move(logFile)) {}

    core::Session& session;
    std::string sourceCode;         // the process's `sourcecode`, upper-cased
    int64_t batchNumber = 0;        // ln_import_batch_number
    std::filesystem::path logFile;  // the run's text log

    bool firstPass = true;
    RunCounts counts;

    std::optional<platform::Record> row;  // the current staged `import_orders` row
    int64_t orderCustomer = 0;            // the customer the order is for
    int64_t shipToCustomer = 0;           // mshiptocust: 0 = none
    int64_t savedOrder = 0;               // order and back order made for the current row
    int64_t savedBackOrder = 0;
    int64_t savedClub = 0;                // club made for the current row
    bool backOrderFlag = false;           // some line of the row is back-ordered
    std::optional<bool> noBackOrders;     // switches.noboimport, read once a run
    /// The staged lines of the staged order number `linesOf`, kept by stagedRowLines() for
    /// the row whose steps read them.
    std::optional<std::vector<platform::Record>> lines;
    int64_t linesOf = 0;
    /// Set while a pass runs: every staged line, by staged order number, read at the pass's
    /// start (nothing writes the staged lines during a pass). stagedRowLines() takes a
    /// row's lines from it.
    std::optional<std::map<int64_t, std::vector<platform::Record>>> passLines;
    bool inStockFlag = false;             // some line of the row is in stock
    CustomerDecision customerDecision;
    ShipToDecision shipToDecision;
    /// The customer this row's write inserted, and its `state` as stored; 0 when the row
    /// made none. Reset for every row.
    int64_t madeCustomer = 0;
    std::string madeCustomerState;
    /// Look-ups the rows repeat, read once a run: the method key (`pmtmthds.methodkey`) of a
    /// card brand's method name, and the code of a country name (nullopt: no such country).
    std::map<std::string, std::string, std::less<>> cardTypes;
    std::map<std::string, std::optional<std::string>, std::less<>> countryCodes;
    /// Set by a step that cannot complete the row's write (a number that cannot be drawn):
    /// the step returns -1, the run rolls the row back and refuses it with this text as its
    /// `holdreason`.
    std::string refusal;
    /// The files the importer staged from, kept with the run's record.
    std::vector<std::filesystem::path> inputs;

    /// Appends `text` and CR LF to the run log. While a row's write is open (holdLog) the
    /// line waits in `pendingLog` until the run flushes it after the commit or drops it
    /// with the rollback. A log that cannot be written loses the line and nothing else.
    void log(std::string_view text);
    /// Appends the validation's note form: tab + "==> Note:" + `message`.
    void note(std::string_view message);
    /// Work that must wait for the row's commit (an audit line): while a row's write is
    /// open (holdLog) it waits in `pendingAfterCommit` and runs, in order, when the run
    /// flushes the log after the commit; a rollback drops it. Otherwise it runs at once.
    void afterCommit(std::function<void()> work);
    /// Writes the held lines to the log, runs the held work and stops holding.
    void flushLog();
    /// Forgets the held lines and work and stops holding.
    void dropLog();

    bool holdLog = false;
    std::string pendingLog;
    std::vector<std::function<void()>> pendingAfterCommit;
};

}  // namespace quorvane::import
