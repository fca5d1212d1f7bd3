# Card processors: pso_billing.
# The PSO Billing files: the request against a golden file, the results evaluation, the
# backups, and a whole batch against the fake card peer.
quorvane_store_test(pso_billing_test SOURCES pso_billing_test.cpp
    LINKS outside_test_fixture)
target_compile_definitions(pso_billing_test PRIVATE
    QUORVANE_PSO_BILLING_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data/pso_billing"
    FAKE_CARD_PEER="$<TARGET_FILE:fake_card_peer>")
add_dependencies(pso_billing_test fake_card_peer)
