import QtQuick 2.15
import "../../ui/utility.js" as Utility

// How far a recording has played; total and progress in milliseconds.
Item {
    id: bar

    property int total: 0
    property int progress: 0
    property QtObject colours: window.currentStyle.recordings
    readonly property alias fillWidth: fill.width

    signal fillChanged()

    width: Math.round(90 * window.appScale)
    height: Math.round(30 * window.appScale)

    // the bar only shows: clicks stay here
    MouseArea {
        anchors.fill: parent
    }

    Rectangle {
        id: background
        objectName: "background"
        anchors.fill: parent
        anchors.margins: Math.round(7 * window.appScale)
        color: bar.colours.progressbarBackgroundColor1

        Rectangle {
            id: fill
            objectName: "fill"
            height: parent.height
            width: bar.total > 0 ? Math.max(0, Math.min(1, bar.progress / bar.total)) * parent.width : 0
            color: bar.colours.progressbarBackgroundColor2
            onWidthChanged: {
                timeText.text = Utility.secsToTime(Math.round(bar.progress / 1000));
                bar.fillChanged();
            }
        }
    }

    Text {
        id: timeText
        objectName: "timeText"
        anchors.centerIn: background
        textFormat: Text.PlainText
        text: "00:00"
        font.family: fontSemibold.name
        font.pixelSize: Math.round(10 * window.appFontScale)
        color: bar.colours.progressbarTextColor
    }

    // The text's part over the fill, in the background's colour: the text
    // has the fill's colour and would vanish there.
    Item {
        objectName: "filledTextPart"
        x: background.x
        y: background.y
        width: fill.width
        height: background.height
        clip: true

        Text {
            objectName: "filledTimeText"
            x: timeText.x - background.x
            y: timeText.y - background.y
            textFormat: Text.PlainText
            text: timeText.text
            font: timeText.font
            color: bar.colours.progressbarBackgroundColor1
        }
    }

    Rectangle {
        x: 0
        y: 1
        width: 1
        height: parent.height - 2
        color: window.currentStyle.listButton.borderColor
    }
}
