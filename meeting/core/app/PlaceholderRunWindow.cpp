#include "meeting/core/app/PlaceholderRunWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QVBoxLayout>

PlaceholderRunWindow::PlaceholderRunWindow(const QString& product)
{
    setObjectName("PlaceholderManagerRunWindow");
    setWindowTitle(product);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel("Meeting manager run", this);
    QFont font = title->font();
    font.setPointSize(font.pointSize() + 6);
    font.setBold(true);
    title->setFont(font);
    layout->addWidget(title);
    layout->addWidget(
        new QLabel("This window stands in for the login and meeting-list window. Close it to quit.", this));
    layout->addStretch();
    resize(520, 200);
}

void PlaceholderRunWindow::activateForSecondStart()
{
    showNormal();
    raise();
    activateWindow();
}

void PlaceholderRunWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    QApplication::quit();
}
