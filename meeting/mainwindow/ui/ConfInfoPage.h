// The meeting information page, shown at start: the meeting's facts with its join link
// and barcode, the agenda that hosts edit in place, and what each role may do.
#pragma once

#include "meeting/mainwindow/ui/CTabPageBase.h"

#include <QHash>
#include <QImage>
#include <QMap>
#include <QPair>
#include <QUrl>

#include <functional>
#include <memory>

class CLoginMgr;
class CMemberMgr;
class PopupInfoDat;
class QClickedLabel;
class Ui_confInfoPage;

class ConfInfoPage : public CTabPageBase {
    Q_OBJECT
  public:
    // Where the page reads the meeting; the program's modules by default.
    struct Services {
        std::function<CMemberMgr*()> members;
        // The meeting's properties ("subject", "agenda" ...); the member module's by default.
        std::function<Conference::StringStringMap()> properties;
        // Whose login success refreshes the page; null leaves it to the caller.
        std::function<CLoginMgr*()> login;
        std::function<int()> loginState;
        std::function<SyncMgr*()> sync;
        // Asks customer service into the meeting; false when no invitation module exists.
        std::function<bool()> callCustomerService;
        std::function<int()> meetId;
        // A monotonic clock in ms for the customer-service throttle.
        std::function<qint64()> tickMs;
        // Asks the user to confirm the customer-service call.
        std::function<bool(QWidget* parent, const QString& text)> confirm;
        static Services program();
    };

    static constexpr qint64 kServiceCallGapMs = 120000;
    static constexpr int kAgendaMaxChars = 2048;

    explicit ConfInfoPage(QWidget* parent, Services services = Services::program());
    ~ConfInfoPage() override;

    Conference::TabID getMainTabId() override;
    // The value of an information row, empty for an unknown row; row 8 is the subject.
    QString getInfoValue(int index) const;

    // The meeting-facts text and the roles table as shown, for the window's checks.
    QString infoHtml() const { return m_infoHtml; }
    QString roleTableHtml() const { return m_roleHtml; }
    QImage picture(const QString& name) const { return m_pictures.value(name); }

    // "<" and line breaks of another member's text, shown literally.
    static QString escapeAgenda(const QString& text);

  public slots:
    void getInfoSlot();
    void actorChangedSlot(short terminalId, char oldActor, char newActor);
    void initFinishSlot();
    void res_roomStateChanged(bool locked);
    void anchorClickedSlot(const QUrl& url);
    void LinkClickedSlot(const QUrl& link);
    void res_rightChanged();
    void SyncModeSlot(Conference::SYNCMODE sm, short opId);
    void slot_updatePopInfo(PopupInfoDat& dat);
    void slot_meetAgendaChanged();
    void slot_meetAgendaCommit();
    void slot_meetAgendaRollback();
    void slot_agendaUpdate(QString agenda);
    void slot_setAgendaRslt(bool bSuccess);
    void slot_DropDownStateChange(bool bDropDown);
    void slot_DropDownWidgetClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void refreshAll();
    void buildInfoText();
    void buildRoleTable();
    void refreshAgendaDisplay();
    void updateAgendaEditState();
    void setAgendaHtml(const QString& text);
    bool isAgendaModified() const;
    bool isEditing() const;
    bool isHost() const;
    bool isLoggedIn() const;
    void setAttendeeMayPresent(bool may);
    void ensureButtonPicture(const QString& name, const QString& text);
    void ensureBarcodePicture();
    void addPicture(const QString& name, const QImage& image);
    void showTipAtCursor(const QString& text, int showTimeMs);

    std::unique_ptr<Ui_confInfoPage> m_ui;
    Services m_services;
    QMap<int, QPair<QString, QString>> m_rows;
    QString m_pendingEdit;
    QString m_extras;
    qint64 m_lastServiceCallMs = 0;
    bool m_serviceCalled = false;
    QHash<QString, QImage> m_pictures;
    QString m_barcodeSource;
    bool m_attendeeMayPresent = true;
    QString m_textParagraph;
    QString m_emptyParagraph;
    QString m_agendaHint;
    QString m_tips;
    QString m_infoHtml;
    QString m_roleHtml;
};
