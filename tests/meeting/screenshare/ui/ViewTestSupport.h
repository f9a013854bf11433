// The screen-share views' world in a test: the fake module, the real member module logged
// in as terminal 1 ("me") beside terminal 2 ("other"), and the system messages, boxes,
// actions, help pop-ups and pointer moves the views ask for, recorded.
#pragma once

#include "../../mainwindow/ui/PageTestSupport.h"
#include "FakeScreenShare.h"
#include "meeting/screenshare/ui/ScreenViewServices.h"

#include <QList>
#include <QPoint>
#include <QStringList>

struct ViewWorld {
    FakeScreenShare share;
    TestMembers members;
    FakeSync sync;
    QStringList messages;
    QStringList boxes;
    QList<int> actions;
    QStringList help;
    QList<QPoint> pointerMoves;
    bool following = false;

    bool login(Ice::Byte actor = Conference::NORMAL_AT) { return members.loginAs(actor); }

    ScreenViewServices services()
    {
        ScreenViewServices s;
        s.share = [this] { return &share; };
        s.members = [this] { return &members; };
        s.sync = [this] { return &sync; };
        s.showSysMsg = [this](const QString& text) { messages << text; };
        s.messageBox = [this](ScreenViewServices::Box kind, const QString& title, const QString& text) {
            boxes << QString("%1 %2: %3")
                         .arg(kind == ScreenViewServices::Box::Critical ? "critical" : "info", title, text);
        };
        s.triggerAction = [this](int id) { actions << id; };
        s.followsPresenter = [this] { return following; };
        s.popHelp = [this](int kind, QWidget*, QWidget*, const QRect&, int seconds) {
            help << QString("pop %1 %2s").arg(kind).arg(seconds);
        };
        s.helpActedOn = [this](int kind) { help << QString("acted %1").arg(kind); };
        s.followTip = [this](const QString& text) { help << "follow tip: " + text; };
        s.movePointer = [this](const QPoint& p) { pointerMoves << p; };
        return s;
    }
};
