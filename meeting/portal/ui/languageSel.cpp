#include "meeting/portal/ui/languageSel.h"

#include "meeting/core/modules/ModuleRegistry.h"
#include "meeting/core/settings/AppDataSaveFile.h"
#include "meeting/portal/ui/ui_LanguageSel.h"
#include "meeting/widgets/StandardTitleBar.h"
#include "meeting/widgets/ZTMsgBox.h"

#include <QAbstractButton>
#include <QPointer>

namespace {

// The fixed list; its names are not translated.
struct Language {
    const char* icon;
    const char* name;
    const char* code;
};
const Language kLanguages[] = {{":/Res/lang_zh_CN.png", "简体中文", "zh_CN"},
                               {":/Res/lang_en_US.png", "U.S. English", "en_US"}};

} // namespace

languageSel::languageSel(QWidget* parent, const QString& runLanguage)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint),
      m_ui(new Ui_LanguageSel), m_runLanguage(runLanguage)
{
    setRejectAcceptEnabled(true, true);
    setTitleBar(new StandardTitleBar(this, 1), true);
    auto* content = new QWidget(this);
    m_ui->setupUi(content);
    setContentWidget(content, true);
    for (const Language& language : kLanguages)
        m_ui->comboBox->addItem(QIcon(QString::fromLatin1(language.icon)), QString::fromUtf8(language.name),
                                QString::fromLatin1(language.code));
    m_ui->comboBox->setCurrentIndex(
        preselectedIndex(getAppDataSaveFile()->getString(AppData::Language), m_runLanguage));
    connect(m_ui->okBtn, &QAbstractButton::clicked, this, &languageSel::accept);
    connect(m_ui->cancelBtn, &QAbstractButton::clicked, this, &languageSel::reject);
}

languageSel::~languageSel()
{
    delete m_ui;
}

int languageSel::preselectedIndex(const QString& stored, const QString& running)
{
    QStringList codes;
    for (const Language& language : kLanguages)
        codes.append(QString::fromLatin1(language.code));
    if (const int at = codes.indexOf(stored); at >= 0)
        return at;
    // Nothing stored (or a code the list lacks): the language the program shows now, so
    // that OK keeps it; a locale of another country takes the entry of its language.
    if (const int at = codes.indexOf(running); at >= 0)
        return at;
    const QString language = running.section(QLatin1Char('_'), 0, 0);
    for (int i = 0; i < codes.size(); ++i)
        if (!language.isEmpty() && codes[i].startsWith(language + QLatin1Char('_')))
            return i;
    // A language without a catalogue shows the source texts: English.
    return static_cast<int>(codes.indexOf(QStringLiteral("en_US")));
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
    if (code == m_runLanguage)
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
