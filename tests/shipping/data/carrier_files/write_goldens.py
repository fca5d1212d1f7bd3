#!/usr/bin/env python3
"""Writes the expected carrier files of the carrier-file tests, byte for byte, from the file
layouts (not from the program). The data are the test's orders and customers; the date is the
test clock's 03/05/2024. Run it from this folder after changing a case."""

import struct

CRLF = "\r\n"
TODAY = "20240305"


def write(name, text):
    with open(name, "wb") as f:
        f.write(text.encode("cp1252") if isinstance(text, str) else text)


def q(text):
    """A quoted text value: trailing blanks removed, leading ones kept, nothing escaped."""
    return '"' + text.rstrip(" ") + '"'


# --- FedEx Ground (RPS), standard layout: 14 values ------------------------------------------
def ground(pkgid, name, company, addr, addr2, city, state, country, zipcode, phone, code):
    return ",".join([q(""), q(pkgid), q(name), q(company), q(addr), q(addr2), q(city), q(state),
                     q(country), q(zipcode), q(phone), q(code), "1", q("")]) + CRLF


write("fedex_ground.txt",
      ground("1000001", "JOHN SMITH", "'", "12 ELM STREET", "APT 4", "SPRINGFIELD", "IL", "USA",
             "62701", "2175550101", "92")
      # The whole last name and as much of the first as fits in 30; the method's own code.
      + ground("1000002", "BARTHOLOMEW JO FEATHERSTONEHAU", 'ACME "WIDGETS" & CO',
               "500 INDUSTRIAL PARKWAY", "", "NORTHAMPTON", "MA", "USA", "01060",
               "413555019912", "90")
      # No first name: the name begins with a blank; no digit in the phone.
      + ground("1000003", " NG", "'", "1 MAIN ST", "", "AUSTIN", "TX", "USA", "73301",
               "1234567890", "92")
      # The ship-to customer's address, phone digits, the apostrophe for its empty company.
      + ground("1000004", "ROSA DIAZ", "'", "9 HARBOR RD", "", "PORTLAND", "ME", "USA", "04101",
               "2075550144", "92")
      # Ship-to customer missing: the ordering customer as selected, the phone as stored and
      # the name in the company's place.
      + ground("1000005", "OMAR HADDAD", "OMAR HADDAD", "77 LAKE SHORE DR", "", "CHICAGO", "IL",
               "USA", "60611", "(312) 555-0177", "92"))


# --- FedEx Ground, client code 33: 12 values --------------------------------------------------
def city_state(city, state):
    # The city at the full width of cust.city (20), one blank, the state.
    return city + " " * (20 - len(city)) + " " + state


def ground33(pkgid, name, company, addr, addr2, city, state, phone, zipcode, country, email):
    return ",".join([q(pkgid), q(name), q(company), q(name), q(addr), q(addr2),
                     q(city_state(city, state)), q(phone), q(zipcode), q(country),
                     q("Y" if email else ""), q(email)]) + CRLF


write("fedex_ground_33.txt",
      ground33("1000001", "JOHN SMITH", "'", "12 ELM STREET", "APT 4", "SPRINGFIELD", "IL",
               "2175550101", "62701", "USA", "john@example.com")
      + ground33("1000002", "BARTHOLOMEW JO FEATHERSTONEHAU", 'ACME "WIDGETS" & CO',
                 "500 INDUSTRIAL PARKWAY", "", "NORTHAMPTON", "MA", "413555019912", "01060",
                 "USA", "")
      + ground33("1000003", " NG", "'", "1 MAIN ST", "", "AUSTIN", "TX", "1234567890", "73301",
                 "USA", "")
      + ground33("1000004", "ROSA DIAZ", "'", "9 HARBOR RD", "", "PORTLAND", "ME", "2075550144",
                 "04101", "USA", "rosa@example.org")
      + ground33("1000005", "OMAR HADDAD", "OMAR HADDAD", "77 LAKE SHORE DR", "", "CHICAGO", "IL",
                 "(312) 555-0177", "60611", "USA", ""))


# --- the older FedEx Ground test file: 140 characters for seven-digit orders ------------------
def old_test(ordernum):
    record = (" " * 5 + TODAY + " " * 2 + ordernum + " " * 8 + " " * 34 + "240" + " " * 4
              + " " * 7 + "00000472" + " " * 31 + " " * 7 + "TEST" + " " * 12)
    assert len(record) == 140
    assert record[5:13] == TODAY and record[15:22] == ordernum and record[64:67] == "240"
    assert record[78:86] == "00000472" and record[124:128] == "TEST"
    return record + CRLF


write("fdxgndtest.txt", "".join(old_test(str(n)) for n in range(1000001, 1000006)))


# --- FedEx PowerShip: 15 tagged lines per order, each after a line break ----------------------
def tag(number, value, blank=False):
    return CRLF + str(number) + ',"' + value + '"' + (" " if blank else "")


def transaction(ordernum, company, name, addr, addr2, city, state, zipcode, phone, shipto,
                overnight):
    return (tag(0, "1", True) + tag(1, ordernum) + tag(11, company) + tag(12, name)
            + tag(13, addr) + tag(14, addr2) + tag(15, city) + tag(16, state) + tag(17, zipcode)
            + tag(18, phone) + tag(19, shipto) + tag(22, "7" if overnight else "5", True)
            + tag(23, "1", True) + tag(25, ordernum) + tag(50, "US", True))


write("trans.in",
      transaction("1000007", 'Acme "Widgets" & Co', "Bartholomew Jon Featherstonehau",
                  "500 Industrial Parkway", "", "Northampton", "ma", "01060", "413555019912",
                  "0", True)
      + transaction("1000010", "", "Rosa Diaz", "9 Harbor Rd", "", "Portland", "ME", "04101",
                    "2075550144", "104", False))

write("fedxtest.txt",
      '"TEST",' + TODAY + ',"Featherstonehau","4135550199 x12",1000007,"",1111' + CRLF
      + '"TEST",' + TODAY + ',"Diaz","207-555-0144",1000010,"",1111' + CRLF)


# --- UPS WorldShip: the dBase III table, its CSV copy and the test file ------------------------
UPS_FIELDS = [  # name, type, width: the file's fields at the widths of cust and shipmeth
    ("account_no", "C", 11), ("address_1", "C", 40), ("address_2", "C", 40),
    ("address_3", "C", 33), ("city", "C", 20), ("state_prov", "C", 2), ("ordernum", "C", 29),
    ("attention", "C", 31), ("country_id", "C", 3), ("csz_status", "N", 1), ("name", "C", 40),
    ("postal_cod", "C", 10), ("telephone", "C", 20), ("email", "C", 200),
    ("ordernum2", "C", 14), ("residentl", "C", 1), ("ok2email", "C", 1),
    ("ship_code", "C", 150),
]


def ups_records(prefix):
    def ref(n):
        return prefix + n

    return [
        ["", "12 Elm Street", "Apt 4", "", "Springfield", "IL", ref("1000006"), "John Smith", "",
         1, "John Smith", "62701", "(217) 555-0101", "john@example.com", ref("1000006")[:14],
         "T", "T", "03"],
        ["", "500 Industrial Parkway", "", "", "Northampton", "ma", ref("1000008"),
         "Bartholomew Jon Featherstonehau", "", 1, 'Acme "Widgets" & Co', "01060",
         "4135550199 x12", "", ref("1000008")[:14], "F", "F", "03"],
        ["", "9 Harbor Rd", "", "", "Portland", "ME", ref("1000009"), "Rosa Diaz", "", 1,
         "Rosa Diaz", "04101", "207-555-0144", "john@example.com", ref("1000009")[:14], "T", "T",
         "03"],
    ]


def dbf(records):
    header_length = 32 + 32 * len(UPS_FIELDS) + 1
    record_length = 1 + sum(width for _, _, width in UPS_FIELDS)
    out = bytearray()
    # Version 3, last update 2024-03-05 (years since 1900), record count, lengths, the
    # Windows-1252 code-page mark.
    out += struct.pack("<B3BIHH16xBB2x", 3, 124, 3, 5, len(records), header_length,
                       record_length, 0, 3)
    for name, kind, width in UPS_FIELDS:
        out += struct.pack("<11sc4xBB14x", name.upper().encode(), kind.encode(), width, 0)
    out += b"\r"
    for record in records:
        out += b" "
        for (name, kind, width), value in zip(UPS_FIELDS, record):
            if kind == "N":
                out += str(value).rjust(width).encode()
            else:
                out += value.ljust(width).encode("cp1252")
    out += b"\x1a"
    return bytes(out)


def csv_text(value):
    return '"' + value.rstrip(" ").replace('"', '""') + '"'


def csv_copy(records):
    lines = [",".join(name for name, _, _ in UPS_FIELDS)]
    for record in records:
        lines.append(",".join(str(v) if kind == "N" else csv_text(v)
                              for (_, kind, _), v in zip(UPS_FIELDS, record)))
    return "".join(line + CRLF for line in lines)


write("ups.dbf", dbf(ups_records("*")))
write("ups.csv", csv_copy(ups_records("*")))
write("ups_code.dbf", dbf(ups_records("MAINDATA")))
write("ups_empty.dbf", dbf([]))
write("ups_empty.csv", csv_copy([]))
write("Demo_UPS2DVP_file.csv",
      "".join('"*' + n + '","TEST TRACK # 123489"' + CRLF
              for n in ("1000006", "1000008", "1000009")))
