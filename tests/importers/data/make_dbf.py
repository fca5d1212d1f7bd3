#!/usr/bin/python3
"""Writes the DBF tables of an importer fixture with python3-dbf.

    make_dbf.py TABLES.json FOLDER

TABLES.json holds {"tables": [{"file": "ORDERS.O12", "fields": "ordernum N(11,0); refno C(50); ...",
"records": [[value, ...], ...]}, ...]}: each table is written into FOLDER under its file name
(whatever its extension) as a dBase III table in code page 1252. Values are given as JSON:
texts for C, numbers as texts or numbers for N, "YYYY-MM-DD" for D, true/false for L.
"""
import datetime
import decimal
import json
import os
import sys

import dbf


def value_of(ftype, value):
    if value is None:
        return None
    if ftype == "D":
        return datetime.date.fromisoformat(value) if value else None
    if ftype == "N":
        return decimal.Decimal(str(value))
    if ftype == "L":
        return bool(value)
    return value


def write(folder, table):
    target = os.path.join(folder, table["file"])
    temporary = os.path.join(folder, "make_dbf_temporary.dbf")
    made = dbf.Table(temporary, table["fields"], dbf_type="db3", codepage="cp1252")
    made.open(dbf.READ_WRITE)
    types = [made.field_info(name).field_type for name in made.field_names]
    types = [chr(t) if isinstance(t, int) else str(t)[0] for t in types]
    for record in table["records"]:
        made.append(tuple(value_of(t, v) for t, v in zip(types, record)))
    made.close()
    os.replace(temporary, target)


def main():
    with open(sys.argv[1], encoding="utf-8") as described:
        tables = json.load(described)["tables"]
    for table in tables:
        write(sys.argv[2], table)


if __name__ == "__main__":
    main()
