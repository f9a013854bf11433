// The balloon window of the help pop-ups: points at its anchor from the side with room,
// follows it, closes when the anchor is hidden, covered or destroyed, fades out in its
// last second and reports how it ended when it is destroyed.
#pragma once

#include "meeting/widgets/PopupInfoDat.h"

#include <QMetaType>
#include <QPointer>
#include <QTimer>
#include <QWidget>

class Ui_PopupInfoDlg;

class PopupInfoDlg : public QWidget {
    Q_OBJECT
  public:
    struct PopCloseDat {
        bool shown = false;
        bool nextClicked = false;
        int nextCount = 0;
        bool notAgain = false;
        bool notThisMeeting = false;
    };

    PopupInfoDlg(QWidget* popFor, QWidget* anchor, int type);
    ~PopupInfoDlg() override;

    void setAnchorRect(const QRect& rect);
    void setNextCount(int count);
    void setShowTime(int seconds);
    void setText(const QString& text);
    void setCloseVisible(bool visible);
    void setNotAgainVisible(bool visible);
    void setNotThisMeetingVisible(bool visible);

    // A one-off pop-up of kind 0 that deletes itself when closed; nobody counts it.
    static PopupInfoDlg* popText(QWidget* owner, QWidget* anchor, const QString& text, int seconds);

    static bool isAnchorHidden(QWidget* popFor, QWidget* anchor, const QRect& anchorRect);
    static QRect resolveAnchorRect(QWidget* popFor, QWidget* anchor, const QRect& anchorRect);
    // The side the balloon takes for an anchor area on a screen (kinds 0-7).
    static int chooseArrowKind(const QRect& anchorArea, const QRect& screen);
    // The window's top-left for a kind, an anchor area and the window's size.
    static QPoint placeFor(int kind, const QRect& anchorArea, const QSize& size);
    // The label width for a text of the given natural one-line width.
    static int labelWidthFor(int naturalWidth);

    int type() const { return m_type; }
    int arrowKind() const { return m_arrowKind; }
    Ui_PopupInfoDlg* form() const { return m_ui; }
    QTimer& showTimer() { return m_showTimer; }
    QTimer& fadeTimer() { return m_fadeTimer; }
    QRect arrowRect() const;

  signals:
    void s_closing(HelpInfoTypeDef type, const PopupInfoDlg::PopCloseDat& data);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;

  private slots:
    void showTimeout();
    void fadeoutTimeout();
    void updateDlgPos();
    void slot_closeBtnClicked();
    void slot_nextClicked();
    void slot_popForDestroyed();

  private:
    void updatePosition();
    void reshape();
    void placeByKind(int kind, const QRect& anchorArea);
    void end(bool nextClicked);

    Ui_PopupInfoDlg* m_ui;
    QPointer<QWidget> m_popFor;
    QPointer<QWidget> m_anchor;
    QRect m_anchorRect{-1, -1, -1, -1};
    int m_nextCount = 0;
    int m_type;
    QTimer m_showTimer;
    QTimer m_posTimer;
    QTimer m_fadeTimer;
    bool m_nextClicked = false;
    int m_arrowKind = 0;
    // The size and arrow the window's shape was last taken for.
    QSize m_shapedSize;
    int m_shapedArrowKind = -1;
};

Q_DECLARE_METATYPE(PopupInfoDlg::PopCloseDat)
