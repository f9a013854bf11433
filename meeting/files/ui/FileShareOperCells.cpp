/*
 * Builds the pairs of links in the two operation cells and turns a click into an action. Each link
 * leads to a short job word; linkActivated() brings that word to the cell's clickedLinkSlot(),
 * which chooses by it. The cell of a server row only emits signals and leaves the work to their
 * receivers, while the cell of a transfer row calls the transfer module and the shell itself. Both
 * reach the program through the services, where a function may be unset and is tested before its
 * call.
 */
#include "meeting/files/ui/FileShareOperCells.h"

#include "meeting/core/modules/CFileTransfer.h"
#include "meeting/files/ui/FileShareServices.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QSpacerItem>

namespace {

// The actor bit of a host.
constexpr unsigned char kHostActorBit = 2;

QLabel* linkLabel(QWidget* parent, const char* name, Qt::Alignment alignment)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setAlignment(alignment);
    label->setTextFormat(Qt::RichText);
    // With this off, a click emits linkActivated() with the job word instead of asking the desktop
    // to open it as an address.
    label->setOpenExternalLinks(false);
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    return label;
}

// spacer, label1, a fixed gap, label2, spacer
QHBoxLayout* linkRow(QWidget* cell, QLabel* first, QLabel* second, int gap)
{
    auto* layout = new QHBoxLayout(cell);
    layout->setObjectName("horizontalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    // This spacer and its twin at the end share the spare width equally, so the pair of links
    // stays in the middle of the cell.
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    layout->addWidget(first);
    layout->addItem(new QSpacerItem(gap, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    layout->addWidget(second);
    layout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    return layout;
}

} // namespace

operItem::operItem(QWidget* parent, const TransFileID& fileID, const FileShareServices& services)
    : QWidget(parent), m_fileID(fileID), m_services(services),
      m_label1(new RowLink(this, "label1", Qt::AlignRight | Qt::AlignVCenter)),
      m_label2(new RowLink(this, "label2", Qt::AlignCenter))
{
    setObjectName("operItem");
    m_label2->setLayoutDirection(Qt::LeftToRight);
    linkRow(this, m_label1, m_label2, 10);
    m_label1->setLink(QCoreApplication::translate("operItem", "Download"), QStringLiteral("down"));
    // Calls the services already during construction. The cell holds them by reference, so they
    // must outlive it.
    updateDelLink();
    connect(m_label1, &QLabel::linkActivated, this, &operItem::clickedLinkSlot);
    connect(m_label2, &QLabel::linkActivated, this, &operItem::clickedLinkSlot);
    m_label1->installEventFilter(this);
    m_label2->installEventFilter(this);
}

bool operItem::canDelete() const
{
    const short me = m_services.myTermId ? m_services.myTermId() : short(0);
    const unsigned char actor = m_services.myActor ? m_services.myActor() : 0;
    // Only the one bit is tested, so other bits may be set beside it: actor 3 gives 3 & 2 = 2, a
    // host, while actor 1 gives 0 and may delete only its own files.
    return m_fileID.ownerId == me || (actor & kHostActorBit) != 0;
}

void operItem::updateDelLink()
{
    // The right is read just now and not watched, so this must be called again when the own actor
    // changes, or the link keeps its old look.
    m_label2->setLink(QCoreApplication::translate("operItem", "Delete"),
                      canDelete() ? QStringLiteral("del") : QString());
}

void operItem::clickedLinkSlot(const QString& job)
{
    // The words must equal those given to setLink(); an unknown one emits nothing.
    if (job == QLatin1String("down"))
        emit s_beginDownload(m_fileID);
    else if (job == QLatin1String("del"))
        emit s_delFileReq(m_fileID);
}

bool operItem::eventFilter(QObject* watched, QEvent* event)
{
    // The links keep their own menu out: the table's menu is for the row.
    if ((watched == m_label1 || watched == m_label2) && event->type() == QEvent::ContextMenu)
        return true;
    return QWidget::eventFilter(watched, event);
}

clientOperCell::clientOperCell(QTableWidget* parent, const TransFileID& fileID, const QString& localPath,
                               QObject* receiver, const FileShareServices& services)
    : QColorWidget(parent), m_fileID(fileID), m_localPath(localPath), m_receiver(receiver),
      m_services(services), m_label1(linkLabel(this, "label1", Qt::AlignCenter)),
      m_label2(linkLabel(this, "label2", Qt::AlignCenter))
{
    setObjectName("clientOperCell");
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    m_label1->setMargin(1);
    m_label2->setMargin(1);
    linkRow(this, m_label1, m_label2, 5);
    connect(m_label1, &QLabel::linkActivated, this, &clientOperCell::clickedLinkSlot);
    connect(m_label2, &QLabel::linkActivated, this, &clientOperCell::clickedLinkSlot);
    // Comes last, since it writes the first texts into both labels.
    setState(Transferring);
}

void clientOperCell::setState(int state)
{
    m_state = state;
    updateLableState();
}

void clientOperCell::updateLableState()
{
    // The markup is part of the translated text, so a translation must keep the href word as it
    // is: clickedLinkSlot() compares it literally.
    const auto tr = [](const char* text) { return QCoreApplication::translate("clientOperCell", text); };
    const QString cancel = tr("<a href='cancel'>Cancel</a>");
    switch (m_state) {
    case Transferring:
        m_label1->setText(tr("<a href='pause'>Pause</a>"));
        m_label2->setText(cancel);
        break;
    case Paused:
        m_label1->setText(tr("<a href='continue'>Continue</a>"));
        m_label2->setText(cancel);
        break;
    case Failed:
        // The id knows the transfer's direction, so one Failed state serves both and offers the
        // fitting restart.
        m_label1->setText(m_fileID.isDownload() ? tr("<a href='download'>Re-download</a>")
                                                : tr("<a href='upload'>Re-upload</a>"));
        m_label2->setText(cancel);
        break;
    case Finished:
        m_label1->setText(tr("<a href='open'>Open</a>"));
        m_label2->setText(tr("<a href='openDir'>Open the folder</a>"));
        break;
    // The state is a plain int; a value outside the enum is stored but leaves the former links
    // standing.
    default:
        break;
    }
}

void clientOperCell::clickedLinkSlot(const QString& job)
{
    // Looked up at each click and null without the module; the links then still change, but no
    // transfer is touched.
    CFileTransfer* transfer = m_services.transfer ? m_services.transfer() : nullptr;
    if (job == QLatin1String("pause")) {
        // The state is set before the module is called, here and in the branches below, so a state
        // set during that call is not overwritten by this one.
        setState(Paused);
        if (transfer)
            transfer->setFileTranPause(m_fileID, true);
    } else if (job == QLatin1String("cancel")) {
        // Cancelling changes nothing in the cell itself; whoever receives the signal deals with
        // the transfer and the row.
        emit s_cancleFile(m_fileID);
    } else if (job == QLatin1String("continue")) {
        setState(Transferring);
        if (transfer)
            transfer->setFileTranPause(m_fileID, false);
    } else if (job == QLatin1String("upload")) {
        // A restart uses the same id, path and receiver as the cell was built with, so its reports
        // reach the same object.
        setState(Transferring);
        if (transfer)
            transfer->sendFile(m_receiver, m_fileID, m_localPath, 2);
    } else if (job == QLatin1String("download")) {
        setState(Transferring);
        if (transfer)
            transfer->getFile(m_receiver, m_fileID, m_localPath, 2);
    } else if (job == QLatin1String("openDir")) {
        if (m_services.showInFolder)
            m_services.showInFolder(m_localPath);
    } else if (job == QLatin1String("open")) {
        const intptr_t rc = m_services.openFile ? m_services.openFile(m_localPath) : 0;
        // Results are read as ShellExecute gives them: above 32 is success. So 33 stays silent and
        // 2 shows the message, as does the 0 used when no openFile is set.
        if (rc <= 32 && m_services.messageBox)
            m_services.messageBox(
                this, ZTMsgBox::Information, QCoreApplication::translate("clientOperCell", "Sign"),
                QCoreApplication::translate("clientOperCell", "Open file failed."), ZTMsgBox::Ok, 0);
    }
}
