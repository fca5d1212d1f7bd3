# Card batches: selection. The order selection and its criteria screen, the batch loop and its
# history list, the payment preferences and the two filters; their views under Qt.
quorvane_store_test(selection_test SOURCES selection_test.cpp)
quorvane_store_test(batch_loop_test SOURCES batch_loop_test.cpp)
quorvane_store_test(preferences_test SOURCES preferences_test.cpp)
quorvane_store_test(selection_views_test SOURCES selection_views_test.cpp LINKS quorvane_ui Qt6::Test)
