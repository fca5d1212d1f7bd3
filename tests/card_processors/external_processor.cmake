# Card processors: the outside processor ("External Processor").
quorvane_store_test(external_processor_test SOURCES external_processor_test.cpp
    LINKS outside_test_fixture)
target_compile_definitions(external_processor_test PRIVATE
    QUORVANE_EXTERNAL_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/external"
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>")
add_dependencies(external_processor_test fake_card_peer)
