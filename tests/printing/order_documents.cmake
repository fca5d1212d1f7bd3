# Tests of this area are listed here.
# One order's packing slip (refusals, the four questions, stamps only after the print, the
# Pack & Hold placeholder, banners), the invoice over a payment's orders and its numbers,
# the invoice batch header; the slip and the invoice read back from their PDF.
quorvane_store_test(order_documents_test SOURCES order_documents_test.cpp)
# The label program: marked rows, the sheet dialog, order and customer labels, used
# positions and two labels per address, the country line, preview; a sheet read back.
quorvane_store_test(labels_test SOURCES labels_test.cpp)
# The label sheet dialog through Qt.
quorvane_store_test(label_views_test SOURCES label_views_test.cpp LINKS quorvane_ui Qt6::Test)
