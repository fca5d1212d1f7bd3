# The pick summary and the compartment pick sheets: picks of six in sequence order, set
# components, shared SKUs, bin locations and other places, the refusals; the summary's sums
# by location; the packing-slip names resolved to declared layouts.
quorvane_store_test(print_summary_test SOURCES print_summary_test.cpp)
