// A tab of the remote settings dialog: asks the target for its state when built, fills
// the owner's controls from the answer and sends the user's choice on "Ok".
#pragma once

#include <QObject>

class remoteSettingDlg;

class RtabBase : public QObject {
  public:
    RtabBase(remoteSettingDlg* owner, short termId) : m_owner(owner), m_termId(termId) {}

    virtual void applySetting() = 0;
    virtual void requestRemote() = 0;
    virtual void connectSlots() = 0;

  protected:
    remoteSettingDlg* m_owner;
    short m_termId;
};
