#!/usr/bin/python3
"""A stand-in for the FedEx Ground and UPS WorldShip shipping programs.

It reads an order file as the carrier program would (the FedEx Ground comma-delimited order
file, or the UPS WorldShip DBF table), "ships" every order in it, and writes the
confirmation file that program would export: one package per order with a tracking number,
and on request further packages, a repeated line, malformed lines, a title line, a package
for an order that is not in the file, and a fixed cost for some orders.

Written from the file formats alone; it shares no code with the program under test.

usage: imports_peer.py fedex|fedex33|ups-dbf|ups-csv ORDERFILE ANSWERFILE [options]
  --second ORDER     a second package for ORDER
  --duplicate ORDER  the first package of ORDER listed twice
  --cost150 ORDER    ORDER's first package costs 150.00
  --unknown ORDER    a package for ORDER, which the order file does not hold
  --malformed        a short line and a line whose reference is letters only
  --title            a first line of column titles
  --date MM/DD/YYYY  the ship date (default 03/04/2024)
"""

import argparse
import csv
import sys

import dbf


def fedex_orders(path, client33):
    """Order numbers of a FedEx Ground order file, in file order."""
    orders = []
    with open(path, newline="", encoding="cp1252") as f:
        for row in csv.reader(f):
            if not row:
                continue
            ref = row[0] if client33 else row[1]
            orders.append(ref.strip())
    return orders


def ups_orders(path):
    """(reference, order number) of each record of a UPS WorldShip DBF order file."""
    table = dbf.Table(path)
    table.open(dbf.READ_ONLY)
    refs = []
    try:
        for record in table:
            ref = record.ordernum.strip()
            digits = "".join(c for c in ref if c.isdigit())
            refs.append((ref, digits))
    finally:
        table.close()
    return refs


def tracking(order, n):
    return "TRK%s%s" % (order, "ABCDEFGH"[n])


def packages(orders, opts):
    """(order, tracking number, cost, weight) in the order the program ships them."""
    out = []
    for order in orders:
        cost = "150.00" if order in opts.cost150 else "12.34"
        out.append((order, tracking(order, 0), cost, "2.50"))
        if order in opts.duplicate:
            out.append((order, tracking(order, 0), cost, "2.50"))
        if order in opts.second:
            out.append((order, tracking(order, 1), "5.00", "1.25"))
    for order in opts.unknown:
        out.append((order, tracking(order, 0), "9.99", "1.00"))
    return out


def fedex_line(date, ref, track, cost, weight):
    # ship date, gap, reference, gap, weight, gap, total, gap, ship cost, residential
    # charge, gap, handling charge, ref 1, tracking number, gap, ref 2
    return [date, "", ref, "", weight, "", cost, "", cost, "0", "", "0", "0", track, "", "0"]


# Column widths of client 33's fixed-width confirmation records, in the column order above.
FEDEX33_WIDTHS = [50, 50, 50, 50, 10, 50, 12, 50, 12, 12, 50, 12, 12, 23, 50, 12]
FEDEX33_NUMERIC = {4, 6, 8, 9, 11, 12, 15}


def fixed(values):
    out = ""
    for i, (value, width) in enumerate(zip(values, FEDEX33_WIDTHS)):
        out += value.rjust(width) if i in FEDEX33_NUMERIC else value.ljust(width)
    return out


def write_fedex(opts, client33):
    orders = fedex_orders(opts.orderfile, client33)
    m, d, y = opts.date.split("/")
    date = y + m + d if client33 else opts.date
    with open(opts.answerfile, "w", newline="", encoding="cp1252") as f:
        if client33:
            if opts.title:
                f.write(fixed(["SHIPDATE", "", "REFERENCE", "", "WEIGHT"]) + "\r\n")
            for order, track, cost, weight in packages(orders, opts):
                f.write(fixed(fedex_line(date, order, track, cost, weight)) + "\r\n")
            if opts.malformed:
                f.write("SHORT\r\n")
                f.write(fixed(fedex_line(date, "ABCDEF", "TRKBAD", "1.00", "1.00")) + "\r\n")
            return
        w = csv.writer(f, lineterminator="\r\n", quoting=csv.QUOTE_MINIMAL)
        if opts.title:
            w.writerow(["Ship Date", "", "Reference", "", "Weight", "", "Total", "", "Cost",
                        "Res", "", "Hdlg", "Ref1", "Tracking", "", "Ref2"])
        for order, track, cost, weight in packages(orders, opts):
            w.writerow(fedex_line(date, order, track, cost, weight))
        if opts.malformed:
            f.write("short line\r\n")
            w.writerow(fedex_line(date, "ABCDEF", "TRKBAD", "1.00", "1.00"))


def write_ups_dbf(opts):
    refs = ups_orders(opts.orderfile)
    by_order = {digits: ref for ref, digits in refs}
    answer = dbf.Table(opts.answerfile,
                       "consignee_ C(35); pickup_dat C(10); tracking_n C(25); "
                       "weight_act N(8,2); net_chg N(10,2)",
                       dbf_type="db3", codepage="cp1252")
    answer.open(dbf.READ_WRITE)
    try:
        m, d, y = opts.date.split("/")
        # WorldShip writes the pickup date with a two-digit year.
        pickup = "%s/%s/%s" % (m, d, y[2:])
        for order, track, cost, weight in packages([n for _, n in refs], opts):
            ref = by_order.get(order, "*" + order)
            answer.append((ref, pickup, track, float(weight), float(cost)))
        if opts.malformed:
            answer.append(("ACME SUPPLY CO", "garbage", "TRKBAD", 0.0, 0.0))
            answer.append(("*ABCDEF", "13/45/2024", "TRKBAD2", 1.0, 1.0))
    finally:
        answer.close()


def write_ups_csv(opts):
    refs = ups_orders(opts.orderfile)
    by_order = {digits: ref for ref, digits in refs}
    with open(opts.answerfile, "w", newline="", encoding="cp1252") as f:
        w = csv.writer(f, lineterminator="\r\n", quoting=csv.QUOTE_ALL)
        if opts.title:
            w.writerow(["Reference", "Tracking", "Cost", "Weight"])
        for order, track, cost, weight in packages([n for _, n in refs], opts):
            w.writerow([by_order.get(order, "*" + order), track, cost, weight])
        if opts.malformed:
            f.write("short\r\n")
            w.writerow(["*ABCDEF", "TRKBAD", "1.00", "1.00"])


def main():
    p = argparse.ArgumentParser()
    p.add_argument("carrier", choices=["fedex", "fedex33", "ups-dbf", "ups-csv"])
    p.add_argument("orderfile")
    p.add_argument("answerfile")
    p.add_argument("--second", action="append", default=[])
    p.add_argument("--duplicate", action="append", default=[])
    p.add_argument("--cost150", action="append", default=[])
    p.add_argument("--unknown", action="append", default=[])
    p.add_argument("--malformed", action="store_true")
    p.add_argument("--title", action="store_true")
    p.add_argument("--date", default="03/04/2024")
    opts = p.parse_args()
    if opts.carrier == "fedex":
        write_fedex(opts, False)
    elif opts.carrier == "fedex33":
        write_fedex(opts, True)
    elif opts.carrier == "ups-dbf":
        write_ups_dbf(opts)
    else:
        write_ups_csv(opts)
    return 0


if __name__ == "__main__":
    sys.exit(main())
