// The net-disk panel of the main window: above, the files shared on the meeting's file
// servers (owner, time, size, "Download" and "Delete"); below, this client's uploads and
// downloads with their progress. It drives the transfer engine (module 11), listens to
// the file notices (module 10) and asks the member module for names and rights; the
// engine reports each transfer to the panel by posted events. GUI thread only.
#pragma once

#include "meeting/files/ui/FileShareItems.h"
#include "meeting/files/ui/FileShareOperCells.h"
#include "meeting/files/ui/FileShareRecords.h"
#include "meeting/files/ui/FileShareServerTable.h"
#include "meeting/files/ui/FileShareServices.h"
#include "meeting/files/ui/FileShareStatusCell.h"

#include <ice/FileServer/FSClient.h>

#include <QIcon>
#include <QMap>
#include <QPair>
#include <QWidget>

class QLabel;
class PlaceLogger;
class QMenu;
class QToolButton;
class RemindItemInfo;

class FileShareViewLib : public QWidget {
    Q_OBJECT
  public:
    // The unread badge sits on `badgeAnchor` (the window's net-disk tab button) when given.
    FileShareViewLib(QWidget* parent, QWidget* badgeAnchor,
                     FileShareServices services = FileShareServices::program());
    ~FileShareViewLib() override;

    // Badge id of the net-disk tab.
    static constexpr int kBadgeId = 3;
    // The most files the server list shows; a listing with more adds rows only up to it
    // (the rest are logged and wait for a later listing).
    static constexpr int kMaxServerRows = 500;

    // Free bytes from the servers' KiB counts: never negative, never past 64 bits.
    static qint64 freeBytesOf(qint64 totalKiB, qint64 usedKiB);

    // "12.3MB": bytes in MiB with one decimal.
    static QString formatSizeMB(qint64 bytes);
    // "1,234,567KB": bytes in KiB rounded up, digits grouped by three.
    static QString formatSizeKB(qint64 bytes);
    // The owner's part of a renamed download: the nickname without separators, "..", NUL
    // and control characters, or the terminal id when nothing is left.
    static QString ownerTag(const QString& nickname, short termId);
    // "report(Bob).docx": the tag before the first "." of the name.
    static QString nameWithOwner(const QString& name, const QString& tag);

    void setUnreadCount(int n);
    int unreadCount() const { return m_unreadCount; }
    qint64 freeBytes() const { return m_freeBytes; }
    QString downloadDir() const { return m_downloadDir; }

    void addUploadFiles(const QStringList& paths);
    void addClientRow(const ClientFileInfo& info);
    int findServerRow(const QString& name, short ownerId) const;
    int findClientRow(const QString& name, short ownerId) const;
    int findClientRowByName(const QString& name) const;
    bool isTransferring(const QString& name, short ownerId) const;
    void removeClientRow(const QString& name, short ownerId);
    qint64 pendingUploadBytes() const;
    void setTransferStatusText(int row, int percent, bool isUpload);
    void paintTransferProgress(int percent, int row, bool isUpload);

    myTableWidget* serverTable() const { return m_serverTable; }
    QTableWidget* clientTable() const { return m_clientTable; }
    QLabel* freeSpaceLabel() const { return m_freeLabel; }
    QToolButton* uploadButton() const { return m_uploadButton; }
    // The cached file-type icons by key ("." and the extension, or the whole name).
    int cachedIconCount() const { return m_iconCache.size(); }
    // Makes the context menu of a table at pos without running it (tests read it).
    QMenu* buildContextMenu(QTableWidget* table, const QPoint& pos);

  public slots:
    void refresh();
    void queryLimit();
    void upload();
    void pasteSlot();
    void res_rightChanged();
    void res_actorChanged(short terminalId);
    void res_statFileServer(const FileServer::StatResponse& statRs);
    void res_listFileUpdate(const FileServer::UserFileSeq& userFiles);
    // Both take the id by value: a row's link passes its cell's own, and the row, with its
    // cell, may go while their box or save dialog waits (a deletion notice, a listing).
    void res_delServFile(TransFileID fileID);
    void res_delFileNotify(short operatorId, short ownerId, const QString& fileName,
                           FileServer::FileType fileType);
    void res_fileTransferFinished(short ownerId, const QString& fileName, FileServer::FileType fileType);
    void res_beginDownLoad(TransFileID fileID);
    void res_cancleFile(const TransFileID& fileID);
    void clientTabContextmenu(const QPoint& pos);

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void customEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildForm();
    void updateUploadRight();
    // A server row's key: owner and file name as shown.
    using ServerRowKey = QPair<short, QString>;
    // Fills an empty row of the server list with a file.
    void fillServerRow(int row, const SvrFileInfo& info);
    void updateServerRow(int row, const SvrFileInfo& info);
    void removeServerRow(const QString& name, short ownerId);
    QIcon fileIcon(const QString& fileName);
    int messageBox(QWidget* parent, int icon, const QString& title, const QString& text, int buttons,
                   int defaultButton = 0);
    QWidget* boxParent();
    clientOperCell* operCellOf(int row) const;
    // The links and buttons where scripts and support sessions find them, by row.
    QList<QPair<QString, QWidget*>> shownPlaces() const;

    FileShareServices m_services;
    qint64 m_freeBytes = 0;
    QString m_downloadDir;
    int m_unreadCount = 0;
    QMap<QString, QIcon> m_iconCache;
    QIcon m_plainIcon;
    RemindItemInfo* m_badge = nullptr;
    myTableWidget* m_serverTable = nullptr;
    QTableWidget* m_clientTable = nullptr;
    QLabel* m_freeLabel = nullptr;
    QLabel* m_noteLabel = nullptr;
    QToolButton* m_uploadButton = nullptr;
    QToolButton* m_refreshButton = nullptr;
    QLabel* m_localLabel = nullptr;
    PlaceLogger* m_places = nullptr;
};
