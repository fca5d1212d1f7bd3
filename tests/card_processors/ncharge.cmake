# Card processors: ncharge.
# The NCharge posts as a loopback HTTPS peer receives them, failed posts, and the evaluation
# of the gateway's answers.
quorvane_store_test(ncharge_test SOURCES ncharge_test.cpp
    LINKS outside_test_fixture)
target_compile_definitions(ncharge_test PRIVATE
    QUORVANE_NCHARGE_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/ncharge")
