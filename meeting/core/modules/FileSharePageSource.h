// Where the main window's net-disk page gets its content: the file-sharing widgets
// register a source; without one the page keeps an empty stand-in.
#pragma once

#include "meeting/core/modules/ProcessInstance.h"

class QWidget;

class FileSharePageSource : public ProcessInstance<FileSharePageSource> {
  public:
    virtual ~FileSharePageSource() = default;
    // The net-disk panel inside `parent` (the page); its unread badge sits on
    // `badgeAnchor` (the page's title tab button) when one is given.
    virtual QWidget* createFilePanel(QWidget* parent, QWidget* badgeAnchor) = 0;
};
