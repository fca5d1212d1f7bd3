/*
 * Checks how an order gets its one-letter print group and how a batch is put in sequence, using
 * plain values with no store or session. The first tests feed rules and facts to assignPrintGroup
 * and pin the group names and the key text. The later ones build SequenceEntry values whose group
 * is already set, pass them through batchSequence and compare just the resulting order numbers.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "printing/print_marks.h"

namespace quorvane::printing {
namespace {

using platform::Date;

// One row of the table below: the name labels a failure, and group is the letter expected for
// these rules and facts.
struct GroupCase {
    const char* name;
    GroupRules rules;
    GroupFacts facts;
    char group;
};

// Sets nothing but the line count, so a case that adds one flag shows the effect of that flag
// alone; lines(1) by itself gives S.
GroupFacts lines(int64_t count) {
    GroupFacts facts;
    facts.lineCount = count;
    return facts;
}

// Works on its own copy, so the facts passed in stay unchanged and cases cannot affect one
// another. It is a template because each lambda has its own type.
template <typename Change>
GroupFacts with(GroupFacts facts, Change change) {
    change(facts);
    return facts;
}

TEST(PrintGroups, TheFirstTestThatHoldsGivesTheLetter) {
    const GroupRules plain;
    const GroupRules separate{.separateSecondDay = true};
    const GroupRules sorted{.sortByOrderNumber = true};
    const GroupRules byDept{.byDept = true};
    const GroupRules delivery{.deliveryClient = true};
    // Sets facts that point to several groups at once, so the letter it gets shows which test
    // comes first: P under department or delivery grouping, N under order-number sort, H under
    // plain rules.
    const GroupFacts everything = with(lines(3), [](GroupFacts& f) {
        f.shphold = true;
        f.overnight = true;
        f.webOrder = true;
        f.backOrder = true;
        f.giftMessage = true;
        f.dropship = true;
    });
    // Together the cases fix the precedence. P beats N, and both beat H; further down W beats B, B
    // beats G, and G beats D. Only when no flag applies does the line count decide: two give M,
    // one gives S, none gives N. N therefore has two sources, the order-number sort and an order
    // without lines.
    const std::vector<GroupCase> cases = {
        {"order-number sort puts every order in N", sorted, everything, 'N'},
        {"order-number sort gives way to department grouping",
         {.sortByOrderNumber = true, .byDept = true},
         lines(1),
         'P'},
        {"order-number sort gives way to clients 85 and 86",
         {.sortByOrderNumber = true, .deliveryClient = true},
         lines(1),
         'P'},
        {"client 85 or 86: P", delivery, everything, 'P'},
        {"grouped by department: P", byDept, everything, 'P'},
        {"pack and hold that is also overnight: H", plain, everything, 'H'},
        {"overnight flag: O", plain, with(lines(1), [](GroupFacts& f) { f.overnight = true; }),
         'O'},
        {"method type O: O", plain, with(lines(1), [](GroupFacts& f) { f.shipMethodType = "O"; }),
         'O'},
        {"second day without separation: O", plain,
         with(lines(1), [](GroupFacts& f) { f.shipMethodType = "S"; }), 'O'},
        {"second day separated: 2", separate,
         with(lines(1), [](GroupFacts& f) { f.shipMethodType = "S"; }), '2'},
        {"second day separated but flagged overnight: O", separate,
         with(lines(1),
              [](GroupFacts& f) {
                  // Type S alone gives 2 under these rules, as in the case before; the overnight
                  // flag takes it back to O.
                  f.shipMethodType = "S";
                  f.overnight = true;
              }),
         'O'},
        {"ground: not rush", separate,
         with(lines(1), [](GroupFacts& f) { f.shipMethodType = "G"; }), 'S'},
        {"web order before back order", plain,
         with(lines(1),
              [](GroupFacts& f) {
                  f.webOrder = true;
                  f.backOrder = true;
              }),
         'W'},
        {"gift message on a back order: B", plain,
         with(lines(1),
              [](GroupFacts& f) {
                  f.giftMessage = true;
                  f.backOrder = true;
              }),
         'B'},
        {"hold date: B", plain, with(lines(1), [](GroupFacts& f) { f.holdDate = true; }), 'B'},
        {"gift wrap on a line: G", plain, with(lines(2), [](GroupFacts& f) { f.giftWrap = true; }),
         'G'},
        {"gift before drop ship", plain,
         with(lines(2),
              [](GroupFacts& f) {
                  // With two lines and neither flag the order would be M, so G here places gifts
                  // ahead of both drop ship and the count.
                  f.giftMessage = true;
                  f.dropship = true;
              }),
         'G'},
        {"drop ship before the line counts", plain,
         with(lines(2), [](GroupFacts& f) { f.dropship = true; }), 'D'},
        {"two lines: M", plain, lines(2), 'M'},
        {"one line: S", plain, lines(1), 'S'},
        {"no lines: N", plain, lines(0), 'N'},
    };
    for (const GroupCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(assignPrintGroup(c.rules, c.facts), c.group);
    }
}

// The names are compared exactly, down to the blank before a closing bracket. The third argument
// changes the name for P only when the second is true, and an unknown letter gives an empty
// string.
TEST(PrintGroups, NamesFollowTheRun) {
    EXPECT_EQ(printGroupName('O'), "Rush/Overnight Orders");
    EXPECT_EQ(printGroupName('2'), "2nd Day Orders");
    EXPECT_EQ(printGroupName('H'), "Pack & Hold Orders");
    EXPECT_EQ(printGroupName('N'), "All Orders (sort by Order #)");
    EXPECT_EQ(printGroupName('P'), "All Orders (sort by Dept)");
    EXPECT_EQ(printGroupName('P', true), "All Orders (sort by Dept )");
    EXPECT_EQ(printGroupName('P', true, true), "All Orders (sort by Delvery Date, Carrier, Time )");
    EXPECT_EQ(printGroupName('P', false, true), "All Orders (sort by Dept)");
    EXPECT_EQ(printGroupName('X'), "");
    // This is the order of printing, not of testing: H is tested before O but prints eighth, after
    // S.
    EXPECT_EQ(kPrintOrder, "O2WBGMSHDNP");
}

// The key has 21 characters: ten for the first number, one for the group, ten for the second.
// Blanks on the left make keys sort as text in number order, 12 before 100; a ten-digit number
// fills its field with no blank.
TEST(PrintGroups, PsbatchKeyPadsBothNumbersToTen) {
    EXPECT_EQ(psbatchKey(12, 'S', 3), "        12S         3");
    EXPECT_EQ(psbatchKey(1234567890, 'O', 1234567890), "1234567890O1234567890");
}

SequenceEntry entry(int64_t ordernum, char group, std::string itemlot = {}, std::string dept = {}) {
    SequenceEntry e;
    e.ordernum = ordernum;
    e.group = group;
    e.itemlot = std::move(itemlot);
    e.dept = std::move(dept);
    return e;
}

// Keeps the sequence but drops the other fields, so a failure prints a short list of order
// numbers.
std::vector<int64_t> numbers(const std::vector<SequenceEntry>& entries) {
    std::vector<int64_t> result;
    for (const SequenceEntry& e : entries) {
        result.push_back(e.ordernum);
    }
    return result;
}

TEST(BatchSequence, GroupsInPrintOrderAndSingleItemOrdersByBin) {
    // Five orders in O (2), G (1) and S (2): O by number, then G, then S by bin location.
    const std::vector<SequenceEntry> given = {
        entry(105, 'S', "A-02"), entry(101, 'G'), entry(104, 'O'),
        entry(103, 'S', "A-01"), entry(102, 'O'),
    };
    EXPECT_EQ(numbers(batchSequence(given, false)),
              (std::vector<int64_t>{102, 104, 101, 103, 105}));
}

// The groups are given almost in reverse, so the input order cannot pass by chance. In S, order 7
// has no location and precedes 6, although its number is higher; 6 and 14 share B, so the number
// decides. In P, order 1 comes last because TOYS follows BOOKS.
TEST(BatchSequence, EveryGroupHasItsPlaceAndItsOwnOrder) {
    const std::vector<SequenceEntry> given = {
        entry(1, 'P', {}, "TOYS"),
        entry(2, 'P', {}, "BOOKS"),
        entry(3, 'N'),
        entry(4, 'D'),
        entry(5, 'H'),
        entry(6, 'S', "B"),
        entry(7, 'S', ""),
        entry(8, 'M'),
        entry(9, 'G'),
        entry(10, 'B'),
        entry(11, 'W'),
        entry(12, '2'),
        entry(13, 'O'),
        entry(14, 'S', "B"),
        entry(15, 'P', {}, "BOOKS"),
    };
    // A line without a location sorts first in S; P by department, then order number.
    EXPECT_EQ(numbers(batchSequence(given, false)),
              (std::vector<int64_t>{13, 12, 11, 10, 9, 8, 7, 6, 14, 5, 4, 3, 2, 15, 1}));
}

TEST(BatchSequence, DeliveryClientsOrderGroupPByDateMethodAndTime) {
    // All entries share group P and department Z, so only date, method and time can separate them
    // when the delivery order is on.
    auto delivery = [](int64_t ordernum, Date date, int64_t shipvia, std::string time) {
        SequenceEntry e = entry(ordernum, 'P', {}, "Z");
        e.delvyDate = date;
        e.shipvia = shipvia;
        e.delvyTime = std::move(time);
        return e;
    };
    const std::vector<SequenceEntry> given = {
        delivery(1, Date(2024, 3, 6), 2, "10:00"),
        delivery(2, Date(2024, 3, 6), 1, "11:00"),
        delivery(3, Date(2024, 3, 6), 1, "09:00"),
        // Month-first text: 02/10/2025 sorts before 03/06/2024.
        delivery(4, Date(2025, 2, 10), 9, "08:00"),
        // The method number as ten-character text: 10 after 9.
        delivery(5, Date(2024, 3, 6), 10, "08:00"),
    };
    // Order 4 leads because its text starts with 02. The rest share a date, so the method decides:
    // 1 for orders 3 and 2, split by 09:00 and 11:00, then 2 for order 1 and 10 for order 5. Order
    // 5 has the earliest time of these four but still comes last, as time is compared after
    // method.
    EXPECT_EQ(numbers(batchSequence(given, true)), (std::vector<int64_t>{4, 3, 2, 1, 5}));
    // Without the filter the department decides, then the order number.
    EXPECT_EQ(numbers(batchSequence(given, false)), (std::vector<int64_t>{1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace quorvane::printing
