/*
 * Runs a scripted HTTPS server as a Python child process and deals with it through files in a
 * temporary folder. The constructor writes the script, has openssl make the certificates, starts
 * the server and waits for port.txt; when the certificates fail, the port stays 0 and started() is
 * false. Later calls rewrite script.txt or sitekey.txt, and requests() reads back what the server
 * recorded.
 */
#include "support/https_peer.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "support/file_support.h"
#include "support/outside_tools.h"
#include "support/python_peer.h"

namespace quorvane::testing {

namespace {

// Two lower-case digits for each byte, so a body with spaces or line ends still fits on one script
// line: "OK" becomes "4f4b".
std::string hex(const std::string& bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const char c : bytes) {
        // Where char is signed, a byte from 0x80 up would be negative and index outside kDigits
        // without this cast.
        const auto byte = static_cast<unsigned char>(c);
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

/// Makes a CA and a certificate it signs for `subjectName` in `folder` (ca.pem, cert.pem,
/// key.pem); false after a test failure.
bool makeCertificates(const std::filesystem::path& folder, const std::string& subjectName) {
    const std::string dir = shellQuoted(folder.string());
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // The host name goes into subjectAltName because TLS clients check it there; the signing step
    // below takes it from this file.
    std::ofstream(folder / "server.ext") << "subjectAltName=DNS:" << subjectName << "\n"
                                         << "extendedKeyUsage=serverAuth\n";
    // The file names are relative to the folder entered by cd. Each step needs the files of the
    // one before, and && ends the chain at the first that fails.
    const std::string command =
        "cd " + dir + " && openssl req -x509" + ec +
        " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Quorvane test CA' 2>&1 && openssl req" +
        ec + " -keyout key.pem -out server.csr -subj " + shellQuoted("/CN=" + subjectName) +
        " 2>&1 && openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial"
        " -out cert.pem -days 2 -extfile server.ext 2>&1";
    return commandOutput(command).has_value();
}

}  // namespace

HttpsPeer::HttpsPeer(std::vector<HttpsPeerReply> replies, std::string hostName,
                     bool certificateForOtherHost)
    : m_hostName(std::move(hostName)), m_replies(std::move(replies)) {
    // The script is in place before the server starts, so the first request already finds its
    // reply.
    writeScript();
    if (!makeCertificates(m_dir.path(), certificateForOtherHost ? "other.invalid" : m_hostName)) {
        return;
    }
    const std::filesystem::path log = m_dir.path() / "peer.log";
    m_pid = startPythonPeer("https_peer.py", {m_dir.path().string()}, log);
    m_port = waitForPeerPort(m_pid, m_dir.path() / "port.txt", log);
}

HttpsPeer::~HttpsPeer() {
    stopPeer(m_pid);
}

std::string HttpsPeer::connectTo() const {
    return m_hostName + ":443:127.0.0.1:" + std::to_string(m_port);
}

void HttpsPeer::requireSignature(const std::string& siteString) {
    std::ofstream key(m_dir.path() / "sitekey.txt", std::ios::binary | std::ios::trunc);
    key << siteString;
}

void HttpsPeer::addReplies(const std::vector<HttpsPeerReply>& replies) {
    // New replies go at the end only: request n is answered by reply n, so the places of earlier
    // ones must not shift.
    m_replies.insert(m_replies.end(), replies.begin(), replies.end());
    writeScript();
}

void HttpsPeer::writeScript() const {
    std::ostringstream script;
    for (const HttpsPeerReply& reply : m_replies) {
        switch (reply.kind) {
            case HttpsPeerReply::Kind::Answer:
                // answer("OK") gives the line "answer 200 4f4b"; an empty body leaves nothing
                // after the last space.
                script << "answer " << reply.status << " " << hex(reply.body) << "\n";
                break;
            case HttpsPeerReply::Kind::Drop:
                script << "drop\n";
                break;
            case HttpsPeerReply::Kind::Silent:
                script << "silent\n";
                break;
        }
    }
    // The server may read while this writes. The rename within one folder replaces script.txt in
    // one step, so a reader gets the old script or the new one, never half of one.
    const std::filesystem::path temporary = m_dir.path() / "script.tmp";
    std::ofstream(temporary, std::ios::binary | std::ios::trunc) << script.str();
    std::filesystem::rename(temporary, m_dir.path() / "script.txt");
}

std::vector<HttpsPeerRequest> HttpsPeer::requests() const {
    std::vector<HttpsPeerRequest> requests;
    const std::filesystem::path folder = m_dir.path() / "requests";
    // Requests are numbered from 0 without gaps, so the first missing .meta file ends the list.
    for (int n = 0;; ++n) {
        const std::filesystem::path meta = folder / (std::to_string(n) + ".meta");
        if (!std::filesystem::exists(meta)) {
            break;
        }
        std::istringstream lines(readFile(meta));
        HttpsPeerRequest request;
        // The .meta file holds one value a line in this fixed order; an absent line leaves its
        // field empty. The body has a file of its own, as it may contain line ends.
        std::getline(lines, request.method);
        std::getline(lines, request.path);
        std::getline(lines, request.host);
        std::getline(lines, request.contentType);
        std::getline(lines, request.authorization);
        request.body = readFile(folder / (std::to_string(n) + ".body"));
        requests.push_back(std::move(request));
    }
    return requests;
}

}  // namespace quorvane::testing
