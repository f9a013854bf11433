/*
 * Builds a framed yellow panel with one large text line; both widgets belong to the parent's tree,
 * so the caller needs to keep just the label.
 */
#include "meeting/members/ui/PstnStateBox.h"

#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

namespace memberdlg {

QLabel* makePstnStateBox(QWidget* parent)
{
    auto* box = new QGroupBox(parent);
    box->setObjectName(QStringLiteral("groupBox"));
    box->setFixedHeight(75);
    box->setAutoFillBackground(true);
    // Auto-fill paints the box in the palette's Window colour, so the two settings only work
    // together.
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, QColor(QStringLiteral("lightyellow")));
    box->setPalette(pal);
    auto* layout = new QVBoxLayout(box);
    auto* state = new QLabel(QStringLiteral("Info"), box);
    state->setObjectName(QStringLiteral("pstnInfoState"));
    // Numbers are shown as they were typed or received: never rich text.
    state->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("微软雅黑"));
    font.setPointSize(14);
    state->setFont(font);
    layout->addWidget(state);
    return state;
}

} // namespace memberdlg
