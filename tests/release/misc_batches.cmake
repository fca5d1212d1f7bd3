# Out-of-stock and NLA batches: the pick list through its model.
quorvane_store_test(misc_pick_test SOURCES misc_pick_test.cpp)
