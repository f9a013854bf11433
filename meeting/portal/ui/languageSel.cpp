#include "meeting/portal/ui/languageSel.h"

#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/core/settings/AppParameter.h"
#include "meeting/portal/ui/ui_LanguageSel.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QAbstractButton>
#include <QPointer>

languageSel::languageSel(QWidget* parent)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_ui(new Ui_LanguageSel)
{
    setRejectAcceptEnabled(true, true);
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    setContentWidget(content, true);
    m_ui->comboBox->addItem(QIcon(":/Res/lang_zh_CN.png"), QString::fromUtf8("简体中文"),
                            QStringLiteral("zh_CN"));
    m_ui->comboBox->addItem(QIcon(":/Res/lang_en_US.png"), QStringLiteral("U.S. English"),
                            QStringLiteral("en_US"));
    const QString stored = getAppDataSaveFile()->getString(AppData::Language);
    for (int i = 0; i < m_ui->comboBox->count(); ++i) {
        if (m_ui->comboBox->itemData(i).toString() == stored)
            m_ui->comboBox->setCurrentIndex(i);
    }
    connect(m_ui->okBtn, &QAbstractButton::clicked, this, &languageSel::accept);
    connect(m_ui->cancelBtn, &QAbstractButton::clicked, this, &languageSel::reject);
}

languageSel::~languageSel()
{
    delete m_ui;
}

QStringList languageSel::switchTip(const QString& code)
{
    if (code == QLatin1String("zh_CN"))
        return {QString::fromUtf8("提醒"), QString::fromUtf8("您的设置将在下次启动程序时生效！"),
                QString::fromUtf8("确定")};
    return {"Tip", "Your settings will take effect at next time you start the program!", "OK"};
}

void languageSel::accept()
{
    const int index = m_ui->comboBox->currentIndex();
    if (index < 0)
        return;
    const QString code = m_ui->comboBox->itemData(index).toString();
    getAppDataSaveFile()->setString(AppData::Language, code);
    QWidget* owner = parentWidget();
    QNoNCDialog::accept();
    if (code == getAppParameter()->getLanguage())
        return;
    const QStringList tip = switchTip(code);
    ZTMsgBox box(owner);
    box.setObjectName("languageTip");
    box.setIcon(ZTMsgBox::Information);
    box.setText(tip[0], tip[1]);
    box.setStandardButtons(ZTMsgBox::Ok);
    if (QAbstractButton* ok = box.button(ZTMsgBox::Ok))
        ok->setText(tip[2]);
    box.setEscapeButtonByCode(ZTMsgBox::Ok);
    box.setDefaultButton(ZTMsgBox::Ok, -1);
    box.exec();
}
