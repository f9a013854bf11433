// The choice of what the meeting's main video follows: the current speaker, the
// presenter or one chosen computer member (open cameras listed first). It sends the
// choice to the server and closes; every client's focus tile follows the server's
// answer, this one's included.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QModelIndex>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

class KMainVideoSetDlg : public QNoNCDialog {
    Q_OBJECT
  public:
    static constexpr int kTermIdRole = Qt::UserRole + 1;

    explicit KMainVideoSetDlg(QWidget* parent);

    QRadioButton* speakerButton() const { return m_curSpeaker; }
    QRadioButton* presenterButton() const { return m_presenter; }
    QRadioButton* memberButton() const { return m_spec; }
    QTableWidget* memberTable() const { return m_actors; }
    QPushButton* confirmButton() const { return m_confirm; }

  public slots:
    void on_pb_cancel_clicked();
    void on_pb_confirm_clicked();
    void on_rb_curSpeaker_toggled();
    void on_rb_presenter_toggled();
    void on_rb_spec_toggled();
    void on_rb_specItem_clicked(const QModelIndex& mi);
    void on_rb_specItem_doubleClicked(const QModelIndex& mi);

  private:
    void buildForm(QWidget* content);
    void fillMembers(int mode, short focusTermId);
    void send(int mode, short termId);

    QRadioButton* m_curSpeaker = nullptr;
    QRadioButton* m_presenter = nullptr;
    QRadioButton* m_spec = nullptr;
    QTableWidget* m_actors = nullptr;
    QPushButton* m_confirm = nullptr;
    QPushButton* m_cancel = nullptr;
};
