#include "meeting/core/PlaceholderRunWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

PlaceholderRunWindow::PlaceholderRunWindow(Run run, const QString& product, int meetingId)
    : m_run(run), m_meetingId(meetingId)
{
    const bool meeting = run == Run::Meeting;
    setObjectName(meeting ? "PlaceholderMeetingRunWindow" : "PlaceholderManagerRunWindow");
    setWindowTitle(meeting ? QString("%1 - meeting %2").arg(product).arg(meetingId) : product);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(
        meeting ? QString("Meeting run: meeting %1").arg(meetingId) : QString("Meeting manager run"), this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addWidget(new QLabel(
        meeting ? "This window stands in for the main meeting window. Close it to leave the meeting."
                : "This window stands in for the login and meeting-list window. Close it to quit.",
        this));
    m_notice = new QLabel(this);
    layout->addWidget(m_notice);
    layout->addStretch();
    resize(520, 200);
}

void PlaceholderRunWindow::activateForSecondStart(int domain, int meetingId)
{
    if (m_run == Run::Meeting && meetingId != m_meetingId)
        m_notice->setText(
            QString("Another meeting was asked for (domain %1, meeting %2).").arg(domain).arg(meetingId));
    showNormal();
    raise();
    activateWindow();
}

void PlaceholderRunWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    QApplication::quit();
}
