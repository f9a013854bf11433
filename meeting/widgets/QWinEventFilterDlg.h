// The bottom layer of every dialog of the client: learns its native window id as the
// toolkit creates (and re-creates) the window, and can offer each native event to a
// filter object before the widget handles it.
#pragma once

#include <QByteArray>
#include <QDialog>

class NativeEventFilter {
  public:
    virtual ~NativeEventFilter() = default;
    // True when the event was handled; *result then is the answer to the system.
    virtual bool filterNativeEvent(const QByteArray& eventType, void* message, qintptr* result) = 0;
};

class QWinEventFilterDlg : public QDialog {
    Q_OBJECT
  public:
    QWinEventFilterDlg(QWidget* parent, Qt::WindowFlags flags);

    WId hwnd() const { return m_hwnd; }
    void setNativeFilter(NativeEventFilter* filter) { m_filter = filter; }

  protected:
    bool event(QEvent* e) override;
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
    // Stores the native window id; the dialog base applies its window shape here.
    virtual void setHwnd(WId handle);

  private:
    void learnHandle();

    WId m_hwnd = 0;
    NativeEventFilter* m_filter = nullptr;
};
