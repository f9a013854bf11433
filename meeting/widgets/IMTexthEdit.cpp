#include "meeting/widgets/IMTexthEdit.h"

#include <QMenu>

IMTexthEdit::IMTexthEdit(QWidget* parent) : QTextBrowser(parent)
{
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this, &IMTexthEdit::customContextMenuRequestedSlot);
    scaleMark.load(QStringLiteral(":/Res/scale.png"));
}

void IMTexthEdit::customContextMenuRequestedSlot(const QPoint& pos)
{
    // The editable box offers editing; the record views only copying.
    QMenu menu(this);
    if (!isReadOnly()) {
        menu.addAction(tr("Cut"), this, &QTextEdit::cut)->setEnabled(textCursor().hasSelection());
    }
    menu.addAction(tr("Copy"), this, &QTextEdit::copy)->setEnabled(textCursor().hasSelection());
    if (!isReadOnly()) {
        menu.addAction(tr("Paste"), this, &QTextEdit::paste)->setEnabled(canPaste());
    }
    menu.addSeparator();
    menu.addAction(tr("Select all"), this, &QTextEdit::selectAll);
    menu.exec(viewport()->mapToGlobal(pos));
}
