import QtQuick 2.15
import QtQuick.Layouts 1.15
import yod.types 1.0
import "../../ui/utility.js" as Utility

// The tab strip of the call area: the own-profile tab first, then one tab per
// visible call, each with its call view under the strip.
Item {
    id: strip
    objectName: "tabView"

    readonly property alias tabView: tabView
    readonly property alias profileSelector: profileSelector
    readonly property alias timeSelector: timeSelector
    readonly property int tabHeight: Math.round(27 * window.appScale)
    readonly property int profileTabWidth: Math.round(26 * window.appScale)
    readonly property int hiddenButtonWidth: Math.round(17 * window.appScale)
    readonly property int visibleCount: callTabsModel.visibleTabs.count
    readonly property QtObject colours: window.currentStyle.callsTabView
    readonly property QtObject profileColours: window.currentStyle.profileTab

    function callTabRect(index) {
        var n = callTabsModel.allTabsCount;
        var extra = Math.min(n, 4);
        if (n > 3)
            return Utility.cellRectAt(index - 1, 3, 1, width - profileTabWidth - hiddenButtonWidth + extra, tabHeight, 0);
        if (n >= 2)
            return Utility.cellRectAt(index - 1, n, 1, width - profileTabWidth + extra, tabHeight, 0);
        return Qt.rect(0, 0, width - profileTabWidth + extra, tabHeight);
    }

    function profileTypeText(type) {
        if (type === 0)
            return qsTr("default");
        if (type === 1)
            return qsTr("forced");
        if (type === 2)
            return qsTr("scheduled");
        return "";
    }

    function cancelSchedule() {
        if (global.activeProfileType === 1)
            network.activateProfileRequest("0");
        else if (global.activeProfileType === 2)
            network.deleteScheduleAt(global.activeProfileScheduleId);
    }

    function toggleProfiles() {
        profileSelector.expanded = !profileSelector.expanded;
    }

    width: Math.round(344 * window.appScale)
    height: Math.round(138 * window.appScale)

    onVisibleCountChanged: {
        if (visibleCount === 0) {
            tabView.currentIndex = 0;
            if (global.minimizeOnCallEnd)
                window.showMinimized();
        }
    }

    Connections {
        target: callTabsModel
        function onActivationFinished(tabIndex) {
            tabView.currentIndex = tabIndex + 1;
        }
    }

    Item {
        id: tabView
        objectName: "tabStrip"

        property bool blocked: false
        property int currentIndex: 0

        anchors.fill: parent

        // the own-profile tab
        Rectangle {
            id: profileTab
            objectName: "profileTab"
            width: strip.visibleCount > 0 ? strip.profileTabWidth : strip.width
            height: strip.tabHeight
            color: tabView.currentIndex === 0 ? strip.colours.tabBackgroundColor1 : strip.colours.tabBackgroundColor2
            border.width: 1
            border.color: strip.colours.tabBorderColor

            TipArea {
                objectName: "profileTabArea"
                anchors.fill: parent
                text: qsTr("Own profile tab")
                // the open profile list blocks the strip, and this closes it
                enabled: !tabView.blocked || profileSelector.expanded
                onClicked: {
                    tabView.currentIndex = 0;
                    strip.toggleProfiles();
                }
            }

            RowLayout {
                anchors.fill: parent
                anchors.rightMargin: 1
                spacing: Math.round(4 * window.appScale)

                ProfileIcon {
                    objectName: "profileIcon"
                    Layout.preferredWidth: strip.tabHeight
                    Layout.preferredHeight: strip.tabHeight
                    color: global.activeProfileColor !== "" ? global.activeProfileColor : "transparent"
                    source: global.activeProfileIcon
                    onClicked: strip.toggleProfiles()
                }
                Text {
                    objectName: "profileTitle"
                    visible: strip.visibleCount === 0
                    Layout.maximumWidth: Math.round(200 * window.appScale)
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                    text: global.activeProfileName
                    font.family: fontSemibold.name
                    font.pixelSize: Math.round(12 * window.appFontScale)
                    color: strip.colours.tabTextColor
                }
                Text {
                    objectName: "profileType"
                    visible: strip.visibleCount === 0
                    textFormat: Text.PlainText
                    text: strip.profileTypeText(global.activeProfileType)
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(10 * window.appFontScale)
                    color: strip.profileColours.profileTypeColor
                }
                Item { Layout.fillWidth: true }
                ToolButton {
                    objectName: "cancelScheduleButton"
                    icon: "removeIcon2"
                    tip: qsTr("Cancel schedule")
                    implicitWidth: strip.tabHeight - 2
                    implicitHeight: strip.tabHeight - 2
                    visible: strip.visibleCount === 0 && !timeSelector.visible && global.activeProfileId !== ""
                             && (global.activeProfileType === 1 || global.activeProfileType === 2)
                    onClicked: strip.cancelSchedule()
                }
                ToolButton {
                    objectName: "showProfilesButton"
                    icon: "downArrowIcon"
                    tip: qsTr("Show profiles selector")
                    implicitWidth: strip.tabHeight - 2
                    implicitHeight: strip.tabHeight - 2
                    visible: strip.visibleCount === 0
                    iconRotation: profileSelector.expanded ? 180 : 0
                    onClicked: strip.toggleProfiles()
                }
            }
        }

        // Synchronous: the modules look its page up once, right after the
        // main window has loaded.
        Loader {
            objectName: "mainProfileTabLoader"
            asynchronous: false
            anchors.fill: parent
            anchors.topMargin: strip.tabHeight + 1
            anchors.leftMargin: 1
            anchors.rightMargin: 1
            anchors.bottomMargin: 1
            visible: tabView.currentIndex === 0
            source: "qrc:///modules/ui/MainProfileTab.qml"
        }

        Repeater {
            id: tabsRepeater
            model: callTabsModel.visibleTabs
            delegate: Item {
                id: stripTab
                objectName: "callTab" + index

                readonly property string channelId: tabChannelId
                readonly property string accountId: tabAccountId
                readonly property string identifier: tabId
                readonly property bool hold: tabHold
                readonly property int status: tabChannelStatus
                readonly property int direction: tabCallDirection
                readonly property bool internalMute: tabInternalMute
                readonly property string title: tabName !== "" ? tabName : tabCallNumber
                readonly property bool selected: tabView.currentIndex === index + 1
                readonly property rect cell: strip.callTabRect(index + 1)
                property color lineColor: strip.colours.profileTabBackgroundColor

                function updateLineColor() {
                    if (hold || internalMute)
                        lineColor = strip.colours.tabLineColorHold;
                    else if (status === YODTypes.ChannelUp)
                        lineColor = strip.colours.tabLineColor1;
                    else if (direction === YODTypes.CallOutgoing)
                        lineColor = strip.colours.tabLineColor2;
                    else
                        lineColor = strip.colours.tabLineColor3;
                }

                onHoldChanged: updateLineColor()
                onStatusChanged: updateLineColor()
                onDirectionChanged: updateLineColor()
                onInternalMuteChanged: updateLineColor()
                Component.onDestruction: calls.tabGone(stripTab)

                anchors.fill: parent

                Rectangle {
                    id: header
                    objectName: "header"
                    x: strip.profileTabWidth - 1 + stripTab.cell.x
                    width: stripTab.cell.width
                    height: strip.tabHeight
                    color: stripTab.selected ? strip.colours.tabBackgroundColor1 : strip.colours.tabBackgroundColor2
                    border.width: 1
                    border.color: strip.colours.tabBorderColor

                    Rectangle {
                        objectName: "line"
                        width: parent.width
                        height: 2
                        color: stripTab.lineColor
                    }

                    MouseArea {
                        objectName: "headerArea"
                        anchors.left: parent.left
                        anchors.top: parent.top
                        anchors.bottom: parent.bottom
                        anchors.right: stripTab.selected ? parent.right : headerButtons.left
                        enabled: !tabView.blocked
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            tabView.currentIndex = index + 1;
                            callTabsModel.activateTab(index, true);
                        }
                    }

                    Text {
                        anchors.left: parent.left
                        anchors.leftMargin: Math.round(6 * window.appScale)
                        anchors.right: headerButtons.visible ? headerButtons.left : parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, Math.round(200 * window.appScale))
                        elide: Text.ElideRight
                        textFormat: Text.PlainText
                        text: stripTab.title
                        font.family: fontSemibold.name
                        font.pixelSize: Math.round(12 * window.appFontScale)
                        color: strip.colours.tabTextColor
                    }

                    Row {
                        id: headerButtons
                        anchors.right: parent.right
                        anchors.rightMargin: 1
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !stripTab.selected

                        ToolButton {
                            objectName: "transferToThisButton"
                            icon: "transferIcon"
                            tip: qsTr("Transfer to this call")
                            width: strip.tabHeight - 4
                            height: strip.tabHeight - 4
                            onClicked: {
                                var current = global.currentChannelId;
                                if (current === "" || stripTab.channelId === "" || current === stripTab.channelId)
                                    return;
                                callTabsModel.setTransferBlocked(current, false);
                                callTabsModel.setTransferBlocked(stripTab.channelId, false);
                                network.mergeChannelsRequest(current, stripTab.channelId);
                            }
                        }
                        ToolButton {
                            objectName: "endCallButton"
                            icon: "phoneIcon2"
                            tip: qsTr("End call")
                            width: strip.tabHeight - 4
                            height: strip.tabHeight - 4
                            onClicked: callTabsModel.hangupAllCalls(stripTab.identifier)
                        }
                    }
                }

                CallTab {
                    objectName: "callTabView"
                    y: strip.tabHeight + 1
                    x: 1
                    width: parent.width - 2
                    height: parent.height - strip.tabHeight - 2
                    visible: stripTab.selected
                    stripTab: stripTab
                    row: index
                }
            }
        }

        ToolButton {
            id: hiddenTabsButton
            objectName: "hiddenTabsButton"
            anchors.right: parent.right
            width: strip.hiddenButtonWidth
            height: strip.tabHeight
            visible: callTabsModel.allTabsCount > 3
            icon: "dropIndicatorIcon"
            iconRotation: hiddenTabsList.expanded ? 180 : 0
            onClicked: hiddenTabsList.expanded = !hiddenTabsList.expanded
        }

        Rectangle {
            id: hiddenTabsList
            objectName: "hiddenTabsList"

            property bool expanded: false

            function hide() {
                expanded = false;
            }

            function containsPoint(px, py) {
                return px >= 0 && px <= width && py >= -strip.tabHeight && py <= height;
            }

            anchors.right: parent.right
            y: Math.round(8 * window.appScale) + strip.tabHeight
            z: 10
            width: Math.round(200 * window.appScale)
            height: expanded ? hiddenColumn.height + 2 : 0
            visible: height > 0
            clip: true
            color: strip.colours.menuBackgroundColor
            border.width: 1
            border.color: strip.colours.menuBorderColor

            Behavior on height {
                NumberAnimation { duration: 100 }
            }

            onExpandedChanged: {
                if (expanded)
                    window.currentItem = hiddenTabsList;
            }

            Column {
                id: hiddenColumn
                x: 1
                y: 1
                width: parent.width - 2

                Repeater {
                    model: callTabsModel.hiddenTabs
                    delegate: Rectangle {
                        objectName: "hiddenTab" + index
                        width: hiddenColumn.width
                        height: strip.tabHeight
                        color: hiddenArea.containsMouse ? strip.colours.tabBackgroundColor2
                                                        : strip.colours.menuBackgroundColor
                        Text {
                            anchors.fill: parent
                            anchors.leftMargin: Math.round(6 * window.appScale)
                            verticalAlignment: Text.AlignVCenter
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                            text: tabName !== "" ? tabName : tabCallNumber
                            font.family: fontRegular.name
                            font.pixelSize: Math.round(12 * window.appFontScale)
                            color: strip.colours.menuTextColor
                        }
                        MouseArea {
                            id: hiddenArea
                            anchors.fill: parent
                            hoverEnabled: true
                            cursorShape: Qt.PointingHandCursor
                            onClicked: {
                                hiddenTabsList.expanded = false;
                                callTabsModel.activateTab(strip.visibleCount + index, true);
                            }
                        }
                    }
                }
            }
        }

        ProfilesSelector {
            id: profileSelector
            objectName: "profileSelector"
            y: Math.round(33 * window.appScale)
            width: parent.width
            z: 10
            onProfileSelected: {
                timeSelector.profileId = profileId;
                timeSelector.profileCalendarId = profileFirstApiCalendarId;
                timeSelector.profileName = profileName;
                timeSelector.expanded = true;
            }
        }

        TimeSelector {
            id: timeSelector
            objectName: "timeSelector"
            y: Math.round(33 * window.appScale)
            width: parent.width
            z: 10
        }
    }
}
