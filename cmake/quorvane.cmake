# Shared helpers for the project's targets. Every source file is listed explicitly.

set(QUORVANE_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# Test programs spend their time in the libraries and the databases, not in their own code:
# in a Release build they are not optimised, which with the precompiled header takes their
# compile time to about half.
set(QUORVANE_TEST_OPTIMISATION $<$<CONFIG:Release>:-O0>)

# The standard library and fmt headers nearly every file includes, and GoogleTest's for the
# tests, parsed once into a precompiled header: about a third of a file's compile time is
# spent reading them. Each library makes its own; the test programs share one.
set(QUORVANE_PRECOMPILED_HEADERS
    <algorithm> <array> <chrono> <cstdint> <cstdio> <functional> <map> <memory>
    <optional> <set> <sstream> <stdexcept> <string> <string_view> <unordered_map> <utility>
    <variant> <vector> <fmt/format.h>)
set(QUORVANE_TEST_PRECOMPILED_HEADERS ${QUORVANE_PRECOMPILED_HEADERS}
    <gtest/gtest.h> <gmock/gmock.h>)
# The Qt Widgets headers the screens include, which take longer to read than the rest of a
# screen's file: in the screens' library's header, and in that of the test programs that
# drive screens.
set(QUORVANE_WIDGETS_HEADERS
    <QApplication> <QButtonGroup> <QCheckBox> <QComboBox> <QEvent> <QFormLayout>
    <QGridLayout> <QGroupBox> <QHBoxLayout> <QHeaderView> <QKeyEvent> <QLabel> <QLineEdit>
    <QListWidget> <QMenuBar> <QPlainTextEdit> <QPushButton> <QRadioButton> <QSignalBlocker>
    <QString> <QStyle> <QTableWidget> <QTimer> <QVBoxLayout>)

# quorvane_library(NAME SOURCES ... LINKS ... [HEADERS ...])
# The layers are shared libraries: the several hundred test programs each link them, and
# static copies of the whole application in every one of them would fill tens of
# gigabytes of disk with the same code and debug information. HEADERS are added to the
# library's precompiled header.
function(quorvane_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;HEADERS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${QUORVANE_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
    target_precompile_headers(${name} PRIVATE ${QUORVANE_PRECOMPILED_HEADERS} ${ARG_HEADERS})
endfunction()

# The precompiled header a test program takes: the screens' tests (linking quorvane_ui) have
# one with the Qt Widgets headers. <QTest> stays out: Qt Test defines the folders of the
# program that includes it, which differ between the tests' folders.
function(quorvane_test_headers_of links out)
    if("quorvane_ui" IN_LIST links)
        set(${out} quorvane_view_test_headers PARENT_SCOPE)
    else()
        set(${out} quorvane_test_headers PARENT_SCOPE)
    endif()
endfunction()

# quorvane_test(NAME SOURCES ... [LINKS ...] [LABELS ...])
# A plain test binary, run once.
function(quorvane_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${QUORVANE_WARNINGS} ${QUORVANE_TEST_OPTIMISATION})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE quorvane_test_support ${ARG_LINKS} GTest::gtest_main GTest::gmock)
    quorvane_test_headers_of("${ARG_LINKS}" headers)
    target_precompile_headers(${name} REUSE_FROM ${headers})
    quorvane_test_cost(${name} cost)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" COST ${cost}
        ENVIRONMENT "QUORVANE_TEST_ENGINES=sqlite;QT_QPA_PLATFORM=offscreen")
endfunction()

# Store tests whose suites test no engine behaviour run on SQLite only; the list stands
# here, each with its reason. Every other store test runs on both engines.
set(QUORVANE_SQLITE_ONLY_TESTS
    # The panels' button rules (which buttons show, grey out or hide the panel, which module
    # each one starts): read from one settings row, nothing an engine decides.
    sku_inventory_panel_test
    reports_panel_test
    shipping_panel_test
    import_export_panel_test)

# Test programs that run for a quarter of a minute or more (processes killed at many points,
# fuzzing, many cases each making a data set). ctest starts the costliest tests first, so
# these are given a cost and run from the start instead of holding up the end of the run.
set(QUORVANE_LONG_TESTS
    batch_build_crash_test batch_details_test charge_bands_test client_billing_screen_test
    club_run_kill_test count_sheets_test crash_matrix_test customer_comments_test
    customer_details_test customer_record_test customer_screen_test customer_search_test
    customer_steps_test daily_specials_test data_set_generator_test data_sets_test
    email_export_test harrowgate_test import_engine_test import_kill_test
    imported_orders_test importer_fuzz_test inventory_update_test invoice_batch_kill_test
    invoice_batches_test itemrep_test line_pricing_test main_screen_test
    month_club_orders_kill_test new_data_directory_test next_numbers_test open_data_test
    open_orders_test order_counters_test order_documents_test order_save_crash_test
    order_save_test order_split_test pack_station_test payment_save_test
    payment_screen_test po_save_test print_batch_crash_test print_batch_run_test
    print_batches_test refund_letter_batches_test refunds_due_crash_test
    report_declaration_test reporting_copy_test setup_wizard_test ship_to_test
    sku_add_update_test starship_test statement_batches_test stock_counters_test
    table_structure_check_test warehouses_test wexmoor_screen_test wizard_conversion_test)

# The cost ctest orders a test by: a long test's, or 0.
function(quorvane_test_cost name out)
    if(name IN_LIST QUORVANE_LONG_TESTS)
        set(${out} 30 PARENT_SCOPE)
    else()
        set(${out} 0 PARENT_SCOPE)
    endif()
endfunction()

# quorvane_store_test(NAME SOURCES ... [LINKS ...] [SHARDS n])
# A test binary whose suites run on each engine: registered as NAME_sqlite and, unless it is
# in QUORVANE_SQLITE_ONLY_TESTS, as NAME_postgres (label postgres), which the test script
# runs against its own server. With SHARDS n the PostgreSQL run is split into n tests (NAME_postgres_0 ...), each running its
# share of the cases, so a binary of many slow cases runs in parallel.
function(quorvane_store_test name)
    cmake_parse_arguments(ARG "" "SHARDS" "SOURCES;LINKS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${QUORVANE_WARNINGS} ${QUORVANE_TEST_OPTIMISATION})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE quorvane_test_support ${ARG_LINKS} GTest::gtest_main GTest::gmock)
    quorvane_test_headers_of("${ARG_LINKS}" headers)
    target_precompile_headers(${name} REUSE_FROM ${headers})
    quorvane_test_cost(${name} cost)
    add_test(NAME ${name}_sqlite COMMAND ${name})
    set_tests_properties(${name}_sqlite PROPERTIES COST ${cost} ENVIRONMENT "QUORVANE_TEST_ENGINES=sqlite;QT_QPA_PLATFORM=offscreen")
    if(name IN_LIST QUORVANE_SQLITE_ONLY_TESTS)
        return()
    endif()
    if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
        add_test(NAME ${name}_postgres COMMAND ${name})
        set_tests_properties(${name}_postgres PROPERTIES LABELS postgres COST ${cost}
            ENVIRONMENT "QUORVANE_TEST_ENGINES=postgres;QT_QPA_PLATFORM=offscreen")
        return()
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
        add_test(NAME ${name}_postgres_${shard} COMMAND ${name})
        set_tests_properties(${name}_postgres_${shard} PROPERTIES LABELS postgres COST ${cost}
            ENVIRONMENT "QUORVANE_TEST_ENGINES=postgres;QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
endfunction()
