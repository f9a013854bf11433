/*
 * Shows the selection's size beside three buttons and places itself near the selection on each
 * call of showForSelection. The buttons are connected once, in the constructor, to the capture
 * dialog that is open at that moment. The bar itself holds no selection; the view passes one in
 * after each change that matters.
 */
#include "meeting/widgets/catchScreen/CCatchToolBar.h"

#include "meeting/widgets/catchScreen/CCatchDialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

namespace {

QToolButton* toolButton(QWidget* parent, const char* name, const QString& tip, const char* icon)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setToolTip(tip);
    b->setIcon(QIcon(icon));
    b->setIconSize(QSize(18, 18));
    b->setAutoRaise(true);
    return b;
}

} // namespace

CCatchToolBar::CCatchToolBar(QWidget* parent) : QWidget(parent)
{
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    m_size = new QLabel(this);
    m_size->setObjectName("size");
    m_save = toolButton(this, "savebt", tr("Save"), ":/Res/catchScreen_save.png");
    m_cancel = toolButton(this, "cancelbt", tr("Cancel Screenshot"), ":/Res/catchScreen_cancel.png");
    m_ok = toolButton(this, "okbt", tr("Complete Screenshot"), ":/Res/catchScreen_ok.png");
    m_ok->setText(tr("Complete"));
    m_ok->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    row->addWidget(m_size);
    row->addWidget(m_save);
    row->addWidget(m_cancel);
    row->addWidget(m_ok);
    // With no open dialog the bar still shows, but its buttons are connected to nothing.
    if (CCatchDialog* dialog = CCatchDialog::current()) {
        connect(m_save, &QToolButton::clicked, dialog, &CCatchDialog::SavePic);
        connect(m_cancel, &QToolButton::clicked, dialog, &CCatchDialog::CancelCatch);
        connect(m_ok, &QToolButton::clicked, dialog, &CCatchDialog::CatchedPic);
    }
}

void CCatchToolBar::showForSelection(const QRect& screen, const QRect& sel)
{
    m_size->setText(tr("Size:%1x%2").arg(sel.width()).arg(sel.height()));
    // A click without a drag selects nothing: there is nothing to save or hand back.
    const bool hasArea = sel.width() > 0 && sel.height() > 0;
    m_save->setEnabled(hasArea);
    m_ok->setEnabled(hasArea);
    // The new size text can change the bar's width, so the layout is applied before the width and
    // height are read for placing.
    adjustSize();
    show();
    const int w = width();
    const int h = height();
    // For a selection at (100,100) of 300x200, right() is 399 and bottom() 299, so a 200x30 bar
    // goes to (199,309). On a screen 320 high it would end below the edge, and y becomes 259,
    // inside the selection.
    int x = sel.right() - w;
    int y = sel.bottom() + 10;
    if (x < 0)
        x = sel.left();
    if (y + h > screen.bottom())
        y = sel.bottom() - h - 10;
    move(x, y);
}

void CCatchToolBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // drawRect draws its right and bottom lines one pixel further out, so the rectangle is one
    // smaller to keep the border visible.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, QColor(208, 235, 255));
    g.setColorAt(1, QColor(229, 242, 255));
    p.fillRect(r, g);
    p.setPen(Qt::black);
    p.drawRect(r);
}
