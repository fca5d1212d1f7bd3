#!/usr/bin/python3
"""A stand-in for Harvey CPS: reads the export file the program wrote and writes the result
file CPS would, one shipment per line, with the oddities a real result file shows.

usage: harvey_peer.py EXPORT RESULT [ALSO_ORDER ...]

Each exported order ships under "1Z<order>A" at 2.50 lb for 7.25 with the carrier and
service of its export line; order 205 ships by a carrier no ship method knows (DHL EXP) and
order 212 by another service (UPS 2DA); order 203 has a second package costing 150.00. The
file starts with a title line, repeats the first order's line, answers an unknown order
(999) and ends with a short line (998). Orders named after RESULT are answered too, as CPS
answers orders it holds from elsewhere (a cancelled order, one on Pack & Hold).
"""

import csv
import sys


def main():
    export_path, result_path = sys.argv[1], sys.argv[2]
    also = sys.argv[3:]
    with open(export_path, newline="", encoding="utf-8") as exported:
        rows = list(csv.reader(exported))
    lines = ['"Order","Tracking","Weight","Cost","Carrier","Service"']
    first = None
    for row in rows:
        if len(row) != 14:
            raise SystemExit("export line of %d fields: %r" % (len(row), row))
        order, carrier, service = row[0], row[11], row[12]
        if order == "205":
            carrier, service = "DHL", "EXP"
        elif order == "212":
            service = "2DA"
        if order == "202":
            # Text values may come without their quotes.
            line = "%s,1Z%sA,2.50,7.25,%s,%s" % (order, order, carrier, service)
        else:
            line = '%s,"1Z%sA",2.50,7.25,"%s","%s"' % (order, order, carrier, service)
        lines.append(line)
        if first is None:
            first = line
        if order == "203":
            lines.append('203,"1Z203B",1.00,150.00,"%s","%s"' % (carrier, service))
    lines.append(first)
    lines.append('999,"1Z999A",2.50,7.25,"UPS","GND"')
    for order in also:
        lines.append('%s,"1Z%sA",2.50,7.25,"UPS","GND"' % (order, order))
    lines.append("998")
    with open(result_path, "w", newline="", encoding="utf-8") as result:
        result.write("\r\n".join(lines) + "\r\n")


if __name__ == "__main__":
    main()
