#!/usr/bin/python3
"""Writes the DBF fixtures of the standard-format importer's tests from its CSV fixtures.

    make_qx_standard_dbf.py [FOLDER]

reads qx_standard_orders.csv and qx_standard_items.csv beside this script and writes, into
FOLDER (this script's folder when none is given), qx_standard_orders.dbf with its memo file
qx_standard_orders.fpt (odr_comm is a memo) and qx_standard_items.dbf, Visual FoxPro tables
made with python3-dbf. The orders table names the title field "job_title", as a client file
whose field names differ from the layout's; every other field has the layout's name.
"""
import csv
import datetime
import decimal
import os
import sys

import dbf

HERE = os.path.dirname(os.path.abspath(__file__))

ORDERS = (
    "callreason C(28); dvpcustnum N(10,0); altcustnum C(50); ordernum N(11,0); date D; "
    "sourcekey C(50); firstname C(40); lastname C(40); job_title C(60); company C(50); "
    "addr C(70); addr2 C(70); city C(60); state C(20); zipcode C(15); country C(40); "
    "phone C(60); email C(200); first_alt C(30); last_alt C(30); addr_alt C(40); "
    "addr2_alt C(40); city_alt C(30); state_alt C(30); zip_alt C(10); cntry_alt C(20); "
    "phone_alt C(20); shipvia N(10,0); shipviadsc C(25); overnight L; subtotal N(12,2); "
    "odr_disc N(12,2); gift_msg C(200); mop C(1); cardtype C(16); cardnum C(20); exp C(10); "
    "approval C(20); processed L; mop2 C(1); gcertnum2 C(10); paytotal2 N(12,2); "
    "province C(50); odr_comm M; salutation C(50); email_alt C(50); noshpcost L; settled L; "
    "icvsettled L; taxrate N(12,2); taxstate C(2); tax N(12,2); shipping N(12,2); "
    "odr_total N(12,2); sales_id C(3); validcc L; giftmsg C(200); notaxcalc L; "
    "giftcertno C(5)"
)
ITEMS = (
    "ordernum N(11,0); sku C(18); item C(18); desc C(100); qty N(10,0); list_cost N(12,2); "
    "ext_cost N(12,2); quanto N(10,0); it_unlist N(9,2); it_total N(12,2)"
)


def value(field, text):
    kind = field.split()[1][0]
    if kind == "N":
        return decimal.Decimal(text) if text else decimal.Decimal(0)
    if kind == "D":
        month, day, year = text.split("/")
        return datetime.date(int(year), int(month), int(day))
    if kind == "L":
        return text.upper() in ("T", "Y")
    return text


def write(name, declaration, source, folder):
    fields = [f.strip() for f in declaration.split(";")]
    with open(os.path.join(HERE, source), newline="") as f:
        rows = list(csv.reader(f))[1:]
    table = dbf.Table(os.path.join(folder, name), "; ".join(fields), dbf_type="vfp",
                      codepage="cp1252")
    table.open(dbf.READ_WRITE)
    try:
        for row in rows:
            row = row + [""] * (len(fields) - len(row))
            table.append(tuple(value(s, t) for s, t in zip(fields, row)))
    finally:
        table.close()


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else HERE
    write("qx_standard_orders.dbf", ORDERS, "qx_standard_orders.csv", folder)
    write("qx_standard_items.dbf", ITEMS, "qx_standard_items.csv", folder)


if __name__ == "__main__":
    main()
