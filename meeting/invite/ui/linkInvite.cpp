/*
 * Shows the meeting text in a read-only browser and copies it to the clipboard on request. The
 * text is fetched once, when the page is built, and the browser then holds the only copy: the
 * button reads it back from there. A tip placed by hand next to the button confirms the copy.
 */
#include "meeting/invite/ui/linkInvite.h"

#include "meeting/core/base/ModuleLog.h"
#include "meeting/core/modules/CMemberMgr.h"
#include "meeting/invite/ui/InviteDlgPeers.h"
#include "meeting/widgets/CToolTip.h"
#include "meeting/widgets/PlaceLogger.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <algorithm>

linkInvite::linkInvite(QWidget* parent) : QWidget(parent)
{
    setObjectName("linkInvite");
    resize(532, 324);
    setMaximumWidth(560);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    m_browser = new QTextBrowser(this);
    m_browser->setObjectName("textBrowser");
    m_browser->setFixedHeight(75);
    m_browser->setContextMenuPolicy(Qt::NoContextMenu);
    // Keeps the browser on the meeting text: following a link would replace the document that the
    // copy reads.
    m_browser->setOpenLinks(false);
    layout->addWidget(m_browser);
    auto* row = new QWidget(this);
    row->setObjectName("widget");
    auto* rowLayout = new QHBoxLayout(row);
    rowLayout->setSpacing(0);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    rowLayout->addStretch();
    m_copy = new QPushButton(tr("Copy"), row);
    m_copy->setObjectName("pushButton_link");
    rowLayout->addWidget(m_copy);
    layout->addWidget(row);
    auto* hint =
        new QLabel(tr("You can click on the \"copy\" button, copy it to clip-board. Then send to the person "
                      "who you want to invite, through an instant communication tool(such as "
                      "MSN,SKYPE,QQ...)."),
                   this);
    hint->setObjectName("label");
    hint->setWordWrap(true);
    layout->addWidget(hint);
    layout->addStretch();

    // The subject and the password are the host's text: shown literally.
    if (CMemberMgr* members = invitedlg::members())
        m_browser->setPlainText(members->getMeetInfoText());
    connect(m_copy, &QPushButton::clicked, this, &linkInvite::clickedLinkBtnSlot);
    new PlaceLogger(this, "Link page", [this] { return QList<QPair<QString, QWidget*>>{{"Copy", m_copy}}; });
}

void linkInvite::clickedLinkBtnSlot()
{
    QApplication::clipboard()->setText(m_browser->toPlainText(), QClipboard::Clipboard);
    zlog::Member.info("invite: the meeting text copied to the clipboard");
    // The tip shows beside the button, never over it: under it, or above it where the
    // screen ends below.
    ToolTipParam style;
    style.showArrow = false;
    // The tip gets an empty point at first, because its final place depends on its own width and
    // height; the move at the end sets it.
    CToolTip* tip =
        CToolTip::showTipAt(this, QPoint(), tr("Successfully copied it to windows Clipboard."), style);
    const QRect button(m_copy->mapToGlobal(QPoint(0, 0)), m_copy->size());
    const QRect screen = m_copy->screen() ? m_copy->screen()->availableGeometry() : QRect();
    int x = button.center().x() - tip->width() / 2;
    int y = button.bottom() + 4;
    if (screen.isValid()) {
        // QRect::right() is the last pixel inside, hence the + 1: on a screen from 0 to 1919 a tip
        // 200 wide starts at 1720 at most. The inner max keeps the upper bound from falling below
        // the lower one, which std::clamp does not allow; a tip wider than the screen then starts
        // at its left edge.
        x = std::clamp(x, screen.left(), std::max(screen.left(), screen.right() + 1 - tip->width()));
        if (y + tip->height() > screen.bottom() + 1)
            y = button.top() - 4 - tip->height();
    }
    tip->move(x, y);
}
