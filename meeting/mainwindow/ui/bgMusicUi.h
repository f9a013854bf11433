// The background music dialog of a host or presenter: the server's pieces, which one
// plays and for how long, start, stop and volume. The server plays the music; the dialog
// only asks the audio module. One at a time; it deletes itself when closed and closes
// when the local member is neither presenter nor host any more.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QMap>

#include <functional>
#include <memory>
#include <string>

class AudioMgr;
class CMemberMgr;
class QListWidgetItem;
class QTimer;
class Ui_bgMusicForm;

class bgMusicUi : public QNoNCDialog {
    Q_OBJECT
  public:
    struct Services {
        std::function<AudioMgr*()> audio;
        std::function<CMemberMgr*()> members;
        static Services program();
    };

    static bgMusicUi* instance(QWidget* parent);
    static bgMusicUi* current();

    explicit bgMusicUi(QWidget* parent, Services services = Services::program());
    ~bgMusicUi() override;

    int playingRow() const { return m_playingRow; }
    bool isPlaying() const { return m_playing; }
    // "(hh:mm:ss)" of a play time.
    static QString timeText(int seconds);

  public slots:
    void slot_btnStartClick();
    void slot_getPlayMusicVolumn(int volumn);
    void slot_getPlayMusic(std::string strName);
    void slot_volumnChange(int volumn);
    void slot_itemDoubleClicked(QListWidgetItem* item);
    void slot_currentRowChanged(int currentRow);
    void slot_actorChanged(short terminalId, char oldActor, char newActor);
    void slot_OnOk();
    void updateTime();

  private:
    void setPlaying(bool playing);
    void setRowHighlight(int row, bool on);
    void resetRowText(int row);
    void showTimeText();

    std::unique_ptr<Ui_bgMusicForm> m_ui;
    Services m_services;
    int m_playingRow = -1;
    bool m_playing = false;
    QTimer* m_timer = nullptr;
    int m_elapsed = 0;
    QMap<int, QString> m_names;
};
