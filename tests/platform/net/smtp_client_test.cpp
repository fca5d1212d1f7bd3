#include "platform/net/smtp_client.h"

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/file_support.h"
#include "support/outside_tools.h"
#include "support/smtp_peer.h"
#include "support/temp_dir.h"

namespace quorvane::platform {
namespace {

using namespace std::chrono_literals;

MailMessage message(const std::string& server) {
    MailMessage m;
    m.server = server;
    m.senderAddress = "orders@harrow.test";
    m.senderName = "Harrow \"Main\" Goods";
    m.recipient = "sales@vendor.test";
    m.subject = "Harrow Goods Purchase Order";
    m.body = "Purchase Order #12 is attached to this email as PO#12.pdf";
    return m;
}

// --- gaps ---------------------------------------------------------------------------------------

struct GapCase {
    const char* name;
    std::function<void(MailMessage&)> change;
    const char* gap;  // the start of the text; "" for none
};

class MailSettingsGapTest : public ::testing::TestWithParam<GapCase> {};

TEST_P(MailSettingsGapTest, FirstGap) {
    MailMessage m = message("mail.harrow.test");
    GetParam().change(m);
    const std::string gap = mailSettingsGap(m);
    EXPECT_EQ(gap.substr(0, std::string(GetParam().gap).size()), GetParam().gap) << gap;
    EXPECT_EQ(gap.empty(), std::string(GetParam().gap).empty()) << gap;
    if (!gap.empty()) {
        // Nothing is tried when the settings have a gap.
        SmtpMailSender sender;
        const MailResult result = sender.send(m);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, gap);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, MailSettingsGapTest,
    ::testing::Values(
        GapCase{"Complete", [](MailMessage&) {}, ""},
        GapCase{"ServerWithPort", [](MailMessage& m) { m.server = "mail.harrow.test:587"; }, ""},
        GapCase{"SmtpsUrl", [](MailMessage& m) { m.server = "smtps://mail.harrow.test"; }, ""},
        GapCase{"NoServer", [](MailMessage& m) { m.server = "  "; }, "The mail server is not set."},
        GapCase{"ServerWithPath", [](MailMessage& m) { m.server = "mail.test/x"; },
                "The mail server \"mail.test/x\" is not a usable server name."},
        GapCase{"OtherScheme", [](MailMessage& m) { m.server = "http://mail.test"; },
                "The mail server"},
        GapCase{"BadPort", [](MailMessage& m) { m.server = "mail.test:25x"; }, "The mail server"},
        GapCase{"NoSender", [](MailMessage& m) { m.senderAddress = ""; },
                "The sender address is not set."},
        GapCase{"SenderWithoutAt", [](MailMessage& m) { m.senderAddress = "orders"; },
                "The sender address \"orders\" is not a usable e-mail address."},
        GapCase{"NoRecipient", [](MailMessage& m) { m.recipient = ""; },
                "The recipient address is not set."},
        GapCase{"RecipientWithACommand",
                [](MailMessage& m) { m.recipient = "a@b.test>\r\nRCPT TO:<c@d.test"; },
                "The recipient address \"a@b.test> RCPT TO:<c@d.test\" is not a usable"},
        GapCase{"TwoRecipients", [](MailMessage& m) { m.recipient = "a@b.test,c@d.test"; },
                "The recipient address"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- the message --------------------------------------------------------------------------------

TEST(ComposeMailTest, HeadersAndTextWithoutAttachment) {
    MailMessage m = message("mail.test");
    m.subject = "Line\r\nBcc: x@y.test";
    std::string wire;
    std::string error;
    ASSERT_TRUE(composeMail(m, "Tue, 05 Mar 2024 14:07:09 +0000", "B", wire, error));
    EXPECT_EQ(wire,
              "Date: Tue, 05 Mar 2024 14:07:09 +0000\r\n"
              "From: \"Harrow \\\"Main\\\" Goods\" <orders@harrow.test>\r\n"
              "To: <sales@vendor.test>\r\n"
              "Subject: Line Bcc: x@y.test\r\n"
              "MIME-Version: 1.0\r\n"
              "Content-Type: text/plain; charset=UTF-8\r\n"
              "Content-Transfer-Encoding: base64\r\n\r\n"
              // "Purchase Order #12 is attached to this email as PO#12.pdf\r\n"
              "UHVyY2hhc2UgT3JkZXIgIzEyIGlzIGF0dGFjaGVkIHRvIHRoaXMgZW1haWwgYXMgUE8jMTIucGRm\r\n"
              "DQo=\r\n");
}

TEST(ComposeMailTest, AnUnreadableAttachmentIsAnError) {
    MailMessage m = message("mail.test");
    m.attachment = "/no/such/folder/PO#1.pdf";
    std::string wire = "untouched";
    std::string error;
    EXPECT_FALSE(composeMail(m, "d", "B", wire, error));
    EXPECT_EQ(wire, "untouched");
    EXPECT_NE(error.find("/no/such/folder/PO#1.pdf"), std::string::npos);
}

// --- over the wire ------------------------------------------------------------------------------

#define REQUIRE_PEER()             \
    do {                           \
        QUORVANE_REQUIRE_PYTHON(); \
    } while (false)

TEST(SmtpMailSenderTest, TheMailArrivesWithItsAttachment) {
    REQUIRE_PEER();
    testing::SmtpPeer peer;
    ASSERT_TRUE(peer.started());
    testing::TempDir dir;
    // Every byte value, so the attachment comes back exactly.
    std::string bytes;
    for (int round = 0; round < 40; ++round) {
        for (int b = 0; b < 256; ++b) {
            bytes += static_cast<char>(b);
        }
    }
    const std::filesystem::path file = dir.path() / "PO#12.pdf";
    {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }
    MailMessage m = message(peer.server());
    m.senderName = "Harrow Goods";
    m.body = "First line\n.A line starting with a dot\nLast line";
    m.attachment = file;
    SmtpMailSender sender(SmtpOptions{.timeout = 20s, .connectTimeout = 5s});
    const MailResult result = sender.send(m);
    ASSERT_TRUE(result.ok) << result.error;
    const auto mails = peer.mails();
    ASSERT_EQ(mails.size(), 1u);
    const auto& mail = mails.front();
    EXPECT_EQ(mail.envelope, "MAIL FROM:<orders@harrow.test>\nRCPT TO:<sales@vendor.test>\n");
    EXPECT_EQ(mail.from, "Harrow Goods <orders@harrow.test>");
    EXPECT_EQ(mail.to, "sales@vendor.test");
    EXPECT_EQ(mail.subject, "Harrow Goods Purchase Order");
    EXPECT_EQ(mail.body, "First line\r\n.A line starting with a dot\r\nLast line\r\n");
    ASSERT_EQ(mail.attachments, std::vector<std::string>{"PO#12.pdf"});
    EXPECT_EQ(testing::readFile(mail.folder / "PO#12.pdf"), bytes);
}

TEST(SmtpMailSenderTest, ARefusedRecipientIsAnErrorText) {
    REQUIRE_PEER();
    testing::SmtpPeer peer("refuse-rcpt");
    ASSERT_TRUE(peer.started());
    SmtpMailSender sender(SmtpOptions{.timeout = 20s, .connectTimeout = 5s});
    const MailResult result = sender.send(message(peer.server()));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_TRUE(peer.mails().empty());
}

TEST(SmtpMailSenderTest, AServerThatNeverAnswersEndsAtTheTimeLimit) {
    REQUIRE_PEER();
    testing::SmtpPeer peer("silent");
    ASSERT_TRUE(peer.started());
    SmtpMailSender sender(SmtpOptions{.timeout = 1s, .connectTimeout = 1s});
    const MailResult result = sender.send(message(peer.server()));
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("imed out"), std::string::npos) << result.error;
}

TEST(SmtpMailSenderTest, NoServerListeningIsAnErrorText) {
    REQUIRE_PEER();
    // A port just given up by a listener of ours: nothing listens there now.
    int port = 0;
    {
        testing::SmtpPeer peer;
        ASSERT_TRUE(peer.started());
        port = peer.port();
    }
    SmtpMailSender sender(SmtpOptions{.timeout = 5s, .connectTimeout = 2s});
    const MailResult result = sender.send(message("127.0.0.1:" + std::to_string(port)));
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
}

}  // namespace
}  // namespace quorvane::platform
