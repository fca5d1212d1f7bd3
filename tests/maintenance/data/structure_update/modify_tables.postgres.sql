
-- *** Table updates, new fields - For Version: Build 7.1
-- *** differences found on: 03/05/2024
-- *** Directory needing changes: <FOLDER>
-- ***
-- ***
-- ***	BACKUP YOUR DATA BEFORE RUNNING THIS PROGRAM!
 
SET search_path TO <SCHEMA>;
\set ECHO queries
\set ON_ERROR_STOP on
\o
-- every table closed: the program runs on a connection of its own
-- ALTER TABLE and CREATE INDEX hold each table exclusively while they run
 
ALTER TABLE cust__all ADD COLUMN region text COLLATE "C" NOT NULL DEFAULT '';  -- C(30)
\echo 'Working on table/field: CUST.DBF - REGION'
-- Change number:          2 of          2
DROP VIEW IF EXISTS cust;
CREATE VIEW cust AS SELECT * FROM cust__all WHERE NOT _deleted;
-- every table closed
-- *** WARNING!  Changing the data type of a field may not keep the data it
-- *** holds.  The statements that change fields below have been put out of
-- *** action as comments.  Do not activate them before you have a valid,
-- *** current backup of the database.
 
 
 
-- ALTER TABLE cust__all ALTER COLUMN balance TYPE numeric(13, 2);  -- N(12,2)
 
-- every table closed
 
 
-- ** Index changes 
 
-- Working on index: CUST.DBF - CUSTNUM
\echo 'Working on index: CUST.DBF - CUSTNUM'
-- CUST.DBF CUSTNUM (STR(CUSTNUM)): no key of this program builds this tag
-- Change number:          1 of          3
 
-- Working on index: CUST.DBF - BALANCE
\echo 'Working on index: CUST.DBF - BALANCE'
BEGIN;
LOCK TABLE cust__all IN ACCESS EXCLUSIVE MODE;
DROP INDEX IF EXISTS <SCHEMA>.cust__balance;
CREATE INDEX cust__balance ON <SCHEMA>.cust__all (balance, _recno);  -- balance
COMMIT;
-- Change number:          2 of          3
 
-- Working on index: CUST.DBF - REGION
\echo 'Working on index: CUST.DBF - REGION'
-- CUST.DBF REGION (region): no key of this program builds this tag
-- Change number:          3 of          3
 
-- every table closed
\echo ' Done! '