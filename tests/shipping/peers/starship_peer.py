#!/usr/bin/env python3
"""A stand-in for the StarShip program: reads the order file Quorvane wrote and answers with
a file of shipped packages, one line per package, as StarShip writes it for a client code.

    starship_peer.py ORDER_FILE RETURN_FILE CLIENT [--extra ORDERNUM ...]

Every order reference gets tracking number "1Z" + its order number; a reference met again
(a ship-alone copy) is a further package with a letter added. The first package costs
150.00; the file also holds a title line, a duplicate of the first package, an empty line,
a line of letters, an unknown order 99999 and one package per --extra order (orders the
export did not list: a cancelled one, a Pack & Hold one).
"""

import csv
import sys


def main(argv):
    order_file, return_file, client = argv[1], argv[2], int(argv[3])
    extra = argv[argv.index("--extra") + 1:] if "--extra" in argv else []
    with open(order_file, newline="", encoding="utf-8") as f:
        references = [row[0] for row in csv.reader(f) if row]
    references += extra + ["99999"]

    seen = {}
    packages = []
    for reference in references:
        if client == 68:
            order = "".join(c for c in reference if c.isdigit())
        else:
            order = reference.split("-")[0]
        count = seen.get(order, 0)
        seen[order] = count + 1
        tracking = "1Z" + order + ("" if count == 0 else chr(ord("A") + count))
        cost = "150.00" if not packages else "7.25"
        packages.append((reference, order, tracking, cost))

    lines = []
    if client == 53:
        lines.append(["ext_onum", "trackingno", "weight", "shipcost", "cdate", "carrier", "packer"])
    elif client != 68:
        lines.append(["ordernum", "onum2", "trackingno", "zone", "weight", "unknown", "carrier",
                      "shipcost", "scost2", "cdate", "packer", "shipdate", "imported"])
    for reference, order, tracking, cost in packages:
        if client == 53:
            lines.append([reference, tracking, "2.50", cost, "20240304", "UPSG", "PK1"])
        elif client == 68:
            lines.append([order, "", reference, tracking, "5", "2.50", "", "UPSG", cost, "0",
                          "03/04/2024", "PK1", "", "", ""])
        else:
            lines.append([order, "", tracking, "5", "2.50", "", "UPSG", cost, "0", "20240304",
                          "PK1", "", ""])
    lines.insert(2, list(lines[1]))  # StarShip sometimes repeats a package
    with open(return_file, "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f, quoting=csv.QUOTE_NONNUMERIC, lineterminator="\r\n")
        for line in lines:
            writer.writerow(line)
        f.write("\r\n")
        f.write("ABC,DEF,GHI\r\n")


if __name__ == "__main__":
    main(sys.argv)
