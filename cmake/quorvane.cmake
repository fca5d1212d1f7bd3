# Shared helpers for the project's targets. Every source file is listed explicitly.

set(QUORVANE_WARNINGS -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)

# Test programs spend their time in the libraries and the databases, not in their own code:
# in a Release build they are optimised less, which saves a sixth of their compile time.
set(QUORVANE_TEST_OPTIMISATION $<$<CONFIG:Release>:-O1>)

# quorvane_library(NAME SOURCES ... LINKS ...)
# The layers are shared libraries: the several hundred test programs each link them, and
# static copies of the whole application in every one of them would fill tens of
# gigabytes of disk with the same code and debug information.
function(quorvane_library name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS" ${ARGN})
    add_library(${name} SHARED ${ARG_SOURCES})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_compile_options(${name} PRIVATE ${QUORVANE_WARNINGS})
    target_link_libraries(${name} PUBLIC ${ARG_LINKS})
endfunction()

# quorvane_test(NAME SOURCES ... [LINKS ...] [LABELS ...])
# A plain test binary, run once.
function(quorvane_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LINKS;LABELS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_options(${name} PRIVATE ${QUORVANE_WARNINGS} ${QUORVANE_TEST_OPTIMISATION})
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${name} PRIVATE quorvane_test_support ${ARG_LINKS} GTest::gtest_main GTest::gmock)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}"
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
    add_test(NAME ${name}_sqlite COMMAND ${name})
    set_tests_properties(${name}_sqlite PROPERTIES ENVIRONMENT "QUORVANE_TEST_ENGINES=sqlite;QT_QPA_PLATFORM=offscreen")
    if(name IN_LIST QUORVANE_SQLITE_ONLY_TESTS)
        return()
    endif()
    if(NOT ARG_SHARDS OR ARG_SHARDS LESS 2)
        add_test(NAME ${name}_postgres COMMAND ${name})
        set_tests_properties(${name}_postgres PROPERTIES LABELS postgres
            ENVIRONMENT "QUORVANE_TEST_ENGINES=postgres;QT_QPA_PLATFORM=offscreen")
        return()
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(shard RANGE ${last})
        add_test(NAME ${name}_postgres_${shard} COMMAND ${name})
        set_tests_properties(${name}_postgres_${shard} PROPERTIES LABELS postgres
            ENVIRONMENT "QUORVANE_TEST_ENGINES=postgres;QT_QPA_PLATFORM=offscreen;GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${shard}")
    endforeach()
endfunction()
