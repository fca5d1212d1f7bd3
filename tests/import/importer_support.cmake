# The procedures every importer shares: phone texts (with the Pellow variant) and country
# codes, the file kinds and the file-type window, run log names, day and stamped backups
# that never overwrite (a second run the same day), and the staging tables closed.
quorvane_store_test(importer_support_test SOURCES importer_support_test.cpp)
# The journal of the lines a row-by-row importer has committed, by the file's digest.
quorvane_store_test(file_journal_test SOURCES file_journal_test.cpp)
# The exceptions of an import run: rows and lines not imported kept with their batch, date
# and reason, card numbers only encrypted and no security code, descriptions filled for
# earlier runs too; the report's work table in its order, its form, and the PDF read back.
quorvane_store_test(import_exceptions_test SOURCES import_exceptions_test.cpp
    LINKS quorvane_ui)
# The exceptions report form and the file-type window on Qt off screen.
quorvane_store_test(import_exception_views_test SOURCES import_exception_views_test.cpp
    LINKS quorvane_ui Qt6::Test)
