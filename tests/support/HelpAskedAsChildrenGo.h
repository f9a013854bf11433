// A child of a help kind's owner that, as the owner's base class deletes the children, has
// the help pop-ups ask their owners for that kind, as a pop-up among the children does when
// it closes with them. No owner whose own part is gone may answer: `answered` tells whether
// one did. Made last, it goes last, when the owner's other children are gone too.
#pragma once

#include "meeting/widgets/PopupInfoControl.h"
#include "meeting/widgets/PopupInfoDat.h"

#include <QObject>

namespace testsupport {

class HelpAskedAsChildrenGo : public QObject {
  public:
    HelpAskedAsChildrenGo(QObject* owner, int kind, bool& answered)
        : QObject(owner), m_kind(kind), m_answered(answered)
    {
    }
    ~HelpAskedAsChildrenGo() override
    {
        PopupInfoDat dat(nullptr, m_kind, false);
        if (PopupInfoControl* pop = PopupInfoControl::instance())
            emit pop->s_updatePopInfo(dat);
        m_answered = dat.show || dat.popFor != nullptr || dat.anchor != nullptr;
    }

  private:
    int m_kind;
    bool& m_answered;
};

} // namespace testsupport
