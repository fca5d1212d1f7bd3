#pragma once

// The outside processors' tests' data set, on both engines: the one fixture batch every
// writer is tested with (a row of each transaction code, a missing customer, a long name, a
// comma, a "%", a ZIP+4, a Canadian postal code, a ship-to customer and the amounts 49.5,
// 12.34 and -5.00), a golden-file compare, and a leak scanner over files, the log and the Ui.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "card_batches/batch_fixture.h"

namespace quorvane::testing {

/// One row of the fixture batch, as the batch building leaves it.
struct OutsideFixtureRow {
    /// `ccbatchid`; deliberately not in order-number order, so a writer's order shows.
    int64_t id = 0;
    int64_t ordernum = 0;
    int64_t paynum = 0;
    int64_t custnum = 0;
    /// `firstfield`.
    const char* code = "C1";
    /// `odr_total` (signed, as the building leaves it).
    const char* amount = "0.00";
    const char* card = kVisa;
    const char* cvv = "918";
    /// `exp` as YYMM.
    const char* exp = "2912";
    /// `approval` (C5: the stored approval).
    const char* approval = "";
    /// `shiptocust` (0: none).
    int64_t shiptocust = 0;
    /// True when no `cust` row exists for `custnum`.
    bool missingCustomer = false;
};

/// The fixture batch's number.
inline constexpr int64_t kOutsideBatch = 57;
/// The data set's company name (`datacfg.co_name`).
inline constexpr const char* kOutsideCompany = "ACME";

/// The card-batch tests' data set with the outside processors' folder and the fixture
/// batch. Every customer, order, payment, item and SKU of the fixture is made by
/// fixtureBatch(); tests change single fields with update().
class OutsideBatchTest : public CardBatchTest {
public:
    /// The test's file compared with `golden` byte for byte; on a mismatch the test fails and
    /// "<golden>.actual" is written beside it.
    static void expectGolden(const std::filesystem::path& written,
                             const std::filesystem::path& golden);
    /// The bytes of a file ("" when missing).
    static std::string fileBytes(const std::filesystem::path& file);
    /// Writes bytes to a file (replacing it).
    static void writeBytes(const std::filesystem::path& file, const std::string& bytes);

    /// The fake peer's ledger holds one charge for each row id given (a ledger line names its
    /// row as a word of its own), and no other line.
    static void expectEachChargedOnce(const std::vector<std::string>& ledger,
                                      const std::vector<int64_t>& rowIds);

protected:
    void SetUp() override;

    /// The rows of the fixture batch, in `ccbatchid` order:
    ///   id 101 order 3002 CO   12.34  customer 12, a last name longer than its field (kept cut)
    ///   id 102 order 3004 C3   -5.00  customer 11, refund of order 3001
    ///   id 103 order 3006 C1   10.00  customer 99, missing
    ///   id 104 order 3003 C5   25.00  customer 13, a comma in the last name and address,
    ///                                 stored approval "OK1234", a Master card, CVV 627
    ///   id 105 order 3001 C1   49.5   customer 11, ZIP+4 "12345-6789", an Amex, CVV 7354
    ///   id 106 order 3005 C4   30.00  customer 14, Canadian postal code "K1A 0B1", "CA"
    ///   id 107 order 3007 C1  120.00  customer 15, "%" in the address, ship-to customer 16
    static const std::vector<OutsideFixtureRow>& fixtureRows();

    /// Makes the fixture's customers, orders (each with one item line whose SKU has a
    /// description), payments and the batch's rows and header (processor `processor`, a
    /// settlement batch when `settles`: the rows' `settlecc` then true).
    void fixtureBatch(const std::string& processor, bool settles = false,
                      int64_t batchno = kOutsideBatch);
    /// fixtureBatch() for `processor`, then the run values of the fixture batch as the batch
    /// screen sets them (its flag "settled" when `settles`, else "processed").
    void startFixtureBatch(const std::string& processor, bool settles = false);
    /// Two batches beside the fixture batch, each a row sent and waiting: batch 58 (order
    /// 3101, row 201, 8.00) for `processor`, batch 59 (order 3102, row 202, 9.00) for Triad.
    void addWaitingBatches(const std::string& processor);
    /// The transaction IDs recorded for orders 3002 ("TX3002") and 3001 ("TX3001").
    void addRecordedTransids();
    /// One batch row of `batchno` as the building makes it (the order and payment must exist).
    void addBatchRow(int64_t batchno, const OutsideFixtureRow& values, bool settles = false,
                     const Fields& more = {});

    /// The folder the outside processors' settings name (made by SetUp).
    std::filesystem::path outsideFolder() const { return m_outside; }

    /// Every place a secret, a security code or a full card number may leak to, searched for
    /// `needles` (the fixture's card numbers and CVVs are added to them, and the card numbers
    /// also with blanks or hyphens every four digits): every file under each folder in
    /// `folders` (the workstation's log folder always among them), every Ui text shown so far
    /// and `extraTexts`. One finding per hit, "<where>: <needle>". Files the caller names in
    /// `allowed` (requests that must carry the card) are passed over. CVVs are searched as
    /// values standing alone (not inside a longer run of digits).
    std::vector<std::string> leaks(const std::vector<std::filesystem::path>& folders,
                                   const std::vector<std::string>& needles = {},
                                   const std::vector<std::filesystem::path>& allowed = {},
                                   const std::vector<std::string>& extraTexts = {});

    /// Every text the session's Ui showed, joined by new lines.
    std::string shownTexts();
    /// True when the session's Ui showed exactly `text`.
    bool shown(const std::string& text);
    /// The messages (MessageKind::Message) the session's Ui showed.
    std::vector<std::string> messages() const;

    /// The run values of the batch being worked.
    card_processors::BatchRun& run() { return card_processors::batchRun(session()); }

    /// Writes `answer` as `picked` and scripts the Ui to pick it in the "Open CC Answer file:"
    /// dialog; `failedAsked` and `lostAsked` say which closing questions come (both answered No).
    void pickAnswer(const std::filesystem::path& picked, const std::string& answer,
                    bool failedAsked, bool lostAsked);

    /// The closing message of a batch split into sales and credits, beginning with `lead`:
    /// the sales sent in the fixture batch and the credits in the run's credits batch, and
    /// the orders left open (3005 and 3006) named.
    void expectSplitClosing(const std::string& lead);

    /// Every scripted Ui answer was asked for and nothing failed.
    void finish();

private:
    std::filesystem::path m_outside;
};

}  // namespace quorvane::testing
