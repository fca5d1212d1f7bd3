# The batch details (the header, the lists, the gift cards, Clear Batch under the run lock),
# the reprint of chosen orders and the order selection of a new batch.
quorvane_store_test(batch_details_test
    SOURCES
        batch_details_test.cpp
        order_reprint_test.cpp
        order_selection_test.cpp)
# Their Qt views, off screen.
quorvane_store_test(batch_details_views_test SOURCES batch_details_views_test.cpp
    LINKS quorvane_ui Qt6::Test)
