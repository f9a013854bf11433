// The update run's downloads from an https update server whose certificate a company's
// own CA signed: trusted once the CA is in the bundle SSL_CERT_FILE names (or in the
// folder SSL_CERT_DIR names), refused as a certificate failure that names the server
// without it. The machine's own store is never touched.
#include "UpdateStub.h"
#include "launcher/http/MutilThreadMgr.h"
#include "launcher/http/TransferFile.h"
#include "launcher/update/UpdateItems.h"
#include "support/TestCa.h"

#include <QTemporaryDir>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

TEST(UpdateServerTrust, PrivateCaThroughTheStandardOverrides)
{
    TestCa ca;
    ASSERT_TRUE(ca.isValid()) << ca.error().toStdString();
    QTemporaryDir dir;
    const std::string root = dir.path().toStdString() + "/";
    ::mkdir((root + "srv").c_str(), 0755);
    ::mkdir((root + "srv/v2").c_str(), 0755);
    const std::string data(70000, 'z');
    std::ofstream(root + "srv/v2/app.bin", std::ios::binary) << data;
    UpdateStub stub(root + "srv", 1, 0, ca.certFile().toStdString(), ca.keyFile().toStdString());
    ASSERT_TRUE(stub.isRunning());
    ASSERT_NE(stub.httpsPort(), 0);
    const QString certDir = ca.caFolder();
    ASSERT_FALSE(certDir.isEmpty()) << ca.error().toStdString();
    const struct {
        const char* what;
        QString certFile;
        QString certDir;
        bool trusted;
    } cases[] = {
        {"the CA in SSL_CERT_FILE", ca.caFile(), "", true},
        {"another CA in SSL_CERT_FILE", ca.otherCaFile(), "", false},
        {"the CA in SSL_CERT_DIR", ca.otherCaFile(), certDir, true},
    };
    TrustOverrides trust;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        trust.set(c.certFile, c.certDir);
        CMutilThreadMgr mgr;
        mgr.SetStallTime(1500);
        ASSERT_TRUE(mgr.SetSverInfo("https://127.0.0.1:" + std::to_string(stub.httpsPort()) + "/v2"));
        SFileTransItem item("app.bin", false);
        item.remoteName = "app.bin";
        CTransferFile file(12, &item, "", "/");
        ASSERT_TRUE(mgr.Start(&file, nullptr));
        EXPECT_TRUE(mgr.WaitThread(120000));
        if (c.trusted) {
            EXPECT_EQ(mgr.GetExitCode(), 0) << mgr.failure().logText();
            EXPECT_EQ(file.content, data);
        } else {
            EXPECT_EQ(mgr.GetExitCode(), CMutilThreadMgr::kRefusedExitCode);
            EXPECT_EQ(mgr.failure().kind, UpdateFailureKind::CertificateRefused);
            EXPECT_EQ(mgr.failure().subject, "127.0.0.1");
            EXPECT_TRUE(file.content.empty());
        }
    }
}

} // namespace
