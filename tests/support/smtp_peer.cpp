/*
 * Runs a mail server script for a test and reads back the messages it stored. One temporary folder
 * carries the port file, the log, the stored messages and their split parts. Each reading calls
 * the same script again in its split mode, which takes a message apart into text files that are
 * then loaded.
 */
#include "support/smtp_peer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/file_support.h"
#include "support/outside_tools.h"
#include "support/python_peer.h"

namespace quorvane::testing {

SmtpPeer::SmtpPeer(std::string mode) {
    const std::filesystem::path log = m_dir.path() / "peer.log";
    m_pid = startPythonPeer("smtp_peer.py", {"serve", m_dir.path().string(), mode}, log);
    // After a failed start this is 0, with the test failure already recorded.
    m_port = waitForPeerPort(m_pid, m_dir.path() / "port.txt", log);
}

SmtpPeer::~SmtpPeer() {
    stopPeer(m_pid);
}

std::string SmtpPeer::server() const {
    return "127.0.0.1:" + std::to_string(m_port);
}

std::vector<SmtpPeer::Mail> SmtpPeer::mails() const {
    std::vector<Mail> out;
    // Messages are numbered from 1 without a gap: with 1.eml and 2.eml there, the missing 3.eml
    // ends the loop.
    for (int n = 1;; ++n) {
        const std::filesystem::path eml = m_dir.path() / "mail" / (std::to_string(n) + ".eml");
        if (!std::filesystem::exists(eml)) {
            break;
        }
        Mail mail;
        mail.folder = m_dir.path() / "split" / std::to_string(n);
        const std::string command =
            std::string(kPython) + " " +
            shellQuoted(std::string(QUORVANE_TEST_SUPPORT_DIR) + "/smtp_peer.py") + " split " +
            shellQuoted(eml.string()) + " " + shellQuoted(mail.folder.string()) + " 2>&1";
        // A failed split has already failed the test through commandOutput; the mails read before
        // it are still returned.
        if (!commandOutput(command)) {
            break;
        }
        mail.envelope = readFile(m_dir.path() / "mail" / (std::to_string(n) + ".env"));
        mail.from = readFile(mail.folder / "from.txt");
        mail.to = readFile(mail.folder / "to.txt");
        mail.subject = readFile(mail.folder / "subject.txt");
        mail.body = readFile(mail.folder / "body.txt");
        // One attachment name per line; an empty text gives no names.
        std::istringstream names(readFile(mail.folder / "attachments.txt"));
        for (std::string name; std::getline(names, name);) {
            mail.attachments.push_back(name);
        }
        out.push_back(std::move(mail));
    }
    return out;
}

}  // namespace quorvane::testing
