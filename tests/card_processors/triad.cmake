# Card processors: Triad.
# The request against its golden file, the answer's evaluation through TRIAD_RESULTS, and a
# whole batch against the fake card peer.
quorvane_store_test(triad_test SOURCES triad_test.cpp LINKS outside_test_fixture)
target_compile_definitions(triad_test PRIVATE
    QUORVANE_TRIAD_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/triad"
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>")
add_dependencies(triad_test fake_card_peer)
