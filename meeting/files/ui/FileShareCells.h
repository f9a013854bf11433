// The pieces of the net-disk page's two tables: the row records, the items that carry
// them and decide how columns sort, the status cell with its progress bar, the link
// cells of a server row and of a transfer row, and the server table. GUI thread only;
// cells and items belong to their table and go with their row.
#pragma once

#include "meeting/core/modules/TransFileID.h"

#include <QBrush>
#include <QLabel>
#include <QTableWidget>
#include <QTableWidgetItem>
#include <QWidget>

struct FileShareServices;

// One file of the server list. Sizes are 64-bit: files of 2 GiB and more are listed.
struct SvrFileInfo {
    short ownerId = 0;
    QString fileName;
    // The last-modified time exactly as the server sent it.
    QString modifyTime;
    qint64 size = 0;
};

// One upload or download of this client; ownerId is the own terminal for uploads.
struct ClientFileInfo {
    short ownerId = 0;
    QString localPath;
    // The file's name on the server.
    QString fileName;
    qint64 size = 0;
    bool isUpload = false;
};

// Fills itself with its brush (none at first): the bar behind a status text.
class QColorWidget : public QWidget {
    Q_OBJECT
  public:
    explicit QColorWidget(QWidget* parent = nullptr);
    void setBrush(const QBrush& brush);
    const QBrush& brush() const { return m_brush; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QBrush m_brush;
};

// The status cell of a transfer row: a label over the progress bar.
class QTextColorWidget : public QColorWidget {
    Q_OBJECT
  public:
    QTextColorWidget();
    QLabel* label() const { return m_label; }

  private:
    QLabel* m_label;
};

// Orders file names byte by byte in UTF-8, the system's 8-bit encoding here.
class StringCNOrderItem : public QTableWidgetItem {
  public:
    using QTableWidgetItem::QTableWidgetItem;
    bool operator<(const QTableWidgetItem& other) const override;
};

class SvrFileNameItem : public StringCNOrderItem {
  public:
    explicit SvrFileNameItem(const SvrFileInfo& info) : m_info(info) {}
    const SvrFileInfo& info() const { return m_info; }
    void setInfo(const SvrFileInfo& info) { m_info = info; }

  private:
    SvrFileInfo m_info;
};

class ClientFileNameItem : public StringCNOrderItem {
  public:
    explicit ClientFileNameItem(const ClientFileInfo& info) : m_info(info) {}
    const ClientFileInfo& info() const { return m_info; }

  private:
    ClientFileInfo m_info;
};

// The size column: sorts by the byte count, not by its text.
class fileSizeItem : public QTableWidgetItem {
  public:
    void setSize(qint64 size) { m_size = size; }
    qint64 size() const { return m_size; }
    bool operator<(const QTableWidgetItem& other) const override;

  private:
    qint64 m_size = 0;
};

// The first row from the top whose column-0 item is selected; -1 when none is.
int firstSelectedRow(const QTableWidget* table);

// A link of a server row as plain text, underlined in the palette's link colour, grey when
// it leads nowhere; a left click on it emits linkActivated() with where it leads. A long
// listing shows hundreds of them: a rich-text label would build and lay out a document for
// each, most of the listing's cost.
class RowLink : public QLabel {
    Q_OBJECT
  public:
    RowLink(QWidget* parent, const char* name, Qt::Alignment alignment);
    // The text shown and where it leads; an empty `href` shows an inert grey text.
    void setLink(const QString& text, const QString& href);
    const QString& href() const { return m_href; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QString m_href;
    bool m_pressed = false;
};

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

// The server list: a double click (not with the right button) on a row downloads it.
class myTableWidget : public QTableWidget {
    Q_OBJECT
  public:
    using QTableWidget::QTableWidget;
    // The operation cell of a row; null for a row without one.
    operItem* operCell(int row) const;

  public slots:
    void res_downTriggered();
    void res_delTriggered();

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
