#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/store/date.h"
#include "platform/store/decimal.h"

namespace quorvane::exports {

/// One account of the transaction file: its name and description as stored (padded with
/// blanks to the field's width).
struct QbAccount {
    std::string name;
    std::string desc;
};

/// The six accounts of `quickbooks_accounts`, in the order the file lists them.
struct QbAccounts {
    QbAccount receivables;  // qb_arname, qb_ardesc
    QbAccount assets;       // qb_caname, qb_cadesc
    QbAccount sales;        // qb_slsname, qb_slsdesc
    QbAccount shipping;     // qb_shpname, qb_shpdesc
    QbAccount tax;          // qb_taxname, qb_taxdesc
    QbAccount discount;     // qb_dscname, qb_dscdesc
};

/// A bill-to or ship-to customer; `found` false when the order names no such customer.
struct QbAddress {
    bool found = false;
    std::string company, firstname, lastname, addr, addr2, city, state, zipcode, province, country;
};

struct QbLine {
    std::string item;
    std::string descrip;
    int64_t quanto = 0;
    platform::Decimal itUnlist, itTotal, discount;
    bool dllrdisc = false;
    bool taxable = false;
};

/// An exported order with what the file needs of its customers, lines and payment.
/// `termsdesc`, `shipviaName` and `salesId` are as stored (padded to their widths).
struct QbOrder {
    int64_t recno = 0;  // of the `orders` row it was read from
    int64_t ordernum = 0;
    int64_t custnum = 0;
    char odrType = 'S';
    platform::Date odrDate, fxshipdate;
    platform::Decimal odrTotal, odrDisc, shipping, tax, taxrate;
    std::string taxstate, termsdesc, shipviaName, salesId;
    bool processed = false;
    QbAddress billTo, shipTo;
    std::vector<QbLine> lines;
    int64_t paynum = 0;  // 0: no payment row
    platform::Decimal collected;
    platform::Date paysettldt;
};

/// What a written file holds: the first and last order written, the count and the amount.
struct QbRunTotals {
    int64_t firstOdr = 0;
    int64_t lastOdr = 0;
    int64_t count = 0;
    platform::Decimal amount;
    int64_t payments = 0;  // payment transactions written
};

/// The line discount of an order line at full precision: the amount itself, or the
/// percentage of list price times quantity.
platform::Decimal qbLineDiscount(const QbLine& line);

/// The bill-to name: the company, else first and last name joined by a blank.
std::string qbBillToName(const QbAddress& customer);

/// The whole QuickBooks IIF transaction file for `orders` in list order, lines ended by
/// CR LF: the account list, then the invoice and payment blocks (`detail`) or the
/// general-journal block dated `runDate`. A payment that covers several of the orders is
/// written once, with the first of them. Numbers wider than their width are written whole.
std::string buildQuickBooksIif(const QbAccounts& accounts, const std::vector<QbOrder>& orders,
                               bool detail, platform::Date runDate, QbRunTotals* totals = nullptr);

}  // namespace quorvane::exports
