# The quick mark, Harvey CPS and the shipping report.
# The quick mark: the ship-method condition's groups of 24, the run screen's list, typed
# orders and their refusals, Process and its batch rows, the run lock, the batch screens.
quorvane_store_test(quick_mark_test SOURCES quick_mark_test.cpp)
# Harvey CPS: the export against its golden file, the fake peer's answer imported (its stock
# moved once, packages listed once, ship methods by carrier and service, cancelled orders
# logged), the backup's golden file and the backup applied again, held orders, bad files, and
# an import killed at its writes and run again.
quorvane_store_test(harvey_cps_test SOURCES harvey_cps_test.cpp)
target_compile_definitions(harvey_cps_test PRIVATE
    QUORVANE_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data/quick_mark"
    QUORVANE_PEER_DIR="${CMAKE_CURRENT_SOURCE_DIR}/peers")
# The shipping report: packages summed and listed after the order's own, the method and
# source, the report's order and its groups, year ends across archived years, "All", and its
# messages.
quorvane_store_test(shipping_report_test SOURCES shipping_report_test.cpp)
# The quick mark on Qt off screen: numbers keyed one after another into the run screen, a
# refusal keeping the number, Process; the empty-screen box disabling the method list; the
# Harvey CPS screen's range controls and Save Export As; the shipping report's range and
# Preview.
quorvane_store_test(quick_mark_views_test SOURCES quick_mark_views_test.cpp
    LINKS quorvane_ui Qt6::Test)
