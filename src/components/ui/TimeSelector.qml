import QtQuick 2.15

// Forces a profile for ever, or schedules it from now for a chosen time.
// Timed choices need the profile's "api" calendar and are off without one.
Rectangle {
    id: selector

    property bool expanded: false
    property string profileId: ""
    property string profileCalendarId: ""
    property string profileName: ""
    property date now: new Date()
    readonly property QtObject colours: window.currentStyle.timeSelector
    readonly property int rowHeight: Math.round(26 * window.appScale)
    readonly property bool timedEnabled: profileCalendarId !== ""

    function hide() {
        expanded = false;
    }

    function containsPoint(px, py) {
        return px >= 0 && py >= 0 && px < width && py < height;
    }

    function twoDigits(n) {
        return n < 10 ? "0" + n : "" + n;
    }

    // The local clock time the given seconds from now.
    function preview(seconds) {
        var end = new Date(now.getTime() + seconds * 1000);
        return twoDigits(end.getHours()) + ":" + twoDigits(end.getMinutes());
    }

    function customSeconds() {
        var hours = parseInt(hoursField.text, 10);
        var minutes = parseInt(minutesField.text, 10);
        return (isNaN(hours) ? 0 : hours) * 3600 + (isNaN(minutes) ? 0 : minutes) * 60;
    }

    function showTip(text) {
        if (typeof tipReceiver !== "undefined" && tipReceiver)
            tipReceiver.show(text);
    }

    function activateAlways() {
        showTip(qsTr("Activating profile..."));
        network.activateProfileRequest(profileId);
        hide();
    }

    // The service reads the relative end text itself.
    function timeChosen(end) {
        showTip(qsTr("Creating schedule..."));
        network.addScheduleRequest(profileCalendarId, profileId, {
                                       "start": "now",
                                       "end": end,
                                       "repeatEnd": "",
                                       "repeatType": "no-repeat",
                                       "repeatEvery": "0",
                                       "description": profileName
                                   });
        hide();
    }

    function customEnd() {
        return "+" + hoursField.text + " hours" + " " + minutesField.text + " minutes";
    }

    height: expanded ? content.height + 2 : 0
    visible: height > 0
    clip: true
    color: colours.backgroundColor
    border.width: 1
    border.color: colours.borderColor

    Behavior on height {
        NumberAnimation { duration: 50; easing.type: Easing.OutQuad }
    }

    onExpandedChanged: {
        if (expanded)
            window.currentItem = selector;
    }

    Timer {
        interval: 1000
        repeat: true
        running: selector.expanded
        triggeredOnStart: true
        onTriggered: selector.now = new Date()
    }

    Component {
        id: rowLine
        Rectangle {
            width: parent ? parent.width : 0
            height: 1
            color: selector.colours.borderColor
        }
    }

    Column {
        id: content
        x: 1
        y: 1
        width: parent.width - 2

        Repeater {
            model: [
                { "name": "always", "label": qsTr("Always"), "end": "", "seconds": -1 },
                { "name": "15m", "label": qsTr("15 m"), "end": "+15 minutes", "seconds": 900 },
                { "name": "30m", "label": qsTr("30 m"), "end": "+30 minutes", "seconds": 1800 },
                { "name": "45m", "label": qsTr("45 m"), "end": "+45 minutes", "seconds": 2700 },
                { "name": "1h", "label": qsTr("1 h"), "end": "+1 hour", "seconds": 3600 }
            ]

            delegate: Item {
                readonly property bool always: modelData.seconds < 0
                objectName: "row_" + modelData.name
                width: content.width
                height: selector.rowHeight
                enabled: always || selector.timedEnabled
                opacity: enabled ? 1 : 0.5

                Loader {
                    width: parent.width
                    active: index > 0
                    sourceComponent: rowLine
                }

                Text {
                    anchors.left: parent.left
                    anchors.leftMargin: Math.round(8 * window.appScale)
                    anchors.verticalCenter: parent.verticalCenter
                    text: modelData.label
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(13 * window.appFontScale)
                    color: area.pressed ? selector.colours.itemTextPressedColor
                                        : area.containsMouse ? selector.colours.itemTextHoveredColor
                                                             : selector.colours.itemTextReleasedColor
                }

                FontImage {
                    visible: always
                    anchors.right: parent.right
                    anchors.rightMargin: Math.round(8 * window.appScale)
                    anchors.verticalCenter: parent.verticalCenter
                    image: "infinityIcon"
                    size: Math.round(14 * window.appScale)
                    color: area.pressed ? selector.colours.itemIconPressedColor
                                        : area.containsMouse ? selector.colours.itemIconHoveredColor
                                                             : selector.colours.itemIconReleasedColor
                }

                Text {
                    objectName: "endTime"
                    visible: !always
                    anchors.right: parent.right
                    anchors.rightMargin: Math.round(8 * window.appScale)
                    anchors.verticalCenter: parent.verticalCenter
                    text: always ? "" : selector.preview(modelData.seconds)
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(13 * window.appFontScale)
                    color: selector.colours.itemTextReleasedColor
                }

                MouseArea {
                    id: area
                    anchors.fill: parent
                    hoverEnabled: true
                    cursorShape: Qt.PointingHandCursor
                    onClicked: always ? selector.activateAlways() : selector.timeChosen(modelData.end)
                }
            }
        }

        Item {
            objectName: "row_custom"
            width: content.width
            height: selector.rowHeight
            enabled: selector.timedEnabled
            opacity: enabled ? 1 : 0.5

            Loader {
                width: parent.width
                sourceComponent: rowLine
            }

            MouseArea {
                id: customArea
                objectName: "customArea"
                anchors.fill: parent
                hoverEnabled: true
                cursorShape: Qt.PointingHandCursor
                onClicked: selector.timeChosen(selector.customEnd())
            }

            Row {
                anchors.left: parent.left
                anchors.leftMargin: Math.round(8 * window.appScale)
                anchors.verticalCenter: parent.verticalCenter
                spacing: Math.round(4 * window.appScale)

                Rectangle {
                    width: Math.round(26 * window.appScale)
                    height: Math.round(20 * window.appScale)
                    color: selector.colours.inputBackground
                    border.width: 1
                    border.color: selector.colours.borderColor

                    TextInput {
                        id: hoursField
                        objectName: "hoursField"
                        anchors.fill: parent
                        anchors.margins: 2
                        text: "2"
                        horizontalAlignment: TextInput.AlignHCenter
                        verticalAlignment: TextInput.AlignVCenter
                        validator: IntValidator { bottom: 0; top: 23 }
                        selectByMouse: true
                        font.family: fontRegular.name
                        font.pixelSize: Math.round(13 * window.appFontScale)
                        color: selector.colours.itemTextReleasedColor
                        KeyNavigation.tab: minutesField
                        KeyNavigation.backtab: minutesField
                    }
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("h")
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(13 * window.appFontScale)
                    color: selector.colours.itemTextReleasedColor
                }

                Rectangle {
                    width: Math.round(26 * window.appScale)
                    height: Math.round(20 * window.appScale)
                    color: selector.colours.inputBackground
                    border.width: 1
                    border.color: selector.colours.borderColor

                    TextInput {
                        id: minutesField
                        objectName: "minutesField"
                        anchors.fill: parent
                        anchors.margins: 2
                        text: "00"
                        horizontalAlignment: TextInput.AlignHCenter
                        verticalAlignment: TextInput.AlignVCenter
                        validator: IntValidator { bottom: 0; top: 59 }
                        selectByMouse: true
                        font.family: fontRegular.name
                        font.pixelSize: Math.round(13 * window.appFontScale)
                        color: selector.colours.itemTextReleasedColor
                        KeyNavigation.tab: hoursField
                        KeyNavigation.backtab: hoursField
                    }
                }

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("m")
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(13 * window.appFontScale)
                    color: selector.colours.itemTextReleasedColor
                }
            }

            Text {
                objectName: "customEndTime"
                anchors.right: parent.right
                anchors.rightMargin: Math.round(8 * window.appScale)
                anchors.verticalCenter: parent.verticalCenter
                text: selector.preview(selector.customSeconds())
                font.family: fontRegular.name
                font.pixelSize: Math.round(13 * window.appFontScale)
                color: selector.colours.itemTextReleasedColor
            }
        }
    }
}
