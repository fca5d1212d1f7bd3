# Tests of this area are listed here.
# The print-batch history and the new batch: the history lines and date filter, the order
# query, the grouping pass, the cap, the customer locks, and the group selection's rules.
quorvane_store_test(print_batches_test SOURCES print_batches_test.cpp group_selection_test.cpp)
# The history and the group selection through Qt under the offscreen platform.
quorvane_store_test(print_batches_views_test SOURCES print_batches_views_test.cpp
    LINKS quorvane_ui Qt6::Test)
