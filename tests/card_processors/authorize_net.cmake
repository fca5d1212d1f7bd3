# Card processors: Authorize.Net.
# The upload file against its golden file, the transaction report's evaluation, the secrets
# and a whole batch against the fake card peer.
quorvane_store_test(authorize_net_test SOURCES authorize_net_test.cpp LINKS outside_test_fixture)
target_compile_definitions(authorize_net_test PRIVATE
    QUORVANE_AUTHORIZE_NET_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/authorize_net"
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>")
add_dependencies(authorize_net_test fake_card_peer)
