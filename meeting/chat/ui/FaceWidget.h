// A popup grid of picture buttons that opens just above the button that asked for it,
// reports the chosen picture's path and closes (deleting itself). The chat page opens it
// for the faces and for the twelve text colours.
#pragma once

#include <QFrame>
#include <QSize>
#include <QStringList>

class QAbstractButton;

struct FacePageCfg {
    int columns = 4;
    QSize iconSize{28, 28};
    QSize itemSize{32, 32};
    QStringList files; // one picture path per button, in grid order
};

class FaceWidget : public QFrame {
    Q_OBJECT
  public:
    FaceWidget(QWidget* parent, QAbstractButton* button, const FacePageCfg& cfg);

    // The faces: every picture of ":/Res/FaceImg/" by name; the colours: the twelve swatches.
    static FacePageCfg faceConfig();
    static FacePageCfg colorConfig();

    void initItems(const FacePageCfg& cfg);

  signals:
    void s_faceSelSig(QString strName);

  public slots:
    void slot_itemClicked();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QAbstractButton* button = nullptr;
};
