// The console's background-music window: the server's pieces, which one plays (as the
// server reports it) and for how long, start, stop, switch and volume, and a system
// message when somebody starts or stops the music. The server plays the music; after
// every request and every play notice the window asks the server what plays and shows
// that. One at a time, modeless, deleted when closed; it closes when the own member is
// neither presenter nor host any more.
#pragma once

#include "meeting/core/settings/RunFacts.h"
#include "meeting/widgets/QNoNCDialog.h"

#include <QMap>
#include <memory>
#include <string>

class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSlider;
class QTimer;

namespace telcon {

class bgMusicUi : public QNoNCDialog {
    Q_OBJECT
  public:
    // The open window, or a new one under parent.
    // facts: the run's; its nickname names the console in its own notices.
    static bgMusicUi* instance(QWidget* parent, std::shared_ptr<SharedRunFacts> facts = nullptr);
    // The open window, null when none.
    static bgMusicUi* current();

    explicit bgMusicUi(QWidget* parent, std::shared_ptr<SharedRunFacts> facts = nullptr);
    ~bgMusicUi() override;

    // "(hh:mm:ss)"; hours beyond 99 take more digits.
    static QString elapsedText(int seconds);

    int playingRow() const { return m_playingRow; }
    bool isPlaying() const { return m_isPlaying; }
    int elapsedSeconds() const { return m_elapsedSeconds; }
    QListWidget* listWidget() const { return m_list; }
    // Says that the server has no music, in the list's place, when its list is empty.
    QLabel* emptyNote() const { return m_emptyNote; }
    QPushButton* startButton() const { return btn_start; }
    QPushButton* okButton() const { return btn_ok; }
    QSlider* volumeSlider() const { return slid_voice; }
    QTimer* timer() const { return m_timer; }

  public slots:
    void slot_btnStartClick();
    void slot_btnUpClick();
    void slot_btnDownclick();
    void slot_getPlayMusicVolumn(int volumn);
    void slot_getPlayMusic(const std::string& strName);
    void slot_volumnChange(int volumn);
    void slot_itemDoubleClicked(QListWidgetItem* item);
    void slot_currentRowChanged(int currentRow);
    void slot_actorChanged(short terminalId, char oldActor, char newActor);
    void slot_OnOk();
    void updateTime();
    void slot_PlayBackgroundMusic(short operatorID, bool sPlay);

  protected:
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::shared_ptr<SharedRunFacts> m_runFacts;
    void initUi();
    void loadMusicList();
    void addMusicItem(const QString& name);
    void selectPlayingMusic(const QString& name);
    void setPlaying(bool playing);
    void updateItemText(bool timing, int row);
    void highlightRow(int row, bool on);
    QString currentMusicName() const;
    void playRow(int row);
    // Asks the server what plays now; the answer arrives as slot_getPlayMusic.
    void askPlaying();

    QListWidget* m_list = nullptr;
    QLabel* m_emptyNote = nullptr;
    QPushButton* btn_start = nullptr;
    QPushButton* btn_ok = nullptr;
    QSlider* slid_voice = nullptr;
    QTimer* m_timer = nullptr;
    int m_playingRow = -1;
    bool m_isPlaying = false;
    int m_elapsedSeconds = 0;
    QMap<int, QString> m_musicNames;
    // Why the window goes, for the log: set by each way out before it hides the window;
    // a hide that no way out announced is the program's own (null).
    const char* m_closeReason = nullptr;
};

} // namespace telcon
