#pragma once

// Print batches: the batch header `psinfo`, the print marks of an order, the print groups
// and their letters, the running sequence of a batch and the `prbatch` run lock.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/date.h"

namespace quorvane::core {
class Session;
}  // namespace quorvane::core

namespace quorvane::platform {
class Record;
class Table;
}  // namespace quorvane::platform

namespace quorvane::printing {

// --- groups -------------------------------------------------------------------------------

/// The print groups' letters in the order they print.
inline constexpr std::string_view kPrintOrder = "O2WBGMSHDNP";

/// The name shown while a group prints: "Rush/Overnight Orders" ... "All Orders (sort by
/// Dept)". Group P's name varies with the run: "All Orders (sort by Dept )" in a run that
/// separates second-day orders, and for clients 85 and 86 in such a run "All Orders (sort by
/// Delvery Date, Carrier, Time )". Empty for a letter that is no group.
[[nodiscard]] std::string_view printGroupName(char group, bool separateSecondDay = false,
                                              bool deliveryClient = false);

/// Clients 85 and 86, whose new batches put every order in group P.
[[nodiscard]] bool isDeliveryClient(int clientCode);

/// What a new batch was made with, as the group tests read it.
struct GroupRules {
    bool sortByOrderNumber = false;  // datacfg.ps_sortodr
    bool deliveryClient = false;     // client 85 or 86
    bool byDept = false;             // the batch is grouped by department
    bool separateSecondDay = false;  // "Separate Overnight & 2nd Day"
};

/// What the group tests read of one order.
struct GroupFacts {
    bool shphold = false;
    bool overnight = false;
    std::string shipMethodType;  // GetSMType of `shipvia`
    bool webOrder = false;       // `sales_id` equals `cfg.websalesid` (when one is set)
    bool backOrder = false;      // `odr_type` "B"
    bool holdDate = false;       // `holduntil` not empty
    bool giftMessage = false;    // `giftmsg` not empty
    bool giftWrap = false;       // any `items` row with `gwcharge`
    bool dropship = false;
    int64_t lineCount = 0;  // `items` rows of every line status
};

/// The letter a new batch gives an order: the first of the twelve tests that holds.
[[nodiscard]] char assignPrintGroup(const GroupRules& rules, const GroupFacts& facts);

/// The rules of a new batch in this session: `datacfg.ps_sortodr` and the client code,
/// with the run's department grouping and second-day choice.
[[nodiscard]] GroupRules groupRules(core::Session& session, bool byDept, bool separateSecondDay);

/// The facts of a stored order (a record of `orders`): its lines counted in `items`, its
/// ship method's type, `cfg.websalesid`.
[[nodiscard]] GroupFacts groupFacts(core::Session& session, const platform::Record& order);

/// The bin location of an order of group S: `il_lot` of the `itemlots` row of the SKU of
/// the order's first `items` row (through `skus`); empty when there is none.
[[nodiscard]] std::string binLocation(core::Session& session, int64_t ordernum);

// --- sequence -----------------------------------------------------------------------------

/// One order of a run as the sequence sees it (a row of `bchpstmp`).
struct SequenceEntry {
    int64_t ordernum = 0;
    char group = ' ';     // `sort`
    std::string itemlot;  // bin location of group S
    std::string dept;     // department text of group P
    platform::Date delvyDate;
    int64_t shipvia = 0;
    std::string delvyTime;
};

/// The orders in batch sequence: group by group in print order, within a group by order
/// number; S by bin location (blank first) then order number; P by department then order
/// number, or with `byDeliveryDate` (clients 85 and 86 with the date filter) by delivery
/// date as month-first text, ship method number and delivery time. The order's position
/// (from 1) is its `psbatchseq`; entries of no print group come last, by order number.
[[nodiscard]] std::vector<SequenceEntry> batchSequence(std::vector<SequenceEntry> entries,
                                                       bool byDeliveryDate);

/// The key of the `orders` tag `psbatch`: str(psbatchnum,10) + psgroup + str(psbatchseq,10).
[[nodiscard]] std::string psbatchKey(int64_t psbatchnum, char group, int64_t psbatchseq);

// --- header -------------------------------------------------------------------------------

/// The creation values of a batch header.
struct PsInfoHeader {
    int64_t psbatchnum = 0;
    std::string batch_type;  // "PICK" or "PACK"
    bool simul_prnt = false;
    bool sep_batch = false;
    bool by_dept = false;
    int64_t totalatt = 0;
    int64_t sordernum = 0;
    int64_t eordernum = 0;
    platform::Date prtdate;
    std::string prttime;  // hh:mm:ss
};

/// CreatePSInfo: appends the header row with `totalprted` 0, in the caller's transaction
/// when there is one. Opens `psinfo` shared when it is not open; false when it cannot be.
[[nodiscard]] bool CreatePSInfo(core::Session& session, const PsInfoHeader& header);

/// The header row of a batch; nullptr when there is none.
[[nodiscard]] std::unique_ptr<platform::Record> findPsInfo(core::Session& session,
                                                           int64_t psbatchnum);

/// Orders of the batch whose document is marked printed (`psprtdate` set).
[[nodiscard]] int64_t printedInBatch(core::Session& session, int64_t psbatchnum);

/// UpdatePSInfo: when the batch has printed orders, `prtdate` and `prttime` take the print
/// date and time of the last of them in `orders`' table order and `totalprted` their number,
/// in one transaction; the same values go into the current row of `pstemp` when it is open.
/// A batch without printed orders keeps its header. Returns the printed count (-1 when the
/// header is missing).
int64_t UpdatePSInfo(core::Session& session, int64_t psbatchnum);

// --- marking ------------------------------------------------------------------------------

/// True while an order may still be taken into a new batch: `psbatchnum` 0 and `psprtdate`,
/// `packslpdt`, `packslpid`, `fxshipdate` and `shiptrack` empty.
[[nodiscard]] bool qualifiesForNewBatch(const platform::Record& order);

/// The choices a new batch is marked with.
struct NewBatchMarks {
    int64_t psbatchnum = 0;
    std::string batch_type;  // the run's document kind
    bool simul_prnt = false;
    bool sep_batch = false;
    bool byDept = false;
    bool separateSecondDay = false;
    bool byDeliveryDate = false;  // clients 85 and 86 with the delivery-date filter
};

/// What a marking did. Orders not found in `orders` and orders another batch or session took
/// meanwhile have left `bchpstmp`; the caller shows its message for each missing one.
struct MarkingResult {
    bool done = false;   // committed (false: nothing written, the tables unavailable)
    int64_t marked = 0;  // orders of the batch (rows left in `bchpstmp`)
    std::vector<int64_t> missing;
    std::vector<int64_t> taken;
};

/// Marks a new batch over the run's work table `bchpstmp` (open in the session) in one
/// transaction: each order is claimed only while it still qualifies (and its record lock is
/// free); the others leave `bchpstmp`. The claimed ones get `psbatchnum`, their group in
/// `psgroup` (and `bchpstmp.sort`, with `itemlot` for group S) and `psbatchseq` from 1
/// without gaps; the header is appended with `totalatt`, `sordernum` and `eordernum` of the
/// claimed orders, today and now. Nothing is written when no order is left (`marked` 0).
/// The record locks it takes on the orders are given back at its end.
[[nodiscard]] MarkingResult markNewBatch(core::Session& session, const NewBatchMarks& marks);
/// As above, over `rows` (of the layout of `bchpstmp`, which is empty) in place of the rows
/// of `bchpstmp`: they are written to it once, the marked ones with their marks, or all of
/// them as they are when nothing is marked.
[[nodiscard]] MarkingResult markNewBatch(core::Session& session, const NewBatchMarks& marks,
                                         std::vector<platform::Record> rows);

/// The history line of an order chosen again for printing.
[[nodiscard]] std::string reprintHistoryLine(std::string_view login, platform::Date printed,
                                             std::string_view time);

/// Readies the run's orders of batch `psbatchnum` for a reprint, in one transaction: an empty
/// `psgroup` becomes "N"; `bchpstmp.sort` takes the group (and `itemlot` for group S); an
/// order with a `psprtdate` gets the reprint history line and loses `psprtdate` (in `orders`
/// and `bchpstmp`; `psprttime` stays). Orders not found leave `bchpstmp`, in `missing`;
/// orders whose record another session holds keep their marks and leave it, in `taken`.
[[nodiscard]] MarkingResult markReprint(core::Session& session);

// --- run lock -----------------------------------------------------------------------------

/// The data set's one print-batch run: `prbatch` opened exclusively (which no other session
/// can do while this holds it, nor open it at all). take() makes one attempt and shows
/// nothing; the caller says "Unable to lock PRBATCH table. ...". The lock ends with this
/// object or release(), and with the process.
class PrintRunLock {
public:
    explicit PrintRunLock(core::Session& session);
    ~PrintRunLock();
    PrintRunLock(const PrintRunLock&) = delete;
    PrintRunLock& operator=(const PrintRunLock&) = delete;

    [[nodiscard]] bool take();
    [[nodiscard]] bool held() const { return m_table != nullptr; }
    void release();

private:
    core::Session& m_session;
    std::unique_ptr<platform::Table> m_table;
};

}  // namespace quorvane::printing
