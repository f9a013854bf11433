// Where the main window gets the member panel of its right bar: the member list's widgets
// register a source; without one the right bar keeps a stand-in in the member item.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

#include <QString>
#include <functional>

class QWidget;

class MemberPanelSource : public ProcessInstance<MemberPanelSource> {
  public:
    virtual ~MemberPanelSource() = default;
    // The panel with its management buttons, inside `parent`; the member notices go to
    // `systemMessage` (the window's system messages).
    virtual QWidget*
    createMemberPanel(QWidget* parent,
                      std::function<void(const QString& text, short termId)> systemMessage) = 0;
};
