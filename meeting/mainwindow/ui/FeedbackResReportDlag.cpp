/*
 * Fills a dialog from a form object that lives only during construction; the widgets belong to the
 * content widget and outlive it, and the button simply closes the dialog.
 */
#include "meeting/mainwindow/ui/FeedbackResReportDlag.h"

#include "meeting/mainwindow/forms/ui_FeedbackRes.h"
#include "meeting/widgets/StandardTitleBar.h"

FeedbackResReportDlag::FeedbackResReportDlag(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    Ui_FeedbackRes form;
    form.setupUi(content);
    setContentWidget(content, true);
    setWindowTitle(content->windowTitle());
    connect(form.pushButton, &QPushButton::clicked, this, &FeedbackResReportDlag::close);
}
