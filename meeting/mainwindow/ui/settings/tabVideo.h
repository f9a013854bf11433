// The camera tab: a live preview, the camera, definition, frame rate, denoising and
// deinterlacing (applied at once), the driver's own settings, and further cameras for the
// multi-camera mode (applied at OK). Cancel puts back the camera and picture settings.
#pragma once

#include "meeting/mainwindow/ui/settings/tabBase.h"

#include <QString>
#include <QStringList>
#include <functional>

class VideoMgr;
class CMemberMgr;

class tabVideo : public tabBase {
    Q_OBJECT

  public:
    struct Services {
        std::function<VideoMgr*()> video;
        std::function<CMemberMgr*()> members;
    };
    static Services defaultServices();
    static void setServices(const Services& services);

    explicit tabVideo(systemSettingDlg* host);
    ~tabVideo() override;

    int apply() override;
    void cancel() override;
    void load() override;
    void connectUi() override;

    QStringList checkedCameras() const;
    QStringList chosenCameras() const { return m_chosen; }

  public slots:
    void advbtn_clicked();
    void slot_tabChange(int index);
    void on_pb_deinterlace_clicked();
    void on_pb_denoise_clicked();
    void dev_Changed(int ind);
    void slot_MultiCameraChecked(int state);
    void OnHDModeChanged(int ind);
    void OnFpsChanged(int ind);
    void OnCameraChanged(short ncount, short termId);
    void ss_openDevRslt(QString devID, bool bSuccess);

  private:
    void updateFpsVisible();
    // "Advanced" shows only for a chosen camera that has a settings window to open.
    void updateAdvVisible();
    void showOpenState(int state);
    int findDevIndex(const QString& id) const;
    void fillDevices(const QString& preferred);
    void fillCameraList();
    void addCameraItem(const QString& id, bool checked);
    int selectedDevsMaxHdLevel() const;
    void applyMultiCamera(bool on);
    void startPreview();
    void stopPreview();
    short myTermId() const;

    QWidget* m_preview = nullptr;
    bool m_previewing = false;
    QString m_loadedCamera;
    bool m_denoise = false;
    bool m_deinterlace = false;
    int m_hdLevel = 0;
    int m_fpsLevel = 0;
    QStringList m_chosen;
};
