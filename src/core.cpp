#include "core.h"

#include "functions.h"
#include "globalshortcut.h"
#include "headset/headsetapi.h"
#include "localnetworkserver.h"
#include "logcategories.h"
#include "machineswitch.h"
#include "settings.h"

#include "models/automationitem.h"
#include "models/avataritem.h"
#include "models/calleritem.h"
#include "models/callmodeitem.h"
#include "models/ciditem.h"
#include "models/contactfolderitem.h"
#include "models/contactitem.h"
#include "models/deviceitem.h"
#include "models/dropdownitem.h"
#include "models/fielditem.h"
#include "models/historyitem.h"
#include "models/memberitem.h"
#include "models/profileitem.h"
#include "models/queueitem.h"
#include "models/scheduleitem.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QTimer>
#include <random>

core* core::instance()
{
    static core instance;
    return &instance;
}

core::core() : QObject(nullptr)
{
    markToDialShortcut = new globalShortcut(QCoreApplication::instance());

    m_profileNumbers = new listModel(new fieldItem, this);
    m_profileMobileNumbers = new listModel(new fieldItem, this);
    m_profileWorkNumbers = new listModel(new fieldItem, this);
    m_profileHomeNumbers = new listModel(new fieldItem, this);
    m_profileCustomFields = new listModel(new fieldItem, this);
    m_profileEmails = new listModel(new fieldItem, this);
    m_profileSearchTags = new listModel(new fieldItem, this);
    m_profileAvatars = new listModel(new avatarItem, this);
    m_callModes = new listModel(new callModeItem, this);
    m_contacts = new listModel(new contactItem, this);
    m_ownFolders = new listModel(new contactFolderItem, this);
    m_ownPhoneNumbers = new listModel(new fieldItem, this);
    m_ownSchedules = new listModel(new scheduleItem, this);
    m_ownSchedulesProxy = new listModel(new scheduleItem, this);
    m_userProfiles = new listModel(new profileItem, this);
    m_allProfiles = new listModel(new profileItem, this);
    m_queues = new listModel(new queueItem, this);
    m_members = new listModel(new memberItem, this);
    m_callers = new listModel(new callerItem, this);
    m_allCallers = new listModel(new callerItem, this);
    m_cid = new listModel(new cidItem, this);
    m_callsHistory = new listModel(new historyItem, this);
    m_phoneDevices = new listModel(new deviceItem, this);
    m_inputDevices = new listModel(new dropdownItem, this);
    m_outputDevices = new listModel(new dropdownItem, this);
    m_ringingDevices = new listModel(new dropdownItem, this);
    m_languages = new listModel(new dropdownItem, this);
    m_themes = new listModel(new dropdownItem, this);
    m_branches = new listModel(new dropdownItem, this);
    m_automationList = new listModel(new automationItem, this);

    headsetApi = new HeadsetApi(this);

    m_disableUpdates = machineswitch::isSet(QStringLiteral("marovel"), QStringLiteral("Talvora"),
                                            QStringLiteral("disableUpdater"));

    std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<int> distribution(0, 2147483547);
    m_callIdBase = distribution(generator);

    initDataPath();
}

core::~core() = default;

void core::initDataPath()
{
    const QString location = QStandardPaths::writableLocation(QStandardPaths::DataLocation);
    if (location.isEmpty()) {
        m_dataPath = QCoreApplication::applicationDirPath();
        return;
    }
    m_dataPath = location;
    QDir().mkpath(m_dataPath);
}

void core::setForceCalleridPbxDidId(const QString& id)
{
    if (m_forceCalleridPbxDidId == id)
        return;
    m_forceCalleridPbxDidId = id;
    emit forceCalleridPbxDidIdChanged();
}

void core::setDefaultScale(qreal scale)
{
    if (m_defaultScale == scale)
        return;
    m_defaultScale = scale;
    emit defaultScaleChanged();
}

void core::setCurrentChannelId(const QString& id)
{
    if (m_currentChannelId == id)
        return;
    m_currentChannelId = id;
    emit currentChannelIdChanged();
}

contactItem* core::contactById(const QString& id) const
{
    for (contactItem* item : m_allContacts)
        if (item && item->id() == id)
            return item;
    return nullptr;
}

void core::invalidateSession()
{
    setAuthorised(false);
    setContentLoaded(false);
    emit cleanRequest();
    emit authorisationError();
}

void core::processEventsFor(int milliseconds)
{
    // A local event loop that waits for events instead of spinning; Qt's
    // timers and QElapsedTimer run on the monotonic clock, so a change of the
    // wall clock neither shortens nor stretches the wait. An application
    // quit ends the wait early.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(int(qMin<qint64>(100, milliseconds - clock.elapsed())), &loop, &QEventLoop::quit);
        if (loop.exec() != 0)
            return;
    }
}

void core::loadSettings()
{
    setProxyDefaults(readSetting(QStringLiteral("preferences/proxyDefaults"), true).toBool());
    setProxyHost(readSetting(QStringLiteral("preferences/proxyHost"), QString()).toString());
    setProxyPort(quint16(readSetting(QStringLiteral("preferences/proxyPort"), 1234).toUInt()));
    setProxyLogin(readSetting(QStringLiteral("preferences/proxyLogin"), QString()).toString());
    setUseJabraImplementation(readSetting(QStringLiteral("preferences/useJabraImplementation"), true).toBool());
    setUsePlantronicsImplementation(
        readSetting(QStringLiteral("preferences/usePlantronicsImplementation"), true).toBool());
    setUseSennheiserImplementation(
        readSetting(QStringLiteral("preferences/useSennheiserImplementation"), true).toBool());
}

void core::quit()
{
    emit quitRequest();
}

void core::clean()
{
    emit cleanRequest();
}

QVariant core::profileNumbers() const { return QVariant::fromValue<QObject*>(m_profileNumbers); }
QVariant core::profileMobileNumbers() const { return QVariant::fromValue<QObject*>(m_profileMobileNumbers); }
QVariant core::profileWorkNumbers() const { return QVariant::fromValue<QObject*>(m_profileWorkNumbers); }
QVariant core::profileHomeNumbers() const { return QVariant::fromValue<QObject*>(m_profileHomeNumbers); }
QVariant core::profileCustomFields() const { return QVariant::fromValue<QObject*>(m_profileCustomFields); }
QVariant core::profileEmails() const { return QVariant::fromValue<QObject*>(m_profileEmails); }
QVariant core::profileSearchTags() const { return QVariant::fromValue<QObject*>(m_profileSearchTags); }
QVariant core::profileAvatars() const { return QVariant::fromValue<QObject*>(m_profileAvatars); }
QVariant core::callModes() const { return QVariant::fromValue<QObject*>(m_callModes); }
QVariant core::contacts() const { return QVariant::fromValue<QObject*>(m_contacts); }
QVariant core::ownFolders() const { return QVariant::fromValue<QObject*>(m_ownFolders); }
QVariant core::ownPhoneNumbers() const { return QVariant::fromValue<QObject*>(m_ownPhoneNumbers); }
QVariant core::ownSchedulesProxy() const { return QVariant::fromValue<QObject*>(m_ownSchedulesProxy); }
QVariant core::userProfiles() const { return QVariant::fromValue<QObject*>(m_userProfiles); }
QVariant core::queues() const { return QVariant::fromValue<QObject*>(m_queues); }
QVariant core::members() const { return QVariant::fromValue<QObject*>(m_members); }
QVariant core::callers() const { return QVariant::fromValue<QObject*>(m_callers); }
QVariant core::allCallers() const { return QVariant::fromValue<QObject*>(m_allCallers); }
QVariant core::cid() const { return QVariant::fromValue<QObject*>(m_cid); }
QVariant core::callsHistory() const { return QVariant::fromValue<QObject*>(m_callsHistory); }
QVariant core::phoneDevices() const { return QVariant::fromValue<QObject*>(m_phoneDevices); }
QVariant core::inputDevices() const { return QVariant::fromValue<QObject*>(m_inputDevices); }
QVariant core::outputDevices() const { return QVariant::fromValue<QObject*>(m_outputDevices); }
QVariant core::ringingDevices() const { return QVariant::fromValue<QObject*>(m_ringingDevices); }
QVariant core::languages() const { return QVariant::fromValue<QObject*>(m_languages); }
QVariant core::themes() const { return QVariant::fromValue<QObject*>(m_themes); }
QVariant core::branches() const { return QVariant::fromValue<QObject*>(m_branches); }
QVariant core::automationList() const { return QVariant::fromValue<QObject*>(m_automationList); }

void core::setAuthorised(bool value)
{
    if (m_authorised == value)
        return;
    m_authorised = value;
    emit authorisedChanged();
}

void core::setContentLoaded(bool value)
{
    qCInfo(lcCore) << "setContentLoaded";
    if (m_contentLoaded == value)
        return;
    m_contentLoaded = value;
    emit contentLoadedChanged();
    if (value && !pendingCallNumber.isEmpty()) {
        const QString command = QStringLiteral("call ") + QString::fromLatin1(percentEncode(pendingCallNumber));
        pendingCallNumber.clear();
        if (localServer)
            localServer->handleCommand(command);
    }
}

void core::setReleaseNotes(const QString& value)
{
    if (m_releaseNotes == value)
        return;
    m_releaseNotes = value;
    emit releaseNotesChanged();
}

void core::setProxyDefaults(bool value)
{
    if (m_proxyDefaults == value)
        return;
    m_proxyDefaults = value;
    storeSetting(QStringLiteral("preferences/proxyDefaults"), value);
    emit proxyDefaultsChanged();
}

void core::setProxyHost(const QString& value)
{
    if (m_proxyHost == value)
        return;
    m_proxyHost = value;
    storeSetting(QStringLiteral("preferences/proxyHost"), value);
    emit proxyHostChanged();
}

void core::setProxyPort(quint16 value)
{
    if (m_proxyPort == value)
        return;
    m_proxyPort = value;
    storeSetting(QStringLiteral("preferences/proxyPort"), value);
    emit proxyPortChanged();
}

void core::setProxyLogin(const QString& value)
{
    if (m_proxyLogin == value)
        return;
    m_proxyLogin = value;
    storeSetting(QStringLiteral("preferences/proxyLogin"), value);
    emit proxyLoginChanged();
}

void core::setProxyPassword(const QString& value)
{
    // Held in memory only until the protected secret store is wired in.
    if (m_proxyPassword == value)
        return;
    m_proxyPassword = value;
    emit proxyPasswordChanged();
}

void core::setUseJabraImplementation(bool value)
{
    if (m_useJabraImplementation == value)
        return;
    m_useJabraImplementation = value;
    storeSetting(QStringLiteral("preferences/useJabraImplementation"), value);
    emit useJabraImplementationChanged();
}

void core::setUsePlantronicsImplementation(bool value)
{
    if (m_usePlantronicsImplementation == value)
        return;
    m_usePlantronicsImplementation = value;
    storeSetting(QStringLiteral("preferences/usePlantronicsImplementation"), value);
    emit usePlantronicsImplementationChanged();
}

void core::setUseSennheiserImplementation(bool value)
{
    if (m_useSennheiserImplementation == value)
        return;
    m_useSennheiserImplementation = value;
    storeSetting(QStringLiteral("preferences/useSennheiserImplementation"), value);
    emit useSennheiserImplementationChanged();
}
