// The operation cells of the net-disk page: the links of a server row and of a transfer
// row. GUI thread only; a cell belongs to its table and goes with its row.
#pragma once

#include "meeting/core/modules/TransFileID.h"
#include "meeting/files/ui/FileShareStatusCell.h"
#include "meeting/files/ui/RowLink.h"

#include <QLabel>
#include <QTableWidget>
#include <QWidget>

struct FileShareServices;

// The operation cell of a server row: "Download", and "Delete" as a link for the file's
// owner and hosts (grey text for everybody else).
class operItem : public QWidget {
    Q_OBJECT
  public:
    operItem(QWidget* parent, const TransFileID& fileID, const FileShareServices& services);

    const TransFileID& fileID() const { return m_fileID; }
    // The owner or a host; presenters and assistants do not count here.
    bool canDelete() const;
    void updateDelLink();
    RowLink* downloadLabel() const { return m_label1; }
    RowLink* deleteLabel() const { return m_label2; }

  signals:
    void s_beginDownload(const TransFileID& fileID);
    void s_delFileReq(const TransFileID& fileID);

  public slots:
    void clickedLinkSlot(const QString& job);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    TransFileID m_fileID;
    const FileShareServices& m_services;
    RowLink* m_label1;
    RowLink* m_label2;
};

// The operation cell of a transfer row; its links follow the transfer's state.
class clientOperCell : public QColorWidget {
    Q_OBJECT
  public:
    enum State { Transferring = 0, Paused = 1, Failed = 2, Finished = 3 };

    // `receiver` hears of a restarted transfer, as it heard of the first start.
    clientOperCell(QTableWidget* parent, const TransFileID& fileID, const QString& localPath,
                   QObject* receiver, const FileShareServices& services);

    void setState(int state);
    int state() const { return m_state; }
    const TransFileID& fileID() const { return m_fileID; }
    const QString& localPath() const { return m_localPath; }
    QLabel* firstLabel() const { return m_label1; }
    QLabel* secondLabel() const { return m_label2; }

  signals:
    void s_cancleFile(const TransFileID& fileID);

  public slots:
    void clickedLinkSlot(const QString& job);
    void updateLableState();

  private:
    TransFileID m_fileID;
    QString m_localPath;
    QObject* m_receiver;
    const FileShareServices& m_services;
    int m_state = Transferring;
    QLabel* m_label1;
    QLabel* m_label2;
};
