"""Prints the rows of a CSV file as JSON, as Python's csv module reads them.

Output: {"bom": true when the file begins with the UTF-8 byte-order mark, "rows": [[...]]}.
Exit status 2 when the file does not read.
"""

import csv
import json
import sys


def main():
    try:
        with open(sys.argv[1], "rb") as f:
            bom = f.read(3) == b"\xef\xbb\xbf"
        with open(sys.argv[1], newline="", encoding="utf-8-sig") as f:
            rows = list(csv.reader(f, strict=True))
    except (OSError, UnicodeDecodeError, csv.Error) as error:
        print(f"cannot read {sys.argv[1]}: {error}", file=sys.stderr)
        sys.exit(2)
    json.dump({"bom": bom, "rows": rows}, sys.stdout, ensure_ascii=True)


main()
