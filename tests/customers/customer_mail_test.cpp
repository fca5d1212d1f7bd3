/*
 * Checks what emailCustomer() does with an address: it either hands a percent-encoded mailto link
 * to the context's mail handler or shows the timed e-mail notice. A recording handler stands in
 * for the desktop's mail program and can be told to fail. Both results are compared in each case,
 * because a failing handler gives a link and a notice together.
 */
#include "customers/customer_mail.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "customer_fixture.h"
#include "order_entry/order_services.h"
#include "platform/net/desktop_mail.h"

namespace quorvane::customers {
namespace {

class CustomerMailTest : public testing::CustomerTest {};

TEST_P(CustomerMailTest, TheAddressGoesToTheMailHandlerPercentEncodedOrGivesTheNote) {
    installation();
    struct Case {
        const char* name;
        std::string address;
        bool handlerSucceeds;
        std::string opened;  // empty: nothing handed to the handler
        bool note;
    };
    // Outer blanks are trimmed before encoding, while inner ones become %20. The @ stays as it is,
    // and a letter outside ASCII is encoded byte by byte, so ü gives %C3%BC. An address with a
    // control character is refused whole instead of being cut at that character.
    const std::vector<Case> cases = {
        {"Plain", "ada@example.com", true, "mailto:ada@example.com", false},
        {"PlusAndSpaces", "a+b c@example.com", true, "mailto:a%2Bb%20c@example.com", false},
        {"FieldPadding", "  ada@example.com   ", true, "mailto:ada@example.com", false},
        {"QueryAndHash", "x?cc=y&z#w@example.com", true, "mailto:x%3Fcc%3Dy%26z%23w@example.com",
         false},
        {"NotAscii", "j\xc3\xbcrgen@example.de", true, "mailto:j%C3%BCrgen@example.de", false},
        {"LineBreakRefused", "ada@example.com\r\nBcc: eve@example.com", true, "", true},
        {"TabRefused", "ada@\texample.com", true, "", true},
        {"DeleteRefused", std::string("ada@example.com") + '\x7f', true, "", true},
        {"Empty", "", true, "", true},
        {"HandlerFails", "ada@example.com", false, "mailto:ada@example.com", true},
    };
    // A new rig and handler for each case, so notices and links from one case cannot show up in
    // the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::SessionRig& rig = start();
        platform::RecordingMailHandler handler;
        handler.setSucceeds(c.handlerSucceeds);
        rig.context->setMailHandler(&handler);
        emailCustomer(*rig.session, c.address);
        // An empty expected link means the handler must not have been called at all, which differs
        // from being called with empty text.
        EXPECT_EQ(handler.opened(), c.opened.empty() ? std::vector<std::string>{}
                                                     : std::vector<std::string>{c.opened});
        const std::vector<platform::ShownEntry> expected =
            c.note ? std::vector<platform::ShownEntry>{{platform::ShownKind::TimedNotice,
                                                        std::string(order_entry::kEmailErrorText)}}
                   : std::vector<platform::ShownEntry>{};
        EXPECT_EQ(rig.ui.shown(), expected);
    }
}

// No setMailHandler() call here, so the session has no handler to pass the link to.
TEST_P(CustomerMailTest, WithoutAMailHandlerTheNoteShows) {
    installation();
    testing::SessionRig& rig = start();
    emailCustomer(*rig.session, "ada@example.com");
    EXPECT_EQ(rig.ui.shown(),
              (std::vector<platform::ShownEntry>{
                  {platform::ShownKind::TimedNotice, std::string(order_entry::kEmailErrorText)}}));
}

QUORVANE_INSTANTIATE_ENGINES(CustomerMailTest);

}  // namespace
}  // namespace quorvane::customers
