#pragma once

// A certificate authority made for the tests with the openssl program: a CA, a server
// certificate for 127.0.0.1 and localhost signed by it, and a second, unrelated CA that a
// client can trust to see the server refused, with a server certificate of its own that the
// client's roots refuse.
//
// The files live in "test-ca/" beside the test program and are shared, under a lock file, by
// all test programs of the build that run at the same time; they are made again when missing
// or about to expire. The CA certificate is also written as "cacert.pem" beside the program,
// where the HTTP client looks for its default CA bundle.

#include <string>

namespace testkit {

struct TestCA {
    // Made (or checked) on first use; later calls in the process return the same files.
    // Throws std::runtime_error when openssl fails.
    static const TestCA& get();

    std::string folder;                 // with a trailing '/'
    std::string caCert;                 // PEM, the test CA
    std::string serverCert;             // PEM, CN localhost, subjectAltName IP:127.0.0.1, DNS:localhost
    std::string serverKey;              // PEM, private key of serverCert
    std::string wrongCaCert;            // PEM, the unrelated CA
    std::string strangerCert;           // PEM, like serverCert but signed by the unrelated CA
    std::string strangerKey;            // PEM, private key of strangerCert
    std::string bundleBesideExecutable; // "cacert.pem" beside the test program

    // Writes caCert's contents as "cacert.pem" beside the test program again (a test that
    // changed or removed it puts it back).
    void installBundle() const;
};

} // namespace testkit
