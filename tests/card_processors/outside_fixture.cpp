/*
 * Builds one batch of card transactions in the test data set and supplies the checks that
 * processor tests run on the result. SetUp() points the processors' folder settings at one
 * directory, then fixtureBatch() turns the static tables of customers, items and rows into orders,
 * payments, batch rows and a header, and startFixtureBatch() also sets up the run. Tests script
 * the Ui's answers before the code under test runs, and compare files, ledger lines, messages and
 * leaks after it. finish() belongs at the end, since it reports scripted answers that were not
 * used.
 */
#include "card_processors/outside_fixture.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "payments/payment_values.h"

namespace quorvane::testing {

namespace fs = std::filesystem;

namespace {

/// A fixture customer; custnum 99 is named by order 3006 and never made.
struct FixtureCustomer {
    int64_t custnum;
    const char* firstname;
    const char* lastname;
    const char* addr;
    const char* addr2;
    const char* city;
    const char* state;
    const char* zipcode;
    const char* country;
    const char* phone;
    const char* email;
};

// Built on the first call and shared by reference afterwards. The pointers refer to string
// literals, so they stay valid for the whole test program.
const std::vector<FixtureCustomer>& fixtureCustomers() {
    static const std::vector<FixtureCustomer> customers = {
        {11, "Ann", "Smith", "12 Main Street", "", "Springfield", "NY", "12345-6789", "US",
         "555-0101", "ann@example.com"},
        {12, "Bartholomew", "Featherstonehaugh-Jones", "400 Long Avenue", "Suite 9", "Albany", "NY",
         "12207", "US", "555-0102", ""},
        {13, "Carl", "Jones, Jr.", "7 Elm Road, Apt 4", "", "Dover", "DE", "19901", "US",
         "555-0103", "carl@example.com"},
        {14, "Denise", "Tremblay", "24 Sussex Drive", "", "Ottawa", "ON", "K1A 0B1", "CA",
         "613-555-0104", ""},
        {15, "Eve", "Adams", "100% Cotton Way", "", "Austin", "TX", "73301", "US", "555-0105",
         "eve@example.com"},
        {16, "Frank", "Adams", "9 Ship Lane", "", "Boston", "MA", "02101", "US", "555-0106", ""},
    };
    return customers;
}

/// The order lines: item, SKU description (empty: no SKU record).
struct FixtureItem {
    int64_t ordernum;
    const char* item;
    const char* description;
};

const std::vector<FixtureItem>& fixtureItems() {
    static const std::vector<FixtureItem> items = {
        {3001, "WIDGET-BLUE", "Blue widget, large, with the extra long handle and its case"},
        {3002, "GADGET", "Gadget"},
        {3003, "GIZMO", "Gizmo, red"},
        {3005, "GADGET", "Gadget"},
        {3006, "GADGET", "Gadget"},
        {3007, "NOSKU", ""},
    };
    return items;
}

// The amount column as text: the sign is dropped, two decimals are kept and the result is padded
// to 8 characters. -5.00 therefore reads 5.00 here, and only `odr_total` and the transaction code
// still tell a credit from a sale.
std::string codrText(const platform::Decimal& amount) {
    return platform::padLeft(amount.abs().toString(2), 8);
}

/// The forms a full card number may take in text: plain, and grouped by four.
std::vector<std::string> cardForms(const std::string& number) {
    std::vector<std::string> forms = {number};
    for (const char separator : {' ', '-'}) {
        std::string grouped;
        for (size_t i = 0; i < number.size(); ++i) {
            // The test on i > 0 keeps a separator from leading the text; 1234567890 becomes "1234
            // 5678 90", with a short last group and nothing after it.
            if (i > 0 && i % 4 == 0) {
                grouped += separator;
            }
            grouped += number[i];
        }
        forms.push_back(grouped);
    }
    return forms;
}

// Compares against the ASCII digits directly because the scanned text can hold any byte, and
// std::isdigit is undefined for a negative char.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

/// True when `needle` stands in `text` not inside a longer run of digits.
bool standsAlone(const std::string& text, const std::string& needle) {
    // A hit inside a longer number does not end the search, which resumes one character further
    // on. For "918" in "19180 918" the first hit is refused because of the 1 before it, and the
    // second is accepted at the end of the text.
    for (size_t at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) {
        const bool before = at > 0 && isDigit(text[at - 1]);
        // The size check comes first so that a needle ending the text counts as having no digit
        // after it and nothing past the end is read.
        const bool after = at + needle.size() < text.size() && isDigit(text[at + needle.size()]);
        if (!before && !after) {
            return true;
        }
    }
    return false;
}

}  // namespace

void OutsideBatchTest::SetUp() {
    // The base class must run first: the lines below use m_config and write into its data set.
    CardBatchTest::SetUp();
    m_outside = m_config.home / "outside";
    fs::create_directories(m_outside);
    const std::string folder = m_outside.string();
    // Each folder setting names the same directory, so a test finds a processor's files under
    // outsideFolder() whichever setting that processor reads.
    setDataSetRow("datacfg", {{"co_name", text(kOutsideCompany)},
                              {"ext_cc_dir", text(folder)},
                              {"fedbluedir", text(folder)},
                              {"nextdaydir", text(folder)},
                              {"echodir", text(folder)},
                              {"nchargedir", text(folder)},
                              {"badcctries", whole(3)}});
    setDataSetRow("settings_ccbatch", {{"psob_dir", text(folder)},
                                       {"an_dir", text(folder)},
                                       {"triad_dir", text(folder)},
                                       {"ttl_tr_dir", text(folder)}});
}

// Fields left out take the defaults of OutsideFixtureRow: row 101 names no card, so it gets kVisa,
// CVV "918" and expiry "2912". A CVV that is new here must also be added to the list in leaks(),
// which does not read this table.
const std::vector<OutsideFixtureRow>& OutsideBatchTest::fixtureRows() {
    static const std::vector<OutsideFixtureRow> rows = {
        {.id = 101,
         .ordernum = 3002,
         .paynum = 3002,
         .custnum = 12,
         .code = "CO",
         .amount = "12.34"},
        {.id = 102,
         .ordernum = 3004,
         .paynum = 3004,
         .custnum = 11,
         .code = "C3",
         .amount = "-5.00",
         .card = kAmex,
         .cvv = "7354"},
        {.id = 103,
         .ordernum = 3006,
         .paynum = 3006,
         .custnum = 99,
         .code = "C1",
         .amount = "10.00",
         .missingCustomer = true},
        {.id = 104,
         .ordernum = 3003,
         .paynum = 3003,
         .custnum = 13,
         .code = "C5",
         .amount = "25.00",
         .card = kMaster,
         .cvv = "627",
         .exp = "2811",
         .approval = "OK1234"},
        {.id = 105,
         .ordernum = 3001,
         .paynum = 3001,
         .custnum = 11,
         .code = "C1",
         .amount = "49.5",
         .card = kAmex,
         .cvv = "7354"},
        {.id = 106,
         .ordernum = 3005,
         .paynum = 3005,
         .custnum = 14,
         .code = "C4",
         .amount = "30.00"},
        {.id = 107,
         .ordernum = 3007,
         .paynum = 3007,
         .custnum = 15,
         .code = "C1",
         .amount = "120.00",
         .shiptocust = 16},
    };
    return rows;
}

// The batch number goes to the rows and the header alike, and `settles` sets both the rows'
// `settlecc` and the header's `settlebtch`, so the two levels agree.
void OutsideBatchTest::fixtureBatch(const std::string& processor, bool settles, int64_t batchno) {
    for (const FixtureCustomer& c : fixtureCustomers()) {
        addCustomer(c.custnum, {{"firstname", text(c.firstname)},
                                {"lastname", text(c.lastname)},
                                {"addr", text(c.addr)},
                                {"addr2", text(c.addr2)},
                                {"city", text(c.city)},
                                {"state", text(c.state)},
                                {"zipcode", text(c.zipcode)},
                                {"country", text(c.country)},
                                {"phone", text(c.phone)},
                                {"email", text(c.email)}});
    }
    // GADGET is on three order lines, but the set lets its `skumast` row be added only once. NOSKU
    // has an empty description, fails the first test and so gets an item line without a SKU
    // record.
    std::set<std::string> skus;
    for (const FixtureItem& item : fixtureItems()) {
        addItem(item.ordernum, item.item, 1, "1.00", "1.00");
        if (*item.description != '\0' && skus.insert(item.item).second) {
            add("skumast", {{"sku", text(item.item)}, {"defaultdsc", text(item.description)}});
        }
    }
    for (const OutsideFixtureRow& values : fixtureRows()) {
        // The card type is chosen by comparing pointers, not digits: a row has to name kAmex or
        // kMaster itself, and any other pointer gives "V". The expiry here is the same for each
        // order and payment; the row's own `exp` goes only to the batch row.
        const TestCard card{values.card, "12/29",
                            values.card == kAmex     ? "A"
                            : values.card == kMaster ? "M"
                                                     : "V",
                            values.cvv};
        Fields more = {{"shiptocust", whole(values.shiptocust)}};
        // Wrapping the code in std::string makes this a comparison of text. The refund, order
        // 3004, refers back to order 3001, which is added later in this same loop because the rows
        // run in id order.
        if (std::string(values.code) == "C3") {
            more.emplace_back("odr_type", text("R"));
            more.emplace_back("backodrnum", whole(3001));
        }
        addOrder(values.ordernum, values.custnum, values.amount,
                 withFields(withFields(orderCard(card), {{"paynum", whole(values.paynum)}}), more));
        addPayment(values.paynum, values.custnum, values.amount, card);
        addBatchRow(batchno, values, settles);
    }
    addHeader(batchno, {{"ccprocess", text(processor)}, {"settlebtch", flag(settles)}});
}

void OutsideBatchTest::addBatchRow(int64_t batchno, const OutsideFixtureRow& values, bool settles,
                                   const Fields& more) {
    platform::Record row(*m_registry.find("ccbatch"));
    const platform::Decimal amount = money(values.amount);
    // A credit row carries an empty `zip` and `addrnum`, while other codes get fixed values that
    // do not come from the customer's address.
    const bool credit = std::string(values.code) == "C3";
    row.set("ccbatchid", whole(values.id));
    row.set("ccbatchnum", whole(batchno));
    row.set("ordernum", whole(values.ordernum));
    row.set("custnum", whole(values.custnum));
    row.set("shiptocust", whole(values.shiptocust));
    row.set("paynum", whole(values.paynum));
    row.set("paynumch", text(std::to_string(values.paynum)));
    row.set("mop", text("R"));
    // The card number and CVV go through the payments helpers instead of row.set(). A failure here
    // marks the test as failed but does not stop it, so the row is still appended.
    EXPECT_TRUE(payments::setCardColumns(session(), row, "cardnum", values.card));
    EXPECT_TRUE(payments::setCvvColumns(session(), row, "cvv2", values.cvv));
    row.set("exp", text(values.exp));
    row.set("odr_total", platform::Value(amount));
    row.set("codr_total", text(codrText(amount)));
    row.set("c_odr_num", text(std::to_string(values.ordernum)));
    row.set("c_tax_amt", text("   0.00"));
    row.set("firstfield", text(values.code));
    row.set("clerk", text("~rify~"));
    row.set("zip", text(credit ? "" : "12345"));
    row.set("addrnum", text(credit ? "" : "12"));
    row.set("settlecc", flag(settles));
    row.set("approval", text(values.approval));
    // Applied last, so a caller's field replaces the value set above under the same name.
    for (const auto& [name, value] : more) {
        row.set(name, value);
    }
    auto t = data().open(*m_registry.find("ccbatch"), "ccbatch_add");
    (void)t->append(row);
}

std::string OutsideBatchTest::fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // The default-constructed iterator marks the end of the stream. A file that cannot be opened
    // gives a failed stream, which is at its end at once and yields an empty string. Binary mode
    // keeps line endings as written, which a byte comparison needs.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>{});
}

void OutsideBatchTest::writeBytes(const fs::path& file, const std::string& bytes) {
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file, so code that reads it next finds the full content.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void OutsideBatchTest::expectGolden(const fs::path& written, const fs::path& golden) {
    const std::string actual = fileBytes(written);
    const std::string expected = fileBytes(golden);
    if (actual != expected) {
        // The suffix is added to the whole name, so "a.txt" gives "a.txt.actual" and the golden
        // file itself is never overwritten.
        writeBytes(fs::path(golden.string() + ".actual"), actual);
    }
    EXPECT_EQ(actual, expected) << "golden file " << golden << " against " << written;
}

void OutsideBatchTest::expectEachChargedOnce(const std::vector<std::string>& ledger,
                                             const std::vector<int64_t>& rowIds) {
    // The count and the search work together: for rows 101 and 104, a ledger charging 101 twice
    // has the right size but fails below, and one with an extra unknown line fails here.
    EXPECT_EQ(ledger.size(), rowIds.size());
    for (const int64_t id : rowIds) {
        // The blanks on both sides keep 101 from matching inside 1101. They also mean an id at the
        // very start or end of a line is not counted.
        const std::string word = " " + std::to_string(id) + " ";
        EXPECT_EQ(std::count_if(ledger.begin(), ledger.end(),
                                [&](const std::string& line) {
                                    return line.find(word) != std::string::npos;
                                }),
                  1)
            << "row " << id;
    }
}

void OutsideBatchTest::startFixtureBatch(const std::string& processor, bool settles) {
    fixtureBatch(processor, settles);
    // fixtureBatch() was called with its default number, so kOutsideBatch here names the batch
    // just made.
    startBatch(kOutsideBatch, settles, false, processor, settles ? "settled" : "processed");
}

// Customer 11 comes from fixtureBatch(), not from here. Each order is made before its batch row,
// as addBatchRow() requires, and both rows take the default code "C1" and are marked sent through
// `senttoicv`.
void OutsideBatchTest::addWaitingBatches(const std::string& processor) {
    cardOrder(3101, 11, "8.00");
    addBatchRow(58, {.id = 201, .ordernum = 3101, .paynum = 3101, .custnum = 11, .amount = "8.00"},
                false, {{"senttoicv", flag(true)}});
    addHeader(58, {{"ccprocess", text(processor)}});
    cardOrder(3102, 11, "9.00");
    addBatchRow(59, {.id = 202, .ordernum = 3102, .paynum = 3102, .custnum = 11, .amount = "9.00"},
                false, {{"senttoicv", flag(true)}});
    addHeader(59, {{"ccprocess", text("Triad")}});
}

// Order 3002 is the fixture's CO row, and 3001 is the order that the refund 3004 refers back to.
void OutsideBatchTest::addRecordedTransids() {
    add("orders_more_fields", {{"ordernum", whole(3002)}, {"transid", text("TX3002")}});
    add("orders_more_fields", {{"ordernum", whole(3001)}, {"transid", text("TX3001")}});
}

bool OutsideBatchTest::shown(const std::string& text) {
    const std::vector<platform::ShownEntry>& all = ui().shown();
    return std::any_of(all.begin(), all.end(),
                       [&](const platform::ShownEntry& entry) { return entry.text == text; });
}

std::vector<std::string> OutsideBatchTest::messages() const {
    return m_rig->ui.messages(platform::MessageKind::Message);
}

// Call it before the code that opens the dialog. A flag set for a question that does not come
// leaves an expectation behind, which finish() then reports.
void OutsideBatchTest::pickAnswer(const fs::path& picked, const std::string& answer,
                                  bool failedAsked, bool lostAsked) {
    writeBytes(picked, answer);
    ui().expectOpenFile(picked.string(), "Open CC Answer file:");
    if (failedAsked) {
        ui().expectYesNo("that were not processed", false);
    }
    if (lostAsked) {
        ui().expectYesNo("'lost'", false);
    }
}

void OutsideBatchTest::expectSplitClosing(const std::string& lead) {
    const std::string closing = ui().lastMessage();
    // rfind() with position 0 can match only at the start, so this tests a prefix, and more text
    // may follow the credits batch number. That number is read from the run, so the check belongs
    // after the split has been made. The 57 is written out and has to follow kOutsideBatch if that
    // changes.
    EXPECT_EQ(closing.rfind(lead +
                                "Sales transactions were sent in batch #57\r"
                                "Credit transactions were sent in batch #" +
                                std::to_string(run().ln_credits_batchno),
                            0),
              0u)
        << closing;
    EXPECT_NE(closing.find("3005"), std::string::npos);
    EXPECT_NE(closing.find("3006"), std::string::npos);
}

void OutsideBatchTest::finish() {
    // Comparing with an empty list, instead of testing for emptiness, makes a failed test print
    // the entries themselves.
    EXPECT_EQ(ui().failures(), std::vector<std::string>{});
    EXPECT_EQ(ui().remainingExpectations(), std::vector<std::string>{});
}

std::string OutsideBatchTest::shownTexts() {
    std::string texts;
    for (const platform::ShownEntry& entry : ui().shown()) {
        // The line break also matters to leaks(): without it, texts "12" and "918" would join into
        // "12918", and the CVV would be taken for part of a longer number.
        texts += entry.text + "\n";
    }
    return texts;
}

// Gathers each place as a name and its text first, then searches them all in the same way. Call it
// after the work being tested, because files and Ui texts are read as they stand at that moment. A
// needle gives at most one finding per place, however often it occurs there.
std::vector<std::string> OutsideBatchTest::leaks(const std::vector<fs::path>& folders,
                                                 const std::vector<std::string>& needles,
                                                 const std::vector<fs::path>& allowed,
                                                 const std::vector<std::string>& extraTexts) {
    std::vector<std::string> plain = needles;
    for (const char* card : {kVisa, kMaster, kAmex}) {
        for (const std::string& form : cardForms(card)) {
            plain.push_back(form);
        }
    }
    // Kept apart from the other needles because three or four digits easily turn up inside order
    // numbers or amounts; a plain search for 627 would also hit 162750.
    const std::vector<std::string> cvvs = {"918", "627", "7354"};
    std::vector<std::pair<std::string, std::string>> places;  // where, text
    std::vector<fs::path> searched = folders;
    searched.push_back(m_config.workstation);
    std::set<fs::path> allowedFiles;
    for (const fs::path& file : allowed) {
        // Both sides of the comparison are made canonical, so an allowed file is recognised even
        // when it is given by a relative path or through a link. The weak form also accepts a path
        // that does not exist yet.
        allowedFiles.insert(fs::weakly_canonical(file));
    }
    std::set<fs::path> seen;
    for (const fs::path& folder : searched) {
        std::error_code ec;
        // The error_code forms report trouble through `ec` instead of throwing. A folder that does
        // not exist therefore adds no places and the loop goes on to the next one.
        for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (!it->is_regular_file(ec)) {
                continue;
            }
            const fs::path file = fs::weakly_canonical(it->path());
            // Folders may overlap, for instance when a caller also passes the workstation folder;
            // `seen` keeps a file from being read and reported twice.
            if (allowedFiles.contains(file) || !seen.insert(file).second) {
                continue;
            }
            places.emplace_back(file.string(), fileBytes(file));
        }
    }
    places.emplace_back("the Ui", shownTexts());
    for (const std::string& extra : extraTexts) {
        places.emplace_back("a text given", extra);
    }
    std::vector<std::string> findings;
    for (const auto& [where, body] : places) {
        for (const std::string& needle : plain) {
            // An empty needle would be found in every text, so it is passed over.
            if (!needle.empty() && body.find(needle) != std::string::npos) {
                findings.push_back(where + ": " + needle);
            }
        }
        for (const std::string& cvv : cvvs) {
            if (standsAlone(body, cvv)) {
                findings.push_back(where + ": CVV " + cvv);
            }
        }
    }
    return findings;
}

}  // namespace quorvane::testing
