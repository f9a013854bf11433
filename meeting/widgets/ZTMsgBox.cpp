/*
 * Shows a frameless message box whose buttons carry their numeric code as a property, and ends
 * with the code of the clicked one. The countdown, accept, reject and closing the window do not
 * end the box by themselves where a button fits: they click that button, so slot_btnClicked stays
 * the common way out, where the timer stops, the signal goes out and done is called. The static
 * helpers fill a box on the stack and run it with exec. On each show the box first fixes its size
 * from its text, then chooses its place.
 */
#include "meeting/widgets/ZTMsgBox.h"

#include "meeting/widgets/LabelSizing.h"
#include "meeting/widgets/PlaceLogger.h"
#include "meeting/widgets/StandardTitleBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// Shared by the boxes of the process and read in showEvent, so a change does not reach a box
// already on the screen.
bool g_autoClose = false;
// Dynamic property with the button's code; button() passes over widgets that lack it.
const char* const kStandardButton = "StandardButton";
// Dynamic property with the seconds now shown in the caption, needed to take that suffix off
// again.
const char* const kLastSecond = "LastSecond";

QString standardButtonName(int code)
{
    switch (code) {
    case ZTMsgBox::Ok:
        return QStringLiteral("Ok");
    case ZTMsgBox::Yes:
        return QStringLiteral("Yes");
    case ZTMsgBox::No:
        return QStringLiteral("No");
    case ZTMsgBox::Close:
        return QStringLiteral("Close");
    case ZTMsgBox::Cancel:
        return QStringLiteral("Cancel");
    default:
        return QString::number(code);
    }
}
} // namespace

void setMsgBoxAutoClose(bool on)
{
    g_autoClose = on;
}

bool msgBoxAutoClose()
{
    return g_autoClose;
}

ZTMsgBox::ZTMsgBox(QWidget* parent, bool deleteOnClose)
    : QNoNCDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint)
{
    initUi();
    setCheckBox(QString(), false);
    // With deleteOnClose the box must come from new; showMessageBox passes false because its box
    // lives on the stack.
    setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
    qRegisterMetaType<QAbstractButton*>();
    connect(&m_countdown, &QTimer::timeout, this, &ZTMsgBox::slot_countDown);
    // Where the buttons are, for whoever drives the program from its log: "Message box:
    // "Ok" at (x, y)", named in English whatever the captions' language and countdown.
    new PlaceLogger(this, QStringLiteral("Message box"), [this] {
        // The row is read at the time of the call, so buttons added after construction are
        // included.
        QList<QPair<QString, QWidget*>> shown;
        for (int i = 0; i < m_buttonRow->count(); ++i) {
            QWidget* button = m_buttonRow->itemAt(i)->widget();
            const QVariant code = button ? button->property(kStandardButton) : QVariant();
            if (code.isValid())
                shown.append({standardButtonName(code.toInt()), button});
        }
        return shown;
    });
}

void ZTMsgBox::initUi()
{
    auto* bar = new StandardTitleBar(this, 1);
    setTitleBar(bar, true);
    bar->setIcon(QApplication::windowIcon().pixmap(QSize(16, 16), QIcon::Normal, QIcon::Off));

    auto* content = new QWidget(this);
    setContentWidget(content, true);
    auto* row = new QHBoxLayout(content);
    m_icon = new QLabel(content);
    m_icon->setObjectName(QStringLiteral("ZTMsg_icon"));
    m_icon->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_icon->setAlignment(Qt::AlignTop);
    // Stays hidden until setIcon gets a known kind, so that it takes no room in the row.
    m_icon->hide();
    row->addWidget(m_icon);

    auto* column = new QVBoxLayout;
    row->addLayout(column);
    m_label = new QLabel(content);
    m_label->setObjectName(QStringLiteral("ZTMsg_label"));
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_label->setOpenExternalLinks(true);
    m_label->setContentsMargins(2, 0, 0, 0);
    column->addWidget(m_label);

    m_bottomRow = new QHBoxLayout;
    column->addLayout(m_bottomRow);
    m_checkBox = new QCheckBox(content);
    m_checkBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_bottomRow->addWidget(m_checkBox);
    m_bottomRow->addStretch();
    m_buttonRow = new QHBoxLayout;
    m_bottomRow->addLayout(m_buttonRow);
    m_spacer = new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum);
    m_bottomRow->addItem(m_spacer);
}

// A kind other than the four known ones takes the icon away again.
void ZTMsgBox::setIcon(int kind)
{
    QStyle::StandardPixmap stock;
    switch (kind) {
    case Information:
        stock = QStyle::SP_MessageBoxInformation;
        break;
    case Warning:
        stock = QStyle::SP_MessageBoxWarning;
        break;
    case Critical:
        stock = QStyle::SP_MessageBoxCritical;
        break;
    case Question:
        stock = QStyle::SP_MessageBoxQuestion;
        break;
    default:
        m_icon->clear();
        m_icon->hide();
        return;
    }
    const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(stock, nullptr, this).pixmap(QSize(size, size)));
    m_icon->show();
}

// A code without a caption here adds nothing.
void ZTMsgBox::addButton(int code)
{
    QString caption;
    switch (code) {
    case Ok:
        caption = tr("Ok");
        break;
    case Yes:
        caption = tr("Yes");
        break;
    case No:
        caption = tr("No");
        break;
    case Close:
        caption = tr("Close");
        break;
    case Cancel:
        caption = tr("Cancel");
        break;
    default:
        return;
    }
    auto* button = new QPushButton(caption, this);
    button->setProperty(kStandardButton, code);
    m_buttonRow->addWidget(button);
    connect(button, &QPushButton::clicked, this, &ZTMsgBox::slot_btnClicked);
}

// Goes through the mask from the lowest bit up, so the buttons stand in the order of their codes,
// not in the caller's. A mask of 5, for example, calls addButton(1) and then addButton(4).
void ZTMsgBox::setStandardButtons(int mask)
{
    for (int bit = 0; bit < 32; ++bit) {
        // Unsigned, because bit 31 has no positive value in a signed int.
        const unsigned code = 1u << bit;
        if (static_cast<unsigned>(mask) & code)
            addButton(static_cast<int>(code));
    }
}

void ZTMsgBox::setText(const QString& title, const QString& text, Qt::TextFormat format)
{
    m_label->setTextFormat(format);
    m_label->setText(text);
    if (auto* bar = qobject_cast<StandardTitleBar*>(titleBar()))
        bar->setTitle(title);
    adjustSize();
}

// A code with no button in the row gives null, which leaves the box without a default button and
// without a countdown.
void ZTMsgBox::setDefaultButton(int code, int seconds)
{
    setDefaultButtonEx(button(code), seconds);
}

void ZTMsgBox::setDefaultButtonEx(QAbstractButton* button, int seconds)
{
    // Takes the seconds off the former default's caption before another button takes over.
    if (m_default)
        updateCountdownText(m_default, 0);
    m_default = button;
    if (button) {
        button->setFocus();
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setDefault(true);
    }
    m_countdown.stop();
    m_remaining = seconds;
    // Negative seconds mean no countdown. With 3 the caption starts at "(3)" and the click comes
    // on the third tick; with 0 no number is shown and the click comes after one second.
    if (button && seconds >= 0) {
        m_countdown.start(1000);
        updateCountdownText(button, seconds);
    }
}

QList<QWidget*> ZTMsgBox::buttons() const
{
    QList<QWidget*> widgets;
    for (int i = 0; i < m_buttonRow->count(); ++i) {
        if (QWidget* w = m_buttonRow->itemAt(i)->widget())
            widgets.append(w);
    }
    return widgets;
}

QAbstractButton* ZTMsgBox::button(int code) const
{
    // 0 stands for "no button", as in the result of standardButton and of a box closed without a
    // click.
    if (code == 0)
        return nullptr;
    for (QWidget* w : buttons()) {
        const QVariant value = w->property(kStandardButton);
        if (value.isValid() && value.toInt() == code)
            return qobject_cast<QAbstractButton*>(w);
    }
    return nullptr;
}

int ZTMsgBox::standardButton(QAbstractButton* button) const
{
    // A button that is not in this box's row counts as none, whatever code it carries.
    if (!button || !buttons().contains(button))
        return 0;
    return button->property(kStandardButton).toInt();
}

// Null disables the title bar's button, while reject and closeEvent still use the search in
// chooseEscapeButton.
void ZTMsgBox::setEscapeButton(QAbstractButton* button)
{
    m_escape = button;
    if (titleBar()) {
        if (QAbstractButton* close = titleBar()->getButton(1))
            close->setEnabled(button != nullptr);
    }
}

void ZTMsgBox::setEscapeButtonByCode(int code)
{
    setEscapeButton(button(code));
}

void ZTMsgBox::setCheckBox(const QString& text, bool state)
{
    m_checkBox->setVisible(!text.isEmpty());
    m_checkBox->setText(text);
    m_checkBox->setChecked(state);
    // Without a check box this spacer expands like the stretch on the other side, which centres
    // the buttons; with one it gives way and the buttons go to the right.
    m_spacer->changeSize(0, 0, text.isEmpty() ? QSizePolicy::Expanding : QSizePolicy::Minimum,
                         QSizePolicy::Minimum);
    // A spacer's changeSize does not make the layout compute again; that needs the invalidate.
    m_bottomRow->invalidate();
}

bool ZTMsgBox::isChecked() const
{
    return m_checkBox->isChecked();
}

// Swaps the number in the caption: with 5 stored and 4 passed, "Ok (5)" loses its last four
// characters and becomes "Ok (4)". Passing 0 leaves the bare caption.
void ZTMsgBox::updateCountdownText(QAbstractButton* button, int seconds)
{
    if (!button)
        return;
    QString caption = button->text();
    const int last = button->property(kLastSecond).toInt();
    if (last > 0) {
        const QString suffix = QStringLiteral(" (%1)").arg(last);
        // A caption changed elsewhere no longer ends in the stored number and is kept whole.
        if (caption.endsWith(suffix, Qt::CaseSensitive))
            caption.chop(suffix.size());
    }
    button->setProperty(kLastSecond, seconds);
    if (seconds > 0)
        caption += QStringLiteral(" (%1)").arg(seconds);
    button->setText(caption);
}

void ZTMsgBox::slot_countDown()
{
    if (m_remaining > 0)
        --m_remaining;
    // Stopped before the click below, so that a slot that runs its own event loop meets no further
    // tick.
    if (m_remaining <= 0)
        m_countdown.stop();
    if (m_default) {
        updateCountdownText(m_default, m_remaining);
        if (m_remaining <= 0)
            m_default->click();
    }
}

void ZTMsgBox::slot_btnClicked()
{
    auto* clicked = qobject_cast<QAbstractButton*>(sender());
    if (clicked)
        m_clicked = clicked;
    // A box that stays alive after its end (shown without blocking) must not click
    // itself again when its countdown runs out later.
    m_countdown.stop();
    // Receivers run before done, so the box is still open and its result not yet set.
    emit buttonClicked(this, clicked);
    done(standardButton(clicked));
}

// An explicit escape button comes first, then a sole button, then Cancel, Close and No in that
// order. Yes with No gives No; Ok with Yes gives null.
QAbstractButton* ZTMsgBox::chooseEscapeButton() const
{
    if (m_escape)
        return m_escape;
    const QList<QWidget*> row = buttons();
    if (row.size() == 1)
        return qobject_cast<QAbstractButton*>(row.first());
    for (int code : {Cancel, Close, No}) {
        if (QAbstractButton* b = button(code))
            return b;
    }
    return nullptr;
}

// With no escape button the call does nothing and the box stays open, since the base class is not
// called.
void ZTMsgBox::reject()
{
    if (QAbstractButton* b = chooseEscapeButton())
        b->click();
}

// The focused button goes before the default one. The check box is a QAbstractButton too, so with
// the focus there it is toggled instead.
void ZTMsgBox::accept()
{
    if (auto* focused = qobject_cast<QAbstractButton*>(focusWidget()))
        focused->click();
    else if (m_default)
        m_default->click();
}

void ZTMsgBox::closeEvent(QCloseEvent* e)
{
    // Closing the window is the escape rule; with no button to click the box still
    // closes, and ends with 0.
    if (QAbstractButton* b = chooseEscapeButton())
        b->click();
    else
        done(0);
    e->accept();
}

// Half the screen, but at most 600: a screen 1000 wide gives 500, one of 1920 gives 600.
int ZTMsgBox::maximumBoxWidth(int availableScreenWidth)
{
    return qMin(600, availableScreenWidth / 2);
}

void ZTMsgBox::adjustDlgSize()
{
    // The screen under the mouse pointer sets the limit, then the box's own; with neither, 1200 is
    // assumed, which gives 600.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = this->screen();
    const int maxWidth = maximumBoxWidth(screen ? screen->availableGeometry().width() : 1200);
    // Measured unwrapped first, so short texts get a box just as wide as they need and only longer
    // ones are wrapped.
    m_label->setWordWrap(false);
    refreshLayoutsUpTo(m_label, this);
    int width = layout()->minimumSize().width();
    if (width > maxWidth) {
        m_label->setWordWrap(true);
        width = maxWidth;
    }
    // Needed a second time, as switching the wrap changes the size the label asks for.
    refreshLayoutsUpTo(m_label, this);
    // Wrapped text gets taller as it gets narrower, so the height is asked for the final width.
    const int height =
        layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->minimumSize().height();
    setFixedSize(width, height);
    // Drops the layout requests the changes above have posted to the box, so they start no further
    // pass once the size is settled.
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

QRect ZTMsgBox::placement(const QSize& box, const QRect& over, const QRect& available)
{
    QRect place(QPoint(0, 0), box);
    place.moveCenter(over.center());
    // Whole on the screen where it can be; its top-left on it where it cannot.
    if (place.right() > available.right())
        place.moveRight(available.right());
    if (place.bottom() > available.bottom())
        place.moveBottom(available.bottom());
    // Left and top come after right and bottom so that they win: a box 800 wide on a screen from 0
    // to 639 is first moved to -160, then back to 0.
    if (place.left() < available.left())
        place.moveLeft(available.left());
    if (place.top() < available.top())
        place.moveTop(available.top());
    return place;
}

void ZTMsgBox::setCentredOnScreen(bool on)
{
    m_centredOnScreen = on;
}

void ZTMsgBox::placeOnShow()
{
    // A box its caller moved stays where it was put.
    if (testAttribute(Qt::WA_Moved))
        return;
    QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* screen = owner && owner->screen() ? owner->screen() : this->screen();
    if (!screen)
        return;
    // Centring uses the owner's frame with its decorations, or the whole screen; the limits come
    // from the area that panels leave free.
    const QRect over = owner && !m_centredOnScreen ? owner->frameGeometry() : screen->geometry();
    // Placed by the box itself, so that a window manager's own placement (openbox puts
    // new windows in the first free corner) does not move it away from its window.
    const QPoint at = placement(size(), over, screen->availableGeometry()).topLeft();
    move(at);
    // The window exists by now: its place must reach the window manager as one the
    // program chose, also when it is where the window was made.
    if (QWindow* window = windowHandle())
        window->setPosition(at);
    // move() sets WA_Moved just as a caller's move does; this mark lets hideEvent tell the two
    // apart.
    m_placedItself = true;
}

void ZTMsgBox::showEvent(QShowEvent* e)
{
    // The size has to be fixed first, because placeOnShow centres the box by it.
    adjustDlgSize();
    placeOnShow();
    QNoNCDialog::showEvent(e);
    // close() goes through closeEvent, so this presses the escape button, not the default one. The
    // timer is tied to the box and does not fire once the box is deleted.
    if (g_autoClose)
        QTimer::singleShot(2000, this, &QWidget::close);
}

void ZTMsgBox::hideEvent(QHideEvent* e)
{
    QNoNCDialog::hideEvent(e);
    // The next show places the box again, as a Qt dialog with a parent does. (Not before
    // the window is on the screen: the position reaches the window manager with it.)
    if (m_placedItself) {
        setAttribute(Qt::WA_Moved, false);
        m_placedItself = false;
    }
}

int ZTMsgBox::showMessageBox(QWidget* parent, int icon, const QString& title, const QString& text,
                             int buttons, int defaultButton, int seconds, Qt::TextFormat format)
{
    ZTMsgBox box(parent, false);
    box.setIcon(icon);
    box.setStandardButtons(buttons);
    box.setText(title, text, format);
    // Comes after setStandardButtons, as the code is looked up among the buttons already in the
    // row.
    box.setDefaultButton(defaultButton, seconds);
    return box.exec();
}

// Like its three siblings below, blocks until the box ends and differs from them only in the icon.
int ZTMsgBox::information(QWidget* parent, const QString& title, const QString& text, int buttons,
                          int defaultButton, int seconds)
{
    return showMessageBox(parent, Information, title, text, buttons, defaultButton, seconds);
}

int ZTMsgBox::warning(QWidget* parent, const QString& title, const QString& text, int buttons,
                      int defaultButton, int seconds)
{
    return showMessageBox(parent, Warning, title, text, buttons, defaultButton, seconds);
}

int ZTMsgBox::critical(QWidget* parent, const QString& title, const QString& text, int buttons,
                       int defaultButton, int seconds)
{
    return showMessageBox(parent, Critical, title, text, buttons, defaultButton, seconds);
}

int ZTMsgBox::question(QWidget* parent, const QString& title, const QString& text, int buttons,
                       int defaultButton, int seconds)
{
    return showMessageBox(parent, Question, title, text, buttons, defaultButton, seconds);
}
