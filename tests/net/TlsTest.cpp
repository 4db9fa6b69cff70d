/*
 * Checks that an HTTPS request fails when the server's certificate is signed by nobody but itself.
 * The fixture makes a key and a certificate in memory, serves one page with them from a background
 * thread, and the test steps frames until the request completes. The failure has to name the
 * certificate, so that a mere connection error does not pass for a refusal.
 */
#include <gtest/gtest.h>
#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <chrono>
#include <thread>

#include "platform/net/WebRequest.h"
#include "support/EngineFixture.h"

namespace gdtest {
namespace {

// An HTTPS server on loopback whose certificate nobody vouches for: made up for this test, so
// no key is kept anywhere.
class UntrustedTls : public EngineTest {
  protected:
    UntrustedTls() {
        key = EVP_EC_gen("P-256");
        cert = X509_new();
        // Versions count from zero, so 2 means X.509 v3.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        X509_gmtime_adj(X509_getm_notBefore(cert), 0);
        // Valid from now for 3600 seconds, so an expired date cannot be what gets it refused.
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // Issuer and subject are the same name, which makes the certificate self-signed. The
        // signature comes last because it covers the fields set before it.
        X509_set_issuer_name(cert, name);
        X509_sign(cert, key, EVP_sha256());
        server = std::make_unique<httplib::SSLServer>(cert, key);
        server->set_keep_alive_max_count(1);
        server->Get("/secret", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("should not arrive", "text/plain");
        });
        // Binding before the thread starts means the port is known here and connections can be
        // made to it.
        port = server->bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server->listen_after_bind(); });
        while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~UntrustedTls() override {
        // stop ends the listen loop so that join returns; the server then goes before the
        // certificate and key it was built with.
        server->stop();
        thread.join();
        server.reset();
        X509_free(cert);
        EVP_PKEY_free(key);
    }

    EVP_PKEY* key = nullptr;
    X509* cert = nullptr;
    std::unique_ptr<httplib::SSLServer> server;
    int port = 0;
    std::thread thread;
};

TEST_F(UntrustedTls, APeerWithoutATrustedCertificateIsRefused) {
    // If the server had failed to set up TLS, the request would fail for the wrong reason.
    ASSERT_TRUE(server->is_valid());
    auto r = gd::WebRequest::Get("https://127.0.0.1:" + std::to_string(port) + "/secret")->Send();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!r->isDone() && std::chrono::steady_clock::now() < deadline) {
        Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(r->isDone());
    EXPECT_FALSE(r->succeeded());
    EXPECT_TRUE(r->text().empty());
    EXPECT_NE(r->error().find("certificate"), std::string::npos) << r->error();
}

}  // namespace
}  // namespace gdtest
