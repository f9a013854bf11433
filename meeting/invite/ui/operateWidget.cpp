/*
 * Shows two text links for one telephone number, an action and a delete, and reports clicks as a
 * signal with the number and a code. updateLinks writes a target word into each link, and
 * clickedLinkSlot turns that word into the code.
 */
#include "meeting/invite/ui/operateWidget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSpacerItem>

namespace {

QString linkText(const char* target, const QString& word)
{
    return QStringLiteral("<a href='%1'>%2</a>").arg(QLatin1String(target), word);
}

// Looks like a link but has no anchor, so a click on it raises no linkActivated; this is what
// disables an action.
QString greyText(const QString& word)
{
    return QStringLiteral("<span style='color:#AAAAAA;text-decoration:underline'>%1</span>").arg(word);
}

QLabel* linkLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setContextMenuPolicy(Qt::NoContextMenu);
    label->setOpenExternalLinks(false);
    label->setTextFormat(Qt::RichText);
    return label;
}

} // namespace

operateWidget::operateWidget(const QString& phoneNumber, bool callKind, QWidget* parent)
    : QWidget(parent), m_phoneNumber(phoneNumber), m_callKind(callKind)
{
    setObjectName("operateWidget");
    setFixedSize(167, 30);
    auto* layout = new QHBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_label1 = linkLabel(this, "label1");
    m_label2 = linkLabel(this, "label2");
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(m_label1);
    layout->addItem(new QSpacerItem(15, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    layout->addWidget(m_label2);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    updateLinks(false, true, true);
    connect(m_label1, &QLabel::linkActivated, this, &operateWidget::clickedLinkSlot);
    connect(m_label2, &QLabel::linkActivated, this, &operateWidget::clickedLinkSlot);
}

// inCall matters only for call rows; the others keep "Send" with the CALL target. On a call row
// (true, false, true) gives a grey "Hang up" and a working "Delete".
void operateWidget::updateLinks(bool inCall, bool actionEnabled, bool deleteEnabled)
{
    QString word = tr("Send");
    const char* target = "CALL";
    if (m_callKind) {
        word = inCall ? tr("Hang up") : tr("Calling");
        target = inCall ? "CANCEL" : "CALL";
    }
    m_label1->setText(actionEnabled ? linkText(target, word) : greyText(word));
    const QString remove = tr("Delete");
    m_label2->setText(deleteEnabled ? linkText("REMOVE", remove) : greyText(remove));
}

void operateWidget::clickedLinkSlot(QString link)
{
    // Any target other than CALL and CANCEL counts as a delete, so a new target in updateLinks
    // needs its own branch here.
    int code = LinkRemove;
    if (link == QLatin1String("CALL"))
        code = LinkCall;
    else if (link == QLatin1String("CANCEL"))
        code = LinkCancel;
    emit clickedSig(m_phoneNumber, code);
}
