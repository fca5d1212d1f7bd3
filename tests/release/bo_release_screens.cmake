# The back-order release screens: the options, the SKU list and the release list through
# their models over the run's work tables, the B/O release report to PDF, and the Qt views
# off screen.
quorvane_store_test(bo_release_screens_test SOURCES bo_release_screens_test.cpp)
quorvane_store_test(bo_release_views_test SOURCES bo_release_views_test.cpp
    LINKS quorvane_ui Qt6::Test)
