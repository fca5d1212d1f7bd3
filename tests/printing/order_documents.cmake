# Tests of this area are listed here.
# One order's packing slip (refusals, the four questions, stamps only after the print, the
# Pack & Hold placeholder, banners), the invoice over a payment's orders and its numbers,
# the invoice batch header; the slip and the invoice read back from their PDF.
quorvane_store_test(order_documents_test SOURCES order_documents_test.cpp)
