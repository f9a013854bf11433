/*
 * Puts a prompt, a line edit and an OK/Cancel row into a frameless dialog, and runs it modally for
 * callers that just want a text.
 */
#include "meeting/widgets/ZTInputBox.h"

#include "meeting/widgets/StandardTitleBar.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

ZTInputBox::ZTInputBox(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    auto* layout = new QVBoxLayout(content);
    m_label = new QLabel(content);
    // The prompt is the caller's text, shown as it is.
    m_label->setTextFormat(Qt::PlainText);
    m_edit = new QLineEdit(content);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, content);
    layout->addWidget(m_label);
    layout->addWidget(m_edit);
    layout->addWidget(m_buttons);
    setContentWidget(content, true);
    // The box's own buttons and keys answer: OK accepts, Cancel and Esc reject.
    setRejectAcceptEnabled(true, true);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &ZTInputBox::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &ZTInputBox::reject);
}

QString ZTInputBox::getText(QWidget* parent, const QString& title, const QString& label,
                            QLineEdit::EchoMode mode, const QString& text, bool* ok)
{
    ZTInputBox box(parent);
    box.setWindowTitle(title);
    box.m_label->setText(label);
    box.m_edit->setText(text);
    box.m_edit->setEchoMode(mode);
    box.m_edit->setFocus();
    // Blocks in a nested event loop, so other events of the program, timers included, are handled
    // before this returns.
    const bool accepted = box.exec() == QDialog::Accepted;
    if (ok)
        *ok = accepted;
    // An accepted empty line and a cancel both return an empty string; only ok tells them apart.
    // The text is taken out before the box on the stack is destroyed.
    return accepted ? box.m_edit->text() : QString();
}
