/*
 * Makes, checks and shares the test certificate authority's files by running the openssl program.
 * load() takes an exclusive flock on a lock file beside the test program. It then checks that the
 * six needed files exist and that the server certificate chains to the CA and is still valid a day
 * from now. Otherwise it builds a complete new set in a temporary folder and renames it into
 * place. get() runs load once per process, and load ends by copying the CA certificate to
 * cacert.pem beside the program.
 */
#include "tests/kit/TestCA.h"

#include "tests/kit/ChildProcess.h"
#include "tests/kit/TestFiles.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testkit {

namespace {

// Our own configuration, so the system's openssl.cnf cannot change what gets made.
const char* const kOpensslConfig = R"([req]
distinguished_name = dn
prompt = no

[dn]
CN = unused

[ca_ext]
basicConstraints = critical,CA:TRUE
keyUsage = critical,keyCertSign,cRLSign
subjectKeyIdentifier = hash

[server_ext]
basicConstraints = critical,CA:FALSE
keyUsage = critical,digitalSignature,keyEncipherment
extendedKeyUsage = serverAuth
subjectAltName = IP:127.0.0.1,DNS:localhost
subjectKeyIdentifier = hash
authorityKeyIdentifier = keyid,issuer
)";

const std::chrono::seconds kLockWait(120);

// Serialises the test programs that share one build's CA files.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        _fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (_fd < 0)
            throw std::runtime_error("cannot open lock file " + path);
        auto deadline = std::chrono::steady_clock::now() + kLockWait;
        // Non-blocking attempts every 20 ms stand in for a blocking flock, so a holder that never
        // lets go ends in an error after kLockWait rather than a hang.
        while (flock(_fd, LOCK_EX | LOCK_NB) != 0) {
            if (std::chrono::steady_clock::now() >= deadline) {
                close(_fd);
                throw std::runtime_error("timed out waiting for " + path);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }
    // Releasing and closing in the destructor frees the lock even when regeneration throws.
    ~FileLock() {
        flock(_fd, LOCK_UN);
        close(_fd);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int _fd = -1;
};

int openssl(const std::string& folder, std::vector<std::string> args) {
    args.insert(args.begin(), "openssl");
    // Output goes to openssl.log in the folder, which opensslOrThrow quotes when a run fails.
    return runProgram(args, folder + "openssl.log");
}

void opensslOrThrow(const std::string& folder, const std::vector<std::string>& args) {
    if (openssl(folder, args) != 0)
        throw std::runtime_error("openssl " + args.front() + " failed:\n" + readFile(folder + "openssl.log"));
}

std::string randomSerial() {
    std::random_device device;
    char text[32];
    // The top bit of the first word is cleared so the 64-bit serial stays positive; %08x pads each
    // half to eight hex digits.
    std::snprintf(text, sizeof(text), "0x%08x%08x", device() & 0x7fffffffu, device());
    return text;
}

std::vector<std::string> newKeyArgs(const std::string& keyFile) {
    // Each key is a fresh, unencrypted P-256 EC key written to keyFile.
    return {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-noenc", "-keyout", keyFile};
}

void makeCa(const std::string& folder, const std::string& name, const std::string& subject) {
    // Self-signed for 3650 days, with the CA extensions from the configuration written into the
    // folder.
    std::vector<std::string> args = {"req",         "-x509",  "-config", folder + "openssl.cnf",
                                     "-extensions", "ca_ext", "-days",   "3650",
                                     "-subj",       subject,  "-out",    folder + name + ".pem"};
    for (const std::string& arg : newKeyArgs(folder + name + ".key"))
        args.push_back(arg);
    opensslOrThrow(folder, args);
}

// A server certificate for 127.0.0.1 and localhost, named name, signed by the CA named ca.
void makeServerCert(const std::string& folder, const std::string& name, const std::string& ca) {
    std::vector<std::string> request = {"req",   "-new",          "-config", folder + "openssl.cnf",
                                        "-subj", "/CN=localhost", "-out",    folder + name + ".csr"};
    for (const std::string& arg : newKeyArgs(folder + name + ".key"))
        request.push_back(arg);
    opensslOrThrow(folder, request);
    opensslOrThrow(folder, {"x509", "-req", "-in", folder + name + ".csr", "-CA", folder + ca + ".pem", "-CAkey",
                            folder + ca + ".key", "-set_serial", randomSerial(), "-days", "825", "-extfile",
                            folder + "openssl.cnf", "-extensions", "server_ext", "-out", folder + name + ".pem"});
}

void generate(const std::string& folder) {
    // The configuration is written first, because every request below passes it with -config.
    writeFileAtomically(folder + "openssl.cnf", kOpensslConfig);
    makeCa(folder, "ca", "/CN=Zant Test CA");
    makeCa(folder, "wrong-ca", "/CN=Zant Unrelated Test CA");
    makeServerCert(folder, "server", "ca");
    // The stranger's issuer is the unrelated CA, so clients that trust ca.pem refuse it.
    makeServerCert(folder, "stranger", "wrong-ca");
    for (const char* key : {"ca.key", "wrong-ca.key", "server.key", "stranger.key"})
        chmod((folder + key).c_str(), 0600);
}

bool fileExists(const std::string& path) {
    return access(path.c_str(), R_OK) == 0;
}

// Present, chaining to the CA, and good for at least another day.
bool isUsable(const std::string& folder) {
    for (const char* name : {"ca.pem", "server.pem", "server.key", "wrong-ca.pem", "stranger.pem", "stranger.key"})
        if (!fileExists(folder + name))
            return false;
    // -checkend 86400 fails when the certificate expires within a day, so a certificate about to
    // lapse triggers regeneration.
    return openssl(folder, {"x509", "-in", folder + "server.pem", "-noout", "-checkend", "86400"}) == 0 &&
           openssl(folder, {"verify", "-CAfile", folder + "ca.pem", folder + "server.pem"}) == 0;
}

// Made in a fresh folder beside the final one and moved into place whole.
void regenerate(const std::string& base, const std::string& folder) {
    // The new folder sits in the same parent as the final one, so the rename below stays within
    // one file system.
    std::string pattern = base + ".test-ca-new-XXXXXX";
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("cannot create a folder in " + base);
    std::string fresh = pattern + "/";
    try {
        generate(fresh);
    } catch (...) {
        removeTree(fresh);
        throw;
    }
    removeTree(folder);
    // rename is given the path without its trailing '/', hence the substring. The old folder is
    // removed first because rename cannot replace a non-empty directory.
    if (rename(pattern.c_str(), folder.substr(0, folder.size() - 1).c_str()) != 0) {
        removeTree(fresh);
        throw std::runtime_error("cannot move the test CA into " + folder);
    }
}

TestCA load() {
    std::string base = executableFolder();
    TestCA ca;
    ca.folder = base + "test-ca/";
    ca.caCert = ca.folder + "ca.pem";
    ca.serverCert = ca.folder + "server.pem";
    ca.serverKey = ca.folder + "server.key";
    ca.wrongCaCert = ca.folder + "wrong-ca.pem";
    ca.strangerCert = ca.folder + "stranger.pem";
    ca.strangerKey = ca.folder + "stranger.key";
    ca.bundleBesideExecutable = base + "cacert.pem";

    // The lock is held until load returns, so checking, regenerating and installing the bundle all
    // happen under it.
    FileLock lock(base + "test-ca.lock");
    if (!isUsable(ca.folder))
        regenerate(base, ca.folder);
    ca.installBundle();
    return ca;
}

} // namespace

const TestCA& TestCA::get() {
    // A function-local static: the first call runs load, and if load throws the static stays
    // uninitialised, so a later call tries again.
    static const TestCA instance = load();
    return instance;
}

void TestCA::installBundle() const {
    writeFileAtomically(bundleBesideExecutable, readFile(caCert));
}

} // namespace testkit
