
-- *** Table updates, new fields - For Version: Build 7.1
-- *** differences found on: 03/05/2024
-- *** Directory needing changes: <FOLDER>
-- ***
-- ***
-- ***	BACKUP YOUR DATA BEFORE RUNNING THIS PROGRAM!
 
.open "<FOLDER>/data.db"
.echo on
.bail on
.output stdout
-- every table closed: the program runs on a connection of its own
PRAGMA locking_mode = EXCLUSIVE;
 
ALTER TABLE cust__all ADD COLUMN region TEXT NOT NULL DEFAULT '';  -- C(30)
.print "Working on table/field: CUST.DBF - REGION"
-- Change number:          2 of          2
DROP VIEW IF EXISTS cust;
CREATE VIEW cust AS SELECT * FROM cust__all WHERE NOT _deleted;
-- every table closed
-- *** WARNING!  Changing the data type of a field may not keep the data it
-- *** holds.  The statements that change fields below have been put out of
-- *** action as comments.  Do not activate them before you have a valid,
-- *** current backup of the database.
 
 
 
-- ALTER TABLE cust__all ALTER COLUMN balance TYPE REAL;  -- N(12,2)
 
-- every table closed
 
 
-- ** Index changes 
 
-- Working on index: CUST.DBF - CUSTNUM
.print "Working on index: CUST.DBF - CUSTNUM"
-- CUST.DBF CUSTNUM (STR(CUSTNUM)): no key of this program builds this tag
-- Change number:          1 of          3
 
-- Working on index: CUST.DBF - BALANCE
.print "Working on index: CUST.DBF - BALANCE"
BEGIN EXCLUSIVE;
DROP INDEX IF EXISTS main.cust__balance;
CREATE INDEX main.cust__balance ON cust__all (balance, _recno);  -- balance
COMMIT;
-- Change number:          2 of          3
 
-- Working on index: CUST.DBF - REGION
.print "Working on index: CUST.DBF - REGION"
-- CUST.DBF REGION (region): no key of this program builds this tag
-- Change number:          3 of          3
 
-- every table closed
.print " Done! "