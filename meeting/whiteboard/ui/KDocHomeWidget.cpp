/*
 * Builds the two kinds of tile on the document home page. The constructor puts one button wired to
 * the new-document action into the flow layout, and makeTile builds a tile for one board when
 * asked, handing the title label back through its out parameter. The picture on a tile depends on
 * the file name's suffix alone, so no document is opened to draw it.
 */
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

// As tall as a whiteboard thumbnail plus room for the title.
QSize docButtonSize()
{
    // The height is 250 / 1.78 = 140.6 plus 50, cut to 190, so a tile is 255 x 190.
    const double aspect = 1280.0 / 720.0;
    return QSize(255, int(250 / aspect + 50));
}

} // namespace

KDocHomeWidget::KDocHomeWidget(QWidget* parent) : KBoardHomeWidget(1, docButtonSize(), "Oid_DocHome", parent)
{
    QAction* create = ActionMgr::instance().getAction(boardsvc::kActionNewDocument);
    auto* button = new QActionBtn(
        inner(), create, QActionBtn::CopyToolTip | QActionBtn::CopyEnabled | QActionBtn::TriggerAction);
    button->setObjectName("DocHowNewBtn");
    // CopyText is not among the flags above, because the button's text is the action's text plus a
    // list of formats. The text is composed once here, and a null action leaves just the list.
    button->setText((create ? create->text() : QString()) + tr("\n\n WORD,PPT,PDF,Picture..."));
    button->setFixedSize(tileSize());
    button->setIcon(QIcon(":/Res/openDoc.png"));
    button->setIconSize(QSize(110, 105));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setGraphicsEffect(dropShadow(button, 6));
    flowLayout()->addWidget(button);
}

QString KDocHomeWidget::docIcon(const QString& fileName)
{
    // The suffix is what follows the last dot, in lower case: "Plan.v2.PDF" gives "pdf". An empty
    // name or one without a dot gives an empty suffix and ends at the default icon.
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

QToolButton* KDocHomeWidget::makeTile(const BoardInfo& binfo, QLabel** title)
{
    auto* button = new QToolButton(inner());
    button->setObjectName("DocHomeThumBtn");
    button->setFixedSize(tileSize());
    // If the entry's board is null or not a KBoard the cast gives null, and the empty path then
    // selects the default icon.
    auto* board = qobject_cast<KBoard*>(binfo.board);
    auto* picture = new QLabel(button);
    picture->setPixmap(QPixmap(docIcon(board ? board->filePath() : QString())));
    picture->setAlignment(Qt::AlignCenter);
    *title = new QLabel(binfo.title, button);
    (*title)->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    auto* grid = new QGridLayout(button);
    grid->setContentsMargins(10, 10, 10, 10);
    grid->setSpacing(0);
    grid->addWidget(picture, 0, 0, 1, 3);
    grid->addWidget(*title, 1, 0, 2, 3);
    button->setGraphicsEffect(dropShadow(button, 6));
    return button;
}
