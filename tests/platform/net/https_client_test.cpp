#include "platform/net/https_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/https_peer.h"
#include "support/outside_tools.h"

namespace quorvane::platform {
namespace {

using testing::HttpsPeer;
using testing::HttpsPeerReply;

struct EncodeCase {
    const char* name;
    std::string text;
    const char* encoded;
};

const EncodeCase kEncodeCases[] = {
    {"UnreservedKept", "AZaz09-._~", "AZaz09-._~"},
    {"BlankIsPlus", "12 Oak St  ", "12+Oak+St++"},
    {"ReservedAsUpperHex", "a&b=c+d%e/f?g#h", "a%26b%3Dc%2Bd%25e%2Ff%3Fg%23h"},
    {"QuotesAndComma", "O'Neil, \"Jr\"", "O%27Neil%2C+%22Jr%22"},
    {"LineBreaksAndNul", std::string("a\r\nb\0c", 6), "a%0D%0Ab%00c"},
    {"BytesAbove127", "Caf\xc3\xa9", "Caf%C3%A9"},
    {"Empty", "", ""},
};

class FormEncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(FormEncodeTest, EncodesAsAnOrdinaryForm) {
    EXPECT_EQ(HttpsClient::formEncode(GetParam().text), GetParam().encoded);
}

INSTANTIATE_TEST_SUITE_P(Texts, FormEncodeTest, ::testing::ValuesIn(kEncodeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FormBodyTest, JoinsFieldsInTheOrderAddedWithAmpersands) {
    EXPECT_EQ(HttpsClient::formBody({{"batchcount", "2"},
                                     {"1_FNAME", "Ann Lee  "},
                                     {"1_STREET", "1 A&B Rd"},
                                     {"empty", ""}}),
              "batchcount=2&1_FNAME=Ann+Lee++&1_STREET=1+A%26B+Rd&empty=");
    EXPECT_EQ(HttpsClient::formBody({}), "");
}

TEST(HttpsClientTest, OpenRefusesHostsThatAreNoPlainName) {
    HttpsClient client;
    for (const char* host : {"", "a/b", "host:8443", "user@host", "ho st", "h?x", "h#x"}) {
        EXPECT_FALSE(client.open(host)) << host;
    }
    EXPECT_TRUE(client.open("ncserver"));
    EXPECT_EQ(client.url("post.cgi"), "https://ncserver:443/post.cgi");
    EXPECT_EQ(client.url("/gw/post.cgi"), "https://ncserver:443/gw/post.cgi");
}

TEST(HttpsClientTest, APostBeforeOpenFails) {
    HttpsClient client;
    client.addField("a", "b");
    const HttpsReply reply = client.post("/x");
    EXPECT_EQ(reply.result, -1);
    EXPECT_FALSE(reply.error.empty());
}

class HttpsPostTest : public ::testing::Test {
protected:
    void SetUp() override { QUORVANE_REQUIRE_PYTHON(); }

    static HttpsOptions optionsFor(const HttpsPeer& peer,
                                   std::chrono::milliseconds timeout = std::chrono::seconds(20)) {
        HttpsOptions options;
        options.caFile = peer.caFile();
        options.connectTo = {peer.connectTo()};
        options.timeout = timeout;
        options.connectTimeout = std::chrono::seconds(5);
        return options;
    }
};

TEST_F(HttpsPostTest, PostsTheFormAndGivesTheReplyAndResendsTheSameFields) {
    HttpsPeer peer({HttpsPeerReply::answer("batchsuccess=1\r\n1_transid=7\r\n"),
                    HttpsPeerReply::answer("second")});
    ASSERT_TRUE(peer.started());
    HttpsClient client(optionsFor(peer));
    ASSERT_TRUE(client.open("ncserver", "", Secret()));
    client.addField("batchcount", "1");
    client.addField("1_FNAME", "Zoë O'Neil ");
    HttpsReply reply = client.post("/gateway/post.cgi");
    EXPECT_EQ(reply.result, 0) << reply.error;
    EXPECT_TRUE(reply.ok());
    EXPECT_EQ(reply.httpStatus, 200);
    EXPECT_EQ(reply.body, "batchsuccess=1\r\n1_transid=7\r\n");
    EXPECT_EQ(reply.error, "");

    reply = client.post("/gateway/post.cgi");
    EXPECT_EQ(reply.result, 0) << reply.error;
    EXPECT_EQ(reply.body, "second");

    const std::vector<testing::HttpsPeerRequest> requests = peer.requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const testing::HttpsPeerRequest& request : requests) {
        EXPECT_EQ(request.method, "POST");
        EXPECT_EQ(request.path, "/gateway/post.cgi");
        EXPECT_EQ(request.host, "ncserver");
        EXPECT_EQ(request.contentType, "application/x-www-form-urlencoded");
        EXPECT_EQ(request.body, "batchcount=1&1_FNAME=Zo%C3%AB+O%27Neil+");
        EXPECT_EQ(request.authorization, "");
    }
    client.close();
    EXPECT_TRUE(client.fields().empty());
    EXPECT_EQ(client.post("/gateway/post.cgi").result, -1);
}

TEST_F(HttpsPostTest, ALoginTravelsAsBasicAuthorisationNeverInTheUrlOrBody) {
    HttpsPeer peer({HttpsPeerReply::answer("ok")});
    ASSERT_TRUE(peer.started());
    HttpsClient client(optionsFor(peer));
    ASSERT_TRUE(client.open("ncserver", "merchant", Secret("Pass-Word-91")));
    client.addField("a", "1");
    const HttpsReply reply = client.post("/p");
    ASSERT_EQ(reply.result, 0) << reply.error;
    const std::vector<testing::HttpsPeerRequest> requests = peer.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, "/p");
    EXPECT_EQ(requests[0].body, "a=1");
    // "merchant:Pass-Word-91" in base 64.
    EXPECT_EQ(requests[0].authorization, "Basic bWVyY2hhbnQ6UGFzcy1Xb3JkLTkx");
}

struct FailureCase {
    const char* name;
    HttpsPeerReply reply;
    int result;
    const char* body;
};

class HttpsFailureTest : public HttpsPostTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(HttpsFailureTest, EndsInAFailedPostWithTheClientsNumberAndText) {
    const FailureCase& c = GetParam();
    HttpsPeer peer({c.reply});
    ASSERT_TRUE(peer.started());
    HttpsClient client(optionsFor(peer, std::chrono::milliseconds(800)));
    ASSERT_TRUE(client.open("ncserver"));
    client.addField("1_CARDNUMBER", "4111111111111111");
    const auto started = std::chrono::steady_clock::now();
    const HttpsReply reply = client.post("/post");
    EXPECT_EQ(reply.result, c.result) << reply.error;
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.body, c.body);
    EXPECT_FALSE(reply.error.empty());
    EXPECT_EQ(reply.error.find("4111"), std::string::npos) << reply.error;
    // Even silence ends: the time limit, not the server, decides.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
    EXPECT_EQ(peer.requests().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Replies, HttpsFailureTest,
    ::testing::Values(FailureCase{"Status500", HttpsPeerReply::answer("server broke", 500), 500,
                                  "server broke"},
                      FailureCase{"Status404", HttpsPeerReply::answer("", 404), 404, ""},
                      FailureCase{"DroppedConnection", HttpsPeerReply::drop(), 52, ""},
                      FailureCase{"Silence", HttpsPeerReply::silent(), HttpsClient::kTimedOut, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpsPostTest, Status500SaysSoInItsText) {
    HttpsPeer peer({HttpsPeerReply::answer("x", 500)});
    ASSERT_TRUE(peer.started());
    HttpsClient client(optionsFor(peer));
    ASSERT_TRUE(client.open("ncserver"));
    EXPECT_EQ(client.post("/post").error, "HTTP status 500");
}

TEST_F(HttpsPostTest, ACertificateNotTrustedOrForAnotherHostIsRefusedBeforeAnythingIsSent) {
    // Signed by the peer's own CA, which the system's store does not hold.
    {
        HttpsPeer peer({HttpsPeerReply::answer("ok")});
        ASSERT_TRUE(peer.started());
        HttpsOptions options = optionsFor(peer);
        options.caFile.clear();
        HttpsClient client(options);
        ASSERT_TRUE(client.open("ncserver"));
        client.addField("secret", "4111111111111111");
        const HttpsReply reply = client.post("/post");
        EXPECT_EQ(reply.result, 60) << reply.error;  // CURLE_PEER_FAILED_VERIFICATION
        EXPECT_TRUE(peer.requests().empty());
    }
    // Trusted CA, but the certificate names another host.
    {
        HttpsPeer peer({HttpsPeerReply::answer("ok")}, "ncserver", true);
        ASSERT_TRUE(peer.started());
        HttpsClient client(optionsFor(peer));
        ASSERT_TRUE(client.open("ncserver"));
        client.addField("secret", "4111111111111111");
        const HttpsReply reply = client.post("/post");
        EXPECT_EQ(reply.result, 60) << reply.error;
        EXPECT_TRUE(peer.requests().empty());
    }
}

}  // namespace
}  // namespace quorvane::platform
