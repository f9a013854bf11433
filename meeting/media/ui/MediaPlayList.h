// The presenter's list of local media files beside the player: marks the one that plays,
// names the file that follows a finished one by the play mode, lets the user play, delete
// or locate a file, and keeps the rows across runs in "MediaList.ini". It only asks the
// player to play (s_itemDoubleClicked); it never calls the media module.
#pragma once

#include "meeting/media/ui/MediaUiServices.h"

#include <QIcon>
#include <QWidget>

class QAction;
class QActionGroup;
class QMenu;
class QTableWidget;
class QTableWidgetItem;
class QToolButton;

class MediaPlayList : public QWidget {
    Q_OBJECT
  public:
    enum PlayMode { Single = 0, ByOrder = 1, SingleCycle = 2, Random = 3, ListCycle = 4 };
    static constexpr int kPathRole = 1000;

    MediaPlayList(QWidget* parent, MediaUiServices services);
    ~MediaPlayList() override;

    void addItem(const QString& path);
    void markCurrent(const QString& path);
    // The file that follows `current` in the play mode; empty for none.
    QString nextItem(const QString& current) const;

    int playMode() const { return m_playMode; }
    QStringList paths() const;
    QTableWidget* table() const { return m_table; }
    QMenu* contextMenu() const { return m_contextMenu; }
    QMenu* modeMenu() const { return m_modeMenu; }
    QString currentPath() const;
    // Saves the rows into the list file.
    void saveList();

  signals:
    void s_itemDoubleClicked(QString path);

  public slots:
    void slot_MediaPlayMode();
    void slot_AddFileToList();
    void slot_DelFileFromList();
    void slot_ClearList();
    void slot_onSetPlayMode(QAction* action);
    void slot_itemDoubleClicked(QTableWidgetItem* item);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTableWidgetItem* findItem(const QString& path) const;
    void markCurrentItem(QTableWidgetItem* item);
    void removeItem(QTableWidgetItem* item);
    void loadList();
    void adjustColumnWidth();
    QToolButton* listButton(const QString& name, const QString& icon, const QString& tip);

    MediaUiServices m_services;
    QTableWidget* m_table = nullptr;
    QTableWidgetItem* m_current = nullptr;
    int m_playMode = Single;
    QIcon m_playingIcon;
    QIcon m_idleIcon;
    QMenu* m_modeMenu = nullptr;
    QActionGroup* m_modeGroup = nullptr;
    QMenu* m_contextMenu = nullptr;
    QAction* m_playAction = nullptr;
    QAction* m_deleteAction = nullptr;
    QAction* m_openPathAction = nullptr;
    QToolButton* m_modeButton = nullptr;
};
