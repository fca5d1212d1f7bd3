# Tests of this area are listed here.
# Staging of returned files by a column list, the field-layout lookup and the exceptions
# table with its take-back, both engines.
quorvane_store_test(ship_file_layouts_test SOURCES ship_file_layouts_test.cpp)
