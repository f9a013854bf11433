/*
 * Builds the answers page from its form and places the questions feature's panel in it, leaving
 * the rest to the base class.
 */
#include "meeting/mainwindow/ui/QATabPage.h"

#include "meeting/core/app/ActionMgr.h"
#include "meeting/core/modules/QuestionPageSource.h"
#include "meeting/mainwindow/forms/ui_QAPage.h"

#include <QLabel>
#include <QVBoxLayout>

QATabPage::QATabPage(QWidget* parent) : PanelTabPage(11, kDualDisplayItem, ACT_ANSWERS, parent)
{
    auto* form = new Ui_QAPage;
    form->setupUi(this);
    m_layout = form->verticalLayout;
    m_label = form->LabAfterDualDisplay;
    // The widgets are children of the page, so only the pointer holder goes; copy what is needed
    // before.
    delete form;
    // The questions feature's panel; without the feature the page stays empty.
    if (QuestionPageSource* source = QuestionPageSource::instance()) {
        QWidget* panel = source->questionPanel();
        panel->setParent(this);
        setPanel(panel);
    } else {
        m_label->hide();
    }
}

QATabPage::~QATabPage() = default;
