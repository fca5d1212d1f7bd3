/*
 * Turns an e-mail address into a percent-encoded mailto link and hands it to the session's mail
 * handler. An empty link, a null handler and a failed open all end in the same error note.
 */
#include "customers/customer_mail.h"

#include "order_entry/order_services.h"
#include "platform/net/desktop_mail.h"
#include "platform/store/value.h"

namespace quorvane::customers {

std::string mailtoUrl(std::string_view address) {
    const std::string trimmed = platform::alltrim(address);
    if (trimmed.empty()) {
        return {};
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string url = "mailto:";
    for (const char c : trimmed) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            // A line break or other control character would smuggle headers or a body
            // into the message.
            return {};
        }
        const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '@';
        if (plain) {
            url += c;
        } else {
            // Any other byte becomes a percent sign and two hex digits, high half first: '+'
            // (0x2B) gives %2B, and a two-byte UTF-8 letter gives two such triples.
            url += '%';
            url += kHex[byte >> 4];
            url += kHex[byte & 0x0f];
        }
    }
    return url;
}

void emailCustomer(core::Session& session, std::string_view address) {
    const std::string url = mailtoUrl(address);
    platform::MailHandler* handler = session.context().mailHandler();
    // The order of these tests matters: the handler is used after the link and the pointer have
    // passed.
    if (url.empty() || handler == nullptr || !handler->open(url)) {
        order_entry::Email_Error_Trap(session);
    }
}

}  // namespace quorvane::customers
