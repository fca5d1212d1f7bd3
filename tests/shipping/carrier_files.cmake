# Tests of this area are listed here.
# Create Shipping Files: the rules, the selection, the FedEx Ground, PowerShip and UPS
# WorldShip files against their golden files, the folder check, the retry rule and the ship
# dates, both engines; the UPS files read back by python3-dbf, dbfread and csv.
quorvane_store_test(carrier_files_test SOURCES carrier_files_test.cpp)
target_compile_definitions(carrier_files_test PRIVATE
    QUORVANE_CARRIER_FILES_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/carrier_files")
# The screen on Qt: the controls' enabling by carrier and by the export-all box, typing a
# date, an export, and its screenshot.
quorvane_store_test(carrier_file_views_test SOURCES carrier_file_views_test.cpp
    LINKS quorvane_ui Qt6::Test)
