/*
 * Turns the input events it is shown into signals for QML and into call hotkeys, and dials marked
 * text when a mark-to-dial is pending. eventFilter() names each key event through keyText(),
 * reports it, and passes the name to handleHotkey(), which compares it with the hotkeys kept in
 * core. A press claims the event and the matching release runs the action, except for answering,
 * which runs on the press. Separately, checkClipboardContent() runs on clipboard changes and on
 * the start of a mark-to-dial; core's pending flag decides whether it acts.
 */
#include "filter.h"

#include "accessmanager.h"
#include "callstabview.h"
#include "core.h"
#include "functions.h"
#include "models/calltab.h"
#include "yodtypes.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMouseEvent>

namespace {

bool isTab(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab;
}

// Shift turns Tab into Backtab, hence the second form. Searching inside the text also catches
// combinations with further modifiers, such as "Ctrl+Alt+Tab".
bool isWindowSwitch(const QString& text)
{
    return text.contains(QLatin1String("Alt+Tab")) || text.contains(QLatin1String("Alt+Shift+Backtab"));
}

} // namespace

filter::filter(QObject* parent) : QObject(parent)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        connect(clipboard, &QClipboard::dataChanged, this, &filter::checkClipboardContent, Qt::UniqueConnection);
    // The text may have been marked before the hotkey was pressed, in which case no clipboard
    // change follows, so the start itself also triggers a look.
    connect(core::instance(), &core::markToDialStarted, this, &filter::checkClipboardContent, Qt::UniqueConnection);
}

void filter::setCapturing(bool capturing)
{
    if (m_capturing == capturing)
        return;
    m_capturing = capturing;
    emit capturingChanged();
}

void filter::setHotkeysEnabled(bool enabled)
{
    if (m_hotkeysEnabled == enabled)
        return;
    m_hotkeysEnabled = enabled;
    emit hotkeysEnabledChanged();
}

// Gives the text that hotkeys are compared with, for example "Ctrl+F3" for F3 with Ctrl held. A
// modifier pressed alone gets its bare name.
QString filter::keyText(const QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Control:
        return QStringLiteral("Ctrl");
    // A modifier key with its own modifier bit set has no sequence text.
    case Qt::Key_Shift:
        return QStringLiteral("Shift");
    case Qt::Key_Alt:
        return QStringLiteral("Alt");
    case Qt::Key_Meta:
        return QStringLiteral("Meta");
    case Qt::Key_AltGr:
        return QStringLiteral("AltGr");
    default:
        break;
    }
    return QKeySequence(int(event->modifiers()) | event->key()).toString(QKeySequence::PortableText);
}

// Returning true consumes the event. Mouse events are reported but never consumed; a key event is
// consumed only when handleHotkey() recognises it.
bool filter::eventFilter(QObject* object, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->localPos().toPoint();
        if (event->type() == QEvent::MouseButtonPress)
            emit mousePressed(object, at.x(), at.y());
        else if (event->type() == QEvent::MouseButtonRelease)
            emit mouseReleased(object, at.x(), at.y());
        else
            emit mouseMoved(object, at.x(), at.y());
        return false;
    }
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (isTab(key)) {
            // Holding Tab would otherwise flood QML with presses.
            if (m_tabHeld)
                return false;
            // Stays set until a release that is not an auto-repeat, so one long hold of Tab is
            // reported as one press.
            m_tabHeld = true;
        }
        const QString text = keyText(key);
        if (isWindowSwitch(text))
            return false;
        emit sequencePressed(object, text);
        // With act false, a matching hotkey is claimed here but its action waits for the release.
        return handleHotkey(text, true, false);
    }
    case QEvent::KeyRelease: {
        const auto* key = static_cast<QKeyEvent*>(event);
        // X11 reports auto-repeat as release and press pairs: only the real
        // release lets Tab go.
        if (isTab(key) && !key->isAutoRepeat())
            m_tabHeld = false;
        const QString text = keyText(key);
        if (isWindowSwitch(text))
            return false;
        emit sequenceReleased(object, text);
        // Limiting this to the object named appWindow keeps the action from running again if the
        // same release is also delivered to other objects.
        if (m_hotkeysEnabled && !m_capturing && object->objectName() == QLatin1String("appWindow"))
            return handleHotkey(text, false, true);
        return false;
    }
    default:
        return false;
    }
}

// Returns true when keyText is an enabled hotkey whose conditions hold, whether or not anything
// was run. The first match wins, so with a call on the current tab, a key set for both hanging up
// and making a call hangs up.
bool filter::handleHotkey(const QString& keyText, bool press, bool act)
{
    core* state = core::instance();
    accessManager* network = accessManager::instance();
    // The text in the contacts filter doubles as the number to dial or to transfer to.
    const QString number = state->contactsListFilter();
    const bool dialString = isDialString(number);
    callsTabView* tabs = state->callsTabView();
    callTab* tab = tabs ? tabs->currentTab() : nullptr;

    if (tab && !tab->channelId().isEmpty()) {
        const int status = tab->channelStatus();
        // Without a dialable number or a channel that is up, the key is not claimed here and may
        // still match a hotkey further down.
        if (keyText == state->hotkeyBlindTransferCall() && state->hotkeyBlindTransferCallEnabled() && dialString &&
            status == YODTypes::ChannelUp) {
            if (act)
                network->blindTransferRequest(tab->channelId(), number);
            return true;
        }
        if (keyText == state->hotkeyAttendantTransferCall() && state->hotkeyAttendantTransferCallEnabled() &&
            dialString && status == YODTypes::ChannelUp) {
            if (act)
                network->startAtxferRequest(tab->channelId(), number);
            return true;
        }
        if (keyText == state->hotkeyHangupCall() && state->hotkeyHangupCallEnabled()) {
            if (act)
                network->hangupCallRequest(tab->channelId());
            return true;
        }
        if (keyText == state->hotkeyPark() && state->hotkeyParkEnabled()) {
            if (act) {
                // Toggles: the tab takes the new state first, and the request then carries that
                // same value.
                const bool hold = !tab->hold();
                tab->setHold(hold);
                network->callHoldRequest(*tab, hold);
            }
            return true;
        }
        if (keyText == state->hotkeyAnswerCall() && state->hotkeyAnswerCallEnabled() &&
            status == YODTypes::ChannelRinging) {
            // On the press only: the release would answer a second time.
            if (press)
                network->answerWithDefaultDevice(tab->id());
            return true;
        }
    }
    // Needs no current call, so it is also reached when there is no tab or its channel id is
    // empty.
    if (keyText == state->hotkeyMakeCall() && state->hotkeyMakeCallEnabled() && dialString) {
        if (act) {
            network->callRequest(number);
            emit clearSearchBar();
        }
        return true;
    }
    if (keyText == state->hotkeyFullscreen() && state->hotkeyFullscreenEnabled()) {
        if (act)
            emit fullscreenRequest();
        return true;
    }
    return false;
}

void filter::checkClipboardContent()
{
    core* state = core::instance();
    if (!state->markToDialPending())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    // The marked text itself where the desktop has one, else what was copied.
    const QString text = clipboard->text(clipboard->supportsSelection() ? QClipboard::Selection : QClipboard::Clipboard);
    // Nothing marked yet: a copy before the expiry may still bring it.
    if (text.isEmpty())
        return;
    // Cleared before the text is examined, so text that is no number also ends the wait, and a
    // later copy does not dial unexpectedly.
    state->setMarkToDialPending(false);
    const QString number = QString::fromLatin1(cleanNumber(text, true, false));
    if (!isDialString(number))
        return;
    accessManager::instance()->callRequest(number);
    emit clearSearchBar();
}
