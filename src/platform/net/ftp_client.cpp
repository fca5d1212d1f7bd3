/*
 * Moves single files between the disk and a server, either through libcurl or by copying within a
 * folder tree that plays the servers. Each curl transfer begins in ftpHandle(), which checks the
 * names, makes a fresh handle and returns null with a reason when it cannot; put() and get() then
 * add the local end and run it. The folder variant sends both directions through remoteFile(),
 * which checks the login and maps the remote name to a path. Every failed result gets its text
 * from failure(), so all of them read alike.
 */
#include "platform/net/ftp_client.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>

#include "platform/files/atomic_file.h"
#include "platform/net/curl_easy.h"

namespace quorvane::platform {

namespace {

namespace fs = std::filesystem;

bool validServer(std::string_view server) {
    if (server.empty()) {
        return false;
    }
    for (const char c : server) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= ' ' || byte >= 0x7f || c == '/' || c == '@' || c == '?' || c == '#' ||
            c == '\\') {
            return false;
        }
    }
    return true;
}

/// The remote name as a URL path: every byte but the unreserved ones and "/" as %XX; a
/// leading "/" (a name from the server's root) as "%2F", so libcurl does not take it as the
/// login folder.
std::string urlPath(std::string_view remoteName) {
    // Example: "/out/a b.txt" becomes "%2Fout/a%20b.txt". Only the slash at index 0 is encoded;
    // later ones stay separators between folders.
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string path;
    for (size_t i = 0; i < remoteName.size(); ++i) {
        const char c = remoteName[i];
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~' ||
                          (c == '/' && i > 0);
        if (keep) {
            path += c;
        } else {
            // The cast keeps the shift from working on a negative char: byte 0xE9 gives the
            // indexes 14 and 9, so "%E9".
            const auto byte = static_cast<unsigned char>(c);
            path += '%';
            path += kDigits[byte >> 4];
            path += kDigits[byte & 0x0f];
        }
    }
    return path;
}

/// What the caller reads of a failure: the client's text and which transfer it was.
std::string failure(std::string_view kind, const FtpLogin& login, const std::string& remoteName,
                    const std::string& text) {
    // Only the server and the remote name are taken from the login and the call; the password is
    // left out on purpose, as this text is shown to people.
    return "FTP " + std::string(kind) + " of " + remoteName + " on " + login.server +
           " failed: " + text;
}

// The libcurl write callback of get(). An exception must not travel through libcurl's C code, so
// it stops here; its text is lost, and the caller reads libcurl's own text for a write error
// instead.
size_t writeToAtomicFile(char* data, size_t size, size_t count, void* target) {
    try {
        static_cast<AtomicFile*>(target)->write(std::string_view(data, size * count));
    } catch (const std::exception&) {
        return 0;  // libcurl then ends the transfer with a write error
    }
    return size * count;
}

// Lets a unique_ptr close the file on every way out of put(). The pointer calls it only when it
// holds a file, so a failed fopen() never reaches fclose().
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

CurlFtpClient::CurlFtpClient(FtpOptions options) : m_options(std::move(options)) {}

namespace {

/// A handle set up for one transfer of `remoteName`; empty `error` when it is ready.
std::unique_ptr<CurlEasy> ftpHandle(const FtpOptions& options, const FtpLogin& login,
                                    const std::string& remoteName, std::string& url,
                                    std::string& error) {
    error.clear();
    if (!validServer(login.server)) {
        error = "The FTP server name \"" + login.server + "\" is not valid.";
        return nullptr;
    }
    // A name ending in "/" names a folder, not a file: in "a/" the last slash is at 1 and the size
    // is 2, so it is refused, while "a/b" passes. Without a slash the result is npos, which cannot
    // equal size() - 1 once the name is known not to be empty.
    const size_t slash = remoteName.find_last_of('/');
    if (remoteName.empty() || slash == remoteName.size() - 1) {
        error = "No remote file name was given.";
        return nullptr;
    }
    auto curl = std::make_unique<CurlEasy>();
    if (!curl->valid()) {
        error = curl_easy_strerror(CURLE_OUT_OF_MEMORY);
        return nullptr;
    }
    curl->configure({}, options.connectTo, options.timeout, options.connectTimeout);
    CURL* handle = curl->handle();
    url = "ftp://" + login.server + "/" + urlPath(remoteName);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // Limits the handle to this one scheme, whatever else libcurl was built to speak.
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "ftp");
    // Binary mode: text mode could convert line ends and so change the bytes of the file.
    curl_easy_setopt(handle, CURLOPT_TRANSFERTEXT, 0L);
    // TLS is taken when the server offers it (and then verified as always); a plain server
    // is still served, as the processors' servers may speak no TLS.
    curl_easy_setopt(handle, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_TRY));
    curl->setLogin(login.user, login.password);
    return curl;
}

}  // namespace

FtpResult CurlFtpClient::put(const FtpLogin& login, const fs::path& local,
                             const std::string& remoteName) {
    std::string url;
    std::string error;
    // The handle comes first, so a bad server or remote name is reported before the local file is
    // touched.
    std::unique_ptr<CurlEasy> curl = ftpHandle(m_options, login, remoteName, url, error);
    if (!curl) {
        return {false, failure("send", login, remoteName, error)};
    }
    std::error_code sizeError;
    // The overload with an error code does not throw; on failure the size it returns is
    // meaningless, so it is used only after the check of sizeError below.
    const auto size = fs::file_size(local, sizeError);
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(local.c_str(), "rb"));
    // Either step can fail by itself. When the file did open, the size lookup must be what failed,
    // and its code is the one described.
    if (!file || sizeError) {
        return {false, failure("send", login, remoteName,
                               "the local file " + local.string() + " cannot be read (" +
                                   std::strerror(file ? sizeError.value() : errno) + ").")};
    }
    CURL* handle = curl->handle();
    curl_easy_setopt(handle, CURLOPT_UPLOAD, 1L);
    // No read callback is set here; libcurl's default one reads from a FILE*. The file must stay
    // open until perform() has returned.
    curl_easy_setopt(handle, CURLOPT_READDATA, file.get());
    curl_easy_setopt(handle, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(size));
    if (curl->perform(error, login.password) != CURLE_OK) {
        return {false, failure("send", login, remoteName, error)};
    }
    return {true, {}};
}

FtpResult CurlFtpClient::get(const FtpLogin& login, const std::string& remoteName,
                             const fs::path& local) {
    std::string url;
    std::string error;
    std::unique_ptr<CurlEasy> curl = ftpHandle(m_options, login, remoteName, url, error);
    if (!curl) {
        return {false, failure("fetch", login, remoteName, error)};
    }
    // The block covers creating the file and committing it. Exceptions thrown while data arrives
    // never get this far, as the write callback turns them into a failed transfer.
    try {
        AtomicFile file(local);
        CURL* handle = curl->handle();
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &writeToAtomicFile);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &file);
        // Returning here destroys the file object without a commit, so a partly received file does
        // not take the place of the local one.
        if (curl->perform(error, login.password) != CURLE_OK) {
            return {false, failure("fetch", login, remoteName, error)};
        }
        // Reached only after CURLE_OK; committing any earlier could put an incomplete file in
        // place.
        file.commit(true);
    } catch (const std::exception& e) {
        return {false, failure("fetch", login, remoteName, e.what())};
    }
    return {true, {}};
}

// --- the folder stand-in ----------------------------------------------------------------------

FolderFtpClient::FolderFtpClient(fs::path root) : m_root(std::move(root)) {}

// Naming the same server and user again replaces the password. The line break in the key keeps the
// two parts apart: without it, "ab" with "c" and "a" with "bc" would be one entry.
void FolderFtpClient::acceptLogin(const std::string& server, const std::string& user,
                                  const std::string& password) {
    m_logins[server + "\n" + user] = Secret(password);
    fs::create_directories(serverFolder(server));
}

fs::path FolderFtpClient::serverFolder(const std::string& server) const {
    return m_root / server;
}

fs::path FolderFtpClient::remoteFile(const FtpLogin& login, const std::string& remoteName,
                                     std::string& error) const {
    // The login is checked before the name, so a refused caller learns nothing about the name. An
    // unknown user and a wrong password get the same text.
    const auto found = m_logins.find(login.server + "\n" + login.user);
    if (found == m_logins.end() || !(found->second == login.password)) {
        error = "Access denied: 530";
        return {};
    }
    // Drops a leading "/". Appending an absolute path to the server's folder would discard that
    // folder and yield the absolute path alone.
    const fs::path relative = fs::path(remoteName).relative_path();
    for (const fs::path& part : relative) {
        // Compares whole path parts: "a/../b" is refused although it would stay inside, while
        // "a..b" is an ordinary name.
        if (part == "..") {
            error = "The remote name " + remoteName + " leaves the server's folder.";
            return {};
        }
    }
    // "/" leaves an empty relative path, and "a/" has no file name at its end; both are refused.
    if (relative.empty() || !relative.has_filename()) {
        error = "No remote file name was given.";
        return {};
    }
    return serverFolder(login.server) / relative;
}

FtpResult FolderFtpClient::put(const FtpLogin& login, const fs::path& local,
                               const std::string& remoteName) {
    // Recorded before any check, so calls() also lists the transfers that were refused or failed.
    m_calls.push_back({"put", login.server, login.user, remoteName});
    std::string error;
    const fs::path target = remoteFile(login, remoteName, error);
    if (target.empty()) {
        return {false, failure("send", login, remoteName, error)};
    }
    // A missing remote folder is an error rather than being created; a test has to make it under
    // serverFolder() first.
    if (!fs::is_directory(target.parent_path())) {
        return {false, failure("send", login, remoteName, "Failed FTP upload: 553")};
    }
    std::error_code copyError;
    fs::copy_file(local, target, fs::copy_options::overwrite_existing, copyError);
    if (copyError) {
        return {false, failure("send", login, remoteName, copyError.message())};
    }
    return {true, {}};
}

FtpResult FolderFtpClient::get(const FtpLogin& login, const std::string& remoteName,
                               const fs::path& local) {
    m_calls.push_back({"get", login.server, login.user, remoteName});
    std::string error;
    const fs::path source = remoteFile(login, remoteName, error);
    if (source.empty()) {
        return {false, failure("fetch", login, remoteName, error)};
    }
    if (!fs::is_regular_file(source)) {
        return {false, failure("fetch", login, remoteName, "Remote file not found")};
    }
    std::error_code copyError;
    fs::copy_file(source, local, fs::copy_options::overwrite_existing, copyError);
    // Permissions are set only after a good copy. Running this regardless would overwrite
    // copyError and hide why the copy failed.
    if (!copyError) {
        fs::permissions(local, fs::perms::owner_read | fs::perms::owner_write, copyError);
    }
    if (copyError) {
        return {false, failure("fetch", login, remoteName, copyError.message())};
    }
    return {true, {}};
}

}  // namespace quorvane::platform
