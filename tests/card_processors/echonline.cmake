# Card processors: echonline.
# The Echonline files: the sale and credit files against golden files, the answer evaluation,
# the backups, and a whole batch against the fake card peer.
quorvane_store_test(echonline_test SOURCES echonline_test.cpp
    LINKS outside_test_fixture)
target_compile_definitions(echonline_test PRIVATE
    QUORVANE_ECHONLINE_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/echonline"
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>")
add_dependencies(echonline_test fake_card_peer)
