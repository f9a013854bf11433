// A certificate authority made by the test (openssl), and a server certificate for
// 127.0.0.1 it signed: what a company's own CA and its servers look like. The CA's
// certificate alone is the bundle a user's SSL_CERT_FILE would name. Files live in a
// folder of the object's own. TrustOverrides sets the standard overrides of the trusted
// certificates for a test's cases.
#pragma once

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class TestCa {
  public:
    TestCa() { m_ok = make(); }
    bool isValid() const { return m_ok; }
    QString error() const { return m_error; }
    QString caFile() const { return m_dir.filePath("ca.pem"); }
    QString certFile() const { return m_dir.filePath("server.pem"); }
    QString keyFile() const { return m_dir.filePath("server.key"); }
    // A bundle without this CA: another CA's certificate only.
    QString otherCaFile() const { return m_dir.filePath("other-ca.pem"); }
    // A folder of certificates as OpenSSL reads one, the CA's named by its hash: what a
    // user's SSL_CERT_DIR would name. Empty when it could not be made (see error()).
    QString caFolder()
    {
        const QString folder = m_dir.filePath("certs");
        const QString copy = folder + "/company-ca.pem";
        if (!QDir().mkpath(folder) || (!QFile::exists(copy) && !QFile::copy(caFile(), copy)) ||
            !run({"rehash", folder}))
            return QString();
        return folder;
    }

  private:
    bool run(const QStringList& args)
    {
        QProcess openssl;
        openssl.setProcessChannelMode(QProcess::MergedChannels);
        openssl.start(QStringLiteral("openssl"), args);
        if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit ||
            openssl.exitCode() != 0) {
            m_error = args.join(' ') + ": " + QString::fromUtf8(openssl.readAll());
            return false;
        }
        return true;
    }

    bool make()
    {
        const QString ext = m_dir.filePath("server.ext");
        QFile extFile(ext);
        if (!extFile.open(QIODevice::WriteOnly))
            return false;
        extFile.write("basicConstraints=CA:FALSE\nsubjectAltName=IP:127.0.0.1\n"
                      "extendedKeyUsage=serverAuth\n");
        extFile.close();
        return run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                    "/CN=Test company CA", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                    "keyUsage=critical,keyCertSign,cRLSign", "-keyout", m_dir.filePath("ca.key"), "-out",
                    caFile()}) &&
               run({"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Another CA",
                    "-addext", "basicConstraints=critical,CA:TRUE", "-keyout", m_dir.filePath("other-ca.key"),
                    "-out", otherCaFile()}) &&
               run({"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout", keyFile(),
                    "-out", m_dir.filePath("server.csr")}) &&
               run({"x509", "-req", "-in", m_dir.filePath("server.csr"), "-CA", caFile(), "-CAkey",
                    m_dir.filePath("ca.key"), "-CAcreateserial", "-days", "2", "-extfile", ext, "-out",
                    certFile()});
    }

    QTemporaryDir m_dir;
    bool m_ok = false;
    QString m_error;
};

// SSL_CERT_FILE and SSL_CERT_DIR for one case after another (an empty folder unsets
// SSL_CERT_DIR); both are unset when the object goes, a failed case's too.
class TrustOverrides {
  public:
    TrustOverrides() = default;
    TrustOverrides(const TrustOverrides&) = delete;
    TrustOverrides& operator=(const TrustOverrides&) = delete;
    ~TrustOverrides()
    {
        qunsetenv("SSL_CERT_FILE");
        qunsetenv("SSL_CERT_DIR");
    }
    void set(const QString& certFile, const QString& certDir)
    {
        qputenv("SSL_CERT_FILE", certFile.toLocal8Bit());
        if (certDir.isEmpty())
            qunsetenv("SSL_CERT_DIR");
        else
            qputenv("SSL_CERT_DIR", certDir.toLocal8Bit());
    }
};
