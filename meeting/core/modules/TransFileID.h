// The key of one file transfer: owner terminal, kind (0 a shared-panel file, any other
// value a feature's file), direction (1 download, anything else upload) and the file's
// name as shared. Equality compares all four fields; the map ordering compares only
// owner and name, so maps keyed by it hold one entry per (owner, name).
#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>

class TransFileID {
  public:
    TransFileID() = default;
    TransFileID(short ownerId, const QString& fileName, int kind, int direction)
    {
        set(ownerId, fileName, kind, direction);
    }

    void set(short ownerId, const QString& fileName, int kind, int direction)
    {
        this->ownerId = ownerId;
        this->fileName = fileName;
        this->kind = kind;
        this->direction = direction;
    }
    // Reads as a download of owner 0 with an empty name.
    void reset() { set(0, QString(), 0, 1); }

    bool operator==(const TransFileID& other) const
    {
        return ownerId == other.ownerId && fileName == other.fileName && kind == other.kind &&
               direction == other.direction;
    }
    bool operator!=(const TransFileID& other) const { return !(*this == other); }
    bool operator<(const TransFileID& other) const
    {
        if (ownerId != other.ownerId)
            return ownerId < other.ownerId;
        return fileName < other.fileName;
    }

    bool isDownload() const { return direction == 1; }
    // The wire file type: 0 for a shared-panel file, 1 for every other kind.
    int fileType() const { return kind == 0 ? 0 : 1; }

    // "SH|AP-DN|UP-<owner>-<name>", for log lines only: a name may hold "-" itself.
    QByteArray toString() const;

    short ownerId = 0;
    int kind = 0;
    int direction = 0;
    QString fileName;
};

Q_DECLARE_METATYPE(TransFileID)

// A name a peer or a caller hands in is a bare name: never empty, ".", "..", and never
// holding a separator or NUL, so that it cannot leave the transfer folder.
bool isBareTransferName(const QString& name);
