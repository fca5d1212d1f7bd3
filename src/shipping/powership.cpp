/*
 * Turns the selected orders into the tagged transaction file for PowerShip, plus a test
 * confirmation file when the state asks for one. CreateFedExFile is the driver: it selects the
 * orders, turns them into rows once, and feeds those same rows to shiptemp, the test file and the
 * transaction file, so all three hold the same orders in the same sequence. The two text builders
 * only format rows; reading and writing stay in the driver and powerShipRows.
 */
#include "shipping/powership.h"

#include "core/session.h"
#include "core/table_open.h"
#include "platform/store/value.h"
#include "platform/ui/ui.h"

namespace quorvane::shipping {

using platform::Date;
using platform::Value;

namespace {

/// One tagged line, preceded by its line break; the tags that end in a blank get it.
std::string tagLine(int tag, std::string_view value) {
    // Only these four tags carry a blank after the closing quote: tag 22 with value 5 gives CR LF,
    // then 22,"5" and one blank, while tag 1 ends right at the quote.
    const bool blankAfter = tag == 0 || tag == 22 || tag == 23 || tag == 50;
    return "\r\n" + std::to_string(tag) + ",\"" + std::string(value) + "\"" +
           (blankAfter ? " " : "");
}

}  // namespace

std::vector<PowerShipRow> powerShipRows(core::Session& session,
                                        const std::vector<SelectedOrder>& orders) {
    core::ReusedApartTables reuse(session);
    // Read once before the loop, so one run gives every row the same day even when it passes
    // midnight.
    const Date today = session.clock().today();
    std::vector<PowerShipRow> rows;
    rows.reserve(orders.size());
    for (const SelectedOrder& order : orders) {
        rows.push_back(shiptempOrder(session, order, today));
    }
    return rows;
}

std::string powerShipTransaction(const PowerShipRow& row) {
    const ShipToCustomer& a = row.address;
    const auto trimmed = [](std::string_view text) { return platform::alltrim(text); };
    const std::string number = std::to_string(row.ordernum);
    // Each name part is trimmed first and the joined name again, so an empty first name leaves no
    // leading blank. The order number goes out twice, under tags 1 and 25.
    return tagLine(0, "1") + tagLine(1, number) + tagLine(11, trimmed(a.company)) +
           tagLine(12, trimmed(trimmed(a.firstname) + " " + trimmed(a.lastname))) +
           tagLine(13, trimmed(a.addr)) + tagLine(14, trimmed(a.addr2)) +
           tagLine(15, trimmed(a.city)) + tagLine(16, trimmed(a.state)) +
           tagLine(17, trimmed(a.zipcode)) + tagLine(18, fixphone(a.phone)) +
           tagLine(19, std::to_string(row.shiptocust)) + tagLine(22, row.overnight ? "7" : "5") +
           tagLine(23, "1") + tagLine(25, number) + tagLine(50, "US");
}

std::string powerShipTestFile(const std::vector<PowerShipRow>& rows, Date today) {
    std::string bytes;
    for (const PowerShipRow& row : rows) {
        // Only trailing blanks are cut here, so leading ones stay, unlike in the transaction
        // lines.
        bytes += "\"TEST\"," + today.toDtos() + ",\"" + platform::rtrim(row.address.lastname) +
                 "\",\"" + platform::rtrim(row.address.phone) + "\"," +
                 std::to_string(row.ordernum) + ",\"\",1111\r\n";
    }
    return bytes;
}

int CreateFedExFile(core::Session& session, const ShipFilesState& state, WriterResult& result) {
    const std::vector<SelectedOrder> selected =
        selectCarrierOrders(session, CarrierChoice::FedExPowerShip, state.scope());
    result.totalrecs = fedexCount(static_cast<int64_t>(selected.size()));
    const std::vector<PowerShipRow> rows = powerShipRows(session, selected);
    result.ordernums.clear();
    std::vector<std::vector<std::pair<std::string, Value>>> shiptemp;
    for (const PowerShipRow& row : rows) {
        result.ordernums.push_back(row.ordernum);
        shiptemp.push_back(shiptempOrderColumns(row));
    }
    fillShiptemp(session, shiptemp);

    if (state.maketxtfile) {
        const std::filesystem::path test = workFolder(session) / kPowerShipTestFile;
        const std::string bytes = powerShipTestFile(rows, session.clock().today());
        (void)writeWithRetry(session, test.string(), false, result.flags,
                             [&] { return writeExportFile(test, bytes); });
        result.flags.lexport = true;
    }

    // The text is complete before the write starts, so calling the lambda again writes the same
    // bytes. With no orders selected the write still runs, with empty content.
    std::string bytes;
    for (const PowerShipRow& row : rows) {
        bytes += powerShipTransaction(row);
    }
    const std::filesystem::path target = exportPath(session, state.expfilename);
    (void)writeWithRetry(session, state.expfilename, false, result.flags,
                         [&] { return writeExportFile(target, bytes); });
    return 0;
}

}  // namespace quorvane::shipping
