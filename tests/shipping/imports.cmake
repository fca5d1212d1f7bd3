# Tests of this area are listed here.
# Staging of returned files by a column list, the field-layout lookup and the exceptions
# table with its take-back, both engines.
quorvane_store_test(ship_file_layouts_test SOURCES ship_file_layouts_test.cpp)
# The FedEx confirmation import: the fake peer's answers in every scenario applied once,
# client 33's fixed-width records, external numbers, a locked order, a kill at any write.
quorvane_store_test(fedex_import_test SOURCES fedex_import_test.cpp)
target_compile_definitions(fedex_import_test PRIVATE
    QUORVANE_SHIPPING_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/imports"
    QUORVANE_SHIPPING_PEERS="${CMAKE_CURRENT_SOURCE_DIR}/peers")
# The UPS confirmation import (the fake peer's DBF and CSV answers applied once), the
# references and pickup dates, the file-type and folder rules, and the Manual Update's
# matching, placing through the recorder and report rows.
quorvane_store_test(ups_import_test SOURCES ups_import_test.cpp)
target_compile_definitions(ups_import_test PRIVATE
    QUORVANE_SHIPPING_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/imports"
    QUORVANE_SHIPPING_PEERS="${CMAKE_CURRENT_SOURCE_DIR}/peers")
# The FedEx and UPS import screens on Qt: enabling, Evaluate then Import, the file type.
quorvane_store_test(import_views_test SOURCES import_views_test.cpp LINKS quorvane_ui Qt6::Test)
