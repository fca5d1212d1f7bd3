#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "platform/store/date.h"
#include "platform/store/work_table.h"

namespace quorvane::core {
class Session;
}

namespace quorvane::exports {

/// The customer types the list takes besides customers with orders.
enum class ListCustomerType { Prospects = 1, ShipTos = 2, Both = 3, Neither = 4 };
/// Whether the customer was ever tagged with a catalog.
enum class CatalogReceived { Received = 1, NotReceived = 2, Either = 3 };
/// The export file types: delimited text, dBase III, the second table choice (dBase III).
enum class ListFileType { Ascii = 1, Dbf = 2, Table = 3 };

/// The choices of the "Export Customers" screen that the selection reads.
struct MailingListChoice {
    platform::Date startdate;
    platform::Date enddate;
    bool withOrders = false;
    ListCustomerType customerType = ListCustomerType::Prospects;
    CatalogReceived received = CatalogReceived::NotReceived;
    bool activeOnly = true;
    bool includeNoRent = false;
    std::string sku;
    std::string sourceKey;
    int64_t catalog = 0;
    bool tagCustomers = false;
    bool giftList = false;
};

/// The export rows (`tempexp`, in upper-cased last and first name order) and, for a gift
/// list, the recipients (`temp_recips`).
struct MailingList {
    std::unique_ptr<platform::WorkTable> rows;
    std::unique_ptr<platform::WorkTable> recipients;
};

/// Builds the list: customers with orders in the range from the live orders and every
/// archived year the range touches (one row per customer, from one of its matching lines),
/// then customers of the chosen type entered in the range. Empty dates become 1980-01-01
/// and today in `choice`. An earlier list's work tables are to be let go first (they share
/// the names).
MailingList buildMailingList(core::Session& session, MailingListChoice& choice);

/// `gl_odrnum` of an order number: a ten-digit number's digits 4 to 10, else the number.
int64_t giftOrderNumber(int64_t ordernum);

/// The gift-list recipients' file beside the buyers' file: its name without extension and
/// "_Recipients.DBF".
std::filesystem::path recipientsFile(const std::filesystem::path& buyers);

/// Writes the file of `type`: delimited text with every column; for a gift list the buyers'
/// gift-list columns and the recipients' file; otherwise a dBase III table of the columns
/// not beginning with "gl_". False with `error` when a file cannot be written; then no
/// file of the gift pair is left without the other.
[[nodiscard]] bool writeMailingList(MailingList& list, ListFileType type, bool giftList,
                                    const std::filesystem::path& file, platform::Date today,
                                    std::string& error);

/// Tags every customer of the rows with `catalog` and today's date, each customer and its
/// `catalogs_sent_to_custs` row in one transaction; a customer whose record cannot be
/// locked is skipped after the lock message. `step` is told, before each row, how many
/// are done. Returns the number tagged.
int64_t tagCustomers(core::Session& session, platform::Table& rows, int64_t catalog,
                     const std::function<void(int64_t done)>& step = {});

}  // namespace quorvane::exports
