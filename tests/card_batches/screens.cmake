# Card batches: screens.
# The actions the batch screens share: hold, cancel, release, the answer, the counts, the lock.
quorvane_store_test(batch_actions_test SOURCES batch_actions_test.cpp)
quorvane_store_test(selected_orders_test SOURCES selected_orders_test.cpp)
# The card-batch screen: opening, processor choice, states and the request's dispatch.
quorvane_store_test(batch_screen_test SOURCES batch_screen_test.cpp)
# The screens' Qt views, off screen.
quorvane_store_test(card_batch_views_test SOURCES card_batch_views_test.cpp
    LINKS quorvane_ui Qt6::Test)
