#include "meeting/files/TransferPaths.h"

#include "platform/FileHelpers.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

QString transferFolder()
{
    const QString folder = getExeDir() + QStringLiteral("Tmp/Share/");
    QDir().mkpath(folder);
    return folder;
}

QString transferBaseName(const TransFileID& fileID, const QString& path, quint64 job)
{
    QByteArray key = fileID.toString();
    key += '\n';
    key += path.toUtf8();
    if (job != 0)
        key += '\n' + QByteArray::number(job);
    const QByteArray tag = QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16);
    // Room for the tag and the longest suffix within the file system's 255 bytes.
    QString name = QFileInfo(path).fileName();
    while (name.toUtf8().size() > 200)
        name.chop(1);
    return transferFolder() + name + QLatin1Char('.') + QString::fromLatin1(tag);
}

QString transferCopyPath(const TransFileID& fileID, const QString& srcFile, quint64 job)
{
    return transferBaseName(fileID, srcFile, job) + QStringLiteral(".cld");
}
