#!/usr/bin/python3
"""Independent reading and writing of DBF tables for the DBF codec's tests.

    dbf_tool.py check                 exits 0 when python3-dbf and python3-dbfread load
    dbf_tool.py read-dbf FILE         prints the table as JSON, read with python3-dbf
    dbf_tool.py read-dbfread FILE     the same, read with python3-dbfread
    dbf_tool.py write FILE FORMAT     writes a table with python3-dbf (FORMAT vfp or db3)
                                      from JSON on standard input:
        {"fields": "name C(10); amount N(10,2); ...", "codepage": "cp1252",
         "records": [{"values": [...], "deleted": false}, ...]}

The printed JSON is {"version": n, "fields": [[NAME, type, length, decimals], ...],
"records": [[value, ...], ...], "deleted": [[value, ...], ...]}: the records not marked
deleted and those marked, each in file order, every value as text in one canonical form
(numbers with the field's decimals, dates YYYY-MM-DD, datetimes YYYY-MM-DD HH:MM:SS,
logicals T or F, binary memos in hex, an empty or unset value as "").
"""
import datetime
import decimal
import json
import sys


def canonical(ftype, decimals, value):
    if value is None:
        return ""
    if isinstance(value, (bytes, bytearray)) and ftype in "GPWQ":
        return bytes(value).hex()
    if ftype in "CV":
        return str(value).rstrip(" \x00")
    if ftype == "M":
        return bytes(value).hex() if isinstance(value, (bytes, bytearray)) else str(value)
    if ftype in "NFY":
        places = 4 if ftype == "Y" else decimals
        number = decimal.Decimal(str(value))
        if places == 0:
            return str(int(number))
        return str(number.quantize(decimal.Decimal(1).scaleb(-places)))
    if ftype == "B":
        return format(float(value), ".%df" % decimals)
    if ftype == "I":
        return str(int(value))
    if ftype == "L":
        return "T" if value else "F"
    if ftype == "T":
        return value.strftime("%Y-%m-%d %H:%M:%S")
    if ftype == "D":
        return value.isoformat()
    return str(value)


def exact_number(value=None):
    """python3-dbf hands N and F fields over as bytes; keep them exact."""
    if value is None:
        return None
    if isinstance(value, bytes):
        value = value.decode("ascii")
    return decimal.Decimal(value)


def read_with_dbf(path):
    import dbf

    table = dbf.Table(path, default_data_types={"N": exact_number, "F": exact_number})
    table.open(dbf.READ_ONLY)
    try:
        fields = []
        for name in table.field_names:
            info = table.field_info(name)
            fields.append([name.upper(), chr(info.field_type), info.length, info.decimal])
        out = {"version": table._meta.header.version, "fields": fields, "records": [],
               "deleted": []}
        for record in table:
            row = [canonical(f[1], f[3], record[i]) for i, f in enumerate(fields)]
            out["deleted" if dbf.is_deleted(record) else "records"].append(row)
        return out
    finally:
        table.close()


def read_with_dbfread(path):
    import dbfread

    class ExactParser(dbfread.FieldParser):
        def parseN(self, field, data):
            text = data.strip().strip(b"*").decode("ascii")
            return decimal.Decimal(text) if text else None

        parseF = parseN

    table = dbfread.DBF(path, parserclass=ExactParser, char_decode_errors="strict")
    fields = [[f.name.upper(), f.type, f.length, f.decimal_count] for f in table.fields]
    out = {"version": table.header.dbversion, "fields": fields, "records": [], "deleted": []}
    for key, records in (("records", table), ("deleted", table.deleted)):
        for record in records:
            values = list(record.values())
            out[key].append([canonical(f[1], f[3], v) for f, v in zip(fields, values)])
    return out


def python_value(ftype, value):
    if value is None:
        return None
    if ftype in "NFY":
        return decimal.Decimal(str(value))
    if ftype == "D":
        return datetime.date.fromisoformat(value)
    if ftype == "T":
        return datetime.datetime.fromisoformat(value)
    if ftype == "B":
        return float(value)
    if ftype in "GP":
        return bytes.fromhex(value)
    return value


def write_with_dbf(path, dbf_type, content):
    import dbf

    table = dbf.Table(path, content["fields"], dbf_type=dbf_type,
                      codepage=content.get("codepage", "cp1252"))
    table.open(dbf.READ_WRITE)
    try:
        types = [chr(table.field_info(name).field_type) for name in table.field_names]
        for row in content["records"]:
            values = tuple(python_value(t, v) for t, v in zip(types, row["values"]))
            table.append(values)
            if row.get("deleted"):
                dbf.delete(table[-1])
    finally:
        table.close()


def main(argv):
    command = argv[1] if len(argv) > 1 else ""
    if command == "check":
        import dbf  # noqa: F401
        import dbfread  # noqa: F401
        return 0
    if command in ("read-dbf", "read-dbfread") and len(argv) == 3:
        reader = read_with_dbf if command == "read-dbf" else read_with_dbfread
        json.dump(reader(argv[2]), sys.stdout, ensure_ascii=False)
        sys.stdout.write("\n")
        return 0
    if command == "write" and len(argv) == 4:
        write_with_dbf(argv[2], argv[3], json.load(sys.stdin))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
