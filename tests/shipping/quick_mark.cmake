# The quick mark, Harvey CPS and the shipping report.
# The quick mark: the ship-method condition's groups of 24, the run screen's list, typed
# orders and their refusals, Process and its batch rows, the run lock, the batch screens.
quorvane_store_test(quick_mark_test SOURCES quick_mark_test.cpp)
