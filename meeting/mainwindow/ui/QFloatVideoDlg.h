// The floating main video: a frameless tool window carrying the main video at a fixed size,
// with a small strip at its top-right corner to fold it into a 100 x 22 caption (for a
// plain attendee of a class) or to close it (everybody else). Folding and unfolding keep
// the window's right edge in place; the video and the strip drag the window.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QSize>

class QHBoxLayout;
class QLabel;
class QToolButton;
class QWidgetMoveHandler;

class QFloatVideoDlg : public QDialog {
    Q_OBJECT
  public:
    explicit QFloatVideoDlg(QWidget* parent);

    // The main video becomes the window's content; null is ignored.
    void attachContent(QWidget* content);
    void setVideoSize(const QSize& size);
    QSize videoSize() const { return m_videoSize; }
    QWidget* content() const { return m_content; }
    // Puts the strip at the window's top-right corner.
    void placeToolStrip();

    QWidget* toolStrip() const { return m_strip; }
    QLabel* moveLabel() const { return m_moveLabel; }
    QToolButton* dropDownButton() const { return m_dropDownBtn; }
    QToolButton* closeButton() const { return m_closeBtn; }

  signals:
    // The close button asks the owner, which folds the video away or docks it.
    void s_closeVideo();
    void s_foldingVideo();

  public slots:
    void OnCloseBtnClicked();
    void OnDropDownBtnStateChanged(bool checked);

  private:
    QWidget* m_strip = nullptr;
    QHBoxLayout* m_stripLayout = nullptr;
    QLabel* m_moveLabel = nullptr;
    QToolButton* m_dropDownBtn = nullptr;
    QToolButton* m_closeBtn = nullptr;
    QSize m_videoSize;
    QPointer<QWidget> m_content;
    QWidgetMoveHandler* m_mover = nullptr;
};
