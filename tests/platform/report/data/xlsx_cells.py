"""Prints every cell of every sheet of an xlsx file as JSON, as openpyxl reads them.

Each cell is {"t": kind, "v": value, "f": number format}, kind one of "empty", "bool",
"number", "date" (ISO text, to the second) and "text". Exit status 3 when openpyxl is
missing, 2 when the file does not open.
"""

import datetime
import json
import re
import sys

try:
    import openpyxl
except ImportError:
    print("python3-openpyxl is not installed", file=sys.stderr)
    sys.exit(3)

# Excel decodes _xHHHH_ in cell text as the character HHHH; openpyxl hands inline strings
# over as stored, so the decoding a spreadsheet program does is done here.
ESCAPE = re.compile(r"_x([0-9A-Fa-f]{4})_")


def text(value):
    return ESCAPE.sub(lambda m: chr(int(m.group(1), 16)), value)


def cell(c):
    v = c.value
    if v is None:
        return {"t": "empty"}
    if isinstance(v, bool):
        return {"t": "bool", "v": v}
    if isinstance(v, datetime.datetime):
        # Serials carry the time as a fraction of a day; round to the nearest second.
        v = (v + datetime.timedelta(microseconds=500000)).replace(microsecond=0)
        return {"t": "date", "v": v.isoformat(sep=" "), "f": c.number_format}
    if isinstance(v, (datetime.date, datetime.time)):
        return {"t": "date", "v": v.isoformat(), "f": c.number_format}
    if isinstance(v, (int, float)):
        return {"t": "number", "v": float(v), "f": c.number_format}
    return {"t": "text", "v": text(str(v))}


def main():
    try:
        book = openpyxl.load_workbook(sys.argv[1])
    except Exception as error:  # any reason the file does not open
        print(f"cannot open {sys.argv[1]}: {error}", file=sys.stderr)
        sys.exit(2)
    sheets = []
    for sheet in book.worksheets:
        rows = [[cell(c) for c in row] for row in sheet.iter_rows()]
        sheets.append({"title": sheet.title, "rows": rows})
    json.dump({"sheets": sheets}, sys.stdout, ensure_ascii=True)


main()
