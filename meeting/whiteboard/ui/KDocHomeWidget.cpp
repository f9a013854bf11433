#include "meeting/whiteboard/ui/KDocHomeWidget.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/whiteboard/ui/BoardServices.h"
#include "meeting/whiteboard/ui/FlowLayout.h"
#include "meeting/whiteboard/ui/KBoard.h"
#include "meeting/widgets/QActionBtn.h"

#include <QAction>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QGridLayout>
#include <QLabel>
#include <QToolButton>

namespace {

QGraphicsDropShadowEffect* docShadow(QWidget* owner)
{
    auto* effect = new QGraphicsDropShadowEffect(owner);
    effect->setOffset(4, 4);
    effect->setBlurRadius(6);
    effect->setColor(QColor(90, 90, 90, 150));
    return effect;
}

bool sameDoc(const Conference::TabID& a, const Conference::TabID& b)
{
    return a.ownerID == b.ownerID && a.index == b.index;
}

} // namespace

KDocHomeWidget::KDocHomeWidget(QWidget* parent)
    : QScrollArea(parent), m_inner(new QWidget(this)),
      m_flow(new FlowLayout(m_inner, kSpacing, kSpacing, kSpacing))
{
    setFrameStyle(0);
    const double aspect = 1280.0 / 720.0;
    m_buttonSize = QSize(255, int(250 / aspect + 50));
    m_inner->setObjectName("Oid_DocHome");
    setWidget(m_inner);
    setWidgetResizable(true);

    QAction* create = ActionMgr::instance().getAction(boardsvc::kActionNewDocument);
    auto* button = new QActionBtn(
        m_inner, create, QActionBtn::CopyToolTip | QActionBtn::CopyEnabled | QActionBtn::TriggerAction);
    button->setObjectName("DocHowNewBtn");
    button->setText((create ? create->text() : QString()) + tr("\n\n WORD,PPT,PDF,Picture..."));
    button->setFixedSize(m_buttonSize);
    button->setIcon(QIcon(":/Res/openDoc.png"));
    button->setIconSize(QSize(110, 105));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setGraphicsEffect(docShadow(button));
    m_flow->addWidget(button);
}

QString KDocHomeWidget::docIcon(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == "doc" || suffix == "docx")
        return ":/Res/DocIcon.png";
    if (suffix == "ppt" || suffix == "pptx")
        return ":/Res/PptIcon.png";
    if (suffix == "pdf")
        return ":/Res/PdfIcon.png";
    if (suffix == "xls" || suffix == "xlsx")
        return ":/Res/XlsIcon.png";
    if (suffix == "png" || suffix == "jpg" || suffix == "jpeg" || suffix == "bmp")
        return ":/Res/ImageIcon.png";
    if (suffix == "txt" || suffix == "log")
        return ":/Res/TxtIcon.png";
    return ":/Res/DefaultIcon.png";
}

QString KDocHomeWidget::buttonTitle(int at) const
{
    return at >= 0 && at < m_buttons.size() ? m_buttons[at].title->text() : QString();
}

int KDocHomeWidget::buttonOf(const Conference::TabID& tid) const
{
    for (int i = 0; i < m_buttons.size(); ++i)
        if (sameDoc(m_buttons[i].tid, tid))
            return i;
    return -1;
}

void KDocHomeWidget::ss_newBoard(BoardInfo binfo, bool, BoardTabType bt)
{
    if (bt != 1)
        return;
    DocButton doc;
    doc.tid = binfo.tid;
    doc.button = new QToolButton(m_inner);
    doc.button->setObjectName("DocHomeThumBtn");
    doc.button->setFixedSize(m_buttonSize);
    auto* board = qobject_cast<KBoard*>(binfo.board);
    auto* picture = new QLabel(doc.button);
    picture->setPixmap(QPixmap(docIcon(board ? board->filePath() : QString())));
    picture->setAlignment(Qt::AlignCenter);
    doc.title = new QLabel(binfo.title, doc.button);
    doc.title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* grid = new QGridLayout(doc.button);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(0);
    grid->addWidget(picture, 0, 0, 1, 3);
    grid->addWidget(doc.title, 1, 0, 2, 3);
    doc.button->setGraphicsEffect(docShadow(doc.button));
    m_flow->addWidget(doc.button);
    connect(doc.button, &QToolButton::clicked, this, &KDocHomeWidget::onThumClicked);
    doc.button->setEnabled(m_enabled);
    m_buttons.append(doc);
    doc.button->show();
}

void KDocHomeWidget::ss_delBoard(Conference::TabID tid, BoardTabType bt)
{
    const int at = bt == 1 ? buttonOf(tid) : -1;
    if (at < 0)
        return;
    DocButton doc = m_buttons.takeAt(at);
    m_flow->removeWidget(doc.button);
    doc.button->hide();
    doc.button->deleteLater();
}

void KDocHomeWidget::ss_titleChanged(Conference::TabID tid, QString newTitle, BoardTabType bt)
{
    const int at = bt == 1 ? buttonOf(tid) : -1;
    if (at >= 0)
        m_buttons[at].title->setText(newTitle);
}

void KDocHomeWidget::onThumClicked()
{
    for (const DocButton& doc : std::as_const(m_buttons))
        if (doc.button == sender())
            emit s_setCurrentTab(doc.tid, 1);
}

void KDocHomeWidget::setThumbsEnabled(bool enabled)
{
    m_enabled = enabled;
    for (const DocButton& doc : std::as_const(m_buttons))
        doc.button->setEnabled(enabled);
}

void KDocHomeWidget::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    m_flow->centreRows(m_inner->width(), m_buttonSize.width());
}
