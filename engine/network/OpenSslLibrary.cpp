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

#define CRYPTO_FUNCTION(name) CC_LAZY_FUNCTION(setUp(libcrypto()), name)
#define SSL_FUNCTION(name) CC_LAZY_FUNCTION(setUp(libssl()), name)

namespace cocos2d {
namespace network {

bool setUpOpenSsl() {
    static const bool up = OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr) == 1;
    return up;
}

} // namespace network
} // namespace cocos2d

int OPENSSL_init_crypto(uint64_t opts, const OPENSSL_INIT_SETTINGS* settings) {
    static const auto real = CC_LAZY_FUNCTION(libcrypto(), OPENSSL_init_crypto);
    return real ? real(opts, settings) : 0;
}

long BIO_ctrl(BIO* bp, int cmd, long larg, void* parg) {
    static const auto real = CRYPTO_FUNCTION(BIO_ctrl);
    return real ? real(bp, cmd, larg, parg) : 0;
}

size_t BIO_ctrl_pending(BIO* b) {
    static const auto real = CRYPTO_FUNCTION(BIO_ctrl_pending);
    return real ? real(b) : 0;
}

int BIO_free(BIO* a) {
    static const auto real = CRYPTO_FUNCTION(BIO_free);
    return real ? real(a) : 0;
}

int BIO_new_bio_pair(BIO** bio1, size_t writebuf1, BIO** bio2, size_t writebuf2) {
    static const auto real = CRYPTO_FUNCTION(BIO_new_bio_pair);
    return real ? real(bio1, writebuf1, bio2, writebuf2) : 0;
}

int BIO_read(BIO* b, void* data, int dlen) {
    static const auto real = CRYPTO_FUNCTION(BIO_read);
    return real ? real(b, data, dlen) : -1;
}

int BIO_write(BIO* b, const void* data, int dlen) {
    static const auto real = CRYPTO_FUNCTION(BIO_write);
    return real ? real(b, data, dlen) : -1;
}

void ERR_clear_error() {
    static const auto real = CRYPTO_FUNCTION(ERR_clear_error);
    if (real)
        real();
}

unsigned long ERR_get_error() {
    static const auto real = CRYPTO_FUNCTION(ERR_get_error);
    return real ? real() : 0;
}

const char* ERR_reason_error_string(unsigned long e) {
    static const auto real = CRYPTO_FUNCTION(ERR_reason_error_string);
    return real ? real(e) : nullptr;
}

int X509_VERIFY_PARAM_set1_ip_asc(X509_VERIFY_PARAM* param, const char* ipasc) {
    static const auto real = CRYPTO_FUNCTION(X509_VERIFY_PARAM_set1_ip_asc);
    return real ? real(param, ipasc) : 0;
}

const SSL_METHOD* TLS_client_method() {
    static const auto real = SSL_FUNCTION(TLS_client_method);
    return real ? real() : nullptr;
}

// Asio's context names these in its choice of method, which only an optimised build drops.
const SSL_METHOD* TLS_method() {
    static const auto real = SSL_FUNCTION(TLS_method);
    return real ? real() : nullptr;
}

const SSL_METHOD* TLS_server_method() {
    static const auto real = SSL_FUNCTION(TLS_server_method);
    return real ? real() : nullptr;
}

SSL_CTX* SSL_CTX_new(const SSL_METHOD* meth) {
    static const auto real = SSL_FUNCTION(SSL_CTX_new);
    return real ? real(meth) : nullptr;
}

void SSL_CTX_free(SSL_CTX* ctx) {
    static const auto real = SSL_FUNCTION(SSL_CTX_free);
    if (real)
        real(ctx);
}

long SSL_CTX_ctrl(SSL_CTX* ctx, int cmd, long larg, void* parg) {
    static const auto real = SSL_FUNCTION(SSL_CTX_ctrl);
    return real ? real(ctx, cmd, larg, parg) : 0;
}

uint64_t SSL_CTX_set_options(SSL_CTX* ctx, uint64_t op) {
    static const auto real = SSL_FUNCTION(SSL_CTX_set_options);
    return real ? real(ctx, op) : 0;
}

void SSL_CTX_set_verify(SSL_CTX* ctx, int mode, SSL_verify_cb callback) {
    static const auto real = SSL_FUNCTION(SSL_CTX_set_verify);
    if (real)
        real(ctx, mode, callback);
}

SSL_verify_cb SSL_CTX_get_verify_callback(const SSL_CTX* ctx) {
    static const auto real = SSL_FUNCTION(SSL_CTX_get_verify_callback);
    return real ? real(ctx) : nullptr;
}

int SSL_CTX_load_verify_locations(SSL_CTX* ctx, const char* CAfile, const char* CApath) {
    static const auto real = SSL_FUNCTION(SSL_CTX_load_verify_locations);
    return real ? real(ctx, CAfile, CApath) : 0;
}

int SSL_CTX_set_default_verify_paths(SSL_CTX* ctx) {
    static const auto real = SSL_FUNCTION(SSL_CTX_set_default_verify_paths);
    return real ? real(ctx) : 0;
}

void* SSL_CTX_get_default_passwd_cb_userdata(SSL_CTX* ctx) {
    static const auto real = SSL_FUNCTION(SSL_CTX_get_default_passwd_cb_userdata);
    return real ? real(ctx) : nullptr;
}

void SSL_CTX_set_default_passwd_cb_userdata(SSL_CTX* ctx, void* u) {
    static const auto real = SSL_FUNCTION(SSL_CTX_set_default_passwd_cb_userdata);
    if (real)
        real(ctx, u);
}

void* SSL_CTX_get_ex_data(const SSL_CTX* ssl, int idx) {
    static const auto real = SSL_FUNCTION(SSL_CTX_get_ex_data);
    return real ? real(ssl, idx) : nullptr;
}

int SSL_CTX_set_ex_data(SSL_CTX* ssl, int idx, void* data) {
    static const auto real = SSL_FUNCTION(SSL_CTX_set_ex_data);
    return real ? real(ssl, idx, data) : 0;
}

SSL* SSL_new(SSL_CTX* ctx) {
    static const auto real = SSL_FUNCTION(SSL_new);
    return real ? real(ctx) : nullptr;
}

void SSL_free(SSL* ssl) {
    static const auto real = SSL_FUNCTION(SSL_free);
    if (real)
        real(ssl);
}

long SSL_ctrl(SSL* ssl, int cmd, long larg, void* parg) {
    static const auto real = SSL_FUNCTION(SSL_ctrl);
    return real ? real(ssl, cmd, larg, parg) : 0;
}

void SSL_set_bio(SSL* s, BIO* rbio, BIO* wbio) {
    static const auto real = SSL_FUNCTION(SSL_set_bio);
    if (real)
        real(s, rbio, wbio);
}

int SSL_set1_host(SSL* s, const char* hostname) {
    static const auto real = SSL_FUNCTION(SSL_set1_host);
    return real ? real(s, hostname) : 0;
}

X509_VERIFY_PARAM* SSL_get0_param(SSL* ssl) {
    static const auto real = SSL_FUNCTION(SSL_get0_param);
    return real ? real(ssl) : nullptr;
}

void* SSL_get_ex_data(const SSL* ssl, int idx) {
    static const auto real = SSL_FUNCTION(SSL_get_ex_data);
    return real ? real(ssl, idx) : nullptr;
}

int SSL_set_ex_data(SSL* ssl, int idx, void* data) {
    static const auto real = SSL_FUNCTION(SSL_set_ex_data);
    return real ? real(ssl, idx, data) : 0;
}

int SSL_connect(SSL* ssl) {
    static const auto real = SSL_FUNCTION(SSL_connect);
    return real ? real(ssl) : -1;
}

int SSL_accept(SSL* ssl) {
    static const auto real = SSL_FUNCTION(SSL_accept);
    return real ? real(ssl) : -1;
}

int SSL_read(SSL* ssl, void* buf, int num) {
    static const auto real = SSL_FUNCTION(SSL_read);
    return real ? real(ssl, buf, num) : -1;
}

int SSL_write(SSL* ssl, const void* buf, int num) {
    static const auto real = SSL_FUNCTION(SSL_write);
    return real ? real(ssl, buf, num) : -1;
}

int SSL_shutdown(SSL* s) {
    static const auto real = SSL_FUNCTION(SSL_shutdown);
    return real ? real(s) : -1;
}

int SSL_get_shutdown(const SSL* ssl) {
    static const auto real = SSL_FUNCTION(SSL_get_shutdown);
    return real ? real(ssl) : 0;
}

int SSL_get_error(const SSL* s, int ret_code) {
    static const auto real = SSL_FUNCTION(SSL_get_error);
    return real ? real(s, ret_code) : SSL_ERROR_SSL;
}
