import QtQuick 2.15
import QtQuick.Layouts 1.15
import QtQuick.Window 2.15

// Sets the number of columns of the contact grid, from one up to as many as
// the screen can show.
RowLayout {
    id: switcher

    readonly property QtObject colours: window.currentStyle.moduleView
    readonly property int columns: global.contactsListColumnsCount
    readonly property int maximumColumns: Math.max(1, Math.ceil((Screen.width - Math.round(344 * window.appScale))
                                                                / (Math.round(688 * window.appScale) / 2)))

    height: Math.round(26 * window.appScale)
    implicitHeight: Math.round(26 * window.appScale)
    spacing: 0

    ToolButton {
        objectName: "fewerColumns"
        Layout.preferredWidth: Math.round(16 * window.appScale)
        Layout.fillHeight: true
        icon: "tinySubIcon"
        iconNormalColor: switcher.colours.iconReleasedColor
        iconPressedColor: switcher.colours.iconPressedColor
        iconHoveredColor: switcher.colours.iconHoveredColor
        iconDisabledColor: switcher.colours.iconDisabledColor
        onClicked: {
            if (switcher.columns > 1)
                global.contactsListColumnsCount = switcher.columns - 1;
        }
    }

    FontImage {
        objectName: "mode"
        Layout.alignment: Qt.AlignVCenter
        size: Math.round(16 * window.appScale)
        color: switcher.colours.iconReleasedColor
        image: switcher.columns <= 1 ? "oneColumnModeIcon"
                                     : switcher.columns === 2 ? "twoColumnsModeIcon"
                                                              : switcher.columns === 3 ? "threeColumnsModeIcon"
                                                                                       : switcher.columns === 4 ? "fourColumnsModeIcon"
                                                                                                                : "fiveColumnsModeIcon"
    }

    ToolButton {
        objectName: "moreColumns"
        Layout.preferredWidth: Math.round(16 * window.appScale)
        Layout.fillHeight: true
        icon: "tinyAddIcon"
        iconNormalColor: switcher.colours.iconReleasedColor
        iconPressedColor: switcher.colours.iconPressedColor
        iconHoveredColor: switcher.colours.iconHoveredColor
        iconDisabledColor: switcher.colours.iconDisabledColor
        onClicked: {
            if (switcher.columns < switcher.maximumColumns)
                global.contactsListColumnsCount = switcher.columns + 1;
        }
    }
}
