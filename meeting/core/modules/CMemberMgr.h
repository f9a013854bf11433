// The member module's interface (module 1 "MEMBER"): the member table as the other
// modules read and change it. Only what the modules built so far use; the member
// module itself arrives with its own issue.
#pragma once

#include "meeting/core/modules/CModelBase.h"

#include <QString>

#include <string>

class CMemberMgr : public CModelBase {
    Q_OBJECT
  public:
    // 0 before the own member is in the table.
    virtual short getMyTermID() = 0;
    // Actor bits: 1 presenter, 2 host, 4 telephone host, 8 assistant; 0 when plain or unknown.
    virtual unsigned char getMyActor() = 0;
    virtual bool isNormalActor() = 0;
    // Null for 0 and for a terminal that is not in the table.
    virtual Conference::Member* getMemberInfo(short termId) = 0;
    // The member, or the member it is bound to when it is not a telephone (type 2).
    virtual Conference::Member* getVoiceMember(short termId) = 0;
    virtual QString getNickname(short termId) = 0;
    // An audio state (0..5); 1 for a terminal that is not in the table.
    virtual int getAudioStatus(short termId) = 0;
    virtual void setAudioStatus(short operId, short termId, int status) = 0;
    virtual void closeAllMemberAudio(short operId) = 0;

  signals:
    void s_entered(short termID, bool reEnter);
    void s_left(short operaterId, Conference::Member member, std::string reason);
};
