# Tests of this area are listed here.
# The three filter pickers, the filters screen's store choice and what the chosen filters
# keep of the orders of a new batch.
quorvane_store_test(print_filters_test SOURCES print_filters_test.cpp)
# The batch-printing settings: a new table, an installation's extended one, Save and Cancel,
# a row held elsewhere.
quorvane_store_test(batch_print_settings_test SOURCES batch_print_settings_test.cpp)
# The client group selection: delivery ranges, the warehouse and the single-SKU list.
quorvane_store_test(group_selection_sz_test SOURCES group_selection_sz_test.cpp)
# The filters screen, a picker and the settings through Qt, off screen.
quorvane_test(print_filters_views_test SOURCES print_filters_views_test.cpp
    LINKS quorvane_ui Qt6::Test)
