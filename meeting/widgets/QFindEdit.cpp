#include "meeting/widgets/QFindEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListView>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStringListModel>

QFindEdit::QFindEdit(QWidget* parent) : QLineEdit(parent), m_model(new QStringListModel(this))
{
    m_popup = new QListView(this);
    m_popup->setMinimumWidth(260);
    m_popup->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_popup->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_popup->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_popup->setSelectionMode(QAbstractItemView::SingleSelection);
    m_popup->setParent(nullptr, Qt::Popup);
    m_popup->setFocusPolicy(Qt::NoFocus);
    m_popup->setFocusProxy(this);
    connect(this, &QLineEdit::textEdited, this, &QFindEdit::textEditedSlot);
    connect(m_popup, &QListView::clicked, this, &QFindEdit::clickedSlot);
    installEventFilter(this);
    m_popup->installEventFilter(this);
}

QFindEdit::~QFindEdit()
{
    delete m_popup;
}

void QFindEdit::hidePopup()
{
    m_popup->hide();
}

void QFindEdit::textEditedSlot(QString text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        hidePopup();
    else
        filter(trimmed);
}

void QFindEdit::filter(const QString& text)
{
    QStringList results;
    for (const QString& word : m_words) {
        if (word.contains(text, Qt::CaseSensitive))
            results << word;
    }
    m_hasResults = !results.isEmpty();
    if (!m_hasResults)
        results << tr("No search results...");
    m_model->setStringList(results);
    m_popup->setModel(m_model);
    showPopup(rect());
    if (m_hasResults)
        m_popup->setCurrentIndex(m_model->index(0));
    else
        m_popup->setCurrentIndex(QModelIndex());
}

void QFindEdit::showPopup(const QRect& rect)
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect s = screen->availableGeometry();
    const int rows = m_model->rowCount();
    int h = m_popup->sizeHintForRow(0) * qMin(15, rows) + 6;
    if (m_popup->horizontalScrollBar()->isVisible())
        h += m_popup->horizontalScrollBar()->sizeHint().height();
    int rh;
    int w;
    QPoint p;
    if (rect.isValid()) {
        rh = rect.height();
        w = rect.width();
        p = mapToGlobal(layoutDirection() == Qt::RightToLeft ? rect.bottomRight() : rect.bottomLeft());
    } else {
        rh = height();
        w = width();
        p = mapToGlobal(QPoint(0, height() - 2));
    }
    w = qMin(w, s.width());
    if (p.x() + w > s.x() + s.width())
        p.setX(s.x() + s.width() - w);
    if (p.x() < s.x())
        p.setX(s.x());
    const int top = p.y() - rh - s.top() + 2;
    const int bottom = s.bottom() - p.y();
    h = qMax(h, m_popup->minimumHeight());
    if (h > bottom) {
        h = qMin(qMax(top, bottom), h);
        if (top > bottom)
            p.setY(p.y() - h - rh + 2);
    }
    m_popup->setGeometry(p.x(), p.y(), qMax(w, m_popup->minimumWidth()), h);
    if (!m_popup->isVisible())
        m_popup->show();
}

void QFindEdit::clickedSlot(QModelIndex modelIndex)
{
    if (m_hasResults)
        setText(modelIndex.data(Qt::DisplayRole).toString());
    hidePopup();
    emit s_findFinished(text());
}

bool QFindEdit::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == this && m_filtering) {
        if (e->type() == QEvent::FocusOut && m_popup->isVisible())
            return true;
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_popup->isVisible()) {
                emit s_findFinished(text());
                return true;
            }
        }
    }
    if (watched != m_popup)
        return QLineEdit::eventFilter(watched, e);

    switch (e->type()) {
    case QEvent::MouseButtonPress:
        if (!m_popup->underMouse()) {
            hidePopup();
            focusPressedWidget(static_cast<QMouseEvent*>(e)->globalPosition().toPoint());
            return true;
        }
        return false;
    case QEvent::KeyPress:
        return popupKeyPress(static_cast<QKeyEvent*>(e));
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
        QApplication::sendEvent(this, e);
        return false;
    default:
        return false;
    }
}

void QFindEdit::focusPressedWidget(const QPoint& globalPos)
{
    // The press only closes the list, but a field pressed beside it takes the keys that
    // follow: typing must not go on in this one (a number ending up in the nickname).
    QWidget* target = QApplication::widgetAt(globalPos);
    if (target && target != this && target->isEnabled() && (target->focusPolicy() & Qt::ClickFocus))
        target->setFocus(Qt::MouseFocusReason);
}

bool QFindEdit::popupKeyPress(QKeyEvent* keyEvent)
{
    const int key = keyEvent->key();
    const QModelIndex c = m_popup->currentIndex();
    const QModelIndexList sel =
        m_popup->selectionModel() ? m_popup->selectionModel()->selectedIndexes() : QModelIndexList();
    const int rows = m_model->rowCount();
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && sel.isEmpty() && c.isValid()) {
        m_popup->setCurrentIndex(c);
        return true;
    }
    if ((key == Qt::Key_Home || key == Qt::Key_End) && (keyEvent->modifiers() & Qt::ControlModifier))
        return false;
    if (key == Qt::Key_Up) {
        if (!c.isValid()) {
            m_popup->setCurrentIndex(m_model->index(rows - 1));
            return true;
        }
        return c.row() == 0;
    }
    if (key == Qt::Key_Down) {
        if (!c.isValid()) {
            m_popup->setCurrentIndex(m_model->index(0));
            return true;
        }
        return c.row() == rows - 1;
    }
    // Every other key is the edit's: typing goes on in the field.
    m_filtering = false;
    QLineEdit::event(keyEvent);
    m_filtering = true;
    if (keyEvent->isAccepted() || !m_popup->isVisible()) {
        if (!hasFocus())
            hidePopup();
        if (keyEvent->isAccepted())
            return true;
    }
    switch (key) {
    case Qt::Key_Escape:
    case Qt::Key_Backtab:
        hidePopup();
        break;
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        hidePopup();
        if (c.isValid()) {
            if (m_hasResults)
                setText(c.data(Qt::DisplayRole).toString());
            emit s_findFinished(text());
        } else {
            emit s_addMenber(text());
        }
        break;
    case Qt::Key_F4:
        if (keyEvent->modifiers() & Qt::AltModifier)
            hidePopup();
        break;
    default:
        break;
    }
    return true;
}
