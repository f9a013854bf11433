/*
 * Builds a popup grid of picture buttons and reports which one was clicked. The constructor fixes
 * the size first, then initItems fills the grid, places the popup with that size and shows it, so
 * creating the object is enough to open it. Closing also deletes it and settles the checked state
 * of the button that opened it.
 */
#include "meeting/chat/ui/FaceWidget.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QCursor>
#include <QDir>
#include <QGridLayout>
#include <QToolButton>

FaceWidget::FaceWidget(QWidget* parent, QAbstractButton* button_, const FacePageCfg& cfg)
    : QFrame(parent), button(button_)
{
    setObjectName("imImageSelpage");
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Sunken);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    const int columns = std::max(1, cfg.columns);
    // Rounds up to whole rows: 12 pictures in 4 columns give (12 + 3) / 4 = 3 rows, and with 32
    // pixel items a size of 130 by 98.
    const int rows = (int(cfg.files.size()) + columns - 1) / columns;
    setFixedSize(cfg.itemSize.width() * columns + 2, rows * cfg.itemSize.height() + 2);
    initItems(cfg);
}

FacePageCfg FaceWidget::faceConfig()
{
    FacePageCfg cfg;
    const QString folder = QStringLiteral(":/Res/FaceImg/");
    for (const QString& name : QDir(folder).entryList(QDir::NoFilter, QDir::Name))
        cfg.files << folder + name;
    return cfg;
}

// The chat page reads the colour back out of the path, so a name must end in six hex digits and
// ".png".
FacePageCfg FaceWidget::colorConfig()
{
    FacePageCfg cfg;
    for (const char* hex : {"000000", "0000FF", "008C00", "00EAFF", "00FF00", "858585", "8D0000", "9B9B00",
                            "FF0000", "FF007E", "FF00FF", "FFA500"})
        cfg.files << QStringLiteral(":/Res/color_%1.png").arg(QLatin1String(hex));
    return cfg;
}

void FaceWidget::initItems(const FacePageCfg& cfg)
{
    auto* grid = static_cast<QGridLayout*>(layout());
    const int columns = std::max(1, cfg.columns);
    int row = 0;
    int column = 0;
    for (const QString& path : cfg.files) {
        auto* item = new QToolButton(this);
        item->setObjectName("imImgPopBtn");
        item->setIcon(QIcon(path));
        item->setAutoRaise(true);
        item->setIconSize(cfg.iconSize);
        item->setFixedSize(cfg.itemSize);
        item->setProperty("filename", path);
        connect(item, &QToolButton::clicked, this, &FaceWidget::slot_itemClicked);
        grid->addWidget(item, row, column, 1, 1);
        if (++column == columns) {
            column = 0;
            ++row;
        }
    }
    if (button) {
        QWidget* host = button->parentWidget();
        QPoint corner = button->frameGeometry().topLeft();
        if (host)
            corner = host->mapToGlobal(corner);
        // The popup's bottom edge meets the button's top: with a height of 98 and the button at y
        // 500 it opens at y 402.
        corner.ry() -= height();
        move(corner);
    }
    show();
}

void FaceWidget::slot_itemClicked()
{
    if (QObject* item = sender())
        emit s_faceSelSig(item->property("filename").toString());
    close();
}

void FaceWidget::closeEvent(QCloseEvent* event)
{
    if (button) {
        QRect area = button->geometry();
        if (QWidget* host = button->parentWidget())
            area.moveTopLeft(host->mapToGlobal(area.topLeft()));
        // With the cursor on the button, the click that closed the popup may still reach it.
        // Unchecking here would let that click check it again and reopen the popup, so the button
        // is left to toggle itself.
        if (!area.contains(QCursor::pos()))
            button->setChecked(false);
    }
    event->accept();
}
