// The photo dialog of the one-to-one class bar: the own camera's live picture in a large
// tile, with "Save to file", "New presentation" (a document board from the picture) and
// "Close". At most one exists; the video module keeps the local camera running while it is
// open. Without the video windows the tile stays empty and both actions say so.
#pragma once

#include "meeting/widgets/QNoNCDialog.h"

#include <QSize>

class QGroupBox;
class QLabel;
class QPushButton;

class takePicUI : public QNoNCDialog {
    Q_OBJECT
  public:
    // The open dialog, or a new one with `parent`.
    static takePicUI* instance(QWidget* parent);
    static takePicUI* current();
    explicit takePicUI(QWidget* parent);
    ~takePicUI() override;

    QWidget* pictureWidget() const { return m_picWid; }
    QWidget* videoTile() const { return m_tile; }
    QSize pictureSize() const { return m_pictureSize; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* createDocButton() const { return m_createDoc; }
    QPushButton* closeButton() const { return m_close; }

  public slots:
    void on_createWb();
    void on_saveAs();

  private:
    void initUi();
    void connectButtons();
    void tellNoPicture();

    QWidget* m_picWid = nullptr;
    QGroupBox* m_group = nullptr;
    QLabel* m_error = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_createDoc = nullptr;
    QPushButton* m_close = nullptr;
    QWidget* m_tile = nullptr;
    QSize m_pictureSize;
};
