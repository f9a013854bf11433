// The save-folder tab: the root folder for saved meeting files.
#pragma once

#include "meeting/mainwindow/ui/settings/tabBase.h"

#include <QString>

class tabPath : public tabBase {
    Q_OBJECT

  public:
    explicit tabPath(systemSettingDlg* host);

    // 0 accepted (also unchanged); 1 a folder that is relative, or neither exists nor can
    // be created.
    int apply() override;
    void cancel() override {}
    void load() override;
    void connectUi() override;

    QString savedPath() const { return m_savedPath; }

  public slots:
    void slot_Browse();
    void slot_Open();

  private:
    QString m_savedPath;
};
