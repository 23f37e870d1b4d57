import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15
import Qt.labs.platform 1.1 as Platform
import yod.components 1.0
import "../components/ui"
import "../modules/ui"

// The main window: menus, tip bar, call area, queue and contact column and the
// pages that open beside it; the tray icon, the secondary windows and the
// objects the views share by name.
YODWindow {
    id: window
    objectName: "appWindow"

    property var authorisationWindow: null
    property var currentItem
    property bool connected: true
    property int unreadChatMessages: 0
    property real appScale: global.useDefaultAppScale ? global.defaultScale : global.appScale
    property real appFontScale: global.useDefaultAppScale ? global.defaultScale : global.appFontScale
    property real spacing: Math.round(8 * appScale)
    property QtObject currentStyle: global.currentThemeIndex === 1 ? styleObject.dayStyle
                                                                   : global.currentThemeIndex === 2 ? styleObject.pinkStyle
                                                                                                    : styleObject.nightStyle
    property int prevWidth: 0
    property bool mirrored: false

    // The menus and the main panel are made right after the sign-in window is
    // shown (see Component.onCompleted); their named objects are reached
    // through these names, as the views' interface has them.
    readonly property Item queueDeviceSelector: mainContent.item ? mainContent.item.queueDeviceSelector : null
    readonly property Item mainRow: mainContent.item ? mainContent.item.mainRow : null
    readonly property Item mainViewColumn: mainContent.item ? mainContent.item.mainViewColumn : null
    readonly property Item calls: mainContent.item ? mainContent.item.calls : null
    readonly property Item mainSplitView: mainContent.item ? mainContent.item.mainSplitView : null
    readonly property Item queues: mainContent.item ? mainContent.item.queues : null
    readonly property Item contactsList: mainContent.item ? mainContent.item.contactsList : null
    readonly property Item extendedViewStack: mainContent.item ? mainContent.item.extendedViewStack : null
    readonly property Item contactsGrid: mainContent.item ? mainContent.item.contactsGrid : null
    readonly property Item chat: mainContent.item ? mainContent.item.chat : null
    readonly property Item profileDetails: mainContent.item ? mainContent.item.profileDetails : null
    readonly property Item contactCreator: mainContent.item ? mainContent.item.contactCreator : null
    readonly property Item queuesCallersOverview: mainContent.item ? mainContent.item.queuesCallersOverview : null
    readonly property Item queueDetails: mainContent.item ? mainContent.item.queueDetails : null
    readonly property Item scheduler: mainContent.item ? mainContent.item.scheduler : null
    readonly property Item userSchedules: mainContent.item ? mainContent.item.userSchedules : null
    readonly property Item scheduleCreator: mainContent.item ? mainContent.item.scheduleCreator : null
    readonly property Item recordings: mainContent.item ? mainContent.item.recordings : null
    readonly property Item voicemails: mainContent.item ? mainContent.item.voicemails : null
    readonly property Item history: mainContent.item ? mainContent.item.history : null
    readonly property Item preferences: mainContent.item ? mainContent.item.preferences : null

    signal logout()
    signal reconnect()
    signal profileDetailsReady()
    signal contactCreatorReady()
    signal queuesCallersOverviewReady()
    signal queueDetailsReady()
    signal userSchedulesReady()
    signal scheduleCreatorReady()
    signal recordingsReady()
    signal voicemailsReady()
    signal historyReady()
    signal preferencesReady()
    signal initUserSchedules(string userId)
    signal callReady()
    signal chatReady()

    function isFullScreen() {
        return visibility === Window.FullScreen;
    }

    function minAppWidth() {
        if (isFullScreen())
            return Screen.width;
        var w = Math.round(344 * appScale) + 2 * spacing;
        if (global.rootItemState === "expanded") {
            w += spacing;
            if (rootItem.currentModule === contactsGrid)
                w += global.contactsListColumnsCount * Math.round(344 * appScale);
            else
                w += Math.round(688 * appScale);
        }
        return Math.min(w, Screen.width);
    }

    // Grows or shrinks the window to its minimum width on the side that keeps
    // the main column where it is on the screen; an opened page then shows on
    // the side the window grew towards.
    function fixAppGeometry() {
        if (isFullScreen())
            return;
        var w = minAppWidth();
        if (w === prevWidth)
            return;
        var rightToLeft = mainRow.layoutDirection === Qt.RightToLeft;
        if (global.layoutDirectionIndex === 0 && mirrored)
            rightToLeft = !rightToLeft;
        var collapsedWidth = Math.min(Math.round(344 * appScale) + 2 * spacing, Screen.width);
        var xdiff = 0;
        if (prevWidth > collapsedWidth && w > collapsedWidth) {
            // a page stays open and only its width changes (grid columns): the
            // window changes on the page's side, so neither the main column
            // nor the page swaps sides
            if (mainRow.layoutDirection === Qt.RightToLeft)
                xdiff = prevWidth - w;
        } else if (rightToLeft) {
            if (w < prevWidth) {
                xdiff = mirrored ? 0 : prevWidth - w;
                mirrored = false;
            } else if (w < Screen.width) {
                xdiff = prevWidth - w;
                if (x + xdiff < Screen.virtualX) {
                    mirrored = true;
                    xdiff = 0;
                }
            }
        } else {
            if (w < prevWidth) {
                xdiff = mirrored ? prevWidth - w : 0;
                mirrored = false;
            } else if (w < Screen.width) {
                mirrored = x + w > Screen.virtualX + Screen.width;
                xdiff = mirrored ? prevWidth - w : 0;
            }
        }
        setGeometry(Qt.rect(x + xdiff, y, w, height));
        prevWidth = w;
    }

    function fullScreen() {
        if (isFullScreen())
            collapseFullScreen();
        else
            expandFullScreen();
    }

    function collapseFullScreen() {
        visibility = Window.Windowed;
    }

    function expandFullScreen() {
        rootItem.showModule(rootItem.currentModule);
        visibility = Window.FullScreen;
    }

    title: extAppVersion
    visible: global.authorised && global.contentLoaded
    height: Math.round(900 * appScale)
    minimumHeight: Math.round(600 * appScale)
    maximumHeight: 16777215
    minimumWidth: minAppWidth()
    // The program sets the width (always to the minimum); a drag outwards
    // cannot widen it. Full screen takes the whole screen.
    maximumWidth: isFullScreen() ? 16777215 : minimumWidth
    flags: Qt.Window | Qt.WindowFullscreenButtonHint | Qt.WindowTitleHint | Qt.WindowSystemMenuHint
           | Qt.WindowMinMaxButtonsHint | Qt.WindowCloseButtonHint | (global.alwaysOnTop ? Qt.WindowStaysOnTopHint : 0)

    onMinimumWidthChanged: {
        width = minimumWidth;
        global.mainAppMinimumWidth = minimumWidth;
        geometryFix.restart();
    }
    onAppScaleChanged: geometryFix.restart()
    onVisibilityChanged: {
        if (visibility === Window.Windowed)
            geometryFix.restart();
    }
    onVisibleChanged: {
        if (!visible)
            return;
        if (global.startWindowed)
            visibility = Window.Windowed;
        else if (global.startFullscreen)
            visibility = Window.FullScreen;
        else if (global.startMinimized)
            showMinimized();
    }
    onClosing: function (close) {
        if (global.minimizeOnClose) {
            close.accepted = false;
            if (isFullScreen())
                showMinimized();
            else
                hide();
        } else {
            global.quit();
        }
    }

    Component.onCompleted: {
        // The sign-in window first, so that it is on the screen while the
        // rest of the main window is made.
        var component = Qt.createComponent("qrc:///modules/ui/AuthorisationWindow.qml");
        if (component.status === Component.Ready) {
            authorisationWindow = component.createObject(null);
            authorisationWindow.show();
            authorisationWindow.raise();
        } else {
            console.warn("The sign-in window could not be loaded:", component.errorString());
        }
        mainContent.active = true;

        if (global.startFullscreen)
            rootItem.showModule(queuesCallersOverview);
        else if (global.contactsListExpanded)
            rootItem.showModule(contactsGrid);

        var r = global.mainWindowGeometry;
        prevWidth = global.rootItemState === "expanded" ? r.width : minAppWidth();
        x = r.x;
        y = r.y;
        height = r.height;
        width = minAppWidth();
        global.mainAppMinimumWidth = minAppWidth();
    }
    Component.onDestruction: {
        var r = global.mainWindowGeometry;
        global.mainWindowGeometry = Qt.rect(x, y, r.width, height);
    }

    // Several changes of the minimum width in one step (opening a page, say)
    // are fitted once, after the step, so the side the window grows towards is
    // decided on the final width only.
    Timer {
        id: geometryFix
        interval: 0
        onTriggered: window.fixAppGeometry()
    }

    Connections {
        target: global
        function onContactsListColumnsCountChanged() {
            geometryFix.restart();
        }
        function onRootItemStateChanged() {
            geometryFix.restart();
        }
        function onContentLoadedChanged() {
            if (!global.contentLoaded)
                global.rootItemState = "normal";
        }
    }

    Connections {
        target: network
        function onConnectionError() {
            // the tip first: the tip bar takes no tips once the connection is marked lost
            tipReceiver.show(qsTr("Lost connecton with the server"));
            global.showTrayMessage(qsTr("Lost connection"), qsTr("Lost connection with the server, please reconnect."));
            window.connected = false;
        }
        function onConnectionSuccess() {
            window.connected = true;
            tipReceiver.hide();
        }
    }

    Connections {
        target: events
        function onFullscreenRequest() {
            global.rootItemState = "expanded";
            window.visibility = Window.FullScreen;
        }
    }

    Connections {
        target: eventFilter
        function onFullscreenRequest() {
            window.fullScreen();
        }
        // A press outside the open popup closes it. Presses in windows other
        // than this one and the sign-in window are left alone.
        function onMousePressed(object, mouseX, mouseY) {
            var from = null;
            if (object === window)
                from = rootItem;
            else if (authorisationWindow && object === authorisationWindow)
                from = authorisationWindow.rootItem ? authorisationWindow.rootItem : authorisationWindow.contentItem;
            if (!from || !window.currentItem)
                return;
            var inRoot = from.mapToItem(rootItem, mouseX, mouseY);
            var inPopup = rootItem.mapToItem(window.currentItem, inRoot.x, inRoot.y);
            if (!window.currentItem.containsPoint(inPopup.x, inPopup.y)) {
                var popup = window.currentItem;
                popup.hide();
                window.currentItem = undefined;
            }
        }
    }

    RegularExpressionValidator {
        id: phoneNumberValidator
        objectName: "phoneNumberValidator"
        // the usual form of this pattern nests a repetition, "([\s0-9]{1,})+",
        // which makes every key press of a long wrong entry cost the matcher
        // up to its step limit; this form accepts exactly the same texts
        regularExpression: /^((\+|[0-9]+)[\s0-9]+)?(\([0-9\s]+\))?([0-9\s\*\-]+)(#?)([\s]*)$/
    }

    RegularExpressionValidator {
        id: emailValidator
        objectName: "emailValidator"
        regularExpression: /^(?:[a-z0-9!#$%&'*+\/=?^_`{|}~-]+(?:\.[a-z0-9!#$%&'*+\/=?^_`{|}~-]+)*|"(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21\x23-\x5b\x5d-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])*")@(?:(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?|\[(?:(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?)\.){3}(?:25[0-5]|2[0-4][0-9]|[01]?[0-9][0-9]?|[a-z0-9-]*[a-z0-9]:(?:[\x01-\x08\x0b\x0c\x0e-\x1f\x21-\x5a\x53-\x7f]|\\[\x01-\x09\x0b\x0c\x0e-\x7f])+)\])$/i
    }

    FontLoader {
        id: fontRegular
        name: resourceFonts["fonts/ui/Roboto-Regular.ttf"]
    }
    FontLoader {
        id: fontSemilight
        name: resourceFonts["fonts/ui/Roboto-Light.ttf"]
    }
    FontLoader {
        id: fontSemibold
        name: resourceFonts["fonts/ui/Roboto-Medium.ttf"]
    }
    FontLoader {
        id: fontBold
        name: resourceFonts["fonts/ui/Roboto-Bold.ttf"]
    }

    AboutWindow {
        id: aboutWindow
    }
    MessageWindow {
        id: messageBox
    }
    UpdateWindow {
        id: updateWindow
    }
    DownloadProgressWindow {
        id: downloadProgressWindow
    }
    ChangePasswordWindow {
        id: changePasswordWindow
    }

    MidnightTimer {
        id: midnightTimer
    }

    Clipboard {
        id: clipboard
    }

    Platform.SystemTrayIcon {
        id: trayIcon
        objectName: "trayIcon"
        visible: global.contentLoaded
        tooltip: extAppVersion
        // given only once the tray icon is complete: a source set while it is
        // being created never reaches the system tray
        Component.onCompleted: icon.source = "qrc:///ui/" + BRANDING + "/icon.png"
        onActivated: function (reason) {
            if (reason === Platform.SystemTrayIcon.Trigger)
                global.raiseWindow(window);
        }

        menu: Platform.Menu {
            Platform.MenuItem {
                text: qsTr("Open")
                onTriggered: global.raiseWindow(window)
            }
            Platform.MenuSeparator {}
            Platform.MenuItem {
                text: qsTr("Quit")
                onTriggered: global.quit()
            }
        }
    }

    // one pop-up per incoming call, stacked in the primary screen's top right corner
    Instantiator {
        model: callTabsModel.incommingCalls
        asynchronous: true
        delegate: CallWindow {
            x: primaryScreenRect.width - width - 10
            y: primaryScreenRect.y + 10 + (height + 10) * index
        }
    }

    MessageWindow {
        id: updateConfirmationWindow
        objectName: "updateConfirmationWindow"
        header: qsTr("Information")
        content: qsTr("Downloading update has been finished. Would you like to install now, or do that later?")
        okButtonText: qsTr("Now")
        cancelButtonText: qsTr("Later")
    }

    CallsTabViewModel {
        id: callTabsModel
        objectName: "callTabsModel"
    }

    Rectangle {
        id: rootItem
        objectName: "rootItem"

        property var currentModule

        signal schedulerInitRequest(date startDate, date endDate)
        signal schedulerEditRequest(string scheduleId, date startDate, date endDate, date repeatEnd, int repeatTimes,
                                    string repeat, string label, string profileId, string calendarId)

        function getDefaultModule() {
            return contactsGrid;
        }

        function showModule(module) {
            if (module === undefined || module === null)
                module = getDefaultModule();
            extendedViewStack.currentIndex = extendedViewStack.indexOf(module);
            global.contactsListExpanded = module === contactsGrid;
            if (module !== userSchedules)
                global.scheduleUserId = "";
            currentModule = module;
            global.rootItemState = "expanded";
        }

        function collapseModule() {
            global.scheduleUserId = "";
            global.contactsListExpanded = false;
            extendedViewStack.currentIndex = -1;
            currentModule = undefined;
            if (!window.isFullScreen())
                global.rootItemState = "normal";
        }

        function isModuleExpanded(module) {
            return global.rootItemState === "expanded" && currentModule === module;
        }

        function toggleModule(module) {
            if (isModuleExpanded(module))
                collapseModule();
            else
                showModule(module);
        }

        anchors.fill: parent
        color: window.currentStyle.general.backgroundColor1

        ReconnectBar {
            id: reconnectBar
            anchors.top: parent.top
            width: parent.width
            visible: !window.connected
        }

        TipReceiver {
            id: tipReceiver
            objectName: "tipReceiver"
            anchors.top: reconnectBar.visible ? reconnectBar.bottom : parent.top
            width: parent.width - collapseFullScreenButton.width
            z: 3
        }

        Loader {
            id: mainContent
            anchors.fill: parent
            active: false
            z: 2 // the main menu bar over its neighbours, the tip bar over it
            sourceComponent: Component {
                Item {
                    readonly property Item queueDeviceSelector: queueDeviceSelector
                    readonly property Item mainRow: mainRow
                    readonly property Item mainViewColumn: mainViewColumn
                    readonly property Item calls: calls
                    readonly property Item mainSplitView: mainSplitView
                    readonly property Item queues: queues
                    readonly property Item contactsList: contactsList
                    readonly property Item extendedViewStack: extendedViewStack
                    readonly property Item contactsGrid: contactsGrid
                    readonly property Item chat: chat
                    readonly property Item profileDetails: profileDetails
                    readonly property Item contactCreator: contactCreator
                    readonly property Item queuesCallersOverview: queuesCallersOverview
                    readonly property Item queueDetails: queueDetails
                    readonly property Item scheduler: scheduler
                    readonly property Item userSchedules: userSchedules
                    readonly property Item scheduleCreator: scheduleCreator
                    readonly property Item recordings: recordings
                    readonly property Item voicemails: voicemails
                    readonly property Item history: history
                    readonly property Item preferences: preferences

                    MainMenuBar {
                        id: mainMenuBar
                        y: reconnectBar.visible ? reconnectBar.height : 0 // below the reconnect bar, at the top otherwise
                        width: parent.width
                        opacity: tipReceiver.visible ? 0 : 1
                        z: 2
                    }

                    TopMenuBar {
                        id: topMenuBar
                        anchors.bottom: mainPanel.top
                        width: parent.width
                    }

                    Rectangle {
                        id: mainPanel
                        anchors.fill: parent
                        anchors.topMargin: Math.round(72 * window.appScale) + (reconnectBar.visible ? reconnectBar.height : 0)
                        color: window.currentStyle.general.backgroundColor2

                        Rectangle {
                            anchors.top: parent.top
                            width: parent.width
                            height: 1
                            color: window.currentStyle.general.borderColor1
                        }

                        DeviceSelector {
                            id: queueDeviceSelector

                            property string currentNumber: ""

                            x: window.spacing + mainViewColumn.x
                            width: queues.width
                            z: 1
                            model: global.phoneDevices
                            onClicked: network.callRequest(accountId, currentNumber)
                        }

                        RowLayout {
                            id: mainRow
                            objectName: "mainRow"
                            anchors.fill: parent
                            anchors.leftMargin: window.spacing
                            anchors.rightMargin: window.spacing
                            anchors.bottomMargin: window.spacing
                            spacing: window.spacing
                            layoutDirection: global.layoutDirectionIndex === 1 ? Qt.RightToLeft
                                                                               : global.layoutDirectionIndex === 2 ? Qt.LeftToRight
                                                                                                                   : window.mirrored ? Qt.RightToLeft
                                                                                                                                     : Qt.LeftToRight

                            ColumnLayout {
                                id: mainViewColumn
                                objectName: "mainViewColumn"
                                Layout.fillHeight: true
                                Layout.minimumWidth: Math.round(344 * window.appScale)
                                Layout.preferredWidth: Math.round(344 * window.appScale)
                                Layout.fillWidth: global.rootItemState !== "expanded"
                                spacing: Math.round(8 * window.appScale)

                                // its pop-ups (keypad, selectors) hang over the queues and contacts
                                Calls {
                                    id: calls
                                    Layout.fillWidth: true
                                    z: 1
                                }

                                StandardSplitView {
                                    id: mainSplitView
                                    objectName: "mainSplitView"
                                    Layout.fillWidth: true
                                    Layout.fillHeight: true
                                    orientation: Qt.Vertical
                                    handleVisible: !global.contactsListExpanded

                                    Queues {
                                        id: queues
                                        Layout.minimumHeight: Math.round(26 * window.appScale)
                                        Layout.fillHeight: global.contactsListExpanded
                                        height: global.queuesHeight
                                        onHeightChanged: {
                                            if (mainSplitView.resizing)
                                                global.queuesHeight = height;
                                        }
                                    }

                                    ContactsList {
                                        id: contactsList
                                        visible: !global.contactsListExpanded
                                        onVisibleChanged: {
                                            if (visible)
                                                height = mainSplitView.height - global.queuesHeight - Math.round(10 * window.appScale);
                                        }
                                    }
                                }
                            }

                            Item {
                                id: extendedViewStack
                                objectName: "extendedViewStack"

                                property int currentIndex: -1

                                function indexOf(page) {
                                    for (var i = 0; i < children.length; ++i) {
                                        if (children[i] === page)
                                            return i;
                                    }
                                    return -1;
                                }

                                Layout.fillHeight: true
                                Layout.fillWidth: true
                                Layout.topMargin: Math.round(8 * window.appScale)
                                visible: global.rootItemState === "expanded"

                                ContactsGrid {
                                    id: contactsGrid
                                    anchors.fill: parent
                                    visible: global.contactsListExpanded
                                }
                                Chat {
                                    id: chat
                                    anchors.fill: parent
                                    visible: extendedViewStack.currentIndex === 1
                                }
                                Loader {
                                    id: profileDetails
                                    anchors.fill: parent
                                    visible: extendedViewStack.currentIndex === 2
                                    asynchronous: true
                                    source: "qrc:///modules/ui/ProfileDetails.qml"
                                    onLoaded: window.profileDetailsReady()
                                }
                                Loader {
                                    id: contactCreator
                                    anchors.fill: parent
                                    visible: extendedViewStack.currentIndex === 3
                                    asynchronous: true
                                    source: "qrc:///modules/ui/ContactCreator.qml"
                                    onLoaded: window.contactCreatorReady()
                                }
                                Loader {
                                    id: queuesCallersOverview
                                    anchors.fill: parent
                                    visible: extendedViewStack.currentIndex === 4
                                    source: "qrc:///modules/ui/QueuesCallersOverview.qml"
                                    onLoaded: window.queuesCallersOverviewReady()
                                }
                                Loader {
                                    id: queueDetails
                                    anchors.fill: parent
                                    visible: extendedViewStack.currentIndex === 5
                                    asynchronous: true
                                    source: "qrc:///modules/ui/QueueDetails.qml"
                                    onLoaded: window.queueDetailsReady()
                                }
                                Loader {
                                    id: scheduler
                                    anchors.fill: parent
                                    visible: extendedViewStack.currentIndex === 6
                                    source: "qrc:///modules/ui/Organizer.qml"
                                }
                                Loader {
                                    id: userSchedules
                                    anchors.fill: parent
                                    visible: extendedViewStack.currentIndex === 7
                                    asynchronous: true
                                    source: "qrc:///modules/ui/UserSchedules.qml"
                                    onLoaded: window.userSchedulesReady()
                                }
                                Loader {
                                    id: scheduleCreator
                                    anchors.fill: parent
                                    visible: extendedViewStack.currentIndex === 8
                                    asynchronous: true
                                    source: "qrc:///modules/ui/ScheduleCreator.qml"
                                    onLoaded: window.scheduleCreatorReady()
                                }
                                Loader {
                                    id: recordings
                                    anchors.fill: parent
                                    visible: extendedViewStack.currentIndex === 9
                                    asynchronous: true
                                    source: "qrc:///modules/ui/Recordings.qml"
                                    onLoaded: window.recordingsReady()
                                }
                                Loader {
                                    id: voicemails
                                    anchors.fill: parent
                                    visible: extendedViewStack.currentIndex === 10
                                    asynchronous: true
                                    source: "qrc:///modules/ui/Voicemails.qml"
                                    onLoaded: window.voicemailsReady()
                                }
                                Loader {
                                    id: history
                                    anchors.fill: parent
                                    visible: extendedViewStack.currentIndex === 11
                                    asynchronous: true
                                    source: "qrc:///modules/ui/History.qml"
                                    onLoaded: window.historyReady()
                                }
                                Loader {
                                    id: preferences
                                    anchors.fill: parent
                                    visible: extendedViewStack.currentIndex === 12
                                    asynchronous: true
                                    source: "qrc:///modules/ui/Preferences.qml"
                                    onLoaded: window.preferencesReady()
                                    onVisibleChanged: {
                                        if (visible)
                                            sip.refreshAudioDevices();
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    ToolButton {
        id: collapseFullScreenButton
        objectName: "collapseFullScreenButton"
        anchors.top: parent.top
        anchors.right: parent.right
        z: 4
        icon: "collapse"
        tip: qsTr("Exit full screen")
        iconNormalColor: window.currentStyle.menuBar.menuReleasedTextColor
        iconPressedColor: window.currentStyle.menuBar.menuPressedTextColor
        iconHoveredColor: window.currentStyle.menuBar.menuHoveredTextColor
        visible: window.isFullScreen()
        onClicked: window.collapseFullScreen()
    }
}
