// The record a help pop-up travels in between the controller and the widgets that own
// its kind: where to point, for how long, with which text.
#pragma once

#include <QMetaType>
#include <QRect>
#include <QString>

class QToolButton;
class QWidget;

// Help item kinds 0-56; 57 means none.
using HelpInfoTypeDef = int;
constexpr HelpInfoTypeDef kHelpKindCount = 57;

class PopupInfoDat {
  public:
    PopupInfoDat(QWidget* popFor = nullptr, int type = kHelpKindCount, bool show = false)
        : type(type), popFor(popFor), show(show)
    {
    }

    void setAnchor(QWidget* anchorWidget, bool required, const QRect& rect)
    {
        anchor = anchorWidget;
        anchorRequired = required;
        anchorRect = rect;
    }
    void setShow(bool on) { show = on; }
    void setShowTime(int seconds) { showTime = seconds; }
    void setText(const QString& t) { text = t; }

    int type;
    QWidget* popFor;
    int nextCount = 0;
    // Seconds; 0 or less keeps the pop-up until it is closed.
    int showTime = 15;
    bool show;
    QWidget* anchor = nullptr;
    // In the anchor's coordinates with an anchor (empty: the whole anchor), global without.
    QRect anchorRect{-1, -1, -1, -1};
    bool anchorRequired = false;
    // Empty: the kind's own text.
    QString text;
    QToolButton* extraButton = nullptr;
};

Q_DECLARE_METATYPE(PopupInfoDat)
