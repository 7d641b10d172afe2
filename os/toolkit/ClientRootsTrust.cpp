/*
 * Gives a web view a second opinion on a certificate it rejected only for an unknown root.
 * hostTrustedByClientRoots parses the page's https URI, loads the PEM roots into a
 * GTlsFileDatabase and verifies the chain for the URI's host and port. The unref deleters release
 * each GLib object on every return path.
 */
#include "os/toolkit/ClientRootsTrust.h"

#include <memory>

namespace zant {
namespace os {

namespace {

template <typename T>
struct GObjectUnref {
    void operator()(T* object) const { g_object_unref(object); }
};
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref<T>>;

struct GUriUnref {
    void operator()(GUri* uri) const { g_uri_unref(uri); }
};

} // namespace

std::string hostTrustedByClientRoots(const std::string& rootsFile, const char* uri, GTlsCertificate* certificate,
                                     GTlsCertificateFlags errors) {
    // Any other fault flag, alone or alongside an unknown root, keeps the rejection.
    if (rootsFile.empty() || !uri || !certificate || errors != G_TLS_CERTIFICATE_UNKNOWN_CA)
        return std::string();
    std::unique_ptr<GUri, GUriUnref> parsed(g_uri_parse(uri, G_URI_FLAGS_NONE, nullptr));
    if (!parsed || g_strcmp0(g_uri_get_scheme(parsed.get()), "https") != 0 || !g_uri_get_host(parsed.get()))
        return std::string();
    const std::string host = g_uri_get_host(parsed.get());
    const int port = g_uri_get_port(parsed.get());
    GObjectPtr<GTlsDatabase> roots(g_tls_file_database_new(rootsFile.c_str(), nullptr));
    if (!roots)
        return std::string();
    // A URI with no port yields a value below 1 here, so the https default 443 is used.
    GObjectPtr<GSocketConnectable> identity(g_network_address_new(host.c_str(), port > 0 ? port : 443));
    const GTlsCertificateFlags found =
        g_tls_database_verify_chain(roots.get(), certificate, G_TLS_DATABASE_PURPOSE_AUTHENTICATE_SERVER,
                                    identity.get(), nullptr, G_TLS_DATABASE_VERIFY_NONE, nullptr, nullptr);
    // Zero flags means the chain, the name and the dates all passed against these roots.
    return found == 0 ? host : std::string();
}

} // namespace os
} // namespace zant
