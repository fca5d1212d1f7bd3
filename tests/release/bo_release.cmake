# The back-order release run: its stages and releases by case through scripted screens.
quorvane_store_test(bo_release_test SOURCES bo_release_test.cpp)
# The release killed before and inside an order's transaction, then run again.
quorvane_store_test(bo_release_crash_test SOURCES bo_release_crash_test.cpp)
