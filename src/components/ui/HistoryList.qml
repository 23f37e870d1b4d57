import QtQuick 2.15
import "../../ui/utility.js" as Utility

// The call history rows with their day headers; pages in more rows near its end.
ListView {
    id: list

    property bool end: false
    property bool blocked: false
    readonly property QtObject colours: window.currentStyle.history

    signal loadNextData(int oldContentY)
    signal removeEntry(string identifier)
    signal collapse(string identifier)

    function loadNext() {
        var realY = contentY - originY;
        if (realY + height > contentHeight - footerItemHeight && !end && !blocked)
            loadNextData(realY);
    }

    function restoreContentY(oldContentY) {
        contentY = oldContentY + originY;
    }

    // the square, icon and tip of a call's outcome
    function outcome(disposition, direction) {
        var out = direction === "OUT";
        var congestion = out ? "congestionOutIcon" : "congestionInIcon";
        var arrow = out ? "outgoingIcon" : "incomingIcon";
        switch (disposition) {
        case "CHANUNAVAIL": return { color: colours.iconBackgroundColor1, icon: congestion, tip: qsTr("Unavailable") };
        case "CONGESTION": return { color: colours.iconBackgroundColor1, icon: congestion, tip: qsTr("Congestion") };
        case "INVALID": return { color: colours.iconBackgroundColor1, icon: congestion, tip: qsTr("Invalid") };
        case "BUSY": return { color: colours.iconBackgroundColor1, icon: arrow, tip: qsTr("Busy") };
        case "CANCEL": return { color: colours.iconBackgroundColor1, icon: arrow, tip: qsTr("Canceled") };
        case "NOANSWER": return { color: colours.iconBackgroundColor1, icon: arrow, tip: qsTr("No answer") };
        case "ANSWER": return { color: colours.iconBackgroundColor2, icon: arrow, tip: qsTr("Answered") };
        case "VOICEMAIL":
            return out ? { color: colours.iconBackgroundColor3, icon: "recordingsIcon", tip: qsTr("You left a voicemail") }
                       : { color: colours.iconBackgroundColor4, icon: "recordingsIcon",
                           tip: qsTr("Someone left you a voicemail") };
        default: return { color: colours.iconBackgroundColor5, icon: "congestionInIcon", tip: qsTr("Unknown") };
        }
    }

    readonly property int footerItemHeight: Math.round(30 * window.appScale)

    boundsBehavior: Flickable.StopAtBounds
    // A hidden page (the window folded, or another page shown) makes no rows
    // past those in its area; the default margin's are made when it is shown.
    cacheBuffer: visible ? 320 : 0
    clip: true
    onContentYChanged: loadNext()
    onHeightChanged: loadNext()

    Connections {
        target: messageBox
        function onOkClicked() {
            if (messageBox.key === 6)
                list.removeEntry(messageBox.userData1);
        }
    }

    footer: RecordsListFooter {
        width: list.width
        end: list.end
        blocked: list.blocked
        textColor: list.colours.loadingTextColor
        iconColor: list.colours.loadingIconColor
    }

    delegate: Item {
        id: row

        readonly property string remoteNumber: model.direction === "OUT" ? model.dstNumber : model.srcNumber
        readonly property var look: list.outcome(model.disposition, model.direction)

        width: list.width
        height: Math.round(30 * window.appScale)

        RecordsDayHeader {
            objectName: "dayHeader"
            anchors.fill: parent
            visible: model.isHeader
            name: model.name
            collapsed: model.collapsed
            textColor: list.colours.textColor
            onToggled: list.collapse(model.identifier)
        }

        Item {
            objectName: "entry"
            anchors.fill: parent
            visible: !model.isHeader

            TipArea {
                id: square
                objectName: "outcome"
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                width: Math.round(20 * window.appScale)
                height: width
                text: row.look.tip

                readonly property string icon: row.look.icon
                readonly property color squareColor: row.look.color

                Rectangle {
                    anchors.fill: parent
                    color: square.squareColor
                }
                FontImage {
                    anchors.centerIn: parent
                    image: square.icon
                    size: Math.round(12 * window.appScale)
                    color: list.colours.iconColor1
                }
            }

            SelectableText {
                objectName: "title"
                anchors.left: square.right
                anchors.leftMargin: Math.round(8 * window.appScale)
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(contentWidth, Math.max(0, details.x - x - Math.round(8 * window.appScale)))
                text: model.name !== "" ? model.name : row.remoteNumber
                font.family: fontBold.name
                font.pixelSize: Math.round(16 * window.appFontScale)
                color: list.colours.textColor
            }

            Row {
                id: details
                anchors.right: buttons.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: Math.round(4 * window.appScale)

                Text {
                    objectName: "number"
                    width: Math.round(90 * window.appScale)
                    anchors.verticalCenter: parent.verticalCenter
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    text: row.remoteNumber
                    font.family: fontRegular.name
                    font.pixelSize: Math.round(14 * window.appFontScale)
                    color: list.colours.textColor
                }
                TipArea {
                    width: Math.round(95 * window.appScale)
                    height: row.height
                    text: qsTr("Timestamp")
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: Math.round(4 * window.appScale)
                        FontImage {
                            anchors.verticalCenter: parent.verticalCenter
                            image: "clockIcon"
                            size: Math.round(16 * window.appScale)
                            color: list.colours.iconColor2
                        }
                        Text {
                            objectName: "time"
                            width: Math.round(75 * window.appScale)
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            text: model.time
                            font.family: fontRegular.name
                            font.pixelSize: Math.round(12 * window.appFontScale)
                            color: list.colours.textColor
                        }
                    }
                }
                TipArea {
                    width: Math.round(100 * window.appScale)
                    height: row.height
                    text: qsTr("Duration")
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: Math.round(4 * window.appScale)
                        FontImage {
                            objectName: "durationIcon"
                            anchors.verticalCenter: parent.verticalCenter
                            image: model.duration !== "" ? "durationIcon" : "noIcon"
                            size: Math.round(16 * window.appScale)
                            color: list.colours.iconColor2
                        }
                        Text {
                            objectName: "duration"
                            width: Math.round(80 * window.appScale)
                            anchors.verticalCenter: parent.verticalCenter
                            textFormat: Text.PlainText
                            text: Utility.secsToTime(model.duration)
                            font.family: fontRegular.name
                            font.pixelSize: Math.round(12 * window.appFontScale)
                            color: list.colours.textColor
                        }
                    }
                }
            }

            Row {
                id: buttons
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: Math.round(90 * window.appScale)
                layoutDirection: Qt.RightToLeft

                ListButton {
                    objectName: "removeButton"
                    image: "removeIcon3"
                    tip: qsTr("Remove")
                    onClicked: {
                        messageBox.key = 6;
                        messageBox.header = qsTr("Removing entry");
                        messageBox.content = qsTr("Are you sure that you want to remove this entry?");
                        messageBox.userData1 = model.identifier;
                        messageBox.okButtonVisible = true;
                        messageBox.cancelButtonVisible = true;
                        messageBox.show();
                    }
                }
                ListButton {
                    objectName: "callButton"
                    image: "phoneIcon1"
                    tip: qsTr("Call")
                    onClicked: network.callRequest(row.remoteNumber)
                }
                ListButton {
                    objectName: "addButton"
                    visible: !model.existsInContacts
                    image: "plusIcon"
                    tip: qsTr("Add as contact")
                    onClicked: {
                        if (contactCreator.item)
                            contactCreator.item.init(row.remoteNumber, "");
                        rootItem.showModule(contactCreator);
                    }
                }
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: list.colours.borderColor
        }
    }
}
