/*
 * Runs the floating main video window, which is either unfolded at the video's size or folded to
 * its strip. The checked state of the drop-down button is the fold state, and its slot applies
 * size, position, content and strip together. The content is attached from outside and refitted
 * whenever the video size changes. Closing is only signalled, so the owner decides what happens to
 * the window.
 */
#include "meeting/mainwindow/ui/QFloatVideoDlg.h"

#include "meeting/core/modules/KVideoUiControl.h"
#include "meeting/core/settings/UIBusinessMgr.h"
#include "meeting/widgets/QWidgetMoveHandler.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>
#include <QStyle>
#include <QToolButton>

namespace {

// Also the width of the folded window, so the strip then spans all of it.
constexpr int kStripWidth = 100;
constexpr int kFoldedHeight = 22;

} // namespace

QFloatVideoDlg::QFloatVideoDlg(QWidget* parent) : QDialog(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName("QFloatVideoDlg");
    setWindowTitle(tr("QFloatVideoDlg"));
    resize(336, 193);
    m_strip = new QWidget(this);
    m_strip->setObjectName("PopManagerBar");
    m_strip->setGeometry(114, 0, kStripWidth, 20);
    m_strip->setMinimumSize(kStripWidth, 20);
    m_strip->setMaximumSize(kStripWidth, 20);
    m_stripLayout = new QHBoxLayout(m_strip);
    m_stripLayout->setObjectName("horizontalLayout");
    m_stripLayout->setSpacing(0);
    m_stripLayout->setContentsMargins(0, 0, 0, 0);
    m_moveLabel = new QLabel(tr("Main Video"), m_strip);
    m_moveLabel->setObjectName("label_forMove");
    m_moveLabel->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_moveLabel->setIndent(6);
    m_stripLayout->addWidget(m_moveLabel);
    m_stripLayout->addItem(new QSpacerItem(1, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_dropDownBtn = new QToolButton(m_strip);
    m_dropDownBtn->setObjectName("popDropDownBtn");
    m_dropDownBtn->setFixedSize(18, 18);
    m_dropDownBtn->setIconSize(QSize(16, 16));
    m_dropDownBtn->setCheckable(true);
    // Checked means unfolded. It is set before the signal is connected, so the slot does not run
    // yet.
    m_dropDownBtn->setChecked(true);
    m_stripLayout->addWidget(m_dropDownBtn);
    m_closeBtn = new QToolButton(m_strip);
    m_closeBtn->setObjectName("popCloseBtn");
    m_closeBtn->setFixedSize(18, 18);
    m_closeBtn->setIconSize(QSize(16, 16));
    m_closeBtn->setToolTip(tr("Close"));
    m_stripLayout->addWidget(m_closeBtn);

    m_closeBtn->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    connect(m_closeBtn, &QToolButton::clicked, this, &QFloatVideoDlg::OnCloseBtnClicked);
    connect(m_dropDownBtn, &QToolButton::toggled, this, &QFloatVideoDlg::OnDropDownBtnStateChanged);
    // Only a plain attendee of a class folds the window; everybody else closes it.
    const bool fullUi = UIBusinessMgr::instance().isFullUi();
    m_closeBtn->setVisible(fullUi);
    m_dropDownBtn->setVisible(!fullUi);
    m_moveLabel->setVisible(!fullUi);
    // Called by hand to bring icon, label, size and strip in line with the initial state. No video
    // size is set yet, so the window keeps 336 x 193 and does not move.
    OnDropDownBtnStateChanged(m_dropDownBtn->isChecked());
}

void QFloatVideoDlg::OnCloseBtnClicked()
{
    emit s_closeVideo();
}

void QFloatVideoDlg::OnDropDownBtnStateChanged(bool checked)
{
    // The distance the left edge travels so that the right edge stays. For a 336 wide video it is
    // 236: a window at x = 500 folds to x = 736, and both end at 836. A default QSize is invalid,
    // which gives 0.
    const int shift = m_videoSize.isValid() ? m_videoSize.width() - kStripWidth : 0;
    m_dropDownBtn->setIcon(
        style()->standardIcon(checked ? QStyle::SP_TitleBarShadeButton : QStyle::SP_TitleBarUnshadeButton));
    if (checked) {
        setFixedSize(m_videoSize.isValid() ? m_videoSize : size());
        if (m_content)
            m_content->show();
        m_moveLabel->hide();
        m_strip->setStyleSheet(QString());
        move(x() - shift, y());
    } else {
        if (m_content)
            m_content->hide();
        setFixedSize(kStripWidth, kFoldedHeight);
        m_moveLabel->show();
        move(x() + shift, y());
        m_strip->setStyleSheet(
            "#PopManagerBar{background-color:rgb(123,177,240);border: 1px solid rgba(123,177,240,255);}");
    }
    // The window's width has just changed, so the strip's place must be worked out again: x = 0
    // when folded, x = 236 when 336 wide.
    placeToolStrip();
}

void QFloatVideoDlg::placeToolStrip()
{
    m_strip->move(width() - m_strip->width(), 0);
}

void QFloatVideoDlg::attachContent(QWidget* content)
{
    if (!content)
        return;
    // Held in a QPointer, so it turns null by itself if the content is destroyed elsewhere.
    m_content = content;
    content->setParent(this);
    content->resize(size());
    content->move(0, 0);
    // One handler serves the window for good, since setVideoSize() runs this method again.
    if (!m_mover)
        m_mover = new QWidgetMoveHandler(this);
    QWidgetMoveHandler* mover = m_mover;
    // With a video control the main video's tiles are watched in place of the content; either of
    // them may be absent.
    if (KVideoUiControl* videoUi = KVideoUiControl::instance()) {
        if (QWidget* focus = videoUi->mainVideoFocusTile())
            mover->watch(focus);
        if (QWidget* second = videoUi->mainVideoSecondTile())
            mover->watch(second);
    } else {
        // The stand-in tile has no tiles of its own: it drags the window itself.
        mover->watch(content);
    }
    mover->watch(m_strip);
    mover->watch(m_moveLabel);
    // A newly adopted child lies on top of its siblings and would cover the strip.
    m_strip->raise();
    placeToolStrip();
}

void QFloatVideoDlg::setVideoSize(const QSize& size)
{
    m_videoSize = size;
    // The window must have its new size before attachContent(), which fits the content to size().
    // With no content yet that call does nothing, and a later attach picks the size up.
    setFixedSize(size);
    attachContent(m_content);
}
