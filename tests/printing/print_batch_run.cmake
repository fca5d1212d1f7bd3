# Tests of this area are listed here.
# One order of a batch: the line table with its related sections, sets, ship-alone groups
# and bins; the address blocks; the customer lock, the drop-ship test and the check digit.
quorvane_store_test(print_order_test SOURCES print_order_test.cpp)
