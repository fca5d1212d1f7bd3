# Card processors: Federal Blue.
quorvane_store_test(federal_blue_test SOURCES federal_blue_test.cpp LINKS outside_test_fixture)
target_compile_definitions(federal_blue_test PRIVATE
    QUORVANE_FEDERAL_BLUE_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/federal_blue"
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>")
add_dependencies(federal_blue_test fake_card_peer)
