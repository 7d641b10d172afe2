// OpenSSL, opened on first use (engine/platform/LazyLibrary.h), for the WebSocket client's "wss"
// (Boost.Asio's TLS stream) and the set-up that keeps OpenSSL up until the process is gone. These
// are exactly the functions the program calls; the headers' macros (SSL_CTX_set_min_proto_version,
// SSL_set_tlsext_host_name, ...) expand to the control functions defined here.

#include "engine/network/OpenSslLibrary.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include "engine/platform/LazyLibrary.h"

namespace {

// The function-local static opens the library once, on first use, and keeps it for the rest of the
// process.
cocos2d::LazyLibrary& libcrypto() {
    static cocos2d::LazyLibrary library("libcrypto.so.3");
    return library;
}

cocos2d::LazyLibrary& libssl() {
    static cocos2d::LazyLibrary library("libssl.so.3");
    return library;
}

// Every function but the set-up itself finds OpenSSL already set up to stay.
cocos2d::LazyLibrary& setUp(cocos2d::LazyLibrary& library) {
    cocos2d::network::setUpOpenSsl();
    return library;
}

} // namespace

// Each forwarding macro first passes the library through setUp, so any call into libcrypto or
// libssl runs setUpOpenSsl before the real function is reached. The second argument is the failure
// value that call gives when it cannot be made.
#define CRYPTO_FORWARD(name, failure, ...) CC_LAZY_FORWARD(setUp(libcrypto()), name, failure, __VA_ARGS__)
#define SSL_FORWARD(name, failure, ...) CC_LAZY_FORWARD(setUp(libssl()), name, failure, __VA_ARGS__)

namespace cocos2d {
namespace network {

bool setUpOpenSsl() {
    // The static is initialised once even with several threads calling. OPENSSL_INIT_NO_ATEXIT
    // keeps OpenSSL from registering its exit-time clean-up, and the call returns 1 on success.
    static const bool up = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
    return up;
}

} // namespace network
} // namespace cocos2d

int OPENSSL_init_crypto(uint64_t opts, const OPENSSL_INIT_SETTINGS* settings) {
    // This forward skips setUp: setUpOpenSsl calls this very function while initialising its
    // static, and routing through setUp would re-enter that initialisation. With no real function,
    // 0 reports failure, as OpenSSL itself does.
    static const auto real = CC_LAZY_FUNCTION(libcrypto(), OPENSSL_init_crypto);
    return real ? real(opts, settings) : 0;
}

long BIO_ctrl(BIO* bp, int cmd, long larg, void* parg) {
    CRYPTO_FORWARD(BIO_ctrl, 0, bp, cmd, larg, parg);
}

size_t BIO_ctrl_pending(BIO* b) {
    CRYPTO_FORWARD(BIO_ctrl_pending, 0, b);
}

int BIO_free(BIO* a) {
    CRYPTO_FORWARD(BIO_free, 0, a);
}

int BIO_new_bio_pair(BIO** bio1, size_t writebuf1, BIO** bio2, size_t writebuf2) {
    CRYPTO_FORWARD(BIO_new_bio_pair, 0, bio1, writebuf1, bio2, writebuf2);
}

int BIO_read(BIO* b, void* data, int dlen) {
    // -1 matches the failure return of BIO_read and BIO_write, so callers treat an unavailable
    // library as a failed I/O.
    CRYPTO_FORWARD(BIO_read, -1, b, data, dlen);
}

int BIO_write(BIO* b, const void* data, int dlen) {
    CRYPTO_FORWARD(BIO_write, -1, b, data, dlen);
}

void ERR_clear_error() {
    // void() serves as the failure value for functions that return nothing.
    CRYPTO_FORWARD(ERR_clear_error, void());
}

unsigned long ERR_get_error() {
    CRYPTO_FORWARD(ERR_get_error, 0);
}

const char* ERR_reason_error_string(unsigned long e) {
    CRYPTO_FORWARD(ERR_reason_error_string, nullptr, e);
}

int X509_VERIFY_PARAM_set1_ip_asc(X509_VERIFY_PARAM* param, const char* ipasc) {
    CRYPTO_FORWARD(X509_VERIFY_PARAM_set1_ip_asc, 0, param, ipasc);
}

const SSL_METHOD* TLS_client_method() {
    SSL_FORWARD(TLS_client_method, nullptr);
}

// Asio's context names these in its choice of method, which only an optimised build drops.
const SSL_METHOD* TLS_method() {
    SSL_FORWARD(TLS_method, nullptr);
}

const SSL_METHOD* TLS_server_method() {
    SSL_FORWARD(TLS_server_method, nullptr);
}

SSL_CTX* SSL_CTX_new(const SSL_METHOD* meth) {
    SSL_FORWARD(SSL_CTX_new, nullptr, meth);
}

void SSL_CTX_free(SSL_CTX* ctx) {
    SSL_FORWARD(SSL_CTX_free, void(), ctx);
}

// The ctrl functions are the targets of OpenSSL's control macros, such as
// SSL_CTX_set_min_proto_version, so they alone carry many settings.
long SSL_CTX_ctrl(SSL_CTX* ctx, int cmd, long larg, void* parg) {
    SSL_FORWARD(SSL_CTX_ctrl, 0, ctx, cmd, larg, parg);
}

uint64_t SSL_CTX_set_options(SSL_CTX* ctx, uint64_t op) {
    SSL_FORWARD(SSL_CTX_set_options, 0, ctx, op);
}

void SSL_CTX_set_verify(SSL_CTX* ctx, int mode, SSL_verify_cb callback) {
    SSL_FORWARD(SSL_CTX_set_verify, void(), ctx, mode, callback);
}

SSL_verify_cb SSL_CTX_get_verify_callback(const SSL_CTX* ctx) {
    SSL_FORWARD(SSL_CTX_get_verify_callback, nullptr, ctx);
}

int SSL_CTX_load_verify_locations(SSL_CTX* ctx, const char* CAfile, const char* CApath) {
    SSL_FORWARD(SSL_CTX_load_verify_locations, 0, ctx, CAfile, CApath);
}

int SSL_CTX_set_default_verify_paths(SSL_CTX* ctx) {
    SSL_FORWARD(SSL_CTX_set_default_verify_paths, 0, ctx);
}

void* SSL_CTX_get_default_passwd_cb_userdata(SSL_CTX* ctx) {
    SSL_FORWARD(SSL_CTX_get_default_passwd_cb_userdata, nullptr, ctx);
}

void SSL_CTX_set_default_passwd_cb_userdata(SSL_CTX* ctx, void* u) {
    SSL_FORWARD(SSL_CTX_set_default_passwd_cb_userdata, void(), ctx, u);
}

void* SSL_CTX_get_ex_data(const SSL_CTX* ssl, int idx) {
    SSL_FORWARD(SSL_CTX_get_ex_data, nullptr, ssl, idx);
}

int SSL_CTX_set_ex_data(SSL_CTX* ssl, int idx, void* data) {
    SSL_FORWARD(SSL_CTX_set_ex_data, 0, ssl, idx, data);
}

SSL* SSL_new(SSL_CTX* ctx) {
    SSL_FORWARD(SSL_new, nullptr, ctx);
}

void SSL_free(SSL* ssl) {
    SSL_FORWARD(SSL_free, void(), ssl);
}

long SSL_ctrl(SSL* ssl, int cmd, long larg, void* parg) {
    SSL_FORWARD(SSL_ctrl, 0, ssl, cmd, larg, parg);
}

void SSL_set_bio(SSL* s, BIO* rbio, BIO* wbio) {
    SSL_FORWARD(SSL_set_bio, void(), s, rbio, wbio);
}

int SSL_set1_host(SSL* s, const char* hostname) {
    SSL_FORWARD(SSL_set1_host, 0, s, hostname);
}

X509_VERIFY_PARAM* SSL_get0_param(SSL* ssl) {
    SSL_FORWARD(SSL_get0_param, nullptr, ssl);
}

void* SSL_get_ex_data(const SSL* ssl, int idx) {
    SSL_FORWARD(SSL_get_ex_data, nullptr, ssl, idx);
}

int SSL_set_ex_data(SSL* ssl, int idx, void* data) {
    SSL_FORWARD(SSL_set_ex_data, 0, ssl, idx, data);
}

int SSL_connect(SSL* ssl) {
    // -1 is the failure return of SSL_connect, SSL_accept, SSL_read, SSL_write and SSL_shutdown,
    // which callers then pass to SSL_get_error.
    SSL_FORWARD(SSL_connect, -1, ssl);
}

int SSL_accept(SSL* ssl) {
    SSL_FORWARD(SSL_accept, -1, ssl);
}

int SSL_read(SSL* ssl, void* buf, int num) {
    SSL_FORWARD(SSL_read, -1, ssl, buf, num);
}

int SSL_write(SSL* ssl, const void* buf, int num) {
    SSL_FORWARD(SSL_write, -1, ssl, buf, num);
}

int SSL_shutdown(SSL* s) {
    SSL_FORWARD(SSL_shutdown, -1, s);
}

int SSL_get_shutdown(const SSL* ssl) {
    SSL_FORWARD(SSL_get_shutdown, 0, ssl);
}

int SSL_get_error(const SSL* s, int ret_code) {
    // SSL_ERROR_SSL marks a fatal protocol error, so a caller asking why a call failed ends the
    // connection and does not retry.
    SSL_FORWARD(SSL_get_error, SSL_ERROR_SSL, s, ret_code);
}
