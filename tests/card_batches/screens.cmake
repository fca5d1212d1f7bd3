# Card batches: screens.
# The actions the batch screens share: hold, cancel, release, the answer, the counts, the lock.
quorvane_store_test(batch_actions_test SOURCES batch_actions_test.cpp)
quorvane_store_test(selected_orders_test SOURCES selected_orders_test.cpp)
