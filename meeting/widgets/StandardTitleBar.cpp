/*
 * Fills the title bar base with the widgets of a form and passes its four window buttons to the
 * base, which wires them and decides which are visible. Icon, title and extra widgets go straight
 * to the form's labels and layouts.
 */
#include "meeting/widgets/StandardTitleBar.h"

#include "meeting/widgets/Ui_standardTitleBar.h"

StandardTitleBar::StandardTitleBar(QNoNCDialog* host, int mask)
    : TitleBar(host, mask), m_ui(new Ui_standardTitleBar)
{
    m_ui->setupUi(this);
    m_ui->titleIcon->hide();
    // Light text on the title picture unless the style sheet says otherwise.
    QPalette palette = m_ui->titleText->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    m_ui->titleText->setPalette(palette);
    for (QToolButton* button :
         {m_ui->titleMinBtn, m_ui->titleRestoreBtn, m_ui->titleMaxBtn, m_ui->titleCloseBtn})
        button->setFocusPolicy(Qt::NoFocus);
    // Must come after setupUi(), since the form's button pointers are not usable before it.
    setButtons(m_ui->titleCloseBtn, m_ui->titleMinBtn, m_ui->titleRestoreBtn, m_ui->titleMaxBtn);
}

StandardTitleBar::~StandardTitleBar()
{
    delete m_ui;
}

void StandardTitleBar::setIcon(const QPixmap& pixmap)
{
    m_ui->titleIcon->setVisible(!pixmap.isNull());
    // Keeps the label from growing wider than its picture; a null pixmap gives 0.
    m_ui->titleIcon->setMaximumWidth(pixmap.width());
    m_ui->titleIcon->setPixmap(pixmap);
}

void StandardTitleBar::setTitle(const QString& text)
{
    m_ui->titleText->setText(text);
}

void StandardTitleBar::addLeftWidget(QWidget* widget)
{
    m_ui->lexBtnsLayout->addWidget(widget);
}

void StandardTitleBar::addRightWidget(QWidget* widget)
{
    m_ui->rexBtnsLayout->addWidget(widget);
}
